# Fuzz target of the Strong's data reader and the 7-bit transcription readers.
orrindel_add_fuzzer(fuzz_strongs ${CMAKE_CURRENT_LIST_DIR}/FuzzStrongsData.cpp)
orrindel_add_fuzz_smoke(fuzz_strongs strongs)

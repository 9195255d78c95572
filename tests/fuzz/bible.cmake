# Fuzz targets of the Bible reader.
orrindel_add_fuzzer(fuzz_bible_module FuzzBibleModule.cpp)
orrindel_add_fuzz_smoke(fuzz_bible_module bible)

# Fuzz target of the book and commentary module reader.
orrindel_add_fuzzer(fuzz_resource_module ${CMAKE_CURRENT_LIST_DIR}/FuzzResourceModule.cpp)
orrindel_add_fuzz_smoke(fuzz_resource_module resource)

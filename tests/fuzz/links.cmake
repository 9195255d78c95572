# Program links and the module link conversion over any text (see the source for the input form).
orrindel_add_fuzzer(fuzz_parse_link FuzzParseLink.cpp
  ${PROJECT_SOURCE_DIR}/tests/modules/VerseLinkRegexFixtureTest.cpp)
target_include_directories(fuzz_parse_link PRIVATE ${PROJECT_SOURCE_DIR}/tests)
orrindel_add_fuzz_smoke(fuzz_parse_link links)

# Fuzz target of the search engine: search texts and options over a fixture Bible.
orrindel_add_fuzzer(fuzz_search_expression ${CMAKE_CURRENT_LIST_DIR}/FuzzSearchExpression.cpp
  ${PROJECT_SOURCE_DIR}/tests/fixtures/BibleFixture.cpp)
target_include_directories(fuzz_search_expression PRIVATE ${PROJECT_SOURCE_DIR}/tests)
orrindel_add_fuzz_smoke(fuzz_search_expression search)

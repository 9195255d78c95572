# Fuzz targets of this unit group.
# The scripture reference recognizer over any text (see the source for the input form).
orrindel_add_fuzzer(fuzz_verse_link_regex FuzzVerseLinkRegex.cpp
  ${PROJECT_SOURCE_DIR}/tests/modules/VerseLinkRegexFixtureTest.cpp)
target_include_directories(fuzz_verse_link_regex PRIVATE ${PROJECT_SOURCE_DIR}/tests)
orrindel_add_fuzz_smoke(fuzz_verse_link_regex recognizer)

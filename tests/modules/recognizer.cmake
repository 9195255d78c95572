# Tests of the scripture reference recognizer, the shared reference parser and Roman numerals.
orrindel_add_test(modules_recognizer_tests LABEL core SOURCES
  VerseLinkRegexFixtureTest.cpp
  VerseLinkRegexTest.cpp
  ParseVerseReferenceTest.cpp
  RomanNumeralsTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/fixtures/BibleFixture.cpp
)

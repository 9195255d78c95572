# Tests of the Bible module reader, its verse numbering, verse markup, word counts and close words,
# and of the Bible module writer with the indexes it builds.
orrindel_add_test(modules_bible_tests LABEL core SOURCES
  BibleModuleTest.cpp
  BibleNumberingTest.cpp
  BibleVerseMarkupTest.cpp
  BibleIndexTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/fixtures/BibleFixture.cpp
)

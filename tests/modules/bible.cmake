# Tests of the Bible module reader, its verse numbering, verse markup and the Bible module writer.
orrindel_add_test(modules_bible_tests LABEL core SOURCES
  BibleModuleTest.cpp
  BibleNumberingTest.cpp
  BibleVerseMarkupTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/fixtures/BibleFixture.cpp
)

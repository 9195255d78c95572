# Tests of the search words, stop words, search keys and the stemmer.
orrindel_add_test(modules_words_tests LABEL core SOURCES
  ParseWordsTest.cpp
  StopWordsTest.cpp
  StemmerTest.cpp
  SearchKeysTest.cpp
)

# Search words, stop words, search keys and the stemmer.
target_sources(orrindel_core PRIVATE
  QVParseWords.h QVParseWords.cpp
  QVSearchKeys.h QVSearchKeys.cpp
  QVSearchWordLookup.h QVSearchWordLookup.cpp
  QVStemmer.h QVStemmer.cpp
  # The stop words, embedded as the resource ":/STOPWORDS" (registered by StopWords()).
  ../forms/core_resources.qrc
)

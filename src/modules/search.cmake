# The Bible search engine: word, phrase, Boolean expression, character-string, pattern and proximity
# searches, and the expression evaluator that book searches share.
target_sources(orrindel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/QVExpressionSearch.h ${CMAKE_CURRENT_LIST_DIR}/QVExpressionSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QVBibleSearch.h ${CMAKE_CURRENT_LIST_DIR}/QVBibleSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QVBibleSearchStrings.h ${CMAKE_CURRENT_LIST_DIR}/QVBibleSearchStrings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QVBibleSearchProximity.h ${CMAKE_CURRENT_LIST_DIR}/QVBibleSearchProximity.cpp
)

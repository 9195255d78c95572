# Tests of this unit group.
orrindel_add_test(modules_strongs_tests LABEL core SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/StrongsDataTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StrongsTranscriptionTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WordSimilarityTest.cpp
)

# Sources of this unit group (added to orrindel_core / orrindel_ui).
# Strong's data file (reader, writer, 7-bit transcriptions) and the word-similarity scorer.
target_sources(orrindel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TQVStrongs.h ${CMAKE_CURRENT_LIST_DIR}/TQVStrongs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StrongsDataWriter.h ${CMAKE_CURRENT_LIST_DIR}/StrongsDataWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StrongsTranscription.h ${CMAKE_CURRENT_LIST_DIR}/StrongsTranscription.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WordSimilarity.h ${CMAKE_CURRENT_LIST_DIR}/WordSimilarity.cpp
)

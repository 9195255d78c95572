# Sources of this unit group (added to orrindel_core / orrindel_ui).
# The scripture reference recognizer, the shared reference parser and Roman numerals.
target_sources(orrindel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RomanNumerals.h ${CMAKE_CURRENT_LIST_DIR}/RomanNumerals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VerseLinkBookTable.h ${CMAKE_CURRENT_LIST_DIR}/VerseLinkBookTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VerseLinkRegex.h ${CMAKE_CURRENT_LIST_DIR}/VerseLinkRegex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QVParseRefs.h ${CMAKE_CURRENT_LIST_DIR}/QVParseRefs.cpp
)

# Sources of this unit group (added to orrindel_core / orrindel_ui).
target_sources(orrindel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BibleModuleFormat.h
  ${CMAKE_CURRENT_LIST_DIR}/BibleVerseMarkup.h ${CMAKE_CURRENT_LIST_DIR}/BibleVerseMarkup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BibleVerseNumbering.h ${CMAKE_CURRENT_LIST_DIR}/BibleVerseNumbering.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQV5Bible.h ${CMAKE_CURRENT_LIST_DIR}/TQV5Bible.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BibleModuleWriter.h ${CMAKE_CURRENT_LIST_DIR}/BibleModuleWriter.cpp
)

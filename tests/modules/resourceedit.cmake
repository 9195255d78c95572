# Tests of the searches of book and commentary modules and of editing user modules.
orrindel_add_test(modules_resource_edit_tests LABEL core SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ResourceSearchTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceEditTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceInterruptedSaveTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceFixtureTest.h ${CMAKE_CURRENT_LIST_DIR}/ResourceFixtureTest.cpp
)

# Tests of the book and commentary modules: reader, builder, verse-link lists; the progress window.
orrindel_add_test(modules_resource_tests LABEL core SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ResourceModuleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModuleBuildTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VerseLinkListTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceFixtureTest.h ${CMAKE_CURRENT_LIST_DIR}/ResourceFixtureTest.cpp
)

if(ORRINDEL_UI)
  orrindel_add_test(modules_resource_ui_tests LABEL ui SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ResourceBuildProgressTest.cpp
  )
endif()

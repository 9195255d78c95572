# Tests of the HTML view.
orrindel_add_test(view_core_tests LABEL core SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ViewStylesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceViewScrollTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ViewVerseLinksTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/modules/VerseLinkRegexFixtureTest.cpp
)

if(ORRINDEL_UI)
  # Each test case starts the browser engine in its own process: the cases are few and grouped.
  orrindel_add_test(view_browser_tests LABEL browser SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ResourceViewTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FakeMainServices.h
  )
endif()

# Tests of this unit group.
orrindel_add_test(modules_settings_tests LABEL core SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PropertiesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClipboardFormatTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TouchScaleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileRetryTest.cpp
)

if(ORRINDEL_UI)
  orrindel_add_test(modules_settings_ui_tests LABEL ui SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ClipboardTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TouchScaleWidgetsTest.cpp
  )
endif()

# Tests of this unit group.
orrindel_add_test(platform_settings_tests LABEL core SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SettingsStoreTest.cpp
)

# Tests of the program link scheme and the module link conversion.
orrindel_add_test(render_links_tests LABEL core SOURCES
  QVLinkFixtureTest.h QVLinkFixtureTest.cpp
  QVLinkTest.cpp
  LinkConversionTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/modules/VerseLinkRegexFixtureTest.cpp
)

# orrindel_add_test(<name> LABEL core|ui|browser SOURCES ... [LIBS ...])
# One GoogleTest executable; every test case becomes a CTest test with the label given.
# Core tests run under a QCoreApplication, ui and browser tests under a QApplication on the
# offscreen platform (see tests/support/TestMain.cpp).
find_package(GTest REQUIRED)
include(GoogleTest)

function(orrindel_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL core)
  endif()
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE GTest::gtest ${T_LIBS})
  set(env "ORRINDEL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(T_LABEL STREQUAL "core")
    target_link_libraries(${name} PRIVATE orrindel_core)
    target_compile_definitions(${name} PRIVATE ORRINDEL_TEST_CORE=1)
  else()
    target_link_libraries(${name} PRIVATE orrindel_ui)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
    if(T_LABEL STREQUAL "browser")
      list(APPEND env "QTWEBENGINE_DISABLE_SANDBOX=1")
    endif()
  endif()
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <QString> <QByteArray> <vector>)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "${env}" TIMEOUT 120)
endfunction()

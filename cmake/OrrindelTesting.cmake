# orrindel_add_test(<name> LABEL core|ui|browser [MAIN_WINDOW] SOURCES ... [LIBS ...] [TIMEOUT seconds])
# One GoogleTest executable; every test suite in it becomes a CTest test with the label given, which
# runs the suite's cases in one process and may take TIMEOUT seconds (120 unless given) a case.
# Core tests run under a QCoreApplication, ui and browser tests under a QApplication on the
# offscreen platform (see tests/support/TestMain.cpp). MAIN_WINDOW (ui and browser tests over the main
# window) adds the main-window fixture's project headers to the precompiled ones.
find_package(GTest REQUIRED)
set(orrindel_test_suites_script "${CMAKE_CURRENT_LIST_DIR}/OrrindelTestSuites.cmake")

# The entry point of the test executables of one layer ("core" or "ui"), compiled once, with the
# precompiled headers that every test executable of the layer reuses (one build of them instead of
# one per executable). Made on first use: the layers' libraries are defined after this file.
#
# Variant "mainwindow" is the ui layer's, with the project headers of the main-window fixture
# (tests/mainwindow/widgets/MainWindowFixture.h) precompiled as well: their parse, the main form's
# above all, took most of each main-window test batch's compile time. The only project headers
# precompiled: nearly every source that uses this variant reads them anyway, so a change to one
# rebuilds no more than before.
function(orrindel_test_main variant)
  set(target orrindel_test_main_${variant})
  if(TARGET ${target})
    return()
  endif()
  set(layer ${variant})
  if(variant STREQUAL "mainwindow")
    set(layer ui)
  endif()
  add_library(${target} OBJECT ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${target} PUBLIC GTest::gtest orrindel_${layer})
  if(layer STREQUAL "core")
    target_compile_definitions(${target} PUBLIC ORRINDEL_TEST_CORE=1)
  endif()
  # The headers most test sources read, directly or through the headers they test: parsing them
  # took half of a test batch's compile time. Only headers of the toolkit, the test framework and the
  # standard library: they change with the system, not with the project. (The toolkit's test header
  # stays out: its definitions name each test folder, which would void the shared header per folder.)
  set(headers <gtest/gtest.h>
    <QByteArray> <QCoreApplication> <QDir> <QElapsedTimer> <QEventLoop> <QFile> <QFileInfo> <QHash>
    <QList> <QObject> <QPointer> <QRegularExpression> <QString> <QStringList> <QTemporaryDir>
    <QThread> <QTimer> <QVariant>
    <algorithm> <cstdint> <cstring> <functional> <map> <memory> <optional> <set> <vector>)
  if(layer STREQUAL "ui")
    list(APPEND headers
      <QAction> <QApplication> <QCheckBox> <QClipboard> <QComboBox> <QDialog> <QHBoxLayout> <QImage>
      <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMainWindow> <QMenu> <QMenuBar> <QMessageBox>
      <QMimeData> <QMouseEvent> <QPainter> <QPixmap> <QPlainTextEdit> <QPushButton> <QRadioButton>
      <QScreen> <QStatusBar> <QToolBar> <QToolButton> <QTreeWidget> <QVBoxLayout> <QWebEngineView>
      <QWidget>)
  endif()
  if(variant STREQUAL "mainwindow")
    foreach(header mainwindow/state/StartupState.h mainwindow/widgets/window/Main.h
                   modules/bible/QVBibleModule.h modules/settings/QVProperties.h platform/widgets/ThemeIcons.h)
      list(APPEND headers ${PROJECT_SOURCE_DIR}/src/${header})
    endforeach()
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  # Test code is compiled without optimisation in every configuration, the libraries it tests with
  # theirs: a test's own code runs once per case, and -O0 takes a sixth (GCC) to a half (clang with
  # the sanitizers) less time to build than -O1. Public, so that every test executable and the
  # precompiled headers it reuses agree.
  target_compile_options(${target} PUBLIC -O0)
  # Sources compile in batches (below), where GCC takes a source's anonymous namespace for a header's
  # and would warn on every test of a fixture declared in one.
  target_compile_options(${target} PUBLIC $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

function(orrindel_add_test name)
  cmake_parse_arguments(T "MAIN_WINDOW" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL core)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # One variable only: this CMake's test discovery passes a list's entries on as property names.
  # The ui test main sets the offscreen platform and the engine's sandbox switch itself.
  set(env "ORRINDEL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(T_LABEL STREQUAL "core")
    set(layer core)
  else()
    set(layer ui)
  endif()
  set(variant ${layer})
  if(T_MAIN_WINDOW)
    if(NOT layer STREQUAL "ui")
      message(FATAL_ERROR "orrindel_add_test(${name}): MAIN_WINDOW needs LABEL ui or browser")
    endif()
    set(variant mainwindow)
  endif()
  orrindel_test_main(${variant})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE orrindel_test_main_${variant} ${T_LIBS})
  target_precompile_headers(${name} REUSE_FROM orrindel_test_main_${variant})
  # Loading the precompiled headers costs a compiler run seconds; the file of moc output, empty for
  # most test programs, reads only the few headers it needs.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  # A test program's sources compile in batches: one compiler run reads the shared headers and
  # instantiates the test framework's templates once for the batch. Names in a source's anonymous
  # namespace are therefore unique within its test program.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(layer STREQUAL "ui")
    # Where tests that show a window keep its picture (tests/support/Screenshot.h).
    target_compile_definitions(${name} PRIVATE ORRINDEL_SCREENS_DIR="${PROJECT_BINARY_DIR}/screens")
  endif()
  # One CTest test per test suite, listed when ctest starts and the program is newer than the last
  # listing (cmake/OrrindelTestSuites.cmake).
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"set(ORRINDEL_TEST_PROGRAM [==[$<TARGET_FILE:${name}>]==])
set(ORRINDEL_TEST_SUITES_FILE [==[${base}_suites.cmake]==])
if(NOT EXISTS \"\${ORRINDEL_TEST_PROGRAM}\")
  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])
else()
  if(NOT EXISTS \"\${ORRINDEL_TEST_SUITES_FILE}\" OR
     \"\${ORRINDEL_TEST_PROGRAM}\" IS_NEWER_THAN \"\${ORRINDEL_TEST_SUITES_FILE}\" OR
     [==[${orrindel_test_suites_script}]==] IS_NEWER_THAN \"\${ORRINDEL_TEST_SUITES_FILE}\")
    set(ORRINDEL_TEST_NAME [==[${name}]==])
    set(ORRINDEL_TEST_LABEL [==[${T_LABEL}]==])
    set(ORRINDEL_TEST_ENVIRONMENT [==[${env}]==])
    set(ORRINDEL_TEST_TIMEOUT ${T_TIMEOUT})
    set(ORRINDEL_TEST_WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    include([==[${orrindel_test_suites_script}]==])
  endif()
  include(\"\${ORRINDEL_TEST_SUITES_FILE}\")
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

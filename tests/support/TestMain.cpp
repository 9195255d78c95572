// Entry point of every test executable: the application object exists for the whole run, as it
// does in the program. Core tests get a QCoreApplication; ui and browser tests a QApplication on
// the offscreen platform (also when the test runner lists the tests).
#include <gtest/gtest.h>

#include <QtGlobal>

#include <cstdio>

namespace {
/// The exit code of a run whose every case skipped and none failed; kept equal to the skip code of
/// cmake/OrrindelTestSuites.cmake. Not 0 (passed), 1 (a failure) nor LeakSanitizer's 23: a leak
/// found after main returned replaces it, so a leaking run still fails.
constexpr int kEveryCaseSkippedExitCode = 77;
} // namespace

#ifdef ORRINDEL_TEST_CORE
#include <QCoreApplication>
using TTestApplication = QCoreApplication;
#else
#include <QApplication>
using TTestApplication = QApplication;
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
#ifndef ORRINDEL_TEST_CORE
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine's sandbox refuses to run as root (CI) and in many containers; tests show only
    // pages of our own.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    TTestApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    if (result != 0 || GTEST_FLAG_GET(list_tests))
        return result;
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    // A run in which no case ran (a filter or a suite name that matches nothing, say) proves nothing:
    // it fails rather than passing unnoticed.
    if (run.test_to_run_count() == 0) {
        std::fprintf(stderr, "orrindel-tests: no test ran\n");
        return 1;
    }
    // The runner shows a suite whose every case skipped (no default library, say) as skipped, by its
    // exit code; a failure among the skipped cases has made the result non-zero above.
    if (run.successful_test_count() == 0 && run.skipped_test_count() > 0) {
        std::printf("orrindel-tests: every case skipped\n");
        std::fflush(stdout);
        return kEveryCaseSkippedExitCode;
    }
    return 0;
}

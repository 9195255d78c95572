// Entry point of every test executable: the application object exists for the whole run, as it
// does in the program. Core tests get a QCoreApplication; ui and browser tests a QApplication on
// the offscreen platform (also when the test runner lists the tests).
#include <gtest/gtest.h>

#include <QtGlobal>

#include <cstdio>

namespace {
/// Kept equal to the skip pattern of cmake/OrrindelTestSuites.cmake.
constexpr const char* kEveryCaseSkipped = "orrindel-tests: every case skipped";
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
    // The runner shows a suite whose every case skipped (no default library, say) as skipped. It
    // reads this line, which only such a run prints: a run with a failure among the skipped cases
    // must show as failed.
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    if (result == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0) {
        std::printf("%s\n", kEveryCaseSkipped);
        std::fflush(stdout);
    }
    return result;
}

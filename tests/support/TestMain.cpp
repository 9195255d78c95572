// Entry point of every test executable: the application object exists for the whole run, as it
// does in the program. Core tests get a QCoreApplication; ui and browser tests a QApplication on
// the offscreen platform (also when the test runner lists the tests).
#include <gtest/gtest.h>

#include <QtGlobal>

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
    return RUN_ALL_TESTS();
}

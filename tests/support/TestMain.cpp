// Entry point of every test executable: the application object exists for the whole run, as it
// does in the program. Core tests get a QCoreApplication; ui and browser tests a QApplication on
// the offscreen platform (also when the test runner lists the tests).
#include <gtest/gtest.h>

#include <QtGlobal>
#include <unistd.h>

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
    if (::geteuid() == 0) // the browser engine refuses to run its sandbox as root
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    TTestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

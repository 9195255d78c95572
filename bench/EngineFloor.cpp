// The browser engine's floor for the start-up benchmark: a bare program that opens one QWebEngineView on
// a tiny page, logs the page's load-finished as a start-up milestone (the program's own log format and
// monotonic clock) and ends. Nothing of Orrindel runs here; the benchmark starts it beside Orrindel6 in
// the same run, so the difference is what our start-up adds to the engine's own.

#include "mainwindow/state/StartupLog.h"

#include <QApplication>
#include <QWebEngineView>

#include <cstdio>

/// The milestone name the benchmark waits for.
constexpr const char* kMilestoneEngineDocumentComplete = "engine document complete";

int main(int argc, char** argv)
{
    // Taken before anything else, as the program does in its first constructor.
    ProcessStartMilliseconds();
    QApplication app(argc, argv);
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [](bool) {
        std::fprintf(stderr, "%s\n",
                     StartupMilestoneText(kMilestoneEngineDocumentComplete, MonotonicMilliseconds())
                         .toLocal8Bit()
                         .constData());
        std::fflush(stderr);
        QApplication::quit();
    });
    view.setHtml(QStringLiteral("<html><body><p>Floor</p></body></html>"));
    view.resize(400, 300);
    view.show();
    return app.exec();
}

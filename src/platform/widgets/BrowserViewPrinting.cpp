/*
 * Runs one print job at a time, to a printer or a PDF file: both entry points hand BeginPrint a
 * start step, which RunWhenComplete holds, and FinishPrint passes the outcome to the stored
 * callback.
 */
#include "platform/widgets/BrowserView.h"

#include "platform/AtomicFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageRanges>
#include <QWebEnginePage>

#include <utility>

void TBrowserView::PrintPage(QPrinter* printer, std::function<void(bool)> done)
{
    BeginPrint([this, printer] { print(printer); }, std::move(done));
}

void TBrowserView::PrintPageToPdf(const QString& filePath, const QPageLayout& layout,
                                  const QPageRanges& ranges, std::function<void(bool)> done)
{
    BeginPrint(
        [this, filePath, layout, ranges] {
            // Set in the start step, so a request that BeginPrint refuses leaves the running job's
            // values alone.
            FPdfFile = filePath;
            FPdfPermissions =
                QFileInfo::exists(filePath) ? QFile::permissions(filePath) : UsualNewFilePermissions();
            page()->printToPdf(filePath, layout, ranges);
        },
        std::move(done));
}

void TBrowserView::BeginPrint(std::function<void()> start, std::function<void(bool)> done)
{
    if (FPrintDone) {
        done(false);
        return;
    }
    FPrintDone = std::move(done);
    FPrintStarted = false;
    RunWhenComplete([this, start = std::move(start)] {
        FPrintStarted = true;
        start();
    });
}

void TBrowserView::FinishPrint(bool succeeded)
{
    FPrintStarted = false;
    // FPrintDone is emptied before the call, so the callback can begin another print without being
    // refused.
    if (FPrintDone)
        std::exchange(FPrintDone, {})(succeeded);
}

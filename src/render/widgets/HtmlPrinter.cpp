/*
 * Runs one print job at a time through a single hidden browser view. A submitted job goes into
 * FLoading at once or, while a print runs, into FWaiting; each slot holds one job, and the newest
 * takes it over. The view's completion signal moves the loading job into a queued call that prints
 * it, and the end of that print starts the waiting job.
 */
#include "render/widgets/HtmlPrinter.h"

#include "platform/widgets/BrowserView.h"
#include "render/widgets/ViewPrinting.h"

#include <QWidget>

#include <utility>

namespace {

/// A job replaced before it printed reports so.
void Abandon(std::function<void(bool)>& done)
{
    // The callback is emptied before it is called, so it cannot run a second time.
    if (done)
        std::exchange(done, {})(false);
}

} // namespace

THtmlPrinter::THtmlPrinter(QObject* parent) : QObject(parent) {}

THtmlPrinter::~THtmlPrinter() = default;

void THtmlPrinter::DoPrint(const QString& HTML, QWidget* dialogParent)
{
    Submit(TJob{HTML, dialogParent, nullptr, {}});
}

void THtmlPrinter::PrintTo(const QString& HTML, QPrinter* printer, std::function<void(bool)> done)
{
    Submit(TJob{HTML, nullptr, printer, std::move(done)});
}

void THtmlPrinter::Submit(TJob job)
{
    if (!FPrintRunning) {
        Start(std::move(job));
        return;
    }
    if (FWaiting)
        Abandon(FWaiting->Done);
    FWaiting = std::move(job);
}

void THtmlPrinter::Start(TJob job)
{
    if (!FHiddenWB) {
        FHiddenWB = std::make_unique<TBrowserView>();
        FPrinting = std::make_unique<TViewPrinting>(*FHiddenWB);
        connect(FHiddenWB.get(), &TBrowserView::DocumentComplete, this,
                &THtmlPrinter::HiddenWBDocumentComplete);
    }
    if (FLoading)
        Abandon(FLoading->Done);
    // Stored before SetHtml, because the completion handler prints only what it finds in FLoading.
    FLoading = std::move(job);
    FHiddenWB->SetHtml(FLoading->Html);
}

void THtmlPrinter::HiddenWBDocumentComplete()
{
    if (!FLoading)
        return; // a later completion of the same document prints nothing
    // Set before the queued call runs, so that a document submitted in between waits instead of
    // replacing the page about to be printed.
    FPrintRunning = true;
    // The print dialog runs an event loop of its own: not inside the engine's report of completion.
    QMetaObject::invokeMethod(
        this,
        [this, job = std::exchange(FLoading, std::nullopt)]() mutable {
            auto done = [this, finish = std::move(job->Done)](bool succeeded) {
                if (finish)
                    finish(succeeded);
                // Runs after the caller's callback: a job submitted from there still finds
                // FPrintRunning set and is started here from FWaiting.
                Finished(succeeded);
            };
            if (job->Printer)
                PrintBrowserPage(*FHiddenWB, job->Printer, std::move(done));
            else
                FPrinting->Print(job->DialogParent, std::move(done));
        },
        Qt::QueuedConnection);
}

void THtmlPrinter::Finished(bool)
{
    FPrintRunning = false;
    if (FWaiting)
        Start(*std::exchange(FWaiting, std::nullopt));
}

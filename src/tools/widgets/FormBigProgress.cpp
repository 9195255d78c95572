#include "tools/widgets/FormBigProgress.h"

#include "modules/common/SearchStop.h"
#include "modules/resource/ModuleSearchGuard.h"
#include "modules/search/SearchResultStore.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "tools/search/LibrarySearch.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TBigSearchThread::TBigSearchThread(TSearchResultStore& SearchResults, QObject* parent)
    : QThread(parent), FSearchResults(&SearchResults)
{
}

TBigSearchThread::TBigSearchThread(std::function<void()> Search, QObject* parent)
    : QThread(parent), FSearch(std::move(Search))
{
}

void TBigSearchThread::run()
{
    if (FSearch) {
        // A worker catches its own exceptions: the window hands them to its caller.
        try {
            const TModuleSearchLock guard(ModuleSearchMutex());
            const TSearchStopScope stop(FStop);
            FSearch();
        } catch (...) {
            FFailure = std::current_exception();
        }
        return;
    }
    TLibrarySearchReport report;
    report.ModuleStarted = [this](const QString& title) { Q_EMIT ModuleStarted(title); };
    report.ModuleDone = [this](int done, int found) { Q_EMIT ModuleDone(done, found); };
    // A worker catches its own exceptions: the run skips failing modules, and anything else ends it.
    try {
        RunLibrarySearch(*FSearchResults, FStop, report);
    } catch (...) {
    }
}

TFormBigProgress::TFormBigProgress(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormBigProgress"));
    setWindowTitle(QStringLiteral("Searching..."));
    // No close button; modal over the main window, it stays above it.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* layout = new QGridLayout(this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    layout->addWidget(ProgressBar, 0, 0, 1, 2);
    auto* label1 = new QLabel(QStringLiteral("Found:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    FLabelFoundCaption = label1;
    LabelFound = new QLabel(this);
    LabelFound->setObjectName(QStringLiteral("LabelFound"));
    auto* label2 = new QLabel(QStringLiteral("Searching:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    LabelSearching = new QLabel(this);
    LabelSearching->setObjectName(QStringLiteral("LabelSearching"));
    LabelSearching->setTextFormat(Qt::PlainText);
    LabelSearching->setMinimumWidth(260);
    layout->addWidget(label1, 1, 0);
    layout->addWidget(LabelFound, 1, 1);
    layout->addWidget(label2, 2, 0);
    layout->addWidget(LabelSearching, 2, 1);
    ButtonStop = new QPushButton(QIcon::fromTheme(QStringLiteral("process-stop")), QStringLiteral("Stop"), this);
    ButtonStop->setObjectName(QStringLiteral("ButtonStop"));
    ButtonStop->setAutoDefault(false);
    layout->addWidget(ButtonStop, 3, 0, 1, 2, Qt::AlignHCenter);
    layout->setColumnStretch(1, 1);
    connect(ButtonStop, &QPushButton::clicked, this, &TFormBigProgress::ButtonStopClick);
    ApplyTouchScaleUp(this);
}

TFormBigProgress::~TFormBigProgress()
{
    if (FSearchThread) {
        FSearchThread->RequestStop();
        FSearchThread->wait();
    }
}

int TFormBigProgress::Execute(TSearchResultStore& Store)
{
    SearchResults = &Store;
    FPrepared = false;
    const int result = exec();
    SearchResults = nullptr;
    return result;
}

bool TFormBigProgress::ExecuteModuleSearch(const QString& Title, std::function<void()> Search)
{
    // One search at a time: while one runs its window is modal, so nothing starts another.
    if (FSearchThread)
        return false;
    FModuleSearch = true;
    FModuleTitle = Title;
    FPrepared = false;
    auto* thread = new TBigSearchThread(std::move(Search), this);
    StartWorker(thread);
    // Most searches end within a moment: no window comes and goes for them.
    if (!thread->wait(kQuietMilliseconds))
        exec();
    // The window's loop may end before the worker (the program quits): the search is stopped first.
    if (FSearchThread == thread) {
        thread->RequestStop();
        FreeWorker();
        if (FPrepared)
            QApplication::restoreOverrideCursor();
        FPrepared = false;
    }
    const std::exception_ptr failure = thread->Failure();
    delete thread;
    FModuleSearch = false;
    FModuleTitle.clear();
    if (!failure)
        return true;
    try {
        std::rethrow_exception(failure);
    } catch (const ESearchStopped&) {
        return false;
    }
}

void TFormBigProgress::StartWorker(TBigSearchThread* Thread)
{
    FSearchThread = Thread;
    const int run = ++FRun;
    connect(
        Thread, &QThread::finished, this, [this, run] { OnSearchTerminate(run); }, Qt::QueuedConnection);
    Thread->start();
}

void TFormBigProgress::FreeWorker()
{
    FSearchThread->wait();
    // A module search's worker holds what it raised: its caller reads it and frees it.
    if (!FModuleSearch)
        delete FSearchThread;
    FSearchThread = nullptr;
}

void TFormBigProgress::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Shown again under a message it opened: the run goes on as it was.
    if (FPrepared)
        return;
    const bool module = FSearchThread && FModuleSearch;
    if (!module && (FSearchThread || !SearchResults))
        return;
    FPrepared = true;
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    QApplication::setOverrideCursor(Qt::BusyCursor);
    ButtonStop->setEnabled(true);
    FLabelFoundCaption->setVisible(!module);
    LabelFound->setVisible(!module);
    if (module) {
        // One module: nothing to count, the bar only says that the search goes on.
        LabelSearching->setText(FModuleTitle);
        ProgressBar->setRange(0, 0);
        return;
    }
    LabelFound->setText(QStringLiteral("0"));
    LabelSearching->clear();
    ProgressBar->setRange(0, std::max(SearchResults->Count(), 1));
    ProgressBar->setValue(0);
    auto* thread = new TBigSearchThread(*SearchResults, this);
    // Queued: the labels are set on this thread, in the order the worker reported.
    connect(
        thread, &TBigSearchThread::ModuleStarted, this,
        [this](const QString& title) { LabelSearching->setText(title); }, Qt::QueuedConnection);
    connect(
        thread, &TBigSearchThread::ModuleDone, this,
        [this](int done, int found) {
            LabelFound->setText(QString::number(found));
            ProgressBar->setValue(done);
        },
        Qt::QueuedConnection);
    StartWorker(thread);
}

void TFormBigProgress::ButtonStopClick()
{
    if (!FSearchThread)
        return;
    FSearchThread->RequestStop();
    ButtonStop->setEnabled(false);
    QApplication::changeOverrideCursor(Qt::WaitCursor);
}

void TFormBigProgress::OnSearchTerminate(int Run)
{
    // A module search that ended before its window showed was freed by its caller already.
    if (Run != FRun || !FSearchThread)
        return;
    FreeWorker();
    ButtonStop->setEnabled(false);
    if (FPrepared)
        QApplication::restoreOverrideCursor();
    FPrepared = false;
    done(QDialog::Accepted);
}

void TFormBigProgress::closeEvent(QCloseEvent* Event)
{
    if (FSearchThread)
        Event->ignore();
    else
        QDialog::closeEvent(Event);
}

void TFormBigProgress::reject()
{
    // Esc: the search ends only by its worker's end.
    if (!FSearchThread)
        QDialog::reject();
}

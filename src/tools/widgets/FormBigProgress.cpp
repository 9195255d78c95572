#include "tools/widgets/FormBigProgress.h"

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
    : QThread(parent), FSearchResults(SearchResults)
{
}

void TBigSearchThread::run()
{
    TLibrarySearchReport report;
    report.ModuleStarted = [this](const QString& title) { Q_EMIT ModuleStarted(title); };
    report.ModuleDone = [this](int done, int found) { Q_EMIT ModuleDone(done, found); };
    // A worker catches its own exceptions: the run skips failing modules, and anything else ends it.
    try {
        RunLibrarySearch(FSearchResults, FStop, report);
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
    const int result = exec();
    SearchResults = nullptr;
    return result;
}

void TFormBigProgress::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    if (FSearchThread || !SearchResults)
        return;
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    QApplication::setOverrideCursor(Qt::BusyCursor);
    ButtonStop->setEnabled(true);
    LabelFound->setText(QStringLiteral("0"));
    LabelSearching->clear();
    ProgressBar->setRange(0, std::max(SearchResults->Count(), 1));
    ProgressBar->setValue(0);
    FSearchThread = new TBigSearchThread(*SearchResults, this);
    // Queued: the labels are set on this thread, in the order the worker reported.
    connect(FSearchThread, &TBigSearchThread::ModuleStarted, this,
            [this](const QString& title) { LabelSearching->setText(title); }, Qt::QueuedConnection);
    connect(FSearchThread, &TBigSearchThread::ModuleDone, this,
            [this](int done, int found) {
                LabelFound->setText(QString::number(found));
                ProgressBar->setValue(done);
            },
            Qt::QueuedConnection);
    connect(FSearchThread, &QThread::finished, this, &TFormBigProgress::OnSearchTerminate, Qt::QueuedConnection);
    FSearchThread->start();
}

void TFormBigProgress::ButtonStopClick()
{
    if (!FSearchThread)
        return;
    FSearchThread->RequestStop();
    ButtonStop->setEnabled(false);
    QApplication::changeOverrideCursor(Qt::WaitCursor);
}

void TFormBigProgress::OnSearchTerminate()
{
    if (!FSearchThread)
        return;
    FSearchThread->wait();
    delete FSearchThread;
    FSearchThread = nullptr;
    ButtonStop->setEnabled(false);
    QApplication::restoreOverrideCursor();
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

/*
 * Runs the search for chapter audio files on a worker thread behind a modal progress window.
 * Showing the window clears the old outcome and starts the worker; its finished signal leads to
 * OnLinkTerminate, which copies the result into the public fields and closes the window. Abort
 * only asks the worker to stop, so the window stays until the thread has ended. FLinkThread is
 * non-null from start to that point and is what blocks a second start or an early close.
 */
#include "tools/widgets/FormLinkAudio.h"

#include "tools/widgets/MultimediaAudioMedia.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TLinkAudioFilesThread::TLinkAudioFilesThread(QString SearchBasePath, const TQVBibleModule& WorkBible,
                                             TPlayerFactory MakePlayer, QObject* Parent)
    : QThread(Parent), FSearchBasePath(std::move(SearchBasePath)), FWorkBible(WorkBible),
      FMakePlayer(std::move(MakePlayer))
{
}

// Runs on the worker thread. The Bible module is held by reference, so it must outlive the run.
void TLinkAudioFilesThread::run()
{
    std::unique_ptr<TAudioLengthPlayer> player;
    try {
        player = FMakePlayer ? FMakePlayer() : std::make_unique<TMultimediaAudioMedia>(false);
    } catch (const std::exception& e) {
        FResult.Error = QString::fromUtf8(e.what());
        return;
    }
    FResult = LinkAudioFiles(
        FSearchBasePath, FWorkBible, *player, [this] { return FStop.load(); },
        [this](const QString& status) {
            // Repeats are dropped here, so the window's event queue receives a status only when
            // the text differs from the last.
            if (status == FLastStatus)
                return;
            FLastStatus = status;
            Q_EMIT StatusChanged(status);
        });
}

TFormLinkAudio::TFormLinkAudio(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("FormLinkAudio"));
    setWindowTitle(QStringLiteral("Linking Bible Audio..."));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* text =
        new QLabel(QStringLiteral("Orrindel is looking for Bible chapter audio files. This may take a moment."), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setTextFormat(Qt::PlainText);
    LabelStatus->setMinimumWidth(420);
    layout->addWidget(LabelStatus);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 0); // marquee
    ProgressBar->setTextVisible(false);
    layout->addWidget(ProgressBar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonAbort = new QPushButton(QStringLiteral("Abort"), this);
    ButtonAbort->setObjectName(QStringLiteral("ButtonAbort"));
    connect(ButtonAbort, &QPushButton::clicked, this, &TFormLinkAudio::ButtonAbortClick);
    buttons->addWidget(ButtonAbort);
    layout->addLayout(buttons);
}

TFormLinkAudio::~TFormLinkAudio()
{
    // The thread is a child of this window, and destroying a running QThread ends the program. The
    // stop request comes first, or the wait would last for the whole search.
    if (FLinkThread) {
        FLinkThread->RequestStop();
        FLinkThread->wait();
    }
}

void TFormLinkAudio::ShowStatus(const QString& Status)
{
    // Before the layout has run the label can be narrower than its minimum, so at least 420 is
    // used. Cutting in the middle keeps both ends of a long path readable.
    const int width = std::max(LabelStatus->width(), LabelStatus->minimumWidth());
    LabelStatus->setText(LabelStatus->fontMetrics().elidedText(Status, Qt::ElideMiddle, width));
}

void TFormLinkAudio::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    if (FLinkThread)
        return;
    ShowStatus(QStringLiteral("Searching..."));
    Aborted = false;
    Error.clear();
    ChapterAudioFiles.reset();
    TimingTipe = TQVVerseAudioOffsetType::aotNone;
    if (WorkBible == nullptr || !QFileInfo(SearchBasePath).isDir()) {
        Error = QStringLiteral("Base path or Bible module undefined.");
        // Closing is queued because done() inside the show would come before exec() has started
        // its event loop. The result is still Accepted, so the caller must look at Error.
        QMetaObject::invokeMethod(this, [this] { done(QDialog::Accepted); }, Qt::QueuedConnection);
        return;
    }
    ButtonAbort->setEnabled(true);
    FLinkThread = new TLinkAudioFilesThread(SearchBasePath, *WorkBible, MakePlayer, this);
    connect(FLinkThread, &TLinkAudioFilesThread::StatusChanged, this, &TFormLinkAudio::ShowStatus);
    connect(FLinkThread, &QThread::finished, this, &TFormLinkAudio::OnLinkTerminate);
    FLinkThread->start();
}

void TFormLinkAudio::ButtonAbortClick()
{
    // Only a running worker stops, once: the wait cursor set here goes when the worker has ended.
    if (!FLinkThread || Aborted)
        return;
    Aborted = true;
    ButtonAbort->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FLinkThread->RequestStop();
}

void TFormLinkAudio::OnLinkTerminate()
{
    TLinkAudioFilesThread* thread = FLinkThread;
    // Cleared before done(), so that the guards in reject and closeEvent no longer hold the window
    // open.
    FLinkThread = nullptr;
    Error = thread->Result().Error;
    // Abort wins even if the worker had just finished with files: they are dropped and the result
    // is Rejected.
    if (thread->Result().Files && !Aborted) {
        TimingTipe = thread->Result().TimingType;
        ChapterAudioFiles = thread->Result().Files;
    }
    thread->deleteLater();
    // Matches the one wait cursor set in ButtonAbortClick, which Aborted keeps from being set
    // twice.
    if (Aborted)
        QApplication::restoreOverrideCursor();
    done(Aborted ? QDialog::Rejected : QDialog::Accepted);
}

void TFormLinkAudio::reject()
{
    if (!FLinkThread)
        QDialog::reject();
}

void TFormLinkAudio::closeEvent(QCloseEvent* Event)
{
    if (FLinkThread)
        Event->ignore();
    else
        QDialog::closeEvent(Event);
}

#pragma once

#include "tools/audio/AudioLinking.h"

#include <QDialog>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class TQVBibleModule;

/// The linking worker: one run of LinkAudioFiles on its own thread, with a media object of its own
/// that only measures lengths. Status texts come out through a queued signal; the result is read
/// after the thread has finished.
class TLinkAudioFilesThread : public QThread
{
    Q_OBJECT

public:
    /// Makes the thread's length player, on the thread.
    using TPlayerFactory = std::function<std::unique_ptr<TAudioLengthPlayer>()>;

    TLinkAudioFilesThread(QString SearchBasePath, const TQVBibleModule& WorkBible, TPlayerFactory MakePlayer,
                          QObject* Parent = nullptr);

    /// Asks the run to end: the scan and the timing check stop before their next file, and a length
    /// being measured is given up (the thread's event loops end). Any thread.
    void RequestStop()
    {
        FStop.store(true);
        exit();
    }
    /// Valid once the thread has finished.
    const TAudioLinkResult& Result() const { return FResult; }

Q_SIGNALS:
    void StatusChanged(const QString& Status);

protected:
    void run() override;

private:
    const QString FSearchBasePath;
    const TQVBibleModule& FWorkBible;
    TPlayerFactory FMakePlayer;
    std::atomic<bool> FStop{false};
    QString FLastStatus;
    TAudioLinkResult FResult;
};

/// The modal "Linking Bible Audio..." window: runs the worker over `SearchBasePath`, shows what it
/// scans, offers Abort, and closes itself when the worker has ended (Accepted, or Rejected when
/// aborted). While the worker runs nothing else closes it.
class TFormLinkAudio : public QDialog
{
    Q_OBJECT

public:
    explicit TFormLinkAudio(QWidget* Parent = nullptr);
    ~TFormLinkAudio() override;

    QString SearchBasePath;
    const TQVBibleModule* WorkBible = nullptr;
    /// The worker's length player; the program's measures with the media back end.
    TLinkAudioFilesThread::TPlayerFactory MakePlayer;

    // After the run.
    bool Aborted = false;
    QString Error;
    std::optional<TChapterFiles> ChapterAudioFiles;
    TQVVerseAudioOffsetType TimingTipe = TQVVerseAudioOffsetType::aotNone;

    QLabel* LabelStatus = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* ButtonAbort = nullptr;

    void ButtonAbortClick();
    /// Esc: nothing while the worker runs.
    void reject() override;
    TLinkAudioFilesThread* LinkThread() const { return FLinkThread; }

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void ShowStatus(const QString& Status);
    void OnLinkTerminate();

    TLinkAudioFilesThread* FLinkThread = nullptr;
};

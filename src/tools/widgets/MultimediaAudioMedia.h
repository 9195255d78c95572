#pragma once

#include "tools/audio/AudioLengthPlayer.h"
#include "tools/audio/AudioMedia.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

/// The program's media object: one QMediaPlayer (GStreamer) with its own audio output, muted when it
/// only measures lengths. Opening returns at once and reports from the event loop when the file has
/// loaded or failed to; a watcher stops playback at the end of the range. Used on the thread that
/// made it.
///
/// A file the back end has looked at without finding a length (it holds no audio) fails after
/// `kOpenTimeoutMs`; one the back end is still loading gets up to `kOpenLimitMs`, as on a busy
/// machine the back end's threads may take many seconds to get the stream ready.
class TMultimediaAudioMedia final : public QObject, public TAudioMedia, public TAudioLengthPlayer
{
    Q_OBJECT

public:
    static constexpr int kOpenTimeoutMs = 5000;
    static constexpr int kOpenLimitMs = 120000;

    /// Without `WithOutput` nothing is heard (the linking thread only measures lengths).
    explicit TMultimediaAudioMedia(bool WithOutput, QObject* Parent = nullptr);
    ~TMultimediaAudioMedia() override;

    void Open(const QString& FileName, TOpened Opened) override;
    void Close() override;
    QString FileName() const override { return FFileName; }
    TAudioMediaMode Mode() const override;
    std::int64_t Length() const override { return FLength; }
    std::int64_t Position() const override;
    void SetRange(std::int64_t StartMs, std::int64_t EndMs) override;
    void Play() override;
    void Pause() override;
    void Resume() override;
    void Stop() override;

    /// Waits for the file to load in an event loop of its own: for the linking worker, whose thread
    /// has nothing else to do meanwhile, never for the user-interface thread.
    std::int64_t MeasureLengthMs(const QString& FileName) override;

private:
    void WatchRange();
    /// Looks at the back end's news while a file loads; ends the open once it loaded or failed.
    void OpenProgress();
    /// Ends the pending open with `Error` (empty: loaded) and tells its caller from the event loop.
    void FinishOpen(const QString& Error);

    std::unique_ptr<QMediaPlayer> FPlayer;
    QAudioOutput* FOutput = nullptr; ///< child of this object
    QString FFileName;
    std::int64_t FLength = 0;
    std::int64_t FStart = 0;
    std::int64_t FEnd = 0;
    /// Set while the range plays, paused included: the mode the player shows.
    TAudioMediaMode FMode = TAudioMediaMode::mmNotReady;
    QTimer FWatch;
    /// The pending open: the file, its caller, what the back end reported for it so far.
    QString FOpening;
    TOpened FOpened;
    bool FInvalid = false;
    int FFailure = 0; ///< a QMediaPlayer::Error
    QString FFailureText;
    QTimer FOpenTimeout;
    QElapsedTimer FOpenClock; ///< since the pending open began
    /// Grows with every Open and Close: a report queued for an earlier open is dropped.
    std::uint64_t FOpenSerial = 0;
};

#pragma once

#include "tools/audio/AudioLengthPlayer.h"
#include "tools/audio/AudioMedia.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

/// The program's media object: one QMediaPlayer (GStreamer) with its own audio output, muted when it
/// only measures lengths. Opening waits for the file to load (at most `kOpenTimeoutMs`), and a
/// watcher stops playback at the end of the range. Used on the thread that made it.
class TMultimediaAudioMedia final : public QObject, public TAudioMedia, public TAudioLengthPlayer
{
    Q_OBJECT

public:
    static constexpr int kOpenTimeoutMs = 5000;

    /// Without `WithOutput` nothing is heard (the linking thread only measures lengths).
    explicit TMultimediaAudioMedia(bool WithOutput, QObject* Parent = nullptr);
    ~TMultimediaAudioMedia() override;

    void Open(const QString& FileName) override;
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

    std::int64_t MeasureLengthMs(const QString& FileName) override;

private:
    void WatchRange();

    std::unique_ptr<QMediaPlayer> FPlayer;
    QAudioOutput* FOutput = nullptr; ///< child of this object
    QString FFileName;
    std::int64_t FLength = 0;
    std::int64_t FStart = 0;
    std::int64_t FEnd = 0;
    /// Set while the range plays, paused included: the mode the player shows.
    TAudioMediaMode FMode = TAudioMediaMode::mmNotReady;
    QTimer FWatch;
};

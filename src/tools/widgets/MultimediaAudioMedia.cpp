#include "tools/widgets/MultimediaAudioMedia.h"

#include "platform/Exception.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include <algorithm>

namespace {

/// How often the range watcher looks at the position.
constexpr int kWatchIntervalMs = 15;

QString UnsupportedFormat(const QString& FileName)
{
    return QStringLiteral("Unsupported audio format: ") + FileName;
}

} // namespace

TMultimediaAudioMedia::TMultimediaAudioMedia(bool WithOutput, QObject* Parent)
    : QObject(Parent), FPlayer(std::make_unique<QMediaPlayer>())
{
    // The back end's pipeline does not preroll without an audio sink: a measuring object has a
    // muted one.
    FOutput = new QAudioOutput(this);
    FOutput->setMuted(!WithOutput);
    FPlayer->setAudioOutput(FOutput);
    FWatch.setInterval(kWatchIntervalMs);
    connect(&FWatch, &QTimer::timeout, this, &TMultimediaAudioMedia::WatchRange);
    connect(FPlayer.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia && FMode == TAudioMediaMode::mmPlaying) {
            FWatch.stop();
            FMode = TAudioMediaMode::mmStopped;
        }
    });
}

TMultimediaAudioMedia::~TMultimediaAudioMedia()
{
    FWatch.stop();
    FPlayer->stop();
    FPlayer->setSource(QUrl());
}

void TMultimediaAudioMedia::Open(const QString& FileName)
{
    Close();
    const QFileInfo info(FileName);
    if (!info.isFile() || !info.isReadable())
        throw Exception(QStringLiteral("The file cannot be read: ") + FileName);
    if (info.size() == 0)
        throw Exception(QStringLiteral("The file is empty: ") + FileName);

    // The back end loads asynchronously: wait for the outcome, bounded, without taking user input.
    // Only what this load reports counts: the player keeps the error of an earlier file.
    QEventLoop wait;
    QTimer timeout;
    timeout.setSingleShot(true);
    bool timedOut = false;
    bool invalid = false;
    QMediaPlayer::Error failure = QMediaPlayer::NoError;
    QString failureText;
    const auto loaded = [this] {
        const QMediaPlayer::MediaStatus status = FPlayer->mediaStatus();
        return (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) &&
               FPlayer->duration() > 0;
    };
    connect(&timeout, &QTimer::timeout, &wait, [&] {
        timedOut = true;
        wait.quit();
    });
    const QMetaObject::Connection c1 =
        connect(FPlayer.get(), &QMediaPlayer::mediaStatusChanged, &wait, [&](QMediaPlayer::MediaStatus status) {
            invalid = invalid || status == QMediaPlayer::InvalidMedia;
            if (invalid || loaded())
                wait.quit();
        });
    const QMetaObject::Connection c2 = connect(FPlayer.get(), &QMediaPlayer::durationChanged, &wait, [&] {
        if (loaded())
            wait.quit();
    });
    const QMetaObject::Connection c3 = connect(FPlayer.get(), &QMediaPlayer::errorOccurred, &wait,
                                               [&](QMediaPlayer::Error error, const QString& text) {
                                                   failure = error;
                                                   failureText = text;
                                                   wait.quit();
                                               });
    FPlayer->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    if (!loaded() && !invalid && failure == QMediaPlayer::NoError) {
        timeout.start(kOpenTimeoutMs);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    disconnect(c1);
    disconnect(c2);
    disconnect(c3);

    QString error;
    // The file was readable: a back end that cannot make a stream of it (no plug-in for the format,
    // a damaged or truncated file) does not support it.
    if (failure == QMediaPlayer::FormatError || failure == QMediaPlayer::ResourceError ||
        (invalid && failure == QMediaPlayer::NoError))
        error = UnsupportedFormat(FileName);
    else if (failure != QMediaPlayer::NoError)
        error = failureText + QStringLiteral(": ") + FileName;
    else if (timedOut || !loaded())
        error = QStringLiteral("The file did not load in time or holds no audio: ") + FileName;
    if (!error.isEmpty()) {
        FPlayer->setSource(QUrl());
        throw Exception(error);
    }
    FFileName = FileName;
    FLength = FPlayer->duration();
    FStart = 0;
    FEnd = FLength;
    FMode = TAudioMediaMode::mmStopped;
}

void TMultimediaAudioMedia::Close()
{
    FWatch.stop();
    if (!FFileName.isEmpty() || !FPlayer->source().isEmpty()) {
        FPlayer->stop();
        FPlayer->setSource(QUrl());
    }
    FFileName.clear();
    FLength = FStart = FEnd = 0;
    FMode = TAudioMediaMode::mmNotReady;
}

TAudioMediaMode TMultimediaAudioMedia::Mode() const
{
    return FMode;
}

std::int64_t TMultimediaAudioMedia::Position() const
{
    if (FMode == TAudioMediaMode::mmNotReady)
        return 0;
    return std::clamp<std::int64_t>(FPlayer->position(), 0, FLength);
}

void TMultimediaAudioMedia::SetRange(std::int64_t StartMs, std::int64_t EndMs)
{
    FEnd = std::clamp<std::int64_t>(EndMs, 0, FLength);
    FStart = std::clamp<std::int64_t>(StartMs, 0, FEnd);
}

void TMultimediaAudioMedia::Play()
{
    if (FMode == TAudioMediaMode::mmNotReady)
        return;
    // The back end seeks reliably in a prerolled pipeline: pause, seek, then play.
    if (FPlayer->playbackState() == QMediaPlayer::StoppedState)
        FPlayer->pause();
    FPlayer->setPosition(FStart);
    FPlayer->play();
    FMode = TAudioMediaMode::mmPlaying;
    FWatch.start();
}

void TMultimediaAudioMedia::Pause()
{
    if (FMode != TAudioMediaMode::mmPlaying)
        return;
    FPlayer->pause();
    FWatch.stop();
    FMode = TAudioMediaMode::mmPaused;
}

void TMultimediaAudioMedia::Resume()
{
    if (FMode != TAudioMediaMode::mmPaused)
        return;
    FPlayer->play();
    FMode = TAudioMediaMode::mmPlaying;
    FWatch.start();
}

void TMultimediaAudioMedia::Stop()
{
    FWatch.stop();
    if (FMode == TAudioMediaMode::mmPlaying || FMode == TAudioMediaMode::mmPaused) {
        FPlayer->pause();
        FMode = TAudioMediaMode::mmStopped;
    }
}

void TMultimediaAudioMedia::WatchRange()
{
    if (FMode == TAudioMediaMode::mmPlaying && FPlayer->position() >= FEnd && FEnd < FLength)
        Stop();
}

std::int64_t TMultimediaAudioMedia::MeasureLengthMs(const QString& FileName)
{
    Open(FileName);
    const std::int64_t length = FLength;
    Close();
    return length;
}

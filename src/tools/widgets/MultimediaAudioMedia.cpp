#include "tools/widgets/MultimediaAudioMedia.h"

#include "platform/Exception.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include <algorithm>
#include <utility>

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
    FOpenTimeout.setSingleShot(true);
    connect(&FOpenTimeout, &QTimer::timeout, this, [this] {
        if (FOpening.isEmpty())
            return;
        // Still loading: the back end is at work, slowly on a busy machine; it is given more time.
        const qint64 left = kOpenLimitMs - FOpenClock.elapsed();
        if (FPlayer->mediaStatus() == QMediaPlayer::LoadingMedia && left > 0) {
            FOpenTimeout.start(int(std::min<qint64>(left, kOpenTimeoutMs)));
            return;
        }
        FinishOpen(QStringLiteral("The file did not load in time or holds no audio: ") + FOpening);
    });
    connect(FPlayer.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia && FMode == TAudioMediaMode::mmPlaying) {
            FWatch.stop();
            FMode = TAudioMediaMode::mmStopped;
        }
        FInvalid = FInvalid || status == QMediaPlayer::InvalidMedia;
        OpenProgress();
    });
    connect(FPlayer.get(), &QMediaPlayer::durationChanged, this, &TMultimediaAudioMedia::OpenProgress);
    connect(FPlayer.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString& text) {
                // Only what the pending load reports counts: the player keeps an earlier file's error.
                if (FOpening.isEmpty())
                    return;
                FFailure = error;
                FFailureText = text;
                OpenProgress();
            });
}

TMultimediaAudioMedia::~TMultimediaAudioMedia()
{
    FWatch.stop();
    FOpenTimeout.stop();
    FPlayer->stop();
    FPlayer->setSource(QUrl());
}

void TMultimediaAudioMedia::Open(const QString& FileName, TOpened Opened)
{
    Close();
    FOpened = std::move(Opened);
    const QFileInfo info(FileName);
    if (!info.isFile() || !info.isReadable()) {
        FOpening = FileName;
        FinishOpen(QStringLiteral("The file cannot be read: ") + FileName);
        return;
    }
    if (info.size() == 0) {
        FOpening = FileName;
        FinishOpen(QStringLiteral("The file is empty: ") + FileName);
        return;
    }
    FInvalid = false;
    FFailure = QMediaPlayer::NoError;
    FFailureText.clear();
    // The back end loads asynchronously: its signals end the open (OpenProgress), or the timeout.
    FOpening = FileName;
    FOpenClock.start();
    FOpenTimeout.start(kOpenTimeoutMs);
    FPlayer->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    OpenProgress();
}

void TMultimediaAudioMedia::OpenProgress()
{
    if (FOpening.isEmpty())
        return;
    const QMediaPlayer::MediaStatus status = FPlayer->mediaStatus();
    const bool loaded = (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) &&
                        FPlayer->duration() > 0;
    // The file was readable: a back end that cannot make a stream of it (no plug-in for the format,
    // a damaged or truncated file) does not support it.
    if (FFailure == QMediaPlayer::FormatError || FFailure == QMediaPlayer::ResourceError ||
        (FInvalid && FFailure == QMediaPlayer::NoError))
        FinishOpen(UnsupportedFormat(FOpening));
    else if (FFailure != QMediaPlayer::NoError)
        FinishOpen(FFailureText + QStringLiteral(": ") + FOpening);
    else if (loaded)
        FinishOpen(QString());
}

void TMultimediaAudioMedia::FinishOpen(const QString& Error)
{
    FOpenTimeout.stop();
    const QString file = FOpening;
    FOpening.clear();
    if (Error.isEmpty()) {
        FFileName = file;
        FLength = FPlayer->duration();
        FStart = 0;
        FEnd = FLength;
        FMode = TAudioMediaMode::mmStopped;
    }
    // Told from the event loop, never from inside the back end's signals or the caller's Open; a
    // Close or Open in between drops it. A failed file leaves the back end there too.
    const std::uint64_t serial = FOpenSerial;
    QMetaObject::invokeMethod(
        this,
        [this, serial, Error, opened = std::exchange(FOpened, nullptr)] {
            if (serial != FOpenSerial)
                return;
            if (!Error.isEmpty() && !FPlayer->source().isEmpty())
                FPlayer->setSource(QUrl());
            if (opened)
                opened(Error);
        },
        Qt::QueuedConnection);
}

void TMultimediaAudioMedia::Close()
{
    ++FOpenSerial;
    FOpening.clear();
    FOpened = nullptr;
    FOpenTimeout.stop();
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
    QEventLoop wait;
    bool done = false;
    QString error;
    Open(FileName, [&](const QString& Error) {
        error = Error;
        done = true;
        wait.quit();
    });
    // The open always ends: loaded, failed or timed out; unless the thread's loops were told to end
    // (the linking worker that measures is stopping), and then there is no length.
    if (!done)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done) {
        Close();
        return 0;
    }
    if (!error.isEmpty())
        throw Exception(error);
    const std::int64_t length = FLength;
    Close();
    return length;
}

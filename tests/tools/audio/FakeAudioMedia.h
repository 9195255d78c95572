#pragma once

// A media object without sound for the chapter-audio player's tests: files load at once with the
// length given for them (or, with `Deferred`, when the test calls FinishOpen), the position is set by
// the test, and every call is recorded.

#include "platform/Exception.h"
#include "tools/audio/AudioMedia.h"

#include <QMap>
#include <QStringList>

#include <utility>

class TFakeAudioMedia final : public TAudioMedia
{
public:
    /// Length per file name; a file without one fails to open with "Unsupported audio format: ".
    QMap<QString, std::int64_t> Lengths;
    std::int64_t Start = 0;
    std::int64_t End = 0;
    std::int64_t Pos = 0;
    TAudioMediaMode State = TAudioMediaMode::mmNotReady;
    QStringList Calls;
    /// Opens wait for FinishOpen instead of ending inside Open.
    bool Deferred = false;

    void Open(const QString& FileName, TOpened Opened) override
    {
        Calls << QStringLiteral("Open");
        Close();
        FOpening = FileName;
        FOpened = std::move(Opened);
        if (!Deferred)
            FinishOpen();
    }
    /// Ends the pending open as the file's length says; false when none is pending.
    bool FinishOpen()
    {
        if (!FOpened)
            return false;
        const TOpened opened = std::exchange(FOpened, nullptr);
        const QString file = std::exchange(FOpening, QString());
        if (!Lengths.contains(file)) {
            opened(QStringLiteral("Unsupported audio format: ") + file);
            return true;
        }
        FFile = file;
        Start = Pos = 0;
        End = Lengths[file];
        State = TAudioMediaMode::mmStopped;
        opened(QString());
        return true;
    }
    void Close() override
    {
        FOpened = nullptr;
        FOpening.clear();
        FFile.clear();
        State = TAudioMediaMode::mmNotReady;
    }
    QString FileName() const override { return FFile; }
    TAudioMediaMode Mode() const override { return State; }
    std::int64_t Length() const override { return FFile.isEmpty() ? 0 : Lengths.value(FFile); }
    std::int64_t Position() const override { return Pos; }
    void SetRange(std::int64_t StartMs, std::int64_t EndMs) override
    {
        Start = StartMs;
        End = EndMs;
    }
    void Play() override
    {
        Calls << QStringLiteral("Play");
        Pos = Start;
        State = TAudioMediaMode::mmPlaying;
    }
    void Pause() override
    {
        Calls << QStringLiteral("Pause");
        State = TAudioMediaMode::mmPaused;
    }
    void Resume() override
    {
        Calls << QStringLiteral("Resume");
        State = TAudioMediaMode::mmPlaying;
    }
    void Stop() override
    {
        if (State == TAudioMediaMode::mmPlaying || State == TAudioMediaMode::mmPaused)
            State = TAudioMediaMode::mmStopped;
    }

private:
    QString FFile;
    QString FOpening;
    TOpened FOpened;
};

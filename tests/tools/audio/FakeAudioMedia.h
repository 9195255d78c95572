#pragma once

// A media object without sound for the chapter-audio player's tests: files load instantly with the
// length given for them, the position is set by the test, and every call is recorded.

#include "platform/Exception.h"
#include "tools/audio/AudioMedia.h"

#include <QMap>
#include <QStringList>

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

    void Open(const QString& FileName) override
    {
        Calls << QStringLiteral("Open");
        Close();
        if (!Lengths.contains(FileName))
            throw Exception(QStringLiteral("Unsupported audio format: ") + FileName);
        FFile = FileName;
        Start = Pos = 0;
        End = Lengths[FileName];
        State = TAudioMediaMode::mmStopped;
    }
    void Close() override
    {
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
};

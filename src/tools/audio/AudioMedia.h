#pragma once

#include <QString>

#include <cstdint>

/// The modes a media object reports, as the chapter-audio player reads them.
enum class TAudioMediaMode
{
    mmNotReady, ///< no file loaded
    mmStopped,  ///< a file is loaded and does not play (also after reaching the end of its range)
    mmPlaying,
    mmPaused,
};

/// What the chapter-audio player needs of a media back end: one file at a time, played within a
/// from-to range in milliseconds. The program's object plays through the system's audio output;
/// tests give a fake. Used on the thread that made it.
class TAudioMedia
{
public:
    virtual ~TAudioMedia() = default;

    /// Loads `FileName` and waits until its length is known; the mode is then stopped and the range
    /// the whole file. Raises Exception with a message naming the file when it cannot be loaded
    /// (missing, unreadable, empty, corrupt, a format no back end decodes); nothing is loaded then.
    virtual void Open(const QString& FileName) = 0;
    /// Unloads the file: mode not ready, no file name.
    virtual void Close() = 0;
    /// The loaded file, empty when none is.
    virtual QString FileName() const = 0;
    virtual TAudioMediaMode Mode() const = 0;
    /// Length of the loaded file in ms, 0 when none is loaded.
    virtual std::int64_t Length() const = 0;
    virtual std::int64_t Position() const = 0;
    /// The range the next Play plays: from `StartMs`, stopping by itself (mode stopped) on reaching
    /// `EndMs`. Both lie within 0..Length with StartMs <= EndMs.
    virtual void SetRange(std::int64_t StartMs, std::int64_t EndMs) = 0;
    /// Plays the range from its start.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    /// Goes on from where Pause stopped, to the end of the range.
    virtual void Resume() = 0;
    virtual void Stop() = 0;
};

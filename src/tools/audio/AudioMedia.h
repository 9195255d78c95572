#pragma once

#include <QString>

#include <cstdint>
#include <functional>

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

    /// The outcome of an Open: empty when the file is loaded, else a message naming the file.
    using TOpened = std::function<void(const QString& Error)>;

    /// Starts loading `FileName` after unloading what was loaded, and returns. `Opened` hears the
    /// outcome once: loaded (its length known, the mode stopped, the range the whole file), or an
    /// error when it cannot be loaded (missing, unreadable, empty, corrupt, a format no back end
    /// decodes; nothing is loaded then). Until then the mode is not ready and no file is named. A
    /// Close, another Open or the end of the object first drops the call unheard.
    virtual void Open(const QString& FileName, TOpened Opened) = 0;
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

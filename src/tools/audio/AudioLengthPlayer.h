#pragma once

#include <QString>

#include <cstdint>

/// What the timing detection needs of a media player: the length of an audio file. The chapter
/// audio player implements it over the media backend; tests give a fake. Used from the linking
/// thread, one file at a time.
class TAudioLengthPlayer
{
public:
    virtual ~TAudioLengthPlayer() = default;
    /// Opens `FileName`, reads its length in milliseconds and closes it again, so that the player
    /// holds no file afterwards. Raises Exception with the player's message when it cannot.
    virtual std::int64_t MeasureLengthMs(const QString& FileName) = 0;
};

#pragma once

// The built-in verse timing of known Bible recordings: for each set, the length of chapter 1 of
// every book (by which a linked recording is recognised) and where each verse starts in its
// chapter's file; for one set also the silence after each chapter's last verse. The program ships
// the shapes and look-ups of two sets but none of their data: a set without data never matches a
// recording, and its look-ups give 0 (its chapter-one lengths -1). Tests inject small tables.

#include "tools/audio/AudioLengthPlayer.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

class TBibleVerseNumbering;

/// Which built-in timing set matches the linked recording; one byte, written to the link file as
/// its timing type.
enum class TQVVerseAudioOffsetType : std::uint8_t
{
    aotNone = 0,   ///< none: chapter playback only, verse positions estimated
    aotAMG = 1,    ///< the first recording's set
    aotOLB_AB = 2, ///< the second recording's set
};

/// Chapter audio files: absolute verse number (KJV numbering) of verse 1 of a chapter -> full path
/// of that chapter's file. Ordered by key, so the link file is written the same way every time.
using TChapterFiles = std::map<int, QString>;

/// Polled by long work with a status text (empty: a mere poll); false asks the work to stop. An
/// empty function means go on always.
using TShouldContinue = std::function<bool(const QString&)>;

/// The timing of one recording, in milliseconds.
struct TVerseTimingSet
{
    /// Item book - 1: length of chapter 1 of each of the 66 books. Any other size: no data.
    std::vector<std::int32_t> ChapterOneLengthMs;
    /// Item verse - 1: start of each absolute verse from the start of its chapter's file; verses
    /// past its end start at 0.
    std::vector<std::int32_t> VerseStartMs;

    bool HasData() const { return ChapterOneLengthMs.size() == 66; }
};

struct TVerseTimingTables
{
    TVerseTimingSet AMG;
    TVerseTimingSet OLB_AB;
    /// The `aotAMG` set's trailing silence, by the absolute number of a chapter's last verse.
    std::unordered_map<int, std::int32_t> AMGTrailingMs;

    const TVerseTimingSet* Set(TQVVerseAudioOffsetType type) const;
};

/// The program's tables: both sets without data.
const TVerseTimingTables& BuiltInVerseTimingTables();

/// The chapter-one length of `Book` (1..66) in the set `OffsetType`; -1 for `aotNone`, a set without
/// data or a book outside 1..66.
int ChapterOneLengthMs(int Book, TQVVerseAudioOffsetType OffsetType,
                       const TVerseTimingTables& Tables = BuiltInVerseTimingTables());

/// The trailing silence after `LastVerse` (the last verse of a chapter) in the `aotAMG` set, less
/// 400 ms when above 400, else 0; 0 for any verse the table lacks.
int AMGChapterTrailingMs(int LastVerse, const TVerseTimingTables& Tables = BuiltInVerseTimingTables());

/// Which timing set the recording of `ChapterFiles` is: measures chapter 1 of each book with
/// `Player` (raising its errors) and compares the lengths with each set that has data. A set matches
/// a book within 599 ms; it qualifies by matching all 66 books, and of the qualifying sets the one
/// with the smaller sum of differences wins (`aotOLB_AB` on equal sums). `aotNone` when no set
/// qualifies, when a book's chapter 1 has no file, when a book matches neither set (measuring stops
/// there) or when `ShouldContinue` (asked with "Checking timing... (" book name ")") says stop.
/// `WorkBible` gives the chapter keys and book names. Runs on the linking thread.
TQVVerseAudioOffsetType DetectVerseTimingType(const TChapterFiles& ChapterFiles,
                                              const TBibleVerseNumbering& WorkBible,
                                              TAudioLengthPlayer& Player,
                                              const TShouldContinue& ShouldContinue,
                                              const TVerseTimingTables& Tables = BuiltInVerseTimingTables());

#pragma once

#include "tools/audio/VerseTimingTables.h"

#include <QString>

class TBibleVerseNumbering;

/// The linked chapter audio: which file holds each chapter and which built-in timing set, if any,
/// the recording matched. Made by the chapter-audio player from the link file; read by it and the
/// panels on the user-interface thread.
class TQVChapterAudioData
{
public:
    /// Loads `AudioLinkDataFile` (LoadAudioLinkData): a missing file or one with a wrong header
    /// leaves no chapters and `aotNone`; a damaged file raises. `Tables` must outlive the object.
    explicit TQVChapterAudioData(const QString& AudioLinkDataFile,
                                 const TVerseTimingTables& Tables = BuiltInVerseTimingTables());

    /// Chapter key (absolute number of verse 1 of the chapter) -> full path of its audio file.
    const TChapterFiles& ChapterFiles() const { return FChapterFiles; }
    TChapterFiles& ChapterFiles() { return FChapterFiles; }
    TQVVerseAudioOffsetType VerseTimingOffsetType() const { return FOffsetDataType; }
    bool HasVerseTiming() const { return FOffsetDataType != TQVVerseAudioOffsetType::aotNone; }

    /// The file of the chapter that holds absolute verse `VerseNum` of `WorkBible`; empty when that
    /// chapter is not linked or the verse does not exist.
    QString GetVerseAudioFile(int VerseNum, const TBibleVerseNumbering& WorkBible) const;
    /// Start of absolute verse `Verse` in ms from the start of its chapter's file in the object's
    /// timing set; 0 without timing or for a verse the set lacks.
    int GetVerseStartMs(int Verse) const;
    /// The object's `aotAMG` trailing silence after `LastVerse` (AMGChapterTrailingMs on its tables).
    int GetChapterTrailingMs(int LastVerse) const { return AMGChapterTrailingMs(LastVerse, FTables); }
    /// The verse of (Book, Chapter) that plays at `Milliseconds` from the start of the chapter's
    /// file: 1 without timing; with timing the first verse i that is the chapter's last or after
    /// which verse i + 1 starts at or past `Milliseconds`.
    int GetVerseForMillisecondsOffset(int Milliseconds, int Book, int Chapter,
                                      const TBibleVerseNumbering& WorkBible) const;

private:
    const TVerseTimingTables& FTables;
    TChapterFiles FChapterFiles;
    TQVVerseAudioOffsetType FOffsetDataType = TQVVerseAudioOffsetType::aotNone;
};

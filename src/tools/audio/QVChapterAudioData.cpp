/*
 * Looks up the audio file and start time of a verse, and the verse playing at a given time, from
 * the chapter map and timing type that the constructor fills from the link file.
 */
#include "tools/audio/QVChapterAudioData.h"

#include "modules/bible/BibleVerseNumbering.h"
#include "tools/audio/AudioLinkFile.h"

#include <algorithm>

TQVChapterAudioData::TQVChapterAudioData(const QString& AudioLinkDataFile, const TVerseTimingTables& Tables)
    : FTables(Tables)
{
    LoadAudioLinkData(AudioLinkDataFile, FChapterFiles, FOffsetDataType, FTables);
}

QString TQVChapterAudioData::GetVerseAudioFile(int VerseNum, const TBibleVerseNumbering& WorkBible) const
{
    int book = 0, chapter = 0, verse = 0;
    WorkBible.GetReference(VerseNum, book, chapter, verse);
    if (book == 0)
        return QString();
    // The map holds one key per chapter, so the verse is first reduced to verse 1 of its chapter.
    const auto found = FChapterFiles.find(WorkBible.GetVerseNum(book, chapter, 1));
    return found == FChapterFiles.end() ? QString() : found->second;
}

int TQVChapterAudioData::GetVerseStartMs(int Verse) const
{
    const TVerseTimingSet* set = FTables.Set(FOffsetDataType);
    if (set == nullptr || Verse < 1 || std::size_t(Verse) > set->VerseStartMs.size())
        return 0;
    return set->VerseStartMs[std::size_t(Verse - 1)];
}

int TQVChapterAudioData::GetVerseForMillisecondsOffset(int Milliseconds, int Book, int Chapter,
                                                       const TBibleVerseNumbering& WorkBible) const
{
    if (!HasVerseTiming())
        return 1;
    // The verse field of the chapter's last record is its verse count.
    const int verseCount = WorkBible.GetVerseData(WorkBible.GetVerseNum(Book, Chapter, 255))->Verse;
    // With three verses starting at 0, 5000 and 9000 ms, 6000 gives verse 2 because verse 3 starts
    // later; exactly 5000 still gives verse 1.
    for (int i = 1; i < verseCount; ++i)
        if (GetVerseStartMs(WorkBible.GetVerseNum(Book, Chapter, i + 1)) >= Milliseconds)
            return i;
    return std::max(verseCount, 1);
}

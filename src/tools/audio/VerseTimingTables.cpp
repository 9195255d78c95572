/*
 * Recognises which timing set a linked recording belongs to and reads lengths and silences from
 * the tables. Detection walks the books in order, measures the first chapter of each through the
 * player and keeps a match count and a sum of differences per set. The look-ups go through Set,
 * whose null result for aotNone they must test before use.
 */
#include "tools/audio/VerseTimingTables.h"

#include "modules/bible/BibleVerseNumbering.h"

#include <cstdlib>

namespace {

/// A recording matches a set's chapter-one length when it differs by less than this.
constexpr std::int64_t kChapterOneTolerance = 600;

} // namespace

const TVerseTimingSet* TVerseTimingTables::Set(TQVVerseAudioOffsetType type) const
{
    switch (type) {
    case TQVVerseAudioOffsetType::aotAMG:
        return &AMG;
    case TQVVerseAudioOffsetType::aotOLB_AB:
        return &OLB_AB;
    case TQVVerseAudioOffsetType::aotNone:
        break;
    }
    return nullptr;
}

const TVerseTimingTables& BuiltInVerseTimingTables()
{
    // Built on the first call and kept until the program ends, so references to it, such as those
    // from default arguments, stay valid.
    static const TVerseTimingTables tables;
    return tables;
}

int ChapterOneLengthMs(int Book, TQVVerseAudioOffsetType OffsetType, const TVerseTimingTables& Tables)
{
    const TVerseTimingSet* set = Tables.Set(OffsetType);
    if (set == nullptr || !set->HasData() || Book < 1 || Book > 66)
        return -1;
    return set->ChapterOneLengthMs[std::size_t(Book - 1)];
}

int AMGChapterTrailingMs(int LastVerse, const TVerseTimingTables& Tables)
{
    const auto found = Tables.AMGTrailingMs.find(LastVerse);
    // A stored 400 gives 0, 401 gives 1 and 1000 gives 600, so the result is never negative.
    if (found == Tables.AMGTrailingMs.end() || found->second <= 400)
        return 0;
    return found->second - 400;
}

TQVVerseAudioOffsetType DetectVerseTimingType(const TChapterFiles& ChapterFiles,
                                              const TBibleVerseNumbering& WorkBible,
                                              TAudioLengthPlayer& Player,
                                              const TShouldContinue& ShouldContinue,
                                              const TVerseTimingTables& Tables)
{
    using enum TQVVerseAudioOffsetType;
    constexpr TQVVerseAudioOffsetType kSets[] = {aotAMG, aotOLB_AB};
    int matches[2] = {0, 0};
    std::int64_t totals[2] = {0, 0};
    for (int book = 1; book <= 66; ++book) {
        const QString name =
            book <= WorkBible.LongBookList().Count() ? WorkBible.LongBookList()[book - 1] : QString();
        if (ShouldContinue && !ShouldContinue(QStringLiteral("Checking timing... (%1)").arg(name)))
            return aotNone;
        const auto file = ChapterFiles.find(WorkBible.GetVerseNum(book, 1, 1));
        if (file == ChapterFiles.end())
            return aotNone;
        const std::int64_t measured = Player.MeasureLengthMs(file->second);
        bool matched = false;
        for (int s = 0; s < 2; ++s) {
            const TVerseTimingSet* set = Tables.Set(kSets[s]);
            // Skipping a set without data also keeps the index book - 1 below inside its 66 items.
            if (!set->HasData())
                continue;
            const std::int64_t difference =
                std::llabs(set->ChapterOneLengthMs[std::size_t(book - 1)] - measured);
            if (difference < kChapterOneTolerance) {
                ++matches[s];
                totals[s] += difference;
                matched = true;
            }
        }
        // A book needs only one of the sets to get past here, so a recording matching one set for
        // 40 books and the other for the remaining 26 reaches the end, yet qualifies for neither.
        if (!matched)
            return aotNone;
    }
    const bool amg = matches[0] == 66;
    const bool olb = matches[1] == 66;
    if (amg && olb)
        return totals[0] < totals[1] ? aotAMG : aotOLB_AB;
    if (olb)
        return aotOLB_AB;
    return amg ? aotAMG : aotNone;
}

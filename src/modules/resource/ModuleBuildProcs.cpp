/*
 * Turns a list of titled HTML entries into a resource module file, book or commentary, together
 * with its verse and word indexes. BuildResourceModule first lays the entries out in their final
 * order, because both indexes record an entry by its position there. One pass then indexes each
 * text by verse and by word; the verse step can rewrite the text, so it runs before the word step
 * and before the text is stored. The filled indexes and a callback supplying the texts go to
 * WriteResourceModuleFile. Failures leave the builder as exceptions, which the user-editable
 * creators turn into false.
 */
#include "modules/resource/ModuleBuildProcs.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/BuildProgress.h"
#include "modules/resource/ResourceModuleFormat.h"
#include "modules/resource/VerseLinkLists.h"
#include "platform/Exception.h"
#include "platform/TextTrim.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <exception>

namespace {

/// One entry on its way into the file.
struct TEntry
{
    QString Title;
    QString Text;
    bool Used = false; ///< a commentary slot that took an entry
};

// RewriteScriptRefTags brings tags of any letter case to this spelling first, so its later
// searches can be case-sensitive.
const QString kScriptRefOpen = QStringLiteral("<scripref>");
const QString kScriptRefClose = QStringLiteral("</scripref>");

// Verses count from 1 and lists from 0, so verse 1 goes to lists[0]. Verses outside the standard
// versification are dropped.
void AddEntryToVerse(TVerseEntryLists& lists, int verse, int entry)
{
    if (verse < 1 || verse > kStandardVerseCount)
        return;
    TEntryIndexArray& list = lists[std::size_t(verse - 1)];
    // As long as entries are indexed in ascending order, a repeat can only be the last item: a
    // verse named twice in entry 7 gets one 7. The list stays sorted without a search.
    if (list.empty() || list.back() != entry)
        list.push_back(std::uint16_t(entry));
}

/// Every verse of `range` (clamped to the standard versification); with `limitSpan`, a range of
/// more than 75 further verses adds its first verse only.
void AddEntryToRange(TVerseEntryLists& lists, const TVerseRange& range, int entry, bool limitSpan)
{
    // The difference is taken in 64 bits so that extreme bounds cannot overflow. Verses 1 to 76
    // (75 further verses) are still indexed in full; 1 to 77 index verse 1 only.
    if (limitSpan && std::int64_t(range.Last) - range.First > kMaxIndexedRangeSpan) {
        AddEntryToVerse(lists, range.First, entry);
        return;
    }
    // A range that is reversed or lies wholly outside the versification leaves first above last,
    // and the loop adds nothing.
    const int first = std::max(range.First, 1);
    const int last = std::min(range.Last, kStandardVerseCount);
    for (int v = first; v <= last; ++v)
        AddEntryToVerse(lists, v, entry);
}

TVerseRangeList ParseReference(TReferenceParser& parser, const QString& text, const TQVBibleModule* bible)
{
    int endPos = 0;
    TVerseRangeList ranges;
    parser.ParseVerseReference(text, bible, endPos, ranges);
    return ranges;
}

/// 1. The verse-link lists of the reference tags already in the text.
void IndexVrlTags(const QString& text, int entry, TVerseEntryLists& lists)
{
    qsizetype pos = 0;
    while ((pos = text.indexOf(kVrlOpen, pos)) >= 0) {
        const qsizetype listStart = pos + kVrlOpen.size();
        const qsizetype close = text.indexOf(QLatin1Char('>'), listStart);
        // With no ">" from here on, no later tag can be closed either, so the scan ends.
        if (close < 0)
            return;
        for (const TVerseRange& range : VerseIndexRangesOfLinkList(text.mid(listStart, close - listStart)))
            AddEntryToRange(lists, range, entry, false);
        pos = close + 1;
    }
}

/// 2 and 3. "<scripref>" tags become reference tags when their text is a reference.
void RewriteScriptRefTags(QString& text, const TQVBibleModule* bible, int entry, TVerseEntryLists& lists)
{
    // Replacing each tag with itself while ignoring case normalises it: "<ScripRef>" becomes
    // "<scripref>".
    text.replace(kScriptRefOpen, kScriptRefOpen, Qt::CaseInsensitive);
    text.replace(kScriptRefClose, kScriptRefClose, Qt::CaseInsensitive);
    qsizetype pos = 0;
    qsizetype start;
    while ((start = text.indexOf(kScriptRefOpen, pos)) >= 0) {
        const qsizetype innerStart = start + kScriptRefOpen.size();
        const qsizetype end = text.indexOf(kScriptRefClose, innerStart);
        if (end < 0)
            return;
        const qsizetype tagLength = end + kScriptRefClose.size() - start;
        const QString inner = text.mid(innerStart, end - innerStart);
        // Only this copy is tidied for the parser, for example "John 3: 16" to "John 3:16"; inner
        // keeps the original wording for the fallbacks below.
        QString reference = TrimBlanksAndControls(inner);
        // The two-character line break goes first so that it yields one space, not a carriage
        // return followed by a space.
        reference.replace(QLatin1String("\r\n"), QLatin1String(" "));
        reference.replace(QLatin1Char('\n'), QLatin1Char(' '));
        reference.replace(QLatin1String(": "), QLatin1String(":"));
        TReferenceParser& parser = ReferenceParser();
        const TVerseRangeList ranges = ParseReference(parser, reference, bible);
        // Text that is no reference loses its tags but keeps its words. The scan resumes at its
        // start, so an opening tag inside the released text is still found.
        if (ranges.empty()) {
            text.replace(start, tagLength, inner);
            pos = start;
            continue;
        }
        for (const TVerseRange& range : ranges)
            AddEntryToRange(lists, range, entry, true);
        // Without a given Bible the parser's shared one words the reference; if that is null too,
        // the tag shows the original text.
        const TQVBibleModule* readable = bible ? bible : parser.SharedParserBible();
        // Both values go into one arg call, so a "%1" or "%2" within them is not taken for a
        // placeholder.
        const QString tag = QStringLiteral("<vrl:%1>%2</vrl>")
                                .arg(VerseRangesToLinkList(ranges),
                                     readable ? readable->ReadableVerseRefs(ranges, false, false) : inner);
        text.replace(start, tagLength, tag);
        pos = start + tag.size();
    }
}

/// 4. Verse program-link anchors, every verse of every range.
void IndexVerseLinkAnchors(const QString& text, const TQVBibleModule* bible, int entry,
                           TVerseEntryLists& lists)
{
    TReferenceParser& parser = ReferenceParser();
    // A target that does not parse yields no ranges and adds nothing.
    for (const QString& target : parser.VerseLinkAnchorTargets(text))
        for (const TVerseRange& range : ParseReference(parser, target, bible))
            AddEntryToRange(lists, range, entry, false);
}

// The HTML travels as the object attached to the title; a title without an object is an entry with
// empty text.
QString EntryHtml(const TStringList& entries, int i)
{
    const QVariant object = entries.Objects(i);
    return object.isValid() ? object.toString() : QString();
}

// Entries with empty text are kept too, so the result has as many entries as were given.
std::vector<TEntry> BookEntries(const TStringList& given, bool sortEntries)
{
    std::vector<TEntry> entries;
    entries.reserve(std::size_t(given.Count()));
    for (int i = 0; i < given.Count(); ++i)
        entries.push_back(TEntry{given[i], EntryHtml(given, i), true});
    // The sort is stable, so entries whose titles compare equal keep their given order.
    if (sortEntries)
        std::stable_sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
            return CompareStrings(a.Title, b.Title) < 0;
        });
    return entries;
}

/// One slot per verse; each given entry with text goes to the first verse its title names.
std::vector<TEntry> CommentaryEntries(const TStringList& given, const TQVBibleModule* bible)
{
    // The slot index is the verse number minus 1 and later serves as the entry number. Slots that
    // take nothing stay in place, so the entry count does not depend on how many entries are
    // given.
    std::vector<TEntry> slots(static_cast<std::size_t>(kCommentaryEntryCount));
    for (int i = 0; i < given.Count(); ++i) {
        const QString text = EntryHtml(given, i);
        // Blank text is skipped before it can claim a slot, which leaves the verse free for a
        // later entry.
        if (TrimBlanksAndControls(text).isEmpty())
            continue;
        TReferenceParser& parser = ReferenceParser();
        const TVerseRangeList ranges = ParseReference(parser, given[i], bible);
        if (ranges.empty())
            continue;
        const TQVBibleModule* titles = bible ? bible : parser.SharedParserBible();
        if (!titles)
            throw Exception(QStringLiteral("A commentary cannot be built without a Bible."));
        // Only the start of the first range counts: an entry titled "John 3:16-18" fills the slot
        // of John 3:16 alone.
        const int verse = ranges.front().First;
        // The smaller limit keeps the index inside the slots and the verse inside the Bible that
        // words its title.
        if (verse < 1 || verse > std::min(kCommentaryEntryCount, titles->NumberOfVerses()))
            continue;
        TEntry& slot = slots[std::size_t(verse - 1)];
        // The first entry for a verse wins; later ones are dropped.
        if (slot.Used)
            continue;
        // The title is worded anew from the verse number, so the given spelling and any range end
        // are not kept.
        slot = TEntry{titles->ReadableVerseRef(std::uint16_t(verse), false), text, true};
    }
    return slots;
}

void StartPassInModuleBuildProcs(TBuildProgress* progress, const QString& pass, int entryCount)
{
    if (!progress)
        return;
    progress->UpdatePass(pass);
    progress->UpdateProg(QString());
    // Meter positions are entry indexes: 10 entries give 0 to 9. One entry or none gives a maximum
    // not above 0, which SetMeterBounds raises to 1.
    progress->SetMeterBounds(0, entryCount - 1);
    progress->UpdateMeterPos(0);
}

bool IsLeadingWordJunk(QChar c)
{
    return c == u' ' || c == u'\'' || c == u'-' || c == u'\\' || c == u'`';
}

// Runs the normal build with no entries and no progress. A book then has zero entries, while a
// commentary still has its full set of empty slots.
bool CreateUserEditableModule(bool isCommentary, const QString& title, const QString& shortTitle,
                              const QString& targetFolder, const TQVBibleModule* bible)
{
    try {
        const QString created =
            QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
        BuildResourceModule(isCommentary, TStringList(), title, shortTitle, QStringLiteral("USERMOD"),
                            QStringLiteral("User editable module created %1.").arg(created), true,
                            kHashSeedUserModule, targetFolder, bible, nullptr, 5,
                            TExistingModuleFile::emfKeep);
        return true;
    } catch (const std::exception&) {
        // Callers learn that the build failed, but not why.
        return false;
    }
}

} // namespace

// Null for a word that was not added. The result points into this object's own storage, so it must
// not outlive the object.
const TEntryIndexArray* TWordEntryList::EntriesOf(const QString& word) const
{
    const auto it = FWords.find(word);
    return it == FWords.end() ? nullptr : &it->second;
}

void TWordEntryList::Add(const QString& word, std::uint16_t entry)
{
    // Looking up a new word creates its empty list. The check of the last item relies on ascending
    // entry numbers, as in AddEntryToVerse.
    TEntryIndexArray& entries = FWords[word];
    if (entries.empty() || entries.back() != entry)
        entries.push_back(entry);
}

TIndexedWords TWordEntryList::ToIndexedWords() const
{
    TIndexedWords words;
    words.reserve(FWords.size());
    for (const auto& [word, entries] : FWords)
        words.push_back(TIndexedWord{word, entries});
    return words;
}

QString BuildResourceModule(bool IsCommentary, const TStringList& Entries, const QString& Title,
                            const QString& ShortTitle, const QString& InternalID, const QString& AuthorDetail,
                            bool SortEntries, std::uint32_t HashSeed, const QString& TargetFolder,
                            const TQVBibleModule* Bible, TBuildProgress* Progress, int MinMajorVersion,
                            TExistingModuleFile Existing)
{
    const QString extension = ResourceModuleExtension(IsCommentary, MinMajorVersion);
    // The abbreviation becomes the file name, so it is checked before the path is formed.
    CheckModuleAbbreviation(ShortTitle);
    // A commentary is exempt because its slot count is fixed, however many entries are passed in.
    if (!IsCommentary && Entries.Count() > kMaxResourceEntries)
        throw Exception(QStringLiteral("A module can hold at most %1 entries, not %2.")
                            .arg(kMaxResourceEntries)
                            .arg(Entries.Count()));
    const QString fileName = QDir(TargetFolder).filePath(ShortTitle + extension);

    std::vector<TEntry> entries =
        IsCommentary ? CommentaryEntries(Entries, Bible) : BookEntries(Entries, SortEntries);
    const int count = int(entries.size());

    TWordEntryList words;
    TVerseEntryLists verseLists(static_cast<std::size_t>(kStandardVerseCount));
    StartPassInModuleBuildProcs(Progress, QStringLiteral("Reindexing..."), count);
    for (int i = 0; i < count; ++i) {
        TEntry& entry = entries[std::size_t(i)];
        // Very short texts, such as empty commentary slots, skip the meter call and the message
        // processing that comes with it.
        if (Progress && entry.Text.size() > 3)
            Progress->UpdateMeterPos(i);
        IndexVerseReferences(entry.Text, Bible, i, verseLists);
        IndexEntryWords(entry.Text, i, words, PunctuationChars, true);
        // A commentary's titles are generated verse references and stay out of the word index. A
        // word found in both text and title of a book entry is still recorded once, since both
        // calls use the same entry number.
        if (!IsCommentary)
            IndexEntryWords(entry.Title, i, words, PunctuationChars, false);
    }
    StartPassInModuleBuildProcs(Progress, QStringLiteral("Compiling module file..."), count);

    TResourceModuleContent content;
    content.IsCommentary = IsCommentary;
    content.Title = Title;
    content.ShortTitle = ShortTitle;
    content.InternalID = InternalID;
    content.AuthorDetail = AuthorDetail;
    content.HashSeed = HashSeed;
    content.MajorVersion = MinMajorVersion;
    content.EntryCount = count;
    // The callback refers to the local entries, so it is valid only until this function returns.
    content.EntryText = [&entries](int i) { return StoredEntryText(entries[std::size_t(i)].Text); };
    // Unused slots add no title. For a commentary the title list can therefore be shorter than
    // EntryCount, and a title's position in it is not its entry number.
    for (const TEntry& entry : entries)
        if (entry.Used)
            content.EntryTitles.Add(entry.Title);
    content.VerseLists = std::move(verseLists);
    content.Words = words.ToIndexedWords();
    WriteResourceModuleFile(fileName, content, Progress, Existing);
    return fileName;
}

bool CreateUserEditableBook(const QString& Title, const QString& ShortTitle, const QString& TargetFolder,
                            const TQVBibleModule* Bible)
{
    return CreateUserEditableModule(false, Title, ShortTitle, TargetFolder, Bible);
}

bool CreateUserEditableCommentary(const QString& Title, const QString& ShortTitle,
                                  const QString& TargetFolder, const TQVBibleModule* Bible)
{
    return CreateUserEditableModule(true, Title, ShortTitle, TargetFolder, Bible);
}

void IndexVerseReferences(QString& Text, const TQVBibleModule* Bible, int Entry, TVerseEntryLists& VerseLists)
{
    // Sizing comes before the empty-text return, so callers may pass an empty list and get one
    // slot per standard verse back in every case.
    if (VerseLists.size() != std::size_t(kStandardVerseCount))
        VerseLists.resize(std::size_t(kStandardVerseCount));
    if (Text.isEmpty())
        return;
    // This must precede the rewrite, which creates vrl tags of its own and indexes them with the
    // long-range limit. Run afterwards, it would read those new tags and index their long ranges
    // in full.
    IndexVrlTags(Text, Entry, VerseLists);
    RewriteScriptRefTags(Text, Bible, Entry, VerseLists);
    IndexVerseLinkAnchors(Text, Bible, Entry, VerseLists);
}

void IndexEntryWords(const QString& Text, int Entry, TWordEntryList& WordList, const TCharSet& Separators,
                     bool IsHTML)
{
    QStringList words;
    TQVParsedStringLocations locations;
    SplitTextIntoWords(Text, Separators, words, locations, IsHTML, false);
    for (const QString& found : words) {
        // Only leading characters are stripped; a word made of nothing else ends up empty and is
        // skipped.
        qsizetype skip = 0;
        while (skip < found.size() && IsLeadingWordJunk(found[skip]))
            ++skip;
        const QString word = found.mid(skip);
        if (word.isEmpty())
            continue;
        AddWordEntry(word, Entry, WordList);
        // The shortened form is added beside the full one: "Paul's" also gives "Paul", and
        // "disciples'" also gives "disciples", so either form finds the entry.
        if (word.size() > 2 && word.endsWith(QLatin1String("'s"), Qt::CaseInsensitive))
            AddWordEntry(word.left(word.size() - 2), Entry, WordList);
        else if (word.size() > 1 && word.endsWith(QLatin1Char('\'')))
            AddWordEntry(word.left(word.size() - 1), Entry, WordList);
    }
}

// Entry must lie within 0 to 65535, because it is narrowed to 16 bits: 65536 would be recorded as
// entry 0.
void AddWordEntry(const QString& Word, int Entry, TWordEntryList& WordList)
{
    WordList.Add(Word, std::uint16_t(Entry));
}

// Each object is replaced by an invalid QVariant, while the strings and their count stay.
// EntryHtml then reads every entry as empty text.
void FreeListObjects(TStringList& List)
{
    for (int i = 0; i < List.Count(); ++i)
        List.SetObjects(i, QVariant());
}

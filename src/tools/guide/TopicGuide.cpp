/*
 * Builds the trees of library entries shown for a topic or a Bible passage, and the text of their
 * nodes. A topic guide runs each book's entry titles through TTopicTitleMatcher; a verse guide
 * asks commentaries for their own entries and asks commentaries and books for entries linking to
 * the passage. Book hits from both guides pass through TBookEntryGroups, which sorts them and
 * hands the finished nodes to the tree's roots. Nodes keep a module and an entry number rather
 * than finished text, so GuideNodeText works out the caption later and must be told whether the
 * module still exists.
 */
#include "tools/guide/TopicGuide.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/words/QVParseWords.h"
#include "modules/words/QVStemmer.h"
#include "platform/StringList.h"

#include <QBitArray>

#include <algorithm>
#include <map>

namespace {

// Used for whole titles and for single words alike; a score of exactly 0.9 counts as a match.
constexpr long double kAlikeScore = 0.9L;

// Applied to both topic and title, so "Beth-el" and "Bethel" compare as equal. The characters are
// removed without leaving a blank, which joins the parts into one word.
QString WithoutDashesAndApostrophes(QString Text)
{
    Text.remove(QLatin1Char('-'));
    Text.remove(QLatin1Char('\''));
    return Text;
}

bool AllBelow128(const QString& Text)
{
    return std::all_of(Text.begin(), Text.end(), [](QChar c) { return c.unicode() < 128; });
}

/// Case-insensitive order of group names, as the guide's sorted list keeps them.
struct TGroupNameLess
{
    // As the map's order, this also decides identity: names that compare equal share one group,
    // which shows the spelling that was added first.
    bool operator()(const QString& a, const QString& b) const { return CompareStrings(a, b) < 0; }
};

/// The groups of book entries (G): by book title or by entry title, each with its records in the
/// order found.
class TBookEntryGroups
{
public:
    explicit TBookEntryGroups(bool SortByBook) : FSortByBook(SortByBook) {}

    void Add(const TQVDictionaryModule& Book, int Entry, bool NoHighlight)
    {
        auto record = std::make_unique<TVirtualTreeNodeInfo>();
        record->BookModule = &Book;
        record->EntryNum = Entry;
        const QString title = Book.EntryTitles()[Entry];
        // A user-editable book's entries move when it is edited: its entry is found again by title.
        if (!Book.IsReadOnly())
            record->EntryTitle = title;
        record->NoHighlight = NoHighlight;
        // The row shows what its group heading does not: the entry under a book heading, the book
        // under an entry heading.
        record->CaptionType = FSortByBook ? ctEntryTitle : ctLongModuleTitle;
        // Hyphens become blanks in the group name only, so "Burnt-Offering" and "Burnt Offering"
        // from two books fall into one group. The replacement works on a copy, because replace
        // changes the string it is called on.
        const QString name = FSortByBook ? Book.Title() : QString(title).replace(QLatin1Char('-'), QLatin1Char(' '));
        FGroups[name].push_back(std::move(record));
    }

    /// Appends the roots in the groups' order; returns the position among all roots of the first
    /// group named `Preselect` (by-title only), -1 when none.
    int MoveToRoots(TNodeInfoList& Roots, const QString& Preselect)
    {
        int preselect = -1;
        for (auto& [name, records] : FGroups) {
            // A title found in one record only becomes a root by itself, without a group to open;
            // its caption then has to name both the entry and the book. Grouping by book keeps the
            // heading even for one record.
            if (!FSortByBook && records.size() == 1) {
                records.front()->CaptionType = ctEntryTitleModuleTitle;
                // The size is taken before the push, so it is the index the new root is about to
                // get, counting roots that were in the list already.
                if (preselect < 0 && !Preselect.isEmpty() && CompareStrings(name, Preselect) == 0)
                    preselect = int(Roots.size());
                Roots.push_back(std::move(records.front()));
                continue;
            }
            if (!FSortByBook && preselect < 0 && !Preselect.isEmpty() && CompareStrings(name, Preselect) == 0)
                preselect = int(Roots.size());
            auto group = std::make_unique<TVirtualTreeNodeInfo>();
            group->Caption = name + QStringLiteral(" [%1]").arg(records.size());
            group->CaptionType = ctCaptionProperty;
            for (auto& record : records)
                group->AddChild(std::move(record));
            Roots.push_back(std::move(group));
        }
        // The records were moved out and left null pointers behind, so the groups are emptied
        // before anything could read them.
        FGroups.clear();
        return preselect;
    }

private:
    bool FSortByBook;
    std::map<QString, TNodeInfoList, TGroupNameLess> FGroups;
};

std::unique_ptr<TVirtualTreeNodeInfo> GroupNode(const QString& Caption)
{
    auto group = std::make_unique<TVirtualTreeNodeInfo>();
    group->Caption = Caption;
    group->CaptionType = ctCaptionProperty;
    return group;
}

void AppendCount(TVirtualTreeNodeInfo& Group, std::size_t Count)
{
    // Called once the children are complete, since the number becomes fixed text: "Commentaries ON
    // John 3:16" with two children ends in " [2]".
    Group.Caption += QStringLiteral(" [%1]").arg(Count);
}

QString EntryTitleOf(const TQVDictionaryModule& Module, int Entry)
{
    const TStringList& titles = Module.EntryTitles();
    return Entry >= 0 && Entry < titles.Count() ? titles[Entry] : QString();
}

} // namespace

TTopicTitleMatcher::TTopicTitleMatcher(const QString& Topic, bool DoLoose, bool DoVeryLoose)
    : FTopic(WithoutDashesAndApostrophes(Topic)), FDoLoose(DoLoose), FDoVeryLoose(DoVeryLoose)
{
    // A topic of dashes and apostrophes alone is empty by now and is unusable. The scorer and
    // patterns are then left unset, and Matches must test FUsable before touching them.
    FUsable = !FTopic.isEmpty() && FTopic.size() <= kMaxTopicLength;
    if (!FUsable)
        return;
    // The topic stays the scorer's first string for the matcher's whole life; Matches replaces
    // only the second.
    FScorer.SetString1(FTopic);
    // A topic with any character from 128 up leaves FTopicWords empty, which switches off the
    // word-by-word test in Matches.
    if (AllBelow128(FTopic))
        FTopicWords = NonStopStems(FTopic);
    // Escaped one character at a time: a topic may hold any pattern text, "\E" included.
    const QString escaped = TRegex::Escape(FTopic);
    // The loose pattern finds the topic inside a title at word edges, with an optional "s":
    // "angel" matches "Angels of God" but not "Archangel". The line-edge and blank alternatives
    // serve topics that begin or end with a non-word character, where \b may fail. The strict
    // pattern must cover the whole title.
    FWhole.Compile(DoLoose ? QStringLiteral("(?<=\\b|^|\\s)") + escaped + QStringLiteral("s?(?=\\b|$|\\s)")
                           : QStringLiteral("\\A") + escaped + QStringLiteral("\\z"),
                   TRegex::roCaseless);
    if (DoVeryLoose) {
        // Only words within two characters of the topic's length are worth scoring: a topic of 5
        // takes words of 3 to 7, and a topic of 2 takes 1 to 4, as the lower bound never drops
        // below 1.
        const int length = int(FTopic.size());
        FWordWindow.Compile(
            QStringLiteral("\\b\\w{%1,%2}\\b").arg(std::max(length - 2, 1)).arg(length + 2));
    }
}

QStringList TTopicTitleMatcher::NonStopStems(const QString& Text) const
{
    QStringList words;
    TQVParsedStringLocations locations;
    // Split as the modules split their entry titles: "faith/works" is two words.
    SplitTextIntoWords(Text, PunctuationChars, words, locations, false, false);
    const TStringList* stopWords = StopWords();
    QStringList stems;
    stems.reserve(words.size());
    for (const QString& word : words) {
        // Lower case comes before stemming, and the stop list is searched for the stem, not for
        // the word as written. Without a stop list all stems are kept.
        const QString stem = StemWord(word.toLower());
        if (!stopWords || stopWords->IndexOf(stem) < 0)
            stems << stem;
    }
    return stems;
}

// Tries the pattern first, then likeness of the whole title, then likeness of single words, then
// shared stems; each test runs only if the earlier ones failed. It changes the scorer's second
// string although it is const, so calls on one matcher must not overlap.
bool TTopicTitleMatcher::Matches(const QString& Title) const
{
    if (!FUsable)
        return false;
    const QString s = WithoutDashesAndApostrophes(Title);
    bool m = FWhole.IsValid() && FWhole.Contains(s);
    if (FDoVeryLoose && !m) {
        FScorer.SetString2(s);
        m = FScorer.Match() >= kAlikeScore;
    }
    if (FDoVeryLoose && !m && FWordWindow.IsValid()) {
        for (const TRegexMatch& word : FWordWindow.MatchAll(s)) {
            FScorer.SetString2(word.Captured());
            if (FScorer.Match() >= kAlikeScore) {
                m = true;
                break;
            }
        }
    }
    // The emptiness test matters: all_of over no words is true, so a topic made of stop words
    // alone would otherwise match every title.
    if (FDoLoose && !m && !FTopicWords.isEmpty()) {
        const QStringList titleWords = NonStopStems(s);
        // The stems may stand in any order and among others: "faith works" finds "Works without
        // faith". A title with fewer stems than the topic is turned down without comparing.
        if (titleWords.size() >= FTopicWords.size())
            m = std::all_of(FTopicWords.begin(), FTopicWords.end(),
                            [&titleWords](const QString& w) { return titleWords.contains(w); });
    }
    return m;
}

TGuideTree BuildTopicGuide(const QString& Topic, const std::vector<TQVDictionaryModule*>& Books, bool SortByBook,
                           bool DoLoose, bool DoVeryLoose, const std::function<void(const QString&)>& Progress)
{
    TGuideTree guide;
    if (Books.empty())
        return guide;
    const TTopicTitleMatcher matcher(Topic, DoLoose, DoVeryLoose);
    TBookEntryGroups groups(SortByBook);
    for (const TQVDictionaryModule* book : Books) {
        if (Progress)
            Progress(QStringLiteral("Searching ") + book->ShortTitle());
        const TStringList& titles = book->EntryTitles();
        // Guards against a title list and an entry count of different lengths.
        const int count = std::min(titles.Count(), int(book->EntryCount()));
        for (int k = 0; k < count; ++k)
            if (matcher.Matches(titles[k])) {
                groups.Add(*book, k, true);
                ++guide.EntryCount;
            }
    }
    // When sorting by book the group names are book titles, so the topic is not offered for
    // preselection.
    guide.Preselect = groups.MoveToRoots(guide.Roots, SortByBook ? QString() : Topic);
    return guide;
}

TGuideTree BuildVerseGuide(int First, int Last, const QString& Reference,
                           const std::vector<TQVCommentaryModule*>& Commentaries,
                           const std::vector<TQVDictionaryModule*>& Books, bool SortByBook)
{
    TGuideTree guide;
    // The passage is cut to the standard verses, so 0 to 3 becomes 1 to 3. A passage wholly
    // outside them leaves First above Last, skips the search and ends at the notice below.
    First = std::max(First, 1);
    Last = std::min(Last, int(kStandardVerseCount));
    if (First <= Last) {
        // Commentaries on the passage.
        TVirtualTreeNodeInfo* on = nullptr;
        for (const TQVCommentaryModule* commentary : Commentaries)
            for (int v = First; v <= Last; ++v)
                if (commentary->EntryExists(v - 1)) {
                    // The heading is made at the first hit, so a passage without comments leaves
                    // no empty group.
                    if (!on) {
                        guide.Roots.push_back(GroupNode(QStringLiteral("Commentaries ON ") + Reference));
                        // The list owns the node through a pointer, so this address stays good
                        // while more roots are added.
                        on = guide.Roots.back().get();
                    }
                    auto record = std::make_unique<TVirtualTreeNodeInfo>();
                    record->CmtyModule = commentary;
                    record->EntryNum = v - 1;
                    record->NoHighlight = true;
                    // For a single verse the reference would be the same on each row, so the
                    // module title is enough; a range needs the verse too.
                    record->CaptionType = First == Last ? ctLongModuleTitle : ctModuleTitleEntryTitle;
                    on->AddChild(std::move(record));
                    ++guide.EntryCount;
                }
        if (on)
            AppendCount(*on, on->ChildNodeList.size());

        // Commentary entries that link to the passage.
        TVirtualTreeNodeInfo* referencing = nullptr;
        for (const TQVCommentaryModule* commentary : Commentaries) {
            // One bit per entry means an entry linking to several verses of the passage is listed
            // once. The size is at least the standard verse count because the loop below tests
            // that many bits, even for a shorter commentary.
            QBitArray bits(int(std::max<int>(kStandardVerseCount, commentary->EntryCount())));
            for (int v = First; v <= Last; ++v)
                commentary->MarkVerseLinks(v - 1, bits);
            TVirtualTreeNodeInfo* group = nullptr;
            for (int e = 0; e < int(kStandardVerseCount); ++e) {
                if (!bits.testBit(e))
                    continue;
                if (!referencing) {
                    guide.Roots.push_back(GroupNode(QStringLiteral("Commentaries REFERENCING ") + Reference));
                    referencing = guide.Roots.back().get();
                }
                if (!group)
                    group = referencing->AddChild(GroupNode(commentary->Title()));
                auto record = std::make_unique<TVirtualTreeNodeInfo>();
                record->CmtyModule = commentary;
                record->EntryNum = e;
                record->CaptionType = ctEntryTitle;
                group->AddChild(std::move(record));
                ++guide.EntryCount;
            }
            if (group)
                AppendCount(*group, group->ChildNodeList.size());
        }
        // This heading counts commentaries, while each subgroup counts its entries: two
        // commentaries with 3 and 4 linking entries show [2] here and add 7 to EntryCount.
        if (referencing)
            AppendCount(*referencing, referencing->ChildNodeList.size());

        // Book entries that link to the passage.
        TBookEntryGroups groups(SortByBook);
        for (const TQVDictionaryModule* book : Books) {
            // The bound serves both the bit test here and the title that Add reads by the same
            // index.
            const int count = std::min(int(book->EntryCount()), book->EntryTitles().Count());
            QBitArray bits(int(book->EntryCount()));
            for (int v = First; v <= Last; ++v)
                book->MarkVerseLinks(v - 1, bits);
            for (int e = 0; e < count; ++e)
                if (bits.testBit(e)) {
                    groups.Add(*book, e, false);
                    ++guide.EntryCount;
                }
        }
        groups.MoveToRoots(guide.Roots, {});
    }
    // The notice is a root too, so the tree is never empty; EntryCount stays 0 and tells it apart
    // from a result.
    if (guide.Roots.empty())
        guide.Roots.push_back(GroupNode(QStringLiteral("No library entries referencing %1 found.").arg(Reference)));
    return guide;
}

QString GuideNodeText(const TVirtualTreeNodeInfo& Info, bool ModuleLive, const TQVBibleModule* Numbering)
{
    // Group nodes carry finished text and no module, so they are answered before the question of
    // whether the module is live.
    if (Info.CaptionType == ctCaptionProperty)
        return Info.Caption;
    // Must come before any use of the module pointers below, which may no longer point to an
    // existing module.
    if (!ModuleLive)
        return QStringLiteral("[Data Obsolete]");
    const TQVDictionaryModule* resource =
        Info.CmtyModule ? static_cast<const TQVDictionaryModule*>(Info.CmtyModule) : Info.BookModule;
    QString shortTitle;
    QString longTitle;
    QString entryTitle = Info.EntryTitle;
    if (resource) {
        shortTitle = resource->ShortTitle();
        longTitle = resource->Title();
        if (Info.CmtyModule)
            entryTitle = Numbering && Info.EntryNum >= 0 && Info.EntryNum < Numbering->NumberOfVerses()
                             ? Numbering->ReadableVerseRef(std::uint16_t(Info.EntryNum + 1), false)
                             : QString();
        else if (entryTitle.isEmpty())
            entryTitle = EntryTitleOf(*resource, Info.EntryNum);
    } else if (Info.BibleModule) {
        shortTitle = Info.BibleModule->ShortTitle();
        longTitle = Info.BibleModule->Title();
    }
    const QString dash = QStringLiteral(" - ");
    switch (Info.CaptionType) {
    case ctShortModuleTitle:
        return shortTitle;
    case ctLongModuleTitle:
        return longTitle;
    case ctEntryTitle:
        return entryTitle;
    case ctEntryTitleModuleTitle:
        return entryTitle + dash + longTitle;
    case ctModuleTitleEntryTitle:
        return longTitle + dash + entryTitle;
    case ctCaptionProperty:
        break;
    }
    // Caption nodes returned at the top, so this serves only a caption type that no case above
    // handles.
    return Info.Caption;
}

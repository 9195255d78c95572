// Executing program links: every kind and variant, the Ctrl-click codes, the settings and panels the
// dispatch depends on, and malformed links, against the link tests' small library in a fake main
// window; the targets record each call as one line.
#include "mainwindow/widgets/links/LinkDispatch.h"

#include "fixtures/FakeMainServices.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/QVSearchKeys.h"
#include "render/links/QVLinkFixture.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace LinkFixture;

// Gives the short title a recorded call line uses for a Bible, such as "KJV" or "Other". A null
// module becomes the word "null", so a call made without a Bible still leaves a complete line that
// can be compared instead of crashing the recorder.
QString Title(const TQVBibleModule* Bible)
{
    return Bible ? Bible->ShortTitle() : QStringLiteral("null");
}

// The same for books, lexicons and commentaries; the overload is picked by pointer type, so the
// recording methods can write Title() for either kind of module.
QString Title(const TQVDictionaryModule* Dict)
{
    return Dict ? Dict->ShortTitle() : QStringLiteral("null");
}

// Panels are told apart in the lines by object name alone, so every panel object of these tests
// has to be given a distinct name before a link is dispatched.
QString Name(const QObject* Panel)
{
    return Panel ? Panel->objectName() : QStringLiteral("null");
}

/// Records every call as one line; answers from the fields below.
class TFakeDispatchTargets : public TLinkDispatchTargets
{
public:
    // Names the two panels that the targets own. Without the names a line such as "SpawnClonePanel
    // FrameBible 0" would have an empty gap where the panel belongs, and the main panel could not
    // be told from the clone.
    TFakeDispatchTargets()
    {
        FMainBible.setObjectName(QStringLiteral("FrameBible"));
        FClone.setObjectName(QStringLiteral("Clone"));
    }

    // Hands out the address of the member itself, which Run also passes as the sender for
    // sMainBible. That shared identity is what lets a case come from inside the main Bible panel.
    QObject* FrameBible() const override { return &FMainBible; }
    void ShowVerseInBiblePanel(QObject* BiblePanel, const TQVSearchKeysData& HighLightData,
                               TQVBibleModule* Bible, int Verse) override
    {
        // The first arg() fills %1 and %2 together, and each later one takes the lowest number
        // left. The search terms are reduced to their count, so two terms read "keys=2" and an
        // empty set "keys=0".
        Calls << QStringLiteral("ShowVerseInBiblePanel %1 %2 %3 keys=%4")
                     .arg(Name(BiblePanel), Title(Bible))
                     .arg(Verse)
                     .arg(SearchNodeCount(HighLightData));
    }
    // LoadContent is written as 0 or 1, like the other flags in these lines.
    QObject* SpawnClonePanel(QObject* SourceFrame, bool LoadContent) override
    {
        // Recorded before the answer is chosen, so the attempt shows up even when no clone is
        // made; the fNoClone case expects exactly this one line and nothing after it.
        Calls << QStringLiteral("SpawnClonePanel %1 %2").arg(Name(SourceFrame)).arg(LoadContent);
        return FCloneMade ? &FClone : nullptr;
    }
    // Kept apart from SetFrameBibleVerse by its name in the line, which is how the cases with Ctrl
    // code 3 check whether the panel would scroll.
    void SetFrameBibleVerseNoScroll(int Verse) override
    {
        Calls << QStringLiteral("SetFrameBibleVerseNoScroll %1").arg(Verse);
    }
    void SetFrameBibleVerse(int Verse) override
    {
        Calls << QStringLiteral("SetFrameBibleVerse %1").arg(Verse);
    }
    void BibleVerseTagDoubleClicked(int Verse, bool FromWidget) override
    {
        Calls << QStringLiteral("BibleVerseTagDoubleClicked %1 %2").arg(Verse).arg(FromWidget);
    }
    // The return value steers the dispatch: true ends it after this one call, while false lets the
    // link go on as an ordinary Bible link. The call is recorded either way, so the expected lines
    // also show that the list was asked first.
    bool ActiveVerseListSyncToVerse(int Verse) override
    {
        Calls << QStringLiteral("ActiveVerseListSyncToVerse %1").arg(Verse);
        return FListVerses.count(Verse) > 0;
    }
    // The text is appended with + and not passed through arg(), so a percent sign in it stays as
    // it is. The same holds for the anchor, image and message lines.
    void ShowTopicGuideFor(const QString& Text) override
    {
        Calls << QStringLiteral("ShowTopicGuideFor ") + Text;
    }
    void LoadVerseGuide(int First, int Last, const QString& Desc, bool NoDock) override
    {
        // The quotes mark where the description ends, since it holds spaces itself: 'Verse Guide:
        // Joh 3:16-18' is followed by the flag 0.
        Calls << QStringLiteral("LoadVerseGuide %1 %2 '%3' %4").arg(First).arg(Last).arg(Desc).arg(NoDock);
    }
    void LoadReferenceVerseList(const TVerseList& Verses, const QString& Desc, TQVBibleModule* Bible) override
    {
        // Verses are joined in the order received, so the line checks order and duplicates as well
        // as membership; Gen1.1;Gen1.3 reads "1,3".
        QStringList verses;
        for (int v : Verses)
            verses << QString::number(v);
        Calls
            << QStringLiteral("LoadReferenceVerseList %1 '%2' %3").arg(verses.join(u','), Desc, Title(Bible));
    }
    // Only the number of terms is kept. "keys=0" is the line that a call clearing the marks
    // leaves.
    void DictSetHighlightData(const TQVSearchKeysData& HighLightData) override
    {
        Calls << QStringLiteral("DictSetHighlightData keys=%1").arg(SearchNodeCount(HighLightData));
    }
    // EntryNum counts from zero. The two highlight bounds are written out even though each
    // expected line has 0 for both, so a link that began to pass a range here would fail its case.
    void DictSetDictAndEntry(TQVDictionaryModule* Dict, int EntryNum, int HiLightVerseLow,
                             int HiLightVerseHi) override
    {
        Calls << QStringLiteral("DictSetDictAndEntry %1 %2 %3 %4")
                     .arg(Title(Dict))
                     .arg(EntryNum)
                     .arg(HiLightVerseLow)
                     .arg(HiLightVerseHi);
    }
    void DictFocusViewer() override { Calls << QStringLiteral("DictFocusViewer"); }
    void DictPositionToNamedAnchor(const QString& Anchor) override
    {
        Calls << QStringLiteral("DictPositionToNamedAnchor ") + Anchor;
    }
    void CommentSetHighlightData(const TQVSearchKeysData& HighLightData) override
    {
        Calls << QStringLiteral("CommentSetHighlightData keys=%1").arg(SearchNodeCount(HighLightData));
    }
    // VerseIndex0 is zero-based, one less than the verse number: a link to John 3:16 is recorded
    // with the number of John 3:15, which is why the expected lines say {J15}.
    void CommentLoadModuleAndEntryByVerse(int MNum, int VerseIndex0, bool Force, int HighLightVerseLow,
                                          int HighLightVerseHi) override
    {
        Calls << QStringLiteral("CommentLoadModuleAndEntryByVerse %1 %2 %3 %4 %5")
                     .arg(MNum)
                     .arg(VerseIndex0)
                     .arg(Force)
                     .arg(HighLightVerseLow)
                     .arg(HighLightVerseHi);
    }
    void CommentFocusViewer() override { Calls << QStringLiteral("CommentFocusViewer"); }
    void CommentPositionToNamedAnchor(const QString& Anchor) override
    {
        Calls << QStringLiteral("CommentPositionToNamedAnchor ") + Anchor;
    }
    void ExecuteBibleSearch(const QString& SearchText, const QString& BibleAbbreviation, bool Prompt,
                            const TVerseRangeList* SearchRanges) override
    {
        // Each range becomes "first-last" in verse numbers, several being joined by commas.
        QStringList ranges;
        if (SearchRanges)
            for (const TVerseRange& r : *SearchRanges)
                ranges << QStringLiteral("%1-%2").arg(r.First).arg(r.Last);
        // A null pointer prints "null" and an empty list prints nothing after "ranges=", so a
        // search of the whole Bible cannot be mistaken for one given an empty set of ranges.
        Calls << QStringLiteral("ExecuteBibleSearch '%1' %2 %3 ranges=%4")
                     .arg(SearchText, BibleAbbreviation)
                     .arg(Prompt)
                     .arg(SearchRanges ? ranges.join(u',') : QStringLiteral("null"));
    }
    // Serves books and commentaries alike; the module's short title in the line shows which one
    // the link's name was resolved to.
    void ExecuteSimpleResourceSearch(const QString& SearchText, TQVDictionaryModule* Module,
                                     bool Prompt) override
    {
        Calls << QStringLiteral("ExecuteSimpleResourceSearch '%1' %2 %3")
                     .arg(SearchText, Title(Module))
                     .arg(Prompt);
    }
    // Exactly one name counts as a known image. Any other entry returns false, which leads the
    // dispatch to its "Image not found" message.
    bool SelectImage(const QString& Entry) override
    {
        Calls << QStringLiteral("SelectImage ") + Entry;
        return Entry == u"map1.jpg";
    }
    void ShowMessage(const QString& Text) override { Calls << QStringLiteral("ShowMessage ") + Text; }
    // The two counts are answered from plain fields, independent of the module lists in the fake
    // main services. A case can therefore report no commentaries or books while links that name
    // one would still find it.
    int CommentaryCount() const override { return FCommentaryCount; }
    int DictionaryCount() const override { return FDictionaryCount; }
    TQVBibleModule* KJVBible() const override { return Kjv(); }

    // The record that Run compares, in call order. It starts empty for each case because Run makes
    // a new targets object.
    QStringList Calls;
    bool FCloneMade = true;
    // Verse numbers the active verse list claims to hold; empty by default, so the list turns
    // every verse down unless a case sets fListHolds.
    std::set<int> FListVerses;
    // The defaults agree with the library that SetUp installs: one commentary, and four
    // dictionaries counting the two books and the two lexicons.
    int FCommentaryCount = 1;
    int FDictionaryCount = 4;
    // Mutable because FrameBible() is const yet has to return a pointer to a non-const QObject.
    mutable QObject FMainBible;
    QObject FClone;
};

// The panel a click is said to come from; Run turns it into the object pointer that is passed as
// the sender, sNone becoming null.
enum TSender
{
    sNone,
    sMainBible,
    sOtherPanel,
};

// Conditions a case can combine with |. Each value is a separate bit, so a new flag needs the next
// unused power of two, 64.
enum TSetup : unsigned
{
    fKeys = 1,           ///< HighLightData holds two search terms, as from a results-tree click
    fNoCommentaries = 2, ///< the targets report no commentaries loaded
    fNoBooks = 4,        ///< the targets report no books loaded
    fNoClone = 8,        ///< SpawnClonePanel makes no panel
    fListHolds = 16,     ///< the active verse list holds John 3:16
    fNoGreekLexicon = 32 ///< the main window has no Greek lexicon
};

// One row of a test table: a link, the circumstances of the click and the calls that must follow.
// The rows are written as positional braces, so a field added or moved here shifts the meaning of
// the values in every table.
struct DispatchCase
{
    const char* Name;
    const char* Link;
    // Whether Ctrl was held. CtrlCode matters only when this is true and the link leads to a Bible
    // verse.
    bool Ctrl;
    bool Focus;
    TSender Sender;
    int CtrlCode;
    // An unsigned rather than a TSetup, because two flags joined with | give an integer that does
    // not convert back to the enum by itself.
    unsigned Setup;
    /// The calls in order; "{J16}" stands for John 3:16 in the KJV, "{J17}", "{J18}" likewise, "{Deu}"
    /// for the end of Deuteronomy.
    const char* Expected[6];
};

// Runs the tables against one fixed library. The fake services and the second panel live as long
// as a test, while the recording targets are made anew for each row.
class LinkDispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The positions matter: the commentary is module 0, the first number in the expected
        // CommentLoadModuleAndEntryByVerse lines.
        Fake.FBibles = {Kjv(), OtherBible()};
        Fake.FCommentaries = {Commentary()};
        Fake.FDictionaries = {Book(), Book2(), GreekLexicon(), HebrewLexicon()};
        Fake.FKJVBible = Kjv();
        Fake.FGrkLex = GreekLexicon();
        Fake.FHebLex = HebrewLexicon();
        Fake.FCurrentBible = Kjv();
        Fake.FCurrentCommentary = Commentary();
        Fake.FCurrentDictionary = Book2();
        // No expected line holds this name. If the dispatch moved the sender's panel and not the
        // main one, the name would appear in the failure.
        OtherPanel.setObjectName(QStringLiteral("OtherPanel"));
    }

    // Fills the placeholders from the KJV module itself, so the tables need no literal verse
    // numbers for John. Numbers early in Genesis are written directly, since Gen 1:1 is verse 1
    // and Gen 1:3 is verse 3.
    static QString Expand(const char* Line)
    {
        QString s = QString::fromUtf8(Line);
        s.replace(QStringLiteral("{J16}"), QString::number(Kjv()->GetVerseNum(43, 3, 16)));
        s.replace(QStringLiteral("{J17}"), QString::number(Kjv()->GetVerseNum(43, 3, 17)));
        s.replace(QStringLiteral("{J18}"), QString::number(Kjv()->GetVerseNum(43, 3, 18)));
        // {J15} has two uses: the verse itself in the verse guide cases, and the zero-based index
        // of John 3:16 in the commentary cases.
        s.replace(QStringLiteral("{J15}"), QString::number(Kjv()->GetVerseNum(43, 3, 15)));
        // Chapter and verse 255 lie beyond the end of the book, and the result serves as its last
        // verse, where a search over Gen-Deu has to stop.
        s.replace(QStringLiteral("{Deu}"), QString::number(Kjv()->GetVerseNum(5, 255, 255)));
        return s;
    }

    // Plays one row from start to finish: set up the targets and services, dispatch the link,
    // compare the calls. A mismatch is reported without ending the test, so the remaining rows
    // still run.
    void Run(const DispatchCase& c)
    {
        // Adds the row's name to a failure message; without it, all rows would report the same
        // source line.
        SCOPED_TRACE(c.Name);
        TFakeDispatchTargets targets;
        targets.FCloneMade = !(c.Setup & fNoClone);
        if (c.Setup & fListHolds)
            targets.FListVerses.insert(Kjv()->GetVerseNum(43, 3, 16));
        if (c.Setup & fNoCommentaries)
            targets.FCommentaryCount = 0;
        if (c.Setup & fNoBooks)
            targets.FDictionaryCount = 0;
        // Assigned for every row, not just for those with the flag, because Fake outlives the row:
        // otherwise one row without a lexicon would leave it missing for all that follow.
        Fake.FGrkLex = (c.Setup & fNoGreekLexicon) ? nullptr : GreekLexicon();
        TQVSearchKeysData keys;
        if (c.Setup & fKeys) {
            // Two terms, so that a passed-on set reads "keys=2" and differs from the empty one at
            // "keys=0".
            AddSearchNode(keys);
            AddSearchNode(keys);
        }
        // For sMainBible the sender has to be the very object these targets return from
        // FrameBible(), so it can only be chosen once the targets exist.
        QObject* sender = c.Sender == sMainBible    ? targets.FrameBible()
                          : c.Sender == sOtherPanel ? &OtherPanel
                                                    : nullptr;

        DispatchResourceLink(targets, QString::fromUtf8(c.Link), keys, c.Ctrl, c.Focus, sender, c.CtrlCode);

        QStringList expected;
        // Expected has six slots and a row fills the ones it needs; the rest are null pointers and
        // are skipped. A row with {} therefore demands that no call is made at all.
        for (const char* line : c.Expected)
            if (line)
                expected << Expand(line);
        // One call a line, so that a failure reads as the two sequences.
        EXPECT_EQ(targets.Calls.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    }

    TFakeMainServices Fake;
    QObject OtherPanel;
};

// Both kinds go their own way whatever Ctrl, the code or the sender say, and the topic guide opens
// even with no books or commentaries. The link text is percent-decoded, so "love%20one%20another"
// arrives with spaces, and the range John3.16-17 is spelled out as two verses.
TEST_F(LinkDispatchTest, TopicGuideAndVerseListLinks)
{
    // clang-format off
    const DispatchCase cases[] = {
        {"tvg opens the topic guide", "orrindel://tvg/Faith", false, true, sNone, 0, 0,
         {"ShowTopicGuideFor Faith"}},
        {"tvg ignores Ctrl", "orrindel://tvg/love%20one%20another", true, false, sMainBible, 3, fNoBooks | fNoCommentaries,
         {"ShowTopicGuideFor love one another"}},
        {"verselist lists every verse", "orrindel://verselist/John3.16-17", false, true, sNone, 0, 0,
         {"LoadReferenceVerseList {J16},{J17} 'References' KJV"}},
        {"verselist in a named Bible, Ctrl ignored", "orrindel://verselist+Other/Gen1.1;Gen1.3", true, true, sNone, 0, 0,
         {"LoadReferenceVerseList 1,3 'References' Other"}},
    };
    // clang-format on
    for (const DispatchCase& c : cases)
        Run(c);
}

// A plain click moves the main Bible panel, even when it came from another panel or names another
// Bible. For activeverselist the answer of the list decides: if it holds the verse, that one call
// is all, with or without Ctrl; if not, the link continues as a Bible link and follows the Ctrl
// code as usual.
TEST_F(LinkDispatchTest, BibleLinksMoveTheBiblePanel)
{
    // clang-format off
    const DispatchCase cases[] = {
        {"plain click shows the verse with the search hits", "orrindel://bible+KJV/John3.16", false, true, sNone, 0, fKeys,
         {"ShowVerseInBiblePanel FrameBible KJV {J16} keys=2"}},
        {"another Bible than the panel's", "orrindel://bible+Other/Gen1.1", false, true, sMainBible, 3, 0,
         {"ShowVerseInBiblePanel FrameBible Other 1 keys=0"}},
        {"no module named: the current Bible", "orrindel://bible/John3.18", false, false, sOtherPanel, 0, 0,
         {"ShowVerseInBiblePanel FrameBible KJV {J18} keys=0"}},
        // The list is asked first; when it holds the verse the Bible panel stays where it is.
        {"activeverselist held by the list", "orrindel://activeverselist/John3.16", false, true, sNone, 0, fListHolds,
         {"ActiveVerseListSyncToVerse {J16}"}},
        {"activeverselist held, with Ctrl", "orrindel://activeverselist/John3.16", true, true, sNone, 0, fListHolds,
         {"ActiveVerseListSyncToVerse {J16}"}},
        {"activeverselist not held: as bible", "orrindel://activeverselist/John3.16", false, true, sNone, 0, fKeys,
         {"ActiveVerseListSyncToVerse {J16}", "ShowVerseInBiblePanel FrameBible KJV {J16} keys=2"}},
        {"activeverselist not held, Ctrl 3: as bible", "orrindel://activeverselist/John3.16", true, true, sOtherPanel, 3, 0,
         {"ActiveVerseListSyncToVerse {J16}", "SetFrameBibleVerse {J16}", "BibleVerseTagDoubleClicked {J16} 1"}},
        {"activeverselist not held, Ctrl 0: a clone", "orrindel://activeverselist/John3.16", true, true, sNone, 0, 0,
         {"ActiveVerseListSyncToVerse {J16}", "SpawnClonePanel FrameBible 0",
          "ShowVerseInBiblePanel Clone KJV {J16} keys=0"}},
    };
    // clang-format on
    for (const DispatchCase& c : cases)
        Run(c);
}

// Walks through the codes: 0 makes a clone, 1 opens the verse guide, 2 the topic guide, 3 acts
// like a double click on the verse tag, and other values do nothing. Codes 1 and 2 do nothing when
// neither commentaries nor books are loaded, whereas code 3 works without them. Code 1 takes one
// range, but code 2 passes on the whole target unparsed.
TEST_F(LinkDispatchTest, CtrlClickFollowsTheSetting)
{
    // clang-format off
    const DispatchCase cases[] = {
        {"0: a clone panel shows the verse", "orrindel://bible+Other/Gen1.2", true, true, sNone, 0, fKeys,
         {"SpawnClonePanel FrameBible 0", "ShowVerseInBiblePanel Clone Other 2 keys=2"}},
        {"0: no clone made, nothing shown", "orrindel://bible/John3.16", true, true, sNone, 0, fNoClone,
         {"SpawnClonePanel FrameBible 0"}},
        // Only the first passage, and its caption uses the KJV's short names.
        {"1: verse guide for the first range", "orrindel://bible/John3.16-18;Joh3.15", true, true, sNone, 1, 0,
         {"LoadVerseGuide {J16} {J18} 'Verse Guide: Joh 3:16-18' 0"}},
        {"1: books alone suffice", "orrindel://bible+Other/Gen1.1", true, true, sNone, 1, fNoCommentaries,
         {"LoadVerseGuide 1 1 'Verse Guide: Gen 1:1' 0"}},
        {"1: commentaries alone suffice", "orrindel://bible/John3.15", true, true, sNone, 1, fNoBooks,
         {"LoadVerseGuide {J15} {J15} 'Verse Guide: Joh 3:15' 0"}},
        {"1: no commentary or book: nothing", "orrindel://bible/John3.16", true, true, sNone, 1, fNoBooks | fNoCommentaries,
         {}},
        {"2: topic guide for the target as written", "orrindel://bible/John3.16-18;Joh3.15", true, true, sNone, 2, 0,
         {"ShowTopicGuideFor John3.16-18;Joh3.15"}},
        {"2: no commentary or book: nothing", "orrindel://bible/John3.16", true, true, sNone, 2, fNoBooks | fNoCommentaries,
         {}},
        // Inside the main Bible panel the clicked verse stays where it is on the page.
        {"3: from the main Bible panel, no scrolling", "orrindel://bible/John3.16", true, true, sMainBible, 3, 0,
         {"SetFrameBibleVerseNoScroll {J16}", "BibleVerseTagDoubleClicked {J16} 1"}},
        {"3: from another panel", "orrindel://bible/John3.16", true, true, sOtherPanel, 3, 0,
         {"SetFrameBibleVerse {J16}", "BibleVerseTagDoubleClicked {J16} 1"}},
        {"3: from no panel", "orrindel://bible/John3.16", true, false, sNone, 3, fNoBooks | fNoCommentaries,
         {"SetFrameBibleVerse {J16}", "BibleVerseTagDoubleClicked {J16} 1"}},
        {"4 is no code: nothing", "orrindel://bible/John3.16", true, true, sMainBible, 4, 0, {}},
        {"-1 is no code: nothing", "orrindel://bible/John3.16", true, true, sMainBible, -1, 0, {}},
        {"without Ctrl the code does not count", "orrindel://bible/John3.16", false, true, sMainBible, 3, 0,
         {"ShowVerseInBiblePanel FrameBible KJV {J16} keys=0"}},
    };
    // clang-format on
    for (const DispatchCase& c : cases)
        Run(c);
}

// The entry number is the Strong's number less one: G26 opens entry 25 and h157 entry 156, the
// letter being accepted in lower case. Search hits are not passed to the lexicon, and each failure
// ends in a message with no call to the book panel.
TEST_F(LinkDispatchTest, StrongsLinksOpenTheLexicon)
{
    // clang-format off
    const DispatchCase cases[] = {
        {"Greek with focus", "orrindel://strongs/G26", false, true, sNone, 0, fKeys,
         {"DictSetDictAndEntry GLex 25 0 0", "DictFocusViewer"}},
        {"Hebrew without focus", "orrindel://strongs/h157", true, false, sNone, 0, 0,
         {"DictSetDictAndEntry HLex 156 0 0"}},
        {"lexicon not loaded", "orrindel://strongs/G26", false, true, sNone, 0, fNoGreekLexicon,
         {"ShowMessage Requested Strong's lexicon not loaded."}},
        {"number outside the lexicon", "orrindel://strongs/G31", false, true, sNone, 0, 0,
         {"ShowMessage Invalid Strong's number G31"}},
    };
    // clang-format on
    for (const DispatchCase& c : cases)
        Run(c);
}

// The 0 after the module is the Prompt flag. A Bible's abbreviation is handed over as the link
// spells it, "kjv" here, while a book or commentary is resolved to its module first, so "cmt"
// comes out as "Cmt".
TEST_F(LinkDispatchTest, SearchLinksRunWithoutTheDialog)
{
    // clang-format off
    const DispatchCase cases[] = {
        {"Bible search over the link's range", "orrindel://search+KJV[r=Gen-Deu]/love", false, true, sNone, 0, 0,
         {"ExecuteBibleSearch 'love' KJV 0 ranges=1-{Deu}"}},
        {"Bible search without a range: the whole Bible", "orrindel://search+kjv/love%20one", true, true, sNone, 0, 0,
         {"ExecuteBibleSearch 'love one' kjv 0 ranges=null"}},
        // A range only limits Bible searches; a book is searched whole.
        {"book search ignores the range", "orrindel://search+Dict[r=Gen]/faith", false, true, sNone, 0, 0,
         {"ExecuteSimpleResourceSearch 'faith' Dict 0"}},
        {"commentary search", "orrindel://search+cmt/faith", false, false, sNone, 0, 0,
         {"ExecuteSimpleResourceSearch 'faith' Cmt 0"}},
        {"no module named", "orrindel://search/love", false, true, sNone, 0, 0,
         {"ShowMessage No library resource specified for search in link: \norrindel://search/love"}},
    };
    // clang-format on
    for (const DispatchCase& c : cases)
        Run(c);
}

// Both link forms reach SelectImage with the decoded entry, "a%20b.png" becoming "a b.png"; the
// module named in the second link is not part of the call. The message follows only when the
// selection returns false.
TEST_F(LinkDispatchTest, ImageLinksSelectTheImage)
{
    // clang-format off
    const DispatchCase cases[] = {
        {"known image", "qvimage:map1.jpg", false, true, sNone, 0, 0, {"SelectImage map1.jpg"}},
        {"unknown image", "orrindel://image+Dict/maps/a%20b.png", false, true, sNone, 0, 0,
         {"SelectImage maps/a b.png", "ShowMessage Error: Image not found."}},
    };
    // clang-format on
    for (const DispatchCase& c : cases)
        Run(c);
}

// The order of calls is fixed: set the marks, load the entry, focus the viewer if asked, go to the
// anchor if there is one, clear the marks. The closing "keys=0" is expected even where no marks
// were set, and Ctrl changes nothing for these links.
TEST_F(LinkDispatchTest, CommentaryAndBookLinksLoadTheirPanels)
{
    // clang-format off
    const DispatchCase cases[] = {
        // The marks apply to the entry loaded now, then are cleared for later entries.
        {"commentary with focus and search hits", "qvcmt:John3.16", false, true, sNone, 0, fKeys,
         {"CommentSetHighlightData keys=2", "CommentLoadModuleAndEntryByVerse 0 {J15} 0 0 0", "CommentFocusViewer",
          "CommentSetHighlightData keys=0"}},
        {"commentary with an anchor, no focus", "orrindel://cmty+Cmt/John3.16#note", true, false, sMainBible, 3, 0,
         {"CommentSetHighlightData keys=0", "CommentLoadModuleAndEntryByVerse 0 {J15} 0 0 0",
          "CommentPositionToNamedAnchor note", "CommentSetHighlightData keys=0"}},
        {"commentary with an anchor and focus", "orrindel://commentary/John3.16#n2", false, true, sNone, 0, 0,
         {"CommentSetHighlightData keys=0", "CommentLoadModuleAndEntryByVerse 0 {J15} 0 0 0", "CommentFocusViewer",
          "CommentPositionToNamedAnchor n2", "CommentSetHighlightData keys=0"}},
        {"book with an anchor and focus", "orrindel://book+Dict2/Abraham#2", false, true, sNone, 0, fKeys,
         {"DictSetHighlightData keys=2", "DictSetDictAndEntry Dict2 0 0 0", "DictFocusViewer",
          "DictPositionToNamedAnchor 2", "DictSetHighlightData keys=0"}},
        {"book without an anchor or focus", "qvbook:Dict|Faith", true, false, sNone, 0, 0,
         {"DictSetHighlightData keys=0", "DictSetDictAndEntry Dict 1 0 0", "DictSetHighlightData keys=0"}},
        // A title holding "#" is the entry itself, not an anchor.
        {"book entry titled with #", "orrindel://book+Dict/Abraham#2", false, false, sNone, 0, 0,
         {"DictSetHighlightData keys=0", "DictSetDictAndEntry Dict 0 0 0", "DictSetHighlightData keys=0"}},
    };
    // clang-format on
    for (const DispatchCase& c : cases)
        Run(c);
}

// A link that cannot be resolved results in one message and no other call. This holds with Ctrl
// pressed too, and in the activeverselist row the list is not even asked, although it holds a
// verse. The empty link still gets the full format message, ending at its line break.
TEST_F(LinkDispatchTest, MalformedLinksShowTheParserError)
{
    // clang-format off
    const DispatchCase cases[] = {
        {"unknown kind", "orrindel://nothing/John3.16", false, true, sNone, 0, 0,
         {"ShowMessage Invalid link format.\norrindel://nothing/John3.16"}},
        {"empty link", "", true, true, sMainBible, 0, 0, {"ShowMessage Invalid link format.\n"}},
        {"Bible not installed", "orrindel://bible+Nope/John3.16", true, true, sNone, 0, 0,
         {"ShowMessage Requested Bible module \"Nope\" not found."}},
        {"no verse in the link", "orrindel://activeverselist/Nowhere1.1", false, true, sNone, 0, fListHolds,
         {"ShowMessage Could not recognize verse(s) in link:\nNowhere1.1"}},
        {"book entry missing", "orrindel://book+Dict/Hope", false, true, sNone, 0, 0,
         {"ShowMessage Entry \"Hope\" not found in book \"Dict\"."}},
        {"commentary missing", "orrindel://cmty+Nope/John3.16", false, true, sNone, 0, 0,
         {"ShowMessage Requested commentary \"Nope\" not found."}},
        {"topic guide without text", "orrindel://tvg/%20", false, true, sNone, 0, 0,
         {"ShowMessage No topic or verse specified for Topic and Verse Guide."}},
    };
    // clang-format on
    for (const DispatchCase& c : cases)
        Run(c);
}

} // namespace

// The entry editor's conversions on the canon test Bible (every chapter 30 verses; verses named
// below as [book.chapter.verse], written as the upper-case hexadecimal absolute verse number):
// edited source to stored form and back, the design-mode style element, and the agreement of the
// stored verse-link lists with the module builder's and the entry pages' readings of them. The
// references stay before Acts 2: the builder reads verse numbers up to 31102 only, and the canon
// Bible, with 30 verses to most chapters, numbers past that from there on.
#include "editor/import/EntryTextConversions.h"
#include "fixtures/BibleFixture.h"
#include "fixtures/CanonBible.h"
#include "fixtures/FakeMainServices.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/resource/VerseLinkLists.h"
#include "modules/settings/QVProperties.h"
#include "platform/Regex.h"
#include "render/html/ViewStyles.h"
#include "render/links/LinkConversion.h"
#include "support/QStringPrinter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>

namespace {

/// The canon test Bible, opened from a file of this test's own (the fake main window takes a
/// non-const module) and the editor's recognizer on it.
class EntryTextConversions : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Dir = new QTemporaryDir;
        Bible = new TQVBibleModule(BibleFixture::WriteBible(Dir->path(), CanonBible::Source(66)));
        // As the editor builds it: no book-only references, no exclusions, no single letters, no
        // loose joining, no comma after book names, Roman chapters.
        Regex = new TVerseLinkRegex(*Bible, false, nullptr, false, false, false, true);
    }
    static void TearDownTestSuite()
    {
        delete Regex;
        delete Bible;
        delete Dir;
    }
    void SetUp() override
    {
        Fake.FBibles = {Bible};
        Fake.FKJVBible = Bible;
    }

    /// `pattern` with every [b.c.v] replaced by that verse's hexadecimal absolute number.
    static QString Expand(const char16_t* pattern)
    {
        static const TRegex verse(QStringLiteral("\\[(\\d+)\\.(\\d+)\\.(\\d+)\\]"));
        return verse.Replace(QString::fromUtf16(pattern), [](const TRegexMatch& m) {
            const int n =
                Bible->GetVerseNum(m.Captured(1).toInt(), m.Captured(2).toInt(), m.Captured(3).toInt());
            return QString::number(n, 16).toUpper();
        });
    }

    static inline QTemporaryDir* Dir = nullptr;
    static inline TQVBibleModule* Bible = nullptr;
    static inline TVerseLinkRegex* Regex = nullptr;
    TFakeMainServices Fake;
};

struct RoundTripCase
{
    const char* Name;
    const char16_t* Edited; ///< what the user saves
    const char16_t* Stored; ///< what WrapVerseReferences stores
    /// What opening the stored text gives, when it is not `Edited` itself.
    const char16_t* Reopened = nullptr;
};

// clang-format off
const RoundTripCase kRoundTrips[] = {
    {"RangeInSentence", u"Read Gen 1:1-3.", u"Read <vrl:[1.1.1]+2>Gen 1:1-3</vrl>."},
    {"HashesGoInsideTag", u"#Gen 1:1#", u"<vrl:[1.1.1]>#Gen 1:1#</vrl>"},
    {"BarsGoInsideTag", u"see |Exo 2:3| and #Acts 1:2", u"see <vrl:[2.2.3]>|Exo 2:3|</vrl> and <vrl:[44.1.2]>#Acts 1:2</vrl>"},
    {"SlashesBothSidesNoParse", u"see /Gen 1:1/ now",
     u"see <!--QV_EDITOR_NOPARSE_TAG -->Gen 1:1<!--QV_EDITOR_NOPARSE_TAG --> now"},
    // A slash on one side only is no fence: the reference is wrapped and the slash stays outside.
    {"SlashOneSideWrapped", u"see /Gen 1:1 now and Gen 1:2/", u"see /<vrl:[1.1.1]>Gen 1:1</vrl> now and <vrl:[1.1.2]>Gen 1:2</vrl>/"},
    // The tags of a reference at the very start and the very end: no "#" test before position 1,
    // the closing tag before the appended blank, which the trim removes.
    {"WholeTextIsReference", u"Gen 1:2", u"<vrl:[1.1.2]>Gen 1:2</vrl>"},
    {"SeveralRangesOneTag", u"Compare Gen 1:1, 3; Exo 2:1-2 with John 3:16",
     u"Compare <vrl:[1.1.1],[1.1.3],[2.2.1]+1>Gen 1:1, 3; Exo 2:1-2</vrl> with <vrl:[43.3.16]>John 3:16</vrl>"},
    {"BlanksTrimmed", u" \t Gen 1:1 text\r\n ", u"<vrl:[1.1.1]>Gen 1:1</vrl> text", u"Gen 1:1 text"},
    {"LinkTextNotWrapped", u"<a href=\"orrindel://bible/Gen1.1\">Gen 1:1</a> and Gen 1:2",
     u"<a href=\"orrindel://bible/Gen1.1\">Gen 1:1</a> and <vrl:[1.1.2]>Gen 1:2</vrl>"},
    // Typed in code mode inside a reference tag: not wrapped a second time.
    {"ExistingTagNotWrappedAgain", u"<vrl:[1.1.1]>Gen 1:1</vrl> and Gen 1:2",
     u"<vrl:[1.1.1]>Gen 1:1</vrl> and <vrl:[1.1.2]>Gen 1:2</vrl>", u"Gen 1:1 and Gen 1:2"},
    {"HeadAndTagsNotWrapped",
     u"<html><head><title>Gen 1:1</title></head><body><p class=\"Gen 1:3\">Gen 1:2</p></body></html>",
     u"<html><head><title>Gen 1:1</title></head><body><p class=\"Gen 1:3\"><vrl:[1.1.2]>Gen 1:2</vrl></p></body></html>"},
    // Case-sensitive: only the lower-case form is rewritten.
    {"BreakTagsSpaced", u"a<br/>Gen 1:1<BR/>", u"a<br /><vrl:[1.1.1]>Gen 1:1</vrl><BR/>", u"a<br />Gen 1:1<BR/>"},
    {"ProcessingInstructionRemoved", u"<?xml version=\"1.0\"/>Text <?x a/> Gen 1:1",
     u"Text  <vrl:[1.1.1]>Gen 1:1</vrl>", u"Text  Gen 1:1"},
    {"UnclosedInstructionStays", u"Gen 1:1 <?xml no end", u"<vrl:[1.1.1]>Gen 1:1</vrl> <?xml no end"},
    {"EntitiesKeepPositions", u"A&amp;B&nbsp;Gen 1:1 \u00e9 Gen 1:2", u"A&amp;B&nbsp;<vrl:[1.1.1]>Gen 1:1</vrl> \u00e9 <vrl:[1.1.2]>Gen 1:2</vrl>"},
    {"NoReference", u"Nothing to link here.", u"Nothing to link here."},
};
// clang-format on

class EntryTextRoundTrip : public EntryTextConversions, public ::testing::WithParamInterface<RoundTripCase>
{
};

TEST_P(EntryTextRoundTrip, SavesOpensAndSavesAgain)
{
    const RoundTripCase& c = GetParam();
    const QString edited = Expand(c.Edited);
    const QString stored = Expand(c.Stored);
    const QString reopened = c.Reopened ? Expand(c.Reopened) : edited;

    EXPECT_EQ(WrapVerseReferences(edited, *Regex), stored);
    EXPECT_EQ(PrepareEntryForEditing(stored), reopened);
    EXPECT_EQ(WrapVerseReferences(reopened, *Regex), stored) << "saving the reopened entry unchanged";

    // Through design mode and back: the style element comes and goes, and the line ends it leaves
    // (one where it stood, one at the end) are all that differs.
    QString source = PrepareEntryForEditing(stored);
    TPropertiesResourceView font;
    font.MainFont = QStringLiteral("Tahoma");
    ApplyDesignStyle(source, true, false, font, font);
    ApplyDesignStyle(source, false, false, font, font);
    EXPECT_EQ(WrapVerseReferences(source, *Regex).remove(QStringLiteral("\r\n")), stored);
}

TEST_P(EntryTextRoundTrip, StoredListsReadAsTheRecognizedVerses)
{
    const RoundTripCase& c = GetParam();
    const QString edited = Expand(c.Edited);
    const QString stored = WrapVerseReferences(edited, *Regex);

    // Every reference newly wrapped, as the recognizer found it, in text order.
    Regex->ParseFull(edited, true);
    TVerseRangeList recognized;
    for (const TVerseLinkParseNode& node : Regex->VerseLinkParseNodes()) {
        const qsizetype start = node.StartPos - 1;
        const bool fenced = start > 0 && edited[start - 1] == QLatin1Char('/') &&
                            node.EndPos < edited.size() && edited[node.EndPos] == QLatin1Char('/');
        if (!fenced)
            recognized.insert(recognized.end(), node.VerseRangeList.begin(), node.VerseRangeList.end());
    }
    // Tags the edited text had already keep their lists.
    const TRegex tag(QStringLiteral("<vrl:([^>]*)>"));
    for (const TRegexMatch& m : tag.MatchAll(edited))
        for (const TVerseRange& r : VerseIndexRangesOfLinkList(m.Captured(1)))
            recognized.push_back(r);

    // Every tag of the stored text, read by the module builder and by the entry pages.
    TVerseRangeList builder;
    TVerseRangeList pages;
    for (const TRegexMatch& m : tag.MatchAll(stored)) {
        const TVerseRangeList b = VerseIndexRangesOfLinkList(m.Captured(1));
        const TVerseRangeList p = LinkListToVerseRanges(m.Captured(1));
        builder.insert(builder.end(), b.begin(), b.end());
        pages.insert(pages.end(), p.begin(), p.end());
    }
    EXPECT_EQ(CanonBible::Describe(*Bible, pages), CanonBible::Describe(*Bible, builder));
    const auto byVerse = [](const TVerseRange& a, const TVerseRange& b) {
        return std::pair(a.First, a.Last) < std::pair(b.First, b.Last);
    };
    std::sort(builder.begin(), builder.end(), byVerse);
    std::sort(recognized.begin(), recognized.end(), byVerse);
    EXPECT_EQ(CanonBible::Describe(*Bible, builder), CanonBible::Describe(*Bible, recognized));
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryTextRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.Name); });

// An entry of a hundred thousand references (a long text pasted into the editor): every one is wrapped
// as it is alone, and opening the stored text gives back the edited one. (Each tag used to be inserted
// by moving the rest of the text: minutes for a few megabytes.)
TEST_F(EntryTextConversions, ManyReferencesAreWrappedAndOpenedLikeOne)
{
    const QString piece = Expand(u"see Gen 1:1-3 or #Exo 2:3# and /Gen 1:2/ here;<br/> ");
    const QString once = WrapVerseReferences(piece, *Regex) + QLatin1Char(' ');
    ASSERT_EQ(once.count(QStringLiteral("</vrl>")), 2) << once.toStdString();
    const int count = 30000;
    const QString stored = WrapVerseReferences(piece.repeated(count), *Regex);
    EXPECT_EQ(stored + QLatin1Char(' '), once.repeated(count));
    EXPECT_EQ(PrepareEntryForEditing(stored) + QLatin1Char(' '),
              PrepareEntryForEditing(once).repeated(count));
}

struct OpenCase
{
    const char* Name;
    const char16_t* Stored;
    const char16_t* Opened;
};

// clang-format off
const OpenCase kOpenCases[] = {
    {"TagsRemovedTextKept", u"A <vrl:1>Gen 1:1</vrl> and <vrl:2+1>Gen 1:2-3</vrl>.", u"A Gen 1:1 and Gen 1:2-3."},
    {"UnclosedTagEndsRemoval", u"x <vrl:1>Gen 1:1</vrl> y <vrl:2>Gen 1:2 z </VRL>", u"x Gen 1:1 y <vrl:2>Gen 1:2 z </VRL>"},
    {"CloseBeforeGreaterEndsRemoval", u"a <vrl:1</vrl> b <vrl:2>c</vrl>", u"a <vrl:1</vrl> b <vrl:2>c</vrl>"},
    {"UpperCaseTagIsNoTag", u"<VRL:1>Gen 1:1</vrl>", u"<VRL:1>Gen 1:1</vrl>"},
    {"MarkersInAnyCase", u"see <!--qv_editor_noparse_tag -->Gen 1:1<!--QV_Editor_NoParse_Tag --> now", u"see /Gen 1:1/ now"},
    {"OldVerseAnchorToHashText", u"See <a href=\"vrl:[1.1.1]+2\">here</a>.", u"See #Gen 1:1-3#."},
};
// clang-format on

class EntryTextOpening : public EntryTextConversions, public ::testing::WithParamInterface<OpenCase>
{
};

TEST_P(EntryTextOpening, GivesEditableSource)
{
    EXPECT_EQ(PrepareEntryForEditing(Expand(GetParam().Stored)), Expand(GetParam().Opened));
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryTextOpening, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class DesignStyle : public ::testing::Test
{
protected:
    DesignStyle()
    {
        Commentary.MainFont = QStringLiteral("Tahoma");
        Commentary.MainSize = 12;
        Book.MainFont = QStringLiteral("Georgia");
        Book.MainSize = 9;
    }
    QString Wrapped(QString source, bool isCommentary) const
    {
        ApplyDesignStyle(source, true, isCommentary, Commentary, Book);
        return source;
    }
    QString Unwrapped(QString source) const
    {
        ApplyDesignStyle(source, false, false, Commentary, Book);
        return source;
    }
    TPropertiesResourceView Commentary;
    TPropertiesResourceView Book;
};

const QString kTahomaElement = QStringLiteral(
    "<STYLE> BODY {FONT-SIZE: 12pt; FONT-FAMILY: \"Tahoma\",sans-serif; QV-LINE-CLR: 1;}</STYLE>");
const QString kGeorgiaElement = QStringLiteral(
    "<STYLE> BODY {FONT-SIZE: 9pt; FONT-FAMILY: \"Georgia\",sans-serif; QV-LINE-CLR: 1;}</STYLE>");

TEST_F(DesignStyle, EmptyEntryBecomesSkeletonAndBack)
{
    const QString skeleton = QStringLiteral("<HTML>\r\n<HEAD>\r\n") + kTahomaElement +
                             QStringLiteral("\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n");
    EXPECT_EQ(Wrapped(QString(), true), skeleton);
    EXPECT_EQ(Wrapped(QStringLiteral(" \r\n\t"), true), skeleton);
    EXPECT_EQ(Unwrapped(skeleton),
              QStringLiteral("<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n"));
}

TEST_F(DesignStyle, ElementGoesBeforeHeadEndOrAtStart)
{
    struct Case
    {
        const char* Name;
        QString Source;
        bool IsCommentary;
        QString Expected;
    };
    const Case cases[] = {
        {"LowerCaseHead", QStringLiteral("<html><head></head><body>x</body></html>"), true,
         QStringLiteral("<html><head>\n") + kTahomaElement +
             QStringLiteral("\n</head><body>x</body></html>")},
        {"MixedCaseHeadBookFont", QStringLiteral("<Html><HEAD><title>t</title></Head>"), false,
         QStringLiteral("<Html><HEAD><title>t</title>\n") + kGeorgiaElement + QStringLiteral("\n</Head>")},
        // Upper-casing "ß" lengthens the text; the position must still be the original's.
        {"LengtheningCaseBeforeHead", QStringLiteral("<head>\u00df\u00df</head>"), false,
         QStringLiteral("<head>\u00df\u00df\n") + kGeorgiaElement + QStringLiteral("\n</head>")},
        {"FragmentWithoutHead", QStringLiteral("<p>Gen 1:1</p>"), true,
         QLatin1Char('\n') + kTahomaElement + QStringLiteral("\n<p>Gen 1:1</p>")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wrapped(c.Source, c.IsCommentary), c.Expected) << c.Name;
}

// The default panel font is Qt's generic "Sans Serif", no family to the page engine: written alone, the
// design page fell back to the engine's serif face while the saved entry showed sans. The design
// page names the font as the panels' pages do, whatever the name, on the one line its removal finds.
TEST_F(DesignStyle, ElementNamesThePanelFontAsThePanelsDo)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Sans Serif"), QStringLiteral("\"Sans Serif\",sans-serif")},
        {QStringLiteral("DejaVu Serif"), QStringLiteral("\"DejaVu Serif\",sans-serif")},
        {QStringLiteral("A \"B\" \\C</style>\nD"),
         QStringLiteral("\"A \\22 B\\22  \\5c C\\3c /style\\3e \\a D\",sans-serif")},
    };
    for (const auto& [font, family] : cases) {
        SCOPED_TRACE(font.toStdString());
        Commentary.MainFont = font;
        const QString source = Wrapped(QStringLiteral("<p>x</p>"), true);
        EXPECT_EQ(source,
                  QStringLiteral(
                      "\n<STYLE> BODY {FONT-SIZE: 12pt; FONT-FAMILY: %1; QV-LINE-CLR: 1;}</STYLE>\n<p>x</p>")
                      .arg(family));
        const QString panel = BuildViewStyleSheet(clWindow, clWindowText, 0xFF0000, 12, font, false, {});
        EXPECT_TRUE(panel.contains(QStringLiteral("body {font-family: %1; font-size").arg(family)))
            << panel.toStdString();
        EXPECT_EQ(Unwrapped(source), QStringLiteral("\r\n<p>x</p>\r\n")) << "one line taken out";
    }
}

TEST_F(DesignStyle, UnwrapRemovesFirstMarkedLineAndEmptyElements)
{
    struct Case
    {
        const char* Name;
        QString Source;
        QString Expected;
    };
    const Case cases[] = {
        {"NoMarkerUnchanged", QStringLiteral("<p>a</p>\n<style></style>\n"),
         QStringLiteral("<p>a</p>\n<style></style>\n")},
        {"BlankUnchanged", QStringLiteral(" \n "), QStringLiteral(" \n ")},
        {"EmptyStyleAndTitleDropped",
         QStringLiteral("<html><head>\n") + kTahomaElement +
             QStringLiteral("\n<TITLE> </TITLE>\n<style>\n</Style></head>x"),
         QStringLiteral("<html><head></head>x\r\n")},
        {"OnlyFirstMarkedLine", kTahomaElement + QStringLiteral("\rbody\n") + kGeorgiaElement,
         QStringLiteral("body\r\n") + kGeorgiaElement + QStringLiteral("\r\n")},
        {"NonEmptyStyleKept", QStringLiteral("<style>p{}</style>\n") + kTahomaElement,
         QStringLiteral("<style>p{}</style>\r\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Unwrapped(c.Source), c.Expected) << c.Name;
}

} // namespace

/*
 * Checks how the text of a link becomes a typed action, how a file link yields a path and may be
 * refused, and which hint a link shows. Two tables drive the parsing and hint tests, one generated
 * test per row. A hint row passes through ParseViewLink before BuildViewLinkHint, so a parsing
 * mistake can make it fail too. The refusal test works on real files in a temporary folder,
 * because permissions and content count there as well as names.
 */
#include "render/html/ViewLinkActions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <initializer_list>

// What a link of an HTML view stands for, read from its text: every kind, the numbers it carries and
// their ranges, the file links' paths and refusals, and the hints that need no module.

namespace {

using enum TViewLinkKind;

// The page decides how a link is read. In kBibleText the list length 20 is no limit, as
// "qvplayverse:31102" is accepted there; in kVerseList the length 3 allows the indexes 0 to 2.
// kBookText is the default page, on which links meant for verse pages, such as "lp:100", come to
// nothing.
const TViewLinkPage kBibleText{.VerseText = true, .VerseList = false, .VerseListLength = 20};
const TViewLinkPage kVerseList{.VerseText = true, .VerseList = true, .VerseListLength = 3};
const TViewLinkPage kBookText{};

struct LinkCase
{
    const char* Name;
    const char* Link;
    TViewLinkPage Page;
    TViewLinkKind Kind;
    // Where a link has two numbers, Index takes the first and Number the second: "lc:1,0" gives
    // Index 1 and Number 0. The default -1 states that the action carries no such value, and it is
    // compared like any other.
    int Number = -1;
    int Index = -1;
    const char* Text = "";
    // Read for malformed rows only. Left empty, it requires an empty error text, as for numbers
    // that are out of range; text that is not a number has a message.
    const char* Error = "";
};

class ViewLinkParse : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(ViewLinkParse, ReadsKindAndValues)
{
    const LinkCase& c = GetParam();
    const TViewLinkAction a = ParseViewLink(QString::fromUtf8(c.Link), c.Page);
    EXPECT_EQ(a.Kind, c.Kind);
    // The link is kept as written for every kind, including vlkNone and vlkMalformed.
    EXPECT_EQ(a.Link, QString::fromUtf8(c.Link));
    // For a malformed link only the error text counts. Number, Index and Text are not compared, so
    // a row's values for them have no effect.
    if (c.Kind == vlkMalformed) {
        EXPECT_EQ(a.Error, QString::fromUtf8(c.Error));
        return;
    }
    EXPECT_EQ(a.Number, c.Number);
    EXPECT_EQ(a.Index, c.Index);
    EXPECT_EQ(a.Text, QString::fromUtf8(c.Text));
}

// The ranges are tested at their edges, and the base differs by kind. Widget verses start at 1, so
// "qvwidgetcopy:0" is malformed, while the verse in "lc:" starts at 0: 31101 is the last one and
// 31102 is malformed. A "$" marks hex, so "$1F" is 1 * 16 + 15 = 31. A span such as "lp:100-105"
// reports just its first number.
const LinkCase kLinkCases[] = {
    // Nothing to do.
    {"Blanks", "   ", kBibleText, vlkNone},
    {"NoColon", "plainword", kBibleText, vlkNone},
    {"UnknownScheme", "zz:12", kBibleText, vlkNone},
    // The view does not open secure web addresses: no such scheme is handled.
    {"Https", "https://example.org/", kBibleText, vlkNone},
    // Program links, also where a short form stands inside another scheme's text.
    {"ProgramLink", "orrindel://bible/John3.16", kBookText, vlkProgramLink},
    {"ShortFormProgramLink", "qvcmt:MHCC|Gen1.1", kBookText, vlkProgramLink},
    {"ShortFormWithoutTarget", "qvimage:", kBookText, vlkShortProgramLink},
    {"ResultMap", "ABOUT:verselistresultmap", kVerseList, vlkResultMap},
    {"Anchor", "#note1", kBookText, vlkNamedAnchor, -1, -1, "#note1"},
    // Widgets: verses 1..31102; play widgets of verse lists carry list indexes.
    {"PlayVerse", "qvplayverse:31102", kBibleText, vlkPlayVerse, 31102},
    {"PlayListIndex", "qvplayverse:2", kVerseList, vlkPlayVerse, 2},
    {"PlayListIndexPastList", "qvplayverse:3", kVerseList, vlkMalformed},
    {"PlayVersePastBible", "qvplayverse:31103", kBibleText, vlkMalformed},
    {"HoverClickDecoded", "qvhoverclick:faith%20and%20[q]hope[q]", kBookText, vlkHoverClick, -1, -1,
     "faith and \"hope\""},
    {"Related", "qvwidgetrelated:7", kBibleText, vlkWidgetRelated, 7},
    {"CopyHex", "QVWidgetCopy:$1F", kBibleText, vlkWidgetCopy, 31},
    {"CopyZero", "qvwidgetcopy:0", kBibleText, vlkMalformed},
    {"CopyNegative", "qvwidgetcopy:-4", kBibleText, vlkMalformed},
    {"Sync", "qvwidgetsync: 12 ", kBibleText, vlkWidgetSync, 12},
    {"SyncNotANumber", "qvwidgetsync:12a", kBibleText, vlkMalformed, -1, -1, "",
     "'12a' is not a valid integer value"},
    // An int overflow is not a number either, not a wrapped one.
    {"SyncOverflow", "qvwidgetsync:99999999999", kBibleText, vlkMalformed, -1, -1, "",
     "'99999999999' is not a valid integer value"},
    {"Commentary", "qvwidgetcmty:5,MHCC", kBibleText, vlkWidgetCmty, 5, -1, "MHCC"},
    {"CommentaryWithoutTitle", "qvwidgetcmty:5", kBibleText, vlkWidgetCmty, 5},
    // Module text.
    {"EditEntry", "editd:whatever", kBookText, vlkEditEntry},
    {"EditComment", "EDITC:3", kBookText, vlkEditComment},
    {"StrongsSearch", "stgsrch:G26 & G5368", kBookText, vlkStrongsSearch, -1, -1, "G26 & G5368"},
    {"Hebrew", "h:157", kBookText, vlkHebrew, 157},
    {"GreekZero", "g:0", kBookText, vlkMalformed},
    {"GreekNotANumber", "g:agape", kBookText, vlkMalformed, -1, -1, "",
     "'agape' is not a valid integer value"},
    {"NewEntry", "cen:$10", kBookText, vlkClickNewEntry, 16},
    {"NewEntryNegative", "cen:-1", kBookText, vlkMalformed},
    {"VerseRanges", "vr:6619+2,6029", kBookText, vlkVerseRanges, -1, -1, "6619+2,6029"},
    {"VerseList", "vrl:1", kBookText, vlkVerseList, -1, -1, "1"},
    // Outside addresses: schemes in any case; the whole link is the address.
    {"HttpCapitals", "HTTP://example.org/a%20b", kBookText, vlkWebLink, -1, -1, "HTTP://example.org/a%20b"},
    {"Mailto", "mailto:someone@example.org", kBookText, vlkWebLink, -1, -1, "mailto:someone@example.org"},
    {"FileThreeSlashes", "file:///tmp/My%20Notes.pdf", kBookText, vlkFile, -1, -1, "/tmp/My Notes.pdf"},
    {"FileRelative", "file:notes.txt", kBookText, vlkFile, -1, -1, "notes.txt"},
    {"FileOneSlash", "FILE:/tmp/a.txt", kBookText, vlkFile, -1, -1, "/tmp/a.txt"},
    // Verse pages only.
    {"PassageSpan", "lp:100-105", kBibleText, vlkPassage, 100},
    {"PassageInBook", "lp:100", kBookText, vlkNone},
    {"PassagePastBible", "lp:40000-40001", kBibleText, vlkMalformed},
    {"CommentaryNote", "lc:1,0", kBibleText, vlkCommentaryNote, 0, 1},
    {"CommentaryNoteLastVerse", "lc:0,31101", kBibleText, vlkCommentaryNote, 31101, 0},
    {"CommentaryNotePastBible", "lc:0,31102", kBibleText, vlkMalformed},
    {"CommentaryNoteNoVerse", "lc:3", kBibleText, vlkMalformed},
    {"CommentaryNoteNegativeIndex", "lc:-1,5", kBibleText, vlkMalformed},
    {"CommentaryNoteInBook", "lc:1,0", kBookText, vlkNone},
    {"EditCommentary", "ec:0,9", kVerseList, vlkEditCommentary, 9, 0},
    {"EditCommentaryInBook", "ec:0,9", kBookText, vlkNone},
    {"PageNav", "pn:2", kVerseList, vlkPageNav, 2},
    {"PageNavPastList", "pn:3", kVerseList, vlkMalformed},
    {"PageNavInBook", "pn:0", kBookText, vlkNone},
    {"BookRefs", "ld:2,1000", kBibleText, vlkBookRefs, 1000, 2},
    {"BookRefsVerseZero", "ld:2,0", kBibleText, vlkMalformed},
    {"BookRefsInBook", "ld:2,1000", kBookText, vlkNone},
};

// The row name becomes part of the test name, so it must be unique within the table and made of
// letters and digits, without blanks.
INSTANTIATE_TEST_SUITE_P(Links, ViewLinkParse, ::testing::ValuesIn(kLinkCases),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.Name; });

// However many slashes follow the scheme, from one to three in these tests, a single one is left
// at the start of the path. A relative name gets none.
TEST(ViewLinkFile, PathLosesOnePrefixAndKeepsBlanks)
{
    EXPECT_EQ(FileLinkPath(u"file:///home/a%20b/c.pdf"_qs), u"/home/a b/c.pdf"_qs);
    // Only the scheme goes: a name that begins with "file:" stays.
    EXPECT_EQ(FileLinkPath(u"file:file:x"_qs), u"file:x"_qs);
    // The scheme is matched in any case. What stands after two slashes is not treated as a host:
    // it stays as the first folder of the path.
    EXPECT_EQ(FileLinkPath(u"File://server/share"_qs), u"/server/share"_qs);
    // Only "%20" is read; other escapes stay as written.
    EXPECT_EQ(FileLinkPath(u"file:a%2Fb"_qs), u"a%2Fb"_qs);
    // The question shows the path with its blanks already decoded, in plain quotes.
    EXPECT_EQ(FileOpenQuestion(u"/tmp/a b.pdf"_qs),
              u"Open the file \"/tmp/a b.pdf\" with its default program?"_qs);
}

/// Files that would run code are refused whatever their name says; documents may be opened.
TEST(ViewLinkFile, RefusesWhatWouldRun)
{
    // The folder and its files are removed when this object goes out of scope, so the paths are
    // valid only within this test.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Creates a file and returns its full path. It uses EXPECT_TRUE because ASSERT_TRUE returns
    // without a value, which a function returning a QString cannot do.
    const auto write = [&dir](const char* name, const QByteArray& bytes, bool executable) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out buffered data, so the later content check finds the whole file.
        file.close();
        // setPermissions replaces the whole set, so the execute bit depends on the argument alone
        // and not on the process's defaults.
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            p |= QFile::ExeOwner;
        file.setPermissions(p);
        return path;
    };
    // Supplies the bytes of a real program. They are copied, not run, and the copies lack the
    // execute bit, so a refusal has to come from the content.
    QFile elf(QStringLiteral("/bin/true"));
    ASSERT_TRUE(elf.open(QIODevice::ReadOnly));
    const QByteArray elfBytes = elf.readAll();

    struct Case
    {
        const char* Name;
        QString Path;
        bool Refused;
    };
    // The files are written while this array is initialised, so they all exist before the loop
    // starts. Rows are paired to isolate one reason: "run.pdf" begins like the accepted
    // "notes.pdf" but has the execute bit, and "readme.txt" has an accepted ending but script
    // content.
    const Case cases[] = {
        {"document", write("notes.pdf", "%PDF-1.4\n%\xE2\xE3\n", false), false},
        {"plain text", write("notes.txt", "In the beginning\n", false), false},
        {"execute bit on a document", write("run.pdf", "%PDF-1.4\n", true), true},
        {"shell script without execute bit", write("setup.sh", "#!/bin/sh\nrm -rf ~\n", false), true},
        // The content gives a script away even under a harmless name.
        {"shell script named as text", write("readme.txt", "#!/bin/sh\necho hi\n", false), true},
        {"desktop entry", write("launch.desktop", "[Desktop Entry]\nType=Application\nExec=sh\n", false),
         true},
        {"ELF program without execute bit", write("tool", elfBytes, false), true},
        {"ELF program named as a picture", write("photo.jpg", elfBytes, false), true},
        {"windows program in capitals", write("SETUP.EXE", "MZ", false), true},
        {"folder", dir.path(), true},
    };
    // FileOpenRefusal returns the reason as text, and an empty text means the file may be opened.
    // The reason is printed on failure to show which check applied.
    for (const Case& c : cases)
        EXPECT_EQ(!FileOpenRefusal(c.Path).isEmpty(), c.Refused)
            << c.Name << ": " << qPrintable(FileOpenRefusal(c.Path));
}

struct HintCase
{
    const char* Name;
    const char* Link;
    TViewLinkPage Page;
    const char* Hint;
};

class ViewLinkFixedHint : public ::testing::TestWithParam<HintCase>
{
};

TEST_P(ViewLinkFixedHint, IsTheHtmlOfItsKind)
{
    const HintCase& c = GetParam();
    // No Bible, dictionary or commentary is set here. Links that need one, such as "lp:5" and
    // "ld:0,5", must then give an empty hint.
    TViewLinkHintContext context;
    context.Page = c.Page;
    // Receives the decoded text, so "grace%20abounds" arrives as "grace abounds". Its result is
    // taken as HTML and its markup is not escaped.
    context.HoverClickHint = [](const QString& text) { return u"Look up <i>"_qs + text + u"</i>"_qs; };
    EXPECT_EQ(BuildViewLinkHint(ParseViewLink(QString::fromUtf8(c.Link), c.Page), context),
              QString::fromUtf8(c.Hint));
}

// An empty Hint means that nothing is shown, as for malformed and unhandled links. The links must
// therefore be valid for their page: "qvplayverse:1" fits the three entries of kVerseList, where 5
// would be out of range and give no hint. Web links are shown with "%20" as a non-breaking space,
// although the parsed address keeps the escape.
const HintCase kHintCases[] = {
    {"ResultMap", "about:VerseListResultMap", kVerseList, "View search result locations by book"},
    // The verse-list page writes the link relative, and the page script reports it as written.
    {"ResultMapAsWritten", "VerseListResultMap", kVerseList, "View search result locations by book"},
    {"Related", "qvwidgetrelated:5", kBibleText, "Find Related Verses..."},
    {"CopyInBible", "qvwidgetcopy:5", kBibleText,
     "Click to copy this verse to the clipboard.<br>Shift+Click for range copy menu."},
    {"CopyInList", "qvwidgetcopy:5", kVerseList, "Click to copy this verse to the clipboard."},
    {"Sync", "qvwidgetsync:5", kBibleText, "Set active verse and perform sync actions."},
    // The line break of the play hints is a line break of the hint.
    {"PlayInBible", "qvplayverse:5", kBibleText,
     "Click: Play chapter audio starting with this verse.<br>Shift+Click: Play audio for this verse only."},
    {"PlayInList", "qvplayverse:1", kVerseList,
     "Click: Play audio starting with this verse.<br>Shift+Click: Play audio for this verse only."},
    {"HoverClick", "qvhoverclick:grace%20abounds", kBookText, "Look up <i>grace abounds</i>"},
    {"Http", "http://example.org/a%20b", kBookText,
     "http://example.org/a&nbsp;b<br>Click to open in web browser."},
    {"Mailto", "MAILTO:a@example.org", kBookText, "MAILTO:a@example.org<br>Click to open email client."},
    // The link is module text: its markup is shown, not obeyed.
    {"FileEscaped", "file:///tmp/<b>x</b>.pdf", kBookText,
     "file:///tmp/&lt;b&gt;x&lt;/b&gt;.pdf<br>Click to open file."},
    {"ShortImage", "qvimage:", kBookText, "Click to view image."},
    {"Https", "https://example.org", kBookText, ""},
    {"Malformed", "qvwidgetsync:x", kBibleText, ""},
    {"PassageWithoutBible", "lp:5", kBibleText, ""},
    {"BookRefsWithoutBooks", "ld:0,5", kBibleText, ""},
};

// The prefix "Links" and row names such as "Related" also occur in the parsing suite. They do not
// clash, because the fixture's name is part of the full test name.
INSTANTIATE_TEST_SUITE_P(Links, ViewLinkFixedHint, ::testing::ValuesIn(kHintCases),
                         [](const ::testing::TestParamInfo<HintCase>& info) { return info.param.Name; });

} // namespace

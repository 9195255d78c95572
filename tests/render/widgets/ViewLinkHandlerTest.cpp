// Links clicked and hovered in the HTML view over the default library: where each kind of link goes
// (recorded by the fake main window, editor and shell), the question before a file opens and the
// files never opened, and the hints shown next to the mouse. Clicks arrive as the page script reports
// them (the browser's click signal), so they pass the view's own filters; each test case starts the
// engine once.
#include "render/widgets/ViewLinkHandler.h"
#include "fixtures/NavesFixture.h"
#include "fixtures/FakeEditor.h"
#include "fixtures/ResourceFixture.h"
#include "modules/references/QVParseRefs.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "platform/widgets/BrowserView.h"
#include "render/html/LinkPreview.h"
#include "render/links/QVLink.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QToolTip>

namespace {

class ViewLinkHandlerTest : public DefaultLibraryWithNavesTest
{
protected:
    void SetUp() override
    {
        DefaultLibraryWithNavesTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(FNaves);
        FMain->FKJVSLBible = FKJV.get();
        FMain->FEditCommentaries = {FCommentary.get()};
        FMain->FFrameBible = &FOtherPanel;
    }

    /// A view of the KJV chapter John 3 (Bible text) with the commentary and two books, its shell
    /// recording into Asked, Opened and Messages.
    TFrameResourceView& ChapterView(TViewWindow& window)
    {
        TFrameResourceView& view = window.View(0);
        view.SetViewProperties(TPropertiesBibleView());
        view.SetBible(FKJV.get());
        view.SetCommentaryModules({FCommentary.get()});
        view.SetDictionaryModules({FHebLex.get(), FNaves.get()});
        TViewLinkShell& shell = view.LinkHandler().Shell();
        shell.Confirm = [this](const QString& question) {
            Asked << question;
            return Answer;
        };
        shell.Open = [this](const QUrl& url) {
            Opened << QString::fromUtf8(url.toEncoded());
            return Opens;
        };
        shell.ShowMessage = [this](const QString& message) { Messages << message; };
        TVerseList chapter;
        for (int v = 1; v <= 36; ++v)
            chapter.push_back(static_cast<std::uint16_t>(V(kJohn, 3, v)));
        view.LoadVerses(chapter, false);
        EXPECT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
        return view;
    }

    /// Everything the click of `href` with `keys` held did, as lines of text.
    QStringList Click(TFrameResourceView& view, const QString& href, Qt::KeyboardModifiers keys = {})
    {
        FMain->Calls.clear();
        Editor.Calls.clear();
        Asked.clear();
        Opened.clear();
        Messages.clear();
        TBrowserHit hit;
        hit.Modifiers = keys;
        Q_EMIT view.Browser()->LinkClicked(href, hit);
        QStringList all = FMain->Calls + Editor.Calls;
        for (const QString& q : Asked)
            all << u"Asked "_qs + q;
        for (const QString& o : Opened)
            all << u"Opened "_qs + o;
        for (const QString& m : Messages)
            all << u"Message "_qs + m;
        return all;
    }

    QObject FOtherPanel; ///< the main Bible panel: not the panel the view lies in
    TFakeEditor Editor;
    QStringList Asked, Opened, Messages;
    bool Answer = false;
    bool Opens = true; ///< whether the desktop finds a program for what the shell opens
};

TEST_F(ViewLinkHandlerTest, EachKindOfLinkReachesItsTarget)
{
    TViewWindow window(1);
    TFrameResourceView& view = ChapterView(window);
    QStringList owner;
    view.SetOnClinkNewEntry([&](int value) { owner << u"NewEntry %1"_qs.arg(value); });
    view.SetOnBibleVersePlayAudioEvent(
        [&](int index, bool shift) { owner << u"Play %1 %2"_qs.arg(index).arg(shift); });

    const int v = V(kJohn, 3, 16);
    const int k = v - 1;
    const QString hex = QString::number(v, 16);
    QString passageLink;
    BuildSingleVerseLink(v, *FKJV, false, passageLink, true);
    const int exodus = V(kExodus, 20, 6);
    const TEntryIndexArray several = FNaves->GetEntriesForVerse(exodus - 1);
    ASSERT_GE(several.size(), 2u);
    QStringList severalText;
    for (const int e : several)
        severalText << QString::number(e);
    // A verse that exactly one topic cites.
    int single = 0;
    for (int verse = 1; verse <= kStandardVerseCount && !single; ++verse) {
        if (FNaves->GetEntriesForVerse(verse - 1).size() == 1)
            single = verse;
    }
    ASSERT_GT(single, 0);
    const int singleEntry = FNaves->GetEntriesForVerse(single - 1).front();
    const QString heb = FHebLex->ShortTitle(), grk = FGrkLex->ShortTitle(), naves = FNaves->ShortTitle();
    const QString mhcc = FCommentary->ShortTitle();

    struct Case
    {
        QString Href;
        Qt::KeyboardModifiers Keys;
        QStringList Expected;
    };
    const Case cases[] = {
        {u"orrindel://bible/John3.16"_qs,
         Qt::ControlModifier,
         {u"LoadResourceLink orrindel://bible/John3.16 1 1 -"_qs}},
        {u"qvimage:pics|map.jpg"_qs, {}, {u"LoadResourceLink qvimage:pics|map.jpg 0 1 -"_qs}},
        {u"qvwidgetrelated:%1"_qs.arg(v), {}, {u"ExecuteRelatedVerseSearch Bible %1 %1"_qs.arg(v)}},
        // A view outside the main Bible panel keeps that panel in step, quietly.
        {u"qvwidgetsync:%1"_qs.arg(v),
         {},
         {u"BibleVerseTagDoubleClicked %1 1"_qs.arg(v), u"SetFrameBibleVerseQuietly %1"_qs.arg(v)}},
        {u"editd:3"_qs, {}, {u"EditDictionaryEntry"_qs}},
        {u"editc:3"_qs, {}, {u"EditCommentaryEntry"_qs}},
        {u"stgsrch:G26"_qs, {}, {u"ExecuteBibleSearch G26|%1|0|0"_qs.arg(FKJV->ShortTitle())}},
        {u"h:157"_qs, {}, {u"ShowDictionaryEntry %1 156 0 0"_qs.arg(heb)}},
        {u"G:26"_qs, {}, {u"ShowDictionaryEntry %1 25 0 0"_qs.arg(grk)}},
        // A Strong's number past the lexicon names nothing.
        {u"h:%1"_qs.arg(FHebLex->EntryCount() + 1), {}, {}},
        {u"vr:%1"_qs.arg(hex), {}, {u"SetFrameBibleVerse %1"_qs.arg(v), u"FocusFrameBible"_qs}},
        {u"vrl:%1+1"_qs.arg(hex), {}, {u"LoadReferenceVerseList References %1,%2"_qs.arg(v).arg(v + 1)}},
        {u"vrl:zz"_qs, {}, {}},
        {u"http://example.org/a%20b"_qs, {}, {u"Opened http://example.org/a%20b"_qs}},
        {u"HTTP://example.org/"_qs, {}, {u"Opened http://example.org/"_qs}},
        {u"mailto:someone@example.org"_qs, {}, {u"Opened mailto:someone@example.org"_qs}},
        {u"https://example.org/"_qs, {}, {}},
        // Verse-page links; Ctrl asks for the Ctrl-click behaviour only in verse lists.
        {u"lp:%1-%2"_qs.arg(v).arg(v + 5),
         Qt::ControlModifier,
         {u"LoadResourceLink %1 0 1 -"_qs.arg(passageLink)}},
        {u"lc:0,%1"_qs.arg(k), {}, {u"ShowCommentaryEntry 0 %1"_qs.arg(k)}},
        {u"lc:1,%1"_qs.arg(k), {}, {}},
        {u"ec:0,%1"_qs.arg(k), {}, {u"InitUserEditor"_qs, u"StartEditor %1 %2"_qs.arg(mhcc).arg(k)}},
        {u"ec:1,%1"_qs.arg(k), {}, {}},
        {u"ld:1,%1"_qs.arg(single),
         {},
         {u"ShowDictionaryEntry %1 %2 %3 %3"_qs.arg(naves).arg(singleEntry).arg(single)}},
        {u"ld:1,%1"_qs.arg(exodus),
         {},
         {u"ShowResourceLinks %1 %2 %3"_qs.arg(naves).arg(exodus).arg(severalText.join(u','))}},
        {u"ld:2,%1"_qs.arg(exodus), {}, {}},
        // The read-only commentary has a note on John 3:16: the widget shows it.
        {u"qvwidgetcmty:%1,%2"_qs.arg(v).arg(mhcc),
         {},
         {u"LoadResourceLink cmty+%1/John 3:16 0 1 -"_qs.arg(mhcc)}},
        // Malformed links: a number that is not one is reported; one out of range does nothing.
        {u"qvwidgetsync:abc"_qs, {}, {u"Message 'abc' is not a valid integer value"_qs}},
        {u"qvwidgetcopy:0"_qs, {}, {}},
        {u"qvplayverse:99999"_qs, {}, {}},
        {u"lc:x,1"_qs, {}, {u"Message 'x' is not a valid integer value"_qs}},
        {u"   "_qs, {}, {}},
        {u"nocolon"_qs, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Click(view, c.Href, c.Keys), c.Expected) << qPrintable(c.Href);

    // The owner's links.
    Click(view, u"cen:$1A"_qs);
    Click(view, u"qvplayverse:%1"_qs.arg(v), Qt::ShiftModifier);
    EXPECT_EQ(owner, (QStringList{u"NewEntry 26"_qs, u"Play %1 1"_qs.arg(v)}));

    // A click on a real link of the page takes the same way (the sync widget's link is made here).
    ASSERT_TRUE(Eval(view,
                     u"(function () { var a = document.createElement('a'); a.href = 'editd:1'; a.id = 'qvt';"
                     u" a.textContent = 'edit'; document.body.appendChild(a); return true; })()"_qs)
                    .toBool());
    FMain->Calls.clear();
    Eval(view, u"document.getElementById('qvt').click()"_qs);
    EXPECT_TRUE(WaitUntil([&] { return FMain->Calls.contains(u"EditDictionaryEntry"_qs); }, 10000));
}

/// The favourite-commentary widget shows a note that exists; on a verse without one (or with Shift)
/// it opens the editor of a user commentary, and also shows the empty note when the commentary
/// panel is showing.
TEST_F(ViewLinkHandlerTest, CommentaryWidgetShowsTheNoteOrOpensTheEditor)
{
    InitReferenceParser(FKJV.get());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto mine = std::make_unique<TQVCommentaryModule>(BuildResourceModule(
        true, ResourceFixture::Entries({{u"Gen 1:2"_qs, u"<p>Formless.</p>"_qs}}), u"My notes"_qs, u"Mine"_qs,
        u"USER"_qs, QString(), true, kHashSeedUserModule, dir.path(), FKJV.get(), nullptr, 5));
    ASSERT_FALSE(mine->IsReadOnly());
    TViewWindow window(1);
    TFrameResourceView& view = ChapterView(window);
    view.SetCommentaryModules({FCommentary.get(), mine.get()});
    QWidget commentaryPanel;
    const int withNote = V(kGenesis, 1, 2), without = V(kGenesis, 1, 3);

    struct Case
    {
        const char* Name;
        int Verse;
        Qt::KeyboardModifiers Keys;
        bool PanelShowing;
        bool EditorStarts;
        QStringList Expected;
    };
    const Case cases[] = {
        {"note shown", withNote, {}, false, true, {u"LoadResourceLink cmty+Mine/Gen 1:2 0 1 -"_qs}},
        {"Shift edits the note",
         withNote,
         Qt::ShiftModifier,
         false,
         true,
         {u"InitUserEditor"_qs, u"StartEditor Mine %1"_qs.arg(withNote - 1)}},
        {"no note: editor",
         without,
         {},
         false,
         true,
         {u"InitUserEditor"_qs, u"StartEditor Mine %1"_qs.arg(without - 1)}},
        {"no note: editor and the showing panel",
         without,
         {},
         true,
         true,
         {u"InitUserEditor"_qs, u"LoadResourceLink cmty+Mine/Gen 1:3 0 0 -"_qs,
          u"StartEditor Mine %1"_qs.arg(without - 1)}},
        {"editor cannot start", without, {}, false, false, {u"InitUserEditor"_qs}},
    };
    for (const Case& c : cases) {
        FMain->FFrameComment = c.PanelShowing ? &commentaryPanel : nullptr;
        commentaryPanel.setVisible(c.PanelShowing);
        FMain->FInitUserEditor = c.EditorStarts;
        EXPECT_EQ(Click(view, u"qvwidgetcmty:%1,Mine"_qs.arg(c.Verse), c.Keys), c.Expected) << c.Name;
    }
}

TEST_F(ViewLinkHandlerTest, FilesOpenOnlyWhenAskedAndNeverWhatWouldRun)
{
    TViewWindow window(1);
    TFrameResourceView& view = ChapterView(window);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&dir](const QString& name, const QByteArray& bytes, bool executable) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                            (executable ? QFile::ExeOwner : QFile::Permissions()));
        return dir.filePath(name);
    };
    const QString notes = write(u"My Notes.pdf"_qs, "%PDF-1.4\n", false);
    const QString link = u"file:///"_qs + notes.mid(1).replace(u' ', u"%20"_qs);

    // The question names the file; No opens nothing, Yes opens it with its default program.
    Answer = false;
    const QString question = u"Asked Open the file \"%1\" with its default program?"_qs.arg(notes);
    EXPECT_EQ(Click(view, link), QStringList{question});
    Answer = true;
    EXPECT_EQ(
        Click(view, link),
        (QStringList{question, u"Opened "_qs + QString::fromUtf8(QUrl::fromLocalFile(notes).toEncoded())}));

    // No program for the file or an address: the user is told, with the path or the address.
    Opens = false;
    EXPECT_EQ(Click(view, link),
              (QStringList{question, u"Opened "_qs + QString::fromUtf8(QUrl::fromLocalFile(notes).toEncoded()),
                           u"Message "_qs + NoProgramOpensText(notes)}));
    EXPECT_EQ(Click(view, u"mailto:someone@example.org"_qs),
              (QStringList{u"Opened mailto:someone@example.org"_qs,
                           u"Message No program could be started to open \"mailto:someone@example.org\"."_qs}));
    Opens = true;

    // Never asked, never opened: the execute bit, a shell script, a desktop entry, an ELF program.
    QFile elf(u"/bin/true"_qs);
    ASSERT_TRUE(elf.open(QIODevice::ReadOnly));
    const QString refused[] = {
        write(u"run.pdf"_qs, "%PDF-1.4\n", true),
        write(u"setup.sh"_qs, "#!/bin/sh\necho hi\n", false),
        write(u"launch.desktop"_qs, "[Desktop Entry]\nType=Application\nExec=sh\n", false),
        write(u"tool"_qs, elf.readAll(), false),
    };
    for (const QString& path : refused)
        EXPECT_EQ(Click(view, u"file:"_qs + path), QStringList()) << qPrintable(path);
}

TEST_F(ViewLinkHandlerTest, HintsShowNextToTheMouse)
{
    TViewWindow window(1);
    TFrameResourceView& view = ChapterView(window);
    view.SetOnHoverLinkGetHint([](QObject*, const QString& text, bool, QString& hint) {
        hint = u"Search for <b>"_qs + text + u"</b>"_qs;
    });
    const auto hover = [&](const QString& href) {
        FMain->Calls.clear();
        Q_EMIT view.Browser()->LinkHovered(href);
        return view.LinkHandler().Hint();
    };

    // Rich text with the line break of the play widget's hint.
    const QString play = hover(u"qvplayverse:%1"_qs.arg(V(kJohn, 3, 16)));
    EXPECT_EQ(play, u"Click: Play chapter audio starting with this verse.<br>"
                    "Shift+Click: Play audio for this verse only."_qs);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), u"<qt>"_qs + play + u"</qt>"_qs);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->inherits("QLabel") && w->windowType() == Qt::ToolTip)
            SaveScreenshot(*w, u"view-link-hint"_qs);
    }

    // A program link: its preview, and the link in the status text.
    const QString link = u"orrindel://bible/John3.16"_qs;
    EXPECT_EQ(hover(link), BuildLinkPreview(link));
    EXPECT_EQ(FMain->Calls, QStringList{u"SetStatusText %1 1"_qs.arg(link)});
    EXPECT_EQ(hover(u"qvhoverclick:living%20water"_qs), u"Search for <b>living water</b>"_qs);
    EXPECT_EQ(hover(u"http://example.org/a%20b"_qs),
              u"http://example.org/a&nbsp;b<br>Click to open in web browser."_qs);

    // No link: no hint and no status text.
    EXPECT_EQ(hover(QString()), QString());
    EXPECT_EQ(FMain->Calls, QStringList{u"SetStatusText  0"_qs});
    EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }, 5000)); // the tip fades out
}

// A hover the page reported before its window closed arrives after the close (the page's events come
// from another process): no preview shows for a window that is gone. One did, over the desktop, while
// the program ended, and as a window of its own it could outlive the main window.
TEST_F(ViewLinkHandlerTest, NoHintShowsOnceTheWindowHasClosed)
{
    TViewWindow window(1);
    TFrameResourceView& view = ChapterView(window);
    // The hint of a word under a held Ctrl, as the main window gives it.
    view.SetOnHoverLinkGetHint([](QObject*, const QString& text, bool, QString& hint) {
        hint = u"Search for <b>"_qs + text + u"</b>"_qs;
    });
    const QString link = u"orrindel://bible/John3.16"_qs;
    Q_EMIT view.Browser()->LinkHovered(link);
    ASSERT_TRUE(QToolTip::isVisible());
    ASSERT_EQ(view.LinkHandler().Hint(), BuildLinkPreview(link));

    ASSERT_TRUE(view.window()->close());
    QToolTip::hideText();
    ASSERT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }, 5000));
    for (const QString& late : {link, u"qvhoverclick:living%20water"_qs}) {
        Q_EMIT view.Browser()->LinkHovered(late);
        EXPECT_FALSE(QToolTip::isVisible()) << qPrintable(late);
        EXPECT_EQ(view.LinkHandler().Hint(), QString()) << qPrintable(late);
    }
}

} // namespace

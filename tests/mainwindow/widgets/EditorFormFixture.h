#pragma once

// The entry editor over the real main window and a user commentary "MyN" built by our writers in
// the user folder (the cases skip without the default library), as the editor's tests open it.

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "editor/html/EditorSerializer.h"
#include "editor/html/EditorSpelling.h"
#include "editor/import/EntryTextConversions.h"
#include "editor/widgets/EditorDesignView.h"
#include "editor/widgets/EditorFindReplace.h"
#include "editor/widgets/EditorForm.h"
#include "editor/widgets/EditorSpellingTools.h"
#include "editor/widgets/SpellCheckDialog.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/resource/ResourceModuleWriter.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/CommentMenus.h"
#include "panels/widgets/CommentView.h"
#include "platform/Exception.h"
#include "platform/StringList.h"
#include "render/html/EditingServices.h"
#include "render/html/EditorServices.h"
#include "render/widgets/DlgWarnInfo.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"
#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

const QString kNoteText = QStringLiteral("A note of my own on this verse.");
/// Every form of reference tag (a leftover one at the end), a comment, entities, font, table, image.
const QString kRichEntry = QStringLiteral(
    "<p>See <vrl:26046>John 3:16</vrl> and <VRL:1-3>Gen 1:1-3</vrl>, also #Ps 23:1#.</p>\r\n"
    "<!-- a comment --><p>&amp; &lt;b&gt; &copy; caf&eacute; &nbsp;x</p>\r\n"
    "<font face=\"Arial\" color=\"#ff0000\" size=\"4\">red</font>\r\n"
    "<table border=\"1\"><tr><td>a</td><td nowrap>b</td></tr></table><img src=\"Images/none.png\" alt=\"pic\"><br>\r\n"
    "<p>left over: <vrl:77>Gen 2:1");
/// What the page's own scripts and addresses would do if they ran or loaded.
const QString kHostileEntry = QStringLiteral(
    "<script>document.title = 'ran'; document.documentElement.setAttribute('data-ran', '1');</script>"
    "<meta http-equiv=\"refresh\" content=\"0;url=https://example.org/\">"
    "<iframe src=\"https://example.org/\"></iframe><img src=\"https://example.org/a.png\">"
    "<p onclick=\"alert(1)\">hostile <a href=\"javascript:alert(1)\">link</a> <vrl:12>broken");

class EditorForm_ : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        if (IsSkipped())
            return;
        LinkLibrary();
        BuildUserCommentary();
        StartMain();
        if (!FMain)
            return;
        FMain->resize(1200, 800);
        FMain->show();
        Settle();
    }
    void TearDown() override
    {
        SetModuleSaveStepHook({});
        TMainWindowFixture::TearDown();
    }

    /// The user commentary "MyN": a note on John 3:16, the rich entry on Gen 1:1, the hostile one on
    /// Gen 1:2 and 5 MB of text on Gen 1:3.
    void BuildUserCommentary()
    {
        const QString folder = FHome.path() + QStringLiteral("/Documents/Orrindel User Modules/");
        ASSERT_TRUE(QDir().mkpath(folder));
        TQVBibleModule kjv(LibraryFolder() + QStringLiteral("Modules/KJV.qv5bible"));
        InitReferenceParser(&kjv);
        TStringList notes;
        notes.AddObject(QStringLiteral("Gen 1:1"), kRichEntry);
        notes.AddObject(QStringLiteral("Gen 1:2"), kHostileEntry);
        notes.AddObject(QStringLiteral("Gen 1:3"), QStringLiteral("<p>Words of a very long entry, paragraph after paragraph.</p>\r\n").repeated((5 << 20) / 60 + 1));
        notes.AddObject(QStringLiteral("John 3:16"), QStringLiteral("<p>%1</p>").arg(kNoteText));
        BuildResourceModule(true, notes, QStringLiteral("My Notes"), QStringLiteral("MyN"), QStringLiteral("MYNOTES"),
                            QString(), true, kHashSeedUserModule, folder, &kjv, nullptr, 5);
        InitReferenceParser(nullptr);
    }

    int V(int book, int chapter, int verse) const { return FMain->KJVBible()->GetVerseNum(book, chapter, verse); }
    TQVCommentaryModule* MyNotes() const
    {
        for (TQVCommentaryModule* c : FMain->Commentaries())
            if (c->ShortTitle() == QLatin1String("MyN"))
                return c;
        return nullptr;
    }
    static TEditorForm* Editor() { return dynamic_cast<TEditorForm*>(EditorForm); }

    /// The main commentary panel showing "MyN" on verse `verse`.
    TFrameCommentView* ShowMyNotes(int verse)
    {
        TFrameCommentView* panel = FMain->FrameComment();
        int index = 0;
        while (index < int(FMain->Commentaries().size()) && FMain->Commentaries()[std::size_t(index)] != MyNotes())
            ++index;
        panel->LoadModuleAndEntryByVerse(index, verse - 1, true, 0, 0);
        return panel;
    }
    /// Edit Comment of the main commentary panel on verse `verse` of "MyN", as the user picks it
    /// (`viaLink`: the page's "editc" link, which the main window answers).
    TEditorForm* OpenComment(int verse, bool viaLink = false)
    {
        TFrameCommentView* panel = ShowMyNotes(verse);
        panel->Menus->UpdateActions();
        EXPECT_TRUE(panel->Menus->ActionEditComment->isEnabled());
        if (viaLink)
            MainEditing->EditCommentaryEntry();
        else
            panel->Menus->ActionEditComment->trigger();
        TEditorForm* editor = Editor();
        EXPECT_TRUE(editor && editor->isVisible());
        return editor;
    }
    /// Puts the design page's caret at the end of the text.
    static void CaretAtEnd(TEditorForm* editor)
    {
        ASSERT_TRUE(editor->DesignView()->WaitForDesignEditor());
        RunInPage(editor->DesignView(),
                  QStringLiteral("(function(){var r=document.createRange();r.selectNodeContents(document.body);"
                                 "r.collapse(false);var s=getSelection();s.removeAllRanges();s.addRange(r);"
                                 "return true;})()"));
    }
    /// Puts the caret at the end of the document and types `text` into the design page.
    static void TypeAtEnd(TEditorForm* editor, const QString& text)
    {
        TEditorDesignView* view = editor->DesignView();
        CaretAtEnd(editor);
        if (::testing::Test::HasFatalFailure())
            return;
        QWidget* input = view->focusProxy() ? view->focusProxy() : view;
        input->setFocus();
        QTest::keyClicks(input, text);
        // The keys reach the page one by one: wait until all of it is there, not only the first change
        // (an editor modified before is modified at once). The page writes a typed blank at an end as
        // a no-break space.
        const QString typed = text.trimmed();
        EXPECT_TRUE(WaitUntil(
            [&] {
                return view->RefreshStatesNow() && view->Modified() &&
                       PageText(view).replace(QChar(0xA0), QLatin1Char(' ')).contains(typed);
            },
            10000))
            << "typed: " << typed.toStdString();
    }
    static QVariant RunInPage(TBrowserView* view, const QString& script)
    {
        auto result = std::make_shared<std::pair<bool, QVariant>>();
        view->RunScript(script, [result](const QVariant& value) { *result = {true, value}; });
        // A script over a page of megabytes takes its time on a busy machine: the limit only ends a
        // wait that would never end.
        EXPECT_TRUE(WaitUntil([result] { return result->first; }, 120000)) << script.left(200).toStdString();
        return result->second;
    }
    static QString PageText(TBrowserView* view)
    {
        return RunInPage(view, QStringLiteral("document.body ? document.body.innerText : ''")).toString();
    }
    QString Stored(int verse) const { return MyNotes()->GetEntryText(verse - 1); }
    /// What Save stores for the unedited `prepared` source: the editor's recognizer over it.
    QString Wrapped(const QString& prepared) const
    {
        TVerseLinkRegex regex(*FMain->KJVBible(), false, &Properties.EditorVerseParseExclusionList, false, false,
                              false, Properties.EditorRomanNumeralParse);
        return WrapVerseReferences(prepared, regex);
    }
};

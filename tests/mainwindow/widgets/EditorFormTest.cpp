// The entry editor over the real main window and a user commentary built by our writers in the user
// folder (the cases skip without the default library): opened from the commentary panel's Edit
// Comment, typed into, saved and opened again; the code-mode warning; the close query's answers; a
// failed save and a page that does not answer keep the window and the text; hostile entries open
// inert; and the design page hands back the same document for real entries.

#include "editor/widgets/EditorForm.h"
#include "EditorFormFixture.h"
#include "ModalDriver.h"
#include "editor/html/EditorSerializer.h"
#include "editor/html/EditorSpelling.h"
#include "editor/import/EntryTextConversions.h"
#include "editor/widgets/EditorDesignView.h"
#include "editor/widgets/EditorFindReplace.h"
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
#include "panels/widgets/VirtualComboEdit.h"
#include "platform/Exception.h"
#include "platform/StringList.h"
#include "render/html/EditorServices.h"
#include "render/widgets/DlgWarnInfo.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>

namespace {


TEST_F(EditorForm_, EditsSavesAndReopensAComment)
{
    const int john316 = V(43, 3, 16);
    TEditorForm* editor = OpenComment(john316);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Editing MyN on John 3:16 - ") + FMain->windowTitle());
    EXPECT_FALSE(editor->parentWidget()) << "a window of its own";
    EXPECT_FALSE(editor->CodeMode());
    ASSERT_TRUE(WaitUntil([&] { return PageText(editor->DesignView()).contains(kNoteText); }));
    EXPECT_FALSE(editor->ActionSave->isEnabled());

    TypeAtEnd(editor, QStringLiteral(" See Rom 8:28"));
    ASSERT_TRUE(WaitUntil([&] { return editor->ActionSave->isEnabled(); }, 5000));
    SaveScreenshot(*editor, QStringLiteral("editor_design_mode"));

    // The panels' edit commands are off while the editor shows; a call that comes all the same is
    // refused with the message, and the entry stays.
    FMain->FrameComment()->Menus->UpdateActions();
    EXPECT_FALSE(FMain->FrameComment()->Menus->ActionEditComment->isEnabled());
    {
        TModalDriver driver;
        driver.ThenMessage();
        EditorForm->StartEditor(MyNotes(), V(1, 1, 1) - 1);
        EXPECT_TRUE(driver.AllStepsTaken());
        ASSERT_EQ(driver.Messages.size(), 1);
        EXPECT_TRUE(driver.Messages[0].startsWith(QStringLiteral("You are already using the editor.")));
        EXPECT_EQ(editor->EditingEntry(), john316 - 1);
    }

    editor->ActionSaveAndClose->trigger();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(editor->Editing());
    const QString stored = Stored(john316);
    EXPECT_TRUE(stored.contains(kNoteText)) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QRegularExpression(QStringLiteral("<vrl:[0-9A-F+,-]+>Rom 8:28</vrl>")))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QLatin1String("QV-LINE-CLR"))) << "the design style is never stored";
    EXPECT_FALSE(stored.contains(QLatin1String("<html"), Qt::CaseInsensitive)) << "a fragment stays a fragment";
    EXPECT_TRUE(WaitUntil([&] {
        return FMain->FrameComment()->FrameResourceView1->DocumentReady() &&
               RunInPage(FMain->FrameComment()->FrameResourceView1->Browser(), QStringLiteral("document.body.innerText"))
                   .toString()
                   .contains(QStringLiteral("See Rom 8:28"));
    })) << "the panel shows the saved comment";

    // Opened again: the reference reads as typed, without its tag.
    editor = OpenComment(john316);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(WaitUntil([&] { return PageText(editor->DesignView()).contains(QStringLiteral("See Rom 8:28")); }));
    EXPECT_TRUE(editor->close()) << "nothing changed: no question";
}

/// "Edit this comment" (on a verse without a comment) clicked in the commentary panel's page opens the editor from within the
/// engine's dispatch of that click: the design page must load at once all the same, hold the caret
/// and the keys typed into the window, and Alt+S must save and close while the page has the focus.
TEST_F(EditorForm_, TheCommentLinkOpensAnEditorReadyForTyping)
{
    const int john317 = V(43, 3, 17);
    TFrameCommentView* panel = ShowMyNotes(john317);
    TBrowserView* page = panel->FrameResourceView1->Browser();
    ASSERT_TRUE(WaitUntil([&] { return panel->FrameResourceView1->DocumentReady() && PageText(page).contains(QStringLiteral("Edit this comment")); }));

    QElapsedTimer opening;
    opening.start();
    RunInPage(page, QStringLiteral("document.querySelector('a[href^=\"editc:\"]').click(); true"));
    ASSERT_TRUE(WaitUntil([&] { return Editor() && Editor()->isVisible(); }));
    TEditorForm* editor = Editor();
    TEditorDesignView* view = editor->DesignView();
    ASSERT_TRUE(WaitUntil([&] { return view->IsLoaded(); }));
    EXPECT_LT(opening.elapsed(), view->WaitTimeout()) << "the page waited for the link's dispatch to end";
    ASSERT_TRUE(view->WaitForDesignEditor());

    editor->activateWindow();
    QWidget* input = editor->focusWidget();
    ASSERT_TRUE(input);
    EXPECT_EQ(input, view->focusProxy()) << input->metaObject()->className();
    QTest::keyClicks(input, QStringLiteral("See Rom 8:28"));
    ASSERT_TRUE(WaitUntil([&] { return PageText(view).trimmed() == QStringLiteral("See Rom 8:28"); }))
        << PageText(view).toStdString();
    ASSERT_TRUE(WaitUntil([&] { return editor->ActionSave->isEnabled(); }, 5000));
    SaveScreenshot(*editor, QStringLiteral("editor_typed_after_link"));

    QTest::keyClick(input, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([&] { return !editor->isVisible(); }, 15000)) << "Alt+S saves and closes";
    const QString stored = Stored(john317);
    EXPECT_TRUE(stored.contains(QRegularExpression(QStringLiteral("See <vrl:[0-9A-F+,-]+>Rom 8:28</vrl>")))) << stored.toStdString();
}

TEST_F(EditorForm_, ForcedSaveOfAnUneditedEntryStoresItsWrappedSource)
{
    struct Case
    {
        const char* Name;
        int Verse;
        bool Code;
    };
    // The code-mode case opens through the "editc" link's call.
    const Case cases[] = {{"design mode", V(1, 1, 1), false}, {"code mode", V(1, 1, 1), true}};
    for (const Case& c : cases) {
        const QString before = Stored(c.Verse);
        Properties.EditorRawHTML = c.Code;
        TEditorForm* editor = OpenComment(c.Verse, c.Code);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->CodeMode(), c.Code) << c.Name;
        EXPECT_TRUE(editor->Save()) << c.Name;
        EXPECT_EQ(Stored(c.Verse).toStdString(), Wrapped(PrepareEntryForEditing(before)).toStdString()) << c.Name;
        EXPECT_TRUE(editor->close());
    }
}

TEST_F(EditorForm_, CodeModeAsksFirstAndCarriesTheChanges)
{
    Properties.WarnCodeEdit = true;
    TEditorForm* editor = OpenComment(V(43, 3, 16));
    ASSERT_TRUE(editor);
    TypeAtEnd(editor, QStringLiteral(" typed"));
    {
        // Cancelled: the tab goes back to Design.
        TModalDriver driver;
        driver.Then([](QWidget* w) {
            auto* box = qobject_cast<TFormWarnInfo*>(w);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Switch to Code Editor"));
            box->ButtonCancel()->click();
        });
        QTest::mouseClick(editor->TabSet(), Qt::LeftButton, {}, editor->TabSet()->tabRect(1).center());
        EXPECT_TRUE(driver.AllStepsTaken());
        EXPECT_FALSE(editor->CodeMode());
        EXPECT_EQ(editor->TabSet()->currentIndex(), 0);
        EXPECT_TRUE(Properties.WarnCodeEdit);
    }
    {
        TModalDriver driver;
        driver.Then([](QWidget* w) {
            auto* box = qobject_cast<TFormWarnInfo*>(w);
            ASSERT_TRUE(box);
            box->CheckBoxNoShowAgain()->setChecked(true);
            box->ButtonOK()->click();
        });
        editor->ActionCodeMode->trigger();
        EXPECT_TRUE(driver.AllStepsTaken());
    }
    ASSERT_TRUE(editor->CodeMode());
    EXPECT_FALSE(Properties.WarnCodeEdit);
    EXPECT_TRUE(Properties.EditorRawHTML);
    EXPECT_TRUE(editor->Memo()->toPlainText().contains(kNoteText + QStringLiteral(" typed")));
    EXPECT_TRUE(editor->ActionSave->isEnabled()) << "the change goes along";
    EXPECT_FALSE(editor->ActionBold->isEnabled());
    SaveScreenshot(*editor, QStringLiteral("editor_code_mode"));

    // Back in design mode, no question; an edit of the source shows.
    editor->Memo()->moveCursor(QTextCursor::End);
    editor->Memo()->insertPlainText(QStringLiteral("<p><b>bold line</b></p>"));
    editor->ActionDesignMode->trigger();
    EXPECT_FALSE(editor->CodeMode());
    EXPECT_TRUE(WaitUntil([&] { return PageText(editor->DesignView()).contains(QStringLiteral("bold line")); }));
    // The save command follows the page's state, which the editor polls after the switch.
    EXPECT_TRUE(WaitUntil([&] { return editor->ActionSave->isEnabled(); }));
    TModalDriver driver;
    driver.ThenAnswer(QMessageBox::No);
    EXPECT_TRUE(editor->close());
}

// An entry written on one line (as older entries are) and edited in design mode shows in code mode as
// indented source, blocks on lines of their own. Back in design mode the page shows the same; saved and
// opened again, code mode shows the same source.
TEST_F(EditorForm_, CodeModeShowsIndentedSourceThatRoundTrips)
{
    Properties.WarnCodeEdit = false;
    Properties.EditorRawHTML = true;
    const int verse = V(43, 3, 16);
    TEditorForm* editor = OpenComment(verse);
    ASSERT_TRUE(editor && editor->CodeMode());
    editor->Memo()->selectAll();
    editor->Memo()->insertPlainText(
        QStringLiteral("<p>One</p><ul><li>first</li><li>second "
                       "<b>bold</b></li></ul><table><tr><td>a</td><td>b</td></tr></table>"
                       "<p>Last</p>"));
    editor->ActionDesignMode->trigger();
    ASSERT_FALSE(editor->CodeMode());
    TypeAtEnd(editor, QStringLiteral("X"));
    const QString shown = PageText(editor->DesignView());
    editor->ActionCodeMode->trigger();
    ASSERT_TRUE(editor->CodeMode());
    const QString code = editor->Memo()->toPlainText();
    EXPECT_EQ(code.toStdString(), "<p>One</p>\n"
                                  "<ul>\n"
                                  "  <li>first</li>\n"
                                  "  <li>second <b>bold</b></li>\n"
                                  "</ul>\n"
                                  "<table>\n"
                                  "  <tbody>\n"
                                  "    <tr>\n"
                                  "      <td>a</td>\n"
                                  "      <td>b</td>\n"
                                  "    </tr>\n"
                                  "  </tbody>\n"
                                  "</table>\n"
                                  "<p>LastX</p>");
    SaveScreenshot(*editor, QStringLiteral("editor_code_mode_indented"));

    editor->ActionDesignMode->trigger();
    ASSERT_FALSE(editor->CodeMode());
    EXPECT_TRUE(WaitUntil([&] { return PageText(editor->DesignView()) == shown; }))
        << PageText(editor->DesignView()).toStdString();
    {
        TModalDriver driver; // a message would say why the save failed
        EXPECT_TRUE(editor->Save());
        EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(u'|').toStdString();
    }
    QString crlf = code;
    EXPECT_EQ(Stored(verse).toStdString(),
              Wrapped(crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"))).toStdString());
    EXPECT_TRUE(editor->close());

    Properties.EditorRawHTML = true;
    editor = OpenComment(verse);
    ASSERT_TRUE(editor && editor->CodeMode());
    EXPECT_EQ(editor->Memo()->toPlainText().toStdString(), code.toStdString());
    EXPECT_TRUE(editor->close());
}

// The status bar's key panes: the Insert key switches typing to overwriting in either mode, and
// typing then replaces the character after the caret.
TEST_F(EditorForm_, TheInsertKeySwitchesToOverwritingAndItsPaneSaysSo)
{
    Properties.WarnCodeEdit = false;
    TEditorForm* editor = OpenComment(V(43, 3, 16));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->InsertPane() && editor->CapsPane());
    EXPECT_TRUE(editor->InsertPane()->isVisible());
    EXPECT_EQ(editor->InsertPane()->text(), QStringLiteral("INS"));

    // Design mode: the key goes through the page's input widget.
    TEditorDesignView* view = editor->DesignView();
    ASSERT_TRUE(view->WaitForDesignEditor());
    RunInPage(view, QStringLiteral("(function(){var t=document.body.querySelector('p').firstChild;"
                                   "getSelection().collapse(t,0);return true;})()"));
    QWidget* input = view->focusProxy() ? view->focusProxy() : view;
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Insert);
    EXPECT_EQ(editor->InsertPane()->text(), QStringLiteral("OVR"));
    // The page learns the mode on its own channel, not the keys': typing waits for it, as a user's does.
    ASSERT_TRUE(
        WaitUntil([&] { return RunInPage(view, QStringLiteral("qveditor.overwriting()")).toBool(); }));
    const QImage before = view->grab().toImage();
    QTest::keyClicks(input, QStringLiteral("XY"));
    EXPECT_TRUE(WaitUntil([&] { return PageText(view).startsWith(QStringLiteral("XYnote of my own")); }))
        << PageText(view).toStdString();
    EXPECT_TRUE(WaitUntil([&] { return view->grab().toImage() != before; })) << "the page shows the change";
    SaveScreenshot(*editor, QStringLiteral("editor_overwrite_design"));

    // Code mode keeps the mode; the key switches it back.
    editor->ActionCodeMode->trigger();
    ASSERT_TRUE(editor->CodeMode());
    EXPECT_EQ(editor->InsertPane()->text(), QStringLiteral("OVR"));
    QTextCursor start = editor->Memo()->textCursor();
    start.movePosition(QTextCursor::Start);
    editor->Memo()->setTextCursor(start);
    QTest::keyClicks(editor->Memo(), QStringLiteral("<P>"));
    EXPECT_TRUE(editor->Memo()->toPlainText().startsWith(QStringLiteral("<P>XYnote")))
        << editor->Memo()->toPlainText().toStdString();
    QTest::keyClick(editor->Memo(), Qt::Key_Insert);
    EXPECT_EQ(editor->InsertPane()->text(), QStringLiteral("INS"));
    QTest::keyClicks(editor->Memo(), QStringLiteral("A"));
    EXPECT_TRUE(editor->Memo()->toPlainText().startsWith(QStringLiteral("<P>AXYnote")))
        << editor->Memo()->toPlainText().toStdString();
    TModalDriver driver;
    driver.ThenAnswer(QMessageBox::No);
    EXPECT_TRUE(editor->close());
}

TEST_F(EditorForm_, CloseQueryAnswers)
{
    const int verse = V(43, 3, 16);
    struct Case
    {
        const char* Name;
        QMessageBox::StandardButton Answer;
        bool ViaMainWindow; ///< closing the main window asks the editor first
        bool Closes;
        bool Saved;
    };
    const Case cases[] = {{"Cancel, main window", QMessageBox::Cancel, true, false, false},
                          {"Cancel, Close", QMessageBox::Cancel, false, false, false},
                          {"No, Close", QMessageBox::No, false, true, false},
                          {"Yes, main window", QMessageBox::Yes, true, true, true}};
    for (const Case& c : cases) {
        const QString before = Stored(verse);
        TEditorForm* editor = Editor() && Editor()->isVisible() ? Editor() : OpenComment(verse);
        ASSERT_TRUE(editor);
        TypeAtEnd(editor, QStringLiteral(" more"));
        TModalDriver driver;
        driver.ThenAnswer(c.Answer);
        if (c.ViaMainWindow)
            EXPECT_EQ(FMain->close(), c.Closes) << c.Name;
        else
            editor->ActionCancel->trigger();
        EXPECT_TRUE(driver.AllStepsTaken()) << c.Name;
        EXPECT_EQ(driver.Messages.value(0), QStringLiteral("Do you want to save your changes before closing?"));
        EXPECT_EQ(editor->isVisible(), !c.Closes) << c.Name;
        EXPECT_EQ(Stored(verse) != before, c.Saved) << c.Name;
        if (!c.Closes) {
            EXPECT_TRUE(PageText(editor->DesignView()).contains(QStringLiteral(" more"))) << c.Name;
        }
    }
    EXPECT_FALSE(FMain->isVisible()) << "the main window closed once the editor let it";
}

TEST_F(EditorForm_, SpellingAndVerseTextWorkInThePage)
{
    if (!FindDictionary())
        GTEST_SKIP() << "no en_US dictionary (scripts/setup installs it)";
    const int verse = V(43, 3, 16);
    TEditorForm* editor = OpenComment(verse);
    ASSERT_TRUE(editor);
    TEditorDesignView* view = editor->DesignView();
    TypeAtEnd(editor, QStringLiteral(" Thsi is mine."));
    // Live marks, a second after the last change, in the overlay the serializer leaves out.
    EXPECT_TRUE(WaitUntil(
        [&] {
            return RunInPage(view, QStringLiteral("document.querySelectorAll('[data-orrindel-spell] *').length"))
                       .toInt() > 0;
        },
        10000));

    // F7: the misspelled word, changed in the page.
    {
        TModalDriver driver;
        driver.Then([](QWidget* w) {
            auto* dialog = qobject_cast<TSpellCheckDialog*>(w);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->CurrentWord(), QStringLiteral("Thsi"));
            // Enter takes the word in the box: Change is the default button.
            EXPECT_TRUE(dialog->ChangeButton()->isDefault());
            dialog->ChangeTo()->setText(QStringLiteral("This"));
            QTest::keyClick(dialog->ChangeTo(), Qt::Key_Return);
            EXPECT_NE(dialog->CurrentWord(), QStringLiteral("Thsi"));
            dialog->reject();
        });
        editor->ActionCheckSpelling->trigger();
        EXPECT_TRUE(driver.AllStepsTaken());
    }
    EXPECT_TRUE(WaitUntil([&] { return PageText(view).contains(QStringLiteral("This is mine.")); }));

    // Ctrl+T right after a reference puts the verse's text in its place.
    TypeAtEnd(editor, QStringLiteral(" Ps 23:1"));
    editor->ActionInsertVerseText->trigger();
    EXPECT_TRUE(WaitUntil([&] { return PageText(view).contains(QStringLiteral("The LORD is my shepherd")); }))
        << PageText(view).toStdString();

    ASSERT_TRUE(editor->Save());
    const QString stored = Stored(verse);
    EXPECT_TRUE(stored.contains(QStringLiteral("This is mine."))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("my shepherd; I shall not want."))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QLatin1String("data-orrindel-spell"))) << stored.toStdString();
    EXPECT_TRUE(editor->close());
}

TEST_F(EditorForm_, AFailedSaveKeepsTheWindowAndTheText)
{
    const int verse = V(43, 3, 16);
    const QString before = Stored(verse);
    TEditorForm* editor = OpenComment(verse);
    ASSERT_TRUE(editor);
    TypeAtEnd(editor, QStringLiteral(" unsaved"));
    SetModuleSaveStepHook([](TModuleSaveStep step) {
        if (step == TModuleSaveStep::mssTempWritten)
            throw Exception(QStringLiteral("No space left on device"));
    });
    {
        TModalDriver driver;
        driver.ThenAnswer(QMessageBox::Yes).ThenMessage();
        EXPECT_FALSE(editor->close());
        EXPECT_TRUE(driver.AllStepsTaken());
        EXPECT_EQ(driver.Messages.value(1), QStringLiteral("No space left on device"));
    }
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->Editing());
    EXPECT_TRUE(PageText(editor->DesignView()).contains(QStringLiteral(" unsaved")));
    EXPECT_EQ(Stored(verse), before);

    // The page stops answering: a wait that ran out hands nothing to Save.
    SetModuleSaveStepHook({});
    editor->DesignView()->SetWaitTimeout(500);
    editor->DesignView()->RunScript(QStringLiteral("for (;;) {}"));
    {
        TModalDriver driver;
        driver.ThenMessage();
        EXPECT_FALSE(editor->Save());
        EXPECT_TRUE(driver.AllStepsTaken());
        EXPECT_TRUE(driver.Messages.value(0).contains(QStringLiteral("did not hand over the text in time")));
    }
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(Stored(verse), before);
    TModalDriver driver;
    driver.ThenAnswer(QMessageBox::No);
    EXPECT_TRUE(editor->close());
}

TEST_F(EditorForm_, HostileAndHugeEntriesOpenInert)
{
    TEditorForm* editor = OpenComment(V(1, 1, 2));
    ASSERT_TRUE(editor);
    TEditorDesignView* view = editor->DesignView();
    const QUrl page = view->CurrentPageUrl();
    ASSERT_TRUE(view->WaitForDesignEditor());
    // A refresh or a script, had they been let, would have acted by the time the page drew two more
    // frames after its load.
    EXPECT_TRUE(NextEngineFrames(*view));
    EXPECT_EQ(view->CurrentPageUrl(), page);
    EXPECT_EQ(view->page()->url().scheme(), TBrowserView::kPageScheme);
    EXPECT_NE(RunInPage(view, QStringLiteral("document.documentElement.getAttribute('data-ran')")).toString(),
              QStringLiteral("1"));
    EXPECT_TRUE(PageText(view).contains(QStringLiteral("hostile")));
    TypeAtEnd(editor, QStringLiteral(" ok"));
    ASSERT_TRUE(editor->Save());
    const QString stored = Stored(V(1, 1, 2));
    for (const char* gone : {"<script", "onclick", "javascript:"})
        EXPECT_FALSE(stored.contains(QLatin1String(gone), Qt::CaseInsensitive)) << gone << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("<vrl:12>broken"))) << stored.toStdString();
    EXPECT_TRUE(editor->close());

    // 5 MB of text: opens within the wait, and closes without a question. (Through the editor's
    // services, as a link would: the commentary panel is not shown the entry.)
    // The page may take longer than the editor waits for it: the editor goes on meanwhile.
    QElapsedTimer opening;
    opening.start();
    EditorForm->StartEditor(MyNotes(), V(1, 1, 3) - 1);
    EXPECT_LT(opening.elapsed(), 3 * editor->DesignView()->WaitTimeout());
    ASSERT_TRUE(editor->isVisible());
    EXPECT_TRUE(WaitUntil([&] { return editor->DesignView()->WaitForDesignEditor(); }, 90000));
    EXPECT_GE(PageText(editor->DesignView()).size(), 4 << 20);
    EXPECT_TRUE(editor->close());
}

/// The design page hands back the document it was given: the text written from its tree, loaded
/// again, gives the same tree (entries of the default commentary and the topical book, and the
/// user entry with every tag form).
TEST_F(EditorForm_, ThePageGivesBackTheSameDocumentForRealEntries)
{
    QStringList sources = {PrepareEntryForEditing(kRichEntry)};
    for (TQVDictionaryModule* module : FMain->Dictionaries())
        if (module->ShortTitle() == QLatin1String("Naves"))
            for (int i = 0; i < module->EntryTitles().Count(); i += module->EntryTitles().Count() / 12)
                sources << PrepareEntryForEditing(module->GetEntryText(i));
    for (TQVCommentaryModule* module : FMain->Commentaries())
        if (module->ShortTitle() == QLatin1String("MHCC"))
            for (int verse : {V(1, 1, 1), V(19, 23, 1), V(43, 3, 16), V(45, 8, 28), V(66, 22, 21)})
                if (module->EntryExists(verse - 1))
                    sources << PrepareEntryForEditing(module->GetEntryText(verse - 1));
    ASSERT_GE(sources.size(), 10);

    TEditorDesignView view;
    view.resize(600, 400);
    view.show();
    auto treeOf = [&view](QString source, bool document) {
        ApplyDesignStyle(source, true, true, Properties.CommentaryViewProperties, Properties.BookViewProperties);
        view.LoadSource(ProtectReferenceTags(source));
        EXPECT_TRUE(view.WaitForDesignEditor());
        const std::optional<QJsonArray> tree = view.DocumentTree();
        EXPECT_TRUE(tree.has_value());
        return std::make_pair(tree.value_or(QJsonArray()), document);
    };
    // The written source starts blocks on indented lines: the page reads that white space back as
    // text nodes beside the blocks, where it shows nothing. Beyond white space the document is the
    // same; the page shows the same text; and writing it again gives the same source.
    std::function<QJsonArray(const QJsonArray&)> withoutBlanks = [&withoutBlanks](const QJsonArray& nodes) {
        QJsonArray kept;
        for (const auto& item : nodes) {
            QJsonArray node = item.toArray();
            if (node[0].toInt() == 3) {
                const QString text = node[1].toString().trimmed();
                if (text.isEmpty())
                    continue;
                node[1] = text;
            } else if (node[0].toInt() == 1)
                node[3] = withoutBlanks(node[3].toArray());
            else if (node[0].toInt() == 9)
                node[1] = withoutBlanks(node[1].toArray());
            kept.append(node);
        }
        return kept;
    };
    auto sameDocument = [&withoutBlanks](const QJsonArray& tree) {
        // A Boolean attribute is written out ("nowrap" as nowrap="nowrap"): the same attribute.
        static const QRegularExpression minimised(QStringLiteral("\\[\"([a-z]+)\",\"\"\\]"));
        // The tree as the one element of an array: clang reads QJsonArray{tree} as a copy of it.
        return QString::fromUtf8(
                   QJsonDocument(withoutBlanks(QJsonArray{QJsonValue(tree)})).toJson(QJsonDocument::Compact))
            .replace(minimised, QStringLiteral("[\"\\1\",\"\\1\"]"))
            .toStdString();
    };
    for (const QString& source : sources) {
        SCOPED_TRACE(source.left(200).toStdString());
        const auto [first, document] = treeOf(source, IsDocumentSource(source));
        const QString shown = PageText(&view);
        const QString written = SerializeEditorDocument(first, document);
        const auto [second, unused] = treeOf(written, document);
        EXPECT_EQ(sameDocument(first), sameDocument(second));
        EXPECT_EQ(PageText(&view).toStdString(), shown.toStdString());
        EXPECT_EQ(SerializeEditorDocument(second, document).toStdString(), written.toStdString());
    }
}

} // namespace

TEST_F(EditorForm_, UndoFollowsTypingAndThePollSettlesWhenIdle)
{
    TEditorForm* editor = OpenComment(V(43, 3, 16));
    ASSERT_TRUE(editor);
    TEditorDesignView* view = editor->DesignView();
    EXPECT_FALSE(editor->ActionUndo->isEnabled());
    // The spell checker is built on a worker as the entry opens, before any live pass or F7 asks.
    EXPECT_TRUE(WaitUntil([&] { return editor->Spelling()->Ready(); }, 10000));
    // Real key presses, no command of ours: the page's own undo list fills.
    TypeAtEnd(editor, QStringLiteral(" typed"));
    EXPECT_TRUE(WaitUntil([&] { return editor->ActionUndo->isEnabled(); }, 5000)) << "Undo follows typing";
    EXPECT_FALSE(editor->ActionRedo->isEnabled());
    editor->ActionUndo->trigger();
    EXPECT_TRUE(WaitUntil([&] { return editor->ActionRedo->isEnabled(); }, 5000)) << "Redo follows Undo";
    EXPECT_FALSE(PageText(view).contains(QStringLiteral(" typed")));

    // Nothing happens: the state poll stops, and the next key starts it again.
    EXPECT_TRUE(WaitUntil([&] { return !view->Polling(); }, 10000));
    QTest::keyClicks(view->focusProxy() ? view->focusProxy() : view, QStringLiteral("x"));
    EXPECT_TRUE(view->Polling());
    SetModuleSaveStepHook({});
    TModalDriver driver;
    driver.ThenAnswer(QMessageBox::No);
    EXPECT_TRUE(editor->close());
}

namespace {

/// One Replace run: the text, what is searched and put in, the options, what the text becomes after
/// All on the first match and the count reported.
struct ReplaceCase
{
    const char* Name;
    QString Text;
    QString Find;
    QString Replacement;
    bool MatchCase;
    bool WholeWords;
    QString Expected;
    int Count;
    bool DesignOnly; ///< the text is markup (a match across formatting)
};

const ReplaceCase kReplaceCases[] = {
    {"every match", QStringLiteral("a a a"), QStringLiteral("a"), QStringLiteral("b"), false, false,
     QStringLiteral("b b b"), 3, false},
    {"match case", QStringLiteral("Cat cat CAT"), QStringLiteral("cat"), QStringLiteral("dog"), true, false,
     QStringLiteral("Cat dog CAT"), 1, false},
    {"any case", QStringLiteral("Cat cat CAT"), QStringLiteral("cat"), QStringLiteral("dog"), false, false,
     QStringLiteral("dog dog dog"), 3, false},
    {"whole words", QStringLiteral("cat concat cats cat"), QStringLiteral("cat"), QStringLiteral("dog"), false, true,
     QStringLiteral("dog concat cats dog"), 2, false},
    // Each search goes on after the replaced text: no endless run.
    {"replacement holds the text", QStringLiteral("aa x a"), QStringLiteral("a"), QStringLiteral("aa"), false,
     false, QStringLiteral("aaaa x aa"), 3, false},
    // Blanks around the searched text are dropped; the replacement keeps its own.
    {"blanks", QStringLiteral("one two."), QStringLiteral(" two "), QStringLiteral(" 2 "), false, false,
     QStringLiteral("one  2 ."), 1, false},
    {"markup characters", QStringLiteral("x <b> & y"), QStringLiteral("<b> &"), QStringLiteral("<i>"), false, false,
     QStringLiteral("x <i> y"), 1, false},
};

// A 15 MB entry pasted into the editor was not saved after 300 s (every reference tag was inserted by
// moving the rest of the text, and the panels shown again did the same with every link), and a 50 MB
// one took gigabytes without saving. Saving is linear in the text's size; a text over what an entry
// holds is refused with a message before anything is written (far over it, before the page even
// hands it over), and stays in the editor.
/// One big entry pasted into the design page: whether it is saved, or else the start of the message
/// that refuses it. Each case is a test of its own: the page lays out and hands over tens of
/// megabytes, which takes long on a small machine.
struct TBigEntryCase
{
    const char* Name;
    const char* Script;
    bool Saved;
    const char* Message;
};

void PrintTo(const TBigEntryCase& c, std::ostream* out)
{
    *out << c.Name;
}

class EditorBigEntry_ : public EditorForm_, public ::testing::WithParamInterface<TBigEntryCase>
{
};

TEST_P(EditorBigEntry_, SavedOrRefusedWithAMessage)
{
    const TBigEntryCase& c = GetParam();
    const int verse = V(43, 3, 16);
    const QString before = Stored(verse);
    TEditorForm* editor = OpenComment(verse);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->DesignView()->WaitForDesignEditor());
    editor->DesignView()->SetWaitTimeout(120000);
    RunInPage(editor->DesignView(), QString::fromLatin1(c.Script));
    TypeAtEnd(editor, QStringLiteral(" end"));
    {
        TModalDriver driver;
        if (!c.Saved)
            driver.ThenMessage();
        EXPECT_EQ(editor->Save(), c.Saved);
        EXPECT_TRUE(driver.AllStepsTaken());
        EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(QLatin1Char('\n')).toStdString();
        if (!c.Saved) {
            ASSERT_EQ(driver.Messages.size(), 1);
            EXPECT_TRUE(driver.Messages[0].startsWith(QStringLiteral("This entry is too large to be saved: ") +
                                                      QLatin1String(c.Message)))
                << driver.Messages[0].toStdString();
            EXPECT_TRUE(driver.Messages[0].contains(QStringLiteral("your text stays in the editor")));
        }
    }
    if (c.Saved) {
        const QString stored = Stored(verse);
        EXPECT_GT(stored.size(), 15000000);
        EXPECT_EQ(stored.count(QStringLiteral(">John 3:16</vrl>")), 215000);
        EXPECT_TRUE(stored.right(20).contains(QStringLiteral(" end"))) << stored.right(20).toStdString();
    } else {
        EXPECT_EQ(Stored(verse), before);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(editor->IsModified());
    }
    TModalDriver closing;
    closing.ThenAnswer(QMessageBox::No);
    EXPECT_TRUE(editor->close());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, EditorBigEntry_,
    ::testing::Values(
        // Kept out of the layout: only the length the page reports matters here.
        TBigEntryCase{"CharactersRefusedBeforeTheHandOver",
                      "document.body.innerHTML = '<div style=\"display:none\">' + 'love '.repeat(7000000) + "
                      "'</div>'; true",
                      false, "its text holds"},
        // 18 MB as stored.
        TBigEntryCase{"BytesRefusedAfterTheHandOver",
                      "document.body.innerHTML = '<p>Words of a pasted text, see John 3:16 and more.</p>'"
                      ".repeat(260000); true",
                      false, "its text takes"},
        // 15 MB with 215,000 references.
        TBigEntryCase{"FifteenMegabytesSaved",
                      "document.body.innerHTML = '<p>Words of a pasted text, see John 3:16 and more.</p>'"
                      ".repeat(215000); true",
                      true, nullptr}),
    [](const ::testing::TestParamInfo<TBigEntryCase>& info) { return std::string(info.param.Name); });

} // namespace

// A 15.7 MB text pasted with Ctrl+V into the design page held the page's renderer for over a quarter
// of an hour, and every editor opened after it stayed blank: the next entries went to the same stuck
// renderer, which never loaded them. The page refuses a paste it cannot take in reasonable time, with
// a message that points to the code view, whichever way the paste comes; and a page that stopped
// answering is let go when the editor closes, so the next entry gets a renderer of its own.
TEST_F(EditorForm_, ALongPasteIsRefusedAndAStuckPageIsNotKept)
{
    TEditorForm* editor = OpenComment(V(43, 3, 16));
    ASSERT_TRUE(editor);
    TEditorDesignView* view = editor->DesignView();
    CaretAtEnd(editor);
    const QString line = QStringLiteral("Words of a pasted text, see John 3:16 and more.");
    const int lines = 15700000 / (line.size() + 7) + 1;
    auto* data = new QMimeData;
    data->setHtml((QStringLiteral("<p>") + line + QStringLiteral("</p>")).repeated(lines));
    data->setText((line + QLatin1Char('\n')).repeated(lines));
    QGuiApplication::clipboard()->setMimeData(data);
    QWidget* input = view->focusProxy() ? view->focusProxy() : view;

    struct TWay
    {
        const char* Name;
        std::function<void()> Paste;
    };
    const TWay ways[] = {
        {"Ctrl+V in the page", [&] { input->setFocus(); QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier); }},
        {"Paste of the menu", [&] { editor->ActionPaste->trigger(); }},
        {"Paste as Plain Text of the menu", [&] { editor->ActionPasteAsPlainText->trigger(); }},
    };
    for (const TWay& way : ways) {
        SCOPED_TRACE(way.Name);
        TModalDriver driver;
        driver.ThenMessage();
        way.Paste();
        ASSERT_TRUE(WaitUntil([&] { return driver.AllStepsTaken(); }, 30000)) << "no message";
        ASSERT_EQ(driver.Messages.size(), 1);
        EXPECT_TRUE(driver.Messages[0].startsWith(
            QStringLiteral("This text is too long to be pasted into the design view: it holds ")))
            << driver.Messages[0].toStdString();
        EXPECT_TRUE(driver.Messages[0].contains(QStringLiteral("Paste it in the code view")));
        ASSERT_TRUE(view->RefreshStatesNow()) << "the page answers";
        EXPECT_FALSE(view->Modified());
        EXPECT_EQ(PageText(view).trimmed(), kNoteText);
    }
    SaveScreenshot(*editor, QStringLiteral("editor_long_paste_refused"));

    // A page that stops answering (a script that never ends stands for any such command).
    const qint64 stuck = view->page()->renderProcessPid();
    view->SetWaitTimeout(3000);
    view->RunScript(QStringLiteral("for (;;) {}"));
    {
        TModalDriver closing;
        closing.ThenAnswer(QMessageBox::No); // the page could not tell whether it holds changes
        EXPECT_TRUE(editor->close());
        EXPECT_TRUE(closing.AllStepsTaken());
    }
    view->SetWaitTimeout(10000);
    EXPECT_TRUE(WaitUntil([&] { return ::kill(pid_t(stuck), 0) != 0; }, 10000)) << "the stuck renderer runs on";

    const int john316 = V(43, 3, 16);
    editor = OpenComment(john316);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(view->WaitForDesignEditor());
    EXPECT_TRUE(PageText(view).contains(kNoteText)) << "the next editor is blank";
    TypeAtEnd(editor, QStringLiteral("Typed after the stuck page"));
    EXPECT_NE(view->page()->renderProcessPid(), stuck);
    EXPECT_TRUE(editor->Save());
    EXPECT_TRUE(Stored(john316).contains(QStringLiteral("Typed after the stuck page"))) << Stored(john316).toStdString();
    EXPECT_TRUE(editor->close());
}

// A 15 MB note saved from the code view: the commentary panel went on showing "No MyN text for this
// verse", and after another verse and back it showed that verse's note under the long note's
// reference, for as long as the long page took to load. After a save the panel shows the saved
// entry; while a long page loads, a cover stands over the page before it, and at no turn does the
// panel call ready a page of another verse.
TEST_F(EditorForm_, TheCommentaryPanelShowsABigEntrySavedFromTheCodeView)
{
    Properties.WarnCodeEdit = false;
    Properties.EditorRawHTML = true;
    const int john316 = V(43, 3, 16), john318 = V(43, 3, 18);
    TFrameCommentView* panel = ShowMyNotes(john318);
    TFrameResourceView* frame = panel->FrameResourceView1;
    TBrowserView* page = frame->Browser();
    TEditorForm* editor = OpenComment(john318);
    ASSERT_TRUE(editor && editor->CodeMode());
    // Over a million characters as stored, with 20,000 references: a page long enough to be covered
    // while it loads (the cover does not depend on how long beyond that; bigger pages only load longer).
    editor->Memo()->setPlainText(
        QStringLiteral("<p>Words of a pasted text, see John 3:16 and more.</p>").repeated(20000) +
        QStringLiteral("<p>The end of the long note.</p>"));
    {
        TModalDriver driver; // a message would fail the save
        ASSERT_TRUE(editor->Save()) << driver.Messages.join(QLatin1Char('\n')).toStdString();
    }
    ASSERT_GE(Stored(john318).size(), TFrameResourceView::kLongPageLength);
    EXPECT_TRUE(frame->PageCovered()) << "the panel's page before the save shows while the saved one loads";
    EXPECT_TRUE(editor->close());

    // What the panel shows whenever it says it is ready: 1 the long note, 2 John 3:16's, 0 another.
    const auto shown = [&] {
        return RunInPage(page, QStringLiteral("(function(){var t=document.body?document.body.textContent:'';"
                                              "return t.indexOf('The end of the long note.')>=0?1:"
                                              "t.indexOf('%1')>=0?2:0;})()")
                                   .arg(kNoteText))
            .toInt();
    };
    // While the long page loads, a cover stands over the page before it.
    const auto waitFor = [&](int wanted) {
        int wrong = -1;
        const bool done = WaitUntil(
            [&] {
                if (wanted == 1 && !frame->Loaded() && !frame->PageCovered())
                    wrong = -2;
                if (!frame->DocumentReady())
                    return false;
                const int now = shown();
                if (now != wanted)
                    wrong = now;
                return now == wanted;
            },
            300000);
        EXPECT_NE(wrong, -2) << "the page before the long one showed while it loaded";
        return done && wrong == -1;
    };
    EXPECT_TRUE(waitFor(1)) << "after the save";
    EXPECT_EQ(panel->Entry(), john318 - 1);
    SaveScreenshot(*panel, QStringLiteral("commentary_long_note_saved"));

    // To John 3:16 and back: John 3:16's page goes under the cover as the long note is asked for
    // again (its load is the one above once more).
    panel->LoadEntryTextByVerse(john316 - 1);
    EXPECT_TRUE(waitFor(2));
    panel->LoadEntryTextByVerse(john318 - 1);
    EXPECT_TRUE(frame->PageCovered()) << "John 3:16's note shows under John 3:18";
    EXPECT_EQ(panel->vComboEdit->EditText(), QStringLiteral("John 3:18"));
}

class EditorFindReplace_ : public EditorForm_, public ::testing::WithParamInterface<bool>
{
protected:
    /// The editor on John 3:16 showing `text` (design: as the page's text) in the mode of the test.
    TEditorForm* OpenWith(const QString& text, bool html = false)
    {
        TEditorForm* editor = OpenComment(V(43, 3, 16));
        if (!editor)
            return nullptr;
        if (GetParam()) {
            Properties.WarnCodeEdit = false;
            editor->SwitchEditMode(1);
            editor->Memo()->setPlainText(text);
            QTextCursor start = editor->Memo()->textCursor();
            start.movePosition(QTextCursor::Start);
            editor->Memo()->setTextCursor(start);
        }
        else {
            EXPECT_TRUE(editor->DesignView()->WaitForDesignEditor());
            RunInPage(editor->DesignView(),
                      QStringLiteral("(function(){document.body[%1]=%2;getSelection().collapse(document.body,0);"
                                     "return true;})()")
                          .arg(html ? QStringLiteral("'innerHTML'") : QStringLiteral("'textContent'"),
                               QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
                                   .mid(1)
                                   .chopped(1)));
        }
        return editor;
    }
    QString Text(TEditorForm* editor)
    {
        // The page keeps typed blanks at the ends of a text as no-break spaces.
        return GetParam() ? editor->Memo()->toPlainText()
                          : PageText(editor->DesignView()).replace(QChar(0xA0), QLatin1Char(' ')).trimmed();
    }
    /// Steps that fill the Replace dialog and press its action button.
    static TModalDriver::TStep FillDialog(const QString& find, const QString& replacement, bool matchCase,
                                          bool wholeWords)
    {
        return [=](QWidget* w) {
            auto* dialog = qobject_cast<TFormFindReplaceDlg*>(w);
            ASSERT_TRUE(dialog) << w->metaObject()->className();
            dialog->LabeledEditFind->setText(find);
            dialog->LabeledEditReplace->setText(replacement);
            dialog->CheckBoxCase->setChecked(matchCase);
            dialog->CheckBoxWholeWords->setChecked(wholeWords);
            Press(dialog->ButtonAction);
        };
    }
    /// Clicks `button` once the driver's step has returned (the driver answers no window opened from
    /// within its own step).
    static void Press(QPushButton* button)
    {
        QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
    }
    void CloseUnsaved(TEditorForm* editor)
    {
        TModalDriver driver;
        driver.ThenAnswer(QMessageBox::No);
        EXPECT_TRUE(editor->close());
    }
};

TEST_P(EditorFindReplace_, ReplaceAllFollowsCaseWholeWordsAndGoesOnlyForward)
{
    for (const ReplaceCase& c : kReplaceCases) {
        if (c.DesignOnly && GetParam())
            continue;
        SCOPED_TRACE(c.Name);
        TEditorForm* editor = OpenWith(c.Text);
        ASSERT_TRUE(editor);
        {
            TModalDriver driver;
            driver.Then(FillDialog(c.Find, c.Replacement, c.MatchCase, c.WholeWords))
                .ThenAnswer(QMessageBox::YesToAll)
                .ThenMessage();
            editor->ActionReplace->trigger();
            EXPECT_TRUE(WaitUntil([&] { return driver.AllStepsTaken(); }, 15000));
            EXPECT_EQ(driver.Messages.value(1), QStringLiteral("Replaced %1 occurrence(s).").arg(c.Count));
        }
        EXPECT_EQ(Text(editor), c.Expected);
        if (c.Count == 3 && c.Expected == QStringLiteral("b b b")) {
            // Replacements are edits of the control: Undo takes them back.
            EXPECT_TRUE(WaitUntil([&] {
                editor->ActionUndo->trigger();
                return Text(editor) != c.Expected;
            }, 5000));
            SaveScreenshot(*editor, GetParam() ? QStringLiteral("editor_replace_code") : QStringLiteral("editor_replace_design"));
        }
        CloseUnsaved(editor);
    }
}

TEST_P(EditorFindReplace_, TheReplaceQuestionAndTheFindMessages)
{
    struct Case
    {
        const char* Name;
        QList<QMessageBox::StandardButton> Answers;
        QString Expected;
        QString LastMessage; ///< empty: no message after the answers
    };
    const Case cases[] = {
        {"No on every match", {QMessageBox::No, QMessageBox::No, QMessageBox::No}, QStringLiteral("a a a"),
         QStringLiteral("No more matches for:\na")},
        {"Cancel at once", {QMessageBox::Cancel}, QStringLiteral("a a a"), QString()},
        {"Yes, No, then All", {QMessageBox::Yes, QMessageBox::No, QMessageBox::YesToAll}, QStringLiteral("b a b"),
         QStringLiteral("Replaced 1 occurrence(s).")},
        {"Yes to the end", {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes}, QStringLiteral("b b b"),
         QStringLiteral("No more matches for:\na")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditorForm* editor = OpenWith(QStringLiteral("a a a"));
        ASSERT_TRUE(editor);
        {
            TModalDriver driver;
            driver.Then(FillDialog(QStringLiteral("a"), QStringLiteral("b"), false, false));
            for (QMessageBox::StandardButton answer : c.Answers)
                driver.ThenAnswer(answer);
            if (!c.LastMessage.isEmpty())
                driver.ThenMessage();
            // The command's run ends with Done: a further window would have shown before it.
            QSignalSpy done(editor->FindReplace(), &TEditorFindReplace::Done);
            editor->ActionReplace->trigger();
            EXPECT_TRUE(WaitUntil([&] { return done.count() > 0; }, 15000));
            EXPECT_TRUE(driver.AllStepsTaken());
            EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(u',').toStdString();
            EXPECT_EQ(driver.Messages.size(), c.Answers.size() + (c.LastMessage.isEmpty() ? 0 : 1));
            if (!c.LastMessage.isEmpty()) {
                EXPECT_EQ(driver.Messages.value(driver.Messages.size() - 1), c.LastMessage);
            }
        }
        EXPECT_EQ(Text(editor), c.Expected);
        CloseUnsaved(editor);
    }

    // Find: nothing found keeps the dialog with the message; found selects the match; Find Again goes
    // on and, in the end, round to the first match once.
    TEditorForm* editor = OpenWith(QStringLiteral("one two one"));
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->ActionFindAgain->isEnabled());
    auto selectionStart = [&] {
        if (GetParam())
            return editor->Memo()->textCursor().selectionStart();
        return RunInPage(editor->DesignView(),
                         QStringLiteral(
                             "(function(){var r=getSelection().getRangeAt(0);var p=document.createRange();"
                             "p.setStart(document.body,0);p.setEnd(r.startContainer,r.startOffset);"
                             "return p.toString().length;})()"))
            .toInt();
    };
    // A search that finds nothing leaves the caret where the user had it.
    if (GetParam()) {
        QTextCursor caret = editor->Memo()->textCursor();
        caret.setPosition(5);
        editor->Memo()->setTextCursor(caret);
    } else {
        RunInPage(editor->DesignView(),
                  QStringLiteral(
                      "(function(){getSelection().collapse(document.body.firstChild,5);return true;})()"));
    }
    ASSERT_EQ(selectionStart(), 5);
    {
        TModalDriver driver;
        driver
            .Then([](QWidget* w) {
                auto* dialog = qobject_cast<TFormFindReplaceDlg*>(w);
                ASSERT_TRUE(dialog);
                dialog->LabeledEditFind->setText(QStringLiteral("three"));
                Press(dialog->ButtonAction);
            })
            .ThenMessage()
            .Then([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        editor->ActionFind->trigger();
        EXPECT_TRUE(WaitUntil([&] { return driver.AllStepsTaken(); }, 15000));
    }
    EXPECT_EQ(selectionStart(), 5);
    {
        TModalDriver driver;
        driver
            .Then([](QWidget* w) {
                auto* dialog = qobject_cast<TFormFindReplaceDlg*>(w);
                ASSERT_TRUE(dialog);
                EXPECT_FALSE(dialog->LabeledEditReplace->isVisible());
                dialog->LabeledEditFind->setText(QStringLiteral("three"));
                Press(dialog->ButtonAction);
            })
            .ThenMessage()
            .Then([](QWidget* w) {
                auto* dialog = qobject_cast<TFormFindReplaceDlg*>(w);
                ASSERT_TRUE(dialog) << "the dialog stays for another text";
                SaveScreenshot(*dialog, QStringLiteral("editor_find_dialog"));
                dialog->LabeledEditFind->setText(QStringLiteral(" one "));
                Press(dialog->ButtonAction);
            });
        QSignalSpy done(editor->FindReplace(), &TEditorFindReplace::Done);
        editor->ActionFind->trigger();
        EXPECT_TRUE(WaitUntil([&] { return done.count() > 0; }, 15000));
        EXPECT_TRUE(driver.AllStepsTaken());
        EXPECT_EQ(driver.Messages.value(0), QStringLiteral("Text not found:\nthree"));
        EXPECT_TRUE(driver.Unexpected.isEmpty());
    }
    EXPECT_EQ(editor->FindReplace()->TextToFind(), QStringLiteral("one"));
    EXPECT_TRUE(WaitUntil([&] { return selectionStart() == 0; }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return editor->ActionFindAgain->isEnabled(); }, 5000));
    editor->ActionFindAgain->trigger();
    EXPECT_TRUE(WaitUntil([&] { return selectionStart() == 8; }, 5000));
    editor->ActionFindAgain->trigger();
    EXPECT_TRUE(WaitUntil([&] { return selectionStart() == 0; }, 5000)) << "round once";
    CloseUnsaved(editor);
}

TEST_P(EditorFindReplace_, AMatchAcrossFormattingInDesignMode)
{
    if (GetParam())
        GTEST_SKIP() << "design mode only";
    TEditorForm* editor = OpenWith(QStringLiteral("<p>he<b>ll</b>o world &lt;hello&gt;</p>"), true);
    ASSERT_TRUE(editor);
    {
        TModalDriver driver;
        driver.Then(FillDialog(QStringLiteral("hello"), QStringLiteral("bye & <b>"), false, true))
            .ThenAnswer(QMessageBox::YesToAll)
            .ThenMessage();
        editor->ActionReplace->trigger();
        EXPECT_TRUE(WaitUntil([&] { return driver.AllStepsTaken(); }, 15000));
        EXPECT_EQ(driver.Messages.value(1), QStringLiteral("Replaced 2 occurrence(s)."));
    }
    EXPECT_EQ(Text(editor), QStringLiteral("bye & <b> world <bye & <b>>"));
    CloseUnsaved(editor);
}

TEST_P(EditorFindReplace_, ReplaceAllIsOneEditThatOneUndoTakesBack)
{
    // Matches in several paragraphs, a list (whole words at the start of an item, after another
    // block's last word), bold text and across an italic start.
    const QString html = QStringLiteral("<p>one <b>Selah</b> two</p><ul><li>Selah three</li><li>four selah</li></ul>"
                                        "<p><i>Se</i>lah end, Selahs</p>");
    TEditorForm* editor = OpenWith(
        GetParam() ? QStringLiteral("one Selah two\nSelah three\nfour selah\nSelah end, Selahs") : html,
        true);
    ASSERT_TRUE(editor);
    const QString before = Text(editor);
    {
        TModalDriver driver;
        driver.Then(FillDialog(QStringLiteral("selah"), QStringLiteral("Pause"), false, true))
            .ThenAnswer(QMessageBox::YesToAll)
            .ThenMessage();
        editor->ActionReplace->trigger();
        EXPECT_TRUE(WaitUntil([&] { return driver.AllStepsTaken(); }, 15000));
        EXPECT_EQ(driver.Messages.value(1).toStdString(), "Replaced 4 occurrence(s).");
    }
    if (!GetParam()) {
        const QString markup = QStringLiteral("document.body.innerHTML");
        EXPECT_EQ(RunInPage(editor->DesignView(), markup).toString().toStdString(),
                  "<p>one <b>Pause</b> two</p><ul><li>Pause three</li><li>four "
                  "Pause</li></ul><p><i>Pause</i> end, Selahs</p>");
    }
    // Ctrl+Z, as the user undoes: every replacement goes back at once, and the caret stands at the first
    // match with nothing selected (a selection would be typed over by the next key).
    QWidget* input = GetParam() ? static_cast<QWidget*>(editor->Memo())
                                : (editor->DesignView()->focusProxy() ? editor->DesignView()->focusProxy()
                                                                      : editor->DesignView());
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(WaitUntil([&] { return Text(editor) == before; }, 5000)) << Text(editor).toStdString();
    auto caret = [&] {
        if (GetParam()) {
            const QTextCursor cursor = editor->Memo()->textCursor();
            return QPair<int, bool>(cursor.position(), !cursor.hasSelection());
        }
        const QVariantList answer =
            RunInPage(
                editor->DesignView(),
                QStringLiteral("(function(){var s=getSelection(),r=s.getRangeAt(0),p=document.createRange();"
                               "p.setStart(document.body,0);p.setEnd(r.startContainer,r.startOffset);"
                               "return [p.toString().length,s.isCollapsed];})()"))
                .toList();
        return QPair<int, bool>(answer.value(0).toInt(), answer.value(1).toBool());
    };
    // (The memo's own undo leaves the caret after the restored word, the page's before it.)
    EXPECT_TRUE(WaitUntil([&] { return caret() == qMakePair(GetParam() ? 9 : 4, true); }, 5000))
        << caret().first << (caret().second ? " collapsed" : " selected");
    SaveScreenshot(*editor, GetParam() ? QStringLiteral("editor_replace_undo_code")
                                       : QStringLiteral("editor_replace_undo_design"));
    CloseUnsaved(editor);
}

INSTANTIATE_TEST_SUITE_P(Modes, EditorFindReplace_, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Code") : std::string("Design");
                         });

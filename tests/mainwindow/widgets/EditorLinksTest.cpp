// The editor's link commands over the real main window, reached from the editor's Insert menu: each
// dialog filled as a user would and the element that arrives in the entry, escaped in design mode and
// as typed in code mode; the search dialog's Test runs the link through the main window.

#include "EditorFormFixture.h"

#include "editor/widgets/EditorLinks.h"
#include "editor/widgets/EntryLinkSelection.h"
#include "editor/widgets/InsertVerseRefs.h"
#include "editor/widgets/ModuleSearchLink.h"

#include "panels/widgets/VerseListView.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

namespace {

// Drives the editor's link dialogs by queueing a step on a TModalDriver, triggering the menu
// action, and waiting until the driver has run the step. The step fills the dialog and closes it;
// the outcome is then read back from the design page, the code memo, the stored entry or the verse
// list panel. The first test keeps one editor open for all its cases, so the inserted links pile
// up and the order of the cases matters. The other two tests each open their own editor and close
// it at the end.
class EditorLinks_ : public EditorForm_
{
protected:
    /// The editor's Insert menu item of `action`, as the user picks it.
    static void PickFromInsertMenu(TEditorForm* editor, QAction* action)
    {
        // Stays null when no top-level menu has exactly this text, mnemonic "&" included. A failed
        // assertion returns from this helper only, so the caller carries on to its own wait for
        // the driver.
        QMenu* insert = nullptr;
        for (QAction* item : editor->menuBar()->actions())
            if (item->text() == QLatin1String("&Insert"))
                insert = item->menu();
        ASSERT_TRUE(insert);
        ASSERT_TRUE(insert->actions().contains(action)) << action->text().toStdString();
        ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
        action->trigger();
    }
    /// Selects the item of `combo` whose text starts with `start` as a user's choice would.
    static void Choose(QComboBox* combo, const QString& start, QString* chosen = nullptr)
    {
        // The loop stops at the first match, so an earlier item wins when several share the
        // prefix. Callers pass "Naves (" with the bracket so that a longer module name with the
        // same beginning does not match.
        int index = -1;
        for (int i = 0; i < combo->count() && index < 0; ++i)
            if (combo->itemText(i).startsWith(start))
                index = i;
        ASSERT_GE(index, 0) << start.toStdString();
        combo->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand to reach slots connected to that signal.
        Q_EMIT combo->activated(index);
        if (chosen)
            *chosen = combo->itemText(index);
    }
    /// The links of the design page: "href|text" a line.
    static QString PageLinks(TEditorForm* editor)
    {
        // getAttribute returns the address as written, where the href property would give a
        // resolved one. textContent drops real tags and decodes entities, so an anchor that went
        // in as markup instead of escaped text would no longer match.
        return RunInPage(editor->DesignView(),
                         QStringLiteral("Array.from(document.querySelectorAll('a')).map(function(a){"
                                        "return a.getAttribute('href') + '|' + a.textContent;}).join('\\n')"))
            .toString();
    }
};

/// One link command: the menu item, how the user fills its dialog, and the link that arrives.
struct LinkCase
{
    const char* Name;
    // A pointer to member, because the table is built before the editor is opened; the loop binds
    // it with editor->*c.Action.
    QAction* TEditorForm::*Action;
    std::function<void(QWidget*)> Fill;
    QString Expected; ///< "href|text"; "%1" stands for the entry chosen
};

// Runs the table in order in one entry, comparing the page's whole link list after each insertion,
// then adds verse references and checks the saved text.
TEST_F(EditorLinks_, EachLinkCommandInsertsItsLinkInDesignMode)
{
    const QString hostile = QStringLiteral("Tom & \"Jerry\" <b>bold</b>");
    QString chosen; // a verse of the commentary: its title is written as in "John 3:16"
    const LinkCase cases[] = {
        {"entry of a book", &TEditorForm::ActionInsertEntryLink,
         [&](QWidget* w) {
             auto* d = qobject_cast<TFormEntryLinkSelection*>(w);
             ASSERT_TRUE(d);
             EXPECT_TRUE(d->GroupBoxModule->isEnabled());
             Choose(d->ComboBoxBook, QStringLiteral("Naves ("));
             Choose(d->ComboBoxEntry, QStringLiteral("AARON"));
             d->EditAnchorText->setText(hostile);
             SaveScreenshot(*d, QStringLiteral("editor_entry_link_dialog"));
             d->ButtonOK->click();
         },
         QStringLiteral("orrindel://book+Naves/AARON|") + hostile},
        {"entry of a commentary", &TEditorForm::ActionInsertEntryLink,
         [&](QWidget* w) {
             auto* d = qobject_cast<TFormEntryLinkSelection*>(w);
             ASSERT_TRUE(d);
             // Picking from the commentary list is expected to check its radio button too, with no
             // separate click.
             Choose(d->ComboBoxCmty, QStringLiteral("MHCC ("));
             EXPECT_TRUE(d->RadioButtonCmty->isChecked());
             Choose(d->ComboBoxEntry, QStringLiteral("John 3:"), &chosen);
             // Makes sure the entry has both characters that the link form replaces; without them
             // the conversion below would go untested.
             EXPECT_TRUE(chosen.contains(QLatin1Char(' ')) && chosen.contains(QLatin1Char(':')));
             // An empty anchor leaves the text to the editor: here the module name, a colon and
             // the entry, in later cases the entry's title or the search words.
             d->EditAnchorText->clear();
             d->ButtonOK->click();
         },
         QStringLiteral("orrindel://cmty+MHCC/%1|MHCC: %1")},
        // After another module, the soft link lists the edited module's entries.
        {"entry of this module", &TEditorForm::ActionInsertSoftEntryLink,
         [&](QWidget* w) {
             auto* d = qobject_cast<TFormEntryLinkSelection*>(w);
             ASSERT_TRUE(d);
             // The module choice is locked for this command, and the expected link accordingly has
             // "cmty/" with no module name.
             EXPECT_FALSE(d->GroupBoxModule->isEnabled());
             EXPECT_EQ(d->ComboBoxEntry->itemText(0), QStringLiteral("Gen 1:1"));
             Choose(d->ComboBoxEntry, QStringLiteral("Gen 1:2"));
             d->EditAnchorText->clear();
             d->ButtonOK->click();
         },
         QStringLiteral("orrindel://cmty/Gen1.2|Cmt. on Gen 1:2")},
        {"Bible search over a range", &TEditorForm::ActionInsertBibleSearchLink,
         [&](QWidget* w) {
             auto* d = qobject_cast<TFormModuleSearchLink*>(w);
             ASSERT_TRUE(d);
             EXPECT_TRUE(d->GroupBoxRange->isVisible());
             EXPECT_FALSE(d->ButtonOK->isEnabled());
             Choose(d->ComboBoxModule, QStringLiteral("KJV ("));
             d->EditSearchExpression->setText(QStringLiteral("love"));
             // The range is expected in lower case within the link: "Gen-Mal" becomes
             // "[r=gen-mal]".
             d->EditSearchRange->setText(QStringLiteral("Gen-Mal"));
             d->EditAnchorText->clear();
             EXPECT_TRUE(d->ButtonOK->isEnabled());
             SaveScreenshot(*d, QStringLiteral("editor_search_link_dialog"));
             d->ButtonOK->click();
         },
         QStringLiteral("orrindel://search+KJV[r=gen-mal]/love|love")},
        {"book search", &TEditorForm::ActionInsertBookSearchLink,
         [&](QWidget* w) {
             auto* d = qobject_cast<TFormModuleSearchLink*>(w);
             ASSERT_TRUE(d);
             EXPECT_FALSE(d->GroupBoxRange->isVisible());
             Choose(d->ComboBoxModule, QStringLiteral("Naves ("));
             d->EditSearchExpression->setText(QStringLiteral("faith"));
             // Looks like a tag on purpose: inserted unescaped, it would vanish from the link's
             // text content.
             d->EditAnchorText->setText(QStringLiteral("<faith>"));
             d->ButtonOK->click();
         },
         QStringLiteral("orrindel://search+Naves/faith|<faith>")},
        {"commentary search", &TEditorForm::ActionInsertCommentarySearchLink,
         [&](QWidget* w) {
             auto* d = qobject_cast<TFormModuleSearchLink*>(w);
             ASSERT_TRUE(d);
             Choose(d->ComboBoxModule, QStringLiteral("MHCC ("));
             d->EditSearchExpression->setText(QStringLiteral("grace"));
             d->EditAnchorText->clear();
             d->ButtonOK->click();
         },
         QStringLiteral("orrindel://search+MHCC/grace|grace")},
    };
    TEditorForm* editor = OpenComment(V(43, 3, 16));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->ActionInsertSoftEntryLink->text(), QStringLiteral("Link to Entry in this Module (MyN)..."));
    QStringList expected;
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Puts each new link after the earlier ones, so that page order equals the order of the
        // expected list.
        CaretAtEnd(editor);
        {
            // Set up before the action is triggered, since the step has to be waiting when the
            // modal dialog opens. The block ends this driver before the next case makes its own.
            TModalDriver driver;
            driver.Then(c.Fill);
            PickFromInsertMenu(editor, editor->*c.Action);
            ASSERT_TRUE(WaitUntil([&] { return driver.AllStepsTaken(); }, 20000));
            EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(QLatin1Char(',')).toStdString();
        }
        // The link writes the verse without blanks and with "." before the verse; the anchor as shown.
        QString link = chosen;
        link.remove(QLatin1Char(' ')).replace(QLatin1Char(':'), QLatin1Char('.'));
        const int bar = int(c.Expected.indexOf(QLatin1Char('|')));
        // The part before the bar takes the compact form and the part from the bar onward takes
        // the title as shown, so the two halves are replaced separately.
        expected << QString(c.Expected.left(bar)).replace(QStringLiteral("%1"), link) +
                        QString(c.Expected.mid(bar)).replace(QStringLiteral("%1"), chosen);
        // Comparing the full list also catches a link inserted twice or an earlier one changed by
        // a later command.
        EXPECT_TRUE(WaitUntil([&] { return PageLinks(editor) == expected.join(QLatin1Char('\n')); }, 20000))
            << PageLinks(editor).toStdString();
    }

    // The verse references go in as plain text, tagged with "#".
    CaretAtEnd(editor);
    {
        TModalDriver driver;
        driver.Then([](QWidget* w) {
            auto* d = qobject_cast<TFormInsertVerseRefs*>(w);
            ASSERT_TRUE(d);
            // Unrecognized text must keep OK disabled; the valid reference after it has to refresh
            // the preview in the same dialog.
            d->EditRefs->setText(QStringLiteral("nothing"));
            EXPECT_EQ(d->LabelPreview->text(), QStringLiteral("No verses recognized or incomplete reference."));
            EXPECT_FALSE(d->ButtonOK->isEnabled());
            d->EditRefs->setText(QStringLiteral("genesis 1:1,31"));
            EXPECT_EQ(d->LabelPreview->text(), QStringLiteral("Genesis 1:1,31"));
            SaveScreenshot(*d, QStringLiteral("editor_verse_refs_dialog"));
            d->ButtonOK->click();
        });
        PickFromInsertMenu(editor, editor->ActionInsertVerseRefs);
        ASSERT_TRUE(WaitUntil([&] { return driver.AllStepsTaken(); }, 20000));
    }
    // The page gets the short book name, "Gen 1:1,31", although the preview spells out "Genesis".
    EXPECT_TRUE(WaitUntil([&] { return PageText(editor->DesignView()).contains(QStringLiteral("#Gen 1:1,31#")); },
                          20000));
    SaveScreenshot(*editor, QStringLiteral("editor_links_inserted"));

    // Saved, the links are the entry's; the escaped anchor comes back as the user typed it.
    ASSERT_TRUE(editor->Save());
    const QString stored = Stored(V(43, 3, 16));
    // This check ends at the closing quote and the next begins at ">", so further attributes on
    // the link would not fail them. Quotes in the anchor stay literal in the stored text, while
    // "&", "<" and ">" become entities.
    EXPECT_TRUE(stored.contains(QStringLiteral("<a href=\"orrindel://book+Naves/AARON\"")));
    EXPECT_TRUE(stored.contains(QStringLiteral(">Tom &amp; \"Jerry\" &lt;b&gt;bold&lt;/b&gt;</a>"))) << stored.toStdString();
    editor->close();
}

// Cancels one dialog and accepts another in the same memo, so the first check must come before any
// link is inserted.
TEST_F(EditorLinks_, CodeModeTakesTheElementAsTypedAndCancelInsertsNothing)
{
    Properties.WarnCodeEdit = false;
    TEditorForm* editor = OpenComment(V(43, 3, 16));
    ASSERT_TRUE(editor);
    editor->SwitchEditMode(1);
    ASSERT_TRUE(editor->CodeMode());
    QPlainTextEdit* memo = editor->Memo();
    memo->moveCursor(QTextCursor::End);
    {
        TModalDriver driver;
        driver.Then([](QWidget* w) {
            auto* d = qobject_cast<TFormModuleSearchLink*>(w);
            ASSERT_TRUE(d);
            d->reject();
        });
        PickFromInsertMenu(editor, editor->ActionInsertBibleSearchLink);
        ASSERT_TRUE(WaitUntil([&] { return driver.AllStepsTaken(); }, 20000));
    }
    // An absence cannot be waited for, so pending work gets its chance to run before the memo is
    // checked.
    Settle();
    EXPECT_FALSE(memo->toPlainText().contains(QStringLiteral("<a ")));
    {
        TModalDriver driver;
        driver.Then([](QWidget* w) {
            auto* d = qobject_cast<TFormEntryLinkSelection*>(w);
            ASSERT_TRUE(d);
            Choose(d->ComboBoxBook, QStringLiteral("Naves ("));
            Choose(d->ComboBoxEntry, QStringLiteral("AARON"));
            d->EditAnchorText->setText(QStringLiteral("<b>Aaron</b> & sons"));
            d->ButtonOK->click();
        });
        PickFromInsertMenu(editor, editor->ActionInsertEntryLink);
        ASSERT_TRUE(WaitUntil([&] { return driver.AllStepsTaken(); }, 20000));
    }
    // Unlike design mode, the tags and the bare "&" of the anchor must arrive unescaped.
    EXPECT_TRUE(WaitUntil(
        [&] {
            return memo->toPlainText().contains(
                QStringLiteral("<a href=\"orrindel://book+Naves/AARON\"><b>Aaron</b> & sons</a>"));
        },
        20000))
        << memo->toPlainText().toStdString();
    TModalDriver driver;
    // The entry is left unsaved, so the answer is queued before close() and the driver lives until
    // the test ends.
    driver.ThenAnswer(QMessageBox::No);
    editor->close();
}

// Presses Test while the dialog is still open, then rejects it, so the results come from the Test
// button and not from an inserted link.
TEST_F(EditorLinks_, TheSearchDialogsTestRunsTheLinkThroughTheMainWindow)
{
    TEditorForm* editor = OpenComment(V(43, 3, 16));
    ASSERT_TRUE(editor);
    {
        TModalDriver driver;
        driver.Then([&](QWidget* w) {
            auto* d = qobject_cast<TFormModuleSearchLink*>(w);
            ASSERT_TRUE(d);
            Choose(d->ComboBoxModule, QStringLiteral("KJV ("));
            d->EditSearchExpression->setText(QStringLiteral("Selah"));
            d->EditSearchRange->setText(QStringLiteral("Psalms"));
            d->ButtonTest->click();
            EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
            d->reject();
        });
        PickFromInsertMenu(editor, editor->ActionInsertBibleSearchLink);
        ASSERT_TRUE(WaitUntil([&] { return driver.AllStepsTaken(); }, 20000));
    }
    // The search shows its hits, all in the Psalms, in the main window's results panel.
    ASSERT_TRUE(WaitUntil([&] { return FMain->FrameVerseList() != nullptr; }, 20000));
    TFrameVerseListView* list = FMain->FrameVerseList();
    EXPECT_EQ(list->Description(), QStringLiteral("KJV Search: Selah"));
    ASSERT_FALSE(list->LoadedVerses().empty());
    // "Selah" also occurs in Habakkuk, a later book, so a search that ignored the range would end
    // beyond Psalm 150:6. Checking only the first and last verse relies on the list being in verse
    // order.
    EXPECT_GE(list->LoadedVerses().front(), V(19, 1, 1));
    EXPECT_LE(list->LoadedVerses().back(), V(19, 150, 6));
    editor->close();
}

} // namespace

// The library table of contents window over the default library and a small user book: built when
// shown, the copy keys and their enabling, clicks and Enter that show what a line stands for, the
// right button that only selects, selecting a book entry for the book panel, and rebuilding.
#include "panels/widgets/FormTOC.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "platform/SettingsStore.h"
#include "platform/StringList.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

// Runs the contents window against a fake main window and reads the outcome from the tree, the
// clipboard and the log of calls in FMain. SetUp writes a three-entry book to a temporary folder,
// lists it after the two lexicons and then creates the form, so the book has dictionary index 2 in
// the tests. The tree has no lines until the form is shown or asked to select an entry, which is
// why tests do one of these before they address lines. Lines are reached by row paths through At,
// and user input goes in as events sent through Press and Key.
class FormTOC : public DefaultLibraryTest
{
protected:
    void SetUp() override
    {
        DefaultLibraryTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before it uses library modules.
        if (IsSkipped())
            return;
        ApplyProgramIconTheme();
        ASSERT_TRUE(FDir.isValid());
        TStringList entries;
        // The titles are already in alphabetical order, so the entry indexes used below are
        // Abraham 0, Grace 1 and Zion 2.
        for (const char* title : {"Abraham", "Grace", "Zion"})
            entries.AddObject(QString::fromLatin1(title), QVariant(u"<p>text</p>"_qs));
        FBook = std::make_unique<TQVDictionaryModule>(
            BuildResourceModule(false, entries, u"Little Book"_qs, u"LB"_qs, u"USERMOD"_qs, QString(), true,
                                kHashSeedUserModule, FDir.path(), FKJV.get(), nullptr, 5));
        // The list holds plain pointers while the fixture keeps ownership. The position matters:
        // SelectEntry(mtBook, 2, ...) means the third item here.
        FMain->FDictionaries = {FHebLex.get(), FGrkLex.get(), FBook.get()};
        FForm = std::make_unique<TFormTOC>(FMain.get(), FMain.get());
    }
    void TearDown() override
    {
        // The form goes first because it works over modules that the next lines destroy.
        FForm.reset();
        FBook.reset();
        DefaultLibraryTest::TearDown();
    }

    QModelIndex At(std::initializer_list<int> rows) const
    {
        // An invalid index is the root of the model, and each row then goes one level down. At({0,
        // 0, kJohn - 1, 2}) is first group, first Bible, John, third chapter; an empty list gives
        // the root.
        QModelIndex index;
        for (const int row : rows)
            index = FForm->Model()->index(row, 0, index);
        return index;
    }
    /// A press of `button` on the line of `node`, as the user makes it.
    void Press(const QModelIndex& node, Qt::MouseButton button)
    {
        QTreeView* tree = FForm->Tree();
        // The point has to lie inside the viewport to hit the line. A line under a collapsed
        // parent has no rectangle at all, so tests expand the path before they press.
        tree->scrollTo(node);
        const QPoint at = tree->visualRect(node).center();
        QWidget* viewport = tree->viewport();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Qt reports the buttons still held after the event, so the release carries the button
            // that changed but none as held.
            QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button,
                              type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &event);
        }
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(FForm->Tree(), &press);
    }

    QTemporaryDir FDir;
    std::unique_ptr<TQVDictionaryModule> FBook;
    std::unique_ptr<TFormTOC> FForm;
};

TEST_F(FormTOC, ShowingBuildsTheTreeAndCopiesFollowTheFocusedLine)
{
    EXPECT_EQ(FForm->windowTitle(), u"Library Table of Contents Tool"_qs);
    EXPECT_EQ(FForm->Model()->rowCount(), 0);
    EXPECT_FALSE(FForm->ActionCopySelected()->isEnabled());
    FForm->show();
    ASSERT_EQ(FForm->Model()->rowCount(), 3);
    EXPECT_EQ(FForm->Tree()->model()->data(At({0})).toString(), u"Bibles (2)"_qs);
    // No focused line: the single copy is disabled, the subtree copy copies nothing.
    FForm->Tree()->setCurrentIndex(QModelIndex());
    EXPECT_FALSE(FForm->ActionCopySelected()->isEnabled());
    // A known text shows that the trigger leaves the clipboard alone, which an empty clipboard
    // could not tell apart from copying an empty text.
    QGuiApplication::clipboard()->setText(u"before"_qs);
    FForm->ActionCopySelectedAndChildren()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before"_qs);
    EXPECT_TRUE(FForm->ActionCopySelectedAndChildren()->isEnabled());
    EXPECT_EQ(FForm->Tree()->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(FForm->Tree()->actions(),
              (QList<QAction*>{FForm->ActionCopySelected(), FForm->ActionCopySelectedAndChildren()}));

    // Ctrl+C on a chapter copies its line; Ctrl+Shift+C on the book copies the book and its chapters.
    FForm->Tree()->expand(At({0}));
    FForm->Tree()->expand(At({0, 0}));
    FForm->Tree()->expand(At({0, 0, kJohn - 1}));
    // Book numbers start at 1 and rows at 0, so John is row kJohn - 1 and row 2 below it is
    // chapter 3.
    FForm->Tree()->setCurrentIndex(At({0, 0, kJohn - 1, 2}));
    EXPECT_TRUE(FForm->ActionCopySelected()->isEnabled());
    EXPECT_EQ(FForm->ActionCopySelected()->shortcut(), QKeySequence(u"Ctrl+C"_qs));
    FForm->ActionCopySelected()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Chapter 3\r\n"_qs);
    FForm->Tree()->setCurrentIndex(At({0, 0, kJohn - 1}));
    EXPECT_EQ(FForm->ActionCopySelectedAndChildren()->shortcut(), QKeySequence(u"Ctrl+Shift+C"_qs));
    FForm->ActionCopySelectedAndChildren()->trigger();
    // A line break after the last line would leave an empty piece, which is dropped here. The 22
    // lines are John and its 21 chapters, indented by one tab per level below the top: two for the
    // book, three for a chapter. The single copy above has no indent.
    const QStringList lines = QGuiApplication::clipboard()->text().split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[0], u"\t\tJohn"_qs);
    EXPECT_EQ(lines[21], u"\t\t\tChapter 21"_qs);

    FForm->resize(292, 445);
    FForm->SelectEntry(mtBook, 2, 1);
    WaitForEnginePaint(*FForm);
    EXPECT_TRUE(SaveScreenshot(*FForm, QStringLiteral("library-toc")));
}

TEST_F(FormTOC, ClicksAndEnterShowLinesTheRightButtonOnlySelects)
{
    FForm->show();
    FForm->Tree()->expand(At({0}));
    FForm->Tree()->expand(At({0, 1}));
    FForm->Tree()->expand(At({0, 1, kJohn - 1}));
    const QModelIndex chapter = At({0, 1, kJohn - 1, 2});

    FMain->Calls.clear();
    Press(chapter, Qt::RightButton);
    EXPECT_EQ(FForm->Tree()->currentIndex(), chapter);
    EXPECT_TRUE(FMain->Calls.isEmpty());

    Press(At({0, 1, kJohn - 1}), Qt::LeftButton); // a book of a Bible: nothing
    EXPECT_TRUE(FMain->Calls.isEmpty());
    Press(chapter, Qt::LeftButton);
    // Row 1 of the Bibles is FWEB, and a chapter line stands for its first verse, here John 3:1.
    EXPECT_EQ(FMain->Calls, QStringList{u"SetFrameBibleAndVerse %1"_qs.arg(FWEB->GetVerseNum(kJohn, 3, 1))});
    EXPECT_EQ(FMain->FFrameBibleShown, FWEB.get());

    FMain->Calls.clear();
    FForm->ShowAndSelectEntry(FBook.get(), 2);
    EXPECT_EQ(FForm->Model()->NodeText(FForm->Tree()->currentIndex()), u"Zion"_qs);
    Key(Qt::Key_Return);
    // The log was cleared before the entry was selected, so this exact match also shows that
    // selecting it in the tree reports nothing until Enter.
    EXPECT_EQ(FMain->Calls, QStringList{u"ShowDictionaryEntry LB 2 0 0"_qs});
}

TEST_F(FormTOC, SelectingABookEntryAndRebuilding)
{
    // Asked while hidden: the tree is built for the selection.
    FForm->SelectEntry(mtBook, 2, 1);
    EXPECT_EQ(FForm->Model()->NodeText(FForm->Tree()->currentIndex()), u"Grace"_qs);
    // Entry 99 does not exist in a book of three, so the selection falls back to the line of the
    // book itself.
    FForm->SelectEntry(mtBook, 2, 99);
    EXPECT_EQ(FForm->Model()->NodeText(FForm->Tree()->currentIndex()), u"[LB] Little Book (3)"_qs);
    FForm->SelectEntry(mtCommentary, 0, 1); // ignored
    EXPECT_EQ(FForm->Model()->NodeText(FForm->Tree()->currentIndex()), u"[LB] Little Book (3)"_qs);
    FForm->ShowAndSelectEntry(FHebLex.get(), 0);
    EXPECT_TRUE(FForm->isVisible());
    EXPECT_EQ(FForm->Model()->NodeData(FForm->Tree()->currentIndex()).ModuleIndex, 0);

    // A module removed from a showing window: rebuilt at once.
    FMain->FDictionaries.pop_back();
    // The book was only taken off the list; FBook still owns it, so it can be put back below.
    FForm->InvalidateTOC();
    EXPECT_EQ(FForm->Model()->NodeText(At({1})), u"Books and Dictionaries (2)"_qs);
    // A hidden window rebuilds when next shown.
    FForm->hide();
    FMain->FDictionaries.push_back(FBook.get());
    FForm->InvalidateTOC();
    EXPECT_EQ(FForm->Model()->rowCount(), 0);
    FForm->show();
    EXPECT_EQ(FForm->Model()->NodeText(At({1})), u"Books and Dictionaries (3)"_qs);
}

TEST_F(FormTOC, ClosingKeepsWhereTheWindowWasInTheMainSettings)
{
    // The store lives on the stack of this test, so FPrefs is set back to null at the end, before
    // TearDown destroys the form.
    TSettingsStore prefs(FDir.filePath(QStringLiteral("prefs.ini")));
    FMain->FPrefs = &prefs;
    FForm->show();
    FForm->resize(340, 420);
    FForm->close();
    // The default of 0 differs from the expected width, so a value that was not written fails the
    // check.
    EXPECT_EQ(prefs.ReadInteger(QStringLiteral("TOCForm"), QStringLiteral("Width"), 0), 340);
    EXPECT_EQ(prefs.ReadInteger(QStringLiteral("TOCForm"), QStringLiteral("Height"), 0), 420);

    TFormTOC second(FMain.get(), FMain.get());
    second.show();
    EXPECT_EQ(second.size(), QSize(340, 420));
    second.close();
    FMain->FPrefs = nullptr;
}

} // namespace

// The verses-with-markup dialog over the default library's KJV and WEB, with highlights made in the
// fake main window's highlighter saving to a temporary file (skips without the library). The fake's
// OnSave also reloads the dialog, as the main window's does while the dialog shows.
#include "panels/widgets/FormListMarkupVerses.h"
#include "fixtures/DefaultLibraryFixture.h"
#include "panels/models/MarkupVerseList.h"
#include "platform/SettingsStore.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

class FormListMarkupVerses : public DefaultLibraryTest
{
protected:
    void SetUp() override
    {
        DefaultLibraryTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(FDir.isValid());
        Highlighter().SetFileName(FDir.filePath(QStringLiteral("Highlighting.qv6hilite")));
        FDialog = std::make_unique<TFormListMarkupVerses>();
        Highlighter().SetOnSave([this] {
            FMain->Calls << QStringLiteral("UserHighlighter OnSave");
            if (FDialog->isVisible())
                FDialog->Reload();
        });
        FDialog->Confirm = [this](const QString& Question) {
            FQuestions << Question;
            return FAnswer;
        };
    }
    void TearDown() override
    {
        FDialog.reset();
        DefaultLibraryTest::TearDown();
    }

    TBibleHighlighter& Highlighter() { return *FMain->UserHighlighter(); }

    /// Highlights the first word of absolute verse `verse` in `Bible`, as the Bible panel does.
    void Highlight(const TQVBibleModule& Bible, int verse)
    {
        TBHHighlightProperties props = Highlighter().EmptyPropertiesRec();
        props.BackColorRGB = 0x00FFFF;
        Highlighter().SetHighlightingFromSelection(
            QStringLiteral("<span id=\"qv_vw_%1_%2_0\">word</span>").arg(verse).arg(Bible.ShortTitle()),
            props, TBHReplacements{hbReplaceBackColor});
    }

    QStringList Rows() const
    {
        const TMarkupVerseList& list = *FDialog->Verses();
        QStringList rows;
        for (int row = 0; row < list.rowCount(); ++row)
            rows << list.data(list.index(row)).toString();
        return rows;
    }

    /// A mouse click on row `row` of the list with `keys` held, as the user makes it.
    void ClickRow(int row, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QListView& list = *FDialog->ListBox1();
        const QRect rect = list.visualRect(FDialog->Verses()->index(row));
        ASSERT_TRUE(rect.isValid()) << "row " << row << " is not laid out";
        QTest::mouseClick(list.viewport(), Qt::LeftButton, keys, rect.center());
    }

    int TopRow() const { return FDialog->ListBox1()->indexAt(QPoint(0, 0)).row(); }

    QTemporaryDir FDir;
    std::unique_ptr<TFormListMarkupVerses> FDialog;
    QStringList FQuestions;
    bool FAnswer = true;
};

TEST_F(FormListMarkupVerses, ListsOneBiblesMarkedVersesAndShowsTheClickedOne)
{
    Highlight(*FKJV, V(43, 3, 16));
    Highlight(*FKJV, V(1, 1, 1));
    Highlight(*FKJV, V(19, 23, 1));
    Highlight(*FWEB, V(40, 5, 3));
    const QString kjv = FKJV->ShortTitle();

    FDialog->InitShow(FKJV.get());
    ASSERT_TRUE(FDialog->isVisible());
    EXPECT_EQ(FDialog->windowTitle(), kjv + QStringLiteral(" User Markup"));
    EXPECT_EQ(FDialog->LabelInfo()->text(), kjv + QStringLiteral(" verses with user markup:"));
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Genesis 1:1"), QStringLiteral("Psalms 23:1"),
                                   QStringLiteral("John 3:16")}));
    EXPECT_TRUE(FDialog->ButtonClearAll()->isEnabled());
    EXPECT_FALSE(FDialog->ButtonClearSelected()->isEnabled());
    EXPECT_TRUE(FDialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(FDialog->isModal());

    // A click jumps the main Bible panel to the verse in this Bible; Ctrl adds to the selection and
    // jumps to the item clicked each time.
    ClickRow(1);
    EXPECT_EQ(FMain->Calls, (QStringList{QStringLiteral("SetFrameBibleCurrentBible ") + kjv,
                                         QStringLiteral("SetFrameBibleVerse %1").arg(V(19, 23, 1))}));
    EXPECT_TRUE(FDialog->ButtonClearSelected()->isEnabled());
    // Clicked again after the panel moved on: shown again, once.
    FMain->Calls.clear();
    ClickRow(1);
    EXPECT_EQ(FMain->Calls.size(), 2);
    // Keys move the selection and the panel follows.
    FMain->Calls.clear();
    QTest::keyClick(FDialog->ListBox1(), Qt::Key_Up);
    EXPECT_EQ(FMain->Calls.value(1), QStringLiteral("SetFrameBibleVerse %1").arg(V(1, 1, 1)));
    FMain->Calls.clear();
    ClickRow(1);
    FMain->Calls.clear();
    ClickRow(2, Qt::ControlModifier);
    EXPECT_EQ(FMain->Calls.value(1), QStringLiteral("SetFrameBibleVerse %1").arg(V(43, 3, 16)));
    EXPECT_EQ(FDialog->ListBox1()->selectionModel()->selectedRows().size(), 2);
    EXPECT_TRUE(SaveScreenshot(*FDialog, QStringLiteral("verses_with_user_markup")));

    // The same dialog for the WEB lists the WEB's markup only.
    FDialog->InitShow(FWEB.get());
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("Matthew 5:3")});
    EXPECT_EQ(FDialog->windowTitle(), FWEB->ShortTitle() + QStringLiteral(" User Markup"));
    EXPECT_FALSE(FDialog->ButtonClearSelected()->isEnabled()) << "no selection after a reload";
}

TEST_F(FormListMarkupVerses, ABibleWithoutMarkupOpensEmpty)
{
    Highlight(*FWEB, 5);
    FDialog->InitShow(FKJV.get());
    EXPECT_TRUE(FDialog->isVisible());
    EXPECT_EQ(FDialog->Verses()->rowCount(), 0);
    EXPECT_FALSE(FDialog->ButtonClearAll()->isEnabled());
    EXPECT_FALSE(FDialog->ButtonClearSelected()->isEnabled());
}

TEST_F(FormListMarkupVerses, NewMarkupJoinsTheListInOrderWithoutScrolling)
{
    for (int chapter = 1; chapter <= 50; ++chapter)
        Highlight(*FKJV, V(1, chapter, 1));
    FDialog->InitShow(FKJV.get());
    FDialog->ListBox1()->scrollTo(FDialog->Verses()->index(20), QAbstractItemView::PositionAtTop);
    ASSERT_EQ(TopRow(), 20);

    // The Bible panel highlights and saves; the save reloads the dialog.
    Highlight(*FKJV, V(1, 30, 2));
    Highlighter().WriteToFile();
    EXPECT_EQ(TopRow(), 20);
    EXPECT_EQ(FDialog->Verses()->rowCount(), 51);
    EXPECT_EQ(FDialog->Verses()->VerseAt(30), V(1, 30, 2));
}

TEST_F(FormListMarkupVerses, ClearSelectedAsksAndClearsOnlyThoseVerses)
{
    Highlight(*FKJV, 10);
    Highlight(*FKJV, 20);
    Highlight(*FKJV, 30);
    Highlight(*FWEB, 20);
    FDialog->InitShow(FKJV.get());
    ClickRow(0);
    ClickRow(2, Qt::ControlModifier);

    // Declined: nothing changes, nothing is saved.
    FAnswer = false;
    FMain->Calls.clear();
    QTest::mouseClick(FDialog->ButtonClearSelected(), Qt::LeftButton);
    ASSERT_EQ(FQuestions.size(), 1);
    EXPECT_EQ(FQuestions[0],
              QStringLiteral(
                  "You are about to remove user highlighting and underlining from 2 selected verse(s) in "
                  "Bible text %1 (%2). This can not be undone. Continue?")
                  .arg(FKJV->ShortTitle(), FKJV->Title()));
    EXPECT_EQ(FDialog->Verses()->rowCount(), 3);
    EXPECT_TRUE(FMain->Calls.isEmpty());

    // Accepted: the two verses lose their markup in this Bible only, the file is written and the
    // list reloaded.
    FAnswer = true;
    QTest::mouseClick(FDialog->ButtonClearSelected(), Qt::LeftButton);
    EXPECT_EQ(FMain->Calls, QStringList{QStringLiteral("UserHighlighter OnSave")});
    EXPECT_TRUE(QFileInfo::exists(Highlighter().FileName()));
    EXPECT_EQ(FDialog->Verses()->Verses(), std::vector<int>{20});
    EXPECT_TRUE(Highlighter().ContainsMarkup(FWEB->ShortTitle(), 20));
    EXPECT_TRUE(FDialog->isVisible());
    EXPECT_FALSE(FDialog->ButtonClearSelected()->isEnabled());

    // Clearing the last listed verse closes the dialog.
    ClickRow(0);
    QTest::mouseClick(FDialog->ButtonClearSelected(), Qt::LeftButton);
    EXPECT_FALSE(Highlighter().ContainsMarkup(FKJV->ShortTitle()));
    EXPECT_FALSE(FDialog->isVisible());
    EXPECT_EQ(FDialog->Verses()->rowCount(), 0);
}

TEST_F(FormListMarkupVerses, ClearAllAsksThenClearsTheBibleTextAndCloses)
{
    Highlight(*FKJV, 10);
    Highlight(*FKJV, 20);
    Highlight(*FWEB, 20);
    FDialog->InitShow(FKJV.get());

    FAnswer = false;
    QTest::mouseClick(FDialog->ButtonClearAll(), Qt::LeftButton);
    ASSERT_EQ(FQuestions.size(), 1);
    EXPECT_EQ(FQuestions[0],
              QStringLiteral("You are about to remove ALL user highlighting and underlining from "
                             "Bible text %1 (%2). This can not be undone. Continue?")
                  .arg(FKJV->ShortTitle(), FKJV->Title()));
    EXPECT_TRUE(FDialog->isVisible());
    EXPECT_TRUE(Highlighter().ContainsMarkup(FKJV->ShortTitle()));

    FAnswer = true;
    QTest::mouseClick(FDialog->ButtonClearAll(), Qt::LeftButton);
    EXPECT_FALSE(Highlighter().ContainsMarkup(FKJV->ShortTitle()));
    EXPECT_TRUE(Highlighter().ContainsMarkup(FWEB->ShortTitle(), 20));
    EXPECT_TRUE(QFileInfo::exists(Highlighter().FileName()));
    EXPECT_FALSE(FDialog->isVisible());
}

// The user deletes the Bible while the dialog lists it: its address must not be used any more.
TEST_F(FormListMarkupVerses, ABibleNoLongerLoadedListsShowsAndClearsNothing)
{
    Highlight(*FWEB, 10);
    Highlight(*FWEB, 20);
    FDialog->InitShow(FWEB.get());
    ASSERT_EQ(FDialog->Verses()->rowCount(), 2);
    FDialog->ListBox1()->setCurrentIndex(FDialog->Verses()->index(0));
    FMain->FBibles = {FKJV.get()};
    FMain->Calls.clear();

    FDialog->ListBox1Click();
    FDialog->ButtonClearAllClick();
    EXPECT_TRUE(FMain->Calls.isEmpty());
    EXPECT_TRUE(FQuestions.isEmpty());
    FDialog->Reload();
    EXPECT_EQ(FDialog->Verses()->rowCount(), 0);
    EXPECT_FALSE(FDialog->ButtonClearAll()->isEnabled());
    EXPECT_TRUE(Highlighter().ContainsMarkup(FWEB->ShortTitle(), 20)) << "the markup itself stays";
}

TEST_F(FormListMarkupVerses, EscClosesAndTheSizeIsKeptInTheMainSettings)
{
    TSettingsStore prefs(FDir.filePath(QStringLiteral("prefs.ini")));
    FMain->FPrefs = &prefs;
    Highlight(*FKJV, 10);
    FDialog->InitShow(FKJV.get());
    FDialog->resize(300, 400);
    QTest::keyClick(FDialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(FDialog->isVisible());
    EXPECT_EQ(FDialog->Verses()->rowCount(), 0) << "the list is emptied on close";
    EXPECT_EQ(prefs.ReadInteger(QStringLiteral("VerseWithUserMarkupForm"), QStringLiteral("Width"), 0), 300);
    EXPECT_EQ(prefs.ReadInteger(QStringLiteral("VerseWithUserMarkupForm"), QStringLiteral("Height"), 0), 400);

    TFormListMarkupVerses second;
    second.InitShow(FKJV.get());
    EXPECT_EQ(second.size(), QSize(300, 400));
    second.close();
    FMain->FPrefs = nullptr;
}

} // namespace

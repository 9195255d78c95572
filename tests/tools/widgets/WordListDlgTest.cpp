// The word-list dialog over the default library's KJV word list: where a typed word lands, the arrow
// keys, the pause before close words, and what OK, Enter, Escape and Cancel leave as the chosen word.
#include "tools/widgets/WordListDlg.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "platform/StringList.h"
#include "support/Screenshot.h"

#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class WordListDlg : public DefaultLibraryTest
{
protected:
    void SetUp() override
    {
        DefaultLibraryTest::SetUp();
        if (IsSkipped())
            return;
        FDialog.Bible = FKJV.get();
        FDialog.show();
    }
    const TStringList& Words() const { return *FKJV->WordList(); }
    int SelectedRow() const
    {
        const QModelIndexList rows = FDialog.ListWords->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.front().row();
    }
    int TopRow() const { return FDialog.ListWords->indexAt(QPoint(1, 1)).row(); }
    void Type(const QString& Text)
    {
        FDialog.EditWord->clear();
        QTest::keyClicks(FDialog.EditWord, Text);
    }

    TDlgWordList FDialog;
};

} // namespace

TEST_F(WordListDlg, TypedWordsSelectTheirRowOrScrollToTheirPlace)
{
    ASSERT_NE(FKJV->WordList(), nullptr);
    EXPECT_EQ(FDialog.ListWords->model()->rowCount(), Words().Count());

    const int grace = Words().IndexOf(QStringLiteral("grace"));
    ASSERT_GE(grace, 0);
    Type(QStringLiteral("Grace"));
    EXPECT_EQ(SelectedRow(), grace);
    EXPECT_EQ(FDialog.SelectedWord(), QStringLiteral("grace"));
    // Differing only in case, the typed text stays as typed.
    EXPECT_EQ(FDialog.EditWord->text(), QStringLiteral("Grace"));

    // Not in the list: no row, and the place where it would stand at the top.
    int place = 0;
    ASSERT_FALSE(Words().Find(QStringLiteral("gracx"), place));
    Type(QStringLiteral("gracx"));
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_EQ(TopRow(), place);

    // Past the last word: the end of the list shows.
    Type(QStringLiteral("zzzzzz"));
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_TRUE(
        FDialog.ListWords->visualRect(FDialog.ListWords->model()->index(Words().Count() - 1, 0)).isValid());
    EXPECT_TRUE(SaveScreenshot(FDialog, QStringLiteral("tools-word-list")));
}

TEST_F(WordListDlg, ArrowKeysStepThroughTheRowsAndStopAtTheEnds)
{
    Type(QStringLiteral("aaron"));
    const int aaron = SelectedRow();
    ASSERT_GE(aaron, 0);
    QTest::keyClick(FDialog.EditWord, Qt::Key_Down);
    EXPECT_EQ(SelectedRow(), aaron + 1);
    EXPECT_EQ(FDialog.EditWord->text(), Words()[aaron + 1]);
    EXPECT_EQ(FDialog.EditWord->selectedText(), FDialog.EditWord->text());

    struct Case
    {
        const char* name;
        int start;
        Qt::Key key;
        int expected;
    };
    const int last = Words().Count() - 1;
    const Case cases[] = {
        {"up on the first row", 0, Qt::Key_Up, 0},
        {"down on the last row", last, Qt::Key_Down, last},
        {"up inside", 10, Qt::Key_Up, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FDialog.SetSelectedWord(Words()[c.start]);
        QTest::keyClick(FDialog.EditWord, c.key);
        EXPECT_EQ(SelectedRow(), c.expected);
    }
}

TEST_F(WordListDlg, CloseWordsComeAfterThePauseInTyping)
{
    FDialog.ListSuggestions->clear();
    Type(QStringLiteral("nicodemus"));
    // Typing only pushes the timer on: nothing is computed yet.
    EXPECT_TRUE(FDialog.TimerSuggest.isActive());
    EXPECT_EQ(FDialog.ListSuggestions->count(), 0);
    // The pause ends when the timer runs out; the list is filled then.
    QSignalSpy paused(&FDialog.TimerSuggest, &QTimer::timeout);
    ASSERT_TRUE(paused.wait(30000));
    ASSERT_GT(FDialog.ListSuggestions->count(), 0);
    // A word of the list scores highest among its own suggestions.
    EXPECT_EQ(FDialog.ListSuggestions->item(0)->text(), QStringLiteral("nicodemus"));
    EXPECT_LE(FDialog.ListSuggestions->count(), 19);

    // A word with no close words leaves the earlier ones.
    const int before = FDialog.ListSuggestions->count();
    FDialog.SetSelectedWord(QStringLiteral("qqqqqqqqqqqq"));
    FDialog.UpdateSuggestions(true);
    EXPECT_EQ(FDialog.ListSuggestions->count(), before);

    // Clicking a suggestion takes it as the chosen word.
    QListWidgetItem* item = FDialog.ListSuggestions->item(0);
    const QRect rect = FDialog.ListSuggestions->visualItemRect(item);
    QTest::mouseClick(FDialog.ListSuggestions->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(FDialog.SelectedWord(), QStringLiteral("nicodemus"));
}

TEST_F(WordListDlg, OkKeepsTheWordEscapeAndCancelDropIt)
{
    struct Case
    {
        const char* name;
        std::function<void(TDlgWordList&)> close;
        const char* word;
    };
    const Case cases[] = {
        {"Enter", [](TDlgWordList& d) { QTest::keyClick(d.EditWord, Qt::Key_Return); }, "grace"},
        {"Escape", [](TDlgWordList& d) { QTest::keyClick(d.EditWord, Qt::Key_Escape); }, ""},
        {"Cancel", [](TDlgWordList& d) { d.reject(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FDialog.show();
        Type(QStringLiteral("GRACE"));
        c.close(FDialog);
        EXPECT_FALSE(FDialog.isVisible());
        EXPECT_EQ(FDialog.SelectedWord(), QString::fromLatin1(c.word));
    }
}

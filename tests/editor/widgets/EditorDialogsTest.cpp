// The entry editor's spelling and reference-recognition dialogs, driven as a user would: the spelling
// dialog over a string document (change, change all, ignore, ignore all, add, the walk round from the
// cursor), the options dialog on its settings file, and the recognition dialog's list rules, limit
// and "Use Default".
#include "editor/widgets/SpellCheckDialog.h"
#include "editor/widgets/SpellOptionsDialog.h"
#include "editor/widgets/VerseParseExclusionsSet.h"

#include "modules/settings/QVProperties.h"
#include "support/Screenshot.h"
#include "support/QStringPrinter.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

namespace {

/// Runs `step` once the modal dialog's own loop has started.
void WhenShown(QDialog& dialog, std::function<void()> step)
{
    // The zero timer fires only once an event loop runs, so callers queue the step first and then
    // enter the dialog's modal loop. The step is copied because this function has returned by
    // then, and it must end by closing the dialog, or that loop never returns. With the dialog as
    // context, the call is dropped if the dialog dies first.
    QTimer::singleShot(0, &dialog, [&dialog, step] {
        EXPECT_TRUE(dialog.isVisible());
        step();
    });
}

class SpellCheckDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping comes before the checker is built, so a machine without the dictionary reports
        // a skip, not a failure.
        if (!FindDictionary())
            GTEST_SKIP() << "no en_US Hunspell dictionary (scripts/setup installs it)";
        ASSERT_TRUE(FDir.isValid());
        FCustomDict = FDir.filePath(QStringLiteral("CustomDict.adu"));
        FLearnFile = FDir.filePath(QStringLiteral("SuggestLearn.adl"));
        FChecker = std::make_unique<TSpellChecker>(FindDictionary(), QStringList(), FCustomDict, FLearnFile);
    }

    // Declared before the checker, so it is destroyed after it: the folder outlives the object
    // that uses files in it. Each test gets its own empty folder, so no learned or added word
    // carries over.
    QTemporaryDir FDir;
    QString FCustomDict;
    QString FLearnFile;
    std::unique_ptr<TSpellChecker> FChecker;
};

TEST_F(SpellCheckDialog, ChangesIgnoresAndAddsWordByWord)
{
    // Holds three "Teh", one "teh", a doubled "the", an unknown word, and "<end>", which would
    // pass for a tag in rich text.
    TStringSpellDocument document(QStringLiteral("Teh cat sat on teh mat. Teh <end> the the zzqxa\nTeh."));
    TSpellCheckDialog dialog(*FChecker, document, TSpellOptions());
    dialog.show();
    ASSERT_TRUE(dialog.Start());
    EXPECT_EQ(dialog.CurrentWord(), QStringLiteral("Teh"));
    EXPECT_EQ(dialog.ProblemLabel()->text(), QStringLiteral("Not in dictionary:"));
    EXPECT_GT(dialog.SuggestionList()->count(), 0);
    // The first suggestion is preset as the replacement.
    EXPECT_EQ(dialog.ChangeTo()->text(), dialog.SuggestionList()->item(0)->text());
    // The context is shown as rich text, so the document's own angle brackets must arrive escaped.
    EXPECT_TRUE(dialog.ContextLabel()->text().contains(QStringLiteral("&lt;end&gt;")));
    EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("editor-check-spelling")));

    // Change All: every later "Teh" (not "teh") changes without asking.
    dialog.ChangeTo()->setText(QStringLiteral("The"));
    dialog.ChangeAllButton()->click();
    EXPECT_EQ(dialog.CurrentWord(), QStringLiteral("teh"));
    // Before the next stop the walk passes the second "Teh" and changes it without asking.
    dialog.IgnoreButton()->click();
    // The repeated word: nothing to suggest, and Change with nothing deletes it with its space.
    EXPECT_EQ(dialog.ProblemLabel()->text(), QStringLiteral("Repeated word:"));
    EXPECT_EQ(dialog.CurrentWord(), QStringLiteral("the"));
    EXPECT_TRUE(dialog.ChangeTo()->text().isEmpty());
    // A repeated word is already known, so there is nothing to add.
    EXPECT_FALSE(dialog.AddButton()->isEnabled());
    dialog.ChangeButton()->click();
    EXPECT_EQ(dialog.CurrentWord(), QStringLiteral("zzqxa"));
    // This also carries the walk to the end: the last "Teh", on the second line, falls under
    // Change All.
    dialog.AddButton()->click();
    EXPECT_TRUE(dialog.Complete());
    EXPECT_EQ(dialog.ProblemLabel()->text(), QStringLiteral("The spelling check is complete."));
    EXPECT_FALSE(dialog.ChangeButton()->isEnabled());
    // All three "Teh" became "The", the ignored "teh" stayed, and one "the" went with its space.
    EXPECT_EQ(document.PlainText(), QStringLiteral("The cat sat on teh mat. The <end> the zzqxa\nThe."));

    // Read while the checker is still alive, so the added word must be on disk by now and not wait
    // for its destruction.
    QFile file(FCustomDict);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("zzqxa\n"));

    // The change of "Teh" was learned: a later check offers it first, and a new checker reads it back.
    QFile learned(FLearnFile);
    ASSERT_TRUE(learned.open(QIODevice::ReadOnly));
    // One tab-separated pair, though three places changed; deleting the repeated word taught
    // nothing.
    EXPECT_EQ(learned.readAll(), QByteArray("Teh\tThe\n"));
    TSpellChecker next(FindDictionary(), QStringList(), FCustomDict, FLearnFile);
    TStringSpellDocument again(QStringLiteral("Teh end."));
    TSpellCheckDialog second(next, again, TSpellOptions());
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(second.SuggestionList()->item(0)->text(), QStringLiteral("The"));
    EXPECT_EQ(second.ChangeTo()->text(), QStringLiteral("The"));
}

TEST_F(SpellCheckDialog, IgnoreAllAndTheWalkRoundFromTheCursor)
{
    // Unknown words start at 0 (qqzx), 10 (aaqz), 19 (qqzx), 25 (bbqz) and 36 (qqzx).
    const QString text = QStringLiteral("qqzx one. aaqz two qqzx. bbqz three qqzx");
    {
        TStringSpellDocument document(text);
        TSpellCheckDialog dialog(*FChecker, document, TSpellOptions());
        // From the cursor after "two": bbqz first, then round to the beginning, up to the cursor.
        ASSERT_TRUE(dialog.Start(int(text.indexOf(QStringLiteral("two")))));
        QStringList asked;
        // Each pass must click a button that moves the walk on, or the loop would not end.
        while (!dialog.Complete()) {
            asked.append(dialog.CurrentWord());
            if (dialog.CurrentWord() == QStringLiteral("qqzx"))
                dialog.IgnoreAllButton()->click();
            else
                dialog.IgnoreButton()->click();
        }
        // The start is 15, so qqzx at 19 is asked first and Ignore All silences those at 36 and 0.
        // That leaves bbqz at 25 and, after the wrap, aaqz at 10.
        EXPECT_EQ(asked, QStringList({"qqzx", "bbqz", "aaqz"}));
        EXPECT_EQ(document.PlainText(), text);
    }
    // Ignored for the checker's life, not stored.
    EXPECT_TRUE(FChecker->IsKnown(QStringLiteral("qqzx")));
    EXPECT_FALSE(QFile::exists(FCustomDict));

    // A replacement before the cursor moves the walk's end with it: bbqz is not asked twice.
    TStringSpellDocument document(QStringLiteral("aaqz x bbqz"));
    TSpellCheckDialog dialog(*FChecker, document, TSpellOptions());
    // Position 6 is the space before bbqz, which starts at 7.
    ASSERT_TRUE(dialog.Start(6));
    EXPECT_EQ(dialog.CurrentWord(), QStringLiteral("bbqz"));
    dialog.IgnoreButton()->click();
    EXPECT_EQ(dialog.CurrentWord(), QStringLiteral("aaqz"));
    // The replacement is three characters shorter: bbqz moves from 7 to 4 and the walk's end from
    // 6 to 3. An end left at 6 would take in bbqz again, which was ignored only once.
    dialog.ChangeTo()->setText(QStringLiteral("a"));
    dialog.ChangeButton()->click();
    EXPECT_TRUE(dialog.Complete());
    EXPECT_EQ(document.PlainText(), QStringLiteral("a x bbqz"));
}

TEST(SpellOptionsDialog, ShowsAndStoresTheOfferedOptions)
{
    QTemporaryDir dir;
    const QString file = SpellConfigFileName(dir.path() + QLatin1Char('/'));
    TSpellOptions stored;
    // Differs from the default, so an unchecked box shows that the file was read.
    stored.LiveSpelling = false;
    SaveSpellOptions(file, stored);

    TSpellOptionsDialog dialog;
    WhenShown(dialog, [&] {
        EXPECT_FALSE(dialog.CheckLiveSpelling()->isChecked());
        EXPECT_TRUE(dialog.CheckUpperCase()->isChecked());
        EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("editor-spell-options")));
        // Toggled and then cancelled: neither the file nor the next showing may keep it.
        dialog.CheckNumbers()->click();
        dialog.CancelButton()->click();
    });
    EXPECT_FALSE(dialog.ExecuteAndStore(file));
    EXPECT_EQ(LoadSpellOptions(file), stored);

    // The same dialog object runs again, so its boxes must be reloaded on each run.
    WhenShown(dialog, [&] {
        EXPECT_TRUE(dialog.CheckNumbers()->isChecked()); // shown afresh from the file
        dialog.CheckNumbers()->click();
        dialog.CheckLiveSpelling()->click();
        dialog.OKButton()->click();
    });
    EXPECT_TRUE(dialog.ExecuteAndStore(file));
    TSpellOptions expected;
    // Live spelling went back to its default of on, so this is the only difference left from a
    // default set.
    expected.IgnoreWordsWithNumbers = false;
    EXPECT_EQ(LoadSpellOptions(file), expected);
}

class VerseParseExclusionsSet : public ::testing::Test
{
protected:
    // The settings are global: they are saved here and put back in TearDown, so a test's changes
    // don't reach later tests.
    void SetUp() override { FSaved = Properties; }
    void TearDown() override { Properties = FSaved; }
    TQVProperties FSaved;
};

TEST_F(VerseParseExclusionsSet, TheMemoLinesBecomeASortedListOfDistinctWords)
{
    struct Case
    {
        const char* lines;
        // The expected list as delimited text, where an item holding a comma or space is quoted.
        const char* commaText;
    };
    const Case cases[] = {
        {"number\nis", "is,number"},
        {"  Ps \r\n\n\t\nps\nMark\nPS\n", "Mark,Ps"}, // trimmed, blanks gone, the first spelling kept
        {"Song, of\nam", "am,\"Song, of\""},         // commas stay inside a word
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Duplicates are matched without regard to case: of "Ps", "ps" and "PS" only "Ps" stays,
        // and sorting puts "Mark" before it.
        const TStringList list = ExclusionListFromLines(QString::fromLatin1(c.lines));
        EXPECT_EQ(list.DelimitedText(), QString::fromLatin1(c.commaText));
        EXPECT_TRUE(list.Sorted());
    }
}

TEST_F(VerseParseExclusionsSet, OKStoresCancelKeepsUseDefaultRestores)
{
    Properties.EditorVerseParseExclusionList.SetDelimitedText(QStringLiteral("am,so"));
    Properties.EditorRomanNumeralParse = false;
    TFormVerseParseExclusionsSet dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Verse Reference Recognition"));
    EXPECT_EQ(dialog.CheckBoxRoman()->text(), QStringLiteral("Enable Roman numerals for chapters."));

    WhenShown(dialog, [&] {
        // The stored comma list appears as one word per line.
        EXPECT_EQ(dialog.MemoList()->toPlainText(), QStringLiteral("am\nso"));
        EXPECT_FALSE(dialog.CheckBoxRoman()->isChecked());
        dialog.MemoList()->setPlainText(QStringLiteral("changed"));
        dialog.CancelButton()->click();
    });
    EXPECT_FALSE(dialog.ExecuteAndStore());
    EXPECT_EQ(Properties.EditorVerseParseExclusionList.DelimitedText(), QStringLiteral("am,so"));

    WhenShown(dialog, [&] {
        // The cancelled "changed" is gone, as the memo is filled again from the settings.
        EXPECT_EQ(dialog.MemoList()->toPlainText(), QStringLiteral("am\nso"));
        dialog.UseDefaultButton()->click();
        EXPECT_EQ(dialog.MemoList()->toPlainText(), QStringLiteral("is\nnumber"));
        // Trimmed, " Is " repeats the default "is" and is dropped on storing; "then" is new and
        // stays.
        dialog.MemoList()->appendPlainText(QStringLiteral(" Is \nthen"));
        // The box is still unchecked here, so one click turns the setting on.
        dialog.CheckBoxRoman()->click();
        EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("editor-verse-recognition")));
        dialog.OKButton()->click();
    });
    EXPECT_TRUE(dialog.ExecuteAndStore());
    EXPECT_EQ(Properties.EditorVerseParseExclusionList.DelimitedText(), QStringLiteral("is,number,then"));
    EXPECT_TRUE(Properties.EditorRomanNumeralParse);

    // The memo holds at most 2000 characters, however they come.
    dialog.MemoList()->setPlainText(QString(2100, QLatin1Char('a')));
    EXPECT_EQ(dialog.MemoList()->toPlainText().size(), TFormVerseParseExclusionsSet::kMaxMemoLength);
    // The memo is already full, so an insertion must not make it longer either.
    dialog.MemoList()->insertPlainText(QStringLiteral("bcd"));
    EXPECT_EQ(dialog.MemoList()->toPlainText().size(), TFormVerseParseExclusionsSet::kMaxMemoLength);
}

} // namespace

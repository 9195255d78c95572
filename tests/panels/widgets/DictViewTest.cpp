// The book panel over the default library (Nave's topics and the two Strong's lexicons) and a small
// user book: entries with their title block and sub-title, lexicon entries from Strong's numbers,
// switching books with the title kept, the entry picker, stepping, history, reloads of edited books,
// books that go away, clones and dropped text. Each test case starts the browser engine once, so
// related checks share a case.
#include "panels/widgets/DictMenus.h"
#include "panels/widgets/DictView.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "fixtures/NavesFixture.h"
#include "modules/resource/ResourceModuleWriter.h"
#include "modules/settings/CustomScale.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/models/DictEntries.h"
#include "panels/widgets/ModuleTabControl.h"
#include "panels/widgets/ModuleTabStrip.h"
#include "panels/widgets/TextPanelFixture.h"
#include "panels/widgets/VirtualComboDropDown.h"
#include "panels/widgets/VirtualComboEdit.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/html/EntryPage.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/ExceptionMessage.h"
#include "support/QStringPrinter.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <ostream>

namespace {

/// Titles longer than the 100 characters of dropped text that are matched.
const QString kLongTitle = QString(100, QLatin1Char('a'));
const QString kLongerTitle = kLongTitle + QLatin1Char('b');

class BookPanel : public TextPanelTest<TFrameDictView, DefaultLibraryWithNavesTest>
{
protected:
    void SetUp() override
    {
        TextPanelTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(FNaves);
        // A user-editable book of our own: an empty entry, titles with markup characters and a
        // reference tag whose link list is no hexadecimal number (the builder refuses such a text,
        // so the writer stores it as it is, as a module from elsewhere may hold it).
        std::vector<std::pair<QString, QString>> entries = {
            {QStringLiteral("abraham"), QStringLiteral("<p>Father of many nations.</p>")},
            {QStringLiteral("grace"),
             QStringLiteral("<p>Favour: <vrl:%1>John 3:16</vrl>.</p>").arg(V(kJohn, 3, 16), 0, 16)},
            {QStringLiteral("Promises"), QString()},
            {QStringLiteral("Zion & <Hill>"), QStringLiteral("<p>The city.</p>")},
            {QStringLiteral("Bad refs"), QStringLiteral("<p>See <vrl:12G4>there</vrl>.</p>")},
            {kLongTitle, QStringLiteral("<p>Short.</p>")},
            {kLongerTitle, QStringLiteral("<p>Long.</p>")},
        };
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return CompareStrings(a.first, b.first) < 0; });
        TResourceModuleContent content;
        content.Title = QStringLiteral("My Module");
        content.ShortTitle = QStringLiteral("Mine");
        content.InternalID = QStringLiteral("USERMOD");
        content.HashSeed = kHashSeedUserModule;
        content.EntryCount = int(entries.size());
        for (const auto& entry : entries)
            content.EntryTitles.Add(entry.first);
        content.EntryText = [&entries](int entry) {
            return StoredEntryText(entries[std::size_t(entry)].second);
        };
        const QString path = FDir.filePath(QStringLiteral("Mine.qv5book"));
        WriteResourceModuleFile(path, content, nullptr, TExistingModuleFile::emfReplace);
        FMine = std::make_unique<TQVDictionaryModule>(path);
        ASSERT_FALSE(FMine->IsReadOnly());

        FMain->FDictionaries = {FNaves.get(), FHebLex.get(), FGrkLex.get(), FMine.get()};
        FMain->FKJVSLBible = FKJV.get();
        ShowPanel(760, 520, [this](QWidget* window) {
            auto* panel = new TFrameDictView(window);
            FMain->FFrameDict = panel;
            panel->Initialize(FMain->FDictionaries);
            return panel;
        });
    }
    void TearDown() override
    {
        FWindow.reset();
        FMine.reset();
        TextPanelTest::TearDown();
    }

    /// A string the page's script computes; empty when the element is missing.
    QString PageString(const QString& expression, TFrameDictView* panel = nullptr)
    {
        return Eval(View(panel),
                    QStringLiteral("(function () { try { return String(%1); } catch (e) { return ''; } })()")
                        .arg(expression))
            .toString();
    }
    QString TitleBlockText(TFrameDictView* panel = nullptr)
    {
        return PageString(QStringLiteral("document.getElementById('Iqvpaneltitle').innerText"), panel);
    }

    /// Index of a title in a book; fails the test when the book lacks it.
    static int EntryOf(const TQVDictionaryModule& book, const QString& title)
    {
        const int index = FindEntryTitle(book.EntryTitles(), title);
        EXPECT_GE(index, 0) << qPrintable(title);
        return index;
    }

    /// The caption the history menus give an entry.
    static QString Caption(const TQVDictionaryModule& book, int entry)
    {
        return DictHistoryCaption(&book, entry);
    }

    QColor TabColor(int index) const { return FPanel->RzTabStrip->Tab(index).Color; }
    QColor Corresponding() const
    {
        return ColorToQColor(Properties.RzTabsCorrespondingColor, FPanel->palette());
    }
    QColor Inactive() const { return ColorToQColor(Properties.RzTabsInactiveColor, FPanel->palette()); }

    /// The window with the picker's open drop-down drawn where it shows.
    bool ShotWithDropDown(const QString& name)
    {
        WaitForEnginePaint(*FWindow);
        QPixmap picture = FWindow->grab();
        if (QWidget* dropDown = FPanel->vComboEdit->DropDownForm()) {
            QPainter painter(&picture);
            painter.drawPixmap(FWindow->mapFromGlobal(dropDown->mapToGlobal(QPoint(0, 0))), dropDown->grab());
        }
#ifdef ORRINDEL_SCREENS_DIR
        const QString folder = QStringLiteral(ORRINDEL_SCREENS_DIR);
        return QDir().mkpath(folder) && picture.save(QDir(folder).filePath(name + QStringLiteral(".png")));
#else
        return false;
#endif
    }

    void Key(QWidget* target, int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }
    void Type(QWidget* target, const QString& text)
    {
        for (const QChar c : text)
            Key(target, c.toUpper().unicode(), QString(c));
    }

    QTemporaryDir FDir;
    std::unique_ptr<TQVDictionaryModule> FMine;
};

TEST_F(BookPanel, ShowsATopicWithItsToolbarTabsAndCorrespondingBooks)
{
    ASSERT_EQ(FPanel->CurrentDictionary(), FNaves.get()); // the first book is current, nothing shown
    EXPECT_EQ(FPanel->Entry(), -1);
    const int abraham = EntryOf(*FNaves, QStringLiteral("abraham"));
    FPanel->SetDictAndEntry(FNaves.get(), abraham, 0, 0);
    Ready();
    const QString title = FNaves->EntryTitles()[abraham];
    EXPECT_EQ(FPanel->EntryTitle(), title);
    EXPECT_EQ(FPanel->vComboEdit->EditText(), title);
    EXPECT_EQ(FPanel->vComboEdit->ItemIndex(), abraham);
    EXPECT_EQ(TitleBlockText(), FNaves->Title() + QLatin1Char('\n') + title);
    EXPECT_TRUE(View().HasVerseLinks()); // the topic's references became links
    EXPECT_GT(PageString(QStringLiteral("document.querySelectorAll('a[href^=\"orrindel://bible/\"]').length"))
                  .toInt(),
              0);
    EXPECT_TRUE(FMain->Calls.contains(QStringLiteral("ShowDictionary")));

    // Nave's and the user book (which has "abraham" in lower case) hold the title; the lexicons do not.
    EXPECT_EQ(TabColor(0), Corresponding());
    EXPECT_EQ(TabColor(1), Inactive());
    EXPECT_EQ(TabColor(2), Inactive());
    EXPECT_EQ(TabColor(3), Corresponding());
    EXPECT_FALSE(FPanel->RzTabStrip->Tab(3).Icon.isNull()); // the pen of a user-editable book
    EXPECT_TRUE(FPanel->RzTabStrip->Tab(0).Icon.isNull());
    EXPECT_FALSE(FPanel->ActionBack->icon().isNull());
    EXPECT_FALSE(FPanel->ActionForward->icon().isNull());
    EXPECT_TRUE(Shot(QStringLiteral("book-panel-naves")));

    // "Next tab" skips the lexicons for the next book holding the title.
    FPanel->NextTab();
    EXPECT_EQ(FPanel->CurrentDictionary(), FMine.get());
    EXPECT_EQ(FPanel->EntryTitle(), QStringLiteral("abraham"));
}

struct TLexiconCase
{
    const char* Name;
    bool Hebrew;
    int Number;
};

TEST_F(BookPanel, LexiconEntriesFromStrongsNumbersOfferTheirSearch)
{
    const TLexiconCase cases[] = {{"H430", true, 430}, {"G26", false, 26}, {"H1", true, 1}};
    for (const TLexiconCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TQVDictionaryModule* lexicon = c.Hebrew ? FHebLex.get() : FGrkLex.get();
        // Strong's number n is entry n - 1, titled n with four digits.
        FPanel->SetDictAndEntry(lexicon, c.Number - 1, 0, 0);
        Ready();
        EXPECT_EQ(FPanel->EntryTitle(), QStringLiteral("%1").arg(c.Number, 4, 10, QLatin1Char('0')));
        const QString link = QStringLiteral("document.querySelector('#Iqvpaneltitle .qvsmallerfont a')");
        EXPECT_EQ(PageString(link + QStringLiteral(".textContent")),
                  QStringLiteral("Search for %1 in KJV").arg(c.Name));
        EXPECT_EQ(PageString(link + QStringLiteral(".getAttribute('href')")),
                  QStringLiteral("orrindel://search+KJV/%1").arg(c.Name));
        if (c.Number == 430) {
            EXPECT_TRUE(Shot(QStringLiteral("book-panel-lexicon")));
        }
    }
    // Without the Strong's-numbered Bible there is nothing to search.
    FMain->FKJVSLBible = nullptr;
    FPanel->Reload();
    Ready();
    EXPECT_EQ(FPanel->EntryTitle(), QStringLiteral("0001"));
    EXPECT_EQ(PageString(QStringLiteral("document.querySelectorAll('#Iqvpaneltitle a').length")),
              QStringLiteral("0"));
}

TEST_F(BookPanel, UserBookPagesEscapeTitlesOfferEditingAndNameABrokenEntry)
{
    struct TPageCase
    {
        const char* Title;
        const char* SubTitleLink; ///< the sub-title link's href; empty: no sub-title
        const char* TitleLine;    ///< the entry title as the title block shows it
    };
    const TPageCase cases[] = {
        {"Promises", "editd:", "Promises"}, // empty: "Edit this entry"
        {"abraham", "", "abraham"},
        {"Zion & <Hill>", "", "Zion & <Hill>"}, // markup characters shown as text
    };
    for (const TPageCase& c : cases) {
        SCOPED_TRACE(c.Title);
        const int entry = EntryOf(*FMine, QString::fromUtf8(c.Title));
        FPanel->SetDictAndEntry(FMine.get(), entry, 0, 0);
        Ready();
        EXPECT_EQ(TitleBlockText(), QStringLiteral("My Module\n") + QString::fromUtf8(c.TitleLine) +
                                        (*c.SubTitleLink ? QStringLiteral("\nEdit this entry") : QString()));
        const QString href =
            PageString(QStringLiteral("document.querySelector('#Iqvpaneltitle a').getAttribute('href')"));
        EXPECT_EQ(href, *c.SubTitleLink ? QStringLiteral("editd:%1").arg(entry) : QString());
        EXPECT_EQ(PageString(QStringLiteral("document.querySelectorAll('#Iqvpaneltitle b').length")),
                  QStringLiteral("1"));
    }

    // A reference tag that cannot be read: a message naming the book and the entry, an empty view, and
    // the picker on the entry asked for.
    const int bad = EntryOf(*FMine, QStringLiteral("Bad refs"));
    try {
        FPanel->SetDictAndEntry(FMine.get(), bad, 0, 0);
        ADD_FAILURE() << "no error for the broken reference tag";
    } catch (const EEntryPageError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("My Module"))) << qPrintable(e.Message());
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Bad refs"))) << qPrintable(e.Message());
    }
    Ready();
    EXPECT_EQ(PageString(QStringLiteral("document.getElementById('Iqvpaneltitle') === null")),
              QStringLiteral("true"));
    EXPECT_EQ(FPanel->vComboEdit->EditText(), QStringLiteral("Bad refs"));
}

/// One step of the history table: what is done, what shows then and what the menus offer.
struct THistoryStep
{
    const char* Name;
    std::function<void(TFrameDictView&)> Act;
    int Shown; ///< index into the step's entry list
    std::vector<int> Back, Forward;
};

TEST_F(BookPanel, HistoryBackAndForward)
{
    // Entries 0..3 of Nave's and "grace" of the user book.
    const int mineGrace = EntryOf(*FMine, QStringLiteral("grace"));
    const std::vector<std::pair<TQVDictionaryModule*, int>> e = {
        {FNaves.get(), 0}, {FNaves.get(), 1}, {FNaves.get(), 2}, {FNaves.get(), 3}, {FMine.get(), mineGrace}};
    const auto show = [&e](int i) {
        return [&e, i](TFrameDictView& p) { p.SetDictAndEntry(e[i].first, e[i].second, 0, 0); };
    };
    const THistoryStep steps[] = {
        {"First", show(0), 0, {}, {}},
        {"Second", show(1), 1, {0}, {}},
        {"Third", show(2), 2, {1, 0}, {}},
        {"OtherBook", show(4), 4, {2, 1, 0}, {}},
        // The same entry with the same highlight again records nothing.
        {"SameAgain", show(4), 4, {2, 1, 0}, {}},
        {"Back", [](TFrameDictView& p) { p.ActionBack->trigger(); }, 2, {1, 0}, {4}},
        // Two more steps back through the menu's item 1: the skipped item and the left one go forward.
        {"BackMenuItem1", [](TFrameDictView& p) { p.HistoryBack(1); }, 0, {}, {1, 2, 4}},
        {"Forward", [](TFrameDictView& p) { p.ActionForward->trigger(); }, 1, {0}, {2, 4}},
        {"ForwardMenuItem1", [](TFrameDictView& p) { p.HistoryForward(1); }, 4, {2, 1, 0}, {}},
        // Stepping to the next entry is a new display.
        {"NextEntryAfterBack",
         [](TFrameDictView& p) {
             p.HistoryBack(0);
             p.NextEntry();
         },
         3,
         {2, 1, 0},
         {}},
    };
    const auto captions = [&](const std::vector<int>& items) {
        QStringList list;
        for (int i : items)
            list << Caption(*e[i].first, e[i].second);
        return list;
    };
    for (const THistoryStep& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Act(*FPanel);
        EXPECT_EQ(FPanel->CurrentDictionary(), e[step.Shown].first);
        EXPECT_EQ(FPanel->Entry(), e[step.Shown].second);
        EXPECT_EQ(HistoryCaptions(true), captions(step.Back));
        EXPECT_EQ(HistoryCaptions(false), captions(step.Forward));
        FPanel->ActionListUpdate();
        EXPECT_EQ(FPanel->ActionBack->isEnabled(), !step.Back.empty());
        EXPECT_EQ(FPanel->ActionForward->isEnabled(), !step.Forward.empty());
    }
    Ready();
    EXPECT_EQ(FPanel->vComboEdit->EditText(), FNaves->EntryTitles()[3]);

    // Asking again for the shown entry keeps the page; the highlight 60000 renders it anew.
    FPanel->SetDictAndEntry(FNaves.get(), 3, 0, 0);
    EXPECT_TRUE(View().Loaded());
    FPanel->SetDictAndEntry(FNaves.get(), 3, 60000, 60000);
    EXPECT_FALSE(View().Loaded());

    // Seventeen entries shown one after another leave the fifteen most recent left.
    for (int i = 10; i < 27; ++i)
        FPanel->LoadEntryTextByNum(i, 0, 0);
    EXPECT_EQ(FPanel->History().BackList().size(), 15u);
    EXPECT_EQ(FPanel->History().BackList().front().Entry, 25);
    EXPECT_EQ(FPanel->History().BackList().back().Entry, 11);
}

TEST_F(BookPanel, SwitchingBooksKeepsTheTitleAndRecordsTheEntryLeftOnce)
{
    const int abraham = EntryOf(*FNaves, QStringLiteral("abraham"));
    FPanel->SetDictAndEntry(FNaves.get(), abraham, 0, 0);
    // The user book has the title in lower case: that entry shows.
    FPanel->RzTabStrip->SetTabIndex(3);
    EXPECT_EQ(FPanel->CurrentDictionary(), FMine.get());
    EXPECT_EQ(FPanel->EntryTitle(), QStringLiteral("abraham"));
    EXPECT_EQ(HistoryCaptions(true), QStringList{Caption(*FNaves, abraham)});
    EXPECT_EQ(TabColor(0), Corresponding());
    EXPECT_EQ(TabColor(3), Corresponding());
    // A book without it shows its first entry.
    FPanel->RzTabStrip->SetTabIndex(1);
    EXPECT_EQ(FPanel->EntryTitle(), QStringLiteral("0001"));
    EXPECT_EQ(HistoryCaptions(true), (QStringList{Caption(*FMine, EntryOf(*FMine, QStringLiteral("abraham"))),
                                                  Caption(*FNaves, abraham)}));
    EXPECT_EQ(TabColor(0), Inactive());
    Ready();

    // Bookmarks name books by short title or title, any case; the first match wins.
    struct TNameCase
    {
        const char* Name;
        TQVDictionaryModule* Expected;
    };
    const TNameCase names[] = {
        {"MINE", FMine.get()}, {"my module", FMine.get()}, {"no such book", FMine.get()}};
    for (const TNameCase& c : names) {
        FPanel->SetDictByName(QString::fromUtf8(c.Name));
        EXPECT_EQ(FPanel->CurrentDictionary(), c.Expected) << c.Name;
    }
    FPanel->SetDictByName(FNaves->ShortTitle().toLower());
    EXPECT_EQ(FPanel->CurrentDictionary(), FNaves.get());
}

TEST_F(BookPanel, PickerSteppingAndDroppedText)
{
    // Typing offers the titles starting with the text, then those containing it; Enter shows the
    // first.
    FPanel->SetDictAndEntry(FNaves.get(), 0, 0, 0);
    Ready();
    FPanel->vComboEdit->setFocus();
    FPanel->vComboEdit->SetEditText(QString());
    Type(FPanel->vComboEdit, QStringLiteral("faith"));
    std::vector<int> expected;
    for (const char* title : {"FAITH", "FAITHFULNESS", "FIGHT OF FAITH", "UNFAITHFULNESS"})
        expected.push_back(EntryOf(*FNaves, QString::fromUtf8(title)));
    EXPECT_EQ(FPanel->vComboEdit->SuggestList(), TSuggestList(expected.begin(), expected.end()));
    ASSERT_TRUE(FPanel->vComboEdit->Dropped());
    EXPECT_TRUE(FPanel->vComboEdit->hasFocus());
    // The drop-down has its full width in a wide panel.
    EXPECT_EQ(FPanel->vComboEdit->DropDownForm()->width(), ScaleValue(300));
    EXPECT_TRUE(ShotWithDropDown(QStringLiteral("book-panel-picker")));
    Key(FPanel->vComboEdit, Qt::Key_Return);
    EXPECT_EQ(FPanel->EntryTitle(), QStringLiteral("FAITH"));

    // Over the Hebrew lexicon a number's digits find its entry.
    FPanel->SetDictByClass(FHebLex.get());
    FPanel->vComboEdit->setFocus();
    FPanel->vComboEdit->SetEditText(QString());
    Type(FPanel->vComboEdit, QStringLiteral("0430"));
    ASSERT_FALSE(FPanel->vComboEdit->SuggestList().empty());
    EXPECT_EQ(FPanel->vComboEdit->SuggestList().front(), 429);
    Key(FPanel->vComboEdit, Qt::Key_Return);
    EXPECT_EQ(FPanel->EntryTitle(), QStringLiteral("0430"));

    // Stepping wraps at both ends of the user book.
    const int last = FMine->EntryCount() - 1;
    FPanel->SetDictAndEntry(FMine.get(), last, 0, 0);
    FPanel->RzSpinButtonDown->click();
    EXPECT_EQ(FPanel->Entry(), 0);
    FPanel->RzSpinButtonUp->click();
    EXPECT_EQ(FPanel->Entry(), last);
    FPanel->NextEntry();
    FPanel->NextEntry();
    EXPECT_EQ(FPanel->Entry(), 1);

    // Dropped text is matched by its first 100 characters: the longer title's text finds the
    // 100-character one.
    FPanel->DMTextTarget1Drop(kLongerTitle);
    EXPECT_EQ(FPanel->EntryTitle(), kLongTitle);
    FPanel->DMTextTarget1Drop(QStringLiteral("  Abraham  "));
    EXPECT_EQ(FPanel->EntryTitle(), QStringLiteral("abraham"));
}

TEST_F(BookPanel, ReloadFindsEntriesByTitleAfterTheBookChanged)
{
    FPanel->SetDictAndEntry(FMine.get(), EntryOf(*FMine, QStringLiteral("abraham")), 0, 0);
    FPanel->SetDictAndEntry(FMine.get(), EntryOf(*FMine, QStringLiteral("grace")), 0, 0);
    FPanel->SetDictAndEntry(FMine.get(), EntryOf(*FMine, QStringLiteral("Promises")), 0, 0);
    FPanel->HistoryBack(0); // "grace", with "Promises" to go forward to
    // Another panel deletes an entry before "grace": its index moves, the reload finds it by title.
    const int before = FPanel->Entry();
    ASSERT_TRUE(FMine->DeleteEntry(EntryOf(*FMine, QStringLiteral("abraham"))));
    FPanel->Reload();
    EXPECT_EQ(FPanel->Entry(), before - 1);
    EXPECT_EQ(FPanel->EntryTitle(), QStringLiteral("grace"));
    EXPECT_EQ(FPanel->History().ForwardList().size(), 1u); // a reload is no navigation
    Ready();
    EXPECT_EQ(TitleBlockText(), QStringLiteral("My Module\ngrace"));

    // The entry itself deleted: the reload says so.
    ASSERT_TRUE(FMine->DeleteEntry(EntryOf(*FMine, QStringLiteral("grace"))));
    FPanel->Reload();
    Ready();
    EXPECT_EQ(PageString(QStringLiteral("document.body.innerText")).trimmed(),
              QStringLiteral("Entry grace no longer exists."));
    EXPECT_EQ(FPanel->Entry(), -1);

    // While the panel deletes an entry itself, reloads are ignored.
    FPanel->SetDictAndEntry(FMine.get(), 0, 0, 0);
    FPanel->SetIgnoreReload(true);
    ASSERT_TRUE(FMine->DeleteEntry(0));
    FPanel->Reload();
    EXPECT_EQ(FPanel->Entry(), 0);
    FPanel->SetIgnoreReload(false);
}

TEST_F(BookPanel, ItemsOfABookThatWentAwayAreDroppedFromTheHistory)
{
    FPanel->SetDictAndEntry(FNaves.get(), 0, 0, 0);
    FPanel->SetDictAndEntry(FMine.get(), EntryOf(*FMine, QStringLiteral("abraham")), 0, 0);
    FPanel->SetDictAndEntry(FNaves.get(), 1, 0, 0);
    FPanel->SetDictAndEntry(FNaves.get(), 2, 0, 0);
    ASSERT_EQ(FPanel->History().BackList().size(), 3u);
    // The main window deletes the user book; the panel has not yet taken the new list.
    FMain->FDictionaries = {FNaves.get(), FHebLex.get(), FGrkLex.get()};
    EXPECT_EQ(HistoryCaptions(true), (QStringList{Caption(*FNaves, 1), Caption(*FNaves, 0)}));
    FPanel->ActionListUpdate();
    FPanel->ActionBack->trigger();
    EXPECT_EQ(FPanel->Entry(), 1);
    FPanel->HistoryBack(0); // the user book's item is skipped
    EXPECT_EQ(FPanel->CurrentDictionary(), FNaves.get());
    EXPECT_EQ(FPanel->Entry(), 0);
    EXPECT_EQ(FPanel->RzTabStrip->Count(), 3);
}

TEST_F(BookPanel, ADeletedBookLeavesThePickerItsTitlesUntilThePanelMovesOn)
{
    FPanel->SetDictAndEntry(FMine.get(), EntryOf(*FMine, QStringLiteral("abraham")), 0, 0);
    // The main window deletes the user book shown; the picker must not read the freed titles.
    FMain->FDictionaries = {FNaves.get(), FHebLex.get(), FGrkLex.get()};
    FMine.reset();
    FPanel->vComboEdit->HandleKillFocus();
    EXPECT_EQ(FPanel->vComboEdit->EditText(), QStringLiteral("abraham"));
    // On the next idle turn the panel takes the new list: the book went from the last tab, so no
    // tab stands at its place and none is selected; the view is emptied.
    ASSERT_TRUE(WaitUntil([&] { return FPanel->RzTabStrip->Count() == 3; }));
    EXPECT_EQ(FPanel->RzTabStrip->TabIndex(), -1);
    EXPECT_EQ(FPanel->CurrentDictionary(), nullptr);
    EXPECT_EQ(FPanel->Entry(), -1);
}

// The rebuilt tabs after the list changed: the book on show stays on show while it is listed, at
// its new place; otherwise the tab at the old index is selected when the list still reaches it
// (showing the entry of the title shown, else its first), and none when it does not.
TEST_F(BookPanel, RebuiltTabsKeepTheBookOnShowElseSelectTheOldIndexWhileTheListReachesIt)
{
    struct Case
    {
        const char* Name;
        TQVDictionaryModule* Shown;
        QString Title;
        std::vector<TQVDictionaryModule*> NewList;
        TQVDictionaryModule* Expected; // null: no tab selected
        int ExpectedTab;
        QString ExpectedTitle;
    };
    TQVDictionaryModule* naves = FNaves.get();
    TQVDictionaryModule* heb = FHebLex.get();
    TQVDictionaryModule* grk = FGrkLex.get();
    TQVDictionaryModule* mine = FMine.get();
    const Case cases[] = {
        // A rename that reorders the list: the tab at the old index would be another book.
        {"the shown book moved", mine, QStringLiteral("grace"), {mine, naves, heb, grk}, mine, 0,
         QStringLiteral("grace")},
        {"a book before it went", grk, QStringLiteral("0001"), {naves, grk, mine}, grk, 1, QStringLiteral("0001")},
        {"the shown book went from the middle", heb, QStringLiteral("0001"), {naves, grk, mine}, grk, 1,
         QStringLiteral("0001")},
        {"the shown book went from the middle, its title missing", naves,
         FNaves->EntryTitles()[EntryOf(*FNaves, QStringLiteral("abraham"))], {heb, grk, mine}, heb, 0,
         FHebLex->EntryTitles()[0]},
        {"the shown book went while it was last", mine, QStringLiteral("grace"), {naves, heb, grk}, nullptr,
         -1, QString()},
    };
    const std::vector<TQVDictionaryModule*> all = {naves, heb, grk, mine};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FMain->FDictionaries = all;
        FPanel->ReInitTabs(all);
        FPanel->SetDictAndEntry(c.Shown, EntryOf(*c.Shown, c.Title), 0, 0);
        ASSERT_EQ(FPanel->CurrentDictionary(), c.Shown);

        FMain->FDictionaries = c.NewList;
        FPanel->ReInitTabs(c.NewList);
        EXPECT_EQ(FPanel->RzTabStrip->TabIndex(), c.ExpectedTab);
        EXPECT_EQ(FPanel->CurrentDictionary(), c.Expected);
        EXPECT_EQ(FPanel->EntryTitle(), c.ExpectedTitle);
        EXPECT_TRUE(FPanel->History().BackList().empty());
        if (c.Expected) {
            Ready();
            EXPECT_TRUE(TitleBlockText().split(QLatin1Char('\n')).contains(c.ExpectedTitle))
                << qPrintable(TitleBlockText());
        } else {
            EXPECT_EQ(FPanel->Entry(), -1);
            // Nothing to edit or add to without a book.
            EXPECT_FALSE(FPanel->Menus->ActionNewEntry->isEnabled());
            EXPECT_FALSE(FPanel->Menus->ActionEditEntry->isEnabled());
        }
    }
    EXPECT_TRUE(Shot(QStringLiteral("book-panel-rebuilt-tabs-after-the-last-book-went")));
}

TEST_F(BookPanel, ClonesShowTheTextAlone)
{
    const int abraham = EntryOf(*FNaves, QStringLiteral("abraham"));
    FPanel->SetDictAndEntry(FNaves.get(), abraham, 0, 0);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* clone = new TFrameDictView(&window);
    layout->addWidget(clone);
    clone->LoadClone(*FPanel);
    EXPECT_TRUE(clone->IsClonedFrame());
    EXPECT_EQ(clone->CurrentDictionary(), FNaves.get());
    EXPECT_EQ(clone->EntryTitle(), FNaves->EntryTitles()[abraham]);
    EXPECT_TRUE(FMain->Calls.contains(QStringLiteral("SetDockingCaption %1: %2")
                                          .arg(FNaves->ShortTitle(), FNaves->EntryTitles()[abraham])));
    window.resize(500, 400);
    window.show();
    EXPECT_FALSE(clone->RzTabControl1->isVisible());
    EXPECT_TRUE(clone->FrameResourceView1->isVisible());
    Ready(clone);
    EXPECT_TRUE(TitleBlockText(clone).endsWith(FNaves->EntryTitles()[abraham]));
    clone->SetIsClonedFrame(true); // harmless
    EXPECT_EQ(MessageOf([&] { clone->SetIsClonedFrame(false); }), QStringLiteral("Can not un-clone a frame"));
    // A clone ignores the browser's back and forward commands.
    clone->FrameResourceView1->OnBrowseForward()(clone->FrameResourceView1);
    EXPECT_EQ(clone->Entry(), abraham);
}

} // namespace

// The Bookmarks and Devotional menus over a main window on the default library (the cases skip
// without it): setting, following and clearing bookmarks with their keys, the titles dialog, a
// bookmark of a commentary that is gone, and the devotions over a devotional file and a devotional
// commentary made by the test.
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "WaitFor.h"
#include "mainwindow/widgets/commands/BookmarkDialogs.h"
#include "mainwindow/widgets/commands/MainBookmarks.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/resource/ResourceModuleWriter.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "platform/StringList.h"
#include "platform/widgets/BrowserView.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MainBookmarks : public TMainWindowFixture
{
protected:
    void Start()
    {
        LinkLibrary();
        StartMain();
        if (!FMain)
            return;
        FMain->resize(1200, 800);
        FMain->show();
        Settle();
        FMain->FrameBible()->SetCurrentBible(Bible(QStringLiteral("KJV")));
    }
    int V(int book, int chapter, int verse) const
    {
        return FMain->KJVBible()->GetVerseNum(book, chapter, verse);
    }
    TMainBookmarks& Marks() const { return FMain->Bookmarks(); }
    /// Presses `key` with `modifiers` in the Bible panel, as a user would.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QApplication::setActiveWindow(FMain.get()); // as when the user comes back from a dialog
        QTest::keyClick(FMain.get(), key, modifiers);
        Settle();
    }
    /// A step that picks choice `Index` of the bookmark dialog and presses OK, keeping its texts.
    TModalDriver::TStep Choose(int Index)
    {
        return [this, Index](QWidget* w) {
            auto* dialog = qobject_cast<TDlgBookmark*>(w);
            ASSERT_TRUE(dialog);
            FDialogTexts = QStringList{dialog->LabelSetNo->text(), dialog->LabelCurrently->text()};
            for (QRadioButton* radio : dialog->RadioGroup)
                FDialogTexts << radio->text();
            FPreselected = dialog->ItemIndex();
            dialog->SetItemIndex(Index);
            SaveScreenshot(*dialog, QStringLiteral("mainwindow-set-bookmark"));
            dialog->accept();
        };
    }
    QStringList FDialogTexts;
    int FPreselected = -2;
};

TEST_F(MainBookmarks, SetFollowAndClearWithTheKeys)
{
    Start();
    ASSERT_TRUE(FMain);
    // The menus stand in the menu bar.
    QStringList menus;
    for (QAction* action : FMain->menuBar()->actions())
        menus << action->text();
    EXPECT_TRUE(menus.contains(QStringLiteral("Book&marks")));
    EXPECT_TRUE(menus.contains(QStringLiteral("&Devotional")));

    Marks().UpdateActions();
    EXPECT_EQ(Marks().ActionGoBookmark[0]->text(), QStringLiteral("1&0: Not in use"));
    EXPECT_FALSE(Marks().ActionGoBookmark[0]->isEnabled());

    // Bookmark 1 on John 3:16 with Ctrl+Shift+1.
    const int john316 = V(43, 3, 16);
    FMain->FrameBible()->SetVerse(john316);
    TModalDriver driver;
    driver.Then(Choose(0));
    Press(Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(driver.AllStepsTaken()) << driver.Unexpected.join(u',').toStdString();
    EXPECT_EQ(FDialogTexts.mid(0, 3), QStringList({"Set Bookmark #1", "Currently not in use.", "John 3:16"}));
    EXPECT_EQ(FPreselected, 0);
    const TBookmark& one = Properties.Bookmarks[1];
    EXPECT_EQ(one.ModuleType, 0);
    EXPECT_EQ(one.ModuleName, QStringLiteral("KJV"));
    EXPECT_EQ(one.Entry, john316);
    EXPECT_EQ(Marks().ActionGoBookmark[1]->text(), QStringLiteral("&1: John 3:16"));

    // Moved away, Ctrl+1 comes back, in whatever Bible the panel shows.
    FMain->FrameBible()->SetCurrentBible(Bible(QStringLiteral("WEB")));
    FMain->FrameBible()->SetVerse(V(1, 1, 1));
    Press(Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return FMain->FrameBible()->Verse() == john316; }, 20000));
    EXPECT_EQ(FMain->FrameBible()->CurrentBible()->ShortTitle(), QStringLiteral("WEB"));

    // Bookmark 10 is slot 0 (Ctrl+Shift+0 and Ctrl+0).
    FMain->FrameBible()->SetVerse(V(19, 23, 1));
    driver.Then(Choose(0));
    Press(Qt::Key_0, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(FDialogTexts.at(0), QStringLiteral("Set Bookmark #10"));
    EXPECT_EQ(Properties.Bookmarks[0].Entry, V(19, 23, 1));
    FMain->FrameBible()->SetVerse(V(1, 1, 1));
    Press(Qt::Key_0, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return FMain->FrameBible()->Verse() == V(19, 23, 1); }, 20000));

    // Clearing keeps the title; the titles dialog lists the slot as not in use.
    Properties.BookmarkTitles.SetStrings(1, QStringLiteral("Gospel"));
    Marks().ActionClearBookmark[1]->trigger();
    EXPECT_EQ(Properties.Bookmarks[1].ModuleType, -1);
    EXPECT_EQ(Marks().ActionGoBookmark[1]->text(), QStringLiteral("&1 (Gospel): Not in use"));
    EXPECT_FALSE(Marks().ActionGoBookmark[1]->isEnabled());
    QStringList keys;
    driver.Then([&](QWidget* w) {
        auto* dialog = qobject_cast<TDlgTitleBmarks*>(w);
        ASSERT_TRUE(dialog);
        for (int row = 0; row < 10; ++row)
            keys << dialog->ValueListEditor->item(row, 0)->text();
        EXPECT_EQ(dialog->Title(0), QStringLiteral("Gospel"));
        dialog->ValueListEditor->item(2, 1)->setText(QStringLiteral("  Psalms & hymns  "));
        SaveScreenshot(*dialog, QStringLiteral("mainwindow-bookmark-titles"));
        dialog->accept();
    });
    Marks().ActionSetTitles->trigger();
    ASSERT_TRUE(driver.AllStepsTaken());
    EXPECT_EQ(keys.at(0), QStringLiteral("1 (Not in use)"));
    EXPECT_EQ(keys.at(9), QStringLiteral("10 (Psalms 23:1)"));
    EXPECT_EQ(Properties.BookmarkTitles[3], QStringLiteral("Psalms & hymns"));
    EXPECT_EQ(Marks().ActionSetBookmark[3]->text(), QStringLiteral("Set BookMark &3 (Psalms && hymns)..."));

    // Clear All in the titles dialog asks first; nothing is kept without OK.
    driver.Then([&](QWidget* w) {
        auto* dialog = qobject_cast<TDlgTitleBmarks*>(w);
        ASSERT_TRUE(dialog);
        QTimer::singleShot(0, dialog, [dialog] { dialog->ButtonClearAll->click(); });
    });
    driver.ThenAnswer(QMessageBox::Yes);
    driver.Then([&](QWidget* w) {
        auto* dialog = qobject_cast<TDlgTitleBmarks*>(w);
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->Title(0).isEmpty());
        dialog->reject();
    });
    Marks().ActionSetTitles->trigger();
    ASSERT_TRUE(driver.AllStepsTaken()) << driver.Unexpected.join(u',').toStdString();
    EXPECT_EQ(driver.Messages.value(0),
              QStringLiteral("Are you sure you wish to clear all bookmark titles?"));
    EXPECT_EQ(Properties.BookmarkTitles[1], QStringLiteral("Gospel"));

    Marks().ActionClearAllBookmarks->trigger();
    for (const TBookmark& bookmark : Properties.Bookmarks)
        EXPECT_EQ(bookmark.ModuleType, -1);
}

TEST_F(MainBookmarks, CommentaryAndBookEntriesAndACommentaryThatIsGone)
{
    Start();
    ASSERT_TRUE(FMain);
    TFrameCommentView* comment = FMain->FrameComment();
    TFrameDictView* dict = FMain->FrameDict();
    ASSERT_FALSE(FMain->Commentaries().empty());
    ASSERT_FALSE(FMain->Dictionaries().empty());
    TQVDictionaryModule* book = FMain->Dictionaries().front();

    // The commentary's entry on John 3:16, chosen while the commentary has the focus.
    const int john316 = V(43, 3, 16);
    FMain->ShowCommentaryEntry(0, john316 - 1);
    Settle();
    comment->setFocus();
    TModalDriver driver;
    driver.Then(Choose(1));
    Marks().SetBookmark(4);
    ASSERT_TRUE(driver.AllStepsTaken());
    const QString mhcc = FMain->Commentaries().front()->ShortTitle();
    EXPECT_EQ(FDialogTexts.at(3), mhcc + QStringLiteral(": John 3:16"));
    EXPECT_EQ(Properties.Bookmarks[4].ModuleType, 1);
    EXPECT_EQ(Properties.Bookmarks[4].Entry, john316 - 1);

    // A book entry.
    const int entry = std::min(5, book->EntryTitles().Count() - 1);
    dict->SetDictAndEntry(book, entry, 0, 0);
    Settle();
    driver.Then(Choose(2));
    Marks().SetBookmark(5);
    ASSERT_TRUE(driver.AllStepsTaken());
    EXPECT_EQ(Properties.Bookmarks[5].ModuleType, 2);
    EXPECT_EQ(Properties.Bookmarks[5].EntryTitle, book->EntryTitles()[entry]);

    // Following them back.
    comment->LoadModuleAndEntryByVerse(0, 0, false, 0, 0);
    dict->SetDictAndEntry(book, 0, 0, 0);
    Settle();
    Marks().GoBookmark(4);
    EXPECT_EQ(comment->Entry(), john316 - 1);
    Marks().GoBookmark(5);
    EXPECT_EQ(dict->Entry(), entry);

    // A bookmark of a commentary that is not open is off and, when followed anyway, says so and
    // never opens another commentary.
    Properties.Bookmarks[6] = Properties.Bookmarks[4];
    Properties.Bookmarks[6].ModuleName = QStringLiteral("GONE");
    Marks().UpdateActions();
    EXPECT_FALSE(Marks().ActionGoBookmark[6]->isEnabled());
    EXPECT_TRUE(Marks().ActionGoBookmark[4]->isEnabled());
    comment->LoadModuleAndEntryByVerse(0, 0, false, 0, 0);
    Marks().GoBookmark(6);
    EXPECT_EQ(comment->Entry(), 0);
    EXPECT_TRUE(FMain->RzStatusPaneText->text().contains(QStringLiteral("GONE")));
}

class MainDevotions : public MainBookmarks
{
protected:
    /// The devotional links (28 February, 1 March, the evening of 5 March) and the devotional
    /// commentary "SME" with the readings of 1 March.
    void MakeDevotionalData()
    {
        QFile links(FProgram + QStringLiteral("devotion.dys"));
        ASSERT_TRUE(links.open(QIODevice::WriteOnly));
        TQVBibleModule kjv(LibraryFolder() + QStringLiteral("Modules/KJV.qv5bible"));
        FMorning = kjv.GetVerseNum(19, 23, 1);
        FEvening = kjv.GetVerseNum(43, 3, 16);
        links.write(QStringLiteral("02/28/AM/%1\r\n03/01/AM/%1\r\n03/01/PM/%2\r\n03/05/PM/%2\r\n")
                        .arg(FMorning, 4, 16, QLatin1Char('0'))
                        .arg(FEvening, 4, 16, QLatin1Char('0'))
                        .toLatin1());
        links.close();
        const QString folder = FHome.path() + QStringLiteral("/Documents/Orrindel User Modules/");
        ASSERT_TRUE(QDir().mkpath(folder));
        InitReferenceParser(&kjv);
        TStringList notes;
        notes.AddObject(QStringLiteral("Ps 23:1"),
                        QStringLiteral("<p>03/01/AM The Lord is my shepherd.</p>"));
        notes.AddObject(QStringLiteral("John 3:16"),
                        QStringLiteral("<p>Intro.</p><p>03/01/PM For God so loved.</p>"));
        BuildResourceModule(true, notes, QStringLiteral("Morning and Evening"), QStringLiteral("SME"),
                            QStringLiteral("SME"), QString(), true, kHashSeedUserModule, folder, &kjv,
                            nullptr, 5);
        InitReferenceParser(nullptr);
    }
    int FMorning = 0;
    int FEvening = 0;
};

TEST_F(MainDevotions, ReadingsOfADayOpenTheVerseAndTheHeading)
{
    if (IsSkipped())
        return;
    MakeDevotionalData();
    Start();
    ASSERT_TRUE(FMain);
    Marks().Today = [] { return QDate(2028, 2, 29); }; // a leap day the file has no line for
    Marks().UpdateActions();
    ASSERT_TRUE(Marks().ActionMornDevotion->isEnabled());
    EXPECT_TRUE(Marks().TodaysProverb2);

    Marks().ActionMornDevotion->trigger();
    // The next line's verse: 1 March.
    EXPECT_TRUE(WaitFor([&] { return FMain->FrameBible()->Verse() == FMorning; }, 20000));
    TQVCommentaryModule* shown = FMain->FrameComment()->CurrentCommentary();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->ShortTitle(), QStringLiteral("SME"));
    EXPECT_EQ(FMain->FrameComment()->Entry(), FMorning - 1);

    // The picked evening of 1 March: the evening heading is found in the entry.
    TModalDriver driver;
    driver.Then([](QWidget* w) {
        auto* dialog = qobject_cast<TDlgDevotionPick*>(w);
        ASSERT_TRUE(dialog);
        dialog->Select(3, 1, false);
        SaveScreenshot(*dialog, QStringLiteral("mainwindow-devotion-pick"));
        dialog->accept();
    });
    Marks().ActionPickDevotion->trigger();
    ASSERT_TRUE(driver.AllStepsTaken());
    EXPECT_TRUE(WaitFor([&] { return FMain->FrameBible()->Verse() == FEvening; }, 20000));
    EXPECT_EQ(FMain->FrameComment()->Entry(), FEvening - 1);
    // The evening heading is marked in the entry.
    TFrameResourceView& view = *FMain->FrameComment()->FrameResourceView1;
    EXPECT_TRUE(WaitUntil(
        [&] {
            return view.DocumentReady() &&
                   Eval(view, QStringLiteral("(function(){var s=document.querySelector('[data-qvfind]');"
                                             "return s ? s.textContent : '';})()"))
                           .toString() == QStringLiteral("03/01/PM");
        },
        20000));

    // A day after the file's last line: a message, nothing moves.
    FMain->FrameBible()->SetVerse(1);
    ASSERT_TRUE(WaitFor([&] { return FMain->FrameBible()->Verse() == 1; }, 20000));
    Marks().ShowDevotion(12, 31, false);
    Settle();
    EXPECT_EQ(FMain->FrameBible()->Verse(), 1);
    EXPECT_TRUE(FMain->RzStatusPaneText->text().contains(QStringLiteral("12/31/PM")));
}

TEST_F(MainDevotions, ThePickerListsTheDaysOfTheMonthsReadings)
{
    if (IsSkipped())
        return;
    MakeDevotionalData();
    Start();
    ASSERT_TRUE(FMain);
    Marks().Today = [] { return QDate(2028, 3, 5); };
    Marks().UpdateActions();
    ASSERT_TRUE(Marks().ActionPickDevotion->isEnabled());
    const auto days = [](const TDlgDevotionPick& dialog) {
        QStringList items;
        for (int row = 0; row < dialog.ListBoxDay->count(); ++row)
            items << dialog.ListBoxDay->item(row)->text();
        return items;
    };
    const auto ok = [](const TDlgDevotionPick& dialog) {
        return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    };

    // The first driver goes before the dialog shows again, so that only the second one answers it.
    {
        TModalDriver driver;
        // The first showing: today's month with its two days of readings, today, the morning.
        driver.Then([&](QWidget* w) {
            auto* dialog = qobject_cast<TDlgDevotionPick*>(w);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->ListBoxMonth->currentItem()->text(), QStringLiteral("March"));
            EXPECT_EQ(days(*dialog), (QStringList{QStringLiteral("1"), QStringLiteral("5")}));
            EXPECT_EQ(dialog->Day(), 5);
            EXPECT_TRUE(dialog->IsAM());
            SaveScreenshot(*dialog, QStringLiteral("mainwindow-devotion-pick-march"));
            // Another month by key: its days, the first chosen; a month without readings lists none and
            // OK waits for a day.
            dialog->ListBoxMonth->setFocus();
            QTest::keyClick(dialog->ListBoxMonth, Qt::Key_Up);
            EXPECT_EQ(dialog->Month(), 2);
            EXPECT_EQ(days(*dialog), QStringList{QStringLiteral("28")});
            EXPECT_EQ(dialog->Day(), 28);
            QTest::keyClick(dialog->ListBoxMonth, Qt::Key_Down);
            QTest::keyClick(dialog->ListBoxMonth, Qt::Key_Down);
            EXPECT_EQ(dialog->Month(), 4);
            EXPECT_TRUE(days(*dialog).isEmpty());
            EXPECT_FALSE(ok(*dialog)->isEnabled());
            QTest::keyClick(dialog->ListBoxMonth, Qt::Key_Up);
            EXPECT_TRUE(ok(*dialog)->isEnabled());
            dialog->ListBoxDay->setCurrentRow(1);
            dialog->ListBoxAMPM->setCurrentRow(1);
            ok(*dialog)->click();
        });
        Marks().ActionPickDevotion->trigger();
        ASSERT_TRUE(driver.AllStepsTaken());
    }
    // The evening of 5 March.
    EXPECT_TRUE(WaitFor([&] { return FMain->FrameBible()->Verse() == FEvening; }, 20000));

    // Shown again, it keeps the last choice.
    TModalDriver again;
    again.Then([&](QWidget* w) {
        auto* dialog = qobject_cast<TDlgDevotionPick*>(w);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->Month(), 3);
        EXPECT_EQ(dialog->Day(), 5);
        EXPECT_FALSE(dialog->IsAM());
        dialog->reject();
    });
    Marks().ActionPickDevotion->trigger();
    EXPECT_TRUE(again.AllStepsTaken());
}

TEST_F(MainDevotions, WithoutTheDevotionalCommentaryOnlyTodaysProverbIsOn)
{
    Start();
    ASSERT_TRUE(FMain);
    Marks().UpdateActions();
    EXPECT_FALSE(Marks().ActionMornDevotion->isEnabled());
    EXPECT_FALSE(Marks().ActionEveDevotion->isEnabled());
    EXPECT_FALSE(Marks().ActionPickDevotion->isEnabled());
    ASSERT_TRUE(Marks().TodaysProverb2);
    EXPECT_TRUE(Marks().DevotionalMenu->actions().contains(Marks().TodaysProverb2));
}

} // namespace

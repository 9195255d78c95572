// The full-library search in the real main window over the default library (target
// orrindel_default_library; the cases skip without it): the Search menu's dialog driven as a user
// would, the progress window and its worker, the results tree in a results panel and a hit clicked in
// it, the reuse setting, a search link in module text, and the reference-sets dialog behind
// "Define Sets...".

#include "HistoryMenu.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "mainwindow/widgets/commands/MainSearch.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/BibleView.h"
#include "platform/IdleDispatcher.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"
#include "tools/widgets/FormBigSearch.h"
#include "tools/widgets/FormUserSets.h"
#include "tools/widgets/SearchResultsTreeFrame.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <tuple>

namespace {

class FullLibrarySearch : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        if (IsSkipped())
            return;
        LinkLibrary();
        StartMain();
        FMain->resize(1200, 800);
        FMain->show();
    }

    TFrameSearchResultsTree* Tree() const
    {
        return qobject_cast<TFrameSearchResultsTree*>(FMain->FrameResultsTree());
    }
    /// The group captions and their children, "Group: child, child".
    static QStringList Groups(const TFrameSearchResultsTree& tree)
    {
        QStringList groups;
        for (const auto& group : tree.Model()->Roots()) {
            QStringList children;
            for (const auto& child : group->ChildNodeList)
                children << child->Caption;
            groups << group->Caption + QStringLiteral(": ") + children.join(QStringLiteral(", "));
        }
        return groups;
    }
    /// The Bible panel's reference, "John 3:1".
    QString BibleShows() const
    {
        TFrameBibleView* bible = FMain->FrameBible();
        return bible->CurrentBible()->ReadableVerseRef(std::uint16_t(bible->Verse()), false);
    }
};

TEST_F(FullLibrarySearch, SearchMenuFindsAcrossTheLibraryAndAHitMovesTheBiblePanel)
{
    QAction* action = FMain->Search().ActionBigSearch;
    TIdleDispatcher::Instance().RunIdle();
    ASSERT_TRUE(action->isEnabled()) << action->toolTip().toStdString();

    bool sawDialog = false;
    TModalDriver driver;
    driver.Then([&](QWidget* w) {
        auto* form = qobject_cast<TFormBigSearch*>(w);
        if (!form) {
            w->close();
            return;
        }
        sawDialog = true;
        form->RzMRUComboBox1->setCurrentText(QStringLiteral("Nicodemus"));
        form->RadioButtonSet->setChecked(true);
        form->ComboBoxRefSet->setCurrentIndex(0);
        form->UpdateSearchDisplay();
        SaveScreenshot(*form, QStringLiteral("FullLibrarySearchDialog"));
        form->ButtonSearch->click();
    });
    // The progress window closes itself when the worker ends.
    driver.Then([](QWidget* w) { SaveScreenshot(*w, QStringLiteral("FullLibrarySearchProgress")); });
    action->trigger();
    ASSERT_TRUE(sawDialog);

    TFrameSearchResultsTree* tree = Tree();
    ASSERT_NE(tree, nullptr);
    const QStringList groups = Groups(*tree);
    ASSERT_GE(groups.size(), 2) << groups.join(QLatin1Char('\n')).toStdString();
    // Every Bible, the KJV's Strong's twin included.
    EXPECT_EQ(groups[0].toStdString(), "Bibles: KJV (5), KJVSL (5), WEB (5)");
    EXPECT_TRUE(groups.last().startsWith(QStringLiteral("Commentaries: MHCC ("))) << groups.last().toStdString();
    EXPECT_EQ(tree->Description().toStdString(), "Library Search: Nicodemus");
    EXPECT_EQ(tree->PageCaptions(), QStringList{QStringLiteral("1 - 5 (John 3:1 - John 19:39)")});

    TFrameResourceView* view = tree->View();
    ASSERT_TRUE(WaitUntil([&] {
        return view->DocumentReady() &&
               Eval(*view, QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("John 3:1"));
    }));
    WaitForEnginePaint(*FMain);
    SaveScreenshot(*FMain, QStringLiteral("FullLibrarySearchResultsTree"));

    // A click on the second hit's heading, as the page reports it.
    Q_EMIT view->Browser()->LinkClicked(QStringLiteral("orrindel://bible+KJV/John3.4"), TBrowserHit());
    EXPECT_TRUE(WaitUntil([&] { return BibleShows() == QStringLiteral("John 3:4"); })) << BibleShows().toStdString();

    // Choosing the commentary in the tree shows its hits.
    const QModelIndex commentaries = tree->Model()->index(tree->Model()->rowCount() - 1, 0);
    const QModelIndex mhcc = tree->Model()->index(0, 0, commentaries);
    Q_EMIT tree->Tree()->clicked(mhcc);
    EXPECT_TRUE(tree->PageHtml().contains(QStringLiteral("orrindel://cmty+MHCC/John3.")))
        << tree->PageHtml().left(300).toStdString();
    // A page link out of range changes nothing.
    const QString before = tree->PageHtml();
    tree->ViewerCustomLinkClick(QStringLiteral("loadview:100000"));
    EXPECT_EQ(tree->PageHtml(), before);

    // The tree pane keeps between 15 and 70 percent of the width when its bar is dragged.
    auto* splitter = tree->findChild<QSplitter*>(QStringLiteral("RzSplitter1"));
    ASSERT_NE(splitter, nullptr);
    for (const auto& [wanted, lowest, highest] : {std::tuple{1, 14, 16}, std::tuple{99, 68, 70}, std::tuple{40, 39, 41}}) {
        const QList<int> sizes = splitter->sizes();
        const int total = sizes[0] + sizes[1];
        splitter->setSizes({total * wanted / 100, total - total * wanted / 100});
        Q_EMIT splitter->splitterMoved(splitter->sizes()[0], 1);
        const int share = splitter->sizes()[0] * 100 / total;
        EXPECT_GE(share, lowest) << wanted;
        EXPECT_LE(share, highest) << wanted;
    }
}

// The search box's right-click menu ends with "&Remove item from history list": it takes the shown text
// out of the history kept in the settings.
TEST_F(FullLibrarySearch, TheSearchBoxMenuRemovesTheShownTextFromTheHistory)
{
    const QString remove = QStringLiteral("&Remove item from history list");
    FMain->RzRegIniFilePrefs()->WriteString(kSectionMRUs, QStringLiteral("BigSearch"),
                                            QStringLiteral("Nicodemus,grace"));
    QStringList offered;
    QStringList historyAfter;
    QString storedAfter;
    TModalDriver driver;
    driver.Then([&](QWidget* w) {
        auto* form = qobject_cast<TFormBigSearch*>(w);
        if (!form) {
            w->close();
            return;
        }
        TMRUComboBox& box = *form->RzMRUComboBox1;
        box.setCurrentText(QStringLiteral("Nicodemus"));
        offered = ClickHistoryMenuItem(box, remove);
        historyAfter = box.History();
        storedAfter = FMain->RzRegIniFilePrefs()->ReadString(kSectionMRUs, QStringLiteral("BigSearch"), QString());
        // "Done" keeps the text in the box as the history's first item again.
        form->ButtonDone->click();
    });
    FMain->Search().ActionBigSearch->trigger();
    EXPECT_TRUE(driver.AllStepsTaken());
    ASSERT_TRUE(offered.contains(remove)) << offered.join(u'|').toStdString();
    EXPECT_EQ(offered.last(), remove);
    EXPECT_EQ(historyAfter, QStringList{QStringLiteral("grace")});
    EXPECT_EQ(storedAfter, QStringLiteral("grace"));
}

TEST_F(FullLibrarySearch, ReuseSettingDecidesWhetherANewResultsPanelOpens)
{
    struct Case
    {
        bool reuse;
        bool sameTree;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        Properties.ReuseResultTrees = c.reuse;
        FMain->Search().ExecuteFullLibrarySearchNoPrompt(QStringLiteral("Nicodemus"));
        QPointer<TFrameSearchResultsTree> first = Tree();
        ASSERT_NE(first, nullptr);
        FMain->Search().ExecuteFullLibrarySearchNoPrompt(QStringLiteral("Bethesda"));
        TFrameSearchResultsTree* second = Tree();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first.data() == second, c.sameTree) << c.reuse;
        EXPECT_EQ(second->Description().toStdString(), "Library Search: Bethesda");
        ASSERT_TRUE(first);
        EXPECT_EQ(first->Description().toStdString(),
                  c.sameTree ? "Library Search: Bethesda" : "Library Search: Nicodemus");
    }
}

// Sixty words typed into the search box (Alt+L) made the results panel ask for their whole width and
// the window grew past the screen: the description is shortened to the panel's room.
TEST_F(FullLibrarySearch, ALongSearchTextKeepsTheWindowInsideTheScreen)
{
    const QRect screen = FMain->screen()->availableGeometry();
    FMain->resize(screen.size());
    Settle();
    const QString words = QStringLiteral("love ").repeated(60).trimmed();
    TModalDriver driver;
    driver.Then([&](QWidget* w) {
        auto* form = qobject_cast<TFormBigSearch*>(w);
        if (!form) {
            w->close();
            return;
        }
        form->RzMRUComboBox1->setCurrentText(words);
        form->ButtonSearch->click();
    });
    driver.Then([](QWidget*) {}); // the progress window closes itself
    ASSERT_EQ(FMain->Search().ActionBigSearch->shortcut(), QKeySequence(Qt::ALT | Qt::Key_L));
    FMain->Search().ActionBigSearch->trigger();
    Settle();
    ASSERT_NE(Tree(), nullptr) << driver.Unexpected.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Tree()->Description(), QStringLiteral("Library Search: ") + words);
    EXPECT_LE(FMain->minimumSizeHint().width(), screen.width());
    EXPECT_EQ(FMain->width(), screen.width());
}

TEST_F(FullLibrarySearch, AModuleThatCannotBeSearchedIsNamedAndTheOthersShown)
{
    TQVDictionaryModule* naves = nullptr;
    for (TQVDictionaryModule* book : FMain->Dictionaries())
        if (book->ShortTitle() == QStringLiteral("Naves"))
            naves = book;
    ASSERT_NE(naves, nullptr);
    const QString skipped =
        QStringLiteral("Not searched: ") + naves->Title() + QStringLiteral(": Attempt to access module while being updated.");
    // A user module being rebuilt answers every read with an error.
    naves->SetModifying(true);
    FMain->Search().ExecuteFullLibrarySearchNoPrompt(QStringLiteral("Nicodemus"));
    // The progress window may or may not be seen before the message: each step answers a message only.
    QStringList messages;
    auto answer = [&messages](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            messages << box->text();
            box->button(QMessageBox::Ok)->click();
        }
    };
    TModalDriver driver;
    driver.Then(answer).Then(answer);
    FMain->Search().ExecuteFullLibrarySearchNoPrompt(QStringLiteral("zzqxjv"));
    naves->SetModifying(false);

    TFrameSearchResultsTree* tree = Tree();
    ASSERT_NE(tree, nullptr);
    for (const QString& group : Groups(*tree))
        EXPECT_FALSE(group.contains(QStringLiteral("Naves"))) << group.toStdString();
    auto* count = tree->findChild<QLabel*>(QStringLiteral("RzStatusPaneCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->text().contains(skipped)) << count->text().toStdString();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].toStdString(), (QStringLiteral("No entries found matching search criteria.\n") + skipped).toStdString());
}

TEST_F(FullLibrarySearch, SearchLinkInModuleTextShowsTheBooksHits)
{
    FMain->LoadResourceLink(QStringLiteral("orrindel://search+MHCC/Nicodemus"), false, true, nullptr);
    TFrameSearchResultsTree* tree = Tree();
    ASSERT_NE(tree, nullptr);
    // One module: the tree pane is hidden, the view shows its first page.
    EXPECT_FALSE(tree->Tree()->isVisible());
    EXPECT_EQ(Groups(*tree).size(), 1);
    EXPECT_TRUE(tree->PageHtml().contains(QStringLiteral("orrindel://cmty+MHCC/John3."))) << tree->PageHtml().toStdString();
}

TEST_F(FullLibrarySearch, DefineSetsMakesASetThatTheSearchThenUses)
{
    Properties.ReferenceSets.Clear();
    bool searched = false;
    TModalDriver driver;
    driver.Then([](QWidget* w) {
        auto* form = qobject_cast<TFormBigSearch*>(w);
        ASSERT_NE(form, nullptr);
        form->RzMRUComboBox1->setCurrentText(QStringLiteral("Nicodemus"));
        form->ButtonRefSets->click();
    });
    driver.Then([](QWidget* w) {
        auto* sets = qobject_cast<TFormUserSets*>(w);
        ASSERT_NE(sets, nullptr);
        EXPECT_FALSE(sets->CheckTree->isEnabled());
        // "New" opens its own prompt: started outside this step.
        QTimer::singleShot(0, sets, [sets] { sets->ButtonNewClick(); });
    });
    driver.Then([](QWidget* w) {
        auto* input = qobject_cast<QDialog*>(w);
        ASSERT_NE(input, nullptr);
        input->accept(); // the default name
    });
    driver.Then([](QWidget* w) {
        auto* sets = qobject_cast<TFormUserSets*>(w);
        ASSERT_NE(sets, nullptr);
        EXPECT_EQ(sets->CurrentSet().toStdString(), "Reference Set 1");
        EXPECT_TRUE(sets->CheckTree->isEnabled());
        sets->CommentariesNode->setCheckState(0, Qt::Checked);
        SaveScreenshot(*sets, QStringLiteral("ReferenceSetsDialog"));
        sets->ButtonOK->click();
    });
    driver.Then([&](QWidget* w) {
        auto* form = qobject_cast<TFormBigSearch*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->RadioButtonSet->isChecked());
        EXPECT_EQ(form->ComboBoxRefSet->currentText().toStdString(), "Reference Set 1");
        searched = true;
        form->ButtonSearch->click();
    });
    FMain->Search().ActionBigSearch->trigger();
    ASSERT_TRUE(searched);
    EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(QLatin1Char(',')).toStdString();

    ASSERT_EQ(Properties.ReferenceSets.Count(), 1);
    const TStringList members = ReferenceSetMembers(Properties.ReferenceSets, 0);
    EXPECT_GE(members.IndexOf(QStringLiteral("?COMMENTARIES")), 0);
    TFrameSearchResultsTree* tree = Tree();
    ASSERT_NE(tree, nullptr);
    const QStringList groups = Groups(*tree);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_TRUE(groups[0].startsWith(QStringLiteral("Commentaries: MHCC ("))) << groups[0].toStdString();
}

TEST_F(FullLibrarySearch, TheSetChosenLastTimeIsSelectedOnTheFirstShowing)
{
    Properties.ReferenceSets.Clear();
    for (const char* name : {"Gospels", "Prophets"}) {
        const int index = Properties.ReferenceSets.Add(QString::fromLatin1(name));
        SetReferenceSetMembers(Properties.ReferenceSets, index, NewReferenceSetList());
    }
    // As read from the settings at start: the second set, after the five fixed items.
    Properties.BigSearchRefSet = 6;
    QString shown;
    TModalDriver driver;
    driver.Then([&](QWidget* w) {
        auto* form = qobject_cast<TFormBigSearch*>(w);
        ASSERT_NE(form, nullptr);
        shown = form->ComboBoxRefSet->currentText();
        form->ComboBoxRefSet->setCurrentIndex(2);
        form->ButtonDone->click();
    });
    FMain->Search().ActionBigSearch->trigger();
    ASSERT_TRUE(driver.AllStepsTaken());
    EXPECT_EQ(shown.toStdString(), "Prophets");
    // Closing keeps the choice for the next start.
    EXPECT_EQ(Properties.BigSearchRefSet, 2);
}

TEST_F(FullLibrarySearch, ASetChosenByKeyIsShownAndDeleteRemovesThatOne)
{
    Properties.ReferenceSets.Clear();
    const auto add = [](const char* name, const QString& member) {
        TStringList members = NewReferenceSetList();
        members.Add(member);
        SetReferenceSetMembers(Properties.ReferenceSets,
                               Properties.ReferenceSets.Add(QString::fromLatin1(name)), members);
    };
    add("Alpha", QStringLiteral("?BIBLES"));
    add("Beta", QStringLiteral("?BOOKS"));
    TModalDriver driver;
    driver.Then([](QWidget* w) {
        auto* sets = qobject_cast<TFormUserSets*>(w);
        ASSERT_NE(sets, nullptr);
        ASSERT_EQ(sets->CurrentSet().toStdString(), "Alpha");
        // A tick not stored yet, then the next set by key: the tree shows that set.
        sets->CommentariesNode->setCheckState(0, Qt::Checked);
        sets->ListBox->setFocus();
        QTest::keyClick(sets->ListBox, Qt::Key_Down);
        EXPECT_EQ(sets->CurrentSet().toStdString(), "Beta");
        EXPECT_EQ(sets->BooksNode->checkState(0), Qt::Checked);
        EXPECT_EQ(sets->BiblesNode->checkState(0), Qt::Unchecked);
        EXPECT_EQ(sets->CommentariesNode->checkState(0), Qt::Unchecked);
        SaveScreenshot(*sets, QStringLiteral("ReferenceSetsChosenByKey"));
        // "Delete" asks in a box of its own: started outside this step.
        QTimer::singleShot(0, sets->ButtonDelete, &QPushButton::click);
    });
    QString question;
    driver.Then([&question](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        question = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    driver.Then([](QWidget* w) {
        auto* sets = qobject_cast<TFormUserSets*>(w);
        ASSERT_NE(sets, nullptr);
        ASSERT_EQ(sets->ListBox->count(), 1);
        EXPECT_EQ(sets->ListBox->item(0)->text().toStdString(), "Alpha");
        EXPECT_EQ(sets->CommentariesNode->checkState(0), Qt::Checked);
        sets->ButtonOK->click();
    });
    FMain->ActionDefineSets->trigger();
    ASSERT_TRUE(driver.AllStepsTaken()) << driver.Unexpected.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(question.toStdString(), "Are you sure you wish to delete reference set \"Beta?\"");
    ASSERT_EQ(Properties.ReferenceSets.Count(), 1);
    EXPECT_EQ(Properties.ReferenceSets[0].toStdString(), "Alpha");
    const TStringList members = ReferenceSetMembers(Properties.ReferenceSets, 0);
    EXPECT_GE(members.IndexOf(QStringLiteral("?BIBLES")), 0);
    EXPECT_GE(members.IndexOf(QStringLiteral("?COMMENTARIES")), 0);
}

} // namespace

// The full-library search in the real main window over the default library (target
// orrindel_default_library; the cases skip without it): the Search menu's dialog driven as a user
// would, the progress window and its worker, the results tree in a results panel and a hit clicked in
// it, the reuse setting, a search link in module text, and the reference-sets dialog behind
// "Define Sets...".

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "mainwindow/widgets/MainSearch.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/BibleView.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"
#include "tools/widgets/FormBigProgress.h"
#include "tools/widgets/FormBigSearch.h"
#include "tools/widgets/FormUserSets.h"
#include "tools/widgets/SearchResultsTreeFrame.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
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
    // The Strong's twin of the KJV is a Bible of the library too.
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
    EXPECT_TRUE(driver.Unexpected.isEmpty() || driver.Unexpected == QStringList{QStringLiteral("TFormBigProgress")})
        << driver.Unexpected.join(QLatin1Char(',')).toStdString();

    ASSERT_EQ(Properties.ReferenceSets.Count(), 1);
    const TStringList members = ReferenceSetMembers(Properties.ReferenceSets, 0);
    EXPECT_GE(members.IndexOf(QStringLiteral("?COMMENTARIES")), 0);
    TFrameSearchResultsTree* tree = Tree();
    ASSERT_NE(tree, nullptr);
    const QStringList groups = Groups(*tree);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_TRUE(groups[0].startsWith(QStringLiteral("Commentaries: MHCC ("))) << groups[0].toStdString();
}

} // namespace

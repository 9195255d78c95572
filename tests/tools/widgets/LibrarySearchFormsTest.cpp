// The forms of the full-library search over the default library served by a fake main window: the
// reference-sets dialog (its tri-state tree and its naming rules) and the progress window (its worker,
// Stop, and no other way to close it while the worker runs).
#include "tools/widgets/FormBigProgress.h"
#include "tools/widgets/FormBigSearch.h"
#include "tools/widgets/FormUserSets.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "modules/common/SearchStop.h"
#include "modules/resource/ModuleSearchGuard.h"
#include "modules/search/SearchResultStore.h"
#include "platform/Exception.h"
#include "platform/StringList.h"
#include "support/Screenshot.h"
#include "tools/search/ResultsTreeModel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class LibrarySearchForms : public DefaultLibraryTest
{
protected:
    /// Adds a set named `name` holding `members`.
    static void AddSet(const QString& name, const QStringList& members)
    {
        TStringList list = NewReferenceSetList();
        for (const QString& member : members)
            list.Add(member);
        const int index = Properties.ReferenceSets.Add(name);
        SetReferenceSetMembers(Properties.ReferenceSets, index, list);
    }
    static QStringList Members(const QString& name)
    {
        const TStringList list =
            ReferenceSetMembers(Properties.ReferenceSets, Properties.ReferenceSets.IndexOf(name));
        QStringList out;
        for (int i = 0; i < list.Count(); ++i)
            out << list[i];
        return out;
    }
    /// Runs `whileShown` once the dialog shows, then closes it with OK.
    static void Execute(TFormUserSets& sets, const std::function<void()>& whileShown)
    {
        QTimer::singleShot(0, &sets, [&] {
            whileShown();
            sets.ButtonOK->click();
        });
        sets.Execute();
    }
};

TEST_F(LibrarySearchForms, SetsDialogTreeIsTriStateAndStoresGroupMarkersAndTitles)
{
    Properties.ReferenceSets.Clear();
    const QString heb = FHebLex->Title(), grk = FGrkLex->Title();
    AddSet(QStringLiteral("Lexicons"), {QStringLiteral("?BOOKS"), heb, grk});
    TFormUserSets sets;
    Execute(sets, [&] {
        EXPECT_EQ(sets.CurrentSet().toStdString(), "Lexicons");
        EXPECT_EQ(sets.BooksNode->checkState(0), Qt::Checked);
        EXPECT_EQ(sets.BooksNode->child(0)->checkState(0), Qt::Checked);
        EXPECT_EQ(sets.BiblesNode->checkState(0), Qt::Unchecked);
        // Unchecking one book leaves the group partly checked.
        sets.BooksNode->child(0)->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(sets.BooksNode->checkState(0), Qt::PartiallyChecked);
        // A Bible checked by hand is stored by its title.
        sets.BiblesNode->child(1)->setCheckState(0, Qt::Checked);
        SaveScreenshot(sets, QStringLiteral("ReferenceSetsTriState"));
    });
    const QString removed = sets.BooksNode->child(0)->text(0);
    const QString kept = removed == heb ? grk : heb;
    const QStringList members = Members(QStringLiteral("Lexicons"));
    EXPECT_FALSE(members.contains(QStringLiteral("?BOOKS"))) << members.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(members.contains(removed));
    EXPECT_TRUE(members.contains(kept));
    EXPECT_TRUE(members.contains(FWEB->Title()));
    EXPECT_EQ(sets.SelectedSet().toStdString(), "Lexicons");
}

TEST_F(LibrarySearchForms, SetsDialogWithoutSetsHasADisabledTreeAndSelectsNone)
{
    Properties.ReferenceSets.Clear();
    TFormUserSets sets;
    Execute(sets, [&] {
        EXPECT_FALSE(sets.CheckTree->isEnabled());
        EXPECT_FALSE(sets.ButtonDelete->isEnabled());
        EXPECT_TRUE(
            sets.LabelInfo->text().startsWith(QStringLiteral("No reference sets have been defined.")));
    });
    EXPECT_TRUE(sets.SelectedSet().isEmpty());
}

TEST_F(LibrarySearchForms, SetNamesMustBeNonBlankShortAndUnique)
{
    Properties.ReferenceSets.Clear();
    AddSet(QStringLiteral("Gospels"), {});
    const QString inUse =
        QStringLiteral("That name is already in use in Orrindel.\nPlease use a unique name for the set.");
    struct Case
    {
        QString name;
        bool refused;
        QString message;
    } cases[] = {
        {QStringLiteral("Prophets"), false, {}}, {QString(60, u'n'), false, {}},
        {QString(61, u'n'), true, {}},           {QString(), true, {}},
        {QStringLiteral("   \t "), true, {}},    {QStringLiteral("gOSPELS"), true, inUse},
        {QStringLiteral("kjv"), true, inUse},    {FCommentary->Title().toUpper(), true, inUse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString refused = TFormUserSets::RefusedSetName(c.name);
        EXPECT_EQ(!refused.isEmpty(), c.refused) << refused.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(refused, c.message);
        }
    }
}

TEST_F(LibrarySearchForms, BigSearchDialogListsSetsAfterTheFixedItemsAndPreselects)
{
    Properties.ReferenceSets.Clear();
    AddSet(QStringLiteral("Zeta"), {QStringLiteral("?BIBLES")});
    AddSet(QStringLiteral("Alpha"), {FKJV->Title()});
    Properties.BigSearchRefSet = 7;
    TFormBigSearch form;
    form.PreselectResource = FCommentary.get();
    QTimer::singleShot(0, &form, [&] {
        EXPECT_EQ(form.ComboBoxRefSet->count(), 7);
        EXPECT_EQ(form.ComboBoxRefSet->itemText(5).toStdString(), "Alpha");
        EXPECT_EQ(form.ComboBoxRefSet->itemText(6).toStdString(), "Zeta");
        // The stored position lies past the end: the first item.
        EXPECT_EQ(form.ComboBoxRefSet->currentIndex(), 0);
        EXPECT_TRUE(form.RadioButtonSingle->isChecked());
        EXPECT_EQ(form.ComboBoxSingle->currentText(), FCommentary->Title());
        for (int i = 0; i < form.ComboBoxSingle->count(); ++i)
            EXPECT_NE(form.ComboBoxSingle->itemText(i).toStdString(), "KJVSL");
        form.ComboBoxRefSet->setCurrentIndex(6);
        form.RadioButtonSet->setChecked(true);
        SaveScreenshot(form, QStringLiteral("FullLibrarySearchDialogSets"));
        form.ButtonSearch->click();
    });
    EXPECT_EQ(form.ShowModal(), kModalResultOk);
    const TFullLibrarySearchChoice choice = form.Choice();
    EXPECT_TRUE(choice.SearchSet);
    EXPECT_EQ(choice.RefSetIndex, 6);
    ASSERT_NE(choice.RefSet, nullptr);
    EXPECT_GE(choice.RefSet->IndexOf(QStringLiteral("?BIBLES")), 0);
    EXPECT_EQ(Properties.BigSearchRefSet, 6);
    EXPECT_EQ(form.PreselectResource, nullptr);
}

TEST_F(LibrarySearchForms, ProgressWindowStopsBetweenModulesAndIgnoresEscAndClose)
{
    TSearchResultStore store(QStringLiteral("the"));
    store.EvaluateString = true;
    for (TQVBibleModule* bible : FMain->FBibles)
        store.AddNode(bible, bible->NumberOfVerses());
    for (TQVDictionaryModule* book : FMain->FDictionaries)
        store.AddNode(book, book->EntryCount());
    store.AddNode(FCommentary.get(), FCommentary->EntryCount());

    TFormBigProgress form;
    bool stillShown = false;
    // The worker waits at its start (as behind a change of a module file) until the test is connected
    // to it; the first module's start then waits for Stop: Stop comes between the first module and
    // the second, never after the last.
    TModuleChangeLock held(ModuleSearchMutex());
    QTimer::singleShot(0, &form, [&] {
        ASSERT_NE(form.SearchThread(), nullptr);
        form.reject();
        form.close();
        stillShown = form.isVisible();
        SaveScreenshot(form, QStringLiteral("FullLibrarySearchProgressWindow"));
        QObject::connect(
            form.SearchThread(), &TBigSearchThread::ModuleStarted, &form,
            [&form] { form.ButtonStop->click(); }, Qt::BlockingQueuedConnection);
        held.unlock();
    });
    EXPECT_EQ(form.Execute(store), int(QDialog::Accepted));
    if (held.owns_lock())
        held.unlock();
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(form.SearchThread(), nullptr);
    int total = 0;
    for (int i = 0; i < store.Count(); ++i)
        total += int(NodeMatchIndexes(*store.GetNode(i)).size());
    EXPECT_EQ(store.ResultCount, total);
    EXPECT_GT(total, 0);
    // Stopped between modules: the first module was searched whole, none after it.
    EXPECT_FALSE(NodeMatchIndexes(*store.GetNode(0)).empty());
    for (int i = 1; i < store.Count(); ++i)
        EXPECT_TRUE(NodeMatchIndexes(*store.GetNode(i)).empty()) << i;
    EXPECT_FALSE(form.isVisible());
}

// The search of one module on the window's worker: it comes back with what it wrote; one that raises
// raises the same on the caller's thread; one that waits for its stop ends when Stop is pressed in the
// window that comes for it.
TEST_F(LibrarySearchForms, ModuleSearchRunsOnTheWorker)
{
    TFormBigProgress form;

    Qt::HANDLE worker = nullptr;
    int written = 0;
    EXPECT_TRUE(form.ExecuteModuleSearch(QStringLiteral("KJV"), [&] {
        worker = QThread::currentThreadId();
        written = 42;
    }));
    EXPECT_EQ(written, 42);
    EXPECT_NE(worker, QThread::currentThreadId());
    EXPECT_EQ(form.SearchThread(), nullptr);

    try {
        form.ExecuteModuleSearch(QStringLiteral("KJV"),
                                 [] { throw Exception(QStringLiteral("The module file is damaged.")); });
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The module file is damaged."));
    }
    // A finished run's signal, delivered late, leaves the window as it is.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.SearchThread(), nullptr);

    // Waits for its stop as a long search would, however long that takes.
    QTimer::singleShot(0, &form, [&] {
        ASSERT_TRUE(form.isVisible());
        EXPECT_EQ(form.LabelSearching->text(), QStringLiteral("MHCC"));
        EXPECT_FALSE(form.LabelFound->isVisible());
        SaveScreenshot(form, QStringLiteral("ModuleSearchProgressWindow"));
        form.ButtonStop->click();
    });
    EXPECT_FALSE(form.ExecuteModuleSearch(QStringLiteral("MHCC"), [] {
        for (;;) {
            CheckSearchStop();
            QThread::yieldCurrentThread();
        }
    }));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.SearchThread(), nullptr);
}

} // namespace

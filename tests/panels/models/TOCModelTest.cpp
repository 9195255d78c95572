// The library table of contents over the default library, a small user book and a user commentary
// with notes on John 3 only: the three roots and module lines, the shape of each kind of module, the
// nodes left out of the tree, copies, finding a book entry and activating nodes.
#include "panels/models/TOCModel.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "modules/references/QVParseRefs.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// The title becomes the list string and the HTML text rides along as its attached object, wrapped
// in a QVariant. SetUp hands such a list to BuildResourceModule for both the book and the
// commentary.
TStringList EntryList(std::initializer_list<std::pair<QString, QString>> items)
{
    TStringList list;
    for (const auto& [title, text] : items)
        list.AddObject(title, QVariant(text));
    return list;
}

// Expected module indexes are positions in the module lists of FMain: the WEB is Bible 1, FBook is
// dictionary 2 and FNotes is commentary 1. Changing those lists in SetUp shifts the row paths used
// in the tests.
class TOCModel : public DefaultLibraryTest
{
protected:
    void SetUp() override
    {
        DefaultLibraryTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be checked here before
        // FKJV and the other library modules are used.
        if (IsSkipped())
            return;
        ASSERT_TRUE(FDir.isValid());
        InitReferenceParser(FKJV.get());
        FBook = std::make_unique<TQVDictionaryModule>(BuildResourceModule(
            false,
            EntryList(
                {{u"Alpha"_qs, u"<p>a</p>"_qs}, {u"Beta"_qs, u"<p>b</p>"_qs}, {u"Gamma"_qs, u"<p>c</p>"_qs}}),
            u"Little Book"_qs, u"LB"_qs, u"USERMOD"_qs, QString(), true, kHashSeedUserModule, FDir.path(),
            FKJV.get(), nullptr, 5));
        // The first argument selects the kind of module: true gives a commentary, false the book
        // above. Verses 16 and 18 leave a gap at 17, so a row among the shown verses cannot be
        // mistaken for an offset in the chapter.
        FNotes = std::make_unique<TQVCommentaryModule>(BuildResourceModule(
            true, EntryList({{u"John 3:16"_qs, u"<p>Love.</p>"_qs}, {u"John 3:18"_qs, u"<p>Belief.</p>"_qs}}),
            u"John Notes"_qs, u"JN"_qs, u"USER"_qs, QString(), true, kHashSeedUserModule, FDir.path(),
            FKJV.get(), nullptr, 5));
        // The lists hold plain pointers; the fixture members keep ownership.
        FMain->FDictionaries = {FHebLex.get(), FGrkLex.get(), FBook.get()};
        FMain->FCommentaries = {FCommentary.get(), FNotes.get()};
        FModel = std::make_unique<TTOCModel>(FMain.get(), FMain.get());
        // The roots are made from the lists as they stand at this call, so it has to follow the
        // assignments above.
        FModel->BuildRoots();
    }
    void TearDown() override
    {
        // The model goes before the modules it shows, and those go before the base fixture that
        // supplied the KJV they were built with.
        FModel.reset();
        FNotes.reset();
        FBook.reset();
        DefaultLibraryTest::TearDown();
    }

    /// The node reached from the roots by shown rows.
    QModelIndex At(std::initializer_list<int> rows) const
    {
        // The invalid index is the parent of the roots, and each row goes one level down: {2, 1,
        // 0} is the third root, its second module and that module's first shown book. Every row
        // must exist, because after an invalid index the next row would count from the roots
        // again.
        QModelIndex index;
        for (const int row : rows)
            index = FModel->index(row, 0, index);
        return index;
    }
    /// The texts of the shown children of `parent`.
    QStringList ChildTexts(const QModelIndex& parent) const
    {
        // Uses rowCount and index like a view does, so nodes left out of the tree are not listed.
        // An invalid parent gives the three roots.
        QStringList texts;
        for (int row = 0; row < FModel->rowCount(parent); ++row)
            texts << FModel->NodeText(FModel->index(row, 0, parent));
        return texts;
    }

    // Declared before the modules, so it is destroyed after them; the folder and the module files
    // in it are removed at that point.
    QTemporaryDir FDir;
    std::unique_ptr<TQVDictionaryModule> FBook;
    std::unique_ptr<TQVCommentaryModule> FNotes;
    std::unique_ptr<TTOCModel> FModel;
};

TEST_F(TOCModel, RootsAndModuleLinesCountTheLibrary)
{
    EXPECT_EQ(ChildTexts(QModelIndex()),
              (QStringList{u"Bibles (2)"_qs, u"Books and Dictionaries (3)"_qs, u"Commentaries (2)"_qs}));
    EXPECT_EQ(FModel->NodeText(At({0, 0})), u"[KJV] "_qs + FKJV->Title());
    EXPECT_EQ(FModel->NodeText(At({1, 2})), u"[LB] Little Book (3)"_qs);
    EXPECT_EQ(FModel->NodeText(At({2, 1})), u"[JN] John Notes (2)"_qs);
    EXPECT_EQ(ChildTexts(At({1, 2})), (QStringList{u"Alpha"_qs, u"Beta"_qs, u"Gamma"_qs}));

    // A library without commentaries: the root says 0 and has no expand button.
    FMain->FCommentaries.clear();
    // The new list is picked up only through this call. At() walks down from the roots each time,
    // so no index from before the rebuild is used afterwards.
    FModel->BuildRoots();
    EXPECT_EQ(FModel->NodeText(At({2})), u"Commentaries (0)"_qs);
    EXPECT_FALSE(FModel->hasChildren(At({2})));
    EXPECT_TRUE(FModel->hasChildren(At({0})));
}

TEST_F(TOCModel, NodesCarryTheirKindModuleAndEntry)
{
    const int j316 = V(kJohn, 3, 16);
    struct Case
    {
        const char* name;
        std::initializer_list<int> rows;
        // In order: module type, node kind, module index, entry index, with -1 where there is no
        // module or entry. The entry index depends on the kind: a 0-based book, a 0-based chapter
        // within its book (2 for chapter 3), a 0-based book entry, or the verse number from V()
        // for a commented verse.
        TTOCNodeData data;
        QString text;
    };
    // Under a Bible the row equals the 0-based book or chapter. Under the commentary rows count
    // shown nodes only: John is row 0 but keeps entry index kJohn - 1, and John 3:18 is row 1 but
    // carries j316 + 2.
    const Case cases[] = {
        {"root", {1}, {mtNone, 1, -1, -1}, u"Books and Dictionaries (3)"_qs},
        {"Bible", {0, 1}, {mtBible, 3, 1, -1}, u"[WEB] "_qs + FWEB->Title()},
        {"book of a Bible", {0, 0, kJohn - 1}, {mtBible, 4, 0, kJohn - 1}, u"John"_qs},
        {"chapter of a Bible", {0, 0, kJohn - 1, 2}, {mtBible, 5, 0, 2}, u"Chapter 3"_qs},
        {"book entry", {1, 2, 1}, {mtBook, 6, 2, 1}, u"Beta"_qs},
        // Only John, its chapter 3 and the two commented verses are shown.
        {"commented book", {2, 1, 0}, {mtCommentary, 4, 1, kJohn - 1}, u"John"_qs},
        {"commented chapter", {2, 1, 0, 0}, {mtCommentary, 5, 1, 2}, u"Chapter 3"_qs},
        {"commented verse", {2, 1, 0, 0, 0}, {mtCommentary, 6, 1, j316}, u"John 3:16"_qs},
        {"second commented verse", {2, 1, 0, 0, 1}, {mtCommentary, 6, 1, j316 + 2}, u"John 3:18"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QModelIndex index = At(c.rows);
        ASSERT_TRUE(index.isValid());
        const TTOCNodeData d = FModel->NodeData(index);
        EXPECT_EQ(d.ModuleType, c.data.ModuleType);
        EXPECT_EQ(d.NodeKind, c.data.NodeKind);
        EXPECT_EQ(d.ModuleIndex, c.data.ModuleIndex);
        EXPECT_EQ(d.EntryIndex, c.data.EntryIndex);
        EXPECT_EQ(FModel->NodeText(index), c.text);
        EXPECT_EQ(FModel->data(index).toString(), c.text);
        // The way back up gives the same node.
        EXPECT_EQ(FModel->index(index.row(), 0, FModel->parent(index)), index);
    }
    // The Bible shows all 66 books and the 21 chapters of John, while the commentary shows one
    // book, one chapter and two verses.
    EXPECT_EQ(FModel->rowCount(At({0, 0})), 66);
    EXPECT_EQ(FModel->rowCount(At({0, 0, kJohn - 1})), 21);
    EXPECT_EQ(FModel->rowCount(At({2, 1})), 1);
    EXPECT_EQ(FModel->rowCount(At({2, 1, 0})), 1);
    EXPECT_EQ(FModel->rowCount(At({2, 1, 0, 0})), 2);
    // A chapter is the lowest level under a Bible; only commentaries go down to verses.
    EXPECT_FALSE(FModel->hasChildren(At({0, 0, kJohn - 1, 2})));
}

TEST_F(TOCModel, CopiesOneLineOrTheWholeSubtreeWithHiddenNodes)
{
    EXPECT_EQ(FModel->CopyText(At({0, 0, kJohn - 1, 2}), TCopyMethod::cmSingleNode), u"Chapter 3\r\n"_qs);
    // A node without children gives an empty string here, not its own line.
    EXPECT_EQ(FModel->CopyText(At({0, 0, kJohn - 1, 2}), TCopyMethod::cmVisibleChildren), QString());
    EXPECT_EQ(FModel->CopyText(QModelIndex(), TCopyMethod::cmAllChildren), QString());

    // A Bible: its line with one tab, each book with two and each chapter with three.
    const QStringList bible =
        FModel->CopyText(At({0, 0}), TCopyMethod::cmAllChildren).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    // The split drops the empty piece after the last line break, so there is one string per node:
    // 1 + 66 + 1189 = 1256. The number of leading tabs is the depth below the root.
    ASSERT_EQ(bible.size(), 1 + 66 + 1189);
    EXPECT_EQ(bible[0], u"\t[KJV] "_qs + FKJV->Title());
    EXPECT_EQ(bible[1], u"\t\tGenesis"_qs);
    EXPECT_EQ(bible[2], u"\t\t\tChapter 1"_qs);
    EXPECT_EQ(bible.last(), u"\t\t\tChapter 22"_qs);
    EXPECT_TRUE(FModel->CopyText(At({0, 0}), TCopyMethod::cmAllChildren).endsWith(u"Chapter 22\r\n"_qs));

    // A commentary: every book, chapter and verse of the KJV, commented or not.
    const QStringList notes =
        FModel->CopyText(At({2, 1}), TCopyMethod::cmAllChildren).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    // The tree shows only five nodes for this module, its own line included, so the size proves
    // that hidden nodes are copied. Index 3 is the first verse because the module, Genesis and its
    // chapter 1 come before it.
    ASSERT_EQ(notes.size(), 1 + 66 + 1189 + FKJV->NumberOfVerses());
    EXPECT_EQ(notes[0], u"\t[JN] John Notes (2)"_qs);
    EXPECT_EQ(notes[3], u"\t\t\t\tGen 1:1"_qs);
    // A root copies its whole tree from level 0.
    EXPECT_TRUE(FModel->CopyText(At({1}), TCopyMethod::cmAllChildren)
                    .startsWith(u"Books and Dictionaries (3)\r\n\t["_qs));
}

TEST_F(TOCModel, FindsABookEntryOrItsModule)
{
    struct Case
    {
        const char* name;
        TModuleType type;
        int module, entry;
        QString found; ///< empty: no node
    };
    // An entry outside 0 to 2 falls back to the line of the book, whereas an unknown module or
    // another module type finds nothing.
    const Case cases[] = {
        {"entry", mtBook, 2, 1, u"Beta"_qs},
        {"last entry", mtBook, 2, 2, u"Gamma"_qs},
        {"entry beyond the book", mtBook, 2, 3, u"[LB] Little Book (3)"_qs},
        {"negative entry", mtBook, 2, -1, u"[LB] Little Book (3)"_qs},
        {"no such module", mtBook, 7, 0, QString()},
        {"not a book", mtBible, 0, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FModel->NodeText(FModel->FindEntry(c.type, c.module, c.entry)), c.found);
    }
    // FindEntry does not rebuild an emptied tree by itself.
    FModel->InvalidateTOC();
    EXPECT_FALSE(FModel->FindEntry(mtBook, 2, 1).isValid());
}

TEST_F(TOCModel, ActivatingShowsChaptersEntriesAndCommentedVerses)
{
    const int j316 = V(kJohn, 3, 16);
    struct Case
    {
        const char* name;
        std::initializer_list<int> rows;
        QString call; ///< empty: nothing happens
    };
    // A Bible chapter opens at its first verse, numbered by the WEB module itself. For a commented
    // verse the call takes one less than the number stored in the node: j316 - 1 for j316.
    const Case cases[] = {
        {"chapter of the WEB",
         {0, 1, kJohn - 1, 2},
         u"SetFrameBibleAndVerse %1"_qs.arg(FWEB->GetVerseNum(kJohn, 3, 1))},
        {"book of a Bible", {0, 1, kJohn - 1}, QString()},
        {"Bible", {0, 1}, QString()},
        {"root", {0}, QString()},
        {"book entry", {1, 2, 2}, u"ShowDictionaryEntry LB 2 0 0"_qs},
        {"commented verse", {2, 1, 0, 0, 0}, u"ShowCommentaryEntry 1 %1"_qs.arg(j316 - 1)},
        {"commented chapter", {2, 1, 0, 0}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is shared by all cases, so it has to be emptied for each comparison.
        FMain->Calls.clear();
        EXPECT_EQ(FModel->ActivateNode(At(c.rows)), !c.call.isEmpty());
        EXPECT_EQ(FMain->Calls, c.call.isEmpty() ? QStringList() : QStringList{c.call});
    }
    FModel->ActivateNode(At({0, 1, kJohn - 1, 2}));
    // The recorded call names only the verse, so the Bible it was shown in is checked separately.
    EXPECT_EQ(FMain->FFrameBibleShown, FWEB.get());
}

TEST_F(TOCModel, InvalidatingEmptiesTheTreeUntilItIsBuiltAgain)
{
    FModel->InvalidateTOC();
    EXPECT_TRUE(FModel->IsEmpty());
    EXPECT_EQ(FModel->rowCount(), 0);
    // A module added meanwhile shows once the roots are built again.
    FMain->FDictionaries.pop_back();
    FModel->BuildRoots();
    // The removed module is FBook, the last of three, so both the count and the rows drop to 2.
    EXPECT_EQ(FModel->NodeText(At({1})), u"Books and Dictionaries (2)"_qs);
    EXPECT_EQ(FModel->rowCount(At({1})), 2);
}

} // namespace

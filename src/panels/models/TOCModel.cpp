/*
 * Serves the installed Bibles, books and commentaries to a Qt view as one lazily built tree.
 * BuildRoots makes the three roots, and EnsureChildren makes one further level when a node is
 * first opened, letting InitNode derive each child's kind, child count and visibility from its
 * parent. Model indexes carry a TNode pointer and use the row among the shown siblings, while
 * Index keeps the position among all of them. Nodes store module positions instead of module
 * pointers, so each use looks the module up again and copes with a list that has become shorter.
 * NodeKind is 0 to 2 for roots, 3 for a module, 4 for a Bible book, 5 for a chapter and 6 for a
 * dictionary entry or commentary verse.
 */
#include "panels/models/TOCModel.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"

#include <QSize>

/// One node. Children are made all at once on first use; `Shown` lists those the tree shows, in
/// order, and `Row` is a shown node's row among them.
struct TTOCModel::TNode
{
    TTOCNodeData Data;
    TNode* Parent = nullptr; ///< null for roots
    // Book, chapter and verse numbers are computed from this, so it has to count hidden siblings
    // too.
    int Index = 0;           ///< index among all children of the parent
    int Row = 0;             ///< row among the shown children of the parent
    bool Visible = true;
    // Set from ChildCount without making any child, so it may be true for a node whose children
    // all turn out hidden.
    bool HasChildren = false;
    int ChildCount = 0; ///< children to make
    bool ChildrenMade = false;
    // Owns the children. Each is allocated separately, so its address, held in Shown, in Parent
    // and in model indexes, stays valid while the vector grows.
    std::vector<std::unique_ptr<TNode>> Children;
    // Points into Children and owns nothing.
    std::vector<TNode*> Shown;
};

namespace {

/// Element `index` of a module list, or null when the index is outside it (the list changed and the
/// table was not rebuilt yet).
template <class T> T* ModuleAt(const std::vector<T*>& list, int index)
{
    return index >= 0 && std::size_t(index) < list.size() ? list[std::size_t(index)] : nullptr;
}

/// Absolute verses of a whole book or chapter of `Bible` (verse 255 stands for the last verse).
std::pair<int, int> BookSpan(const TQVBibleModule& Bible, int book)
{
    return {Bible.GetFirstVerseOfBook(book), Bible.GetVerseNum(book, Bible.GetMaxChapter(book), 255)};
}
std::pair<int, int> ChapterSpan(const TQVBibleModule& Bible, int book, int chapter)
{
    return {Bible.GetVerseNum(book, chapter, 1), Bible.GetVerseNum(book, chapter, 255)};
}

} // namespace

// Builds no nodes: the tree is empty until BuildRoots is called. Either service may be null; the
// roots then show 0 modules, or activating a node does nothing.
TTOCModel::TTOCModel(TModuleServices* Modules, TNavigationServices* Navigation, QObject* parent)
    : QAbstractItemModel(parent), FModules(Modules), FNavigation(Navigation)
{
}

// Defined here because destroying the roots needs the complete TNode, which the header does not
// have.
TTOCModel::~TTOCModel() = default;

// Drops every node and leaves the tree empty until BuildRoots runs. Indexes taken earlier point to
// freed nodes; the reset signals make views let go of theirs.
void TTOCModel::InvalidateTOC()
{
    beginResetModel();
    FRoots.clear();
    endResetModel();
}

void TTOCModel::BuildRoots()
{
    beginResetModel();
    FRoots.clear();
    for (int i = 0; i < 3; ++i) {
        auto root = std::make_unique<TNode>();
        root->Index = i;
        root->Row = i;
        // Has to be set before InitNode, which reads a root's kind to pick the module list to
        // count.
        root->Data.NodeKind = std::uint8_t(i);
        InitNode(*root);
        FRoots.push_back(std::move(root));
    }
    endResetModel();
}

// Needs Parent and Index set and the parent already initialised. The depth and the parent's kind
// decide what the node becomes; ChildCount stays 0 for leaves.
void TTOCModel::InitNode(TNode& node) const
{
    TTOCNodeData& d = node.Data;
    const TNode* parent = node.Parent;
    if (!parent) {
        d.ModuleType = mtNone;
        d.ModuleIndex = -1;
        d.EntryIndex = -1;
        std::size_t count = 0;
        if (FModules) {
            if (d.NodeKind == 0)
                count = FModules->Bibles().size();
            else if (d.NodeKind == 1)
                count = FModules->Dictionaries().size();
            else
                count = FModules->Commentaries().size();
        }
        node.ChildCount = int(count);
        node.HasChildren = count != 0;
        return;
    }

    TQVBibleModule* kjv = FModules ? FModules->KJVBible() : nullptr;
    // The root's kind is cast to the module type, so the enumerators for Bibles, books and
    // commentaries have to keep the values 0, 1 and 2.
    if (!parent->Parent) {
        // A module node.
        d.ModuleType = TModuleType(parent->Data.NodeKind);
        d.NodeKind = 3;
        d.ModuleIndex = node.Index;
        d.EntryIndex = -1;
        // FModules cannot be null from here on: without it the roots have a count of 0 and no
        // module node is made.
        if (d.ModuleType == mtBible) {
            if (const TQVBibleModule* bible = ModuleAt(FModules->Bibles(), d.ModuleIndex))
                node.ChildCount = bible->NumberOfBooks();
            node.HasChildren = node.ChildCount != 0;
        } else if (d.ModuleType == mtBook) {
            if (const TQVDictionaryModule* book = ModuleAt(FModules->Dictionaries(), d.ModuleIndex))
                node.ChildCount = book->EntryCount();
            node.HasChildren = node.ChildCount != 0;
        } else {
            const TQVCommentaryModule* cmty = ModuleAt(FModules->Commentaries(), d.ModuleIndex);
            // A commentary is laid out by the books, chapters and verses of the KJV Bible. Without
            // that Bible, or without any entry, it is shown but cannot be opened.
            if (cmty && kjv && cmty->AnyEntryExists()) {
                node.ChildCount = kjv->NumberOfBooks();
                node.HasChildren = node.ChildCount != 0;
            }
        }
        return;
    }

    d.ModuleType = parent->Data.ModuleType;
    d.ModuleIndex = parent->Data.ModuleIndex;
    // The position among the siblings; for commentary verses it is replaced below by an absolute
    // verse number.
    d.EntryIndex = node.Index;
    const TQVBibleModule* bible = d.ModuleType == mtBible ? ModuleAt(FModules->Bibles(), d.ModuleIndex) : kjv;
    const TQVCommentaryModule* cmty =
        d.ModuleType == mtCommentary ? ModuleAt(FModules->Commentaries(), d.ModuleIndex) : nullptr;
    if (parent->Data.NodeKind == 3 && d.ModuleType == mtBook) {
        d.NodeKind = 6;
        return;
    }
    if (parent->Data.NodeKind == 3) {
        // A book of the Bible.
        d.NodeKind = 4;
        const int book = node.Index + 1;
        if (!bible) {
            node.Visible = false;
            return;
        }
        node.ChildCount = bible->GetMaxChapter(book);
        if (d.ModuleType == mtBible) {
            node.Visible = bible->HasVerseInBook(book);
        } else {
            // Verses count from 1 and commentary entries from 0, hence the - 1 on both ends: verse
            // 1 is entry 0.
            const auto [first, last] = BookSpan(*bible, book);
            node.Visible = cmty && cmty->AnyEntryInRange(first - 1, last - 1);
        }
        node.HasChildren = node.ChildCount != 0;
        return;
    }
    // For a chapter the parent is the book; for a verse the parent is the chapter and the book is
    // one level higher.
    const int book = parent->Data.NodeKind == 4 ? parent->Index + 1 : parent->Parent->Index + 1;
    if (parent->Data.NodeKind == 4) {
        // A chapter.
        d.NodeKind = 5;
        const int chapter = node.Index + 1;
        if (!bible) {
            node.Visible = false;
            return;
        }
        // A Bible chapter is a leaf, as its verses are not listed. Chapters of a commentary go on
        // to verse nodes.
        if (d.ModuleType == mtBible) {
            node.Visible = bible->HasVerseInChapter(book, chapter);
        } else {
            const auto [first, last] = ChapterSpan(*bible, book, chapter);
            int b = 0, c = 0, lastVerse = 0;
            // The number of verses is read from the reference of the chapter's last verse. If that
            // reference lies in another book or chapter, the chapter is treated as having none.
            bible->GetReference(last, b, c, lastVerse);
            node.ChildCount = b == book && c == chapter ? lastVerse : 0;
            node.HasChildren = node.ChildCount != 0;
            node.Visible = cmty && cmty->AnyEntryInRange(first - 1, last - 1);
        }
        return;
    }
    // A verse of a commentary.
    d.NodeKind = 6;
    const int chapter = parent->Index + 1;
    // The absolute verse, from 1, while the commentary's entry for it is one lower. The test for >
    // 0 keeps a failed lookup from becoming a negative entry index.
    d.EntryIndex = bible ? bible->GetVerseNum(book, chapter, node.Index + 1) : -1;
    node.Visible = cmty && d.EntryIndex > 0 && cmty->EntryExists(d.EntryIndex - 1);
}

// Makes one level, once per node; later calls return at once. Every child is kept, but just the
// visible ones get a row: if the second of three is hidden, the others have rows 0 and 1 and keep
// Index 0 and 2.
void TTOCModel::EnsureChildren(TNode& node) const
{
    if (node.ChildrenMade)
        return;
    node.ChildrenMade = true;
    node.Children.reserve(std::size_t(node.ChildCount));
    for (int i = 0; i < node.ChildCount; ++i) {
        auto child = std::make_unique<TNode>();
        child->Parent = &node;
        child->Index = i;
        InitNode(*child);
        if (child->Visible) {
            child->Row = int(node.Shown.size());
            node.Shown.push_back(child.get());
        }
        node.Children.push_back(std::move(child));
    }
}

// The index must come from this model and from after its last reset, since the pointer in it is
// used unchecked.
TTOCModel::TNode* TTOCModel::NodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TNode*>(index.internalPointer()) : nullptr;
}

// Reads titles from the module at call time. If the module or entry is no longer there the text is
// empty, while a root shows the count taken when it was built.
QString TTOCModel::TextOf(const TNode& node) const
{
    const TTOCNodeData& d = node.Data;
    if (!node.Parent) {
        static const char* const kRootFormats[] = {"Bibles (%1)", "Books and Dictionaries (%1)",
                                                   "Commentaries (%1)"};
        return QString::fromLatin1(kRootFormats[d.NodeKind]).arg(node.ChildCount);
    }
    if (!FModules)
        return QString();
    TQVBibleModule* kjv = FModules->KJVBible();
    const TQVBibleModule* bible = d.ModuleType == mtBible ? ModuleAt(FModules->Bibles(), d.ModuleIndex) : kjv;
    switch (d.NodeKind) {
    case 3:
        if (d.ModuleType == mtBible) {
            if (bible)
                return QStringLiteral("[%1] %2").arg(bible->ShortTitle(), bible->Title());
        } else if (d.ModuleType == mtBook) {
            if (const TQVDictionaryModule* book = ModuleAt(FModules->Dictionaries(), d.ModuleIndex))
                return QStringLiteral("[%1] %2 (%3)")
                    .arg(book->ShortTitle(), book->Title())
                    .arg(book->EntryCount());
        } else if (const TQVCommentaryModule* cmty = ModuleAt(FModules->Commentaries(), d.ModuleIndex)) {
            return QStringLiteral("[%1] %2 (%3)")
                .arg(cmty->ShortTitle(), cmty->Title())
                .arg(cmty->RealEntryCount());
        }
        return QString();
    case 4:
        return bible ? bible->BookName(d.EntryIndex + 1, true) : QString();
    case 5:
        return QStringLiteral("Chapter ") + QString::number(d.EntryIndex + 1);
    case 6:
        if (d.ModuleType == mtBook) {
            const TQVDictionaryModule* book = ModuleAt(FModules->Dictionaries(), d.ModuleIndex);
            if (book && d.EntryIndex < book->EntryTitles().Count())
                return book->EntryTitles()[d.EntryIndex];
            return QString();
        }
        return bible && d.EntryIndex > 0 ? bible->ReadableVerseRef(std::uint16_t(d.EntryIndex), false)
                                         : QString();
    default:
        return QString();
    }
}

int TTOCModel::LevelOf(const TNode& node) const
{
    int level = 0;
    for (const TNode* p = node.Parent; p; p = p->Parent)
        ++level;
    return level;
}

// Writes the node and everything below it, one line each, indented by one tab per level. It makes
// all missing children on the way, so a high node can load a large part of the tree.
void TTOCModel::AppendSubtree(TNode& node, int level, QString& lines) const
{
    lines += QString(level, QLatin1Char('\t')) + TextOf(node) + QStringLiteral("\r\n");
    EnsureChildren(node);
    for (const auto& child : node.Children)
        AppendSubtree(*child, level + 1, lines);
}

TTOCNodeData TTOCModel::NodeData(const QModelIndex& index) const
{
    const TNode* node = NodeOf(index);
    return node ? node->Data : TTOCNodeData();
}

QString TTOCModel::NodeText(const QModelIndex& index) const
{
    const TNode* node = NodeOf(index);
    return node ? TextOf(*node) : QString();
}

// A single node is copied without indentation. With its children, the first line keeps the node's
// own depth: a module node, at level 1, starts with one tab. An invalid index or another method
// gives an empty string.
QString TTOCModel::CopyText(const QModelIndex& index, TCopyMethod CopyMethod) const
{
    TNode* node = NodeOf(index);
    if (!node)
        return QString();
    QString lines;
    if (CopyMethod == TCopyMethod::cmSingleNode)
        lines = TextOf(*node) + QStringLiteral("\r\n");
    else if (CopyMethod == TCopyMethod::cmAllChildren)
        AppendSubtree(*node, LevelOf(*node), lines);
    return lines;
}

// Looks under the books root alone, so other module types and a tree not yet built give an invalid
// index. If the module exists but has no such entry, the module's own index is returned.
QModelIndex TTOCModel::FindEntry(TModuleType ModuleType, int ModuleIndex, int EntryIndex) const
{
    if (ModuleType != mtBook || FRoots.size() < 2)
        return QModelIndex();
    TNode& root = *FRoots[1];
    EnsureChildren(root);
    for (const auto& module : root.Children) {
        if (module->Data.ModuleIndex != ModuleIndex)
            continue;
        EnsureChildren(*module);
        if (EntryIndex >= 0 && std::size_t(EntryIndex) < module->Children.size()) {
            TNode* entry = module->Children[std::size_t(EntryIndex)].get();
            return createIndex(entry->Row, 0, entry);
        }
        return createIndex(module->Row, 0, module.get());
    }
    return QModelIndex();
}

// Opens Bible chapters at their first verse, dictionary entries and commentary verses. It returns
// false for other nodes and for a module or entry that is gone, and then navigates nowhere.
bool TTOCModel::ActivateNode(const QModelIndex& index) const
{
    const TNode* node = NodeOf(index);
    if (!node || !FModules || !FNavigation)
        return false;
    const TTOCNodeData& d = node->Data;
    if (d.NodeKind == 5 && d.ModuleType == mtBible) {
        TQVBibleModule* bible = ModuleAt(FModules->Bibles(), d.ModuleIndex);
        if (!bible)
            return false;
        FNavigation->SetFrameBibleAndVerse(bible,
                                           bible->GetVerseNum(node->Parent->Index + 1, d.EntryIndex + 1, 1));
        return true;
    }
    if (d.NodeKind == 6 && d.ModuleType == mtBook) {
        TQVDictionaryModule* book = ModuleAt(FModules->Dictionaries(), d.ModuleIndex);
        if (!book || d.EntryIndex >= book->EntryCount())
            return false;
        FNavigation->ShowDictionaryEntry(book, d.EntryIndex, 0, 0);
        return true;
    }
    if (d.NodeKind == 6 && d.ModuleType == mtCommentary) {
        if (!ModuleAt(FModules->Commentaries(), d.ModuleIndex) || d.EntryIndex < 1)
            return false;
        // Undoes the step from entry to verse number: a node for absolute verse 5 opens entry 4.
        FNavigation->ShowCommentaryEntry(d.ModuleIndex, d.EntryIndex - 1);
        return true;
    }
    return false;
}

// The row counts shown children, so it indexes Shown and not Children. Asking for a child makes
// the level if it is missing.
QModelIndex TTOCModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return std::size_t(row) < FRoots.size() ? createIndex(row, 0, FRoots[std::size_t(row)].get())
                                                : QModelIndex();
    TNode* node = NodeOf(parent);
    EnsureChildren(*node);
    if (std::size_t(row) >= node->Shown.size())
        return QModelIndex();
    return createIndex(row, 0, node->Shown[std::size_t(row)]);
}

QModelIndex TTOCModel::parent(const QModelIndex& child) const
{
    const TNode* node = NodeOf(child);
    if (!node || !node->Parent)
        return QModelIndex();
    // Uses the parent's Row, not its Index; the two differ when a sibling before it is hidden.
    return createIndex(node->Parent->Row, 0, node->Parent);
}

// Has to make the children to know how many are shown, so this call does the loading when a view
// opens a node. Children hang on column 0, as Qt's tree views expect.
int TTOCModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(FRoots.size());
    if (parent.column() != 0)
        return 0;
    TNode* node = NodeOf(parent);
    EnsureChildren(*node);
    return int(node->Shown.size());
}

int TTOCModel::columnCount(const QModelIndex&) const
{
    return 1;
}

// Answers without making children, so that a view can draw the expand marks of a level without
// loading the next one.
bool TTOCModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return !FRoots.empty();
    const TNode* node = NodeOf(parent);
    // Before the children are made the flag answers; after, the rows shown do.
    return node->ChildrenMade ? !node->Shown.empty() : node->HasChildren;
}

QVariant TTOCModel::data(const QModelIndex& index, int role) const
{
    const TNode* node = NodeOf(index);
    if (!node)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return TextOf(*node);
    // Sets a fixed row height and leaves the width at -1. With a height of 0 no hint is given and
    // the view decides.
    if (role == Qt::SizeHintRole && FNodeHeight > 0)
        return QSize(-1, FNodeHeight);
    return QVariant();
}

#pragma once

// The library's table of contents as a tree model: every loaded module under three roots (Bibles,
// books and dictionaries, commentaries) and, below each, its books and chapters, entries, or
// commented verses. Headless: the window that shows it (TFormTOC) adds the tree view, the actions
// and the clipboard.

#include <QAbstractItemModel>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TModuleServices;
class TNavigationServices;

/// The kind of module a node belongs to; mtNone for the three roots.
enum TModuleType : std::uint8_t
{
    mtBible,
    mtBook,
    mtCommentary,
    mtNone,
};

/// What CopyNode copies: the node's own line, or its whole subtree. cmVisibleChildren copies nothing.
enum class TCopyMethod
{
    cmSingleNode,
    cmVisibleChildren,
    cmAllChildren,
};

/// The data of one node of the table of contents.
struct TTOCNodeData
{
    TModuleType ModuleType = mtNone;
    /// 0 Bibles root, 1 books root, 2 commentaries root, 3 module, 4 book of the Bible, 5 chapter,
    /// 6 entry or commented verse.
    std::uint8_t NodeKind = 0;
    /// Index of the module in the main window's Bibles, Dictionaries or Commentaries; -1 for roots.
    int ModuleIndex = -1;
    /// Kind 4: book - 1; kind 5: chapter - 1; kind 6 under a book module: the entry index; kind 6
    /// under a commentary: the absolute (KJV) verse number; -1 for roots and modules.
    int EntryIndex = -1;
};

/// The table of contents over the main window's module lists (read through `TModuleServices`). Nodes
/// are made when their parent is first asked for its children, so the model costs three roots and the
/// module nodes until the user opens a module; a commentary's verse nodes exist only below chapters
/// that were opened.
///
/// Nodes that the tree does not show (books a Bible lacks, chapters and verses a commentary has no
/// comment on) are kept but left out of the rows the model reports; the whole-subtree copy includes
/// them. A commentary's books, chapters and verses follow the main window's KJV module; without a KJV
/// a commentary shows no children.
///
/// The model holds no module: it asks the main window for its lists whenever it makes nodes or texts,
/// so a caller must InvalidateTOC whenever those lists or a module's entries change.
class TTOCModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    /// `Modules` and `Navigation` are the main window's (not owned); it must outlive the model.
    explicit TTOCModel(TModuleServices* Modules, TNavigationServices* Navigation, QObject* parent = nullptr);
    ~TTOCModel() override;

    /// Empties the tree (no roots until BuildRoots).
    void InvalidateTOC();
    /// Empties the tree and makes the three roots with one module node per loaded module.
    void BuildRoots();
    /// True while the tree has no roots.
    bool IsEmpty() const { return FRoots.empty(); }

    /// The height the view gives every line (Qt::SizeHintRole); -1 leaves it to the view.
    void SetNodeHeight(int Height) { FNodeHeight = Height; }

    /// The node's data; for an invalid index a default record (mtNone, kind 0, indexes -1).
    TTOCNodeData NodeData(const QModelIndex& index) const;
    /// The node's text as the tree shows it.
    QString NodeText(const QModelIndex& index) const;
    /// The text CopyNode puts on the clipboard: the node's line (cmSingleNode), or every node of its
    /// subtree in tree order, hidden nodes included, each as one line of as many tabs as its level
    /// (roots are level 0) and its text (cmAllChildren); every line ends with CR LF. Empty for an
    /// invalid index and for cmVisibleChildren.
    QString CopyText(const QModelIndex& index, TCopyMethod CopyMethod) const;

    /// The entry node of a book module (`ModuleType` mtBook; other types give an invalid index):
    /// the module node whose ModuleIndex is `ModuleIndex`, then its entry `EntryIndex`, or the module
    /// node itself when the book has no such entry. Invalid without roots or without that module.
    QModelIndex FindEntry(TModuleType ModuleType, int ModuleIndex, int EntryIndex) const;

    /// Shows what the node stands for in the main panels: a Bible's chapter (its first verse, in that
    /// Bible), a book entry, or a commented verse. Any other node, or a module that is gone, does
    /// nothing. Returns true when something was shown.
    bool ActivateNode(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct TNode;

    TNode* NodeOf(const QModelIndex& index) const;
    /// Makes the node's children (all of them, shown or not) on first use.
    void EnsureChildren(TNode& node) const;
    /// Kind, entry index, shown flag and has-children flag of a new child of `parent` at `index`.
    void InitNode(TNode& node) const;
    QString TextOf(const TNode& node) const;
    /// Adds the node's line and those of its whole subtree to `lines`.
    void AppendSubtree(TNode& node, int level, QString& lines) const;
    int LevelOf(const TNode& node) const;

    TModuleServices* FModules;        ///< not owned
    TNavigationServices* FNavigation; ///< not owned
    std::vector<std::unique_ptr<TNode>> FRoots;
    int FNodeHeight = -1;
};

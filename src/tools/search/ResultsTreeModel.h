#pragma once

// The tree of a results panel: groups of modules with their hit counts for a library-search result,
// and the entries of a topic or verse guide. The records own their children; the model shows them.

#include <QAbstractItemModel>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TQVBibleModule;
class TQVCommentaryModule;
class TQVDictionaryModule;
class TSearchResultStore;
struct TBigSearchNode;

/// How a node's text is made.
enum TVirtualTreeNodeInfoCaptionType : std::uint8_t
{
    ctShortModuleTitle,
    ctLongModuleTitle,
    ctEntryTitle,
    ctEntryTitleModuleTitle,
    ctModuleTitleEntryTitle,
    ctCaptionProperty,
};

/// One node of the tree (`TVirtualTreeNodeInfo`). Module pointers are references to modules the user
/// may delete: readers check them against the live module lists.
struct TVirtualTreeNodeInfo
{
    QString Caption;
    std::vector<std::unique_ptr<TVirtualTreeNodeInfo>> ChildNodeList;
    const TQVBibleModule* BibleModule = nullptr;
    const TQVDictionaryModule* BookModule = nullptr;
    const TQVCommentaryModule* CmtyModule = nullptr;
    /// Search results: the store node of this module (owned by the store).
    TBigSearchNode* BigSearchNode = nullptr;
    int EntryNum = 0;
    QString EntryTitle;
    bool NoHighlight = false;
    TVirtualTreeNodeInfoCaptionType CaptionType = ctCaptionProperty;
    /// The record above this one; null for a top-level record.
    TVirtualTreeNodeInfo* Parent = nullptr;

    TVirtualTreeNodeInfo* AddChild(std::unique_ptr<TVirtualTreeNodeInfo> Child);
};
using TNodeInfoList = std::vector<std::unique_ptr<TVirtualTreeNodeInfo>>;

/// The groups "Bibles", "Commentaries" and "Books" of a store's modules that found something, in the
/// order in which each group's first module occurs, each module captioned "short title (hits)".
TNodeInfoList BuildSearchResultGroups(const TSearchResultStore& Store);

/// The set bit indexes of a node's matches, ascending.
std::vector<int> NodeMatchIndexes(const TBigSearchNode& Node);

/// One column; the display text of a record comes from `NodeText` (the caption unless replaced).
class TResultsTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit TResultsTreeModel(QObject* parent = nullptr);
    ~TResultsTreeModel() override;

    /// Replaces every record.
    void SetRoots(TNodeInfoList Roots);
    void Clear() { SetRoots({}); }
    const TNodeInfoList& Roots() const { return FRoots; }
    /// The record of `Index`; null for an invalid index.
    TVirtualTreeNodeInfo* Info(const QModelIndex& Index) const;
    QModelIndex IndexOf(const TVirtualTreeNodeInfo* Info) const;

    /// The text of records whose caption type is not ctCaptionProperty (module and entry titles).
    std::function<QString(const TVirtualTreeNodeInfo&)> NodeText;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const TNodeInfoList& ChildrenOf(const TVirtualTreeNodeInfo* Info) const;
    int RowOf(const TVirtualTreeNodeInfo* Info) const;

    TNodeInfoList FRoots;
};

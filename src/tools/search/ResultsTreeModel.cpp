/*
 * Groups the hits of a search store into a two-level tree, with module kinds at the top and
 * modules below, and presents it as a one-column Qt item model. The model owns the root records,
 * and every record owns its children and points back to its parent. Each model index carries a
 * pointer to its record, so finding a parent or a row is a matter of following pointers and
 * looking through sibling lists.
 */
#include "tools/search/ResultsTreeModel.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/SearchResultStore.h"

TVirtualTreeNodeInfo* TVirtualTreeNodeInfo::AddChild(std::unique_ptr<TVirtualTreeNodeInfo> Child)
{
    Child->Parent = this;
    // The list owns the child through a pointer, so the address returned stays valid when the list
    // grows.
    ChildNodeList.push_back(std::move(Child));
    return ChildNodeList.back().get();
}

std::vector<int> NodeMatchIndexes(const TBigSearchNode& Node)
{
    std::vector<int> indexes;
    const int count = Node.Matches.Count();
    // Jumps from one set bit to the next and stops when the answer reaches `count`. Bits 2 and 5
    // set out of 8 give 2, 5.
    for (int i = Node.Matches.NextMember(0, count - 1); i < count; i = Node.Matches.NextMember(i + 1, count - 1))
        indexes.push_back(i);
    return indexes;
}

TNodeInfoList BuildSearchResultGroups(const TSearchResultStore& Store)
{
    TNodeInfoList roots;
    // A group is made at its first module with hits, so empty groups never appear and the roots
    // follow the store's order: a book found before any Bible puts "Books" first.
    TVirtualTreeNodeInfo* groups[3] = {nullptr, nullptr, nullptr};
    const QString names[3] = {QStringLiteral("Bibles"), QStringLiteral("Commentaries"), QStringLiteral("Books")};
    for (int i = 0; i < Store.Count(); ++i) {
        TBigSearchNode* node = Store.GetNode(i);
        if (node->Matches.Count() <= 0 || (!node->Bible && !node->Resource))
            continue;
        const int hits = int(NodeMatchIndexes(*node).size());
        if (hits == 0)
            continue;
        const int group = node->Bible ? 0 : dynamic_cast<const TQVCommentaryModule*>(node->Resource) ? 1 : 2;
        if (!groups[group]) {
            auto record = std::make_unique<TVirtualTreeNodeInfo>();
            record->Caption = names[group];
            // The plain pointer is taken before ownership moves to `roots`; the record itself does
            // not move, so later children can still be added through it.
            groups[group] = record.get();
            roots.push_back(std::move(record));
        }
        auto child = std::make_unique<TVirtualTreeNodeInfo>();
        const QString shortTitle = node->Bible ? node->Bible->ShortTitle() : node->Resource->ShortTitle();
        child->Caption = QStringLiteral("%1 (%2)").arg(shortTitle).arg(hits);
        // This is the store's own node, so the store has to keep it for as long as the tree is
        // used.
        child->BigSearchNode = node;
        groups[group]->AddChild(std::move(child));
    }
    return roots;
}

TResultsTreeModel::TResultsTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

TResultsTreeModel::~TResultsTreeModel() = default;

void TResultsTreeModel::SetRoots(TNodeInfoList Roots)
{
    // Assigning the new roots destroys the old records that existing indexes point to; the reset
    // makes views drop those indexes.
    beginResetModel();
    FRoots = std::move(Roots);
    endResetModel();
}

TVirtualTreeNodeInfo* TResultsTreeModel::Info(const QModelIndex& Index) const
{
    return Index.isValid() ? static_cast<TVirtualTreeNodeInfo*>(Index.internalPointer()) : nullptr;
}

const TNodeInfoList& TResultsTreeModel::ChildrenOf(const TVirtualTreeNodeInfo* Info) const
{
    // No record means the invisible root, whose children are the top-level groups. The methods
    // below rely on this to treat both levels alike.
    return Info ? Info->ChildNodeList : FRoots;
}

int TResultsTreeModel::RowOf(const TVirtualTreeNodeInfo* Info) const
{
    // Searches the siblings one by one, so the cost grows with their number; -1 means the record
    // is not in its parent's list.
    const TNodeInfoList& siblings = ChildrenOf(Info->Parent);
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == Info)
            return int(i);
    return -1;
}

QModelIndex TResultsTreeModel::IndexOf(const TVirtualTreeNodeInfo* Info) const
{
    if (!Info)
        return {};
    const int row = RowOf(Info);
    return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<TVirtualTreeNodeInfo*>(Info));
}

QModelIndex TResultsTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const TNodeInfoList& children = ChildrenOf(Info(parent));
    if (column != 0 || row < 0 || row >= int(children.size()))
        return {};
    return createIndex(row, 0, children[std::size_t(row)].get());
}

QModelIndex TResultsTreeModel::parent(const QModelIndex& child) const
{
    const TVirtualTreeNodeInfo* info = Info(child);
    // A group has no parent record, and IndexOf turns that null into the invalid index Qt expects
    // for top-level items.
    return info ? IndexOf(info->Parent) : QModelIndex();
}

int TResultsTreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(ChildrenOf(Info(parent)).size());
}

int TResultsTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TResultsTreeModel::data(const QModelIndex& index, int role) const
{
    const TVirtualTreeNodeInfo* info = Info(index);
    if (!info || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // The callback supplies the text for other caption types when it is set; otherwise the stored
    // caption is shown. Tooltips get the same text as the item.
    if (info->CaptionType != ctCaptionProperty && NodeText)
        return NodeText(*info);
    return info->Caption;
}

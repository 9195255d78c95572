/*
 * Records hits as bits in one node per module and keeps a running total. Both match methods turn
 * their own numbering into bit positions and go through AddMatch, which raises ResultCount only
 * when it turns a clear bit on. A node must be added before its matches, because AddNode supplies
 * its index and bit count.
 */
#include "modules/search/SearchResultStore.h"

#include "platform/Exception.h"

#include <algorithm>

int TSearchResultStore::AddNode(const TQVBibleModule* Bible, int EntryCount)
{
    return Append(std::make_unique<TBigSearchNode>(Bible, nullptr, std::max(EntryCount, 0)));
}

int TSearchResultStore::AddNode(const TQVDictionaryModule* Resource, int EntryCount)
{
    return Append(std::make_unique<TBigSearchNode>(nullptr, Resource, std::max(EntryCount, 0)));
}

int TSearchResultStore::Append(std::unique_ptr<TBigSearchNode> Node)
{
    // The vector owns pointers, so its growth never moves a node that GetNode has handed out.
    FResultNodes.push_back(std::move(Node));
    return int(FResultNodes.size()) - 1;
}

PBigSearchNode TSearchResultStore::GetNode(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw Exception(QStringLiteral("Index out of range (%1)").arg(Index));
    return FResultNodes[std::size_t(Index)].get();
}

void TSearchResultStore::AddMatch(TBigSearchNode& Node, int Bit)
{
    if (Bit < 0 || Bit >= Node.Matches.Count() || Node.Matches.GetItemValue(Bit))
        return;
    Node.Matches.SetItemValue(Bit, true);
    ++ResultCount;
}

void TSearchResultStore::AddEntryMatches(int Index, const TEntryIndexArray& Entries)
{
    TBigSearchNode& node = *GetNode(Index);
    for (const std::uint16_t entry : Entries)
        AddMatch(node, int(entry));
}

void TSearchResultStore::AddVerseMatches(int Index, const TVerseList& Verses)
{
    TBigSearchNode& node = *GetNode(Index);
    // Verse 1 becomes bit 0; a verse 0 would become -1, which AddMatch drops.
    for (const auto verse : Verses)
        AddMatch(node, int(verse) - 1);
}

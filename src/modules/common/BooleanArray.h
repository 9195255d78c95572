#pragma once

#include "modules/common/QVModuleCommonTypes.h"

#include <cstdint>
#include <vector>

using TBLongWordArray = std::vector<std::uint32_t>;
using PBLongWordArray = TBLongWordArray*;

/// A fixed-size set of numbers 0..Count-1 held as bits: bit n is bit (n mod 32) of word (n div 32).
/// In Bible searches member n stands for verse n+1, in book searches for entry index n. The word
/// array always has Count div 32 + 2 words; the spare bits at and above Count mean nothing and may
/// become set (FlipAll), so readers look at 0..Count-1 only.
class TBooleanArray
{
public:
    explicit TBooleanArray(int count);

    int Count() const { return FCount; }

    /// Raises "TBooleanArray.GetItemValue Item index out of bounds." outside 0..Count-1.
    bool GetItemValue(int index) const;
    /// Raises "TBooleanArray.SetItemValue Item index out of bounds." outside 0..Count-1: an index
    /// taken from a damaged file must never write outside the set.
    void SetItemValue(int index, bool value);
    bool operator[](int index) const { return GetItemValue(index); }
    /// The first member in max(from, 0)..last, last + 1 when there is none. `last` must be below
    /// Count(); whole words are skipped at once.
    int NextMember(int from, int last) const;

    /// Word-wise combination with `source` over all words, spare words included; a null source
    /// leaves the set unchanged. Sets of different size combine over the words both have.
    void AndMask(const TBooleanArray* source);
    void OrMask(const TBooleanArray* source);
    void XorMask(const TBooleanArray* source);
    /// Inverts every word, spare words included.
    void FlipAll();
    void Clear();

    PBLongWordArray GetBitsArray() { return &BitsArray; }
    const TBLongWordArray& Bits() const { return BitsArray; }

private:
    template <class Op>
    void Combine(const TBooleanArray* source, Op op);

    TBLongWordArray BitsArray;
    int FCount = 0;
};

/// Ascending verse numbers n+1 of every member n in 0..Count-1 (a null set gives an empty list).
/// Members whose verse number would not fit a 16-bit verse list entry (or would be the group
/// separator 65535) are left out.
void BooleanArrayToVerseList(const TBooleanArray* set, TVerseList& list);

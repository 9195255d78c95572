/*
 * Keeps a set of numbers as bits in 32-bit words, combines sets a word at a time, and turns a set
 * into an ascending list of verse numbers. Access to a single member checks its index and throws,
 * while the whole-word operations also touch the spare bits past the count. The list conversion
 * therefore masks its last word, and NextMember clamps its result to the caller's range.
 */
#include "modules/common/BooleanArray.h"

#include "platform/Exception.h"

#include <algorithm>
#include <bit>

TBooleanArray::TBooleanArray(int count) : FCount(std::max(count, 0))
{
    BitsArray.assign(std::size_t(FCount / 32 + 2), 0u);
}

bool TBooleanArray::GetItemValue(int index) const
{
    if (index < 0 || index >= FCount)
        throw Exception(QStringLiteral("TBooleanArray.GetItemValue Item index out of bounds."));
    // Index 70, for example, is bit 6 of word 2.
    return (BitsArray[std::size_t(index) >> 5] >> (index & 31)) & 1u;
}

void TBooleanArray::SetItemValue(int index, bool value)
{
    if (index < 0 || index >= FCount)
        throw Exception(QStringLiteral("TBooleanArray.SetItemValue Item index out of bounds."));
    const std::uint32_t mask = 1u << (index & 31);
    std::uint32_t& word = BitsArray[std::size_t(index) >> 5];
    word = value ? (word | mask) : (word & ~mask);
}

template <class Op> void TBooleanArray::Combine(const TBooleanArray* source, Op op)
{
    if (!source)
        return;
    // Words past the shorter set keep their bits, under AndMask too.
    const std::size_t n = std::min(BitsArray.size(), source->BitsArray.size());
    for (std::size_t i = 0; i < n; ++i)
        BitsArray[i] = op(BitsArray[i], source->BitsArray[i]);
}

void TBooleanArray::AndMask(const TBooleanArray* source)
{
    Combine(source, [](std::uint32_t a, std::uint32_t b) { return a & b; });
}

void TBooleanArray::OrMask(const TBooleanArray* source)
{
    Combine(source, [](std::uint32_t a, std::uint32_t b) { return a | b; });
}

void TBooleanArray::XorMask(const TBooleanArray* source)
{
    Combine(source, [](std::uint32_t a, std::uint32_t b) { return a ^ b; });
}

void TBooleanArray::FlipAll()
{
    for (std::uint32_t& w : BitsArray)
        w = ~w;
}

void TBooleanArray::Clear()
{
    std::fill(BitsArray.begin(), BitsArray.end(), 0u);
}

int TBooleanArray::NextMember(int from, int last) const
{
    for (int n = std::max(from, 0); n <= last;) {
        // The shift drops the members below n, so the lowest bit left is the next member at or
        // after n.
        const std::uint32_t word = BitsArray[std::size_t(n) >> 5] >> (n & 31);
        // The word may hold members beyond last: from 34 to 40 with only 44 set, the shifted word
        // has 10 trailing zeros, and 44 is cut to 41, meaning none.
        if (word)
            return std::min(n + std::countr_zero(word), last + 1);
        n = (n | 31) + 1; // the first member of the next word
    }
    return last + 1;
}

void BooleanArrayToVerseList(const TBooleanArray* set, TVerseList& list)
{
    list.clear();
    if (!set)
        return;
    // Only members whose verse number n+1 fits below the group separator.
    const int limit = std::min(set->Count(), int(kVerseListGroupSeparator) - 1);
    const TBLongWordArray& words = set->Bits();
    const std::size_t fullWords = std::size_t(limit) / 32;
    // A limit of 70 gives two full words and a mask of the low 6 bits for the third; a multiple of
    // 32 needs no tail word.
    const std::uint32_t tailMask = (limit % 32) ? ((1u << (limit % 32)) - 1u) : 0u;
    auto wordAt = [&](std::size_t i) { return i < fullWords ? words[i] : (words[i] & tailMask); };
    const std::size_t usedWords = fullWords + (tailMask ? 1 : 0);

    // Count first so that the list is sized once, then fill.
    std::size_t count = 0;
    for (std::size_t i = 0; i < usedWords; ++i)
        count += std::size_t(std::popcount(wordAt(i)));
    list.reserve(count);
    for (std::size_t i = 0; i < usedWords; ++i) {
        std::uint32_t w = wordAt(i);
        while (w) {
            const int bit = std::countr_zero(w);
            list.push_back(std::uint16_t(i * 32 + std::size_t(bit) + 1));
            // Clears the lowest set bit, so the loop runs once per member and yields them in
            // ascending order.
            w &= w - 1;
        }
    }
}

/*
 * Numbers words through an open-addressing hash table, works out which of them are possessive
 * forms of which stem, and brings the word numbers of all verses to one integer width. A word's
 * number is its position in the word list, so rehashing moves slots but changes no number. A
 * filled map goes to the vocabulary, which adds missing stems before it indexes the forms. The
 * table comes last, because the vocabulary's final count decides the width.
 */
#include "modules/bible/VerseWordTable.h"

#include "modules/words/QVParseWords.h"

#include <QHashFunctions>

#include <algorithm>
#include <bit>

namespace {

std::size_t HashOf(QStringView word)
{
    return qHash(word, 0);
}

} // namespace

TWordIdMap::TWordIdMap(const std::vector<QString>& words)
{
    FWords.reserve(words.size());
    // Two slots a word keep the loop below from rehashing: 100 words get 256 slots, and the last
    // Add needs only 200.
    Rehash(std::bit_ceil(std::max<std::size_t>(16, words.size() * 2)));
    for (const QString& word : words)
        Add(word);
}

int TWordIdMap::Find(QStringView word) const
{
    // A default-constructed map has no slots; the mask would wrap round to all ones and the probe
    // would read outside the vector.
    if (FSlots.empty())
        return -1;
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t slot = HashOf(word) & mask;; slot = (slot + 1) & mask) {
        const std::int32_t id = FSlots[slot];
        if (id < 0)
            return -1;
        if (QStringView(FWords[std::size_t(id)]) == word)
            return id;
    }
}

int TWordIdMap::Add(QStringView word)
{
    return AddWord(word, [word] { return word.toString(); });
}

int TWordIdMap::Add(const QString& word)
{
    return AddWord(word, [&word] { return word; });
}

template <class Make> int TWordIdMap::AddWord(QStringView word, const Make& make)
{
    // At most half the slots are taken, so that every search meets an empty slot soon.
    if ((FWords.size() + 1) * 2 > FSlots.size())
        Rehash(std::bit_ceil(std::max<std::size_t>(16, (FWords.size() + 1) * 4)));
    const std::size_t mask = FSlots.size() - 1;
    std::size_t slot = HashOf(word) & mask;
    for (;; slot = (slot + 1) & mask) {
        const std::int32_t id = FSlots[slot];
        if (id < 0)
            break;
        if (QStringView(FWords[std::size_t(id)]) == word)
            return id;
    }
    // The slot found above is still good here because any growth happened before the probe; a
    // rehash in between would make it stale.
    const int id = int(FWords.size());
    FWords.push_back(make());
    FSlots[slot] = id;
    return id;
}

void TWordIdMap::Rehash(std::size_t slots)
{
    FSlots.assign(slots, -1);
    const std::size_t mask = slots - 1;
    for (std::size_t id = 0; id < FWords.size(); ++id) {
        std::size_t slot = HashOf(FWords[id]) & mask;
        // Only an empty slot is sought, with no comparison, since the words already numbered are
        // distinct.
        while (FSlots[slot] >= 0)
            slot = (slot + 1) & mask;
        FSlots[slot] = std::int32_t(id);
    }
}

std::size_t TWordIdMap::Bytes() const
{
    std::size_t bytes = FSlots.size() * sizeof(std::int32_t) + FWords.capacity() * sizeof(QString);
    for (const QString& word : FWords)
        bytes += std::size_t(word.size()) * sizeof(QChar) + 32;
    return bytes;
}

TVerseVocabulary::TVerseVocabulary(TWordIdMap words) : FWords(std::move(words))
{
    std::vector<std::pair<std::int32_t, std::int32_t>> forms; // stem, form
    // Taken before the loop, so stems added on the way are not themselves examined for a stem.
    const int count = FWords.Count();
    for (int id = 0; id < count; ++id) {
        const QString word = FWords.Word(id); // a copy: Add may move the vocabulary's strings
        const QStringView stem = PossessiveStem(word);
        if (!stem.isNull())
            forms.emplace_back(FWords.Add(stem), id);
    }
    // The stems added grew the word list by doubling: the vocabulary is complete now.
    FWords.ShrinkToFit();
    std::sort(forms.begin(), forms.end());
    FPossessiveStarts.assign(std::size_t(FWords.Count()) + 1, 0);
    FPossessives.reserve(forms.size());
    // Counts go one place late, so the running sum gives starts. With 8 words and pairs (2,5),
    // (2,7), (4,6) the starts become 0,0,0,2,2,3,3,3,3: word 2 owns places 0 and 1, word 4 place
    // 2.
    for (const auto& [stem, form] : forms) {
        ++FPossessiveStarts[std::size_t(stem) + 1];
        FPossessives.push_back(form);
    }
    for (std::size_t i = 1; i < FPossessiveStarts.size(); ++i)
        FPossessiveStarts[i] += FPossessiveStarts[i - 1];
    FBytes = FWords.Bytes() + (FPossessiveStarts.size() + FPossessives.size()) * 4;
}

TVerseWordTable::TVerseWordTable(std::shared_ptr<const TVerseVocabulary> vocabulary,
                                 std::vector<TChunk> chunks, int chunkVerses, int count)
    : FVocabulary(std::move(vocabulary)), FChunks(std::move(chunks)), FChunkVerses(std::max(chunkVerses, 1)),
      FCount(count)
{
    // Most vocabularies number fewer than 65536 words: their numbers take half the room.
    // A chunk may come with its numbers in 16 bits already (TChunk): each is given the table's width.
    FNarrow = FVocabulary->Words().Count() <= 0x10000;
    // WithWords picks the vector by FNarrow alone, so no chunk may stay in the other width. At
    // exactly 65536 words the highest number is 65535, which still fits.
    for (TChunk& chunk : FChunks) {
        if (FNarrow && !chunk.Ids.empty())
            chunk.Narrow();
        else if (!FNarrow && !chunk.NarrowIds.empty())
            chunk.Widen();
    }
    FBytes = FVocabulary->Bytes();
    for (const TChunk& chunk : FChunks)
        FBytes += (chunk.Ids.capacity() + chunk.Starts.capacity()) * sizeof(std::uint32_t) +
                  chunk.NarrowIds.capacity() * sizeof(std::uint16_t);
}

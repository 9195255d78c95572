#pragma once

// The words of every verse of a Bible kept as numbers, for phrase checks: a phrase is then found by
// comparing integers, where reading the text would split and compare the words of thousands of
// verses on every search.

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

/// Words and their numbers 0..Count()-1, given in the order the words were first added, found by
/// their exact code units.
class TWordIdMap
{
public:
    TWordIdMap() = default;
    /// Numbers `words` in order; a word given again keeps its first number.
    explicit TWordIdMap(const std::vector<QString>& words);

    int Count() const { return int(FWords.size()); }
    const QString& Word(int id) const { return FWords[std::size_t(id)]; }
    /// The number of `word`, -1 when it has none.
    int Find(QStringView word) const;
    /// The number of `word`, given the next number when it has none.
    int Add(QStringView word);
    /// The same; the map keeps `word` itself (sharing its characters) when it numbers it.
    int Add(const QString& word);
    /// The memory the map holds.
    std::size_t Bytes() const;
    /// Gives back the room kept for words to come.
    void ShrinkToFit() { FWords.shrink_to_fit(); }

private:
    void Rehash(std::size_t slots);
    /// Add, keeping the string `make` returns.
    template <class Make> int AddWord(QStringView word, const Make& make);

    std::vector<QString> FWords;
    /// Open addressing over a power of two of slots: a number, or -1 for an empty slot.
    std::vector<std::int32_t> FSlots;
};

/// The words of the word tables of one build, numbered, with the possessive forms of each; shared
/// by those tables.
class TVerseVocabulary
{
public:
    /// Numbers the stem of every possessive form among `words` too (most are words of the text anyway),
    /// so that a word looked up by its number finds its possessive forms.
    explicit TVerseVocabulary(TWordIdMap words);

    const TWordIdMap& Words() const { return FWords; }
    /// The numbers of the words whose PossessiveStem is word `id` (its "'s" forms), ascending.
    std::span<const std::int32_t> PossessiveForms(int id) const
    {
        const std::size_t from = FPossessiveStarts[std::size_t(id)];
        return std::span<const std::int32_t>(FPossessives)
            .subspan(from, FPossessiveStarts[std::size_t(id) + 1] - from);
    }
    /// The memory the vocabulary holds.
    std::size_t Bytes() const { return FBytes; }

private:
    TWordIdMap FWords;
    /// The possessive forms of word i are FPossessives[FPossessiveStarts[i] .. FPossessiveStarts[i + 1] - 1].
    std::vector<std::uint32_t> FPossessiveStarts;
    std::vector<std::int32_t> FPossessives;
    std::size_t FBytes = 0;
};

/// The words of each verse, as a phrase check splits the verse's text (SplitTextIntoWordViews with the
/// verse text separators, no HTML, Strong's markers kept), each word given as its number in the
/// vocabulary. Built once, then only read, by any number of threads.
class TVerseWordTable
{
public:
    /// The numbers of the words of a run of consecutive verses: the words of the run's verse i are
    /// Ids[Starts[i]] .. Ids[Starts[i + 1] - 1], or the same of NarrowIds when they fit 16 bits (a
    /// chunk holds one or the other; the table then holds all in the width its vocabulary needs).
    struct TChunk
    {
        std::vector<std::uint32_t> Ids;
        std::vector<std::uint16_t> NarrowIds;
        std::vector<std::uint32_t> Starts;

        /// Moves the numbers to NarrowIds (they must fit 16 bits), freeing the room of Ids; and back.
        void Narrow()
        {
            NarrowIds.assign(Ids.begin(), Ids.end());
            Ids = std::vector<std::uint32_t>(); // frees them, where clearing would keep the room
        }
        void Widen()
        {
            Ids.assign(NarrowIds.begin(), NarrowIds.end());
            NarrowIds = std::vector<std::uint16_t>();
        }
    };

    /// `chunks[k]` holds the verses k * chunkVerses + 1 onwards; together they hold `count` verses.
    /// The numbers are kept in 16 bits when the vocabulary allows.
    TVerseWordTable(std::shared_ptr<const TVerseVocabulary> vocabulary, std::vector<TChunk> chunks,
                    int chunkVerses, int count);

    int Count() const { return FCount; }
    /// Calls `f` with the word numbers of verse `verse` (1..Count()) in text order, a span of
    /// std::uint16_t when the numbers fit 16 bits, else of std::uint32_t, and returns what it returns.
    template <class F> decltype(auto) WithWords(int verse, F&& f) const
    {
        const std::size_t at = std::size_t(verse - 1);
        const TChunk& chunk = FChunks[at / std::size_t(FChunkVerses)];
        const std::size_t i = at % std::size_t(FChunkVerses);
        const std::size_t from = chunk.Starts[i], count = chunk.Starts[i + 1] - chunk.Starts[i];
        if (FNarrow)
            return f(std::span<const std::uint16_t>(chunk.NarrowIds).subspan(from, count));
        return f(std::span<const std::uint32_t>(chunk.Ids).subspan(from, count));
    }
    /// Asks the processor to fetch where verse `verse` keeps its words: with `words`, the words
    /// themselves (which reads where they start), else the place of their start. A scan of scattered
    /// verses asks for those a few verses ahead, so that it waits for memory less often.
    void Prefetch(int verse, bool words) const
    {
        const std::size_t at = std::size_t(verse - 1);
        const TChunk& chunk = FChunks[at / std::size_t(FChunkVerses)];
        const std::size_t i = at % std::size_t(FChunkVerses);
        if (!words)
            __builtin_prefetch(chunk.Starts.data() + i);
        else if (FNarrow)
            __builtin_prefetch(chunk.NarrowIds.data() + chunk.Starts[i]);
        else
            __builtin_prefetch(chunk.Ids.data() + chunk.Starts[i]);
    }
    const TWordIdMap& Vocabulary() const { return FVocabulary->Words(); }
    /// The numbers of the vocabulary's words whose PossessiveStem is word `id`, ascending.
    std::span<const std::int32_t> PossessiveForms(int id) const { return FVocabulary->PossessiveForms(id); }
    /// The memory the table holds, its vocabulary included (which the tables of a build share).
    std::size_t Bytes() const { return FBytes; }

private:
    std::shared_ptr<const TVerseVocabulary> FVocabulary;
    std::vector<TChunk> FChunks;
    int FChunkVerses = 1;
    int FCount = 0;
    bool FNarrow = false;
    std::size_t FBytes = 0;
};

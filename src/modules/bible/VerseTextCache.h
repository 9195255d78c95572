#pragma once

// Verse texts kept for scans that read a whole Bible again and again (pattern, character-string,
// phrase and words-of-Christ checks, counting the matches of a results list). Reading a verse costs
// inflating its stream and stripping its markup; once a scan has read the whole Bible, later scans
// read the texts kept from it.

#include "modules/bible/BibleVerseMarkup.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

/// A scan's own step after the Bible reader's (lower-casing, removing marks, keeping the words of
/// Christ alone), told `how` by the scan. A plain function, so that keys of the same step compare
/// equal.
using TVerseTextPreparation = void (*)(QString& text, std::uint32_t how);

/// What a scan reads of every verse: GetVerseText with `Choice`, then `Prepare` (when given) with
/// `How`. A verse the module lacks reads as empty text.
struct TVerseTextKey
{
    TVerseTextChoice Choice;
    TVerseTextPreparation Prepare = nullptr;
    std::uint32_t How = 0;

    bool operator==(const TVerseTextKey&) const = default;
};

/// The preparation that keeps the words of Christ alone (ExtractRedLetterText); `how` is unused.
void KeepWordsOfChrist(QString& text, std::uint32_t how);

/// The text of every verse of a Bible as one key reads it; built once, then only read, by any
/// number of threads.
class TVerseTextTable
{
public:
    /// `texts[v - 1]` is the text of verse v.
    explicit TVerseTextTable(std::vector<QString> texts);

    int Count() const { return int(FTexts.size()); }
    /// The text of verse `verse`, 1..Count().
    const QString& Text(int verse) const { return FTexts[std::size_t(verse - 1)]; }
    /// The memory the table holds: its characters and what each verse costs besides.
    std::size_t Bytes() const { return FBytes; }

private:
    std::vector<QString> FTexts;
    std::size_t FBytes = 0;
};

/// What the tables of one module file may hold together: a few times the text of a large Bible
/// (the KJV's, without markup, is about 8 MB in UTF-16).
inline constexpr std::size_t kKeptVerseTextBytes = std::size_t(32) << 20;

/// The tables kept for one module file, shared by the module and its Strong's twin (which reads
/// the same file), together within a limit of bytes (kKeptVerseTextBytes). A new table makes room by
/// dropping the tables used least recently; one larger than the limit is not kept. Any thread may use the
/// cache: each look-up takes its lock once (never once per verse), and a table handed out stays whole while
/// its holder keeps it, even when the cache drops it meanwhile.
class TVerseTextCache
{
public:
    explicit TVerseTextCache(std::size_t limit = kKeptVerseTextBytes) : FLimit(limit) {}

    /// The table kept for `key` read with the Strong's words of `strongsWords` (the Strong's data
    /// that gave the words; null when the key converts no markers to words); null when none is kept.
    std::shared_ptr<const TVerseTextTable> Find(const TVerseTextKey& key, const void* strongsWords);
    /// Keeps `table` for `key` (replacing one kept for it), when it fits.
    void Keep(const TVerseTextKey& key, const void* strongsWords,
              std::shared_ptr<const TVerseTextTable> table);
    /// Drops every table.
    void Clear();

    /// What the kept tables hold together, in bytes, and how many they are.
    std::size_t KeptBytes() const;
    int KeptCount() const;

private:
    struct TEntry
    {
        TVerseTextKey Key;
        const void* StrongsWords;
        std::shared_ptr<const TVerseTextTable> Table;
        std::uint64_t LastUse;
    };

    const std::size_t FLimit;
    mutable std::mutex FLock;
    std::vector<TEntry> FEntries;
    std::uint64_t FUses = 0;
};

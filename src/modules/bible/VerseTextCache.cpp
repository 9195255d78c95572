#include "modules/bible/VerseTextCache.h"

#include <algorithm>
#include <utility>

namespace {

/// What a verse costs beside its characters: the string's header and its allocation.
constexpr std::size_t kVerseOverheadBytes = sizeof(QString) + 32;

} // namespace

void KeepWordsOfChrist(QString& text, std::uint32_t)
{
    text = ExtractRedLetterText(text);
}

TVerseTextTable::TVerseTextTable(std::vector<QString> texts) : FTexts(std::move(texts))
{
    FBytes = FTexts.size() * kVerseOverheadBytes;
    for (const QString& text : FTexts)
        FBytes += std::size_t(text.size()) * sizeof(QChar);
}

std::shared_ptr<const TVerseTextTable> TVerseTextCache::Find(const TVerseTextKey& key,
                                                             const void* strongsWords)
{
    const std::lock_guard<std::mutex> lock(FLock);
    for (TEntry& entry : FEntries)
        if (entry.Key == key && entry.StrongsWords == strongsWords) {
            entry.LastUse = ++FUses;
            return entry.Table;
        }
    return nullptr;
}

void TVerseTextCache::Keep(const TVerseTextKey& key, const void* strongsWords,
                           std::shared_ptr<const TVerseTextTable> table)
{
    if (!table || table->Bytes() > FLimit)
        return;
    const std::lock_guard<std::mutex> lock(FLock);
    std::erase_if(FEntries, [&](const TEntry& e) { return e.Key == key && e.StrongsWords == strongsWords; });
    std::size_t bytes = table->Bytes();
    for (const TEntry& entry : FEntries)
        bytes += entry.Table->Bytes();
    while (bytes > FLimit) {
        const auto oldest =
            std::min_element(FEntries.begin(), FEntries.end(),
                             [](const TEntry& a, const TEntry& b) { return a.LastUse < b.LastUse; });
        bytes -= oldest->Table->Bytes();
        FEntries.erase(oldest);
    }
    FEntries.push_back({key, strongsWords, std::move(table), ++FUses});
}

void TVerseTextCache::Clear()
{
    std::vector<TEntry> dropped;
    {
        const std::lock_guard<std::mutex> lock(FLock);
        dropped.swap(FEntries);
    }
    // The tables no scan holds are freed here, outside the lock.
}

std::size_t TVerseTextCache::KeptBytes() const
{
    const std::lock_guard<std::mutex> lock(FLock);
    std::size_t bytes = 0;
    for (const TEntry& entry : FEntries)
        bytes += entry.Table->Bytes();
    return bytes;
}

int TVerseTextCache::KeptCount() const
{
    const std::lock_guard<std::mutex> lock(FLock);
    return int(FEntries.size());
}

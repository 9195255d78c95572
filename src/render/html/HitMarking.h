#pragma once

#include "modules/search/QVSearchKeys.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

/// One hit to mark inside the text of a verse-list entry: UTF-16 offsets into that text, as the
/// page script counts them.
struct THitRange
{
    int Start = 0;
    int Length = 0;
    bool operator==(const THitRange&) const = default;
};

/// The marking of character-string and pattern hits in the text parts of a verse-list page, for
/// the search whose keys the page was built with.
class THitMarker
{
public:
    /// Character-string mode when the search's CharacterString is not empty, else pattern mode when
    /// its RegEx is not empty, else no marking. A pattern that does not compile gives no marking.
    explicit THitMarker(const TQVSearchKeysData& keys);
    ~THitMarker();
    THitMarker(const THitMarker&) = delete;
    THitMarker& operator=(const THitMarker&) = delete;

    /// True when the marker marks anything at all.
    bool Active() const;

    /// The hits to mark in one entry's text, left to right. nullopt when the entry is skipped (more
    /// than 10 pattern hits making more than one hit per four characters); a pattern that matches
    /// the whole text gives one range over it; an empty pattern match marks one character.
    std::optional<std::vector<THitRange>> Ranges(const QString& text) const;

private:
    struct TPattern;
    QString FString;
    bool FCaseSensitive = false;
    std::unique_ptr<TPattern> FPattern;
};

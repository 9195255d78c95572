#include "render/html/HitMarking.h"

#include "platform/Regex.h"

#include <cstdint>

namespace {

/// The work one match attempt on one entry may take: the bound the Bible pattern search gives one
/// verse (TQVBibleStringSearch), so a pattern that found a verse can also mark it.
constexpr std::uint32_t kHitPatternMatchLimit = 200000;

/// Entries with more than this many pattern hits are skipped when the hits are also dense.
constexpr int kMaxSparseHits = 10;

/// `text` in lower case, code point by code point with the simple mapping, so that every position
/// stays the position of the same character in `text` (a full mapping may change lengths).
QString LowerKeepingPositions(const QString& text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar* dest = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(c, text[i + 1]));
            if (QChar::requiresSurrogates(lower)) {
                dest[i] = QChar(QChar::highSurrogate(lower));
                dest[i + 1] = QChar(QChar::lowSurrogate(lower));
            } else {
                // A pair whose lower case leaves the supplementary planes keeps its own form.
                dest[i] = c;
                dest[i + 1] = text[i + 1];
            }
            ++i;
            continue;
        }
        dest[i] = c.toLower();
    }
    return out;
}

} // namespace

struct THitMarker::TPattern
{
    TRegex Regex;
};

THitMarker::THitMarker(const TQVSearchKeysData& keys)
{
    const TStringSearchProperties& s = keys.SearchProperties.StringSearch;
    FCaseSensitive = s.CaseSensitive;
    if (!s.CharacterString.isEmpty()) {
        // The search stores caseless texts in lower case already; lowering again costs nothing.
        FString = FCaseSensitive ? s.CharacterString : LowerKeepingPositions(s.CharacterString);
        return;
    }
    if (s.RegEx.isEmpty())
        return;
    auto pattern = std::make_unique<TPattern>();
    pattern->Regex.SetMatchLimit(kHitPatternMatchLimit);
    if (pattern->Regex.Compile(s.RegEx, FCaseSensitive ? TRegex::roNone : TRegex::roCaseless))
        FPattern = std::move(pattern);
}

THitMarker::~THitMarker() = default;

bool THitMarker::Active() const
{
    return !FString.isEmpty() || FPattern;
}

std::optional<std::vector<THitRange>> THitMarker::Ranges(const QString& text) const
{
    std::vector<THitRange> ranges;
    if (!FString.isEmpty()) {
        const QString subject = FCaseSensitive ? text : LowerKeepingPositions(text);
        for (qsizetype at = subject.indexOf(FString); at >= 0;
             at = subject.indexOf(FString, at + FString.size()))
            ranges.push_back(THitRange{int(at), int(FString.size())});
        return ranges;
    }
    if (!FPattern || text.isEmpty())
        return ranges;

    // A match that gives up leaves the hits found before it.
    const std::vector<TRegexMatch> matches = FPattern->Regex.MatchAll(text);
    if (matches.empty())
        return ranges;
    const int length = int(text.size());
    qsizetype covered = 0;
    for (const TRegexMatch& m : matches)
        covered += m.CapturedLength();
    // Matches do not overlap, so they cover the text exactly when their lengths add up to it.
    if (covered >= length)
        return std::vector<THitRange>{THitRange{0, length}};
    const int n = int(matches.size());
    if (n > kMaxSparseHits && qsizetype(n) * 4 > length)
        return std::nullopt;
    for (const TRegexMatch& m : matches) {
        const int start = int(m.CapturedStart());
        int count = int(m.CapturedLength());
        if (count == 0) {
            // An empty match marks the character after it; at the text's end there is none.
            if (start >= length)
                continue;
            count = text[start].isHighSurrogate() && start + 1 < length && text[start + 1].isLowSurrogate()
                        ? 2
                        : 1;
        }
        ranges.push_back(THitRange{start, count});
    }
    return ranges;
}

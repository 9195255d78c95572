/*
 * Finds the verse references in a text and turns the resulting nodes into rewritten text, a verse
 * list, menu items or editor marks. The caller passes the recognizer into each scan, which sets
 * the range policy before it parses; the other functions keep nothing between calls. Node
 * positions are 1-based with an inclusive end, while marks and string operations here are 0-based
 * with an exclusive end. Marks are made from a scan's nodes, moved along with edits and looked up
 * by position, and the lookup relies on their order.
 */
#include "tools/search/ScanText.h"

#include "modules/bible/BibleVerseNumbering.h"
#include "modules/bible/QVBibleModule.h"

#include <algorithm>

std::unique_ptr<TVerseLinkRegex> CreateScanTextRecognizer(const TQVBibleModule& Bible)
{
    return std::make_unique<TVerseLinkRegex>(Bible, false, nullptr, false, false, true, true);
}

void ApplyScanRangeOptions(TVerseLinkRegex& Recognizer, const TScanTextOptions& Options)
{
    Recognizer.OutOfRangeChapters =
        Options.AllowChapterOutRange ? TParseErrorHandling::pehAllow : TParseErrorHandling::pehFail;
    Recognizer.OutOfRangeVerses =
        Options.AllowVerseOutRange ? TParseErrorHandling::pehAllow : TParseErrorHandling::pehFail;
}

TVerseLinkParseNodes ScanTextReferences(TVerseLinkRegex& Recognizer, const QString& Text,
                                        const TScanTextOptions& Options)
{
    // The recognizer holds its range checks from one scan to the next, so they are set before the
    // parse; otherwise an earlier scan's policy would decide.
    ApplyScanRangeOptions(Recognizer, Options);
    Recognizer.ParseFullAndPartial(Text, false);
    return Recognizer.VerseLinkParseNodes();
}

QString StandardizeTextReferences(const QString& Text, const TVerseLinkParseNodes& Nodes,
                                  const TBibleVerseNumbering& Names)
{
    QString text = Text;
    // From the last node to the first, so that each replacement leaves the earlier spans in place.
    qsizetype limit = text.size();
    for (auto it = Nodes.rbegin(); it != Nodes.rend(); ++it) {
        const qsizetype start = qsizetype(it->StartPos) - 1;
        // Only the start is lowered by one: StartPos 5 and EndPos 12 give 4 and 12, a span of 8
        // characters.
        const qsizetype end = it->EndPos; // exclusive, 0-based
        // `limit` is the start of the span replaced last, so a span reaching into rewritten text
        // is skipped. A skipped node leaves `limit` unchanged.
        if (start < 0 || end <= start || end > limit)
            continue;
        text.replace(start, end - start, Names.ReadableVerseRefs(it->VerseRangeList, false, false));
        limit = start;
    }
    return text;
}

TVerseList ScanVerseList(const TVerseLinkParseNodes& Nodes, std::size_t Limit, bool* Truncated)
{
    TVerseList verses;
    bool truncated = false;
    for (const TVerseLinkParseNode& node : Nodes)
        for (const TVerseRange& range : node.VerseRangeList)
            for (int verse = range.First; verse <= range.Last; ++verse) {
                // The flag is set only when a further verse turns up, so a list of exactly `Limit`
                // verses is not truncated. The break leaves the innermost loop only; each later
                // range stops at its first verse. With a limit of 3, the ranges 1-2 and 5-6 give
                // 1, 2, 5 and true.
                if (verses.size() >= Limit) {
                    truncated = true;
                    break;
                }
                verses.push_back(std::uint16_t(verse));
            }
    if (Truncated)
        *Truncated = truncated;
    return verses;
}

std::vector<TPassageItem> PassageItems(const TVerseRangeList& Ranges, const TBibleVerseNumbering& Names)
{
    std::vector<TPassageItem> items;
    const int count = std::min(int(Ranges.size()), kMaxPassageItems);
    items.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const TVerseRange& range = Ranges[std::size_t(i)];
        items.push_back({Names.ReadableVerseRefs(TVerseRangeList{range}, true, false), range.First,
                         i != 0 && i % kPassagesPerColumn == 0});
    }
    return items;
}

bool IsScanBoundaryChar(QChar Ch)
{
    const char16_t c = Ch.unicode();
    const bool letterOrDigit =
        (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    return !letterOrDigit && c != u',' && c != u'-' && c != u'.' && c != u':' && c != u';';
}

TScanMarks ScanMarksOf(const TVerseLinkParseNodes& Nodes, int TextLength)
{
    TScanMarks marks;
    const std::size_t count = std::min(Nodes.size(), std::size_t(kMaxScanMarks));
    marks.reserve(count);
    int previousEnd = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const TVerseLinkParseNode& node = Nodes[i];
        const int start = node.StartPos - 1;
        const int end = node.EndPos;
        // The empty mark sits at the previous end, which keeps the ends ascending for the search
        // in ScanMarkAt.
        if (start < previousEnd || end <= start || end > TextLength) {
            marks.push_back({previousEnd, previousEnd});
            continue;
        }
        marks.push_back({start, end});
        previousEnd = end;
    }
    return marks;
}

void ShiftScanMarks(TScanMarks& Marks, int Position, int Removed, int Added)
{
    const int removedEnd = Position + Removed;
    const int delta = Added - Removed;
    // A start inside the removed text moves behind the new text; an end inside it to its start.
    // Text typed at a mark's start stays outside it, text typed inside or at its end joins it.
    const auto mapStart = [&](int x) {
        return x < Position ? x : x >= removedEnd ? x + delta : Position + Added;
    };
    const auto mapEnd = [&](int x) { return x < Position ? x : x >= removedEnd ? x + delta : Position; };
    for (TScanMark& mark : Marks) {
        // A mark ending exactly at the edit is not skipped, because an insertion there extends it.
        if (mark.End < Position)
            continue;
        const bool empty = mark.Start == mark.End;
        // An empty mark moves as a single point and so stays empty. Replacing 3 characters at 12
        // by 1 turns the mark 10..18 into 10..16.
        const int start = empty ? mapEnd(mark.Start) : mapStart(mark.Start);
        const int end =
            empty ? start : (Removed == 0 && mark.End == Position ? mark.End + Added : mapEnd(mark.End));
        mark.Start = start;
        // When the whole mark was removed, its start maps behind its end; the larger value makes
        // it empty there.
        mark.End = std::max(start, end);
    }
}

int ScanMarkAt(const TScanMarks& Marks, int Position)
{
    // The first mark that ends after the position: the only one that can hold it.
    const auto it = std::upper_bound(Marks.begin(), Marks.end(), Position,
                                     [](int position, const TScanMark& mark) { return position < mark.End; });
    // With marks 3..8 and 12..20, position 8 finds the second mark, which starts too late, so the
    // result is -1.
    if (it == Marks.end() || it->Start > Position || it->Start == it->End)
        return -1;
    return int(it - Marks.begin());
}

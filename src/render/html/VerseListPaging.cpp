#include "render/html/VerseListPaging.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/settings/QVProperties.h"
#include "render/html/VersePage.h"

#include <algorithm>

namespace {

const QString kPageBreakCrLf2 = QStringLiteral("\r\n\r\n");

bool IsSeparator(std::uint16_t entry)
{
    return entry == kVerseListSeparator;
}

/// The selector text of list indexes first..last (inclusive, inside the list): the references of
/// the first and the last real verse in that span, one reference when they are the same entry,
/// empty when the span holds separators only.
QString SpanText(const TVerseList& list, int first, int last, const TQVBibleModule& bible)
{
    int from = first;
    while (from <= last && IsSeparator(list[std::size_t(from)]))
        ++from;
    int to = last;
    while (to >= from && IsSeparator(list[std::size_t(to)]))
        --to;
    if (from > to)
        return QString();
    const QString start = bible.ReadableVerseRef(list[std::size_t(from)], false);
    if (from == to)
        return start;
    return start + QStringLiteral(" - ") + bible.ReadableVerseRef(list[std::size_t(to)], false);
}

} // namespace

TVerseListPageWindow VerseListPageWindow(bool show, int first, int listLength)
{
    const int lastIndex = std::max(listLength, 0) - 1;
    if (!show)
        return TVerseListPageWindow{0, lastIndex};
    return TVerseListPageWindow{first, std::min(first + kVerseListPageSize - 1, lastIndex)};
}

int VerseListPageStart(int listIndex)
{
    return listIndex / kVerseListPageSize * kVerseListPageSize;
}

QStringList VerseListPageSelectorItems(const TVerseList& list, bool show, const TVerseListPageWindow& window,
                                       const TQVBibleModule& bible)
{
    QStringList items;
    const int lastIndex = int(list.size()) - 1;
    if (show) {
        for (int index = 0; index <= lastIndex; index += kVerseListPageSize)
            items << SpanText(list, index, std::min(index + kVerseListPageSize - 1, lastIndex), bible);
        return items;
    }
    // The window comes from the caller: only the part of it inside the list is named.
    const int first = std::max(window.First, 0);
    const int last = std::min(window.Last, lastIndex);
    items << (first <= last ? SpanText(list, first, last, bible) : QString());
    return items;
}

QString VerseListPageNavigation(bool show, const TVerseListPageWindow& window, int listLength,
                                bool hasResultMap)
{
    const int lastIndex = listLength - 1;
    // An empty list has no page to show or to step to.
    if (!show || listLength <= 0)
        return QString();
    if (!(window.First >= 1 || window.Last < lastIndex || hasResultMap))
        return QString();
    const auto N = [](int n) { return QString::number(n); };
    // Multi-argument arg() fills every hole in one pass, so no text put in is scanned again.
    QString text =
        QStringLiteral("Showing %1 to %2 of %3.").arg(N(window.First + 1), N(window.Last + 1), N(listLength));
    if (window.First > 0)
        text = QStringLiteral("%1 <a href=\"pn:%2\">&lt;&nbsp;Previous&nbsp;%3</a>")
                   .arg(text, N(window.First - kVerseListPageSize), N(kVerseListPageSize));
    if (hasResultMap)
        text += QStringLiteral("&nbsp;|&nbsp;<a href=\"%1\">Result&nbsp;Map</a>")
                    .arg(QStringLiteral("VerseListResultMap"));
    if (window.Last < lastIndex) {
        const int after = std::min(lastIndex - window.Last, kVerseListPageSize);
        text = QStringLiteral("%1&nbsp;|&nbsp;<a href=\"pn:%2\">Next&nbsp;%3&nbsp;&gt;</a>")
                   .arg(text, N(window.Last + 1), N(after));
    }
    text = QStringLiteral("<span class=\"qvsmallerfont\">%1</span>").arg(text);
    return QStringLiteral("<div align=\"center\" class=\"%1\" style=\"margin:0px;padding:10px\">%2</div>%3")
        .arg(QStringLiteral("Iqvnoselect"), text, kPageBreakCrLf2);
}

int VerseListSyncIndex(const TVerseList& list, const TVerseList& proxRangeList, int verse)
{
    // Separators stand for no verse, so no verse number finds one.
    if (verse == kVerseListSeparator)
        return -1;
    const bool proximity = proxRangeList.size() == list.size();
    for (std::size_t a = 0; a < list.size(); ++a) {
        if (IsSeparator(list[a]))
            continue;
        if (list[a] == verse)
            return int(a);
        if (proximity && proxRangeList[a] != 0 && list[a] <= verse && verse <= proxRangeList[a])
            return int(a);
    }
    return -1;
}

#include "render/html/ViewVerseLinks.h"

#include "modules/references/QVParseRefs.h"
#include "modules/references/VerseLinkRegex.h"

#include <algorithm>

TVerseList VerseLinksInPage(const QString& Source, const TQVBibleModule* Bible, bool UseBreaks)
{
    // Blanking the title keeps every position of the rest of the page where it was.
    QString text = Source;
    static const QString kTitleEnd = QStringLiteral("<!--QV_PANEL_TITLE_END-->");
    const qsizetype titleEnd = text.indexOf(kTitleEnd);
    if (titleEnd >= 0)
        text.fill(QLatin1Char(' '), titleEnd + 1).append(QStringView(Source).mid(titleEnd + 1));

    // The anchor pattern runs on the single-byte copy; targets are taken from the real text.
    const QString subject = ToSingleByteSubject(text);
    TVerseList verses;
    for (const TRegexMatch& m : VerseLinkAnchorRegex().MatchAll(subject)) {
        if (!m.HasCaptured(3))
            continue;
        const QString target = text.mid(m.CapturedStart(3), m.CapturedLength(3));
        int endPos = 0;
        TVerseRangeList ranges;
        ParseVerseReference(target, Bible, endPos, ranges);
        if (ranges.empty())
            continue;
        if (UseBreaks && !verses.empty())
            verses.push_back(kVerseListGroupSeparator);
        for (const TVerseRange& range : ranges)
            for (int v = std::max(range.First, 1); v <= range.Last && v < kVerseListGroupSeparator; ++v)
                verses.push_back(static_cast<std::uint16_t>(v));
    }
    return verses;
}

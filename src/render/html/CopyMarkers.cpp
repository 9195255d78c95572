#include "render/html/CopyMarkers.h"

#include "render/html/ExportProcs.h"

#include <array>

namespace {

/// The structure tags dropped from copies, in the order they are removed.
const std::array<QLatin1String, 28> kStructureOpenings = {
    QLatin1String("<tr"),    QLatin1String("</tr"),    QLatin1String("<TR"),    QLatin1String("</TR"),
    QLatin1String("<td"),    QLatin1String("</td"),    QLatin1String("<TD"),    QLatin1String("</TD"),
    QLatin1String("<span"),  QLatin1String("<SPAN"),   QLatin1String("</span"), QLatin1String("</SPAN"),
    QLatin1String("<a"),     QLatin1String("<A"),      QLatin1String("</a"),    QLatin1String("</A"),
    QLatin1String("<TBODY"), QLatin1String("</TBODY"), QLatin1String("<tbody"), QLatin1String("</tbody"),
    QLatin1String("<TABLE"), QLatin1String("</TABLE"), QLatin1String("<table"), QLatin1String("</table"),
    QLatin1String("<DIV"),   QLatin1String("</DIV"),   QLatin1String("<div"),   QLatin1String("</div"),
};

/// Removes every occurrence of `opening` through the next ">"; an opening with no ">" after it stays,
/// and so does everything after it.
void RemoveTags(QString& html, QLatin1String opening)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = html.indexOf(opening, from);
        if (start < 0)
            return;
        const qsizetype end = html.indexOf(QLatin1Char('>'), start + opening.size());
        if (end < 0)
            return;
        html.remove(start, end - start + 1);
        from = start;
    }
}

} // namespace

void ApplyCopyMarkers(QString& HTML)
{
    const qsizetype firstOn = HTML.indexOf(kCopyOn);
    const qsizetype firstOff = HTML.indexOf(kCopyOff);
    // Copying that never stops counts as resuming before it stops: what precedes it is not copied.
    if (firstOn >= 0 && (firstOff < 0 || firstOn < firstOff))
        HTML.remove(0, firstOn + kCopyOn.size());

    for (qsizetype off = HTML.indexOf(kCopyOff); off >= 0; off = HTML.indexOf(kCopyOff, off)) {
        const qsizetype on = HTML.indexOf(kCopyOn, off + kCopyOff.size());
        if (on < 0) {
            HTML.truncate(off);
            break;
        }
        HTML.remove(off, on + kCopyOn.size() - off);
    }

    for (const QLatin1String opening : kStructureOpenings)
        RemoveTags(HTML, opening);

    HTML.replace(kCopyBr, QLatin1String("<BR>\r\n"));
    HTML.replace(QLatin1String("<!--supon-->"), QLatin1String("<SUP>"));
    HTML.replace(QLatin1String("<!--supoff-->"), QLatin1String("</SUP>"));
    HTML.replace(kCopySpc, QLatin1String(" "));
    HTML = TrimControlAndSpace(HTML);
}

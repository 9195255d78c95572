/*
 * Rewrites TEI markup as HTML in one pass over its tags, copying the text between them unchanged
 * until white space is collapsed at the end. Callbacks choose what replaces each element; a stack
 * keeps the closing text until the end tag comes. TeiAttribute and VerseReferenceHtml are helpers
 * that such callbacks can use.
 */
#include "TeiToHtml.h"

#include "modules/resource/VerseLinkLists.h"

#include <QRegularExpression>

#include <vector>

QString TeiAttribute(QStringView attributes, QStringView name)
{
    static const QRegularExpression attribute(uR"re(([A-Za-z:]+)\s*=\s*"([^"]*)")re"_qs);
    for (const QRegularExpressionMatch& m : attribute.globalMatch(attributes))
        if (m.capturedView(1) == name)
            return m.captured(2);
    return QString();
}

QString TeiToHtml(const QString& raw,
                  const std::function<TTeiElementHtml(QStringView name, QStringView attributes)>& element,
                  const std::function<QString(QStringView name, QStringView attributes)>& emptyElement)
{
    // The attribute group is lazy so that the slash of an empty element falls into the fourth
    // group.
    static const QRegularExpression tag(uR"re(<(/?)([A-Za-z:]+)([^>]*?)(/?)>)re"_qs);
    QString html;
    std::vector<TTeiElementHtml> open; // the elements entered, innermost last
    int skipping = 0;                  // depth inside a left-out element
    qsizetype pos = 0;
    for (const QRegularExpressionMatch& m : tag.globalMatch(raw)) {
        if (skipping == 0)
            html += QStringView(raw).mid(pos, m.capturedStart() - pos);
        pos = m.capturedEnd();
        const QStringView name = m.capturedView(2);
        if (!m.capturedView(1).isEmpty()) { // end tag
            // An end tag closes the innermost open element without comparing names, so elements
            // must be properly nested. One with nothing open is ignored.
            if (open.empty())
                continue;
            const TTeiElementHtml closed = open.back();
            open.pop_back();
            if (skipping > 0)
                --skipping;
            else
                html += closed.Close;
            continue;
        }
        if (!m.capturedView(4).isEmpty()) { // empty element
            if (skipping > 0)
                continue;
            if (emptyElement)
                html += emptyElement(name, m.capturedView(3));
            else if (name == u"lb")
                html += u"<br>"_qs;
            continue;
        }
        // Elements inside a skipped one are marked as skipped too, so each end tag takes back one
        // level: a `hi` within a skipped `orth` moves the depth through 1, 2, 1, 0.
        TTeiElementHtml started =
            skipping > 0 ? TTeiElementHtml{{}, {}, true} : element(name, m.capturedView(3));
        if (started.Skip)
            ++skipping;
        else
            html += started.Open;
        open.push_back(std::move(started));
    }
    if (skipping == 0)
        html += QStringView(raw).mid(pos);
    return html.simplified();
}

TTeiElementHtml VerseReferenceHtml(const TVerseRangeList& ranges)
{
    // Without ranges both strings are empty, so the reference's text stays without a link.
    if (ranges.empty())
        return {};
    return {u"<vrl:%1>"_qs.arg(VerseRangesToLinkList(ranges)), u"</vrl>"_qs};
}

/*
 * Converts raw Strong's dictionary entries to HTML and lines them up by number for the module
 * builder. ReadStrongsLexicon fetches the entries and passes each through StrongsEntryHtml, where
 * TeiToHtml asks ElementHtml what to write around every element. StrongsLexiconEntries then turns
 * the resulting map into a list without gaps.
 */
#include "StrongsLexiconSource.h"

#include "StrongsDictionarySource.h"
#include "TeiToHtml.h"

#include <QRegularExpression>
#include <QVariant>

#include <swmgr.h>

namespace {

/// The program link of a dictionary cross reference ("StrongsHebrew:7218"), empty for others.
QString StrongsLink(const QString& target)
{
    // Leading zeros are dropped from the captured number: "StrongsHebrew:07218" links to h7218. A
    // number of zeros alone does not match.
    static const QRegularExpression ref(uR"re(^Strongs(Hebrew|Greek):0*([1-9][0-9]{0,4})$)re"_qs);
    const QRegularExpressionMatch m = ref.match(target);
    if (!m.hasMatch())
        return QString();
    return u"orrindel://strongs/%1%2"_qs.arg(m.capturedView(1) == u"Hebrew" ? u"h"_qs : u"g"_qs)
        .arg(m.capturedView(2));
}

TTeiElementHtml ElementHtml(QStringView name, QStringView attributes)
{
    const QString type = TeiAttribute(attributes, u"type");
    if (name == u"orth") {
        // The third field is Skip, which drops the element together with its content.
        if (type == u"writing")
            return {{}, {}, true};
        return type.isEmpty() ? TTeiElementHtml{u"<b>"_qs, u"</b> "_qs}
                              : TTeiElementHtml{u"<i>"_qs, u"</i> "_qs};
    }
    if (name == u"pron")
        return {u"("_qs, u") "_qs};
    if (name == u"def")
        return {u"<p>"_qs, u"</p>"_qs};
    if (name == u"hi") {
        const QString rend = TeiAttribute(attributes, u"rend");
        if (rend == u"italic")
            return {u"<i>"_qs, u"</i>"_qs};
        if (rend == u"bold")
            return {u"<b>"_qs, u"</b>"_qs};
        if (rend == u"super")
            return {u"<sup>"_qs, u"</sup>"_qs};
        // Empty strings without Skip remove only the tags; the text inside stays. The same holds
        // for a `ref` without a link.
        return {};
    }
    if (name == u"ref") {
        const QString link = StrongsLink(TeiAttribute(attributes, u"target"));
        if (!link.isEmpty())
            return {u"<a href=\"%1\">"_qs.arg(link), u"</a>"_qs};
    }
    return {};
}

} // namespace

QString StrongsEntryHtml(const QString& raw)
{
    return TeiToHtml(raw, ElementHtml);
}

TStringList StrongsLexiconEntries(const std::map<int, QString>& entries)
{
    TStringList list;
    const int highest = entries.empty() ? 0 : entries.rbegin()->first;
    for (int n = 1; n <= highest; ++n) {
        const auto it = entries.find(n);
        // Four digits is a minimum width: 7 becomes "0007". Number n lands at index n-1 because
        // every number adds one item.
        list.AddObject(u"%1"_qs.arg(n, 4, 10, QChar(u'0')),
                       it == entries.end() ? QString::fromUtf16(kMissingStrongsEntryHtml) : it->second);
    }
    return list;
}

std::map<int, QString> ReadStrongsLexicon(const QString& moduleName)
{
    sword::SWMgr manager;
    std::map<int, QString> entries = ReadNumberedEntries(manager, moduleName);
    for (auto& [number, entry] : entries)
        entry = StrongsEntryHtml(entry);
    return entries;
}

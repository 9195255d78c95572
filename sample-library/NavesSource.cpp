/*
 * Walks a SWORD dictionary from its first entry to its last and collects key and HTML pairs;
 * TeiToHtml converts each raw entry and asks ElementHtml, through a callback, for the markup
 * around an element.
 */
#include "NavesSource.h"

#include "StandardNumbering.h"
#include "TeiToHtml.h"
#include "render/links/QVLink.h"

#include <QVariant>

#include <swmgr.h>
#include <swmodule.h>

namespace {

TTeiElementHtml ElementHtml(QStringView name, QStringView attributes, const QString& bookShortTitle)
{
    if (name == u"list")
        return {u"<ul>"_qs, u"</ul>"_qs};
    if (name == u"item")
        return {u"<li>"_qs, u"</li>"_qs};
    if (name == u"ref") {
        const TVerseRangeList ranges = OsisRefToVerseRanges(TeiAttribute(attributes, u"osisRef"));
        if (!ranges.empty())
            return VerseReferenceHtml(ranges);
        // Reached only when osisRef yields no verses, so a readable scripture reference wins over
        // a topic target.
        const QString target = TeiAttribute(attributes, u"target");
        if (target.startsWith(u"Nave:"))
            return {
                // Dropping the five characters of "Nave:" turns "Nave:GOD" into the topic "GOD".
                // Filling both places in one call keeps a "%1" inside either value from being
                // replaced.
                u"<a href=\"orrindel://book+%1/%2\">"_qs.arg(bookShortTitle, EncodeLinkText(target.mid(5))),
                u"</a>"_qs};
    }
    return {};
}

} // namespace

QString NavesEntryHtml(const QString& raw, const QString& bookShortTitle)
{
    return TeiToHtml(raw, [&](QStringView name, QStringView attributes) {
        return ElementHtml(name, attributes, bookShortTitle);
    });
}

TStringList ReadNavesTopics(const QString& bookShortTitle)
{
    // Owns the module fetched below, so it must outlive the loop.
    sword::SWMgr manager;
    sword::SWModule* module = manager.getModule("Nave");
    if (!module)
        throw ESwordSourceError(u"The SWORD module Nave is not installed."_qs);
    TStringList topics;
    for (module->setPosition(sword::TOP); !module->popError(); module->increment())
        topics.AddObject(QString::fromUtf8(module->getKeyText()),
                         NavesEntryHtml(QString::fromUtf8(module->getRawEntry()), bookShortTitle));
    if (topics.Count() == 0)
        throw ESwordSourceError(u"The SWORD module Nave has no entries."_qs);
    return topics;
}

/*
 * Builds the HTML hint for a hovered Bible search. The search runs first and leaves its verses and
 * its match keys; the first and last verse are then fetched and their hits marked with those same
 * keys. Failures in either step are caught here, so a hint is still produced.
 */
#include "mainwindow/state/HoverSearchPreview.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/search/QVSearchKeys.h"
#include "modules/search/SearchBibleModule.h"
#include "modules/words/QVParseWords.h"
#include "platform/Exception.h"
#include "render/html/LinkPreview.h"

namespace {

QString VersePreview(const TQVBibleModule& Bible, int Verse, const TQVSearchKeysData& Keys)
{
    QString text = Bible.GetVerseText(Verse, false, false, false, false, false, false);
    // These pairs go before any tags are added, so the removal cannot touch the preview's own
    // markup.
    text.remove(QStringLiteral("<<"));
    text.remove(QStringLiteral(">>"));
    ApplyBracketItalics(text, Bible);
    try {
        MarkSearchMatchesInText(text, WordSeparators, Keys, false, nullptr, false, true, true, QStringLiteral("<b>"),
                                QStringLiteral("</b>"));
    } catch (const Exception&) {
        // A damaged marker: the verse shows without its hits marked.
    }
    // Only the reference is escaped; the verse text already carries markup that must keep working.
    return QStringLiteral("<b>%1</b> ").arg(Bible.ReadableVerseRef(std::uint16_t(Verse), false).toHtmlEscaped()) + text;
}

} // namespace

THoverSearchPreview BuildHoverSearchPreview(const TQVBibleModule& Bible, const QString& SearchText)
{
    TQVBibleSearchDataStruct data;
    data.Evaluate = true;
    data.Text = SearchText;
    data.Bible = &Bible;
    TVerseList verses;
    try {
        SearchBibleModule(data, verses);
    } catch (const Exception&) {
        // Verses found before the failure are dropped, so a broken search reads as no matches
        // rather than as a partial count.
        verses.clear();
    }
    THoverSearchPreview preview;
    preview.Found = !verses.empty();
    if (verses.empty())
        preview.Html = QStringLiteral("<b>No matches.</b>");
    else if (verses.size() == 1)
        preview.Html = QStringLiteral("<b>1 verse.</b><hr><br>") + VersePreview(Bible, verses.front(), data.SearchResultKeysData);
    else
        preview.Html = QStringLiteral("(%1 verses)<hr><br>").arg(verses.size()) + QStringLiteral("<b>First use:</b> ") +
                       VersePreview(Bible, verses.front(), data.SearchResultKeysData) +
                       QStringLiteral("<br><br><b>Last use:</b> ") +
                       VersePreview(Bible, verses.back(), data.SearchResultKeysData);
    return preview;
}

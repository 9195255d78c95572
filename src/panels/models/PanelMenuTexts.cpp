/*
 * Builds menu captions, editor anchors and bookmark records from values passed in, and keeps no
 * state. User and module texts in bookmark captions pass through MenuLiteral, and visible anchor
 * texts through HTMLEncodeText, because each target gives some characters a special meaning.
 * Commentary entries are 0-based while Bible verses are 1-based, so the commentary link adds 1.
 */
#include "panels/models/PanelMenuTexts.h"

#include "modules/bible/QVBibleModule.h"
#include "render/html/ExportProcs.h"
#include "render/links/LinkConversion.h"
#include "render/links/QVLink.h"

namespace {

/// The topic-guide caption shows at most this many characters of an entry title.
constexpr int kTopicCaptionLength = 25;

} // namespace

QString MenuLiteral(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString BookmarkNumberText(int Slot)
{
    // Slot 0 reads as 10 in the menu, with the 0 as its key.
    return Slot == 0 ? QStringLiteral("1&0") : QStringLiteral("&%1").arg(Slot);
}

QString BookmarkCaption(int Tag, const TBookmark& Bookmark, const QString& Title)
{
    // The user's titles and entry titles are shown as written.
    const auto literal = MenuLiteral;
    // The number is not passed through MenuLiteral, since its "&" has to stay a mnemonic.
    const QString number = BookmarkNumberText(Tag);
    const QString title = Title.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(literal(Title));
    // ModuleType picks the wording: -1 is an empty slot, 0 shows the entry title alone, and other
    // values put the module name before it.
    if (Bookmark.ModuleType == -1)
        return number + title + QStringLiteral(", not currently used");
    if (Bookmark.ModuleType == 0)
        return number + title + QStringLiteral(": currently \"") + literal(Bookmark.EntryTitle) +
               QLatin1Char('"');
    return number + title + QStringLiteral(": currently \"") + literal(Bookmark.ModuleName) +
           QStringLiteral(": ") + literal(Bookmark.EntryTitle) + QLatin1Char('"');
}

namespace {

QString VerseCaption(const TQVBibleModule& Bible, int Verse, bool LongName)
{
    // Checked first because the verse data is dereferenced below without a further test.
    if (Verse < 1 || Verse > Bible.NumberOfVerses())
        return QString();
    const PQVBibleVerseData data = Bible.GetVerseData(Verse);
    return QStringLiteral("%1 %2:%3")
        .arg(Bible.BookName(data->Book, LongName))
        .arg(data->Chapter)
        .arg(data->Verse);
}

} // namespace

QString ShortVerseCaption(const TQVBibleModule& Bible, int Verse)
{
    return VerseCaption(Bible, Verse, false);
}

QString LongVerseCaption(const TQVBibleModule& Bible, int Verse)
{
    return VerseCaption(Bible, Verse, true);
}

TBookmark CommentaryBookmark(const TBookmark& Old, const QString& ShortTitle, int Entry,
                             const QString& EntryTitle)
{
    // Starting from a copy keeps every field of the old bookmark that is not set here.
    TBookmark bookmark = Old;
    bookmark.ModuleType = 1;
    bookmark.ModuleName = ShortTitle;
    bookmark.Entry = Entry;
    bookmark.EntryTitle = EntryTitle;
    return bookmark;
}

TBookmark BookBookmark(const TBookmark& Old, const QString& ShortTitle, const QString& EntryTitle)
{
    TBookmark bookmark = Old;
    bookmark.ModuleType = 2;
    bookmark.ModuleName = ShortTitle;
    // No index is stored, so the entry has to be found again by its title.
    bookmark.Entry = -1;
    bookmark.EntryTitle = EntryTitle;
    return bookmark;
}

TTopicGuideTexts TopicGuideTexts(const QString& EntryTitle)
{
    QString shown = EntryTitle;
    // A title of exactly 25 characters stays whole. A longer one is cut to 25 and trimmed, so no
    // blank stands before the ellipsis, and can reach 26 with it.
    if (shown.size() > kTopicCaptionLength)
        shown = shown.left(kTopicCaptionLength).trimmed() + QChar(0x2026);
    return {QStringLiteral("Topic Guide for \"%1\"").arg(shown),
            QStringLiteral("Open Topic Guide for \"%1\"").arg(EntryTitle)};
}

QString CommentaryEditorLink(const QString& ShortTitle, int Entry, const TQVBibleModule& KJV)
{
    // The link target and the visible caption are encoded separately, each for its own place in
    // the anchor. Both use Entry + 1, so entry 0 gives verse 1.
    const QString link = EncodeLinkText(
        QStringLiteral("%1cmty+%2/%3").arg(kProgramLinkPrefix, ShortTitle, VerseLinkRefText(Entry + 1, KJV)));
    return QStringLiteral("<a href=\"%1\">%2: %3</a>")
        .arg(link, HTMLEncodeText(ShortTitle),
             HTMLEncodeText(KJV.ReadableVerseRef(static_cast<std::uint16_t>(Entry + 1), false)));
}

QString BookEditorLink(const QString& ShortTitle, const QString& EntryTitle)
{
    // All values go into one arg call, which replaces in a single pass, so a "%1" inside a title
    // stays as written.
    const QString link =
        EncodeLinkText(QStringLiteral("%1book+%2/%3").arg(kProgramLinkPrefix, ShortTitle, EntryTitle));
    return QStringLiteral("<a href=\"%1\">%2 %3</a>")
        .arg(link, HTMLEncodeText(ShortTitle), HTMLEncodeText(EntryTitle));
}

QString AllTabsItemCaption(const QString& ShortTitle, const QString& Title)
{
    // With two chained arg calls, a "%2" in the short title would be replaced by the title.
    return QStringLiteral("[%1] %2").arg(ShortTitle, Title);
}

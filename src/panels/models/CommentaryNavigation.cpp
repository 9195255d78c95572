/*
 * Searches a commentary's entry slots and builds the links, captions and suggestions around them.
 * Slots are 0-based while the KJV functions take 1-based verses, so 1 is added wherever a slot
 * number turns into a reference. The searches ask EntryExists slot by slot and cache nothing, so a
 * new or deleted comment counts at the next call. CommentarySubTitle combines the two one-way
 * searches with CommentaryLink.
 */
#include "panels/models/CommentaryNavigation.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "platform/StringList.h"
#include "render/links/LinkConversion.h"
#include "render/links/QVLink.h"

#include <algorithm>

int PrecedingCommentedVerse(const TQVCommentaryModule& commentary, int verse)
{
    // The cap makes a verse beyond the slots start at the last slot. The verse itself is not
    // examined, and for 0 or less the loop does not run and the result is -1.
    for (int n = std::min(verse, kStandardVerseCount) - 1; n >= 0; --n)
        if (commentary.EntryExists(n))
            return n;
    return -1;
}

int FollowingCommentedVerse(const TQVCommentaryModule& commentary, int verse)
{
    // A verse of -1, or anything lower, starts the search at slot 0.
    for (int n = std::max(verse + 1, 0); n < kStandardVerseCount; ++n)
        if (commentary.EntryExists(n))
            return n;
    return -1;
}

int StepCommentedVerse(const TQVCommentaryModule& commentary, int verse, bool forward)
{
    constexpr int last = kStandardVerseCount - 1;
    // Counting the steps bounds the search also for a verse outside the slots (-1 before any entry
    // was shown), which the wrapping never comes back to.
    int n = verse;
    for (int i = 0; i < kStandardVerseCount; ++i) {
        // Both directions also bring an outside verse into the slots: from -1, forward goes to 0
        // and backward to the last slot.
        if (forward)
            n = n < 0 || n >= last ? 0 : n + 1;
        else
            n = n <= 0 || n > last ? last : n - 1;
        // Coming back to the start ends the search even if that slot has no comment. If slot 10
        // holds the only comment, a search from 10 goes all the way round and returns 10.
        if (n == verse || commentary.EntryExists(n))
            return n;
    }
    // Reached only from a verse outside the slots when there is no comment at all; the caller gets
    // its own value back, such as -1.
    return verse;
}

TVerseList CommentedVerseList(const TQVCommentaryModule& commentary, int numberOfVerses)
{
    TVerseList verses;
    // Slot i stands for verse i + 1, so slots 0 to count - 1 yield verses 1 to count.
    const int count = std::min(numberOfVerses, kStandardVerseCount);
    for (int i = 0; i < count; ++i)
        if (commentary.EntryExists(i))
            verses.push_back(static_cast<std::uint16_t>(i + 1));
    return verses;
}

QString CommentaryLink(const TQVCommentaryModule& commentary, int verse, const TQVBibleModule& kjv)
{
    return QStringLiteral("%1cmty+%2/%3")
        .arg(kProgramLinkPrefix, EncodeLinkText(commentary.ShortTitle()), VerseLinkRefText(verse + 1, kjv));
}

QString CommentaryBibleLink(int verse, const TQVBibleModule& kjv)
{
    if (verse < 0)
        return QString();
    return QStringLiteral("<a href=\"%1bible/%2\">%3</a>")
        .arg(kProgramLinkPrefix, VerseLinkRefText(verse + 1, kjv),
             kjv.ReadableVerseRef(static_cast<std::uint16_t>(verse + 1), true));
}

QString CommentarySubTitle(const TQVCommentaryModule& commentary, int verse, bool neighbourLinks,
                           const TQVBibleModule& kjv)
{
    const bool hasComment = commentary.EntryExists(verse);
    QString subTitle;
    // The edit link carries the 0-based slot, unlike the Bible and commentary links, which spell
    // out a reference.
    if (!commentary.IsReadOnly() && verse >= 0 && !hasComment)
        subTitle = QStringLiteral("<a href=\"editc:%1\">Edit this comment</a>").arg(verse);
    if (hasComment || !neighbourLinks)
        return subTitle;
    if (!subTitle.isEmpty())
        subTitle += QStringLiteral("<br>");
    const auto neighbour = [&](const QString& caption, int n) {
        subTitle += QStringLiteral("%1: <a href=\"%2\">Cmt. on %3</a><br>")
                        .arg(caption, CommentaryLink(commentary, n, kjv),
                             kjv.ReadableVerseRef(static_cast<std::uint16_t>(n + 1), false));
    };
    // These searches do not wrap as StepCommentedVerse does, so before the first or after the last
    // comment only one link appears.
    if (const int n = PrecedingCommentedVerse(commentary, verse); n >= 0)
        neighbour(QStringLiteral("Preceding in this commentary"), n);
    if (const int n = FollowingCommentedVerse(commentary, verse); n >= 0)
        neighbour(QStringLiteral("Next in this commentary"), n);
    return subTitle;
}

std::vector<int> CommentarySuggestions(const TStringList& titles, const TVerseList& verses,
                                       const QString& text, const TVerseRangeList& ranges)
{
    std::vector<int> suggestions;
    for (int i = 0; i < titles.Count(); ++i) {
        const bool inRanges = !ranges.empty() && std::size_t(i) < verses.size() &&
                              VerseInRanges(verses[std::size_t(i)], ranges);
        // Every title starts with an empty text, so an empty `text` would suggest the whole list.
        if (inRanges || titles[i].startsWith(text, Qt::CaseInsensitive))
            suggestions.push_back(i);
    }
    return suggestions;
}

QString CommentaryHistoryCaption(const QString& shortTitle, int entry, const TQVBibleModule& kjv)
{
    int book = 0, chapter = 0, verse = 0;
    kjv.GetReference(entry + 1, book, chapter, verse);
    // Book numbers are 1-based and the list is 0-based; a number outside the list gives an empty
    // name instead of a bad index.
    const QString bookName =
        book >= 1 && book <= kjv.LongBookList().Count() ? kjv.LongBookList()[book - 1] : QString();
    // One pass: a short title holding "%3" stays as it is.
    return QStringLiteral("%1 - %2 %3:%4")
        .arg(shortTitle, bookName, QString::number(chapter), QString::number(verse));
}

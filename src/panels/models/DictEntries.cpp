/*
 * Chooses an entry's sub-title link, steps through the picker and looks up titles, with 0-based
 * entry numbers throughout. Both title lookups rest on the same bisection and confirm its result
 * with a comparison; only FindEntryTitle goes on to scan the list when that fails.
 */
#include "panels/models/DictEntries.h"

#include "modules/resource/QVDictionaryModule.h"
#include "platform/StringList.h"
#include "render/links/QVLink.h"

QString DictEntrySubTitle(TLexiconKind Lexicon, const QString& StrongsBible, bool ReadOnly, int Entry,
                          const std::function<bool()>& EntryTextEmpty)
{
    // Comes before the read-only test, so a read-only lexicon gets its search link too. Hebrew
    // entry 25 becomes H26.
    if (Lexicon != TLexiconKind::lkNone && !StrongsBible.isEmpty()) {
        const QString bible = StrongsBible.toHtmlEscaped();
        const QString number =
            (Lexicon == TLexiconKind::lkHebrew ? QStringLiteral("H%1") : QStringLiteral("G%1"))
                .arg(Entry + 1);
        return QStringLiteral("<a href=\"%1search+%2/%3\">Search for %3 in %2</a>")
            .arg(kProgramLinkPrefix, bible, number);
    }
    if (ReadOnly || Entry < 0)
        return QString();
    // An unset function counts as an entry with text: no edit link is offered.
    if (EntryTextEmpty && EntryTextEmpty())
        return QStringLiteral("<a href=\"editd:%1\">Edit this entry</a>").arg(Entry);
    return QString();
}

int NextEntryIndex(int ItemIndex, int ItemCount, int EntryCount)
{
    if (ItemCount <= 0 || EntryCount <= 0)
        return -1;
    int k = ItemIndex + 1;
    if (k >= ItemCount)
        k = 0;
    // The picker may hold more items than the book has entries: stepping on from item 7 of 10 with
    // 8 entries gives 8, which becomes 0.
    if (k < 0 || k >= EntryCount)
        k = 0;
    return k;
}

int PrevEntryIndex(int ItemIndex, int ItemCount, int EntryCount)
{
    if (ItemCount <= 0 || EntryCount <= 0)
        return -1;
    int k = ItemIndex;
    // The first item is moved past the end, so the subtraction lands on the last: item 0 of 5
    // gives 4. No choice (-1) becomes -2 and ends at 0.
    if (k == 0)
        k = ItemCount;
    k = k - 1;
    if (k < 0 || k >= EntryCount)
        k = 0;
    return k;
}

namespace {

/// Bisection over titles in case-insensitive order: the first title not below `title`.
int LowerBound(const TStringList& titles, const QString& title)
{
    int low = 0;
    int high = titles.Count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        // Titles before `low` are below `title`, those from `high` on are not. An equal title
        // moves `high`, so the first of several equal ones is found.
        if (CompareStrings(titles[middle], title) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

} // namespace

bool HasEntryTitled(const TStringList& Titles, const QString& Title)
{
    const int index = LowerBound(Titles, Title);
    // The bisection returns Count() when every title is lower, so the index is tested before it is
    // used.
    return index < Titles.Count() && CompareStrings(Titles[index], Title) == 0;
}

int FindEntryTitle(const TStringList& Titles, const QString& Title)
{
    if (Title.isEmpty())
        return -1;
    const int index = LowerBound(Titles, Title);
    if (index < Titles.Count() && CompareStrings(Titles[index], Title) == 0)
        return index;
    // Titles a module was built with out of order: bisection may miss them.
    for (int i = 0; i < Titles.Count(); ++i)
        if (CompareStrings(Titles[i], Title) == 0)
            return i;
    return -1;
}

QString DictHistoryCaption(const TQVDictionaryModule* Book, int Entry)
{
    if (!Book || Entry < 0 || Entry >= Book->EntryTitles().Count())
        return QStringLiteral("Internal Error");
    return QStringLiteral("%1 - %2").arg(Book->ShortTitle(), Book->EntryTitles()[Entry]);
}

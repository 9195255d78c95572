/*
 * Serves marked verses to a Qt view from two parallel lists, verse numbers and their texts, which
 * are filled and emptied together inside a model reset. SetBible only empties them, so Reload has
 * to follow before rows appear.
 */
#include "panels/models/MarkupVerseList.h"

#include "modules/bible/QVBibleModule.h"
#include "render/highlighter/BibleHighlighter.h"

#include <cstdint>
#include <limits>

TMarkupVerseList::TMarkupVerseList(QObject* parent) : QAbstractListModel(parent) {}

void TMarkupVerseList::SetBible(const TQVBibleModule* Bible)
{
    beginResetModel();
    FBible = Bible;
    FVerses.clear();
    FRows.clear();
    endResetModel();
}

void TMarkupVerseList::Reload(const TBibleHighlighter& Highlighter)
{
    beginResetModel();
    FVerses.clear();
    FRows.clear();
    if (FBible) {
        // Markup is looked up by the Bible's short title, not by its address.
        Highlighter.GetMarkedVerses(FVerses, FBible->ShortTitle());
        FRows.reserve(qsizetype(FVerses.size()));
        for (const int verse : FVerses) {
            // Verse 0 is the Bible's own "out of range" answer; a number past 16 bits must not wrap
            // into range.
            const bool fits = verse > 0 && verse <= std::numeric_limits<std::uint16_t>::max();
            // Cast directly, 65537 would become verse 1 and show a wrong but plausible reference.
            // The row is added in any case, to keep both lists the same length.
            FRows << FBible->ReadableVerseRef(fits ? std::uint16_t(verse) : std::uint16_t(0), true);
        }
    }
    endResetModel();
}

void TMarkupVerseList::Clear()
{
    beginResetModel();
    FVerses.clear();
    FRows.clear();
    endResetModel();
}

int TMarkupVerseList::VerseAt(int Row) const
{
    if (Row < 0 || Row >= int(FVerses.size()))
        return 0;
    return FVerses[std::size_t(Row)];
}

int TMarkupVerseList::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(FVerses.size());
}

QVariant TMarkupVerseList::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || index.parent().isValid() || index.row() < 0 || index.row() >= FRows.size())
        return QVariant();
    return FRows[index.row()];
}

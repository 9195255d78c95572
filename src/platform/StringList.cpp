/*
 * Keeps strings with optional objects in one vector and converts them to and from line text,
 * delimited text and name=value items. Add, AddStrings and both parsers go through AddObject,
 * which on a sorted list asks Find for the position and applies the duplicates policy before
 * InsertItem stores the item. Find bisects, so a sorted list must stay ordered by its current case
 * rule; turning sorting on, or changing the case rule while sorted, therefore sorts the items
 * again.
 */
#include "platform/StringList.h"

#include "platform/Exception.h"

#include <algorithm>
#include <limits>
#include <numeric>

int CompareStrings(const QString& a, const QString& b, Qt::CaseSensitivity cs)
{
    // QString::compare promises only the sign of its result, so it is reduced here to -1, 0 or 1.
    const int c = QString::compare(a, b, cs);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

const QString kStringListLineBreak = QStringLiteral("\r\n");
const QChar kNameValueSeparator = QLatin1Char('=');

bool IsBlankInStringList(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

} // namespace

TStringList::TStringList(std::initializer_list<QString> items)
{
    for (const QString& s : items)
        Add(s);
}

TStringList TStringList::FromQStringList(const QStringList& items)
{
    TStringList list;
    list.FItems.reserve(items.size());
    for (const QString& s : items)
        list.Add(s);
    return list;
}

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void TStringList::CheckUnsorted() const
{
    if (FSorted)
        throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
}

const QString& TStringList::Strings(int index) const
{
    // The reference returned points into the vector, so it holds only until the list is next
    // changed.
    CheckIndex(index);
    return FItems[index].Text;
}

void TStringList::SetStrings(int index, const QString& s)
{
    CheckUnsorted();
    CheckIndex(index);
    FItems[index].Text = s;
}

QVariant TStringList::Objects(int index) const
{
    CheckIndex(index);
    return FItems[index].Object.Get();
}

void TStringList::SetObjects(int index, const QVariant& object)
{
    // Allowed on a sorted list too, because the order depends on the text alone.
    CheckIndex(index);
    FItems[index].Object = TObjectSlot(object);
}

int TStringList::Add(const QString& s)
{
    return AddObject(s, QVariant());
}

int TStringList::AddObject(const QString& s, const QVariant& object)
{
    // Count() is the append position for an unsorted list. On a sorted list Find replaces it with
    // the insertion point, even when nothing matches. With "a" and "c" held, adding "b" gets index
    // 1; adding "A" under dupIgnore and the default case rule returns 0 and keeps the stored
    // spelling and object.
    int index = Count();
    if (FSorted && Find(s, index)) {
        switch (FDuplicates) {
        case TDuplicates::dupIgnore:
            return index;
        case TDuplicates::dupError:
            throw EStringListError(QStringLiteral("String list does not allow duplicates"));
        case TDuplicates::dupAccept:
            break;
        }
    }
    return InsertItem(index, s, object);
}

void TStringList::AddStrings(const TStringList& other)
{
    // Walking the copy matters in that case, since appending to the vector being iterated could
    // reallocate it and leave the iterators dangling.
    const std::vector<TItem> items = other.FItems; // other may be *this
    for (const TItem& item : items)
        AddObject(item.Text, item.Object.Get());
}

void TStringList::Insert(int index, const QString& s)
{
    InsertObject(index, s, QVariant());
}

void TStringList::InsertObject(int index, const QString& s, const QVariant& object)
{
    CheckUnsorted();
    // Unlike CheckIndex, this accepts index == Count(), which appends.
    if (index < 0 || index > Count())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    InsertItem(index, s, object);
}

int TStringList::InsertItem(int index, const QString& s, const QVariant& object)
{
    // Does no checking of its own: callers pass an index from 0 to Count(), and on a sorted list
    // the one Find gave. The new item is built before the vector shifts, so `s` may refer to an
    // item of this list.
    FItems.insert(FItems.begin() + index, TItem{s, TObjectSlot(object)});
    return index;
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
}

void TStringList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(FItems[index1], FItems[index2]);
}

void TStringList::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    // `newIndex` is the item's final position, counted after its removal: Move(0, 2) on A, B, C
    // leaves B, C, A. Both indexes are checked while the list is still whole, so the insertion
    // point is at most the end of the shortened vector.
    TItem item = std::move(FItems[curIndex]);
    FItems.erase(FItems.begin() + curIndex);
    FItems.insert(FItems.begin() + newIndex, std::move(item));
}

void TStringList::Clear()
{
    FItems.clear();
}

bool TStringList::Find(const QString& s, int& index) const
{
    bool found = false;
    int low = 0;
    int high = Count() - 1;
    // Items before `low` sort below `s`, and items after `high` do not, so on a miss `low` ends as
    // the insertion point. With dupAccept and a, b, b, b, c, looking for b matches at 2, narrows
    // left, matches again at 1 and ends with index 1. Otherwise, setting `low` to `mid` while
    // `high` is `mid - 1` ends the loop at once.
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        const int c = CompareStrings(FItems[mid].Text, s);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) {
                found = true;
                // Without duplicates any match is the match; with them keep looking leftwards so
                // that the first of the equal items is returned.
                if (FDuplicates != TDuplicates::dupAccept)
                    low = mid;
            }
        }
    }
    index = low;
    return found;
}

int TStringList::IndexOf(const QString& s) const
{
    if (FSorted) {
        int index = -1;
        return Find(s, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(FItems[i].Text, s) == 0)
            return i;
    return -1;
}

int TStringList::IndexOfObject(const QVariant& object) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].Object.Get() == object)
            return i;
    return -1;
}

void TStringList::SetSorted(bool sorted)
{
    // Sorting keeps equal items already in the list; the duplicates policy acts only on later
    // additions.
    if (sorted && !FSorted)
        Sort();
    FSorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (cs == FCaseSensitive)
        return;
    // The new rule must be in place before Sort, which compares by it; an order left from the old
    // rule would mislead Find.
    FCaseSensitive = cs;
    if (FSorted)
        Sort();
}

void TStringList::Sort()
{
    std::stable_sort(FItems.begin(), FItems.end(),
                     [this](const TItem& a, const TItem& b) { return CompareStrings(a.Text, b.Text) < 0; });
}

void TStringList::CustomSort(const TCompare& compare)
{
    // Indexes are sorted rather than items because `compare` reads the items through the list,
    // which must not move until the order is settled. An order of 2, 0, 1 then turns A, B, C into
    // C, A, B.
    std::vector<int> order(FItems.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<TItem> sorted;
    sorted.reserve(FItems.size());
    for (int i : order)
        sorted.push_back(std::move(FItems[i]));
    FItems = std::move(sorted);
}

QString TStringList::DelimitedText() const
{
    return JoinDelimited(FDelimiter, FQuoteChar, FStrictDelimiter);
}

void TStringList::SetDelimitedText(const QString& text)
{
    SplitDelimited(text, FDelimiter, FQuoteChar, FStrictDelimiter);
}

QString TStringList::CommaText() const
{
    // Comma text has a fixed form, whatever delimiter, quote character and strictness the list is
    // set to.
    return JoinDelimited(QLatin1Char(','), QLatin1Char('"'), false);
}

void TStringList::SetCommaText(const QString& text)
{
    SplitDelimited(text, QLatin1Char(','), QLatin1Char('"'), false);
}

QString TStringList::JoinDelimited(QChar delimiter, QChar quote, bool strict) const
{
    // An empty result would parse back as no items at all, so a single empty item needs the
    // quotes. Two empty items need none: the delimiter between them is enough.
    if (Count() == 1 && FItems[0].Text.isEmpty())
        return QString(2, quote);
    QString result;
    for (int i = 0; i < Count(); ++i) {
        const QString& s = FItems[i].Text;
        const bool needsQuotes = std::any_of(s.begin(), s.end(), [&](QChar c) {
            return c == quote || c == delimiter || (!strict && c.unicode() <= 32);
        });
        if (i > 0)
            result += delimiter;
        if (needsQuotes) {
            QString quoted = s;
            quoted.replace(quote, QString(2, quote));
            result += quote + quoted + quote;
        } else {
            result += s;
        }
    }
    return result;
}

void TStringList::SplitDelimited(const QString& text, QChar delimiter, QChar quote, bool strict)
{
    Clear();
    // The count is only an estimate, as quoted delimiters are included and items parted by blanks
    // are not. It is capped before the cast so that it cannot overflow int.
    SetCapacity(int(std::min<qsizetype>(text.count(delimiter) + 1, std::numeric_limits<int>::max())));
    const qsizetype n = text.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        if (!strict)
            while (p < n && IsBlankInStringList(text[p]))
                ++p;
    };
    skipBlanks();
    while (p < n) {
        QString item;
        if (text[p] == quote) {
            // Quoted item: up to the closing quote, a doubled quote standing for one; an item
            // without its closing quote runs to the end of the text.
            ++p;
            while (p < n) {
                if (text[p] == quote) {
                    if (p + 1 < n && text[p + 1] == quote) {
                        item += quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const qsizetype start = p;
            // A delimiter found right at the start gives an empty item, so ",a" yields an empty
            // item and "a". Without strict mode "a b" yields two items, with it one.
            while (p < n && text[p] != delimiter && (strict || text[p].unicode() > 32))
                ++p;
            item = text.mid(start, p - start);
        }
        Add(item);
        skipBlanks();
        if (p < n && text[p] == delimiter) {
            // The loop ends with the text, so the empty item after a final delimiter has to be
            // added here: "a," gives "a" and an empty item.
            if (p + 1 == n)
                Add(QString());
            ++p;
            skipBlanks();
        }
    }
}

QString TStringList::Text() const
{
    QString result;
    for (const TItem& item : FItems)
        result += item.Text + kStringListLineBreak;
    return result;
}

void TStringList::SetText(const QString& text)
{
    Clear();
    // Long texts (the data files' word lists) would otherwise grow the list many times over.
    SetCapacity(int(std::min<qsizetype>(text.count(QLatin1Char('\n')) + 1, std::numeric_limits<int>::max())));
    const qsizetype n = text.size();
    qsizetype p = 0;
    while (p < n) {
        const qsizetype start = p;
        while (p < n && text[p] != QLatin1Char('\r') && text[p] != QLatin1Char('\n'))
            ++p;
        Add(text.mid(start, p - start));
        // Taking an optional CR and then an optional LF makes CR LF one break, while LF CR counts
        // as two.
        if (p < n && text[p] == QLatin1Char('\r'))
            ++p;
        if (p < n && text[p] == QLatin1Char('\n'))
            ++p;
    }
}

QString TStringList::Names(int index) const
{
    const QString& s = Strings(index);
    const qsizetype sep = s.indexOf(kNameValueSeparator);
    return sep < 0 ? QString() : s.left(sep);
}

QString TStringList::ValueFromIndex(int index) const
{
    // Lets Values pass on the -1 of IndexOfName and get an empty string; an index past the end
    // still raises through Strings.
    if (index < 0)
        return QString();
    const QString& s = Strings(index);
    const qsizetype sep = s.indexOf(kNameValueSeparator);
    return sep < 0 ? QString() : s.mid(sep + 1);
}

void TStringList::SetValueFromIndex(int index, const QString& value)
{
    SetValues(Names(index), value);
}

int TStringList::IndexOfName(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        const QString& s = FItems[i].Text;
        // The first "=" ends the name, so "a=b=c" has the name "a" and the value "b=c". Items
        // without "=" have no name and are passed over.
        const qsizetype sep = s.indexOf(kNameValueSeparator);
        if (sep >= 0 && CompareStrings(s.left(sep), name) == 0)
            return i;
    }
    return -1;
}

QString TStringList::Values(const QString& name) const
{
    return ValueFromIndex(IndexOfName(name));
}

void TStringList::SetValues(const QString& name, const QString& value)
{
    // Only the first item with this name is changed or deleted; later ones with the same name
    // stay.
    int index = IndexOfName(name);
    if (value.isEmpty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    const QString item = name + kNameValueSeparator + value;
    if (index < 0) {
        Add(item);
    } else if (FSorted) {
        // A sorted list cannot replace in place: the new text may belong elsewhere.
        const QVariant object = FItems[index].Object.Get();
        // The object was copied out first because deleting the item destroys its slot.
        Delete(index);
        AddObject(item, object);
    } else {
        FItems[index].Text = item;
    }
}

QStringList TStringList::ToQStringList() const
{
    QStringList result;
    result.reserve(Count());
    for (const TItem& item : FItems)
        result.append(item.Text);
    return result;
}

bool TStringList::operator==(const TStringList& other) const
{
    // Compares texts exactly, whatever the case rule, and ignores objects and settings: "a" and
    // "A" make two lists unequal even when IndexOf would match them.
    if (Count() != other.Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].Text != other.FItems[i].Text)
            return false;
    return true;
}

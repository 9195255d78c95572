#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

/// The one string comparator of the program: ordinal, on case-folded UTF-16 when `cs` is
/// Qt::CaseInsensitive. Every sorted list, every bisection and every module builder that writes a
/// list a reader bisects uses this function, so that writers and readers agree on the order.
int CompareStrings(const QString& a, const QString& b, Qt::CaseSensitivity cs = Qt::CaseInsensitive);

enum class TDuplicates
{
    dupIgnore, ///< adding an existing string to a sorted list is a no-op that returns its index
    dupAccept, ///< equal strings are kept side by side
    dupError,  ///< adding an existing string to a sorted list raises EStringListError
};

/// A list of strings, each with an object slot, with the class library's semantics: optional
/// sorted mode with bisection, case-insensitive comparison by default, a duplicates policy that
/// applies to sorted lists, comma text with its quoting rules, line text and name=value items.
class TStringList
{
public:
    using TCompare = std::function<int(const TStringList& list, int index1, int index2)>;

    TStringList() = default;
    TStringList(std::initializer_list<QString> items);
    static TStringList FromQStringList(const QStringList& items);

    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }

    /// The item at `index`; raises EStringListError "List index out of bounds (%d)" outside.
    const QString& Strings(int index) const;
    const QString& operator[](int index) const { return Strings(index); }
    /// Replaces the item's text; not allowed on a sorted list.
    void SetStrings(int index, const QString& s);
    QVariant Objects(int index) const;
    void SetObjects(int index, const QVariant& object);

    /// Appends (unsorted) or inserts at the sorted position; returns the index of the item. On a
    /// sorted list an equal item is handled by the duplicates policy.
    int Add(const QString& s);
    int AddObject(const QString& s, const QVariant& object);
    void AddStrings(const TStringList& other);
    void Append(const QString& s) { Add(s); }
    /// Inserts at `index` (0..Count); not allowed on a sorted list.
    void Insert(int index, const QString& s);
    void InsertObject(int index, const QString& s, const QVariant& object);
    void Delete(int index);
    void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);
    void Clear();
    /// Room for `count` items, so that adding that many moves nothing.
    void SetCapacity(int count) { FItems.reserve(std::size_t(std::max(count, 0))); }
    void Assign(const TStringList& other) { *this = other; }

    /// Index of the first item equal to `s` (by the list's comparison), -1 when absent. Sorted
    /// lists bisect; unsorted lists scan.
    int IndexOf(const QString& s) const;
    int IndexOfObject(const QVariant& object) const;
    /// Bisection on a sorted list: true when found. `index` receives the position of the match, or
    /// where `s` would be inserted. With dupAccept it is the first of equal items.
    bool Find(const QString& s, int& index) const;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    Qt::CaseSensitivity CaseSensitivity() const { return FCaseSensitive; }
    bool CaseSensitive() const { return FCaseSensitive == Qt::CaseSensitive; }
    void SetCaseSensitive(bool caseSensitive);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates duplicates) { FDuplicates = duplicates; }
    /// Stable sort by the list's comparison.
    void Sort();
    /// Stable sort by a caller's comparison of two item indexes (the list is left unsorted-mode).
    void CustomSort(const TCompare& compare);

    /// Compares two strings the way this list does (case rule included).
    int CompareStrings(const QString& a, const QString& b) const { return ::CompareStrings(a, b, FCaseSensitive); }

    /// Items separated by the delimiter; an item holding a character up to space, the quote
    /// character or the delimiter is quoted with inner quotes doubled (strict delimiter: only the
    /// quote character and the delimiter force quoting). One empty item gives two quote characters.
    QString DelimitedText() const;
    /// Parses delimited text: quoted items may hold anything (doubled quotes stand for one);
    /// without strict delimiter, unquoted items also end at a space and blanks around items are
    /// skipped. A trailing delimiter adds one empty item.
    void SetDelimitedText(const QString& text);
    QString CommaText() const;
    void SetCommaText(const QString& text);
    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar c) { FDelimiter = c; }
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar c) { FQuoteChar = c; }
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool strict) { FStrictDelimiter = strict; }

    /// Every item followed by CR LF.
    QString Text() const;
    /// Splits on CR LF, LF or CR; a final line break does not start an empty item.
    void SetText(const QString& text);

    /// The part of item `index` before the first "=", empty when it has none.
    QString Names(int index) const;
    /// The part after the first "=" of the first item whose name equals `name`; empty when none.
    QString Values(const QString& name) const;
    /// Sets the value of `name` (adding "name=value" when absent); an empty value deletes the item.
    void SetValues(const QString& name, const QString& value);
    QString ValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const QString& value);
    int IndexOfName(const QString& name) const;

    QStringList ToQStringList() const;
    bool operator==(const TStringList& other) const;

    /// Iteration over the item texts.
    class const_iterator
    {
    public:
        using value_type = QString;
        const_iterator(const TStringList* list, int index) : FList(list), FIndex(index) {}
        const QString& operator*() const { return FList->FItems[FIndex].Text; }
        const_iterator& operator++()
        {
            ++FIndex;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return FIndex != other.FIndex; }

    private:
        const TStringList* FList;
        int FIndex;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, Count()}; }

private:
    /// An item's object, kept apart from the item: most lists never set one, and a word list's
    /// items then take a third of the room.
    class TObjectSlot
    {
    public:
        TObjectSlot() = default;
        explicit TObjectSlot(const QVariant& object)
            : FObject(object.isValid() ? std::make_unique<QVariant>(object) : nullptr)
        {
        }
        TObjectSlot(const TObjectSlot& other) : TObjectSlot(other.Get()) {}
        TObjectSlot(TObjectSlot&&) noexcept = default;
        TObjectSlot& operator=(const TObjectSlot& other)
        {
            if (this != &other)
                *this = TObjectSlot(other.Get());
            return *this;
        }
        TObjectSlot& operator=(TObjectSlot&&) noexcept = default;

        QVariant Get() const { return FObject ? *FObject : QVariant(); }

    private:
        std::unique_ptr<QVariant> FObject;
    };

    struct TItem
    {
        QString Text;
        TObjectSlot Object;
    };

    void CheckIndex(int index) const;
    void CheckUnsorted() const;
    int InsertItem(int index, const QString& s, const QVariant& object);
    QString JoinDelimited(QChar delimiter, QChar quote, bool strict) const;
    void SplitDelimited(const QString& text, QChar delimiter, QChar quote, bool strict);

    std::vector<TItem> FItems;
    bool FSorted = false;
    Qt::CaseSensitivity FCaseSensitive = Qt::CaseInsensitive;
    TDuplicates FDuplicates = TDuplicates::dupIgnore;
    QChar FDelimiter = QLatin1Char(',');
    QChar FQuoteChar = QLatin1Char('"');
    bool FStrictDelimiter = false;
};

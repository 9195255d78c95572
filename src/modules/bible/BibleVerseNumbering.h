#pragma once

#include "modules/bible/BibleModuleFormat.h"
#include "modules/common/MappedFile.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "platform/StringList.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

/// Counts per item (a book, a verse) that are computed on first use and then kept. Atomic because
/// the library-search worker may count while nobody else runs; any thread computes the same value.
class TLazyCounts
{
public:
    /// Makes room for `size` items, none of them counted yet.
    void Reset(int size);
    /// The count of item `index` (0 <= index < size): what `count` returns, asked until one is kept.
    template <class F> int Get(int index, F&& count) const
    {
        std::atomic<int>& cached = FCounts[std::size_t(index)];
        int value = cached.load(std::memory_order_relaxed);
        if (value < 0) {
            value = count();
            cached.store(value, std::memory_order_relaxed);
        }
        return value;
    }

private:
    /// -1 for an item not yet counted.
    std::unique_ptr<std::atomic<int>[]> FCounts;
};

/// Verse numbering of one Bible module: conversions between absolute verse numbers (1..N) and book,
/// chapter and verse through the module's verse records and book tables, questions about books and
/// chapters, and readable references. The Bible reader derives from it and fills it at open; the
/// verse records stay in the reader's file mapping, and every read of one is checked (GetVerseData):
/// once another program has cut the file short, whatever reads a record raises the changed-file
/// message (ChangedFileMessage) instead of reading zeros as book 0, chapter 0, verse 0 without text.
class TBibleVerseNumbering
{
public:
    TBibleVerseNumbering() = default;
    TBibleVerseNumbering(const TBibleVerseNumbering&) = delete;
    TBibleVerseNumbering& operator=(const TBibleVerseNumbering&) = delete;

    /// Absolute verse number of (book, chapter, verse): the nearest verse at or before it, so verse
    /// 255 gives the chapter's last verse; a book below 1 gives 1, above the last gives N; chapter 0
    /// gives the verse before the book's first (0 for the first book, "no verse").
    int GetVerseNum(int book, int chapter, int verse) const;
    /// Book, chapter and verse of `NVerse`; all 0 outside 1..N.
    void GetReference(int NVerse, int& GBook, int& GChapter, int& GVerse) const;
    /// The verse's record, copied out of the mapping. Callers pass 1..N; any other number gives an
    /// all-zero record. Raises the changed-file message once the file was cut short.
    PQVBibleVerseData GetVerseData(int verse) const;
    int GetBookOfVerse(int verse) const { return GetVerseData(verse)->Book; }
    /// 1 for a book below 1, N for a book above the last, else the book's first verse.
    int GetFirstVerseOfBook(int book) const;
    /// Chapter count; 0 outside 1..NumberOfBooks.
    int GetMaxChapter(int book) const;
    /// Verse records of the book (with or without text), counted once and kept. Raises "Book value
    /// out of range" outside 1..NumberOfBooks.
    int GetBookVerseCount(int book) const;
    /// True when the module has text for some verse of the chapter / of the book.
    bool HasVerseInChapter(int Book, int Chapter) const;
    bool HasVerseInBook(int Book) const;

    /// "Book chapter:verse" with the long or the short book name; "Verse index out of range." for
    /// 0 or a number above N.
    QString ReadableVerseRef(std::uint16_t VerseNum, bool LongTitle) const;
    /// One range, as the list form with that single range and `CompactBooks` false.
    QString ReadableVerseRefs(int FirstVerse, int LastVerse, bool LongTitle) const;
    /// A range list as a reference text ("Gen 1:1-3,5; Gen 2"): what links and bookmarks store.
    /// `CompactBooks` writes ranges of whole books as book names. Raises nothing but the changed-file
    /// message of GetVerseData.
    QString ReadableVerseRefs(const TVerseRangeList& VerseRangeList, bool LongTitle, bool CompactBooks) const;

    /// Item b-1 is the name of book b.
    const TStringList& LongBookList() const { return LongBooks; }
    const TStringList& ShortBookList() const { return ShortBooks; }
    /// The long or short name of book `book`; empty for a book the lists do not name.
    QString BookName(int book, bool longTitle) const;

    int NumberOfBooks() const { return FNumberOfBooks; }
    int NumberOfVerses() const { return FNumberOfVerses; }

protected:
    /// Takes the verse records (`numberOfVerses` records of 11 bytes at `verseRecords` in `file`, which
    /// the caller has checked against the file and keeps alive) and copies of the book tables, whose
    /// entries the caller has checked to lie within 1..numberOfVerses.
    void AssignNumbering(const TMappedFile& file, const std::uint8_t* verseRecords, int numberOfVerses,
                         std::vector<std::uint16_t> bookVerseIndexes, std::vector<std::uint8_t> maxChapters);

    /// Last verse number of the chapter's verses (the verse byte of its last record).
    int LastVerseOfChapter(int book, int chapter) const;

    TStringList LongBooks;
    TStringList ShortBooks;
    std::vector<std::uint16_t> BookVerseIndexes;
    std::vector<std::uint8_t> MaxChapters;

private:
    /// The mapping that holds the verse records, and where they start in it.
    const TMappedFile* FRecordsFile = nullptr;
    const std::uint8_t* PVerseDataRecs = nullptr;
    int FNumberOfVerses = 0;
    int FNumberOfBooks = 0;
    /// Verse count per book.
    TLazyCounts FBookVerseCount;
};

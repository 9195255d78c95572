#pragma once

#include "modules/common/QVModuleCommonTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

/// How a Bible module stores its texts (verse texts and every text field of the header).
enum class TBibleTextEncoding
{
    Windows1252,       ///< 8-bit, code page 1252
    Utf8Flag,          ///< 8-bit with the header's UTF-8 flag set
    Utf8ByteOrderMark, ///< 8-bit, each non-empty text UTF-8 after a byte-order mark
    Utf16,             ///< UTF-16LE
};

/// One verse record. Verses come in canonical order: (book, chapter, verse) strictly increasing.
struct TBibleVerseSource
{
    int Book = 0;    ///< 1-based, within the book name lists
    int Chapter = 0; ///< 1..255
    int Verse = 0;   ///< 1..255
    /// The verse text with its markup: Strong's markers (code 2 or 3 and five digits), "{"..."}"
    /// footnotes, "+r/".."-r/" words of Christ, "<<"..">>" pre- and post-scripts, "[".."]" italics.
    QString Text;
    /// False for a verse the module lacks: its record is written without text.
    bool HasText = true;
};

/// One entry of a word index list: the word as listed and the verses (1-based) that contain it. An
/// empty word is listed but gets no index record.
struct TBibleIndexEntry
{
    QString Word;
    std::vector<std::uint16_t> Verses;
};

/// Where the writer takes a module's three word indexes from.
enum class TBibleIndexing
{
    /// The entries the source gives; when it gives none at all (all three lists empty), all three
    /// indexes are built from the verse text (BuildBibleIndexes).
    Automatic,
    /// Exactly the entries the source gives: empty lists write a module without those indexes.
    Explicit,
};

/// Everything a Bible module file holds.
struct TBibleModuleSource
{
    QString Notice;     ///< up to 200 bytes of code page 1252
    QString Title;      ///< up to 60 bytes
    QString ShortTitle; ///< up to 10 bytes; "KJV" marks the reference Bible
    QStringList LongBookNames;
    QStringList ShortBookNames; ///< as many as the long names
    std::vector<TBibleVerseSource> Verses;
    /// The three indexes given explicitly, or none to let the writer build them (see `Indexing`).
    /// Words and footnote words are written in the order given; Strong's numbers ("H7225", "G26")
    /// are written sorted, as readers bisect them.
    std::vector<TBibleIndexEntry> Words;
    std::vector<TBibleIndexEntry> StrongsNumbers;
    std::vector<TBibleIndexEntry> FootnoteWords;
    TBibleIndexing Indexing = TBibleIndexing::Automatic;
    TBibleTextEncoding Encoding = TBibleTextEncoding::Windows1252;
    bool StrongsAvailable = false;
    bool RedLetter = false;
    bool HasItalics = false;
    bool HasFootnotes = false;
    bool UsesSpecialFont = false;
    QString SpecialFont; ///< up to 50 bytes
    /// Display directives ("[HebrewOldTestament]", "[RightToLeft]", "[AllHebrew]"); empty for none.
    QString Directives;
    QString AuthorDetail;
    int Version = 6; ///< 5 writes the id "QV5BIB", 6 "QV6BIB"
    /// Chooses the seed of the header hash.
    TModuleBuildType BuildType = TModuleBuildType::mbtOfficial;
};

/// The three indexes of a module, as the writer stores them.
struct TBibleIndexes
{
    std::vector<TBibleIndexEntry> Words;
    std::vector<TBibleIndexEntry> StrongsNumbers;
    std::vector<TBibleIndexEntry> FootnoteWords;
};

/// Builds the indexes of `source` from its verse text, seen as the reader serves it with the markup
/// its flags declare: the word index holds every word (split as SplitTextIntoWords splits verse text
/// with WordSeparators) of the text without Strong's markers, red-letter markers and footnotes (pre-
/// and post-scripts included); the footnote-word index the words of the footnotes (with
/// `HasFootnotes`); the Strong's index every marker as "H" or "G" and the number without leading
/// zeros (with `StrongsAvailable`). Words keep their case: each case form is an entry of its own.
/// Entries are sorted by CompareStrings (the Strong's list as readers bisect it; case forms of one
/// word side by side, in ordinal order); each lists its verses once, ascending.
TBibleIndexes BuildBibleIndexes(const TBibleModuleSource& source);

/// The bytes of a Bible module file holding `source`. Raises Exception when the source cannot be
/// stored (verse out of order or outside the book lists, a book without verses, a text too long for
/// its record, duplicate Strong's numbers, a verse in an index outside the verses).
QByteArray BuildBibleModule(const TBibleModuleSource& source);

/// Writes BuildBibleModule(source) to `fileName` in one step (a temporary file renamed into place).
/// Raises Exception naming the file when it cannot be written.
void WriteBibleModule(const QString& fileName, const TBibleModuleSource& source);

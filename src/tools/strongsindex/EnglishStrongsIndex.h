#pragma once

// The English-to-Strong's index of one KJV word: which Strong's numbers the word translates, in
// which English phrases and verses, read from the KJV's verse text with its Strong's markers; and
// the HTML report of it. Headless.

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>

#include <map>
#include <vector>

class TQVBibleModule;
class TQVDictionaryModule;
class TQVStrongsDataModule;

/// The last verse of the Old Testament (Malachi 4:6) in absolute numbering.
inline constexpr int kLastOldTestamentVerse = 23145;
/// The scan stops once it holds more numbers than this.
inline constexpr int kMaxEnglishStrongsKeys = 50;
/// Each phrase links at most this many verses.
inline constexpr int kMaxEnglishStrongsVerseLinks = 19;

/// Which verses the index reads ("EngStrBooks"): 0 both testaments, 1 Old, 2 New.
enum TEnglishStrongsBooks
{
    esbBoth = 0,
    esbOldTestament = 1,
    esbNewTestament = 2,
};

struct TPhraseLess
{
    bool operator()(const QString& a, const QString& b) const;
};

/// What a scan collected. Keys are "0" + the Hebrew number or "1" + the Greek number in five digits,
/// so that Hebrew sorts before Greek; each holds its upper-case phrases (in alphabetical order) with
/// the verses found, in order, a verse twice when the phrase stands twice in it.
struct TEnglishStrongsScan
{
    std::map<QString, std::map<QString, std::vector<int>, TPhraseLess>> Keys;
    bool Truncated = false;
};

/// The KJV verses holding `Word` (a plain word search); empty when there is none.
TVerseList EnglishStrongsVerses(const TQVBibleModule& KJV, const QString& Word);

/// Adds what verse `Verse`'s text says of `Word` (lower case). `VerseText` is the verse with its
/// Strong's markers only, in lower case; brackets (italics) and "<<", ">>" are removed here. A
/// marker whose five digits are not there counts for nothing.
void ScanEnglishStrongsVerse(const QString& VerseText, const QString& Word, int Verse, TEnglishStrongsScan& Scan);

/// Scans `Verses` of the KJV for `Word` (lower case) within `Books`, until more than
/// kMaxEnglishStrongsKeys - 1 numbers are collected (the scan is then truncated).
TEnglishStrongsScan ScanEnglishStrongs(const TQVBibleModule& KJV, const QString& Word, const TVerseList& Verses,
                                       int Books);

/// The report's HTML lines joined by line breaks: per number its word, transliteration,
/// pronunciation and short definition (from the lexicon when given), then each phrase with its
/// count and its verses as a reference tag. Every text from the data and the lexicons is escaped.
QString EnglishStrongsReport(const TEnglishStrongsScan& Scan, int Books, const TQVStrongsDataModule* Data,
                             const TQVDictionaryModule* HebLex, const TQVDictionaryModule* GrkLex);

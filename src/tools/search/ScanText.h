#pragma once

// The verse scanner's logic without its window: the recognizer it builds, a scan of a text with the
// range policy of the settings, the text with every reference in standard form, the items of the
// passages menu and the keys that rescan a long text at once.

#include "modules/common/QVModuleCommonTypes.h"
#include "modules/references/VerseLinkRegex.h"

#include <QChar>
#include <QString>

#include <memory>
#include <vector>

class TBibleVerseNumbering;
class TQVBibleModule;

/// At most this many references are marked in the scanner's editor.
inline constexpr int kMaxScanMarks = 32768;
/// Texts up to this length are rescanned on every change; longer ones after a pause.
inline constexpr int kScanAtOnceLength = 5000;
/// Texts longer than this are rescanned only after the pause, on a worker over a copy.
inline constexpr int kScanOnWorkerLength = 100000;
/// The pause after the last change of a long text before it is rescanned.
inline constexpr int kScanPauseMilliseconds = 1500;
/// The passages menu lists at most this many ranges, in columns of kPassagesPerColumn.
inline constexpr int kMaxPassageItems = 58;
inline constexpr int kPassagesPerColumn = 20;

/// The range policy of a scan ("Verse Parse Tool" settings).
struct TScanTextOptions
{
    bool AllowChapterOutRange = false;
    bool AllowVerseOutRange = true;
};

/// A recognizer for the scanner over `Bible`'s book names: no book-only references, no exclusions,
/// no single-letter names, no loose joining, "," after book names, Roman chapters. `Bible` must
/// outlive it. Raises what building the recognizer raises.
std::unique_ptr<TVerseLinkRegex> CreateScanTextRecognizer(const TQVBibleModule& Bible);

/// Sets the recognizer's range checks from `Options`.
void ApplyScanRangeOptions(TVerseLinkRegex& Recognizer, const TScanTextOptions& Options);

/// The references of `Text` (no markup filtering), full references and their continuations, with
/// the range policy of `Options`. The recognizer keeps the nodes too.
TVerseLinkParseNodes ScanTextReferences(TVerseLinkRegex& Recognizer, const QString& Text,
                                        const TScanTextOptions& Options);

/// `Text` with every recognised reference rewritten as the readable reference of its ranges with
/// `Names`' short book names. Each node replaces exactly the span it was found at, from StartPos to
/// EndPos (both 1-based, inclusive): the node's ParsedText has its white space collapsed and is no
/// measure of the span. Nodes whose span does not lie within the text, or overlaps a later node,
/// are left as they are.
QString StandardizeTextReferences(const QString& Text, const TVerseLinkParseNodes& Nodes,
                                  const TBibleVerseNumbering& Names);

/// A verse list loaded from the scanner holds at most this many verses.
inline constexpr std::size_t kMaxScanListVerses = 65535;

/// Every verse of every range of `Nodes`, in order, a verse named twice listed twice; a range whose
/// Last is below its First adds nothing. At most `Limit` verses: `Truncated` (may be null) tells
/// whether verses were left out.
TVerseList ScanVerseList(const TVerseLinkParseNodes& Nodes, std::size_t Limit, bool* Truncated = nullptr);

/// One item of the passages menu of a reference with several ranges.
struct TPassageItem
{
    /// The readable reference of the range with long book names.
    QString Caption;
    /// The range's first verse: where the Bible panel goes.
    int Verse = 0;
    /// The item begins a new column.
    bool NewColumn = false;

    friend bool operator==(const TPassageItem&, const TPassageItem&) = default;
};

/// The passages of `Ranges`: at most kMaxPassageItems, a new column at each non-zero multiple of
/// kPassagesPerColumn.
std::vector<TPassageItem> PassageItems(const TVerseRangeList& Ranges, const TBibleVerseNumbering& Names);

/// True for a typed character that ends a word of a reference (anything but an ASCII letter or
/// digit, ",", "-", ".", ":" and ";"): a long text is rescanned at once when one is typed.
bool IsScanBoundaryChar(QChar Ch);

/// Where a recognised reference is marked in the editor: 0-based, `End` exclusive. Mark i is node i.
struct TScanMark
{
    int Start = 0;
    int End = 0;

    friend bool operator==(const TScanMark&, const TScanMark&) = default;
};
using TScanMarks = std::vector<TScanMark>;

/// The marks of the first kMaxScanMarks nodes. A node whose span does not lie within a text of
/// `TextLength` code units, or does not follow the mark before it, gets an empty mark, so that
/// mark i still stands for node i.
TScanMarks ScanMarksOf(const TVerseLinkParseNodes& Nodes, int TextLength);

/// Moves the marks with an edit of the text: `Removed` code units at `Position` replaced by `Added`
/// ones. A mark grows with text typed inside it, and shrinks (to nothing) with text deleted from it;
/// the order of the marks is kept.
void ShiftScanMarks(TScanMarks& Marks, int Position, int Removed, int Added);

/// The index of the mark that holds the character at `Position`; -1 when none does.
int ScanMarkAt(const TScanMarks& Marks, int Position);

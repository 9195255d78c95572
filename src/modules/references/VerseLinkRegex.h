#pragma once

#include "modules/common/QVModuleCommonTypes.h"
#include "platform/Regex.h"
#include "platform/StringList.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TQVBibleModule;

/// What a recognizer does with a number that a reference check finds wrong.
enum class TParseErrorHandling
{
    pehAllow, ///< keep the reference (an over-large number reads as the nearest verse at or before it)
    pehFail,  ///< drop the reference
};

/// One recognised reference, or several joined ones.
struct TVerseLinkParseNode
{
    /// 1-based position of the reference's first character in the parsed text, in UTF-16 code units.
    std::int32_t StartPos = 0;
    /// 1-based position of its last character.
    std::int32_t EndPos = 0;
    /// The verses the reference denotes, in the order written (ranges sorted within and merged).
    TVerseRangeList VerseRangeList;
    /// The matched text with every run of white space collapsed to one space; characters of code 127
    /// and above appear as "~". Joined nodes carry the text between them unchanged.
    QString ParsedText;

    friend bool operator==(const TVerseLinkParseNode&, const TVerseLinkParseNode&) = default;
};
using TVerseLinkParseNodes = std::vector<TVerseLinkParseNode>;

/// Finds scripture references in free text ("John 3:16", "1 Cor. 13:4-7; 14:1", "Gen 1, 3", "Jude 5",
/// "John iii. 16") and turns each into verse ranges of one Bible's absolute numbering. The book
/// names it knows come from that Bible's short and long book names plus fixed aliases and the
/// abbreviations derived from them (see BookAbbreviationList).
///
/// Matching runs on a copy of the text of the same length in which every code unit of 127 and above
/// is "~", so every position reported is a position in the caller's text.
///
/// A recognizer is built once per Bible and configuration (building compiles large patterns) and
/// reused for any number of parses. It holds the nodes of the last parse: one thread at a time.
/// The Bible is not owned and must outlive the recognizer.
class TVerseLinkRegex
{
public:
    /// Builds the book-string table and all patterns for `BibleModule`.
    /// - `AllowBookOnlyMatches`: a book name alone is a reference to the whole book;
    /// - `AbbreviationExclusions` (may be null): strings removed from the table (case-insensitive);
    /// - `AllowSingleCharBookNames`: the first letter of each long book name is a book string too;
    /// - `LooseCombineSuccessive`: references separated by "." are also joined into one node;
    /// - `IncludeCommaAsBookDelimiter`: a book name may be followed by "," as well as "." or "_";
    /// - `AllowRomanChapters`: a chapter may be a Roman numeral when "." or ":" follows it.
    TVerseLinkRegex(const TQVBibleModule& BibleModule, bool AllowBookOnlyMatches,
                    const TStringList* AbbreviationExclusions, bool AllowSingleCharBookNames,
                    bool LooseCombineSuccessive, bool IncludeCommaAsBookDelimiter, bool AllowRomanChapters);
    /// The reduced recognizer: fewer name variants and aliases, plain numbers and separators only
    /// (no chapter or verse words, no Roman numerals), no book-only references.
    static std::unique_ptr<TVerseLinkRegex> CreateMin(const TQVBibleModule& BibleModule);
    ~TVerseLinkRegex();
    TVerseLinkRegex(const TVerseLinkRegex&) = delete;
    TVerseLinkRegex& operator=(const TVerseLinkRegex&) = delete;

    /// Finds complete references (a book with chapter and verse, or a book alone when allowed) and
    /// returns the number of nodes. `FilterHTML` first blanks markup (FilterOutHTML).
    int ParseFull(const QString& SubjectText, bool FilterHTML);
    /// Like ParseFull, but after a complete reference also takes continuations without a book
    /// ("4:2", "ch. 5", "v. 10"), read in the book (and, for verses, the chapter) of the reference
    /// before them.
    int ParseFullAndPartial(const QString& SubjectText, bool FilterHTML);
    /// Empties the nodes; each parse clears first.
    void Clear();

    /// Blanks markup in place without changing the length: "&amp;" and "&nbsp;" become "&" and
    /// spaces, and anchors with their text, the head, "vrl" reference tags with their text (not in
    /// the reduced recognizer) and every other tag keep only their first and last character (see
    /// BlankHtmlMarkup). Positions found afterwards therefore still point into the caller's HTML.
    void FilterOutHTML(QString& Text) const;

    int ParseNodeCount() const { return int(FVerseLinkParseNodes.size()); }
    /// Number of verse ranges of all nodes together.
    int VerseRangesFound() const;
    const TVerseLinkParseNodes& VerseLinkParseNodes() const { return FVerseLinkParseNodes; }
    /// A copy of node `Index` (0-based); raises Exception outside 0..ParseNodeCount()-1.
    TVerseLinkParseNode GetParseNode(int Index) const;
    /// The ranges of all nodes, in node order.
    TVerseRangeList GetAllParsedVerseRanges() const;
    /// Every verse of every range of every node, in order; duplicates stay, a range whose Last is
    /// below its First adds nothing.
    TVerseList GetParsedVerseList() const;
    /// The same for one node; raises Exception for an index outside the nodes.
    TVerseList GetParsedVerseListForNode(int NodeIndex) const;

    /// The Bible the recognizer was built for.
    const TQVBibleModule& Bible() const { return *FBible; }
    /// The book strings (lower case), sorted case-insensitively, each with its book number as the
    /// object.
    const TStringList& BookAbbreviationList() const { return FBookStrings; }
    /// Pattern texts as compiled. The book alternations are factored by shared prefixes, and the
    /// numbered-book guard of the chapter-and-verse pattern calls the group "NumberedBook", which the
    /// compiled patterns define once at their end (see NumberedBookRegex).
    const QString& BookRegex() const { return FBookRegex; }
    const QString& NumberedBookRegex() const { return FNumberedBookRegex; }
    const QString& ChapVerseRegex() const { return FChapVerseRegex; }
    const QString& BookChaptersVersesRegex() const { return FBookChaptersVersesRegex; }

    /// Checks of chapter and verse numbers and of bare numbers after a reference; callers change
    /// them after construction.
    TParseErrorHandling OutOfRangeChapters = TParseErrorHandling::pehFail;
    TParseErrorHandling OutOfRangeVerses = TParseErrorHandling::pehAllow;
    /// With pehFail a continuation made of digits only ("4" after a reference) is not read as a
    /// whole chapter.
    TParseErrorHandling PartialFullChapters = TParseErrorHandling::pehFail;
    /// Joins "reference - reference" into one range from the first's start to the second's end.
    bool AllowBookSpans = false;

    /// Receives the reason of every rejected match ("Malformed verse reference." ...); rejections
    /// are silent otherwise. For diagnostics and tests.
    std::function<void(const QString&)> OnParseError;

private:
    struct TOptions;

    TVerseLinkRegex(const TQVBibleModule& BibleModule, const TOptions& options);
    void Build(const TOptions& options);
    void BuildBookStrings(const TOptions& options);
    void BuildPatterns(const TOptions& options);
    /// The book number of `text` (white space collapsed) in the table, 0 when absent.
    int LookUpBook(const QString& text) const;
    /// From the book's first verse to its last, found once per book: a whole book is the commonest
    /// reference of a recognizer that takes book names alone, and finding its end walks the book.
    TVerseRange WholeBook(int book);

    /// The 8-bit working copy of `SubjectText`, filtered when asked.
    QString MakeSubject(const QString& SubjectText, bool FilterHTML) const;
    /// Interprets a full-reference (`full` true) or chapter-and-verse match; adds at most one node.
    void ParseReferenceMatch(const TRegexMatch& match, bool full, int& book, int& chapter);
    /// Interprets a verses-only match in book `book`, chapter `chapter`; adds at most one node.
    void ParseVersesOnlyMatch(const TRegexMatch& match, int book, int chapter);
    void CombineAdjacentNodes(const QString& subject);
    void ReportParseError(const QString& reason) const;

    const TQVBibleModule* FBible;
    QString FBookRegex;
    QString FNumberedBookRegex;
    QString FChapVerseRegex;
    QString FBookChaptersVersesRegex;
    QString FVerseRegex;
    TStringList FBookStrings;
    bool FAllowBookOnlyMatches = false;
    TVerseLinkParseNodes FVerseLinkParseNodes;
    /// Per parsed node, until the nodes are joined: true for a book named alone (no chapter part).
    std::vector<bool> FBookOnlyNodes;
    /// Item b: the whole of book b, First 0 until first asked.
    std::vector<TVerseRange> FWholeBookRanges;

    TRegex RegexFull;
    TRegex RegexChapterVerses;
    TRegex RegexVersesOnly;
    TRegex RegexCleanWhitespace;
    TRegex RegexCleanVerseSpacing;
    TRegex RegexVersesWords;
    TRegex RegexAndWord;
    TRegex RegexChapterWords;
    TRegex RegexCombinedReferences;
    TRegex RegexRomanChapter;
    TRegex RegexRomanChapterCleanup;
    bool FAllowRomanChapters = false;
    /// The HTML filter also blanks vrl reference tags with their text (all but the reduced recognizer).
    bool FFilterVrlTags = false;
};

/// The 8-bit working copy of `Text`: every UTF-16 code unit below 127 copied, every other one
/// replaced by `Filler`. Same length, so positions carry over.
QString ToSingleByteSubject(const QString& Text, QChar Filler = QLatin1Char('~'));

/// Every reference in `SubjectText` (HTML blanked first when `FilterHTML`), as the ranges of all
/// nodes; empty when there is none. Builds a recognizer for `Bible` for the call: no book-only
/// references, no single-letter names, "." also joins references, no "," after book names, Roman
/// chapters, no book spans.
TVerseRangeList FindVerseRangesInText(const TQVBibleModule& Bible, const QString& SubjectText,
                                      bool FilterHTML);

/// The ranges of the reference that starts `Text` (leading and trailing white space trimmed) with
/// the recognizer of FindVerseRangesInText; empty when the text does not begin with a reference.
TVerseRangeList ParseLeadingVerseReference(const TQVBibleModule& Bible, const QString& Text);

/// Matches an HTML anchor whose target is a verse program link ("bible" or "verselist"), case-
/// insensitive: group 1 the link kind, 2 the module, 3 the link target, 4 the anchor text. Compiled
/// once; safe to use from any thread.
const TRegex& VerseLinkAnchorRegex();

/*
 * Finds scripture references in text and turns them into verse ranges. Construction builds the
 * book table and compiles the patterns around it. A parse makes a working copy of the text, scans
 * it from left to right, lets TReferenceReader turn the numbers of a match into ranges, and
 * finally joins neighbouring references into one node. The book and chapter of the last reference
 * are carried along the scan, so that a partial one such as 'verse 18' can be completed. The nodes
 * stay readable until the next parse replaces them.
 */
#include "modules/references/VerseLinkRegex.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/references/HtmlMarkupFilter.h"
#include "modules/references/RomanNumerals.h"
#include "modules/references/VerseLinkBookTable.h"
#include "platform/Exception.h"

#include <algorithm>
#include <array>

namespace {

/// Every pattern of a recognizer runs on the 8-bit working copy, which holds only ASCII: plain
/// code units (no UTF checks) and ASCII character classes.
constexpr int kCaseless = TRegex::roCaseless | TRegex::roNoUtf;
constexpr int kCaseSensitive = TRegex::roNoUtf;

/// Longest text between two references that still joins them, and between the two halves of a span.
constexpr int kMaxCombineGap = 10;
constexpr int kMaxSpanGap = 4;

/// The numbered-book guard calls this group, defined once at the end of the compiled patterns: the
/// chapter-and-verse element is repeated up to 100 times, and a copy of the numbered alternation in
/// every repetition would exceed the engine's size limit for one compiled pattern.
const QString kNumberedBookGroup = QStringLiteral("NumberedBook");

// XX is a placeholder that BuildPatterns replaces. A Roman numeral counts as a number here just
// when a full stop or colon follows it. The lookbehind at the end makes the match stop right after
// a number: in 'John 3:16, ' the comma and blank are taken at first and then given back.
const QString kChapterVersesRoman = QStringLiteral(
    R"(((?:(?<!\d)(?!XX)(?:ch(?:|p|apter)s?\.?\s*)?(?:\d{1,3}|(?:\b[ivxlc]{1,9}(?=\.|:)))[-.,:; ]?\s*(?:and|&|v(?:erse)?s?\.?)?\s*){1,100}(?:(?<![^0-9])|(?:(?<![^ixvlc])(?=\.|:)))))");
const QString kChapterVersesPlain = QStringLiteral(
    R"(((?:(?<!\d)(?!XX)(?:ch(?:|p|apter)s?\.?\s*)?(?:\d{1,3})[-.,:; ]?\s*(?:and|&|v(?:erse)?s?\.?)?\s*){1,100}(?:(?<![^0-9]))))");
// A separator is taken just when a digit follows its blanks, so no lookbehind is needed to drop
// trailing punctuation.
const QString kChapterVersesMin = QStringLiteral(R"(((?:(?:\d{1,3})\b(?:[-.,:; ] *(?=\d))?)+))");
// Group 1 holds the numbers without the leading word: 'verses 16-18, 20' gives '16-18, 20'.
const QString kVersesOnly =
    QStringLiteral(R"(\b(?:v(?:erse)?s?\.?) *(\b\d{1,3}(?: *(?:[,-]|&|and)? *\b\d{1,3})*)\b)");

const QString kErrAmbiguous = QStringLiteral("Reference too ambiguous.");
const QString kErrZero = QStringLiteral("A Verse or Chapter can not be zero.");
const QString kErrMalformed = QStringLiteral("Malformed verse reference.");
const QString kErrRange = QStringLiteral("Incorrectly formed verse or chapter range(s).");
const QString kErrRoman = QStringLiteral("Invalid roman numeral for chapter.");

// True for an empty text as well, so the caller tests for that first.
bool IsAllDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

// Carries the switches from either constructor to Build. `Minimal` cancels the effect of the other
// switches at the places where they are read. The exclusion list is not owned and is read while
// the book table is built.
struct TVerseLinkRegex::TOptions
{
    bool Minimal = false;
    bool AllowBookOnlyMatches = false;
    const TStringList* AbbreviationExclusions = nullptr;
    bool AllowSingleCharBookNames = false;
    bool LooseCombineSuccessive = false;
    bool IncludeCommaAsBookDelimiter = false;
    bool AllowRomanChapters = false;
};

// Keeps the address of the Bible module, which therefore has to outlive the recognizer. `Minimal`
// has no parameter here; CreateMin sets it.
TVerseLinkRegex::TVerseLinkRegex(const TQVBibleModule& BibleModule, bool AllowBookOnlyMatches,
                                 const TStringList* AbbreviationExclusions, bool AllowSingleCharBookNames,
                                 bool LooseCombineSuccessive, bool IncludeCommaAsBookDelimiter,
                                 bool AllowRomanChapters)
    : FBible(&BibleModule)
{
    TOptions options;
    options.AllowBookOnlyMatches = AllowBookOnlyMatches;
    options.AbbreviationExclusions = AbbreviationExclusions;
    options.AllowSingleCharBookNames = AllowSingleCharBookNames;
    options.LooseCombineSuccessive = LooseCombineSuccessive;
    options.IncludeCommaAsBookDelimiter = IncludeCommaAsBookDelimiter;
    options.AllowRomanChapters = AllowRomanChapters;
    Build(options);
}

TVerseLinkRegex::TVerseLinkRegex(const TQVBibleModule& BibleModule, const TOptions& options)
    : FBible(&BibleModule)
{
    Build(options);
}

// Gives a recognizer with the reduced book table and the short number pattern, which knows neither
// Roman chapters nor chapter and verse words between the numbers.
std::unique_ptr<TVerseLinkRegex> TVerseLinkRegex::CreateMin(const TQVBibleModule& BibleModule)
{
    TOptions options;
    options.Minimal = true;
    return std::unique_ptr<TVerseLinkRegex>(new TVerseLinkRegex(BibleModule, options));
}

TVerseLinkRegex::~TVerseLinkRegex() = default;

// The order matters: BuildPatterns reads the two flags set here and makes its alternations from
// the strings that BuildBookStrings stores.
void TVerseLinkRegex::Build(const TOptions& options)
{
    FAllowBookOnlyMatches = options.AllowBookOnlyMatches && !options.Minimal;
    FAllowRomanChapters = options.AllowRomanChapters && !options.Minimal;
    FFilterVrlTags = !options.Minimal;
    BuildBookStrings(options);
    BuildPatterns(options);
}

void TVerseLinkRegex::BuildBookStrings(const TOptions& options)
{
    TBookTableOptions table;
    table.Minimal = options.Minimal;
    table.AllowSingleCharBookNames = options.AllowSingleCharBookNames;
    table.AbbreviationExclusions = options.AbbreviationExclusions;
    // The leading `::` reaches the free function; without it the member function of the same name
    // would hide it.
    FBookStrings = ::BuildBookStrings(*FBible, table);
}

// The parse methods rely on the group numbers. In the full pattern group 1 is the book and group 2
// the numbers; in the chapter-and-verse pattern alone the numbers are group 1. The named group is
// appended last and the numbered alternation is non-capturing, so neither shifts them.
void TVerseLinkRegex::BuildPatterns(const TOptions& options)
{
    std::vector<QString> all;
    std::vector<QString> numbered;
    for (const QString& entry : FBookStrings) {
        all.push_back(entry);
        if (IsNumberedBookString(entry))
            numbered.push_back(entry);
    }

    // With the comma allowed, 'John, 3:16' is a reference; without it the comma stops the match
    // after the book.
    const QString delimiter = options.IncludeCommaAsBookDelimiter && !options.Minimal
                                  ? QStringLiteral("[,._]")
                                  : QStringLiteral("[._]");
    // The lookahead keeps a book string from matching the front of a longer word, as the alias
    // 'is' would in 'island'.
    const QString bookEnd = delimiter + QStringLiteral("?(?![a-z])");
    FBookRegex = QStringLiteral("\\b(") + BookAlternation(all) + QLatin1Char(')') + bookEnd;
    FNumberedBookRegex = QStringLiteral("\\b(?:") + BookAlternation(numbered) + QLatin1Char(')') + bookEnd;

    QString define;
    if (options.Minimal) {
        FChapVerseRegex = kChapterVersesMin;
    } else {
        const QString guard = QStringLiteral("(?&") + kNumberedBookGroup + QStringLiteral(")\\s*[0-9ivxlc]");
        FChapVerseRegex = (FAllowRomanChapters ? kChapterVersesRoman : kChapterVersesPlain);
        // The guard refuses a number that starts a numbered book. In 'John 3:16, 1 John 2' the
        // first reference thus ends at 16; otherwise the 1 would be read as another verse and the
        // second book would be plain John.
        FChapVerseRegex.replace(QStringLiteral("XX"), guard);
        define = QStringLiteral("(?(DEFINE)(?<") + kNumberedBookGroup + QLatin1Char('>') +
                 FNumberedBookRegex + QStringLiteral("))");
    }
    // The number pattern is one single group, so the added question mark makes the whole of it
    // optional. A book named alone then matches with group 2 unset, which ParseReferenceMatch
    // tests.
    FBookChaptersVersesRegex = FBookRegex + QStringLiteral("\\s*") + FChapVerseRegex +
                               (FAllowBookOnlyMatches ? QStringLiteral("?") : QString());
    FVerseRegex = kVersesOnly;

    // A pattern that does not compile ends the construction with an exception, so a finished
    // recognizer has its patterns ready for use.
    auto compile = [this](TRegex& regex, const QString& pattern, int options) {
        if (!regex.Compile(pattern, options))
            throw Exception(QStringLiteral("The reference patterns for %1 do not compile: %2")
                                .arg(FBible->FileName(), regex.ErrorMessage()));
    };
    compile(RegexFull, FBookChaptersVersesRegex + define, kCaseless);
    compile(RegexChapterVerses, FChapVerseRegex + define, kCaseless);
    compile(RegexVersesOnly, FVerseRegex, kCaseless);
    compile(RegexCleanWhitespace, QStringLiteral("\\s+"), kCaseSensitive);
    compile(RegexCleanVerseSpacing, QStringLiteral("([-.,:;]) "), kCaseSensitive);
    // Tested against the gap between two references. The full stop is what the loose form adds:
    // 'John 3:16. Rom 5:8' is joined with it and stays two nodes without it.
    compile(RegexCombinedReferences,
            options.LooseCombineSuccessive && !options.Minimal ? QStringLiteral("[.,;#| ]*")
                                                               : QStringLiteral("[,;#| ]*"),
            kCaseSensitive | TRegex::roAnchored);
    compile(RegexChapterWords, QStringLiteral("( ?ch(?:p|apter)?s?\\.? ?)"), kCaseless);
    // Takes the punctuation before the word along, so that ', verse ' in '3, verse 16' becomes a
    // single colon. A comma left in front of it would make the reader find a separator where it
    // needs a digit.
    compile(RegexVersesWords, QStringLiteral("[-.,:;]? *v(?:erse)?s?\\.? ?"), kCaseless);
    compile(RegexAndWord, QStringLiteral("[,;]? *(and|&) ?"), kCaseless);
    compile(RegexRomanChapter, QStringLiteral("\\b[ivxlc]{1,9}\\b"), kCaseless);
    compile(RegexRomanChapterCleanup, QStringLiteral("\\.\\s*([ivxlc]{1,9})"), kCaseless);
}

// Computes the range of a book on first request and keeps it. The table is indexed by the book
// number, which starts at 1, hence the extra slot; a `First` of 0 marks an entry not computed yet.
// A book number beyond the table makes at() throw.
TVerseRange TVerseLinkRegex::WholeBook(int book)
{
    if (FWholeBookRanges.empty())
        FWholeBookRanges.resize(std::size_t(FBible->NumberOfBooks()) + 1);
    TVerseRange& range = FWholeBookRanges.at(std::size_t(book));
    if (range.First == 0)
        range = {FBible->GetVerseNum(book, 1, 1), FBible->GetVerseNum(book, 255, 255)};
    return range;
}

// The patterns accept several spaces where a table entry has one, so runs of whitespace are
// collapsed before the search: '1  John' finds '1 john'. Returns 0 for a text that is no book
// string.
int TVerseLinkRegex::LookUpBook(const QString& text) const
{
    int index = 0;
    if (!FBookStrings.Find(RegexCleanWhitespace.Replace(text, QStringLiteral(" ")), index))
        return 0;
    return FBookStrings.Objects(index).toInt();
}

// The patterns run without UTF checks and need this ASCII copy. It has one character for each one
// of the original, so that match positions can serve as positions in the caller's text.
QString TVerseLinkRegex::MakeSubject(const QString& SubjectText, bool FilterHTML) const
{
    QString subject = ToSingleByteSubject(SubjectText);
    if (FilterHTML)
        FilterOutHTML(subject);
    return subject;
}

void TVerseLinkRegex::FilterOutHTML(QString& Text) const
{
    // Both entities are replaced by text of their own length, which keeps later positions right.
    // The ampersand itself stays, because the patterns read it as 'and'.
    Text.replace(QStringLiteral("&amp;"), QStringLiteral("&    "), Qt::CaseInsensitive);
    Text.replace(QStringLiteral("&nbsp;"), QStringLiteral("      "), Qt::CaseInsensitive);
    BlankHtmlMarkup(Text, FFilterVrlTags);
}

// The two lists run parallel, index by index, until the joining step, so they are emptied
// together.
void TVerseLinkRegex::Clear()
{
    FVerseLinkParseNodes.clear();
    FBookOnlyNodes.clear();
}

// Accepts references that name their book. The result counts nodes after joining, so 'John 3:16;
// Rom 5:8' returns 1.
int TVerseLinkRegex::ParseFull(const QString& SubjectText, bool FilterHTML)
{
    Clear();
    const QString subject = MakeSubject(SubjectText, FilterHTML);
    int book = 0;
    int chapter = 0;
    TRegexMatch m;
    qsizetype offset = 0;
    while (offset <= subject.size() && RegexFull.Match(subject, m, offset)) {
        ParseReferenceMatch(m, true, book, chapter);
        // An empty match moves the scan on by one character; otherwise the same match would be
        // found again without end.
        offset = m.CapturedLength() > 0 ? m.CapturedEnd() : m.CapturedStart() + 1;
    }
    CombineAdjacentNodes(subject);
    return ParseNodeCount();
}

// Also accepts references without a book, which belong to the reference before them. In 'John 3:16
// and verse 18' the first match sets book and chapter, and 'verse 18' then becomes John 3:18. At
// each step the scan takes whichever of the three patterns matches first after the current match.
int TVerseLinkRegex::ParseFullAndPartial(const QString& SubjectText, bool FilterHTML)
{
    const QString subject = MakeSubject(SubjectText, FilterHTML);
    Clear();

    // The three kinds in the order in which they win a tie of start positions.
    enum TKind
    {
        kFull,
        kVersesOnly,
        kChapterVerses,
        kKinds
    };
    const std::array<const TRegex*, kKinds> patterns = {&RegexFull, &RegexVersesOnly, &RegexChapterVerses};
    // The next match of each pattern at or after the offset it was searched from. A pattern is searched
    // again only when the scan has passed that match: the first match at or after a later offset that
    // still lies before it is the same match.
    struct TCandidate
    {
        bool Searched = false;
        bool Found = false;
        TRegexMatch Match;
    };
    std::array<TCandidate, kKinds> candidates;

    int book = 0;
    int chapter = 0;
    TRegexMatch current;
    // A partial reference needs a book from an earlier one, so the scan begins at the first full
    // reference, and a text without one yields nothing.
    if (!RegexFull.Match(subject, current, 0))
        return 0;
    TKind kind = kFull;
    for (;;) {
        if (kind == kVersesOnly)
            ParseVersesOnlyMatch(current, book, chapter);
        else
            ParseReferenceMatch(current, kind == kFull, book, chapter);

        const qsizetype offset =
            current.CapturedLength() > 0 ? current.CapturedEnd() : current.CapturedStart() + 1;
        int next = -1;
        for (int k = 0; k < kKinds; ++k) {
            // Verses alone need a known book and chapter. ParseReferenceMatch sets the chapter to
            // 0 before it reads, so after a rejected reference this kind stays off until another
            // one is accepted.
            if (k == kVersesOnly && (book <= 0 || chapter <= 0))
                continue;
            TCandidate& c = candidates[std::size_t(k)];
            if (!c.Searched || (c.Found && c.Match.CapturedStart() < offset)) {
                c.Searched = true;
                c.Found =
                    offset <= subject.size() && patterns[std::size_t(k)]->Match(subject, c.Match, offset);
            }
            // The strict comparison keeps the kind looked at earlier when two start at the same
            // place, as the order of the enum demands.
            if (c.Found &&
                (next < 0 || c.Match.CapturedStart() < candidates[std::size_t(next)].Match.CapturedStart()))
                next = k;
        }
        if (next < 0)
            break;
        kind = TKind(next);
        current = candidates[std::size_t(next)].Match;
    }
    CombineAdjacentNodes(subject);
    return ParseNodeCount();
}

namespace {

/// Reads the numbers of one normalised chapter-and-verse or verses text of one book into verse
/// ranges. Each number is followed by one separator character or the end of the text.
class TReferenceReader
{
public:
    TReferenceReader(const TQVBibleModule& bible, int book, TParseErrorHandling chapters,
                     TParseErrorHandling verses)
        : FBible(bible), FBook(book), FChapters(chapters), FVerses(verses)
    {
    }

    /// Chapter-and-verse text ("3:16-4:2;5"). Returns false with `error` set (empty for a policy
    /// check) when the text is rejected.
    bool ReadChapterVerses(const QString& text, TVerseRangeList& ranges, QString& error) const
    {
        // In a book with a single chapter the numbers are verses from the start: 'Jude 5' is verse
        // 5. Elsewhere 0 means that no chapter is known yet, so the 3 of 'John 3' is a chapter.
        const int startChapter = FBible.GetMaxChapter(FBook) == 1 ? 1 : 0;
        int chapter = startChapter;
        // First verse of a range whose end has not been read; 0 when no range is open.
        int pending = 0;
        qsizetype i = 0;
        // '3:16-4:2;5' runs as follows: '3:' sets chapter 3, '16-' opens a range at 3:16, '4:'
        // sets chapter 4, '2;' closes the range at 4:2 and forgets the chapter, and the final 5
        // becomes the whole of chapter 5.
        while (i < text.size()) {
            int n = 0;
            QChar separator;
            if (!ReadNumber(text, i, n, separator, error))
                return false;
            if (separator == u':' || separator == u'.') {
                if (!ChapterOk(n, error))
                    return false;
                chapter = n;
            } else if (separator == u'-') {
                // A second hyphen before the range is closed, as in '3-4-5', is an error.
                if (pending != 0)
                    return Fail(error, kErrRange);
                if (chapter != 0 ? !VerseOk(chapter, n, error) : !ChapterOk(n, error))
                    return false;
                // A range that starts with a chapter starts at its first verse; the branch below
                // ends such a range at verse 255 of the closing chapter, so '3-4' covers both
                // chapters.
                pending =
                    chapter != 0 ? FBible.GetVerseNum(FBook, chapter, n) : FBible.GetVerseNum(FBook, n, 1);
            } else if (separator == u',' || separator == u';' || separator == u' ' || separator.isNull()) {
                if (chapter != 0 ? !VerseOk(chapter, n, error) : !ChapterOk(n, error))
                    return false;
                if (pending != 0)
                    ranges.push_back({pending, chapter != 0 ? FBible.GetVerseNum(FBook, chapter, n)
                                                            : FBible.GetVerseNum(FBook, n, 255)});
                else if (chapter != 0)
                    ranges.push_back(
                        {FBible.GetVerseNum(FBook, chapter, n), FBible.GetVerseNum(FBook, chapter, n)});
                else
                    ranges.push_back({FBible.GetVerseNum(FBook, n, 1), FBible.GetVerseNum(FBook, n, 255)});
                pending = 0;
                // A comma keeps the chapter, so the 18 of '3:16,18' is a verse. After another
                // separator the next number starts afresh, and the 4 of '3:16;4' is a chapter.
                if (separator != u',')
                    chapter = startChapter;
            } else {
                return Fail(error, kErrMalformed);
            }
        }
        return Finish(ranges, error);
    }

    /// Verse numbers of chapter `chapter` ("16-18,20").
    bool ReadVerses(const QString& text, int chapter, TVerseRangeList& ranges, QString& error) const
    {
        // Again 0 means that no range is open. '16-18,20' stores 16 on the hyphen, closes 16 to 18
        // on the comma, and adds 20 as a range of one verse.
        int pending = 0;
        qsizetype i = 0;
        while (i < text.size()) {
            int n = 0;
            QChar separator;
            if (!ReadNumber(text, i, n, separator, error) || !VerseOk(chapter, n, error))
                return false;
            const int verse = FBible.GetVerseNum(FBook, chapter, n);
            if (separator == u'-') {
                if (pending != 0)
                    return Fail(error, kErrRange);
                pending = verse;
            } else if (separator == u',' || separator == u' ' || separator.isNull()) {
                ranges.push_back({pending != 0 ? pending : verse, verse});
                pending = 0;
            } else {
                return Fail(error, kErrMalformed);
            }
        }
        return Finish(ranges, error);
    }

private:
    static bool Fail(QString& error, const QString& reason)
    {
        error = reason;
        return false;
    }

    /// The number at `i` and the separator after it (null at the end); `i` moves past both.
    static bool ReadNumber(const QString& text, qsizetype& i, int& n, QChar& separator, QString& error)
    {
        const qsizetype start = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        // Stays false both when no digit stands at `i` and when the number does not fit an int;
        // either case is reported as ambiguous.
        bool ok = false;
        n = i > start ? QStringView(text).mid(start, i - start).toInt(&ok) : 0;
        if (!ok)
            return Fail(error, kErrAmbiguous);
        // Chapters and verses count from 1, and a 0 let through would mean 'no chapter yet' to
        // ReadChapterVerses.
        if (n == 0)
            return Fail(error, kErrZero);
        separator = i < text.size() ? text[i] : QChar();
        if (i < text.size())
            ++i;
        return true;
    }

    // Applies the limit under pehFail alone; with another policy the number goes on to GetVerseNum
    // as it is. The cleared error makes a rejection silent, because ReportParseError ignores an
    // empty reason.
    bool ChapterOk(int n, QString& error) const
    {
        error.clear();
        return !(FChapters == TParseErrorHandling::pehFail && n > FBible.GetMaxChapter(FBook));
    }

    bool VerseOk(int chapter, int n, QString& error) const
    {
        error.clear();
        if (FVerses != TParseErrorHandling::pehFail)
            return true;
        int book = 0, lastChapter = 0, lastVerse = 0;
        // The last verse of the chapter is found by asking for verse 255 and converting the result
        // back into a reference.
        FBible.GetReference(FBible.GetVerseNum(FBook, chapter, 255), book, lastChapter, lastVerse);
        return n <= lastVerse;
    }

    /// Orders every range and joins neighbours that continue each other within one chapter.
    bool Finish(TVerseRangeList& ranges, QString& error) const
    {
        if (ranges.empty()) // a text of separators only; the patterns never give one
            return Fail(error, kErrMalformed);
        for (TVerseRange& r : ranges)
            if (r.Last < r.First)
                std::swap(r.First, r.Last);
        // Runs from the back, so that erasing an entry does not move those still to be visited.
        // For '16,17,18' it first joins 17 and 18, then puts 16 in front, leaving one range. The
        // list is not empty here, so the start index cannot wrap around.
        for (std::size_t i = ranges.size() - 1; i >= 1; --i) {
            TVerseRange& first = ranges[i - 1];
            const TVerseRange& second = ranges[i];
            // The chapter test keeps '3,4' as two ranges, although the second chapter begins where
            // the first one ends.
            if (second.First == first.Last + 1 && SameChapter(first.Last, second.First)) {
                first.Last = second.Last;
                ranges.erase(ranges.begin() + std::ptrdiff_t(i));
            }
        }
        return true;
    }

    bool SameChapter(int a, int b) const
    {
        int bookA = 0, chapterA = 0, verseA = 0, bookB = 0, chapterB = 0, verseB = 0;
        FBible.GetReference(a, bookA, chapterA, verseA);
        FBible.GetReference(b, bookB, chapterB, verseB);
        return bookA == bookB && chapterA == chapterB;
    }

    const TQVBibleModule& FBible;
    int FBook;
    TParseErrorHandling FChapters;
    TParseErrorHandling FVerses;
};

} // namespace

// Passes a reason on when a handler is set. An empty reason stands for a number rejected by the
// range policy and is not reported.
void TVerseLinkRegex::ReportParseError(const QString& reason) const
{
    if (OnParseError && !reason.isEmpty())
        OnParseError(reason);
}

// Turns one match into a node. On entry `book` is the book of the scan so far; a book found in the
// match replaces it, even if the numbers are rejected afterwards. `chapter` stays 0 unless a node
// is added.
void TVerseLinkRegex::ParseReferenceMatch(const TRegexMatch& match, bool full, int& book, int& chapter)
{
    chapter = 0;
    TVerseLinkParseNode node;
    node.ParsedText = RegexCleanWhitespace.Replace(match.Captured(0), QStringLiteral(" "));
    // Positions count from 1 and the end is inclusive, so the exclusive zero-based end serves
    // unchanged: 'John 3:16' at the start of a text has 1 and 9.
    node.StartPos = std::int32_t(match.CapturedStart() + 1);
    node.EndPos = std::int32_t(match.CapturedEnd());

    QString text;
    if (full && match.HasCaptured(2)) {
        if (const int found = LookUpBook(match.Captured(1)))
            book = found;
        text = match.Captured(2);
    } else {
        // Group 1 is the numbers of a partial match, or the book of a full match without numbers.
        // The lookup below tells them apart and clears the text for a book, which then means the
        // whole book.
        text = match.Captured(1);
        if (FAllowBookOnlyMatches) {
            if (const int found = LookUpBook(text)) {
                book = found;
                text.clear();
            }
        }
        // A bare number after a reference is not a whole chapter.
        if (PartialFullChapters == TParseErrorHandling::pehFail && !text.isEmpty() && IsAllDigits(text))
            return;
    }
    if (book == 0)
        return;

    const TQVBibleModule& bible = *FBible;
    const bool bookOnly = text.isEmpty();
    if (bookOnly) {
        node.VerseRangeList.push_back(WholeBook(book));
    } else {
        // Roman chapters: a numeral after a full stop starts a new chapter group ('. iv' -> ';iv').
        TRegexMatch roman;
        // Converts just when the text begins with a numeral. In '3 v. 16' the first hit is the 'v'
        // further on, which has to stay a verse word. 'iii. 16' becomes '3. 16' and, after the
        // spacing step, '3.16'.
        if (RegexRomanChapter.Match(text, roman) && roman.CapturedStart() == 0) {
            text = RegexRomanChapterCleanup.Replace(text, QStringLiteral(";$1"));
            // Each turn puts digits in place of one numeral, so the loop ends. A form that
            // RomanToInt does not know, such as 'iiii', drops the whole reference.
            while (RegexRomanChapter.Match(text, roman)) {
                const int value = RomanToInt(roman.Captured(0));
                if (value == 0) {
                    ReportParseError(kErrRoman);
                    return;
                }
                text.replace(roman.CapturedStart(), roman.CapturedLength(), QString::number(value));
            }
        }
        // 'chapter 3 verse 16' -> '3:16', '3 v. 16 and 18' -> '3:16,18', '3:16; 4:1' -> '3:16;4:1'.
        text = RegexCleanWhitespace.Replace(text, QStringLiteral(" "));
        text = RegexChapterWords.Replace(text, QStringLiteral(" ")).trimmed();
        text = RegexVersesWords.Replace(text, QStringLiteral(":"));
        text = RegexAndWord.Replace(text, QStringLiteral(","));
        // Comes last, because the reader expects a digit right after a separator; the blank left
        // in '3:16; 4:1' would make it fail.
        text = RegexCleanVerseSpacing.Replace(text, QStringLiteral("$1"));

        QString error;
        const TReferenceReader reader(bible, book, OutOfRangeChapters, OutOfRangeVerses);
        if (!reader.ReadChapterVerses(text, node.VerseRangeList, error)) {
            ReportParseError(error);
            return;
        }
    }

    int lastBook = 0, lastVerse = 0;
    // The chapter in which the last range ends becomes the context for what follows: after 'John
    // 3:16-4:2', 'verse 5' is read as 4:5.
    bible.GetReference(node.VerseRangeList.back().Last, lastBook, chapter, lastVerse);
    FVerseLinkParseNodes.push_back(std::move(node));
    FBookOnlyNodes.push_back(bookOnly);
}

// Takes book and chapter by value and leaves the context of the scan alone, so several such
// matches in a row belong to the same chapter. The caller makes sure that both are above 0.
void TVerseLinkRegex::ParseVersesOnlyMatch(const TRegexMatch& match, int book, int chapter)
{
    TVerseLinkParseNode node;
    node.ParsedText = RegexCleanWhitespace.Replace(match.Captured(0), QStringLiteral(" "));
    node.StartPos = std::int32_t(match.CapturedStart() + 1);
    node.EndPos = std::int32_t(match.CapturedEnd());

    QString text = RegexCleanWhitespace.Replace(match.Captured(1), QStringLiteral(" "));
    text = RegexAndWord.Replace(text, QStringLiteral(","));
    text = RegexCleanVerseSpacing.Replace(text, QStringLiteral("$1"));

    QString error;
    const TReferenceReader reader(*FBible, book, OutOfRangeChapters, OutOfRangeVerses);
    if (!reader.ReadVerses(text, chapter, node.VerseRangeList, error)) {
        ReportParseError(error);
        return;
    }
    FVerseLinkParseNodes.push_back(std::move(node));
    FBookOnlyNodes.push_back(false);
}

void TVerseLinkRegex::CombineAdjacentNodes(const QString& subject)
{
    // Each joining decision depends only on the two neighbours as parsed (the first one's end and
    // the second one's start never move before the pair is decided), so one pass from the front
    // gives what pairwise joining from the last pair to the first gives, in linear time.
    auto gapBefore = [&subject](std::int32_t previousEnd, const TVerseLinkParseNode& node) {
        // `previousEnd` counts from 1 and is inclusive, which makes it the zero-based index just
        // after the reference. In 'John 3:16; Rom 5:8' it is 9 and the next start is 12, so the
        // gap is the two characters '; '.
        return subject.mid(previousEnd, std::max(0, node.StartPos - 1 - previousEnd));
    };

    // Successive references: 'John 3:16; Rom 5:8' becomes one node with two ranges. A book named
    // alone joins only across a delimiter, not across spaces alone, so that an ordinary word that is
    // also a book string ('John 3:16 is love') does not become part of the reference before it.
    TVerseLinkParseNodes joined;
    std::int32_t previousEnd = 0;
    for (std::size_t i = 0; i < FVerseLinkParseNodes.size(); ++i) {
        TVerseLinkParseNode& node = FVerseLinkParseNodes[i];
        const std::int32_t end = node.EndPos;
        bool join = false;
        QString gap;
        if (i > 0) {
            gap = gapBefore(previousEnd, node);
            TRegexMatch m;
            // The pattern can match nothing or just the front of the gap, so its match has to
            // reach the end; otherwise ' and ' would pass on account of its first blank.
            join =
                gap.size() <= kMaxCombineGap &&
                (gap.isEmpty() || (RegexCombinedReferences.Match(gap, m) && m.CapturedEnd() == gap.size())) &&
                !(FBookOnlyNodes[i] && gap.trimmed().isEmpty());
        }
        if (join) {
            TVerseLinkParseNode& first = joined.back();
            first.ParsedText += gap + node.ParsedText;
            first.EndPos = node.EndPos;
            first.VerseRangeList.insert(first.VerseRangeList.end(), node.VerseRangeList.begin(),
                                        node.VerseRangeList.end());
        } else {
            joined.push_back(std::move(node));
        }
        previousEnd = end;
    }
    FVerseLinkParseNodes = std::move(joined);
    FBookOnlyNodes.clear(); // read by the joining above only

    // Book spans: 'Gen 50 - Exo 2' runs from Genesis 50:1 to the end of Exodus 2.
    if (!AllowBookSpans)
        return;
    TVerseLinkParseNodes spanned;
    for (std::size_t i = 0; i < FVerseLinkParseNodes.size(); ++i) {
        TVerseLinkParseNode& node = FVerseLinkParseNodes[i];
        const std::int32_t end = node.EndPos;
        const QString gap = i > 0 ? gapBefore(previousEnd, node) : QString();
        // Works on the nodes joined above, so either side may hold several ranges. The last range
        // of the left node is stretched to the end of the first range of the right one, and the
        // rest follow: 'Gen 1; 50 - Exo 2; 4' gives Genesis 1, Genesis 50 to Exodus 2, and Exodus
        // 4.
        if (i > 0 && gap.size() <= kMaxSpanGap && gap.trimmed() == QLatin1String("-")) {
            TVerseLinkParseNode& first = spanned.back();
            first.ParsedText += gap + node.ParsedText;
            first.EndPos = node.EndPos;
            first.VerseRangeList.back().Last = node.VerseRangeList.front().Last;
            first.VerseRangeList.insert(first.VerseRangeList.end(), node.VerseRangeList.begin() + 1,
                                        node.VerseRangeList.end());
        } else {
            spanned.push_back(std::move(node));
        }
        previousEnd = end;
    }
    FVerseLinkParseNodes = std::move(spanned);
}

// Counts ranges, not nodes: the single joined node of 'John 3:16; Rom 5:8' counts 2.
int TVerseLinkRegex::VerseRangesFound() const
{
    int count = 0;
    for (const TVerseLinkParseNode& node : FVerseLinkParseNodes)
        count += int(node.VerseRangeList.size());
    return count;
}

// Returns a copy, which stays valid when the next parse replaces the nodes; an index outside the
// list throws.
TVerseLinkParseNode TVerseLinkRegex::GetParseNode(int Index) const
{
    if (Index < 0 || Index >= ParseNodeCount())
        throw Exception(QStringLiteral("Parse node index out of range (%1)").arg(Index));
    return FVerseLinkParseNodes[std::size_t(Index)];
}

// The ranges come in text order and are neither sorted nor merged across nodes, so a passage cited
// twice appears twice.
TVerseRangeList TVerseLinkRegex::GetAllParsedVerseRanges() const
{
    TVerseRangeList ranges;
    for (const TVerseLinkParseNode& node : FVerseLinkParseNodes)
        ranges.insert(ranges.end(), node.VerseRangeList.begin(), node.VerseRangeList.end());
    return ranges;
}

namespace {

// Both ends of a range are included. A verse is stored in 16 bits, so verse numbers have to stay
// within 65535.
void AppendVerses(const TVerseRangeList& ranges, TVerseList& verses)
{
    for (const TVerseRange& r : ranges)
        for (int v = r.First; v <= r.Last; ++v)
            verses.push_back(std::uint16_t(v));
}

} // namespace

TVerseList TVerseLinkRegex::GetParsedVerseList() const
{
    TVerseList verses;
    for (const TVerseLinkParseNode& node : FVerseLinkParseNodes)
        AppendVerses(node.VerseRangeList, verses);
    return verses;
}

TVerseList TVerseLinkRegex::GetParsedVerseListForNode(int NodeIndex) const
{
    TVerseList verses;
    AppendVerses(GetParseNode(NodeIndex).VerseRangeList, verses);
    return verses;
}

// Writes one character for each UTF-16 unit, so lengths and positions agree with the original; a
// character stored as a surrogate pair becomes two fillers. Code 127 and above is replaced.
QString ToSingleByteSubject(const QString& Text, QChar Filler)
{
    QString out(Text.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (const QChar c : Text)
        *to++ = c.unicode() < 127 ? c : Filler;
    return out;
}

namespace {

// Settings for running text: Roman chapters are read and references are joined across full stops,
// but a book needs numbers and 'Gen 50 - Exo 2' stays two nodes. Each call builds the book table
// and compiles the patterns again.
std::unique_ptr<TVerseLinkRegex> TextRecognizer(const TQVBibleModule& Bible)
{
    auto recognizer = std::make_unique<TVerseLinkRegex>(Bible, false, nullptr, false, true, false, true);
    recognizer->AllowBookSpans = false;
    return recognizer;
}

} // namespace

TVerseRangeList FindVerseRangesInText(const TQVBibleModule& Bible, const QString& SubjectText,
                                      bool FilterHTML)
{
    const auto recognizer = TextRecognizer(Bible);
    recognizer->ParseFull(SubjectText, FilterHTML);
    return recognizer->GetAllParsedVerseRanges();
}

// The text is trimmed first, so leading blanks do not count, and a reference found later in it is
// not accepted. The first node may hold several joined references: 'John 3:16; Rom 5:8' returns
// both ranges.
TVerseRangeList ParseLeadingVerseReference(const TQVBibleModule& Bible, const QString& Text)
{
    const auto recognizer = TextRecognizer(Bible);
    if (recognizer->ParseFull(Text.trimmed(), false) == 0 ||
        recognizer->VerseLinkParseNodes().front().StartPos != 1)
        return {};
    return recognizer->VerseLinkParseNodes().front().VerseRangeList;
}

const TRegex& VerseLinkAnchorRegex()
{
    // Compiled once, on first use. Callers depend on the group numbers: 1 is the kind of link, 2
    // the part before the slash, 3 the reference and 4 the content of the anchor. A new capturing
    // group before the third would change what VerseLinkAnchorTargets returns.
    static const TRegex regex(
        QStringLiteral(
            R"((?i)<a +href *= *[\x22']?(?:orrindel:)?/*(bible|verselist)[|+]?([^\\/\s]*)[\\/]([^\r\n\x22']+)[\x22']?(?:[^>]*)>(.*?)</a>)"),
        TRegex::roCaseless);
    return regex;
}

/*
 * Matches QString text in place through PCRE2's 16-bit interface, where a QString index and a
 * PCRE2 offset count the same units. Compile builds the code that TImpl owns, and FImpl stays null
 * until that succeeds, which is what Match, GroupCount and GroupNumber test first. Contains,
 * MatchAll and both Replace overloads get their results from Match, which copies the offsets found
 * into a TRegexMatch. That match keeps pointers to the subject and the regex instead of copies, so
 * both must outlive it and stay in place while captured text is read.
 */
#include "platform/Regex.h"

#include <pcre2.h>

namespace {

// The pointer belongs to `s` and holds only while that string lives unmodified. utf16() ends the
// text with a zero, which GroupNumber relies on, as it passes no length.
PCRE2_SPTR16 Sptr(const QString& s)
{
    return reinterpret_cast<PCRE2_SPTR16>(s.utf16());
}

QString ErrorText(int code)
{
    PCRE2_UCHAR16 buffer[256];
    const int n = pcre2_get_error_message(code, buffer, 256);
    return n > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n) : QString();
}

// Owns the result block of one Match call, sized from the pattern so that every group has its
// offset pair. Copying is deleted because two owners would free the block twice.
struct TMatchData
{
    explicit TMatchData(const pcre2_code* code) : Data(pcre2_match_data_create_from_pattern(code, nullptr)) {}
    ~TMatchData() { pcre2_match_data_free(Data); }
    TMatchData(const TMatchData&) = delete;
    TMatchData& operator=(const TMatchData&) = delete;
    pcre2_match_data* Data;
};

} // namespace

struct TRegex::TImpl
{
    pcre2_code* Code = nullptr;
    /// The match limit of every attempt; null for PCRE2's defaults. Only read while matching, so
    /// threads share it.
    pcre2_match_context* Context = nullptr;
    bool Utf = true;
    bool Jit = false;
    ~TImpl()
    {
        pcre2_match_context_free(Context);
        pcre2_code_free(Code);
    }
};

// Offsets lie in pairs, start then end: group 2 is read from FOffsets[4] and FOffsets[5]. The text
// is cut from the subject at the time of the call.
QString TRegexMatch::Captured(int n) const
{
    if (!HasCaptured(n) || !FSubject)
        return QString();
    return FSubject->mid(FOffsets[2 * n], FOffsets[2 * n + 1] - FOffsets[2 * n]);
}

QString TRegexMatch::Captured(const QString& name) const
{
    return FRegex ? Captured(FRegex->GroupNumber(name)) : QString();
}

TRegex::TRegex() = default;

TRegex::TRegex(const QString& pattern, int options)
{
    Compile(pattern, options);
}

// The destructor and the moves are defaulted here, where TImpl is a complete type that FImpl can
// delete.
TRegex::~TRegex() = default;
TRegex::TRegex(TRegex&&) noexcept = default;
TRegex& TRegex::operator=(TRegex&&) noexcept = default;

// The old code goes first, so a failed compile leaves the regex invalid, with the new pattern and
// the error kept, and not matching by the former pattern.
bool TRegex::Compile(const QString& pattern, int options)
{
    FImpl.reset();
    FPattern = pattern;
    FErrorMessage.clear();
    FErrorOffset = -1;

    uint32_t flags = 0;
    if (options & roCaseless)
        flags |= PCRE2_CASELESS;
    if (options & roMultiline)
        flags |= PCRE2_MULTILINE;
    if (options & roDotAll)
        flags |= PCRE2_DOTALL;
    if (options & roExtended)
        flags |= PCRE2_EXTENDED;
    if (options & roUngreedy)
        flags |= PCRE2_UNGREEDY;
    if (options & roAnchored)
        flags |= PCRE2_ANCHORED;
    const bool utf = !(options & roNoUtf);
    // A QString may hold lone surrogates. PCRE2_MATCH_INVALID_UTF lets such a subject be searched,
    // the bad units simply matching nothing, where plain UTF mode would end with an error.
    if (utf)
        flags |= PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;

    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code =
        pcre2_compile(Sptr(pattern), PCRE2_SIZE(pattern.size()), flags, &error, &errorOffset, nullptr);
    if (!code) {
        FErrorMessage = ErrorText(error);
        FErrorOffset = qsizetype(errorOffset);
        return false;
    }
    FImpl = std::make_unique<TImpl>();
    FImpl->Code = code;
    FImpl->Utf = utf;
    // A pattern that cannot be JIT-compiled is still valid: pcre2_match then interprets it.
    FImpl->Jit = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
    // The context went away with the old TImpl, so the stored limit has to be applied again to the
    // new one.
    SetMatchLimit(FMatchLimit);
    return true;
}

// May be called before Compile, which picks up the stored value. Zero means PCRE2's default limit.
// It replaces the context that Match reads, so no other thread may be matching meanwhile.
void TRegex::SetMatchLimit(std::uint32_t limit)
{
    FMatchLimit = limit;
    if (!FImpl)
        return;
    pcre2_match_context_free(FImpl->Context);
    FImpl->Context = nullptr;
    if (limit == 0)
        return;
    // Without a context (out of memory) the attempts keep PCRE2's default limit.
    FImpl->Context = pcre2_match_context_create(nullptr);
    if (FImpl->Context)
        pcre2_set_match_limit(FImpl->Context, limit);
}

bool TRegex::IsValid() const
{
    return FImpl != nullptr;
}

int TRegex::GroupCount() const
{
    if (!FImpl)
        return 0;
    uint32_t count = 0;
    pcre2_pattern_info(FImpl->Code, PCRE2_INFO_CAPTURECOUNT, &count);
    return int(count);
}

int TRegex::GroupNumber(const QString& name) const
{
    if (!FImpl)
        return -1;
    const int n = pcre2_substring_number_from_name(FImpl->Code, Sptr(name));
    // Both an unknown name and one shared by several groups come back from PCRE2 as negative
    // codes, and give -1.
    return n > 0 ? n : -1;
}

// `failed` is only ever set to true, so the caller clears it beforehand. It tells an attempt that
// broke off, at the match limit for instance, from a plain absence of a match; an invalid regex or
// an offset outside the subject returns false without setting it.
bool TRegex::Match(const QString& subject, TRegexMatch& match, qsizetype offset, bool* failed) const
{
    match.FOffsets.clear();
    match.FSubject = &subject;
    match.FRegex = this;
    if (!FImpl || offset < 0 || offset > subject.size())
        return false;
    TMatchData md(FImpl->Code);
    if (!md.Data) {
        if (failed)
            *failed = true;
        return false;
    }
    int rc = pcre2_match(FImpl->Code, Sptr(subject), PCRE2_SIZE(subject.size()), PCRE2_SIZE(offset), 0,
                         md.Data, FImpl->Context);
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT) // a deep pattern: the interpreter has a larger budget
        rc = pcre2_match(FImpl->Code, Sptr(subject), PCRE2_SIZE(subject.size()), PCRE2_SIZE(offset),
                         PCRE2_NO_JIT, md.Data, FImpl->Context);
    if (rc < 0 && rc != PCRE2_ERROR_NOMATCH && failed)
        *failed = true;
    if (rc <= 0)
        return false;
    const uint32_t pairs = pcre2_get_ovector_count(md.Data);
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.Data);
    // Filled with -1 first, so a group that took no part in the match keeps -1 for both ends.
    match.FOffsets.resize(std::size_t(GroupCount() + 1) * 2, -1);
    for (uint32_t i = 0; i < pairs && 2 * i + 1 < match.FOffsets.size(); ++i) {
        if (ov[2 * i] == PCRE2_UNSET)
            continue;
        match.FOffsets[2 * i] = qsizetype(ov[2 * i]);
        match.FOffsets[2 * i + 1] = qsizetype(ov[2 * i + 1]);
    }
    return true;
}

bool TRegex::Contains(const QString& subject) const
{
    TRegexMatch m;
    return Match(subject, m);
}

// For "a*" on "baa" the matches are [0,0), [1,3) and [3,3): an empty one moves the offset on by
// one, without which the loop would never end. The bound is `<=` so that an empty match at the
// very end is found. After a failure the matches found so far are returned.
std::vector<TRegexMatch> TRegex::MatchAll(const QString& subject, bool* failed) const
{
    std::vector<TRegexMatch> result;
    qsizetype offset = 0;
    TRegexMatch m;
    while (offset <= subject.size() && Match(subject, m, offset, failed)) {
        result.push_back(m);
        qsizetype next = m.CapturedEnd();
        if (m.CapturedLength() == 0) {
            // Step over the empty match without splitting a surrogate pair.
            next = m.CapturedStart() + 1;
            if (next < subject.size() && subject[next - 1].isHighSurrogate() &&
                subject[next].isLowSurrogate())
                ++next;
        }
        offset = next;
    }
    return result;
}

QString TRegex::Replace(const QString& subject, const std::function<QString(const TRegexMatch&)>& compute,
                        bool all) const
{
    std::vector<TRegexMatch> matches;
    if (all) {
        matches = MatchAll(subject);
    } else {
        TRegexMatch m;
        if (Match(subject, m))
            matches.push_back(m);
    }
    if (matches.empty())
        return subject;
    QString result;
    qsizetype last = 0;
    // Copies the text between matches and puts the computed text in place of each; this relies on
    // the matches being in ascending order without overlap.
    for (const TRegexMatch& m : matches) {
        result += QStringView(subject).mid(last, m.CapturedStart() - last);
        result += compute(m);
        last = m.CapturedEnd();
    }
    result += QStringView(subject).mid(last);
    return result;
}

QString TRegex::Replace(const QString& subject, const QString& replacement, bool all) const
{
    return Replace(
        subject,
        [&](const TRegexMatch& m) {
            QString out;
            for (qsizetype i = 0; i < replacement.size(); ++i) {
                const QChar c = replacement[i];
                if (c != QLatin1Char('$') || i + 1 >= replacement.size()) {
                    out += c;
                    continue;
                }
                const QChar next = replacement[i + 1];
                if (next == QLatin1Char('$')) {
                    out += c;
                    ++i;
                } else if (next.isDigit()) {
                    int group = next.digitValue();
                    ++i;
                    // A second digit is taken only if such a group exists: with 3 groups, "$12" is
                    // group 1 followed by a literal 2; with 12 or more it is group 12.
                    if (i + 1 < replacement.size() && replacement[i + 1].isDigit() &&
                        group * 10 + replacement[i + 1].digitValue() <= m.GroupCount()) {
                        group = group * 10 + replacement[i + 1].digitValue();
                        ++i;
                    }
                    out += m.Captured(group);
                } else if (next == QLatin1Char('{')) {
                    const qsizetype close = replacement.indexOf(QLatin1Char('}'), i + 2);
                    if (close < 0) {
                        // Without a closing brace the dollar sign is literal, and the next turn
                        // copies the brace as ordinary text.
                        out += c;
                        continue;
                    }
                    const QString ref = replacement.mid(i + 2, close - i - 2);
                    bool isNumber = false;
                    const int group = ref.toInt(&isNumber);
                    out += isNumber ? m.Captured(group) : m.Captured(ref);
                    i = close;
                } else {
                    out += c;
                }
            }
            return out;
        },
        all);
}

// Whitespace and '#' are escaped too, so the result also stands for itself under roExtended.
// Control characters and spaces become hex escapes: a line feed, code 10, gives \x{a}.
QString TRegex::Escape(const QString& text)
{
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}-/#");
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (special.contains(c))
            out += QLatin1Char('\\');
        else if (c.unicode() < 32 || c.isSpace()) {
            out += QStringLiteral("\\x{%1}").arg(c.unicode(), 0, 16);
            continue;
        }
        out += c;
    }
    return out;
}

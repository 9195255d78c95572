#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TRegex;

/// One match of a TRegex: the positions (UTF-16 code units of the subject) of the whole match
/// (group 0) and of each capturing group. Valid as long as the subject string lives.
class TRegexMatch
{
public:
    /// True when group `n` took part in the match.
    bool HasCaptured(int n) const { return n >= 0 && n < GroupSlots() && FOffsets[2 * n] >= 0; }
    qsizetype CapturedStart(int n = 0) const { return HasCaptured(n) ? FOffsets[2 * n] : -1; }
    qsizetype CapturedEnd(int n = 0) const { return HasCaptured(n) ? FOffsets[2 * n + 1] : -1; }
    qsizetype CapturedLength(int n = 0) const
    {
        return HasCaptured(n) ? FOffsets[2 * n + 1] - FOffsets[2 * n] : 0;
    }
    QString Captured(int n = 0) const;
    QString Captured(const QString& name) const;
    /// Number of capturing groups of the pattern (group 0 not counted).
    int GroupCount() const { return GroupSlots() - 1; }

private:
    friend class TRegex;
    int GroupSlots() const { return int(FOffsets.size() / 2); }

    const QString* FSubject = nullptr;
    const TRegex* FRegex = nullptr;
    std::vector<qsizetype> FOffsets; ///< start, end per group; -1 where unset
};

/// A compiled regular expression over UTF-16 text (PCRE2, 16-bit library). Compiled once; the
/// compiled pattern may be used from several threads at once (match state is per call). Invalid
/// UTF-16 in a subject (lone surrogates) is tolerated; it simply never matches a character class.
///
/// A match attempt can fail rather than find nothing: a pattern with nested repeats may backtrack
/// for ever, and PCRE2 gives up when the attempt reaches its match limit (PCRE2's default, or the
/// one set with SetMatchLimit) or runs out of memory. Match and MatchAll then report no further
/// match; callers that must tell "no match" from "gave up" pass `failed`.
class TRegex
{
public:
    enum TOption
    {
        roNone = 0,
        roCaseless = 1,
        roMultiline = 2, ///< ^ and $ also at line breaks
        roDotAll = 4,    ///< . also matches line breaks
        roExtended = 8,  ///< white space and # comments in the pattern are ignored
        roUngreedy = 16,
        roAnchored = 32, ///< a match must start at the start offset
        roNoUtf = 64,    ///< treat the text as plain UTF-16 code units (no surrogate pairing)
    };

    TRegex();
    /// Compiles `pattern`; check IsValid() / ErrorMessage().
    explicit TRegex(const QString& pattern, int options = roNone);
    ~TRegex();
    TRegex(TRegex&&) noexcept;
    TRegex& operator=(TRegex&&) noexcept;
    TRegex(const TRegex&) = delete;
    TRegex& operator=(const TRegex&) = delete;

    /// Compiles a new pattern, replacing the old one. Returns false (and keeps the message and
    /// offset of the error) when the pattern does not compile.
    bool Compile(const QString& pattern, int options = roNone);
    bool IsValid() const;
    const QString& Pattern() const { return FPattern; }
    QString ErrorMessage() const { return FErrorMessage; }
    /// Position in the pattern where compilation failed, -1 when it did not.
    qsizetype ErrorOffset() const { return FErrorOffset; }
    int GroupCount() const;
    /// Number of the group called `name`, -1 when there is none.
    int GroupNumber(const QString& name) const;

    /// Bounds the work of each match attempt (one call of Match, one step of MatchAll), in PCRE2's
    /// match-limit units: backtracking steps, some nanoseconds each with the JIT and some tens
    /// without; they bound the depth of backtracking too. 0 restores PCRE2's default of
    /// 10,000,000. Kept across Compile. Not to be called while another thread matches with this
    /// object.
    void SetMatchLimit(std::uint32_t limit);

    /// The first match starting at or after `offset`, into `match`. False when there is none, when
    /// the pattern is invalid, or when matching gave up; only the last sets `*failed` (when given)
    /// to true.
    bool Match(const QString& subject, TRegexMatch& match, qsizetype offset = 0,
               bool* failed = nullptr) const;
    bool Contains(const QString& subject) const;
    /// Every non-overlapping match from left to right (an empty match advances by one character).
    /// When an attempt gives up, the matches before it are returned and `*failed` (when given) is
    /// set to true.
    std::vector<TRegexMatch> MatchAll(const QString& subject, bool* failed = nullptr) const;

    /// Replaces matches by `replacement`, in which $0..$99, ${n} and ${name} stand for groups and
    /// $$ for a dollar sign; with `all` false only the first match is replaced.
    QString Replace(const QString& subject, const QString& replacement, bool all = true) const;
    /// Replaces every match by what `compute` returns for it.
    QString Replace(const QString& subject, const std::function<QString(const TRegexMatch&)>& compute,
                    bool all = true) const;

    /// `text` with every character that has a meaning in a pattern escaped.
    static QString Escape(const QString& text);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
    QString FPattern;
    QString FErrorMessage;
    qsizetype FErrorOffset = -1;
    std::uint32_t FMatchLimit = 0; ///< 0: PCRE2's default
};

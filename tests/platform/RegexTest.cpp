/*
 * Runs patterns against fixed subjects through a wrapper over PCRE2 and checks positions,
 * replacement text and error reports. A pattern is compiled once, in the constructor or by
 * Compile, and each match then fills a TRegexMatch that the caller passes in. A bad pattern or an
 * exhausted match limit comes back as a flag rather than an exception, so the tests ask for
 * validity before they trust a result.
 */
#include "platform/Regex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace {

TEST(Regex, CompileErrorsAreReportedNotThrown)
{
    TRegex re(QStringLiteral("(abc"));
    EXPECT_FALSE(re.IsValid());
    EXPECT_FALSE(re.ErrorMessage().isEmpty());
    // The offset is the length of the pattern: the missing parenthesis is noticed only at its end.
    EXPECT_EQ(re.ErrorOffset(), 4);
    TRegexMatch m;
    // An invalid pattern can still be used: it matches nothing, and Replace hands back the subject
    // unchanged.
    EXPECT_FALSE(re.Match(QStringLiteral("abc"), m));
    EXPECT_EQ(re.Replace(QStringLiteral("abc"), QStringLiteral("x")), QStringLiteral("abc"));

    // One compiled pattern is limited in size; callers that build large alternations must factor them.
    QString huge;
    for (int i = 0; i < 20000; ++i)
        huge += QStringLiteral("word%1|").arg(i);
    // The last alternative closes the list; without it the trailing bar would leave an empty one.
    huge += QStringLiteral("end");
    TRegex big(huge);
    ASSERT_FALSE(big.IsValid());
    EXPECT_TRUE(big.ErrorMessage().contains(QStringLiteral("too large"))) << qPrintable(big.ErrorMessage());
}

TEST(Regex, PositionsAreUtf16UnitsOfTheSubject)
{
    // "é" is one unit, the emoji two; match positions count units, not characters or bytes.
    const QString text = QString::fromUtf16(u"caf\u00e9 \U0001F600 John 3:16");
    TRegex re(QStringLiteral("(?<book>john)\\s+(\\d+):(\\d+)"), TRegex::roCaseless);
    ASSERT_TRUE(re.IsValid());
    TRegexMatch m;
    ASSERT_TRUE(re.Match(text, m));
    // c, a, f, é and a blank take units 0 to 4, the emoji 5 and 6, a blank 7, so "John" starts at
    // 8. The "3" is at 13, the colon at 14 and "16" at 15.
    EXPECT_EQ(m.CapturedStart(), 8);
    EXPECT_EQ(m.CapturedEnd(), text.size());
    EXPECT_EQ(m.Captured(QStringLiteral("book")), QStringLiteral("John"));
    EXPECT_EQ(m.Captured(2), QStringLiteral("3"));
    EXPECT_EQ(m.CapturedStart(3), 15);
    // The named group is numbered with the others, as group 1, so the digits are groups 2 and 3.
    EXPECT_EQ(re.GroupCount(), 3);
    EXPECT_FALSE(m.HasCaptured(4));
    EXPECT_FALSE(re.Match(text, m, 9)) << "no match starting at or after the offset";
}

TEST(Regex, CaselessMatchingCoversNonAsciiLetters)
{
    EXPECT_TRUE(TRegex(QString::fromUtf16(u"\u00c9glise"), TRegex::roCaseless)
                    .Contains(QString::fromUtf16(u"l'\u00e9glise")));
    EXPECT_FALSE(TRegex(QString::fromUtf16(u"\u00c9glise")).Contains(QString::fromUtf16(u"l'\u00e9glise")));
    // In PCRE2, \w knows only ASCII letters unless Unicode properties are switched on; this Greek
    // word would not match without them.
    EXPECT_TRUE(
        TRegex(QStringLiteral("\\w+")).Contains(QString::fromUtf16(u"\u03bb\u03cc\u03b3\u03bf\u03c2")));
}

TEST(Regex, LoneSurrogatesInTheSubjectAreTolerated)
{
    QString text = QStringLiteral("ab");
    text += QChar(0xD800);
    text += QStringLiteral("cd");
    TRegex re(QStringLiteral("c(d)"));
    TRegexMatch m;
    // PCRE2's usual UTF check refuses a whole subject for one unpaired surrogate. Here the
    // surrogate counts as one unit at 2, so "c" is at 3 and "d" at 4.
    ASSERT_TRUE(re.Match(text, m));
    EXPECT_EQ(m.CapturedStart(1), 4);
}

TEST(Regex, ReplaceWithGroupReferencesAndCallbacks)
{
    struct Case
    {
        const char* pattern;
        const char* replacement;
        bool all;
        const char* subject;
        const char* expected;
    } cases[] = {
        {"(\\w+)@(\\w+)", "$2 at $1", true, "a@b c@d", "b at a d at c"},
        {"(?<n>\\d+)", "<${n}>", true, "1 22 333", "<1> <22> <333>"},
        {"x", "$$", true, "axbx", "a$b$"},
        {"x", "y", false, "axbx", "aybx"},
        {"(a)", "${1}0 $10", true, "a", "a0 a0"}, // $10 with one group is group 1 then "0"
        {"", "-", true, "ab", "-a-b-"},
    };
    // The empty pattern matches at 0, 1 and 2 of "ab", which gives three dashes; the scan has to
    // step on after an empty match or it would never end.
    for (const Case& c : cases) {
        TRegex re(QString::fromLatin1(c.pattern));
        EXPECT_EQ(re.Replace(QString::fromLatin1(c.subject), QString::fromLatin1(c.replacement), c.all),
                  QString::fromLatin1(c.expected))
            << c.pattern;
    }
    // Inserted text is not searched again: "1" becomes "11" and the scan goes on at "b".
    TRegex digits(QStringLiteral("\\d"));
    EXPECT_EQ(digits.Replace(QStringLiteral("a1b2"),
                             [](const TRegexMatch& m) { return m.Captured() + m.Captured(); }),
              QStringLiteral("a11b22"));
}

TEST(Regex, EscapedTextMatchesItself)
{
    const QString text = QStringLiteral("a.b*c (d) [e] {f} $^ | \\ ? + / # -");
    // Extended mode skips bare blanks and takes # as the start of a comment, so Escape has to
    // cover those as well as the operators.
    TRegex re(TRegex::Escape(text), TRegex::roExtended);
    ASSERT_TRUE(re.IsValid()) << qPrintable(re.ErrorMessage());
    TRegexMatch m;
    ASSERT_TRUE(re.Match(QStringLiteral("xx") + text, m));
    EXPECT_EQ(m.CapturedStart(), 2);
    EXPECT_EQ(m.CapturedLength(), text.size());
}

// A nested repeat backtracks exponentially on a long run of words that ends in a mismatch; the
// match limit turns it into a failure the caller can tell from "no match".
TEST(Regex, MatchLimitTellsGivingUpFromNoMatch)
{
    const QString words = QStringLiteral("x in the beginning god created the heaven and the earth.");
    struct Case
    {
        const char* name;
        const char* pattern;
        int matches; ///< found before the end of the subject or before giving up
        bool failed;
    } cases[] = {
        {"no match is no failure", "lord", 0, false},
        {"cheap matches stay within the limit", "\\bthe\\b", 3, false},
        {"a runaway repeat gives up", "^(\\w+\\s?)*$", 0, true},
        {"matches before the failing attempt are kept", "x|(\\w+\\s?)*!", 1, true},
    };
    for (const Case& c : cases) {
        // The final period defeats the anchored repeat only after it has tried the ways to split
        // the words.
        TRegex re(QString::fromLatin1(c.pattern));
        ASSERT_TRUE(re.IsValid()) << c.name;
        re.SetMatchLimit(10000);
        bool failed = false;
        EXPECT_EQ(int(re.MatchAll(words, &failed).size()), c.matches) << c.name;
        EXPECT_EQ(failed, c.failed) << c.name;
        TRegexMatch m;
        bool firstFailed = false;
        // A single match reports failure only if it gives up before finding anything. The last
        // case finds "x" at once, so its flag stays false here although MatchAll sets it.
        EXPECT_EQ(re.Match(words, m, 0, &firstFailed), c.matches > 0) << c.name;
        EXPECT_EQ(firstFailed, c.failed && c.matches == 0) << c.name;
    }

    // The limit outlives recompiling, and 0 restores PCRE2's far larger default.
    TRegex re(QStringLiteral("lord"));
    re.SetMatchLimit(10000);
    ASSERT_TRUE(re.Compile(QStringLiteral("^(\\w+\\s?)*$")));
    // Short enough for the whole backtracking to finish under the default limit, yet too long for
    // 10000.
    const QString shortWords = QStringLiteral("in the beginning god.");
    TRegexMatch m;
    bool failed = false;
    EXPECT_FALSE(re.Match(shortWords, m, 0, &failed));
    EXPECT_TRUE(failed);
    re.SetMatchLimit(0);
    failed = false;
    EXPECT_FALSE(re.Match(shortWords, m, 0, &failed));
    EXPECT_FALSE(failed);
}

TEST(Regex, OneCompiledPatternServesSeveralThreads)
{
    TRegex re(QStringLiteral("\\b(\\w+)\\s+\\1\\b"), TRegex::roCaseless);
    std::vector<std::thread> threads;
    // Results are counted atomically and checked after the joins: 4 threads with 500 matches each
    // make 2000. The back reference matches "The" after "the" because the pattern is caseless.
    std::atomic<int> found{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                if (re.Contains(QStringLiteral("and the The end")))
                    ++found;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(found.load(), 2000);
}

} // namespace

/*
 * Checks how text is cut into words with their positions, and the helpers around that: character
 * sets, punctuation and Hebrew point removal, Strong's keys, search expressions and wildcards.
 * Most tests run a table of cases through one function. The splitting tests go through Words,
 * which joins words and positions into one string, so a wrong position fails just like a wrong
 * word. The separator set passed in decides whether characters such as the question mark split a
 * word or stay in it as wildcards.
 */
#include "modules/words/QVParseWords.h"

#include <gtest/gtest.h>

namespace {

/// "word@position" items, the positions 1-based as the tokenizer gives them.
QString Words(const QString& text, const TCharSet& separators = WordSeparators, bool html = false,
              bool skipStrongs = false)
{
    TStringList words;
    TQVParsedStringLocations locations;
    SplitTextIntoWords(text, separators, words, locations, html, skipStrongs);
    // The two lists run in parallel, and the loop below uses one index for both.
    EXPECT_EQ(std::size_t(words.Count()), locations.size());
    QStringList items;
    for (int i = 0; i < words.Count(); ++i) {
        QString w = words[i];
        // The marker characters are unprintable, so they are written as visible tags in the
        // expected strings and in failure output.
        w.replace(QChar(2), QLatin1String("<H>")).replace(QChar(3), QLatin1String("<G>"));
        items << QStringLiteral("%1@%2").arg(w).arg(locations[std::size_t(i)]);
    }
    return items.join(QLatin1Char(' '));
}

TEST(CharacterClasses, SetsHoldTheirMembersAndNothingAbove255)
{
    // The totals catch a character added to or lost from a set that the single membership checks
    // below would miss.
    EXPECT_EQ(WordSeparators.Count(), 47);
    EXPECT_EQ(PunctuationChars.Count(), 65);
    EXPECT_EQ(SearchWordSeparators.Count(), 46);
    // Five fewer than PunctuationChars, as many as the characters checked below to be absent from
    // this set.
    EXPECT_EQ(SearchPunctuationChars.Count(), 60);
    // The Strong's marker characters must stay inside words, DEL and the letters are no punctuation.
    for (char16_t c : {u'\x02', u'\x03', u'\'', u'-', u'a', u'0', u'\x7f'})
        EXPECT_FALSE(WordSeparators.Contains(c)) << int(c);
    EXPECT_TRUE(PunctuationChars.Contains(u'\''));
    EXPECT_FALSE(PunctuationChars.Contains(u'\x7f'));
    EXPECT_TRUE(WordSeparators.Contains(u'?'));
    EXPECT_FALSE(SearchWordSeparators.Contains(u'?'));
    for (char16_t c : {u'*', u'=', u'?', u'_', u'~'})
        EXPECT_FALSE(SearchPunctuationChars.Contains(c)) << char(c);
    EXPECT_TRUE(StrongsMarkerChars.Contains(u'\x02'));
    // The low byte of this character is that of the exclamation mark, so a lookup that cut the
    // value to eight bits would wrongly find it.
    EXPECT_FALSE(TCharSet::Range(0, 255).Contains(char16_t(0x100 + '!')));
}

TEST(CharacterClasses, ExtendedSeparatorsAreUnicodePunctuationAndSpaces)
{
    // Without the extended flag only the given set counts, so the em dash U+2014 separates only
    // when the flag is on. The plain apostrophe stays part of a word even then, while the
    // typographic U+2019 separates.
    struct Case
    {
        char16_t c;
        bool extended;
        bool expected;
    } cases[] = {
        {u'!', false, true},     {u'\'', true, false},    {u'\x2014', false, false}, {u'\x2014', true, true},
        {u'\x2019', true, true}, {u'\x00A0', true, true}, {u'\x200B', true, true},   {u'\x2028', true, true},
        {u'\x05BE', true, true}, {u'\x00AB', true, true}, {u'\x00E9', true, false},  {u'\x05D0', true, false},
        {u'\x3000', true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWordSeparator(QChar(c.c), WordSeparators, c.extended), c.expected)
            << std::hex << int(c.c) << " extended " << c.extended;
}

TEST(SplitTextIntoWords, PositionsAreOneBasedUtf16Units)
{
    // Positions count from the original text, including what is dropped. In "a---b" the dashes at
    // 2 and 3 form a blank and the one at 4 stays with the b, giving "-b@4". A leading apostrophe
    // is dropped and moves the start, so "'tis" gives "tis@2", but a trailing one stays. The
    // letter outside the basic plane takes two units, so "def" starts at 6 and not at 5.
    struct Case
    {
        const char* name;
        QString text;
        QString expected;
    } cases[] = {
        {"plain", u"In the beginning God created"_qs, u"In@1 the@4 beginning@8 God@18 created@22"_qs},
        {"double dash is a blank", u"--word--"_qs, u"word@3"_qs},
        {"dashes pair from the start of a run", u"a---b c----d e-f--g"_qs, u"a@1 -b@4 c@7 d@12 e-f@14 g@19"_qs},
        {"single dash stays", u"well-known man"_qs, u"well-known@1 man@12"_qs},
        {"apostrophes", u"'tis God's fathers' ''"_qs, u"tis@2 God's@6 fathers'@12"_qs},
        {"no letter or digit", u"'' - * 12"_qs, u"12@8"_qs},
        {"greek", u"Ἐν ἀρχῇ ἦν ὁ λόγος"_qs, u"Ἐν@1 ἀρχῇ@4 ἦν@9 ὁ@12 λόγος@14"_qs},
        {"surrogate pair letter", u"\U0001D504bc def"_qs, u"\U0001D504bc@1 def@6"_qs},
        {"unicode separators", u"love\u2014joy\u00A0peace\u200Bfaith"_qs,
         u"love@1 joy@6 peace@10 faith@16"_qs},
        {"typographic quotes", u"\u201CLord\u201D"_qs, u"Lord@2"_qs},
        {"brackets and braces", u"[and] {note} <<title>>"_qs, u"and@2 note@8 title@16"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Words(c.text), c.expected) << c.name;
    EXPECT_EQ(Words(QString()), QString());
    // Without the blank among the separators a dash pair is two blanks inside the word.
    EXPECT_EQ(Words(u"a--b,c"_qs, TCharSet{u','}), u"a  b@1 c@6"_qs);
}

TEST(SplitTextIntoWords, StrongsMarkersAreWordsOfTheirOwnUnlessSkipped)
{
    // A marker ends the word before it and starts its own: "In" fills 1 and 2, its number starts
    // at 3. Two numbers may follow each other directly, at 33 and 39. The marker after x has no
    // digits and yields no word.
    const QString text = u"In\u000207225 the beginning\u000207225 God\u000204430\u000300123 x\u0002 y"_qs;
    EXPECT_EQ(Words(text), u"In@1 <H>07225@3 the@10 beginning@14 <H>07225@23 God@30 <H>04430@33 "
                           u"<G>00123@39 x@46 y@49"_qs);
    // Skipped numbers still count towards the positions, so the remaining words keep the places
    // they had above.
    EXPECT_EQ(Words(text, WordSeparators, false, true), u"In@1 the@10 beginning@14 God@30 x@46 y@49"_qs);
    // Skipping drops every Strong's key, also one written as a plain word.
    EXPECT_EQ(Words(u"see H7225 and G$1F"_qs, WordSeparators, false, true), u"see@1 and@11"_qs);
}

TEST(SplitTextIntoWords, HtmlModeReadsTheBodyAndSkipsTags)
{
    // Positions refer to the whole source, markup included: the head, the body tag and the
    // paragraph tag fill 1 to 41, so "Hello" is at 42. The body tag is found in capitals too, and
    // text after its end is ignored. A tag separates words even without blanks, and an unclosed
    // one swallows the rest.
    struct Case
    {
        const char* name;
        QString text;
        QString expected;
    } cases[] = {
        {"body only", u"<html><head>x</head><BODY><p class=\"a b\">Hello <b>world</b>!</p></body><p>after"_qs,
         u"Hello@42 world@51"_qs},
        {"no body", u"<p>one</p>two<br/>three"_qs, u"one@4 two@11 three@19"_qs},
        {"tag glued to a word", u"a<i>b</i>c"_qs, u"a@1 b@5 c@10"_qs},
        {"unclosed tag", u"word <span class"_qs, u"word@1"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Words(c.text, WordSeparators, true), c.expected) << c.name;
    EXPECT_EQ(Words(u"a<i>b</i>c"_qs), u"a@1 i@3 b@5 /i@7 c@10"_qs) << "plain mode reads tags as text";
}

TEST(SplitTextIntoWords, SeparatorSetDecidesAboutWildcards)
{
    // The question mark is in WordSeparators but not in SearchWordSeparators, so only the search
    // set keeps the pattern in one piece.
    EXPECT_EQ(Words(u"wh?t is"_qs), u"wh@1 t@4 is@6"_qs);
    EXPECT_EQ(Words(u"wh?t is"_qs, SearchWordSeparators), u"wh?t@1 is@6"_qs);
    EXPECT_EQ(Words(u"a*b=c_d~e"_qs, SearchPunctuationChars), u"a*b=c_d~e@1"_qs);
    EXPECT_EQ(Words(u"a#b/c"_qs, PunctuationChars), u"a@1 b@3 c@5"_qs);
    // An apostrophe is part of a word even where the separator set holds it.
    EXPECT_EQ(Words(u"God's 'word'"_qs, PunctuationChars), u"God's@1 word'@8"_qs);
}

TEST(ReplacePunctuationWithSpaces, RunsBecomeOneBlank)
{
    // Runs at either end leave no blank, and the apostrophe in "It's" survives although
    // PunctuationChars holds it.
    EXPECT_EQ(ReplacePunctuationWithSpaces(u",,Hello, world!  It's a\u2014test*?"_qs),
              u"Hello world It's a test"_qs);
    EXPECT_EQ(ReplacePunctuationWithSpaces(u"a|b&c^d~e=f_g"_qs), u"a b c d e f g"_qs);
    EXPECT_EQ(ReplacePunctuationWithSpaces(u"?!"_qs), QString());
}

TEST(StripHebrewPoints, RemovesPointsAndAccentsKeepsLetters)
{
    // bereshit with sheva, dagesh, tsere, shin dot and hiriq; then maqaf, sof pasuq and geresh.
    EXPECT_EQ(StripHebrewPoints(u"\u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA"_qs),
              u"\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA"_qs);
    // The maqaf goes without leaving a blank, so the letters on both sides of it join into one
    // word.
    EXPECT_EQ(StripHebrewPoints(u"\u05DB\u05BE\u05DC\u05C3 \u05D2\u05F3 a\u0591"_qs),
              u"\u05DB\u05DC \u05D2 a"_qs);
}

TEST(IsStrongsNumberKey, LetterOrMarkerThenDigits)
{
    // After the letter, in either case, or a marker come decimal digits. A dollar sign allows A to
    // F as well, so "H$1aF" passes and "H$1G" does not. "G$" passes with nothing after it, but a
    // bare "H" fails. U+0663 is a digit in Unicode, yet only ASCII digits count.
    struct Case
    {
        QString word;
        bool expected;
    } cases[] = {
        {u"H7225"_qs, true},       {u"g123"_qs, true}, {u"h0"_qs, true},       {u"\u000207225"_qs, true},
        {u"\u000300123"_qs, true}, {u"G$"_qs, true},   {u"H$1aF"_qs, true},    {u"H$1G"_qs, false},
        {u"H"_qs, false},          {u"Hx1"_qs, false}, {u"7225"_qs, false},    {u"G12a"_qs, false},
        {QString(), false},        {u"X12"_qs, false}, {u"H\u0663"_qs, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsStrongsNumberKey(c.word), c.expected) << c.word.toStdString();
}

TEST(TokenizeSearchExpression, TopLevelTokens)
{
    // A group among other tokens stays whole with its brackets, while one that encloses the whole
    // expression is unwrapped. Unpaired brackets are dropped and an open quote is closed. Of
    // several operators in a row only the first stays, so "a&|^b" keeps just the ampersand. A
    // leading "|" is dropped, but a leading "&" remains.
    struct Case
    {
        QString expression;
        QStringList expected;
    } cases[] = {
        {u"a (b | c) \"d e\""_qs, {u"a"_qs, u"(b | c)"_qs, u"\"d e\""_qs}},
        {u"(a b)"_qs, {u"a"_qs, u"b"_qs}},
        {u"& | x"_qs, {u"&"_qs, u"x"_qs}},
        {u"|"_qs, {}},
        {u"(a b"_qs, {u"a"_qs, u"b"_qs}},
        {u"a ) b"_qs, {u"a"_qs, u"b"_qs}},
        {u"\"a (b\" c"_qs, {u"\"a (b\""_qs, u"c"_qs}},
        {u"x \"open quote"_qs, {u"x"_qs, u"\"open quote\""_qs}},
        {u"() \"\" x"_qs, {u"x"_qs}},
        {u"((a | b))"_qs, {u"a"_qs, u"|"_qs, u"b"_qs}},
        {u"a&b!c"_qs, {u"a"_qs, u"&"_qs, u"b"_qs, u"!"_qs, u"c"_qs}},
        {u"a (b (c d)) e"_qs, {u"a"_qs, u"(b (c d))"_qs, u"e"_qs}},
        {u"a&|^b"_qs, {u"a"_qs, u"&"_qs, u"b"_qs}},
        {u"  "_qs, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TokenizeSearchExpression(c.expression, OperatorChars).ToQStringList(), c.expected)
            << c.expression.toStdString();
}

TEST(TokenizeSearchExpression, NestedGroupsAreUnwrappedToTheirWords)
{
    // All the brackets enclose the whole expression, so every level has to be peeled off. Code
    // that called itself once per level would go 3000 calls deep here.
    const int depth = 3000;
    const QString expression =
        QString(depth, QLatin1Char('(')) + u"a b"_qs + QString(depth, QLatin1Char(')'));
    EXPECT_EQ(TokenizeSearchExpression(expression, OperatorChars).ToQStringList(),
              (QStringList{u"a"_qs, u"b"_qs}));
}

TEST(Wildcards, PatternsMatchWithoutBacktracking)
{
    // A star takes text up to the first place where the following part fits and does not try
    // again: in "abab" the pattern "a*b" stops at the first b, and the "ab" left over makes it
    // fail. A star may stand for nothing, case matters, and a question mark in the word matches
    // too, as in "a?" against "ab".
    struct Case
    {
        QString word;
        QString pattern;
        bool expected;
    } cases[] = {
        {u"abcd"_qs, u"ab?d"_qs, true},     {u"abd"_qs, u"ab?d"_qs, false},  {u"abcd"_qs, u"a*d"_qs, true},
        {u"abab"_qs, u"a*b"_qs, false},     {u"anything"_qs, u"*"_qs, true}, {u"abc"_qs, u"a*"_qs, true},
        {u"abc"_qs, u"*c"_qs, true},        {u"bab"_qs, u"*a"_qs, false},    {u"abcde"_qs, u"a*c*e"_qs, true},
        {u"abcdef"_qs, u"a*c*e"_qs, false}, {u"abc"_qs, u"ABC"_qs, false},   {u""_qs, u""_qs, true},
        {u"ab"_qs, u"a**b"_qs, true},       {u"a"_qs, u"ab*"_qs, false},     {u"a?"_qs, u"ab"_qs, true},
        {u"axyzb"_qs, u"a*?z*"_qs, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildcardMatch(c.word, c.pattern), c.expected)
            << c.word.toStdString() << " ~ " << c.pattern.toStdString();
    EXPECT_TRUE(SameWithWildcards(u"a?c"_qs, u"abc"_qs));
    // Without a star the lengths must agree.
    EXPECT_FALSE(SameWithWildcards(u"abc"_qs, u"ab"_qs));
}

} // namespace

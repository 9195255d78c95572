/*
 * Runs StemWord over tables of words and expected stems, then over words with letters beyond
 * ASCII. ExpectStems does the comparing for the three tables; the code page test compares
 * directly, because each of its lines pins a different conversion rule. The expected values are
 * final stems, after the whole chain of steps, so a change to one step can move rows that seem to
 * belong to another.
 */
#include "modules/words/QVStemmer.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* word;
    const char* stem;
};

// Takes a half-open range, so end is not read. EXPECT_EQ lets the remaining rows run after a
// mismatch, and the word is printed because the loop hides which row failed.
void ExpectStems(const Case* begin, const Case* end)
{
    for (const Case* c = begin; c != end; ++c)
        EXPECT_EQ(StemWord(QString::fromUtf8(c->word)), QString::fromUtf8(c->stem)) << c->word;
}

TEST(StemWord, ArchaicEndingsAndShortWords)
{
    // A word made up wholly of an ending loses just its last s: "sses" gives "sse", while
    // "caresses" gives "caress". "hoping" gets its e back and "hopping" drops the doubled p, which
    // keeps hope and hop apart.
    static const Case cases[] = {
        {"goeth", "go"},
        {"cometh", "come"},
        {"doeth", "do"},
        {"goest", "go"},
        {"knowest", "know"},
        {"walkedst", "walk"},
        {"lovedst", "love"},
        {"exceedingly", "exceed"},
        {"seeth", "seeth"},
        {"seest", "seest"},
        {"hoping", "hope"},
        {"hopping", "hop"},
        {"filing", "file"},
        {"caresses", "caress"},
        {"ponies", "poni"},
        {"is", "is"},
        {"bled", "bled"},
        {"Running", "run"},
        {"GOETH", "go"},
        {"a", "a"},
        {"", ""},
        {"used", "us"},
        {"ated", "at"},
        {"sses", "sse"},
        {"ies", "ie"},
    };
    ExpectStems(std::begin(cases), std::end(cases));
}

// Step 1b can leave one letter; the later steps look at the letter before the last and must not run.
TEST(StemWord, OneLetterLeftByStep1bEndsTheStemming)
{
    // "ingly" comes off even with no vowel before it, unlike the "ing" of "sing", which stays.
    // "aest" loses its ending but "yest" does not, in line with Porter's rule that a leading y is
    // a consonant.
    static const Case cases[] = {
        {"singly", "s"}, {"kingly", "k"}, {"ingly", ""}, {"aest", "a"}, {"yest", "yest"}};
    ExpectStems(std::begin(cases), std::end(cases));
}

// Porter's published examples, taken through all five steps by hand.
TEST(StemWord, StandardPorterPairs)
{
    // One row can pass through several steps: "generalizations" becomes generalization,
    // generalize, general, then "gener". "rate" keeps its e after a short stem, while "probate"
    // loses it.
    static const Case cases[] = {
        {"ties", "ti"},
        {"cats", "cat"},
        {"feed", "feed"},
        {"agreed", "agre"},
        {"plastered", "plaster"},
        {"motoring", "motor"},
        {"sing", "sing"},
        {"conflated", "conflat"},
        {"troubled", "troubl"},
        {"sized", "size"},
        {"tanned", "tan"},
        {"falling", "fall"},
        {"hissing", "hiss"},
        {"fizzed", "fizz"},
        {"failing", "fail"},
        {"happy", "happi"},
        {"sky", "sky"},
        {"relational", "relat"},
        {"conditional", "condit"},
        {"rational", "ration"},
        {"digitizer", "digit"},
        {"vietnamization", "vietnam"},
        {"predication", "predic"},
        {"operator", "oper"},
        {"feudalism", "feudal"},
        {"decisiveness", "decis"},
        {"hopefulness", "hope"},
        {"callousness", "callous"},
        {"formality", "formal"},
        {"sensitivity", "sensit"},
        {"sensibility", "sensibl"},
        {"triplicate", "triplic"},
        {"formative", "form"},
        {"formalize", "formal"},
        {"electricity", "electr"},
        {"electrical", "electr"},
        {"hopeful", "hope"},
        {"goodness", "good"},
        {"revival", "reviv"},
        {"allowance", "allow"},
        {"inference", "infer"},
        {"airliner", "airlin"},
        {"gyroscopic", "gyroscop"},
        {"adjustable", "adjust"},
        {"defensible", "defens"},
        {"irritant", "irrit"},
        {"replacement", "replac"},
        {"adjustment", "adjust"},
        {"dependent", "depend"},
        {"adoption", "adopt"},
        {"communism", "commun"},
        {"activate", "activ"},
        {"effective", "effect"},
        {"bowdlerize", "bowdler"},
        {"probate", "probat"},
        {"rate", "rate"},
        {"cease", "ceas"},
        {"controlling", "control"},
        {"roll", "roll"},
        {"generalizations", "gener"},
        {"oscillators", "oscil"},
        {"abilities", "abil"},
        {"able", "abl"},
    };
    ExpectStems(std::begin(cases), std::end(cases));
}

TEST(StemWord, WorksOnTheCodePage1252FormOfTheWord)
{
    EXPECT_EQ(StemWord(u"cafés"_qs), u"café"_qs) << "a letter of the code page survives";
    EXPECT_EQ(StemWord(u"λόγος"_qs), u"?????"_qs) << "letters outside it become the replacement";
    // The final S is lowered and then removed as a plural, but É keeps its case.
    EXPECT_EQ(StemWord(u"ÉTATS"_qs), u"État"_qs) << "only ASCII letters are lowered";
}

} // namespace

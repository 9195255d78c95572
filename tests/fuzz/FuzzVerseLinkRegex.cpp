// libFuzzer target: any text given to the scripture reference recognizer (typed, pasted, module HTML).
// Every parse must finish without crashing or reading outside the text, and its nodes must lie
// inside the text, in order, with verses of the Bible. The HTML filter must blank exactly what the
// regular expression that defines it finds.
//
// The first input byte chooses the form: bit 0 set reads the rest as raw UTF-16 (so lone surrogates
// and any code unit appear), else as UTF-8; bit 1 set filters HTML first. The seeds start with a
// digit ('0' plain UTF-8, '2' UTF-8 with the HTML filter).
#include "fixtures/CanonBible.h"
#include "fixtures/HtmlFilterPattern.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/HtmlMarkupFilter.h"
#include "modules/references/QVParseRefs.h"
#include "modules/references/RomanNumerals.h"
#include "modules/references/VerseLinkRegex.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

struct TRecognizers
{
    /// The configurations of FindVerseRangesInText, of the shared parser, and the reduced one.
    std::unique_ptr<TVerseLinkRegex> Text;
    std::unique_ptr<TVerseLinkRegex> Min;
    std::unique_ptr<TVerseLinkRegex> NoRoman;

    TRecognizers()
    {
        const TQVBibleModule& bible = CanonBible::Module();
        Text = std::make_unique<TVerseLinkRegex>(bible, false, nullptr, false, true, false, true);
        Min = TVerseLinkRegex::CreateMin(bible);
        NoRoman = std::make_unique<TVerseLinkRegex>(bible, false, nullptr, false, false, true, false);
        NoRoman->PartialFullChapters = TParseErrorHandling::pehAllow;
        NoRoman->OutOfRangeVerses = TParseErrorHandling::pehFail;
        InitReferenceParser(&bible);
    }
};

void CheckNodes(const TVerseLinkRegex& r, qsizetype length)
{
    const int verses = r.Bible().NumberOfVerses();
    std::int32_t previousEnd = 0;
    for (const TVerseLinkParseNode& node : r.VerseLinkParseNodes()) {
        Require(node.StartPos > previousEnd && node.StartPos <= node.EndPos && node.EndPos <= length);
        Require(!node.ParsedText.isEmpty() && !node.VerseRangeList.empty());
        for (const TVerseRange& range : node.VerseRangeList)
            Require(range.First >= 1 && range.First <= verses && range.Last >= 1 && range.Last <= verses);
        previousEnd = node.EndPos;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TRecognizers recognizers;
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const qsizetype restSize = qsizetype(size - 1);
    const QString text = (mode & 1) ? QString(reinterpret_cast<const QChar*>(rest), restSize / 2)
                                    : QString::fromUtf8(rest, restSize);
    const bool filterHtml = (mode & 2) != 0;

    for (TVerseLinkRegex* r :
         {recognizers.Text.get(), recognizers.Min.get(), recognizers.NoRoman.get(), SharedVerseLinkRegex()}) {
        r->ParseFull(text, filterHtml);
        CheckNodes(*r, text.size());
        r->ParseFullAndPartial(text, filterHtml);
        CheckNodes(*r, text.size());
    }

    int endPos = -1;
    TVerseRangeList ranges;
    ParseVerseReference(text, nullptr, endPos, ranges);
    Require(text.isEmpty() ? endPos == -1 : (endPos >= 0 && endPos <= text.size()));
    Require(ranges.empty() == (endPos <= 0));

    const int roman = RomanToInt(text.left(12));
    Require(roman >= 0 && roman <= 255 && (roman == 0 || RomanToInt(IntToRoman(roman)) == roman));

    if (filterHtml)
        for (bool vrlTags : {true, false}) {
            QString blanked = text;
            BlankHtmlMarkup(blanked, vrlTags);
            Require(blanked == BlankWithPattern(text, vrlTags));
        }

    TRegexMatch anchor;
    if (VerseLinkAnchorRegex().Match(text, anchor))
        Require(anchor.CapturedEnd() <= text.size());
    return 0;
}

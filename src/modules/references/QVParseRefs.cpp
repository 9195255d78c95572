#include "modules/references/QVParseRefs.h"

#include "modules/references/VerseLinkRegex.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<TVerseLinkRegex>& SharedRecognizer()
{
    static std::unique_ptr<TVerseLinkRegex> recognizer;
    return recognizer;
}

/// Last letters of a Roman numeral: such a text gets a "." so that a numeral at its very end meets
/// the recognizer's rule that "." or ":" follows a Roman chapter ('John iii').
bool EndsLikeRomanNumeral(const QString& text)
{
    const QChar last = text.back().toLower();
    return last == u'c' || last == u'i' || last == u'l' || last == u'v' || last == u'x';
}

} // namespace

bool IsAsciiLetter(QChar Ch)
{
    return (Ch >= u'A' && Ch <= u'Z') || (Ch >= u'a' && Ch <= u'z');
}

bool TextMayBeReference(const QString& Text)
{
    return std::any_of(Text.begin(), Text.end(), IsAsciiLetter);
}

void InitReferenceParser(const TQVBibleModule* Bible)
{
    std::unique_ptr<TVerseLinkRegex>& shared = SharedRecognizer();
    shared.reset();
    if (!Bible)
        return;
    shared = std::make_unique<TVerseLinkRegex>(*Bible, true, nullptr, true, false, true, true);
    shared->OutOfRangeChapters = TParseErrorHandling::pehAllow;
    shared->OutOfRangeVerses = TParseErrorHandling::pehAllow;
    shared->AllowBookSpans = true;
}

TVerseLinkRegex* SharedVerseLinkRegex()
{
    return SharedRecognizer().get();
}

void ParseVerseReference(const QString& Text, const TQVBibleModule* Bible, int& EndPos,
                         TVerseRangeList& Ranges)
{
    Ranges.clear();
    if (!SharedRecognizer())
        InitReferenceParser(Bible);
    if (Text.isEmpty())
        return;
    EndPos = 0;
    TVerseLinkRegex* recognizer = SharedRecognizer().get();
    if (!recognizer) // no recognizer and no Bible to build one: nothing reads as a reference
        return;
    const QString working = EndsLikeRomanNumeral(Text) ? Text + QLatin1Char('.') : Text;
    if (recognizer->ParseFull(working, false) == 0)
        return;
    const TVerseLinkParseNode& first = recognizer->VerseLinkParseNodes().front();
    if (first.StartPos != 1)
        return;
    // A book name alone may take the "." added above ('Ezekiel' reads as 'Ezekiel.'): the position
    // stays within the caller's text.
    EndPos = std::min<int>(first.EndPos, int(Text.size()));
    Ranges = first.VerseRangeList;
}

#include "modules/references/QVParseRefs.h"

#include "modules/references/VerseLinkRegex.h"

#include <algorithm>
#include <future>
#include <memory>

namespace {

/// The recognizer, or the build of one in progress on a worker thread. Used from the main thread.
struct TSharedRecognizer
{
    std::unique_ptr<TVerseLinkRegex> Recognizer;
    std::future<std::unique_ptr<TVerseLinkRegex>> Building;

    TVerseLinkRegex* Get()
    {
        if (Building.valid())
            Recognizer = Building.get();
        return Recognizer.get();
    }
};

TSharedRecognizer& SharedRecognizer()
{
    static TSharedRecognizer recognizer;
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
    StartReferenceParser(Bible);
    SharedVerseLinkRegex();
}

void StartReferenceParser(const TQVBibleModule* Bible)
{
    TSharedRecognizer& shared = SharedRecognizer();
    // A build in progress reads the Bible it was given: it ends before anything else goes.
    if (shared.Building.valid())
        shared.Building.wait();
    shared = TSharedRecognizer();
    if (!Bible)
        return;
    // Compiling the patterns takes a good part of the start-up: it runs beside it.
    shared.Building = std::async(std::launch::async, [Bible] {
        auto recognizer = std::make_unique<TVerseLinkRegex>(*Bible, true, nullptr, true, false, true, true);
        recognizer->OutOfRangeChapters = TParseErrorHandling::pehAllow;
        recognizer->OutOfRangeVerses = TParseErrorHandling::pehAllow;
        recognizer->AllowBookSpans = true;
        return recognizer;
    });
}

TVerseLinkRegex* SharedVerseLinkRegex()
{
    return SharedRecognizer().Get();
}

void ParseVerseReference(const QString& Text, const TQVBibleModule* Bible, int& EndPos,
                         TVerseRangeList& Ranges)
{
    Ranges.clear();
    if (!SharedVerseLinkRegex())
        InitReferenceParser(Bible);
    if (Text.isEmpty())
        return;
    EndPos = 0;
    TVerseLinkRegex* recognizer = SharedVerseLinkRegex();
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

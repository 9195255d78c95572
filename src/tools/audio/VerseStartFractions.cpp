#include "tools/audio/VerseStartFractions.h"

#include "modules/bible/QVBibleModule.h"
#include "render/html/HtmlText.h"

namespace {

/// Characters a verse takes when read aloud: its plain text without markup or edge blanks.
qsizetype SpokenLength(const TQVBibleModule& bible, int verse)
{
    const QString text = bible.GetVerseText(verse, false, false, false, false, false, true);
    if (text == QLatin1String("-")) // the reader's stand-in for a verse without text
        return 0;
    return HtmlToInnerText(text).trimmed().size();
}

} // namespace

TVerseStartFractions::TVerseStartFractions(const TQVBibleModule& Bible)
    : FFractions(std::size_t(std::max(Bible.NumberOfVerses(), 0)), 0.0f)
{
    const double spoken = 1.0 - kAudioLeadFraction - kAudioTailFraction;
    int first = 1;
    while (first <= Bible.NumberOfVerses()) {
        // One chapter: the verses from `first` while book and chapter stay the same.
        const PQVBibleVerseData head = Bible.GetVerseData(first);
        int end = first;
        std::vector<qsizetype> lengths;
        qsizetype total = 0;
        while (end <= Bible.NumberOfVerses() && Bible.GetVerseData(end)->Book == head->Book &&
               Bible.GetVerseData(end)->Chapter == head->Chapter) {
            lengths.push_back(SpokenLength(Bible, end));
            total += lengths.back();
            ++end;
        }
        qsizetype before = 0;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            const double share =
                total > 0 ? double(before) / double(total) : double(i) / double(lengths.size());
            FFractions[std::size_t(first - 1) + i] = float(kAudioLeadFraction + spoken * share);
            before += lengths[i];
        }
        first = end;
    }
}

float TVerseStartFractions::StartFraction(int Verse) const
{
    if (Verse < 1 || std::size_t(Verse) > FFractions.size())
        return 0.0f;
    return FFractions[std::size_t(Verse - 1)];
}

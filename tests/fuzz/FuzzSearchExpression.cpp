// libFuzzer target: search texts from outside (typed by the user or carried by program links) run
// through the Bible search engine on a small fixture module. The first four bytes choose the
// options, the expression flag, the proximity kind and distance and the ranges; the rest is the
// UTF-8 search text, a line break separating the second text of proximity searches. Every search
// must finish without crashing or touching memory outside a verse set, and without raising (the
// module has all its indexes) except for an expression beyond the limits the evaluator states (too
// long or nested too deep), which is refused with its own error before anything is searched.
#include "fixtures/BibleFixture.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/search/QVBibleSearch.h"
#include "modules/search/QVExpressionSearch.h"
#include "modules/search/SearchBibleModule.h"
#include "modules/words/QVParseWords.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unistd.h>

namespace {

/// The fixture module, written once per fuzzing process and removed when the process ends.
const TQVBibleModule& Bible()
{
    struct TFixture
    {
        QString Folder = QDir::temp().filePath(QStringLiteral("orrindel-fuzz-search-%1").arg(::getpid()));
        std::unique_ptr<TQVBibleModule> Module;
        TFixture()
        {
            QDir().mkpath(Folder);
            Module = std::make_unique<TQVBibleModule>(
                BibleFixture::WriteBible(Folder, BibleFixture::SmallBibleSource()));
        }
        ~TFixture()
        {
            Module.reset();
            QDir(Folder).removeRecursively();
        }
    };
    static const TFixture fixture;
    return *fixture.Module;
}

TVerseRangeList RangesOf(std::uint8_t selector)
{
    // 0: whole Bible (left empty); otherwise one or two ranges, some reaching outside the Bible.
    if (selector == 0)
        return {};
    const int first = int(selector & 0x1F) - 4;
    const int last = first + int((selector >> 5) & 0x07) * 3;
    if (selector & 0x80)
        return {{first, last}, {last - 2, last + 30}};
    return {{first, last}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const TQVBibleModule& bible = Bible();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));

    TQVBibleSearchDataStruct search;
    search.Bible = &bible;
    search.Options = TQVBibleSearchOptions::FromBits(std::uint16_t(data[0] | (data[1] << 8)));
    search.Evaluate = data[2] & 1;
    search.VerseProximityType = TQVBibleSearchProximityType(((data[2] >> 1) & 3) % 3);
    search.VerseProximity = int(data[2] >> 3) - 4;
    search.Ranges = RangesOf(data[3]);
    search.Text = lineBreak < 0 ? text : text.left(lineBreak);
    search.TextSecondary = lineBreak < 0 ? QString() : text.mid(lineBreak + 1);

    (void)TokenizeSearchExpression(search.Text, OperatorChars);
    TVerseList verses;
    try {
        SearchBibleModule(search, verses);
    } catch (const ESearchExpressionError&) {
        // Only an expression search raises it (its text in a group of its own), and only for an
        // expression the limits refuse.
        const auto refused = [](const QString& expression) {
            try {
                CheckSearchExpressionLimits(QLatin1Char('(') + expression + QLatin1Char(')'));
            } catch (const ESearchExpressionError&) {
                return true;
            }
            return false;
        };
        if (!refused(search.Text) && !refused(search.TextSecondary))
            __builtin_trap();
        return 0;
    }
    for (const std::uint16_t verse : verses)
        if (verse < 1 || verse > bible.NumberOfVerses())
            __builtin_trap();

    // The keys mark the hits in the verses found, as the result panels do.
    for (const std::uint16_t verse : verses) {
        QString verseText = bible.GetVerseText(verse, true, true, false, false, false, false);
        (void)MarkSearchMatchesInText(verseText, WordSeparators, search.SearchResultKeysData, true, nullptr,
                                      true, false, false, QStringLiteral("<b>"), QStringLiteral("</b>"));
    }
    return 0;
}

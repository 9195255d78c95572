// libFuzzer target: a Bible module file from outside. Opening it and reading every verse, list and
// reference must raise Exception or succeed, never crash, read outside the mapping or hang.
#include "FuzzScratchFile.h"
#include "modules/bible/BibleModuleFormat.h"
#include "modules/bible/QVBibleModule.h"
#include "platform/Exception.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void ReadEverything(const TQVBibleModule& m)
{
    const int verses = m.NumberOfVerses();
    for (int v = 1; v <= verses; ++v) {
        (void)m.GetVerseText(v, false, false, false, false, false, true);
        (void)m.GetVerseText(v, true, true, true, false, false, false);
        (void)m.GetVerseText(v, false, true, false, true, false, false);
        (void)m.ReadableVerseRef(std::uint16_t(v), true);
    }
    (void)m.ReadableVerseRefs({{1, verses}, {2, 2}, {verses / 2, verses}}, false, true);
    // Book questions walk the records; a few books are enough to reach every path.
    for (int b = 0; b <= std::min(m.NumberOfBooks(), 8) + 1; ++b) {
        (void)m.GetVerseNum(b, 1, 255);
        (void)m.HasVerseInBook(b);
        if (b >= 1 && b <= m.NumberOfBooks())
            (void)m.GetBookVerseCount(b);
    }
    for (TBibleIndex index :
         {TBibleIndex::biWords, TBibleIndex::biStrongsNumbers, TBibleIndex::biFootnoteWords})
        for (int r = 0; r < std::min(m.IndexRecordCount(index), 64); ++r) {
            const TIndexVerses found = m.IndexVerses(index, r);
            for (int k = 0; k < found.Count(); ++k)
                (void)found[k];
        }
    if (m.WordList()) {
        TStringList counts = *m.WordList();
        m.AssignVerseCountsToWords(counts);
        (void)m.GetVerseCountForWord(QStringLiteral("the"), false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Most inputs would fail the header hash; an even first notice byte makes the hash match so
    // that everything behind the header is explored too. Odd ones keep the hash check fuzzed.
    if (bytes.size() >= qsizetype(sizeof(TQVBInfo)) && (bytes[0] & 1) == 0) {
        TQVBInfo info;
        std::memcpy(&info, bytes.constData(), sizeof(info));
        info.ModuleHash = ComputeModuleHash(TModuleBuildType::mbtOfficial, &info, kBibleHeaderHashedBytes);
        std::memcpy(bytes.data(), &info, sizeof(info));
    }
    static const TFuzzScratchFile scratch("bible", "qv6bible");
    const QString& path = scratch.Write(bytes);
    try {
        const TQVBibleModule module(path);
        ReadEverything(module);
    } catch (const Exception&) {
    }
    return 0;
}

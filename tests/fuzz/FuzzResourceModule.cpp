// libFuzzer target: a book or commentary module file from outside. Opening it and reading every
// entry, list and index must raise Exception or succeed, never crash, read outside the mapping,
// write outside a bit set, inflate without bound or hang.
//
// The verse index alone takes 186,612 bytes, far more than an input may: when the header declares
// one that starts inside the input, the file is padded with zero records (verses no entry refers
// to) up to its end, so that the first records and the lists they point at come from the input.
#include "FuzzScratchFile.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/resource/ResourceModuleFormat.h"
#include "platform/Exception.h"

#include <QBitArray>
#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void ReadEverything(const TQVDictionaryModule& m)
{
    (void)m.Title();
    (void)m.ShortTitle();
    (void)m.InternalID();
    (void)m.AssetPath();
    const int entries = m.EntryCount();
    // Entries and verses are many; the first ones and the last ones reach every path.
    for (int e = 0; e < entries; e = e < 32 ? e + 1 : std::max(e + 1, entries - 4))
        (void)m.GetEntryText(e);
    if (const TStringList* words = m.IndexedWordList())
        (void)words->Count();
    for (int r = 0; r < int(std::min<std::uint32_t>(m.NumberOfWords(), 64)); ++r)
        (void)m.WordIndexEntries(r);
    QBitArray bits(entries);
    for (int v : {-1, 0, 1, 2, 3, 23145, 31100, 31101, 31102}) {
        (void)m.GetEntriesForVerse(v);
        (void)m.HasVerseIndexEntry(v);
        m.MarkVerseLinks(v, bits);
    }
    for (const char* text : {"", "a", "Grace", "zzz", "Abrahams"})
        (void)m.GetBestMatchingEntry(QString::fromLatin1(text));
}

void ReadCommentary(const TQVCommentaryModule& c)
{
    for (int v : {-1, 0, 1, 5, 31101, 31102})
        (void)c.GetEntryText(v);
    (void)c.AnyEntryInRange(-5, 100);
    (void)c.RealEntryCount();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (bytes.size() >= qsizetype(sizeof(TQVResourceInfo))) {
        TQVResourceInfo info;
        std::memcpy(&info, bytes.constData(), sizeof(info));
        // Most inputs would fail the header hash; an even first notice byte makes the hash match so
        // that everything behind the header is explored too. Odd ones keep the hash check fuzzed.
        if ((bytes[0] & 1) == 0) {
            info.ModuleHash =
                ComputeModuleHash(TModuleBuildType::mbtUserModule, &info, kResourceHeaderHashedBytes);
            std::memcpy(bytes.data(), &info, sizeof(info));
        }
        const qsizetype verseIndexEnd =
            qsizetype(info.OffsetVerseIndexData) + kStandardVerseCount * qsizetype(sizeof(TIndexOffsetAndCount));
        if (info.HasVerseIndexes && info.OffsetVerseIndexData < std::uint32_t(bytes.size()) &&
            verseIndexEnd > bytes.size())
            bytes.append(QByteArray(verseIndexEnd - bytes.size(), '\0'));
    }
    static const TFuzzScratchFile scratch("resource", "qv5book");
    const QString& path = scratch.Write(bytes);
    try {
        const TQVDictionaryModule module(path);
        ReadEverything(module);
    } catch (const Exception&) {
    }
    try {
        const TQVCommentaryModule commentary(path);
        ReadCommentary(commentary);
    } catch (const Exception&) {
    }
    return 0;
}

// libFuzzer target: a 3.x note set from outside. The input gives the index and the text file: the
// low six bits of its first byte count records of six bytes each (a little-endian uint16 verse, 1 ...
// 31102 after reduction, and an int32 offset into the text) that set the index's entries, the
// others staying -1; the rest of the input is the ".NMD" text. With the first byte's top bit set, the
// index is one byte short, which must be refused. Every note that reads is converted line by line
// as the import does, over the canon test Bible's reference parser, up to the 32nd "#".
#include "FuzzScratchFile.h"
#include "editor/import/QV3xNoteSet.h"
#include "editor/import/UserModuleImport.h"
#include "fixtures/CanonBible.h"
#include "modules/references/QVParseRefs.h"
#include "modules/references/ReferenceParser.h"
#include "platform/Exception.h"
#include "platform/StringList.h"

#include <QByteArray>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const bool parser = [] {
        InitReferenceParser(&CanonBible::Module());
        return true;
    }();
    (void)parser;
    const bool shortIndex = (data[0] & 0x80) != 0;
    const std::size_t records = std::min<std::size_t>(data[0] & 0x3F, (size - 1) / 6);
    std::vector<std::int32_t> offsets(std::size_t(kNoteSetIndexSize / 4), -1);
    std::vector<int> verses;
    for (std::size_t r = 0; r < records; ++r) {
        std::uint16_t verse;
        std::int32_t offset;
        std::memcpy(&verse, data + 1 + r * 6, 2);
        std::memcpy(&offset, data + 3 + r * 6, 4);
        const int v = verse % (kNoteSetIndexSize / 4);
        offsets[std::size_t(v)] = offset;
        verses.push_back(v + 1);
    }
    QByteArray index(reinterpret_cast<const char*>(offsets.data()), qsizetype(kNoteSetIndexSize));
    if (shortIndex)
        index.chop(1);
    static const TFuzzScratchFile nmi("noteset3x", "NMI");
    static const TFuzzScratchFile nmd("noteset3x", "NMD");
    nmi.Write(index);
    const std::size_t textStart = 1 + records * 6;
    nmd.Write(QByteArray(reinterpret_cast<const char*>(data + textStart), qsizetype(size - textStart)));
    try {
        const TQV3xNoteSetModule noteSet(nmi.Path());
        if (shortIndex)
            __builtin_trap();
        // Each "#" costs one parse, slow under the sanitizers: 32 of them in all reach every path.
        int markers = 0;
        for (int v : verses) {
            TStringList lines;
            lines.SetText(noteSet.GetEntryText(v));
            for (const QString& line : lines) {
                markers += int(line.count(QLatin1Char('#')));
                if (markers > 32)
                    return 0;
                (void)ConvertNoteLine3x(line, CanonBible::Module(), ReferenceParser());
            }
        }
    } catch (const Exception&) {
    }
    return 0;
}

// libFuzzer target: a chapter-audio link file from outside. Reading it must succeed, decline or
// raise Exception, never crash or inflate without bound. A file it read must write back and read
// again as the same chapters and timing type.
#include "FuzzScratchFile.h"
#include "platform/Exception.h"
#include "tools/audio/AudioLinkFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TFuzzScratchFile input("audiolinks", "bin");
    static const TFuzzScratchFile rewritten("audiolinks-rewritten", "bin");
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TChapterFiles files;
    TQVVerseAudioOffsetType type = TQVVerseAudioOffsetType::aotNone;
    try {
        if (!LoadAudioLinkData(input.Write(bytes), files, type))
            return 0;
    } catch (const Exception&) {
        return 0;
    }
    if (!SaveAudioLinkData(files, type, rewritten.Path()))
        __builtin_trap(); // the temporary folder is writable: a save that fails loses the user's links
    TChapterFiles filesAgain;
    TQVVerseAudioOffsetType typeAgain = TQVVerseAudioOffsetType::aotNone;
    try {
        if (!LoadAudioLinkData(rewritten.Path(), filesAgain, typeAgain))
            __builtin_trap();
    } catch (const Exception&) {
        __builtin_trap(); // what we write we must read
    }
    if (filesAgain != files || typeAgain != type)
        __builtin_trap();
    return 0;
}

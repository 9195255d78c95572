// libFuzzer target: a highlighter data file from outside. Loading it must raise Exception or
// succeed, never crash, read past the bytes or allocate without bound. A file it accepted must
// render its verses and write back to a file that reads as the same highlights (Bibles without
// words left out, as the writer leaves them out). The raw bytes also go through the selection
// parser, which reads span ids out of HTML.
#include "FuzzScratchFile.h"
#include "platform/Exception.h"
#include "render/highlighter/BibleHighlighter.h"
#include "render/highlighter/HighlighterFile.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

TBHVersionHighlights WithoutEmptyVersions(TBHVersionHighlights versions)
{
    std::erase_if(versions, [](const auto& version) { return version.second.empty(); });
    return versions;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TFuzzScratchFile scratch("highlighter", "qv6hilite");
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TBibleHighlighter highlighter(QStringLiteral("fuzz"));
    try {
        highlighter.LoadFromFile(scratch.Write(bytes));
    } catch (const Exception&) {
        highlighter.Clear();
    }

    for (const auto& [version, verses] : highlighter.VersionHighlighters()) {
        if (verses.empty())
            continue;
        QString html = QStringLiteral("In the {note} beginning <i>God</i> created the heaven and the earth.");
        highlighter.MarkupVerseHTML(html, verses.begin()->first, version);
        TBHSelectedWordInfoArray words;
        highlighter.ParseSelectedWords(html, words);
    }
    if (highlighter.MarkupExists()) {
        const QByteArray written =
            EncodeHighlighterFile(highlighter.FriendlyName(), highlighter.VersionHighlighters());
        const THighlighterFileContent again =
            DecodeHighlighterFile(TByteView(reinterpret_cast<const std::uint8_t*>(written.constData()),
                                            std::uint64_t(written.size())),
                                  QStringLiteral("rewritten"));
        if (again.Versions != WithoutEmptyVersions(highlighter.VersionHighlighters()))
            __builtin_trap(); // a written file must read back as the same highlights
    }

    TBHSelectedWordInfoArray words;
    highlighter.ParseSelectedWords(QString::fromUtf8(bytes.left(4096)), words);
    (void)highlighter.GetSelectionVerseRange(QString::fromLatin1(bytes.left(4096)));
    return 0;
}

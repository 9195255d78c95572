// libFuzzer target: a 4.x user commentary or book from outside, opened by both readers, every entry
// read and its embedded verse-link blocks converted, as the import does. It must raise Exception or
// succeed, never crash, read outside the mapping, inflate without bound or hang. Inputs whose first
// byte is "!" are entry text instead: the rest is converted as one inflated entry.
//
// Over the canon test Bible, which has fewer verses than the standard numbering, so that items past
// its end are exercised too.
#include "FuzzScratchFile.h"
#include "editor/import/QV4xCommentary.h"
#include "editor/import/QV4xDictionary.h"
#include "editor/import/UserModuleImport.h"
#include "fixtures/CanonBible.h"
#include "platform/Exception.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void ConvertEntries(const TQV4xModuleFile& module, const std::function<QByteArray(int)>& text)
{
    const int entries = module.EntryCount();
    // Entries may be many; the first ones and the last ones reach every path.
    for (int e = 0; e < entries; e = e < 32 ? e + 1 : std::max(e + 1, entries - 4))
        (void)ConvertEmbeddedVerseLinks4x(text(e), CanonBible::Module());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (bytes.startsWith('!')) {
        try {
            (void)ConvertEmbeddedVerseLinks4x(bytes.mid(1), CanonBible::Module());
        } catch (const Exception&) {
        }
        return 0;
    }
    static const TFuzzScratchFile scratch("usermodule4x", "qvk");
    const QString& path = scratch.Write(bytes);
    try {
        const TQV4xCommentaryModule commentary(path);
        (void)commentary.HasEntry(-1);
        (void)commentary.GetEntryText(commentary.EntryCount());
        ConvertEntries(commentary, [&commentary](int e) { return commentary.GetEntryText(e); });
    } catch (const Exception&) {
    }
    try {
        const TQV4xDictionaryModule book(path);
        (void)book.EntryTitles().Count();
        ConvertEntries(book, [&book](int e) { return book.GetEntryText(e); });
    } catch (const Exception&) {
    }
    return 0;
}

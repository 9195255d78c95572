// libFuzzer target: a settings file from outside, in both formats. Reading it must succeed or raise
// Exception, never crash; every typed read of every value must give a value or raise the store's
// value error. What the store holds must survive being written and read again unchanged.
#include "FuzzScratchFile.h"
#include "platform/Exception.h"
#include "platform/SettingsStore.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

void ReadEveryValue(const TSettingsStore& store)
{
    for (const QString& section : store.ReadSections()) {
        for (const auto& [key, value] : store.ReadSectionValues(section)) {
            (void)value;
            try {
                (void)store.ReadInteger(section, key, 0);
            } catch (const Exception&) {
            }
            try {
                (void)store.ReadBool(section, key, false);
            } catch (const Exception&) {
            }
            try {
                (void)store.ReadFloat(section, key, 0);
            } catch (const Exception&) {
            }
            try {
                (void)store.ReadDate(section, key, 0);
            } catch (const Exception&) {
            }
            try {
                (void)store.ReadBinary(section, key);
            } catch (const Exception&) {
            }
        }
    }
}

bool SameContent(const TSettingsStore& a, const TSettingsStore& b)
{
    if (a.ReadSections() != b.ReadSections())
        return false;
    for (const QString& section : a.ReadSections())
        if (a.ReadSectionValues(section) != b.ReadSectionValues(section))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TFuzzScratchFile input("settings", "ini");
    static const TFuzzScratchFile rewritten("settings-rewritten", "ini");
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const TSettingsFileFormat format : {TSettingsFileFormat::sffStore, TSettingsFileFormat::sffPlainIni}) {
        TSettingsStore store;
        try {
            store.Open(input.Write(bytes), format);
        } catch (const Exception&) {
            continue;
        }
        ReadEveryValue(store);

        // The store's own text, read back, must hold exactly what the store held.
        TSettingsStore again;
        again.Open(rewritten.Write(store.ToText().toUtf8()));
        if (!SameContent(store, again))
            __builtin_trap();
    }
    return 0;
}

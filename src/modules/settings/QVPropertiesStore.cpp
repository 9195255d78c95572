#include "modules/settings/QVPropertiesStore.h"

#include "modules/settings/CustomScale.h"
#include "modules/settings/QVPropertiesKeys.h"
#include "platform/SettingsStore.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

const QString kKeyRefSets = QStringLiteral("RefSets");

/// Reads each key with the field's current value as the default. A value that cannot be read
/// leaves the field as it is and is listed; the next keys are read all the same.
class TPropertiesReader
{
public:
    TPropertiesReader(const TSettingsStore& store, QStringList& damaged) : FStore(store), FDamaged(damaged) {}

    void operator()(const QString& section, const char* key, bool& value)
    {
        Guard(section, key, [&] { value = FStore.ReadBool(section, QLatin1String(key), value); });
    }
    void operator()(const QString& section, const char* key, int& value)
    {
        Guard(section, key, [&] { value = FStore.ReadInteger(section, QLatin1String(key), value); });
    }
    void operator()(const QString& section, const char* key, std::uint8_t& value)
    {
        Guard(section, key, [&] {
            const int number = FStore.ReadInteger(section, QLatin1String(key), value);
            if (number < 0 || number > 255)
                throw ESettingsValueError(QStringLiteral("Value out of range"));
            value = static_cast<std::uint8_t>(number);
        });
    }
    void operator()(const QString& section, const char* key, QString& value)
    {
        value = FStore.ReadString(section, QLatin1String(key), value);
    }
    void operator()(const QString& section, const char* key, TStringList& value)
    {
        if (FStore.ValueExists(section, QLatin1String(key)))
            value.SetDelimitedText(FStore.ReadString(section, QLatin1String(key), QString()));
    }
    void operator()(const QString& section, const char* key, TDateTime& value)
    {
        Guard(section, key, [&] { value = FStore.ReadDate(section, QLatin1String(key), value); });
    }

private:
    template <class F> void Guard(const QString& section, const char* key, F&& read)
    {
        try {
            read();
        } catch (const ESettingsValueError&) {
            FDamaged << section + QLatin1Char('/') + QLatin1String(key);
        }
    }

    const TSettingsStore& FStore;
    QStringList& FDamaged;
};

class TPropertiesWriter
{
public:
    explicit TPropertiesWriter(TSettingsStore& store) : FStore(store) {}

    void operator()(const QString& section, const char* key, const bool& value)
    {
        FStore.WriteBool(section, QLatin1String(key), value);
    }
    void operator()(const QString& section, const char* key, const int& value)
    {
        FStore.WriteInteger(section, QLatin1String(key), value);
    }
    void operator()(const QString& section, const char* key, const std::uint8_t& value)
    {
        FStore.WriteInteger(section, QLatin1String(key), value);
    }
    void operator()(const QString& section, const char* key, const QString& value)
    {
        FStore.WriteString(section, QLatin1String(key), value);
    }
    void operator()(const QString& section, const char* key, const TStringList& value)
    {
        FStore.WriteString(section, QLatin1String(key), value.DelimitedText());
    }
    void operator()(const QString& section, const char* key, const TDateTime& value)
    {
        FStore.WriteDate(section, QLatin1String(key), value);
    }

private:
    TSettingsStore& FStore;
};

/// Section "Reference Sets": "RefSets" holds the names, key "0", "1", ... the members of the set at
/// that position of the names as stored.
void LoadReferenceSets(const TSettingsStore& store, TQVProperties& props)
{
    if (!store.SectionExists(kSectionReferenceSets))
        return;
    TStringList names = SettingsCommaList(false);
    names.SetDelimitedText(
        store.ReadString(kSectionReferenceSets, kKeyRefSets, props.ReferenceSets.DelimitedText()));
    // Sorted once, not name by name: adding each name to the sorted list moved its tail every time,
    // which took most of a minute for a large (or hostile) list. A name given twice is kept once, with
    // the members given last, as adding them one by one did.
    struct TSet
    {
        QString Name;
        int Index;
    };
    std::vector<TSet> sets;
    sets.reserve(std::size_t(names.Count()));
    for (int i = 0; i < names.Count(); ++i)
        sets.push_back({names[i], i});
    TStringList& list = props.ReferenceSets;
    std::stable_sort(sets.begin(), sets.end(), [&list](const TSet& a, const TSet& b) {
        return list.CompareStrings(a.Name, b.Name) < 0;
    });
    list.Clear();
    list.SetSorted(false);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        std::size_t last = i;
        while (last + 1 < sets.size() && list.CompareStrings(sets[last + 1].Name, sets[i].Name) == 0)
            ++last;
        TStringList members = NewReferenceSetList();
        members.SetDelimitedText(
            store.ReadString(kSectionReferenceSets, QString::number(sets[last].Index), QString()));
        SetReferenceSetMembers(list, list.Add(sets[i].Name), members);
        i = last;
    }
    list.SetSorted(true);
}

void SaveReferenceSets(TSettingsStore& store, const TQVProperties& props)
{
    // Erased first so that keys of sets deleted since the last save do not linger.
    store.EraseSection(kSectionReferenceSets);
    if (props.ReferenceSets.IsEmpty())
        return;
    store.WriteString(kSectionReferenceSets, kKeyRefSets, props.ReferenceSets.DelimitedText());
    for (int i = 0; i < props.ReferenceSets.Count(); ++i)
        store.WriteString(kSectionReferenceSets, QString::number(i),
                          ReferenceSetMembers(props.ReferenceSets, i).DelimitedText());
}

/// The range of the panels' font sizes (points) read from the settings.
constexpr int kMinFontSize = 4;
constexpr int kMaxFontSize = 144;

} // namespace

QStringList LoadProperties(const TSettingsStore& store, TQVProperties& props)
{
    QStringList damaged;
    props.LastSetLayout6 = 1; // the default when the key is missing, whatever the current value
    VisitStoredProperties(props, TPropertiesReader(store, damaged));
    LoadReferenceSets(store, props);

    props.GlobalZoomPct = std::clamp(props.GlobalZoomPct, kMinGlobalZoomPct, kMaxGlobalZoomPct);
    // A size no page can show (100000 points leaves the panels blank) is brought into range.
    for (int* size : {&props.DefaultFont.MainSize, &props.BibleViewProperties.MainSize,
                      &props.VerseListViewProperties.MainSize, &props.BookViewProperties.MainSize,
                      &props.CommentaryViewProperties.MainSize})
        *size = std::clamp(*size, kMinFontSize, kMaxFontSize);
    for (TFavoriteModuleWidget& widget : props.FavoriteModuleWidgets)
        if (widget.WidgetIndex < 0 || widget.WidgetIndex > kMaxFavoriteWidgetIndex)
            widget.WidgetIndex = 0;
    return damaged;
}

void SaveProperties(TSettingsStore& store, const TQVProperties& props)
{
    TSettingsUpdate batch(store);
    VisitStoredProperties(props, TPropertiesWriter(store));
    store.WriteInteger(kSectionMisc, QStringLiteral("LastDPI"), ScreenPixelsPerInch());
    SaveReferenceSets(store, props);
    if (props.ClearMRUs)
        store.EraseSection(kSectionMRUs);
    batch.Commit();
}

namespace {

/// Every value of the old settings file into `target`, as text, and the mark that it was done; one
/// write of the file.
void CopyOldSettings(const TSettingsStore& old, TSettingsStore& target)
{
    TSettingsUpdate batch(target);
    for (const QString& section : old.ReadSections())
        for (const auto& [name, value] : old.ReadSectionValues(section))
            target.WriteString(section, name, value);
    target.WriteBool(kSectionMisc, kKeyMigratedSettings, true);
    batch.Commit();
}

bool OldSettingsMigrated(const TSettingsStore& store)
{
    try {
        return store.ReadBool(kSectionMisc, kKeyMigratedSettings, false);
    } catch (const ESettingsValueError&) {
        return false; // a damaged marker counts as missing
    }
}

} // namespace

void MigrateIniSettings(TSettingsStore& store, const QString& userSettingsFile)
{
    // A damaged old file is not carried over: the user's file would take what could not be read.
    if (!store.FileName().isEmpty() && QFileInfo(store.FileName()).isFile() && !store.Damaged()) {
        TSettingsStore target(userSettingsFile);
        if (!OldSettingsMigrated(target))
            CopyOldSettings(store, target);
    }
    store.Open(userSettingsFile, TSettingsFileFormat::sffStore);
}

QStringList OpenStartupSettings(TSettingsStore& store, const QString& oldSettingsFile,
                                const QString& userSettingsFile)
{
    QStringList messages;
    // The user's own file first: it says whether the old one is still to be carried over.
    try {
        store.Open(userSettingsFile, TSettingsFileFormat::sffStore);
    } catch (const ESettingsFileError& e) {
        // Whatever stands there is left as it is: a save would replace it with the defaults.
        store.StopSaving();
        messages << UnreadableSettingsFileText(e.Message());
        return messages;
    }
    if (store.Damaged())
        messages << DamagedSettingsFileText(userSettingsFile, store.TooLarge());
    if (store.ReadOnlyFile())
        messages << ReadOnlySettingsFileText(userSettingsFile);

    const QFileInfo old(oldSettingsFile);
    if (oldSettingsFile.isEmpty() || (!old.exists() && !old.isSymLink()) || !store.Saving() ||
        OldSettingsMigrated(store))
        return messages;
    TSettingsStore oldStore;
    try {
        oldStore.Open(oldSettingsFile, TSettingsFileFormat::sffPlainIni);
    } catch (const ESettingsFileError& e) {
        messages << e.Message() + QStringLiteral("\nIts settings are not carried over.");
        return messages;
    }
    // A damaged old file is not carried over: the user's file would take what could not be read.
    if (oldStore.Damaged())
        return messages;
    try {
        CopyOldSettings(oldStore, store);
    } catch (const ESettingsFileError& e) {
        messages << e.Message();
    }
    return messages;
}

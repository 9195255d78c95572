#pragma once

#include "platform/DateTime.h"
#include "platform/Exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

/// A stored value that cannot be read as the type asked for (an integer that is no number, a
/// binary value that is no hexadecimal text, ...). The message names the section and the key.
ORRINDEL_DECLARE_EXCEPTION(ESettingsValueError, Exception)
/// The settings file exists but cannot be read, or cannot be written. The message names the file.
ORRINDEL_DECLARE_EXCEPTION(ESettingsFileError, Exception)

/// How a settings file is written and read.
enum class TSettingsFileFormat
{
    /// Our own file: values that would not survive a plain ini line (line breaks, blanks at either
    /// end, a leading double quote) are written double-quoted with backslash escapes, so every
    /// value reads back exactly as written.
    sffStore,
    /// A plain ini file as other programs write it: text after the first "=" taken as it stands
    /// (blanks around it trimmed), legacy 8-bit text decoded as Windows-1252. Read-only: it serves
    /// the one-time migration of the old settings file.
    sffPlainIni,
};

/// The largest settings file read: a larger one cannot be the program's own (which stays well under
/// a megabyte) and would take seconds and gigabytes to read. It is treated as damaged, see Damaged.
inline constexpr qint64 kMaxSettingsFileSize = 8 * 1024 * 1024;

/// The program's settings store: sections holding named values, persisted as an INI file.
/// It stands in for the registry key of the current user (a sub-key is a section, a value a key):
/// section and key names compare without regard to case, keep the spelling they were first written
/// with, and every write reaches the file at once, unless a batch (BeginUpdate / EndUpdate or
/// TSettingsUpdate) is open, in which case the file is written once when the batch closes. The file
/// is replaced atomically (written to a temporary file in the same folder, then renamed), so a
/// crash leaves the old or the new file, never half of one.
///
/// Values are text in the file; the typed reads convert them and raise ESettingsValueError for a
/// value that is not of the type asked for. A missing value always gives the caller's default.
class TSettingsStore
{
public:
    /// An empty store on no file: writes stay in memory.
    TSettingsStore() = default;
    /// See Open.
    explicit TSettingsStore(const QString& fileName,
                            TSettingsFileFormat format = TSettingsFileFormat::sffStore);
    ~TSettingsStore();

    TSettingsStore(const TSettingsStore&) = delete;
    TSettingsStore& operator=(const TSettingsStore&) = delete;

    /// Switches the store to `fileName`: forgets what it held (a pending batch is written first)
    /// and reads the file when it exists. A missing file gives an empty store; the file and its
    /// folder are created by the first write. Raises ESettingsFileError when something exists at the
    /// name but cannot be read as a file (no permission, a folder, a pipe); the store is then empty on
    /// `fileName`, and its owner decides whether it may ever write there (StopSaving). A read-only file
    /// (no write permission) is read and never replaced: the store starts with saving stopped.
    void Open(const QString& fileName, TSettingsFileFormat format = TSettingsFileFormat::sffStore);
    const QString& FileName() const { return FFileName; }
    TSettingsFileFormat Format() const { return FFormat; }
    /// True when the file read by Open held control characters (a binary or broken file) or, in our
    /// own format, lines that are no section, value or comment: what was read is kept, and before the first
    /// write replaces the file, the damaged file is set aside as its name + ".corrupt" (numbered when that is
    /// taken), so nothing of it is lost. A file larger than kMaxSettingsFileSize is damaged too, and
    /// nothing of it is read (TooLarge).
    bool Damaged() const { return FDamaged; }
    /// True when Open found the file larger than kMaxSettingsFileSize and read nothing of it.
    bool TooLarge() const { return FTooLarge; }

    /// False once saving stopped: changes then stay in memory and the file is left exactly as it is.
    bool Saving() const { return FSaving; }
    /// True when Open found the file read-only; saving is then stopped.
    bool ReadOnlyFile() const { return FReadOnlyFile; }
    /// Stops saving until the next Open: for a file that could not be read, which a save would
    /// replace with what little the store holds.
    void StopSaving();

    /// Section names in file order.
    QStringList ReadSections() const;
    /// Key names of a section in file order; empty when the section does not exist.
    QStringList ReadSection(const QString& section) const;
    /// Every key of a section with its value text, in file order.
    std::vector<std::pair<QString, QString>> ReadSectionValues(const QString& section) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    /// Removes a section with all its keys; nothing when it does not exist.
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    /// Decimal text, or hexadecimal with "$" or "0x" (as the class library reads integers; eight
    /// hexadecimal digits wrap into the negative range, as colours stored that way do).
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    /// An integer (non-zero is true) or "true" / "false" in any case.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    /// A finite number in the C locale's notation.
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;
    /// A calendar date "yyyy-MM-dd"; the result is the date-time value of its midnight.
    TDateTime ReadDate(const QString& section, const QString& key, TDateTime defaultValue) const;
    /// Hexadecimal text, two digits a byte.
    QByteArray ReadBinary(const QString& section, const QString& key,
                          const QByteArray& defaultValue = QByteArray()) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    /// Written as "1" or "0".
    void WriteBool(const QString& section, const QString& key, bool value);
    /// Written with enough digits to read back the same double.
    void WriteFloat(const QString& section, const QString& key, double value);
    /// The date part of `value` (time of day dropped).
    void WriteDate(const QString& section, const QString& key, TDateTime value);
    void WriteBinary(const QString& section, const QString& key, const QByteArray& value);

    /// Opens a batch: writes reach the file when the outermost batch closes. Batches nest.
    void BeginUpdate();
    /// Closes a batch; the outermost one writes the file when anything changed (may raise
    /// ESettingsFileError).
    void EndUpdate();
    /// Writes the file now when anything changed since it was last written or read. Raises
    /// ESettingsFileError naming the file when it cannot be written. A store on no file, or one whose
    /// saving stopped, only forgets that it changed. A file found read-only here (made so while the
    /// store was open) is not replaced: saving stops, and this one call raises ESettingsFileError
    /// with ReadOnlySettingsFileText. After the first write of a file opened, what killed writes left
    /// in its folder is removed (RemoveAtomicWriteLeftovers).
    void Flush();

    /// The whole file text as Flush would write it (store format).
    QString ToText() const;

private:
    /// Orders names as the store compares them (CompareStrings: ordinal, without regard to case), so
    /// that an index finds a name in whatever case it is asked for.
    struct TNameLess
    {
        bool operator()(const QString& a, const QString& b) const;
    };
    /// Position of each name in its ordered list, for look-ups in logarithmic time. Keyed by the
    /// name's first spelling.
    using TNameIndex = std::map<QString, std::size_t, TNameLess>;

    struct TSection
    {
        QString Name;
        /// Keys in file order, each with its value text.
        std::vector<std::pair<QString, QString>> Values;
        /// Position in Values of every key.
        TNameIndex KeyIndex;
    };

    const TSection* FindSection(const QString& section) const;
    TSection* FindSection(const QString& section);
    /// The section named `section`, added at the end when there is none.
    TSection& AddSection(const QString& section);
    const QString* FindValue(const QString& section, const QString& key) const;
    void SetValue(const QString& section, const QString& key, const QString& value);
    void Changed();
    void CheckWritable() const;
    /// Reads the file's text; answers whether any line could not be read.
    bool Parse(const QString& text);
    [[noreturn]] void RaiseBadValue(const QString& section, const QString& key, const QString& value,
                                    const char* typeName) const;

    QString FFileName;
    TSettingsFileFormat FFormat = TSettingsFileFormat::sffStore;
    /// Sections in file order.
    std::vector<TSection> FSections;
    /// Position in FSections of every section.
    TNameIndex FSectionIndex;
    int FUpdateCount = 0;
    bool FDirty = false;
    bool FDamaged = false;
    bool FTooLarge = false;
    bool FSaving = true;
    bool FReadOnlyFile = false;
    /// The folder of the file was swept of leftovers since Open.
    bool FSwept = false;
};

/// Scope of one batch of writes on a store (BeginUpdate in the constructor, EndUpdate in the
/// destructor). Call Commit() to close it early and see a write failure as an exception; a batch
/// left by an exception is still written, and a failure then is swallowed.
class TSettingsUpdate
{
public:
    explicit TSettingsUpdate(TSettingsStore& store) : FStore(&store) { FStore->BeginUpdate(); }
    ~TSettingsUpdate();
    void Commit();

    TSettingsUpdate(const TSettingsUpdate&) = delete;
    TSettingsUpdate& operator=(const TSettingsUpdate&) = delete;

private:
    TSettingsStore* FStore;
};

/// What the user is told when the settings file `FileName` read as damaged (TSettingsStore::Damaged):
/// its name, that what could be read is used (`TooLarge`: that it is too large and the defaults are
/// used), and where the damaged file is kept.
QString DamagedSettingsFileText(const QString& FileName, bool TooLarge = false);
/// What the user is told when the settings file `FileName` is read-only: the settings are not saved.
QString ReadOnlySettingsFileText(const QString& FileName);
/// What the user is told when the settings file cannot be read (`Error`, naming it): the program
/// starts with the default settings and does not save them.
QString UnreadableSettingsFileText(const QString& Error);

/// The file standing for the current user's key "Software\Orrindel": "Orrindel.ini" in the
/// user's configuration folder for this program (QStandardPaths::AppConfigLocation). Its sections
/// are the key's sub-keys.
QString UserSettingsFileName();

/// The file standing for the machine-wide key "Software\Orrindel": the first existing
/// "Orrindel.ini" in the system-wide configuration folders of this program (the entries of
/// QStandardPaths::AppConfigLocation after the user's own); empty when there is none.
QString MachineSettingsFileName();

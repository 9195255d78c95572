/*
 * Keeps named sections of name/value pairs in memory and mirrors them to an ini text file. Open
 * decodes the bytes and Parse fills FSections, an ordered list whose name index FSectionIndex
 * holds positions into it; each section pairs Values with KeyIndex in the same way, so list and
 * index must change together. Typed reads go through FindValue and convert the stored text on each
 * call, while typed writes turn their value into text for SetValue. A change marks the store
 * dirty, and Changed flushes at once unless BeginUpdate has opened an update. Flush then
 * serialises everything with ToText and replaces the file as a whole.
 */
#include "platform/SettingsStore.h"

#include "platform/AsciiChars.h"
#include "platform/AtomicFileWriter.h"
#include "platform/StringList.h"
#include "platform/Windows1252.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSettingsFileName = QStringLiteral("Orrindel.ini");
/// Ends the name of a damaged settings file kept aside (numbered after it when that name is taken).
const QString kCorruptSuffix = QStringLiteral(".corrupt");

/// Removes the item at `position` of an ordered list together with its entry `entry` of the list's
/// name index, and moves the positions after it up by one.
template <class Item, class Index>
void EraseAt(std::vector<Item>& items, Index& index, typename Index::iterator entry)
{
    // Copied out first, because erasing the index entry makes `entry` unusable while the loop
    // still needs the number. With positions 0 to 3 and position 1 erased, the entries holding 2
    // and 3 become 1 and 2.
    const std::size_t position = entry->second;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(position));
    index.erase(entry);
    for (auto& [name, at] : index)
        if (at > position)
            --at;
}

// Narrower than QChar::isSpace on purpose of the line syntax: just these two are skipped before a
// line's first character and between a quoted key and its "=".
bool IsIniBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Tab, CR and LF count as control characters here too; Parse exempts them itself, while Quote has
// handled them before it asks.
bool IsControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

/// True when `text` would not come back unchanged from a plain `name=value` line.
bool NeedsQuoting(const QString& text, bool isName)
{
    // An empty value reads back correctly from `name=`, but a line starting with "=" is refused by
    // Parse as having no key, so an empty name is written as `""`.
    if (text.isEmpty())
        return isName;
    // Reading trims every white space character (QString::trimmed), not only blanks and tabs: a
    // value that ends in a no-break space must be quoted to keep it.
    if (text.front().isSpace() || text.back().isSpace() || text.front() == QLatin1Char('"'))
        return true;
    // At the start of a line "[" would be read as a section header and ";" as a comment. Values
    // come after the "=" and are free to start with either.
    if (isName && (text.front() == QLatin1Char('[') || text.front() == QLatin1Char(';')))
        return true;
    // Parse splits an unquoted line at its first "=", so a key holding one would be cut short; a
    // value may hold more of them. Backslashes alone do not call for quotes, since Unquote sees
    // only text that starts with a quote: `C:\temp` is written as it is.
    for (QChar c : text) {
        if (IsControl(c) || (isName && (c == QLatin1Char('=') || c == QLatin1Char(']'))))
            return true;
    }
    return false;
}

// The inverse of Unquote: both must know the same escapes. Backslash and quote are escaped so that
// neither starts an escape nor ends the text too early.
QString Quote(const QString& text)
{
    QString result = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            result += QStringLiteral("\\\\");
            break;
        case '"':
            result += QStringLiteral("\\\"");
            break;
        case '\n':
            result += QStringLiteral("\\n");
            break;
        case '\r':
            result += QStringLiteral("\\r");
            break;
        case '\t':
            result += QStringLiteral("\\t");
            break;
        default:
            // IsControl admits nothing above 0x7F, so two hexadecimal digits are enough, and the
            // zero padding gives Unquote the exact two it reads: U+0001 becomes `\x01`.
            if (IsControl(c))
                result += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                result += c;
        }
    }
    result += QLatin1Char('"');
    return result;
}

QString Encode(const QString& text, bool isName)
{
    return NeedsQuoting(text, isName) ? Quote(text) : text;
}

/// Reads a quoted text starting at `line[pos]` (a double quote). On success `pos` is just past the
/// closing quote. A text without its closing quote is no quoted text.
bool Unquote(const QString& line, qsizetype& pos, QString& result)
{
    // `pos` changes on success alone, so after a failure the caller can read the same line as
    // unquoted text. `result` may then hold a partial text and must be ignored.
    result.clear();
    qsizetype p = pos + 1;
    while (p < line.size()) {
        const QChar c = line[p];
        if (c == QLatin1Char('"')) {
            pos = p + 1;
            return true;
        }
        // A backslash that is the last character of the line has nothing to escape and is taken
        // literally; the text then lacks its closing quote and the call returns false.
        if (c != QLatin1Char('\\') || p + 1 >= line.size()) {
            result += c;
            ++p;
            continue;
        }
        const QChar e = line[p + 1];
        p += 2;
        switch (e.unicode()) {
        case 'n':
            result += QLatin1Char('\n');
            break;
        case 'r':
            result += QLatin1Char('\r');
            break;
        case 't':
            result += QLatin1Char('\t');
            break;
        // Exactly two digits are taken: `\x41` gives "A". The size test refuses a single digit at
        // the end of the line. When the digits are bad, `\x` is kept as text and reading goes on
        // right after it, so `\xZZ` comes back unchanged.
        case 'x': {
            bool ok = false;
            const ushort code = line.mid(p, 2).toUShort(&ok, 16);
            if (ok && p + 2 <= line.size()) {
                result += QChar(code);
                p += 2;
            } else {
                result += QStringLiteral("\\x");
            }
            break;
        }
        default:
            result += e; // backslash, quote and anything else stand for themselves
        }
    }
    return false;
}

/// The settings file's bytes as text: UTF-8 (with or without a byte-order mark), UTF-16 with a
/// byte-order mark, else the legacy 8-bit code page of old settings files.
QString DecodeSettingsText(const QByteArray& bytes)
{
    // The byte-order mark is cut off here; left in, it would stand before the first "[" and hide
    // that section header from Parse.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                            : QStringDecoder::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    // Strict decoding serves as the test for the encoding. Pure ASCII passes as UTF-8, whereas a
    // lone byte 0xE9 followed by a space is malformed and sends the whole text to the 8-bit
    // decoder.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeWindows1252(bytes);
}

/// Integer text as the class library reads it: optional sign, decimal digits, or "$" / "0x" and up
/// to eight hexadecimal digits (taken as the 32-bit pattern).
bool ParseInteger(const QString& raw, int& result)
{
    // `result` has a meaning only when the call returns true; some refusals happen after it was
    // assigned.
    const QString text = raw.trimmed();
    QString digits = text;
    bool negative = false;
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.front() == QLatin1Char('-');
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1Char('$'))) {
        base = 16;
        digits.remove(0, 1);
    } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits.remove(0, 2);
    }
    // Sign and prefix are gone by now, so whatever is left must be digits of the chosen base. This
    // refuses empty text, a second sign as in "+-5" and inner blanks as in "- 5".
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [base](QChar c) {
            return base == 16 ? IsAsciiHexDigit(c) : IsAsciiDecimalDigit(c);
        }))
        return false;
    bool ok = false;
    const qulonglong magnitude = digits.toULongLong(&ok, base);
    if (!ok)
        return false;
    // Hexadecimal text names a bit pattern, so "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
    // Negation runs in 64 bits because the negative of the smallest 32-bit number does not fit in
    // 32; "-$80000000" is therefore refused. The limit applies to the value, so extra leading
    // zeros do no harm.
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFull)
            return false;
        const auto pattern = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        result = negative ? static_cast<int>(-static_cast<std::int64_t>(pattern)) : pattern;
        return !negative || pattern != std::numeric_limits<std::int32_t>::min();
    }
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    // The magnitude needs its own test: 18446744073709551615 turns into -1 in the signed
    // conversion and would pass the range check. The limits are uneven, as "-2147483648" is
    // accepted and "2147483648" is not.
    if (magnitude > 0x80000000ull || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        return false;
    result = static_cast<int>(value);
    return true;
}

/// True when `fileName` is a file nobody may write (no write permission bit), or one this process
/// may not write. Replacing it by a rename would give the user a writable file in its place.
bool IsReadOnlyFile(const QString& fileName)
{
    // stat follows a symbolic link, so the answer is about its target. A missing file or anything
    // but a regular file gives false, which lets Flush create a new settings file.
    const QByteArray path = QFile::encodeName(fileName);
    struct stat status = {};
    if (::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // Tested before access(), which grants a superuser write access even when no write bit is set.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    // Just these two errors mean that writing is forbidden; another failure of access() does not
    // make the file read-only. errno is read straight after the call, before something else can
    // change it.
    return ::access(path.constData(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

} // namespace

TSettingsStore::TSettingsStore(const QString& fileName, TSettingsFileFormat format)
{
    // When Open throws, the constructor fails with the same exception and the destructor of this
    // class does not run.
    Open(fileName, format);
}

TSettingsStore::~TSettingsStore()
{
    // Flush does not look at FUpdateCount, so changes made inside an update that was not ended are
    // written here as well. An exception leaving a destructor would end the program.
    try {
        Flush();
    } catch (const Exception&) {
        // Nothing can be reported from a destructor; writes normally reached the file at once.
    }
}

void TSettingsStore::Open(const QString& fileName, TSettingsFileFormat format)
{
    // Pending changes belong to the old file name and format, so they are written before either is
    // replaced. If that fails, the exception leaves Open before the sections are cleared.
    Flush();
    FSections.clear();
    FSectionIndex.clear();
    FUpdateCount = 0;
    FDirty = false;
    FDamaged = false;
    FTooLarge = false;
    FSaving = true;
    FReadOnlyFile = false;
    FSwept = false;
    FFileName = fileName;
    FFormat = format;
    // A store without a name lives in memory: reads and writes work, and Flush drops the dirty
    // mark without touching the disk. A file that does not exist yet also leaves an empty store,
    // but one that creates the file on its first save.
    if (fileName.isEmpty())
        return;
    const QFileInfo info(fileName);
    // A link that leads nowhere counts as something in the way: a save would replace the link.
    if (!info.exists() && !info.isSymLink())
        return;
    const QString nativeName = QDir::toNativeSeparators(fileName);
    // Opened only when it is a file: a pipe would hold the start until someone writes into it.
    if (!info.isFile())
        throw ESettingsFileError(QStringLiteral("Cannot read the settings file %1: %2")
                                     .arg(nativeName, info.isDir() ? QStringLiteral("it is a folder")
                                                                   : QStringLiteral("it is no file")));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ESettingsFileError(
            QStringLiteral("Cannot read the settings file %1: %2").arg(nativeName, FileErrorText(file)));
    // Determined before the size check, so that a file which is both read-only and too large is
    // reported as both and is not moved aside by a save.
    FReadOnlyFile = IsReadOnlyFile(fileName);
    FSaving = !FReadOnlyFile;
    // Nothing is read from a file above the limit, so each read yields its default. FDamaged makes
    // the next save set the file aside first.
    if (file.size() > kMaxSettingsFileSize) {
        FDamaged = true;
        FTooLarge = true;
        return;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got when a read fails midway; without this check a cut-off text
    // would pass for the complete settings.
    if (file.error() != QFileDevice::NoError)
        throw ESettingsFileError(
            QStringLiteral("Cannot read the settings file %1: %2").arg(nativeName, FileErrorText(file)));
    // Sections and values that could be parsed stay usable even when the result is true.
    FDamaged = Parse(DecodeSettingsText(bytes));
}

void TSettingsStore::StopSaving()
{
    // Later changes still reach the memory copy, but Flush discards their dirty mark. Clearing
    // FDirty here also gives up changes that were waiting, so the destructor does not try to write
    // them. Open turns saving on again.
    FSaving = false;
    FDirty = false;
}

bool TSettingsStore::Parse(const QString& text)
{
    // Control characters come from a binary or broken file, never from a settings file; lines that
    // are neither section, value nor comment count only in our own format, since other programs' plain
    // ini files may hold them.
    const bool binary = std::any_of(text.begin(), text.end(), [](QChar c) {
        return IsControl(c) && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n');
    });
    bool damaged = false;
    const bool plain = FFormat == TSettingsFileFormat::sffPlainIni;
    // Points into the FSections vector, which may move when it grows. That is sound because
    // AddSection is the one call in this loop that adds sections, and its result replaces the
    // pointer at once.
    TSection* current = nullptr;
    // Lines end with CR LF, LF or CR alone (as files saved on older systems do), mixed or not.
    TStringList lines;
    lines.SetText(text);
    for (int i = 0; i < lines.Count(); ++i) {
        const QString& line = lines[i];
        qsizetype start = 0;
        while (start < line.size() && IsIniBlank(line[start]))
            ++start;
        if (start == line.size() || line[start] == QLatin1Char(';'))
            continue;
        if (line[start] == QLatin1Char('[')) {
            QString name;
            qsizetype pos = start + 1;
            if (!plain && pos < line.size() && line[pos] == QLatin1Char('"') && Unquote(line, pos, name)) {
                // quoted section name
            } else {
                // The last "]" closes the header, so `[a[1]]` names the section `a[1]`. Without a
                // bracket the result is -1, which is below any `start`. For `[ Main ]` start is 0
                // and close is 7, so six characters are taken and trimmed to `Main`.
                const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
                if (close < start) {
                    damaged = true;
                    continue;
                }
                name = line.mid(start + 1, close - start - 1).trimmed();
            }
            // A header that appears twice continues the section made by the first one, so its
            // values are merged.
            current = &AddSection(name);
            continue;
        }
        if (!current) {
            damaged = true; // values before the first section belong to no section
            continue;
        }
        QString key;
        qsizetype pos = start;
        // If the closing quote is missing, `pos` is still at `start` and the line is read as an
        // unquoted key that begins with a quote character.
        if (!plain && line[start] == QLatin1Char('"') && Unquote(line, pos, key)) {
            while (pos < line.size() && IsIniBlank(line[pos]))
                ++pos;
            if (pos >= line.size() || line[pos] != QLatin1Char('=')) {
                damaged = true;
                continue;
            }
        } else {
            // The first "=" separates: `url=a=b` gives the key `url` and the value `a=b`.
            pos = line.indexOf(QLatin1Char('='), start);
            if (pos <= start) { // no "=", or "=" first: no key
                damaged = true;
                continue;
            }
            key = line.mid(start, pos - start).trimmed();
        }
        QString value = line.mid(pos + 1).trimmed();
        if (!plain && value.startsWith(QLatin1Char('"'))) {
            QString unquoted;
            qsizetype vpos = 0;
            // The quotes count only when the closing one ends the value. `"a b"` becomes `a b`,
            // while `"a" b` is kept with its quotes.
            if (Unquote(value, vpos, unquoted) && vpos == value.size())
                value = unquoted;
        }
        // As with the registry there is one value per name: the first occurrence wins.
        if (current->KeyIndex.emplace(key, current->Values.size()).second)
            current->Values.emplace_back(std::move(key), std::move(value));
    }
    // Control characters mark the text as damaged in both formats; stray lines do so in the
    // store's own format alone.
    return binary || (damaged && !plain);
}

QString TSettingsStore::ToText() const
{
    // Writes what the lists hold, in their order, with an empty line between sections. Comments
    // and lines Parse could not use are not stored, so a save does not bring them back. A key
    // `a=b` with value 1 is written as `"a=b"=1`, which Parse splits after the closing quote.
    QString text;
    for (const TSection& section : FSections) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QLatin1Char('[') + Encode(section.Name, true) + QStringLiteral("]\n");
        for (const auto& [key, value] : section.Values)
            text += Encode(key, true) + QLatin1Char('=') + Encode(value, false) + QLatin1Char('\n');
    }
    return text;
}

bool TSettingsStore::TNameLess::operator()(const QString& a, const QString& b) const
{
    // This order also decides which names are the same: two names that compare as 0 share one
    // index entry, for sections and keys alike.
    return CompareStrings(a, b) < 0;
}

const TSettingsStore::TSection* TSettingsStore::FindSection(const QString& section) const
{
    // The pointer leads into the FSections vector and holds until a section is added or erased.
    const auto it = FSectionIndex.find(section);
    return it == FSectionIndex.end() ? nullptr : &FSections[it->second];
}

TSettingsStore::TSection* TSettingsStore::FindSection(const QString& section)
{
    // Reuses the const lookup; removing const is allowed because this overload is called on a
    // store that is not const.
    return const_cast<TSection*>(std::as_const(*this).FindSection(section));
}

TSettingsStore::TSection& TSettingsStore::AddSection(const QString& section)
{
    // The size before the insertion is the position the new section gets from push_back, so index
    // and list agree. An existing section keeps its first spelling. The reference is good until
    // the next section is added or erased.
    const auto [it, added] = FSectionIndex.emplace(section, FSections.size());
    if (added)
        FSections.push_back({section, {}, {}});
    return FSections[it->second];
}

const QString* TSettingsStore::FindValue(const QString& section, const QString& key) const
{
    // Null means that the section or the key is missing, which readers must tell apart from a
    // value that is present but empty. Use the pointer before the next change to the store.
    const TSection* s = FindSection(section);
    if (!s)
        return nullptr;
    const auto it = s->KeyIndex.find(key);
    return it == s->KeyIndex.end() ? nullptr : &s->Values[it->second].second;
}

QStringList TSettingsStore::ReadSections() const
{
    QStringList names;
    for (const TSection& s : FSections)
        names << s.Name;
    return names;
}

QStringList TSettingsStore::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const TSection* s = FindSection(section))
        for (const auto& item : s->Values)
            keys << item.first;
    return keys;
}

std::vector<std::pair<QString, QString>> TSettingsStore::ReadSectionValues(const QString& section) const
{
    const TSection* s = FindSection(section);
    // Returns a copy, so the caller may change the store while going through it; a missing section
    // gives an empty list.
    return s ? s->Values : std::vector<std::pair<QString, QString>>();
}

bool TSettingsStore::SectionExists(const QString& section) const
{
    // True also for a section without values, such as one whose last key was removed by DeleteKey.
    return FindSection(section) != nullptr;
}

bool TSettingsStore::ValueExists(const QString& section, const QString& key) const
{
    return FindValue(section, key) != nullptr;
}

void TSettingsStore::EraseSection(const QString& section)
{
    // Checked before the lookup, so a store in the plain format refuses the call even when there
    // is nothing to erase.
    CheckWritable();
    const auto it = FSectionIndex.find(section);
    if (it == FSectionIndex.end())
        return;
    EraseAt(FSections, FSectionIndex, it);
    Changed();
}

void TSettingsStore::DeleteKey(const QString& section, const QString& key)
{
    CheckWritable();
    TSection* s = FindSection(section);
    if (!s)
        return;
    const auto it = s->KeyIndex.find(key);
    if (it == s->KeyIndex.end())
        return;
    // The section stays, even when this was its last value, and ToText still writes its header.
    EraseAt(s->Values, s->KeyIndex, it);
    Changed();
}

void TSettingsStore::RaiseBadValue(const QString& section, const QString& key, const QString& value,
                                   const char* typeName) const
{
    // Does not return, which is why callers need no result after it. The texts go into one arg
    // call because it fills all places in a single pass: a "%4" inside the value is then left
    // alone.
    throw ESettingsValueError(
        QStringLiteral("Invalid %1 value \"%2\" for \"%3\" in section \"%4\" of %5")
            .arg(QLatin1String(typeName), value, key, section, QDir::toNativeSeparators(FFileName)));
}

QString TSettingsStore::ReadString(const QString& section, const QString& key,
                                   const QString& defaultValue) const
{
    const QString* value = FindValue(section, key);
    return value ? *value : defaultValue;
}

int TSettingsStore::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const QString* value = FindValue(section, key);
    // The default stands in for a missing key alone. An empty or malformed value raises an error
    // instead of being hidden behind the default.
    if (!value)
        return defaultValue;
    int result = 0;
    if (!ParseInteger(*value, result))
        RaiseBadValue(section, key, *value, "integer");
    return result;
}

bool TSettingsStore::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    const QString* value = FindValue(section, key);
    if (!value)
        return defaultValue;
    int number = 0;
    // Numbers are tried first, so "1", "-1" and "$10" are all true and "0" is false; the words are
    // the fallback.
    if (ParseInteger(*value, number))
        return number != 0;
    const QString text = value->trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    RaiseBadValue(section, key, *value, "Boolean");
}

double TSettingsStore::ReadFloat(const QString& section, const QString& key, double defaultValue) const
{
    const QString* value = FindValue(section, key);
    if (!value)
        return defaultValue;
    bool ok = false;
    const double result = value->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(result))
        RaiseBadValue(section, key, *value, "floating-point");
    return result;
}

TDateTime TSettingsStore::ReadDate(const QString& section, const QString& key, TDateTime defaultValue) const
{
    const QString* value = FindValue(section, key);
    if (!value)
        return defaultValue;
    const QDate date = QDate::fromString(value->trimmed(), Qt::ISODate);
    // Catches text in the wrong form as well as days that do not exist, such as 30 February.
    if (!date.isValid())
        RaiseBadValue(section, key, *value, "date");
    return DateTimeFromDate(date);
}

QByteArray TSettingsStore::ReadBinary(const QString& section, const QString& key,
                                      const QByteArray& defaultValue) const
{
    const QString* value = FindValue(section, key);
    if (!value)
        return defaultValue;
    const QString text = value->trimmed();
    // fromHex silently skips characters that are not hexadecimal digits, so a broken value would
    // give wrong bytes without this test. Empty text passes and gives an empty array, not the
    // default.
    if (text.size() % 2 != 0 || !std::all_of(text.begin(), text.end(), IsAsciiHexDigit))
        RaiseBadValue(section, key, *value, "binary");
    return QByteArray::fromHex(text.toLatin1());
}

void TSettingsStore::CheckWritable() const
{
    // Looks at the format, not at FSaving: a store whose file is read-only still accepts changes,
    // which then last as long as the store does.
    if (FFormat == TSettingsFileFormat::sffPlainIni)
        throw ESettingsFileError(QStringLiteral("The settings file %1 is open for reading only")
                                     .arg(QDir::toNativeSeparators(FFileName)));
}

void TSettingsStore::SetValue(const QString& section, const QString& key, const QString& value)
{
    CheckWritable();
    TSection& s = AddSection(section);
    // For a new key the index entry takes the position that the next line fills. For an existing
    // key emplace changes nothing and `it` leads to the stored value.
    const auto [it, added] = s.KeyIndex.emplace(key, s.Values.size());
    if (added) {
        s.Values.emplace_back(key, value);
    } else {
        QString& stored = s.Values[it->second].second;
        // Writing the same value again costs no file access.
        if (stored == value)
            return;
        stored = value;
    }
    Changed();
}

void TSettingsStore::WriteString(const QString& section, const QString& key, const QString& value)
{
    SetValue(section, key, value);
}

void TSettingsStore::WriteInteger(const QString& section, const QString& key, int value)
{
    SetValue(section, key, QString::number(value));
}

void TSettingsStore::WriteBool(const QString& section, const QString& key, bool value)
{
    SetValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TSettingsStore::WriteFloat(const QString& section, const QString& key, double value)
{
    // Seventeen significant digits are enough to restore any finite double exactly; 0.1 is stored
    // as 0.10000000000000001.
    SetValue(section, key, QString::number(value, 'g', 17));
}

void TSettingsStore::WriteDate(const QString& section, const QString& key, TDateTime value)
{
    // The fraction is the time of day and is dropped before the conversion: 100.75 becomes 100.
    // ReadDate expects the same ISO form.
    const QDate date = QDateTimeFromDateTime(std::floor(value)).date();
    SetValue(section, key, date.toString(Qt::ISODate));
}

void TSettingsStore::WriteBinary(const QString& section, const QString& key, const QByteArray& value)
{
    // Two digits per byte, so the bytes 0A and FF become "0AFF" and ReadBinary finds an even
    // length.
    SetValue(section, key, QString::fromLatin1(value.toHex().toUpper()));
}

void TSettingsStore::Changed()
{
    // Call this after the lists were altered, because Flush may write them right away. Outside an
    // update every change rewrites the whole file, so groups of writes belong between BeginUpdate
    // and EndUpdate.
    FDirty = true;
    if (FUpdateCount == 0)
        Flush();
}

void TSettingsStore::BeginUpdate()
{
    ++FUpdateCount;
}

void TSettingsStore::EndUpdate()
{
    // Updates nest, and the outermost end does the writing. The first test keeps a surplus call
    // from taking the count below zero.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Flush();
}

void TSettingsStore::Flush()
{
    if (!FDirty)
        return;
    // The values stay readable; only the wish to save them is dropped.
    if (FFileName.isEmpty() || !FSaving) {
        FDirty = false;
        return;
    }
    const QString nativeName = QDir::toNativeSeparators(FFileName);
    // Made read-only while the store was open: the user's choice is kept, and said once.
    if (IsReadOnlyFile(FFileName)) {
        // Saving is stopped before the throw, so later flushes end quietly above and the message
        // is not repeated.
        FReadOnlyFile = true;
        StopSaving();
        throw ESettingsFileError(ReadOnlySettingsFileText(FFileName));
    }
    const QFileInfo info(FFileName);
    if (!QDir().mkpath(info.absolutePath()))
        throw ESettingsFileError(
            QStringLiteral("Cannot create the folder of the settings file %1").arg(nativeName));
    // If the file cannot be moved, the exception leaves FDamaged and FDirty set, and the next
    // flush tries again.
    if (FDamaged && QFileInfo::exists(FFileName)) {
        // What could not be read may still matter to someone: it is kept, never overwritten.
        QString why;
        if (SetFileAside(FFileName, kCorruptSuffix, &why).isEmpty())
            throw ESettingsFileError(
                QStringLiteral("The damaged settings file %1 could not be kept aside: %2")
                    .arg(nativeName, why));
    }
    // From here on the damaged file is out of the way, so a retry after a failed write does not go
    // through the step above again.
    FDamaged = false;
    try {
        WriteFileAtomically(FFileName, ToText().toUtf8());
    } catch (const Exception& e) {
        // The old file stays whole; the message names the file with the system's reason.
        throw ESettingsFileError(e.Message());
    }
    // Cleared after the write succeeded. If it threw, the store stays dirty, and the next change,
    // Flush or the destructor makes another attempt.
    FDirty = false;
    // Done once per Open, after its first successful save. The cutoff time lies
    // kAtomicWriteLeftoverAge in the past, so recent files are not the target.
    if (!FSwept) {
        // New files of saves that were killed before their rename, each as large as the settings.
        FSwept = true;
        RemoveAtomicWriteLeftovers(info.absolutePath(),
                                   std::chrono::system_clock::now() - kAtomicWriteLeftoverAge);
    }
}

TSettingsUpdate::~TSettingsUpdate()
{
    // Null after Commit, which has ended the update already.
    if (!FStore)
        return;
    try {
        FStore->EndUpdate();
    } catch (const Exception&) {
        // Reached while unwinding or after a failed write was already reported: nothing to add.
    }
}

void TSettingsUpdate::Commit()
{
    // FStore is cleared before EndUpdate may throw. Otherwise the destructor would end the update
    // a second time and take one level from an enclosing update. Unlike the destructor, this lets
    // a failed write reach the caller.
    TSettingsStore* store = std::exchange(FStore, nullptr);
    if (store)
        store->EndUpdate();
}

QString UserSettingsFileName()
{
    // Builds the name only; the folder is created by Flush when something is saved.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/') +
           kSettingsFileName;
}

QString MachineSettingsFileName()
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::AppConfigLocation);
    // Starts at 1 because the first entry is the user's own writable folder, which
    // UserSettingsFileName covers. The first folder that holds the file wins, and an empty name
    // means there is none.
    for (qsizetype i = 1; i < folders.size(); ++i) {
        const QString name = folders[i] + QLatin1Char('/') + kSettingsFileName;
        if (QFileInfo(name).isFile())
            return name;
    }
    return QString();
}

QString DamagedSettingsFileText(const QString& FileName, bool TooLarge)
{
    const QString name = QDir::toNativeSeparators(FileName);
    // The two texts differ because Open reads nothing from a file above the limit, whereas Parse
    // keeps what it could read from other damaged files.
    if (TooLarge)
        return QStringLiteral(
                   "The settings file %1 is larger than %2 MB and is treated as damaged. The default "
                   "settings are used; when the settings are next saved, the damaged file is kept "
                   "beside the new one as %3.")
            .arg(name)
            .arg(kMaxSettingsFileSize / (1024 * 1024))
            .arg(name + kCorruptSuffix);
    return QStringLiteral(
               "The settings file %1 is damaged. The settings that could be read from it are used; "
               "when the settings are next saved, the damaged file is kept beside the new one as %2.")
        .arg(name, name + kCorruptSuffix);
}

QString ReadOnlySettingsFileText(const QString& FileName)
{
    // Also the message of the exception Flush throws when the file became read-only after it was
    // opened.
    return QStringLiteral("The settings file %1 is read-only: changes to the settings are not saved.")
        .arg(QDir::toNativeSeparators(FileName));
}

QString UnreadableSettingsFileText(const QString& Error)
{
    // Open's errors already name the file and the reason, so the text is just appended. This
    // builds the message and nothing more: saving is turned off by StopSaving.
    return Error +
           QStringLiteral("\nOrrindel starts with the default settings and does not save the settings, "
                          "so that the file stays as it is.");
}

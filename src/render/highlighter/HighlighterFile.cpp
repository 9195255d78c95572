/*
 * Converts the highlights between nested maps and one contiguous byte array, with no file access
 * of its own. Encoding lays down a zeroed header, appends the records Bible by Bible and fills in
 * the totals last, when they are known. Decoding walks the same layout with a running position:
 * the header must match in full before a record is looked at, and the position must end exactly at
 * the last byte. The result is built in a local value and each fault throws, so a caller never
 * receives half-read content.
 */
#include "render/highlighter/HighlighterFile.h"

#include "modules/common/QVModuleCommonTypes.h"
#include "modules/resource/ResourceModuleFormat.h"

#include <QStringDecoder>

#include <array>
#include <cstring>

namespace {

// Header offsets (bytes from the file start).
constexpr int kMagicOffset = 0;
// The magic field takes bytes 0 to 90, so bytes 91 to 95 belong to no field and stay zero. This
// field is a length byte and 200 bytes, which ends it at 297, where the next one starts.
constexpr int kFriendlyNameOffset = 96;
constexpr int kHeaderSizeOffset = 297;
constexpr int kFileSizeOffset = 301;
constexpr int kPropertiesSizeOffset = 309;
constexpr int kWordKeySizeOffset = 313;
constexpr int kModuleRecordSizeOffset = 317;
constexpr int kModuleCountOffset = 321;
static_assert(kModuleCountOffset + 4 == kHighlighterHeaderSize);
constexpr int kMagicFieldSize = 1 + 90;
// Module record: the title field (length byte and 20 bytes), then the word count.
constexpr int kWordCountOffset = 1 + kHighlighterVersionTitleBytes;
static_assert(kWordCountOffset + 4 == kHighlighterModuleRecordSize);

#pragma pack(push, 1)
/// The key before each properties record.
struct TWordKey
{
    std::uint16_t VerseNum;
    std::uint16_t WordIndex;
};
#pragma pack(pop)
static_assert(sizeof(TWordKey) == kHighlighterWordKeySize);

// Copies the bytes as they lie in memory, so the little-endian format needs a little-endian
// machine. memcpy is used because offsets such as 297 are not aligned for the type. The caller
// names T, since it fixes how many bytes are written, and must keep offset plus size within the
// buffer.
template <class T> void Put(QByteArray& buffer, qsizetype offset, T value)
{
    std::memcpy(buffer.data() + offset, &value, sizeof(T));
}

/// A length byte and `bytes` at `offset` (the field is zero already).
void PutShortString(QByteArray& buffer, qsizetype offset, const QByteArray& bytes)
{
    // One byte holds the length, and nothing here checks it against the field: callers pass text
    // already cut to the field's size.
    buffer[offset] = char(std::uint8_t(bytes.size()));
    std::memcpy(buffer.data() + offset + 1, bytes.constData(), std::size_t(bytes.size()));
}

/// The reader's position in the file; every read is checked against the end.
class TRecordReader
{
public:
    TRecordReader(TByteView bytes, const QString& fileName) : FBytes(bytes), FFileName(fileName) {}

    // Never returns, which is why callers can use a value straight after the check that calls
    // this.
    [[noreturn]] void Fail(const QString& fault) const
    {
        throw EHighlighterFileError(
            QStringLiteral("Invalid or corrupt highlighter data file %1: %2").arg(FFileName, fault));
    }

    template <class T> T Read(std::uint64_t offset, const char* what) const
    {
        const std::optional<T> value = FBytes.Read<T>(offset);
        if (!value)
            Fail(QStringLiteral("%1 ends past the end of the file").arg(QLatin1String(what)));
        return *value;
    }

    /// The length-prefixed string at `offset` whose field holds at most `maxBytes` bytes, decoded as
    /// strict UTF-8 (or leniently, replacing bad bytes, where only a display name depends on it).
    QString ShortString(std::uint64_t offset, int maxBytes, bool strict, const char* what) const
    {
        // The length byte can say up to 255 while the field holds 200 or 20, so it is checked
        // before the text is taken; otherwise the text would run into the next field.
        const int length = Read<std::uint8_t>(offset, what);
        if (length > maxBytes)
            Fail(QStringLiteral("%1 is longer than %2 bytes").arg(QLatin1String(what)).arg(maxBytes));
        const std::optional<TByteView> text = FBytes.Range(offset + 1, std::uint64_t(length));
        if (!text)
            Fail(QStringLiteral("%1 ends past the end of the file").arg(QLatin1String(what)));
        const QByteArrayView view(reinterpret_cast<const char*>(text->Data()), qsizetype(text->Size()));
        if (!strict)
            return QString::fromUtf8(view);
        // The flag keeps a leading byte order mark as a character. Titles are map keys compared
        // exactly, so dropping it would turn the title into a different key.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        // Decoding happens in this conversion to QString, so the error state means something only
        // afterwards.
        QString result = decoder.decode(view);
        if (decoder.hasError())
            Fail(QStringLiteral("%1 is not valid UTF-8").arg(QLatin1String(what)));
        return result;
    }

private:
    TByteView FBytes;
    // A reference, so the caller's string must outlive the reader.
    const QString& FFileName;
};

} // namespace

QByteArray EncodeHighlighterFile(const QString& friendlyName, const TBHVersionHighlights& versions)
{
    QByteArray file(kHighlighterHeaderSize, '\0');
    PutShortString(file, kMagicOffset, QByteArray(kHighlighterFileMagic));
    // Cut at a character boundary, so that the stored name is always whole UTF-8.
    PutShortString(file, kFriendlyNameOffset,
                   Utf8PrefixAtCharBoundary(friendlyName, kHighlighterFriendlyNameBytes));
    Put<std::int32_t>(file, kHeaderSizeOffset, kHighlighterHeaderSize);
    Put<std::int32_t>(file, kPropertiesSizeOffset, kHighlighterPropertiesSize);
    Put<std::int32_t>(file, kWordKeySizeOffset, kHighlighterWordKeySize);
    Put<std::int32_t>(file, kModuleRecordSizeOffset, kHighlighterModuleRecordSize);

    // Counts the records written, which can be fewer than the map's entries because Bibles without
    // words are skipped.
    std::int32_t moduleCount = 0;
    for (const auto& [version, verses] : versions) {
        std::int64_t wordCount = 0;
        for (const auto& [verse, words] : verses)
            wordCount += std::int64_t(words.size());
        if (wordCount == 0)
            continue;
        ++moduleCount;
        QByteArray record(kHighlighterModuleRecordSize, '\0');
        PutShortString(record, 0, Utf8PrefixAtCharBoundary(version, kHighlighterVersionTitleBytes));
        Put<std::int32_t>(record, kWordCountOffset, std::int32_t(wordCount));
        file += record;

        const qsizetype first = file.size();
        file.resize(first + qsizetype(wordCount) * kHighlighterWordRecordSize);
        // Taken after the resize, which may move the buffer. The new bytes are not initialised;
        // the loops below fill them exactly, because they visit the same words that were counted.
        char* out = file.data() + first;
        for (const auto& [verse, words] : verses) {
            for (const auto& [index, props] : words) {
                const TWordKey key{std::uint16_t(verse), std::uint16_t(index)};
                std::memcpy(out, &key, sizeof key);
                std::memcpy(out + sizeof key, &props, sizeof props);
                out += kHighlighterWordRecordSize;
            }
        }
    }
    Put<std::int32_t>(file, kModuleCountOffset, moduleCount);
    // Example: one Bible with two words gives 325 + 25 + 2 * 18 = 386.
    Put<std::int64_t>(file, kFileSizeOffset, std::int64_t(file.size()));
    return file;
}

THighlighterFileContent DecodeHighlighterFile(TByteView bytes, const QString& fileName)
{
    // Comes first because the magic comparison below reads the bytes directly, without the
    // reader's check.
    if (bytes.Size() < std::uint64_t(kHighlighterHeaderSize))
        throw EHighlighterFileError(QStringLiteral("Invalid highlighter data file in ") + fileName);

    const TRecordReader reader(bytes, fileName);
    QByteArray magic(kMagicFieldSize, '\0');
    PutShortString(magic, 0, QByteArray(kHighlighterFileMagic));
    const bool headerValid =
        std::memcmp(bytes.Data() + kMagicOffset, magic.constData(), kMagicFieldSize) == 0 &&
        reader.Read<std::int32_t>(kHeaderSizeOffset, "the header") == kHighlighterHeaderSize &&
        reader.Read<std::int64_t>(kFileSizeOffset, "the header") == std::int64_t(bytes.Size()) &&
        reader.Read<std::int32_t>(kPropertiesSizeOffset, "the header") == kHighlighterPropertiesSize &&
        reader.Read<std::int32_t>(kWordKeySizeOffset, "the header") == kHighlighterWordKeySize &&
        reader.Read<std::int32_t>(kModuleRecordSizeOffset, "the header") == kHighlighterModuleRecordSize;
    if (!headerValid)
        throw EHighlighterFileError(QStringLiteral("Invalid or corrupt highlighter data file ") + fileName);

    THighlighterFileContent content;
    content.FriendlyName =
        reader.ShortString(kFriendlyNameOffset, kHighlighterFriendlyNameBytes, false, "the friendly name");
    const std::int32_t moduleCount = reader.Read<std::int32_t>(kModuleCountOffset, "the header");
    // Without this check a negative count would skip the loop, and a bare header would pass as a
    // file without highlights. A count that is too large needs no check here: the loop fails at
    // the first record that is not there.
    if (moduleCount < 0)
        reader.Fail(QStringLiteral("the module count %1 is negative").arg(moduleCount));

    std::uint64_t pos = kHighlighterHeaderSize;
    for (std::int32_t m = 0; m < moduleCount; ++m) {
        if (!bytes.Contains(pos, kHighlighterModuleRecordSize))
            reader.Fail(QStringLiteral("module record %1 of %2 ends past the end of the file")
                            .arg(m + 1)
                            .arg(moduleCount));
        const QString version =
            reader.ShortString(pos, kHighlighterVersionTitleBytes, true, "a Bible's short title");
        const std::int32_t wordCount = reader.Read<std::int32_t>(pos + kWordCountOffset, "a module record");
        pos += kHighlighterModuleRecordSize;
        // Must precede the conversion to unsigned below, which would turn -1 into a huge count.
        if (wordCount < 0)
            reader.Fail(
                QStringLiteral("the word count %1 of \"%2\" is negative").arg(wordCount).arg(version));
        // An array of char has no alignment needs, so records may start at odd offsets such as 325
        // + 25 + 18 = 393.
        const std::uint8_t* records =
            bytes.ArrayAt<std::array<char, kHighlighterWordRecordSize>>(pos, std::uint64_t(wordCount));
        if (records == nullptr)
            reader.Fail(QStringLiteral("the %1 word records of \"%2\" end past the end of the file")
                            .arg(wordCount)
                            .arg(version));

        // Two module records with the same title fill the same entry, so a word repeated across
        // them is also caught as stored twice.
        TBHVerseHighlights& verses = content.Versions[version];
        for (std::int32_t w = 0; w < wordCount; ++w) {
            TWordKey key;
            TBHHighlightProperties props;
            std::memcpy(&key, records, sizeof key);
            std::memcpy(&props, records + sizeof key, sizeof props);
            records += kHighlighterWordRecordSize;
            if (key.VerseNum < 1 || key.VerseNum > kStandardVerseCount)
                reader.Fail(QStringLiteral("verse number %1 of \"%2\" is outside 1..%3")
                                .arg(key.VerseNum)
                                .arg(version)
                                .arg(kStandardVerseCount));
            // emplace leaves an existing word alone and reports false, so a duplicate is refused
            // instead of silently replacing the first.
            if (!verses[key.VerseNum].emplace(key.WordIndex, props).second)
                reader.Fail(QStringLiteral("word %1 of verse %2 of \"%3\" is stored twice")
                                .arg(key.WordIndex)
                                .arg(key.VerseNum)
                                .arg(version));
        }
        pos += std::uint64_t(wordCount) * kHighlighterWordRecordSize;
    }
    if (pos != bytes.Size())
        reader.Fail(QStringLiteral("%1 bytes follow the last record").arg(bytes.Size() - pos));
    return content;
}

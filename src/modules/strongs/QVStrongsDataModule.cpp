#include "modules/strongs/QVStrongsDataModule.h"

#include "modules/common/MappedFile.h"
#include "modules/common/QVZlib.h"

#include <cstring>
#include <optional>
#include <utility>

namespace {

const QString kNotUsed = QStringLiteral("Not used");

[[noreturn]] void RaiseInvalidHeader()
{
    throw ESCreateError(QStringLiteral("Invalid Strong's Data File Header"));
}

[[noreturn]] void RaiseStreamError(const QString& fileName, int list, const QString& reason)
{
    throw ESCreateError(QStringLiteral("Invalid Strong's Data File %1: stream %2 %3")
                            .arg(fileName)
                            .arg(list + 1)
                            .arg(reason));
}

/// The number of items TStringList::SetText makes of `text`: lines end at CR LF, LF or CR, and a
/// final line break starts no empty item. Counted before the list is built, so that a damaged
/// stream of millions of empty lines is refused without building them.
qsizetype CountLines(const QString& text)
{
    qsizetype lines = 0;
    const qsizetype n = text.size();
    qsizetype p = 0;
    while (p < n) {
        while (p < n && text[p] != QLatin1Char('\r') && text[p] != QLatin1Char('\n'))
            ++p;
        ++lines;
        if (p < n && text[p] == QLatin1Char('\r'))
            ++p;
        if (p < n && text[p] == QLatin1Char('\n'))
            ++p;
    }
    return lines;
}

} // namespace

TQVStrongsDataModule::TQVStrongsDataModule(const QString& QVStrongsData6File)
{
    // The mapping lives only while the lists are read.
    const TMappedFile file(QVStrongsData6File);
    Load(QVStrongsData6File, file.View());
}

TQVStrongsDataModule::TQVStrongsDataModule(const QString& fileName, TByteView data)
{
    Load(fileName, data);
}

const TQVStrongsDataModule::TListField TQVStrongsDataModule::kListFields[kStrongsListCount] = {
    &TQVStrongsDataModule::FGreekWordsU,     &TQVStrongsDataModule::FGreekWords7bit,
    &TQVStrongsDataModule::FGreekTranslit,   &TQVStrongsDataModule::FGreekPron,
    &TQVStrongsDataModule::FHebrewWordsU,    &TQVStrongsDataModule::FHebrewWordsU_NoPoints,
    &TQVStrongsDataModule::FHebrewWords7bit, &TQVStrongsDataModule::FHebrewTransit,
    &TQVStrongsDataModule::FHebrewPron,
};

void TQVStrongsDataModule::Load(const QString& fileName, TByteView data)
{
    const std::optional<TStrongsDataHeader> header = data.Read<TStrongsDataHeader>(0);
    if (!header)
        RaiseInvalidHeader();
    if (header->IdLength != sizeof(header->Id) ||
        std::memcmp(header->Id, kStrongsDataId, sizeof(header->Id)) != 0)
        RaiseInvalidHeader();
    FMaxGreekNumber = header->MaxGreekNumber;
    FMaxHebrewNumber = header->MaxHebrewNumber;
    for (const auto& [max, language] :
         {std::pair{FMaxGreekNumber, "Greek"}, std::pair{FMaxHebrewNumber, "Hebrew"}}) {
        if (max > kMaxStrongsNumber)
            throw ESCreateError(
                QStringLiteral("Invalid Strong's Data File %1: highest %2 number %3 is above %4")
                    .arg(fileName, QLatin1String(language))
                    .arg(max)
                    .arg(kMaxStrongsNumber));
    }

    // Every stream is decoded before the counts are judged, so that a corrupt stream reports its
    // decompression error; a list is built only when its count is right.
    bool countMismatch = false;
    for (int list = 0; list < kStrongsListCount; ++list) {
        const TCompressedStringData& stream = header->Streams[list];
        const std::int32_t expected = IsGreekStrongsList(list) ? FMaxGreekNumber : FMaxHebrewNumber;
        if (stream.UncompressedLength == 0) {
            countMismatch = countMismatch || expected != 0;
            continue;
        }
        const std::optional<TByteView> packed = data.Range(stream.Offset, stream.CompressedLength);
        if (!packed)
            RaiseStreamError(fileName, list, QStringLiteral("lies outside the file"));
        if (stream.UncompressedLength % 2 != 0)
            RaiseStreamError(fileName, list, QStringLiteral("is not UTF-16 text (odd length)"));
        const QByteArray bytes =
            DecompressBuffer(packed->Data(), std::int64_t(packed->Size()), stream.UncompressedLength);
        if (std::uint64_t(bytes.size()) != stream.UncompressedLength)
            RaiseStreamError(fileName, list, QStringLiteral("does not have its stored length"));

        QString text(bytes.size() / 2, Qt::Uninitialized);
        std::memcpy(text.data(), bytes.constData(), std::size_t(bytes.size()));
        if (countMismatch || CountLines(text) != expected) {
            countMismatch = true;
            continue;
        }
        (this->*kListFields[list]).SetText(text);
    }
    if (countMismatch)
        throw ESCreateError(QStringLiteral("Strong's count mismatch"));
}

QString TQVStrongsDataModule::Lookup(TStrongsList list, int StrongsNum) const
{
    const std::int32_t max = IsGreekStrongsList(list) ? FMaxGreekNumber : FMaxHebrewNumber;
    if (StrongsNum < 1 || StrongsNum > max)
        return kNotUsed;
    return (this->*kListFields[list]).Strings(StrongsNum - 1);
}

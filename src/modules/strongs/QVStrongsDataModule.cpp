#include "modules/strongs/QVStrongsDataModule.h"

#include "modules/common/MappedFile.h"
#include "modules/common/ModuleStreamReader.h"
#include "platform/Exception.h"

#include <cstring>
#include <optional>
#include <utility>

namespace {

const QString kNotUsed = QStringLiteral("Not used");

[[noreturn]] void RaiseInvalidHeader(const QString& fileName)
{
    throw ESCreateError(QStringLiteral("Invalid Strong's Data File Header in %1").arg(fileName));
}

const QString kFileKind = QStringLiteral("Strong's data file");

/// The reader's structural failures are ESCreateError.
[[noreturn]] void RaiseCreateError(const QString& message)
{
    throw ESCreateError(message);
}

/// The lists in the order of TStrongsList, as messages name them.
const char* const kListNames[kStrongsListCount] = {
    "the Greek word list",
    "the Greek 7-bit word list",
    "the Greek transliteration list",
    "the Greek pronunciation list",
    "the Hebrew word list",
    "the Hebrew word list without points",
    "the Hebrew 7-bit word list",
    "the Hebrew transliteration list",
    "the Hebrew pronunciation list",
};

/// Calls `line(start, end)` for each line of `text` as TStringList::SetText makes them: lines end at
/// CR LF, LF or CR, and a final line break starts no empty line.
template <class Line> void ForEachLine(const QString& text, const Line& line)
{
    const qsizetype n = text.size();
    qsizetype p = 0;
    while (p < n) {
        const qsizetype start = p;
        while (p < n && text[p] != QLatin1Char('\r') && text[p] != QLatin1Char('\n'))
            ++p;
        line(start, p);
        if (p < n && text[p] == QLatin1Char('\r'))
            ++p;
        if (p < n && text[p] == QLatin1Char('\n'))
            ++p;
    }
}

} // namespace

TQVStrongsDataModule::TQVStrongsDataModule(const QString& QVStrongsData6File)
{
    // The mapping lives only while the lists are read. A file cut short or replaced meanwhile reads as
    // zeros or as another file: it is reported as changed, not as damaged.
    const TMappedFile file(QVStrongsData6File);
    try {
        Load(QVStrongsData6File, file.View());
    } catch (const Exception&) {
        if (file.Changed())
            file.RaiseChanged();
        throw;
    }
    file.CheckWholeFile();
}

TQVStrongsDataModule::TQVStrongsDataModule(const QString& fileName, TByteView data)
{
    Load(fileName, data);
}

void TQVStrongsDataModule::Load(const QString& fileName, TByteView data)
{
    const std::optional<TStrongsDataHeader> header = data.Read<TStrongsDataHeader>(0);
    if (!header)
        RaiseInvalidHeader(fileName);
    if (header->IdLength != sizeof(header->Id) ||
        std::memcmp(header->Id, kStrongsDataId, sizeof(header->Id)) != 0)
        RaiseInvalidHeader(fileName);
    FMaxGreekNumber = header->MaxGreekNumber;
    FMaxHebrewNumber = header->MaxHebrewNumber;
    TModuleStreamReader streams(kFileKind, fileName, data, RaiseCreateError);
    for (const auto& [max, language] :
         {std::pair{FMaxGreekNumber, "Greek"}, std::pair{FMaxHebrewNumber, "Hebrew"}}) {
        if (max > kMaxStrongsNumber)
            streams.RaiseDamaged(QStringLiteral("its highest %1 number %2 is above %3")
                                     .arg(QLatin1String(language))
                                     .arg(max)
                                     .arg(kMaxStrongsNumber));
    }

    // Every stored length is judged before anything is inflated: each within what a list may hold,
    // all together within the file's budget.
    for (int list = 0; list < kStrongsListCount; ++list) {
        const std::uint32_t length = header->Streams[list].UncompressedLength;
        if (length % 2 != 0)
            streams.RaiseDamaged(
                QStringLiteral("%1 is not UTF-16 text (odd length)").arg(QLatin1String(kListNames[list])));
        if (length != 0)
            streams.ClaimText(length, kStrongsListCap, QLatin1String(kListNames[list]));
    }

    // Every stream is decoded before the counts are judged, so that a damaged stream reports its
    // damage; a list is built only when its count is right. Lists that share one stream inflate it
    // once.
    bool countMismatch = false;
    for (int list = 0; list < kStrongsListCount; ++list) {
        const TCompressedStringData& stream = header->Streams[list];
        const std::int32_t expected = IsGreekStrongsList(list) ? FMaxGreekNumber : FMaxHebrewNumber;
        if (stream.UncompressedLength == 0) {
            countMismatch = countMismatch || expected != 0;
            continue;
        }
        const QByteArray bytes = streams.Inflate(stream, QLatin1String(kListNames[list]));
        QString text(bytes.size() / 2, Qt::Uninitialized);
        std::memcpy(text.data(), bytes.constData(), std::size_t(bytes.size()));
        // Counted before the lines are kept, so that a damaged stream of millions of empty lines is
        // refused without keeping them.
        qsizetype lines = 0;
        ForEachLine(text, [&](qsizetype, qsizetype) { ++lines; });
        if (countMismatch || lines != expected) {
            countMismatch = true;
            continue;
        }
        TLines& kept = FLists[list];
        kept.Starts.reserve(std::size_t(lines));
        kept.Ends.reserve(std::size_t(lines));
        ForEachLine(text, [&](qsizetype start, qsizetype end) {
            kept.Starts.push_back(std::uint32_t(start));
            kept.Ends.push_back(std::uint32_t(end));
        });
        kept.Text = text;
    }
    if (countMismatch)
        throw ESCreateError(QStringLiteral("Strong's count mismatch"));
}

QString TQVStrongsDataModule::Lookup(TStrongsList list, int StrongsNum) const
{
    const std::int32_t max = IsGreekStrongsList(list) ? FMaxGreekNumber : FMaxHebrewNumber;
    if (StrongsNum < 1 || StrongsNum > max)
        return kNotUsed;
    const TLines& lines = FLists[list];
    const std::size_t i = std::size_t(StrongsNum - 1);
    return lines.Text.mid(lines.Starts[i], lines.Ends[i] - lines.Starts[i]);
}

#pragma once

#include "modules/strongs/QVStrongsDataModule.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

/// What a Strong's data file holds. Each list, indexed by TStrongsList, has exactly one entry per
/// number 1..the highest number of its language (entry n-1 for number n); a number without a word
/// gets an empty entry. Entries hold no line breaks.
struct TStrongsDataContent
{
    std::int32_t MaxGreekNumber = 0;
    std::int32_t MaxHebrewNumber = 0;
    std::array<QStringList, kStrongsListCount> Lists;
};

/// The bytes of a Strong's data file that TQVStrongsDataModule reads back entry for entry: the
/// header, then the nine lists as zlib streams of UTF-16LE text, every entry followed by CR LF (so
/// a final empty entry survives the string list's rule on a final line break). An empty list is
/// stored as an absent stream. Raises Exception when the content would not read back: a highest
/// number outside 0..kMaxStrongsNumber, a list whose count differs from its highest number, or an
/// entry holding CR or LF.
QByteArray BuildStrongsDataFile(const TStrongsDataContent& content);

/// Writes BuildStrongsDataFile's bytes to `fileName` through a temporary file in the same folder
/// that is renamed into place, so a failure leaves any earlier file whole. Raises Exception naming
/// the file when it cannot be written.
void WriteStrongsDataFile(const QString& fileName, const TStrongsDataContent& content);

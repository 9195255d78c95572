#pragma once

#include "modules/common/QVModuleCommonTypes.h"
#include "platform/Exception.h"
#include "platform/ReadOnlyFileMapping.h"
#include "platform/StringList.h"

#include <QString>

#include <cstdint>
#include <vector>

/// Failures of the Strong's data reader.
ORRINDEL_DECLARE_EXCEPTION(ESCreateError, Exception)

/// The nine word lists of the Strong's data file, in the order of the header's streams. The
/// first four are Greek, the other five Hebrew.
enum TStrongsList : int
{
    slGreekWordsU,
    slGreekWords7bit,
    slGreekTranslit,
    slGreekPron,
    slHebrewWordsU,
    slHebrewWordsU_NoPoints,
    slHebrewWords7bit,
    slHebrewTransit,
    slHebrewPron,
};
inline constexpr int kStrongsListCount = 9;
inline constexpr bool IsGreekStrongsList(int list)
{
    return list <= slGreekPron;
}

/// Name of the Strong's data file in the program folder.
inline constexpr char kStrongsDataFileName[] = "stgdat.qv6";
/// Id at the end of the header, stored after a length byte.
inline constexpr char kStrongsDataId[] = "QV6STGDTA";
/// Highest Strong's number a file may give: Bible text marks carry five digits. The bound also
/// keeps a damaged file from making the reader build millions of list items.
inline constexpr std::int32_t kMaxStrongsNumber = 99999;
/// The most one list may inflate to, in bytes: a generous bound on what real data holds (the
/// longest list of the default library takes 225 KB). Writers refuse longer lists; the reader takes
/// a longer stored length for damage.
inline constexpr std::uint32_t kStrongsListCap = 16u << 20;

#pragma pack(push, 1)
/// The 126-byte header at the start of "stgdat.qv6" (little-endian). Each stream decompresses
/// to UTF-16LE text with one entry per line; line n is the entry of Strong's number n. An
/// `UncompressedLength` of 0 stands for an empty list.
struct TStrongsDataHeader
{
    TCompressedStringData Streams[kStrongsListCount];
    std::int32_t MaxGreekNumber;
    std::int32_t MaxHebrewNumber;
    std::uint8_t IdLength;
    char Id[sizeof(kStrongsDataId) - 1];
};
#pragma pack(pop)
static_assert(sizeof(TStrongsDataHeader) == 126);

/// The Greek and Hebrew words of every Strong's number (in Unicode, in the 7-bit transcription of
/// StrongsTranscription.h, and for Hebrew also without points), their transliterations and
/// pronunciations, read once from the Strong's data file.
///
/// After construction the object is only read, so any thread may look words up.
class TQVStrongsDataModule
{
public:
    /// Reads and checks the whole file; the file is not kept open. Raises ESCreateError "Invalid
    /// Strong's Data File Header" (short file, wrong id), "Strong's count mismatch" (a list whose
    /// number of entries differs from its language's highest number), or ESCreateError "The
    /// Strong's data file <file> is damaged: <what>." for a stream outside the file or of odd length,
    /// a stored length above kStrongsListCap or past the file's inflate budget
    /// (ModuleStreamReader.h), or a highest number above kMaxStrongsNumber; EZDecompressionError
    /// with the same form of message for a stream that does not inflate to its stored length; and
    /// the mapping's Exception when the file cannot be opened or is empty.
    explicit TQVStrongsDataModule(const QString& QVStrongsData6File);
    /// Reads the bytes of a Strong's data file held in memory, with the same checks; `fileName`
    /// only names the data in messages.
    TQVStrongsDataModule(const QString& fileName, TByteView data);

    std::int32_t MaxGreekNumber() const { return FMaxGreekNumber; }
    std::int32_t MaxHebrewNumber() const { return FMaxHebrewNumber; }

    /// Each lookup gives the entry of `StrongsNum`, or "Not used" outside 1..the highest number of
    /// its language.
    QString GreekWordU(int StrongsNum) const { return Lookup(slGreekWordsU, StrongsNum); }
    QString GreekWord7bit(int StrongsNum) const { return Lookup(slGreekWords7bit, StrongsNum); }
    QString GreekTranslit(int StrongsNum) const { return Lookup(slGreekTranslit, StrongsNum); }
    QString GreekPron(int StrongsNum) const { return Lookup(slGreekPron, StrongsNum); }
    QString HebrewWordU(int StrongsNum) const { return Lookup(slHebrewWordsU, StrongsNum); }
    QString HebrewWordU_NoPoints(int StrongsNum) const { return Lookup(slHebrewWordsU_NoPoints, StrongsNum); }
    QString HebrewWord7bit(int StrongsNum) const { return Lookup(slHebrewWords7bit, StrongsNum); }
    QString HebrewTranslit(int StrongsNum) const { return Lookup(slHebrewTransit, StrongsNum); }
    QString HebrewPron(int StrongsNum) const { return Lookup(slHebrewPron, StrongsNum); }

private:
    void Load(const QString& fileName, TByteView data);
    QString Lookup(TStrongsList list, int StrongsNum) const;
    /// The lines of one list's text, kept as the text and where each line starts: tens of thousands
    /// of short entries take a fraction of the room of as many strings.
    struct TLines
    {
        QString Text;
        /// Line i is Text[Starts[i] .. Ends[i] - 1].
        std::vector<std::uint32_t> Starts;
        std::vector<std::uint32_t> Ends;
    };

    std::int32_t FMaxGreekNumber = 0;
    std::int32_t FMaxHebrewNumber = 0;
    /// In the order of TStrongsList.
    TLines FLists[kStrongsListCount];
};

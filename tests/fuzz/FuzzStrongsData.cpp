// libFuzzer target: TQVStrongsDataModule must read any bytes as a Strong's data file or raise one
// of its errors, never crash, read out of bounds or allocate without bound; every lookup of a file
// it accepted must work, and the 7-bit transcriptions of its words must turn into Unicode.
#include "modules/common/QVZlib.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "modules/strongs/StrongsTranscription.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const TQVStrongsDataModule strongs(QStringLiteral("fuzz.qv6"), TByteView(data, size));
        for (const int max : {strongs.MaxGreekNumber(), strongs.MaxHebrewNumber()})
            if (max < 0 || max > kMaxStrongsNumber)
                __builtin_trap(); // an accepted file has sensible numbers
        const int greek = strongs.MaxGreekNumber();
        const int hebrew = strongs.MaxHebrewNumber();
        for (const int n : {0, 1, greek, greek + 1}) {
            (void)strongs.GreekWordU(n);
            (void)strongs.GreekTranslit(n);
            (void)strongs.GreekPron(n);
            (void)GreekWord7bitToUnicode(strongs.GreekWord7bit(n));
        }
        for (const int n : {0, 1, hebrew, hebrew + 1}) {
            (void)strongs.HebrewWordU(n);
            (void)strongs.HebrewWordU_NoPoints(n);
            (void)strongs.HebrewTranslit(n);
            (void)strongs.HebrewPron(n);
            (void)HebrewWord7bitToUnicode(strongs.HebrewWord7bit(n));
        }
    } catch (const ESCreateError&) {
    } catch (const EZDecompressionError&) {
    }
    // The transcription readers also take module text: give them the raw bytes as text.
    const QString text =
        QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(std::min<std::size_t>(size, 512)));
    (void)GreekWord7bitToUnicode(text);
    (void)HebrewWord7bitToUnicode(text);
    (void)GreekWordTo7bit(text);
    (void)HebrewWordTo7bit(text);
    return 0;
}

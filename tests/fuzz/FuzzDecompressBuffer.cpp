// libFuzzer target: DecompressBuffer must raise EZDecompressionError or return data for any input
// and any stored length, never crash or allocate without bound; held to the stored length, as module
// readers hold it, it must never give more than that length.
#include "modules/common/QVZlib.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first four bytes play the stored uncompressed length, the rest the stream.
    std::uint32_t estimate = 0;
    if (size >= 4) {
        std::memcpy(&estimate, data, 4);
        data += 4;
        size -= 4;
    }
    try {
        const QByteArray out = DecompressBuffer(data, std::int64_t(size), estimate);
        if (out.size() > kMaxDecompressedSize)
            __builtin_trap();
    } catch (const EZDecompressionError&) {
    }
    try {
        const QByteArray out = DecompressBuffer(data, std::int64_t(size), estimate, estimate);
        if (out.size() > std::int64_t(estimate))
            __builtin_trap();
    } catch (const EZDecompressionError&) {
    }
    return 0;
}

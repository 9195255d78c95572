#include "modules/common/QVAdler.h"

namespace {
constexpr std::uint32_t kBase = 65521;
/// Bytes that can be summed before B may exceed 32 bits (zlib's bound for A, B < kBase).
constexpr std::uint32_t kBlock = 5552;
} // namespace

void AdlerUpdate(std::uint32_t& value, const void* data, std::uint32_t length)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::uint32_t a = value & 0xFFFF;
    std::uint32_t b = value >> 16;
    // Subtract-once reduction per byte, which equals taking the remainder only while both sums
    // are below the base; run it that way until they are, then sum in blocks.
    while (length > 0 && (a >= kBase || b >= kBase)) {
        a += *p++;
        if (a >= kBase)
            a -= kBase;
        b += a;
        if (b >= kBase)
            b -= kBase;
        --length;
    }
    while (length > 0) {
        const std::uint32_t n = length < kBlock ? length : kBlock;
        length -= n;
        for (std::uint32_t i = 0; i < n; ++i) {
            a += *p++;
            b += a;
        }
        a %= kBase;
        b %= kBase;
    }
    value = (b << 16) | a;
}

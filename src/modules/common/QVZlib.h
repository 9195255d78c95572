#pragma once

#include "platform/Exception.h"

#include <QByteArray>

#include <cstdint>

ORRINDEL_DECLARE_EXCEPTION(EZLibError, Exception)
ORRINDEL_DECLARE_EXCEPTION(EZCompressionError, EZLibError)
ORRINDEL_DECLARE_EXCEPTION(EZDecompressionError, EZLibError)
/// Raised by DecompressBuffer when a stream holds more than the caller's `maxOutput`.
ORRINDEL_DECLARE_EXCEPTION(EZOutputLimitError, EZDecompressionError)

/// Largest output DecompressBuffer produces. No module text comes near it; a stored length or a
/// stream that claims more is damaged or hostile and must not make the program allocate gigabytes.
inline constexpr std::int64_t kMaxDecompressedSize = 128 * 1024 * 1024;

/// Level of CompressBuffer the module builders use.
inline constexpr int kModuleCompressionLevel = 3;

/// One zlib stream of `input`. `level` 0..3 selects zlib level 0 (none), 1 (fastest), zlib's
/// default, or 9 (best); the module builders use kModuleCompressionLevel. Raises EZCompressionError
/// with zlib's text.
QByteArray CompressBuffer(const void* input, std::int64_t inputSize, int level = kModuleCompressionLevel);
inline QByteArray CompressBuffer(const QByteArray& input, int level = kModuleCompressionLevel)
{
    return CompressBuffer(input.constData(), input.size(), level);
}

/// Inflates one zlib stream. `outEstimate` is the expected output size (module readers pass the
/// stored uncompressed length), 0 when unknown: the buffer then grows by the input size rounded up
/// to 256 bytes. The estimate is trusted only as far as zlib's greatest expansion of the input and
/// kMaxDecompressedSize allow. Raises EZDecompressionError with zlib's text ("buffer error" for a
/// truncated stream, "data error" for a corrupt one, "insufficient memory" past kMaxDecompressedSize).
///
/// With `maxOutput` the stream may hold at most that many bytes: inflating stops as soon as it
/// holds more (whatever the estimate), raising EZOutputLimitError, so that a small hostile stream
/// costs no more than `maxOutput` bytes of work and memory.
QByteArray DecompressBuffer(const void* input, std::int64_t inputSize, std::int64_t outEstimate = 0,
                            std::int64_t maxOutput = kMaxDecompressedSize);
inline QByteArray DecompressBuffer(const QByteArray& input, std::int64_t outEstimate = 0,
                                   std::int64_t maxOutput = kMaxDecompressedSize)
{
    return DecompressBuffer(input.constData(), input.size(), outEstimate, maxOutput);
}

/// zlib's text for a negative result code, as the wrapper's exceptions carry it.
QString ZLibErrorText(int code);

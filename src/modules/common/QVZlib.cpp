#include "modules/common/QVZlib.h"

#include <zlib.h>

#include <algorithm>

namespace {

constexpr int kLevels[4] = {0, 1, Z_DEFAULT_COMPRESSION, 9};
/// zlib's deflate never expands more than about 1032:1; a larger estimate cannot be honest.
constexpr std::int64_t kMaxInflateRatio = 1032;
/// Output room below which zlib leaves its fast decoding loop.
constexpr std::int64_t kFastLoopRoom = 258;

template <class E> [[noreturn]] void Raise(int code)
{
    throw E(ZLibErrorText(code));
}

/// zlib counts in 32-bit units; module data never reaches that, so a larger input is refused.
bool FitsZLib(std::int64_t size)
{
    return size >= 0 && size <= std::int64_t(0x7FFFFFFF);
}

/// The inflate state of the calling thread, made once and reset for each stream: a scan inflates
/// thousands of short verse texts, and making the state (and its 32 KB window) anew for each would
/// cost about as much as inflating them.
class TThreadInflater
{
public:
    TThreadInflater() = default;
    TThreadInflater(const TThreadInflater&) = delete;
    TThreadInflater& operator=(const TThreadInflater&) = delete;
    ~TThreadInflater()
    {
        if (FReady)
            inflateEnd(&FStream);
    }

    /// The state ready for a new stream; raises EZDecompressionError when zlib cannot make it.
    z_stream& Start()
    {
        if (FReady) {
            inflateReset(&FStream);
        } else {
            FStream = z_stream{};
            const int rc = inflateInit(&FStream);
            if (rc < 0)
                Raise<EZDecompressionError>(rc);
            FReady = true;
        }
        return FStream;
    }

private:
    z_stream FStream{};
    bool FReady = false;
};

thread_local TThreadInflater ThreadInflater;

} // namespace

QString ZLibErrorText(int code)
{
    switch (code) {
    case Z_ERRNO:
        return QStringLiteral("file error");
    case Z_STREAM_ERROR:
        return QStringLiteral("stream error");
    case Z_DATA_ERROR:
        return QStringLiteral("data error");
    case Z_MEM_ERROR:
        return QStringLiteral("insufficient memory");
    case Z_BUF_ERROR:
        return QStringLiteral("buffer error");
    case Z_VERSION_ERROR:
        return QStringLiteral("incompatible version");
    default:
        return QStringLiteral("zlib error %1").arg(code);
    }
}

QByteArray CompressBuffer(const void* input, std::int64_t inputSize, int level)
{
    if (level < 0 || level > 3 || !FitsZLib(inputSize) || (inputSize > 0 && !input))
        Raise<EZCompressionError>(Z_STREAM_ERROR);
    // The input plus a tenth plus 12 bytes, rounded up to whole 256-byte blocks.
    std::int64_t outSize = (inputSize + inputSize / 10 + 12 + 255) & ~std::int64_t(255);
    QByteArray out(outSize, Qt::Uninitialized);

    z_stream zs{};
    int rc = deflateInit(&zs, kLevels[level]);
    if (rc < 0)
        Raise<EZCompressionError>(rc);
    zs.next_in = static_cast<Bytef*>(const_cast<void*>(input));
    zs.avail_in = uInt(inputSize);
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(outSize);
    rc = deflate(&zs, Z_FINISH);
    while (rc == Z_OK || rc == Z_BUF_ERROR) {
        if (rc == Z_BUF_ERROR && zs.avail_out > 0)
            break; // no progress possible: an internal error, reported below
        outSize += 256;
        out.resize(outSize);
        zs.next_out = reinterpret_cast<Bytef*>(out.data()) + zs.total_out;
        zs.avail_out = 256;
        rc = deflate(&zs, Z_FINISH);
    }
    const std::int64_t produced = std::int64_t(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        Raise<EZCompressionError>(rc < 0 ? rc : Z_STREAM_ERROR);
    out.truncate(produced);
    return out;
}

QByteArray DecompressBuffer(const void* input, std::int64_t inputSize, std::int64_t outEstimate,
                            std::int64_t maxOutput)
{
    if (!FitsZLib(inputSize) || (inputSize > 0 && !input))
        Raise<EZDecompressionError>(Z_STREAM_ERROR);
    // Past kMaxDecompressedSize the stream fails as before ("insufficient memory"); a caller's
    // smaller limit fails with EZOutputLimitError. The buffer grows to at most one byte past the
    // limit, the byte that shows that the stream goes on; a caller's estimate may start it a little
    // larger (zlib's fast loop wants 258 bytes of room).
    const bool callerLimit = maxOutput < kMaxDecompressedSize;
    const std::int64_t limit = std::clamp<std::int64_t>(maxOutput, 0, kMaxDecompressedSize);
    const std::int64_t room = callerLimit ? limit + 1 : limit;
    const std::int64_t step = std::max<std::int64_t>((inputSize + 255) & ~std::int64_t(255), 256);
    std::int64_t outSize = outEstimate > 0 ? outEstimate : step;
    outSize =
        std::min({outSize, inputSize * kMaxInflateRatio + step, callerLimit ? room + kFastLoopRoom : room});
    // zlib needs some room to make progress, even for a stream that holds nothing.
    outSize = std::max<std::int64_t>(outSize, 1);
    QByteArray out(outSize, Qt::Uninitialized);

    z_stream& zs = ThreadInflater.Start();
    zs.next_in = static_cast<Bytef*>(const_cast<void*>(input));
    zs.avail_in = uInt(inputSize);
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(outSize);
    int rc = inflate(&zs, Z_NO_FLUSH);
    while (rc == Z_OK && std::int64_t(zs.total_out) <= limit) {
        // The stream goes on. With the buffer full, grow by one step, continuing after what was
        // produced so far; otherwise the input ran out and the next call says so.
        if (zs.avail_out == 0) {
            if (outSize >= room) {
                rc = Z_MEM_ERROR;
                break;
            }
            const std::int64_t grow = std::min(step, room - outSize);
            outSize += grow;
            out.resize(outSize);
            zs.next_out = reinterpret_cast<Bytef*>(out.data()) + zs.total_out;
            zs.avail_out = uInt(grow);
        }
        rc = inflate(&zs, Z_NO_FLUSH);
    }
    const std::int64_t produced = std::int64_t(zs.total_out);
    if (callerLimit && produced > limit)
        throw EZOutputLimitError(QStringLiteral("the stream holds more than %1 bytes").arg(limit));
    if (rc != Z_STREAM_END)
        Raise<EZDecompressionError>(rc == Z_NEED_DICT ? Z_DATA_ERROR : (rc < 0 ? rc : Z_STREAM_ERROR));
    out.truncate(produced);
    return out;
}

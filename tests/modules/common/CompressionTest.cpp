/*
 * Checks that CompressBuffer and DecompressBuffer undo each other for compressible, random and
 * empty input, whatever size estimate the caller passes. Streams that are damaged, too large or
 * over a caller's limit must raise an exception with a known text. Those cases run through
 * DecompressionMessage, which turns the exception into a string, so one comparison checks both its
 * kind and its wording.
 */
#include "fixtures/ZlibBomb.h"
#include "modules/common/QVZlib.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Each round adds 56 bytes, a 55-character sentence and one digit, so 100 rounds give 5,600 highly
// compressible bytes.
QByteArray SampleText(int repeat)
{
    QByteArray text;
    for (int i = 0; i < repeat; ++i)
        text += "In the beginning God created the heaven and the earth. " + QByteArray::number(i % 7);
    return text;
}

template <class F>
QString DecompressionMessage(F&& f)
{
    try {
        f();
    } catch (const EZOutputLimitError& e) {
        // The prefix tells a caller's limit apart from the other decompression errors, whose texts
        // come back unchanged.
        return QStringLiteral("limit: ") + e.Message();
    } catch (const EZDecompressionError& e) {
        return e.Message();
    }
    // Matches no expected text, so a call that wrongly succeeds fails the comparison.
    return QStringLiteral("<no exception>");
}

TEST(Compression, RoundTripsAtEveryLevel)
{
    QByteArray random(3000, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator rng(1);
    for (char& c : random)
        c = char(rng.bounded(256));
    // Random bytes hardly shrink, which covers streams about as long as their input.
    for (const QByteArray& input : {SampleText(50), random, QByteArray("x")}) {
        for (int level = 0; level <= 3; ++level) {
            const QByteArray packed = CompressBuffer(input, level);
            EXPECT_EQ(DecompressBuffer(packed, input.size()), input) << "level " << level;
        }
    }
    // Levels 0 to 3 are accepted; 4 is the first one refused.
    EXPECT_THROW(CompressBuffer(QByteArray("x"), 4), EZCompressionError);
}

TEST(Compression, EmptyInputGivesAValidStream)
{
    const QByteArray packed = CompressBuffer(QByteArray());
    EXPECT_FALSE(packed.isEmpty());
    EXPECT_TRUE(DecompressBuffer(packed, 0).isEmpty());
}

TEST(Compression, OutputGrowsFromAnyEstimate)
{
    // Repetitive text expands far beyond its compressed size: with no estimate (or a bad one) the
    // buffer must grow in steps until the stream ends.
    const QByteArray input = SampleText(2000);
    const QByteArray packed = CompressBuffer(input);
    // The 112,000 input bytes must pack into less than 11,200, or the small estimates would hardly
    // make the buffer grow.
    ASSERT_GT(input.size(), packed.size() * 10);
    const std::int64_t size = input.size();
    // size - 1 runs out at the very last byte, size * 3 must not leave surplus bytes in the
    // result, and 4,000,000,000 does not fit a signed 32-bit int.
    for (std::int64_t estimate : {std::int64_t(0), std::int64_t(1), size - 1, size, size * 3, std::int64_t(4000000000)})
        EXPECT_EQ(DecompressBuffer(packed, estimate), input) << estimate;
}

TEST(Compression, DamagedStreamsRaiseZlibTexts)
{
    const QByteArray packed = CompressBuffer(SampleText(100));
    EXPECT_EQ(DecompressionMessage([&] { DecompressBuffer(packed.left(packed.size() / 2), 0); }),
              QStringLiteral("buffer error"));
    QByteArray corrupt = packed;
    corrupt[0] = 0x00; // not a zlib header
    EXPECT_EQ(DecompressionMessage([&] { DecompressBuffer(corrupt, 100); }), QStringLiteral("data error"));
    // No input at all is reported like a stream that breaks off, not like a corrupt one.
    EXPECT_EQ(DecompressionMessage([&] { DecompressBuffer(QByteArray(), 100); }), QStringLiteral("buffer error"));
}

TEST(Compression, OutputIsCappedAgainstDecompressionBombs)
{
    // One byte more than the cap is the smallest output that must be refused.
    const QByteArray bomb = CompressBuffer(QByteArray(kMaxDecompressedSize + 1, '\0'), 1);
    EXPECT_EQ(DecompressionMessage([&] { DecompressBuffer(bomb, 0); }), QStringLiteral("insufficient memory"));
    // An estimate above the cap does not raise the cap.
    EXPECT_EQ(DecompressionMessage([&] { DecompressBuffer(bomb, kMaxDecompressedSize * 4); }),
              QStringLiteral("insufficient memory"));
}

TEST(Compression, ACallersLimitStopsInflatingRightAfterIt)
{
    // The bomb fixture is a sound stream (checked whole on a small one): only the limit stops it.
    EXPECT_EQ(DecompressBuffer(ZlibBomb::Stream(3), 0), QByteArray(ZlibBomb::InflatedSize(3), '\0'));
    const QByteArray bomb = ZlibBomb::Stream(64);
    ASSERT_LT(bomb.size(), 70000);

    const QByteArray text = SampleText(100);
    const QByteArray packed = CompressBuffer(text);
    const std::int64_t size = text.size();
    struct Case
    {
        const char* Name;
        QByteArray Stream;
        // Only a hint for the buffer, whereas Limit is binding: 5,600 bytes of text with a limit
        // of 5,599 fail even though the estimate is exact.
        std::int64_t Estimate;
        std::int64_t Limit;
        QString Expected; ///< the message, or empty when the stream inflates to `text`
    };
    const Case cases[] = {
        {"bomb, no estimate", bomb, 0, 1000, QStringLiteral("limit: the stream holds more than 1000 bytes")},
        // A stored length that matches the bomb does not let it through a smaller limit.
        {"bomb, honest estimate", bomb, ZlibBomb::InflatedSize(64), 1000,
         QStringLiteral("limit: the stream holds more than 1000 bytes")},
        {"text at its limit", packed, size, size, QString()},
        {"text with room to spare", packed, 0, size * 2, QString()},
        {"text one byte over", packed, size, size - 1,
         QStringLiteral("limit: the stream holds more than %1 bytes").arg(size - 1)},
        // A truncated stream stays truncated: the limit is not what stops it.
        {"truncated text", packed.left(packed.size() / 2), size, size, QStringLiteral("buffer error")},
        {"empty text, limit 0", CompressBuffer(QByteArray()), 0, 0, QString()},
    };
    for (const Case& c : cases) {
        // Two kinds of stream are expected to succeed: `packed`, which gives `text`, and the
        // packed empty input, which gives nothing.
        if (c.Expected.isEmpty())
            EXPECT_EQ(DecompressBuffer(c.Stream, c.Estimate, c.Limit),
                      c.Stream == packed ? text : QByteArray())
                << c.Name;
        else
            EXPECT_EQ(
                DecompressionMessage([&] { DecompressBuffer(c.Stream, c.Estimate, c.Limit); }).toStdString(),
                c.Expected.toStdString())
                << c.Name;
    }
}

} // namespace

#include "platform/ReadOnlyFileMapping.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>

#include <sys/stat.h>

namespace {

#pragma pack(push, 1)
struct TRecord
{
    std::uint32_t A;
    std::uint16_t B;
};
#pragma pack(pop)

TEST(ByteView, ReadsInsideAndAnswersOutOfRangeOutside)
{
    const std::uint8_t bytes[] = {1, 0, 0, 0, 2, 0, 0xFF};
    const TByteView view(bytes, sizeof bytes);

    const auto record = view.Read<TRecord>(0);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->A, 1u);
    EXPECT_EQ(record->B, 2u);
    EXPECT_EQ(view.Read<std::uint8_t>(6), 0xFF);

    EXPECT_FALSE(view.Read<TRecord>(2)) << "record straddling the end";
    EXPECT_FALSE(view.Read<std::uint8_t>(7));
    EXPECT_FALSE(view.Range(std::numeric_limits<std::uint64_t>::max(), 2)) << "offset + length overflows";
    EXPECT_FALSE(view.Range(1, std::numeric_limits<std::uint64_t>::max()));
    EXPECT_EQ(view.ArrayAt<std::uint16_t>(1, std::numeric_limits<std::uint64_t>::max() / 2), nullptr);
    ASSERT_TRUE(view.Range(7, 0)) << "an empty range at the end is inside";
    EXPECT_EQ(view.Range(3, 4)->Read<std::uint16_t>(1), 2);
    EXPECT_EQ(view.ArrayAt<std::uint16_t>(1, 3), bytes + 1);
}

TEST(ReadOnlyFileMapping, MapsFilesAndReportsFailures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hello");
    f.close();

    TReadOnlyFileMapping mapping;
    ASSERT_EQ(mapping.Open(path, false), TReadOnlyFileMapping::TFailure::None);
    EXPECT_EQ(mapping.Size(), 5u);
    EXPECT_EQ(std::memcmp(mapping.Data(), "hello", 5), 0);
    EXPECT_TRUE(mapping.ModifyTimeUnix());

    TReadOnlyFileMapping second;
    EXPECT_EQ(second.Open(path, false), TReadOnlyFileMapping::TFailure::None) << "readers share the file";
    EXPECT_EQ(second.Open(path, true), TReadOnlyFileMapping::TFailure::Open) << "exclusive while shared";

    TReadOnlyFileMapping missing;
    EXPECT_EQ(missing.Open(dir.filePath(QStringLiteral("none")), false), TReadOnlyFileMapping::TFailure::Open);
    EXPECT_EQ(missing.ErrorCode(), ENOENT);
    EXPECT_EQ(missing.Open(dir.path(), false), TReadOnlyFileMapping::TFailure::Open) << "a folder";
    // Its open waited for a writer for good.
    const QString fifo = dir.filePath(QStringLiteral("pipe.bin"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(missing.Open(fifo, false), TReadOnlyFileMapping::TFailure::Open) << "a named pipe";
    EXPECT_EQ(missing.ErrorText(), QStringLiteral("not a regular file"));
}

} // namespace

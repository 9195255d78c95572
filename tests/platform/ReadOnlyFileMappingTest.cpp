#include "platform/ReadOnlyFileMapping.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    EXPECT_EQ(missing.Open(dir.filePath(QStringLiteral("none")), false),
              TReadOnlyFileMapping::TFailure::Open);
    EXPECT_EQ(missing.ErrorCode(), ENOENT);
    EXPECT_EQ(missing.Open(dir.path(), false), TReadOnlyFileMapping::TFailure::Open) << "a folder";
    // Its open waited for a writer for good.
    const QString fifo = dir.filePath(QStringLiteral("pipe.bin"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(missing.Open(fifo, false), TReadOnlyFileMapping::TFailure::Open) << "a named pipe";
    EXPECT_EQ(missing.ErrorText(), QStringLiteral("not a regular file"));
}

/// Writes `size` bytes of 'x' to `path`.
void WriteFile(const QString& path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(QByteArray(size, 'x')), size);
}

void CutTo(const QString& path, off_t size)
{
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), size), 0) << strerror(errno);
}

// Another program cut a mapped file short (a truncate, or a smaller file copied over it): a read
// past the new end raised a bus error that ended the process. It reads zeros, on whichever thread
// reads, and the mapping it hit (that one alone) says it was cut short.
TEST(ReadOnlyFileMapping, AFileCutShortUnderTheMappingReadsAsZeros)
{
    QTemporaryDir dir;
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    const QString path = dir.filePath(QStringLiteral("module.bin"));
    const QString other = dir.filePath(QStringLiteral("other.bin"));
    WriteFile(path, 4 * page);
    WriteFile(other, 4 * page);
    // More mappings than the handler keeps in its first block of entries, the one read last among them.
    std::vector<std::unique_ptr<TReadOnlyFileMapping>> mappings;
    for (int i = 0; i < 70; ++i) {
        mappings.push_back(std::make_unique<TReadOnlyFileMapping>());
        ASSERT_EQ(mappings.back()->Open(path, false), TReadOnlyFileMapping::TFailure::None);
    }
    TReadOnlyFileMapping untouched;
    ASSERT_EQ(untouched.Open(other, false), TReadOnlyFileMapping::TFailure::None);
    const TReadOnlyFileMapping& mapping = *mappings.back();
    EXPECT_FALSE(mapping.CutShort());
    EXPECT_FALSE(mapping.Changed());

    CutTo(path, page + 10);
    EXPECT_FALSE(mapping.CutShort()) << "nothing past the end read yet";
    EXPECT_TRUE(mapping.Changed()) << "the size the system reports";
    EXPECT_EQ(mapping.Data()[page + 9], 'x') << "inside the new end";
    EXPECT_EQ(mapping.Data()[3 * page + 5], 0) << "past the new end";
    EXPECT_TRUE(mapping.CutShort());
    EXPECT_EQ(mapping.Data()[2 * page], 0);
    EXPECT_EQ(mapping.Data()[page], 'x') << "the pages inside the file stay the file's";
    for (std::size_t i = 0; i + 1 < mappings.size(); ++i)
        EXPECT_FALSE(mappings[i]->CutShort()) << "mapping " << i << " read nothing past the end";
    EXPECT_FALSE(untouched.CutShort());
    EXPECT_FALSE(untouched.Changed());

    // On another thread, as the library search reads modules.
    CutTo(other, 0);
    int read = -1;
    std::thread([&] { read = untouched.Data()[2 * page]; }).join();
    EXPECT_EQ(read, 0);
    EXPECT_TRUE(untouched.CutShort());

    // A mapping closed and another opened in its entry start afresh.
    mappings.back()->Close();
    EXPECT_FALSE(mappings.back()->CutShort());
    WriteFile(path, 2 * page);
    ASSERT_EQ(mappings.back()->Open(path, false), TReadOnlyFileMapping::TFailure::None);
    EXPECT_FALSE(mappings.back()->CutShort());
    EXPECT_EQ(mappings.back()->Data()[2 * page - 1], 'x');
}

// A cut whose new end lies inside a page raises no bus error for that page: it stays mapped and its
// bytes past the new end read as zeros, which readers took for the file's. Inside the mapping's last
// page, a read that reaches past the new end is told by the file's size, and marks the mapping cut short
// for every later read; reads inside the new end stand, below the last page without asking the system.
// A cut inside an earlier page (a file cut by a few thousand bytes) took the last page with it: a read
// of the zeros in the page of the new end is told as well, as is every read after it.
TEST(ReadOnlyFileMapping, AReadOfZerosPastACutInsideAPageIsTold)
{
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    const struct
    {
        const char* Name;
        qint64 Size;
        qint64 Cut;
    } cases[] = {
        {"cut by 60", 2 * page + 1000, 60},
        {"cut by 600", 2 * page + 1000, 600},
        {"a full last page cut by 600", 3 * page, 600},
        {"a file of less than a page", 700, 60},
        {"cut by 5,000", 3 * page + 1000, 5000},
        {"cut by 9,000", 4 * page + 1000, 9000},
        {"cut by 20,000", 8 * page + 1000, 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("module.bin"));
        WriteFile(path, c.Size);
        TReadOnlyFileMapping mapping;
        ASSERT_EQ(mapping.Open(path, false), TReadOnlyFileMapping::TFailure::None);
        const std::uint8_t* data = mapping.Data();
        const qint64 lastPage = (c.Size - 1) / page * page;
        const qint64 end = c.Size - c.Cut;
        ASSERT_NE(end % page, 0) << "the new end lies inside a page";
        EXPECT_TRUE(mapping.Intact(data + c.Size - 8, 8)) << "the whole file";

        CutTo(path, end);
        const qint64 pageEnd = std::min((end / page + 1) * page, c.Size);
        EXPECT_EQ(data[pageEnd - 1], 0) << "past the new end in its page: zeros, no bus error";
        EXPECT_FALSE(mapping.CutShort()) << "and no mark";
        if (end > lastPage) {
            EXPECT_TRUE(mapping.Intact(data, std::size_t(lastPage))) << "below the last page";
            EXPECT_TRUE(mapping.Intact(data + end - 8, 8)) << "up to the new end";
            EXPECT_FALSE(mapping.CutShort());
            EXPECT_FALSE(mapping.Intact(data + end - 4, 8)) << "across the new end";
        } else {
            EXPECT_FALSE(mapping.Intact(data + pageEnd - 8, 8)) << "the zeros past the new end in its page";
        }
        EXPECT_TRUE(mapping.CutShort());
        EXPECT_FALSE(mapping.Intact(data, 1)) << "any read after one past the end";
    }

    // A file that grew since it was mapped holds every byte the mapping reads.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("growing.bin"));
    WriteFile(path, page + 100);
    TReadOnlyFileMapping mapping;
    ASSERT_EQ(mapping.Open(path, false), TReadOnlyFileMapping::TFailure::None);
    QFile more(path);
    ASSERT_TRUE(more.open(QIODevice::Append));
    ASSERT_EQ(more.write(QByteArray(50, 'y')), 50);
    more.close();
    EXPECT_TRUE(mapping.Intact(mapping.Data() + page, 100));
    EXPECT_FALSE(mapping.CutShort());
}

/// The end of a process by a bus error: the signal itself, or (under the address sanitizer, whose
/// handler we pass it on to) the sanitizer's report and abort.
bool EndedByBusError(int status)
{
    return WIFSIGNALED(status) && (WTERMSIG(status) == SIGBUS || WTERMSIG(status) == SIGABRT);
}

// Bus errors outside our mappings are not ours to hide: the process ends as it would have.
TEST(ReadOnlyFileMappingDeathTest, OtherBusErrorsStillEndTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    const QString path = dir.filePath(QStringLiteral("foreign.bin"));
    WriteFile(path, 2 * page);
    TReadOnlyFileMapping ours; // puts the handler in place
    ASSERT_EQ(ours.Open(path, false), TReadOnlyFileMapping::TFailure::None);
    EXPECT_EXIT(
        {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            auto* foreign = static_cast<volatile const char*>(
                ::mmap(nullptr, std::size_t(2 * page), PROT_READ, MAP_SHARED, fd, 0));
            CutTo(path, 0);
            (void)foreign[page];
        },
        EndedByBusError, "");
}

} // namespace

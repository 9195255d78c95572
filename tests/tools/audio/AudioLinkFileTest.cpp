// The link file "audiolinks": written and read back, and read when damaged. Damaged files are
// made byte by byte from the layout (20-byte header, zlib stream of UTF-16LE records).
#include "tools/audio/AudioLinkFile.h"
#include "modules/common/QVZlib.h"
#include "support/ExceptionMessage.h"
#include "tools/audio/AudioTestSupport.h"
#include "tools/audio/QVChapterAudioData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <optional>

namespace {

using enum TQVVerseAudioOffsetType;

const TChapterFiles kFiles = {
    {1, QStringLiteral("/music/Bible/01 Genesis 01.mp3")},
    {31, QStringLiteral("/music/Bible/01 Genesis 02.mp3")},
    {29000, QStringLiteral("/music/Bible/\u00c9xode <a>,1.mp3")},
};

QByteArray Utf16Records(const QString& text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<char16_t>(text[i].unicode(), bytes.data() + 2 * i);
    return bytes;
}

/// A link file from its parts; sizes not given are the true ones.
QByteArray LinkFile(std::uint32_t timingType, const QByteArray& stream,
                    std::optional<std::uint32_t> compressedSize, std::uint32_t uncompressedSize,
                    std::uint32_t headerSize = 20, std::uint32_t mark = 610)
{
    QByteArray bytes(20, Qt::Uninitialized);
    auto* raw = reinterpret_cast<uchar*>(bytes.data());
    qToLittleEndian<std::uint32_t>(headerSize, raw);
    qToLittleEndian<std::uint32_t>(mark, raw + 4);
    qToLittleEndian<std::uint32_t>(timingType, raw + 8);
    qToLittleEndian<std::uint32_t>(compressedSize.value_or(std::uint32_t(stream.size())), raw + 12);
    qToLittleEndian<std::uint32_t>(uncompressedSize, raw + 16);
    return bytes + stream;
}

class AudioLinkFile : public ::testing::Test
{
protected:
    QString Path(const QString& name = QStringLiteral("audiolinks")) const
    {
        return QDir(Dir.path()).filePath(name);
    }
    QString Write(const QByteArray& bytes) const
    {
        QFile file(Path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path();
    }
    QTemporaryDir Dir;
    const TVerseTimingTables Tables = AudioTest::SmallTables();
};

TEST_F(AudioLinkFile, RoundTripKeepsMapAndTimingType)
{
    for (const TQVVerseAudioOffsetType type : {aotNone, aotAMG, aotOLB_AB}) {
        ASSERT_TRUE(SaveAudioLinkData(kFiles, type, Path()));
        TChapterFiles files = {{7, QStringLiteral("stale")}};
        TQVVerseAudioOffsetType read = aotNone;
        ASSERT_TRUE(LoadAudioLinkData(Path(), files, read, Tables));
        EXPECT_EQ(files, kFiles);
        EXPECT_EQ(read, type);
    }
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("audiolinks")})
        << "the save leaves no temporary file behind";
}

TEST_F(AudioLinkFile, WritesTheDocumentedLayout)
{
    ASSERT_TRUE(
        SaveAudioLinkData({{1, QStringLiteral("a.mp3")}, {31, QStringLiteral("b")}}, aotOLB_AB, Path()));
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 20);
    const auto* raw = reinterpret_cast<const uchar*>(bytes.constData());
    const QString text = QStringLiteral("<1,\"a.mp3\"><31,\"b\">");
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(raw), 20u);
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(raw + 4), 610u);
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(raw + 8), 2u);
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(raw + 12), std::uint32_t(bytes.size() - 20));
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(raw + 16), std::uint32_t(text.size() * 2));
    EXPECT_EQ(DecompressBuffer(bytes.mid(20)), Utf16Records(text));
}

// The program's own tables have no timing data: a file that names a set loads without timing.
TEST_F(AudioLinkFile, TimingTypeWithoutDataOrUnknownLoadsAsNone)
{
    ASSERT_TRUE(SaveAudioLinkData(kFiles, aotAMG, Path()));
    TChapterFiles files;
    TQVVerseAudioOffsetType read = aotOLB_AB;
    ASSERT_TRUE(LoadAudioLinkData(Path(), files, read));
    EXPECT_EQ(read, aotNone);
    EXPECT_EQ(files, kFiles);

    const QByteArray text = Utf16Records(QStringLiteral("<1,\"x\">"));
    for (const std::uint32_t stored : {3u, 255u, 0x101u, 0xFFFFFFFFu}) {
        Write(LinkFile(stored, CompressBuffer(text, 3), std::nullopt, std::uint32_t(text.size())));
        read = aotAMG;
        ASSERT_TRUE(LoadAudioLinkData(Path(), files, read, Tables)) << stored;
        EXPECT_EQ(read, aotNone) << stored;
    }
}

TEST_F(AudioLinkFile, RecordsAreFoundBetweenJunk)
{
    const QByteArray text =
        Utf16Records(QStringLiteral("junk<5,\"a\">< 6,\"b\"><7,\"\"><8,\"c\"d\"><9,\"e\">tail<10"));
    Write(LinkFile(0, CompressBuffer(text, 3), std::nullopt, std::uint32_t(text.size())));
    TChapterFiles files;
    TQVVerseAudioOffsetType read = aotNone;
    ASSERT_TRUE(LoadAudioLinkData(Path(), files, read, Tables));
    const TChapterFiles expected = {{5, QStringLiteral("a")}, {9, QStringLiteral("e")}};
    EXPECT_EQ(files, expected);
}

struct DamageCase
{
    const char* Name;
    QByteArray Bytes;
    /// Empty: the file loads nothing and returns false; else the start of the error raised.
    const char* Error;
};

// Every damaged file is also named on standard error: at the start, which reads the file, no box shows
// its error, and a file that is no link file at all (junk, or 200 MB of it) was left without a word.
TEST_F(AudioLinkFile, DamagedFilesLoadNothingOrRaise)
{
    const QByteArray text = Utf16Records(QStringLiteral("<1,\"a.mp3\">"));
    const std::uint32_t size = std::uint32_t(text.size());
    const QByteArray stream = CompressBuffer(text, 3);
    QByteArray corrupt = stream;
    corrupt[4] = char(corrupt[4] ^ 0x55);
    const QByteArray bigger = Utf16Records(QStringLiteral("<1,\"a.mp3\"><2,\"b.mp3\">"));
    // A small stream that inflates past the cap: a hostile file must cost no more than the cap.
    const QByteArray bomb = CompressBuffer(QByteArray(17 * 1024 * 1024, 'x'), 3);

    const DamageCase cases[] = {
        {"Empty", QByteArray(), "The audio link file"},
        {"HeaderCut", LinkFile(0, stream, std::nullopt, size).left(12), "The audio link file"},
        {"HeaderSizeWrong", LinkFile(0, stream, std::nullopt, size, 24), nullptr},
        {"MarkWrong", LinkFile(0, stream, std::nullopt, size, 20, 611), nullptr},
        {"EmptyBody", LinkFile(0, QByteArray(), std::nullopt, 0), nullptr},
        {"CompressedSizePastEnd", LinkFile(0, stream, std::uint32_t(stream.size() + 1), size),
         "The audio link file"},
        {"CompressedSizeHuge", LinkFile(0, stream, 0xFFFFFFFFu, size), "The audio link file"},
        {"UncompressedSizeHuge", LinkFile(0, bomb, std::nullopt, 0xFFFFFFF0u), "The audio link file"},
        {"UncompressedSizeOdd", LinkFile(0, stream, std::nullopt, size - 1), "The audio link file"},
        {"StreamLongerThanSaid", LinkFile(0, CompressBuffer(bigger, 3), std::nullopt, size), "more data"},
        {"StreamShorterThanSaid", LinkFile(0, stream, std::nullopt, size + 2), "less data"},
        {"StreamCut", LinkFile(0, stream.left(stream.size() - 6), std::nullopt, size), "buffer error"},
        {"StreamCorrupt", LinkFile(0, corrupt, std::nullopt, size), "data error"},
        {"NoZlibAtAll", LinkFile(0, QByteArray("not zlib"), std::nullopt, size), "data error"},
        {"BombWithinCap", LinkFile(0, bomb, std::nullopt, 16 * 1024 * 1024), "more data"},
        {"Junk", QByteArray("These are not the audio links you are looking for.\n"), nullptr},
        // Sparse files of 200 MB, made below: zeros, and a true header over them.
        {"TwoHundredMBOfZeros", QByteArray(), "larger than any link file"},
        {"TwoHundredMBBehindAHeader", LinkFile(0, QByteArray(), 200 * 1024 * 1024 - 20, size),
         "larger than any link file"},
    };
    for (const DamageCase& c : cases) {
        Write(c.Bytes);
        if (QByteArray(c.Name).startsWith("TwoHundredMB"))
            ASSERT_EQ(::truncate(QFile::encodeName(Path()).constData(), 200 * 1024 * 1024), 0);
        TChapterFiles files = {{7, QStringLiteral("kept")}};
        TQVVerseAudioOffsetType read = aotAMG;
        ::testing::internal::CaptureStderr();
        if (c.Error == nullptr) {
            EXPECT_FALSE(LoadAudioLinkData(Path(), files, read, Tables)) << c.Name;
        } else {
            try {
                LoadAudioLinkData(Path(), files, read, Tables);
                ADD_FAILURE() << c.Name << ": no error raised";
            } catch (const Exception& e) {
                EXPECT_TRUE(e.Message().contains(QLatin1String(c.Error)))
                    << c.Name << ": " << e.Message().toStdString();
            }
        }
        const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_TRUE(
            err.contains(QStringLiteral("Orrindel: the audio link file %1 is not read: ").arg(Path())))
            << c.Name << ": " << err.toStdString();
        EXPECT_EQ(files, (TChapterFiles{{7, QStringLiteral("kept")}})) << c.Name;
        EXPECT_EQ(read, aotAMG) << c.Name;
    }
}

TEST_F(AudioLinkFile, MissingFileLoadsNothing)
{
    TChapterFiles files = {{7, QStringLiteral("kept")}};
    TQVVerseAudioOffsetType read = aotAMG;
    EXPECT_FALSE(LoadAudioLinkData(Path(QStringLiteral("absent")), files, read, Tables));
    EXPECT_EQ(files.size(), 1u);
    const TQVChapterAudioData data(Path(QStringLiteral("absent")), Tables);
    EXPECT_TRUE(data.ChapterFiles().empty());
    EXPECT_FALSE(data.HasVerseTiming());
}

// A link file that is a named pipe hung the start in its open (waiting for a writer), and a device
// never ends: what is no regular file is refused at once with its kind named, in the error and on
// standard error (the start shows no error box).
TEST_F(AudioLinkFile, WhatIsNoRegularFileIsRefusedWithItsKind)
{
    const QString fifo = Path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const std::pair<QString, const char*> cases[] = {
        {fifo, "a named pipe (FIFO)"},
        {QStringLiteral("/dev/zero"), "a character device"},
        {Path(QString()), "a directory"},
    };
    for (const auto& [file, kind] : cases) {
        TChapterFiles files = {{7, QStringLiteral("kept")}};
        TQVVerseAudioOffsetType read = aotAMG;
        ::testing::internal::CaptureStderr();
        try {
            LoadAudioLinkData(file, files, read, Tables);
            ADD_FAILURE() << kind << ": no error raised";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Cannot open file \"%1\". It is %2, not a file of audio links.")
                          .arg(file, QLatin1String(kind)));
        }
        const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_TRUE(
            err.contains(QStringLiteral("Orrindel: the audio link file %1 is not read: it is %2, not a file")
                             .arg(file, QLatin1String(kind))))
            << err.toStdString();
        EXPECT_EQ(files.size(), 1u);
    }
}

TEST_F(AudioLinkFile, FailedSaveKeepsTheOldFile)
{
    ASSERT_TRUE(SaveAudioLinkData(kFiles, aotAMG, Path()));
    // The file name taken by a folder, and a folder that does not exist: nothing can be written.
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("taken")));
    // Both failures are raised with the system's words and the place, never reported as a success.
    for (const QString& name : {QStringLiteral("taken"), QStringLiteral("missing/audiolinks")}) {
        const QString message = MessageOf([&] { SaveAudioLinkData(kFiles, aotAMG, Path(name)); });
        EXPECT_TRUE(message.contains(Path(name.section(QLatin1Char('/'), 0, 0)))) << message.toStdString();
    }

    // A save that replaces the file leaves either file whole, and here the new one, with nothing
    // beside it.
    const QStringList before = QDir(Dir.path()).entryList(QDir::Files);
    ASSERT_TRUE(SaveAudioLinkData({{1, QStringLiteral("new.mp3")}}, aotNone, Path()));
    TChapterFiles files;
    TQVVerseAudioOffsetType read = aotAMG;
    ASSERT_TRUE(LoadAudioLinkData(Path(), files, read, Tables));
    EXPECT_EQ(files, (TChapterFiles{{1, QStringLiteral("new.mp3")}}));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), before);
}

} // namespace

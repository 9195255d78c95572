// The hand-over frame a second instance sends, the runtime folder of lock and socket, the
// required-files check and the main caption check.
#include "mainwindow/state/SingleInstance.h"

#include "fixtures/ResourceFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using ResourceFixture::WriteFileBytes;

// Lowest byte first, whatever the byte order of the machine: 1611 is 0x064B and becomes 4B 06 00
// 00.
QByteArray LE32(std::uint32_t Value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((Value >> (8 * i)) & 0xFF);
    return bytes;
}

// Builds a frame by hand, independently of EncodeHandOverFrame, so the encoder and the reader are
// each checked against the format and not just against each other. Count is written as given and
// need not match the size of Data; the decoding cases use this for short and false frames.
QByteArray Frame(std::uint32_t Tag, std::uint32_t Count, const QByteArray& Data)
{
    return LE32(Tag) + LE32(Count) + Data;
}

std::uint32_t ReadLE32(const QByteArray& Bytes, int Offset)
{
    std::uint32_t value = 0;
    // The step through uint8_t matters where char is signed: a byte FF would otherwise widen to
    // FFFFFFFF and set all higher bits of the value.
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(std::uint8_t(Bytes[Offset + i])) << (8 * i);
    return value;
}

/// Feeds `Bytes` to a fresh reader in pieces of `Piece` bytes (0: all at once).
THandOverReader ReadInPieces(const QByteArray& Bytes, int Piece)
{
    THandOverReader reader;
    if (Piece == 0) {
        reader.Append(Bytes);
        return reader;
    }
    // The last piece may be shorter, since mid() stops at the end of the bytes. Empty input
    // appends nothing.
    for (qsizetype at = 0; at < Bytes.size(); at += Piece)
        reader.Append(Bytes.mid(at, Piece));
    return reader;
}

// --- Encoding ---------------------------------------------------------------------------------

struct EncodeCase
{
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores, and
    // must differ from the other names in its suite.
    const char* Name;
    QString Argument;
};

class HandOverEncoding : public ::testing::TestWithParam<EncodeCase>
{
};

TEST_P(HandOverEncoding, CarriesTheCodeUnitsAndOneNul)
{
    const QString& argument = GetParam().Argument;
    const QByteArray frame = EncodeHandOverFrame(argument);
    const qsizetype n = argument.size();
    // Two bytes for each code unit and two for the NUL: one unit makes 4 bytes of data after the
    // header. An ASSERT, because the loop below indexes the frame by this size.
    ASSERT_EQ(frame.size(), kHandOverHeaderSize + 2 * n + 2);
    EXPECT_EQ(ReadLE32(frame, 0), 1611u);
    // The count covers the data with its NUL but not the header.
    EXPECT_EQ(ReadLE32(frame, 4), std::uint32_t(2 * n + 2));
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = argument[i].unicode();
        // Code units go out low byte first: U+05D0 is sent as D0 05.
        EXPECT_EQ(std::uint8_t(frame[kHandOverHeaderSize + 2 * i]), unit & 0xFF) << i;
        EXPECT_EQ(std::uint8_t(frame[kHandOverHeaderSize + 2 * i + 1]), unit >> 8) << i;
    }
    EXPECT_EQ(frame.right(2), QByteArray(2, '\0'));
    // What the running instance reads back is the argument itself.
    EXPECT_EQ(ReadInPieces(frame, 0).Text(), argument);
}

// The empty argument still carries its NUL, so its count is 2. That sets it apart from a start
// without any argument, whose count is 0.
INSTANTIATE_TEST_SUITE_P(
    Arguments, HandOverEncoding,
    ::testing::Values(EncodeCase{"Empty", QString()},
                      EncodeCase{"Link", QStringLiteral("orrindel://bible/John 3:16")},
                      // A high byte above zero and a surrogate pair (two code units) are sent as such.
                      EncodeCase{"BeyondLatin1", QStringLiteral("orrindel://tvg/\u05D0\u03B1 ") +
                                                     QString::fromUcs4(U"\U0001D504")}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(HandOverEncoding, WithoutArgumentCarriesNoData)
{
    // No argument means the header alone, without even a NUL.
    EXPECT_EQ(EncodeHandOverFrame(std::nullopt), Frame(1611, 0, {}));
}

TEST(HandOverEncoding, TooLongArgumentOnlyRaisesTheWindow)
{
    // 32767 code units and the NUL fill 64 KiB exactly; one more would be refused by the receiver.
    const QString fits(int(kMaxHandOverDataSize / 2 - 1), QLatin1Char('x'));
    // 32767 units take 65534 bytes and the NUL two more, which makes 65536.
    EXPECT_EQ(ReadLE32(EncodeHandOverFrame(fits), 4), kMaxHandOverDataSize);
    // One unit more and the argument is dropped whole, not cut: the frame equals the one sent
    // without an argument.
    EXPECT_EQ(EncodeHandOverFrame(fits + QLatin1Char('x')), Frame(1611, 0, {}));
}

// --- Decoding ---------------------------------------------------------------------------------

struct DecodeCase
{
    const char* Name;
    QByteArray Bytes;
    // State expected once all of Bytes has been fed in, however it was split.
    THandOverReader::TState State;
    // Stays empty for frames that are incomplete or refused.
    QString Text;
};

class HandOverDecoding : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(HandOverDecoding, ReadsWhateverPiecesTheBytesArriveIn)
{
    const DecodeCase& c = GetParam();
    // The header is two values of four bytes. Single bytes split everything, and pieces of 3 and 7
    // end inside a header value and carry header and data bytes together, so the reader has to
    // keep what is left over between calls.
    for (const int piece : {0, 1, 3, 7}) {
        const THandOverReader reader = ReadInPieces(c.Bytes, piece);
        EXPECT_EQ(reader.State(), c.State) << "pieces of " << piece;
        EXPECT_EQ(reader.Text(), c.Text) << "pieces of " << piece;
    }
}

// Byte strings with zeros inside are given with their length, as a plain literal would end at the
// first zero. LargestAllowed and OverLimit mark the two sides of the limit: a count of exactly
// kMaxHandOverDataSize waits for its data, one more is refused at once.
INSTANTIATE_TEST_SUITE_P(
    Frames, HandOverDecoding,
    ::testing::Values(
        DecodeCase{"NoData", Frame(1611, 0, {}), THandOverReader::TState::hrComplete, QString()},
        DecodeCase{"Terminated", Frame(1611, 6, QByteArray("a\0b\0\0\0", 6)),
                   THandOverReader::TState::hrComplete, QStringLiteral("ab")},
        // A sender's data without terminator is read to its end, not past it.
        DecodeCase{"NoTerminator", Frame(1611, 4, QByteArray("a\0b\0", 4)) + QByteArray("c\0d\0", 4),
                   THandOverReader::TState::hrComplete, QStringLiteral("ab")},
        // The odd last byte is the low byte of a code unit whose high byte the buffer supplies.
        DecodeCase{"OddCount", Frame(1611, 5, QByteArray("a\0b\0c", 5)), THandOverReader::TState::hrComplete,
                   QStringLiteral("abc")},
        DecodeCase{"StopsAtFirstNul", Frame(1611, 8, QByteArray("a\0\0\0b\0\0\0", 8)),
                   THandOverReader::TState::hrComplete, QStringLiteral("a")},
        DecodeCase{"HeaderOnlyPartly", Frame(1611, 4, {}).left(6), THandOverReader::TState::hrNeedMore,
                   QString()},
        DecodeCase{"DataOnlyPartly", Frame(1611, 4, QByteArray("a\0", 2)),
                   THandOverReader::TState::hrNeedMore, QString()},
        DecodeCase{"OtherTag", Frame(1612, 4, QByteArray("a\0\0\0", 4)), THandOverReader::TState::hrRefused,
                   QString()},
        DecodeCase{"LargestAllowed", Frame(1611, kMaxHandOverDataSize, {}),
                   THandOverReader::TState::hrNeedMore, QString()},
        // Refused from the header alone: the reader never waits for, nor keeps, the announced data.
        DecodeCase{"OverLimit", Frame(1611, kMaxHandOverDataSize + 1, QByteArray("a\0\0\0", 4)),
                   THandOverReader::TState::hrRefused, QString()},
        DecodeCase{"HugeCount", Frame(1611, 0xFFFFFFFFu, {}), THandOverReader::TState::hrRefused, QString()}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(HandOverDecoding, LargestFrameCompletes)
{
    QByteArray data(int(kMaxHandOverDataSize), '\0');
    // Sets the low byte of each unit and stops before the last two bytes, which stay zero as the
    // terminator. With 65536 bytes that gives 32767 letters.
    for (int i = 0; i + 2 < data.size(); i += 2)
        data[i] = 'y';
    // Header and data are 65544 bytes, so this takes 16 full pieces and a last one of 8 bytes.
    const THandOverReader reader = ReadInPieces(Frame(1611, kMaxHandOverDataSize, data), 4096);
    ASSERT_EQ(reader.State(), THandOverReader::TState::hrComplete);
    EXPECT_EQ(reader.Text(), QString(int(kMaxHandOverDataSize / 2 - 1), QLatin1Char('y')));
}

// --- Runtime folder ---------------------------------------------------------------------------

struct FolderCase
{
    const char* Name;
    // An empty string stands for a variable that is not set.
    const char* Xdg;
    const char* Expected;
};

class RuntimeFolderChoice : public ::testing::TestWithParam<FolderCase>
{
};

TEST_P(RuntimeFolderChoice, TakesTheSessionFolderOnlyWhenUsable)
{
    // The only folders that exist for this test. The choice asks the function below and not the
    // disk, so the result does not depend on the machine.
    const QSet<QString> folders{QStringLiteral("/run/user/1000"), QStringLiteral("/tmp")};
    const auto isFolder = [&](const QString& path) { return folders.contains(path); };
    // The temporary folder is passed with a trailing slash, yet the expected paths have a single
    // slash before the name. The number is the user id that ends the private folder's name.
    EXPECT_EQ(ChooseRuntimeFolder(QString::fromUtf8(GetParam().Xdg), QStringLiteral("/tmp/"), 1000, isFolder),
              QString::fromUtf8(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, RuntimeFolderChoice,
                         ::testing::Values(FolderCase{"Session", "/run/user/1000", "/run/user/1000"},
                                           FolderCase{"SessionTrailingSlash", "/run/user/1000/",
                                                      "/run/user/1000"},
                                           FolderCase{"Unset", "", "/tmp/Orrindel-1000"},
                                           FolderCase{"Relative", "run/user/1000", "/tmp/Orrindel-1000"},
                                           FolderCase{"Missing", "/run/user/1001", "/tmp/Orrindel-1000"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Uses lstat, so a link is reported as itself and not as its target. A path that cannot be read
// gives 0, which fails a comparison with 0700.
mode_t ModeOf(const QString& path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    // Keeps the permission bits with setuid, setgid and sticky, and drops the file type, so a
    // stray special bit would fail the comparison too.
    return info.st_mode & 07777;
}

TEST(RuntimeFolder, PrivateFolderIsMadeOrNarrowedToThisUser)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QString error;

    const QString fresh = temp.filePath(QStringLiteral("fresh"));
    // The folder does not exist yet, so this call has to create it.
    ASSERT_TRUE(PreparePrivateFolder(fresh, &error)) << error.toStdString();
    EXPECT_EQ(ModeOf(fresh), mode_t(0700));

    // A folder of ours that others may enter loses their permissions.
    const QString open = temp.filePath(QStringLiteral("open"));
    // The mode given to mkdir is reduced by the process's umask: under 077 the folder would start
    // as 0700 and there would be nothing to narrow. The chmod that follows sets 0755 regardless.
    ASSERT_EQ(::mkdir(QFile::encodeName(open).constData(), 0755), 0);
    ::chmod(QFile::encodeName(open).constData(), 0755);
    ASSERT_TRUE(PreparePrivateFolder(open, &error)) << error.toStdString();
    EXPECT_EQ(ModeOf(open), mode_t(0700));
}

TEST(RuntimeFolder, LinkOrFileInItsPlaceIsRefused)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // Someone who planted a link to their own folder would get our socket.
    const QString link = temp.filePath(QStringLiteral("link"));
    // The target is a real folder of this user, so a check that followed the link would find
    // nothing wrong. The refusal must come from looking at the link itself.
    ASSERT_TRUE(QFile::link(temp.path(), link));
    const QString file = temp.filePath(QStringLiteral("file"));
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const QString& path : {link, file}) {
        QString error;
        EXPECT_FALSE(PreparePrivateFolder(path, &error)) << path.toStdString();
        // The message must name the path, so the user can tell what is in the way.
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
}

// --- The instance lock

// Whatever was left at the lock's name that is not a live lock of ours is taken over (it used to stop
// every later start silently, or let it run beside the first).
TEST(InstanceLock, WhatIsNoLiveLockOfOursIsTakenOver)
{
    struct Case
    {
        const char* Name;
        // Puts something at the lock's path before the lock is tried. It has to return void
        // because gtest's ASSERT macros return from the function they stand in; a failure inside
        // ends this preparation but not the test.
        std::function<void(const QString& Lock, const QString& Folder)> Make;
    };
    const Case cases[] = {
        {"nothing", [](const QString&, const QString&) {}},
        {"empty file", [](const QString& lock, const QString&) { WriteFileBytes(lock, QByteArray()); }},
        {"garbage",
         [](const QString& lock, const QString&) { WriteFileBytes(lock, QByteArray(300, '\xFF')); }},
        {"dead process's lock",
         [](const QString& lock, const QString&) { WriteFileBytes(lock, "999999999\nOrrindel6\nhost\n"); }},
        {"empty folder", [](const QString& lock, const QString&) { ASSERT_TRUE(QDir().mkdir(lock)); }},
        {"dangling link", [](const QString& lock,
                             const QString& folder) { ASSERT_TRUE(QFile::link(folder + "/gone", lock)); }},
        {"link to a file",
         [](const QString& lock, const QString& folder) {
             // The content is read again after the lock is taken, to show that the link was
             // replaced and not written through.
             WriteFileBytes(folder + "/precious", "keep me");
             ASSERT_TRUE(QFile::link(folder + "/precious", lock));
         }},
        {"pipe",
         [](const QString& lock, const QString&) { ASSERT_EQ(::mkfifo(QFile::encodeName(lock), 0600), 0); }},
        {"another user's file",
         [](const QString& lock, const QString&) {
             WriteFileBytes(lock, "1\n");
             // Giving a file away takes root. Under any other user the file stays our own, and the
             // row then tests its content alone.
             if (::getuid() == 0)
                 ASSERT_EQ(::chown(QFile::encodeName(lock), 65534, 65534), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(lock), 0644), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new folder for each row, so nothing left by one row can affect the next.
        QTemporaryDir folder;
        const QString path = folder.filePath(QLatin1String(kInstanceLockFileName));
        c.Make(path, folder.path());
        TInstanceLock lock(path);
        ASSERT_EQ(lock.TryLock(), TInstanceLock::TResult::ilTaken) << lock.Error().toStdString();
        EXPECT_TRUE(lock.Held());
        {
            // A second object in the same process is turned away like another process would be. It
            // goes out of scope before the first, which must still hold the lock at that point.
            TInstanceLock rival(path);
            EXPECT_EQ(rival.TryLock(), TInstanceLock::TResult::ilHeld) << "the taken lock is live";
        }
        // Exists only in the row that links to a file; the other rows skip this check.
        if (QFileInfo::exists(folder.filePath(QStringLiteral("precious")))) {
            QFile precious(folder.filePath(QStringLiteral("precious")));
            ASSERT_TRUE(precious.open(QIODevice::ReadOnly));
            EXPECT_EQ(precious.readAll(), QByteArray("keep me")) << "a link's target is never written";
        }
    }
}

TEST(InstanceLock, EndsWithItsHolderAndSaysWhatIsInTheWay)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QLatin1String(kInstanceLockFileName));
    {
        // There is no explicit unlock: leaving the block destroys the object, and that alone must
        // free the lock for the next one.
        TInstanceLock first(path);
        ASSERT_EQ(first.TryLock(), TInstanceLock::TResult::ilTaken);
    }
    TInstanceLock next(path);
    EXPECT_EQ(next.TryLock(), TInstanceLock::TResult::ilTaken) << "a lock that ended is free";

    // A folder with files in it is nobody's lock, but cannot go without losing them.
    QTemporaryDir other;
    const QString blocked = other.filePath(QLatin1String(kInstanceLockFileName));
    // Creates the folder at the lock's own path together with one inside it, so the path cannot be
    // cleared by removing an empty folder.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    TInstanceLock lock(blocked);
    EXPECT_EQ(lock.TryLock(), TInstanceLock::TResult::ilBlocked);
    // Compared as a prefix, so the wording after the opening bracket is left free.
    EXPECT_TRUE(lock.Error().startsWith(
        QStringLiteral("The instance lock %1 cannot be taken over: a folder is in the way (").arg(blocked)))
        << lock.Error().toStdString();
    // A refused takeover must leave the folder's content as it was.
    EXPECT_TRUE(QFileInfo::exists(blocked + QStringLiteral("/inside")));
}

/// Sets an environment variable for the life of the object, then restores it.
class TScopedEnv
{
public:
    // The old state is read in the initializer list, before the body changes the variable. A null
    // Value removes the variable, whereas an empty but non-null one sets it to the empty string.
    TScopedEnv(const char* Name, const QByteArray& Value)
        : FName(Name), FHad(qEnvironmentVariableIsSet(Name)), FOld(qgetenv(Name))
    {
        if (Value.isNull())
            qunsetenv(Name);
        else
            qputenv(Name, Value);
    }
    // FHad tells a variable that was not set from one that was set but empty, so the first is
    // removed again and the second put back.
    ~TScopedEnv()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }

private:
    // Just the pointer is kept, so the name must outlive the object; a string literal does.
    const char* FName;
    bool FHad;
    QByteArray FOld;
};

TEST(RuntimeFolder, ProcessFolderFollowsTheEnvironment)
{
    QTemporaryDir session;
    QTemporaryDir temp;
    ASSERT_TRUE(session.isValid() && temp.isValid());
    // QDir::tempPath() follows TMPDIR on Unix, so the private folder is made inside temp and goes
    // away with it, leaving the real temporary folder untouched. Being declared after temp, this
    // object restores the variable before temp is deleted.
    const TScopedEnv tmpdir("TMPDIR", QFile::encodeName(temp.path()));
    QString error;
    {
        // Lives to the end of the block, so the next block starts from the original value.
        const TScopedEnv xdg("XDG_RUNTIME_DIR", QFile::encodeName(session.path()));
        EXPECT_EQ(InstanceRuntimeFolder(&error), QDir::cleanPath(session.path()));
    }
    {
        // The null value unsets the variable, which forces the fallback to the temporary folder.
        const TScopedEnv xdg("XDG_RUNTIME_DIR", QByteArray());
        const QString expected =
            QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/Orrindel-") + QString::number(::getuid());
        EXPECT_EQ(InstanceRuntimeFolder(&error), expected) << error.toStdString();
        // The fallback is not just named but also created, open to this user alone.
        EXPECT_EQ(ModeOf(expected), mode_t(0700));
    }
}

// --- Required files and caption ----------------------------------------------------------------

TEST(RequiredFiles, MessageListsTheMissingFilesInCheckOrder)
{
    const QString folder = QStringLiteral("/opt/orrindel/");
    // The first file in check order is the one present, so the result must begin with the second.
    const QSet<QString> present{folder + QStringLiteral("pmap.dat")};
    const QString missing =
        MissingRequiredFiles(folder, [&](const QString& path) { return present.contains(path); });
    // Each path ends with a newline, the last one too.
    EXPECT_EQ(missing, QStringLiteral("/opt/orrindel/stgdat.qv6\n/opt/orrindel/Modules/KJV.qv5bible\n"));
    // The list brings its own final newline, so one more after it makes the blank line before the
    // closing sentence.
    EXPECT_EQ(MissingFilesMessage(missing),
              QStringLiteral("Orrindel cannot load because the following file(s) were not found:\n\n"
                             "/opt/orrindel/stgdat.qv6\n/opt/orrindel/Modules/KJV.qv5bible\n\n"
                             "It may be necessary to re-install Orrindel."));
}

TEST(RequiredFiles, NothingMissingGivesAnEmptyList)
{
    EXPECT_TRUE(MissingRequiredFiles(QStringLiteral("/x/"), [](const QString&) { return true; }).isEmpty());
    // With nothing found, the result shows all three files in the order they are checked.
    EXPECT_EQ(MissingRequiredFiles(QStringLiteral("/x/"), [](const QString&) { return false; }),
              QStringLiteral("/x/pmap.dat\n/x/stgdat.qv6\n/x/Modules/KJV.qv5bible\n"));
}

TEST(RequiredFiles, ProgramFolderIsTheExecutablesWithTrailingSlash)
{
    const QString folder = ProgramFolder();
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
    // Both sides are resolved through links, so the test also holds when the build folder is
    // reached by one. /proc/self/exe is Linux's link to the running program.
    EXPECT_EQ(QFileInfo(folder).canonicalFilePath(),
              QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}

TEST(MainCaption, MatchesIgnoringCaseOnly)
{
    EXPECT_TRUE(MainCaptionMatches(QStringLiteral("Orrindel 6.2")));
    EXPECT_TRUE(MainCaptionMatches(QStringLiteral("ORRINDEL 6.2")));
    // The whole caption counts: another version number, a trailing space or a missing part is
    // enough to fail.
    for (const char* other : {"Orrindel 6.1", "Orrindel 6.2 ", "Orrindel 6", ""})
        EXPECT_FALSE(MainCaptionMatches(QString::fromLatin1(other))) << other;
}

} // namespace

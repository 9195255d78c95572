// The files that keep entry-editor text a save under a termination request could not store: their
// names, their contents, never replacing an earlier one, where the text goes when the folder takes no
// file, which of them the next start tells of, and what the start does with files it must not read.

#include "editor/html/EntryRecovery.h"
#include "platform/AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ReadAll(const QString& FileName)
{
    QFile file(FileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << FileName.toStdString();
    return QString::fromUtf8(file.readAll());
}

const QDateTime kWhen(QDate(2026, 12, 18), QTime(4, 53, 35, 123), Qt::UTC);

QList<TRecoveredEntry> Unannounced(const QString& Folder)
{
    return ScanRecoveryFolder(Folder).Unannounced;
}

void WriteBytes(const QString& FileName, const QByteArray& Bytes)
{
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << FileName.toStdString();
    ASSERT_EQ(file.write(Bytes), Bytes.size());
}

void MakeFifo(const QString& FileName)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(FileName).constData(), 0600), 0) << FileName.toStdString();
}

/// A file of `Size` bytes that takes no room on the disk.
void MakeSparse(const QString& FileName, qint64 Size)
{
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(Size));
}

/// The kind of what `FileName` itself is (a link is not followed).
mode_t KindOf(const QString& FileName)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(FileName).constData(), &st) != 0)
        return 0;
    return st.st_mode & S_IFMT;
}

TEST(EntryRecovery, NamesAreMadeSafeForAFile)
{
    struct Case
    {
        const char* Text;
        const char* Safe;
    };
    const Case cases[] = {
        {"John 3:16", "John 3_16"},
        {"a/b\\c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {"tab\there\nnew", "tab_here_new"},
        // Characters that show nothing but turn or hide the text around them: the name showed reversed.
        {"MyN\u202Eevil", "MyN_evil"},         // right-to-left override
        {"John\u200B3:16", "John_3_16"},       // zero width space
        {"a\u2066b\u2069c\u200Fd", "a_b_c_d"}, // isolates, right-to-left mark
        {"C1\u0085here\u2028line", "C1_here_line"},
        {"tag\U000E0041s", "tag_s"}, // a tag character, beyond the first plane
        {"keep \u05D0\U0001F4D6 caf\u00E9", "keep \u05D0\U0001F4D6 caf\u00E9"},
        // A leading dot would hide the file; ".." would name the folder above.
        {"..", ""},
        {" .hidden. ", "hidden"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeFileNamePart(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Safe)) << c.Text;

    // A half of a surrogate pair that stands alone.
    EXPECT_EQ(SafeFileNamePart(QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y")),
              QStringLiteral("x_y"));
    EXPECT_EQ(SafeFileNamePart(QStringLiteral("x") + QChar(0xDC00)), QStringLiteral("x_"));

    // Long names are cut to a size every file system takes, never inside a character.
    const QString hebrew = QString(200, QChar(0x05D0)) + QString::fromUtf8("\xF0\x9F\x93\x96").repeated(50);
    for (const QString& longName :
         {QString(300, QLatin1Char('x')), hebrew, QString::fromUtf8("\xF0\x9F\x93\x96").repeated(60)}) {
        const QString safe = SafeFileNamePart(longName);
        EXPECT_LE(safe.toUtf8().size(), kMaxRecoveryNameBytes);
        EXPECT_GT(safe.toUtf8().size(), kMaxRecoveryNameBytes - 4);
        EXPECT_EQ(QString::fromUtf8(safe.toUtf8()), safe); // no half of a surrogate pair
    }
}

TEST(EntryRecovery, EachTextGetsAFileOfItsOwnThatNamesItsEntry)
{
    QTemporaryDir home;
    const QString folder = RecoveryFolder(home.path() + QLatin1Char('/'));
    EXPECT_EQ(folder, home.path() + QStringLiteral("/Recovered/"));
    const QString source = QStringLiteral("<p>Typed \"words\" -- of mine</p>\r\n<p>caf\u00e9</p>");

    const QString first =
        WriteRecoveryFile(folder, QStringLiteral("MyN"), QStringLiteral("John 3:16"), source, kWhen);
    EXPECT_EQ(first, folder + QStringLiteral("MyN - John 3_16.html"));
    const QString second = WriteRecoveryFile(folder, QStringLiteral("MyN"), QStringLiteral("John 3:16"),
                                             QStringLiteral("later"), kWhen);
    EXPECT_EQ(second, folder + QStringLiteral("MyN - John 3_16 (2).html"));
    // The earlier file keeps its text: one line naming the entry, then the source as it was.
    EXPECT_EQ(ReadAll(first),
              QStringLiteral("<!-- Orrindel could not save this text of module \"MyN\", entry "
                             "\"John 3:16\", written 2026-12-18T04:53:35.123Z -->\r\n") +
                  source);

    // A name that looks like a placeholder stays as it is in the numbered name.
    for (const char* name : {"50%2 off.html", "50%2 off (2).html"})
        EXPECT_EQ(
            WriteRecoveryFile(folder, QStringLiteral("50%2 off"), QString(), QStringLiteral("x"), kWhen),
            folder + QString::fromLatin1(name));

    // Names a comment could not hold whole are kept readable, and read back.
    const QString third =
        WriteRecoveryFile(folder, QStringLiteral("A/B"), QStringLiteral("Say \"hi\" -- now\nor -->"),
                          QStringLiteral("x"), kWhen);
    EXPECT_EQ(third, folder + QStringLiteral("A_B - Say _hi_ -- now_or --_.html"));
    const TRecoveredEntry header = ReadRecoveryHeader(third);
    EXPECT_EQ(header.FileName, third);
    EXPECT_EQ(header.Module, QStringLiteral("A/B"));
    EXPECT_EQ(header.Entry, QStringLiteral("Say 'hi' - - now or - ->"));
    EXPECT_EQ(header.Written, QStringLiteral("2026-12-18T04:53:35.123Z"));
    EXPECT_EQ(ReadAll(third).count(QStringLiteral("--")), 2); // the comment's own start and end
}

TEST(EntryRecovery, AWriteThatFailsSaysWhyAndLeavesNothing)
{
    QTemporaryDir home;
    // A file where the folder should be: no folder can be made.
    const QString blocked = home.filePath(QStringLiteral("Recovered"));
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    try {
        WriteRecoveryFile(blocked + QLatin1Char('/'), QStringLiteral("MyN"), QStringLiteral("Gen 1:1"),
                          QStringLiteral("x"), kWhen);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(blocked)) << e.Message().toStdString();
    }

    // The disk fills while the text is written: no file, and none half written.
    const QString folder = home.filePath(QStringLiteral("Other/"));
    SetAtomicWriteStepHook([](TAtomicWriteStep step) {
        if (step == TAtomicWriteStep::awsTempWritten)
            throw EAtomicWriteError(QStringLiteral("No space left on device"));
    });
    EXPECT_THROW(WriteRecoveryFile(folder, QStringLiteral("MyN"), QStringLiteral("Gen 1:1"),
                                   QStringLiteral("x"), kWhen),
                 EAtomicWriteError);
    SetAtomicWriteStepHook({});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(EntryRecovery, EachFileIsToldOfOnce)
{
    QTemporaryDir home;
    const QString folder = RecoveryFolder(home.path() + QLatin1Char('/'));
    EXPECT_TRUE(Unannounced(folder).isEmpty()); // no folder yet
    const QString a = WriteRecoveryFile(folder, QStringLiteral("MyN"), QStringLiteral("Gen 1:1"),
                                        QStringLiteral("a"), kWhen);
    const QString b = WriteRecoveryFile(folder, QStringLiteral("Book"), QStringLiteral("Entry"),
                                        QStringLiteral("b"), kWhen);
    {
        // A file of the user's own in the folder is not ours to tell of.
        QFile own(folder + QStringLiteral("notes.html"));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("<p>mine</p>");
    }
    QList<TRecoveredEntry> found = Unannounced(folder);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].FileName, b); // by name
    EXPECT_EQ(found[0].Module, QStringLiteral("Book"));
    EXPECT_EQ(found[1].FileName, a);
    EXPECT_EQ(found[1].Entry, QStringLiteral("Gen 1:1"));

    MarkRecoveriesAnnounced(folder, found);
    EXPECT_TRUE(Unannounced(folder).isEmpty());
    EXPECT_TRUE(QFile::exists(a) && QFile::exists(b)); // told of, and kept

    // The user removes a file; a later text takes its name again and is told of.
    ASSERT_TRUE(QFile::remove(a));
    const QDateTime later = kWhen.addSecs(60);
    EXPECT_EQ(WriteRecoveryFile(folder, QStringLiteral("MyN"), QStringLiteral("Gen 1:1"),
                                QStringLiteral("new"), later),
              a);
    found = Unannounced(folder);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].FileName, a);
    MarkRecoveriesAnnounced(folder, found);
    EXPECT_TRUE(Unannounced(folder).isEmpty());
    // Lines of removed files go when the list is written again.
    ASSERT_TRUE(QFile::remove(b));
    MarkRecoveriesAnnounced(folder, {});
    EXPECT_EQ(ReadAll(folder + QStringLiteral("Announced")),
              QStringLiteral("MyN - Gen 1_1.html\t2026-12-18T04:54:35.123Z\n"));
}

TEST(EntryRecovery, TheMessageNamesEachFileWithItsEntry)
{
    QList<TRecoveredEntry> recovered;
    for (int i = 1; i <= kMaxRecoveriesListed + 2; ++i)
        recovered << TRecoveredEntry{QStringLiteral("/home/u/Recovered/MyN - Gen 1_%1.html").arg(i),
                                     QStringLiteral("MyN"), QStringLiteral("Gen 1:%1").arg(i), QString()};
    const QString one = RecoveryAnnouncement(TRecoveryScan{recovered.mid(0, 1), {}});
    EXPECT_TRUE(one.contains(
        QStringLiteral("this file:\n\n/home/u/Recovered/MyN - Gen 1_1.html\n(module MyN, entry Gen 1:1)")))
        << one.toStdString();
    const QString many = RecoveryAnnouncement(TRecoveryScan{recovered, {}});
    EXPECT_TRUE(many.contains(QStringLiteral("these files:"))) << many.toStdString();
    EXPECT_TRUE(many.contains(QStringLiteral("entry Gen 1:10)")));
    EXPECT_FALSE(many.contains(QStringLiteral("entry Gen 1:11)")));
    EXPECT_TRUE(many.contains(QStringLiteral("and 2 more in the same folder.")));
}

// The message shows names as they are written, never turned by a character of the name: the start's
// box showed a module name reversed after U+202E.
TEST(EntryRecovery, TheMessageShowsNoCharacterThatTurnsTheText)
{
    QTemporaryDir home;
    const QString folder = RecoveryFolder(home.path() + QLatin1Char('/'));
    const QString module = QStringLiteral("My\u202EN");
    const QString entry = QStringLiteral("Gen\u200B 1:1");
    const QString file = WriteRecoveryFile(folder, module, entry, QStringLiteral("x"), kWhen);
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("My_N - Gen_ 1_1.html"));
    EXPECT_TRUE(ReadAll(file).startsWith(
        QStringLiteral("<!-- Orrindel could not save this text of module \"My_N\", entry \"Gen_ 1:1\"")));
    // A header of another writer, or a file name of the user's, still shows nothing that turns text.
    const TRecoveryScan scan{{TRecoveredEntry{folder + QStringLiteral("a\u202Eb.html"), module, entry, {}}},
                             {TRecoveryRefusal{folder + QStringLiteral("\u2067c.html"),
                                               QStringLiteral("it is a named pipe (FIFO), not a file"),
                                               folder + QStringLiteral("\u2067c.html.corrupt"),
                                               {}}}};
    const QString message = RecoveryAnnouncement(scan);
    for (const QChar hidden : {QChar(0x202E), QChar(0x200B), QChar(0x2067)})
        EXPECT_FALSE(message.contains(hidden)) << message.toStdString();
    EXPECT_TRUE(message.contains(folder + QStringLiteral("a_b.html\n(module My_N, entry Gen_ 1:1)")))
        << message.toStdString();
    EXPECT_TRUE(
        message.contains(QStringLiteral("\n_c.html\n(it is a named pipe (FIFO), not a file; it was set "
                                        "aside as _c.html.corrupt)")))
        << message.toStdString();
}

// What anyone may put into the folder is read only when it is a regular file of a size that fits its
// kind: a named pipe at "Announced" held the start on its splash for good, a link to /dev/zero took
// gigabytes, a large file seconds. Each is named on standard error and in the message, and set aside
// under a ".corrupt" name, so that the next start finds the folder clean; the recovery files still
// count.
TEST(EntryRecovery, TheStartSetsAsideWhatItMustNotRead)
{
    enum class TKind
    {
        Fifo,
        ZeroLink,
        Oversized
    };
    struct Case
    {
        const char* Name;
        const char* File;
        TKind Kind;
        const char* Why;
    };
    const Case cases[] = {
        {"list a named pipe", "Announced", TKind::Fifo, "it is a named pipe (FIFO), not a file"},
        {"list a link to /dev/zero", "Announced", TKind::ZeroLink, "it is a character device, not a file"},
        {"list too large", "Announced", TKind::Oversized, "it is larger than 1 MB"},
        {"text a named pipe", "Pipe.html", TKind::Fifo, "it is a named pipe (FIFO), not a file"},
        {"text a link to /dev/zero", "Zero.html", TKind::ZeroLink, "it is a character device, not a file"},
        {"text too large", "Junk.html", TKind::Oversized, "it is larger than 128 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir home;
        const QString folder = RecoveryFolder(home.path() + QLatin1Char('/'));
        const QString kept = WriteRecoveryFile(folder, QStringLiteral("MyN"), QStringLiteral("Gen 1:1"),
                                               QStringLiteral("a"), kWhen);
        const QString file = folder + QString::fromLatin1(c.File);
        const bool list = QString::fromLatin1(c.File) == QStringLiteral("Announced");
        switch (c.Kind) {
        case TKind::Fifo:
            MakeFifo(file);
            break;
        case TKind::ZeroLink:
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file));
            break;
        case TKind::Oversized:
            MakeSparse(file, (list ? kMaxAnnouncedListSize : kMaxRecoveryFileSize) + 1);
            break;
        }
        const mode_t kind = KindOf(file);
        // Neither looking at the header nor writing the list waits on the pipe or reads the device.
        EXPECT_TRUE(ReadRecoveryHeader(file).FileName.isEmpty());
        ::testing::internal::CaptureStderr();
        const TRecoveryScan scan = ScanRecoveryFolder(folder);
        const QString said = QString::fromStdString(::testing::internal::GetCapturedStderr());
        ASSERT_EQ(scan.SetAside.size(), 1);
        const TRecoveryRefusal& refusal = scan.SetAside[0];
        EXPECT_EQ(refusal.FileName, file);
        EXPECT_EQ(refusal.Why, QString::fromLatin1(c.Why));
        EXPECT_EQ(refusal.AsideName, file + QStringLiteral(".corrupt"));
        EXPECT_EQ(KindOf(refusal.AsideName), kind); // the thing itself, moved: a link stays a link
        EXPECT_EQ(KindOf(file), mode_t(0));
        EXPECT_TRUE(said.contains(file + QStringLiteral(" is not read: ") + QString::fromLatin1(c.Why) +
                                  QStringLiteral("; it was set aside as ") + refusal.AsideName))
            << said.toStdString();
        ASSERT_EQ(scan.Unannounced.size(), 1);
        EXPECT_EQ(scan.Unannounced[0].FileName, kept);
        const QString message = RecoveryAnnouncement(scan);
        EXPECT_TRUE(message.contains(kept)) << message.toStdString();
        EXPECT_TRUE(message.contains(
            QStringLiteral("folder of kept editor text, %1, were not read:\n\n%2\n(%3; it was "
                           "set aside as %2.corrupt)")
                .arg(QDir::cleanPath(folder), QString::fromLatin1(c.File), QString::fromLatin1(c.Why))))
            << message.toStdString();

        // A thing put at the list's place later still neither holds up nor stops the list's writing.
        if (list && c.Kind == TKind::Fifo)
            MakeFifo(file);
        MarkRecoveriesAnnounced(folder, scan.Unannounced);
        const TRecoveryScan next = ScanRecoveryFolder(folder);
        EXPECT_TRUE(next.SetAside.isEmpty());
        EXPECT_TRUE(next.Unannounced.isEmpty());
    }
}

// A list "Announced" is never a way to read files out of the folder: its lines name files in it.
TEST(EntryRecovery, TheListNamesOnlyFilesInTheFolder)
{
    QTemporaryDir home;
    const QString folder = RecoveryFolder(home.path() + QLatin1Char('/'));
    const QString kept = WriteRecoveryFile(folder, QStringLiteral("MyN"), QStringLiteral("Gen 1:1"),
                                           QStringLiteral("a"), kWhen);
    const QString outside = home.filePath(QStringLiteral("outside.html"));
    QFile::copy(kept, outside);
    WriteBytes(folder + QStringLiteral("Announced"),
               QStringLiteral(
                   "/dev/zero\tx\n%1\t2026-12-18T04:53:35.123Z\n../outside.html\t2026-12-18T04:53:35.123Z\n")
                   .arg(outside)
                   .toUtf8());
    MarkRecoveriesAnnounced(folder, {});
    EXPECT_EQ(ReadAll(folder + QStringLiteral("Announced")), QStringLiteral("\n"));
}

// A kill during a recovery write (or the list's) leaves the new file under a name of 32 hexadecimal
// digits: the start removes those that no write of this moment can still use (4 of 4 stayed for good).
TEST(EntryRecovery, TheStartSweepsWhatKilledWritesLeft)
{
    QTemporaryDir home;
    const QString folder = RecoveryFolder(home.path() + QLatin1Char('/'));
    const QString kept = WriteRecoveryFile(folder, QStringLiteral("MyN"), QStringLiteral("Gen 1:1"),
                                           QStringLiteral("a"), kWhen);
    const QString old = folder + QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    const QString fresh = folder + QStringLiteral("FEDCBA9876543210FEDCBA9876543210");
    const QString notOurs = folder + QStringLiteral("0123456789abcdef0123456789abcdef"); // lower case
    for (const QString& name : {old, fresh, notOurs})
        WriteBytes(name, "<!-- Orrindel could not save");
    for (const QString& name : {old, notOurs}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3 * 3600),
                                     QFileDevice::FileModificationTime));
    }
    const TRecoveryScan scan = ScanRecoveryFolder(folder);
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(fresh)); // a write of this moment may still rename it
    EXPECT_TRUE(QFile::exists(notOurs));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_EQ(scan.Unannounced.size(), 1);
    // Once it is older than any write could run, the fresh one goes too.
    ScanRecoveryFolder(folder, std::chrono::system_clock::now() + std::chrono::hours(1));
    EXPECT_FALSE(QFile::exists(fresh));
}

// When the recovery folder takes no file (the disk full, a folder read-only), the typed text was lost
// with a line on standard error. It goes to the next place that takes it, and standard error says where;
// when none does, the text itself is on standard error between two marked lines.
TEST(EntryRecovery, TheTextGoesToTheFirstPlaceThatTakesIt)
{
    QTemporaryDir home;
    const QString source = QStringLiteral("<p>Typed words</p>\r\n<p>caf\u00e9</p>");
    // The recovery folder: a file has its name.
    const QString blocked = home.filePath(QStringLiteral("Recovered"));
    WriteBytes(blocked, "in the way");
    // A shared folder's place that is a link, or another's folder, or open to others, is not used.
    const QString linked = home.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("elsewhere")), linked));
    const QString open = home.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    const QString session = home.filePath(QStringLiteral("session/Orrindel Recovered/"));
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("session"))));
    const QList<TRecoveryPlace> places = {{blocked + QLatin1Char('/'), false},
                                          {linked + QLatin1Char('/'), true},
                                          {open + QLatin1Char('/'), true},
                                          {session, true}};

    ::testing::internal::CaptureStderr();
    const QString file =
        KeepUnsavedEntryText(places, QStringLiteral("MyN"), QStringLiteral("John 3:16"), source, kWhen);
    const QString said = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(file, session + QStringLiteral("MyN - John 3_16.html"));
    EXPECT_TRUE(ReadAll(file).endsWith(source));
    // Made for the user alone.
    EXPECT_EQ(QFileInfo(QDir::cleanPath(session)).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                   QFileDevice::WriteOther),
              QFileDevice::Permissions());
    const QStringList lines = said.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << said.toStdString();
    EXPECT_EQ(lines[0],
              QStringLiteral("Orrindel: Cannot make the folder %1/: %1 is a regular file, not a folder")
                  .arg(blocked));
    EXPECT_EQ(lines[1],
              QStringLiteral("Orrindel: Cannot use the folder %1/: it is a symbolic link, not a folder")
                  .arg(linked));
    EXPECT_EQ(lines[2],
              QStringLiteral("Orrindel: Cannot use the folder %1/: others may change it").arg(open));
    EXPECT_EQ(lines[3], QStringLiteral("Orrindel: ") + RecoveryWrittenText(file));
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral("elsewhere"))).isEmpty());
    EXPECT_TRUE(QDir(open).isEmpty());

    // No place takes it: the file's contents, whole, between the marked lines.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(KeepUnsavedEntryText(places.mid(0, 3), QStringLiteral("MyN"), QStringLiteral("John 3:16"),
                                   source, kWhen),
              QString());
    const QString last = QString::fromStdString(::testing::internal::GetCapturedStderr());
    const QString expected =
        QStringLiteral("%1\n<!-- Orrindel could not save this text of module \"MyN\", entry "
                       "\"John 3:16\", written 2026-12-18T04:53:35.123Z -->\r\n%2\n%3\n")
            .arg(QLatin1String(kUnsavedTextBegin), source, QLatin1String(kUnsavedTextEnd));
    EXPECT_TRUE(last.endsWith(expected)) << last.toStdString();
    EXPECT_TRUE(
        last.contains(QStringLiteral("could not be kept in a file either; it follows on standard error "
                                     "between the lines \"%1\" and \"%2\".")
                          .arg(QLatin1String(kUnsavedTextBegin), QLatin1String(kUnsavedTextEnd))))
        << last.toStdString();

    // Another user's folder in the temporary folder (that user could read the text): only root can make
    // one here.
    if (::geteuid() == 0) {
        const QString others = home.filePath(QStringLiteral("others"));
        ASSERT_TRUE(QDir().mkdir(others));
        ASSERT_EQ(::chown(QFile::encodeName(others).constData(), 65534, 65534), 0);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(KeepUnsavedEntryText({{others + QLatin1Char('/'), true}}, QStringLiteral("MyN"), QString(),
                                       source, kWhen),
                  QString());
        const QString refused = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_TRUE(refused.startsWith(
            QStringLiteral("Orrindel: Cannot use the folder %1/: it belongs to another user\n").arg(others)))
            << refused.toStdString();
        EXPECT_TRUE(QDir(others).isEmpty());
    }

    // The disk full in the recovery folder: the same way on.
    const QString fine = home.filePath(QStringLiteral("fine/"));
    int writes = 0;
    SetAtomicWriteStepHook([&writes](TAtomicWriteStep step) {
        if (step == TAtomicWriteStep::awsTempWritten && ++writes == 1)
            throw EAtomicWriteError(QStringLiteral("No space left on device"));
    });
    ::testing::internal::CaptureStderr();
    const QString second = KeepUnsavedEntryText({{fine, false}, {session, true}}, QStringLiteral("MyN"),
                                                QStringLiteral("John 3:16"), source, kWhen);
    SetAtomicWriteStepHook({});
    const QString full = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(second, session + QStringLiteral("MyN - John 3_16 (2).html")); // the first is never replaced
    EXPECT_TRUE(full.contains(QStringLiteral("No space left on device"))) << full.toStdString();
    EXPECT_EQ(QDir(fine).entryList(QDir::Files), QStringList());
}

// The places in their order: the recovery folder of the settings folder, the session's runtime folder,
// the temporary folder; the last two in folders of their own made for the user alone.
TEST(EntryRecovery, ThePlacesComeInTheirOrder)
{
    QTemporaryDir home;
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkdir(runtime));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    const QString temporary = home.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(temporary));
    struct TVariable
    {
        const char* Name;
        QString Value;
    };
    QList<TRecoveryPlace> places;
    {
        // The variables as they were come back whatever the test finds.
        struct TSetVariables
        {
            std::vector<std::pair<const char*, std::optional<QByteArray>>> Old;
            explicit TSetVariables(std::initializer_list<TVariable> Variables)
            {
                for (const TVariable& v : Variables) {
                    Old.emplace_back(v.Name, qEnvironmentVariableIsSet(v.Name)
                                                 ? std::optional(qgetenv(v.Name))
                                                 : std::nullopt);
                    qputenv(v.Name, QFile::encodeName(v.Value));
                }
            }
            ~TSetVariables()
            {
                for (const auto& [name, value] : Old)
                    value ? qputenv(name, *value) : qunsetenv(name);
            }
        } set{{"XDG_RUNTIME_DIR", runtime}, {"TMPDIR", temporary}};
        places = RecoveryPlaces(QStringLiteral("/data/Orrindel/"));
        EXPECT_EQ(RecoveryPlaces(QString()).size(), 2); // no settings folder: no recovery folder
    }
    ASSERT_EQ(places.size(), 3);
    EXPECT_EQ(places[0].Folder, QStringLiteral("/data/Orrindel/Recovered/"));
    EXPECT_FALSE(places[0].Private);
    EXPECT_EQ(places[1].Folder, runtime + QStringLiteral("/Orrindel Recovered/"));
    EXPECT_TRUE(places[1].Private);
    EXPECT_EQ(places[2].Folder,
              QDir(temporary).canonicalPath() + QStringLiteral("/Orrindel Recovered %1/").arg(::geteuid()));
    EXPECT_TRUE(places[2].Private);
}

} // namespace

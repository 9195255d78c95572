// The files that keep entry-editor text a save under a termination request could not store: their
// names, their contents, never replacing an earlier one, and which of them the next start tells of.

#include "editor/html/EntryRecovery.h"
#include "platform/AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString ReadAll(const QString& FileName)
{
    QFile file(FileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << FileName.toStdString();
    return QString::fromUtf8(file.readAll());
}

const QDateTime kWhen(QDate(2026, 12, 18), QTime(4, 53, 35, 123), Qt::UTC);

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
        // A leading dot would hide the file; ".." would name the folder above.
        {"..", ""},
        {" .hidden. ", "hidden"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeFileNamePart(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Safe)) << c.Text;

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
    EXPECT_TRUE(UnannouncedRecoveries(folder).isEmpty()); // no folder yet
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
    QList<TRecoveredEntry> found = UnannouncedRecoveries(folder);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].FileName, b); // by name
    EXPECT_EQ(found[0].Module, QStringLiteral("Book"));
    EXPECT_EQ(found[1].FileName, a);
    EXPECT_EQ(found[1].Entry, QStringLiteral("Gen 1:1"));

    MarkRecoveriesAnnounced(folder, found);
    EXPECT_TRUE(UnannouncedRecoveries(folder).isEmpty());
    EXPECT_TRUE(QFile::exists(a) && QFile::exists(b)); // told of, and kept

    // The user removes a file; a later text takes its name again and is told of.
    ASSERT_TRUE(QFile::remove(a));
    const QDateTime later = kWhen.addSecs(60);
    EXPECT_EQ(WriteRecoveryFile(folder, QStringLiteral("MyN"), QStringLiteral("Gen 1:1"),
                                QStringLiteral("new"), later),
              a);
    found = UnannouncedRecoveries(folder);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].FileName, a);
    MarkRecoveriesAnnounced(folder, found);
    EXPECT_TRUE(UnannouncedRecoveries(folder).isEmpty());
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
    const QString one = RecoveryAnnouncement(recovered.mid(0, 1));
    EXPECT_TRUE(one.contains(
        QStringLiteral("this file:\n\n/home/u/Recovered/MyN - Gen 1_1.html\n(module MyN, entry Gen 1:1)")))
        << one.toStdString();
    const QString many = RecoveryAnnouncement(recovered);
    EXPECT_TRUE(many.contains(QStringLiteral("these files:"))) << many.toStdString();
    EXPECT_TRUE(many.contains(QStringLiteral("entry Gen 1:10)")));
    EXPECT_FALSE(many.contains(QStringLiteral("entry Gen 1:11)")));
    EXPECT_TRUE(many.contains(QStringLiteral("and 2 more in the same folder.")));
}

} // namespace

// A module file that cannot be read at all: every reader names the file and says why, in the
// system's words where the system gives the reason.
#include "fixtures/BibleFixture.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/common/MappedFile.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/resource/ResourceModuleWriter.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "support/ExceptionMessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <random>
#include <thread>

#include <unistd.h>

namespace {

TEST(ModuleFileMessages, PathsThatCannotBeReadNameTheFileAndTheReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    const QString unreadable = dir.filePath(QStringLiteral("unreadable"));
    for (const QString& path : {empty, unreadable}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (path == unreadable)
            file.write(QByteArray(1000, 'x'));
    }
    ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::WriteOwner));

    struct Reader
    {
        const char* Name;
        std::function<void(const QString&)> Open;
        /// What a missing file gives: the readers of modules check for it first.
        bool ChecksExistence;
    };
    const Reader readers[] = {
        {"Bible", [](const QString& p) { TQVBibleModule m(p); }, true},
        {"book", [](const QString& p) { TQVDictionaryModule m(p); }, true},
        {"commentary", [](const QString& p) { TQVCommentaryModule m(p); }, true},
        {"Strong's data", [](const QString& p) { TQVStrongsDataModule m(p); }, false},
    };
    struct Path
    {
        const char* Name;
        QString Path;
        QString Expected;
    };
    const Path paths[] = {
        {"directory", folder, QStringLiteral("Failed to open %1 (21: Is a directory)").arg(folder)},
        {"empty", empty, QStringLiteral("File mapping failed on %1 (the file is empty)").arg(empty)},
        {"unreadable", unreadable,
         QStringLiteral("Failed to open %1 (13: Permission denied)").arg(unreadable)},
    };
    for (const Reader& r : readers) {
        EXPECT_EQ(MessageOf([&] { r.Open(missing); }).toStdString(),
                  (r.ChecksExistence
                       ? missing + QStringLiteral(" does not exist.")
                       : QStringLiteral("Failed to open %1 (2: No such file or directory)").arg(missing))
                      .toStdString())
            << r.Name;
        for (const Path& p : paths) {
            // The superuser reads any file.
            if (p.Path == unreadable && ::geteuid() == 0)
                continue;
            EXPECT_EQ(MessageOf([&] { r.Open(p.Path); }).toStdString(), p.Expected.toStdString())
                << r.Name << ", " << p.Name;
        }
    }
}

/// About `length` characters of words that do not repeat, so that their stream stays nearly as long.
QString Babble(std::mt19937& random, int length)
{
    QString text;
    std::uniform_int_distribution<int> letter('a', 'z');
    while (text.size() < length) {
        for (int k = 0; k < 3 + int(random() % 7); ++k)
            text += QChar(letter(random));
        text += QLatin1Char(' ');
    }
    return text;
}

/// A book or commentary of six entries of 3000 characters each; verse 1 refers to entry 0, the last
/// verse (index 31101) to entry 5.
QString WriteResource(const QString& path, bool commentary, std::mt19937& random)
{
    TResourceModuleContent content;
    content.IsCommentary = commentary;
    content.Title = QStringLiteral("Cut Short");
    content.ShortTitle = commentary ? QStringLiteral("CUTC") : QStringLiteral("CUTB");
    content.EntryCount = 6;
    QStringList texts;
    for (int i = 0; i < content.EntryCount; ++i) {
        texts << Babble(random, 3000);
        content.EntryTitles.Add(QStringLiteral("Entry %1").arg(i));
    }
    content.EntryText = [&texts](int i) { return StoredEntryText(texts[i]); };
    content.VerseLists.resize(kStandardVerseCount);
    content.VerseLists.front() = {0};
    content.VerseLists.back() = {5};
    WriteResourceModuleFile(path, content, nullptr, TExistingModuleFile::emfReplace);
    return path;
}

// Another program cut a module file short while it was open (a truncate, a smaller file copied over
// it): the next read past the new end ended the program with a bus error. Every reader names the
// file as changed instead, on whichever thread reads (the library search reads on a worker), and
// every read that follows does so too, inside the new end as well.
TEST(ModuleFileMessages, AFileCutShortWhileOpenIsNamedOnEveryRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::mt19937 random(92);
    TBibleModuleSource source = BibleFixture::SmallBibleSource();
    for (TBibleVerseSource& verse : source.Verses)
        verse.Text = Babble(random, 3000);
    const QString biblePath = BibleFixture::WriteBible(dir.path(), source, QStringLiteral("Cut.qv6bible"));
    const QString bookPath = WriteResource(dir.filePath(QStringLiteral("Cut.qv5book")), false, random);
    const QString commentaryPath = WriteResource(dir.filePath(QStringLiteral("Cut.qv5cmty")), true, random);
    const TQVBibleModule bible(biblePath);
    const TQVDictionaryModule book(bookPath);
    const TQVCommentaryModule commentary(commentaryPath);
    for (const QString& path : {biblePath, bookPath, commentaryPath}) {
        ASSERT_GT(QFileInfo(path).size(), 4 * 4096) << qPrintable(path);
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 4096), 0);
    }

    const struct
    {
        const char* Name;
        QString File;
        std::function<void()> Read;
    } reads[] = {
        {"Bible, the last verse, on a worker", biblePath,
         [&] {
             std::exception_ptr failure;
             std::thread([&] {
                 try {
                     (void)bible.GetVerseText(BibleFixture::kVerseCount, false, false, false, false, false,
                                              false);
                 } catch (...) {
                     failure = std::current_exception();
                 }
             }).join();
             if (failure)
                 std::rethrow_exception(failure);
         }},
        {"Bible, the first verse", biblePath,
         [&] { (void)bible.GetVerseText(1, false, false, false, false, false, false); }},
        {"Bible, the word list", biblePath, [&] { (void)bible.CaseSenstiveWordList(); }},
        {"book, the last entry", bookPath, [&] { (void)book.GetEntryText(5); }},
        {"book, the first entry", bookPath, [&] { (void)book.GetEntryText(0); }},
        {"book, the entries of verse 1", bookPath, [&] { (void)book.GetEntriesForVerse(0); }},
        {"commentary, the entries of the last verse", commentaryPath,
         [&] { (void)commentary.GetEntriesForVerse(kStandardVerseCount - 1); }},
        {"commentary, the first entry", commentaryPath, [&] { (void)commentary.GetEntryText(0); }},
    };
    for (const auto& r : reads)
        EXPECT_EQ(MessageOf(r.Read).toStdString(), ChangedFileMessage(r.File).toStdString()) << r.Name;
}

} // namespace

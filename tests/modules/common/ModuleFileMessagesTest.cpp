// A module file that cannot be read at all: every reader names the file and says why, in the
// system's words where the system gives the reason.
#include "fixtures/BibleFixture.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/common/MappedFile.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/resource/ResourceModuleWriter.h"
#include "modules/search/QVBibleSearch.h"
#include "modules/search/QVBibleStringSearch.h"
#include "modules/search/SearchBibleModule.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "support/ExceptionMessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <exception>
#include <functional>
#include <memory>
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
    content.Words = {{QStringLiteral("zephyr"), {5}}};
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

/// A file of `bytes` written at `path`, and a reader that opened it and read nothing yet.
template <class Reader> std::unique_ptr<Reader> OpenFresh(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return nullptr;
    file.close();
    return std::make_unique<Reader>(path);
}

void CutToOnePage(const QString& path)
{
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), ::sysconf(_SC_PAGESIZE)), 0);
}

QString VersesText(const TVerseList& verses)
{
    QStringList numbers;
    for (const std::uint16_t v : verses)
        numbers << QString::number(v);
    return numbers.join(QLatin1Char(','));
}

/// `read`, run twice on a file cut short, names `path` as changed both times.
void ExpectChangedTwice(const QString& path, const std::function<void()>& read, const std::string& name)
{
    for (const char* time : {"first", "second"})
        EXPECT_EQ(MessageOf(read).toStdString(), ChangedFileMessage(path).toStdString())
            << name << ", the " << time << " read";
}

/// What `read` gives, run on a thread of its own as the library search runs on its worker.
QString OnWorker(const std::function<QString()>& read)
{
    QString result;
    std::exception_ptr failure;
    std::thread([&] {
        try {
            result = read();
        } catch (...) {
            failure = std::current_exception();
        }
    }).join();
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

// A file cut short behind its first page under a reader that has read nothing past the cut yet: the
// Bible reader checked the mark before reading a verse record, so the first read of the last verse gave
// "-" for its text, 0 for its word count (kept for the run), book 0 chapter 0 verse 0 for its reference,
// and searches missed its words without a word. Each read here is the first to meet the cut, in a reader
// of its own, and must name the file as changed, the second time too; on the whole file it gives what
// is written beside it.
TEST(ModuleFileMessages, TheFirstReadPastACutNamesTheFileAndSoDoesTheNext)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray bible = BuildBibleModule(BibleFixture::PagedBibleSource());
    TQVBInfo info{};
    std::memcpy(&info, bible.constData(), sizeof(info));
    const int last = BibleFixture::kPagedVerseCount;
    ASSERT_GT(info.OffsetVerseDataArray + std::uint64_t(last - 1) * sizeof(TQVBibleVerseData),
              std::uint64_t(::sysconf(_SC_PAGESIZE)))
        << "the last verse's record lies past the cut";
    const QString word = QString::fromUtf16(BibleFixture::kPagedLastVerseWord);
    const TVerseTextKey key{};

    const struct
    {
        const char* Name;
        std::function<QString(const TQVBibleModule&)> Read;
        QString Whole; ///< what the read gives on the whole file
    } bibleReads[] = {
        {"the text of the last verse",
         [&](const TQVBibleModule& m) {
             return m.GetVerseText(last, false, false, false, false, false, false).section(' ', -1);
         },
         QStringLiteral("zephyr.")},
        {"the word count of the last verse",
         [&](const TQVBibleModule& m) { return QString::number(m.GetVerseWordCount(last)); },
         QStringLiteral("50")},
        {"the word count of the book",
         [&](const TQVBibleModule& m) { return QString::number(m.GetBookWordCount(1)); },
         QString::number(50 * last)},
        {"the reference of the last verse",
         [&](const TQVBibleModule& m) {
             int b = -1, c = -1, v = -1;
             m.GetReference(last, b, c, v);
             return QStringLiteral("%1 %2:%3").arg(b).arg(c).arg(v);
         },
         QStringLiteral("1 50:30")},
        {"the readable reference of the last verse",
         [&](const TQVBibleModule& m) { return m.ReadableVerseRef(std::uint16_t(last), false); },
         QStringLiteral("Gen 50:30")},
        {"the number of the last verse",
         [&](const TQVBibleModule& m) { return QString::number(m.GetVerseNum(1, 50, 30)); },
         QString::number(last)},
        {"the scan text of the last verse",
         [&](const TQVBibleModule& m) { return m.ScanVerseText(last, key).section(' ', -1); },
         QStringLiteral("zephyr.")},
        // Over the last chapter alone, read verse by verse: no text before the cut is read.
        {"a string search of the last chapter",
         [&](const TQVBibleModule& m) {
             TQVSearchKeysData keys;
             return VersesText(
                 TQVBibleStringSearch(m).GetVersesContainingCharacterString(word, {}, keys, last - 29, last));
         },
         QString::number(last)},
        // Over a third of the verses, which begins a table of every verse's text first.
        {"a regular-expression search of the last third",
         [&](const TQVBibleModule& m) {
             TQVSearchKeysData keys;
             return VersesText(TQVBibleStringSearch(m).GetVersesMatchingRegEx(QStringLiteral("zeph[y]r"), {},
                                                                              keys, 1000, last, nullptr));
         },
         QString::number(last)},
        {"a word search",
         [&](const TQVBibleModule& m) {
             TQVSearchKeysData keys;
             return VersesText(TQVBibleSearch(m).GetVersesWithPhrase(word, {}, keys, {{1, last}}));
         },
         QString::number(last)},
        {"a regular-expression search as the search dialog runs it, on a worker",
         [&](const TQVBibleModule& m) {
             return OnWorker([&] {
                 TQVBibleSearchDataStruct data;
                 data.Bible = &m;
                 data.Text = QStringLiteral("zeph.r");
                 data.Options = {bsoRegEx};
                 data.Ranges = {{1000, last}};
                 TVerseList verses;
                 SearchBibleModule(data, verses);
                 return VersesText(verses);
             });
         },
         QString::number(last)},
        {"a word search as the library search runs it, on a worker",
         [&](const TQVBibleModule& m) {
             return OnWorker([&] {
                 TQVSearchKeysData keys;
                 return VersesText(TQVBibleSearch(m).GetVersesWithPhrase(word, {}, keys, -1, -1));
             });
         },
         QString::number(last)},
    };
    const QString wholePath = dir.filePath(QStringLiteral("Whole.qv6bible"));
    const auto whole = OpenFresh<TQVBibleModule>(wholePath, bible);
    ASSERT_TRUE(whole);
    int n = 0;
    for (const auto& r : bibleReads) {
        EXPECT_EQ(r.Read(*whole).toStdString(), r.Whole.toStdString()) << r.Name << ", on the whole file";
        const QString path = dir.filePath(QStringLiteral("Cut%1.qv6bible").arg(++n));
        const auto m = OpenFresh<TQVBibleModule>(path, bible);
        ASSERT_TRUE(m);
        CutToOnePage(path);
        ExpectChangedTwice(
            path, [&] { (void)r.Read(*m); }, r.Name);
    }

    // Verse numbers of the word index taken before the cut and read after it.
    const QString indexPath = dir.filePath(QStringLiteral("CutIndex.qv6bible"));
    const auto indexed = OpenFresh<TQVBibleModule>(indexPath, bible);
    ASSERT_TRUE(indexed);
    const int record =
        indexed->IndexRecordOfEntry(TBibleIndex::biWords, indexed->CaseSenstiveWordList()->IndexOf(word));
    const TIndexVerses verses = indexed->IndexVerses(TBibleIndex::biWords, record);
    ASSERT_EQ(verses.Count(), 1);
    CutToOnePage(indexPath);
    ExpectChangedTwice(
        indexPath, [&] { (void)verses[0]; }, "the verse of the word");

    // Books and commentaries: entry texts, the entries of a verse and the word index.
    std::mt19937 random(96);
    const QString bookSource = WriteResource(dir.filePath(QStringLiteral("Source.qv5book")), false, random);
    const QString commentarySource =
        WriteResource(dir.filePath(QStringLiteral("Source.qv5cmty")), true, random);
    const struct
    {
        const char* Name;
        QString Source;
        std::function<QString(const TQVDictionaryModule&)> Read;
        QString Whole;
    } resourceReads[] = {
        {"book, the last entry", bookSource,
         [](const TQVDictionaryModule& m) { return QString::number(m.GetEntryText(5).size() > 2000); },
         QStringLiteral("1")},
        {"book, a word search", bookSource,
         [](const TQVDictionaryModule& m) {
             TQVSearchKeysData keys;
             return QString::number(
                 m.GetEntriesWithPhrase(QStringLiteral("zephyr"), {}, keys, -1, -1).size());
         },
         QStringLiteral("1")},
        {"commentary, the entries of the last verse", commentarySource,
         [](const TQVDictionaryModule& m) {
             return QString::number(m.GetEntriesForVerse(kStandardVerseCount - 1).size());
         },
         QStringLiteral("1")},
        {"commentary, the text of its last verse", commentarySource,
         [](const TQVDictionaryModule& m) { return QString::number(m.GetEntryText(5).size() > 2000); },
         QStringLiteral("1")},
    };
    for (const auto& r : resourceReads) {
        QFile source(r.Source);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        ASSERT_GT(bytes.size(), 4 * 4096);
        const bool commentary = r.Source == commentarySource;
        const auto open = [&](const QString& path) -> std::unique_ptr<TQVDictionaryModule> {
            if (commentary)
                return OpenFresh<TQVCommentaryModule>(path, bytes);
            return OpenFresh<TQVDictionaryModule>(path, bytes);
        };
        const QString extension = commentary ? QStringLiteral(".qv5cmty") : QStringLiteral(".qv5book");
        const auto wholeResource = open(dir.filePath(QStringLiteral("Whole%1").arg(++n) + extension));
        ASSERT_TRUE(wholeResource);
        EXPECT_EQ(r.Read(*wholeResource).toStdString(), r.Whole.toStdString())
            << r.Name << ", on the whole file";
        const QString path = dir.filePath(QStringLiteral("Cut%1").arg(n) + extension);
        const auto m = open(path);
        ASSERT_TRUE(m);
        CutToOnePage(path);
        ExpectChangedTwice(
            path, [&] { (void)r.Read(*m); }, r.Name);
    }
}

} // namespace

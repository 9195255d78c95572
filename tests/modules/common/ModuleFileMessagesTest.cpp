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

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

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

qint64 PageSize()
{
    return ::sysconf(_SC_PAGESIZE);
}

/// A cut of `cut` bytes ends inside the last page of a file of `size` bytes.
bool CutEndsInsideTheLastPage(qint64 size, qint64 cut)
{
    return size - cut > (size - 1) / PageSize() * PageSize();
}

/// A cut of `cut` bytes ends inside a page of a file of `size` bytes, not on a page's first byte: the rest
/// of that page reads as zeros without a bus error.
bool CutEndsInsideAPage(qint64 size, qint64 cut)
{
    return (size - cut) % PageSize() != 0;
}

/// The cuts of the indexed books and commentaries: inside their last page, and inside an earlier page of
/// their word index (whose record table takes the last 12,000 bytes).
constexpr qint64 kIndexedCuts[] = {60, 600, 5000, 9000};

/// A book or commentary of 20 short entries whose word index, which the writer puts last, holds 2,000
/// words ("zqaaa", "zqaab", ...), word w in entries w % 20 and (7w + 3) % 20: its record table alone
/// takes the last 12,000 bytes of the file. The author detail is padded until a cut of 600 bytes ends
/// inside the file's last page and each of kIndexedCuts inside a page.
QString WriteIndexedResource(const QString& path, bool commentary)
{
    std::mt19937 random(31);
    TResourceModuleContent content;
    content.IsCommentary = commentary;
    content.Title = QStringLiteral("Indexed");
    content.ShortTitle = QStringLiteral("IDX");
    content.EntryCount = 20;
    for (int i = 0; i < content.EntryCount; ++i)
        content.EntryTitles.Add(QStringLiteral("Entry %1").arg(i));
    content.EntryText = [](int i) { return StoredEntryText(QStringLiteral("<p>Entry %1.</p>").arg(i)); };
    content.VerseLists.resize(kStandardVerseCount);
    content.VerseLists.front() = {0};
    for (int w = 0; w < 2000; ++w) {
        const QString word =
            QStringLiteral("zq") + QChar(u'a' + w / 676) + QChar(u'a' + w / 26 % 26) + QChar(u'a' + w % 26);
        TEntryIndexArray entries = {std::uint16_t(w % 20), std::uint16_t((7 * w + 3) % 20)};
        std::sort(entries.begin(), entries.end());
        entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
        content.Words.push_back({word, entries});
    }
    for (int pad = 0;; pad += 300) {
        content.AuthorDetail = Babble(random, pad);
        WriteResourceModuleFile(path, content, nullptr, TExistingModuleFile::emfReplace);
        const qint64 size = QFileInfo(path).size();
        if (CutEndsInsideTheLastPage(size, 600) &&
            std::all_of(std::begin(kIndexedCuts), std::end(kIndexedCuts),
                        [&](qint64 cut) { return CutEndsInsideAPage(size, cut); }))
            return path;
    }
}

/// What `read` gives, or the message of the Exception it raises.
QString ResultOrMessage(const std::function<QString()>& read)
{
    try {
        return read();
    } catch (const Exception& e) {
        return e.Message();
    }
}

/// Copies `source` to `path`, to be opened there afresh.
void CopyFresh(const QString& source, const QString& path)
{
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(source, path));
}

/// An indexed word of a book or commentary, searched on the whole file and after a cut.
struct TWordAcrossACut
{
    int Word;         ///< its place in the word list
    QString OnWhole;  ///< the entries found on the whole file
    QString AfterCut; ///< the entries found after the cut, or the message raised
    bool Named;       ///< the search after the cut raised a message that names the file as changed
    /// Where the word's index record ends.
    std::uint64_t RecordEnd;
};

/// Searches words of the book or commentary `source` (a commentary when its name ends in "cmty") in
/// `source` and in a copy at `path` that is opened and then cut by `cut` bytes, in word list order: the
/// words whose index records lie within 72 bytes of the new end or in the last 72 bytes of its page (past
/// the new end, those read as zeros without a bus error), and the last twelve words.
std::vector<TWordAcrossACut> SearchWordsAcrossACut(const QString& source, const QString& path, qint64 cut)
{
    const auto open = [&](const QString& file) -> std::unique_ptr<TQVDictionaryModule> {
        if (file.endsWith(QLatin1String("cmty")))
            return std::make_unique<TQVCommentaryModule>(file);
        return std::make_unique<TQVDictionaryModule>(file);
    };
    const auto search = [](const TQVDictionaryModule& module, const QString& word) {
        TQVSearchKeysData keys;
        QStringList entries;
        for (const std::uint16_t e : module.GetEntriesWithWord(word, {}, keys, -1, -1))
            entries << QString::number(e);
        return entries.join(QLatin1Char(','));
    };
    const auto whole = open(source);
    CopyFresh(source, path);
    const auto m = open(path);
    const qint64 end = QFileInfo(path).size() - cut;
    if (::truncate(QFile::encodeName(path).constData(), end) != 0)
        ADD_FAILURE() << "cannot cut " << qPrintable(path);
    const TStringList& words = *whole->IndexedWordList();
    const qint64 records = whole->Info().OffsetWordListIndexData;
    const qint64 size = sizeof(TIndexOffsetAndCount);
    const qint64 pageEnd = (end / PageSize() + 1) * PageSize();
    std::vector<TWordAcrossACut> found;
    for (int w = 0; w < words.Count(); ++w) {
        const qint64 from = records + w * size;
        if ((from + size <= end - 72 || from >= end + 72) &&
            (from + size <= pageEnd - 72 || from >= pageEnd) && w < words.Count() - 12)
            continue;
        const QString afterCut = ResultOrMessage([&] { return search(*m, words[w]); });
        // A search that fails on an index record puts its own words before the message.
        found.push_back({w, search(*whole, words[w]), afterCut, afterCut.endsWith(ChangedFileMessage(path)),
                         std::uint64_t(from + size)});
    }
    return found;
}

// A cut whose new end lies inside a page raises no bus error for that page: its bytes past the new end
// read as zeros, and nothing marked the file. Books and commentaries keep their word index last, so a
// search for words whose index records lie there found fewer entries (mostly none) without a word; a
// Bible's last bytes are the texts of its last verses, and a cut that ends inside its word index left the
// record of a word as zeros. Each read after the cut must give what it gives on the whole file or name
// the file as changed: it names it once it reaches past the new end (and so does every read after that),
// and gives what it gives on the whole file while it reads inside a new end in the last page.
TEST(ModuleFileMessages, AReadOfZerosPastACutNamesTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bookSource = WriteIndexedResource(dir.filePath(QStringLiteral("Source.qv5book")), false);
    const QString commentarySource =
        WriteIndexedResource(dir.filePath(QStringLiteral("Source.qv5cmty")), true);
    const QString bibleSource = BibleFixture::WriteBible(dir.path(), BibleFixture::PagedBibleSource(),
                                                         QStringLiteral("Source.qv6bible"));
    const qint64 bibleSize = QFileInfo(bibleSource).size();
    ASSERT_TRUE(CutEndsInsideTheLastPage(bibleSize, 600)) << "the Bible fixture's size";
    int n = 0;
    for (const qint64 cut : kIndexedCuts) {
        for (const QString& source : {bookSource, commentarySource}) {
            SCOPED_TRACE(qPrintable(QFileInfo(source).suffix() + QStringLiteral(", cut by %1").arg(cut)));
            const QString path = dir.filePath(QStringLiteral("Cut%1.").arg(++n) + QFileInfo(source).suffix());
            const qint64 size = QFileInfo(source).size();
            const std::uint64_t end = std::uint64_t(size - cut);
            const std::vector<TWordAcrossACut> words = SearchWordsAcrossACut(source, path, cut);
            ASSERT_GE(words.size(), 12u);
            for (const TWordAcrossACut& w : words) {
                ASSERT_FALSE(w.OnWhole.isEmpty()) << "every word has entries";
                if (w.RecordEnd > end)
                    EXPECT_TRUE(w.Named) << "word " << w.Word << ": " << qPrintable(w.AfterCut);
                else if (CutEndsInsideTheLastPage(size, cut))
                    EXPECT_EQ(w.AfterCut.toStdString(), w.OnWhole.toStdString()) << "word " << w.Word;
                else
                    EXPECT_TRUE(w.AfterCut == w.OnWhole || w.Named)
                        << "word " << w.Word << ": " << qPrintable(w.AfterCut);
            }
        }

        // The Bible: the texts of its last verses, then a string search of its last chapter.
        SCOPED_TRACE("Bible, cut by " + std::to_string(cut));
        ASSERT_TRUE(CutEndsInsideAPage(bibleSize, cut));
        const TQVBibleModule whole(bibleSource);
        const QString path = dir.filePath(QStringLiteral("Cut%1.qv6bible").arg(++n));
        CopyFresh(bibleSource, path);
        const TQVBibleModule m(path);
        const qint64 end = bibleSize - cut;
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), end), 0);
        const int last = BibleFixture::kPagedVerseCount;
        for (int v = last - 11; v <= last; ++v) {
            const auto text = [v](const TQVBibleModule& module) {
                return module.GetVerseText(v, false, false, false, false, false, false);
            };
            const PQVBibleVerseData record = whole.GetVerseData(v);
            const std::uint64_t streamEnd = std::uint64_t(record->TextOffset) + record->TextCompressedLength;
            const QString read = ResultOrMessage([&] { return text(m); });
            if (streamEnd > std::uint64_t(end))
                EXPECT_EQ(read.toStdString(), ChangedFileMessage(path).toStdString()) << "verse " << v;
            else if (CutEndsInsideTheLastPage(bibleSize, cut))
                EXPECT_EQ(read.toStdString(), text(whole).toStdString()) << "verse " << v;
            else
                EXPECT_TRUE(read == text(whole) || read == ChangedFileMessage(path)) << "verse " << v;
        }
        EXPECT_EQ(MessageOf([&] {
                      TQVSearchKeysData keys;
                      TQVBibleStringSearch(m).GetVersesContainingCharacterString(
                          QString::fromUtf16(BibleFixture::kPagedLastVerseWord), {}, keys, last - 29, last);
                  }).toStdString(),
                  ChangedFileMessage(path).toStdString());
    }

    // A Bible cut inside its word index, the new end just before the index record of the last verse's
    // word, in the same page: a search for the word read the record as zeros and found no verse.
    const TQVBibleModule whole(bibleSource);
    const QString word = QString::fromUtf16(BibleFixture::kPagedLastVerseWord);
    const auto searchWord = [&](const TQVBibleModule& bible) {
        TQVSearchKeysData keys;
        return VersesText(
            TQVBibleSearch(bible).GetVersesWithPhrase(word, {}, keys, {{1, BibleFixture::kPagedVerseCount}}));
    };
    const int record =
        whole.IndexRecordOfEntry(TBibleIndex::biWords, whole.CaseSenstiveWordList()->IndexOf(word));
    const qint64 end =
        qint64(whole.Info().OffsetWordListIndexData) + record * qint64(sizeof(TIndexOffsetAndCount));
    ASSERT_TRUE(end % PageSize() != 0 && (end + 8) / PageSize() == end / PageSize())
        << "the new end lies inside a page, and the record after it in the same page";
    const QString path = dir.filePath(QStringLiteral("Cut%1.qv6bible").arg(++n));
    CopyFresh(bibleSource, path);
    const TQVBibleModule m(path);
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), end), 0);
    EXPECT_EQ(searchWord(whole).toStdString(), std::to_string(BibleFixture::kPagedVerseCount));
    EXPECT_EQ(ResultOrMessage([&] { return searchWord(m); }).toStdString(),
              ChangedFileMessage(path).toStdString());
}

// The books and the commentary of the default library, cut while open by 60 and 600 bytes (inside their
// last page) and by 5,000, 9,000 and 20,000 bytes (inside an earlier page of their word index): a search
// for a word whose index record lies around the new end, or for one of their last twelve indexed words,
// gives what it gave on the whole file, or names the file as changed (and every search after it does);
// a search that reads a record past the new end names it.
TEST(ModuleFileMessages, TheDefaultLibrarysBooksCutWhileOpenNameTheFile)
{
    const QString modules = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY_DIR "/Modules/");
    if (!QFileInfo::exists(modules + QStringLiteral("MHCC.qv5cmty")))
        GTEST_SKIP() << "no default library (build the target orrindel_default_library)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"Naves.qv5book", "MHCC.qv5cmty", "StrHeb.qv5book", "StrGrk.qv5book"})
        for (const qint64 cut : {60, 600, 5000, 9000, 20000}) {
            SCOPED_TRACE(std::string(name) + ", cut by " + std::to_string(cut));
            const QString source = modules + QLatin1String(name);
            const std::uint64_t end = std::uint64_t(QFileInfo(source).size() - cut);
            const std::vector<TWordAcrossACut> words = SearchWordsAcrossACut(
                source, dir.filePath(QStringLiteral("%1-%2").arg(cut).arg(QLatin1String(name))), cut);
            ASSERT_GE(words.size(), 12u);
            bool named = false;
            for (const TWordAcrossACut& w : words) {
                if (named || w.RecordEnd > end)
                    EXPECT_TRUE(w.Named) << "word " << w.Word << ": " << qPrintable(w.AfterCut);
                else
                    EXPECT_TRUE(w.AfterCut == w.OnWhole || w.Named)
                        << "word " << w.Word << ": " << qPrintable(w.AfterCut)
                        << " where the whole file gives " << qPrintable(w.OnWhole);
                named = named || w.Named;
            }
            EXPECT_TRUE(named);
        }
}

} // namespace

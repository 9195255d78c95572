// The editor's spell checker over the system's en_US dictionary and the default library's KJV words:
// what a pass reports in a fixture text under each option, the custom dictionary kept across
// checkers, words ignored for the run only, suggestions, broken or missing dictionaries, a load stopped
// under way, the stored options, and the live marks' JSON.
#include "editor/html/EditorSpelling.h"
#include "editor/html/LiveSpellMarks.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "platform/FileKind.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <ostream>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Each finding as its word, with "2x " before a repeated one.
QStringList Findings(const QString& text, const std::vector<TSpellRange>& ranges)
{
    QStringList words;
    for (const TSpellRange& r : ranges)
        words.append((r.Problem == TSpellProblem::spRepeated ? QStringLiteral("2x ") : QString()) +
                     text.mid(r.Start, r.Length));
    return words;
}

void WriteText(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class EditorSpelling : public DefaultLibraryTest
{
protected:
    void SetUp() override
    {
        DefaultLibraryTest::SetUp();
        if (IsSkipped())
            return;
        if (!FindDictionary())
            GTEST_SKIP() << "no en_US Hunspell dictionary (scripts/setup installs it)";
        ASSERT_TRUE(FDir.isValid());
        FCustomDict = FDir.filePath(QStringLiteral("CustomDict.adu"));
        FLearnFile = FDir.filePath(QStringLiteral("SuggestLearn.adl"));
    }
    std::unique_ptr<TSpellChecker> MakeChecker()
    {
        static const QStringList kjvWords = BibleSpellingWords(*FKJV);
        return std::make_unique<TSpellChecker>(FindDictionary(), kjvWords, FCustomDict, FLearnFile);
    }

    QTemporaryDir FDir;
    QString FCustomDict;
    QString FLearnFile;
};

TEST_F(EditorSpelling, FindsMisspelledAndRepeatedWordsUnderEachOption)
{
    auto checker = MakeChecker();
    ASSERT_TRUE(checker->Available());
    const QString text = QStringLiteral(
        "And Adam begat Seth; thee and thou shalt not. God\u2019s word. Teh quick fox jumpped 123 times, "
        "2nd and abc3 LORD XYZZY QUUXE http://example.org/zzqx www.qqzx.org mail@qqzx.com "
        "the the end. Zzqxa's house is is near\nnear");
    struct Case
    {
        const char* name;
        void (*change)(TSpellOptions&);
        QStringList expected;
    };
    const Case cases[] = {
        // "begat", "thee", "shalt" come from the KJV's words; addresses, numbers and capitals are left.
        {"defaults", [](TSpellOptions&) {},
         {"Teh", "jumpped", "2x the", "Zzqxa's", "2x is"}},
        {"upper case checked", [](TSpellOptions& o) { o.IgnoreUpperCase = false; },
         {"Teh", "jumpped", "XYZZY", "QUUXE", "2x the", "Zzqxa's", "2x is"}},
        {"words with numbers checked", [](TSpellOptions& o) { o.IgnoreWordsWithNumbers = false; },
         {"Teh", "jumpped", "abc3", "2x the", "Zzqxa's", "2x is"}},
        {"repeated words allowed", [](TSpellOptions& o) { o.ReportRepeatedWords = false; },
         {"Teh", "jumpped", "Zzqxa's"}},
        {"addresses checked", [](TSpellOptions& o) { o.IgnoreInternetAddresses = false; },
         {"Teh", "jumpped", "http", "zzqx", "www", "qqzx", "qqzx", "2x the", "Zzqxa's", "2x is"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSpellOptions options;
        c.change(options);
        QStringList expected = c.expected;
        // "\n near": repeated only across white space, and a line break is white space.
        if (options.ReportRepeatedWords)
            expected.append(QStringLiteral("2x near"));
        EXPECT_EQ(Findings(text, checker->Check(text, options)), expected);
    }

    // The dialog's walk: the first finding from a position, a repeated word judged by the word before.
    const int from = int(text.indexOf(QStringLiteral("the the"))) + 4;
    const auto next = checker->NextProblem(text, from, TSpellOptions());
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, (TSpellRange{from, 3, TSpellProblem::spRepeated}));
    EXPECT_FALSE(checker->NextProblem(text, int(text.size()), TSpellOptions()));
    EXPECT_TRUE(checker->Suggestions(QStringLiteral("jumpped")).contains(QStringLiteral("jumped")));
}

// References are written with the KJV's own short book names, with or without the space after a
// book's number: none of them is a misspelling.
TEST_F(EditorSpelling, TheKjvsShortBookNamesAreWords)
{
    auto checker = MakeChecker();
    TSpellOptions options;
    options.IgnoreWordsWithNumbers = false;
    const QString text = QStringLiteral("See Rom 8:28, Jn 3:16, 1Jn 4:8, 1 Jn 4:8, Phm 1 and Xqz 2:3.");
    EXPECT_EQ(Findings(text, checker->Check(text, options)), QStringList{QStringLiteral("Xqz")});
    // Not the dictionary's own words: a checker without the Bible's list flags them.
    TSpellChecker bare(FindDictionary(), {}, QString());
    const QStringList flagged = Findings(text, bare.Check(text, options));
    for (const char* name : {"Jn", "1Jn", "Phm"})
        EXPECT_TRUE(flagged.contains(QString::fromLatin1(name))) << name;
}

TEST_F(EditorSpelling, AddedWordsPersistIgnoredWordsDoNot)
{
    {
        auto checker = MakeChecker();
        EXPECT_FALSE(checker->IsKnown(QStringLiteral("Orrindel")));
        checker->Add(QStringLiteral("Orrindel"));
        checker->Add(QStringLiteral("Zzqxa\u00e9"));
        checker->Add(QStringLiteral("Orrindel")); // once only
        checker->IgnoreAll(QStringLiteral("Quuxly"));
        EXPECT_TRUE(checker->IsKnown(QStringLiteral("Orrindel")));
        EXPECT_TRUE(checker->IsKnown(QStringLiteral("Quuxly")));
        EXPECT_TRUE(checker->Check(QStringLiteral("Orrindel Quuxly Zzqxa\u00e9"), TSpellOptions()).empty());
    }
    QFile file(FCustomDict);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("Orrindel\nZzqxa\u00e9\n"));

    auto next = MakeChecker();
    EXPECT_EQ(next->CustomWords(), QStringList({QStringLiteral("Orrindel"), QStringLiteral("Zzqxa\u00e9")}));
    EXPECT_TRUE(next->IsKnown(QStringLiteral("Orrindel")));
    EXPECT_TRUE(next->IsKnown(QStringLiteral("Zzqxa\u00e9")));
    EXPECT_FALSE(next->IsKnown(QStringLiteral("Quuxly")));
}

TEST_F(EditorSpelling, CustomDictionaryKeepsTheFirstOfEachWordInFileOrder)
{
    WriteText(FCustomDict, "Zeta\nalpha\n  Zeta \nAlpha\nalpha\nmu\nZeta\n");
    auto checker = MakeChecker();
    EXPECT_EQ(checker->CustomWords(), QStringList({QStringLiteral("Zeta"), QStringLiteral("alpha"),
                                                   QStringLiteral("Alpha"), QStringLiteral("mu")}));
    EXPECT_FALSE(checker->Abandoned());
}

/// The events of the temporary folder while it lives: TMPDIR points at a private folder, watched with
/// inotify, so that the copies a load makes are seen there and no other suite's are.
class TWatchedTempFolder
{
public:
    struct TEvent
    {
        std::uint32_t Mask;
        QString Name;
    };

    TWatchedTempFolder() : FOldTmpDir(qgetenv("TMPDIR")), FHadTmpDir(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(FDir.path()));
        FFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (FFd >= 0)
            ::inotify_add_watch(FFd, QFile::encodeName(FDir.path()).constData(),
                                IN_CREATE | IN_DELETE | IN_MODIFY | IN_ACCESS | IN_CLOSE);
    }
    ~TWatchedTempFolder()
    {
        if (FFd >= 0)
            ::close(FFd);
        if (FHadTmpDir)
            qputenv("TMPDIR", FOldTmpDir);
        else
            qunsetenv("TMPDIR");
    }
    bool Watching() const { return FDir.isValid() && FFd >= 0 && QDir::tempPath() == FDir.path(); }
    QString Path() const { return FDir.path(); }
    /// The events queued since the last call, in order.
    std::vector<TEvent> Events()
    {
        std::vector<TEvent> events;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(FFd, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                events.push_back({event->mask, event->len ? QFile::decodeName(event->name) : QString()});
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return events;
    }

private:
    QTemporaryDir FDir;
    QByteArray FOldTmpDir;
    bool FHadTmpDir;
    int FFd = -1;
};

// Tens of thousands of custom words are read with a dictionary whose word table counts them (a private
// copy of its word list in the temporary folder): the dictionary's words, the custom words and the
// misspellings are told apart as with a few words. The copy was left in the shared temporary folder when
// the program was killed during a load: it now loses its name before anything is written to it, so a kill
// leaves at most an empty file, and such leftovers of the current user go at the next copy.
TEST_F(EditorSpelling, ALargeCustomDictionaryKnowsItsWordsAndLeavesNoCopy)
{
    const auto word = [](int i) {
        QByteArray letters = "qz";
        for (int n = i, k = 0; k < 4; ++k, n /= 26)
            letters += char('a' + n % 26);
        return letters;
    };
    QByteArray words;
    for (int i = 0; i < 30000; ++i)
        words += word(i) + '\n';
    WriteText(FCustomDict, words);
    TWatchedTempFolder temp;
    ASSERT_TRUE(temp.Watching());
    // A copy a killed load left, and a file of another program's.
    const QString stale = QDir(temp.Path()).filePath(QStringLiteral("orrindel-spelling-a1B2c3.dic"));
    const QString other = QDir(temp.Path()).filePath(QStringLiteral("orrindel-spelling-notes.txt"));
    WriteText(stale, "80000\nword\n");
    WriteText(other, "keep");
    (void)temp.Events();

    auto checker = MakeChecker();
    ASSERT_TRUE(checker->Available());
    EXPECT_EQ(checker->CustomWords().size(), 30000);
    for (const QString& known : {QString::fromLatin1(word(0)), QString::fromLatin1(word(29999)),
                                 QStringLiteral("house"), QStringLiteral("begat")})
        EXPECT_TRUE(checker->IsKnown(known)) << known.toStdString();
    for (const QString& unknown : {QString::fromLatin1(word(30000)), QStringLiteral("hoose")})
        EXPECT_FALSE(checker->IsKnown(unknown)) << unknown.toStdString();
    EXPECT_TRUE(checker->Suggestions(QStringLiteral("hoose")).contains(QStringLiteral("house")));

    // One copy was made, and removed before a byte of it was written or read.
    QString copy;
    bool removed = false, usedWhileNamed = false;
    for (const TWatchedTempFolder::TEvent& event : temp.Events()) {
        // The folder's own events (its listing) and the stale copy's are not the copy's.
        if (event.Name.isEmpty() || event.Name == QFileInfo(stale).fileName())
            continue;
        if (event.Mask & IN_CREATE) {
            EXPECT_TRUE(copy.isEmpty()) << "a second copy " << event.Name.toStdString();
            copy = event.Name;
        } else if (event.Name == copy && (event.Mask & IN_DELETE))
            removed = true;
        else if (event.Name == copy && !removed && (event.Mask & (IN_MODIFY | IN_ACCESS | IN_CLOSE)))
            usedWhileNamed = true;
    }
    EXPECT_TRUE(copy.startsWith(QStringLiteral("orrindel-spelling-"))) << copy.toStdString();
    EXPECT_TRUE(removed);
    EXPECT_FALSE(usedWhileNamed);
    EXPECT_EQ(QDir(temp.Path()).entryList(QDir::Files), QStringList{QFileInfo(other).fileName()});
}

// Closing the editor (or the program's end) while a large custom dictionary loads waited for the
// whole load, minutes for a million words. The load is held at its 10th word until the build is
// destroyed; the destructor then returns only if it stopped the load, which adds no word after that.
TEST_F(EditorSpelling, DestroyingTheBuildStopsALoadUnderWay)
{
    QByteArray words;
    for (int i = 0; i < 1000; ++i)
        words += "Qzword" + QByteArray::number(i) + '\n';
    WriteText(FCustomDict, words);
    constexpr qsizetype kHeldAt = 10;
    std::promise<void> held;
    std::atomic<qsizetype> lastWord = -1;
    std::atomic<bool> abandoned = false;
    auto build = std::make_unique<TSpellCheckerBuild>();
    build->Start([&](std::stop_token stop) {
        const auto holdUntilStopped = [&, stop](qsizetype word) {
            lastWord = word;
            if (word != kHeldAt)
                return;
            held.set_value();
            std::mutex mutex;
            std::unique_lock lock(mutex);
            std::condition_variable_any().wait(lock, stop, [] { return false; });
        };
        auto checker = std::make_unique<TSpellChecker>(FindDictionary(), QStringList(), FCustomDict,
                                                       FLearnFile, TSpellLoadControl{stop, holdUntilStopped});
        abandoned = checker->Abandoned();
        return checker;
    });
    held.get_future().wait();
    build.reset(); // hangs when the destructor does not stop the load
    EXPECT_EQ(lastWord, kHeldAt);
    EXPECT_TRUE(abandoned);
}

TEST_F(EditorSpelling, AFailedWriteRaisesButKeepsTheWordForTheRun)
{
    FCustomDict = FDir.filePath(QStringLiteral("no-such-folder/CustomDict.adu"));
    auto checker = MakeChecker();
    EXPECT_THROW(checker->Add(QStringLiteral("Orrindel")), Exception);
    EXPECT_TRUE(checker->IsKnown(QStringLiteral("Orrindel")));
}

TEST_F(EditorSpelling, LearnedChoicesComeFirstAndPersistAsUtf8Pairs)
{
    const QString word = QStringLiteral("jumpped");
    {
        auto checker = MakeChecker();
        const QStringList before = checker->Suggestions(word);
        ASSERT_GE(before.size(), 2);
        EXPECT_EQ(before.front(), QStringLiteral("jumped"));
        checker->Learn(word, before.back());
        checker->Learn(word, QStringLiteral("leap\u00e9d")); // the latest choice leads
        checker->Learn(word, QString());                      // teaches nothing
        checker->Learn(word, word);                           // teaches nothing
        checker->Learn(QStringLiteral("a\tb"), QStringLiteral("c")); // would break the file's lines
        const QStringList after = checker->Suggestions(word);
        EXPECT_EQ(after.mid(0, 2), QStringList({QStringLiteral("leap\u00e9d"), before.back()}));
        EXPECT_EQ(after.count(before.back()), 1) << "a learned word is not offered twice";
        // Never made by itself: the word is still reported.
        EXPECT_EQ(checker->Check(word, TSpellOptions()).size(), 1u);
    }
    QFile file(FLearnFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(written.startsWith(QStringLiteral("jumpped\tleap\u00e9d\njumpped\t"))) << written.toStdString();
    file.close();

    // A damaged file keeps its good pairs.
    WriteText(FLearnFile, QByteArray("\xEF\xBB\xBF") + "teh\tthe\nno tab here\n\tempty\nx\ty\tz\n" +
                              written.toUtf8());
    auto next = MakeChecker();
    EXPECT_EQ(next->Learned(QStringLiteral("teh")), QStringList({QStringLiteral("the")}));
    EXPECT_EQ(next->Learned(word).value(0), QStringLiteral("leap\u00e9d"));
    EXPECT_TRUE(next->Learned(QStringLiteral("x")).isEmpty());

    // A file that cannot be written raises; the choice counts for the run.
    FLearnFile = FDir.filePath(QStringLiteral("no-such-folder/SuggestLearn.adl"));
    auto failing = MakeChecker();
    EXPECT_THROW(failing->Learn(QStringLiteral("teh"), QStringLiteral("the")), Exception);
    EXPECT_EQ(failing->Learned(QStringLiteral("teh")), QStringList({QStringLiteral("the")}));
}

TEST_F(EditorSpelling, BrokenOrMissingDictionariesLeaveSpellingUnavailable)
{
    const auto real = FindDictionary();
    const QString aff = FDir.filePath(QStringLiteral("xx.aff")), dic = FDir.filePath(QStringLiteral("xx.dic"));
    QFile::copy(real->Aff, aff);
    WriteText(dic, "no count here\nword\n");
    const QString garbageAff = FDir.filePath(QStringLiteral("gg.aff"));
    QByteArray garbage;
    for (int i = 0; i < 20000; ++i)
        garbage += char((i * 7919) % 251);
    WriteText(garbageAff, "SFX A Y 99999999\nPFX\nREP -5\n" + garbage);
    // A custom dictionary with a byte-order mark, blank lines and a line that is no UTF-8.
    WriteText(FCustomDict, "\xEF\xBB\xBFZzqxa\n\n  Quuxly  \r\n\xFF\xFE\n");

    struct Case
    {
        const char* name;
        std::optional<TDictionaryFiles> files;
        bool available;
    };
    const Case cases[] = {
        {"none found", std::nullopt, false},
        {"missing files", TDictionaryFiles{aff + "x", dic + "x"}, false},
        {"word list without its count", TDictionaryFiles{aff, dic}, false},
        {"damaged affix file", TDictionaryFiles{garbageAff, real->Dic}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSpellChecker checker(c.files, {QStringLiteral("begat")}, FCustomDict);
        EXPECT_EQ(checker.Available(), c.available);
        EXPECT_EQ(checker.CustomWords().mid(0, 2), QStringList({QStringLiteral("Zzqxa"), QStringLiteral("Quuxly")}));
        const std::vector<TSpellRange> found = checker.Check(QStringLiteral("Teh Zzqxa begat the the"), {});
        if (!c.available) {
            EXPECT_TRUE(found.empty());
            EXPECT_TRUE(checker.IsKnown(QStringLiteral("Teh")));
            EXPECT_TRUE(checker.Suggestions(QStringLiteral("Teh")).isEmpty());
        }
    }
    EXPECT_FALSE(FindDictionary(QStringLiteral("en_US"), {FDir.path()}));
    EXPECT_TRUE(FindDictionary(QStringLiteral("xx"), {FDir.path() + "/none", FDir.path()}));
}

// A named pipe as the user's word list held the editor until someone wrote into it, and a link to
// /dev/zero there was read until the memory ran out: such files are left unread and unwritten (a save
// would put the few words of this run in their place), and spelling still works.
TEST_F(EditorSpelling, SpecialFilesAsWordListsAreLeftAlone)
{
    const QString fifo = FDir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = FDir.filePath(QStringLiteral("zero"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const auto real = FindDictionary();
    struct Case
    {
        const char* Name;
        QString CustomDict;
        QString LearnFile;
        std::optional<TDictionaryFiles> Files;
        bool Available;
    };
    const Case cases[] = {
        {"named pipes", fifo, fifo, real, true},
        {"links to /dev/zero", zero, zero, real, true},
        {"a dictionary that is a named pipe", FCustomDict, FLearnFile, TDictionaryFiles{real->Aff, fifo}, false},
        {"a dictionary that is a link to /dev/zero", FCustomDict, FLearnFile, TDictionaryFiles{zero, real->Dic},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(FCustomDict);
        QFile::remove(FLearnFile);
        TSpellChecker checker(c.Files, {}, c.CustomDict, c.LearnFile);
        EXPECT_EQ(checker.Available(), c.Available);
        EXPECT_TRUE(checker.CustomWords().isEmpty());
        checker.Add(QStringLiteral("Orrindel"));
        checker.Learn(QStringLiteral("teh"), QStringLiteral("the"));
        EXPECT_TRUE(checker.IsKnown(QStringLiteral("Orrindel"))) << "for the run";
        EXPECT_EQ(FileKindText(fifo), QStringLiteral("a named pipe (FIFO)")) << "not replaced";
        EXPECT_TRUE(QFileInfo(zero).isSymLink()) << "not replaced";
    }
}

TEST_F(EditorSpelling, OptionsKeepTheirFileAndFallBackToDefaults)
{
    const QString file = SpellConfigFileName(FDir.path() + QLatin1Char('/'));
    EXPECT_TRUE(file.endsWith(QStringLiteral("/SpellConfig")));
    EXPECT_EQ(LoadSpellOptions(file), TSpellOptions());
    TSpellOptions changed;
    changed.LiveSpelling = false;
    changed.IgnoreUpperCase = false;
    changed.IgnoreWordsWithNumbers = false;
    changed.ReportRepeatedWords = false;
    SaveSpellOptions(file, changed);
    EXPECT_EQ(LoadSpellOptions(file), changed);
    WriteText(file, "[OrrindelSpellConfigID]\nLiveSpelling=maybe\n");
    EXPECT_EQ(LoadSpellOptions(file), TSpellOptions());
}

// Options in a named pipe or a link to a device fell back to the defaults without a word: they are
// named on standard error as the word lists are, and never opened.
TEST_F(EditorSpelling, OptionsThatAreNoFileAreNamed)
{
    const QString fifo = FDir.filePath(QStringLiteral("SpellConfig"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = FDir.filePath(QStringLiteral("zero"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const auto& [file, kind] :
         {std::pair{fifo, "a named pipe (FIFO)"}, std::pair{zero, "a character device"}}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(LoadSpellOptions(file), TSpellOptions());
        const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_TRUE(
            err.contains(QStringLiteral("Orrindel: the spelling file %1 is not read: it is %2, not a file")
                             .arg(file, QLatin1String(kind))))
            << err.toStdString();
    }
}

TEST(LiveSpellMarks, JsonCarriesTheWordsAndLeavesOutRangesBeyondTheText)
{
    const QString text = QStringLiteral("Teh \"quote\" the the");
    const QString json = SpellMarksJson(text, {{0, 3, TSpellProblem::spMisspelled},
                                               {16, 3, TSpellProblem::spRepeated},
                                               {18, 5, TSpellProblem::spMisspelled},
                                               {-1, 2, TSpellProblem::spMisspelled}});
    const QJsonArray list = QJsonDocument::fromJson(json.toUtf8()).array();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].toObject(), (QJsonObject{{"s", 0}, {"l", 3}, {"w", "Teh"}}));
    EXPECT_EQ(list[1].toObject(), (QJsonObject{{"s", 16}, {"l", 3}, {"w", "the"}, {"r", true}}));
    EXPECT_TRUE(SpellMarksCall(text, {}).contains(QStringLiteral("orrindelSpell.mark([])")));
}

} // namespace

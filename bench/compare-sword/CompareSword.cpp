// Side-by-side timing of our Bible searches and the SWORD library's on the same KJV text, in one
// process: a word, a phrase, a regular expression, a Strong's number and all of three words, each
// run by our SearchBibleModule on the default library's KJV.qv5bible and by SWORD on its installed
// KJV module, both with SWORD's plain searches (which read every verse) and with its CLucene index.
// Beside them, our searches that read verse text (a pattern, a character string, the words of
// Christ, common phrases): on a freshly opened Bible with no worker (the search builds what it
// reads), on one opened 2 s before with the idle worker started as the program starts it, and after
// the first scan; and the counting of the 24,127-verse list of "the". Our Bible is prepared as the
// program prepares it once its window shows (TScanPreparation) before the comparisons run.
//
// The index is built once with SWORD's own tool, mkfastmod, on a private copy of the module (conf
// and data folder), so the system's module folder is never written; the copy and its index are kept
// between runs. Each search runs once to warm up and then several times; the median is printed.
//
// Built only with ORRINDEL_BENCH on and the SWORD library present; never part of the tests.
#include "../ScanGoals.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/search/QVBibleSearch.h"
#include "modules/search/ScanPreparation.h"
#include "modules/search/SearchBibleModule.h"
#include "panels/models/VerseListContent.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <listkey.h>
#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>
#include <swversion.h>
#include <versekey.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace {

// SWORD's search types and flags (swmodule.h documents the numbers; the flag values are POSIX's
// REG_ICASE and SWORD's own).
constexpr int kSwordRegex = 0;
constexpr int kSwordPhrase = -1;
constexpr int kSwordMultiword = -2;
constexpr int kSwordEntryAttribute = -3;
constexpr int kSwordIndexed = -4;
constexpr int kSwordIgnoreCase = 2; // REG_ICASE
constexpr int kSwordMatchWholeEntry = SEARCHFLAG_MATCHWHOLEENTRY;
constexpr int kSwordStrictBoundaries = SEARCHFLAG_STRICTBOUNDARIES;

/// The KJV versification has 39 books in the Old Testament; SWORD numbers books per testament.
constexpr int kOldTestamentBooks = 39;

using TClock = std::chrono::steady_clock;

/// A set of verses in our numbering, from either side.
using TVerseSet = std::set<int>;

struct TTimed
{
    double Seconds = 0; ///< median of the runs
    TVerseSet Verses;
    int Unmapped = 0; ///< SWORD keys without a verse of ours
};

/// Runs `search` once to warm up and then `runs` times, timing the search call alone; the median
/// time and the verses `collect` reads from the last run's result.
TTimed TimeMedian(int runs, const std::function<void()>& search,
                  const std::function<TVerseSet(int&)>& collect)
{
    search();
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        const TClock::time_point start = TClock::now();
        search();
        seconds.push_back(std::chrono::duration<double>(TClock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    TTimed timed;
    timed.Seconds = seconds[seconds.size() / 2];
    timed.Verses = collect(timed.Unmapped);
    return timed;
}

QString FormatSeconds(double seconds)
{
    if (seconds < 1e-3)
        return QStringLiteral("%1us").arg(seconds * 1e6, 0, 'f', seconds < 1e-5 ? 1 : 0);
    if (seconds < 1)
        return QStringLiteral("%1ms").arg(seconds * 1e3, 0, 'f', seconds < 1e-2 ? 2 : 1);
    return QStringLiteral("%1s").arg(seconds, 0, 'f', 2);
}

QString FormatRatio(double ratio)
{
    return QString::number(ratio, 'f', ratio < 10 ? 2 : 0);
}

void Print(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// --- our side ---

struct TOurSearch
{
    QString Text;
    TQVBibleSearchOptions Options;
    bool Evaluate = false;
};

TVerseList RunOurSearch(const TQVBibleModule& bible, const TOurSearch& search)
{
    TQVBibleSearchDataStruct data;
    data.Bible = &bible;
    data.Text = search.Text;
    data.Options = search.Options;
    data.Evaluate = search.Evaluate;
    TVerseList verses;
    SearchBibleModule(data, verses);
    return verses;
}

// --- SWORD's side ---

/// The verse of ours a SWORD key stands for, nothing when the key is no verse of the Bible.
std::optional<int> OurVerse(const sword::SWKey* key, const TQVBibleModule& bible)
{
    const auto* verseKey = dynamic_cast<const sword::VerseKey*>(key);
    if (!verseKey || verseKey->getTestament() < 1 || verseKey->getBook() < 1 || verseKey->getChapter() < 1 ||
        verseKey->getVerse() < 1)
        return std::nullopt;
    const int book = verseKey->getBook() + (verseKey->getTestament() == 2 ? kOldTestamentBooks : 0);
    const int verse = bible.GetVerseNum(book, verseKey->getChapter(), verseKey->getVerse());
    // GetVerseNum answers the nearest verse; only an exact match counts.
    int b = 0, c = 0, v = 0;
    bible.GetReference(verse, b, c, v);
    if (b != book || c != verseKey->getChapter() || v != verseKey->getVerse())
        return std::nullopt;
    return verse;
}

/// The verses of SWORD's result list in our numbering; keys that are no verse are counted.
TVerseSet OurVerses(sword::ListKey& found, const TQVBibleModule& bible, int& unmapped)
{
    TVerseSet verses;
    for (int i = 0; i < found.getCount(); ++i) {
        if (const std::optional<int> verse = OurVerse(found.getElement(i), bible))
            verses.insert(*verse);
        else
            ++unmapped;
    }
    return verses;
}

/// The options that shape the plain text SWORD searches: no Strong's numbers, footnotes or
/// headings in it, as in our verse text searches.
void SetPlainTextOptions(sword::SWMgr& manager)
{
    manager.setGlobalOption("Strong's Numbers", "Off");
    manager.setGlobalOption("Morphological Tags", "Off");
    manager.setGlobalOption("Footnotes", "Off");
    manager.setGlobalOption("Cross-references", "Off");
    manager.setGlobalOption("Headings", "Off");
    manager.setGlobalOption("Words of Christ in Red", "Off");
}

/// The KJV of a SWORD library: the module called KJV or abbreviated so.
sword::SWModule* FindKjv(sword::SWMgr& manager)
{
    for (auto& [name, module] : manager.getModules()) {
        const char* abbreviation = module->getConfigEntry("Abbreviation");
        if (QByteArray(module->getName()) == "KJV" || (abbreviation && QByteArray(abbreviation) == "KJV"))
            return module;
    }
    return nullptr;
}

/// The conf file of `moduleName` in the library at `libraryPath`, empty when none names it.
QString FindConf(const QString& libraryPath, const QString& moduleName)
{
    const QString section = QLatin1Char('[') + moduleName + QLatin1Char(']');
    QDirIterator it(libraryPath + QStringLiteral("/mods.d"), {QStringLiteral("*.conf")}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd())
            if (QString::fromUtf8(file.readLine()).trimmed().compare(section, Qt::CaseInsensitive) == 0)
                return file.fileName();
    }
    return QString();
}

/// The private copy of the KJV module: its library folder and the folder of its index.
struct TPrivateCopy
{
    QString LibraryPath;
    QString IndexPath;
};

/// Copies the module's conf (with DataPath pointing into the copy) and data files to
/// `copyPath`, unless they are there already; new data drops an index built before. Returns an
/// error text, empty on success.
QString MakePrivateCopy(const QString& systemPath, sword::SWModule& module, const QString& copyPath,
                        TPrivateCopy& copy)
{
    const QString name = QString::fromUtf8(module.getName());
    const QString conf = FindConf(systemPath, name);
    if (conf.isEmpty())
        return QStringLiteral("no conf file names [%1] in %2/mods.d").arg(name, systemPath);
    const QString sourceData = QDir::cleanPath(QString::fromUtf8(module.getConfigEntry("AbsoluteDataPath")));
    const QString dataPath = QStringLiteral("./modules/texts/ztext/%1/").arg(name);
    const QString targetData = QDir::cleanPath(copyPath + QLatin1Char('/') + dataPath);
    if (!QDir().mkpath(copyPath + QStringLiteral("/mods.d")) || !QDir().mkpath(targetData))
        return QStringLiteral("cannot create %1").arg(targetData);

    QFile in(conf);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1").arg(conf);
    QByteArray confText;
    while (!in.atEnd()) {
        QByteArray line = in.readLine();
        if (line.trimmed().startsWith("DataPath="))
            line = "DataPath=" + dataPath.toUtf8() + '\n';
        confText += line;
    }
    QFile out(copyPath + QStringLiteral("/mods.d/") + QFileInfo(conf).fileName());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(confText) != confText.size())
        return QStringLiteral("cannot write %1").arg(out.fileName());

    bool changed = false;
    for (const QFileInfo& file : QDir(sourceData).entryInfoList(QDir::Files)) {
        const QString target = targetData + QLatin1Char('/') + file.fileName();
        if (QFileInfo(target).size() == file.size())
            continue;
        QFile::remove(target);
        if (!QFile::copy(file.filePath(), target))
            return QStringLiteral("cannot copy %1 to %2").arg(file.filePath(), target);
        changed = true;
    }
    copy.LibraryPath = copyPath;
    copy.IndexPath = targetData + QStringLiteral("/lucene");
    // An index of older data would answer for a text that is gone.
    if (changed)
        QDir(copy.IndexPath).removeRecursively();
    return QString();
}

bool IndexExists(const TPrivateCopy& copy)
{
    return QFileInfo::exists(copy.IndexPath + QStringLiteral("/segments.gen"));
}

/// Builds the index of the copy with mkfastmod (SWORD_PATH pointing at the copy). Returns what was
/// done, for the output.
QString BuildIndex(const TPrivateCopy& copy, const QString& moduleName)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("mkfastmod"));
    if (tool.isEmpty())
        return QString();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SWORD_PATH"), copy.LibraryPath);
    // Its HOME is the copy, so a user's own ~/.sword cannot point it anywhere else.
    environment.insert(QStringLiteral("HOME"), copy.LibraryPath);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    const TClock::time_point start = TClock::now();
    process.start(tool, {moduleName});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0 || !IndexExists(copy))
        return QString();
    return QStringLiteral("built now with %1 in %2")
        .arg(tool, FormatSeconds(std::chrono::duration<double>(TClock::now() - start).count()));
}

// --- the comparisons ---

enum class TSwordSide
{
    Plain,
    Indexed,
};

struct TComparison
{
    const char* Kind; ///< the target group: "word", "phrase", "regex", "strongs", or "" for none
    QString Label;
    TOurSearch Ours;
    TSwordSide Side;
    QByteArray Query;
    int Type;
    int Flags;
    /// SWORD's search as printed: what it is and how it defines a hit.
    const char* Description;
    /// Why the hit counts may differ; empty when both define the search the same way.
    const char* WhyCountsDiffer;
};

struct TOutcome
{
    const TComparison* Comparison;
    double Ratio;
};

QString ListVerses(const TVerseSet& verses, const TQVBibleModule& bible)
{
    constexpr int kShown = 8;
    QStringList refs;
    for (int verse : verses) {
        if (refs.size() == kShown) {
            refs << QStringLiteral("... (%1 in all)").arg(verses.size());
            break;
        }
        refs << bible.ReadableVerseRef(std::uint16_t(verse), false);
    }
    return refs.join(QStringLiteral(", "));
}

/// Prints the verses found by one side only, and why.
void PrintDifferences(const TComparison& comparison, const TTimed& ours, const TTimed& theirs,
                      const TQVBibleModule& bible)
{
    TVerseSet onlyOurs, onlyTheirs;
    std::set_difference(ours.Verses.begin(), ours.Verses.end(), theirs.Verses.begin(), theirs.Verses.end(),
                        std::inserter(onlyOurs, onlyOurs.end()));
    std::set_difference(theirs.Verses.begin(), theirs.Verses.end(), ours.Verses.begin(), ours.Verses.end(),
                        std::inserter(onlyTheirs, onlyTheirs.end()));
    if (!onlyOurs.empty())
        Print(QStringLiteral("    only ours: %1").arg(ListVerses(onlyOurs, bible)));
    if (!onlyTheirs.empty())
        Print(QStringLiteral("    only sword: %1").arg(ListVerses(onlyTheirs, bible)));
    if (theirs.Unmapped > 0)
        Print(QStringLiteral("    sword keys that are no verse of ours: %1").arg(theirs.Unmapped));
    if (onlyOurs.empty() && onlyTheirs.empty() && theirs.Unmapped == 0)
        return;
    Print(QStringLiteral("    why: %1")
              .arg(QString::fromUtf8(*comparison.WhyCountsDiffer
                                         ? comparison.WhyCountsDiffer
                                         : "UNEXPECTED: both define this search alike")));
}

/// Why the verse sets differ where they do; printed under the comparison when they differ.
constexpr const char* kSubstrings =
    "SWORD's multiword search matches substrings (loved, beloved, lovely...), ours whole words";
constexpr const char* kRegexApostrophe =
    "SWORD's \\b also breaks at the curly apostrophe, so love\u2019s (Phm 1:9) counts as love; "
    "our index keeps love's as a word of its own";
constexpr const char* kIndexApostrophe =
    "CLucene's analyzer splits love\u2019s (Phm 1:9) at the curly apostrophe, so it counts as love; "
    "our index keeps love's as a word of its own";
constexpr const char* kPhraseSubstring =
    "SWORD's phrase search matches a substring: \"the kingdom of heaven\u2019s sake\" (Matt 19:12); "
    "our index keeps heaven's as a word of its own";
constexpr const char* kPhraseApostrophe =
    "CLucene's analyzer splits heaven\u2019s at the curly apostrophe, so Matt 19:12 holds the phrase; "
    "our index keeps heaven's as a word of its own";

std::vector<TComparison> Comparisons(const QByteArray& strongsG25)
{
    const TOurSearch love{QStringLiteral("love"), {}, false};
    const TOurSearch kingdom{QStringLiteral("the kingdom of heaven"), {}, false};
    const TOurSearch sanctify{QStringLiteral("\\bsanctif\\w*"), {bsoRegEx}, false};
    const TOurSearch g25{QStringLiteral("G25"), {}, false};
    const TOurSearch faith{QStringLiteral("faith hope charity"), {}, true};
    // Our searches never reach across a verse boundary; SWORD's plain searches must not either.
    const int ignoreCase = kSwordIgnoreCase | kSwordStrictBoundaries;
    const QString word = QStringLiteral("word \"love\"");
    const QString phrase = QStringLiteral("phrase \"the kingdom of heaven\"");
    const QString regex = QStringLiteral("regex \\bsanctif\\w*");
    const QString strongs = QStringLiteral("strongs G25");
    const QString allWords = QStringLiteral("all words \"faith hope charity\"");
    return {
        {"word", word, love, TSwordSide::Plain, "love", kSwordMultiword, ignoreCase, "multiword",
         kSubstrings},
        {"word", word, love, TSwordSide::Plain, "\\blove\\b", kSwordRegex, kSwordIgnoreCase,
         "regex, the same definition", kRegexApostrophe},
        {"word", word, love, TSwordSide::Indexed, "love", kSwordIndexed, 0, "CLucene term", kIndexApostrophe},
        {"phrase", phrase, kingdom, TSwordSide::Plain, "the kingdom of heaven", kSwordPhrase, ignoreCase,
         "phrase", kPhraseSubstring},
        {"phrase", phrase, kingdom, TSwordSide::Indexed, "\"the kingdom of heaven\"", kSwordIndexed, 0,
         "CLucene phrase", kPhraseApostrophe},
        {"regex", regex, sanctify, TSwordSide::Plain, "\\bsanctif\\w*", kSwordRegex, kSwordIgnoreCase,
         "POSIX regex", ""},
        {"strongs", strongs, g25, TSwordSide::Plain, "Word//Lemma./" + strongsG25 + "/", kSwordEntryAttribute,
         kSwordMatchWholeEntry, "entry attribute", ""},
        {"strongs", strongs, g25, TSwordSide::Indexed, "lemma:" + strongsG25, kSwordIndexed, 0,
         "CLucene lemma field", ""},
        {"", allWords, faith, TSwordSide::Plain, "faith hope charity", kSwordMultiword, ignoreCase,
         "multiword", kSubstrings},
        {"", allWords, faith, TSwordSide::Indexed, "+faith +hope +charity", kSwordIndexed, 0,
         "CLucene, all terms required", ""},
    };
}

/// "G0025" for G25: SWORD's KJV pads its Strong's numbers to four digits.
QByteArray SwordStrongsNumber(QChar letter, int number)
{
    return QStringLiteral("%1%2").arg(letter).arg(number, 4, 10, QLatin1Char('0')).toUtf8();
}

// --- our scans of verse text ---

/// A search of ours that reads verse text, and its target after the first scan.
struct TScanCase
{
    QString Label;
    TOurSearch Search;
};

std::vector<TScanCase> ScanCases()
{
    return {
        {QStringLiteral("regex \\bsanctif\\w*"), {QStringLiteral("\\bsanctif\\w*"), {bsoRegEx}, false}},
        {QStringLiteral("character string \"sanctif\""),
         {QStringLiteral("sanctif"), {bsoCharacterString}, false}},
        {QStringLiteral("words of Christ \"*\""), {QStringLiteral("*"), {bsoWordsOfChristOnly}, false}},
        {QStringLiteral("phrase \"of the\""), {QStringLiteral("of the"), {}, false}},
        {QStringLiteral("phrase \"and the lord\""), {QStringLiteral("and the lord"), {}, false}},
    };
}

/// The medians of one scan: the first on a Bible opened anew with no worker, the scans on a Bible
/// opened with the idle worker (TimeAfterOpen), and the scan repeated on one Bible.
struct TScanTimes
{
    double First = 0;
    TAfterOpenTimes AfterOpen;
    double Repeated = 0;
};

double SecondsOf(const std::function<void()>& work)
{
    const TClock::time_point start = TClock::now();
    work();
    return std::chrono::duration<double>(TClock::now() - start).count();
}

/// Times our scans (see TScanTimes): `runs` first scans with no worker and repeats, `openRuns`
/// openings for the scans after the worker. Prints one line per search.
std::vector<TScanTimes> TimeScans(const QString& path, int runs, int openRuns)
{
    const std::vector<TScanCase> cases = ScanCases();
    std::vector<TScanTimes> times(cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        std::vector<double> afterOpen, atOnce, afterPause;
        for (int i = 0; i < openRuns; ++i) {
            const TAfterOpenTimes t = TimeAfterOpen(
                path, [&](const TQVBibleModule& bible) { (void)RunOurSearch(bible, cases[k].Search); });
            afterOpen.push_back(t.First);
            atOnce.push_back(t.RepeatedAtOnce);
            afterPause.push_back(t.AfterPause);
        }
        std::vector<double> first;
        TVerseList verses;
        for (int i = 0; i < runs; ++i) {
            const auto fresh = std::make_unique<TQVBibleModule>(path);
            (void)fresh->WordList();
            (void)fresh->CaseSenstiveWordList();
            first.push_back(SecondsOf([&] { verses = RunOurSearch(*fresh, cases[k].Search); }));
        }
        const auto bible = std::make_unique<TQVBibleModule>(path);
        const TTimed repeated = TimeMedian(
            runs, [&] { verses = RunOurSearch(*bible, cases[k].Search); },
            [&](int&) { return TVerseSet(verses.begin(), verses.end()); });
        times[k] = {Median(first), {Median(afterOpen), Median(atOnce), Median(afterPause)}, repeated.Seconds};
        const TAfterOpenTimes& t = times[k].AfterOpen;
        Print(QStringLiteral("scan %1: ours first scan %2 with no worker; issued %3 s after opening %4 "
                             "(repeated there at once %5, after the same pause %6); then %7 (%8 verses)")
                  .arg(cases[k].Label, FormatSeconds(times[k].First))
                  .arg(kScanAfterOpenMs / 1000.0)
                  .arg(FormatSeconds(t.First), FormatSeconds(t.RepeatedAtOnce), FormatSeconds(t.AfterPause),
                       FormatSeconds(times[k].Repeated))
                  .arg(repeated.Verses.size()));
    }
    return times;
}

/// Times the results list of "the" loading with its hits counted, as the results panel loads it,
/// after a first load. Prints one line; returns the median.
double TimeTheList(const TQVBibleModule& bible, int runs)
{
    TQVBibleSearchDataStruct search;
    search.Bible = &bible;
    search.Text = QStringLiteral("the");
    TVerseList verses;
    SearchBibleModule(search, verses);
    int matches = 0;
    const TTimed timed = TimeMedian(
        runs,
        [&] {
            TVerseListContent content;
            content.Load(verses, QStringLiteral("KJV Search: the"), search);
            matches = content.MatchTotal();
        },
        [&](int&) { return TVerseSet(verses.begin(), verses.end()); });
    Print(QStringLiteral("list of the %1 verses holding \"the\", %2 matches counted: ours %3")
              .arg(verses.size())
              .arg(matches)
              .arg(FormatSeconds(timed.Seconds)));
    return timed.Seconds;
}

void PrintLimit(const QString& what, double seconds, double limit)
{
    Print(QStringLiteral("%1 %2: under %3 (%4)")
              .arg(seconds < limit ? QStringLiteral("PASS") : QStringLiteral("MISS"), what,
                   FormatSeconds(limit), FormatSeconds(seconds)));
}

void PrintScanGoals(const std::vector<TScanTimes>& times)
{
    const int cpus = int(UsableCpuCount());
    double worstFirst = 0, worstRepeated = 0;
    bool afterOpenHolds = true;
    double worstExcess = -1;
    QString excessNote;
    for (const TScanTimes& t : times) {
        worstFirst = std::max(worstFirst, t.First);
        worstRepeated = std::max(worstRepeated, t.Repeated);
        const double excess = t.AfterOpen.First - t.AfterOpen.AfterPause;
        afterOpenHolds = afterOpenHolds && AfterOpenHolds(t.AfterOpen);
        if (excess > worstExcess) {
            worstExcess = excess;
            excessNote = QStringLiteral("%1 against %2")
                             .arg(FormatSeconds(t.AfterOpen.First), FormatSeconds(t.AfterOpen.AfterPause));
        }
    }
    PrintLimit(QStringLiteral("scans after the first on %1 CPUs (worst)").arg(cpus), worstRepeated,
               ScanLimitSeconds(cpus));
    Print(QStringLiteral("%1 first scan %2 s after opening: no longer than a repeat after the same pause "
                         "(worst %3)")
              .arg(afterOpenHolds ? QStringLiteral("PASS") : QStringLiteral("MISS"))
              .arg(kScanAfterOpenMs / 1000.0)
              .arg(excessNote));
    PrintLimit(QStringLiteral("first scan with no worker (worst)"), worstFirst, 40e-3);
}

int ArgumentValue(const QStringList& arguments, const QString& name, int fallback)
{
    const int at = int(arguments.indexOf(name));
    if (at < 0 || at + 1 >= arguments.size())
        return fallback;
    bool ok = false;
    const int value = arguments[at + 1].toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.contains(QStringLiteral("--help"))) {
        Print(QStringLiteral(
            "usage: compare_sword [--runs N] [--plain-runs N] [--open-runs N]\n"
            "  --runs N        timed runs of our searches and SWORD's indexed ones (21)\n"
            "  --plain-runs N  timed runs of SWORD's plain searches (5)\n"
            "  --open-runs N   Bibles opened for the scans issued 2 s after the opening (5)\n"
            "environment: ORRINDEL_KJV (our module), ORRINDEL_SWORD_LIBRARY (SWORD's library),\n"
            "ORRINDEL_SWORD_COPY (folder of the private copy and its index)"));
        return 0;
    }
    const int runs = ArgumentValue(arguments, QStringLiteral("--runs"), 21);
    const int plainRuns = ArgumentValue(arguments, QStringLiteral("--plain-runs"), 5);
    const int openRuns = ArgumentValue(arguments, QStringLiteral("--open-runs"), 5);

    QString ourPath = qEnvironmentVariable("ORRINDEL_KJV");
    if (ourPath.isEmpty())
        ourPath = QStringLiteral(ORRINDEL_DEFAULT_KJV);
    if (!QFileInfo::exists(ourPath)) {
        Print(QStringLiteral("No KJV module at %1: set ORRINDEL_KJV to a KJV.qv5bible; nothing compared.")
                  .arg(ourPath));
        return 0;
    }
    QString systemPath = qEnvironmentVariable("ORRINDEL_SWORD_LIBRARY");
    if (systemPath.isEmpty())
        systemPath = QStringLiteral("/usr/share/sword");
    QString copyPath = qEnvironmentVariable("ORRINDEL_SWORD_COPY");
    if (copyPath.isEmpty())
        copyPath = QStringLiteral(ORRINDEL_DEFAULT_SWORD_COPY);

    const auto bible = std::make_unique<TQVBibleModule>(ourPath);
    // As the program prepares its Bibles once the window shows.
    const double preparing = SecondsOf([&] { TScanPreparation({bible.get()}).Wait(); });
    sword::SWMgr systemManager(systemPath.toUtf8().constData(), true,
                               new sword::MarkupFilterMgr(sword::FMT_PLAIN));
    SetPlainTextOptions(systemManager);
    sword::SWModule* plain = FindKjv(systemManager);
    if (!plain) {
        Print(QStringLiteral("No SWORD module called or abbreviated KJV in %1; nothing compared.")
                  .arg(systemPath));
        return 0;
    }
    const QString moduleName = QString::fromUtf8(plain->getName());

    // The indexed side: the private copy, its index built once.
    TPrivateCopy copy;
    QString indexNote;
    const QString copyError = MakePrivateCopy(systemPath, *plain, copyPath, copy);
    if (!copyError.isEmpty())
        indexNote = QStringLiteral("none (%1)").arg(copyError);
    else if (IndexExists(copy))
        indexNote = QStringLiteral("kept from an earlier run");
    else
        indexNote = BuildIndex(copy, moduleName);
    std::unique_ptr<sword::SWMgr> copyManager;
    sword::SWModule* indexed = nullptr;
    if (copyError.isEmpty()) {
        copyManager = std::make_unique<sword::SWMgr>(copy.LibraryPath.toUtf8().constData(), true,
                                                     new sword::MarkupFilterMgr(sword::FMT_PLAIN));
        SetPlainTextOptions(*copyManager);
        indexed = copyManager->getModule(moduleName.toUtf8().constData());
        if (indexed && indexNote.isEmpty()) {
            // Without mkfastmod (or when it failed) the same index is made through the library's own call.
            const TClock::time_point start = TClock::now();
            indexed->createSearchFramework();
            indexNote = QStringLiteral("built now with SWModule::createSearchFramework in %1")
                            .arg(FormatSeconds(std::chrono::duration<double>(TClock::now() - start).count()));
        }
        bool supported = false;
        if (indexed)
            indexed->search("love", kSwordIndexed, 0, nullptr, &supported);
        if (!supported) {
            indexNote += QStringLiteral("; SWORD cannot search it, indexed comparisons skipped");
            indexed = nullptr;
        }
    }

    Print(QStringLiteral("ours: %1 (median of %2 runs)").arg(ourPath).arg(runs));
    Print(QStringLiteral("sword %1: %2 plain (median of %3 runs); indexed copy %4 (median of %5 runs)")
              .arg(QString::fromUtf8(sword::SWVersion::currentVersion.getText()), moduleName)
              .arg(plainRuns)
              .arg(copy.LibraryPath)
              .arg(runs));
    Print(QStringLiteral("sword index: %1").arg(indexNote));
    Print(QStringLiteral("ours prepared by the idle worker in %1 (kept %2 MiB); load %3")
              .arg(FormatSeconds(preparing))
              .arg(double(bible->KeptVerseTexts().KeptBytes()) / (1 << 20), 0, 'f', 1)
              .arg(LoadAverages()));

    const std::vector<TComparison> comparisons = Comparisons(SwordStrongsNumber(QLatin1Char('G'), 25));
    std::map<QString, TTimed> ourTimes; // one timing per search of ours, shared by its comparisons
    std::vector<TOutcome> outcomes;
    for (const TComparison& comparison : comparisons) {
        sword::SWModule* module = comparison.Side == TSwordSide::Plain ? plain : indexed;
        if (!module)
            continue;
        auto ours = ourTimes.find(comparison.Label);
        if (ours == ourTimes.end()) {
            TVerseList verses;
            const TTimed timed = TimeMedian(
                runs, [&] { verses = RunOurSearch(*bible, comparison.Ours); },
                [&](int&) { return TVerseSet(verses.begin(), verses.end()); });
            ours = ourTimes.emplace(comparison.Label, timed).first;
        }
        sword::ListKey* found = nullptr;
        const TTimed theirs = TimeMedian(
            comparison.Side == TSwordSide::Plain ? plainRuns : runs,
            [&] { found = &module->search(comparison.Query.constData(), comparison.Type, comparison.Flags); },
            [&](int& unmapped) { return OurVerses(*found, *bible, unmapped); });
        const double ratio = theirs.Seconds / ours->second.Seconds;
        outcomes.push_back({&comparison, ratio});
        Print(QStringLiteral("%1: ours %2 (%3 verses) %4 %5 (%6 verses) ratio=%7  [%8: %9]")
                  .arg(comparison.Label, FormatSeconds(ours->second.Seconds))
                  .arg(ours->second.Verses.size())
                  .arg(comparison.Side == TSwordSide::Plain ? QStringLiteral("sword-plain")
                                                            : QStringLiteral("sword indexed"),
                       FormatSeconds(theirs.Seconds))
                  .arg(theirs.Verses.size())
                  .arg(FormatRatio(ratio), QString::fromUtf8(comparison.Description),
                       QString::fromUtf8(comparison.Query)));
        PrintDifferences(comparison, ours->second, theirs, *bible);
    }

    const std::vector<TScanTimes> scans = TimeScans(ourPath, runs, openRuns);
    const double theList = TimeTheList(*bible, runs);

    // The targets: each kind at least 10x faster than SWORD's plain search of that kind (every plain
    // comparison of the kind), the pattern at least 100x; word and Strong's searches faster than its
    // indexed one, the phrase at least 3x.
    struct TTarget
    {
        const char* Kind;
        TSwordSide Side;
        double Factor;
    };
    static const TTarget targets[] = {
        {"word", TSwordSide::Plain, 10},     {"phrase", TSwordSide::Plain, 10},
        {"regex", TSwordSide::Plain, 100},   {"strongs", TSwordSide::Plain, 10},
        {"word", TSwordSide::Indexed, 1},    {"phrase", TSwordSide::Indexed, 3},
        {"strongs", TSwordSide::Indexed, 1},
    };
    for (const TTarget& target : targets) {
        std::optional<double> worst;
        for (const TOutcome& outcome : outcomes)
            if (QByteArray(outcome.Comparison->Kind) == target.Kind &&
                outcome.Comparison->Side == target.Side)
                worst = std::min(worst.value_or(outcome.Ratio), outcome.Ratio);
        const QString side = target.Side == TSwordSide::Plain ? QStringLiteral("sword-plain")
                                                              : QStringLiteral("sword indexed");
        const QString goal = target.Factor > 1
                                 ? QStringLiteral("at least %1x faster than %2").arg(target.Factor).arg(side)
                                 : QStringLiteral("faster than %1").arg(side);
        if (!worst)
            Print(QStringLiteral("MISS %1: %2 (not measured)").arg(QString::fromUtf8(target.Kind), goal));
        else
            Print(QStringLiteral("%1 %2: %3 (ratio=%4)")
                      .arg(*worst >= target.Factor ? QStringLiteral("PASS") : QStringLiteral("MISS"),
                           QString::fromUtf8(target.Kind), goal, FormatRatio(*worst)));
    }
    PrintScanGoals(scans);
    PrintLimit(QStringLiteral("the list of \"the\""), theList, 60e-3);
    Print(QStringLiteral("load at the end: %1").arg(LoadAverages()));
    return 0;
}

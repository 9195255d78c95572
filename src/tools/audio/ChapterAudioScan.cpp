/*
 * Maps the chapters of a Bible to audio files by reading file names as Bible references.
 * FindChapterAudioFiles walks the folder tree once for each file extension, in order of
 * preference, and stops at the first that yields a file. KeyOf rewrites each name into a form the
 * reference recognizer can read and reduces it to the absolute number of the chapter's first
 * verse, the key of the map. The first file found for a chapter is kept; a further one only leaves
 * a message in the last-error text, which the whole process shares.
 */
#include "tools/audio/ChapterAudioScan.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/references/VerseLinkRegex.h"
#include "platform/Regex.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <algorithm>

namespace {

// Guards single reads and writes of the text, not a whole scan: two scans at once would replace
// each other's messages.
QMutex LastErrorLock;
QString LastErrorInChapterAudioScan;

void SetLastError(const QString& text)
{
    const QMutexLocker lock(&LastErrorLock);
    LastErrorInChapterAudioScan = text;
}

/// What one scan shares across the whole tree walk: built once per FindChapterAudioFiles.
struct TChapterNameReader
{
    explicit TChapterNameReader(const TQVBibleModule& bible)
        : Bible(bible), Recognizer(bible, true, nullptr, false, false, false, true)
    {
        // A name with a chapter the book does not have must yield no key. An impossible verse does
        // no harm, since only the chapter is used.
        Recognizer.OutOfRangeChapters = TParseErrorHandling::pehFail;
        Recognizer.OutOfRangeVerses = TParseErrorHandling::pehAllow;
        Recognizer.AllowBookSpans = true;
    }

    // Returns 0 if the name is not a reference. The order of the rewrites matters: the Judges
    // pattern needs the extension that is cut off next, and underscores must be blanks before
    // "song_of_songs" can match.
    int KeyOf(const QString& fileName)
    {
        // ASCII classes spelled out: the platform's patterns read \w and \d with Unicode properties.
        QString name = JudgesRegex.Replace(fileName, QStringLiteral("Jdg$1.$2"), false);
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name.truncate(dot);
        name.replace(QLatin1Char('_'), QLatin1Char(' '));
        name.replace(QLatin1String("song of songs"), QLatin1String("song"), Qt::CaseInsensitive);
        name.replace(QLatin1String("soloman"), QLatin1String("solomon"), Qt::CaseInsensitive);
        // "01Genesis 3" becomes "01 Genesis 3", so that the track number does not run into the
        // book's name. "01_Genesis 3" already has its blank by now and is left alone.
        name = TrackNumberRegex.Replace(name, QStringLiteral("$1 $2"), false);

        if (Recognizer.ParseFull(name, false) == 0)
            return 0;
        // Only the start of the first range counts, so a name that covers several chapters is
        // filed under the first of them.
        const TVerseRangeList& ranges = Recognizer.VerseLinkParseNodes().back().VerseRangeList;
        if (ranges.empty())
            return 0;
        int book = 0, chapter = 0, verse = 0;
        Bible.GetReference(ranges.front().First, book, chapter, verse);
        // Going back to verse 1 gives every reference within a chapter the same key.
        return book == 0 ? 0 : Bible.GetVerseNum(book, chapter, 1);
    }

    // Held by reference, so the Bible must outlive the reader.
    const TQVBibleModule& Bible;
    TVerseLinkRegex Recognizer;
    /// "Jud5.mp3" is Judges 5, not the one-chapter Jude: rewritten with "Jdg", an abbreviation of
    /// Judges that every recognizer knows.
    const TRegex JudgesRegex{QStringLiteral("\\AJud([1-9][0-9]?)\\.([A-Za-z0-9_]{3})\\z"),
                             TRegex::roCaseless};
    /// Two leading digits followed by a word character and a non-blank: a track number.
    const TRegex TrackNumberRegex{QStringLiteral("\\A([0-9][0-9])([A-Za-z0-9_][^\\t\\n\\v\\f\\r ])")};
};

bool GoOn(const TShouldContinue& shouldContinue, const QString& status = QString())
{
    // Without a callback the scan runs to its end. An empty status asks only whether to continue.
    return !shouldContinue || shouldContinue(status);
}

/// Names in the program's one order (case-insensitive, then exact), whatever the file system gives.
QStringList SortedNames(QStringList names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = CompareStrings(a, b, Qt::CaseInsensitive);
        // The exact comparison settles names that differ only in case, whose order std::sort would
        // otherwise leave open. The order matters because the first file for a chapter wins.
        return c != 0 ? c < 0 : CompareStrings(a, b, Qt::CaseSensitive) < 0;
    });
    return names;
}

// `depth` is the number of levels still allowed below this folder; 0 scans its own files only.
// Files come before subfolders, so a file here wins over one deeper in the same branch. When
// stopped, the walk keeps what it has found.
void ScanFolder(QString folder, const QString& extension, int depth, TChapterNameReader& reader,
                const TShouldContinue& shouldContinue, TChapterFiles& files, QSet<QString>& visited)
{
    // A folder reached a second time (a link back up the tree or to a sibling) would give every
    // chapter file in it twice; an unreadable folder gives nothing.
    const QFileInfo info(folder);
    // On Unix a folder needs the execute permission to be entered, besides being readable.
    if (!info.isReadable() || !info.isExecutable())
        return;
    // Resolves symbolic links, so that two paths to one folder compare equal.
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Only reports the folder; the answer is ignored because the checks below ask again.
    GoOn(shouldContinue, QStringLiteral("Scanning ") + folder);
    const QDir dir(folder);
    const QString suffix = QLatin1Char('.') + extension;
    const QStringList fileNames = SortedNames(dir.entryList(QDir::Files | QDir::Hidden | QDir::System));
    for (const QString& fileName : fileNames) {
        if (!GoOn(shouldContinue))
            return;
        if (!fileName.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        const int key = reader.KeyOf(fileName);
        if (key == 0)
            continue;
        const QString path = folder + fileName;
        // try_emplace leaves an existing entry untouched, so the earlier file stays linked.
        const auto [existing, added] = files.try_emplace(key, path);
        if (!added) {
            int book = 0, chapter = 0, verse = 0;
            reader.Bible.GetReference(key, book, chapter, verse);
            // The book list counts from 0 and books from 1. Each duplicate replaces the message
            // before it, so only the last pair is reported.
            SetLastError(QStringLiteral("Files \"%1\" and \"%2\" appear to match the same chapter (%3 %4).")
                             .arg(existing->second, path, reader.Bible.ShortBookList()[book - 1])
                             .arg(chapter));
        }
    }
    if (!GoOn(shouldContinue) || depth <= 0)
        return;
    const QStringList subfolders =
        SortedNames(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    for (const QString& subfolder : subfolders)
        ScanFolder(folder + subfolder, extension, depth - 1, reader, shouldContinue, files, visited);
}

} // namespace

QString GetChapterAudioLastError()
{
    const QMutexLocker lock(&LastErrorLock);
    return LastErrorInChapterAudioScan;
}

void ClearChapterAudioLastError()
{
    SetLastError(QString());
}

int ChapterAudioKeyOfFileName(const QString& FileName, const TQVBibleModule& WorkBible)
{
    // Sets up a whole recognizer for a single name; a scan shares one reader over all its files.
    TChapterNameReader reader(WorkBible);
    return reader.KeyOf(FileName);
}

TChapterFiles FindChapterAudioFiles(const QString& SearchPath, const TQVBibleModule& WorkBible, int MaxDepth,
                                    const TShouldContinue& ShouldContinue)
{
    // Clears what an earlier scan left, so that a text present afterwards belongs to this one. An
    // empty map without a text means that no file name matched.
    ClearChapterAudioLastError();
    TChapterFiles files;
    if (SearchPath.isEmpty() || !QFileInfo(SearchPath).isDir()) {
        SetLastError(QStringLiteral("Invalid search path."));
        return files;
    }
    TChapterNameReader reader(WorkBible);
    // Formats are not mixed: a single matching mp3 file keeps the wma and wav files from being
    // looked at.
    for (const char* extension : {"mp3", "wma", "wav"}) {
        // Must be new for each extension, or the second walk would skip every folder as already
        // visited.
        QSet<QString> visited;
        ScanFolder(SearchPath, QLatin1String(extension), MaxDepth, reader, ShouldContinue, files, visited);
        if (!files.empty())
            break;
    }
    return files;
}

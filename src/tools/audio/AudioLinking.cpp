/*
 * Builds the links between Bible chapters and audio files and reports on links that exist. Linking
 * runs in stages, each needing the one before: scan the folder, refuse paths that cannot be
 * stored, require every chapter of the Bible, then measure the audio to detect the timing type.
 * The first problem ends the run with a text in the result's Error, and exceptions derived from
 * the two caught types become such a text too. The scan reports its own error through a last-error
 * value kept outside this code, which is cleared before and after use.
 */
#include "tools/audio/AudioLinking.h"

#include "modules/bible/QVBibleModule.h"
#include "platform/Exception.h"
#include "tools/audio/ChapterAudioScan.h"
#include "tools/audio/QVChapterAudioData.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kAborted = QStringLiteral("Aborted.");

/// "Book chapter; " for every chapter of `Bible` that `Files` lacks.
QString MissingChapters(const TChapterFiles& Files, const TBibleVerseNumbering& Bible)
{
    // A chapter is looked up by the absolute number of its first verse, the key under which the
    // scan's files are expected.
    QString missing;
    for (int book = 1; book <= Bible.NumberOfBooks(); ++book)
        for (int chapter = 1; chapter <= Bible.GetMaxChapter(book); ++chapter)
            if (!Files.contains(Bible.GetVerseNum(book, chapter, 1)))
                missing += QStringLiteral("%1 %2; ").arg(Bible.BookName(book, false)).arg(chapter);
    return missing;
}

} // namespace

TAudioLinkResult LinkAudioFiles(const QString& SearchBasePath, const TQVBibleModule& WorkBible,
                                TAudioLengthPlayer& Player, const std::function<bool()>& StopRequested,
                                const std::function<void(const QString&)>& Status,
                                const TVerseTimingTables& Tables)
{
    TAudioLinkResult result;
    // Both callbacks may be empty: without StopRequested the run cannot be stopped, and without
    // Status it is silent.
    const auto stopped = [&] { return StopRequested && StopRequested(); };
    const auto show = [&](const QString& text) {
        if (!text.isEmpty() && Status)
            Status(text);
    };
    try {
        // An error left from an earlier run would make the callback below return false at once and
        // end the new scan.
        ClearChapterAudioLastError();
        TChapterFiles files = FindChapterAudioFiles(
            SearchBasePath, WorkBible, kAudioLinkMaxDepth, [&](const QString& text) {
                show(text);
                // The scan ends at the first duplicate chapter.
                return !stopped() && GetChapterAudioLastError().isEmpty();
            });
        const QString scanError = GetChapterAudioLastError();
        ClearChapterAudioLastError();
        // The callback ends the scan for an error as well as for a stop, so the cause is sorted
        // out here. A scan error comes first, as it tells the user more than "Aborted."; an empty
        // result is judged last, since a stopped scan may also have found nothing.
        if (!scanError.isEmpty())
            result.Error = scanError;
        else if (stopped())
            result.Error = kAborted;
        else if (files.empty())
            result.Error = QStringLiteral("No chapter audio files found.");
        if (!result.Error.isEmpty())
            return result;
        // The link file stores a path between double quotes and cannot escape one.
        for (const auto& [key, path] : files)
            if (path.contains(QLatin1Char('"'))) {
                result.Error = QStringLiteral("The file \"%1\" cannot be linked: its path holds a double quote. "
                                              "Rename it or its folder and link again.")
                                   .arg(path);
                return result;
            }
        const QString missing = MissingChapters(files, WorkBible);
        if (!missing.isEmpty()) {
            result.Error = QStringLiteral("Missing chapter audio for: ") + missing;
            return result;
        }
        // Runs only on a complete set of chapters. The files may take long to measure, so the
        // callback passes on a stop request between status texts.
        const TQVVerseAudioOffsetType timing = DetectVerseTimingType(
            files, WorkBible, Player,
            [&](const QString& text) {
                show(text);
                return !stopped();
            },
            Tables);
        // A stop cuts the detection short, so its answer is thrown away and not stored as the
        // timing type.
        if (stopped()) {
            result.Error = kAborted;
            return result;
        }
        // The files and timing type are filled in only here, after the last check, so a result
        // with an error text carries no half-finished links.
        result.TimingType = timing;
        result.Files = std::move(files);
    } catch (const Exception& e) {
        result.Error = e.Message();
    } catch (const std::exception& e) {
        result.Error = QString::fromUtf8(e.what());
    }
    return result;
}

QString CheckAudioFolder(const QString& Folder)
{
    const QFileInfo info(Folder);
    if (Folder.isEmpty() || !info.isDir())
        return QStringLiteral("You must select a folder from a drive on your computer.");
    // A root folder is a directory and passes the test above, so it needs its own refusal.
    if (QDir(info.absoluteFilePath()).isRoot())
        return QStringLiteral("Please select the folder on your computer containing Bible audio files.");
    return QString();
}

QStringList VerifyAudioLinksReport(const TQVChapterAudioData* Data, const TBibleVerseNumbering& Bible,
                                   const std::function<bool(const QString&)>& FileExists)
{
    QStringList report;
    // The advice to link again is given unless every chapter's file was found.
    bool advise = true;
    if (Data == nullptr) {
        report << QStringLiteral("No chapter audio links available.");
    } else {
        QStringList missing;
        QString common;
        bool first = true;
        for (int book = 1; book <= Bible.NumberOfBooks(); ++book)
            for (int chapter = 1; chapter <= Bible.GetMaxChapter(book); ++chapter) {
                const QString path = Data->GetVerseAudioFile(Bible.GetVerseNum(book, chapter, 1), Bible);
                if (!path.isEmpty() && FileExists(path)) {
                    // The common folder starts as the folder of the first file found and is then
                    // shortened to what each further path shares with it.
                    if (first) {
                        common = QFileInfo(path).path() + QLatin1Char('/');
                        first = false;
                    } else {
                        qsizetype same = 0;
                        while (same < common.size() && same < path.size() && common[same] == path[same])
                            ++same;
                        common.truncate(same);
                    }
                } else {
                    // All three values are filled in by one call, so a percent sign in a book name
                    // or path is not replaced by a later value.
                    missing << QStringLiteral("%1 %2: \"%3\"").arg(Bible.BookName(book, false), QString::number(chapter), path);
                }
            }
        if (!missing.isEmpty()) {
            // The count is the full one although the list is cut: with 12 missing files it says 12
            // and names the first 10.
            report << QStringLiteral("%1 files are missing (up to 10 listed below):").arg(missing.size());
            report << missing.mid(0, 10);
        } else {
            // The shared text may stop inside a folder name. "/a/Gen/" and "/a/Gal/1.mp3" share
            // "/a/G", which is cut back to "/a/".
            common.truncate(common.lastIndexOf(QLatin1Char('/')) + 1);
            report << QStringLiteral("All file links verified. Bible audio should function normally.") << QString()
                   << QStringLiteral("Audio base folder is \"%1\"").arg(common);
            advise = false;
        }
    }
    if (advise)
        report << QString()
               << QStringLiteral("You should click \"Link Audio Files\" to reconfigure audio links. If the files are "
                                 "no longer available, click \"Remove Audio Links.\"");
    return report;
}

QString AudioLinkErrorMessage(const QString& Error)
{
    QString error = Error;
    // A list of missing chapters can run to hundreds of entries, too long for a message. An error
    // of 500 characters is shown whole; one of 501 loses its last character and gets the note.
    if (error.size() > 500)
        error = error.left(500) + QStringLiteral("...") + QStringLiteral("\n") + QStringLiteral("(error truncated)");
    return QStringLiteral("Unable to link audio files due to the following error:\n\n") + error;
}

#pragma once

// The work behind the audio configuration dialog that needs no window: the linking run (scan,
// completeness, timing detection), the check of the chosen folder and the verification report.

#include "tools/audio/VerseTimingTables.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TQVBibleModule;
class TBibleVerseNumbering;
class TQVChapterAudioData;

/// What a linking run hands back: the chapter map and its timing set, or the error that ended it.
struct TAudioLinkResult
{
    QString Error; ///< empty on success
    std::optional<TChapterFiles> Files;
    TQVVerseAudioOffsetType TimingType = TQVVerseAudioOffsetType::aotNone;
};

/// Subfolders searched below the chosen folder.
inline constexpr int kAudioLinkMaxDepth = 5;

/// One linking run on the linking thread: finds the chapter files under `SearchBasePath`, requires a
/// file for every chapter of `WorkBible` and a path the link file can hold, and detects the timing
/// set with `Player`. `StopRequested` is tested before every file and book ("Aborted."); `Status`
/// gets each new status text. Catches its own exceptions into the error.
TAudioLinkResult LinkAudioFiles(const QString& SearchBasePath, const TQVBibleModule& WorkBible,
                                TAudioLengthPlayer& Player, const std::function<bool()>& StopRequested,
                                const std::function<void(const QString&)>& Status,
                                const TVerseTimingTables& Tables = BuiltInVerseTimingTables());

/// Why `Folder` cannot be linked, empty when it can: it must be an existing folder other than the
/// file system's root.
QString CheckAudioFolder(const QString& Folder);

/// The verification report's lines: every chapter's file must exist (`FileExists`); without data
/// the report says that there are no links.
QStringList VerifyAudioLinksReport(const TQVChapterAudioData* Data, const TBibleVerseNumbering& Bible,
                                   const std::function<bool(const QString&)>& FileExists);

/// The error message of a failed run as the dialog shows it, cut after 500 characters of error.
QString AudioLinkErrorMessage(const QString& Error);

#pragma once

// Finding chapter audio files in a folder tree by the Bible references in their names ("01 Genesis
// 01.mp3", "Genesis_1.wma", "Jud5.mp3", "Song of Songs 3.mp3"), and the scan's last-error text.

#include "tools/audio/VerseTimingTables.h"

#include <QString>

class TQVBibleModule;

/// The text of the last scan error ("Invalid search path.", a duplicate chapter), empty when the
/// last scan had none. Safe from any thread.
QString GetChapterAudioLastError();
void ClearChapterAudioLastError();

/// The chapter key of an audio file name (extension included): the absolute number of verse 1 of
/// the chapter that the last reference in the name names, read by a recognizer on `WorkBible` that
/// takes book names alone and Roman chapters; 0 when the name holds no reference. "Jud" with a
/// chapter number is Judges, "_" a blank, "Song of Songs" the Song of Solomon, and two leading
/// digits are a track number apart from the rest. The patterns read \w and \d as ASCII, as the
/// names' recordings were named.
int ChapterAudioKeyOfFileName(const QString& FileName, const TQVBibleModule& WorkBible);

/// The chapter files under `SearchPath` (MaxDepth folder levels below it at most), of the first of
/// the extensions mp3, wma and wav (in any letter case) that gives any chapter. Files and folders are
/// visited in name order. Of two files for one chapter the first is kept and the last error tells
/// of both. `ShouldContinue` gets "Scanning " + folder for each folder and is polled before each
/// file and each folder's subfolders; when it says stop the scan ends with what it found. A
/// `SearchPath` that is no folder sets the last error "Invalid search path." and gives no files.
TChapterFiles FindChapterAudioFiles(const QString& SearchPath, const TQVBibleModule& WorkBible, int MaxDepth,
                                    const TShouldContinue& ShouldContinue);

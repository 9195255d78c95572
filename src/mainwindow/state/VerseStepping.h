#pragma once

#include "modules/common/QVModuleCommonTypes.h"
#include "modules/resource/QVDictionaryModule.h"

#include <QString>
#include <QStringList>

class TBibleVerseNumbering;
class TQVBibleModule;

// The rules of the Go To Verse actions that need no window: how far a typed passage reaches, where
// Previous/Next Verse step to, which verses "Display Verse(s)" lists and which commentary follows the
// verse. The main window moves its panels with the results. Verse numbers are absolute verses of the
// standard versification (1..31102), as the reference parser gives them.

/// What going to a typed reference does apart from moving the panels.
struct TGoToVerseRange
{
    /// The reference's ranges, the first one ending at most as many verses after its first verse as
    /// the chapter it starts in has verses.
    TVerseRangeList Ranges;
    /// New text of the go-to-verse edit when the first range still holds more than one verse: the
    /// whole list with the KJV's short book names. Empty otherwise: the Bible panel writes the single
    /// verse into the edit itself.
    QString QuickJumpText;
};

/// `GoToVerseRange` before the panels move: limits the first range of `Ranges` (verses in 1..the
/// KJV's verse count) by the verse count of the KJV chapter its first verse lies in. So Genesis 1:5 to
/// 2:10 becomes Genesis 1:5 to 2:4 (Genesis 1 has 31 verses). Other ranges are left as they are.
TGoToVerseRange PlanGoToVerseRange(const TVerseRangeList& Ranges, const TBibleVerseNumbering& KJV);

enum class TVerseStepDirection
{
    Previous,
    Next,
};

/// The result of Previous/Next Verse.
struct TVerseStep
{
    /// The text was too short or no reference: the caller beeps and does nothing else.
    bool Beep = true;
    /// The verse to go to (1..the KJV's verse count) when not `Beep`.
    int Verse = 0;
    /// The go-to-verse edit's new text: the verse with the KJV's short book name.
    QString QuickJumpText;
};

/// Previous/Next Verse from the go-to-verse edit's text: trimmed, fewer than 3 characters beep;
/// otherwise it is parsed (`ParseVerseReference`) in `Bible`, the Bible panel's current Bible, and
/// no range beeps. Previous steps back from the first verse of the first range, wrapping from verse 1
/// to the KJV's last verse; Next steps on from the first verse of the LAST range, wrapping after the
/// last verse to 1. User-interface thread only (the reference parser keeps state).
TVerseStep StepVerse(const QString& QuickJumpText, TVerseStepDirection Direction, const TQVBibleModule* Bible,
                     const TBibleVerseNumbering& KJV);

/// "Display Verse(s)": every verse First..Last of each range in list order; a range whose Last is
/// below its First gives nothing and a verse named twice is listed twice. Verses must lie in 1..65534
/// (the parser gives 1..31102).
TVerseList ExpandVerseRanges(const TVerseRangeList& Ranges);

/// With "GTVCmtyAction" 1, the commentary that follows the verse: the first of all but the last
/// commentary whose short title equals `Favorite` exactly, else the last commentary. -1 when there is
/// no commentary.
int FavoriteCommentaryIndex(const QStringList& CommentaryShortTitles, const QString& Favorite);
int FavoriteCommentaryIndex(const TQVCommentaryModuleArray& Commentaries, const QString& Favorite);

/// Description of the verse guide that Go To Verse loads: "Verse Guide: " and the ranges with the
/// short book names of `Bible` (the Bible panel's current Bible).
QString VerseGuideDescription(const TVerseRangeList& Ranges, const TBibleVerseNumbering& Bible);

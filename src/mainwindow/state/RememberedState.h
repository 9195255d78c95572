#pragma once

#include "modules/settings/QVProperties.h"

#include <QString>

#include <optional>
#include <vector>

class TModuleLibrary;

// What closing the main window remembers for the next start: a snapshot of the panels and modules
// taken by the main window as it closes, and the settings written from it. The snapshot is plain data
// so that the rules run headless; the start-up reads the same settings back (StartupResources.h).

/// One installed module as closing sees it, in the order of its array.
struct TRememberedModule
{
    QString ShortTitle;
    /// Panels show a tab for it.
    bool ShowTab = true;
    /// Bible text links to it (books and commentaries only; ignored for Bibles).
    bool Link = true;
};

/// The state of the main window when it closes. Filled by the main window from its panels, its
/// search dialog and its module library (`RememberModules`).
struct TRememberedState
{
    // --- the Bible panel
    /// Absolute verse shown, 1..the KJV's verse count.
    int BibleVerse = 26046;
    bool HideMargin = false;
    /// `ScrollPosition` of the Bible panel's view, in pixels.
    int BibleScrollPosition = 0;
    /// Short title of the Bible the panel shows.
    QString CurrentBible;

    // --- the commentary panel (read only when a commentary is installed)
    QString CurrentCommentary;
    /// `Entry`: the 0-based verse the panel shows.
    int CommentaryEntry = 0;
    /// `Position` of its view, in pixels.
    int CommentaryPosition = 0;

    // --- the book panel (read only when a book is installed)
    QString CurrentBook;
    int BookEntry = 0;
    int BookPosition = 0;

    // --- the module library, each in array order
    std::vector<TRememberedModule> Bibles;
    std::vector<TRememberedModule> Books;
    std::vector<TRememberedModule> Commentaries;
    /// Index in `Bibles` of `KJVBible`, -1 without one. Compared by position, not by title: another
    /// Bible may carry the same short title.
    int KJVIndex = -1;

    // --- the active verse-list panel
    bool HasActiveVerseList = false;
    /// Short title of the active verse list's Bible; none when the list has no Bible.
    std::optional<QString> VerseListBible;

    // --- the Bible search dialog
    /// Item index of its Bible choice (items in the order of `Bibles`); -1 when nothing is chosen.
    int SearchBibleIndex = -1;
};

/// Fills `Bibles`, `Books`, `Commentaries` and `KJVIndex` of `State` from the library's arrays and
/// the modules' `ShowTab` and `Link` flags.
void RememberModules(const TModuleLibrary& Library, TRememberedState& State);

/// Writes what closing remembers into the settings: "LastSearchedVersion", "HiddenTabs",
/// "LastBibleVerse", "ShowBibleMargin", "ActiveResources" (the items StartupResources.h describes),
/// "DocPosBible", "DocPosBook", "DocPosCommentary" (0 without books / commentaries) and
/// "ExcludeFromLinking" (updated: linked modules leave it, unlinked ones join it, other titles stay).
/// The settings are not saved here: the caller saves them once the start-up had completed.
void RecordRememberedState(const TRememberedState& State, TQVProperties& Props = Properties);

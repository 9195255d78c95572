#pragma once

// The one table of the program's toolbar, menu and tab icons: each image of the program's image lists
// (named by list and index) is an icon of the Breeze theme, taken through QIcon::fromTheme, or one
// of our own small pictures where the theme has nothing fitting.

#include <QIcon>
#include <QList>
#include <QString>

/// The program's image lists. A list's 16- and 24-pixel forms share one entry: the icons scale.
enum class TDesignImageList
{
    ilBibleView,   ///< BVImageList_hc16 / _hc24: the Bible panel's toolbar and actions
    ilAudio,       ///< PngImageListAudio: the audio bars of the Bible and verse-list panels
    ilTabs,        ///< PngImageListTabs: the pen on tabs of user-editable modules
    ilPanelExtras, ///< our own additions to the panels' toolbars (not in the other lists)
    /// VLImageList_hc16 / _hc24: the results panel's toolbar
    ilVerseListView,
    /// DVImageList_hc16 / _hc24: the book panel's toolbar and actions
    ilDictView,
    /// CVImageList_hc16 / _hc24: the commentary panel's toolbar
    ilCommentaryView,
    /// The module chooser's buttons: 1 the module shows its tab, 2 the user may edit it
    ilResourceChooser,
};

/// Indexes of ilPanelExtras.
enum TPanelExtraImage
{
    peiPanelConfiguration = 0, ///< the menu of display and margin choices
    peiTodaysProverb = 1,
};

/// One row of the table: the theme's icon name, or (when not empty) the resource path of our own
/// picture.
struct TThemeIconEntry
{
    TDesignImageList List;
    int Index;
    const char* ThemeName;
    const char* OwnPicture;
};

/// Every row of the table.
QList<TThemeIconEntry> ThemeIconTable();
/// The theme icon name of an image; empty for an index the table does not hold or for one of our
/// own pictures.
QString ThemeIconName(TDesignImageList list, int index);
/// The icon of an image; a null icon for an index the table does not hold.
QIcon ThemeIcon(TDesignImageList list, int index);
/// The whole list by index (item i is image i; null icons fill the gaps), as toolbars take it.
QList<QIcon> ThemeImageList(TDesignImageList list);

/// The icon theme of the program: the desktop's when it names one; otherwise Breeze, looked up in the
/// data folders of the system (QStandardPaths::GenericDataLocation + "icons"). Breeze is also the
/// fallback for names the desktop's theme lacks. Called by the application object at start-up (and
/// by tests that show panels); a second call changes nothing.
void ApplyProgramIconTheme();

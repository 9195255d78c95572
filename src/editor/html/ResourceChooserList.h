#pragma once

// The module chooser's list with no window: the modules of the library in three categories, their
// button captions, images and hints, the filter typed by the user, and what a typed key does to it.

#include <QString>

#include <array>
#include <vector>

/// The chooser's categories, in the order they are shown.
enum TChooserCategory
{
    ccBibles = 0,
    ccBooks = 1,
    ccCommentaries = 2,
};
inline constexpr int kChooserCategoryCount = 3;

/// The images of the chooser's buttons: whether the module shows its tab in its panel, whether the
/// user may edit it.
enum TChooserImage
{
    ciNeither = 0,
    ciTab = 1,
    ciEdit = 2,
    ciBoth = 3,
};

/// One module as the chooser shows it.
struct TChooserModule
{
    TChooserCategory Category = ccBibles;
    /// The long title of a Bible, the title of a book or commentary.
    QString Title;
    QString ShortTitle;
    /// A book or commentary that is not read-only; never a Bible.
    bool UserEditable = false;
    bool ShowTab = true;
    /// The KJV Bible, whose tab always shows.
    bool AlwaysShowsTab = false;
};

/// The category captions: "Bibles", "Books and Dictionaries", "Commentaries".
QString ChooserCategoryName(TChooserCategory Category);
/// "Title [ShortTitle]".
QString ChooserCaption(const TChooserModule& Module);
/// The image of the module's button (TChooserImage).
int ModuleImageIndex(const TChooserModule& Module);
/// The hint of the module's button: HTML lines, each followed by CR LF; the titles are escaped.
QString BuildModuleHint(const TChooserModule& Module);
/// A hint as a tool tip shows it: the lines broken where the hint breaks them.
QString HintAsRichText(const QString& Hint);

/// A button of a category: its caption and the index of its module in TResourceChooserList::Modules.
struct TChooserButton
{
    QString Caption;
    int Module = -1;
};

/// A category as the chooser shows it.
struct TChooserCategoryView
{
    QString Caption;
    std::vector<TChooserButton> Buttons;
};

using TChooserCategories = std::array<TChooserCategoryView, kChooserCategoryCount>;

/// The modules of the chooser with their captions sorted once, so that each keystroke only filters.
class TResourceChooserList
{
public:
    /// `Modules` in the main window's order; with `OnlyUserModules` only the user-editable books and
    /// commentaries are kept (no Bible).
    void SetModules(std::vector<TChooserModule> Modules, bool OnlyUserModules);
    /// Every module given, kept or not; buttons index into it.
    const std::vector<TChooserModule>& Modules() const { return FModules; }
    /// Flips the module's tab flag; false, and nothing changed, for the KJV Bible or an index out of
    /// range.
    bool ToggleShowTab(int Module);

    /// The categories with the buttons whose caption contains `Filter` in any case, each category's
    /// buttons sorted by caption (case-sensitively). With a filter each caption ends in the number of
    /// buttons left: "Bibles (2)".
    TChooserCategories Categories(const QString& Filter) const;

private:
    struct TEntry
    {
        QString Caption;
        QString Lower;
        int Module;
    };
    std::vector<TChooserModule> FModules;
    std::array<std::vector<TEntry>, kChooserCategoryCount> FSorted;
};

/// What a key typed into the chooser does to the filter.
enum class TFilterKey
{
    fkIgnored,   ///< not the filter's key: the list handles it (Enter, arrows)
    fkUnchanged, ///< the filter's key, with nothing to change (Backspace on an empty filter)
    fkChanged,   ///< the filter changed: the list is filtered again
    fkClose,     ///< Esc on an empty filter: the chooser closes
};

/// Applies key `Key` (a Qt::Key) with its typed `Text` to `FilterText`: Backspace removes the last
/// character, Esc clears the filter (or asks to close when it is empty), a printable ASCII character
/// (32 to 126) is appended.
TFilterKey ApplyFilterKey(QString& FilterText, int Key, const QString& Text);
/// "Filter: "text" (ESC clears filter)", or the invitation to type when there is no filter.
QString FilterStatusText(const QString& FilterText);

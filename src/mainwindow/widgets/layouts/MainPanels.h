#pragma once

// Showing, hiding, focusing and maximising the main window's panels: the View menu's panel commands
// and its lists of results and clone panels, the keys that bring a panel forward, the re-docking of a
// closed panel beside the others as the preset layout in force says, the tab commands and the
// floating reference-links panel.

#include "mainwindow/widgets/docking/DockingManager.h"
#include "mainwindow/widgets/layouts/MainLayouts.h"
#include "modules/common/QVModuleCommonTypes.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class QAction;
class QMenu;
class TDlgResourceLink2;
class TMain;
class TQVBibleModule;
class TQVDictionaryModule;

/// Sets `SuppressPanelShow` for the life of the object (panels follow without coming forward) and
/// puts the value before it back, also when an exception passes.
class TSuppressPanelShow
{
public:
    TSuppressPanelShow();
    ~TSuppressPanelShow();
    TSuppressPanelShow(const TSuppressPanelShow&) = delete;
    TSuppressPanelShow& operator=(const TSuppressPanelShow&) = delete;

private:
    bool FSaved;
};

/// What a closed panel is docked beside: the other panel itself, its tab group, or its group (the
/// tab group when it sits in one, else the split that holds it). Beside a tabbed panel the docking
/// layer always splits beside its whole tab group.
enum class TRedockTarget
{
    Panel,
    TabGroup,
    Group,
};

/// One rule of re-docking: when `Other` is docked, the panel goes on `Region`'s side of `Target`.
struct TRedockRule
{
    TLayoutPanel Other;
    TDockRegion Region;
    TRedockTarget Target;
};

/// The rules for showing `Shown` again under preset `LayoutType`, in the order they are tried (the
/// first whose other panel is docked applies); empty for layout types without rules (3, 4, others).
std::vector<TRedockRule> RedockRules(int LayoutType, TLayoutPanel Shown);

/// Where the reference-links panel floats: `Preferred` centred horizontally on `Cursor` with its top
/// 20 pixels above it, then moved into `Available` (the work area of the screen under the pointer).
QRect BookRefFloatRect(const QPoint& Cursor, const QSize& Preferred, const QRect& Available);

/// The panel commands of `TMain`, which keeps the state they read (the active results, the panel
/// lists, `FLastShowDockingControl`) and forwards its interface here. User-interface thread only.
class TMainPanels
{
public:
    /// `Owner` outlives this object and has its docking manager before any operation runs.
    explicit TMainPanels(TMain& Owner);
    ~TMainPanels();

    /// The panel toggles and maximise actions, the tab commands and the focus keys: into `ViewMenu`
    /// (the focus keys and Bible stepping into the window only), their state following on idle.
    void CreateActions(QMenu& ViewMenu);
    /// The View menu's "Results Panel List" and "Cloned Panels" submenus (the latter opening with
    /// "Close All Clone Panels"), filled each time the menu opens (`ViewMenuClick`).
    void CreatePanelLists(QMenu& ViewMenu);
    /// The reference-links panel, made once and hosted by the "Book Reference Links" dock.
    void CreateReferenceLinksPanel();
    /// The docking manager's hide and show events.
    void ConnectDocking();
    void UpdateActions();

    // --- showing and hiding the four panels
    void ShowBibleView();
    void ShowDictionary();
    void ShowCommentary();
    void ShowResults();
    void HideBibleView();
    void HideDictionary();
    void HideCommentary();
    void HideResults();

    // --- the reference-links panel
    TDlgResourceLink2* ReferenceLinks() const { return FReferenceLinks; }
    /// Fills the reference-links panel with `Entries` of `Book` citing `Ref` and shows it.
    void ShowResourceLinks(TQVDictionaryModule* Book, int Ref, const TEntryIndexArray& Entries,
                           TQVBibleModule* Bible);
    /// Floats the "Book Reference Links" dock near the pointer when it is not showing, with the
    /// panel's caption, and makes it the active control.
    void ShowBookRefControl();

    // --- menus
    void BibleMenuItemClick(int Index);
    /// The commentary (book) panel comes forward and shows Commentaries()[Index] at its current verse
    /// (Dictionaries()[Index] at the entry of the same title, else its first), and its view is focused.
    void CommentaryMenuItemClick(int Index);
    void DictionaryMenuItemClick(int Index);
    void ShowCommentaryLinks1Click();
    void ViewMenuClick();

    // --- maximise
    /// Maximises `Control`, replaces the maximised panel by it, or (null, the maximised panel itself
    /// or an auto-hidden one) restores the arrangement from before the first maximisation.
    void ToggleMaximizePanel(TDockPanel* Control);
    void RestoreMaximizedPanel();
    void MaximizeButtonExecute(TDockPanel* Panel);

    // --- docking events
    void aqDockingManager1HideEx(TDockPanel* Control);
    void aqDockingManager1Show(TDockPanel* Control);

    // --- Bibles
    void NextBible(int Step);

    QAction* ActionViewVerseList = nullptr;
    QAction* ActionViewBible = nullptr;
    QAction* ActionViewDict = nullptr;
    QAction* ActionViewComment = nullptr;
    QAction* ActionMaxSearch = nullptr;
    QAction* ActionMaxBible = nullptr;
    QAction* ActionMaxBooks = nullptr;
    QAction* ActionMaxCommentary = nullptr;
    QAction* ActionFocusVL = nullptr;
    QAction* ActionFocusBible = nullptr;
    QAction* ActionFocusBook = nullptr;
    QAction* ActionFocusComment = nullptr;
    /// Alt+G (also F6) and Shift+F2: the go-to-verse and quick search edits take the focus with their
    /// whole text selected.
    QAction* ActionFocusQuickJump = nullptr;
    QAction* ActionFocusQuickBibleSearch = nullptr;
    QAction* ActionNextBible = nullptr;
    QAction* ActionPrevBible = nullptr;
    QAction* ActionNextBibleTab = nullptr;
    QAction* ActionNextBookTab = nullptr;
    QAction* ActionNextCommentTab = nullptr;
    QAction* ActionTabsShowAll = nullptr;
    QAction* ActionTabsShowFavs = nullptr;
    QMenu* ResultsPanelList1 = nullptr;
    QMenu* ClonePanels1 = nullptr;

private:
    TDockingManager& Docking() const;
    TDockPanel* PanelOf(TLayoutPanel Which) const;
    /// Brings `Which` forward, docking it beside another panel first when it is neither docked nor
    /// auto-hidden.
    void ShowPanel(TLayoutPanel Which);
    /// Docks `Panel` by the first rule of the layout in force whose other panel is docked.
    void Redock(TDockPanel* Panel, TLayoutPanel Which);
    void HidePanel(TDockPanel* Panel);
    void UpdateTabActions();

    TMain& FOwner;
    TDlgResourceLink2* FReferenceLinks = nullptr; ///< owned by its dock
};

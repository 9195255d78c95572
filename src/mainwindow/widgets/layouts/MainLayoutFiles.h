#pragma once

// Layouts kept between runs and named custom layouts: the last layout written when the main window
// closes and read back at the next start, and the layouts the user saves under a title, lists in the
// layout menus, loads and deletes. A layout is the docking layer's stream plus the list of the
// results, guide and clone panels it names, the window placement and the tool-bar band positions.

#include "mainwindow/state/LayoutRecords.h"
#include "platform/Exception.h"
#include "platform/SettingsStore.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class TDockPanel;
class TFormCustomLayoutManager;
class TMain;
class TResultsTreeFrame;

/// A saved layout that cannot be applied: a damaged last-layout file, stream or stored value.
ORRINDEL_DECLARE_EXCEPTION(ELayoutError, Exception)

/// The layout store of the custom layouts and the last layout's panel list: "CustomLayout.ini" beside
/// the user's settings file.
QString CustomLayoutFileName();

/// The layout persistence of `TMain`, which owns it and forwards the start-up's and the close
/// handler's calls here. Panels are made and freed through the owner's docking manager and results
/// panels. User-interface thread only.
class TMainLayoutFiles
{
public:
    explicit TMainLayoutFiles(TMain& Owner);
    ~TMainLayoutFiles();

    /// "Restore Layout" (Alt+A), "Save Current Layout..." and the "Delete Custom Layout" submenu into
    /// `ViewMenu` after `SetLayoutMenu`, whose custom entries follow its last separator; the drop-down
    /// of the layout button (`PopupMenuSetLayout`) with the same entries. The actions' state and the
    /// restore caption follow on idle.
    void CreateActions(QMenu& ViewMenu, QMenu& SetLayoutMenu);
    void UpdateActions();

    /// The layout store; opened on `CustomLayoutFileName` on first use (a file that cannot be read
    /// leaves an empty store that writes nothing).
    TSettingsStore& LayoutStore();

    // --- the last layout and custom layouts
    /// Section empty: the last layout (the last-layout file, the panel list in "LastLayout", the band
    /// positions in "ControlBar2" and the placement in "MainForm" of the settings); otherwise the
    /// custom layout `Section` of the layout store. Raises Exception when a file cannot be written.
    void SaveLayout(const QString& Section);
    /// Section empty: the last layout (its file must exist; it is deleted once read); otherwise the
    /// custom layout `Section`, when the store has it. Raises ELayoutError, with every panel still
    /// held somewhere, when the layout cannot be applied.
    void LoadLayout(const QString& Section);
    /// The custom layout in force ("LastSetUserLayout"); false, and nothing loaded, when there is none.
    /// Raises as `LoadLayout`.
    bool LoadCustomLayoutInForce();
    /// `LoadCustomLayoutInForce` for a command: a layout that cannot be applied is reported, and the
    /// panels are placed as "Bible on Left" when nothing would show. False when nothing was loaded.
    bool LoadCustomLayoutForCommand();

    bool LoadWindowPlacement(TSettingsStore& Store, const QString& Section);
    void SaveWindowPlacement(TSettingsStore& Store, const QString& Section);
    /// The tool-bar bands' positions and visibility ("ControlBar2" or a custom layout's section); the
    /// toolbars set them. Empty: nothing is saved or restored.
    std::function<void(TSettingsStore& Store, const QString& Section)> SaveToolbarPositions;
    std::function<void(TSettingsStore& Store, const QString& Section)> LoadToolbarPositions;

    /// "Save Current Layout...": asks for a title (`TFormCustomLayoutManager`) and saves the current
    /// layout under it, a new one or the one of the chosen title.
    void SaveCustomLayout();
    /// Rebuilds `UserLayouts` from the layout store.
    void LoadCustomLayoutList();
    /// The custom layouts, sorted by title; menu items carry the index.
    const std::vector<TUserLayoutRec>& UserLayouts() const { return FUserLayouts; }
    void CustomLayoutMenuClick(int Tag);
    /// Asks, then deletes custom layout `Tag`; the layout type falls back to 1 when it was in force.
    void DeleteCustomLayoutClick(int Tag);
    /// The custom entries of the layout menus and the delete submenus, from `UserLayouts`.
    void UpdateMenus();
    /// "Restore Layout": applies the layout type in force again.
    void RestoreLayoutExecute();
    /// The restore caption with the name of the layout in force.
    QString RestoreLayoutName();

    /// The title dialog; made on first use and kept.
    TFormCustomLayoutManager& CustomLayoutManager();
    /// Asks a Yes/No question (plain text); the default shows a message box over the window.
    std::function<bool(const QString& Question)> Confirm;
    /// Shows a message (plain text); the default shows a message box over the window.
    std::function<void(const QString& Text)> ShowMessage;

    QAction* ActionRestoreLayout = nullptr;
    QAction* ActionSaveLayout = nullptr;
    QMenu* Setlayout1 = nullptr;
    QMenu* PopupMenuSetLayout = nullptr;
    QMenu* DeleteCustomLayout1 = nullptr;
    QMenu* DeleteCustomLayout2 = nullptr;

private:
    /// The working structures of one load.
    struct TLoadWork;
    void SavePanelList(const QString& Section);
    /// The panel list of `ListSection`, each key checked; raises ELayoutError for a key that is no GUID.
    std::vector<TLayoutPanelEntry> ReadPanelList(const QString& ListSection);
    void RestoreResultsPanels(const std::vector<TLayoutPanelEntry>& Entries, TLoadWork& Work);
    /// Steps after the stream: placeholders freed, leftovers docked, captions and active results.
    void FinishLoad(TLoadWork& Work);
    /// A hidden panel with `Key` that stands in while the stream loads; none when the key is taken.
    void AddPlaceholder(const QString& Key, TLoadWork& Work);
    /// Gives `Panel` the saved key; false (and nothing changed) when another panel has it.
    bool TakeKey(TDockPanel* Panel, const QString& Key);
    void ApplyStream(const QByteArray& Stream);
    /// Loads custom layout `ID` for a menu command: a layout that cannot be applied is reported, and
    /// the panels are placed as "Bible on Left" when nothing would show.
    bool LoadForCommand(const QString& ID, const QString& Title);
    /// The KJV reference of absolute verse `Verse`; empty outside the KJV.
    QString VerseRef(int Verse) const;
    void FillMenu(QMenu& Menu, QAction* After, bool Delete);
    QString LastSetUserLayout();

    TMain& FOwner;
    std::unique_ptr<TSettingsStore> FLayoutStore;
    std::vector<TUserLayoutRec> FUserLayouts;
    QPointer<TFormCustomLayoutManager> FCustomLayoutManager;
    /// The last separators of the two layout menus: the custom entries follow them.
    QAction* FSetLayoutSeparator = nullptr;
    QAction* FPopupSeparator = nullptr;
};

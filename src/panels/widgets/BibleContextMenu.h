#pragma once

#include "panels/models/BibleContextMenu.h"
#include "panels/widgets/VerseContextMenu.h"

#include <QString>

#include <functional>

class QAction;
class QMenu;
class TFrameBibleView;
class TGridPopupMenu;

/// The right-click menu of a Bible panel (PopupRightClick) with everything it offers: the copy
/// commands, look-ups through the main window and the study tools, the bookmark slots, the panel's
/// display submenus, the audio items of the audio bar, printing, finding, cloning and the module
/// information. Each right click prepares the items for the clicked verse, word, Strong's link and
/// the selection (PrepareBibleContextMenu) before the menu pops up. The verse items it shares with
/// the results panel's menu are TVerseContextMenu's.
///
/// A child of its panel, made during the panel's construction; the actions are the panel's (their
/// shortcuts act while the focus is inside it). User-interface thread only.
class TBibleContextMenu : public TVerseContextMenu
{
    Q_OBJECT

public:
    explicit TBibleContextMenu(TFrameBibleView& panel);

    /// The copy, search, find, module-information and bookmark actions.
    void CreateActions();
    /// The menu, its items and submenus (after the display options made theirs).
    void CreateMenus();
    /// The update handlers of the actions (on every action update).
    void UpdateActions();
    /// A clone: no F8, no "Clone Panel", no "Compare Version".
    void ClonedFrameSet();

    /// The view's right click (screen coordinates): prepares the menu and pops it up at (X, Y).
    void OnViewRightClick(const QString& URL, const QString& ClickedWord, const QString& SelectedText,
                          int ClickedVerse, int X, int Y);
    /// Prepares the menu for a click at the screen point (X, Y) without popping it up.
    void Prepare(const TBibleRightClick& Click, int X, int Y);
    /// The menu as last prepared.
    const TBibleContextMenuModel& Model() const { return FModel; }

    /// Shows a message to the user; a message box unless a test replaces it.
    std::function<void(const QString& text)> ShowMessage;

    // --- components: the menu and its own items, named as in the form description
    QAction* ActionCopySelection = nullptr;
    QAction* ActionAppendSelection = nullptr;
    QAction* ActionCopyAllVerses = nullptr;
    QAction* ActionSearchSelected = nullptr;
    QAction* ActionFindInText = nullptr;
    QAction* ActionShowAuthorDetail = nullptr;
    /// The item of the "Copy From Verse" submenu.
    QAction* PUCopyFrom = nullptr;
    /// The verses after the clicked one, in columns of 20 (the content of "Copy From Verse").
    TGridPopupMenu* PUCopyFromItems = nullptr;
    QAction* PUWebstersLookup = nullptr;
    QAction* PUPlayVerse = nullptr;
    QAction* PUPlayVerseContinuous = nullptr;
    QAction* ClonePanel1 = nullptr;
    QAction* CopyHTMLSource1 = nullptr;

protected:
    TQVBibleModule* MenuBible() const override;
    TFrameResourceView* MenuView() const override;
    const QString& MenuClickedWord() const override;
    const TVerseContextMenuModel& VerseModel() const override { return FModel; }

private:
    void ApplyModel();
    void SetBookmark(int Slot);
    void WebsterLookup();
    void PrintThisWindow();

    TFrameBibleView& Panel;
    TBibleContextMenuModel FModel;
};

#pragma once

#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/QVSearchKeys.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "panels/models/ModuleRefs.h"
#include "panels/widgets/ModuleTabStrip.h"
#include "render/html/MainServices.h"
#include "render/widgets/FrameResourceView.h"

#include <QString>
#include <QWidget>

#include <initializer_list>
#include <type_traits>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TModuleTabControl;

/// What the Bible, commentary and book panels share: a module tab strip over a page that holds the
/// panel's toolbar and its HTML view, back and forward buttons with their history lists as drop-down
/// menus, the up/down stepping buttons, the clone state (the view alone, the tabs hidden), the view's
/// hover-click and browse-button wiring, and the chapter-audio and idle hooks.
///
/// A panel builds itself in fixed phases (controls, actions, connections, initial state); this
/// class gives the pieces each phase uses and connects them to the hooks a panel implements
/// (history, stepping, tab change, idle work). The components are children of the panel and owned
/// by it. All of it runs on the user-interface thread.
class TFrameTextPanel : public QWidget
{
    Q_OBJECT

public:
    ~TFrameTextPanel() override;

    /// Shows item `N` of the back (forward) list (0: the most recent); nothing without one.
    virtual void HistoryBack(int N) = 0;
    virtual void HistoryForward(int N) = 0;

    // --- view delegations
    void FocusViewer() { FrameResourceView1->FocusViewer(); }
    bool HTMLFocused() const { return FrameResourceView1->ViewerFocused(); }
    bool CanCopy() const { return FrameResourceView1->SelectionExists(); }
    /// The text selected in the view; empty without one.
    QString SelectedText() const;
    void PositionToNamedAnchor(const QString& Anchor) { FrameResourceView1->PositionToNamedAnchor(Anchor); }
    /// Search keys whose hits the next rendered entry marks.
    void SetHighlightData(const TQVSearchKeysData& SKD) { FrameResourceView1->ResultHighlightData = SKD; }
    /// The view's scroll position.
    int Position() const { return FrameResourceView1->Position(); }
    void SetPosition(int value) { FrameResourceView1->SetPosition(value); }
    /// Stops audio this panel started, then empties the view.
    void ClearViewer();
    /// Stops the chapter audio when this panel started it and it plays or is paused.
    virtual void StopOwnAudio();

    // --- tabs
    /// Makes every tab visible, a lone one too.
    virtual void ShowAllTabs();

    // --- clones
    bool IsClonedFrame() const { return FClonedFrame; }
    /// Makes the panel a clone: the view alone, out of the tab control's page, which is hidden. Raises
    /// Exception "Can not un-clone a frame" when false is written to a clone.
    void SetIsClonedFrame(bool value);

    // --- components (owned by the panel; named as in the form descriptions)
    TModuleTabControl* RzTabControl1 = nullptr; ///< the tab strip with the page below it
    TModuleTabStrip* RzTabStrip = nullptr;      ///< the module tabs of RzTabControl1
    QWidget* RzBorder1 = nullptr;               ///< the page: toolbar and (main panel) view
    QToolButton* RzToolButton1 = nullptr;       ///< back, with the back list as its drop-down menu
    QToolButton* RzToolButton2 = nullptr;       ///< forward, with the forward list
    QWidget* RzSpinButtons1 = nullptr;          ///< previous (up) and next (down) step
    QToolButton* RzSpinButtonUp = nullptr;
    QToolButton* RzSpinButtonDown = nullptr;
    TFrameResourceView* FrameResourceView1 = nullptr;

    QAction* ActionBack = nullptr;
    QAction* ActionForward = nullptr;
    QMenu* PopupBackList = nullptr;
    QMenu* PopupForwardList = nullptr;

protected:
    /// Registers the idle hook (before the view, made later, registers its own: a module the main
    /// window has deleted is let go of before the view's idle work could reach it).
    explicit TFrameTextPanel(QWidget* owner);

    /// Sets a flag for the life of the object and restores its value after, also when an exception
    /// passes.
    class TFlagScope
    {
    public:
        TFlagScope(bool& flag, bool value) : FFlag(flag), FSaved(flag) { flag = value; }
        ~TFlagScope() { FFlag = FSaved; }
        TFlagScope(const TFlagScope&) = delete;
        TFlagScope& operator=(const TFlagScope&) = delete;

    private:
        bool& FFlag;
        bool FSaved;
    };

    /// One item of a history drop-down: its caption and its index in the back or forward list.
    struct THistoryMenuItem
    {
        int Index;
        QString Caption;
    };

    // --- construction pieces, in the order a panel uses them
    /// The panel's layout, the tab control and its page's layout; the panel then adds its toolbar.
    void CreateFrame();
    /// A toolbar for the page as every panel toolbar is: fixed, icons only, 16-pixel images.
    QToolBar* NewPageToolBar(const QString& name);
    /// The back and forward tool buttons (drop-down menu buttons) on `toolBar`.
    void CreateHistoryButtons(QWidget* toolBar);
    /// The up/down stepping buttons on `toolBar` with their hint; they run SpinStep.
    void CreateSpinButtons(QWidget* toolBar, const QString& hint);
    /// The view, last on the page; the tab control fills the panel.
    void CreateView();
    /// ActionBack and ActionForward, running HistoryBack(0) and HistoryForward(0), on the back and
    /// forward buttons with images `BackImage` and `ForwardImage` of `images`.
    void CreateHistoryActions(const TImageList& images, int BackImage, int ForwardImage);
    /// Lays out the history toolbar: back, forward, a separator, the panel's
    /// `selectors` (picker or book and chapter), then the stepping buttons.
    void AddHistoryToolBarItems(QToolBar* toolBar, std::initializer_list<QWidget*> selectors);
    /// The back and forward lists as the drop-down menus of the back and forward buttons, filled
    /// from HistoryMenuItems each time they open.
    void CreateHistoryMenus();
    /// The view's hover-click, hint, audio-stop and browse-button events, and the tab strip's change
    /// and mouse events, routed to the hooks below.
    void ConnectFrame();
    /// The touch scale-up: the toolbars' button sizes and, past the scale-up threshold, 24-pixel
    /// images for `images16` (`images24`) on the toolbars, the history buttons and `moreButtons`.
    void ScaleFrameToTouch(std::initializer_list<QToolBar*> toolBars, const TImageList* images16,
                           const TImageList* images24, std::initializer_list<QToolButton*> moreButtons = {});

    // --- hooks
    /// The module the view's hover clicks refer to.
    virtual TPanelModule HoverModule() const = 0;
    /// The previous or next chapter or entry: the view's browse buttons (not in a clone).
    virtual void StepPrevious() = 0;
    virtual void StepNext() = 0;
    /// The stepping buttons; StepNext or StepPrevious unless a panel guards them.
    virtual void SpinStep(bool next);
    /// The selected tab changed.
    virtual void RzTabControl1Change() = 0;
    /// A mouse button was released over tab `index` (-1: none) at `globalPos`.
    virtual void TabMouseReleased(int index, Qt::MouseButton button, const QPoint& globalPos);
    /// The items of the back (forward) list as its drop-down shows them.
    virtual std::vector<THistoryMenuItem> HistoryMenuItems(bool back) = 0;
    /// The idle work of the panel.
    virtual void ApplicationEvents1Idle(bool& done) = 0;
    /// A clone leaves out what only the main panel shows; runs once, after the view moved.
    virtual void ClonedFrameSet() {}

    // --- tabs
    /// Rebuilds the tabs, one per module of `modules`, in the inactive colour, none selected, without
    /// running the tab-change handler; user-editable modules are marked in the hint and, as
    /// UserTabIcon says, by the pen.
    template <class TModule> void BuildModuleTabs(const std::vector<TModule*>& modules)
    {
        std::vector<TModuleTab> tabs;
        for (const TModule* module : modules)
            tabs.push_back(
                ModuleTab(module->Title(), module->ShortTitle(), module->ShowTab(), UserEditable(*module)));
        SetTabs(tabs);
    }
    /// Shows the tabs of the modules of `live` (the main window's list) whose ShowTab is set.
    template <class TModule> void ShowFavoriteTabsOf(const std::vector<TModule*>& live)
    {
        std::vector<bool> flags;
        for (const TModule* module : live)
            flags.push_back(module->ShowTab());
        RzTabStrip->ShowFavoriteTabs(flags);
    }
    /// The module of the selected tab in `live` (the main window's list); null without a selected
    /// tab, or when the tabs were built from `tabModules` and `live` differs from it.
    template <class TModule>
    TModule* SelectedTabModule(const std::vector<TModule*>& live,
                               const std::vector<TModule*>& tabModules) const
    {
        const int index = RzTabStrip->TabIndex();
        if (index < 0 || index >= static_cast<int>(live.size()) || !SameModules(live, tabModules))
            return nullptr; // the tabs stand for a list the main window no longer has
        return live[std::size_t(index)];
    }

    QVBoxLayout* FPageLayout = nullptr;  ///< the tab page's layout: toolbar, then (main panel) view
    QVBoxLayout* FFrameLayout = nullptr; ///< the panel's own layout: the tab control, in a clone the view
    bool FClonedFrame = false;
    /// Set while a right button is down over the tab strip: the tab does not change.
    bool DoingRightClick = false;

private:
    /// A module's tab: its short title as caption, its title as hint (plain text).
    TModuleTab ModuleTab(const QString& title, const QString& shortTitle, bool visible, bool editable) const;
    void SetTabs(const std::vector<TModuleTab>& tabs);
    /// Books and commentaries the user wrote are editable; Bibles never are.
    template <class TModule> static bool UserEditable(const TModule& module)
    {
        if constexpr (std::is_base_of_v<TQVDictionaryModule, TModule>)
            return !module.IsReadOnly();
        else
            return false;
    }
    void FillHistoryMenu(QMenu* menu, bool back);
};

/*
 * Provides the common frame of the text panels: a tab strip over a page with toolbar, history and
 * stepping buttons and the resource view, wired to hooks that a derived panel implements. The
 * panel calls the Create functions itself, and order matters: CreateFrame makes the page and
 * layouts the later ones use, the buttons must exist before their actions, menus and toolbar
 * places, and ConnectFrame needs the strip, view and stepping buttons. Afterwards user input flows
 * from these widgets into hooks such as StepNext, HistoryBack and RzTabControl1Change.
 * SetIsClonedFrame can later reduce the frame, for good, to its view.
 */
#include "panels/widgets/TextPanel.h"

#include "modules/settings/CustomScale.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/widgets/ModuleTabControl.h"
#include "panels/widgets/PanelChrome.h"
#include "platform/Exception.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/BrowserView.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/html/LookupServices.h"
#include "render/html/StudyTools.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

/// Design pixels: the toolbar button height above which the 24-pixel images replace the 16-pixel
/// ones.
constexpr int kDesignButtonHeight = 22;
// Compared with the result of scaling the height above: a scaled height up to 27 keeps the
// 16-pixel images, 28 or more brings the 24-pixel ones.
constexpr int kLargeImagesAbove = 27;
/// Design pixels: one stepping button.
constexpr int kSpinButtonWidth = 16;
// Two buttons stacked make 2 x 11 = 22, the design height of a toolbar button, so change these
// values together.
constexpr int kSpinButtonHeight = 11;

} // namespace

TFrameTextPanel::TFrameTextPanel(QWidget* owner) : QWidget(owner)
{
    // The panel takes the focus through the Tab key, but not through a mouse click on it.
    setFocusPolicy(Qt::TabFocus);
    // The handler holds `this`, so it must not run once the panel is destroyed.
    TIdleDispatcher::Instance().Add(this, [this](bool& done) { ApplicationEvents1Idle(done); });
}

TFrameTextPanel::~TFrameTextPanel() = default;

// ---------------------------------------------------------------------------------------------
// Construction pieces
// ---------------------------------------------------------------------------------------------

void TFrameTextPanel::CreateFrame()
{
    // The tab control is created here but joins this layout only in CreateView, so widgets a panel
    // adds to FFrameLayout in between end up above the tabs.
    FFrameLayout = new QVBoxLayout(this);
    FFrameLayout->setContentsMargins(0, 0, 0, 0);
    FFrameLayout->setSpacing(0);

    RzTabControl1 = new TModuleTabControl(this);
    RzTabControl1->setObjectName(QStringLiteral("RzTabControl1"));
    RzTabStrip = RzTabControl1->Strip();
    RzBorder1 = RzTabControl1->Page();
    FPageLayout = new QVBoxLayout(RzBorder1);
    // One pixel stays free at the left, right and bottom for the page's edge; the top has none, so
    // the content meets the tabs.
    FPageLayout->setContentsMargins(1, 0, 1, 1);
    FPageLayout->setSpacing(0);
}

QToolBar* TFrameTextPanel::NewPageToolBar(const QString& name)
{
    // The toolbar is a child of the page, so CreateFrame must have run. It is not put into a
    // layout here; that is left to the caller.
    auto* toolBar = new QToolBar(RzBorder1);
    toolBar->setObjectName(name);
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return toolBar;
}

void TFrameTextPanel::CreateHistoryButtons(QWidget* toolBar)
{
    // In this popup mode the button face triggers the default action and a separate arrow opens
    // the menu. Both are attached later, by CreateHistoryActions and CreateHistoryMenus.
    for (QToolButton** button : {&RzToolButton1, &RzToolButton2}) {
        *button = new QToolButton(toolBar);
        (*button)->setPopupMode(QToolButton::MenuButtonPopup);
        (*button)->setAutoRaise(true);
    }
    RzToolButton1->setObjectName(QStringLiteral("RzToolButton1"));
    RzToolButton2->setObjectName(QStringLiteral("RzToolButton2"));
}

void TFrameTextPanel::CreateSpinButtons(QWidget* toolBar, const QString& hint)
{
    RzSpinButtons1 = new QWidget(toolBar);
    RzSpinButtons1->setObjectName(QStringLiteral("RzSpinButtons1"));
    RzSpinButtons1->setToolTip(RichHint(hint));
    RzSpinButtons1->setStatusTip(LongHint(hint));
    auto* spinLayout = new QVBoxLayout(RzSpinButtons1);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    // Iterating over the addresses of the members lets the loop fill them and also tell by address
    // which arrow to set. Up is added first and so sits on top.
    for (QToolButton** button : {&RzSpinButtonUp, &RzSpinButtonDown}) {
        *button = new QToolButton(RzSpinButtons1);
        (*button)->setArrowType(button == &RzSpinButtonUp ? Qt::UpArrow : Qt::DownArrow);
        (*button)->setAutoRaise(true);
        (*button)->setFixedSize(kSpinButtonWidth, kSpinButtonHeight);
        (*button)->setToolTip(RzSpinButtons1->toolTip());
        spinLayout->addWidget(*button);
    }
}

void TFrameTextPanel::CreateView()
{
    FrameResourceView1 = new TFrameResourceView(this);
    FrameResourceView1->setObjectName(QStringLiteral("FrameResourceView1"));
    // The stretch factor gives the view the height left over by the rest of the page. Anything
    // that belongs above it must already be in FPageLayout.
    FPageLayout->addWidget(FrameResourceView1, 1);
    FFrameLayout->addWidget(RzTabControl1, 1);
}

void TFrameTextPanel::CreateHistoryActions(const TImageList& images, int BackImage, int ForwardImage)
{
    ActionBack = NewPanelAction(this, {"ActionBack", "Back", "Back", BackImage, {}, false});
    ActionForward = NewPanelAction(this, {"ActionForward", "Forward", "Forward", ForwardImage, {}, false});
    // A click on the button itself passes index 0, whereas a choice from its drop-down list passes
    // the Index of that history entry.
    connect(ActionBack, &QAction::triggered, this, [this] { HistoryBack(0); });
    connect(ActionForward, &QAction::triggered, this, [this] { HistoryForward(0); });
    RzToolButton1->setDefaultAction(ActionBack);
    RzToolButton2->setDefaultAction(ActionForward);
    // Actions on tool buttons of their own are not the toolbar's actions: their icons are set here.
    ActionBack->setIcon(images.value(BackImage));
    ActionForward->setIcon(images.value(ForwardImage));
}

void TFrameTextPanel::AddHistoryToolBarItems(QToolBar* toolBar, std::initializer_list<QWidget*> selectors)
{
    // Adds the widgets in reading order: back, forward, a separator, the panel's selectors as
    // listed, then the stepping buttons. They must have been created before.
    toolBar->addWidget(RzToolButton1);
    toolBar->addWidget(RzToolButton2);
    toolBar->addSeparator();
    for (QWidget* selector : selectors)
        toolBar->addWidget(selector);
    toolBar->addWidget(RzSpinButtons1);
}

void TFrameTextPanel::CreateHistoryMenus()
{
    PopupBackList = new QMenu(this);
    PopupBackList->setObjectName(QStringLiteral("PopupBackList"));
    PopupForwardList = new QMenu(this);
    PopupForwardList->setObjectName(QStringLiteral("PopupForwardList"));
    RzToolButton1->setMenu(PopupBackList);
    RzToolButton2->setMenu(PopupForwardList);
    // Filled each time the list is about to open, so it shows the history of that moment and needs
    // no upkeep while closed.
    connect(PopupBackList, &QMenu::aboutToShow, this, [this] { FillHistoryMenu(PopupBackList, true); });
    connect(PopupForwardList, &QMenu::aboutToShow, this,
            [this] { FillHistoryMenu(PopupForwardList, false); });
}

void TFrameTextPanel::ConnectFrame()
{
    TFrameResourceView* view = FrameResourceView1;
    view->SetOnShouldStopAudio([this](QObject*) { StopOwnAudio(); });
    // The module is asked for at the click, so a link is resolved against the one the panel has
    // then.
    view->SetOnHoverLinkClick([this](QObject*, const QString& text, bool alt) {
        if (MainLookups)
            MainLookups->HandleHoverClick(this, HoverModule(), text, alt);
    });
    // Without the lookup service `hint` keeps the value it came in with.
    view->SetOnHoverLinkGetHint([this](QObject*, const QString& text, bool alt, QString& hint) {
        if (MainLookups)
            hint = MainLookups->GetHoverClickHint(this, HoverModule(), text, alt);
    });
    // Browsing back in the view means stepping to the previous entry, not going back in the
    // history. Clones ignore it.
    view->SetOnBrowseBack([this](QObject*) {
        if (!FClonedFrame) {
            StepPrevious();
            FocusViewer();
        }
    });
    view->SetOnBrowseForward([this](QObject*) {
        if (!FClonedFrame) {
            StepNext();
            FocusViewer();
        }
    });

    // A right click on the tab strip never changes the tab (it opens the tab menu where a panel has
    // one).
    RzTabStrip->OnChanging = [this](int) { return !DoingRightClick; };
    connect(RzTabStrip, &TModuleTabStrip::Changed, this, [this] { RzTabControl1Change(); });
    connect(
        RzTabStrip, &TModuleTabStrip::TabMousePressed, this,
        [this](int, Qt::MouseButton button, const QPoint&) { DoingRightClick = button == Qt::RightButton; });
    connect(RzTabStrip, &TModuleTabStrip::TabMouseReleased, this,
            [this](int index, Qt::MouseButton button, const QPoint& globalPos) {
                // Reset before the hook runs, so that a tab change made by the hook is not
                // refused.
                DoingRightClick = false;
                TabMouseReleased(index, button, globalPos);
            });

    // The up arrow goes to the previous entry and the down arrow to the next.
    connect(RzSpinButtonUp, &QToolButton::clicked, this, [this] { SpinStep(false); });
    connect(RzSpinButtonDown, &QToolButton::clicked, this, [this] { SpinStep(true); });
}

void TFrameTextPanel::ScaleFrameToTouch(std::initializer_list<QToolBar*> toolBars, const TImageList* images16,
                                        const TImageList* images24,
                                        std::initializer_list<QToolButton*> moreButtons)
{
    for (QToolBar* bar : toolBars)
        ScaleToolBar(bar);
    // Toolbars are scaled in either case; below the limit the images, icon sizes and stepping
    // buttons keep their original size.
    if (ScaleValue(kDesignButtonHeight) <= kLargeImagesAbove)
        return;
    // The larger images need the larger icon size set below, since Qt would otherwise draw them
    // reduced to 16 pixels.
    ReplaceToolbarImages(this, images16, images24);
    for (QToolBar* bar : toolBars)
        bar->setIconSize(QSize(24, 24));
    for (QToolButton* button : {RzToolButton1, RzToolButton2})
        button->setIconSize(QSize(24, 24));
    for (QToolButton* button : moreButtons)
        button->setIconSize(QSize(24, 24));
    // These buttons have a fixed size that no layout changes, so the scaled size has to be set
    // explicitly.
    for (QToolButton* button : {RzSpinButtonUp, RzSpinButtonDown})
        button->setFixedSize(ScaleValue(kSpinButtonWidth), ScaleValue(kSpinButtonHeight));
}

// ---------------------------------------------------------------------------------------------
// Hooks with a default
// ---------------------------------------------------------------------------------------------

void TFrameTextPanel::SpinStep(bool next)
{
    if (next)
        StepNext();
    else
        StepPrevious();
}

// Does nothing by default; a panel with a tab menu overrides it.
void TFrameTextPanel::TabMouseReleased(int, Qt::MouseButton, const QPoint&) {}

// ---------------------------------------------------------------------------------------------
// Tabs, history menus
// ---------------------------------------------------------------------------------------------

TModuleTab TFrameTextPanel::ModuleTab(const QString& title, const QString& shortTitle, bool visible,
                                      bool editable) const
{
    TModuleTab tab;
    tab.Caption = shortTitle;
    // An editable module gets a second hint line: "Notes" becomes "Notes" with "(user editable)"
    // below it.
    tab.Hint =
        RichHint(PlainHintText(title) + (editable ? QStringLiteral("\r\n(user editable)") : QString()));
    tab.Visible = visible;
    tab.Color = ColorToQColor(Properties.RzTabsInactiveColor, palette());
    if (editable && Properties.UserTabIcon)
        tab.Icon = ThemeIcon(TDesignImageList::ilTabs, 0);
    return tab;
}

void TFrameTextPanel::SetTabs(const std::vector<TModuleTab>& tabs)
{
    // Keeps Changed from firing while the strip is cleared and refilled, so RzTabControl1Change
    // does not run on a half-built strip. The caller must therefore bring the shown entry up to
    // date itself. OnChanging is a plain callback and is not held back.
    const QSignalBlocker block(RzTabStrip);
    // Holds painting back so the strip is redrawn once, after the last tab.
    RzTabStrip->setUpdatesEnabled(false);
    RzTabStrip->Clear();
    RzTabStrip->SetActiveColor(ColorToQColor(Properties.RzTabsActiveColor, palette()));
    for (const TModuleTab& tab : tabs)
        RzTabStrip->AddTab(tab);
    RzTabStrip->setUpdatesEnabled(true);
}

void TFrameTextPanel::ShowAllTabs()
{
    RzTabStrip->ShowAllTabs();
}

void TFrameTextPanel::FillHistoryMenu(QMenu* menu, bool back)
{
    menu->clear();
    for (const THistoryMenuItem& entry : HistoryMenuItems(back)) {
        QAction* item = menu->addAction(MenuText(entry.Caption));
        item->setData(entry.Index);
        // Index and direction are copied into the lambda, because `entry` does not outlive the
        // loop.
        const int index = entry.Index;
        connect(item, &QAction::triggered, this, [this, index, back] {
            if (back)
                HistoryBack(index);
            else
                HistoryForward(index);
        });
    }
}

// ---------------------------------------------------------------------------------------------
// View, audio, clones
// ---------------------------------------------------------------------------------------------

QString TFrameTextPanel::SelectedText() const
{
    // The view has no selection-text query of its own; its browser mirrors the selection.
    const TBrowserView* browser = FrameResourceView1->Browser();
    // Gives an empty string while the view has no browser.
    return browser ? browser->SelectedText() : QString();
}

void TFrameTextPanel::ClearViewer()
{
    // Playback started for this panel ends together with the text it belongs to.
    StopOwnAudio();
    FrameResourceView1->ClearViewer();
}

void TFrameTextPanel::StopOwnAudio()
{
    if (!StudyTools || !StudyTools->IsAudioAvailable())
        return;
    // Audio is stopped only when this panel is its player view, so clearing one panel leaves
    // playback started from another running. A paused playback counts as its own too.
    if (StudyTools->GetAudioPlayState().PlayerView == this &&
        (StudyTools->IsAudioPlaying() || StudyTools->IsAudioPaused()))
        StudyTools->StopAudioAndClear();
}

void TFrameTextPanel::SetIsClonedFrame(bool value)
{
    // Setting the present state again does nothing, so false is accepted on a frame that is not a
    // clone; only turning a clone back raises the error.
    if (value == FClonedFrame)
        return;
    if (!value)
        throw Exception(QStringLiteral("Can not un-clone a frame"));
    FClonedFrame = true;
    FrameResourceView1->SetIsInClonedFrame(true);
    // The text alone: the view leaves the tab control's page for the panel itself.
    FPageLayout->removeWidget(FrameResourceView1);
    // setParent() hides a widget, which is why show() follows once the view is in its new layout.
    FrameResourceView1->setParent(this);
    FFrameLayout->addWidget(FrameResourceView1, 1);
    FrameResourceView1->show();
    // The view has to leave the page first, since hiding the tab control hides whatever is still
    // inside it.
    RzTabControl1->hide();
    // Called last, so the hook finds the flag set and the view already in its final place.
    ClonedFrameSet();
}

/*
 * Builds the main window's fixed surroundings: the menu bar, the status bar, the five fixed dock
 * panels, the layout commands and their sizes and fonts. Most entries come from helper objects
 * that receive the menus and add their own actions; the window then keeps copies of some action
 * pointers. CreateMenus has to run first, because CreateStatusBar and, through CreateLayouts,
 * CreatePanels both use ViewMenu. CreatePanels in turn makes the docking manager and the view
 * frames that StyleWindowFurniture and AssignThemeDropDownButtons work on. The callbacks handed to
 * the layout objects read the window's members when they are called, not when they are set.
 */
#include "mainwindow/widgets/window/Main.h"

#include "mainwindow/state/StartupLog.h"
#include "mainwindow/widgets/chrome/MainChrome.h"
#include "mainwindow/widgets/chrome/MainQuickEdits.h"
#include "mainwindow/widgets/chrome/MainZoom.h"
#include "mainwindow/widgets/commands/MainAudio.h"
#include "mainwindow/widgets/commands/MainBookmarks.h"
#include "mainwindow/widgets/commands/MainChooser.h"
#include "mainwindow/widgets/commands/MainCommands.h"
#include "mainwindow/widgets/commands/MainCopying.h"
#include "mainwindow/widgets/commands/MainForms.h"
#include "mainwindow/widgets/commands/MainHelp.h"
#include "mainwindow/widgets/commands/MainImages.h"
#include "mainwindow/widgets/commands/MainLookups.h"
#include "mainwindow/widgets/commands/MainModuleMenus.h"
#include "mainwindow/widgets/commands/MainScanText.h"
#include "mainwindow/widgets/commands/MainSearch.h"
#include "mainwindow/widgets/layouts/ClonePanels.h"
#include "mainwindow/widgets/layouts/MainLayoutFiles.h"
#include "mainwindow/widgets/layouts/MainLayouts.h"
#include "mainwindow/widgets/layouts/MainPanels.h"
#include "mainwindow/widgets/links/VerseActions.h"
#include "mainwindow/widgets/prefs/MainPrefs.h"
#include "mainwindow/widgets/usermodules/MainUserModules.h"
#include "mainwindow/widgets/window/MainIdle.h"
#include "mainwindow/widgets/window/MainShutdown.h"
#include "modules/settings/CustomScale.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "panels/widgets/ResourceLink2Dialog.h"
#include "panels/widgets/VirtualComboEdit.h"
#include "platform/widgets/BrowserView.h"
#include "platform/widgets/ElidedLabel.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>

namespace {

// Docking keys of the fixed panels: the saved layouts refer to the panels by them.
const QString kKeyResults = QStringLiteral("{45E9F45F-FB1B-455C-8CD8-8C0548606545}");
// Changing a key would cut its panel off from the layouts already saved under the old one, and two
// panels must not share one.
const QString kKeyBibles = QStringLiteral("{FA785B4B-FDE5-495B-B5BE-19CBF493F28E}");
const QString kKeyBooks = QStringLiteral("{78FB6111-B2C7-4A31-8B36-944358952C14}");
const QString kKeyCommentaries = QStringLiteral("{BC743B44-C253-4D37-A4F7-6C3C0BBD1459}");
const QString kKeyBookRefLinks = QStringLiteral("{EFA60A99-7D6B-4F00-954C-3B88720E55D4}");

/// Minimum sizes of the fixed panels (the caption bar comes on top).
constexpr QSize kMinimumPanelSize(66, 50);
constexpr QSize kMinimumLinksPanelSize(50, 50);
/// Preferred sizes: the text panels ask for a height of 400; the links panel is narrow.
constexpr int kPreferredPanelHeight = 400;
constexpr int kPreferredLinksPanelWidth = 150;

/// Caption-button size of the docking styles and width of the entry pickers' drop-down buttons, at
/// the design density.
constexpr int kDesignCaptionButtonSize = 14;
constexpr int kDesignDropButtonWidth = 16;

} // namespace

// --- window furniture

void TMain::CreateMenus()
{
    // Before the first menu: menuBar() keeps this bar from then on.
    FChrome->CreateControlBar();
    // The two callbacks below go through this pointer, so it has to be set before a layout is
    // saved or loaded.
    ControlBar1 = FChrome->ControlBar1;
    // Layouts keep the bands' places; places saved at another screen density are dropped for a reset.
    FLayoutFiles->SaveToolbarPositions = [this](TSettingsStore& Store, const QString& Section) {
        ControlBar1->SavePositions(Store, Section);
    };
    FLayoutFiles->LoadToolbarPositions = [this](TSettingsStore& Store, const QString& Section) {
        // A layout without this section leaves the toolbars where they are. The test comes before
        // the density check, so a missing section doesn't cause a reset either.
        if (!Store.SectionExists(Section))
            return;
        // With places saved at a density of 96 and GetDesignPixelsPerInch() now giving 144, the
        // saved places are skipped and the toolbars go back to their defaults. Only equal values
        // reach LoadPositions.
        if (Properties.LastDPI != GetDesignPixelsPerInch()) {
            ResetToolbars(true, false);
            return;
        }
        ControlBar1->LoadPositions(Store, Section);
    };
    // addMenu appends, so the order of these calls is the order of the titles in the bar: File,
    // Edit, Bible, View, Search, Tools, User, Images, Help. The Bible menu is therefore made in
    // its place although its entries come much later.
    FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    EditMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    FIdle->CreateVerseListMenuItems(*FileMenu, *EditMenu);
    // Filled once the verse actions exist, below.
    BibleMenu = menuBar()->addMenu(QStringLiteral("&Bible"));
    BibleMenu->setObjectName(QStringLiteral("BibleMenu"));
    ViewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
    FPanels->CreateActions(*ViewMenu);
    // Copied after CreateActions, which has to have made the actions by then; the copy doesn't
    // follow a later change in FPanels.
    ActionTabsShowAll = FPanels->ActionTabsShowAll;
    ActionTabsShowFavs = FPanels->ActionTabsShowFavs;

    ActionConfigureBibleMarginLinks = FForms->MainAction(TMainAction::maConfigureBibleMarginLinks);
    ActionConfigureVerseWidgets = FForms->MainAction(TMainAction::maConfigureVerseWidgets);
    ActionTabsConfigure = FForms->MainAction(TMainAction::maTabsConfigure);
    ActionChooseBible = FForms->MainAction(TMainAction::maChooseBible);
    ActionChooseCommentary = FForms->MainAction(TMainAction::maChooseCommentary);
    ActionChooseBook = FForms->MainAction(TMainAction::maChooseBook);

    SearchMenu = menuBar()->addMenu(QStringLiteral("&Search"));
    SearchMenu->setObjectName(QStringLiteral("SearchMenu"));
    FSearch->CreateActions(*SearchMenu);

    ToolsMenu = menuBar()->addMenu(QStringLiteral("T&ools"));
    ToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
    FBookmarks = new TMainBookmarks(*this);
    // A menu's menuAction() is its own entry in the bar, which Qt uses as the position when
    // something is placed beside that menu. Both menus must therefore be in the bar already.
    FBookmarks->CreateMenus(ViewMenu->menuAction(), ToolsMenu->menuAction());
    // The topic and verse guide opens from here once the guide exists; start-up only decides
    // whether it is available.
    ActionTopicGuide = ToolsMenu->addAction(QStringLiteral("Topic and Verse Guide"));
    ActionTopicGuide->setObjectName(QStringLiteral("ActionTopicGuide"));
    // The Tools title has its mnemonic on the letter o, so Alt+T doesn't clash between the menu
    // and this command.
    ActionTopicGuide->setShortcut(QKeySequence(Qt::ALT | Qt::Key_T));
    FLookups->CreateActions(*ToolsMenu);
    FScanText->CreateActions(*ToolsMenu);
    ToolsMenu->addSeparator();
    FAudio->CreateActions(*ToolsMenu);

    // The second round of View entries starts here, under its own separator. CreateLayoutMenu
    // later adds a third group below them.
    ViewMenu->addSeparator();
    FClonePanels->CreateActions(*ViewMenu);
    FResultsPanels->CreateActions(*ViewMenu);
    FPanels->CreatePanelLists(*ViewMenu);
    FQuickEdits->CreateEdits();
    // Has to come before the Bible menu is filled: addAction takes the pointers as they stand at
    // that moment, and Qt refuses a null action with a warning, which would leave the entry out.
    FVerseActions->CreateActions();
    BibleMenu->addAction(ActionPopVerseList);
    BibleMenu->addSeparator();
    BibleMenu->addAction(ActionGTVDec);
    BibleMenu->addAction(ActionGTVInc);

    UserMenu = menuBar()->addMenu(QStringLiteral("&User"));
    UserMenu->setObjectName(QStringLiteral("UserMenu"));
    FUserModules->CreateActions(*UserMenu, *EditMenu);
    // Until this line FChooser is null, which is why UpdateMenus tests it before use.
    FChooser = std::make_unique<TMainChooser>(*this);
    FChooser->CreateActions(*ToolsMenu, *UserMenu);
    FCommands = new TMainCommands(*this);
    FCommands->CreateActions(*EditMenu, *ToolsMenu);

    ImagesMenu = menuBar()->addMenu(QStringLiteral("&Images"));
    ImagesMenu->setObjectName(QStringLiteral("ImagesMenu"));
    FImages->CreateActions(*ImagesMenu);

    FCopying = new TMainCopying(*this);
    FCopying->CreateActions(*FileMenu, *EditMenu);
    HelpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    FHelp->CreateActions(*HelpMenu);
    FPrefsCommands->CreateActions(*FileMenu, *HelpMenu);
    // Exit closes the File menu.
    FileMenu->addSeparator();
    // Runs after the other helpers that are given the File menu. An entry appended to that menu
    // later would end up below Exit.
    FShutdown->CreateActions(*FileMenu);
    ActionExit = FShutdown->ActionExit;
}

// Needs ViewMenu, because the zoom controls put entries there as well as in the status bar.
void TMain::CreateStatusBar()
{
    // Status texts include the links the mouse points at, of any length and with any characters.
    RzStatusPaneText = new TElidedLabel(this);
    RzStatusPaneText->setObjectName(QStringLiteral("RzStatusPaneText"));
    // The stretch factor of 1 lets the text take the spare width of the bar, while the label
    // shortens what still doesn't fit.
    statusBar()->addWidget(RzStatusPaneText, 1);
    FZoom->CreateControls(*ViewMenu, *statusBar());
}

// Adds a panel to the docking manager under its key and gives it the shared text panel height.
// Content may be null, in which case the panel starts without a widget. FDocking must exist before
// the first call.
TDockPanel* TMain::MakePanel(const QString& Caption, const QString& Key, QWidget* Content,
                             const QSize& Minimum)
{
    TDockPanel* panel = FDocking->AddPanel(Key, Caption);
    if (Content)
        panel->setWidget(Content);
    panel->SetMinimumPanelSize(Minimum);
    // Only the height is replaced: a panel that prefers 300 by 200 comes out as 300 by 400.
    panel->SetPreferredSize(QSize(panel->PreferredSize().width(), kPreferredPanelHeight));
    return panel;
}

// The order matters throughout: the manager comes before any panel, the panels before the helpers
// that work with them, and CreateLayouts after all five panels, since it passes their pointers on.
void TMain::CreatePanels()
{
    // The application's style decides before the manager puts its separator style over it.
    const bool themed = VisualThemesEnabled(*QApplication::style());
    FDocking = std::make_unique<TDockingManager>(*this);
    FDocking->SetCaptionStyle(themed ? TDockCaptionStyle::ThemedQV1 : TDockCaptionStyle::NonThemedQV1);
    FFrameBible_ = new TFrameBibleView();
    FFrameBible_->setObjectName(QStringLiteral("FFrameBible_"));
    aqDockingControlBibles = MakePanel(QStringLiteral("Bibles"), kKeyBibles, FFrameBible_, kMinimumPanelSize);
    FFrameDict_ = new TFrameDictView();
    FFrameDict_->setObjectName(QStringLiteral("FFrameDict_"));
    aqDockingControlBooks =
        MakePanel(QStringLiteral("Books and Dictionaries"), kKeyBooks, FFrameDict_, kMinimumPanelSize);
    FFrameComment_ = new TFrameCommentView();
    FFrameComment_->setObjectName(QStringLiteral("FFrameComment_"));
    aqDockingControlCommentaries =
        MakePanel(QStringLiteral("Commentaries"), kKeyCommentaries, FFrameComment_, kMinimumPanelSize);
    // A placeholder, so that the results panel isn't blank before the first search.
    RzPanelEmptySearchPanel = new QLabel(QStringLiteral("Search results will appear here."));
    RzPanelEmptySearchPanel->setObjectName(QStringLiteral("RzPanelEmptySearchPanel"));
    RzPanelEmptySearchPanel->setAlignment(Qt::AlignCenter);
    aqDockingControlResults =
        MakePanel(QStringLiteral("Search Results"), kKeyResults, RzPanelEmptySearchPanel, kMinimumPanelSize);
    // The links panel floats near the pointer when a book reference asks for it; its content comes
    // with that request.
    aqDockingControlBookRefLinks =
        FDocking->AddPanel(kKeyBookRefLinks, QStringLiteral("Book Reference Links"));
    aqDockingControlBookRefLinks->SetMinimumPanelSize(kMinimumLinksPanelSize);
    // The reverse of MakePanel: here the width is fixed and the panel's own height is kept, which
    // is why this panel is added directly.
    aqDockingControlBookRefLinks->SetPreferredSize(
        QSize(kPreferredLinksPanelWidth, aqDockingControlBookRefLinks->PreferredSize().height()));
    FPanels->CreateReferenceLinksPanel();
    // The fixed results panel is the first entry of the list and there are no clones yet. Both
    // lists are set before the results helper runs.
    ResultsPanels = {aqDockingControlResults};
    ClonePanels.clear();
    FResultsPanels->aqDockingControlResultsCreate();
    // Connected only after the panels are made, so activations during their creation don't reach
    // the results helper.
    connect(FDocking.get(), &TDockingManager::ActiveControlChanged, this,
            [this](TDockPanel* Panel) { FResultsPanels->ActiveControlChange(Panel); });
    FPanels->ConnectDocking();
    CreateLayouts();

    // Without a browser in the Bible view nothing is connected, and this start-up milestone isn't
    // logged.
    if (TBrowserView* browser = FFrameBible_->FrameResourceView1->Browser()) {
        connect(browser, &TBrowserView::DocumentComplete, this, [this] {
            // The signal can come again with each further document. The first one sets the flag
            // and logs the milestone; later ones return here, so the start-up time isn't recorded
            // twice.
            if (FBibleDocumentLogged)
                return;
            FBibleDocumentLogged = true;
            LogStartupMilestone(kMilestoneBibleDocumentComplete);
        });
    }
}

// Can run again after a font or scale change, since the docking style and the menu font are built
// afresh on each call and the scaling doesn't add up. FDocking must exist.
void TMain::StyleWindowFurniture()
{
    // The docking styles' caption fonts were the desktop's interface font of their day; here they
    // are this desktop's, grown for touch like the rest of the window. Both caption styles share
    // these sizes.
    TDockingStyle style;
    const int fontHeight = FontPixelHeight(QApplication::font());
    // Walks over pointers to the six height fields, so captions, hidden tabs and tabs all get the
    // same font height.
    for (int* height :
         {&style.ActiveCaptionFontHeight, &style.CaptionFontHeight, &style.ActiveHiddenTabFontHeight,
          &style.HiddenTabFontHeight, &style.ActiveTabFontHeight, &style.TabFontHeight})
        *height = fontHeight;
    style.CaptionButtonSize = kDesignCaptionButtonSize;
    // Scaling comes after all fields are filled and before the style is handed over. A size set
    // after this line would stay at its design value.
    ScaleDockingStyle(style);
    FDocking->SetDockingStyle(style);

    // The menu bar in the desktop's menu font, grown by the touch scale-up.
    QFont menuFont = ResultsFrames::PanelFont(*this);
    // The size is set in pixels, which replaces a point size if the font had one.
    if (ScaleUpControls)
        menuFont.setPixelSize(ScaleValue(FontPixelHeight(menuFont)));
    menuBar()->setFont(menuFont);

    // The height is raised only on screens denser than the design density; elsewhere the status
    // bar keeps its natural minimum.
    if (ScreenExceedsDesignDensity())
        statusBar()->setMinimumHeight(ScaleValue(statusBar()->sizeHint().height()));
}

// Makes one set of button images and gives it to both entry pickers. It needs the dictionary and
// commentary frames from CreatePanels.
void TMain::AssignThemeDropDownButtons()
{
    // Emptied before the style test, so under a style without visual themes the window holds no
    // images on return.
    FThemeDropDownButtons.clear();
    if (!VisualThemesEnabled(*QApplication::style()))
        return;
    TQVVirtualComboEdit* picker = FFrameComment_->vComboEdit;
    const int frame = picker->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, picker);
    // The image fills the picker inside its frame: a height hint of 24 with a frame of 2 gives 24
    // - 2 * 2 = 20. The commentary picker's measure serves for the dictionary picker too.
    FThemeDropDownButtons = TQVVirtualComboEdit::CreateSystemDropButtonImages(
        ScaleValue(kDesignDropButtonWidth), picker->sizeHint().height() - 2 * frame);
    FFrameDict_->vComboEdit->AssignSystemDropButtonImages(FThemeDropDownButtons);
    FFrameComment_->vComboEdit->AssignSystemDropButtonImages(FThemeDropDownButtons);
}

// Creates the layout commands and connects them to the window through callbacks, so the layout
// object can ask about panels and modules without knowing the window.
void TMain::CreateLayouts()
{
    FLayouts =
        new TMainLayouts(*FDocking, TMainLayoutPanels{aqDockingControlBibles, aqDockingControlBooks,
                                                      aqDockingControlCommentaries, aqDockingControlResults,
                                                      aqDockingControlBookRefLinks});
    FLayouts->DockInResultsArea = [this](TDockPanel* Control) { DockInResultsArea(Control); };
    // A panel counts as holding results if either a verse list or a results tree is found for it.
    FLayouts->HoldsResults = [this](TDockPanel* Control) {
        return FindVerseList(Control) != nullptr || FindResultsTree(Control) != nullptr;
    };
    // The lambda returns a copy of the list as it is at the time of the call, so clones opened
    // later are included.
    FLayouts->ClonePanels = [this] { return ClonePanels; };
    FLayouts->HasBooks = [this] { return !Dictionaries().empty(); };
    FLayouts->HasCommentaries = [this] { return !Commentaries().empty(); };
    FLayouts->ResetReferenceLinksDialog = [this] {
        // The cast gives null both when the panel has no content yet and when its content is
        // another kind of widget. The caller then gets false and nothing is changed.
        auto* dialog = qobject_cast<TDlgResourceLink2*>(aqDockingControlBookRefLinks->widget());
        if (!dialog)
            return false;
        dialog->BeenShown = false;
        return true;
    };
    FLayouts->SetIgnorePanelHideDestroy = [this](bool Ignore) { FIgnorePanelHideDestroy = Ignore; };
    FLayouts->HideDictionary = [this] { FPanels->HideDictionary(); };
    FLayouts->HideCommentary = [this] { FPanels->HideCommentary(); };
    FLayouts->LoadCustomLayout = [this] { return FLayoutFiles->LoadCustomLayoutForCommand(); };
    // These copies have to be made before CreateLayoutMenu, which adds the window's own pointers
    // to the menus.
    ActionSetLayoutClassic = FLayouts->ActionSetLayoutClassic;
    ActionSetLayoutBibleLeft = FLayouts->ActionSetLayoutBibleLeft;
    ActionSetLayoutBibleLeft_RightTabbed = FLayouts->ActionSetLayoutBibleLeft_RightTabbed;
    ActionSetLayoutlsBibleResultsCmtyBooks = FLayouts->ActionSetLayoutlsBibleResultsCmtyBooks;
    ActionLayoutCustom = FLayouts->ActionLayoutCustom;
    ActionUseBigSplitters = FLayouts->ActionUseBigSplitters;
    CreateLayoutMenu();
}

// Appends the layout group to the View menu: the built-in layouts in a submenu, then the entries
// of the layout files, then the custom layout and splitter commands.
void TMain::CreateLayoutMenu()
{
    ViewMenu->addSeparator();
    SetLayoutMenu = ViewMenu->addMenu(QStringLiteral("Set Layout"));
    SetLayoutMenu->setObjectName(QStringLiteral("SetLayoutMenu"));
    SetLayoutMenu->addAction(ActionSetLayoutBibleLeft);
    SetLayoutMenu->addAction(ActionSetLayoutClassic);
    SetLayoutMenu->addAction(ActionSetLayoutBibleLeft_RightTabbed);
    SetLayoutMenu->addSeparator();
    // Called after the separator, so entries appended to the submenu here are set apart from the
    // three built-in layouts.
    FLayoutFiles->CreateActions(*ViewMenu, *SetLayoutMenu);
    ViewMenu->addAction(ActionLayoutCustom);
    ViewMenu->addAction(ActionUseBigSplitters);
    // The layout actions are brought up to date each time the View menu is about to open, so
    // layout changes needn't refresh the menu themselves.
    connect(ViewMenu, &QMenu::aboutToShow, FLayouts, &TMainLayouts::UpdateActions);
}

void TMain::LoadCustomLayoutList()
{
    FLayoutFiles->LoadCustomLayoutList();
}

// The two tested helpers may not exist yet when this is called, and are then passed over. The
// layout files and user modules helpers aren't tested, so they must exist before the first call.
void TMain::UpdateMenus()
{
    FLayoutFiles->UpdateMenus();
    FUserModules->UpdateMenus();
    if (FChooser)
        FChooser->UpdateMenus();
    if (FModuleMenus)
        FModuleMenus->UpdateMenus();
}

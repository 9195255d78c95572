/*
 * Shows a list of Bible verses with selectors, toolbar, status bar, context menu and audio bar.
 * LoadVerseList fills List, and the view draws from it; changes of Bible, compare version or
 * display toggle are first stored in the view and then drawn by Reload, which reads them back from
 * there. Action states are not pushed by the code that changes them but worked out afresh by
 * UpdateActions in the idle loop. The search report is built on first use and cached until the
 * next list is loaded. While its window is open, it calls back into this panel.
 */
#include "panels/widgets/VerseListView.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/settings/CustomScale.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "modules/widgets/SafeClipboardText.h"
#include "panels/models/BibleDisplayOptions.h"
#include "panels/models/SearchReport.h"
#include "panels/models/VerseListExport.h"
#include "panels/widgets/DlgBibleSearchResultDetails.h"
#include "panels/widgets/PanelChrome.h"
#include "panels/widgets/ToolBarRows.h"
#include "panels/widgets/VerseListAudioBar.h"
#include "panels/widgets/VerseListContextMenu.h"
#include "panels/widgets/VerseMenuCommands.h"
#include "platform/Exception.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/BrowserView.h"
#include "platform/widgets/ElidedLabel.h"
#include "platform/widgets/ThemeIcons.h"
#include "platform/widgets/WaitCursor.h"
#include "render/html/DialogServices.h"
#include "render/html/LookupServices.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"
#include "render/links/LinkConversion.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/VerseClipboard.h"
#include "render/widgets/ViewStylesUI.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

/// Clears the main window's status text when the scope ends, also when it ends by an exception.
struct TClearStatusText
{
    // MainDialogs can be null, so it is tested here as well; a destructor runs on each way out of
    // the scope, early returns included.
    ~TClearStatusText()
    {
        if (MainDialogs)
            MainDialogs->SetStatusText(QString(), false);
    }
};

/// Toolbar buttons are 22 pixels high at the default size; scaled above this, they take 24-pixel images.
constexpr int kListDesignButtonHeight = 22;
// If 22 scales to 33, that is above 27 and the large images are used; a result of 27 or less keeps
// the 16-pixel ones.
constexpr int kListLargeImagesAbove = 27;

const std::vector<TQVBibleModule*>& MainBibles()
{
    // Static, so that the returned reference stays valid when there is no MainModules; callers can
    // loop over the result without a null test.
    static const std::vector<TQVBibleModule*> none;
    return MainModules ? MainModules->Bibles() : none;
}

/// The Bible at `index` of MainModules' Bibles, null outside them: menu tags and selector items are
/// indexes into the list as it was when they were filled.
TQVBibleModule* MainBibleAt(int index)
{
    const std::vector<TQVBibleModule*>& bibles = MainBibles();
    // With three Bibles, 0 to 2 are looked up, while -1 and 3 give null. The sign is tested before
    // the cast, since a negative int would become a huge size_t. The entry itself may be null too,
    // so callers test the result.
    return index >= 0 && std::size_t(index) < bibles.size() ? bibles[std::size_t(index)] : nullptr;
}

} // namespace

// The order of the calls matters: CreateActions fills the toolbar made by CreateControls, and
// CreateMenuAndAudio needs both the view and the actions. The idle handler is added last because
// UpdateActions uses all of these controls.
TFrameVerseListView::TFrameVerseListView(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameVerseListView"));
    CreateControls();
    CreateActions();
    ConnectView();
    CreateMenuAndAudio();
    TIdleDispatcher::Instance().Add(this, [this](bool&) { UpdateActions(); });
}

TFrameVerseListView::~TFrameVerseListView()
{
    // Child widgets are deleted only after this body, by the QWidget destructor, so the audio bar
    // and the view can still be used here. Without this call the shared player would keep a
    // pointer to a destroyed panel as the one that started playback.
    StopListAudio();
    // The report window outlives the panel: it must not keep showing (and calling back) for it.
    if (AttachedInfoDialog)
        AttachedInfoDialog->close();
}

void TFrameVerseListView::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The selectors and the buttons share one row while the panel is wide enough; the buttons wrap
    // to a second row below the selectors otherwise. The rows are kept tight: the panel shows a list.
    RzPanelSelectors = new QWidget(this);
    RzPanelSelectors->setObjectName(QStringLiteral("RzPanelSelectors"));
    auto* selectors = new QHBoxLayout(RzPanelSelectors);
    selectors->setContentsMargins(2, 1, 0, 1);
    selectors->setSpacing(4);
    ComboBoxVersions = new QComboBox(RzPanelSelectors);
    ComboBoxVersions->setObjectName(QStringLiteral("ComboBoxVersions"));
    ComboBoxVersions->setToolTip(QStringLiteral("Selects which text is used to display verses"));
    ComboBoxVersions->setMaxVisibleItems(30);
    // The box grows with the longest title, whereas the page box beside it takes the remaining
    // width.
    ComboBoxVersions->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBoxPage = new QComboBox(RzPanelSelectors);
    ComboBoxPage->setObjectName(QStringLiteral("ComboBoxPage"));
    ComboBoxPage->setToolTip(QStringLiteral("Page selector"));
    ComboBoxPage->setMaxVisibleItems(30);
    ComboBoxPage->setMinimumContentsLength(16);
    // The width comes from the minimum of 16 characters and not from the longest item, so long
    // page labels cannot force the panel wider.
    ComboBoxPage->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBoxPage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    selectors->addWidget(ComboBoxVersions);
    selectors->addWidget(ComboBoxPage, 1);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBarRow = new TToolBarRows(RzPanelSelectors, ToolBar1, true, this);
    ToolBarRow->setObjectName(QStringLiteral("ToolBarRow"));
    layout->addWidget(ToolBarRow);

    FrameResourceView1 = new TFrameResourceView(this);
    FrameResourceView1->setObjectName(QStringLiteral("FrameResourceView1"));
    // The stretch of 1 gives the view all spare height; the rows above and below keep their own.
    layout->addWidget(FrameResourceView1, 1);

    RzStatusBarVL = new QStatusBar(this);
    RzStatusBarVL->setObjectName(QStringLiteral("RzStatusBarVL"));
    RzStatusBarVL->setSizeGripEnabled(false);
    RzStatusPane2 = new QLabel(RzStatusBarVL);
    RzStatusPane2->setObjectName(QStringLiteral("RzStatusPane2"));
    // The description holds the search text, which may be of any length.
    RzStatusPane3 = new TElidedLabel(RzStatusBarVL);
    RzStatusPane3->setObjectName(QStringLiteral("RzStatusPane3"));
    RzStatusPane2->setContentsMargins(4, 0, 8, 0);
    RzStatusBarVL->addWidget(RzStatusPane2);
    RzStatusBarVL->addWidget(RzStatusPane3, 1);
    layout->addWidget(RzStatusBarVL);

    // The activated signal is sent only when the user picks an item, not when code sets the index,
    // so refilling the box does not reload the list.
    connect(ComboBoxVersions, &QComboBox::activated, this,
            [this](int index) { ComboBoxVersionsChange(index); });
}

void TFrameVerseListView::CreateActions()
{
    // One row describes an action: where its pointer is stored, how it is made and what runs it.
    // Adding an action means adding a row, plus a connection below if Execute is null.
    struct TActionRow
    {
        // Address of the panel's member that receives the action. The loop fills it, so the
        // members must not be used before the loop has run.
        QAction** Slot;
        TPanelActionDef Def;
        // Null for actions whose handler needs arguments or belongs to another object; these are
        // connected one by one after the loop.
        void (TFrameVerseListView::*Execute)();
    };
    const QKeySequence none;
    // clang-format off
    const TActionRow rows[] = {
        {&ActionCopySelection, {"ActionCopySelection", "Copy Selected Text", "Copy Selected Text", -1,
         QKeySequence(Qt::CTRL | Qt::Key_C), false}, nullptr},
        {&ActionAppendSelection, {"ActionAppendSelection", "Append Selected Text",
         "Append selected text to clipboard.", -1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), false}, nullptr},
        {&ActionToggleFootnotes, {"ActionToggleFootnotes", "Show Footnotes", "Toggle Show Footnotes", 2, none,
         true}, nullptr},
        {&ActionToggleCommentaryLinks, {"ActionToggleCommentaryLinks", "Show Commentary Links",
         "Toggle Show Commentary Links", 0, none, true}, nullptr},
        {&ActionToggleDictionaryLinks, {"ActionToggleDictionaryLinks", "Show Book Reference Links",
         "Toggle Show Book Links", 1, none, true}, nullptr},
        {&ActionToggleEditLinks, {"ActionToggleEditLinks", "Show Edit Commentary Links",
         "Toggle Show Edit Links (for user commentaries)", 4, none, true}, nullptr},
        {&ActionToggleCompare, {"ActionToggleCompare", "Toggle Compare Mode", "", 7, none, true},
         &TFrameVerseListView::ActionToggleCompareExecute},
        {&ActionCopyAll, {"ActionCopyAll", "Copy All Verses from Verse List", "Copy All Verses from Verse List", 6,
         QKeySequence(Qt::Key_F7), false}, &TFrameVerseListView::ActionCopyAllExecute},
        {&ActionCopyRefs, {"ActionCopyRefs", "Copy All References", "Copy Verse References from Verse List", 5,
         QKeySequence(Qt::SHIFT | Qt::Key_F7), false}, &TFrameVerseListView::ActionCopyRefsExecute},
        {&ActionExportVerseList, {"ActionExportVerseList", "Export Verse from Verse List to File",
         "Export verse list to a file", -1, none, false}, &TFrameVerseListView::ActionExportVerseListExecute},
        {&ActionPrintVerseList, {"ActionPrintVerseList", "Print Verses from Verse List",
         "Print verses from the verse list", -1, none, false}, &TFrameVerseListView::ActionPrintVerseListExecute},
        {&ActionSearchSelected, {"ActionSearchSelected", "Search Bible for Selected Text",
         "Search Bible for selected text", -1, none, false}, &TFrameVerseListView::ActionSearchSelectedExecute},
        {&ActionShowAuthorDetail, {"ActionShowAuthorDetail", "Module information...", "", -1, none, false},
         nullptr},
        {&ActionFindInText, {"ActionFindInText", "Find in displayed text...", "", -1, none, false}, nullptr},
        {&ActionSearchInfo, {"ActionSearchInfo", "Display Search Info and Stats",
         "Display Search Information and Statistics\r(For Bible search results only)", 8, none, false}, nullptr},
    };
    // clang-format on
    for (const TActionRow& row : rows) {
        QAction* action = NewPanelAction(this, row.Def);
        if (row.Execute)
            connect(action, &QAction::triggered, this, row.Execute);
        *row.Slot = action;
    }

    // The plain-text preference is read at the time of copying, so a change takes effect at once.
    // Appending passes true in its place and does not depend on the preference.
    connect(ActionCopySelection, &QAction::triggered, this,
            [this] { FrameResourceView1->SmartBibleCopy(Properties.ForcePlainTextCopy1, false, false); });
    connect(ActionAppendSelection, &QAction::triggered, this,
            [this] { FrameResourceView1->SmartBibleCopy(true, true, false); });
    // The four toggles share one handler and differ only in the member they flip.
    connect(ActionToggleFootnotes, &QAction::triggered, this,
            [this] { ToggleViewProperty(&TPropertiesBibleView::ShowFootnotes); });
    connect(ActionToggleCommentaryLinks, &QAction::triggered, this,
            [this] { ToggleViewProperty(&TPropertiesBibleView::LinkCommentaries); });
    connect(ActionToggleDictionaryLinks, &QAction::triggered, this,
            [this] { ToggleViewProperty(&TPropertiesBibleView::LinkDictionaries); });
    connect(ActionToggleEditLinks, &QAction::triggered, this,
            [this] { ToggleViewProperty(&TPropertiesBibleView::ShowEditLinks); });
    // CurrentBible is tested when the action runs, since it can change or be null after the
    // connection is made.
    connect(ActionShowAuthorDetail, &QAction::triggered, this, [this] {
        if (MainDialogs && CurrentBible)
            MainDialogs->ShowBibleAuthorDetail(CurrentBible);
    });
    connect(ActionFindInText, &QAction::triggered, this, [this] { FrameResourceView1->FindDialog(); });
    connect(ActionSearchInfo, &QAction::triggered, this, [this] { DisplaySearchInfo(false); });

    ToolBar1->addAction(ActionToggleFootnotes);
    ToolBar1->addAction(ActionToggleCommentaryLinks);
    ToolBar1->addAction(ActionToggleDictionaryLinks);
    ToolBar1->addAction(ActionToggleEditLinks);
    ToolBar1->addAction(ActionToggleCompare);
    ToolBar1->addSeparator();
    ToolBar1->addAction(ActionCopyAll);
    ToolBar1->addAction(ActionCopyRefs);
    ToolBar1->addSeparator();
    ToolBar1->addAction(ActionSearchInfo);
    VLImageList_hc16 = ThemeImageList(TDesignImageList::ilVerseListView);
    // Both lists start with the same theme images; the second comes into use only if the buttons
    // are scaled up below.
    VLImageList_hc24 = VLImageList_hc16;
    SetToolbarImages(ToolBar1, &VLImageList_hc16);

    // The compare button's right-click menu chooses the compare version.
    PopupMenuCompareVersion = new QMenu(this);
    PopupMenuCompareVersion->setObjectName(QStringLiteral("PopupMenuCompareVersion"));
    // A toolbar has a button for an action only after the action was added to it, so this must
    // follow the addAction calls.
    ButtonCompare = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(ActionToggleCompare));
    if (ButtonCompare) {
        ButtonCompare->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu is refilled just before it opens, so it lists the Bibles loaded at that moment
        // and checks the latest compare version.
        connect(ButtonCompare, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
            PopupMenuCompareVersionPopup();
            PopupMenuCompareVersion->popup(ButtonCompare->mapToGlobal(pos));
        });
    }

    ScaleToolBar(ToolBar1);
    // Runs after the images are set, because it replaces the small list with the large one.
    if (ScaleValue(kListDesignButtonHeight) > kListLargeImagesAbove) {
        ReplaceToolbarImages(this, &VLImageList_hc16, &VLImageList_hc24);
        ToolBar1->setIconSize(QSize(24, 24));
    }
    ScaleControl(RzStatusBarVL, true);
}

void TFrameVerseListView::ConnectView()
{
    TFrameResourceView* view = FrameResourceView1;
    // The handlers read CurrentBible when a link is used, so they need not be set again after
    // SetBible. Without MainLookups a click does nothing and the hint keeps the value the caller
    // gave it.
    view->SetOnHoverLinkClick([this](QObject*, const QString& clickText, bool alt) {
        if (MainLookups)
            MainLookups->HandleHoverClick(this, TPanelModule{CurrentBible, nullptr}, clickText, alt);
    });
    view->SetOnHoverLinkGetHint([this](QObject*, const QString& clickText, bool alt, QString& hint) {
        if (MainLookups)
            hint = MainLookups->GetHoverClickHint(this, TPanelModule{CurrentBible, nullptr}, clickText, alt);
    });
}

// --- set-up

void TFrameVerseListView::Initialize(const std::vector<TQVBibleModule*>& AllBibles,
                                     const TQVCommentaryModuleArray& AllCommentaries,
                                     const TQVDictionaryModuleArray& AllDictionaries)
{
    (void)AllBibles; // the Bibles are read from MainModules whenever they are needed
    ReInitilializeCmtDct(AllCommentaries, AllDictionaries);
}

void TFrameVerseListView::SetStrongsData(TQVStrongsDataModule* value)
{
    FrameResourceView1->SetStrongsDataModule(value);
}

void TFrameVerseListView::SetBible(TQVBibleModule* value)
{
    // Set before the Bible is handed over, so the view does not offer that link in a verse list.
    FrameResourceView1->ShowLinkToNextVerse = false;
    // Only the Bible is switched here; the page is not redrawn. A caller that wants the list shown
    // in the new text calls Reload afterwards, as ComboBoxVersionsChange does.
    CurrentBible = value;
    FrameResourceView1->SetBible(value);
    UpdateBibleSelector();
}

TPropertiesBibleView TFrameVerseListView::ActiveProperties() const
{
    return FrameResourceView1->BibleViewProperties();
}

void TFrameVerseListView::SetActiveProperties(const TPropertiesBibleView& value)
{
    FrameResourceView1->SetViewProperties(value);
}

TQVBibleModule* TFrameVerseListView::CompareBible() const
{
    return FrameResourceView1->CompareBible();
}

void TFrameVerseListView::SetCompareBible(TQVBibleModule* value)
{
    // Paragraph mode shows no compare column: choosing a version switches it off.
    TBibleDisplayChoices choices{ActiveProperties(), false};
    // False means there is nothing to apply, and the page is left alone. Otherwise choices.Props
    // has been adjusted and must be stored below.
    if (!ApplyCompareVersion(choices, value, FrameResourceView1->CompareBible()))
        return;
    // The view needs both the Bible and the properties before Reload: Reload asks it for the
    // compare Bible to decide on paragraph mode, and takes ShowCompare and LastCompareVersion from
    // its properties.
    FrameResourceView1->SetCompareBible(value);
    FrameResourceView1->SetViewProperties(choices.Props);
    Reload();
}

// --- the list

void TFrameVerseListView::LoadVerseList(const TVerseList& VL, const QString& Description)
{
    // A list that does not come from a search gets empty search data, so no report from an earlier
    // search stays attached to it.
    LoadVerseList(VL, Description, TQVBibleSearchDataStruct());
}

void TFrameVerseListView::LoadVerseList(const TVerseList& VL, const QString& Description,
                                        const TQVBibleSearchDataStruct& SearchData)
{
    // Playback is tied to an index into the old list; once the list is replaced, that index would
    // point to another entry.
    StopListAudio();
    const TWaitCursor wait;
    UpdateBibleSelector();
    // Counted first: a damaged module raises before anything shown changes.
    List.Load(VL, Description, SearchData);
    // The selector and the start position are handed over before LoadVerses, which builds the page
    // from them.
    FrameResourceView1->SetPageSelector(ComboBoxPage);
    FrameResourceView1->NextPrev.Show = true;
    // A new list starts at its first entry, whatever page of the old one was on show.
    FrameResourceView1->NextPrev.First = 0;
    RzStatusPane2->setText(List.CountStatusText());
    RzStatusPane3->setText(Description);
    // The cached report and the result map's click handler belong to the previous list, so they
    // are renewed before the new page is shown.
    ResetSearchInfo();
    FrameResourceView1->LoadVerses(List.VerseList(), List.ProxRangeList(), true,
                                   List.SearchData().SearchResultKeysData);
    UpdateActions();
}

void TFrameVerseListView::Reload()
{
    // Colours, fonts and reading modes follow the preferences; the panel's own toggles stay.
    const TPropertiesBibleView current = ActiveProperties();
    // Starts from the preferences and copies back what belongs to this panel. If footnotes are off
    // in the preferences but switched on here, they stay on. A new toggle of the panel must be
    // added to the lines below, or each reload would reset it.
    TPropertiesBibleView props = Properties.VerseListViewProperties;
    props.LinkCommentaries = current.LinkCommentaries;
    props.LinkDictionaries = current.LinkDictionaries;
    props.ShowEditLinks = current.ShowEditLinks;
    props.ShowFootnotes = current.ShowFootnotes;
    props.ShowCompare = current.ShowCompare;
    props.LastCompareVersion = current.LastCompareVersion;
    // A compare version chosen for this panel switched paragraph mode off; the preferences must
    // not switch it on again under the compare column.
    if (FrameResourceView1->CompareBible())
        props.ParaMode = false;
    // Stored even when the list is empty, so the next list is loaded with the right properties.
    FrameResourceView1->SetViewProperties(props);

    // An empty list clears the view, so verses shown earlier do not stay on screen.
    if (List.VerseList().empty()) {
        FrameResourceView1->ClearViewer();
        return;
    }
    // Read before loading, because loading builds the page anew; it is set again afterwards so the
    // reader keeps the same place.
    const int top = FrameResourceView1->TopVerse();
    FrameResourceView1->LoadVerses(List.VerseList(), List.ProxRangeList(), true,
                                   List.SearchData().SearchResultKeysData);
    FrameResourceView1->SetTopVerse(top);
}

bool TFrameVerseListView::SyncToVerse(int VerseNum)
{
    const bool found = FrameResourceView1->VerseListSync(VerseNum);
    // The panel is brought forward only if the verse is in the list; a failed search leaves the
    // windows as they are and returns false.
    if (found && MainNavigation)
        MainNavigation->ForceShowVerseList(this);
    return found;
}

// --- forwarders

void TFrameVerseListView::FocusViewer()
{
    FrameResourceView1->FocusViewer();
}

bool TFrameVerseListView::HTMLFocused() const
{
    return FrameResourceView1->ViewerFocused();
}

bool TFrameVerseListView::CanCopy() const
{
    return FrameResourceView1->SelectionExists();
}

QString TFrameVerseListView::SelectedText() const
{
    return FrameResourceView1->SelectionExists() ? FrameResourceView1->Browser()->SelectedText() : QString();
}

void TFrameVerseListView::UpdateBibleSelector()
{
    // Clearing and refilling would otherwise send change signals for selections the user did not
    // make.
    const QSignalBlocker block(ComboBoxVersions);
    ComboBoxVersions->clear();
    int selected = -1;
    const std::vector<TQVBibleModule*>& bibles = MainBibles();
    for (std::size_t i = 0; i < bibles.size(); ++i) {
        // A null Bible still gets an item, with empty text. Item numbers must equal indexes into
        // the Bibles, because MainBibleAt looks the choice up by that number; skipping one would
        // shift all that follow.
        ComboBoxVersions->addItem(bibles[i] ? bibles[i]->ShortTitle() : QString());
        if (bibles[i] && bibles[i] == CurrentBible)
            selected = int(i);
    }
    // Stays -1, which shows no selection, if the current Bible is null or not among the loaded
    // ones.
    ComboBoxVersions->setCurrentIndex(selected);
}

// --- handlers

void TFrameVerseListView::ComboBoxVersionsChange(int index)
{
    // The index may come from the selector or from a menu tag. One that no longer fits the loaded
    // Bibles gives null and is ignored.
    TQVBibleModule* bible = MainBibleAt(index);
    if (!bible)
        return;
    SetBible(bible);
    Reload();
}

// Takes a pointer to a bool member, so one function serves several properties. The flipped value
// is stored in the view first, since Reload reads it back from there; a member that Reload does
// not carry over would return to its preference value.
void TFrameVerseListView::ToggleViewProperty(bool TPropertiesBibleView::*toggle)
{
    TPropertiesBibleView props = ActiveProperties();
    props.*toggle = !(props.*toggle);
    SetActiveProperties(props);
    Reload();
}

void TFrameVerseListView::ActionToggleCompareExecute()
{
    const TBibleDisplayChoices choices{ActiveProperties(), false};
    // CompareToggleTarget picks the Bible to compare with from the present state; a null result
    // switches comparing off.
    SetCompareBible(
        CompareToggleTarget(choices, FrameResourceView1->CompareBible(), MainBibles(), CurrentBible));
}

void TFrameVerseListView::OnCompareVersionClick(int tag)
{
    // The tag -1 stands for no compare version; other tags are indexes into the loaded Bibles, and
    // an outdated one changes nothing.
    if (tag == -1) {
        SetCompareBible(nullptr);
        return;
    }
    if (TQVBibleModule* bible = MainBibleAt(tag))
        SetCompareBible(bible);
}

void TFrameVerseListView::PopupMenuCompareVersionPopup()
{
    PopupMenuCompareVersion->clear();
    // The check mark goes by title and not by pointer, so the last used version is marked even
    // while comparing is off.
    const QString last = ActiveProperties().LastCompareVersion;
    FillBibleMenu(
        PopupMenuCompareVersion, false,
        [&last](const TQVBibleModule* bible) { return bible && bible->ShortTitle() == last; }, this,
        [this](int tag) { OnCompareVersionClick(tag); });
}

void TFrameVerseListView::ActionCopyAllExecute()
{
    // Copies the complete list and not just the page on show.
    if (CurrentBible && !List.AllVerses().empty())
        CopyVerseListToClipboard(List.AllVerses(), *CurrentBible);
}

void TFrameVerseListView::ActionCopyRefsExecute()
{
    if (!CurrentBible)
        return;
    // Entries this Bible does not number are removed before the references are written. If nothing
    // remains, the clipboard keeps its contents.
    const TVerseList verses = VersesOfBible(List.AllVerses(), *CurrentBible);
    if (!verses.empty())
        SafeSetClipboardText(VerseListToRefText(verses, *CurrentBible));
}

void TFrameVerseListView::ActionExportVerseListExecute()
{
    if (List.AllVerses().empty() || !CurrentBible || !MainDialogs)
        return;
    // Declared before the dialog opens, so the status text is cleared on each way out: cancelled,
    // written or failed.
    const TClearStatusText clearStatus;
    const TSaveDialogAnswer answer = MainDialogs->ExecuteSaveDialog(VerseExportSaveDialogRequest());
    if (!answer.Accepted)
        return;
    MainDialogs->SetStatusText(QStringLiteral("Exporting verse list..."), true);
    // The format follows the filter chosen in the dialog, not the extension of the file name.
    const bool html = answer.FilterIndex == kVerseListExportHtmlFilter;
    // Building the lines is inside the block too, so an error while reading verses is reported
    // like one while writing the file.
    try {
        SaveVerseListExport(answer.FileName,
                            BuildVerseListExportLines(List.AllVerses(), *CurrentBible,
                                                      Properties.ExportFormatProperties, html));
    } catch (const Exception& e) {
        QMessageBox::warning(this, QApplication::applicationDisplayName(), e.Message());
    }
}

void TFrameVerseListView::ActionPrintVerseListExecute()
{
    if (List.AllVerses().empty() || !CurrentBible || !MainDialogs)
        return;
    const TClearStatusText clearStatus;
    MainDialogs->SetStatusText(QStringLiteral("Preparing Print Job..."), true);
    // Fonts and colours come from the preferences and not from the view, so the panel's own
    // toggles do not affect the print.
    const TPropertiesBibleView& view = Properties.VerseListViewProperties;
    // Links print blue ($FF0000 is blue in the stored blue-green-red form).
    const QString styles = BuildViewStyleSheet(view.BackgroundColor, view.TextColor, 0xFF0000, view.MainSize,
                                               view.MainFont, false);
    MainDialogs->DoPrint(
        BuildVerseListPrintHtml(List.AllVerses(), *CurrentBible, Properties.ExportFormatProperties, styles));
}

void TFrameVerseListView::ActionSearchSelectedExecute()
{
    // Tested again here although UpdateActions disables the action, because that happens only in
    // the idle loop and the selection may have gone since.
    if (MainLookups && FrameResourceView1->SelectionExists())
        MainLookups->ExecuteBibleSearch(SelectedText(), QString(), true, nullptr);
}

void TFrameVerseListView::UpdateActions()
{
    // Everything is read from the view and the modules on each call, so code that changes them
    // need not update the actions. It runs often and should stay cheap.
    const TPropertiesBibleView props = ActiveProperties();
    TQVBibleModule* compare = FrameResourceView1->CompareBible();
    const bool selection = FrameResourceView1->SelectionExists();
    const bool hasMain = MainModules != nullptr;

    ActionCopySelection->setEnabled(selection);
    ActionAppendSelection->setEnabled(selection);
    ActionSearchSelected->setEnabled(selection);

    ActionToggleFootnotes->setChecked(props.ShowFootnotes);
    // Enabled if either text on show has footnotes: with a compare column, those of the second
    // Bible are enough.
    ActionToggleFootnotes->setEnabled((CurrentBible && CurrentBible->HasFootnotes()) ||
                                      (compare && compare->HasFootnotes()));
    ActionToggleCommentaryLinks->setEnabled(hasMain && !MainModules->Commentaries().empty());
    ActionToggleCommentaryLinks->setChecked(props.LinkCommentaries);
    ActionToggleDictionaryLinks->setEnabled(hasMain && !MainModules->Dictionaries().empty());
    ActionToggleDictionaryLinks->setChecked(props.LinkDictionaries);
    ActionToggleEditLinks->setEnabled(hasMain && !MainModules->EditCommentaries().empty());
    // While the action is disabled, its check mark is left as it was.
    if (ActionToggleEditLinks->isEnabled())
        ActionToggleEditLinks->setChecked(props.ShowEditLinks);

    // Paragraph mode shows no compare column, so the button is not shown as pressed then, even if
    // a compare Bible is set.
    ActionToggleCompare->setChecked(compare && !props.ParaMode);
    ActionToggleCompare->setVisible(!MainBibles().empty());
    // True if the Bible is, or on the next use would be, compared with itself; the hint then says
    // so.
    const bool warn =
        CurrentBible && (compare == CurrentBible || props.LastCompareVersion == CurrentBible->ShortTitle());
    ActionToggleCompare->setToolTip(RichHint(CompareModeHint(PlainHintText(props.LastCompareVersion), warn)));

    const bool listed = !List.AllVerses().empty();
    ActionCopyAll->setEnabled(listed);
    ActionCopyRefs->setEnabled(!List.VerseList().empty());
    ActionExportVerseList->setEnabled(listed);
    ActionPrintVerseList->setEnabled(listed);

    // Lists without search data have no report to show.
    ActionSearchInfo->setEnabled(SearchInfoAvailable());
    ActionShowAuthorDetail->setEnabled(CurrentBible != nullptr);
    // Without a Bible the old caption stays, but the action is disabled by the line above.
    if (CurrentBible)
        ActionShowAuthorDetail->setText(CurrentBible->ShortTitle() +
                                        QStringLiteral(" module information..."));
}

// --- context menu, bookmarks and list audio

void TFrameVerseListView::CreateMenuAndAudio()
{
    // Both constructors take this panel: the menu adds the panel's actions and the bar keeps a
    // reference for its later calls. They are therefore made only after the view and the actions
    // exist.
    FContextMenu = new TVerseListContextMenu(*this);
    ToolBarAudio = new TVerseListAudioBar(*this);
    ScaleToolBar(ToolBarAudio);
    // Added last, so the bar appears below the status bar when it is shown.
    layout()->addWidget(ToolBarAudio);

    TFrameResourceView* view = FrameResourceView1;
    view->SetOnBibleTextRightClickEvent(
        [this](const QString& url, const QString& target, const QString& word, const QString& selected,
               int verse, int listIndex, int x,
               int y) { OnViewRightClick(url, target, word, selected, verse, listIndex, x, y); });
    view->SetOnBibleVersePlayAudioEvent([this](int index, bool shift) { PlayEntryAudio(index, shift); });
    // Lets the view end playback itself; StopListAudio leaves the player alone if another panel
    // started it.
    view->SetOnShouldStopAudio([this](QObject*) { StopListAudio(); });
    // Added only now because the handler uses the menu and the audio bar without a null test. It
    // is what keeps list audio moving and hides or shows the bar between timer ticks.
    TIdleDispatcher::Instance().Add(this, [this](bool&) {
        FContextMenu->UpdateActions();
        UpdateAudioState();
    });
}

void TFrameVerseListView::OnViewRightClick(const QString& URL, const QString& Target,
                                           const QString& ClickedWord, const QString& SelectedText,
                                           int ClickedVerse, int ClickedVerseListIndex, int X, int Y)
{
    FContextMenu->OnViewRightClick(URL, Target, ClickedWord, SelectedText, ClickedVerse,
                                   ClickedVerseListIndex, X, Y);
}

void TFrameVerseListView::PlayEntryAudio(int ListIndex, bool ShiftClicked)
{
    ToolBarAudio->PlayEntryAudio(ListIndex, ShiftClicked);
}

void TFrameVerseListView::PlayVerseListAudio()
{
    ToolBarAudio->PlayVerseListAudio();
}

void TFrameVerseListView::StopListAudio()
{
    ToolBarAudio->StopListAudio();
}

void TFrameVerseListView::UpdateAudioState()
{
    ToolBarAudio->UpdateAudioState();
}

void TFrameVerseListView::OnVersionClick(int tag)
{
    // Menu tags are the same indexes the selector uses, so choosing from the menu is handled as a
    // choice in the box.
    ComboBoxVersionsChange(tag);
}

int TFrameVerseListView::LastHighlightedVerseAudio() const
{
    return ToolBarAudio->LastHighlightedVerseAudio();
}

// --- search report

void TFrameVerseListView::ResetSearchInfo()
{
    // Clearing the text is what marks the report as not built; SearchInfoSource builds it again
    // when it is next asked for.
    FSearchInfoSource.clear();
    if (SearchInfoAvailable())
        FrameResourceView1->SetOnVerseListResultMapClick([this](QObject*) { ResultMapClick(); });
    else
        FrameResourceView1->SetOnVerseListResultMapClick(nullptr);
}

const QString& TFrameVerseListView::SearchInfoSource()
{
    // Built only when needed, and kept. With no search information the result stays empty, which
    // callers take as nothing to show.
    if (FSearchInfoSource.isEmpty() && SearchInfoAvailable()) {
        const TWaitCursor wait;
        TSearchReport report = BuildSearchReport(List);
        // Headings, map number and text are stored together, since the number is used to form an
        // anchor in this very text.
        InfoDialogHeadings = std::move(report.Headings);
        ResultMapHeadingNo = report.ResultMapHeadingNo;
        FSearchInfoSource = std::move(report.Html);
    }
    return FSearchInfoSource;
}

void TFrameVerseListView::DisplaySearchInfo(bool ScrollToResultsMap)
{
    // Fetched before ResultMapHeadingNo is used below, because that number is set while the report
    // is built.
    const QString source = SearchInfoSource();
    if (source.isEmpty())
        return;
    // An open window is only brought to the front: it is not loaded again and does not jump to the
    // results map.
    if (AttachedInfoDialog) {
        AttachedInfoDialog->raise();
        AttachedInfoDialog->activateWindow();
        return;
    }
    TFormBibleSearchResultDetails* dialog = FormBibleSearchResultDetails();
    AttachedInfoDialog = dialog;
    // Remembers that highlighting was off. The window needs it on to show which verse was chosen;
    // if it was off, it is switched on now and off again in InfoDialogClosed. If it was on
    // already, closing changes nothing.
    SetNoActiveHilightOnAttachedDlgClose = !FrameResourceView1->HighlightActiveVerse();
    if (SetNoActiveHilightOnAttachedDlgClose)
        FrameResourceView1->SetHighlightActiveVerse(true);
    // If the map is heading 3, the anchor is the prefix followed by 3; an empty anchor asks for no
    // particular place.
    const QString anchor =
        ScrollToResultsMap ? kSearchReportHeadingIdPrefix + QString::number(ResultMapHeadingNo) : QString();
    // The callbacks hold a plain pointer to this panel, which is why the destructor closes the
    // window.
    dialog->ShowInfo(
        source, [this](QObject* sender) { InfoDialogClosed(sender); },
        [this](QObject* sender, int verse) { InfoDialogSyncToVerse(sender, verse); }, List.Description(),
        InfoDialogHeadings, anchor);
}

TFormBibleSearchResultDetails* TFrameVerseListView::GetAttachedInfoDialog() const
{
    return AttachedInfoDialog;
}

void TFrameVerseListView::ResultMapClick()
{
    DisplaySearchInfo(true);
}

void TFrameVerseListView::InfoDialogClosed(QObject* Sender)
{
    (void)Sender;
    // Reset first, so the next request opens the window again and does not try to raise a closed
    // one.
    AttachedInfoDialog = nullptr;
    if (SetNoActiveHilightOnAttachedDlgClose) {
        // The flag is cleared so that highlighting is undone once for each time it was switched
        // on.
        SetNoActiveHilightOnAttachedDlgClose = false;
        FrameResourceView1->SetHighlightActiveVerse(false);
        FrameResourceView1->ClearActiveHighlighting();
    }
}

void TFrameVerseListView::InfoDialogSyncToVerse(QObject* Sender, int Verse)
{
    (void)Sender;
    // Stopped before moving, otherwise the playing list would go on to its next entry and take the
    // page away from the verse just chosen.
    StopListAudio();
    SyncToVerse(Verse);
}

#include "mainwindow/widgets/layouts/ResultsPanels.h"

#include "mainwindow/widgets/layouts/MainLayouts.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/search/QVBibleSearch.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/widgets/VerseListView.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/TrySetFocus.h"
#include "tools/widgets/ResultsTreeFrame.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStackedLayout>
#include <QStatusBar>

#include <chrono>
#include <deque>

namespace {

/// Object name of the client widget that stacks a results panel's frames.
const QString kClientName = QStringLiteral("ResultsPanelClient");
const QString kVerseListName = QStringLiteral("FrameVerseListView");
const QString kResultsTreeName = QStringLiteral("FrameSearchResultsTree");

QWidget* FindDirectChild(QWidget* Control, const QString& Name)
{
    QWidget* client = ResultsFrames::ClientOf(Control);
    if (!client)
        return nullptr;
    // A panel may also hold the frame itself as its content.
    if (client != Control && client->objectName().compare(Name, Qt::CaseInsensitive) == 0)
        return client;
    for (QObject* child : client->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->objectName().compare(Name, Qt::CaseInsensitive) == 0)
            return widget;
    }
    return nullptr;
}

/// The client widget of a results panel, made on first use; whatever the panel showed before (the
/// fixed panel's empty-panel text) stays at the back of the stack.
QWidget* EnsureClient(TDockPanel* Panel)
{
    QWidget* current = Panel->Content();
    if (current && current->objectName() == kClientName)
        return current;
    auto* client = new QWidget(Panel);
    client->setObjectName(kClientName);
    auto* stack = new QStackedLayout(client);
    stack->setContentsMargins(0, 0, 0, 0);
    // The dock hides the widget it gives up; the stack shows it again as its only page.
    Panel->setWidget(client);
    if (current) {
        stack->addWidget(current);
        current->show();
    }
    return client;
}

/// "&" doubled, so that captions show it rather than take it as a mnemonic.
QString QuoteAmpersands(QString Caption)
{
    return Caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

/// Takes `Panel` out of auto-hide and into the arrangement in front of its tab group.
void ForceVisible(TDockingManager& Docking, TDockPanel* Panel)
{
    if (Docking.IsAutoHidden(Panel))
        Docking.SetAutoHide(Panel, false);
    Docking.ShowPanel(Panel);
}

} // namespace

// --- finding frames

void ResultsFrames::RecaptionAndShow(TDockingManager& Docking, QWidget* Frame, const QString& Caption)
{
    if (TDockPanel* panel = TDockingManager::PanelOf(Frame)) {
        panel->SetCaption(QuoteAmpersands(Caption));
        ForceVisible(Docking, panel);
    }
}

QString ResultsFrames::QuoteAmpersands(const QString& Caption)
{
    return ::QuoteAmpersands(Caption);
}

void ResultsFrames::ForceVisible(TDockingManager& Docking, TDockPanel* Panel)
{
    ::ForceVisible(Docking, Panel);
}

QWidget* ResultsFrames::ClientOf(QWidget* Control)
{
    if (auto* panel = qobject_cast<TDockPanel*>(Control))
        return panel->Content();
    return Control;
}

TFrameVerseListView* ResultsFrames::FindVerseList(QWidget* Control)
{
    return qobject_cast<TFrameVerseListView*>(FindDirectChild(Control, kVerseListName));
}

TResultsTreeFrame* ResultsFrames::FindResultsTree(QWidget* Control)
{
    return qobject_cast<TResultsTreeFrame*>(FindDirectChild(Control, kResultsTreeName));
}

TResultsTreeFrame* ResultsFrames::FindVerseGuideTree(QWidget* Control)
{
    TResultsTreeFrame* tree = FindResultsTree(Control);
    return tree && tree->ShowingGuideTree() ? tree : nullptr;
}

void ResultsFrames::PutFrame(TDockPanel* Panel, QWidget* Frame)
{
    QWidget* client = EnsureClient(Panel);
    auto* stack = static_cast<QStackedLayout*>(client->layout());
    if (Frame->parentWidget() != client)
        Frame->setParent(client);
    stack->addWidget(Frame);
    stack->setCurrentWidget(Frame);
    Frame->show();
}

QFont ResultsFrames::PanelFont(const QWidget& Form)
{
    QFont font = Form.font();
    int height = 0;
    QString face;
    GetSystemMenuFont(height, face);
    if (!face.isEmpty() && height != 0) {
        font.setFamily(face);
        font.setPixelSize(height < 0 ? -height : height);
    }
    return font;
}

// --- TResultsPanels

namespace {

/// More search results of one kind (verse lists, results trees) than this within kFloodWindow come
/// faster than anybody reads them.
constexpr std::size_t kFloodResults = 4;
constexpr std::chrono::seconds kFloodWindow{5};

using TRecentResults = std::deque<std::chrono::steady_clock::time_point>;

/// When the window's recent search verse lists were shown, oldest first (one main window at a time).
TRecentResults& RecentVerseLists()
{
    static TRecentResults made;
    return made;
}

/// The same for the results trees of searches.
TRecentResults& RecentResultsTrees()
{
    static TRecentResults made;
    return made;
}

/// True when results of one kind come faster than anybody reads them (a flood of search links):
/// kFloodResults shown within the last kFloodWindow. The next one then reuses the active panel of
/// its kind. Counts the one about to be shown: a flood that goes on stays in the one panel.
bool ResultsFlood(TRecentResults& Made)
{
    const auto now = std::chrono::steady_clock::now();
    while (!Made.empty() && now - Made.front() > kFloodWindow)
        Made.pop_front();
    const bool flood = Made.size() >= kFloodResults;
    Made.push_back(now);
    return flood;
}

} // namespace

TResultsPanels::TResultsPanels(TMain& Owner) : FOwner(Owner)
{
    RecentVerseLists().clear();
    RecentResultsTrees().clear();
}

bool TResultsPanels::ResultsTreeFlood()
{
    return ResultsFlood(RecentResultsTrees());
}

TDockingManager& TResultsPanels::Docking() const
{
    return FOwner.Docking();
}

TDockPanel* TResultsPanels::FixedPanel() const
{
    return FOwner.aqDockingControlResults;
}

void TResultsPanels::CreateActions(QMenu& ViewMenu)
{
    QAction* action = ViewMenu.addAction(QStringLiteral("Close All Search Result Panels"));
    action->setObjectName(QStringLiteral("ActionCloseAllResults"));
    action->setStatusTip(QStringLiteral("Closes all verse lists and library search result panels."));
    action->setToolTip(action->statusTip());
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    QObject::connect(action, &QAction::triggered, &FOwner, [this] { CloseAllResultsPanels(); });
    FOwner.ActionCloseAllResults = action;
    TIdleDispatcher::Instance().Add(&FOwner, [this](bool&) { UpdateActions(); });
}

void TResultsPanels::UpdateActions()
{
    if (!FOwner.ActionCloseAllResults || !FOwner.FDocking)
        return;
    TDockPanel* active = FOwner.ActiveSearchPanel();
    FOwner.ActionCloseAllResults->setEnabled(FOwner.ResultsPanels.size() > 1 ||
                                             (active && Docking().IsShowing(active)));
}

void TResultsPanels::aqDockingControlResultsCreate()
{
    TDockPanel* fixed = FixedPanel();
    fixed->setFont(ResultsFrames::PanelFont(FOwner));
    EnsureClient(fixed);
    fixed->OnClose = [this](TDockPanel* Panel) { FixedResultsPanelClose(Panel); };
    fixed->OnHideEx = [this](TDockPanel* Panel, TDockHideAction& Action) {
        aqDockingControlResultsHideEx(Panel, Action);
    };
}

void TResultsPanels::SetUpAddedPanel(TDockPanel* Panel)
{
    Panel->SetPreferredSize(QSize(400, 400));
    Panel->setFont(ResultsFrames::PanelFont(FOwner));
    EnsureClient(Panel);
    Panel->OnClose = [this](TDockPanel* P) { ResultsPanelClose(P); };
    Panel->OnHideEx = [this](TDockPanel* P, TDockHideAction& Action) { ResultsPanelHideEx(P, Action); };
}

// --- making panels

TDockPanel* TResultsPanels::CreateResultsPanel(const QString& Caption, bool ReuseFixedPanel, bool Quiet)
{
    TDockPanel* fixed = FixedPanel();
    if (ReuseFixedPanel && FixedResultsPanelIsEmpty()) {
        fixed->SetCaption(Caption);
        if (!Quiet) {
            ForceVisible(Docking(), fixed);
            Docking().UpdateDocking();
        }
        return fixed;
    }

    TDockPanel* panel = Docking().AddPanel(QString(), Caption);
    FOwner.ResultsPanels.append(panel);
    SetUpAddedPanel(panel);
    if (Quiet)
        return panel;

    DockInResultsArea(panel);
    if (TResultsTreeFrame* guide = ResultsFrames::FindVerseGuideTree(fixed)) {
        // The new results take the fixed panel; the guide moves into the new panel with its caption.
        ResultsFrames::PutFrame(panel, guide);
        panel->SetCaption(fixed->Caption());
        fixed->SetCaption(Caption);
        panel = fixed;
    }
    ForceVisible(Docking(), panel);
    Docking().UpdateDocking();
    return panel;
}

TResultsTreeFrame* TResultsPanels::CreateResultsTreePanel(const QString& Caption, bool IsGuide, bool Quiet,
                                                          bool ReuseFixedPanel)
{
    const TResultsTreeFactory& factory = FOwner.FEnvironment.ResultsTreeFactory;
    TResultsTreeFrame* tree = factory ? factory() : nullptr;
    if (!tree)
        return nullptr;
    FOwner.RestoreMaximizedPanel();
    TDockPanel* panel = CreateResultsPanel(QuoteAmpersands(Caption), ReuseFixedPanel, Quiet);
    ResultsFrames::PutFrame(panel, tree);
    if (!Quiet)
        Docking().SetActiveControl(panel);
    if (IsGuide) {
        FOwner.FActiveVerseGuide = tree;
        // The active-control change may have taken the still empty guide for a search result.
        if (FOwner.FActiveResultsTree == tree)
            FOwner.FActiveResultsTree = nullptr;
    } else {
        FOwner.FActiveResultsTree = tree;
    }
    FOwner.FActiveSearchPanel = panel;
    return tree;
}

TFrameVerseListView* TResultsPanels::CreateVerseListPanel(const QString& Caption)
{
    FOwner.RestoreMaximizedPanel();
    const QString caption = QuoteAmpersands(Caption);
    TQVBibleModule* compare = nullptr;
    for (TQVBibleModule* bible : FOwner.Bibles())
        if (bible->ShortTitle() == Properties.VerseListCompareVersion)
            compare = bible;

    TDockPanel* panel = CreateResultsPanel(caption, true, false);
    auto* frame = new TFrameVerseListView();
    if (auto* statusBar = frame->findChild<QStatusBar*>(QStringLiteral("RzStatusBarVL")))
        statusBar->setFont(FOwner.font());
    frame->Initialize(FOwner.Bibles(), FOwner.Commentaries(), FOwner.Dictionaries());
    frame->SetBible(FOwner.FrameBible()->CurrentBible());
    frame->SetStrongsData(FOwner.StrongsData());
    frame->SetLexicons(FOwner.HebLex(), FOwner.GrkLex());
    frame->SetActiveProperties(Properties.VerseListViewProperties);
    if (compare)
        frame->SetCompareBible(compare);
    ResultsFrames::PutFrame(panel, frame);
    Docking().SetActiveControl(panel);
    FOwner.FActiveVerseList = frame;
    FOwner.FActiveSearchPanel = panel;
    return frame;
}

TFrameVerseListView* TResultsPanels::LoadBibleSearchVerseList(const TVerseList& Verses, const QString& Desc,
                                                              const TQVBibleSearchDataStruct& SearchData)
{
    FOwner.RestoreMaximizedPanel();
    TFrameVerseListView* frame = FOwner.FActiveVerseList;
    const bool flood = ResultsFlood(RecentVerseLists());
    if (frame && (Properties.ReuseVerseLists || flood)) {
        if (TDockPanel* panel = TDockingManager::PanelOf(frame)) {
            panel->SetCaption(Desc);
            ForceVisible(Docking(), panel);
        }
    } else {
        frame = CreateVerseListPanel(Desc);
    }
    // The search only reads its Bible; the panel shows it.
    frame->SetBible(const_cast<TQVBibleModule*>(SearchData.Bible));
    frame->LoadVerseList(Verses, Desc, SearchData);
    FOwner.FocusResultsOnIdle = true;
    return frame;
}

// --- docking

void TResultsPanels::DockInResultsArea(TDockPanel* Control)
{
    TDockingManager& docking = Docking();
    TLayoutUnlock unlock(docking);
    TDockPanel* fixed = FixedPanel();

    TDockPanel* target = nullptr;
    if (docking.IsTabbed(fixed)) {
        target = fixed;
    } else {
        TDockPanel* lastGuide = nullptr;
        for (TDockPanel* panel : FOwner.ResultsPanels) {
            if (panel == Control || !docking.IsTabbed(panel))
                continue;
            if (!ResultsFrames::FindVerseGuideTree(panel)) {
                target = panel;
                break;
            }
            lastGuide = panel;
        }
        if (!target)
            target = lastGuide;
    }

    if (target && target != Control) {
        bool docked = false;
        try {
            ForceVisible(docking, target);
            docked = docking.DockPanel(Control, target, TDockRegion::Inside);
        } catch (...) {
            docked = false;
        }
        if (docked)
            return;
    }
    ForceVisible(docking, fixed);
    if (Control != fixed)
        docking.DockPanel(Control, fixed, TDockRegion::Inside);
}

void TResultsPanels::DockInResultsArea(const QList<TDockPanel*>& Controls)
{
    QList<TDockPanel*> rest = Controls;
    rest.removeAll(nullptr);
    if (rest.isEmpty())
        return;
    TDockPanel* first = rest.takeFirst();
    DockInResultsArea(first);
    TDockingManager& docking = Docking();
    TLayoutUnlock unlock(docking);
    if (!docking.DockPanelsInside(rest, first))
        for (TDockPanel* control : rest)
            DockInResultsArea(control);
}

bool TResultsPanels::FixedResultsPanelIsEmpty() const
{
    return !ResultsFrames::FindVerseList(FixedPanel()) && !ResultsFrames::FindResultsTree(FixedPanel());
}

// --- closing

void TResultsPanels::ForgetFrame(QWidget* Frame)
{
    if (!Frame)
        return;
    if (FOwner.FActiveVerseList == Frame)
        FOwner.FActiveVerseList = nullptr;
    if (FOwner.FActiveResultsTree == Frame)
        FOwner.FActiveResultsTree = nullptr;
    if (FOwner.FActiveVerseGuide == Frame)
        FOwner.FActiveVerseGuide = nullptr;
}

void TResultsPanels::FreeFrame(QWidget* Frame)
{
    if (!Frame)
        return;
    ForgetFrame(Frame);
    // Out of the panel at once, so that finding frames no longer sees it; freed once the event that
    // may have started the close (perhaps inside the frame) is done.
    Frame->hide();
    Frame->setParent(nullptr);
    Frame->deleteLater();
}

bool TResultsPanels::ReleaseFrames(TDockPanel* Panel, bool Free)
{
    QWidget* list = ResultsFrames::FindVerseList(Panel);
    QWidget* tree = ResultsFrames::FindResultsTree(Panel);
    if (!list && !tree)
        return false;
    if (Free) {
        FreeFrame(list);
        FreeFrame(tree);
    } else {
        ForgetFrame(list);
        ForgetFrame(tree);
    }
    Panel->SetCaption(QString::fromLatin1(kSearchResultsCaption));
    return true;
}

void TResultsPanels::ResultsPanelClose(TDockPanel* Panel)
{
    ForgetFrame(ResultsFrames::FindVerseList(Panel));
    ForgetFrame(ResultsFrames::FindResultsTree(Panel));
    if (FOwner.FActiveSearchPanel == Panel)
        FOwner.FActiveSearchPanel = nullptr;
    FOwner.ResultsPanels.removeAll(Panel);
    // The close may come from the panel's own caption button: the layer forgets the panel now and
    // frees it once that event is done.
    Panel->OnHideEx = [](TDockPanel*, TDockHideAction& Action) { Action = TDockHideAction::Destroy; };
    Docking().HidePanel(Panel);
}

void TResultsPanels::ResultsPanelHideEx(TDockPanel* Panel, TDockHideAction& Action)
{
    if (FOwner.FIgnorePanelHideDestroy)
        return;
    ReleaseFrames(Panel, false);
    // The panel is about to be freed: nothing may keep it as the active results.
    if (FOwner.FActiveSearchPanel == Panel)
        FOwner.FActiveSearchPanel = nullptr;
    FOwner.ResultsPanels.removeAll(Panel);
    Action = TDockHideAction::Destroy;
}

void TResultsPanels::FixedResultsPanelClose(TDockPanel* Panel)
{
    if (ReleaseFrames(Panel, true)) {
        for (TDockPanel* item : Docking().TabGroup(Panel)) {
            if (item == Panel)
                continue;
            QWidget* frame = ResultsFrames::FindVerseList(item);
            if (!frame)
                frame = ResultsFrames::FindResultsTree(item);
            if (!frame)
                continue;
            ResultsFrames::PutFrame(Panel, frame);
            Panel->SetCaption(item->Caption());
            // The results stay active where they now live.
            if (FOwner.FActiveSearchPanel == item)
                FOwner.FActiveSearchPanel = Panel;
            FOwner.ResultsPanels.removeAll(item);
            Docking().FreePanel(item);
            ForceVisible(Docking(), Panel);
            return;
        }
    }
    Docking().HidePanel(Panel);
}

void TResultsPanels::aqDockingControlResultsHideEx(TDockPanel* Panel, TDockHideAction& Action)
{
    if (!FOwner.FIgnorePanelHideDestroy) {
        if (FOwner.FActiveSearchPanel == Panel)
            FOwner.FActiveSearchPanel = nullptr;
        ReleaseFrames(Panel, true);
    }
    Action = TDockHideAction::Hide;
}

void TResultsPanels::CloseAllResultsPanels()
{
    // Many panels going one by one would repaint the site for each.
    const bool batch = FOwner.ResultsPanels.size() > 1;
    if (batch)
        FOwner.setUpdatesEnabled(false);
    const QList<TDockPanel*> panels = FOwner.ResultsPanels;
    for (qsizetype i = panels.size() - 1; i >= 1; --i)
        if (FOwner.ResultsPanels.contains(panels[i]))
            panels[i]->CloseAction()->trigger();
    if (!FOwner.ResultsPanels.isEmpty())
        FOwner.ResultsPanels.first()->CloseAction()->trigger();
    if (batch)
        FOwner.setUpdatesEnabled(true);
}

// --- active results

void TResultsPanels::ActiveControlChange(TDockPanel* Control)
{
    if (!Control)
        return;
    FOwner.NoteResultsPanelShown(Control);
    if (Control == FixedPanel())
        FOwner.FActiveSearchPanel = Control;
    if (TFrameVerseListView* list = ResultsFrames::FindVerseList(Control)) {
        FOwner.FActiveVerseList = list;
        FOwner.FActiveSearchPanel = Control;
    }
    if (TResultsTreeFrame* tree = ResultsFrames::FindResultsTree(Control)) {
        if (tree->ShowingGuideTree())
            FOwner.FActiveVerseGuide = tree;
        else
            FOwner.FActiveResultsTree = tree;
        FOwner.FActiveSearchPanel = Control;
    }
}

void TResultsPanels::ResultsPanelMenuClick(int Tag)
{
    if (Tag < 0 || Tag >= FOwner.ResultsPanels.size())
        return;
    TDockPanel* panel = FOwner.ResultsPanels[Tag];
    if (panel == FOwner.ActiveSearchPanel() && Docking().IsShowing(panel)) {
        TrySetFocus(panel);
        return;
    }
    FOwner.RestoreMaximizedPanel();
    Docking().SetActiveControl(panel);
}

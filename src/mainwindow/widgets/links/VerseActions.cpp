/*
 * Carries out the verse commands of the main window: the keyboard actions, the verse lists, the
 * verse guide and Go To Verse. Going to a range, stepping by a verse and activating a verse tag
 * all end in SyncCommentaryAndVerseGuide, which brings the commentary and the guide along as the
 * settings in Properties allow. These three need a loaded KJV and return without effect when there
 * is none. Panels belong to the main window; the methods reuse its active list or guide, or ask it
 * to create one.
 */
#include "mainwindow/widgets/links/VerseActions.h"

#include "mainwindow/state/StartupState.h"
#include "mainwindow/state/VerseStepping.h"
#include "mainwindow/widgets/layouts/MainPanels.h"
#include "mainwindow/widgets/layouts/ResultsPanels.h"
#include "mainwindow/widgets/links/MainToolWindows.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/VerseListView.h"
#include "tools/widgets/ResultsTreeFrame.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

#include <cstdint>

namespace {

/// The verse guide's description for a Go To Verse: the current Bible's short book names, the KJV's
/// while the panel shows none.
QString GuideDescription(const TVerseRangeList& Ranges, const TQVBibleModule* Bible,
                         const TQVBibleModule* KJV)
{
    const TQVBibleModule* names = Bible ? Bible : KJV;
    // With neither Bible there are no book names to write, so the bare prefix is returned.
    return names ? VerseGuideDescription(Ranges, *names) : QStringLiteral("Verse Guide: ");
}

} // namespace

TVerseActions::TVerseActions(TMain& Owner) : FOwner(Owner) {}

void TVerseActions::CreateActions()
{
    // The main window is the parent and so deletes the action. Adding the action to the window
    // lets its shortcut work without a menu or button holding it.
    auto make = [this](const char* name, const QString& caption, const QKeySequence& shortcut) {
        auto* action = new QAction(caption, &FOwner);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        FOwner.addAction(action);
        return action;
    };
    FOwner.ActionPopVerseList = make("ActionPopVerseList", QStringLiteral("Display Verse(s)..."),
                                     QKeySequence(Qt::SHIFT | Qt::Key_F5));
    // The main window is the context object, so the connection ends with it. The lambda captures
    // this, so the TVerseActions object must live as long as the action can fire.
    QObject::connect(FOwner.ActionPopVerseList, &QAction::triggered, &FOwner, [this] { DisplayVerses(); });
    FOwner.ActionGTVDec =
        make("ActionGTVDec", QStringLiteral("Previous Verse"), QKeySequence(Qt::ALT | Qt::Key_Up));
    QObject::connect(FOwner.ActionGTVDec, &QAction::triggered, &FOwner, [this] { StepVerse(false); });
    FOwner.ActionGTVInc =
        make("ActionGTVInc", QStringLiteral("Next Verse"), QKeySequence(Qt::ALT | Qt::Key_Down));
    QObject::connect(FOwner.ActionGTVInc, &QAction::triggered, &FOwner, [this] { StepVerse(true); });
    // The empty key sequence leaves this action without a shortcut.
    FOwner.ActionDefineSets =
        make("ActionDefineSets", QStringLiteral("Define/Modify Reference Sets"), QKeySequence());
    QObject::connect(FOwner.ActionDefineSets, &QAction::triggered, &FOwner,
                     [this] { FOwner.ToolWindows().DefineReferenceSets(); });
}

// --- verse lists and the verse guide

TFrameVerseListView* TVerseActions::LoadVerseList(const TVerseList& Verses, const QString& PanelCaption,
                                                  const QString& Desc, TQVBibleModule* Bible)
{
    // An empty list returns before anything is changed, so a list already on screen keeps its
    // verses.
    if (Verses.empty())
        return nullptr;
    FOwner.RestoreMaximizedPanel();
    TFrameVerseListView* frame = FOwner.FActiveVerseList;
    // A new panel is created when there is no active list or when ReuseVerseLists is off;
    // otherwise the active one gets the new caption and contents.
    if (frame && Properties.ReuseVerseLists) {
        ResultsFrames::RecaptionAndShow(FOwner.Docking(), frame, PanelCaption);
    } else {
        frame = FOwner.CreateVerseListPanel(PanelCaption);
    }
    // The Bible is chosen in order: the one passed in, then the main window's current one. If both
    // are null the frame's Bible is left as it is.
    if (!Bible)
        Bible = FOwner.CurrentBible();
    if (Bible)
        frame->SetBible(Bible);
    frame->LoadVerseList(Verses, Desc);
    // Focus is not taken here; the flag leaves that to the main window.
    FOwner.FocusResultsOnIdle = true;
    return frame;
}

TFrameVerseListView* TVerseActions::LoadReferenceVerseList(const TVerseList& Verses, const QString& Desc,
                                                           TQVBibleModule* Bible)
{
    return LoadVerseList(Verses, QStringLiteral("References"), Desc, Bible);
}

TResultsTreeFrame* TVerseActions::LoadVerseGuide(int First, int Last, const QString& Desc, bool NoDock)
{
    FOwner.RestoreMaximizedPanel();
    // Unlike verse lists, an active guide is reused whatever ReuseVerseLists says. NoDock
    // therefore has an effect just when a new panel is created.
    TResultsTreeFrame* tree = FOwner.FActiveVerseGuide;
    if (!tree) {
        tree = FOwner.CreateResultsTreePanel(Desc, true, NoDock, true);
        if (!tree)
            return nullptr;
    } else {
        ResultsFrames::RecaptionAndShow(FOwner.Docking(), tree, Desc);
    }
    // Runs for new and reused panels alike, so a reused guide gets the new range and not just the
    // new caption.
    tree->LoadVerseGuide(First, Last, Desc, Properties.VGPSortByBook);
    return tree;
}

void TVerseActions::ForceShowVerseList(QWidget* VerseListView)
{
    TDockPanel* panel = TDockingManager::PanelOf(VerseListView);
    // A view that sits in no dock panel, or whose panel is already showing, is left alone.
    if (panel && !FOwner.Docking().IsShowing(panel))
        ResultsFrames::ForceVisible(FOwner.Docking(), panel);
}

// --- Go To Verse

void TVerseActions::GoToVerseRange(const TVerseRangeList& Ranges, int Verse)
{
    const TQVBibleModule* kjv = FOwner.KJVBible();
    // Checked before LastBibleVerse is written, so a call that cannot be carried out leaves the
    // remembered verse unchanged.
    if (!kjv || Ranges.empty())
        return;
    Properties.LastBibleVerse = Verse;
    const TGoToVerseRange plan = PlanGoToVerseRange(Ranges, *kjv);
    FOwner.FrameBible()->SetVerse(Verse);
    // Uses the ranges from the plan, not the ones passed in.
    SyncCommentaryAndVerseGuide(plan.Ranges, Verse, true);
    // An empty text from the plan leaves the quick-jump edit as it is.
    if (!plan.QuickJumpText.isEmpty())
        FOwner.SetEditQuickJumpText(plan.QuickJumpText);
}

// Loads the commentary and the verse guide for a verse the caller has already dealt with; the
// Bible panel is not moved here. The two parts are independent: each has its own setting and its
// own test for loaded modules.
void TVerseActions::SyncCommentaryAndVerseGuide(const TVerseRangeList& Ranges, int Verse, bool WithVerseGuide)
{
    const auto& commentaries = FOwner.Commentaries();
    if (Properties.SyncGTVCommentary && !commentaries.empty()) {
        // Lives to the end of this block, so it covers the commentary load but not the verse guide
        // below.
        TSuppressPanelShow suppress;
        // 0 keeps the commentary that is open and 1 switches to the favorite one; other values
        // load nothing.
        if (Properties.GTVCmtyAction == 0) {
            // Verse counts from 1 and the commentary index from 0, so verse 1 loads index 0.
            FOwner.FrameComment()->LoadEntryTextByVerse(Verse - 1);
        } else if (Properties.GTVCmtyAction == 1) {
            const int index = FavoriteCommentaryIndex(commentaries, Properties.GTVCmtyFavoriteModule);
            FOwner.FrameComment()->LoadModuleAndEntryByVerse(index, Verse - 1, false, 0, 0);
        }
    }
    // The guide needs a commentary or a book to draw on. The test for empty ranges protects
    // front(): the guide loads the first range, while its description is made from all of them.
    const bool haveResources = !commentaries.empty() || !FOwner.Dictionaries().empty();
    if (haveResources && Properties.SyncGTVVerseGuide && WithVerseGuide && !Ranges.empty())
        LoadVerseGuide(Ranges.front().First, Ranges.front().Last,
                       GuideDescription(Ranges, FOwner.CurrentBible(), FOwner.KJVBible()), false);
}

void TVerseActions::BibleVerseTagDoubleClicked(int Verse, bool FromWidget)
{
    // The verse comes from a page's verse tag or link, that is from module text: only verses the
    // KJV numbers go further.
    const TQVBibleModule* kjv = FOwner.KJVBible();
    // The range test has to come before the narrowing to 16 bits below: 65537 would turn into 1
    // and pass for a real verse.
    if (!kjv || Verse < 1 || Verse > kjv->NumberOfVerses())
        return;
    const QString ref = kjv->ReadableVerseRef(std::uint16_t(Verse), false);
    // Set ahead of the settings test, so the quick-jump edit shows the reference even when nothing
    // else follows.
    FOwner.SetEditQuickJumpText(ref);
    // A call with FromWidget true, as the link dispatch makes, goes on regardless of the
    // double-click setting.
    if (!FromWidget && !Properties.DblClickBibleTagGTV)
        return;
    // The two guides exclude each other here: with DblClickBibleTagTGuide on, the verse guide is
    // held back and the topic guide is opened for the reference instead.
    SyncCommentaryAndVerseGuide({TVerseRange{Verse, Verse}}, Verse, !Properties.DblClickBibleTagTGuide);
    if (Properties.DblClickBibleTagTGuide)
        FOwner.ShowTopicGuideFor(ref);
}

void TVerseActions::StepVerse(bool Next)
{
    const TQVBibleModule* kjv = FOwner.KJVBible();
    if (!kjv)
        return;
    // The leading :: is needed to reach the free function, since the member of the same name hides
    // it. The step starts from the text in the quick-jump edit, not from the verse the panel
    // shows.
    const TVerseStep step = ::StepVerse(FOwner.EditQuickJump->text(),
                                        Next ? TVerseStepDirection::Next : TVerseStepDirection::Previous,
                                        FOwner.CurrentBible(), *kjv);
    // When no step is possible the text, the panel and the guides all stay as they were.
    if (step.Beep) {
        QApplication::beep();
        return;
    }
    FOwner.SetEditQuickJumpText(step.QuickJumpText);
    FOwner.FrameBible()->SetVerse(step.Verse);
    // The same setting holds back the verse guide as for a verse tag, but stepping does not open
    // the topic guide in its place.
    SyncCommentaryAndVerseGuide({TVerseRange{step.Verse, step.Verse}}, step.Verse,
                                !Properties.DblClickBibleTagTGuide);
}

void TVerseActions::DisplayVerses()
{
    const TVerseRangeList ranges = FOwner.ToolWindows().PromptDisplayVerses();
    // Cancelling the dialog gives an empty list, and no panel is opened or changed.
    if (ranges.empty())
        return;
    // The ranges are expanded because a verse list takes verses, not ranges.
    LoadVerseList(ExpandVerseRanges(ranges), QStringLiteral("User Verses"),
                  QStringLiteral("Verses entered by user"), FOwner.CurrentBible());
}

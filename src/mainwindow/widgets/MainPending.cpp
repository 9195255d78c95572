/*
 * Fills the gaps in the main window's environment with default implementations and answers
 * commands that have no window. InstallPendingWindows looks at each service in FEnvironment and
 * creates a default only where none was supplied, so a service set beforehand wins. The defaults
 * call back into TMain to load links and verse lists. NotAvailableYet puts the shared "not
 * available yet" text in the status bar, and MarkPending puts the same text on a disabled action.
 */
#include "mainwindow/widgets/MainPending.h"

#include "mainwindow/widgets/Main.h"
#include "mainwindow/widgets/MainImages.h"
#include "mainwindow/widgets/MainCopying.h"
#include "mainwindow/widgets/MainSearchWindows.h"
#include "mainwindow/widgets/MainStudyTools.h"
#include "mainwindow/widgets/MainToolWindows.h"
#include "render/html/StudyTools.h"
#include "tools/widgets/BibleSearchDialogServices.h"
#include "tools/widgets/FormUserSets.h"
#include "tools/widgets/SearchResultsTreeFrame.h"
#include "tools/widgets/SearchWindows.h"
#include "tools/widgets/StudyToolsWindows.h"
#include "tools/widgets/TopicGuideForm.h"

#include <QAction>
#include <QMenu>

namespace {

const char* const kPendingProperty = "orrindelPending";

const QString kHelp = QStringLiteral("Help");

// Despite the name, this adapter forwards its four requests to working windows and helpers, found
// through the main window at the time of each call.
class TPendingToolWindows final : public TMainToolWindows
{
public:
    explicit TPendingToolWindows(TMain& Owner) : FOwner(Owner) {}
    void ShowTopicGuideFor(const QString& Text) override { TopicGuideFormOf(&FOwner).ShowFor(Text); }
    bool SelectImage(const QString& Entry) override { return FOwner.Images().SelectImage(Entry); }
    TVerseRangeList PromptDisplayVerses() override { return FOwner.Copying().PromptDisplayVerses(); }
    void DefineReferenceSets() override { FormUserSetsOf(&FOwner).Execute(); }

private:
    TMain& FOwner;
};

} // namespace

QString NotAvailableYetText(const QString& Command)
{
    return Command + QStringLiteral(" is not available yet.");
}

void MarkPending(QAction* Action, const QString& Command)
{
    // A null action is ignored, so callers need not check for optional commands. Call this after
    // the action was added to its menus, since only menus associated by then get visible tool
    // tips.
    if (!Action)
        return;
    Action->setProperty(kPendingProperty, true);
    Action->setEnabled(false);
    Action->setToolTip(NotAvailableYetText(Command));
    Action->setStatusTip(Action->toolTip());
    // Menus show the reason when the pointer rests on the item.
    for (QObject* widget : Action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(widget))
            menu->setToolTipsVisible(true);
}

bool IsPending(const QAction* Action)
{
    return Action && Action->property(kPendingProperty).toBool();
}

std::shared_ptr<TMainToolWindows> MakePendingToolWindows(TMain& Owner)
{
    return std::make_shared<TPendingToolWindows>(Owner);
}

// --- the main window's own answers

void TMain::InstallPendingWindows()
{
    if (!FEnvironment.ResultsTreeFactory)
        FEnvironment.ResultsTreeFactory = [this]() -> TResultsTreeFrame* {
            auto* tree = new TFrameSearchResultsTree();
            tree->OnLoadResourceLink = [this](const QString& Link, const TQVSearchKeysData& Keys) {
                LoadResourceLink(Link, Keys, false, true, nullptr);
            };
            return tree;
        };
    // Remembers whether the tool windows are the defaults. This must be read before the next
    // statement fills FEnvironment.ToolWindows, after which the pointer is no longer null.
    FPendingToolWindows = !FEnvironment.ToolWindows;
    if (FPendingToolWindows)
        FEnvironment.ToolWindows = MakePendingToolWindows(*this);
    if (!FEnvironment.SearchWindows)
        FEnvironment.SearchWindows = std::make_shared<TSearchWindows>(
            this, [this](const TVerseList& Verses, const QString& Desc, const TQVBibleSearchDataStruct& Data) {
                LoadBibleSearchVerseList(Verses, Desc, Data);
            });
    if (!FEnvironment.SearchBibleDialogServices)
        FEnvironment.SearchBibleDialogServices = std::make_shared<TBibleSearchDialogServices>(this);
    // StudyTools is a plain pointer that may already be set. Only an instance made here is owned,
    // through FOwnStudyTools.
    if (!StudyTools) {
        FOwnStudyTools = std::make_unique<TMainStudyTools>(*this);
        StudyTools = FOwnStudyTools.get();
    }
}

void TMain::MarkPendingCommands()
{
}

void TMain::NotAvailableYet(const QString& Command)
{
    SetStatusText(NotAvailableYetText(Command), true);
}

void TMain::ShowHelpContext(int)
{
    NotAvailableYet(kHelp);
}

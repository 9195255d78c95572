#include "mainwindow/widgets/MainPending.h"

#include "mainwindow/state/IdleStartup.h"
#include "mainwindow/widgets/Main.h"
#include "mainwindow/widgets/MainSearchWindows.h"
#include "mainwindow/widgets/MainStartupForms.h"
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

const QString kChapterAudio = QStringLiteral("Chapter audio");
const QString kImageViewer = QStringLiteral("The image viewer");
const QString kDisplayVerses = QStringLiteral("Display Verse(s)");
const QString kModuleInformation = QStringLiteral("The module information window");
const QString kHelp = QStringLiteral("Help");

class TPendingToolWindows final : public TMainToolWindows
{
public:
    explicit TPendingToolWindows(TMain& Owner) : FOwner(Owner) {}
    void ShowTopicGuideFor(const QString& Text) override { TopicGuideFormOf(&FOwner).ShowFor(Text); }
    bool SelectImage(const QString&) override
    {
        FOwner.NotAvailableYet(kImageViewer);
        return false;
    }
    TVerseRangeList PromptDisplayVerses() override
    {
        FOwner.NotAvailableYet(kDisplayVerses);
        return {};
    }
    void DefineReferenceSets() override { FormUserSetsOf(&FOwner).Execute(); }

private:
    TMain& FOwner;
};

/// Neither form exists, so the first idle turn offers none.
class TPendingStartupForms final : public TMainStartupForms
{
public:
    bool HasUpdateReminder() const override { return false; }
    int ShowUpdateReminder(const QString&) override { return kModalResultCancel; }
    bool HasWelcome() const override { return false; }
    int ShowWelcome() override { return kModalResultCancel; }
};

/// The guide and the index windows, with no player and no link data: every audio query answers
/// "nothing plays".
class TPendingStudyTools final : public TStudyToolsWindows
{
public:
    explicit TPendingStudyTools(TMain& Owner) : TStudyToolsWindows(Owner), FOwner(Owner) {}
    bool IsAudioAvailable() const override { return false; }
    bool HasAudioVerseTiming() const override { return false; }
    bool IsAudioPlaying() const override { return false; }
    bool IsAudioStopped() const override { return false; }
    bool IsAudioPaused() const override { return false; }
    void PlayVerseAudio(int, bool, QObject*, bool, int, int, bool) override { NoAudio(); }
    void PlayChapterAudioOfVerse(int, QObject*) override { NoAudio(); }
    void PlayOrResumeAudio() override { NoAudio(); }
    void PauseAudio() override {}
    void StopAudio() override {}
    void StopAudioAndClear() override {}
    void FreeAudioPlayer() override {}
    void EndAudioContinuousPlay() override {}
    void SeekAudio(std::int64_t) override {}
    bool AudioStepBack() override { return false; }
    bool AudioStepForward() override { return false; }
    bool CanAudioStepBack() const override { return false; }
    bool CanAudioStepForward() const override { return false; }
    std::int64_t GetAudioLength() const override { return 0; }
    std::int64_t GetAudioPosition() const override { return 0; }
    double GetAudioPositionFraction() const override { return 0; }
    int GetAudioVerseAtPosition(std::int64_t) const override { return -1; }
    bool EstimateAudioVerse(int&, double&) const override { return false; }
    TAudioPlayState GetAudioPlayState() const override { return {}; }
    TAudioProgressInfo GetAudioProgressInfo() const override { return {}; }

private:
    void NoAudio() { FOwner.NotAvailableYet(kChapterAudio); }
    TMain& FOwner;
};

} // namespace

QString NotAvailableYetText(const QString& Command)
{
    return Command + QStringLiteral(" is not available yet.");
}

void MarkPending(QAction* Action, const QString& Command)
{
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

std::shared_ptr<TMainStartupForms> MakePendingStartupForms()
{
    return std::make_shared<TPendingStartupForms>();
}

std::unique_ptr<TStudyTools> MakePendingStudyTools(TMain& Owner)
{
    return std::make_unique<TPendingStudyTools>(Owner);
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
    FPendingToolWindows = !FEnvironment.ToolWindows;
    if (FPendingToolWindows)
        FEnvironment.ToolWindows = MakePendingToolWindows(*this);
    if (!FEnvironment.StartupForms)
        FEnvironment.StartupForms = MakePendingStartupForms();
    if (!FEnvironment.SearchWindows)
        FEnvironment.SearchWindows = std::make_shared<TSearchWindows>(
            this, [this](const TVerseList& Verses, const QString& Desc, const TQVBibleSearchDataStruct& Data) {
                LoadBibleSearchVerseList(Verses, Desc, Data);
            });
    if (!FEnvironment.SearchBibleDialogServices)
        FEnvironment.SearchBibleDialogServices = std::make_shared<TBibleSearchDialogServices>(this);
    if (!StudyTools) {
        FPendingStudyTools = MakePendingStudyTools(*this);
        StudyTools = FPendingStudyTools.get();
    }
}

void TMain::MarkPendingCommands()
{
    if (FPendingToolWindows)
        MarkPending(ActionPopVerseList, kDisplayVerses);
}

void TMain::NotAvailableYet(const QString& Command)
{
    SetStatusText(NotAvailableYetText(Command), true);
}

void TMain::ShowBibleAuthorDetail(TQVBibleModule*)
{
    NotAvailableYet(kModuleInformation);
}

void TMain::ShowResourceAuthorDetail(TQVDictionaryModule*)
{
    NotAvailableYet(kModuleInformation);
}

void TMain::ShowHelpContext(int)
{
    NotAvailableYet(kHelp);
}

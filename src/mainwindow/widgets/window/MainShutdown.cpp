#include "mainwindow/widgets/window/MainShutdown.h"

#include "mainwindow/state/ModuleLibrary.h"
#include "mainwindow/state/RememberedState.h"
#include "mainwindow/state/StartupState.h"
#include "mainwindow/widgets/commands/MainAudio.h"
#include "mainwindow/widgets/commands/MainSearch.h"
#include "mainwindow/widgets/layouts/ClonePanels.h"
#include "mainwindow/widgets/layouts/MainLayoutFiles.h"
#include "mainwindow/widgets/layouts/ResultsPanels.h"
#include "mainwindow/widgets/window/Main.h"
#include "mainwindow/widgets/window/TerminationSignals.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/ScanPreparation.h"
#include "modules/settings/QVProperties.h"
#include "modules/settings/QVPropertiesStore.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "platform/SettingsStore.h"
#include "render/html/EditorServices.h"
#include "render/html/StudyTools.h"

#include <QAction>
#include <QMenu>

#include <cstdio>

namespace {

/// The section of the toolbar bands, erased by "Exit without saving layout" so the next start
/// places the bands in their default rows.
const QString kOldControlBarSection = QStringLiteral("ControlBar2");
constexpr int kCustomLayoutType = 4;

} // namespace

void TMainShutdown::CreateActions(QMenu& Menu)
{
    // "Exit" is the menu's last item.
    ActionExitNoLayoutSave = Menu.addAction(QStringLiteral("Exit without saving layout"));
    ActionExitNoLayoutSave->setObjectName(QStringLiteral("ActionExitNoLayoutSave"));
    // Ctrl+Alt+F4 switches virtual terminals on a Linux console: Ctrl+Shift+F4 does the same here.
    ActionExitNoLayoutSave->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F4)});
    QObject::connect(ActionExitNoLayoutSave, &QAction::triggered, &FOwner, [this] {
        ExitWithoutSavingLayout = true;
        FOwner.close();
    });

    ActionExit = Menu.addAction(QStringLiteral("Exit"));
    ActionExit->setObjectName(QStringLiteral("ActionExit"));
    QObject::connect(ActionExit, &QAction::triggered, &FOwner, [this] { FOwner.close(); });
}

bool TMainShutdown::FormCloseQuery()
{
    return !EditorForm || !EditorForm->Visible() || EditorForm->CloseQuery();
}

void TMainShutdown::FormClose()
{
    if (StartupAborted || FClosed)
        return;
    FClosed = true;
    FOwner.FClosing = true;
    FOwner.setUpdatesEnabled(false);
    FOwner.RestoreMaximizedPanel();
    // What the window keeps reaches the settings file in one write at the end, whose failure the
    // user is told of.
    TSettingsUpdate batch(FOwner.Prefs());

    TFrameBibleView* bible = FOwner.FrameBible();
    if (bible)
        Properties.BibleViewProperties = bible->ActiveViewProperties();

    if (!ExitWithoutSavingLayout) {
        FOwner.CloseClonePanels();
        if (Properties.LayoutLocked && Properties.LastSetLayout6 != kCustomLayoutType)
            FOwner.CloseAllResultsPanels();
        try {
            FOwner.LayoutFiles().SaveLayout(QString());
        } catch (const std::exception& e) {
            // The window closes all the same; the file written whole before (or none) stays.
            qWarning("%s", e.what());
        }
    } else if (FOwner.Prefs().SectionExists(kOldControlBarSection)) {
        FOwner.Prefs().EraseSection(kOldControlBarSection);
    }

    TRememberedState state;
    RememberModules(FOwner.Library(), state);
    if (bible) {
        state.BibleVerse = bible->Verse();
        state.HideMargin = bible->HideMargin();
        state.BibleScrollPosition = bible->ScrollPosition();
        if (TQVBibleModule* current = bible->CurrentBible())
            state.CurrentBible = current->ShortTitle();
    }
    if (TFrameCommentView* comment = FOwner.FrameComment()) {
        if (TQVCommentaryModule* current = comment->CurrentCommentary())
            state.CurrentCommentary = current->ShortTitle();
        state.CommentaryEntry = comment->Entry();
        state.CommentaryPosition = comment->Position();
    }
    if (TFrameDictView* book = FOwner.FrameDict()) {
        if (TQVDictionaryModule* current = book->CurrentDictionary())
            state.CurrentBook = current->ShortTitle();
        state.BookEntry = book->Entry();
        state.BookPosition = book->Position();
    }
    if (TFrameVerseListView* list = FOwner.FrameVerseList()) {
        state.HasActiveVerseList = true;
        if (TQVBibleModule* listBible = list->Bible())
            state.VerseListBible = listBible->ShortTitle();
    }
    state.SearchBibleIndex = FOwner.Search().LastSearchedBibleIndex();
    RecordRememberedState(state);

    if (StartupComplete)
        SaveProperties(FOwner.Prefs());
    try {
        batch.Commit();
    } catch (const ESettingsFileError& e) {
        // The settings file written whole before stays; the message names it and the reason. After a
        // termination request nobody is there to dismiss a box, which would keep the program running.
        if (ClosingForTermination())
            std::fprintf(stderr, "Orrindel: %s\n", qUtf8Printable(e.Message()));
        else
            FOwner.FEnvironment.ShowMessage(e.Message());
    }
}

void TMainShutdown::FormDestroy()
{
    // The player numbers its verses with the KJV and may name a panel as the one playing: it goes
    // before both.
    if (StudyTools)
        StudyTools->FreeAudioPlayer();
    if (FOwner.FAudio)
        FOwner.FAudio->Player().FreeAudioPlayer();
    // Then the panels, while the modules they show and `MainModules` are still there; the modules, the
    // Strong's data and the lists go with the window's members.
    if (FOwner.FDocking) {
        const QList<TDockPanel*> panels = FOwner.FDocking->Controls();
        for (TDockPanel* panel : panels)
            FOwner.FDocking->FreePanel(panel);
        FOwner.FDocking.reset();
    }
    // The worker that prepares the Bibles' scans reads them and the Strong's data: it stops first.
    FOwner.FScanPreparation.reset();
    if (SharedStrongsData == FOwner.FStrongsData.get())
        SharedStrongsData = nullptr;
    if (FOwner.FLibrary->KJVBible())
        InitReferenceParser(nullptr);
}

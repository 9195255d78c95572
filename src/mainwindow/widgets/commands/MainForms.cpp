/*
 * Makes the main window's tool windows and panel menu actions and hands them out. The constructor
 * builds the actions from a table, CreateForms makes most of the windows later, and the verse
 * format dialog waits until it is asked for. Calls passed on to a window check its pointer first,
 * so they do nothing before CreateForms.
 */
#include "mainwindow/widgets/commands/MainForms.h"

#include "mainwindow/widgets/window/Main.h"
#include "modules/resource/BuildProgress.h"
#include "modules/widgets/FormImportProgress.h"
#include "panels/widgets/DlgFindInDisplayedText.h"
#include "panels/widgets/FormListMarkupVerses.h"
#include "panels/widgets/FormTOC.h"
#include "tools/widgets/DLGVerseFormat.h"

#include <QAction>

namespace {

struct TPanelMenuAction
{
    TMainAction Action;
    const char* Name;
    const char* Caption;
    /// The status-bar hint, also the tool tip; empty for none.
    const char* Hint = "";
};

/// In the order of TMainAction.
const TPanelMenuAction kPanelMenuActions[] = {
    {TMainAction::maConfigureBibleMarginLinks, "ActionConfigureBibleMarginLinks",
     "Select items for Bible margin links..."},
    {TMainAction::maConfigureVerseWidgets, "ActionConfigureVerseWidgets", "Configure Verse Widgets..."},
    {TMainAction::maTabsConfigure, "ActionTabsConfigure", "Select Which Tabs to Show...",
     "Select which library tabs to show"},
    {TMainAction::maChooseBible, "ActionChooseBible", "Select Bible..."},
    {TMainAction::maChooseCommentary, "ActionChooseCommentary", "Select Commentary..."},
    {TMainAction::maChooseBook, "ActionChooseBook", "Select Book..."},
};

} // namespace

TMainForms::TMainForms(TMain& Owner) : FOwner(Owner)
{
    CreateActions();
}

TMainForms::~TMainForms()
{
    // The global pointer is cleared before the member frees the window, so that nobody reaches a
    // deleted one through it. If it points to another window by now, it is left alone.
    if (::FormImportProgress == FFormImportProgress.get())
        ::FormImportProgress = nullptr;
    // Each pointer is null if its window was never made or is already deleted, and deleting null
    // does nothing.
    delete FDLGVerseFormat.data();
    delete FDlgFindInDisplayedText.data();
    delete FFormListMarkupVerses.data();
    delete FFormTOC.data();
}

void TMainForms::CreateActions()
{
    for (const TPanelMenuAction& a : kPanelMenuActions) {
        auto* action = new QAction(QString::fromUtf8(a.Caption), &FOwner);
        action->setObjectName(QLatin1String(a.Name));
        if (*a.Hint) {
            action->setStatusTip(QString::fromUtf8(a.Hint));
            action->setToolTip(action->statusTip());
        }
        // Appended in table order: MainAction relies on row i of the table describing FActions[i].
        FActions << action;
    }
}

QAction* TMainForms::MainAction(TMainAction Action) const
{
    // Searches for the row by its `Action` value, so the result does not depend on the
    // enumeration's numbers. The bound is the list's size, which equals the table's once
    // CreateActions has run.
    for (qsizetype i = 0; i < FActions.size(); ++i)
        if (kPanelMenuActions[i].Action == Action)
            return FActions[i];
    return nullptr;
}

void TMainForms::CreateForms()
{
    // Each window is made only when missing, so a repeated call keeps the existing ones.
    if (!FFormTOC)
        FFormTOC = new TFormTOC(&FOwner, &FOwner, &FOwner);
    if (!FFormListMarkupVerses)
        FFormListMarkupVerses = new TFormListMarkupVerses(&FOwner);
    if (!FDlgFindInDisplayedText)
        FDlgFindInDisplayedText = new TDlgFindInDisplayedText(&FOwner);
    if (!FFormImportProgress) {
        FFormImportProgress = std::make_unique<TFormImportProgress>(&FOwner);
        ::FormImportProgress = FFormImportProgress.get();
    }
}

TFormTOC* TMainForms::FormTOC() const
{
    return FFormTOC;
}

TFormListMarkupVerses* TMainForms::FormListMarkupVerses() const
{
    return FFormListMarkupVerses;
}

TDlgFindInDisplayedText* TMainForms::DlgFindInDisplayedText() const
{
    return FDlgFindInDisplayedText;
}

TDLGVerseFormat* TMainForms::DLGVerseFormat()
{
    if (!FDLGVerseFormat) {
        FDLGVerseFormat = new TDLGVerseFormat(&FOwner);
        // "&Help" shows the dialog's page in the program's help window.
        FDLGVerseFormat->OnHelp = [this](int HelpContext) { FOwner.ShowHelpContext(HelpContext); };
    }
    return FDLGVerseFormat;
}

void TMainForms::InvalidateTOC()
{
    if (FFormTOC)
        FFormTOC->InvalidateTOC();
}

void TMainForms::ShowTOCEntry(TQVDictionaryModule* Book, int Entry)
{
    // Without the window the request is dropped, not kept for later.
    if (FFormTOC)
        FFormTOC->ShowAndSelectEntry(Book, Entry);
}

void TMainForms::ShowMarkupVerses(TQVBibleModule* Bible)
{
    if (FFormListMarkupVerses && Bible)
        FFormListMarkupVerses->InitShow(Bible);
}

void TMainForms::ReloadMarkupVerses()
{
    if (FFormListMarkupVerses && FFormListMarkupVerses->isVisible())
        FFormListMarkupVerses->Reload();
}

#pragma once

// The program's tool windows that the main window hosts for the panels (the library table of
// contents, the verses with user markup, the find dialog, the build progress window, the verse export
// format) and the main window's actions that the panels put into their menus.

#include "render/html/MainServices.h"

#include <QList>
#include <QPointer>

#include <memory>

class QAction;
class TDLGVerseFormat;
class TDlgFindInDisplayedText;
class TFormImportProgress;
class TFormListMarkupVerses;
class TFormTOC;
class TMain;
class TQVBibleModule;
class TQVDictionaryModule;

/// The tool windows of the main window. The table of contents is a child window of the main window
/// (its idle turn looks for it there); the others are the main window's dialogs, and the build
/// progress window a top-level window of its own that the module builders reach through
/// `FormImportProgress`. Owned by the main window, made after the modules are loaded and freed
/// before the modules go. User-interface thread only.
class TMainForms
{
public:
    /// `Owner` outlives this object and answers the windows' calls.
    explicit TMainForms(TMain& Owner);
    ~TMainForms();
    TMainForms(const TMainForms&) = delete;
    TMainForms& operator=(const TMainForms&) = delete;

    /// Makes the windows that every run needs; the verse format dialog, which holds an HTML view,
    /// waits for its first use.
    void CreateForms();

    /// The table of contents rebuilds: at once while it shows, else when next shown.
    void InvalidateTOC();
    /// Shows the table of contents with entry `Entry` of `Book` selected and its tree focused.
    void ShowTOCEntry(TQVDictionaryModule* Book, int Entry);
    /// Opens the list of verses with user markup for `Bible` (nothing for null).
    void ShowMarkupVerses(TQVBibleModule* Bible);
    /// The highlights were saved: the list of marked verses, while it shows, reads them anew.
    void ReloadMarkupVerses();

    /// The window, null before CreateForms.
    TFormTOC* FormTOC() const;
    TFormListMarkupVerses* FormListMarkupVerses() const;
    TDlgFindInDisplayedText* DlgFindInDisplayedText() const;
    TFormImportProgress* FormImportProgress() const { return FFormImportProgress.get(); }
    /// The verse format dialog, made on the first call.
    TDLGVerseFormat* DLGVerseFormat();

    /// The main window's actions in the panels' menus; null for none. The module chooser's are
    /// connected by TMainChooser, the others by the preferences commands, each to its page.
    QAction* MainAction(TMainAction Action) const;
    /// Every action of MainAction, for the owner to connect.
    const QList<QAction*>& PanelMenuActions() const { return FActions; }

private:
    void CreateActions();

    TMain& FOwner;
    // Children of the owner, freed by the destructor before the modules they show go.
    QPointer<TFormTOC> FFormTOC;
    QPointer<TFormListMarkupVerses> FFormListMarkupVerses;
    QPointer<TDlgFindInDisplayedText> FDlgFindInDisplayedText;
    QPointer<TDLGVerseFormat> FDLGVerseFormat;
    /// A top-level window with no parent, so that the windows it disables while shown leave it enabled.
    std::unique_ptr<TFormImportProgress> FFormImportProgress;
    /// In the order of TMainAction.
    QList<QAction*> FActions;
};

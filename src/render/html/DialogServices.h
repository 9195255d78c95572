#pragma once

#include "render/html/MainServiceTypes.h"

#include <QString>

class QObject;
class TQVBibleModule;
class TQVDictionaryModule;
class TSettingsStore;

/// The main window's dialogs and chrome as the panels use them: module information, the main window's
/// actions in panel menus, the status text, printing, the save dialog, the settings store and help.
///
/// The main window implements it and sets `MainDialogs` with its other roles (`SetMainServices`); tests
/// install a fake. Calls come from the user-interface thread.
class TDialogServices
{
public:
    virtual ~TDialogServices() = default;

    /// Opens the module information window of a Bible (ShowBibleAuthorDetail).
    virtual void ShowBibleAuthorDetail(TQVBibleModule* Bible) = 0;
    /// The main window's action (a QAction) to put into a panel's menu; null leaves the item out.
    virtual QObject* MainAction(TMainAction Action) const = 0;
    /// Shows `StatusText` in the main status pane at once; while `DisableAutoHint` is set, hints do
    /// not overwrite it.
    virtual void SetStatusText(const QString& StatusText, bool DisableAutoHint) = 0;
    /// Prints the HTML document through the main window's print dialog and the browser engine's
    /// printing (printing to a PDF file counts as a printer).
    virtual void DoPrint(const QString& HTML) = 0;
    /// Runs the shared save dialog modally.
    virtual TSaveDialogAnswer ExecuteSaveDialog(const TSaveDialogRequest& Request) = 0;
    /// Opens the module information window of a book or commentary (ShowResourceAuthorDetail).
    virtual void ShowResourceAuthorDetail(TQVDictionaryModule* Resource) = 0;
    /// True when no printer is installed or the list cannot be read (NoPrinterInstalled); printing
    /// to a PDF file counts as a printer.
    virtual bool NoPrinterInstalled() const = 0;
    /// The main window's settings store (RzRegIniFilePrefs), where dialogs keep their position and
    /// size; owned by the main window. Null: nothing is kept.
    virtual TSettingsStore* RzRegIniFilePrefs() const = 0;
    /// Opens the help file at topic `HelpContext`, or tells the user that there is no help file.
    virtual void ShowHelpContext(int HelpContext) = 0;
};

/// Set with the main window's other roles; null until the main window exists (and in tests without a fake).
inline TDialogServices* MainDialogs = nullptr;

#pragma once

// Copying the active panel's selection, and copying, exporting and printing chosen verses in the
// user's verse export format: the Edit and File menus' commands, the copy toolbar's buttons and the
// keys that reach them from anywhere in the main window.

#include "modules/common/QVModuleCommonTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QKeyEvent;
class QMenu;
class TDLGExportVerses;
class TMain;

/// The help contexts of the Copy Verses dialog for each caller.
inline constexpr int kCopyVersesHelpContext = 1370;
inline constexpr int kExportVersesHelpContext = 1350;
inline constexpr int kPrintVersesHelpContext = 1410;

/// The copy, append, copy verses, export verses and print verses commands of `TMain`, and the Copy
/// Verses dialog (made on first use, kept for the window's life). Owned by the main window, a child
/// of it; user-interface thread only.
///
/// The window-wide keys (Ctrl+C, Ctrl+Shift+C, F7, Shift+F7) are taken before any widget of the
/// window sees them, so that the window's command answers them wherever the focus is, the HTML views
/// and edits included, and the panels' own actions with the same keys never make them ambiguous.
class TMainCopying : public QObject
{
    Q_OBJECT

public:
    explicit TMainCopying(TMain& Owner);
    ~TMainCopying() override;

    /// Adds the copy commands at the top of `EditMenu` and the export and print commands at the end
    /// of `FileMenu`; installs the update handlers on idle and the window-wide keys.
    void CreateActions(QMenu& FileMenu, QMenu& EditMenu);

    QAction* ActionMainCopy = nullptr;
    QAction* ActionMainAppend = nullptr;
    QAction* ActionCopyVerses = nullptr;
    QAction* ActionExportVerses = nullptr;
    QAction* ActionPrintVerses = nullptr;

    void ActionMainCopyExecute();
    void ActionMainAppendExecute();
    void ActionCopyVersesExecute();
    void ActionExportVersesExecute();
    void ActionPrintVersesExecute();
    /// The update handlers of the copy, append and print commands.
    void UpdateActions();

    /// "Display Verse(s)": the Copy Verses dialog as a plain reference prompt (help, formatting, Bible
    /// list and its label hidden while it runs). The ranges confirmed; empty when cancelled.
    TVerseRangeList PromptDisplayVerses();

    /// The Copy Verses dialog, made on first use.
    TDLGExportVerses& DLGExportVerses();

    /// The window-wide keys: true when `Event` (a shortcut check or a key press for a widget of the
    /// main window) is one of them and its command is enabled; it is then the command's alone. A key
    /// press runs the command.
    bool ApplicationEvents1ShortCut(QKeyEvent& Event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The Copy Verses dialog with `Caption`, `HelpContext` and the go-to-verse text; true when the
    /// user confirmed references.
    bool ExecuteDialog(const QString& Caption, int HelpContext);
    /// The command of `Event`'s key among the window-wide ones, null for another key.
    QAction* WindowKeyAction(const QKeyEvent& Event) const;
    /// Whether `Watched` is a widget of the main window (a floating panel counts; a dialog does not).
    bool InMainWindow(QObject* Watched) const;

    TMain& FOwner;
    QPointer<TDLGExportVerses> FDialog;
};

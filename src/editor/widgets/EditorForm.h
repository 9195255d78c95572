#pragma once

#include "modules/resource/ResourceModuleFormat.h"
#include "render/html/EditorServices.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QString>

#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QStackedWidget;
class QTimer;
class TEditorFindReplace;
class TEditorLinks;
class TEditorReferenceTools;
class TEditorSpelling;
class QTabBar;
class QToolBar;
class TEditorDesignView;
class TEditorPageCopy;
class TFormState;
class TMainServices;
class TQVDictionaryModule;

/// The message of a save refused because the entry is over its limit: `Size` in bytes as stored, or in
/// characters of the source (`Characters`) when the text was not even fetched.
QString EntryTooLargeText(qint64 Size, bool Characters);

/// The entry editor: one window of its own (no parent, its own task-bar entry) in which the user edits
/// one entry of a user book or commentary, in design mode (the entry as a page, formatted with the
/// tool bar) or in code mode (its HTML source). The main window creates it on first use and keeps it
/// until the program ends; the panels reach it through `EditorForm`.
///
/// The entry is read from the module and prepared for editing, the source moves between the modes in
/// `FSource`, and Save stores it back with its references wrapped and has the panels reloaded. A save
/// that fails keeps the window and its text, except while the program ends with nobody to answer: then
/// the close saves without asking and closes whatever the save's result. User-interface thread only.
class TEditorForm : public QMainWindow, public TEditorServices
{
    Q_OBJECT

public:
    /// `Owner` is the main window's services; `MainWindow` the window the editor first centres over.
    TEditorForm(TMainServices& Owner, QWidget* MainWindow);
    ~TEditorForm() override;

    // TEditorServices
    bool Visible() const override { return isVisible(); }
    bool Editing() const override { return IsEditing; }
    bool IsActiveForm() const override { return isActiveWindow(); }
    void StartEditor(TQVDictionaryModule* Module, int Entry) override;
    void InsertResourceLink(const QString& Link) override;
    bool CloseQuery() override;

    /// Stores the text being edited (Save); true when the module took it. A text over the stated limit
    /// of an entry (kResourceEntryTextCap bytes as the module stores it) is refused with a message
    /// (EntryTooLargeText) before anything is written, and stays in the editor.
    bool Save();
    /// Characters of the text being edited beyond which Save refuses it before even fetching it from
    /// the page: twice what an entry may hold, so that markup the stored form drops cannot matter.
    static constexpr qint64 kMaxSourceLengthToSave = 2 * qint64(kResourceEntryTextCap);
    /// Switches to design mode (0) or code mode (1), asking before code mode (SwitchEditMode).
    void SwitchEditMode(int Mode);
    bool CodeMode() const;
    /// The visible editor holds changes not saved yet.
    bool IsModified();
    /// The selected text of the visible editor; empty when the design page does not answer.
    QString SelectedText();

    TEditorDesignView* DesignView() const { return FDesign; }
    TMainServices& Owner() const { return FOwner; }
    TEditorSpelling* Spelling() const { return FSpelling; }
    TEditorFindReplace* FindReplace() const { return FFindReplace; }
    TEditorLinks* Links() const { return FLinks; }
    /// A message box over the editor; the text is shown as plain text. While the program ends with
    /// nobody to answer (`UnattendedEnd`), the text goes to standard error instead.
    void ShowMessage(QMessageBox::Icon Icon, const QString& Text);
    /// Tells the user that a paste of `Length` characters is too long for the design page
    /// (TEditorDesignView::kMaxPasteLength), and that the code view takes it.
    void ReportPasteTooLong(qint64 Length);
    /// Tells the user that the design page did not hand the text over, and that it is kept.
    void ReportLostText();
    QPlainTextEdit* Memo() const { return FMemo; }
    /// The status bar's key-state panes: Caps Lock (hidden where the desktop does not tell it) and
    /// the Insert key's typing mode, "INS" or "OVR".
    QLabel* CapsPane() const { return FCapsPane; }
    QLabel* InsertPane() const { return FInsertPane; }
    /// Typing replaces the character after the caret (the Insert key switches it, in both modes).
    bool Overwrite() const { return FOverwrite; }
    QTabBar* TabSet() const { return TabSet1; }
    TQVDictionaryModule* EditingModule() const { return FEditingModule; }
    /// The design page's document as it was at the last pause in typing (KeepPageCopy), as markup;
    /// empty when none came since the page was loaded.
    const QString& PageCopy() const;
    /// The keeper of that copy.
    TEditorPageCopy* PageCopyKeeper() const { return FPageCopy; }
    int EditingEntry() const { return FEditingEntry; }

    QAction* ActionSave = nullptr;
    QAction* ActionCancel = nullptr;
    QAction* ActionSaveAndClose = nullptr;
    QAction* ActionHelp = nullptr;
    QAction* ActionCopy = nullptr;
    QAction* ActionCut = nullptr;
    QAction* ActionPaste = nullptr;
    QAction* ActionPasteAsPlainText = nullptr;
    QAction* ActionSelectAll = nullptr;
    QAction* ActionUndo = nullptr;
    QAction* ActionRedo = nullptr;
    QAction* ActionDesignMode = nullptr;
    QAction* ActionCodeMode = nullptr;
    QAction* ActionShowElements = nullptr;
    QAction* ActionBold = nullptr;
    QAction* ActionItalic = nullptr;
    QAction* ActionUnderline = nullptr;
    QAction* ActionLeft = nullptr;
    QAction* ActionCenter = nullptr;
    QAction* ActionRight = nullptr;
    QAction* ActionJustify = nullptr;
    QAction* ActionNumbering = nullptr;
    QAction* ActionBulleted = nullptr;
    QAction* ActionIndentDec = nullptr;
    QAction* ActionIndentInc = nullptr;
    QAction* ActionForeColor = nullptr;
    QAction* ActionBackColor = nullptr;
    QAction* ActionHR = nullptr;
    QAction* ActionRemoveFormatting = nullptr;
    QAction* ActionRemoveLink = nullptr;
    QAction* ActionInsertLineBreak = nullptr;
    QAction* ActionInsertNBSpace = nullptr;
    QAction* ActionInsertDiv = nullptr;
    QAction* ActionInsertVerseText = nullptr;
    QAction* ActionCheckSpelling = nullptr;
    QAction* ActionSpellingSetup = nullptr;
    QAction* ActionEditExclusions = nullptr;
    QAction* ActionFind = nullptr;
    QAction* ActionReplace = nullptr;
    QAction* ActionFindAgain = nullptr;
    QAction* ActionInsertVerseRefs = nullptr;
    QAction* ActionInsertEntryLink = nullptr;
    QAction* ActionInsertSoftEntryLink = nullptr;
    QAction* ActionInsertBibleSearchLink = nullptr;
    QAction* ActionInsertBookSearchLink = nullptr;
    QAction* ActionInsertCommentarySearchLink = nullptr;

    /// Live spelling: one interval after the last change of the design page.
    QTimer* TimerEdit = nullptr;

    QToolBar* ToolbarCode = nullptr;
    QToolBar* ToolBarWYSIWYG = nullptr;
    QFontComboBox* RzFontComboBox = nullptr;
    QComboBox* RzComboBoxFontSize = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The window's title while no entry is open, and the caption of its message boxes.
    static inline const QString kCaption = QStringLiteral("Editor");
    /// The tabs of the mode bar under the editor.
    static constexpr int kDesignTab = 0;
    static constexpr int kCodeTab = 1;

    // Creation, in this order.
    void CreateControls();
    void CreateActions();
    void CreateMenus();
    void CreateToolBars();

    /// Shows code mode or design mode with FSource (ShowEditMode).
    void ShowEditMode(bool Code, bool Force);
    bool ConfirmCodeMode();
    /// The text the visible editor holds now: the memo's, or the design document written out; nothing
    /// when the design page did not hand it over.
    std::optional<QString> CurrentSource();
    /// The memo's text with the entry's line ends (CR LF).
    QString MemoText() const;
    /// The length in characters of the text the visible editor holds, as the page or the memo tells
    /// it without handing the text over; nothing when the page does not answer.
    std::optional<qint64> SourceLength();
    void SetModified(bool Modified);
    /// Runs on the close box and Close: false keeps the window open. Asks about unsaved text; while the
    /// program ends with nobody to answer, and when such an end dismissed the question, saves and
    /// closes, keeping the text in a recovery file when the save fails (KeepUnsavedText).
    bool QueryClose();
    /// After a failed save while the program ends with nobody to answer: writes the text the save
    /// fetched, or else the design page's last copy (KeepPageCopy) with the moment the page held it, to
    /// a recovery file (EntryRecovery.h: the recovery folder, else a folder of the session or the
    /// temporary folder, else the text itself on standard error), says on standard error where it went,
    /// and says so when the page may have changed after the copy.
    void KeepUnsavedText();
    /// Asks the design page, without waiting, for a copy of its document (TEditorPageCopy), so that a
    /// page that stops answering leaves the text as it was at the last pause in typing. Run one
    /// interval after the last change.
    void KeepPageCopy();
    void FormClose();
    /// Enables and checks the actions as the visible editor stands (UpdateDesignControls and the
    /// actions' update handlers).
    void UpdateActions();
    void ChooseColor(bool Foreground);
    void LoadCustomColors();
    void SaveCustomColors();
    void ShowContextMenu(const QPoint& GlobalPos);
    /// The Insert key: switches between inserting and overwriting.
    void ToggleOverwrite();
    /// Applies the typing mode to both controls and shows the key states in their panes.
    void UpdateKeyPanes();

    // Spelling and the reference tools, in design mode (TEditorSpelling, TEditorReferenceTools).
    void RestartEditTimer();
    void TimerEditTimer();
    void CheckSpelling();
    void SpellingSetup();
    void EditExclusions();
    void InsertVerseText();

    TMainServices& FOwner;
    QWidget* FMainWindow;
    TQVDictionaryModule* FEditingModule = nullptr;
    int FEditingEntry = 0;
    bool IsEditing = false;
    QString FSource;
    /// The entry as named in a recovery file: the verse ("John 3:16") or the book entry's title.
    QString FEntryName;
    /// The text the last Save fetched from the editor (before its references were wrapped); nothing
    /// when it fetched none.
    std::optional<QString> FSaveText;
    /// The design page's document at the last pause in typing since the page was loaded.
    TEditorPageCopy* FPageCopy = nullptr;
    /// The design page holds FSource as loaded (nothing typed since): Save then stores FSource.
    QString FDesignLoadedSource;
    bool FDesignIsDocument = false;
    bool FPlacedOnce = false;
    bool FClosingAccepted = false;
    std::unique_ptr<TFormState> FFormState;
    TEditorSpelling* FSpelling = nullptr;
    TEditorReferenceTools* FReferenceTools = nullptr;
    TEditorFindReplace* FFindReplace = nullptr;
    TEditorLinks* FLinks = nullptr;

    QStackedWidget* FPages = nullptr;
    TEditorDesignView* FDesign = nullptr;
    QPlainTextEdit* FMemo = nullptr;
    QTabBar* TabSet1 = nullptr;
    QMenu* FContextMenu = nullptr;
    QLabel* FInsertPane = nullptr;
    QLabel* FCapsPane = nullptr;
    bool FOverwrite = false;
    bool FUpdatingControls = false;
};

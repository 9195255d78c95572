/*
 * Builds the editor window's commands and keeps them in step with the editor that is showing.
 * CreateActions fills the QAction members, and CreateMenus and CreateToolBars then place those
 * same objects, so they must run after it: until then the members are null. The handlers that
 * depend on the mode test CodeMode() when they run, and send the command to the design page or the
 * memo, or drop it. UpdateActions carries state the other way, from the page's reported states and
 * the memo's document to the actions and the font boxes. FUpdatingControls is set meanwhile, so
 * that a font shown in its box is not sent back to the page as formatting.
 */
#include "editor/widgets/EditorForm.h"

#include "editor/widgets/EditorDesignView.h"
#include "editor/widgets/EditorFindReplace.h"
#include "editor/widgets/EditorLinks.h"
#include "editor/widgets/EditorSpellingTools.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "render/html/MainServices.h"

#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QToolBar>
#include <QWebEnginePage>

namespace {

// The help context that ActionHelp passes to ShowHelpContext.
constexpr int kHelpEditor = 1480;

/// The design page reports colours as "rgb(r, g, b)" (or "rgba(...)").
QColor CssColor(const QString& text)
{
    // The pattern stops after the third number, so an alpha value is matched by nothing and
    // dropped: "rgba(255, 0, 0, 0.5)" gives 255, 0, 0.
    static const QRegularExpression rgb(QStringLiteral("rgba?\\((\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const QRegularExpressionMatch match = rgb.match(text);
    // Other notations go to QColor's own parser, which knows "#rrggbb" and colour names. Anything
    // else, an empty text included, gives an invalid colour, which ChooseColor replaces with
    // black.
    if (!match.hasMatch())
        return QColor(text);
    return QColor(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

// Decides for UpdateActions whether the paste actions are enabled. HTML counts as well as text,
// since the design page can take either.
bool ClipboardHasText()
{
    // Qt may return null here when the platform offers no clipboard data, hence the test before
    // use.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasText() || data->hasHtml());
}

/// The length of what a paste into the design page inserts: the clipboard's HTML when it has some
/// (the engine takes that), else its text; as plain text (`PlainText`) always the text.
qint64 ClipboardPasteLength(bool PlainText)
{
    // The length is in UTF-16 units and, for HTML, includes the markup: "<b>Hi</b>" counts 9
    // although the same clipboard as plain text counts 2. A null clipboard counts 0, which is
    // never over the paste limit.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return 0;
    if (!PlainText && data->hasHtml())
        return data->html().size();
    return data->text().size();
}

} // namespace

// --- creation

void TEditorForm::CreateActions()
{
    // Creates one action, stores it through the reference in the form's member and connects its
    // handler. The form is the parent and so deletes it. An empty key, a null icon name or an
    // empty handler leaves that part out.
    auto make = [this](QAction*& action, const char* name, const QString& caption, const QKeySequence& key,
                       const char* icon, std::function<void()> handler) {
        action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            action->setShortcut(key);
        if (icon)
            action->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        action->setStatusTip(caption);
        if (handler)
            connect(action, &QAction::triggered, this, std::move(handler));
        // Adding the action to the window itself ties its shortcut to the window, so the key works
        // whichever menu or tool bar holds the action and whether or not that tool bar is shown.
        addAction(action);
    };
    // Wraps a command that has a meaning in design mode only. The mode is tested at each trigger,
    // not when the action is made, so in code mode the command does nothing even if the action is
    // still enabled.
    auto design = [this](std::function<void(TEditorDesignView&)> command) {
        // The command is moved into the inner lambda because that lambda is kept by the connection
        // and runs long after CreateActions has returned.
        return [this, command = std::move(command)] {
            if (!CodeMode())
                command(*FDesign);
        };
    };
    // Wraps a command that both editors know: the memo runs its own function, the design page gets
    // the engine's matching web action. One action, with one shortcut, thus serves both modes.
    auto webAction = [this](QWebEnginePage::WebAction designAction, std::function<void()> codeAction) {
        return [this, designAction, codeAction = std::move(codeAction)] {
            if (CodeMode())
                codeAction();
            else
                FDesign->page()->triggerAction(designAction);
        };
    };

    make(ActionSave, "ActionSave", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S), "document-save",
         [this] { Save(); });
    make(ActionCancel, "ActionCancel", QStringLiteral("Close"), {}, "window-close", [this] { close(); });
    make(ActionSaveAndClose, "ActionSaveAndClose", QStringLiteral("Save And Close"),
         QKeySequence(Qt::ALT | Qt::Key_S), "document-save-all", [this] {
             // The tests run left to right, so Save is called only for an open entry with changes.
             // With nothing to save the window goes straight on to closing; a save that fails
             // returns before close().
             if (IsEditing && IsModified() && !Save())
                 return; // the text stays for another try
             if (!CodeMode())
                 FDesign->WaitForDesignEditor();
             close();
         });
    make(ActionHelp, "ActionHelp", QStringLiteral("Editor Help"), {}, "help-contents",
         [this] { FOwner.ShowHelpContext(kHelpEditor); });
    make(ActionCopy, "ActionCopy", QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), "edit-copy",
         webAction(QWebEnginePage::Copy, [this] { FMemo->copy(); }));
    make(ActionCut, "ActionCut", QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), "edit-cut",
         webAction(QWebEnginePage::Cut, [this] { FMemo->cut(); }));
    // A text too long for the design page is refused before the engine sees it (the page's own
    // check covers the keys and drops that reach the engine directly).
    make(ActionPaste, "ActionPaste", QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), "edit-paste",
         [this] {
             // The length limit concerns the design page only, so the memo pastes without a check.
             // The clipboard is measured as HTML first here, because that is what the engine would
             // insert.
             if (CodeMode()) {
                 FMemo->paste();
             } else if (const qint64 length = ClipboardPasteLength(false);
                        length > TEditorDesignView::kMaxPasteLength) {
                 ReportPasteTooLong(length);
             } else {
                 FDesign->page()->triggerAction(QWebEnginePage::Paste);
                 FDesign->WakePoll();
             }
         });
    make(ActionPasteAsPlainText, "ActionPasteAsPlainText", QStringLiteral("Paste as Plain Text"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), "edit-paste-style", [this] {
             // The memo holds plain text anyway, so its ordinary paste does the same job. For the
             // page the clipboard's text is measured, not its HTML: a clipboard refused by
             // ActionPaste for long markup can still pass here.
             if (CodeMode())
                 FMemo->paste();
             else if (const qint64 length = ClipboardPasteLength(true); length > TEditorDesignView::kMaxPasteLength)
                 ReportPasteTooLong(length);
             else
                 FDesign->InsertPlainText(QGuiApplication::clipboard()->text());
         });
    make(ActionSelectAll, "ActionSelectAll", QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A),
         "edit-select-all", webAction(QWebEnginePage::SelectAll, [this] { FMemo->selectAll(); }));
    make(ActionUndo, "ActionUndo", QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), "edit-undo",
         webAction(QWebEnginePage::Undo, [this] { FMemo->undo(); }));
    make(ActionRedo, "ActionRedo", QStringLiteral("Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y), "edit-redo",
         webAction(QWebEnginePage::Redo, [this] { FMemo->redo(); }));
    make(ActionDesignMode, "ActionDesignMode", QStringLiteral("Design Mode"), {}, "document-edit",
         [this] { SwitchEditMode(kDesignTab); });
    make(ActionCodeMode, "ActionCodeMode", QStringLiteral("Code Edit Mode"), {}, "text-html",
         [this] { SwitchEditMode(kCodeTab); });
    // Qt flips the check of a checkable action on each click, even if the user then declines the
    // change of mode. UpdateActions sets both checks again from CodeMode(), so they show the mode
    // the window is really in.
    ActionDesignMode->setCheckable(true);
    ActionCodeMode->setCheckable(true);
    make(ActionShowElements, "ActionShowElements", QStringLiteral("Show HTML Element Tags"),
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E), "code-context", design([](TEditorDesignView& view) {
             // The wait comes before the state is read, and the new value is the opposite of what
             // the page reports. The action's own check mark is not used, since the click has
             // already flipped it.
             view.WaitForDesignEditor();
             view.ShowTags(!view.States().ShowingTags);
         }));
    ActionShowElements->setCheckable(true);

    // One row for each formatting command that differs from the others only in its names, key and
    // command string. The loop below turns the rows into actions.
    struct TCommand
    {
        // The address of the form's member, not its value: the member is still null while the
        // table is built, and make() fills it through this pointer.
        QAction** Action;
        const char* Name;
        const char* Caption;
        QKeySequence Key;
        const char* Icon;
        const char* Command;
        // True sends the command through the view's Align, false through its Exec.
        bool Alignment;
    };
    // Tab and Shift+Tab are shortcuts here. UpdateActions disables both indent actions outside
    // design mode, and a disabled action does not take its key, so in code mode the memo receives
    // them.
    const TCommand commands[] = {
        {&ActionBold, "ActionBold", "Bold", QKeySequence(Qt::CTRL | Qt::Key_B), "format-text-bold", "bold", false},
        {&ActionItalic, "ActionItalic", "Italic", QKeySequence(Qt::CTRL | Qt::Key_I), "format-text-italic",
         "italic", false},
        {&ActionUnderline, "ActionUnderline", "Underline", QKeySequence(Qt::CTRL | Qt::Key_U),
         "format-text-underline", "underline", false},
        {&ActionLeft, "ActionLeft", "Align Left", {}, "format-justify-left", "justifyLeft", true},
        {&ActionCenter, "ActionCenter", "Align Center", {}, "format-justify-center", "justifyCenter", true},
        {&ActionRight, "ActionRight", "Align Right", {}, "format-justify-right", "justifyRight", true},
        {&ActionJustify, "ActionJustify", "Justify", {}, "format-justify-fill", "justifyFull", true},
        {&ActionNumbering, "ActionNumbering", "Numbered List", {}, "format-list-ordered", "insertOrderedList",
         false},
        {&ActionBulleted, "ActionBulleted", "Bulleted List", {}, "format-list-unordered", "insertUnorderedList",
         false},
        {&ActionIndentDec, "ActionIndentDec", "Decrease Indentation", QKeySequence(Qt::SHIFT | Qt::Key_Tab),
         "format-indent-less", "outdent", false},
        {&ActionIndentInc, "ActionIndentInc", "Increase Indentation", QKeySequence(Qt::Key_Tab),
         "format-indent-more", "indent", false},
        {&ActionHR, "ActionHR", "Horizontal Line", {}, "insert-horizontal-rule", "insertHorizontalRule", false},
        {&ActionRemoveLink, "ActionRemoveLink", "Remove Link", {}, "remove-link", "unlink", false},
    };
    for (const TCommand& c : commands) {
        // The handler needs its own copies of the string and the flag, because the table is local
        // and gone by the time a command is triggered.
        const QString command = QString::fromLatin1(c.Command);
        const bool alignment = c.Alignment;
        make(*c.Action, c.Name, QString::fromLatin1(c.Caption), c.Key, c.Icon,
             design([command, alignment](TEditorDesignView& view) {
                 if (alignment)
                     view.Align(command);
                 else
                     view.Exec(command);
             }));
    }
    // This has to follow the loop, which gives the pointers their values. The list must match the
    // formatting actions for which UpdateActions passes a checked state; that state is ignored for
    // an action that is not checkable.
    for (QAction* action : {ActionBold, ActionItalic, ActionUnderline, ActionLeft, ActionCenter, ActionRight,
                            ActionJustify, ActionNumbering, ActionBulleted})
        action->setCheckable(true);

    // The colour actions are not wrapped in design(): ChooseColor tests the mode itself.
    make(ActionForeColor, "ActionForeColor", QStringLiteral("Text Foreground Color"), {}, "format-text-color",
         [this] { ChooseColor(true); });
    make(ActionBackColor, "ActionBackColor", QStringLiteral("Text Background (Highlight) Color"), {},
         "format-fill-color", [this] { ChooseColor(false); });
    make(ActionRemoveFormatting, "ActionRemoveFormatting", QStringLiteral("Remove Formatting"), {},
         "edit-clear-all", design([](TEditorDesignView& view) {
             view.WaitForDesignEditor();
             view.RemoveFormatting();
         }));
    make(ActionInsertLineBreak, "ActionInsertLineBreak", QStringLiteral("Line Break"),
         QKeySequence(Qt::SHIFT | Qt::Key_Return), "insert-text",
         design([](TEditorDesignView& view) { view.InsertHtml(QStringLiteral("<br>")); }));
    make(ActionInsertNBSpace, "ActionInsertNBSpace", QStringLiteral("Non-Breaking Space"), {}, nullptr,
         design([](TEditorDesignView& view) { view.InsertHtml(QStringLiteral("&nbsp;")); }));
    // The non-breaking space gives the division a line of its own; an empty one would have no
    // height on the page.
    make(ActionInsertDiv, "ActionInsertDiv", QStringLiteral("Division"), {}, "insert-text-frame",
         design([](TEditorDesignView& view) { view.InsertHtml(QStringLiteral("<div>&nbsp;</div>")); }));

    make(ActionInsertVerseText, "ActionInsertVerseText",
         QStringLiteral("Insert Text for Verse Reference(s) at Cursor"), QKeySequence(Qt::CTRL | Qt::Key_T),
         nullptr, [this] { InsertVerseText(); });
    make(ActionCheckSpelling, "ActionCheckSpelling", QStringLiteral("Check Spelling"), QKeySequence(Qt::Key_F7),
         "tools-check-spelling", [this] { CheckSpelling(); });
    make(ActionSpellingSetup, "ActionSpellingSetup", QStringLiteral("Spell Check Options..."), {}, "configure",
         [this] { SpellingSetup(); });
    make(ActionEditExclusions, "ActionEditExclusions", QStringLiteral("Configure verse reference recognition..."),
         {}, nullptr, [this] { EditExclusions(); });

    // Deferred: a key in the design page may come from within the engine's own input handling.
    auto deferred = [this](void (TEditorFindReplace::*command)()) {
        // FFindReplace is read when the queued call runs, not when the action is made, so the
        // object need not exist yet during CreateActions. With the form as the context, Qt
        // discards a call still queued when the form is destroyed.
        return [this, command] {
            QMetaObject::invokeMethod(this, [this, command] { (FFindReplace->*command)(); }, Qt::QueuedConnection);
        };
    };
    make(ActionFind, "ActionFind", QStringLiteral("Find..."), QKeySequence(Qt::CTRL | Qt::Key_F), "edit-find",
         deferred(&TEditorFindReplace::Find));
    make(ActionReplace, "ActionReplace", QStringLiteral("Replace..."), QKeySequence(Qt::CTRL | Qt::Key_H),
         "edit-find-replace", deferred(&TEditorFindReplace::Replace));
    make(ActionFindAgain, "ActionFindAgain", QStringLiteral("Find Again"), QKeySequence(Qt::Key_F3), nullptr,
         deferred(&TEditorFindReplace::FindAgain));
    // The link commands are queued in the same way, so that they too start from the event loop and
    // not from inside the key handling that triggered them.
    auto links = [this](void (TEditorLinks::*command)()) {
        return [this, command] {
            QMetaObject::invokeMethod(this, [this, command] { (FLinks->*command)(); }, Qt::QueuedConnection);
        };
    };
    // InsertSearchLink takes an argument, which a plain member pointer cannot carry, so the kind
    // is captured and travels with the queued call.
    auto searchLink = [this](TEditorLinks::TSearchKind kind) {
        return [this, kind] {
            QMetaObject::invokeMethod(this, [this, kind] { FLinks->InsertSearchLink(kind); }, Qt::QueuedConnection);
        };
    };
    make(ActionInsertVerseRefs, "ActionInsertVerseRefs", QStringLiteral("Link to verse(s)..."), {}, "insert-link",
         links(&TEditorLinks::InsertVerseRefs));
    make(ActionInsertEntryLink, "ActionInsertEntryLink",
         QStringLiteral("Link to an Entry in Book or Commentary Module..."), {}, nullptr,
         links(&TEditorLinks::InsertEntryLink));
    make(ActionInsertSoftEntryLink, "ActionInsertSoftEntryLink", QStringLiteral("Link to Entry in this Module..."),
         {}, nullptr, links(&TEditorLinks::InsertSoftEntryLink));
    make(ActionInsertBibleSearchLink, "ActionInsertBibleSearchLink", QStringLiteral("Link to a Bible Search..."),
         {}, nullptr, searchLink(TEditorLinks::TSearchKind::skBible));
    make(ActionInsertBookSearchLink, "ActionInsertBookSearchLink", QStringLiteral("Link to a Book search..."), {},
         nullptr, searchLink(TEditorLinks::TSearchKind::skBook));
    make(ActionInsertCommentarySearchLink, "ActionInsertCommentarySearchLink",
         QStringLiteral("Link to a Commentary Search..."), {}, nullptr,
         searchLink(TEditorLinks::TSearchKind::skCommentary));
}

// Every menu holds the form's own action objects, not copies, so one change in UpdateActions shows
// in the menu bar, the context menu and the tool bars together.
void TEditorForm::CreateMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addActions({ActionSave, ActionCancel, ActionSaveAndClose});
    file->addSeparator();
    file->addAction(ActionEditExclusions);
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->addActions({ActionCopy, ActionCut, ActionPaste, ActionPasteAsPlainText, ActionSelectAll});
    edit->addSeparator();
    edit->addActions({ActionUndo, ActionRedo});
    edit->addSeparator();
    edit->addActions({ActionDesignMode, ActionCodeMode, ActionShowElements});
    QMenu* search = bar->addMenu(QStringLiteral("Se&arch"));
    search->addActions({ActionFind, ActionReplace, ActionFindAgain});
    QMenu* format = bar->addMenu(QStringLiteral("F&ormat"));
    format->addActions({ActionBold, ActionItalic, ActionUnderline});
    format->addSeparator();
    format->addActions({ActionLeft, ActionCenter, ActionRight, ActionJustify});
    format->addSeparator();
    format->addActions({ActionNumbering, ActionBulleted, ActionIndentDec, ActionIndentInc});
    format->addSeparator();
    format->addActions({ActionBackColor, ActionForeColor});
    format->addSeparator();
    format->addActions({ActionRemoveFormatting, ActionRemoveLink});
    QMenu* insert = bar->addMenu(QStringLiteral("&Insert"));
    insert->addActions({ActionInsertLineBreak, ActionInsertNBSpace, ActionInsertDiv, ActionHR});
    insert->addSeparator();
    insert->addActions({ActionInsertVerseText, ActionInsertVerseRefs});
    insert->addSeparator();
    insert->addActions({ActionInsertEntryLink, ActionInsertSoftEntryLink});
    insert->addSeparator();
    insert->addActions({ActionInsertBibleSearchLink, ActionInsertBookSearchLink, ActionInsertCommentarySearchLink});
    QMenu* spelling = bar->addMenu(QStringLiteral("S&pelling"));
    spelling->addActions({ActionCheckSpelling, ActionSpellingSetup});
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(ActionHelp);

    // Besides being shown as it is, this menu supplies the ordinary commands that ShowContextMenu
    // appends below the spelling commands.
    FContextMenu = new QMenu(this);
    FContextMenu->addActions({ActionUndo, ActionRedo});
    FContextMenu->addSeparator();
    FContextMenu->addActions({ActionCut, ActionCopy, ActionPaste, ActionPasteAsPlainText, ActionSelectAll});
}

void TEditorForm::CreateToolBars()
{
    ToolbarCode = addToolBar(QStringLiteral("Code"));
    // QMainWindow recognises its tool bars by object name when it saves and restores their layout,
    // so a renamed bar would no longer find its stored place.
    ToolbarCode->setObjectName(QStringLiteral("ToolbarCode"));
    ToolbarCode->addActions({ActionSave, ActionCancel});
    ToolbarCode->addSeparator();
    ToolbarCode->addActions({ActionCopy, ActionCut, ActionPaste});
    ToolbarCode->addSeparator();
    ToolbarCode->addActions({ActionUndo, ActionRedo});
    ToolbarCode->addSeparator();
    ToolbarCode->addAction(ActionHelp);

    ToolbarCode->setIconSize(QSize(16, 16));

    ToolBarWYSIWYG = addToolBar(QStringLiteral("Design"));
    ToolBarWYSIWYG->setIconSize(QSize(16, 16));
    ToolBarWYSIWYG->setObjectName(QStringLiteral("ToolBarWYSIWYG"));
    ToolBarWYSIWYG->addActions({ActionSave, ActionCancel});
    ToolBarWYSIWYG->addSeparator();
    ToolBarWYSIWYG->addActions({ActionCopy, ActionCut, ActionPaste});
    ToolBarWYSIWYG->addSeparator();
    ToolBarWYSIWYG->addActions({ActionUndo, ActionRedo});
    ToolBarWYSIWYG->addSeparator();
    RzFontComboBox = new QFontComboBox(ToolBarWYSIWYG);
    RzFontComboBox->setObjectName(QStringLiteral("RzFontComboBox"));
    RzFontComboBox->setFontFilters(QFontComboBox::ScalableFonts);
    RzFontComboBox->setMaximumWidth(170);
    RzComboBoxFontSize = new QComboBox(ToolBarWYSIWYG);
    RzComboBoxFontSize->setObjectName(QStringLiteral("RzComboBoxFontSize"));
    // The seven sizes of HTML's font element. The row for a size is the size less one, which both
    // the handler below and UpdateActions rely on.
    for (int size = 1; size <= 7; ++size)
        RzComboBoxFontSize->addItem(QString::number(size));
    ToolBarWYSIWYG->addWidget(RzFontComboBox);
    ToolBarWYSIWYG->addWidget(RzComboBoxFontSize);
    ToolBarWYSIWYG->addSeparator();
    ToolBarWYSIWYG->addActions({ActionBackColor, ActionForeColor});
    ToolBarWYSIWYG->addSeparator();
    ToolBarWYSIWYG->addActions({ActionBold, ActionItalic, ActionUnderline});
    ToolBarWYSIWYG->addSeparator();
    ToolBarWYSIWYG->addActions({ActionLeft, ActionCenter, ActionRight, ActionJustify});
    ToolBarWYSIWYG->addSeparator();
    ToolBarWYSIWYG->addActions({ActionNumbering, ActionBulleted, ActionIndentDec, ActionIndentInc, ActionHR});
    ToolBarWYSIWYG->addSeparator();
    ToolBarWYSIWYG->addAction(ActionRemoveFormatting);
    ToolBarWYSIWYG->addSeparator();
    ToolBarWYSIWYG->addAction(ActionHelp);

    // currentFontChanged is emitted for changes made by code as well as by the user. Without the
    // flag, showing the font at the caret could be taken for a choice and reformat the text.
    connect(RzFontComboBox, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        if (!FUpdatingControls && !CodeMode())
            FDesign->Exec(QStringLiteral("fontName"), font.family());
    });
    // activated is emitted only when the user picks a row, so no flag is needed here. Row 2 sends
    // "3".
    connect(RzComboBoxFontSize, &QComboBox::activated, this, [this](int index) {
        if (!CodeMode() && index >= 0)
            FDesign->Exec(QStringLiteral("fontSize"), QString::number(index + 1));
    });
}

// --- colours

void TEditorForm::LoadCustomColors()
{
    // Qt keeps the custom colours once for all colour dialogs of the program, not per dialog. This
    // hands the stored ones over, and SaveCustomColors takes the current ones back into
    // Properties.
    LoadDialogCustomColors(Properties.CustomColors);
}

void TEditorForm::SaveCustomColors()
{
    Properties.CustomColors = DialogCustomColorList();
}

// Offers the colour at the caret as the starting point and applies the chosen one as a page
// command, to the text or to its background.
void TEditorForm::ChooseColor(bool Foreground)
{
    if (CodeMode())
        return;
    // States() holds what the page last reported, which may be older than the latest caret move,
    // so it is refreshed before the colour is read.
    FDesign->RefreshStatesNow();
    const QColor current = CssColor(Foreground ? FDesign->States().ForeColor : FDesign->States().BackColor);
    // With no readable current colour the dialog starts at black. Qt's own dialog is asked for
    // instead of the desktop's; it is the one that shows the custom colours kept by QColorDialog.
    const QColor chosen = QColorDialog::getColor(current.isValid() ? current : QColor(Qt::black), this, QString(),
                                                 QColorDialog::DontUseNativeDialog);
    // Cancelling the dialog returns an invalid colour, and the text is left as it is.
    if (!chosen.isValid())
        return;
    // name() writes the colour as "#rrggbb", so red is sent as "#ff0000".
    FDesign->Exec(Foreground ? QStringLiteral("foreColor") : QStringLiteral("hiliteColor"), chosen.name());
}

// --- states

void TEditorForm::ShowContextMenu(const QPoint& GlobalPos)
{
    // The states are brought up to date first, because the menu shows the actions as they stand
    // when it opens.
    UpdateActions();
    // Spelling marks belong to the design page, so without an entry or in code mode there is
    // nothing to look up and the plain menu opens at once.
    if (CodeMode() || !IsEditing) {
        FContextMenu->popup(GlobalPos);
        return;
    }
    // On a word marked misspelt the spelling commands come first.
    const QPointer<TEditorForm> self(this);
    // The mark arrives through a callback, so the form may have been closed, destroyed or switched
    // to code mode before it runs. The guarded pointer and the tests inside cover these cases, and
    // the position is copied so that the menu still opens where the user clicked.
    FSpelling->MarkAt(FDesign->mapFromGlobal(GlobalPos), [self, GlobalPos](std::optional<TSpellMark> mark) {
        if (!self || !self->isVisible())
            return;
        if (!mark || self->CodeMode()) {
            self->FContextMenu->popup(GlobalPos);
            return;
        }
        // A new menu is built each time, since its first commands depend on the word that was
        // clicked.
        auto* menu = new QMenu(self);
        menu->setObjectName(QStringLiteral("SpellingPopupMenu"));
        // Gone once the chosen command has run (deferred deletes wait for this event loop level).
        connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
        self->FSpelling->AddMarkCommands(*menu, *mark);
        menu->addSeparator();
        // addActions does not take ownership, so deleting this menu leaves the shared actions and
        // separators intact for the next one.
        menu->addActions(self->FContextMenu->actions());
        menu->popup(GlobalPos);
    });
}

// Sets every action from one reading of the mode, the open entry and the visible editor's state.
// The design view, the memo, the actions and both font boxes must exist by then; FFindReplace may
// still be null and is tested.
void TEditorForm::UpdateActions()
{
    const bool code = CodeMode();
    const bool editing = IsEditing;
    const bool design = editing && !code;
    // These are the states the page reported last; nothing here waits for the page. In code mode
    // the memo's document and selection are used instead for saving, copying, cutting and undoing.
    const TDesignStates& s = FDesign->States();
    // setChecked does not emit triggered, the signal the handlers are connected to, so showing a
    // state never runs its command.
    auto set = [](QAction* action, bool enabled, bool checked = false) {
        action->setEnabled(enabled);
        if (action->isCheckable())
            action->setChecked(checked);
    };
    const bool memoSelection = FMemo->textCursor().hasSelection();
    set(ActionSave, editing && (code ? FMemo->document()->isModified() : s.Modified));
    set(ActionCancel, true);
    set(ActionSaveAndClose, true);
    set(ActionHelp, true);
    set(ActionCopy, editing && (code ? memoSelection : s.SelectionExists));
    set(ActionCut, editing && (code ? memoSelection : s.SelectionExists));
    set(ActionPaste, editing && ClipboardHasText());
    set(ActionPasteAsPlainText, design && ClipboardHasText());
    set(ActionSelectAll, editing);
    set(ActionUndo, editing && (code ? FMemo->document()->isUndoAvailable() : s.CanUndo));
    set(ActionRedo, editing && (code ? FMemo->document()->isRedoAvailable() : s.CanRedo));
    set(ActionDesignMode, editing, !code);
    set(ActionCodeMode, editing, code);
    set(ActionShowElements, design, s.ShowingTags);
    set(ActionBold, design, s.Bold);
    set(ActionItalic, design, s.Italic);
    set(ActionUnderline, design, s.Underline);
    set(ActionLeft, design, s.Left);
    set(ActionCenter, design, s.Center);
    set(ActionRight, design, s.Right);
    set(ActionJustify, design, s.Justify);
    set(ActionNumbering, design, s.Numbering);
    set(ActionBulleted, design, s.Bulleted);
    // Design-only actions with no check state. Disabling them also releases their keys, such as
    // Tab and Shift+Return, to the memo in code mode.
    for (QAction* action : {ActionIndentDec, ActionIndentInc, ActionForeColor, ActionBackColor, ActionHR,
                            ActionRemoveFormatting, ActionInsertLineBreak, ActionInsertNBSpace, ActionInsertDiv,
                            ActionInsertVerseText, ActionCheckSpelling, ActionSpellingSetup})
        set(action, design);
    set(ActionRemoveLink, design && s.LinkAtCursor);
    set(ActionEditExclusions, true);
    set(ActionFind, editing);
    set(ActionReplace, editing);
    set(ActionFindAgain, editing && FFindReplace && !FFindReplace->TextToFind().isEmpty());
    // These link actions stay enabled in both modes and with no entry open. The book and
    // commentary searches below also need at least one module of their kind.
    for (QAction* action : {ActionInsertEntryLink, ActionInsertSoftEntryLink, ActionInsertBibleSearchLink,
                            ActionInsertVerseRefs})
        set(action, true);
    set(ActionInsertBookSearchLink, !FOwner.Dictionaries().empty());
    set(ActionInsertCommentarySearchLink, !FOwner.Commentaries().empty());
    // The caption names the module being edited, so it is set anew each time and falls back to the
    // general wording when there is none.
    ActionInsertSoftEntryLink->setText(
        FEditingModule ? QStringLiteral("Link to Entry in this Module (%1)...").arg(FEditingModule->ShortTitle())
                       : QStringLiteral("Link to Entry in this Module..."));
    RzFontComboBox->setEnabled(design);
    RzComboBoxFontSize->setEnabled(design);
    // The boxes follow the caret only in design mode; in code mode they are disabled and keep
    // their last values.
    if (design) {
        // The former value is kept and put back at the end, so a nested call does not clear the
        // flag for an outer one still running.
        const bool updating = std::exchange(FUpdatingControls, true);
        {
            const QSignalBlocker fontBlocker(RzFontComboBox);
            const QSignalBlocker sizeBlocker(RzComboBoxFontSize);
            // While the box has the focus the user may be typing a font name, which must not be
            // overwritten. Of a font list only the first family is shown: "Georgia, serif" selects
            // Georgia.
            if (!s.FontName.isEmpty() && !RzFontComboBox->hasFocus())
                RzFontComboBox->setCurrentFont(QFont(s.FontName.section(QLatin1Char(','), 0, 0).trimmed()));
            // Size 3 gives row 2, which reads "3", and 131 gives the same row because of the
            // remainder. Size 0 gives -1 and size 8 gives 7, past the last row; in both cases the
            // box is left blank.
            const int index = (s.FontSize % 128) - 1;
            RzComboBoxFontSize->setCurrentIndex(index >= 0 && index < RzComboBoxFontSize->count() ? index : -1);
        }
        FUpdatingControls = updating;
    }
}

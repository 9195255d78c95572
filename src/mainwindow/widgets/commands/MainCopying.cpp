/*
 * Carries out the copy, append, export and print commands, on the focused panel's selection or on
 * verses chosen in a dialog. A selection command looks at the active frame's class and runs that
 * panel's own action; the verse commands share one dialog, then send its ranges and Bible to the
 * clipboard, a file or the printer. An application-wide event filter turns the window's keys into
 * the same commands before a widget gets them. CreateActions must run first, since the update
 * handler uses the actions without a null check.
 */
#include "mainwindow/widgets/commands/MainCopying.h"

#include "mainwindow/state/HelpTopics.h"
#include "mainwindow/widgets/commands/MainForms.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/common/FileWriting.h"
#include "modules/settings/QVProperties.h"
#include "panels/models/VerseListExport.h"
#include "panels/widgets/BibleContextMenu.h"
#include "panels/widgets/CommentMenus.h"
#include "panels/widgets/DictMenus.h"
#include "platform/Exception.h"
#include "platform/IdleDispatcher.h"
#include "render/html/VerseFormat.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/VerseClipboard.h"
#include "render/widgets/ViewStylesUI.h"
#include "tools/widgets/DLGExportVerses.h"
#include "tools/widgets/SearchResultsTreeFrame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <initializer_list>

namespace {

/// Clears the owner's status text when the scope ends, also when it ends by an exception.
struct TStatusTextScope
{
    // An empty `Text` shows nothing yet, but the status is still cleared at the end; a command can
    // so open its dialog first and set its text later.
    TStatusTextScope(TMain& Owner, const QString& Text) : FOwner(Owner)
    {
        if (!Text.isEmpty())
            FOwner.SetStatusText(Text, true);
    }
    ~TStatusTextScope() { FOwner.SetStatusText(QString(), false); }
    TStatusTextScope(const TStatusTextScope&) = delete;
    TStatusTextScope& operator=(const TStatusTextScope&) = delete;
    TMain& FOwner;
};

/// Runs a panel's copy command as its action would run it, its update first: `CanRun` is what the
/// panel's update handler enables it for (its frame has something to copy), which its next idle turn
/// may not have set yet.
void Execute(QAction* Action, bool CanRun)
{
    if (!Action)
        return;
    // Enabling comes first because QAction ignores a trigger while disabled, and the copy would be
    // lost.
    Action->setEnabled(CanRun);
    if (CanRun)
        Action->trigger();
}

/// The key of `Event` as a key sequence, the keypad flag left out.
QKeySequence KeyOf(const QKeyEvent& Event)
{
    // Ctrl with a keypad key carries both the control and the keypad flag; with the second masked
    // out it equals a shortcut made of Ctrl and that key.
    const QKeyCombination key = Event.keyCombination();
    return QKeySequence(QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key()));
}

} // namespace

TMainCopying::TMainCopying(TMain& Owner) : QObject(&Owner), FOwner(Owner) {}

TMainCopying::~TMainCopying()
{
    qApp->removeEventFilter(this);
}

void TMainCopying::CreateActions(QMenu& FileMenu, QMenu& EditMenu)
{
    // The actions are children of the window, but this object is the context of each connection,
    // so Qt drops the connections when it is destroyed. `Field` refers to the member itself, which
    // is how the public pointers get filled.
    const auto make = [this](QAction*& Field, const char* Name, const QString& Caption, const char* Icon,
                             const QKeySequence& Key, void (TMainCopying::*Handler)()) {
        Field = new QAction(QIcon::fromTheme(QLatin1String(Icon)), Caption, &FOwner);
        Field->setObjectName(QLatin1String(Name));
        Field->setShortcut(Key);
        connect(Field, &QAction::triggered, this, [this, Handler] { (this->*Handler)(); });
    };
    make(ActionMainCopy, "ActionMainCopy", QStringLiteral("Copy Selected Text"), "edit-copy",
         QKeySequence(Qt::CTRL | Qt::Key_C), &TMainCopying::ActionMainCopyExecute);
    make(ActionMainAppend, "ActionMainAppend", QStringLiteral("Append Selected Text"), "edit-paste",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TMainCopying::ActionMainAppendExecute);
    make(ActionCopyVerses, "ActionCopyVerses", QStringLiteral("Copy Verse(s)..."), "view-list-text",
         QKeySequence(Qt::Key_F5), &TMainCopying::ActionCopyVersesExecute);
    make(ActionExportVerses, "ActionExportVerses", QStringLiteral("Export Verses to File..."),
         "document-export", QKeySequence(), &TMainCopying::ActionExportVersesExecute);
    make(ActionPrintVerses, "ActionPrintVerses", QStringLiteral("Print Verse(s)..."), "document-print",
         QKeySequence(), &TMainCopying::ActionPrintVersesExecute);
    // The panels answer the copy keys with actions of their own while the focus is inside them; the
    // window's keys come through ApplicationEvents1ShortCut, so these two show their keys in the
    // menu without competing with the panels' actions.
    for (QAction* action : {ActionMainCopy, ActionMainAppend})
        action->setShortcutContext(Qt::WidgetShortcut);
    FOwner.addAction(ActionCopyVerses);

    // Taken before the insertion, as the item to insert in front of. In an empty menu it is null:
    // Qt then appends the three actions, and no separator is needed.
    QAction* first = EditMenu.actions().isEmpty() ? nullptr : EditMenu.actions().front();
    EditMenu.insertActions(first, {ActionMainCopy, ActionMainAppend, ActionCopyVerses});
    if (first)
        EditMenu.insertSeparator(first);
    // After the verse-list items; the exit commands follow at the end of the menu.
    FileMenu.addSeparator();
    FileMenu.addAction(ActionExportVerses);
    FileMenu.addAction(ActionPrintVerses);

    // Both hooks come last because they lead to UpdateActions, which dereferences the actions made
    // above.
    TIdleDispatcher::Instance().Add(this, [this](bool&) { UpdateActions(); });
    qApp->installEventFilter(this);
}

void TMainCopying::UpdateActions()
{
    // Selected text in a line edit enables copy even when the panel has nothing to copy. Append
    // has no such case, as its handler works on panel frames alone.
    bool editSelection = false;
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()); edit && InMainWindow(edit))
        editSelection = edit->hasSelectedText();
    ActionMainCopy->setEnabled(FOwner.FocusedPanelCanCopy(false) || editSelection);
    ActionMainAppend->setEnabled(FOwner.FocusedPanelCanCopy(true));
    ActionPrintVerses->setEnabled(!FOwner.NoPrinterInstalled());
}

void TMainCopying::ActionMainCopyExecute()
{
    // A focused line edit wins over the active panel; the return keeps the panel's copy from
    // replacing the edit's text on the clipboard.
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()); edit && InMainWindow(edit)) {
        edit->copy();
        return;
    }
    QWidget* frame = FOwner.ActivePanelFrame();
    const bool can = FOwner.FocusedPanelCanCopy(false);
    if (auto* bible = qobject_cast<TFrameBibleView*>(frame))
        Execute(bible->ContextMenu().ActionCopySelection, can);
    else if (auto* view = qobject_cast<TFrameResourceView*>(frame))
        view->CopyToClipboard();
    else if (auto* tree = qobject_cast<TFrameSearchResultsTree*>(frame))
        Execute(tree->ActionCopySelected, can);
    else if (auto* commentary = qobject_cast<TFrameCommentView*>(frame))
        Execute(commentary->Menus->ActionCopySelected, can);
    else if (auto* list = qobject_cast<TFrameVerseListView*>(frame))
        Execute(list->ActionCopySelection, can);
    else if (auto* book = qobject_cast<TFrameDictView*>(frame))
        Execute(book->Menus->ActionCopySelected, can);
}

void TMainCopying::ActionMainAppendExecute()
{
    QWidget* frame = FOwner.ActivePanelFrame();
    // No active frame ends quietly, while a frame that no branch below takes, such as the search
    // results tree, gets the beep.
    if (!frame)
        return;
    const bool can = FOwner.FocusedPanelCanCopy(true);
    // The commentary panel appends as the other text panels do: its selection is enabled for it.
    if (auto* bible = qobject_cast<TFrameBibleView*>(frame))
        Execute(bible->ContextMenu().ActionAppendSelection, can);
    else if (auto* list = qobject_cast<TFrameVerseListView*>(frame))
        Execute(list->ActionAppendSelection, can);
    else if (auto* book = qobject_cast<TFrameDictView*>(frame))
        Execute(book->Menus->ActionAppendSelection, can);
    else if (auto* commentary = qobject_cast<TFrameCommentView*>(frame))
        Execute(commentary->Menus->ActionAppendSelection, can);
    else
        QApplication::beep();
}

TDLGExportVerses& TMainCopying::DLGExportVerses()
{
    // FDialog turns null if Qt deletes the dialog with its parent or otherwise, so a stale pointer
    // is never returned.
    if (!FDialog) {
        FDialog = new TDLGExportVerses(&FOwner);
        FDialog->VerseFormatDialog = [this] { return FOwner.Forms().DLGVerseFormat(); };
    }
    return *FDialog;
}

bool TMainCopying::ExecuteDialog(const QString& Caption, int HelpContext)
{
    TDLGExportVerses& dialog = DLGExportVerses();
    const QString text = FOwner.EditQuickJump ? FOwner.EditQuickJump->text() : QString();
    dialog.Execute(Caption, HelpContext, text);
    // Both halves are needed: the callers dereference ChosenBible without another check, so
    // references without a Bible end the command as an empty list does.
    return !dialog.RefList.empty() && dialog.ChosenBible();
}

void TMainCopying::ActionCopyVersesExecute()
{
    // Stands before the dialog so that each way out, a cancelled dialog included, clears the
    // status text.
    const TStatusTextScope status(FOwner, QString());
    if (!ExecuteDialog(QStringLiteral("Copy Verse(s)"), kCopyVersesHelpContext))
        return;
    FOwner.SetStatusText(QStringLiteral("Copying verses..."), true);
    CopyVerseRangesToClipboard(FDialog->RefList, *FDialog->ChosenBible());
}

void TMainCopying::ActionExportVersesExecute()
{
    const TStatusTextScope status(FOwner, QString());
    if (!ExecuteDialog(QStringLiteral("Export Verse(s) to File"), kExportVersesHelpContext))
        return;
    // The ranges are this command's own copy, but `bible` is a reference and has to stay valid
    // across the save dialog and the writing.
    const TVerseRangeList ranges = FDialog->RefList;
    const TQVBibleModule& bible = *FDialog->ChosenBible();
    const TSaveDialogAnswer answer = FOwner.ExecuteSaveDialog(VerseExportSaveDialogRequest());
    if (!answer.Accepted)
        return;
    FOwner.SetStatusText(QStringLiteral("Exporting verses..."), true);
    // The chosen filter decides between HTML and plain text, not the extension of the file name.
    // Formatter and byte conversion get the same flag, so that they agree on the kind of text.
    const bool html = answer.FilterIndex == kVerseListExportHtmlFilter;
    try {
        const QString text = FormatVerseRanges(ranges, bible, Properties.ExportFormatProperties, html, false);
        WriteFileInOneStep(answer.FileName, VerseExportBytes(text, html));
    } catch (const Exception& e) {
        QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), e.Message(),
                        QMessageBox::Ok, &FOwner);
        // Keeps angle brackets or ampersands in the message, for instance from a file name, from
        // being read as markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

void TMainCopying::ActionPrintVersesExecute()
{
    const TStatusTextScope status(FOwner, QString());
    if (!ExecuteDialog(QStringLiteral("Print Verse(s)"), kPrintVersesHelpContext))
        return;
    FOwner.SetStatusText(QStringLiteral("Preparing Print Job..."), true);
    const TPropertiesBibleView& view = Properties.BibleViewProperties;
    // Links print blue ($FF0000 is blue in the stored blue-green-red form).
    const QString styles = BuildViewStyleSheet(view.BackgroundColor, view.TextColor, 0xFF0000, view.MainSize,
                                               view.MainFont, true);
    // The style sheet goes in front of the verses, so that both reach DoPrint as one HTML text.
    FOwner.DoPrint(styles + FormatVerseRanges(FDialog->RefList, *FDialog->ChosenBible(),
                                              Properties.ExportFormatProperties, true, false));
}

TVerseRangeList TMainCopying::PromptDisplayVerses()
{
    TDLGExportVerses& dialog = DLGExportVerses();
    // Copying, exporting and printing use this same dialog, so whatever is hidden here must come
    // back for them.
    QWidget* const hidden[] = {dialog.HelpBtn, dialog.ButtonFormat, dialog.ComboBoxVersion,
                               dialog.LabelBibleText};
    // Shown again however the dialog ends.
    struct TShowAgain
    {
        // The size is part of the type: a fifth widget in `hidden` needs this number changed too,
        // or the code does not compile.
        QWidget* const (&Widgets)[4];
        ~TShowAgain()
        {
            for (QWidget* widget : Widgets)
                widget->setVisible(true);
        }
    } showAgain{hidden};
    for (QWidget* widget : hidden)
        widget->setVisible(false);
    const QString text = FOwner.EditQuickJump ? FOwner.EditQuickJump->text() : QString();
    dialog.Execute(QStringLiteral("Display Verse(s)"), kHelpContextDisplayVerses, text);
    // ChosenBible is not tested here, unlike in ExecuteDialog, because the Bible list was hidden
    // and the caller gets ranges alone.
    return dialog.RefList;
}

QAction* TMainCopying::WindowKeyAction(const QKeyEvent& Event) const
{
    const QKeySequence key = KeyOf(Event);
    // Compares with the shortcuts the actions hold now, so a reassigned key is followed. The first
    // match wins when two actions share a key.
    for (QAction* action :
         {ActionMainCopy, ActionMainAppend, FOwner.CopyAllVerses1, FOwner.CopyAllReferences1})
        if (action && action->shortcut() == key)
            return action;
    return nullptr;
}

bool TMainCopying::InMainWindow(QObject* Watched) const
{
    auto* widget = qobject_cast<QWidget*>(Watched);
    // Up to the first window: the main window itself, or a floating panel that belongs to it.
    while (widget && !widget->isWindow())
        widget = widget->parentWidget();
    if (widget == &FOwner)
        return true;
    // A floating dock is a window of its own and stops the walk, but its parent still lies in the
    // main window. A dialog stops the walk too and is no dock, so Ctrl+C in its edits stays with
    // the dialog.
    auto* dock = qobject_cast<QDockWidget*>(widget);
    return dock && dock->parentWidget() && dock->parentWidget()->window() == &FOwner;
}

bool TMainCopying::ApplicationEvents1ShortCut(QKeyEvent& Event)
{
    QAction* action = WindowKeyAction(Event);
    if (!action)
        return false;
    // The selection may have changed since the last idle turn. The other two commands are judged
    // by the state their actions already have.
    if (action == ActionMainCopy || action == ActionMainAppend)
        UpdateActions();
    if (!action->isEnabled())
        return false;
    if (Event.type() == QEvent::ShortcutOverride) {
        // Claimed for the key press that follows, so that no other shortcut and no engine copy runs.
        Event.accept();
        return true;
    }
    // For Ctrl+C, the ShortcutOverride is claimed above without copying and the KeyPress after it
    // copies here, so one press runs the command once.
    if (Event.type() == QEvent::KeyPress)
        action->trigger();
    return true;
}

bool TMainCopying::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees events of the whole application, so the cheap type test comes first; it also
    // makes the cast to QKeyEvent valid. Qt delivers a key to the native window object before the
    // widget, and the widget test passes over that first delivery.
    const QEvent::Type type = event->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && watched->isWidgetType() &&
        InMainWindow(watched) && ApplicationEvents1ShortCut(*static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

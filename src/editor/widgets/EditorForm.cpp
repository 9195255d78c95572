#include "editor/widgets/EditorForm.h"

#include "editor/html/EditorSerializer.h"
#include "editor/html/InsertVerseText.h"
#include "editor/html/LiveSpellMarks.h"
#include "editor/import/EntryTextConversions.h"
#include "editor/widgets/EditorDesignView.h"
#include "editor/widgets/EditorFindReplace.h"
#include "editor/widgets/EditorLinks.h"
#include "editor/widgets/EditorReferenceTools.h"
#include "editor/widgets/EditorSpellingTools.h"
#include "editor/widgets/HtmlHighlighter.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/resource/ResourceModuleWriter.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/widgets/FormState.h"
#include "platform/Exception.h"
#include "platform/StartupFolders.h"
#include "platform/widgets/ForceFormOnDesktop.h"
#include "platform/widgets/KeyboardLocks.h"
#include "platform/widgets/WaitCursor.h"
#include "render/html/MainServices.h"
#include "render/links/LinkConversion.h"
#include "render/widgets/DlgWarnInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEnginePage>

namespace {

const QString kCaption = QStringLiteral("Editor");
constexpr int kHelpEditor = 1480;
constexpr int kHelpCodeWarning = 1705;
constexpr int kDesignTab = 0;
constexpr int kCodeTab = 1;

/// The design page reports colours as "rgb(r, g, b)" (or "rgba(...)").
QColor CssColor(const QString& text)
{
    static const QRegularExpression rgb(QStringLiteral("rgba?\\((\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const QRegularExpressionMatch match = rgb.match(text);
    if (!match.hasMatch())
        return QColor(text);
    return QColor(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

bool ClipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasText() || data->hasHtml());
}

} // namespace

TEditorForm::TEditorForm(TMainServices& Owner, QWidget* MainWindow)
    : QMainWindow(nullptr), FOwner(Owner), FMainWindow(MainWindow)
{
    setObjectName(QStringLiteral("EditorForm"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (MainWindow)
        setWindowIcon(MainWindow->windowIcon());
    resize(1000, 640);
    CreateControls();
    CreateActions();
    CreateMenus();
    CreateToolBars();
    FSpelling = new TEditorSpelling(*this);
    FReferenceTools = new TEditorReferenceTools(*this);
    FFindReplace = new TEditorFindReplace(*this);
    FLinks = new TEditorLinks(*this);
    connect(FFindReplace, &TEditorFindReplace::Done, this, &TEditorForm::UpdateActions);
    FFormState = std::make_unique<TFormState>(*this, QStringLiteral("EditorForm"), true);
    TimerEdit = new QTimer(this);
    TimerEdit->setObjectName(QStringLiteral("TimerEdit"));
    TimerEdit->setSingleShot(true);
    TimerEdit->setInterval(1000);
    connect(TimerEdit, &QTimer::timeout, this, &TEditorForm::TimerEditTimer);
    connect(FDesign, &TEditorDesignView::Changed, this, &TEditorForm::RestartEditTimer);
    ToolbarCode->hide();
    UpdateActions();
    EditorForm = this;
}

TEditorForm::~TEditorForm()
{
    if (EditorForm == this)
        EditorForm = nullptr;
}

// --- creation

void TEditorForm::CreateControls()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FPages = new QStackedWidget(central);
    FDesign = new TEditorDesignView(FPages);
    FDesign->setObjectName(QStringLiteral("ProfDHTMLEdit"));
    FMemo = new QPlainTextEdit(FPages);
    FMemo->setObjectName(QStringLiteral("Memo"));
    FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    FMemo->setFont(fixed);
    FMemo->setTabStopDistance(2 * QFontMetricsF(fixed).horizontalAdvance(QLatin1Char(' ')));
    new THtmlHighlighter(FMemo->document());
    FPages->addWidget(FDesign);
    FPages->addWidget(FMemo);
    TabSet1 = new QTabBar(central);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->setShape(QTabBar::RoundedSouth);
    TabSet1->addTab(QStringLiteral("Design"));
    TabSet1->addTab(QStringLiteral("Code"));
    TabSet1->setTabToolTip(kDesignTab, QStringLiteral("Design Mode"));
    TabSet1->setTabToolTip(kCodeTab, QStringLiteral("Code Edit Mode (advanced users)"));
    TabSet1->setDrawBase(false);
    layout->addWidget(FPages, 1);
    layout->addWidget(TabSet1, 0, Qt::AlignLeft);
    setCentralWidget(central);
    statusBar()->setSizeGripEnabled(true);
    FCapsPane = new QLabel(QStringLiteral("CAPS"), this);
    FCapsPane->setObjectName(QStringLiteral("CapsPane"));
    FInsertPane = new QLabel(QStringLiteral("INS"), this);
    FInsertPane->setObjectName(QStringLiteral("InsertPane"));
    for (QLabel* pane : {FCapsPane, FInsertPane}) {
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("CAPS")) + 12);
        statusBar()->addPermanentWidget(pane);
    }
    FMemo->installEventFilter(this);

    connect(TabSet1, &QTabBar::currentChanged, this, [this](int index) {
        if (!FUpdatingControls)
            SwitchEditMode(index);
    });
    connect(FDesign, &TEditorDesignView::StatesChanged, this, &TEditorForm::UpdateActions);
    connect(FMemo, &QPlainTextEdit::selectionChanged, this, &TEditorForm::UpdateActions);
    connect(FMemo, &QPlainTextEdit::undoAvailable, this, &TEditorForm::UpdateActions);
    connect(FMemo, &QPlainTextEdit::redoAvailable, this, &TEditorForm::UpdateActions);
    connect(FMemo, &QPlainTextEdit::modificationChanged, this, &TEditorForm::UpdateActions);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TEditorForm::UpdateActions);
    connect(FDesign, &TBrowserView::ContextMenuRequested, this,
            [this](const QPoint& globalPos, bool) { ShowContextMenu(globalPos); });

    // Keys in the design page: Tab and Shift+Tab indent; the editor's own shortcuts reach the
    // window rather than the engine's editing (which would take Ctrl+B, Ctrl+S, ...).
    FDesign->SetKeyRouter([this](const QKeyEvent& event) {
        const Qt::KeyboardModifiers modifiers =
            event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
        if ((event.key() == Qt::Key_Tab && modifiers == Qt::NoModifier) || event.key() == Qt::Key_Backtab ||
            (event.key() == Qt::Key_Insert && modifiers == Qt::NoModifier))
            return TBrowserKeyRoute::Owner;
        const QKeySequence sequence(event.keyCombination());
        for (QAction* action : {ActionSave, ActionSaveAndClose, ActionPasteAsPlainText, ActionShowElements,
                                ActionBold, ActionItalic, ActionUnderline, ActionInsertVerseText,
                                ActionCheckSpelling, ActionFind, ActionReplace, ActionFindAgain})
            if (action && !action->shortcut().isEmpty() && action->shortcut() == sequence)
                return TBrowserKeyRoute::Window;
        return TBrowserKeyRoute::Engine;
    });
    connect(FDesign, &TBrowserView::KeyPressed, this, [this](const QKeyEvent& event) {
        if (event.key() == Qt::Key_Insert) {
            ToggleOverwrite();
            return;
        }
        QAction* action = event.key() == Qt::Key_Backtab ? ActionIndentDec : ActionIndentInc;
        UpdateActions();
        if (action->isEnabled())
            action->trigger();
    });
}

void TEditorForm::CreateActions()
{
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
        addAction(action);
    };
    auto design = [this](std::function<void(TEditorDesignView&)> command) {
        return [this, command = std::move(command)] {
            if (!CodeMode())
                command(*FDesign);
        };
    };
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
    make(ActionPaste, "ActionPaste", QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), "edit-paste",
         webAction(QWebEnginePage::Paste, [this] { FMemo->paste(); }));
    make(ActionPasteAsPlainText, "ActionPasteAsPlainText", QStringLiteral("Paste as Plain Text"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), "edit-paste-style", [this] {
             if (CodeMode())
                 FMemo->paste();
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
    ActionDesignMode->setCheckable(true);
    ActionCodeMode->setCheckable(true);
    make(ActionShowElements, "ActionShowElements", QStringLiteral("Show HTML Element Tags"),
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E), "code-context", design([](TEditorDesignView& view) {
             view.WaitForDesignEditor();
             view.ShowTags(!view.States().ShowingTags);
         }));
    ActionShowElements->setCheckable(true);

    struct TCommand
    {
        QAction** Action;
        const char* Name;
        const char* Caption;
        QKeySequence Key;
        const char* Icon;
        const char* Command;
        bool Alignment;
    };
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
    for (QAction* action : {ActionBold, ActionItalic, ActionUnderline, ActionLeft, ActionCenter, ActionRight,
                            ActionJustify, ActionNumbering, ActionBulleted})
        action->setCheckable(true);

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
    auto links = [this](void (TEditorLinks::*command)()) {
        return [this, command] {
            QMetaObject::invokeMethod(this, [this, command] { (FLinks->*command)(); }, Qt::QueuedConnection);
        };
    };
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

    FContextMenu = new QMenu(this);
    FContextMenu->addActions({ActionUndo, ActionRedo});
    FContextMenu->addSeparator();
    FContextMenu->addActions({ActionCut, ActionCopy, ActionPaste, ActionPasteAsPlainText, ActionSelectAll});
}

void TEditorForm::CreateToolBars()
{
    ToolbarCode = addToolBar(QStringLiteral("Code"));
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

    connect(RzFontComboBox, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        if (!FUpdatingControls && !CodeMode())
            FDesign->Exec(QStringLiteral("fontName"), font.family());
    });
    connect(RzComboBoxFontSize, &QComboBox::activated, this, [this](int index) {
        if (!CodeMode() && index >= 0)
            FDesign->Exec(QStringLiteral("fontSize"), QString::number(index + 1));
    });
}

// --- opening an entry

void TEditorForm::StartEditor(TQVDictionaryModule* Module, int Entry)
{
    if (!Module)
        return;
    if (isMinimized())
        showNormal();
    if (isVisible()) {
        ShowMessage(QMessageBox::Information,
                    QStringLiteral("You are already using the editor. You must finish your current editing "
                                   "before editing something else."));
        raise();
        activateWindow();
        return;
    }
    TQVBibleModule* kjv = FOwner.KJVBible();
    auto* commentary = dynamic_cast<TQVCommentaryModule*>(Module);
    QString caption;
    QString source;
    if (commentary) {
        int book = 0, chapter = 0, verse = 0;
        if (kjv)
            kjv->GetReference(Entry + 1, book, chapter, verse);
        if (book < 1 || book > kjv->ShortBookList().Count())
            return; // not a verse of the Bible
        caption = QStringLiteral("Editing %1 on %2 %3:%4 - %5")
                      .arg(Module->ShortTitle(), kjv->ShortBookList()[book - 1])
                      .arg(chapter)
                      .arg(verse)
                      .arg(FMainWindow ? FMainWindow->windowTitle() : QString());
        if (commentary->EntryExists(Entry))
            source = PrepareEntryForEditing(commentary->GetEntryText(Entry));
    }
    else {
        if (Entry < 0 || Entry >= Module->EntryTitles().Count())
            return;
        caption = QStringLiteral("Editing %1 in %2 - %3")
                      .arg(Module->EntryTitles()[Entry], Module->ShortTitle(),
                           FMainWindow ? FMainWindow->windowTitle() : QString());
        source = PrepareEntryForEditing(Module->GetEntryText(Entry));
    }

    const bool code = Properties.EditorRawHTML;
    {
        const QSignalBlocker blocker(TabSet1);
        TabSet1->setCurrentIndex(code ? kCodeTab : kDesignTab);
    }
    FEditingModule = Module;
    FEditingEntry = Entry;
    IsEditing = true;
    setWindowTitle(caption);
    FSource = source;
    FReferenceTools->CreateVerseLinkRegex(); // the recognition settings may have changed since the last entry
    FLinks->ResetEntryLinkSelection();
    FSpelling->Prepare();

    if (!FPlacedOnce) {
        FPlacedOnce = true;
        if (!FFormState->Restore() && FMainWindow) {
            const QRect over = FMainWindow->frameGeometry();
            move(over.center() - QPoint(width() / 2, height() / 2));
        }
        ForceFormOnDesktop(this);
    }
    show();
    raise();
    activateWindow();
    // No wait for the design page here: a link in a page opens the editor from within the engine's
    // own dispatch, where the engine loads no page until we return.
    ShowEditMode(code, true);
    FMemo->document()->setModified(false);
    FDesign->SetModified(false);
    UpdateActions();
}

void TEditorForm::ShowEditMode(bool Code, bool Force)
{
    FUpdatingControls = true;
    FFindReplace->Forget();
    if (Code && (Force || FPages->currentWidget() != FMemo)) {
        FPages->setCurrentWidget(FMemo);
        ToolBarWYSIWYG->hide();
        ToolbarCode->show();
        ActionIndentInc->setShortcut(QKeySequence()); // Tab goes to the memo
        TimerEdit->stop(); // code mode is never spell-checked
        FMemo->setPlainText(FSource);
        FMemo->setFocus();
        TabSet1->setCurrentIndex(kCodeTab);
    }
    else if (!Code && (Force || FPages->currentWidget() != FDesign)) {
        FPages->setCurrentWidget(FDesign);
        ToolbarCode->hide();
        ToolBarWYSIWYG->show();
        ActionIndentInc->setShortcut(QKeySequence(Qt::Key_Tab));
        QString design = FSource;
        FDesignIsDocument = IsDocumentSource(design);
        NormalizeLinkHrefs(design);
        ApplyDesignStyle(design, true, dynamic_cast<TQVCommentaryModule*>(FEditingModule) != nullptr,
                         Properties.CommentaryViewProperties, Properties.BookViewProperties);
        FDesign->LoadSource(ProtectReferenceTags(design));
        FDesign->RunScript(LiveSpellScript());
        FDesignLoadedSource = FSource;
        FDesign->setFocus();
        TabSet1->setCurrentIndex(kDesignTab);
        TimerEdit->start();
    }
    FUpdatingControls = false;
    Properties.EditorRawHTML = Code;
    UpdateActions();
}

bool TEditorForm::CodeMode() const
{
    return FPages->currentWidget() == FMemo;
}

void TEditorForm::SwitchEditMode(int Mode)
{
    const bool toCode = Mode == kCodeTab;
    auto showTab = [this](int tab) {
        const QSignalBlocker blocker(TabSet1);
        TabSet1->setCurrentIndex(tab);
    };
    if (toCode == CodeMode()) {
        showTab(toCode ? kCodeTab : kDesignTab);
        return;
    }
    if (toCode && !ConfirmCodeMode()) {
        showTab(kDesignTab);
        return;
    }
    bool modified = true;
    if (!CodeMode()) {
        const std::optional<QString> source = CurrentSource();
        if (!source) {
            showTab(kDesignTab);
            ReportLostText();
            return;
        }
        modified = FDesign->Modified();
        FSource = *source;
    }
    else {
        modified = FMemo->document()->isModified();
        FSource = MemoText();
    }
    ShowEditMode(toCode, false);
    if (!toCode)
        FDesign->WaitForDesignEditor();
    SetModified(modified);
}

bool TEditorForm::ConfirmCodeMode()
{
    if (!Properties.WarnCodeEdit || !isVisible())
        return true;
    TFormWarnInfo box(this);
    box.setWindowTitle(QStringLiteral("Switch to Code Editor"));
    box.SetHelpContext(kHelpCodeWarning);
    box.HTMLabel()->setText(QStringLiteral(
        "You are about to switch to the code editor.<br><br>The code editor allows you to edit the HTML "
        "source of your entry. You should only use the code editor if you are familiar with HTML code."));
    box.CheckBoxNoShowAgain()->setChecked(false);
    const bool accepted = box.exec() == QDialog::Accepted;
    Properties.WarnCodeEdit = !box.CheckBoxNoShowAgain()->isChecked();
    return accepted;
}

QString TEditorForm::MemoText() const
{
    // The memo keeps line feeds only; the entry's own line ends stay while its text is unchanged.
    QString text = FMemo->toPlainText();
    QString loaded = FSource;
    loaded.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text == loaded)
        return FSource;
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

std::optional<QString> TEditorForm::CurrentSource()
{
    if (CodeMode())
        return MemoText();
    if (!FDesign->RefreshStatesNow())
        return std::nullopt;
    // Nothing typed since the page was loaded: the source as it was, not the page's rewriting of it.
    if (FDesign->States().Changes == 0)
        return FDesignLoadedSource;
    const std::optional<QJsonArray> tree = FDesign->DocumentTree();
    if (!tree)
        return std::nullopt;
    return SerializeEditorDocument(*tree, FDesignIsDocument);
}

void TEditorForm::SetModified(bool Modified)
{
    FMemo->document()->setModified(Modified);
    FDesign->SetModified(Modified);
    UpdateActions();
}

bool TEditorForm::IsModified()
{
    if (CodeMode())
        return FMemo->document()->isModified();
    // A page that does not answer may hold changes: ask.
    return !FDesign->RefreshStatesNow() || FDesign->Modified();
}

QString TEditorForm::SelectedText()
{
    if (CodeMode())
        return FMemo->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return FDesign->SelectedText();
}

void TEditorForm::ReportLostText()
{
    ShowMessage(QMessageBox::Critical, QStringLiteral("The design editor did not hand over the text in time. "
                                                      "Nothing was saved; your text stays in the editor."));
}

// --- saving and closing

QString EntryTooLargeText(qint64 Size, bool Characters)
{
    return QStringLiteral(
               "This entry is too large to be saved: its text %1 %2 %3, and an entry may hold at most "
               "%4 bytes.\nNothing was saved; your text stays in the editor. Shorten it, or move part "
               "of it to another entry, and save again.")
        .arg(Characters ? QStringLiteral("holds") : QStringLiteral("takes"))
        .arg(Size)
        .arg(Characters ? QStringLiteral("characters") : QStringLiteral("bytes"))
        .arg(kResourceEntryTextCap);
}

std::optional<qint64> TEditorForm::SourceLength()
{
    if (CodeMode())
        return FMemo->document()->characterCount();
    if (FDesign->States().Changes == 0)
        return FDesignLoadedSource.size();
    const std::optional<QVariant> length = FDesign->Evaluate(
        QStringLiteral("document.documentElement ? document.documentElement.outerHTML.length : 0"));
    if (!length)
        return std::nullopt;
    return length->toLongLong();
}

bool TEditorForm::Save()
{
    if (!IsEditing || !FEditingModule)
        return false;
    bool ok = false;
    {
        TWaitCursor cursor;
        // A text far beyond what an entry holds is refused before it is fetched from the page and
        // written out, which would take memory many times its size.
        if (const std::optional<qint64> length = SourceLength(); length && *length > kMaxSourceLengthToSave) {
            ShowMessage(QMessageBox::Warning, EntryTooLargeText(*length, true));
            return false;
        }
        std::optional<QString> text = CurrentSource();
        if (!text) {
            FOwner.InvalidateTOC();
            ReportLostText();
            return false;
        }
        if (!text->isEmpty() && FReferenceTools->Recognizer())
            *text = WrapVerseReferences(*text, *FReferenceTools->Recognizer());
        // The module refuses a longer text; told here, before anything is written.
        if (const qint64 bytes = StoredEntryTextBytes(*text); bytes > qint64(kResourceEntryTextCap)) {
            ShowMessage(QMessageBox::Warning, EntryTooLargeText(bytes, false));
            return false;
        }
        try {
            if (auto* commentary = dynamic_cast<TQVCommentaryModule*>(FEditingModule))
                ok = commentary->SaveEntry(*text, FEditingEntry, FOwner.KJVBible());
            else
                ok = FEditingModule->SaveEntry(*text, FEditingEntry, nullptr);
        } catch (const Exception& e) {
            FOwner.InvalidateTOC();
            ShowMessage(QMessageBox::Critical, e.Message());
            return false;
        }
        if (ok) {
            SetModified(false);
            FOwner.UpdateBibleTextDisplays(false);
            FOwner.ReloadCmtyAndDictPanels(FEditingModule);
        }
        FOwner.InvalidateTOC();
    }
    if (!ok) {
        ShowMessage(QMessageBox::Critical, QStringLiteral("Unable to save changes. Module file may be corrupt. It "
                                                          "may be necessary to restart."));
    }
    activateWindow();
    return ok;
}

bool TEditorForm::QueryClose()
{
    if (!IsEditing || !IsModified())
        return true;
    QMessageBox box(QMessageBox::Warning, kCaption, QStringLiteral("Do you want to save your changes before closing?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setTextFormat(Qt::PlainText);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Save(); // a failed save keeps the window and its text
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

bool TEditorForm::CloseQuery()
{
    if (!isVisible())
        return true;
    raise();
    activateWindow();
    return close();
}

void TEditorForm::closeEvent(QCloseEvent* event)
{
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TEditorForm::FormClose()
{
    SaveCustomColors();
    FFormState->Save();
    IsEditing = false;
    FEditingModule = nullptr;
    FSource.clear();
    TimerEdit->stop();
    FDesign->LoadSource(QString());
    FDesignLoadedSource.clear();
    FMemo->clear();
    FMemo->document()->setModified(false);
    setWindowTitle(kCaption);
}

void TEditorForm::showEvent(QShowEvent* event)
{
    LoadCustomColors();
    // Key releases anywhere in the window (the memo, the page's input widget) update the key panes.
    qApp->installEventFilter(this);
    QMainWindow::showEvent(event);
    UpdateKeyPanes();
}

void TEditorForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        UpdateActions();
        UpdateKeyPanes();
    }
}

void TEditorForm::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QMainWindow::hideEvent(event);
}

bool TEditorForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && watched == FMemo) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            ToggleOverwrite();
            return true;
        }
    }
    // A key released in this window may have switched a lock.
    if (type == QEvent::KeyRelease && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        UpdateKeyPanes();
    return QMainWindow::eventFilter(watched, event);
}

void TEditorForm::ToggleOverwrite()
{
    FOverwrite = !FOverwrite;
    UpdateKeyPanes();
}

void TEditorForm::UpdateKeyPanes()
{
    FMemo->setOverwriteMode(FOverwrite);
    if (FDesign->Overwrite() != FOverwrite)
        FDesign->SetOverwrite(FOverwrite);
    FInsertPane->setText(FOverwrite ? QStringLiteral("OVR") : QStringLiteral("INS"));
    const std::optional<bool> caps = CapsLockOn();
    FCapsPane->setVisible(caps.has_value());
    FCapsPane->setEnabled(caps.value_or(false));
}

void TEditorForm::InsertResourceLink(const QString& Link)
{
    if (!IsEditing)
        return;
    if (CodeMode())
        FMemo->insertPlainText(Link);
    else if (FDesign->WaitForDesignEditor())
        FDesign->InsertHtml(Link);
}

void TEditorForm::ShowMessage(QMessageBox::Icon Icon, const QString& Text)
{
    QMessageBox box(Icon, kCaption, Text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText); // texts of modules and of the system
    box.exec();
}

// --- spelling and the reference tools

void TEditorForm::RestartEditTimer()
{
    if (!CodeMode() && IsEditing)
        TimerEdit->start();
}

void TEditorForm::TimerEditTimer()
{
    if (!CodeMode() && IsEditing && isVisible())
        FSpelling->LiveCheck();
}

void TEditorForm::CheckSpelling()
{
    if (!CodeMode() && IsEditing)
        FSpelling->CheckSpelling();
    RestartEditTimer();
}

void TEditorForm::SpellingSetup()
{
    FSpelling->SpellingSetup();
    RestartEditTimer();
}

void TEditorForm::EditExclusions()
{
    if (FReferenceTools->EditExclusions() && IsEditing)
        SetModified(true); // the references of the text are recognised anew when it is saved
}

void TEditorForm::InsertVerseText()
{
    if (!CodeMode() && IsEditing)
        FReferenceTools->InsertVerseText();
}

// --- colours

void TEditorForm::LoadCustomColors()
{
    LoadDialogCustomColors(Properties.CustomColors);
}

void TEditorForm::SaveCustomColors()
{
    Properties.CustomColors = DialogCustomColorList();
}

void TEditorForm::ChooseColor(bool Foreground)
{
    if (CodeMode())
        return;
    FDesign->RefreshStatesNow();
    const QColor current = CssColor(Foreground ? FDesign->States().ForeColor : FDesign->States().BackColor);
    const QColor chosen = QColorDialog::getColor(current.isValid() ? current : QColor(Qt::black), this, QString(),
                                                 QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return;
    FDesign->Exec(Foreground ? QStringLiteral("foreColor") : QStringLiteral("hiliteColor"), chosen.name());
}

// --- states

void TEditorForm::ShowContextMenu(const QPoint& GlobalPos)
{
    UpdateActions();
    if (CodeMode() || !IsEditing) {
        FContextMenu->popup(GlobalPos);
        return;
    }
    // On a word marked misspelt the spelling commands come first.
    const QPointer<TEditorForm> self(this);
    FSpelling->MarkAt(FDesign->mapFromGlobal(GlobalPos), [self, GlobalPos](std::optional<TSpellMark> mark) {
        if (!self || !self->isVisible())
            return;
        if (!mark || self->CodeMode()) {
            self->FContextMenu->popup(GlobalPos);
            return;
        }
        auto* menu = new QMenu(self);
        menu->setObjectName(QStringLiteral("SpellingPopupMenu"));
        // Gone once the chosen command has run (deferred deletes wait for this event loop level).
        connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
        self->FSpelling->AddMarkCommands(*menu, *mark);
        menu->addSeparator();
        menu->addActions(self->FContextMenu->actions());
        menu->popup(GlobalPos);
    });
}

void TEditorForm::UpdateActions()
{
    const bool code = CodeMode();
    const bool editing = IsEditing;
    const bool design = editing && !code;
    const TDesignStates& s = FDesign->States();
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
    for (QAction* action : {ActionIndentDec, ActionIndentInc, ActionForeColor, ActionBackColor, ActionHR,
                            ActionRemoveFormatting, ActionInsertLineBreak, ActionInsertNBSpace, ActionInsertDiv,
                            ActionInsertVerseText, ActionCheckSpelling, ActionSpellingSetup})
        set(action, design);
    set(ActionRemoveLink, design && s.LinkAtCursor);
    set(ActionEditExclusions, true);
    set(ActionFind, editing);
    set(ActionReplace, editing);
    set(ActionFindAgain, editing && FFindReplace && !FFindReplace->TextToFind().isEmpty());
    for (QAction* action : {ActionInsertEntryLink, ActionInsertSoftEntryLink, ActionInsertBibleSearchLink,
                            ActionInsertVerseRefs})
        set(action, true);
    set(ActionInsertBookSearchLink, !FOwner.Dictionaries().empty());
    set(ActionInsertCommentarySearchLink, !FOwner.Commentaries().empty());
    ActionInsertSoftEntryLink->setText(
        FEditingModule ? QStringLiteral("Link to Entry in this Module (%1)...").arg(FEditingModule->ShortTitle())
                       : QStringLiteral("Link to Entry in this Module..."));
    RzFontComboBox->setEnabled(design);
    RzComboBoxFontSize->setEnabled(design);
    if (design) {
        const bool updating = std::exchange(FUpdatingControls, true);
        {
            const QSignalBlocker fontBlocker(RzFontComboBox);
            const QSignalBlocker sizeBlocker(RzComboBoxFontSize);
            if (!s.FontName.isEmpty() && !RzFontComboBox->hasFocus())
                RzFontComboBox->setCurrentFont(QFont(s.FontName.section(QLatin1Char(','), 0, 0).trimmed()));
            const int index = (s.FontSize % 128) - 1;
            RzComboBoxFontSize->setCurrentIndex(index >= 0 && index < RzComboBoxFontSize->count() ? index : -1);
        }
        FUpdatingControls = updating;
    }
}

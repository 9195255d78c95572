/*
 * Edits one entry of a dictionary or commentary module, either in a design page or as HTML source
 * in a memo. `FSource` links the two: StartEditor fills it from the module, ShowEditMode loads it
 * into the page or the memo, and SwitchEditMode stores the text read back by CurrentSource or
 * MemoText before it shows the other mode. The design page may fail to answer, so its text is
 * optional and a failed switch stays in design mode. A one-shot timer, restarted when the page
 * reports a change, runs the live spelling check and keeps the copy of the page.
 */
#include "editor/widgets/EditorForm.h"

#include "editor/html/EditorMarkup.h"
#include "editor/html/EditorSerializer.h"
#include "editor/html/LiveSpellMarks.h"
#include "editor/import/EntryTextConversions.h"
#include "editor/widgets/EditorDesignView.h"
#include "editor/widgets/EditorFindReplace.h"
#include "editor/widgets/EditorLinks.h"
#include "editor/widgets/EditorPageCopy.h"
#include "editor/widgets/EditorReferenceTools.h"
#include "editor/widgets/EditorSpellingTools.h"
#include "editor/widgets/HtmlHighlighter.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/FormState.h"
#include "platform/UnattendedEnd.h"
#include "platform/widgets/ForceFormOnDesktop.h"
#include "platform/widgets/KeyboardLocks.h"
#include "render/html/MainServices.h"
#include "render/links/LinkConversion.h"
#include "render/widgets/DlgWarnInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int kHelpCodeWarning = 1705;

} // namespace

// The window has no parent; the main window only lends its icon, its title and the place to open
// over. The controls come first, because the tools made below work on them and FPageCopy takes the
// design view by reference.
TEditorForm::TEditorForm(TMainServices& Owner, QWidget* MainWindow)
    : QMainWindow(nullptr), FOwner(Owner), FMainWindow(MainWindow)
{
    setObjectName(QStringLiteral("EditorForm"));
    setWindowTitle(kCaption);
    // Closing only hides the window, so the same one serves the next entry.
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
    FPageCopy = new TEditorPageCopy(*FDesign, this);
    connect(FFindReplace, &TEditorFindReplace::Done, this, &TEditorForm::UpdateActions);
    FFormState = std::make_unique<TFormState>(*this, QStringLiteral("EditorForm"), true);
    TimerEdit = new QTimer(this);
    TimerEdit->setObjectName(QStringLiteral("TimerEdit"));
    // With a single shot and restarts on each change, the work is done one second after the last
    // change rather than every second.
    TimerEdit->setSingleShot(true);
    TimerEdit->setInterval(1000);
    connect(TimerEdit, &QTimer::timeout, this, &TEditorForm::TimerEditTimer);
    connect(FDesign, &TEditorDesignView::Changed, this, &TEditorForm::RestartEditTimer);
    // The design page was added to the stack first and so is the one on display; its tool bar
    // stays.
    ToolbarCode->hide();
    UpdateActions();
    EditorForm = this;
}

TEditorForm::~TEditorForm()
{
    // Clears the global pointer only when it is still this window, so that an editor created later
    // stays registered.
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
    // A tab shows as wide as two spaces of the fixed font.
    FMemo->setTabStopDistance(2 * QFontMetricsF(fixed).horizontalAdvance(QLatin1Char(' ')));
    // Owned by the memo's document, so no pointer is kept.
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
        // Both panes are at least as wide as "CAPS" with a margin, so the change from INS to OVR
        // does not shift the status bar.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("CAPS")) + 12);
        statusBar()->addPermanentWidget(pane);
    }
    FMemo->installEventFilter(this);

    // ShowEditMode sets the tab itself while it holds `FUpdatingControls`; without the test that
    // would start another switch in the middle of the first.
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int index) {
        if (!FUpdatingControls)
            SwitchEditMode(index);
    });
    connect(FDesign, &TEditorDesignView::StatesChanged, this, &TEditorForm::UpdateActions);
    connect(FDesign, &TEditorDesignView::PasteRefused, this, &TEditorForm::ReportPasteTooLong);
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
        // Only the four real modifiers are compared. The keypad flag is dropped, so Insert on the
        // keypad counts as plain Insert.
        const Qt::KeyboardModifiers modifiers =
            event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
        if ((event.key() == Qt::Key_Tab && modifiers == Qt::NoModifier) || event.key() == Qt::Key_Backtab ||
            (event.key() == Qt::Key_Insert && modifiers == Qt::NoModifier))
            return TBrowserKeyRoute::Owner;
        const QKeySequence sequence(event.keyCombination());
        // A shortcut of the window works in the design page only if its action is listed here;
        // other keys go to the engine. An action without a shortcut is passed over, as an empty
        // sequence must not match.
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
        // Insert is dealt with above, so of the keys routed to the owner only Tab and Shift+Tab
        // are left, and Shift+Tab arrives as Key_Backtab.
        QAction* action = event.key() == Qt::Key_Backtab ? ActionIndentDec : ActionIndentInc;
        // The page's states are polled and may lag, so the actions are brought up to date before
        // `isEnabled` is trusted.
        UpdateActions();
        if (action->isEnabled())
            action->trigger();
    });
}

// --- opening an entry

void TEditorForm::StartEditor(TQVDictionaryModule* Module, int Entry)
{
    // Opens `Entry` of `Module`. A visible window means an entry is being edited, and a second one
    // is refused. The editing fields are set only after the last check that can return, so a
    // refused entry changes none of them.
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
    QString entryName;
    if (commentary) {
        int book = 0, chapter = 0, verse = 0;
        // `Entry` counts from 0 and the verse number passed here from 1: entry 0 asks for verse 1.
        if (kjv)
            kjv->GetReference(Entry + 1, book, chapter, verse);
        // Without the Bible module `book` is still 0, so the first test returns before `kjv` is
        // used.
        if (book < 1 || book > kjv->ShortBookList().Count())
            return; // not a verse of the Bible
        caption = QStringLiteral("Editing %1 on %2 %3:%4 - %5")
                      .arg(Module->ShortTitle(), kjv->ShortBookList()[book - 1])
                      .arg(chapter)
                      .arg(verse)
                      .arg(FMainWindow ? FMainWindow->windowTitle() : QString());
        entryName = QStringLiteral("%1 %2:%3").arg(kjv->ShortBookList()[book - 1]).arg(chapter).arg(verse);
        // A verse without a comment yet opens with an empty source, so that one can be written;
        // for other modules the entry has to be in the list of titles.
        if (commentary->EntryExists(Entry))
            source = PrepareEntryForEditing(commentary->GetEntryText(Entry));
    }
    else {
        if (Entry < 0 || Entry >= Module->EntryTitles().Count())
            return;
        caption = QStringLiteral("Editing %1 in %2 - %3")
                      .arg(Module->EntryTitles()[Entry], Module->ShortTitle(),
                           FMainWindow ? FMainWindow->windowTitle() : QString());
        entryName = Module->EntryTitles()[Entry];
        source = PrepareEntryForEditing(Module->GetEntryText(Entry));
    }

    const bool code = Properties.EditorRawHTML;
    {
        // Signals are blocked because a tab change would run SwitchEditMode, which could ask for
        // confirmation and would store the text of the previous entry in FSource.
        const QSignalBlocker blocker(TabSet1);
        TabSet1->setCurrentIndex(code ? kCodeTab : kDesignTab);
    }
    FEditingModule = Module;
    FEditingEntry = Entry;
    FEntryName = entryName;
    IsEditing = true;
    setWindowTitle(caption);
    FSource = source;
    FReferenceTools->CreateVerseLinkRegex(); // the recognition settings may have changed since the last entry
    FLinks->ResetEntryLinkSelection();
    FSpelling->Prepare();

    // Only the first opening places the window: at its saved place or, without one, centred over
    // the main window. With that centre at (960, 540) and a size of 1000 x 640 the corner goes to
    // (460, 220). Later openings leave it where the user put it.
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
    // Opening is not an edit: both flags are cleared, as each mode reads its own.
    FMemo->document()->setModified(false);
    FDesign->SetModified(false);
    UpdateActions();
}

void TEditorForm::ShowEditMode(bool Code, bool Force)
{
    // Loads FSource into the mode wanted. Unless `Force` is set, a mode already on display is left
    // as it is; StartEditor forces it, because the page shown may still hold the previous entry.
    // The flag keeps the tab changes below from starting a switch of their own.
    FUpdatingControls = true;
    FFindReplace->Forget();
    if (Code && (Force || FPages->currentWidget() != FMemo)) {
        FPages->setCurrentWidget(FMemo);
        ToolBarWYSIWYG->hide();
        ToolbarCode->show();
        ActionIndentInc->setShortcut(QKeySequence()); // Tab goes to the memo
        TimerEdit->stop(); // code mode is never spell-checked
        FPageCopy->Clear(); // the design page no longer holds the text being edited
        FMemo->setPlainText(FSource);
        FMemo->setFocus();
        TabSet1->setCurrentIndex(kCodeTab);
    }
    else if (!Code && (Force || FPages->currentWidget() != FDesign)) {
        FPages->setCurrentWidget(FDesign);
        ToolbarCode->hide();
        ToolBarWYSIWYG->show();
        // Given back here after code mode took it away.
        ActionIndentInc->setShortcut(QKeySequence(Qt::Key_Tab));
        // Works on a copy: the steps below change the text for display, and FSource must stay the
        // entry's source.
        QString design = FSource;
        // Asked before the styling, which may change the text. CurrentSource passes the answer on
        // when it turns the page back into source.
        FDesignIsDocument = IsDocumentSource(design);
        NormalizeLinkHrefs(design);
        ApplyDesignStyle(design, true, dynamic_cast<TQVCommentaryModule*>(FEditingModule) != nullptr,
                         Properties.CommentaryViewProperties, Properties.BookViewProperties);
        FDesign->LoadSource(ProtectReferenceTags(design));
        FDesign->RunScript(LiveSpellScript());
        // Lets CurrentSource return exactly this text as long as nothing in the page has changed.
        FDesignLoadedSource = FSource;
        FPageCopy->Reset(FSource);
        FDesign->setFocus();
        TabSet1->setCurrentIndex(kDesignTab);
        // Gives the freshly loaded text its first spelling check, before any change is made.
        TimerEdit->start();
    }
    FUpdatingControls = false;
    // Remembers the mode, so the next entry opens in it.
    Properties.EditorRawHTML = Code;
    UpdateActions();
}

bool TEditorForm::CodeMode() const
{
    // The page on display is the mode; there is no separate flag that could disagree with it.
    return FPages->currentWidget() == FMemo;
}

void TEditorForm::SwitchEditMode(int Mode)
{
    const bool toCode = Mode == kCodeTab;
    // Puts the tab back without another `currentChanged`, which would call this method again.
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
        // The page did not hand over its text: the switch is given up before anything is replaced,
        // so FSource and the page stay as they are.
        if (!source) {
            showTab(kDesignTab);
            ReportLostText();
            return;
        }
        // Read after CurrentSource, which has just fetched fresh states from the page.
        modified = FDesign->Modified();
        FSource = *source;
    }
    else {
        modified = FMemo->document()->isModified();
        FSource = MemoText();
    }
    ShowEditMode(toCode, false);
    // Loading resets the page's states, so the page is waited for before the modified flag is
    // carried over below. Without carrying it over, a switch of mode would make earlier edits look
    // unmade.
    if (!toCode)
        FDesign->WaitForDesignEditor();
    SetModified(modified);
}

bool TEditorForm::ConfirmCodeMode()
{
    // Consent is taken as given when the warning is turned off or the window is not visible.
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
    // Stored whichever way the box ends: ticking the check box and then cancelling also turns the
    // warning off.
    Properties.WarnCodeEdit = !box.CheckBoxNoShowAgain()->isChecked();
    return accepted;
}

QString TEditorForm::MemoText() const
{
    // The memo keeps line feeds only; the entry's own line ends stay while its text is unchanged.
    QString text = FMemo->toPlainText();
    QString loaded = FSource;
    // The pair is replaced first; the other way round "\r\n" would become two line feeds and an
    // unchanged text would look edited. For a source "a\nb", the unchanged memo gives back "a\nb",
    // while an edit to "a\nbc" gives "a\r\nbc".
    loaded.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text == loaded)
        return FSource;
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// The text as it would be stored, from either mode; nothing when the design page fails to answer.
// The states are refreshed first, because the change count decides whether the page has to be read
// at all.
std::optional<QString> TEditorForm::CurrentSource()
{
    if (CodeMode())
        return MemoText();
    if (!FDesign->RefreshStatesNow())
        return std::nullopt;
    // Nothing typed since the page was loaded: the source as it was, not the page's rewriting of it.
    if (FDesign->States().Changes == 0)
        return FDesignLoadedSource;
    const std::optional<QString> markup = FDesign->DocumentMarkup();
    if (!markup)
        return std::nullopt;
    return SerializeEditorDocument(EditorMarkupDocument(*markup), FDesignIsDocument);
}

void TEditorForm::SetModified(bool Modified)
{
    // Both flags are set, so the answer is the same whichever mode is asked next.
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
    // Qt separates the lines of a selection with the paragraph separator U+2029; callers get line
    // feeds.
    if (CodeMode())
        return FMemo->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return FDesign->SelectedText();
}

void TEditorForm::ReportPasteTooLong(qint64 Length)
{
    ShowMessage(QMessageBox::Warning,
                QStringLiteral("This text is too long to be pasted into the design view: it holds %1 characters, "
                               "and the design view takes at most %2 at a time.\nNothing was pasted. Paste it "
                               "in the code view instead (the Code tab below the editor), which takes text of "
                               "any size.")
                    .arg(Length)
                    .arg(TEditorDesignView::kMaxPasteLength));
}

void TEditorForm::ReportLostText()
{
    ShowMessage(QMessageBox::Critical, QStringLiteral("The design editor did not hand over the text in time. "
                                                      "Nothing was saved; your text stays in the editor."));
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
    // Caps Lock may have been switched while another window had the keyboard.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        UpdateActions();
        UpdateKeyPanes();
    }
}

void TEditorForm::hideEvent(QHideEvent* event)
{
    // Paired with showEvent: the application's events are watched only while the window is shown.
    qApp->removeEventFilter(this);
    QMainWindow::hideEvent(event);
}

bool TEditorForm::eventFilter(QObject* watched, QEvent* event)
{
    // Serves two installations, on the memo and on the application. Application filters run first,
    // and returning true stops the event there, so Insert toggles only once. The application's
    // events also reach objects that are not widgets, hence the `isWidgetType` test before the
    // cast.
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
    // One flag for both modes; UpdateKeyPanes hands it to the memo and the page.
    FOverwrite = !FOverwrite;
    UpdateKeyPanes();
}

void TEditorForm::UpdateKeyPanes()
{
    FMemo->setOverwriteMode(FOverwrite);
    // The page is told only of a change, since this method runs at each key release in the window.
    if (FDesign->Overwrite() != FOverwrite)
        FDesign->SetOverwrite(FOverwrite);
    FInsertPane->setText(FOverwrite ? QStringLiteral("OVR") : QStringLiteral("INS"));
    const std::optional<bool> caps = CapsLockOn();
    // An unknown Caps Lock state hides the pane, off greys it, on enables it.
    FCapsPane->setVisible(caps.has_value());
    FCapsPane->setEnabled(caps.value_or(false));
}

void TEditorForm::InsertResourceLink(const QString& Link)
{
    // The memo receives the link's markup as text, the page as HTML. If the page is not ready in
    // time, nothing is inserted.
    if (!IsEditing)
        return;
    if (CodeMode())
        FMemo->insertPlainText(Link);
    else if (FDesign->WaitForDesignEditor())
        FDesign->InsertHtml(Link);
}

void TEditorForm::ShowMessage(QMessageBox::Icon Icon, const QString& Text)
{
    // While the program ends with nobody to answer, a box would keep it running.
    if (UnattendedEnd()) {
        ReportUnattended(Text);
        return;
    }
    QMessageBox box(Icon, kCaption, Text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText); // texts of modules and of the system
    box.exec();
}

// --- spelling and the reference tools

void TEditorForm::RestartEditTimer()
{
    // Starting a running timer begins its second anew: changes reported at 0, 400 and 800 ms lead
    // to one check at 1800 ms.
    if (!CodeMode() && IsEditing)
        TimerEdit->start();
}

void TEditorForm::TimerEditTimer()
{
    // Tested again, because the mode may have changed or the window been hidden during that
    // second. The timer is not restarted here; the next change does that.
    if (!CodeMode() && IsEditing && isVisible()) {
        FSpelling->LiveCheck();
        KeepPageCopy();
    }
}

void TEditorForm::CheckSpelling()
{
    // Only the design page can be checked. The timer is started afterwards so that the live check
    // runs again over the text as the check left it.
    if (!CodeMode() && IsEditing)
        FSpelling->CheckSpelling();
    RestartEditTimer();
}

void TEditorForm::SpellingSetup()
{
    // Works in both modes and without an entry; RestartEditTimer itself decides whether there is a
    // page to check again.
    FSpelling->SpellingSetup();
    RestartEditTimer();
}

void TEditorForm::EditExclusions()
{
    // The exclusions can be edited without an open entry, so `IsEditing` is tested second and
    // decides only about the modified flag.
    if (FReferenceTools->EditExclusions() && IsEditing)
        SetModified(true); // the references of the text are recognised anew when it is saved
}

void TEditorForm::InsertVerseText()
{
    // Does nothing in code mode, where the design page does not hold the current text.
    if (!CodeMode() && IsEditing)
        FReferenceTools->InsertVerseText();
}

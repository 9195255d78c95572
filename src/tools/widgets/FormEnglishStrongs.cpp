/*
 * Takes one English word, finds its KJV verses and shows a report of the Strong's words behind it
 * in an embedded resource view. The Go button, Return in the word box, a text drop and ShowFor
 * lead to ButtonGoESIClick, which checks the word and hands it to DoIndex. The testament choice is
 * kept in the shared Properties.EngStrBooks, and clicking a radio button runs DoIndex again for
 * FLastIndexedWord. That field stays empty until a first report has loaded; it decides whether the
 * view is cleared on show and helps decide which actions are enabled.
 */
#include "tools/widgets/FormEnglishStrongs.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/html/DialogServices.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"
#include "render/widgets/FrameResourceView.h"
#include "tools/strongsindex/EnglishStrongsIndex.h"
#include "tools/widgets/SearchDialogParts.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr int kEnglishStrongsHelpTopic = 1330;
constexpr int kMinimumWidth = 384;
constexpr QSize kEnglishStrongsFirstSize(560, 600);

} // namespace

TFormEnglishStrongs::TFormEnglishStrongs(QWidget* parent)
    : TToolWindow(parent, QStringLiteral("FormEnglishStrongs"), QStringLiteral("English-Strong's Indexer"),
                  QStringLiteral("FormESI"))
{
    setMinimumWidth(kMinimumWidth);
    resize(kEnglishStrongsFirstSize);
    // The controls come first: CreateActions attaches its popup menu to FrameResourceView1, which
    // must exist by then.
    CreateControls();
    CreateActions();
    ApplyTouchScaleUp(this);
}

void TFormEnglishStrongs::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* label1 = new QLabel(QStringLiteral("Enter an English KJV word to index and click Go:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label1);

    auto* wordRow = new QHBoxLayout;
    RzMRUComboBoxWord = new TMRUComboBox(this);
    RzMRUComboBoxWord->setObjectName(QStringLiteral("RzMRUComboBoxWord"));
    RzMRUComboBoxWord->SetMruID(QStringLiteral("ESI"));
    // Without a settings store the word box still works, but no store is attached for its history.
    if (MainDialogs && MainDialogs->RzRegIniFilePrefs())
        RzMRUComboBoxWord->SetHistoryStore(MainDialogs->RzRegIniFilePrefs(), QStringLiteral("MRUs"));
    AddHistoryContextMenu(RzMRUComboBoxWord);
    label1->setBuddy(RzMRUComboBoxWord);
    wordRow->addWidget(RzMRUComboBoxWord, 1);
    ButtonGoESI = new QPushButton(QIcon::fromTheme(QStringLiteral("go-next")), QStringLiteral("Go"), this);
    ButtonGoESI->setObjectName(QStringLiteral("ButtonGoESI"));
    ButtonGoESI->setDefault(true);
    wordRow->addWidget(ButtonGoESI);
    layout->addLayout(wordRow);

    auto* testaments = new QHBoxLayout;
    RadioButtonOT = new QRadioButton(QStringLiteral("Old Testament"), this);
    RadioButtonOT->setObjectName(QStringLiteral("RadioButtonOT"));
    RadioButtonNT = new QRadioButton(QStringLiteral("New Testament"), this);
    RadioButtonNT->setObjectName(QStringLiteral("RadioButtonNT"));
    RadioButtonBoth = new QRadioButton(QStringLiteral("Both"), this);
    RadioButtonBoth->setObjectName(QStringLiteral("RadioButtonBoth"));
    // The button ids are the EngStrBooks values themselves, so TestamentClicked can store the id
    // it receives without translating it. A new button needs an id that showEvent, the scan and
    // the report understand.
    auto* group = new QButtonGroup(this);
    group->addButton(RadioButtonBoth, esbBoth);
    group->addButton(RadioButtonOT, esbOldTestament);
    group->addButton(RadioButtonNT, esbNewTestament);
    testaments->addWidget(RadioButtonOT);
    testaments->addWidget(RadioButtonNT);
    testaments->addWidget(RadioButtonBoth);
    testaments->addStretch(1);
    layout->addLayout(testaments);
    // idClicked answers clicks, not setChecked, so showEvent can set the buttons from the settings
    // without starting an index run.
    connect(group, &QButtonGroup::idClicked, this, &TFormEnglishStrongs::TestamentClicked);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("RzPanel1"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    FrameResourceView1 = new TFrameResourceView(panel);
    FrameResourceView1->setObjectName(QStringLiteral("FrameResourceView1"));
    panelLayout->addWidget(FrameResourceView1);
    layout->addWidget(panel, 1);

    auto* bottom = new QHBoxLayout;
    ButtonHelp =
        new QPushButton(QIcon::fromTheme(QStringLiteral("help-contents")), QStringLiteral("Help"), this);
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    bottom->addWidget(ButtonHelp);
    bottom->addStretch(1);
    layout->addLayout(bottom);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    auto* note = new QLabel(
        QStringLiteral("Note: Italic words of the KJV are not included in the English-Strong's index."),
        this);
    note->setTextFormat(Qt::PlainText);
    StatusBar1->addWidget(note, 1);
    layout->addWidget(StatusBar1);

    connect(ButtonGoESI, &QPushButton::clicked, this, &TFormEnglishStrongs::ButtonGoESIClick);
    // MainDialogs is tested at the click, not when the window is built, so help works even if the
    // services are set later.
    connect(ButtonHelp, &QPushButton::clicked, this, [] {
        if (MainDialogs)
            MainDialogs->ShowHelpContext(kEnglishStrongsHelpTopic);
    });
    // A combo box has a line edit only while it is editable. The event filter is what lets a drop
    // on the box start the indexing.
    if (RzMRUComboBoxWord->lineEdit()) {
        RzMRUComboBoxWord->lineEdit()->installEventFilter(this);
        connect(RzMRUComboBoxWord->lineEdit(), &QLineEdit::returnPressed, this,
                &TFormEnglishStrongs::ButtonGoESIClick);
    }
}

void TFormEnglishStrongs::CreateActions()
{
    ActionCopy = AddWindowAction("ActionCopy", QStringLiteral("Copy Selected Text"), "edit-copy",
                                 QKeySequence(Qt::CTRL | Qt::Key_C));
    ActionSelectAll = AddWindowAction("ActionSelectAll", QStringLiteral("Select All"), "edit-select-all",
                                      QKeySequence(Qt::CTRL | Qt::Key_A));
    ActionLoadVerses = AddWindowAction("ActionLoadVerses",
                                       QStringLiteral("Load all referenced verses in Verse List Display"),
                                       "view-list-text", {});
    ActionLoadVerses->setStatusTip(
        QStringLiteral("Loads all the verses referenced in the results into the Verse List display."));
    ActionLoadVerses->setToolTip(ActionLoadVerses->statusTip());
    ActionPrint = AddWindowAction("ActionPrint", QStringLiteral("Print this window"), "document-print", {});
    ActionClose =
        AddWindowAction("ActionClose", QStringLiteral("Close"), "window-close", QKeySequence(Qt::Key_Escape));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Menus hide the tool tips of their actions by default; this makes the one on ActionLoadVerses
    // appear.
    PopupMenu1->setToolTipsVisible(true);
    PopupMenu1->addAction(ActionCopy);
    PopupMenu1->addAction(ActionSelectAll);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ActionLoadVerses);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ActionPrint);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TFormEnglishStrongs::UpdateActions);
    // The view reports right clicks through this callback. Its arguments are not needed, since the
    // menu opens at the mouse pointer and works on the whole report or the selection.
    FrameResourceView1->SetOnResourceRightClick(
        [this](const QString&, const QString&, const QString&, const QString&, int, int) {
            UpdateActions();
            PopupMenu1->popup(QCursor::pos());
        });

    // The enabled state is refreshed only when UpdateActions runs, so it can be out of date when
    // the shortcut is pressed. The handler therefore checks for a selection itself.
    connect(ActionCopy, &QAction::triggered, this, [this] {
        if (FrameResourceView1->SelectionExists())
            FrameResourceView1->CopyToClipboard();
    });
    connect(ActionSelectAll, &QAction::triggered, this, [this] {
        if (FrameResourceView1->IsEnglishStrongsIndex)
            FrameResourceView1->SelectAll();
    });
    connect(ActionLoadVerses, &QAction::triggered, this, [this] {
        if (!MainNavigation || !FrameResourceView1->IsEnglishStrongsIndex)
            return;
        MainNavigation->LoadReferenceVerseList(FrameResourceView1->VerseLinkListChrono(),
                                               QStringLiteral("References"), MainModules->KJVBible());
    });
    connect(ActionPrint, &QAction::triggered, this, [this] {
        if (FrameResourceView1->IsEnglishStrongsIndex)
            FrameResourceView1->Print();
    });
    connect(ActionClose, &QAction::triggered, this, &QWidget::close);
}

void TFormEnglishStrongs::UpdateActions()
{
    // Both parts are needed: DoIndex sets the view's flag before it has looked for verses, while
    // FLastIndexedWord is filled only after a report has loaded. A failed first run thus leaves
    // these three actions disabled.
    const bool index = FrameResourceView1->IsEnglishStrongsIndex && !FLastIndexedWord.isEmpty();
    ActionCopy->setEnabled(FrameResourceView1->SelectionExists());
    ActionSelectAll->setEnabled(index);
    ActionLoadVerses->setEnabled(index);
    ActionPrint->setEnabled(index);
}

void TFormEnglishStrongs::showEvent(QShowEvent* event)
{
    // The buttons are set again on each show, so they follow a setting changed elsewhere in the
    // meantime. A value that is neither testament shows as Both.
    switch (Properties.EngStrBooks) {
    case esbOldTestament:
        RadioButtonOT->setChecked(true);
        break;
    case esbNewTestament:
        RadioButtonNT->setChecked(true);
        break;
    default:
        RadioButtonBoth->setChecked(true);
        break;
    }
    // Once a report has been loaded it is kept, so hiding and showing the window does not lose it.
    if (FLastIndexedWord.isEmpty())
        FrameResourceView1->ClearViewer();
    UpdateActions();
    TToolWindow::showEvent(event);
}

// The word is put in before the window is shown, and Go comes last, so a message about an
// unsuitable word appears with the window already up.
void TFormEnglishStrongs::ShowFor(const QString& Word)
{
    RzMRUComboBoxWord->setCurrentText(Word);
    ShowAndActivate();
    ButtonGoESIClick();
}

void TFormEnglishStrongs::ButtonGoESIClick()
{
    // Outer blanks and case are dropped, so " Love " is indexed as "love", while "loving kindness"
    // is refused for its inner space.
    const QString word = RzMRUComboBoxWord->currentText().trimmed().toLower();
    if (word.isEmpty() || word.contains(QLatin1Char(' '))) {
        Message(QStringLiteral("Please enter a single word to index."));
        return;
    }
    const TQVBibleModule* kjv = MainModules ? MainModules->KJVBible() : nullptr;
    const TStringList* words = kjv ? kjv->WordList() : nullptr;
    // A missing KJV or word list ends in the same message as an unknown word, and DoIndex is not
    // reached.
    if (!words || words->IndexOf(word) < 0) {
        Message(QLatin1Char('"') + word + QStringLiteral("\" not found in the KJV."));
        return;
    }
    // The history is extended only after the checks, so refused input does not enter it.
    RzMRUComboBoxWord->AddToHistory();
    DoIndex(word);
}

// Runs with a word that has already passed the checks in ButtonGoESIClick, either directly from
// there or again from TestamentClicked. It adds nothing to the history.
void TFormEnglishStrongs::DoIndex(const QString& EnglishWord)
{
    const TQVBibleModule* kjv = MainModules ? MainModules->KJVBible() : nullptr;
    if (!kjv)
        return;
    FrameResourceView1->IsEnglishStrongsIndex = true;
    FrameResourceView1->IsCommentary = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard takes the wait cursor off on every way out, including an exception from the scan
    // or the report.
    auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The testament choice plays no part in this lookup; it is passed to the scan below. An empty
    // list therefore means no verse in the KJV at all, not just none in the chosen testament.
    const TVerseList verses = EnglishStrongsVerses(*kjv, EnglishWord);
    if (verses.empty()) {
        // The normal cursor must be back before the message appears. Override cursors are stacked,
        // so the guard is dismissed first; otherwise it would take off a second one, perhaps set
        // by a caller.
        restore.dismiss();
        QApplication::restoreOverrideCursor();
        Message(
            QStringLiteral("Error building English-Strong's index: No KJV verses found with selected word."));
        return;
    }
    FrameResourceView1->SetViewProperties(Properties.BookViewProperties);
    // Read once, so that the scan and the report work with the same testament choice.
    const int books = Properties.EngStrBooks;
    const TEnglishStrongsScan scan = ScanEnglishStrongs(*kjv, EnglishWord, verses, books);
    const QString report =
        EnglishStrongsReport(scan, books, SharedStrongsData, MainModules->HebLex(), MainModules->GrkLex());
    // The title gets the word escaped for HTML, while the origin carries it as it is.
    FrameResourceView1->LoadResourceText(
        report, QStringLiteral("English-Strong's Index: ") + EnglishWord.toHtmlEscaped(),
        TEntryOrigin{QStringLiteral("English-Strong's Index"), EnglishWord}, 0, 0, {});
    // Set last, so after a run that found no verses a testament click still repeats the word of
    // the last report loaded.
    FLastIndexedWord = EnglishWord;
    UpdateActions();
}

// Indexes the word of the last report again, not what is now typed in the box. Before the first
// report only the setting changes.
void TFormEnglishStrongs::TestamentClicked(int Books)
{
    Properties.EngStrBooks = Books;
    if (!FLastIndexedWord.isEmpty())
        DoIndex(FLastIndexedWord);
}

// The click is queued because the filter runs before the line edit handles the drop; a direct
// click would read the old text. The event is passed on so that the text is still inserted.
bool TFormEnglishStrongs::eventFilter(QObject* Watched, QEvent* Event)
{
    // The box takes the dropped text itself; "Go" follows once it has.
    if (Watched == RzMRUComboBoxWord->lineEdit() && Event->type() == QEvent::Drop)
        QMetaObject::invokeMethod(ButtonGoESI, &QPushButton::click, Qt::QueuedConnection);
    return TToolWindow::eventFilter(Watched, Event);
}

/*
 * Looks up the text of one edit, either as a verse reference or as a topic, and fills a results
 * tree with what it finds. The button, Enter, a text drop, ShowFor and a change of either combo
 * box lead to ButtonLookupClick, which checks the text and hands it to LookupTopic. The two box
 * choices are kept in the global Properties and copied into the boxes on show. IgnoreChange is
 * held during that copying and during a lookup, so that the box handlers start no search then.
 */
#include "tools/widgets/TopicGuideForm.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "render/html/DialogServices.h"
#include "render/html/ModuleServices.h"
#include "tools/guide/TopicGuide.h"
#include "tools/widgets/SearchResultsTreeFrame.h"

#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTopicGuideFormHelpTopic = 1320;
constexpr QSize kTopicGuideFormMinimumSize(350, 300);
constexpr QSize kTopicGuideFormFirstSize(520, 560);
/// A drop puts at most this much of its text into the edit.
constexpr int kMaxDropLength = 100;
// 1048576 UTF-16 units; QLineEdit's default limit of 32767 would cut a longer text before its
// length could be checked.
constexpr int kMaxEditLength = 1 << 20;

// Tells a possible reference from a plain topic: "john 3:16" passes, "faith" does not. Digits of
// other scripts do not count, as QChar::isDigit would have them.
bool HasDecimalDigit(const QString& Text)
{
    return std::any_of(Text.begin(), Text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

TTopicGuideForm::TTopicGuideForm(QWidget* parent)
    : TToolWindow(parent, QStringLiteral("TopicGuideForm"), QStringLiteral("Topic and Verse Guide"),
                  QStringLiteral("TopicGuideForm"))
{
    setMinimumSize(kTopicGuideFormMinimumSize);
    resize(kTopicGuideFormFirstSize);
    CreateControls();
    ApplyTouchScaleUp(this);
}

void TTopicGuideForm::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* label1 = new QLabel(QStringLiteral("Enter topic OR verse reference:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label1);

    auto* topicRow = new QHBoxLayout;
    EditTopic = new QLineEdit(this);
    EditTopic->setObjectName(QStringLiteral("EditTopic"));
    EditTopic->setToolTip(QStringLiteral("Enter topic or fully formed verse reference to look up."));
    EditTopic->setClearButtonEnabled(true);
    // Longer than a topic may be, so that an overlong one is refused in words, not cut.
    EditTopic->setMaxLength(kMaxEditLength);
    EditTopic->installEventFilter(this);
    topicRow->addWidget(EditTopic, 1);
    ButtonLookup =
        new QPushButton(QIcon::fromTheme(QStringLiteral("edit-find")), QStringLiteral("Search"), this);
    ButtonLookup->setObjectName(QStringLiteral("ButtonLookup"));
    topicRow->addWidget(ButtonLookup);
    layout->addLayout(topicRow);

    auto* optionsRow = new QHBoxLayout;
    auto* label2 = new QLabel(QStringLiteral("Matching:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    ComboBoxMatchStyle = new QComboBox(this);
    ComboBoxMatchStyle->setObjectName(QStringLiteral("ComboBoxMatchStyle"));
    ComboBoxMatchStyle->addItems(
        {QStringLiteral("Strict"), QStringLiteral("Normal"), QStringLiteral("Loose")});
    label2->setBuddy(ComboBoxMatchStyle);
    auto* label3 = new QLabel(QStringLiteral("Sort book entries by:"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    ComboBoxSortMethod = new QComboBox(this);
    ComboBoxSortMethod->setObjectName(QStringLiteral("ComboBoxSortMethod"));
    ComboBoxSortMethod->addItems({QStringLiteral("Entry Title"), QStringLiteral("Book Title")});
    label3->setBuddy(ComboBoxSortMethod);
    optionsRow->addWidget(label2);
    optionsRow->addWidget(ComboBoxMatchStyle);
    optionsRow->addSpacing(12);
    optionsRow->addWidget(label3);
    optionsRow->addWidget(ComboBoxSortMethod);
    optionsRow->addStretch(1);
    layout->addLayout(optionsRow);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("RzPanel1"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    FrameSearchResultsTree1 = new TFrameSearchResultsTree(panel);
    FrameSearchResultsTree1->SetAllowSortChange(false);
    // The window's own status bar speaks for the tree.
    if (auto* treeStatus = FrameSearchResultsTree1->findChild<QStatusBar*>(QStringLiteral("RzStatusBar1")))
        treeStatus->hide();
    panelLayout->addWidget(FrameSearchResultsTree1);
    // Focus given to the panel goes to the tree inside it.
    panel->setFocusProxy(FrameSearchResultsTree1->Tree());
    layout->addWidget(panel, 1);

    auto* buttons = new QHBoxLayout;
    ButtonHelp =
        new QPushButton(QIcon::fromTheme(QStringLiteral("help-contents")), QStringLiteral("Help"), this);
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    ButtonDone =
        new QPushButton(QIcon::fromTheme(QStringLiteral("window-close")), QStringLiteral("Close"), this);
    ButtonDone->setObjectName(QStringLiteral("ButtonDone"));
    buttons->addWidget(ButtonHelp);
    buttons->addStretch(1);
    buttons->addWidget(ButtonDone);
    layout->addLayout(buttons);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    layout->addWidget(StatusBar);

    // A plain QWidget, unlike QDialog, does not close on Escape by itself, hence this action. It
    // calls close(), so closeEvent runs and the window's place is saved.
    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("ActionClose"));
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    connect(ButtonDone, &QPushButton::clicked, this, &QWidget::close);
    connect(ButtonHelp, &QPushButton::clicked, this, [] {
        if (MainDialogs)
            MainDialogs->ShowHelpContext(kTopicGuideFormHelpTopic);
    });
    connect(ButtonLookup, &QPushButton::clicked, this, &TTopicGuideForm::ButtonLookupClick);
    // Connected only after addItems: filling an empty combo box makes its first item current and
    // emits currentIndexChanged, which would otherwise overwrite the stored choice during
    // construction.
    connect(ComboBoxMatchStyle, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TTopicGuideForm::MatchStyleChanged);
    connect(ComboBoxSortMethod, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TTopicGuideForm::SortMethodChanged);
}

void TTopicGuideForm::UpdateFont()
{
    FrameSearchResultsTree1->UpdateFonts();
}

// The boxes take their state from Properties under IgnoreChange, because setCurrentIndex emits the
// signal that would store the value again and start a search.
void TTopicGuideForm::showEvent(QShowEvent* event)
{
    IgnoreChange = true;
    UpdateFont();
    EditTopic->setFocus();
    // The stored style may be out of range: with three items 0 to 2 are taken, while -1 or 3
    // leaves the box as it is.
    if (Properties.TopicMatchStyle >= 0 && Properties.TopicMatchStyle < ComboBoxMatchStyle->count())
        ComboBoxMatchStyle->setCurrentIndex(Properties.TopicMatchStyle);
    ComboBoxSortMethod->setCurrentIndex(Properties.TVGSortByBook ? 1 : 0);
    IgnoreChange = false;
    TToolWindow::showEvent(event);
}

// Showing comes before the lookup, since showEvent brings the match style box into line with
// Properties and LookupTopic reads the style from that box.
void TTopicGuideForm::ShowFor(const QString& Text)
{
    EditTopic->setText(Text);
    ShowAndActivate();
    ButtonLookupClick();
}

void TTopicGuideForm::ButtonLookupClick()
{
    // Paints the window at once; the lookup below runs in this same call and would hold back an
    // ordinary queued update.
    repaint();
    const QString text = EditTopic->text().trimmed().toLower();
    if (text.isEmpty()) {
        Message(QStringLiteral("Please enter text."));
        return;
    }
    // Measured after trimming, so blanks at either end do not count towards the limit.
    if (text.size() > kMaxTopicLength) {
        Message(QLatin1String(kTopicTooLongMessage));
        return;
    }
    LookupTopic(text);
    // The whole text is left selected so that the next typing replaces it.
    EditTopic->selectAll();
}

// Expects text already trimmed, lower-cased and checked for length. Tries it as a reference first
// and falls back to the topic search when that yields no range.
void TTopicGuideForm::LookupTopic(const QString& Text)
{
    IgnoreChange = true;
    StatusBar->showMessage(QStringLiteral("Searching..."));
    int result = 0;
    // The guard holds `result` by reference and so reports the value it has on leaving, whichever
    // branch set it: 12 gives "12 matches. ...", 0 or less gives "No matches found." It also lets
    // the box handlers work again.
    const auto status = qScopeGuard([this, &result] {
        IgnoreChange = false;
        StatusBar->showMessage(
            result <= 0 ? QStringLiteral("No matches found.")
                        : QStringLiteral("%1 matches. Click on an item to load in viewer.").arg(result));
    });
    const TQVBibleModule* kjv = MainModules ? MainModules->KJVBible() : nullptr;
    TVerseRangeList ranges;
    // Without a digit the text is never parsed as a reference, so a word that is also a book's
    // name, such as "acts", is looked up as a topic.
    if (kjv && HasDecimalDigit(Text)) {
        int end = 0;
        ParseVerseReference(Text, kjv, end, ranges);
    }
    // A filled list implies that `kjv` is not null, since only the branch above fills it. Just the
    // first range is looked up; further ones are dropped.
    if (!ranges.empty()) {
        const TVerseRange range = ranges.front();
        // The edit now holds the normalized reference, and a later SearchAgain parses that form
        // instead of what was typed.
        EditTopic->setText(kjv->ReadableVerseRefs(range.First, range.Last, true));
        result = FrameSearchResultsTree1->BuildVerseGuideTree(range.First, range.Last, QString(),
                                                              Properties.TVGSortByBook);
    } else {
        // The style becomes two flags, each step adding one: Strict (0) gives false, false; Normal
        // (1) true, false; Loose (2) true, true. The order of the box's items therefore matters.
        const int style = ComboBoxMatchStyle->currentIndex();
        result = FrameSearchResultsTree1->LoadTopicGuide(Text, QString(), Properties.TVGSortByBook, style > 0,
                                                         style > 1, StatusBar);
    }
}

void TTopicGuideForm::SearchAgain()
{
    // An empty edit is passed over here, because ButtonLookupClick would answer a mere change of
    // option with "Please enter text."
    if (!EditTopic->text().trimmed().isEmpty())
        ButtonLookupClick();
}

void TTopicGuideForm::MatchStyleChanged(int Index)
{
    // An index of -1 means that no item is current and must not reach the settings.
    if (IgnoreChange || Index < 0)
        return;
    Properties.TopicMatchStyle = Index;
    SearchAgain();
}

void TTopicGuideForm::SortMethodChanged(int Index)
{
    if (IgnoreChange || Index < 0)
        return;
    // Stored before searching again, as LookupTopic reads the order from Properties and not from
    // the box. Index 1 is "Book Title".
    Properties.TVGSortByBook = Index == 1;
    SearchAgain();
}

// Handles Enter and text drops for the edit ahead of QLineEdit; returning true keeps the event
// from it, and the rest goes to the base class.
bool TTopicGuideForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == EditTopic) {
        if (Event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(Event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                ButtonLookup->click();
                return true;
            }
        } else if (Event->type() == QEvent::DragEnter || Event->type() == QEvent::DragMove) {
            // The cast holds for both events: QDragMoveEvent derives from QDropEvent, and
            // QDragEnterEvent from QDragMoveEvent.
            auto* drag = static_cast<QDropEvent*>(Event);
            if (drag->mimeData()->hasText()) {
                // Copying is forced so that a source offering a move does not delete its own text.
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
                return true;
            }
        } else if (Event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(Event);
            if (drop->mimeData()->hasText()) {
                QString text = drop->mimeData()->text().left(kMaxDropLength);
                // The cut counts UTF-16 units and may split a surrogate pair: when a character
                // takes units 100 and 101, its lone first half is removed and 99 units remain.
                if (!text.isEmpty() && text.back().isHighSurrogate())
                    text.chop(1);
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
                // Replaces the whole text, where QLineEdit's own drop would insert at the cursor.
                EditTopic->setText(text);
                // After the drop is done: the look-up may show a message.
                QMetaObject::invokeMethod(ButtonLookup, &QPushButton::click, Qt::QueuedConnection);
                return true;
            }
        }
    }
    return TToolWindow::eventFilter(Watched, Event);
}

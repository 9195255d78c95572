/*
 * Shows the model's module tree in a modeless window and turns clicks, Enter and two copy actions
 * into calls on the model. The tree is built lazily: InvalidateTOC empties it, and the roots come
 * back at once in a visible window, otherwise with the next showEvent or SelectEntry. A changed
 * font or line height empties the tree too, so ApplyTreeFont has to run before the test for an
 * empty model. The window's place is restored on the first show and saved in done while the window
 * is still visible.
 */
#include "panels/widgets/FormTOC.h"

#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/CustomScale.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "modules/widgets/SafeClipboardText.h"
#include "render/html/ModuleServices.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TFormTOC::TFormTOC(TModuleServices* Modules, TNavigationServices* Navigation, QWidget* parent)
    : QDialog(parent), FModules(Modules)
{
    // Controls.
    setObjectName(QStringLiteral("FormTOC"));
    setWindowTitle(QStringLiteral("Library Table of Contents Tool"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(false);
    FModel = new TTOCModel(Modules, Navigation, this);
    FTree = new QTreeView(this);
    FTree->setObjectName(QStringLiteral("VirtualStringTree1"));
    FTree->setHeaderHidden(true);
    FTree->setModel(FModel);
    FTree->setIndentation(20);
    FTree->setAnimated(true);
    FTree->setMouseTracking(true);
    // The view may then measure one row and use its height for the rest, which fits because the
    // model is given a single node height.
    FTree->setUniformRowHeights(true);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setSelectionMode(QAbstractItemView::SingleSelection);
    FTree->setContextMenuPolicy(Qt::ActionsContextMenu);
    FButtonClose = new QPushButton(QStringLiteral("Close"), this);
    FButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    // Keeps Enter from pressing Close, which a dialog would otherwise do with an auto-default
    // button.
    FButtonClose->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FButtonClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(FTree, 1);
    layout->addLayout(buttons);
    resize(292, 445);
    setMinimumSize(100, 120);

    // Actions: the two copies are the tree's right-click menu and its keys; Esc closes the form as a
    // dialog's cancel key.
    FActionCopySelected = new QAction(QStringLiteral("Copy Selected Item"), FTree);
    FActionCopySelected->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // The keys work only while the tree or a child of it has the focus.
    FActionCopySelected->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    FActionCopySelectedAndChildren =
        new QAction(QStringLiteral("Copy Selected Item and all Child Items"), FTree);
    FActionCopySelectedAndChildren->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    FActionCopySelectedAndChildren->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    FTree->addAction(FActionCopySelected);
    FTree->addAction(FActionCopySelectedAndChildren);

    // Connections.
    connect(FActionCopySelected, &QAction::triggered, this,
            [this] { CopyNode(FTree->currentIndex(), TCopyMethod::cmSingleNode); });
    connect(FActionCopySelectedAndChildren, &QAction::triggered, this,
            [this] { CopyNode(FTree->currentIndex(), TCopyMethod::cmAllChildren); });
    // For a visible dialog, close() leads through reject() to done(), where the position is saved.
    connect(FButtonClose, &QPushButton::clicked, this, &QDialog::close);
    // A model reset clears the current index without a currentChanged signal, so the actions need
    // this connection as well.
    connect(FModel, &QAbstractItemModel::modelReset, this, &TFormTOC::UpdateActions);
    connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this, &TFormTOC::UpdateActions);
    // Key presses arrive at the tree itself but mouse presses at its viewport, so both are
    // watched.
    FTree->installEventFilter(this);
    FTree->viewport()->installEventFilter(this);

    // Initial state.
    ApplyTouchScaleUp(this);
    ApplyTreeFont();
    UpdateActions();
    FTree->setFocus();
}

// The stored size counts only together with an installed family; otherwise the tree keeps the font
// it has.
void TFormTOC::ApplyTreeFont()
{
    const TPropertiesTreeviews& settings = Properties.TreeviewProperties;
    QFont font = FTree->font();
    if (!settings.FontName.isEmpty() && QFontDatabase::families().contains(settings.FontName)) {
        font.setFamily(settings.FontName);
        if (settings.FontSize > 0)
            font.setPointSize(settings.FontSize);
    }
    const int height = QFontMetrics(font).height() + 4;
    // A font 16 pixels high gives lines of 20 pixels, or 26 with scaled-up controls.
    const int nodeHeight = ScaleUpControls ? int(std::lround(height * 1.3)) : height;
    // Without this return, each show would empty the tree and lose its expanded lines. FNodeHeight
    // starts at 0, so the first call gets past it.
    if (font == FTree->font() && nodeHeight == FNodeHeight)
        return;
    FNodeHeight = nodeHeight;
    FTree->setFont(font);
    // The height is set before the model is emptied, so it is in place when the roots are built
    // again.
    FModel->SetNodeHeight(FNodeHeight);
    FModel->InvalidateTOC();
}

void TFormTOC::UpdateActions()
{
    // The whole-subtree copy stays enabled and copies nothing without a focused line.
    FActionCopySelected->setEnabled(FTree->currentIndex().isValid());
    FActionCopySelectedAndChildren->setEnabled(true);
}

void TFormTOC::InvalidateTOC()
{
    FModel->InvalidateTOC();
    if (isVisible())
        FModel->BuildRoots();
}

void TFormTOC::showEvent(QShowEvent* event)
{
    ApplyTreeFont();
    // Empty on the first show, after InvalidateTOC on a hidden window, or after a font change just
    // above.
    if (FModel->IsEmpty())
        FModel->BuildRoots();
    if (!FStateRestored) {
        FStateRestored = true;
        // Placed before the base class runs, because QDialog::showEvent centres a dialog that has
        // not been moved yet.
        FFormState.Place();
    }
    QDialog::showEvent(event);
}

void TFormTOC::done(int result)
{
    // Has to precede QDialog::done, which hides the window. A call on a window already hidden
    // leaves the stored place alone.
    if (isVisible())
        FFormState.Save();
    QDialog::done(result);
}

void TFormTOC::SelectEntry(TModuleType ModuleType, int ModuleIndex, int EntryIndex)
{
    if (ModuleType != mtBook)
        return;
    // An invalidated hidden window has no lines to search, so the roots are built first.
    if (FModel->IsEmpty())
        FModel->BuildRoots();
    const QModelIndex node = FModel->FindEntry(ModuleType, ModuleIndex, EntryIndex);
    if (!node.isValid())
        return;
    FTree->setCurrentIndex(node);
    FTree->scrollTo(node, QAbstractItemView::PositionAtCenter);
    FTree->setFocus();
}

void TFormTOC::ShowAndSelectEntry(const TQVDictionaryModule* Book, int Entry)
{
    // Shown before selecting: showEvent may empty and rebuild the tree, which would drop a
    // selection made earlier.
    show();
    raise();
    activateWindow();
    if (FModules && Book) {
        const auto& books = FModules->Dictionaries();
        // The position in the list serves as the module index, so a book that is not listed
        // selects nothing and the window is merely shown.
        const auto found = std::find(books.begin(), books.end(), Book);
        if (found != books.end())
            SelectEntry(mtBook, int(found - books.begin()), Entry);
    }
    FTree->setFocus();
}

void TFormTOC::CopyNode(const QModelIndex& Node, TCopyMethod CopyMethod)
{
    if (!Node.isValid())
        return;
    // Override cursors form a stack, so this call needs its matching restore on every path below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString text = FModel->CopyText(Node, CopyMethod);
    if (!text.isEmpty())
        SafeSetClipboardText(text);
    QApplication::restoreOverrideCursor();
}

bool TFormTOC::eventFilter(QObject* watched, QEvent* event)
{
    // A press of any button but the right one on a line activates it; the right button only selects
    // it, for the menu. Enter activates the focused line.
    if (watched == FTree->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton) {
            // The event goes on to the base filter afterwards, so the tree still handles the press
            // itself and moves its current line. A press beside the lines gives an invalid index
            // and activates nothing.
            const QModelIndex node = FTree->indexAt(mouse->position().toPoint());
            if (node.isValid())
                FModel->ActivateNode(node);
        }
    } else if (watched == FTree && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            FModel->ActivateNode(FTree->currentIndex());
            // Consumed here, so neither the tree nor the dialog handles the same Enter again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

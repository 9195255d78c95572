/*
 * Builds a modal dialog that shows one HTML text in a resource view, with a Close button and a
 * pop-up menu for selecting, copying and printing. The widgets and actions are made in the
 * constructor; ShowInfo fills the view and runs the dialog. Its exec call leads to showEvent,
 * which settles the place on the first showing, and on closing to hideEvent, which saves the place
 * and empties the view, so the text has to be loaded anew for the next showing. Copy and Print are
 * enabled or disabled by UpdateActions, which runs at idle time and just before the menu opens.
 */
#include "mainwindow/widgets/FormInfoWindow.h"

#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/Exception.h"
#include "platform/IdleDispatcher.h"
#include "render/html/EntryPage.h"
#include "render/html/MainServices.h"
#include "render/widgets/FrameResourceView.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize kMinimumSize(200, 200);
constexpr QSize kInitialSize(560, 480);

} // namespace

TFormInfoWindow::TFormInfoWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      FFormState(*this, QStringLiteral("InfoForm"), true)
{
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("Information"));
    setSizeGripEnabled(true);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("RzPanel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    FrameResourceView1 = new TFrameResourceView(panel);
    FrameResourceView1->setObjectName(QStringLiteral("FrameResourceView1"));
    FrameResourceView1->SetDoDblClickAction(false);
    panelLayout->addWidget(FrameResourceView1);

    FButtonClose = new QPushButton(QIcon::fromTheme(QStringLiteral("window-close")), QStringLiteral("Close"), this);
    FButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    // Push buttons in a QDialog are auto-default, so Enter pressed in the window would click
    // Close; this turns that off.
    FButtonClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FButtonClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
    setMinimumSize(kMinimumSize);
    resize(kInitialSize);

    // The pop-up menu's keys work anywhere in the window.
    FActionSelectAll = new QAction(QIcon::fromTheme(QStringLiteral("edit-select-all")), QStringLiteral("Select All"), this);
    FActionSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    FActionCopy = new QAction(QIcon::fromTheme(QStringLiteral("edit-copy")), QStringLiteral("Copy"), this);
    FActionCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    FActionPrint = new QAction(QIcon::fromTheme(QStringLiteral("document-print")), QStringLiteral("Print"), this);
    FActionPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    for (QAction* action : {FActionSelectAll, FActionCopy, FActionPrint}) {
        action->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the dialog itself is what lets its shortcut fire while the pop-up
        // menu is closed.
        addAction(action);
    }
    FPopupMenu1 = new QMenu(this);
    FPopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    FPopupMenu1->addAction(FActionSelectAll);
    FPopupMenu1->addAction(FActionCopy);
    FPopupMenu1->addSeparator();
    FPopupMenu1->addAction(FActionPrint);

    connect(FActionSelectAll, &QAction::triggered, this, [this] { FrameResourceView1->SelectAll(); });
    connect(FActionCopy, &QAction::triggered, this, [this] { FrameResourceView1->CopyToClipboard(); });
    connect(FActionPrint, &QAction::triggered, this, [this] { FrameResourceView1->Print(); });
    // Esc and Close both end the window with OK.
    connect(FButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    // The four strings about the clicked resource are not needed. x and y go unchanged to
    // QMenu::popup, which expects global screen coordinates.
    FrameResourceView1->SetOnResourceRightClick(
        [this](const QString&, const QString&, const QString&, const QString&, int x, int y) {
            UpdateActions();
            FPopupMenu1->popup(QPoint(x, y));
        });
    // A change of the selection is picked up by asking at idle time. A hidden window is skipped,
    // as its menu and shortcuts cannot be reached then.
    TIdleDispatcher::Instance().Add(this, [this](bool&) {
        if (isVisible())
            UpdateActions();
    });

    ApplyTouchScaleUp(this);
    UpdateActions();
}

// The view is filled before exec, because exec returns only after the dialog has closed, and by
// then hideEvent has cleared the view.
void TFormInfoWindow::ShowInfo(const QString& HTMLInfo, const QString& InfoCaption, const QString& InfoSubCaption,
                               const QString& ScrollToID)
{
    setWindowTitle(InfoCaption);
    // Read at each call, so settings changed between two showings take effect.
    FrameResourceView1->SetViewProperties(Properties.BibleViewProperties);
    FrameResourceView1->SpecialSubTitle = InfoSubCaption;
    try {
        // The caption is plain text and is escaped here because the view's title is HTML: an
        // ampersand or angle bracket in a module name shows as itself. The sub-caption is HTML
        // already and goes in as it is.
        FrameResourceView1->LoadResourceText(HTMLInfo, InfoCaption.toHtmlEscaped(), TEntryOrigin{InfoCaption, {}},
                                             0, 0, QString());
    } catch (const Exception&) {
        // A reference tag of the module's own text that cannot be read: the text shows without links.
        FrameResourceView1->LoadGenericText(HTMLInfo);
    }
    if (!ScrollToID.isEmpty())
        FrameResourceView1->ScrollIDToTop(ScrollToID);
    exec();
}

void TFormInfoWindow::UpdateActions()
{
    FActionCopy->setEnabled(FrameResourceView1->SelectionExists());
    // Main is null before the main window's constructor sets it and after its destructor clears
    // it; Print is off then.
    FActionPrint->setEnabled(Main && !Main->NoPrinterInstalled());
}

void TFormInfoWindow::showEvent(QShowEvent* event)
{
    // The place is settled on the first showing only. Later showings leave the window where it was
    // when it was hidden.
    if (!FStateRestored) {
        FStateRestored = true;
        // With nothing restored, the dialog is centred on its parent. A parent frame at (100, 100)
        // of 1000 by 800 has its centre at (599, 499); a dialog of 560 by 480 has its own at (279,
        // 239), so it moves to (320, 260).
        if (!FFormState.Restore() && parentWidget())
            move(parentWidget()->frameGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
    FrameResourceView1->FocusViewer();
}

void TFormInfoWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A spontaneous hide comes from the window system, for example on minimising. The dialog is
    // still in use then, and clearing the view would bring it back empty.
    if (event->spontaneous())
        return;
    FFormState.Save();
    FrameResourceView1->ClearViewer();
}

/*
 * Builds a modal dialog around an HTML view and runs it with text the caller supplies. The
 * constructor makes the view, its menu and the Close button once; ShowInfo then fills the view and
 * only afterwards enters exec(), so the window opens with its text in place. The first showing
 * restores the stored place, and a real hide saves it and empties the view, so nothing of one text
 * is left for the next ShowInfo.
 */
#include "mainwindow/widgets/commands/FormInfoWindow.h"

#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "panels/widgets/ViewDialogMenu.h"
#include "platform/Exception.h"
#include "render/html/EntryPage.h"
#include "render/widgets/FrameResourceView.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize kMinimumSize(200, 200);
constexpr QSize kInitialSize(560, 480);

} // namespace

TFormInfoWindow::TFormInfoWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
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

    FButtonClose =
        new QPushButton(QIcon::fromTheme(QStringLiteral("window-close")), QStringLiteral("Close"), this);
    FButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    // Push buttons in a QDialog are auto-default, so without this Enter pressed in the view could
    // close the window.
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

    // The view's pop-up menu; its keys work anywhere in the window.
    FViewMenu = new TViewDialogMenu(*this, *FrameResourceView1, true);
    // Esc and Close both end the window with OK.
    connect(FButtonClose, &QPushButton::clicked, this, &QDialog::accept);

    ApplyTouchScaleUp(this);
}

void TFormInfoWindow::ShowInfo(const QString& HTMLInfo, const QString& InfoCaption,
                               const QString& InfoSubCaption, const QString& ScrollToID)
{
    setWindowTitle(InfoCaption);
    FrameResourceView1->SetViewProperties(Properties.BibleViewProperties);
    FrameResourceView1->SpecialSubTitle = InfoSubCaption;
    try {
        // The title parameter takes HTML, so the plain caption is escaped: "A & B" goes in as "A
        // &amp; B". The origin gets the caption unescaped.
        FrameResourceView1->LoadResourceText(HTMLInfo, InfoCaption.toHtmlEscaped(),
                                             TEntryOrigin{InfoCaption, {}}, 0, 0, QString());
    } catch (const Exception&) {
        // A reference tag of the module's own text that cannot be read: the text shows without links.
        FrameResourceView1->LoadGenericText(HTMLInfo);
    }
    if (!ScrollToID.isEmpty())
        FrameResourceView1->ScrollIDToTop(ScrollToID);
    // Blocks until the window closes, so whatever the reader should see has to be set above.
    exec();
}

void TFormInfoWindow::showEvent(QShowEvent* event)
{
    // Show events come again at later showings; the flag keeps them from moving the window back.
    // Placing comes before QDialog::showEvent, which positions a dialog that nothing has moved
    // yet.
    if (!FStateRestored) {
        FStateRestored = true;
        FFormState.Place();
    }
    QDialog::showEvent(event);
    FrameResourceView1->FocusViewer();
}

void TFormInfoWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A spontaneous hide comes from the window system, as when minimising; the dialog is still
    // open then and must keep its text.
    if (event->spontaneous())
        return;
    FFormState.Save();
    FrameResourceView1->ClearViewer();
}

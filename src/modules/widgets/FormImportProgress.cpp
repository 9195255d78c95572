/*
 * Acts as a modal window by hand: showing it disables the other enabled top-level windows, hiding
 * it enables them again, and the list of disabled windows carries the state between the two. Text
 * and position updates change a widget and then process events, so that the window repaints while
 * the caller's work keeps the event loop from running. Other event handlers can therefore run
 * inside such a call. SetMeterBounds belongs before the position updates, as it puts the bar back
 * to its minimum.
 */
#include "modules/widgets/FormImportProgress.h"

#include "modules/widgets/CustomScaleWidgets.h"

#include <QApplication>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>

TFormImportProgress::TFormImportProgress(QWidget* owner)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    FOwner = owner;
    setObjectName(QStringLiteral("FormImportProgress"));
    setWindowTitle(QStringLiteral("Build Progress"));
    QFont formFont(QStringLiteral("Tahoma"));
    formFont.setPixelSize(11);
    setFont(formFont);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFixedSize(234, 96);

    LabelPass = new QLabel(this);
    LabelPass->setObjectName(QStringLiteral("LabelPass"));
    LabelPass->setGeometry(8, 8, 217, 13);
    LabelProg = new QLabel(this);
    LabelProg->setObjectName(QStringLiteral("LabelProg"));
    LabelProg->setGeometry(8, 24, 169, 13);
    PBar = new QProgressBar(this);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setGeometry(8, 44, 219, 17);
    PBar->setTextVisible(false);
    PBar->setRange(1, 100);
    PBar->setValue(1);
    Label2 = new QLabel(QStringLiteral("Please Wait..."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->adjustSize();
    Label2->move(8, 74);

    ApplyTouchScaleUp(this);
}

TFormImportProgress::~TFormImportProgress()
{
    // Covers destruction while still shown: by the time the base destructor hides the window, the
    // hideEvent override is out of reach and the other windows would stay disabled.
    FormHide();
}

void TFormImportProgress::SetMeterBounds(int Min, int Max)
{
    // Keeps the range at least one step wide; bounds of 0 and 0 become 0 to 1, where QProgressBar
    // would otherwise show its busy indicator.
    PBar->setRange(Min, Max > Min ? Max : Min + 1);
    PBar->setValue(Min);
}

void TFormImportProgress::UpdateMeterPos(int Pos)
{
    if (PBar->value() == Pos)
        return;
    PBar->setValue(Pos);
    QCoreApplication::processEvents();
}

void TFormImportProgress::MeterPosInc()
{
    // QProgressBar ignores a value beyond its maximum, so surplus steps leave the bar full.
    PBar->setValue(PBar->value() + 1);
    QCoreApplication::processEvents();
}

void TFormImportProgress::UpdateMeterPosAndProgCaption(int Pos, const QString& ProgText)
{
    PBar->setValue(Pos);
    LabelProg->setText(ProgText);
    QCoreApplication::processEvents();
}

void TFormImportProgress::UpdatePass(const QString& s)
{
    LabelPass->setText(s);
    QCoreApplication::processEvents();
}

void TFormImportProgress::UpdateProg(const QString& s)
{
    LabelProg->setText(s);
    QCoreApplication::processEvents();
}

void TFormImportProgress::showEvent(QShowEvent* event)
{
    // The form's own centre is relative to its top left corner, so the difference is the corner
    // position that makes both centres meet.
    if (FOwner)
        move(FOwner->frameGeometry().center() - rect().center());
    FormShow();
    QDialog::showEvent(event);
}

void TFormImportProgress::hideEvent(QHideEvent* event)
{
    FormHide();
    QDialog::hideEvent(event);
}

void TFormImportProgress::FormShow()
{
    if (!WindowList.isEmpty())
        return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible() && window->isEnabled()) {
            // Only windows found enabled are remembered, so one that was disabled before stays
            // disabled after FormHide.
            window->setEnabled(false);
            WindowList.append(window);
        }
}

void TFormImportProgress::FormHide()
{
    for (const QPointer<QWidget>& window : WindowList)
        if (window)
            window->setEnabled(true);
    WindowList.clear();
}

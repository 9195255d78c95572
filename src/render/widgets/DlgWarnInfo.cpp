/*
 * Builds a modal message box that can be shown repeatedly with different content. The constructor
 * creates the widgets and wires the buttons once; each show then brings the Help button, size and
 * position in line with what the caller has set, and each hide clears the help context. Text and
 * help context therefore have to be set before the box is shown.
 */
#include "render/widgets/DlgWarnInfo.h"

#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/widgets/ForceFormOnDesktop.h"
#include "render/html/DialogServices.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kLabelWidth = 360; ///< design pixels; the text wraps at this width

} // namespace

TFormWarnInfo::TFormWarnInfo(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Information"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    FHTMLabel = new QLabel(this);
    FHTMLabel->setObjectName(QStringLiteral("HTMLabel"));
    FHTMLabel->setTextFormat(Qt::RichText);
    FHTMLabel->setWordWrap(true);
    FHTMLabel->setMinimumWidth(kLabelWidth);
    // Module text never reaches this label, but a caller's links must not open anything by themselves.
    FHTMLabel->setOpenExternalLinks(false);
    // Without a link-access flag the label lets text be selected but does not react to clicks on
    // links.
    FHTMLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    FCheckBoxNoShowAgain = new QCheckBox(QStringLiteral("Do not show this message again."), this);
    FCheckBoxNoShowAgain->setObjectName(QStringLiteral("CheckBoxNoShowAgain"));

    FButtonOK = new QPushButton(QStringLiteral("OK"), this);
    FButtonOK->setDefault(true);
    FButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    FButtonHelp = new QPushButton(QStringLiteral("Help"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FButtonOK);
    buttons->addWidget(FButtonCancel);
    buttons->addWidget(FButtonHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FHTMLabel, 1);
    layout->addWidget(FCheckBoxNoShowAgain);
    layout->addLayout(buttons);
    // Ties the dialog to its layout's size hint, so it follows the text length and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(FButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FButtonHelp, &QPushButton::clicked, this, [this] { HelpButtonClick(); });

    ApplyTouchScaleUp(this);
}

void TFormWarnInfo::showEvent(QShowEvent* event)
{
    FButtonHelp->setEnabled(FHelpContext != 0);
    // The size is settled before centring, since a new text may have changed it.
    adjustSize();
    CenterFormOnOwner(this);
    QDialog::showEvent(event);
}

void TFormWarnInfo::hideEvent(QHideEvent* event)
{
    // Caption, text and check box keep their values for the next showing.
    FHelpContext = 0;
    QDialog::hideEvent(event);
}

void TFormWarnInfo::HelpButtonClick()
{
    // Neither accepts nor rejects, so the box stays open; without MainDialogs nothing happens.
    if (MainDialogs && FHelpContext != 0)
        MainDialogs->ShowHelpContext(FHelpContext);
}

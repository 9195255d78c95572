/*
 * Builds the frame that a derived dialog fills: the constructor lays out an icon and heading above
 * an empty column for buttons. AddText and AddChoice append to two separate layouts, so texts stay
 * above buttons in whatever order they are called. FinishLayout comes last, and every way out ends
 * in done().
 */
#include "mainwindow/widgets/window/StartupChoiceDialog.h"

#include "modules/widgets/CustomScaleWidgets.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 48;
/// The width the texts wrap at (design pixels).
constexpr int kTextWidth = 420;

} // namespace

TStartupChoiceDialog::TStartupChoiceDialog(QWidget* parent, const QString& ObjectName, const QString& Caption,
                                           const QString& IconName, const QString& Heading)
    : QDialog(parent)
{
    setObjectName(ObjectName);
    setWindowTitle(Caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ImageIcon"));
    // A theme without this icon gives a null QIcon; the label then stays empty but keeps its
    // 48-pixel width, so the heading does not shift.
    const QIcon themed = QIcon::fromTheme(IconName);
    if (!themed.isNull())
        icon->setPixmap(themed.pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    icon->setFixedWidth(kIconSize);

    auto* heading = new QLabel(Heading, this);
    heading->setObjectName(QStringLiteral("LabelHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    QFont font = heading->font();
    font.setBold(true);
    // The fractional size is kept: a 10-point font becomes 12.5 points.
    font.setPointSizeF(font.pointSizeF() * 1.25);
    heading->setFont(font);

    FTexts = new QVBoxLayout;
    FTexts->setSpacing(10);
    FTexts->addWidget(heading);
    FChoices = new QVBoxLayout;
    FChoices->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(FTexts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(18);
    layout->addLayout(top);
    layout->addLayout(FChoices);
}

// QDialog routes both Esc and a window close through here, so replacing its fixed Rejected result
// covers both.
void TStartupChoiceDialog::reject()
{
    done(FEscapeResult);
}

QLabel* TStartupChoiceDialog::AddText(const QString& Text)
{
    auto* label = new QLabel(Text, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFixedWidth(kTextWidth);
    FTexts->addWidget(label);
    return label;
}

QPushButton* TStartupChoiceDialog::AddChoice(const QString& ObjectName, const QString& Caption, int Result)
{
    auto* button = new QPushButton(Caption, this);
    button->setObjectName(ObjectName);
    // Result is captured by value, and done() is called directly, so a button's answer never
    // passes through reject() or FEscapeResult.
    connect(button, &QPushButton::clicked, this, [this, Result] { done(Result); });
    FChoices->addWidget(button);
    return button;
}

void TStartupChoiceDialog::FinishLayout()
{
    // The dialog now follows its layout's size hint and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    ApplyTouchScaleUp(this);
}

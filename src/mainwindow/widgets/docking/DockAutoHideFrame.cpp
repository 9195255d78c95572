/*
 * Builds a child widget whose raised panel stacks a caption bar over one borrowed content widget,
 * with the widget's own bounds clipping the panel. No layout manages the panel: changes of edge,
 * extent or frame size all end in one routine that positions it by hand. The full caption is kept
 * apart from the label, so it can be shortened afresh when the label's width or the font changes.
 * A click on the pin is only passed on as a signal.
 */
#include "mainwindow/widgets/docking/DockAutoHideFrame.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TDockAutoHideFrame::TDockAutoHideFrame(QWidget* Parent) : QWidget(Parent)
{
    FPanel = new QFrame(this);
    FPanel->setObjectName(QStringLiteral("AutoHidePanel"));
    FPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    FPanel->setAutoFillBackground(true);

    FCaptionBar = new QWidget(FPanel);
    FCaptionBar->setBackgroundRole(QPalette::Button);
    FCaptionBar->setAutoFillBackground(true);
    FCaptionLabel = new QLabel(FCaptionBar);
    // Ignoring the text's width lets the label shrink below its caption, so a long title cannot
    // widen the panel's minimum or push the pin out.
    FCaptionLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont captionFont = FCaptionLabel->font();
    captionFont.setBold(true);
    FCaptionLabel->setFont(captionFont);
    FCaptionLabel->installEventFilter(this);
    FPin = new QToolButton(FCaptionBar);
    FPin->setObjectName(QStringLiteral("AutoHidePin"));
    FPin->setAutoRaise(true);
    FPin->setFocusPolicy(Qt::NoFocus);
    FPin->setToolTip(tr("Dock"));
    FPin->setText(tr("Dock"));
    UpdatePin();
    connect(FPin, &QToolButton::clicked, this, &TDockAutoHideFrame::PinClicked);

    auto* captionLayout = new QHBoxLayout(FCaptionBar);
    captionLayout->setContentsMargins(5, 1, 2, 1);
    captionLayout->setSpacing(2);
    captionLayout->addWidget(FCaptionLabel, 1);
    captionLayout->addWidget(FPin);

    FLayout = new QVBoxLayout(FPanel);
    const int frame = FPanel->frameWidth();
    FLayout->setContentsMargins(frame, frame, frame, frame);
    FLayout->setSpacing(0);
    FLayout->addWidget(FCaptionBar);
    // Hidden explicitly, so showing the parent does not bring up an empty frame.
    hide();
}

void TDockAutoHideFrame::SetEdge(Qt::DockWidgetArea Edge)
{
    FEdge = Edge;
    PlacePanel();
}

void TDockAutoHideFrame::SetExtent(int Extent)
{
    FExtent = std::max(0, Extent);
    PlacePanel();
}

void TDockAutoHideFrame::SetCaption(const QString& Caption)
{
    FCaption = Caption;
    UpdateCaption();
}

QString TDockAutoHideFrame::Caption() const
{
    return FCaption;
}

void TDockAutoHideFrame::SetContent(QWidget* Content, QDockWidget* Dock)
{
    // Old content must go before the new dock is stored, because TakeContent also clears FDock.
    // Passing the same content again only updates the dock and leaves the layout alone.
    if (FContent != Content)
        TakeContent();
    FDock = Dock;
    if (FContent == Content)
        return;
    FContent = Content;
    if (Content) {
        // Adding to the layout reparents the widget to the panel, which hides it, hence the
        // explicit show.
        FLayout->addWidget(Content, 1);
        Content->show();
    }
}

QWidget* TDockAutoHideFrame::TakeContent()
{
    // FContent is a QPointer, so content destroyed elsewhere reads as null here and null is
    // returned.
    QWidget* content = FContent;
    if (content)
        FLayout->removeWidget(content);
    FContent = nullptr;
    FDock = nullptr;
    return content;
}

QWidget* TDockAutoHideFrame::Panel() const
{
    return FPanel;
}

void TDockAutoHideFrame::resizeEvent(QResizeEvent*)
{
    PlacePanel();
}

void TDockAutoHideFrame::changeEvent(QEvent* Event)
{
    if (Event->type() == QEvent::StyleChange)
        UpdatePin();
    if (Event->type() == QEvent::FontChange)
        UpdateCaption();
    QWidget::changeEvent(Event);
}

bool TDockAutoHideFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    // The caption is shortened for the label's width, known only once the layout has placed it.
    if (Watched == FCaptionLabel && Event->type() == QEvent::Resize)
        UpdateCaption();
    return QWidget::eventFilter(Watched, Event);
}

void TDockAutoHideFrame::PlacePanel()
{
    // The panel's edge away from the strip follows the frame's edge away from the strip.
    switch (FEdge) {
    case Qt::RightDockWidgetArea:
        FPanel->setGeometry(0, 0, FExtent, height());
        break;
    case Qt::TopDockWidgetArea:
        FPanel->setGeometry(0, height() - FExtent, width(), FExtent);
        break;
    case Qt::BottomDockWidgetArea:
        FPanel->setGeometry(0, 0, width(), FExtent);
        break;
    default:
        // With an extent of 300 and a frame 100 wide, x is -200: the panel's right 100 pixels
        // show, and at full width x reaches 0.
        FPanel->setGeometry(width() - FExtent, 0, FExtent, height());
        break;
    }
}

void TDockAutoHideFrame::UpdatePin()
{
    const QIcon fallback = style()->standardIcon(QStyle::SP_TitleBarNormalButton, nullptr, FPin);
    FPin->setIcon(QIcon::fromTheme(QStringLiteral("window-pin"),
                                   QIcon::fromTheme(QStringLiteral("view-pin"), fallback)));
}

void TDockAutoHideFrame::UpdateCaption()
{
    const int available = std::max(0, FCaptionLabel->width());
    // Shortens from FCaption, not from the label's present text, so a wider label gets the lost
    // letters back.
    FCaptionLabel->setText(FCaptionLabel->fontMetrics().elidedText(FCaption, Qt::ElideRight, available));
    FCaptionLabel->setToolTip(FCaption);
}

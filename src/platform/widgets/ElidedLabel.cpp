/*
 * Draws a label's text on one line, cut at the right to the width inside frame and margin.
 * Painting and the automatic tooltip both rest on DisplayedText, so they agree on whether the text
 * is cut.
 */
#include "platform/widgets/ElidedLabel.h"

#include "platform/widgets/QVHTMLHintWindow.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

TElidedLabel::TElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QString TElidedLabel::OneLine() const
{
    // Line breaks would make a second line the bar has no room for.
    QString line = text();
    // Replaced one for one: "\r\n" becomes two spaces.
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

QString TElidedLabel::DisplayedText() const
{
    // Margins wider than the label give a negative width, taken as 0.
    return fontMetrics().elidedText(OneLine(), Qt::ElideRight, std::max(TextArea().width(), 0));
}

bool TElidedLabel::Elided() const
{
    // Compared with OneLine(), not text(): otherwise a text with a line break would count as
    // shortened even where it fits.
    return DisplayedText() != OneLine();
}

QRect TElidedLabel::TextArea() const
{
    return contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
}

QSize TElidedLabel::minimumSizeHint() const
{
    // Room for "..." and the frame; the height of one line, as the label's own hint has it.
    const QMargins margins = contentsMargins();
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("...")) + margins.left() +
                      margins.right() + 2 * margin() + 2 * frameWidth();
    return QSize(width, QLabel::minimumSizeHint().height());
}

bool TElidedLabel::event(QEvent* event)
{
    // A tooltip set on the label itself goes to QLabel instead.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (Elided())
            QToolTip::showText(help->globalPos(), text(), this, QRect(), TQVHTMLHintWindow::kHintDisplayTime);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void TElidedLabel::paintEvent(QPaintEvent* event)
{
    // Only the frame is drawn by the base: QLabel::paintEvent would draw the full text as well.
    QFrame::paintEvent(event);
    QPainter painter(this);
    style()->drawItemText(&painter, TextArea(), int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), DisplayedText(), foregroundRole());
}

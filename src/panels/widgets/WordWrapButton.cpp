/*
 * Measures and paints a push button's caption as wrapped text, while the style supplies the frame
 * around it. Measuring and painting share one set of text flags, so the lines counted for the size
 * break as the painted ones do.
 */
#include "panels/widgets/WordWrapButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {

constexpr int kTextFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

} // namespace

QSize TWordWrapButton::TextSize(int width) const
{
    return fontMetrics().boundingRect(QRect(0, 0, std::max(width, 1), 10000), kTextFlags, text()).size();
}

QSize TWordWrapButton::sizeHint() const
{
    // The widest single word sets the wrapping width: words of 30, 50 and 20 pixels wrap at 50.
    int widestWord = 0;
    for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widestWord = std::max(widestWord, fontMetrics().horizontalAdvance(word));
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize contents = TextSize(widestWord);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, this);
}

void TWordWrapButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // With its text removed, the style draws only the button itself; otherwise the caption would
    // also appear on one line beneath the wrapped one.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawItemText(contents, kTextFlags, palette(), isEnabled(), caption, QPalette::ButtonText);
}

/*
 * Splits a hint at its first "|" into a rich-text tooltip and a status-line text, and escapes
 * plain text meant for a hint.
 */
#include "panels/widgets/HintText.h"

namespace {

QString ShortPart(const QString& hint)
{
    const int bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

} // namespace

QString RichHint(const QString& hint)
{
    QString text = ShortPart(hint);
    if (text.isEmpty())
        return text;
    // The pair goes first; replacing "\r" and "\n" singly would turn one line break into two.
    text.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    text.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QLatin1String("<qt>") + text + QLatin1String("</qt>");
}

QString LongHint(const QString& hint)
{
    const int bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? QString() : hint.mid(bar + 1);
}

QString PlainHintText(const QString& text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('|'), QChar(0x2223)); // DIVIDES: keeps the text whole in the tooltip
    return escaped;
}

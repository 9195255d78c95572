/*
 * Turns hint strings and module titles into tooltips, status texts and menu captions, and builds
 * panel actions from table rows. A hint is split at its first "|": the left part becomes the
 * rich-text tooltip, the rest the status text. Text that is not markup has to be escaped before it
 * enters a hint, because the tooltip path keeps tags as they are.
 */
#include "panels/widgets/PanelChrome.h"

#include "modules/widgets/CustomScaleWidgets.h"

#include <QAction>
#include <QWidget>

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
    // Wrapping an empty text would give a non-empty "<qt></qt>", so callers could no longer tell
    // that there is no hint.
    if (text.isEmpty())
        return text;
    // The pair goes first: "a\r\nb" gives one "<br>", whereas replacing "\r" and "\n" singly would
    // give two.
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

QString MenuText(const QString& text)
{
    QString escaped = text;
    // A tab would open the shortcut column, a line break a second line.
    for (QChar& c : escaped)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString ModuleMenuText(const QString& shortTitle, const QString& title)
{
    // The longest title sets the width of the whole menu.
    constexpr qsizetype kMaxTitle = 100;
    const auto shortened = [](const QString& text) {
        // A title of 150 characters becomes 99 plus the ellipsis, so 100 in all. Cutting comes
        // before MenuText, so a doubled "&&" is never split.
        return text.size() <= kMaxTitle ? text : text.left(kMaxTitle - 1) + QChar(0x2026);
    };
    if (title.isEmpty() || title == shortTitle)
        return MenuText(shortened(shortTitle));
    return MenuText(shortened(shortTitle) + QStringLiteral(" \u2013 ") + shortened(title));
}

QAction* NewPanelAction(QWidget* owner, const TPanelActionDef& def)
{
    auto* action = new QAction(QString::fromUtf8(def.Caption), owner);
    action->setObjectName(QLatin1String(def.Name));
    const QString hint = QString::fromUtf8(def.Hint);
    action->setToolTip(hint.isEmpty() ? action->text() : RichHint(hint));
    action->setStatusTip(LongHint(hint));
    action->setCheckable(def.Checkable);
    if (!def.Shortcut.isEmpty()) {
        action->setShortcut(def.Shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    if (def.Image >= 0)
        SetActionImageIndex(action, def.Image);
    owner->addAction(action); // its shortcut acts while the focus is inside the owner
    return action;
}

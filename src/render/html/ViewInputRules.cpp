#include "render/html/ViewInputRules.h"

#include "modules/words/QVParseWords.h"
#include "render/links/QVLink.h"

TViewKeyAction ViewKeyAction(int key, Qt::KeyboardModifiers modifiers, const QString& text,
                             bool hasHighlightHandler)
{
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_H && held == Qt::ControlModifier && hasHighlightHandler)
        return TViewKeyAction::UserHighlight;
    // With Ctrl or Alt the keys are the window's (Ctrl+- and Ctrl++ zoom); Shift gives "+" on many
    // keyboards and so may be held.
    if (held & (Qt::ControlModifier | Qt::AltModifier))
        return TViewKeyAction::None;
    if (text == QLatin1String("+"))
        return TViewKeyAction::NextHit;
    if (text == QLatin1String("-"))
        return TViewKeyAction::PrevHit;
    return TViewKeyAction::None;
}

TViewKeyRoute ViewKeyRoute(int key, Qt::KeyboardModifiers modifiers, const QString& text,
                           bool hasHighlightHandler)
{
    if (ViewKeyAction(key, modifiers, text, hasHighlightHandler) != TViewKeyAction::None)
        return TViewKeyRoute::View;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
    // The menu key asks the engine for the context menu from the keyboard, which the view shows.
    case Qt::Key_Menu:
        return TViewKeyRoute::Browser;
    default:
        return TViewKeyRoute::FrameShortcuts;
    }
}

QString HoverClickLink(const QString& text)
{
    return QStringLiteral("%1:%2").arg(QStringLiteral("qvhoverclick"),
                                       EncodeLinkText(ReplacePunctuationWithSpaces(text)));
}

int TWheelZoomSteps::Add(int delta)
{
    if ((delta > 0 && FRest < 0) || (delta < 0 && FRest > 0))
        FRest = 0;
    FRest += delta;
    const int steps = FRest / kNotch; // towards zero, the rest keeps its sign
    FRest -= steps * kNotch;
    return steps;
}

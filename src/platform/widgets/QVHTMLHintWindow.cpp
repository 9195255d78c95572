#include "platform/widgets/QVHTMLHintWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QToolTip>

namespace {

QPointer<TQVHTMLHintWindow> Installed;

} // namespace

TQVHTMLHintWindow::TQVHTMLHintWindow(QObject* parent) : QObject(parent) {}

void TQVHTMLHintWindow::Install()
{
    if (Installed || !qApp)
        return;
    Installed = new TQVHTMLHintWindow(qApp);
    qApp->installEventFilter(Installed);
}

void TQVHTMLHintWindow::ShowHint(const QPoint& Pos, const QString& Html, QWidget* Widget, const QRect& Rect)
{
    if (Html.isEmpty()) {
        HideHint();
        return;
    }
    Install();
    QToolTip::showText(Pos, HintText(Html), Widget, Rect);
}

QString TQVHTMLHintWindow::HintText(const QString& Html)
{
    // "<qt>" makes the tool tip rich text whatever the fragment begins with.
    return Html.isEmpty() ? QString() : QStringLiteral("<qt>") + Html + QStringLiteral("</qt>");
}

void TQVHTMLHintWindow::HideHint()
{
    QToolTip::hideText();
}

bool TQVHTMLHintWindow::IsHintMsg(const QEvent& Event)
{
    switch (Event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        break;
    default:
        return false;
    }
    switch (static_cast<const QKeyEvent&>(Event).key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return false;
    default:
        return true;
    }
}

bool TQVHTMLHintWindow::eventFilter(QObject* Watched, QEvent* Event)
{
    if (IsHintMsg(*Event) && QToolTip::isVisible())
        HideHint();
    return QObject::eventFilter(Watched, Event);
}

#include "platform/widgets/QVHTMLHintWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>

namespace {

QPointer<TQVHTMLHintWindow> Installed;

/// The application's style with the hints' wake-up delay; everything else is the style's own.
class THintTimingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return TQVHTMLHintWindow::kHintWakeUpDelay;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

/// A fresh instance of the application's style under the timing proxy: the application deletes its
/// old style when given a new one, so the proxy must not take that one as its base.
void InstallHintTimingStyle()
{
    if (dynamic_cast<THintTimingStyle*>(QApplication::style()))
        return;
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new THintTimingStyle(base)); // a null base: the platform's default style
}

} // namespace

TQVHTMLHintWindow::TQVHTMLHintWindow(QObject* parent) : QObject(parent) {}

void TQVHTMLHintWindow::Install()
{
    if (Installed || !qApp)
        return;
    Installed = new TQVHTMLHintWindow(qApp);
    qApp->installEventFilter(Installed);
    InstallHintTimingStyle();
}

void TQVHTMLHintWindow::ShowHint(const QPoint& Pos, const QString& Html, QWidget* Widget, const QRect& Rect)
{
    if (Html.isEmpty()) {
        HideHint();
        return;
    }
    Install();
    const QString text = HintText(Html);
    // The tool tip leaves a shown tip of the same text untouched, a hide already under way included
    // (a HideHint just before, as a link hovered again does, or the pointer leaving some widget): it
    // would close a moment later although asked to show. Shown first with another text, it is
    // reused, which stops the hide and starts its display time anew; nothing is painted between.
    if (QToolTip::isVisible() && QToolTip::text() == text)
        QToolTip::showText(Pos, text + QStringLiteral("<!-- -->"), Widget, Rect, kHintDisplayTime);
    QToolTip::showText(Pos, text, Widget, Rect, kHintDisplayTime);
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
    // A widget shows its own tool tip for its tool-tip duration; one it did not set is the hints'.
    // The event travels up the parents until one has a tool tip: each gets the duration in turn.
    if (Event->type() == QEvent::ToolTip && Watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(Watched);
        if (widget->toolTipDuration() < 0)
            widget->setToolTipDuration(kHintDisplayTime);
    }
    return QObject::eventFilter(Watched, Event);
}

#include "platform/widgets/ForceFormOnDesktop.h"

#include "platform/DesktopFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

std::vector<QRect> DesktopMonitors()
{
    std::vector<QRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.push_back(screen->geometry());
    return monitors;
}

void ForceFormOnDesktop(QWidget* Form)
{
    if (!Form)
        return;
    const bool maximized = (Form->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    // The frame rectangle, as move() places it for a top-level window.
    if (const auto topLeft = FitWindowOnDesktop(Form->frameGeometry(), DesktopMonitors(), maximized))
        Form->move(*topLeft);
}

void CenterFormOnOwner(QWidget* Form)
{
    if (!Form)
        return;
    if (QWidget* owner = Form->parentWidget() ? Form->parentWidget()->window() : nullptr) {
        QRect r = Form->frameGeometry();
        r.moveCenter(owner->frameGeometry().center());
        Form->move(r.topLeft());
    }
    ForceFormOnDesktop(Form);
}

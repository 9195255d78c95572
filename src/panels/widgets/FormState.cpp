/*
 * Stores a form's position, and with KeepSize its size, and puts the form back on screen from
 * those values. Place builds on Restore and then corrects the result against one screen's work
 * area, while Save writes the keys that Restore reads. The store is looked up again on each call
 * through Prefs(). Without one, Restore reports false and Save returns, but Place still centres
 * and fits the form.
 */
#include "panels/widgets/FormState.h"

#include "platform/SettingsStore.h"
#include "render/html/DialogServices.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

const QString kStateKeyLeft = QStringLiteral("Left");
const QString kStateKeyTop = QStringLiteral("Top");
const QString kKeyWidth = QStringLiteral("Width");
const QString kKeyHeight = QStringLiteral("Height");

TSettingsStore* Prefs()
{
    return MainDialogs ? MainDialogs->RzRegIniFilePrefs() : nullptr;
}

} // namespace

TFormState::TFormState(QWidget& Form, const QString& Section, bool KeepSize)
    : FForm(Form), FSection(Section), FKeepSize(KeepSize)
{
}

bool TFormState::Restore()
{
    TSettingsStore* prefs = Prefs();
    // Both position keys are required. The size keys are optional and are looked at only after
    // this test, so a stored size alone restores nothing.
    if (!prefs || !prefs->ValueExists(FSection, kStateKeyLeft) || !prefs->ValueExists(FSection, kStateKeyTop))
        return false;
    try {
        // Sizes and places from a damaged or edited file are kept on the screen.
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a screen, a square of 16384 pixels takes the desktop's place, so the limits
        // below still work.
        const QRect available = screen ? screen->availableVirtualGeometry() : QRect(0, 0, 1 << 14, 1 << 14);
        if (FKeepSize && prefs->ValueExists(FSection, kKeyWidth) &&
            prefs->ValueExists(FSection, kKeyHeight)) {
            const QSize minimum = FForm.minimumSize();
            // The screen limit is applied first and the minimum last, so the minimum wins. On a
            // desktop 1920 wide, a stored 5000 becomes 1920 and a stored 0 becomes the minimum
            // width.
            FForm.resize(std::max(std::min(prefs->ReadInteger(FSection, kKeyWidth, 0), available.width()),
                                  minimum.width()),
                         std::max(std::min(prefs->ReadInteger(FSection, kKeyHeight, 0), available.height()),
                                  minimum.height()));
        }
        const int left = prefs->ReadInteger(FSection, kStateKeyLeft, 0);
        const int top = prefs->ReadInteger(FSection, kStateKeyTop, 0);
        // The resize has to come first, as the limits use the form's new size. std::clamp needs
        // its upper bound not below its lower one: for a form 2000 wide on a desktop from 0 to
        // 1919 the bound would be -81, and std::max raises it to 0.
        FForm.move(
            std::clamp(left, available.left(), std::max(available.left(), available.right() - FForm.width())),
            std::clamp(top, available.top(), std::max(available.top(), available.bottom() - FForm.height())));
    } catch (const ESettingsValueError&) {
        // False also makes Place centre the form, as if nothing had been stored.
        return false; // a damaged value: the form keeps its own place
    }
    return true;
}

bool TFormState::Place(const QWidget* MainWindow)
{
    const bool restored = Restore();
    const QWidget* owner = MainWindow             ? MainWindow
                           : FForm.parentWidget() ? FForm.parentWidget()->window()
                                                  : nullptr;
    const QScreen* screen = owner ? owner->screen() : FForm.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return restored;
    const QRect area = screen->availableGeometry();
    // The frame around the client area: the form's own once it has one, else the main window's.
    const auto frameOf = [](const QWidget& Window) {
        const QRect outer = Window.frameGeometry();
        const QRect inner = Window.geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    QMargins frame = frameOf(FForm);
    // Before it is framed, the form's outer and client rectangles coincide and the margins are
    // null.
    if (frame.isNull() && owner && owner != &FForm)
        frame = frameOf(*owner);
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize size = FForm.size().boundedTo(area.size() - frameSize).expandedTo(FForm.minimumSize());
    if (size != FForm.size())
        FForm.resize(size);
    QRect outer(FForm.frameGeometry().topLeft(), size + frameSize);
    if (!restored && owner && owner != &FForm)
        outer.moveCenter(owner->frameGeometry().center());
    // right() is the last pixel inside, hence the + 1: an area from 0 to 1919 lets a frame 400
    // wide start at 1520 at most. The outer std::max makes the left edge win when the frame is too
    // wide.
    outer.moveLeft(std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())));
    outer.moveTop(std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())));
    // move() places the frame's top-left corner of a top-level window.
    FForm.move(outer.topLeft());
    return restored;
}

void TFormState::Save() const
{
    TSettingsStore* prefs = Prefs();
    if (!prefs)
        return;
    TSettingsUpdate update(*prefs);
    // Top-level position in desktop coordinates: where move() puts the frame.
    prefs->WriteInteger(FSection, kStateKeyLeft, FForm.x());
    prefs->WriteInteger(FSection, kStateKeyTop, FForm.y());
    if (FKeepSize) {
        prefs->WriteInteger(FSection, kKeyWidth, FForm.width());
        prefs->WriteInteger(FSection, kKeyHeight, FForm.height());
    }
    update.Commit();
}

#include "mainwindow/widgets/window/X11HotKeyDesktop.h"

#include "tools/widgets/XTestKeySender.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// The X headers last: their macros (None, Bool, KeyPress, ...) would break Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace {

/// How long a window manager is given to hand the focus back, in milliseconds.
constexpr int kActivateWaitMs = 1000;

/// Frees a reply or error of xcb, which the library allocates with malloc.
template <typename T>
struct TXcbFree
{
    void operator()(T* P) const { std::free(P); }
};
template <typename T>
using TXcbPtr = std::unique_ptr<T, TXcbFree<T>>;

class TX11HotKeyDesktop : public IHotKeyDesktop, public QAbstractNativeEventFilter
{
public:
    TX11HotKeyDesktop()
    {
        if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
            FConnection = x11->connection();
            FDisplay = x11->display();
        }
        bool xtest = false;
        if (FDisplay) {
            FRoot = DefaultRootWindow(FDisplay);
            int eventBase = 0, errorBase = 0, versionMajor = 0, versionMinor = 0;
            xtest = XTestQueryExtension(FDisplay, &eventBase, &errorBase, &versionMajor, &versionMinor);
        }
        FUnavailable = X11HotKeyUnavailable(qEnvironmentVariable("XDG_SESSION_TYPE"),
                                            QGuiApplication::platformName(), FConnection && xtest);
        FDeadline.setSingleShot(true);
        QObject::connect(&FDeadline, &QTimer::timeout, [this] { Answer(false); });
    }
    ~TX11HotKeyDesktop() override
    {
        Ungrab();
        FWaiting = {};
        UpdateFilter();
    }

    QString Unavailable() const override { return FUnavailable; }

    bool Grab(std::function<void(std::uint32_t Time)> Pressed) override
    {
        if (!FUnavailable.isEmpty())
            return false;
        Ungrab();
        FKeyCode = XKeysymToKeycode(FDisplay, XK_v);
        if (FKeyCode == 0)
            return false;
        std::vector<xcb_void_cookie_t> cookies;
        for (const std::uint16_t extra : LockVariants())
            cookies.push_back(xcb_grab_key_checked(FConnection, 0, FRoot, std::uint16_t(kModifiers | extra),
                                                   xcb_keycode_t(FKeyCode), XCB_GRAB_MODE_ASYNC,
                                                   XCB_GRAB_MODE_ASYNC));
        bool refused = false;
        // Every reply is read, so that no error of these requests reaches Qt's own handling.
        for (const xcb_void_cookie_t cookie : cookies)
            if (TXcbPtr<xcb_generic_error_t> error{xcb_request_check(FConnection, cookie)})
                refused = true;
        FGrabbed = true;
        if (refused) {
            Ungrab();
            return false;
        }
        FPressed = std::move(Pressed);
        UpdateFilter();
        return true;
    }

    void Ungrab() override
    {
        if (!FGrabbed)
            return;
        FGrabbed = false;
        for (const std::uint16_t extra : LockVariants())
            xcb_ungrab_key(FConnection, xcb_keycode_t(FKeyCode), FRoot, std::uint16_t(kModifiers | extra));
        xcb_flush(FConnection);
        FPressed = nullptr;
        UpdateFilter();
    }

    TDesktopWindow ActiveWindow() const override
    {
        if (FUnavailable.isEmpty()) {
            FByWindowManager = false;
            if (const xcb_window_t active = NetActiveWindow(); active != XCB_WINDOW_NONE) {
                FByWindowManager = true;
                return active;
            }
            const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(FConnection);
            if (TXcbPtr<xcb_get_input_focus_reply_t> reply{xcb_get_input_focus_reply(FConnection, cookie, nullptr)})
                // None and PointerRoot name no window.
                if (reply->focus > XCB_INPUT_FOCUS_POINTER_ROOT)
                    return reply->focus;
        }
        return 0;
    }

    void ActivateWindow(TDesktopWindow Window, std::uint32_t Time, std::function<void(bool)> Done) override
    {
        Answer(false); // an earlier request still waiting
        if (!FUnavailable.isEmpty() || Window == 0) {
            Done(false);
            return;
        }
        const auto window = xcb_window_t(Window);
        const xcb_get_window_attributes_cookie_t cookie = xcb_get_window_attributes(FConnection, window);
        TXcbPtr<xcb_get_window_attributes_reply_t> attributes{
            xcb_get_window_attributes_reply(FConnection, cookie, nullptr)};
        if (!attributes) {
            Done(false); // gone
            return;
        }
        if (FByWindowManager) {
            // The window manager answers by setting _NET_ACTIVE_WINDOW on the root window: its change
            // is watched for (nativeEventFilter), up to kActivateWaitMs, while the event loop runs on.
            WatchRootProperties();
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = InternAtom("_NET_ACTIVE_WINDOW");
            message.data.data32[0] = 1; // a request of an application
            message.data.data32[1] = Time;
            message.data.data32[2] = NetActiveWindow();
            xcb_send_event(FConnection, 0, FRoot,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&message));
            xcb_flush(FConnection);
            if (NetActiveWindow() == window) {
                Done(true);
                return;
            }
            FWaitingFor = window;
            FWaiting = std::move(Done);
            ++FWaitSerial;
            FActiveAtom = InternAtom("_NET_ACTIVE_WINDOW");
            UpdateFilter();
            FDeadline.start(kActivateWaitMs);
            return;
        }
        if (attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
            Done(false);
            return;
        }
        // The server's present time: the key's time lies before the dialog took the focus, and the
        // server ignores a focus change older than the last one.
        const xcb_void_cookie_t set =
            xcb_set_input_focus_checked(FConnection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        if (TXcbPtr<xcb_generic_error_t> error{xcb_request_check(FConnection, set)}) {
            Done(false);
            return;
        }
        const xcb_get_input_focus_cookie_t focus = xcb_get_input_focus(FConnection);
        TXcbPtr<xcb_get_input_focus_reply_t> reply{xcb_get_input_focus_reply(FConnection, focus, nullptr)};
        Done(reply && reply->focus == window);
    }

    bool SendKeys(const QString& Keys) override
    {
        return FUnavailable.isEmpty() && SendKeysWithXTest(FDisplay, Keys).Sent;
    }

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) override
    {
        if (EventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(Message);
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_PROPERTY_NOTIFY && FWaiting) {
            // Qt reads the event too: it is only looked at here.
            const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (change->window == FRoot && change->atom == FActiveAtom && NetActiveWindow() == FWaitingFor)
                // Not from within the window system's event handling: the answer sends keys.
                QMetaObject::invokeMethod(
                    qApp,
                    [this, alive = std::weak_ptr<bool>(FAlive), serial = FWaitSerial] {
                        if (!alive.expired() && serial == FWaitSerial)
                            Answer(true);
                    },
                    Qt::QueuedConnection);
            return false;
        }
        if (!FPressed || (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE))
            return false;
        // Press and release events share one layout.
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (key->event != FRoot || key->detail != FKeyCode || (key->state & kModifiers) != kModifiers)
            return false;
        if (type == XCB_KEY_PRESS)
            FPressed(key->time);
        return true;
    }

private:
    static constexpr std::uint16_t kModifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

    /// Ends a wait for the window manager (if one runs) with `Activated`.
    void Answer(bool Activated)
    {
        FDeadline.stop();
        FWaitingFor = XCB_WINDOW_NONE;
        auto done = std::exchange(FWaiting, {});
        UpdateFilter();
        if (done)
            done(Activated);
    }

    /// The native filter is in place while the key is grabbed or a window manager's answer is awaited.
    void UpdateFilter()
    {
        QCoreApplication* app = QCoreApplication::instance();
        const bool wanted = app && (FPressed || FWaiting);
        if (wanted == FFiltering)
            return;
        FFiltering = wanted;
        if (wanted)
            app->installNativeEventFilter(this);
        else if (app)
            app->removeNativeEventFilter(this);
    }

    /// Property changes of the root window reach this connection (added to what Qt already asks for).
    void WatchRootProperties()
    {
        const xcb_get_window_attributes_cookie_t cookie = xcb_get_window_attributes(FConnection, FRoot);
        TXcbPtr<xcb_get_window_attributes_reply_t> root{
            xcb_get_window_attributes_reply(FConnection, cookie, nullptr)};
        if (!root || (root->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE))
            return;
        const std::uint32_t mask = root->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(FConnection, FRoot, XCB_CW_EVENT_MASK, &mask);
    }

    /// The grab's extra modifiers: none, Caps Lock, Num Lock and both, so that the key works whatever
    /// the lock keys' state.
    std::vector<std::uint16_t> LockVariants() const
    {
        const std::uint16_t numLock = NumLockMask();
        std::vector<std::uint16_t> variants = {0, XCB_MOD_MASK_LOCK};
        if (numLock != 0)
            variants.insert(variants.end(), {numLock, std::uint16_t(numLock | XCB_MOD_MASK_LOCK)});
        return variants;
    }

    std::uint16_t NumLockMask() const
    {
        const KeyCode numLock = XKeysymToKeycode(FDisplay, XK_Num_Lock);
        XModifierKeymap* map = XGetModifierMapping(FDisplay);
        std::uint16_t mask = 0;
        if (map && numLock != 0)
            for (int modifier = 0; modifier < 8; ++modifier)
                for (int i = 0; i < map->max_keypermod; ++i)
                    if (map->modifiermap[modifier * map->max_keypermod + i] == numLock)
                        mask = std::uint16_t(1 << modifier);
        if (map)
            XFreeModifiermap(map);
        return mask;
    }

    xcb_atom_t InternAtom(const char* Name) const
    {
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(FConnection, 1, std::uint16_t(std::strlen(Name)), Name);
        TXcbPtr<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(FConnection, cookie, nullptr)};
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    /// The root window's _NET_ACTIVE_WINDOW; none without a window manager that sets it.
    xcb_window_t NetActiveWindow() const
    {
        const xcb_atom_t atom = InternAtom("_NET_ACTIVE_WINDOW");
        if (atom == XCB_ATOM_NONE)
            return XCB_WINDOW_NONE;
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(FConnection, 0, FRoot, atom, XCB_ATOM_WINDOW, 0, 1);
        TXcbPtr<xcb_get_property_reply_t> reply{xcb_get_property_reply(FConnection, cookie, nullptr)};
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
            return XCB_WINDOW_NONE;
        return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    }

    xcb_connection_t* FConnection = nullptr;
    Display* FDisplay = nullptr;
    xcb_window_t FRoot = XCB_WINDOW_NONE;
    int FKeyCode = 0;
    bool FGrabbed = false;
    /// The last window read came from the window manager, which is then asked to give it back.
    mutable bool FByWindowManager = false;
    QString FUnavailable;
    std::function<void(std::uint32_t)> FPressed;
    bool FFiltering = false;
    /// A wait for the window manager: the window asked for and whom to tell.
    xcb_window_t FWaitingFor = XCB_WINDOW_NONE;
    std::function<void(bool)> FWaiting;
    xcb_atom_t FActiveAtom = XCB_ATOM_NONE;
    /// Counts the waits, so that an answer queued for one never ends a later one.
    int FWaitSerial = 0;
    QTimer FDeadline;
    /// Expires with this object: answers queued from the event filter then do nothing.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

} // namespace

QString X11HotKeyUnavailable(const QString& SessionType, const QString& PlatformName, bool HasXTest)
{
    if (SessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("The system-wide hotkey is not available on a Wayland desktop.");
    if (PlatformName != QLatin1String("xcb"))
        return QStringLiteral("The system-wide hotkey needs an X11 desktop.");
    if (!HasXTest)
        return QStringLiteral("The system-wide hotkey needs the XTEST extension of the X server.");
    return QString();
}

std::shared_ptr<IHotKeyDesktop> MakeX11HotKeyDesktop()
{
    return std::make_shared<TX11HotKeyDesktop>();
}

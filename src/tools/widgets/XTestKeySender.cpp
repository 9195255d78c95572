#include "tools/widgets/XTestKeySender.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

// The X headers last: their macros (None, Bool, KeyPress, ...) would break Qt's headers.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

/// How long a spare key keeps its character after the send: the target reads the changed keyboard
/// map when the key event reaches it, which may be a moment after the send.
constexpr int kSpareKeyHoldMs = 150;

/// How long a window manager is given to activate the window a title names, in milliseconds.
constexpr int kActivateWaitMs = 1000;

/// Lets the program's own events run once: the paste asks the program for the clipboard it owns.
void RunPendingEvents()
{
    QCoreApplication::processEvents();
}

/// Runs the program's events once, then for `Milliseconds` in an event loop of its own, so that its
/// windows stay responsive while the keys wait.
void RunEventsFor(int Milliseconds)
{
    RunPendingEvents();
    if (Milliseconds <= 0 || !QCoreApplication::instance())
        return;
    QEventLoop loop;
    QTimer::singleShot(Milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

/// Ignores the errors of requests about windows that may go away while they are read.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

/// A property of `W` holding window ids (format 32); empty when it is missing.
std::vector<Window> WindowListProperty(Display* Dpy, Window W, const char* Name)
{
    std::vector<Window> windows;
    const Atom property = XInternAtom(Dpy, Name, True);
    if (property == None)
        return windows;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(Dpy, W, property, 0, 65536, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        // Xlib hands 32-bit items over as longs.
        if (type == XA_WINDOW && format == 32)
            windows.assign(reinterpret_cast<const unsigned long*>(data),
                           reinterpret_cast<const unsigned long*>(data) + count);
        XFree(data);
    }
    return windows;
}

/// The top-level windows, topmost first: the window manager's client list in stacking order, or
/// without a window manager the root window's children.
std::vector<Window> TopLevelWindows(Display* Dpy)
{
    const Window root = DefaultRootWindow(Dpy);
    std::vector<Window> windows = WindowListProperty(Dpy, root, "_NET_CLIENT_LIST_STACKING");
    if (windows.empty()) {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(Dpy, root, &rootReturn, &parent, &children, &count) && children) {
            windows.assign(children, children + count);
            XFree(children);
        }
    }
    // Both lists run from the bottom up.
    std::reverse(windows.begin(), windows.end());
    return windows;
}

/// The window's title (_NET_WM_NAME in UTF-8, else WM_NAME), as much of it as the title search reads.
QString WindowTitle(Display* Dpy, Window W)
{
    const Atom utf8 = XInternAtom(Dpy, "UTF8_STRING", False);
    for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
        const Atom property = XInternAtom(Dpy, name, True);
        if (property == None)
            continue;
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // Up to four bytes a character, in 32-bit units.
        if (XGetWindowProperty(Dpy, W, property, 0, kMaxTitleLength, False, AnyPropertyType, &type, &format,
                               &count, &after, &data) != Success ||
            !data)
            continue;
        QString title;
        if (format == 8 && count > 0) {
            const auto* bytes = reinterpret_cast<const char*>(data);
            title = type == utf8 ? QString::fromUtf8(bytes, qsizetype(count))
                                 : QString::fromLatin1(bytes, qsizetype(count));
        }
        XFree(data);
        if (!title.isEmpty())
            return title.left(kMaxTitleLength);
    }
    return {};
}

/// The window manager's active window; None without one that keeps it.
Window NetActiveWindow(Display* Dpy)
{
    const std::vector<Window> active = WindowListProperty(Dpy, DefaultRootWindow(Dpy), "_NET_ACTIVE_WINDOW");
    return active.empty() ? None : active.front();
}

class TXTestSink : public IKeySink
{
public:
    TXTestSink(Display* Dpy, int Delay) : FDisplay(Dpy), FDelay(Delay) {}

    void Modifier(TKeyModifier Modifier, bool Down) override
    {
        KeyCode code = XKeysymToKeycode(FDisplay, ModifierKeysym(Modifier));
        if (code == 0 && Modifier == TKeyModifier::kmAltGr)
            code = XKeysymToKeycode(FDisplay, XK_Mode_switch);
        Key(code, Down);
    }
    void NamedKey(std::uint8_t Code, bool Down) override
    {
        if (const int button = NamedKeyButton(Code)) {
            XTestFakeButtonEvent(FDisplay, unsigned(button), Down, CurrentTime);
            return;
        }
        if (const std::uint32_t keysym = NamedKeyKeysym(Code))
            Key(XKeysymToKeycode(FDisplay, keysym), Down);
    }
    void LayoutKey(int KeyCode, bool Down) override { Key(KeyCode, Down); }
    void TokenDone() override
    {
        XFlush(FDisplay);
        RunEventsFor(FDelay);
    }

private:
    void Key(int Code, bool Down)
    {
        if (Code > 0)
            XTestFakeKeyEvent(FDisplay, unsigned(Code), Down, CurrentTime);
    }

    Display* FDisplay;
    int FDelay;
};

/// The key codes that carry no keysym at all, lowest first.
std::vector<int> SpareKeyCodes(Display* Dpy)
{
    int min = 0;
    int max = 0;
    XDisplayKeycodes(Dpy, &min, &max);
    int perCode = 0;
    KeySym* keysyms = XGetKeyboardMapping(Dpy, KeyCode(min), max - min + 1, &perCode);
    std::vector<int> spare;
    if (!keysyms)
        return spare;
    for (int code = min; code <= max; ++code) {
        const KeySym* row = keysyms + std::size_t(code - min) * std::size_t(perCode);
        if (std::all_of(row, row + perCode, [](KeySym k) { return k == NoSymbol; }))
            spare.push_back(code);
    }
    XFree(keysyms);
    return spare;
}

void MapKeyCode(Display* Dpy, int Code, KeySym Keysym)
{
    KeySym both[2] = {Keysym, Keysym};
    XChangeKeyboardMapping(Dpy, Code, 2, both, 1);
}

} // namespace

std::vector<TKeysymRow> ReadKeysymRows(Display* Dpy)
{
    XkbStateRec state{};
    const unsigned group = XkbGetState(Dpy, XkbUseCoreKbd, &state) == Success ? state.group : 0;
    int min = 0;
    int max = 0;
    XDisplayKeycodes(Dpy, &min, &max);
    std::vector<TKeysymRow> rows;
    for (int code = min; code <= max; ++code) {
        TKeysymRow row;
        row.KeyCode = code;
        // A key with fewer groups than the one in use types its first group's symbols.
        for (const unsigned g : {group, 0u}) {
            for (int level = 0; level < 4; ++level)
                row.Levels[std::size_t(level)] = std::uint32_t(XkbKeycodeToKeysym(Dpy, KeyCode(code), int(g), level));
            if (std::any_of(row.Levels.begin(), row.Levels.end(), [](std::uint32_t k) { return k != 0; }))
                break;
        }
        rows.push_back(row);
    }
    return rows;
}

bool ActivateWindowByTitle(Display* Dpy, const QString& Text)
{
    if (!Dpy || Text.isEmpty())
        return false;
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    std::vector<Window> windows = TopLevelWindows(Dpy);
    windows.resize(std::min<std::size_t>(windows.size(), kMaxTitleSearchWindows + 1));
    QStringList titles;
    for (const Window w : windows)
        titles << WindowTitle(Dpy, w);
    const int found = FindWindowByTitle(titles, Text);
    bool asked = false;
    if (found >= 0) {
        const Window window = windows[std::size_t(found)];
        const Window root = DefaultRootWindow(Dpy);
        if (!WindowListProperty(Dpy, root, "_NET_SUPPORTING_WM_CHECK").empty()) {
            // The window manager decides: asked as a pager asks, on the user's behalf.
            XEvent message{};
            message.xclient.type = ClientMessage;
            message.xclient.window = window;
            message.xclient.message_type = XInternAtom(Dpy, "_NET_ACTIVE_WINDOW", False);
            message.xclient.format = 32;
            message.xclient.data.l[0] = 2;
            message.xclient.data.l[1] = CurrentTime;
            XSendEvent(Dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
            XFlush(Dpy);
            asked = true;
            QElapsedTimer waited;
            waited.start();
            while (NetActiveWindow(Dpy) != window && waited.elapsed() < kActivateWaitMs)
                RunEventsFor(10);
        } else {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(Dpy, window, &attributes) && attributes.map_state == IsViewable) {
                XRaiseWindow(Dpy, window);
                XSetInputFocus(Dpy, window, RevertToParent, CurrentTime);
                asked = true;
            }
        }
    }
    XSync(Dpy, False);
    XSetErrorHandler(previous);
    return asked;
}

TKeySendResult SendKeysWithXTest(Display* Dpy, const QString& Keys, const TKeySendOptions& Options)
{
    TKeySendResult result;
    int eventBase = 0;
    int errorBase = 0;
    int versionMajor = 0;
    int versionMinor = 0;
    if (!Dpy || !XTestQueryExtension(Dpy, &eventBase, &errorBase, &versionMajor, &versionMinor))
        return result;

    TKeyLayout layout = KeyLayoutFromKeysyms(ReadKeysymRows(Dpy));
    std::vector<int> spare;
    std::vector<int> mapped;
    bool spareRead = false;
    for (const char32_t character : KeyStringCharacters(Keys)) {
        if (layout.Find(character))
            continue;
        if (!spareRead) {
            spare = SpareKeyCodes(Dpy);
            spareRead = true;
        }
        if (mapped.size() == spare.size()) {
            result.Skipped.push_back(character);
            continue;
        }
        const int code = spare[mapped.size()];
        MapKeyCode(Dpy, code, KeySym(CharacterKeysym(character)));
        mapped.push_back(code);
        layout.Add(character, {code, 0});
    }
    if (!mapped.empty())
        XSync(Dpy, False);

    if (!Options.TitleText.isEmpty())
        result.Activated = ActivateWindowByTitle(Dpy, Options.TitleText);
    TXTestSink sink(Dpy, Options.Delay);
    SendKeyString(Keys, layout, sink);
    XSync(Dpy, False);
    result.Sent = true;

    if (!mapped.empty()) {
        QElapsedTimer held;
        held.start();
        while (held.elapsed() < kSpareKeyHoldMs) {
            RunPendingEvents();
            QThread::msleep(10);
        }
        for (const int code : mapped)
            MapKeyCode(Dpy, code, NoSymbol);
        XSync(Dpy, False);
    }
    return result;
}

#include "tools/widgets/XTestKeySender.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

// The X headers last: their macros (None, Bool, KeyPress, ...) would break Qt's headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

/// How long a spare key keeps its character after the send: the target reads the changed keyboard
/// map when the key event reaches it, which may be a moment after the send.
constexpr int kSpareKeyHoldMs = 150;

/// Lets the program's own events run once: the paste asks the program for the clipboard it owns.
void RunPendingEvents()
{
    QCoreApplication::processEvents();
}

class TXTestSink : public IKeySink
{
public:
    explicit TXTestSink(Display* Dpy) : FDisplay(Dpy) {}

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
        RunPendingEvents();
    }

private:
    void Key(int Code, bool Down)
    {
        if (Code > 0)
            XTestFakeKeyEvent(FDisplay, unsigned(Code), Down, CurrentTime);
    }

    Display* FDisplay;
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

TKeySendResult SendKeysWithXTest(Display* Dpy, const QString& Keys)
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

    TXTestSink sink(Dpy);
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

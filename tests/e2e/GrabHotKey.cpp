// Another program that holds Ctrl+Alt+V on the X display, for the end-to-end test of a refused grab. It
// grabs the key on the root window with the lock variants, prints "grabbed" (or "refused") and waits
// until it is ended.

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstdio>
#include <initializer_list>
#include <unistd.h>

namespace {

bool Refused = false;

int NoteError(Display*, XErrorEvent* Error)
{
    if (Error->error_code == BadAccess)
        Refused = true;
    return 0;
}

} // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    XSetErrorHandler(NoteError);
    const Window root = DefaultRootWindow(display);
    const KeyCode key = XKeysymToKeycode(display, XK_v);
    for (const unsigned extra : {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)})
        XGrabKey(display, key, ControlMask | Mod1Mask | extra, root, False, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    std::printf(Refused ? "refused\n" : "grabbed\n");
    std::fflush(stdout);
    for (;;)
        pause();
}

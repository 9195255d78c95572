// Types a key string on the display with the program's XTEST key sender, for the end-to-end test of the
// sender: the layout read from the server, and characters the layout lacks typed through spare keys.
// Usage: orrindel_e2e_sendkeys KEYS; prints each character it had to leave out as "skipped U+XXXX".

#include "tools/widgets/XTestKeySender.h"

#include <QCoreApplication>

#include <cstdio>

#include <X11/Xlib.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    const TKeySendResult result = SendKeysWithXTest(display, QString::fromUtf8(argv[1]));
    for (const char32_t skipped : result.Skipped)
        std::printf("skipped U+%04X\n", unsigned(skipped));
    XCloseDisplay(display);
    return result.Sent ? 0 : 1;
}

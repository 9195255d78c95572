// Types a key string on the display with the program's XTEST key sender, for the end-to-end test of the
// sender: the layout read from the server, and characters the layout lacks typed through spare keys.
// Usage: orrindel_e2e_sendkeys [--title TEXT] [--delay MILLISECONDS] KEYS; prints each character it had
// to leave out as "skipped U+XXXX", and "no window" when no window's title holds TEXT.

#include "tools/widgets/XTestKeySender.h"

#include <QCoreApplication>

#include <cstdio>

#include <X11/Xlib.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TKeySendOptions options;
    int at = 1;
    for (; at + 1 < argc; at += 2) {
        const QByteArray option(argv[at]);
        if (option == "--title")
            options.TitleText = QString::fromUtf8(argv[at + 1]);
        else if (option == "--delay")
            options.Delay = QByteArray(argv[at + 1]).toInt();
        else
            break;
    }
    if (at + 1 != argc)
        return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    const TKeySendResult result = SendKeysWithXTest(display, QString::fromUtf8(argv[at]), options);
    for (const char32_t skipped : result.Skipped)
        std::printf("skipped U+%04X\n", unsigned(skipped));
    if (!options.TitleText.isEmpty() && !result.Activated)
        std::printf("no window\n");
    XCloseDisplay(display);
    return result.Sent ? 0 : 1;
}

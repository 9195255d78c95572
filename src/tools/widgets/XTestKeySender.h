#pragma once

// Typing a key string into the window that has the keyboard focus on an X11 desktop, with the XTEST
// extension and the keyboard layout the server has now.

#include "tools/keys/KeyLayoutTable.h"

#include <QString>

#include <vector>

typedef struct _XDisplay Display;

/// What a send did.
struct TKeySendResult
{
    /// False when the display lacks the XTEST extension: nothing was sent.
    bool Sent = false;
    /// Characters that neither the layout nor a spare key could type; their keys were left out.
    std::vector<char32_t> Skipped;
};

/// The layout of the keyboard group in use: every key code's four levels.
std::vector<TKeysymRow> ReadKeysymRows(Display* Dpy);

/// Types `Keys` on `Dpy` (a connection the caller keeps open; the program passes Qt's own). A
/// character the layout lacks is typed through a key code without symbols, mapped to it for the
/// duration of the send and cleared again; when no such key is left, it is skipped. Between tokens
/// the program's pending events run once, so that the clipboard it owns can answer the paste.
TKeySendResult SendKeysWithXTest(Display* Dpy, const QString& Keys);

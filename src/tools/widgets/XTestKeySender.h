#pragma once

// Typing a key string into the window that has the keyboard focus on an X11 desktop, with the XTEST
// extension and the keyboard layout the server has now.

#include "tools/keys/KeyLayoutTable.h"
#include "tools/keys/KeyString.h"

#include <QString>

#include <vector>

typedef struct _XDisplay Display;

/// How a key string is sent, beside its keys.
struct TKeySendOptions
{
    /// When not empty: part of the title of the window to activate first (FindWindowByTitle); the keys
    /// go to the window with the focus whether or not one is found.
    QString TitleText;
    /// Milliseconds to wait after each token, the program's events running meanwhile; 0 for none.
    int Delay = 0;
};

/// What a send did.
struct TKeySendResult
{
    /// False when the display lacks the XTEST extension: nothing was sent.
    bool Sent = false;
    /// A window's title held the options' TitleText and that window was asked to take the focus.
    bool Activated = false;
    /// Characters that neither the layout nor a spare key could type; their keys were left out.
    std::vector<char32_t> Skipped;
};

/// The layout of the keyboard group in use: every key code's four levels.
std::vector<TKeysymRow> ReadKeysymRows(Display* Dpy);

/// Types `Keys` on `Dpy` (a connection the caller keeps open; the program passes Qt's own). A
/// character the layout lacks is typed through a key code without symbols, mapped to it for the
/// duration of the send and cleared again; when no such key is left, it is skipped. Between tokens
/// the program's pending events run (once, or for the options' Delay), so that the clipboard it owns
/// can answer the paste and its windows stay responsive. With a TitleText, the window it names is
/// activated first (ActivateWindowByTitle).
TKeySendResult SendKeysWithXTest(Display* Dpy, const QString& Keys, const TKeySendOptions& Options = {});

/// Activates the top-level window whose title holds `Text` (FindWindowByTitle over the windows from
/// the topmost down): through the window manager's _NET_ACTIVE_WINDOW when one runs, waiting up to a
/// second for it (the program's events running), else by raising it and giving it the focus. False
/// when no title holds the text, or (without a window manager) that window is not shown.
bool ActivateWindowByTitle(Display* Dpy, const QString& Text);

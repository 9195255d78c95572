#pragma once

// Small routines of the main window that the other windows use too: opening outside addresses and
// files, the toolbar gradient colours and the main window's say on unexpected errors.

#include "render/widgets/ViewLinkHandler.h"

#include <QColor>
#include <QString>

#include <exception>
#include <functional>

class QWidget;

/// The question box (Yes/No, No the default) over the active window, QDesktopServices::openUrl and a
/// warning box (plain text) over the active window: what ShellOpen uses unless a caller (a test) gives
/// its own.
TViewLinkShell DefaultShellOpenShell();

/// Opens `Target` with the user's default program, by this policy (targets may come from module
/// text): a web address (http, https) or a mail address (mailto) opens at once; a local file (an
/// absolute path, or a "file:" link whose FileLinkPath is one) is never opened when FileOpenRefusal
/// refuses it (programs, scripts, installers, ...) and otherwise only after the user answers Yes to
/// FileOpenQuestion; every other target (other schemes, relative names, blank) is ignored. When no
/// program could be started for the target, the shell's ShowMessage says so with the address
/// (OpenThroughShell). Returns whether a program was started.
bool ShellOpen(const QString& Target, const TViewLinkShell& Shell = DefaultShellOpenShell());

/// Registers every drop target among `Form` and its descendants (the widgets that accept drops)
/// again with the native window each now lies in, as after docking moved panels between windows.
/// Null does nothing.
void RebindDropTargets(QWidget* Form);

/// The light end of the toolbars' gradient: `ButtonFace` with its HSL lightness (0..255) raised by
/// 20, at most 255. Without an argument, from the application palette's button colour.
QColor ToolbarGradientStartColor(const QColor& ButtonFace);
QColor ToolbarGradientStartColor();
/// The dark end: the lightness lowered by 25, at least 0.
QColor ToolbarGradientStopColor(const QColor& ButtonFace);
QColor ToolbarGradientStopColor();

/// The message shown in place of the clipboard's "Cannot open clipboard" error.
inline constexpr const char* kClipboardLockedMessage =
    "Unable to open clipboard. It may be locked by another application. Please try again.";

/// The main window's decision about an unexpected exception, for the application object's hook:
/// the message is always written to standard error; then, while the start-up is abandoned
/// (StartupAborted), nothing is shown and true returned; the clipboard's "Cannot open clipboard"
/// shows kClipboardLockedMessage through `ShowMessage` and returns true; any other error returns
/// false, and the application object shows it.
bool MainExceptionHandler(const std::exception& e, const std::function<void(const QString&)>& ShowMessage);

/// Installs MainExceptionHandler (showing its message in an information box over the active window)
/// as the application object's exception hook. Called once by the program before the main form is
/// created; needs the program's application object (TOrrindelApplication).
void InstallMainExceptionHandler();

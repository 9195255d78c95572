#pragma once

// The system-wide hot key Ctrl+Alt+V: from any window of the desktop it opens the Copy Verses dialog
// and pastes the chosen verses into the window that had the focus.

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TMain;

/// A desktop window as the window system names it; 0 for none.
using TDesktopWindow = std::uint64_t;

/// What the hot key needs of the desktop: the key's grab, the window with the focus, giving it the
/// focus back and typing a key string into it. The program uses the X11 one (X11HotKeyDesktop.h);
/// tests give a fake. User-interface thread only.
class IHotKeyDesktop
{
public:
    virtual ~IHotKeyDesktop() = default;
    /// Why this desktop has no system-wide hot key; empty when it has one.
    virtual QString Unavailable() const = 0;
    /// Grabs Ctrl+Alt+V for the whole desktop; `Pressed` runs with the key event's time on each press.
    /// False when another program holds the key (the grab is then undone entirely).
    virtual bool Grab(std::function<void(std::uint32_t Time)> Pressed) = 0;
    virtual void Ungrab() = 0;
    /// The window that has the focus now.
    virtual TDesktopWindow ActiveWindow() const = 0;
    /// Gives `Window` the focus back; `Time` is the hot key's event time. `Done` receives true once the
    /// window has the focus, false when it is gone or did not take it (a window manager that decides
    /// is given a second). Never waits: `Done` runs before the call returns or later from the event
    /// loop; a further call answers an earlier one still waiting with false.
    virtual void ActivateWindow(TDesktopWindow Window, std::uint32_t Time,
                                std::function<void(bool)> Done) = 0;
    /// Types `Keys` (the key-string language) into the window with the focus; false when nothing could
    /// be sent.
    virtual bool SendKeys(const QString& Keys) = 0;
};

/// The main window's hot key (`fisHotKey1`) and its paste run (`fisHotKey1HotKey`). A child of the
/// main window; user-interface thread only.
class TMainHotKey : public QObject
{
    Q_OBJECT

public:
    /// `Desktop` null: the X11 desktop of the running program.
    TMainHotKey(TMain& Owner, std::shared_ptr<IHotKeyDesktop> Desktop);
    ~TMainHotKey() override;

    /// Grabs the key (true) or lets it go (false). A refused grab is told in the status bar the first
    /// time in a run; `Problem` tells it from then on.
    void EnableHotKey(bool Enabled);
    bool Enabled() const { return FEnabled; }
    /// The desktop accepted the grab.
    bool Registered() const { return FRegistered; }
    /// Why the hot key cannot work here (no X11 desktop); empty when it can.
    QString Unavailable() const;
    /// What the preferences show beside the hot key's box: why it is unavailable, or that another
    /// program holds the key while the setting is on; empty when neither.
    QString Problem() const;

    /// The key was pressed at `Time`: brings the window forward and runs the paste.
    void fisHotKey1HotKey(std::uint32_t Time);

    /// The key string that pastes the clipboard.
    static const QString kPasteKeys;
    /// What the status bar and the preferences say when another program holds the key.
    static const QString kRefused;

private:
    void RunPaste(TDesktopWindow Previous, std::uint32_t Time);
    /// Whether `Window` is the main window's own top-level window.
    bool IsMainWindow(TDesktopWindow Window) const;

    TMain& FOwner;
    std::shared_ptr<IHotKeyDesktop> FDesktop;
    bool FEnabled = false;
    bool FRegistered = false;
    bool FRefusalTold = false;
};

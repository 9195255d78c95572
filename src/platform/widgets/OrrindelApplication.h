#pragma once

#include <QApplication>
#include <QIcon>

#include <exception>
#include <functional>

/// The program's own icon (a picture of ours, never the icon theme's), the icon of all its windows.
QIcon ProgramIcon();

/// The program's application object. Exceptions never unwind through the Qt event loop: those
/// escaping an event handler or an idle handler are caught here and their message is shown in a
/// message box, as the user interface layer of the program promises.
class TOrrindelApplication : public QApplication
{
    Q_OBJECT

public:
    /// Also gives every window the program's icon and the icon theme.
    TOrrindelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    /// Shows the message of `e` to the user (an Exception's text, or the text of anything else).
    static void ShowException(const std::exception& e);

    /// Decides first about every unexpected exception (those caught in notify and in idle
    /// handlers): returns true when it dealt with it (shown or deliberately silent), false to let
    /// ShowException show it. Installed by the main window, which knows the start-up state; none by
    /// default. Called on the user-interface thread; must not throw.
    using TExceptionHook = std::function<bool(const std::exception&)>;
    static void SetExceptionHook(TExceptionHook Hook);

    /// The path of an unexpected exception: the hook, then ShowException when it did not deal with it.
    /// A message already told during the user's current action is not told again: a file that fails
    /// every read (one cut short under the program) fails the action and then every idle turn's update,
    /// and the user is to see one box for the one action.
    static void HandleException(const std::exception& e);

    /// The path of an exception of an idle handler. Idle work is no action of the user's and runs again
    /// on every idle turn: a message it meets is told once (and not at all when the current action told
    /// it already), so that work failing on every turn does not bring box after box. The message is shown
    /// from the event loop after the idle run, never inside it.
    static void HandleIdleException(const std::exception& e);

    /// A new action of the user begins: a failure met from now on is told again. Input to the program's
    /// windows (keys, buttons, wheel) begins one by itself, except input to a message shown by
    /// HandleException; work that comes with no input (a link handed over by another start) calls it.
    static void BeginUserAction();

    /// The message text of `e`: an Exception's message, else what() read as UTF-8.
    static QString ExceptionMessage(const std::exception& e);
};

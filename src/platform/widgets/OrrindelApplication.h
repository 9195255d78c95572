#pragma once

#include <QApplication>

/// The program's application object. Exceptions never unwind through the Qt event loop: those
/// escaping an event handler or an idle handler are caught here and their message is shown in a
/// message box, as the user interface layer of the program promises.
class TOrrindelApplication : public QApplication
{
    Q_OBJECT

public:
    TOrrindelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    /// Shows the message of `e` to the user (an Exception's text, or the text of anything else).
    static void ShowException(const std::exception& e);
};

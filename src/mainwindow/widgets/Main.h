#pragma once

#include <QMainWindow>

/// The main window of the program.
class TMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMain(QWidget* parent = nullptr);
};

/// The caption of the main window, also how a second instance recognises the first.
inline constexpr const char* kMainWindowCaption = "Orrindel 6.2";

#pragma once

#include <QWidget>

class QLabel;

/// The version of the program as its build names it ("6.2.0"): project(VERSION) of the top
/// CMakeLists.
QString ProgramVersionText();

/// The contents of the splash window: the logo, the credit and notice, the version and the status
/// line. The web-site and e-mail links exist but stay hidden.
class TFrameSplashLogo : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameSplashLogo(QWidget* owner = nullptr);

    // --- components (owned by the frame)
    QLabel* ImageLogo = nullptr;
    QLabel* LabelCredit = nullptr;
    QLabel* LabelNotice = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* LabelStatus = nullptr;
    QLabel* LabelWebSite = nullptr;
    QLabel* LabelEMail = nullptr;
};

/// The splash window of the start-up: borderless, 600 x 440, centred on the screen, on a dark slate
/// background. It shows from its creation on and lives until the first turn of the event loop after
/// the start-up frees it.
class TFormSplashScreen : public QWidget
{
    Q_OBJECT

public:
    explicit TFormSplashScreen(QWidget* owner = nullptr);

    /// Sets the status line (a "splash line") and paints the window at once, since the start-up does
    /// not return to the event loop between its steps.
    void SetStatus(const QString& Text);
    QString Status() const;

    TFrameSplashLogo* FrameSplashLogo1 = nullptr;

private:
    /// Waits (briefly) until the window system shows the window, then paints it.
    void ShowAtOnce();
};

#include "mainwindow/widgets/window/SplashScreen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

/// Registers the logo's resource file; the resources live in a static library. Outside any
/// namespace, as Q_INIT_RESOURCE requires.
static void InitMainWindowResources()
{
    Q_INIT_RESOURCE(mainwindow);
}

namespace {

constexpr int kSplashWidth = 600;
constexpr int kSplashHeight = 440;
/// How long the start-up waits for the window system to expose the splash window, and how often it
/// looks.
constexpr qint64 kExposeWaitMs = 1000;
constexpr unsigned long kExposePollMs = 5;

QLabel* MakeLabel(QWidget* owner, const QString& text, int pointSize, bool bold = false)
{
    auto* label = new QLabel(text, owner);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

QString ProgramVersionText()
{
    return QStringLiteral(ORRINDEL_VERSION_TEXT);
}

TFrameSplashLogo::TFrameSplashLogo(QWidget* owner) : QWidget(owner)
{
    InitMainWindowResources();
    setObjectName(QStringLiteral("FrameSplashLogo1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 20);
    layout->setSpacing(10);

    ImageLogo = new QLabel(this);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->setAlignment(Qt::AlignHCenter);
    ImageLogo->setPixmap(QIcon(QStringLiteral(":/orrindel/SplashLogo.svg")).pixmap(QSize(240, 160)));
    layout->addWidget(ImageLogo);

    auto* title = MakeLabel(this, QStringLiteral("Orrindel"), 26, true);
    layout->addWidget(title);
    LabelCredit = MakeLabel(this,
                            QStringLiteral("A Bible study library for the desktop, written by the "
                                           "Orrindel developers."),
                            10);
    LabelCredit->setObjectName(QStringLiteral("LabelCredit"));
    layout->addWidget(LabelCredit);
    LabelNotice = MakeLabel(this,
                            QStringLiteral("Provided as is, without warranty of any kind. The texts of "
                                           "the library belong to their owners."),
                            8);
    LabelNotice->setObjectName(QStringLiteral("LabelNotice"));
    layout->addWidget(LabelNotice);
    layout->addStretch(1);
    LabelVersion = MakeLabel(this, QStringLiteral("Version ") + ProgramVersionText(), 9);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    layout->addWidget(LabelVersion);
    LabelStatus = MakeLabel(this, QStringLiteral("Initializing..."), 9);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    layout->addWidget(LabelStatus);

    LabelWebSite = new QLabel(this);
    LabelWebSite->setObjectName(QStringLiteral("LabelWebSite"));
    LabelWebSite->hide();
    LabelEMail = new QLabel(this);
    LabelEMail->setObjectName(QStringLiteral("LabelEMail"));
    LabelEMail->hide();

    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(240, 240, 232));
    setPalette(palette);
}

TFormSplashScreen::TFormSplashScreen(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormSplashScreen"));
    setFixedSize(kSplashWidth, kSplashHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(46, 69, 74));
    setPalette(palette);

    FrameSplashLogo1 = new TFrameSplashLogo(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FrameSplashLogo1);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
    show();
    ShowAtOnce();
}

void TFormSplashScreen::ShowAtOnce()
{
    // The start-up does not return to the event loop until it is done: the window system's events
    // that map and expose the window are taken here (input waits), or nothing would show. The event
    // loop is never asked to wait, so no idle work of the half-made main window runs; a window system
    // that never exposes the window holds the start-up for a second at most.
    QElapsedTimer clock;
    clock.start();
    const QEventLoop::ProcessEventsFlags flags =
        QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers;
    QCoreApplication::processEvents(flags);
    while (windowHandle() && !windowHandle()->isExposed() && clock.elapsed() < kExposeWaitMs) {
        QThread::msleep(kExposePollMs);
        QCoreApplication::processEvents(flags);
    }
    repaint();
    QCoreApplication::processEvents(flags);
}

void TFormSplashScreen::SetStatus(const QString& Text)
{
    FrameSplashLogo1->LabelStatus->setText(Text);
    FrameSplashLogo1->LabelStatus->repaint();
    // The painted line reaches the screen only through the window system's queue.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

QString TFormSplashScreen::Status() const
{
    return FrameSplashLogo1->LabelStatus->text();
}

/*
 * Screens targets before they reach the desktop, derives toolbar colours from the palette and
 * filters unexpected errors. ShellOpen sorts a target by its form: local paths go through a check
 * and a question, while web and mail addresses become a QUrl for OpenThroughShell. All contact
 * with the user on that path runs through the callbacks of the shell passed in, so the rules can
 * run without real dialogs. The error hook is stateless and reads StartupAborted at the time of
 * each error.
 */
#include "mainwindow/widgets/window/MainHelpers.h"

#include "mainwindow/state/StartupState.h"
#include "panels/widgets/AudioMeterPaint.h"
#include "platform/widgets/OrrindelApplication.h"
#include "render/html/ViewLinkActions.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPalette>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

constexpr int kGradientLighter = 20;
constexpr int kGradientDarker = 25;

QColor ButtonFaceColor()
{
    // The Active group keeps the colour the same while the window is inactive; it is read afresh
    // on each call, so a changed palette counts from the next call.
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

/// A local file only after the checks of file links: never one that would run, else on Yes. A
/// relative name would depend on the working folder: refused.
bool OpenLocalFile(const QString& Path, const TViewLinkShell& Shell)
{
    return Path.startsWith(QLatin1Char('/')) && OpenLocalFileAfterQuestion(Path, Shell);
}

} // namespace

TViewLinkShell DefaultShellOpenShell()
{
    TViewLinkShell shell;
    shell.Confirm = [](const QString& question) {
        // Closing the box with Escape counts as No, so only a deliberate Yes gives true.
        return QMessageBox::question(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                                     question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    shell.Open = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    shell.ShowMessage = [](const QString& message) {
        QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), message,
                        QMessageBox::Ok, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText); // addresses come from settings and module text
        box.exec();
    };
    return shell;
}

bool ShellOpen(const QString& Target, const TViewLinkShell& Shell)
{
    const QString target = Target.trimmed();
    if (target.isEmpty())
        return false;
    // Must come before the search for a colon: "/a/b:c" would otherwise be cut to the scheme
    // "/a/b" and ignored.
    if (target.startsWith(QLatin1Char('/')))
        return OpenLocalFile(target, Shell);
    const int colon = target.indexOf(QLatin1Char(':'));
    // Covers no colon (-1, as in "notes.txt") and an empty scheme (0, as in ":x").
    if (colon <= 0)
        return false;
    const QString scheme = target.left(colon).toLower();
    if (scheme == QLatin1String("file"))
        return OpenLocalFile(FileLinkPath(target), Shell);
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (!web && scheme != QLatin1String("mailto"))
        return false;
    const QUrl url(target, QUrl::TolerantMode);
    // The part that names the destination must be there: "http:page" has no host and
    // "mailto:?subject=x" has no recipient in its path, so both are ignored.
    if (!url.isValid() || (web ? url.host().isEmpty() : url.path().isEmpty()))
        return false;
    return OpenThroughShell(url, Shell);
}

void RebindDropTargets(QWidget* Form)
{
    if (!Form)
        return;
    QList<QWidget*> targets = Form->findChildren<QWidget*>();
    // findChildren leaves out the widget it is called on.
    targets.prepend(Form);
    for (QWidget* w : targets) {
        if (!w->acceptDrops())
            continue;
        // Turning drops off and on again registers the widget's window as a drop site anew.
        w->setAcceptDrops(false);
        w->setAcceptDrops(true);
    }
}

QColor ToolbarGradientStartColor(const QColor& ButtonFace)
{
    return LightnessSteps(ButtonFace, kGradientLighter);
}

QColor ToolbarGradientStartColor()
{
    return ToolbarGradientStartColor(ButtonFaceColor());
}

QColor ToolbarGradientStopColor(const QColor& ButtonFace)
{
    return LightnessSteps(ButtonFace, -kGradientDarker);
}

QColor ToolbarGradientStopColor()
{
    return ToolbarGradientStopColor(ButtonFaceColor());
}

bool MainExceptionHandler(const std::exception& e, const std::function<void(const QString&)>& ShowMessage)
{
    const QString message = TOrrindelApplication::ExceptionMessage(e);
    std::fprintf(stderr, "Unexpected error: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    if (StartupAborted)
        return true;
    // The whole text must match exactly; a longer message containing these words returns false.
    if (message == QLatin1String("Cannot open clipboard")) {
        if (ShowMessage)
            ShowMessage(QString::fromLatin1(kClipboardLockedMessage));
        // Counts as handled even when ShowMessage is empty and nothing was shown.
        return true;
    }
    return false;
}

void InstallMainExceptionHandler()
{
    TOrrindelApplication::SetExceptionHook([](const std::exception& e) {
        return MainExceptionHandler(e, [](const QString& message) {
            QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                                     message);
        });
    });
}

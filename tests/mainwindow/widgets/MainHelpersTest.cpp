// The main window's helpers on the offscreen platform: the policy of opening outside targets, safe
// focusing, the toolbar gradient colours, the hook on unexpected errors and keeping a window on the
// screen.
#include "mainwindow/widgets/window/MainHelpers.h"
#include "platform/widgets/TrySetFocus.h"

#include "mainwindow/state/StartupState.h"
#include "platform/Exception.h"
#include "platform/widgets/ForceFormOnDesktop.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <stdexcept>

namespace {

/// Records the questions asked, the addresses opened and the messages shown, answering every question
/// with `Answer`; the desktop finds a program for what it opens while `Opens` holds.
struct RecordingShell
{
    bool Answer = false;
    bool Opens = true;
    QStringList Questions;
    QList<QUrl> Opened;
    QStringList Messages;

    // The callbacks capture this recorder by pointer, so it must outlive the returned shell and
    // must not be copied or moved while the shell is in use. The tests keep it in a local and pass
    // the shell as a temporary.
    TViewLinkShell Shell()
    {
        TViewLinkShell s;
        s.Confirm = [this](const QString& q) {
            Questions << q;
            return Answer;
        };
        // The address is recorded before the answer is given, so an attempt that fails with
        // `Opens` false still counts in `Opened`.
        s.Open = [this](const QUrl& url) {
            Opened << url;
            return Opens;
        };
        s.ShowMessage = [this](const QString& m) { Messages << m; };
        return s;
    }
};

struct AddressCase
{
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* Name;
    const char* Target;
    const char* Opened; ///< null: nothing opens
};

class ShellOpenAddress : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(ShellOpenAddress, OpensWebAndMailAddressesOnlyAndAsksNothing)
{
    const AddressCase& c = GetParam();
    RecordingShell rec;
    rec.Answer = true; // a question answered Yes must still not open anything here
    const bool opened = ShellOpen(QString::fromUtf8(c.Target), rec.Shell());
    EXPECT_TRUE(rec.Questions.isEmpty());
    EXPECT_TRUE(rec.Messages.isEmpty());
    if (c.Opened) {
        EXPECT_TRUE(opened);
        // Fatal, because the next line reads element 0 of the list.
        ASSERT_EQ(rec.Opened.size(), 1);
        // The fully encoded form keeps escapes such as the %20 in the mail subject, so a decoded
        // or doubly encoded address would not match.
        EXPECT_EQ(rec.Opened[0].toString(QUrl::FullyEncoded), QString::fromUtf8(c.Opened));
    } else {
        EXPECT_FALSE(opened);
        EXPECT_TRUE(rec.Opened.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ShellOpenAddress,
    ::testing::Values(AddressCase{"Http", "http://example.org/updatecheck6.php?ver=6",
                                  "http://example.org/updatecheck6.php?ver=6"},
                      AddressCase{"HttpsUpperCaseScheme", " HTTPS://example.org/a ", "https://example.org/a"},
                      AddressCase{"Mail", "mailto:support@example.org?subject=Orrindel%206",
                                  "mailto:support@example.org?subject=Orrindel%206"},
                      AddressCase{"HttpWithoutHost", "http:///etc/passwd", nullptr},
                      AddressCase{"Script", "javascript:alert(1)", nullptr},
                      AddressCase{"OtherScheme", "ftp://example.org/x", nullptr},
                      AddressCase{"ProgramLink", "orrindel://bible/KJV/John 3:16", nullptr},
                      AddressCase{"RelativeName", "readme.txt", nullptr},
                      AddressCase{"RelativeFileLink", "file:readme.txt", nullptr},
                      AddressCase{"Blank", "   ", nullptr}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.Name); });

class ShellOpenFile : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test writes into a folder
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    // Writes a file into the test's folder and returns its full path. The open is checked with
    // EXPECT because the ASSERT macros return without a value and do not compile in a function
    // that returns one.
    QString Write(const QString& name, const QByteArray& content, bool executable)
    {
        const QString path = FDir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // Adds the owner's execute bit to the permissions the file already has.
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner);
        return path;
    }

    // Each test gets a fixture of its own, and the folder is removed with its contents when that
    // fixture is destroyed.
    QTemporaryDir FDir;
};

TEST_F(ShellOpenFile, NeverOpensAnExecutableNorAsks)
{
    // The script gets the execute bit and the .exe does not, so refusing the second cannot depend
    // on file permissions. The script is tried both as a plain path and as a link.
    const QString script = Write(QStringLiteral("run.sh"), "#!/bin/sh\necho hi\n", true);
    const QString exe = Write(QStringLiteral("setup.exe"), "MZ", false);
    for (const QString& target :
         {script, QStringLiteral("file://") + script, QStringLiteral("file:///") + exe}) {
        // A new recorder for each target, so that nothing recorded for one is counted for the
        // next.
        RecordingShell rec;
        rec.Answer = true;
        EXPECT_FALSE(ShellOpen(target, rec.Shell())) << target.toStdString();
        EXPECT_TRUE(rec.Questions.isEmpty());
        EXPECT_TRUE(rec.Opened.isEmpty());
    }
}

TEST_F(ShellOpenFile, OpensADocumentOnlyAfterYes)
{
    // The blank in the name makes the path and its link differ. The question must show the decoded
    // path, and the address opened must equal the one built from that path.
    const QString doc = Write(QStringLiteral("my notes.txt"), "notes", false);
    // The link form writes blanks as %20.
    const QString link =
        QStringLiteral("file:///") + QString(doc).replace(QLatin1Char(' '), QStringLiteral("%20"));
    for (const bool yes : {false, true}) {
        RecordingShell rec;
        rec.Answer = yes;
        // The result follows the answer: No gives false and opens nothing, Yes gives true and
        // opens the document once.
        EXPECT_EQ(ShellOpen(link, rec.Shell()), yes);
        EXPECT_EQ(rec.Questions, QStringList{FileOpenQuestion(doc)});
        EXPECT_EQ(rec.Opened, yes ? QList<QUrl>{QUrl::fromLocalFile(doc)} : QList<QUrl>{});
    }
}

// Without a program for the address, the caller learns it and the user reads which address failed.
TEST(ShellOpenFailure, SaysSoWithTheAddress)
{
    RecordingShell rec;
    rec.Opens = false;
    EXPECT_FALSE(ShellOpen(QStringLiteral("https://example.org/forum"), rec.Shell()));
    // The one recorded attempt shows that the address was accepted and that the failure came from
    // the desktop.
    EXPECT_EQ(rec.Opened.size(), 1);
    EXPECT_EQ(rec.Messages,
              QStringList{QStringLiteral("No program could be started to open \"https://example.org/forum\".")});
}

TEST(TrySetFocus, FocusesOnlyAControlThatCanTakeIt)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    auto* disabled = new QLineEdit(&form);
    auto* hidden = new QLineEdit(&form);
    layout->addWidget(edit);
    layout->addWidget(disabled);
    layout->addWidget(hidden);
    disabled->setEnabled(false);
    EXPECT_FALSE(TrySetFocus(nullptr));
    // The form is not shown yet: no control of it can take the focus.
    EXPECT_FALSE(TrySetFocus(edit));
    form.show();
    hidden->hide();
    EXPECT_FALSE(TrySetFocus(disabled));
    EXPECT_FALSE(TrySetFocus(hidden));
    // `focusWidget` of the form names the child that last received `setFocus`, even if the window
    // is not active. The check therefore does not depend on window activation, and it shows that
    // the refused calls left no trace.
    EXPECT_NE(form.focusWidget(), disabled);
    EXPECT_TRUE(TrySetFocus(edit));
    EXPECT_EQ(form.focusWidget(), edit);
}

TEST(RebindDropTargets, KeepsExactlyTheDropTargetsAfterAMoveToAnotherWindow)
{
    QWidget first;
    QWidget second;
    auto* target = new QLineEdit(&first);
    auto* other = new QLineEdit(&first);
    target->setAcceptDrops(true);
    // Switched off explicitly because a QLineEdit accepts drops by default.
    other->setAcceptDrops(false);
    first.show();
    second.show();
    // A panel floated or docked elsewhere: its controls now lie in another native window.
    target->setParent(&second);
    other->setParent(&second);
    RebindDropTargets(&second);
    // A null window is allowed and changes nothing.
    RebindDropTargets(nullptr);
    EXPECT_TRUE(target->acceptDrops());
    EXPECT_FALSE(other->acceptDrops());
}

TEST(ToolbarGradient, RaisesAndLowersTheLightnessWithinBounds)
{
    struct Case
    {
        QColor Face;
        int StartLightness;
        int StopLightness;
    };
    // Lightness runs from 0 to 255; the start colour is 20 above the face and the stop colour 25
    // below. 100 gives 120 and 75; 240 gives 260, cut to 255, and 215; 10 gives 30 and -15, raised
    // to 0.
    const Case cases[] = {
        {QColor::fromHsl(210, 120, 100), 120, 75},
        {QColor(240, 240, 240), 255, 215}, // capped at white
        {QColor(10, 10, 10), 30, 0},       // floored at black
    };
    for (const Case& c : cases) {
        const QColor start = ToolbarGradientStartColor(c.Face).toHsl();
        const QColor stop = ToolbarGradientStopColor(c.Face).toHsl();
        EXPECT_EQ(start.lightness(), c.StartLightness) << c.Face.name().toStdString();
        EXPECT_EQ(stop.lightness(), c.StopLightness) << c.Face.name().toStdString();
        // The hue and saturation of a coloured face are kept.
        if (c.Face.hslSaturation() > 0 && c.StartLightness < 255) {
            // Only the first case gets here. The other two are greys, which have no hue and a
            // saturation of 0.
            EXPECT_EQ(start.hslHue(), c.Face.hslHue());
            EXPECT_EQ(stop.hslSaturation(), c.Face.hslSaturation());
        }
    }
    // Without an argument: from the palette's button colour.
    EXPECT_EQ(ToolbarGradientStartColor(),
              ToolbarGradientStartColor(QGuiApplication::palette().button().color()));
    EXPECT_EQ(ToolbarGradientStopColor(),
              ToolbarGradientStopColor(QGuiApplication::palette().button().color()));
}

struct HandlerCase
{
    const char* Name;
    bool Aborted;
    const char* Message;
    // The handler's expected result. False goes with nothing shown, leaving the error to the
    // caller.
    bool Handled;
    const char* Shown; ///< null: nothing shown by the handler
};

class MainExceptionHandlerPath : public ::testing::TestWithParam<HandlerCase>
{
protected:
    // `StartupAborted` is global and outlives the test. Left true by the silent case, it would
    // suppress the message that later tests expect.
    void TearDown() override { StartupAborted = false; }
};

TEST_P(MainExceptionHandlerPath, DecidesAndWritesEveryMessageToStandardError)
{
    const HandlerCase& c = GetParam();
    StartupAborted = c.Aborted;
    QStringList shown;
    ::testing::internal::CaptureStderr();
    const bool handled = MainExceptionHandler(Exception(QString::fromUtf8(c.Message)),
                                              [&shown](const QString& m) { shown << m; });
    // Ends the capture, which GoogleTest requires before another one can start.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(handled, c.Handled);
    EXPECT_EQ(shown, c.Shown ? QStringList{QString::fromUtf8(c.Shown)} : QStringList{});
    // Checked in every case, so a message the user is not shown can still be found in the error
    // output.
    EXPECT_NE(err.find(c.Message), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, MainExceptionHandlerPath,
    ::testing::Values(
        HandlerCase{"SilentAfterAbortedStartup", true, "Cannot open clipboard", true, nullptr},
        HandlerCase{"ClipboardLocked", false, "Cannot open clipboard", true,
                    "Unable to open clipboard. It may be locked by another application. Please try again."},
        HandlerCase{"OtherErrorShownByTheApplication", false, "List index out of bounds (5)", false,
                    nullptr}),
    [](const ::testing::TestParamInfo<HandlerCase>& info) { return std::string(info.param.Name); });

TEST(MainExceptionHandler, ReadsPlainStandardExceptionsToo)
{
    ::testing::internal::CaptureStderr();
    // Counting is enough here; the wording is compared in the parameterised cases.
    int shown = 0;
    EXPECT_TRUE(MainExceptionHandler(std::runtime_error("Cannot open clipboard"),
                                     [&shown](const QString&) { ++shown; }));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Cannot open clipboard"), std::string::npos);
    EXPECT_EQ(shown, 1);
}

TEST(ForceFormOnDesktop, MovesAWindowBackOntoTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget form;
    form.resize(screen.width() / 2, screen.height() / 2);
    // Puts the right half of the window off the screen. On a screen 800 wide at x 0, the window is
    // 400 wide and starts at 600, so it ends at 1000; it has to come back to 400, with its top
    // still at 10.
    form.move(screen.x() + screen.width() - form.width() / 2, screen.y() + 10);
    ForceFormOnDesktop(&form);
    EXPECT_EQ(form.frameGeometry().topLeft(),
              QPoint(screen.x() + screen.width() - form.frameGeometry().width(), screen.y() + 10));
    // Only the position may change: the window fits the screen, so it must not be resized.
    EXPECT_EQ(form.size(), QSize(screen.width() / 2, screen.height() / 2));

    QWidget maximized;
    // Placed first: moving a window clears its maximised state.
    maximized.move(screen.x() + screen.width() + 50, screen.y());
    maximized.setWindowState(Qt::WindowMaximized);
    // Read after the state is set, so the comparison covers only what `ForceFormOnDesktop` does.
    // The window lies 50 pixels beyond the right edge and must stay there, because a maximised
    // window is left alone.
    const QPoint before = maximized.pos();
    ForceFormOnDesktop(&maximized);
    EXPECT_EQ(maximized.pos(), before);
}

} // namespace

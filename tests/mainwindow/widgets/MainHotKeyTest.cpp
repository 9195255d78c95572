// The system-wide hot key over a main window on the default library (the cases skip without it): with
// a desktop of the test's own, the grab switched from the preferences, a refused grab told in the
// status bar and the preferences, and the paste run from a press; with the program's own desktop,
// which offscreen is no X11 desktop, the preferences' box disabled with the reason.
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "WaitFor.h"
#include "mainwindow/widgets/commands/MainCommands.h"
#include "mainwindow/widgets/commands/MainCopying.h"
#include "mainwindow/widgets/prefs/MainPrefs.h"
#include "mainwindow/widgets/prefs/PrefsBehaviourPages.h"
#include "mainwindow/widgets/prefs/PrefsDlg.h"
#include "mainwindow/widgets/window/MainHotKey.h"
#include "mainwindow/widgets/window/X11HotKeyDesktop.h"
#include "platform/widgets/MRUComboBox.h"
#include "support/Screenshot.h"
#include "tools/widgets/DLGExportVerses.h"
#include "tools/widgets/DLGVerseFormat.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// A desktop that records what the hot key asks of it.
class TFakeDesktop : public IHotKeyDesktop
{
public:
    QString UnavailableText;
    bool Refuse = false;
    /// The window that had the focus; `Gone` makes it close before the paste.
    TDesktopWindow Active = 4242;
    bool Gone = false;

    int Grabs = 0;
    int Ungrabs = 0;
    std::function<void(std::uint32_t)> Pressed;
    QList<QPair<TDesktopWindow, std::uint32_t>> Activated;
    QStringList Sent;
    /// The clipboard's text when the keys went out.
    QStringList ClipboardAtSend;

    QString Unavailable() const override { return UnavailableText; }
    bool Grab(std::function<void(std::uint32_t)> OnPress) override
    {
        ++Grabs;
        if (Refuse)
            return false;
        Pressed = std::move(OnPress);
        return true;
    }
    void Ungrab() override
    {
        ++Ungrabs;
        Pressed = nullptr;
    }
    TDesktopWindow ActiveWindow() const override { return Active; }
    /// `AnswerLater`: the answer waits, as a window manager's does, until the test gives it.
    bool AnswerLater = false;
    std::function<void(bool)> Waiting;
    void ActivateWindow(TDesktopWindow Window, std::uint32_t Time, std::function<void(bool)> Done) override
    {
        Activated << qMakePair(Window, Time);
        if (AnswerLater)
            Waiting = std::move(Done);
        else
            Done(!Gone);
    }
    bool SendKeys(const QString& Keys) override
    {
        Sent << Keys;
        ClipboardAtSend << QApplication::clipboard()->text();
        return true;
    }
};

class MainHotKeyTest : public TMainWindowFixture
{
protected:
    /// Starts the window with `Desktop` (null: the program's own) and the hot key's setting on.
    void Start(std::shared_ptr<TFakeDesktop> Desktop)
    {
        Properties.HookVersePasteHotKey = true;
        LinkLibrary();
        if (HasFatalFailure())
            return;
        TMainStartupEnvironment environment;
        environment.HotKeyDesktop = Desktop;
        StartMain(environment);
        if (!FMain)
            return;
        FMain->resize(1200, 800);
        FMain->show();
        Settle();
        QApplication::clipboard()->clear();
    }
    TMainHotKey& HotKey() const { return FMain->HotKey(); }
    QString StatusText() const { return FMain->RzStatusPaneText->text(); }

    /// Opens the preferences from File > Preferences... on "Misc. Options" and lets `Step` act on its
    /// pages; with `Ok` the dialog is confirmed afterwards.
    void WithMiscOptions(const std::function<void(TDlgPrefs&, TPrefsBehaviourPages&)>& Step, bool Ok)
    {
        QAction* command = FMain->PrefsCommands().ActionPrefs;
        ASSERT_TRUE(command && command->isEnabled());
        TModalDriver driver;
        driver.Then([&](QWidget* w) {
            auto* dialog = qobject_cast<TDlgPrefs*>(w);
            ASSERT_TRUE(dialog) << w->metaObject()->className();
            dialog->SetActivePage(int(TPrefsPage::MiscOptions));
            Step(*dialog, dialog->BehaviourPages());
            (Ok ? dialog->OKBtn : dialog->CancelBtn)->click();
        });
        command->trigger();
        EXPECT_TRUE(driver.AllStepsTaken());
        EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(u'|').toStdString();
        Settle();
    }
    /// Ticks or clears the hot key's box and confirms the preferences.
    void SetHotKeyBox(bool Checked)
    {
        WithMiscOptions([Checked](TDlgPrefs&, TPrefsBehaviourPages& pages) {
            pages.CheckBoxUseCopyHotKey->setChecked(Checked);
        }, true);
    }
    /// A step that types `Text` into the Copy Verses dialog and presses OK.
    static TModalDriver::TStep Answer(const QString& Text)
    {
        return [Text](QWidget* w) {
            auto* dialog = qobject_cast<TDLGExportVerses*>(w);
            ASSERT_TRUE(dialog) << w->metaObject()->className();
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Copy Verse(s)"));
            dialog->RzMRUComboBoxRange->setEditText(Text);
            QTimer::singleShot(0, dialog->OKBtn, &QPushButton::click);
        };
    }
    static TModalDriver::TStep Cancel()
    {
        return [](QWidget* w) { static_cast<QDialog*>(w)->reject(); };
    }
    /// Presses the hot key on `Desktop` at `Time` and waits until the paste run took `Driver`'s steps
    /// and ended.
    void PressAndRun(TFakeDesktop& Desktop, TModalDriver& Driver, std::uint32_t Time)
    {
        ASSERT_TRUE(Desktop.Pressed) << "the key is not grabbed";
        Desktop.Pressed(Time);
        EXPECT_TRUE(WaitFor([&] { return Driver.AllStepsTaken() && !HotKeyBusy; }));
        Settle();
        EXPECT_TRUE(Driver.Unexpected.isEmpty()) << Driver.Unexpected.join(u'|').toStdString();
        EXPECT_TRUE(Driver.Messages.isEmpty()) << Driver.Messages.join(u'|').toStdString();
    }
};

TEST(X11HotKeyUnavailableTest, SaysWhyTheDesktopHasNoHotKey)
{
    struct Case
    {
        const char* Session;
        const char* Platform;
        bool XTest;
        const char* Reason;
    };
    const Case cases[] = {
        {"x11", "xcb", true, ""},
        {"", "xcb", true, ""},
        // XWayland gives Qt an X11 connection that sees no other program's keys.
        {"wayland", "xcb", true, "The system-wide hotkey is not available on a Wayland desktop."},
        {"Wayland", "wayland", false, "The system-wide hotkey is not available on a Wayland desktop."},
        {"x11", "offscreen", false, "The system-wide hotkey needs an X11 desktop."},
        {"x11", "xcb", false, "The system-wide hotkey needs the XTEST extension of the X server."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(X11HotKeyUnavailable(QString::fromLatin1(c.Session), QString::fromLatin1(c.Platform), c.XTest),
                  QString::fromLatin1(c.Reason))
            << c.Session << " " << c.Platform;
}

TEST_F(MainHotKeyTest, WithoutAnX11DesktopThePreferencesSayWhyAndF5StillCopies)
{
    Start(nullptr);
    if (!FMain)
        return;
    // Offscreen is no X11 desktop.
    const QString reason = X11HotKeyUnavailable(QString(), QGuiApplication::platformName(), false);
    ASSERT_FALSE(reason.isEmpty());
    EXPECT_EQ(HotKey().Unavailable(), reason);
    EXPECT_TRUE(HotKey().Enabled());
    EXPECT_FALSE(HotKey().Registered());
    EXPECT_NE(StatusText(), TMainHotKey::kRefused);
    WithMiscOptions([&](TDlgPrefs& dialog, TPrefsBehaviourPages& pages) {
        EXPECT_FALSE(pages.CheckBoxUseCopyHotKey->isEnabled());
        EXPECT_TRUE(pages.CheckBoxUseCopyHotKey->isChecked());
        EXPECT_TRUE(pages.LabelHotKeyProblem->isVisible());
        EXPECT_EQ(pages.LabelHotKeyProblem->text(), reason);
        EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("hotkey-prefs-unavailable")));
    }, false);

    TModalDriver driver;
    driver.Then(Answer(QStringLiteral("Joh 3:16")));
    QApplication::setActiveWindow(FMain.get());
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : FMain.get();
    QTest::keyClick(target, Qt::Key_F5);
    EXPECT_TRUE(WaitFor([&] { return driver.AllStepsTaken(); }));
    Settle();
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("For God so loved the world")));
}

TEST_F(MainHotKeyTest, ARefusedGrabIsToldOnceAndBesideThePreferencesBox)
{
    auto desktop = std::make_shared<TFakeDesktop>();
    desktop->Refuse = true;
    Start(desktop);
    if (!FMain)
        return;
    EXPECT_EQ(desktop->Grabs, 1);
    EXPECT_FALSE(HotKey().Registered());
    EXPECT_TRUE(WaitFor([&] { return StatusText() == TMainHotKey::kRefused; })) << StatusText().toStdString();
    EXPECT_TRUE(SaveScreenshot(*FMain->statusBar(), QStringLiteral("hotkey-refused-status")));
    // The menus' hints show again after it.
    QStatusTipEvent hint(QStringLiteral("Search Bible"));
    QApplication::sendEvent(FMain.get(), &hint);
    EXPECT_EQ(StatusText(), QStringLiteral("Search Bible"));
    WithMiscOptions([&](TDlgPrefs& dialog, TPrefsBehaviourPages& pages) {
        // The user may free the key elsewhere and try again.
        EXPECT_TRUE(pages.CheckBoxUseCopyHotKey->isEnabled());
        EXPECT_TRUE(pages.LabelHotKeyProblem->isVisible());
        EXPECT_EQ(pages.LabelHotKeyProblem->text(), TMainHotKey::kRefused);
        EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("hotkey-prefs-refused")));
    }, false);

    // Off: nothing to report. On again: refused again, but the status bar was told once.
    FMain->SetStatusText(QString(), false);
    SetHotKeyBox(false);
    EXPECT_EQ(HotKey().Problem(), QString());
    EXPECT_EQ(desktop->Ungrabs, 0);
    SetHotKeyBox(true);
    EXPECT_EQ(desktop->Grabs, 2);
    EXPECT_EQ(HotKey().Problem(), TMainHotKey::kRefused);
    EXPECT_EQ(StatusText(), QString());
}

TEST_F(MainHotKeyTest, ThePreferencesSwitchTheGrab)
{
    auto desktop = std::make_shared<TFakeDesktop>();
    Start(desktop);
    if (!FMain)
        return;
    EXPECT_TRUE(HotKey().Registered());
    EXPECT_EQ(desktop->Grabs, 1);
    SetHotKeyBox(false);
    EXPECT_FALSE(HotKey().Registered());
    EXPECT_EQ(desktop->Ungrabs, 1);
    EXPECT_FALSE(desktop->Pressed);
    WithMiscOptions([](TDlgPrefs&, TPrefsBehaviourPages& pages) {
        EXPECT_TRUE(pages.CheckBoxUseCopyHotKey->isEnabled());
        EXPECT_FALSE(pages.CheckBoxUseCopyHotKey->isChecked());
        EXPECT_FALSE(pages.LabelHotKeyProblem->isVisible());
    }, false);
    SetHotKeyBox(true);
    EXPECT_TRUE(HotKey().Registered());
    EXPECT_EQ(desktop->Grabs, 2);
    EXPECT_TRUE(desktop->Pressed);
    // The window lets the key go when it closes.
    FMain.reset();
    EXPECT_EQ(desktop->Ungrabs, 2);
}

TEST_F(MainHotKeyTest, PastesTheChosenVersesIntoTheWindowThatHadTheFocus)
{
    auto desktop = std::make_shared<TFakeDesktop>();
    Start(desktop);
    if (!FMain)
        return;
    enum class TAnswer
    {
        Verse,
        Cancel
    };
    struct Case
    {
        const char* Name;
        TAnswer Answer;
        bool Gone;
        bool FromMainWindow;
        bool Activated;
        bool Pasted;
    };
    const Case cases[] = {
        {"verse chosen", TAnswer::Verse, false, false, true, true},
        // The window gets its focus back, but nothing to paste.
        {"cancelled", TAnswer::Cancel, false, false, true, false},
        // The window closed meanwhile: no keys and no message; the verse stays on the clipboard.
        {"window gone", TAnswer::Verse, true, false, true, false},
        {"from the main window", TAnswer::Verse, false, true, false, false},
    };
    std::uint32_t time = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        desktop->Activated.clear();
        desktop->Sent.clear();
        desktop->ClipboardAtSend.clear();
        desktop->Gone = c.Gone;
        desktop->Active = c.FromMainWindow ? TDesktopWindow(FMain->winId()) : 4242;
        QApplication::clipboard()->clear();
        TModalDriver driver;
        driver.Then(c.Answer == TAnswer::Verse ? Answer(QStringLiteral("Joh 3:16")) : Cancel());
        PressAndRun(*desktop, driver, ++time);
        if (c.Activated)
            EXPECT_EQ(desktop->Activated, (QList<QPair<TDesktopWindow, std::uint32_t>>{{4242, time}}));
        else
            EXPECT_TRUE(desktop->Activated.isEmpty());
        EXPECT_EQ(desktop->Sent, c.Pasted ? QStringList{QStringLiteral("{^v}")} : QStringList());
        if (c.Pasted) {
            EXPECT_TRUE(desktop->ClipboardAtSend.value(0).contains(QStringLiteral("For God so loved the world")))
                << desktop->ClipboardAtSend.value(0).toStdString();
        }
        EXPECT_EQ(QApplication::clipboard()->text().contains(QStringLiteral("For God so loved")),
                  c.Answer == TAnswer::Verse);
    }
}

// A window manager hands the focus back in its own time: the window goes on meanwhile, a second press
// starts no second paste, and the keys go out once it answered (none when it refused).
TEST_F(MainHotKeyTest, ThePasteWaitsForTheWindowManagersAnswerWithoutHoldingTheWindow)
{
    auto desktop = std::make_shared<TFakeDesktop>();
    Start(desktop);
    if (!FMain)
        return;
    desktop->AnswerLater = true;
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "focus given back" : "refused");
        desktop->Activated.clear();
        desktop->Sent.clear();
        TModalDriver driver;
        driver.Then(Answer(QStringLiteral("Joh 3:16")));
        desktop->Pressed(20);
        // The run returns to the event loop with the question asked.
        ASSERT_TRUE(WaitFor([&] { return driver.AllStepsTaken() && desktop->Waiting; }));
        Settle();
        EXPECT_TRUE(desktop->Sent.isEmpty());
        EXPECT_TRUE(HotKeyBusy);
        desktop->Pressed(21);
        Settle();
        EXPECT_EQ(desktop->Activated.size(), 1) << "no second run while the first waits";
        std::exchange(desktop->Waiting, {})(taken);
        EXPECT_EQ(desktop->Sent, taken ? QStringList{QStringLiteral("{^v}")} : QStringList());
        EXPECT_FALSE(HotKeyBusy);
    }
}

TEST_F(MainHotKeyTest, APressWhileTheDialogShowsBringsItForward)
{
    auto desktop = std::make_shared<TFakeDesktop>();
    Start(desktop);
    if (!FMain)
        return;
    TModalDriver driver;
    driver.Then([&](QWidget* w) {
        auto* dialog = qobject_cast<TDLGExportVerses*>(w);
        ASSERT_TRUE(dialog);
        dialog->RzMRUComboBoxRange->setEditText(QStringLiteral("Joh 3:16"));
        // A second press runs while the dialog shows: no second dialog and no second run.
        desktop->Pressed(9);
        QCoreApplication::processEvents();
        Settle();
        EXPECT_TRUE(dialog->isVisible());
        QTimer::singleShot(0, dialog->OKBtn, &QPushButton::click);
    });
    PressAndRun(*desktop, driver, 8);
    EXPECT_EQ(desktop->Activated, (QList<QPair<TDesktopWindow, std::uint32_t>>{{4242, 8}}));
    EXPECT_EQ(desktop->Sent, QStringList{QStringLiteral("{^v}")});
}

TEST_F(MainHotKeyTest, APressWhileTheVerseFormatDialogShowsCancelsItAndCopies)
{
    auto desktop = std::make_shared<TFakeDesktop>();
    Start(desktop);
    if (!FMain)
        return;
    const TPropertiesFormatting before = Properties.ExportFormatProperties;
    QPointer<TDLGVerseFormat> format;
    TModalDriver driver;
    driver
        .Then([&](QWidget* w) {
            format = qobject_cast<TDLGVerseFormat*>(w);
            ASSERT_TRUE(format) << w->metaObject()->className();
            // A change the press must throw away with the dialog.
            format->RGStyle()->button(format->RGStyle()->checkedId() == 0 ? 1 : 0)->click();
            desktop->Pressed(5);
        })
        .Then(Answer(QStringLiteral("Joh 3:16")));
    QAction* configure = FMain->Commands().ActionConfigureFormat;
    ASSERT_TRUE(configure);
    QTimer::singleShot(0, configure, &QAction::trigger);
    EXPECT_TRUE(WaitFor([&] { return driver.AllStepsTaken() && !HotKeyBusy && !desktop->Sent.isEmpty(); }));
    Settle();
    EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(u'|').toStdString();
    EXPECT_TRUE(format && !format->isVisible());
    EXPECT_TRUE(Properties.ExportFormatProperties == before);
    EXPECT_EQ(desktop->Sent, QStringList{QStringLiteral("{^v}")});
}

} // namespace

// Chapter audio over the real main window on the default library: "Configure Bible Audio..." links
// a folder of 1,189 chapter files (links to one tiny WAV file) through the linking worker, and
// "Pause/Resume Audio" then plays the Bible panel's chapter through the player and pauses it.

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "WaitFor.h"
#include "fixtures/ToneWav.h"
#include "mainwindow/widgets/commands/MainAudio.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/PrefsColorBox.h"
#include "panels/widgets/BibleView.h"
#include "platform/SettingsStore.h"
#include "platform/StartupFolders.h"
#include "render/html/StudyTools.h"
#include "support/Screenshot.h"
#include "tools/audio/AudioLinkFile.h"
#include "tools/widgets/FormConfigureAudio.h"
#include "tools/widgets/FormLinkAudio.h"

#include <QAction>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/stat.h>


namespace {

/// The study tools' audio half answered by the main window's player; the rest does nothing. Stands
/// in for the study tools, which hand their audio calls to that player.
class MainAudio : public TMainWindowFixture
{
protected:
    /// A folder with "<book> <chapter>.wav" for every chapter of the KJV, all links to one file.
    QString WriteAudioFolder()
    {
        const QString folder = FHome.path() + QStringLiteral("/Bible Audio");
        QDir().mkpath(folder);
        QFile tone(folder + QStringLiteral("/tone.data"));
        EXPECT_TRUE(tone.open(QIODevice::WriteOnly));
        tone.write(ToneWav(12000));
        tone.close();
        const TQVBibleModule& kjv = *FMain->KJVBible();
        for (int book = 1; book <= kjv.NumberOfBooks(); ++book)
            for (int chapter = 1; chapter <= kjv.GetMaxChapter(book); ++chapter)
                EXPECT_TRUE(QFile::link(tone.fileName(), folder + QStringLiteral("/%1 %2.wav")
                                                                      .arg(kjv.BookName(book, true))
                                                                      .arg(chapter)));
        return folder;
    }

    QAction* ToolsMenuAction(const char* Name)
    {
        auto* menu = FMain->findChild<QMenu*>(QStringLiteral("ToolsMenu"));
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(Name))
                return a;
        return nullptr;
    }

};

TEST_F(MainAudio, LinkFolderThenPauseResumePlaysTheBiblePanelsChapter)
{
    LinkLibrary();
    StartMain();
    FMain->show();
    QAction* configure = ToolsMenuAction("ActionConfigureBibleAudio");
    QAction* pauseResume = ToolsMenuAction("ActionAudioPauseResume");
    ASSERT_TRUE(configure && pauseResume);
    EXPECT_FALSE(pauseResume->isEnabled()); // no links yet
    const QString folder = WriteAudioFolder();
    // The colour box offers the custom colours kept in the settings (blue-green-red).
    Properties.CustomColors.Clear();
    Properties.CustomColors.Add(QStringLiteral("ColorA=123456"));
    Properties.HilightAudioVerseColor = 0x123456;
    QColor offered;

    TModalDriver driver;
    bool verifyEnabled = false;
    bool progressSeen = false;
    bool linking = false;
    // The progress window takes no step: a fast run may close it before the driver's first look, and it
    // may come to the front again under its message before it closes. The dialog itself comes to the
    // front between the folder chooser and the progress window: it takes its next step after the
    // linking run's message.
    driver.Ignoring([&](QWidget* w) {
        if (qobject_cast<TFormConfigureAudio*>(w))
            return linking && driver.Messages.isEmpty();
        if (!qobject_cast<TFormLinkAudio*>(w))
            return false;
        if (!progressSeen)
            SaveScreenshot(*w, QStringLiteral("linking-bible-audio"));
        progressSeen = true;
        return true;
    });
    driver
        .Then([&offered](QWidget* w) {
            auto* dialog = qobject_cast<TFormConfigureAudio*>(w);
            ASSERT_TRUE(dialog);
            offered = QColorDialog::customColor(0);
            EXPECT_FALSE(dialog->ButtonVerify->isEnabled());
            EXPECT_TRUE(dialog->ButtonLink->font().bold());
            SaveScreenshot(*dialog, QStringLiteral("configure-bible-audio-unlinked"));
            // From the event loop: the driver answers the windows the click opens on its next turns.
            QMetaObject::invokeMethod(dialog->ButtonLink, &QPushButton::click, Qt::QueuedConnection);
        })
        .Then([folder, &linking](QWidget* w) {
            auto* files = qobject_cast<QFileDialog*>(w);
            linking = true;
            ASSERT_TRUE(files);
            EXPECT_EQ(files->windowTitle(), QStringLiteral("Locate Bible Audio Files"));
            files->setDirectory(folder);
            static_cast<QDialog*>(files)->accept(); // the current folder is the choice
        })
        .ThenMessage()
        .Then([&verifyEnabled](QWidget* w) {
            auto* dialog = qobject_cast<TFormConfigureAudio*>(w);
            ASSERT_TRUE(dialog) << w->metaObject()->className() << " "
                                << (qobject_cast<QMessageBox*>(w) ? qobject_cast<QMessageBox*>(w)->text().toStdString() : "");
            verifyEnabled = dialog->ButtonVerify->isEnabled();
            EXPECT_TRUE(dialog->LabelChapterOnly->isVisible());
            SaveScreenshot(*dialog, QStringLiteral("configure-bible-audio-linked"));
            QColorDialog::setCustomColor(1, QColor(0x01, 0x02, 0x03));
            // The highlight colour box offers the colour the program starts with, as the preferences'
            // colour boxes offer theirs.
            EXPECT_EQ(dialog->ButtonColor->Color(), TColor(0x123456));
            QAction* byDefault = dialog->ButtonColor->menu()->actions().value(0);
            ASSERT_TRUE(byDefault);
            EXPECT_EQ(byDefault->text(), QStringLiteral("Default"));
            byDefault->trigger();
            dialog->ButtonOK->click();
        });
    configure->trigger();
    EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(driver.Messages.size(), 1);
    EXPECT_TRUE(driver.Messages[0].startsWith(QStringLiteral("Success!"))) << driver.Messages[0].toStdString();
    EXPECT_TRUE(verifyEnabled);
    EXPECT_EQ(offered, QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(Properties.HilightAudioVerseColor, kDefaultHilightAudioVerseColor);
    // OK keeps the custom colours, in the settings file at once.
    EXPECT_EQ(Properties.CustomColors.Values(QStringLiteral("ColorB")), QStringLiteral("030201"));
    EXPECT_TRUE(FMain->Prefs()
                    .ReadString(kSectionMisc, QStringLiteral("CustomColors"), QString())
                    .contains(QStringLiteral("ColorB=030201")));
    EXPECT_TRUE(QFileInfo::exists(SettingsFolder + QStringLiteral("audiolinks")));
    TChapterAudioPlayer& player = FMain->Audio().Player();
    ASSERT_TRUE(player.IsAudioAvailable());
    EXPECT_TRUE(pauseResume->isEnabled());
    EXPECT_EQ(pauseResume->shortcuts().value(1), QKeySequence(Qt::CTRL | Qt::Key_Space));

    // The panels reach the player through the window's study tools.
    ASSERT_TRUE(StudyTools);
    EXPECT_TRUE(StudyTools->IsAudioAvailable());
    FMain->FrameBible()->setFocus();
    pauseResume->trigger();
    // The command returns while the file loads; it plays once loaded.
    EXPECT_FALSE(player.IsAudioPlaying());
    ASSERT_TRUE(WaitFor([&] { return player.IsAudioPlaying(); }, 20000));
    EXPECT_EQ(player.GetAudioPlayState().PlayerView, FMain->FrameBible());
    EXPECT_TRUE(WaitFor([&] { return player.GetAudioPosition() > 1200; }, 10000)) << player.GetAudioPosition();
    SaveScreenshot(*FMain, QStringLiteral("main-audio-playing"));
    pauseResume->trigger();
    EXPECT_TRUE(player.IsAudioPaused());
    pauseResume->trigger();
    EXPECT_TRUE(player.IsAudioPlaying());
    player.StopAudioAndClear();
}

// A chapter linked to a named pipe (or a device) said "File not found", and opening a pipe would have
// waited for a writer: "Pause/Resume Audio" now says what the file is and plays nothing.
TEST_F(MainAudio, AChapterLinkedToANamedPipeIsRefusedWithItsKind)
{
    LinkLibrary();
    StartMain();
    FMain->show();
    const QString fifo = FHome.path() + QStringLiteral("/chapter.mp3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const TQVBibleModule& kjv = *FMain->KJVBible();
    TChapterFiles files;
    for (int book = 1; book <= kjv.NumberOfBooks(); ++book)
        for (int chapter = 1; chapter <= kjv.GetMaxChapter(book); ++chapter)
            files[kjv.GetVerseNum(book, chapter, 1)] = fifo;
    ASSERT_TRUE(SaveAudioLinkData(files, TQVVerseAudioOffsetType::aotNone,
                                  SettingsFolder + QStringLiteral("audiolinks")));
    // What "Configure Bible Audio..." does after linking.
    FMain->Audio().InitializeAudio();
    QAction* pauseResume = ToolsMenuAction("ActionAudioPauseResume");
    ASSERT_TRUE(pauseResume && pauseResume->isEnabled());

    TModalDriver driver;
    driver.ThenMessage();
    FMain->FrameBible()->setFocus();
    pauseResume->trigger();
    EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(driver.Messages.size(), 1);
    EXPECT_TRUE(driver.Messages[0].startsWith(
        QStringLiteral("Error playing audio. The file is a named pipe (FIFO), not an audio file: ") + fifo))
        << driver.Messages[0].toStdString();
    EXPECT_FALSE(FMain->Audio().Player().IsAudioPlaying());
}

} // namespace

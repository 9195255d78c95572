/*
 * Manages the links to chapter audio files and the options for following playback in the Bible
 * panel. The two parts are saved at different times: the setup buttons act on the link file at
 * once, so Cancel does not undo them, while the options are read from Properties in showEvent and
 * written back by OK alone. After the link file changes, InitializeAudio must run before
 * RefreshButtons, which asks the player what audio there is and enables the controls to suit.
 */
#include "tools/widgets/FormConfigureAudio.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/widgets/PrefsColorBox.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "platform/Exception.h"
#include "platform/SettingsStore.h"
#include "tools/audio/AudioLinkFile.h"
#include "tools/audio/AudioLinking.h"
#include "tools/audio/ChapterAudioPlayer.h"
#include "tools/widgets/FormLinkAudio.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// QLabel otherwise guesses the format and could read a text with tags as markup; plain text shows
// it as written.
QLabel* Explanation(const QString& Text, QWidget* Parent)
{
    auto* label = new QLabel(Text, Parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void Message(QWidget* Parent, const QString& Text, QMessageBox::Icon Icon = QMessageBox::Information)
{
    QMessageBox box(Icon, QStringLiteral("Orrindel"), Text, QMessageBox::Ok, Parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Only Yes gives true; Esc and closing the box count as No, its one negative button, so the action
// asked about is not taken.
bool Ask(QWidget* Parent, const QString& Text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Orrindel"), Text, QMessageBox::Yes | QMessageBox::No,
                    Parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

// Only builds the controls; their values come later, in showEvent, so each showing starts from
// Properties and drops edits that were cancelled.
TFormConfigureAudio::TFormConfigureAudio(TConfigureAudioServices Services, QWidget* Parent)
    : QDialog(Parent), FServices(std::move(Services))
{
    setObjectName(QStringLiteral("FormConfigureAudio"));
    setWindowTitle(QStringLiteral("Configure Bible Audio"));
    auto* layout = new QVBoxLayout(this);

    auto* setup = new QGroupBox(QStringLiteral("Bible Audio Setup"), this);
    auto* setupLayout = new QVBoxLayout(setup);
    setupLayout->addWidget(Explanation(
        QStringLiteral("Orrindel can link Bible chapter audio files in MP3 or WAV format (WMA files are found but "
                       "cannot be played on this system): one file per chapter, with the book and chapter in "
                       "each file's name. \"Link Audio Files\" searches a folder and its subfolders for them, "
                       "\"Verify Audio File Links\" checks that every linked file is still there, and \"Remove "
                       "Audio Links\" switches Bible audio off."),
        setup));
    auto* setupButtons = new QHBoxLayout;
    ButtonLink = new QPushButton(QIcon::fromTheme(QStringLiteral("folder-open")), QStringLiteral("Link Audio Files"),
                                 setup);
    ButtonVerify = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-ok-apply")),
                                   QStringLiteral("Verify Audio File Links"), setup);
    ButtonRemove = new QPushButton(QIcon::fromTheme(QStringLiteral("edit-delete")),
                                   QStringLiteral("Remove Audio Links"), setup);
    for (QPushButton* b : {ButtonLink, ButtonVerify, ButtonRemove}) {
        b->setAutoDefault(false);
        setupButtons->addWidget(b);
    }
    setupLayout->addLayout(setupButtons);
    layout->addWidget(setup);

    auto* sync = new QGroupBox(QStringLiteral("Playback Synchronization"), this);
    auto* syncLayout = new QGridLayout(sync);
    syncLayout->addWidget(
        Explanation(QStringLiteral("With audio files that support verse-level synchronization, the Bible panel "
                                   "can show and follow the verse being read."),
                    sync),
        0, 0, 1, 2);
    LabelChapterOnly = Explanation(
        QStringLiteral("Your audio files only support chapter playback. Verse-level synchronization and playback "
                       "is not available with these audio files."),
        sync);
    LabelVerseTiming = Explanation(
        QStringLiteral("Your audio files support verse-level synchronization and playback. "), sync);
    syncLayout->addWidget(LabelChapterOnly, 1, 0, 1, 2);
    syncLayout->addWidget(LabelVerseTiming, 2, 0, 1, 2);
    CheckPlayButton = new QCheckBox(QStringLiteral("Include a play button next to each verse."), sync);
    CheckHilight = new QCheckBox(QStringLiteral("Highlight verses during playback:"), sync);
    ButtonColor = new TPrefsColorBox(sync);
    ButtonColor->setObjectName(QStringLiteral("ButtonColor"));
    ButtonColor->SetDefaultColor(kDefaultHilightAudioVerseColor);
    CheckAutoScroll = new QCheckBox(QStringLiteral("And, automatically scroll Bible panel during chapter playback."), sync);
    CheckEstimated = new QCheckBox(
        QStringLiteral("Automatically scroll to estimated verse position during chapter playback. (For audio files "
                       "that do not support verse-level synchronization.)"),
        sync);
    CheckPlayThrough =
        new QCheckBox(QStringLiteral("When chapter playback is complete, automatically play next chapter."), sync);
    syncLayout->addWidget(CheckPlayButton, 3, 0, 1, 2);
    syncLayout->addWidget(CheckHilight, 4, 0);
    syncLayout->addWidget(ButtonColor, 4, 1, Qt::AlignLeft);
    syncLayout->addWidget(CheckAutoScroll, 5, 0, 1, 2);
    syncLayout->addWidget(CheckEstimated, 6, 0, 1, 2);
    syncLayout->addWidget(CheckPlayThrough, 7, 0, 1, 2);
    syncLayout->setColumnStretch(0, 1);
    layout->addWidget(sync);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Help | QDialogButtonBox::Cancel | QDialogButtonBox::Ok, this);
    ButtonOK = box->button(QDialogButtonBox::Ok);
    ButtonOK->setDefault(true);
    // OK goes through ButtonOKClick, which stores the options before accept(); a direct connection
    // to accept() would lose them.
    connect(box, &QDialogButtonBox::accepted, this, &TFormConfigureAudio::ButtonOKClick);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(box, &QDialogButtonBox::helpRequested, this, [this] {
        if (FServices.ShowHelpContext)
            FServices.ShowHelpContext(kConfigureAudioHelpContext);
    });
    layout->addWidget(box);

    connect(ButtonLink, &QPushButton::clicked, this, &TFormConfigureAudio::ButtonLinkClick);
    connect(ButtonVerify, &QPushButton::clicked, this, &TFormConfigureAudio::ButtonVerifyClick);
    connect(ButtonRemove, &QPushButton::clicked, this, &TFormConfigureAudio::ButtonRemoveClick);
    connect(CheckHilight, &QCheckBox::toggled, this, &TFormConfigureAudio::RefreshButtons);
    // Made once as a child of this dialog, which destroys it, and reused; that is why
    // ButtonLinkClick sets its input and clears its result on each run.
    FormLinkAudio = new TFormLinkAudio(this);
}

TFormConfigureAudio::~TFormConfigureAudio() = default;

void TFormConfigureAudio::showEvent(QShowEvent* Event)
{
    // The colour box offers the custom colours the user made in any colour box of the program.
    LoadDialogCustomColors(Properties.CustomColors);
    ButtonColor->SetColor(Properties.HilightAudioVerseColor);
    CheckPlayButton->setChecked(Properties.IncludePlayButtonOnVerseBibleView);
    CheckHilight->setChecked(Properties.HilightAudioVerse);
    CheckAutoScroll->setChecked(Properties.AutoScrollAudioVerse);
    CheckEstimated->setChecked(Properties.UseEstimatedAudioTiming);
    CheckPlayThrough->setChecked(Properties.PlayThroughChapters);
    RefreshButtons();
    QDialog::showEvent(Event);
}

// Three states follow from the player. Without links only linking is offered, in bold. With links
// but no verse timing, verifying, removing, estimated scrolling and play-through are enabled; with
// timing, the verse options take the place of estimated scrolling. A missing player counts as no
// audio. Disabling a box keeps its check mark, and OK stores it all the same.
void TFormConfigureAudio::RefreshButtons()
{
    const bool available = FServices.Player && FServices.Player->IsAudioAvailable();
    const bool timing = FServices.Player && FServices.Player->HasAudioVerseTiming();
    QFont font = ButtonLink->font();
    font.setBold(!available);
    ButtonLink->setFont(font);
    ButtonVerify->setEnabled(available);
    ButtonRemove->setEnabled(available);
    LabelChapterOnly->setVisible(available && !timing);
    LabelVerseTiming->setVisible(timing);
    CheckPlayButton->setEnabled(timing);
    CheckHilight->setEnabled(timing);
    ButtonColor->setEnabled(timing);
    // While the dialog is shown the check box decides, since it may differ from the stored setting
    // until OK. While it is hidden the box may hold an edit that was cancelled, so the stored
    // setting decides.
    CheckAutoScroll->setEnabled(timing && (isVisible() ? CheckHilight->isChecked() : Properties.HilightAudioVerse));
    CheckEstimated->setEnabled(available && !timing);
    CheckPlayThrough->setEnabled(available);
}

// Replaces the links in four steps: confirm, choose a folder, search it, save. Nothing here writes
// the link file before SaveLinks, so leaving at an earlier step keeps the old links.
void TFormConfigureAudio::ButtonLinkClick()
{
    if (FServices.Player && FServices.Player->IsAudioAvailable() &&
        !Ask(this, QStringLiteral("Are you sure you want to replace your existing audio file links?")))
        return;
    QFileDialog dialog(this, QStringLiteral("Locate Bible Audio Files"));
    dialog.setObjectName(QStringLiteral("LocateBibleAudioFiles"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // The last folder may have been moved or deleted since; isDir() then fails and the home folder
    // is used instead.
    dialog.setDirectory(QFileInfo(Properties.LastBibleAudioFolder).isDir() && !Properties.LastBibleAudioFolder.isEmpty()
                            ? Properties.LastBibleAudioFolder
                            : QDir::homePath());
    QString folder;
    // A folder CheckAudioFolder objects to brings its message and then the same dialog again,
    // until a folder passes, which is told by an empty text, or the user cancels.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            RefreshButtons();
            return;
        }
        folder = dialog.selectedFiles().constFirst();
        const QString problem = CheckAudioFolder(folder);
        if (problem.isEmpty())
            break;
        Message(this, problem, QMessageBox::Warning);
    }
    FormLinkAudio->WorkBible = FServices.WorkBible;
    // The folder is remembered as soon as it passes the check, even when the search is then
    // cancelled.
    Properties.LastBibleAudioFolder = folder;
    FormLinkAudio->SearchBasePath = folder;
    // Accepted does not yet mean success: it can come with an Error, which is shown, and nothing
    // is saved. The success message needs both a result and a save that worked; SaveLinks reports
    // its own failure.
    if (FormLinkAudio->exec() == QDialog::Accepted) {
        if (!FormLinkAudio->Error.isEmpty())
            Message(this, AudioLinkErrorMessage(FormLinkAudio->Error), QMessageBox::Warning);
        else if (FormLinkAudio->ChapterAudioFiles && SaveLinks())
            Message(this, QStringLiteral("Success!\n\nBible chapter audio files have been successfully linked into "
                                         "Orrindel.\n\nPlease do not delete or move the audio files from their "
                                         "current location.  However, if it becomes necessary to do so, you can "
                                         "click \"Link Audio Files\" again to reconfigure the audio links."));
    }
    // The link dialog lives on, so its result is released here after each run, saved or not.
    FormLinkAudio->ChapterAudioFiles.reset();
    RefreshButtons();
}

// The caller must have checked that ChapterAudioFiles is set, because it is dereferenced here.
// False means that the save failed and the user has been told.
bool TFormConfigureAudio::SaveLinks()
{
    if (FServices.Player)
        FServices.Player->FreeAudioPlayer();
    // The new file replaces the old one in one step: a failed save keeps the old links.
    QString error;
    try {
        SaveAudioLinkData(*FormLinkAudio->ChapterAudioFiles, FormLinkAudio->TimingTipe,
                          FServices.AudioLinkDataFileName);
    } catch (const Exception& e) {
        error = e.Message();
    }
    // Runs after a failed save too, because the player was freed in either case. The error message
    // waits until this is done.
    if (FServices.InitializeAudio)
        FServices.InitializeAudio();
    if (!error.isEmpty()) {
        Message(this, QStringLiteral("Unable to save the chapter audio link data: ") + error, QMessageBox::Warning);
        return false;
    }
    return true;
}

void TFormConfigureAudio::ButtonVerifyClick()
{
    // Override cursors stack, so each set needs its restore; it comes before the message, which
    // would otherwise show under the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList report;
    // The test passes only for an existing file: isFile() is false for a missing path and for a
    // folder. Without a player the report gets null instead of chapter data.
    if (FServices.WorkBible)
        report = VerifyAudioLinksReport(FServices.Player ? FServices.Player->GetChapterAudioData() : nullptr,
                                        *FServices.WorkBible, [](const QString& path) { return QFileInfo(path).isFile(); });
    QApplication::restoreOverrideCursor();
    Message(this, report.join(QLatin1Char('\n')));
}

// Deletes only the link file; the audio files themselves stay on disk.
void TFormConfigureAudio::ButtonRemoveClick()
{
    if (!Ask(this, QStringLiteral("Are you sure you want to remove audio file links and disable Bible audio features?")))
        return;
    QFile::remove(FServices.AudioLinkDataFileName);
    if (FServices.InitializeAudio)
        FServices.InitializeAudio();
    RefreshButtons();
}

// Writes each option to Properties, those of disabled controls included, then closes. Only the
// custom colours go to the settings store here.
void TFormConfigureAudio::ButtonOKClick()
{
    Properties.IncludePlayButtonOnVerseBibleView = CheckPlayButton->isChecked();
    Properties.HilightAudioVerse = CheckHilight->isChecked();
    Properties.HilightAudioVerseColor = ButtonColor->Color();
    Properties.AutoScrollAudioVerse = CheckAutoScroll->isChecked();
    Properties.UseEstimatedAudioTiming = CheckEstimated->isChecked();
    Properties.PlayThroughChapters = CheckPlayThrough->isChecked();
    // Takes back the custom colours that showEvent loaded, with those the user has added since.
    Properties.CustomColors = DialogCustomColorList();
    if (FServices.Prefs)
        FServices.Prefs->WriteString(kSectionMisc, QStringLiteral("CustomColors"),
                                     Properties.CustomColors.DelimitedText());
    accept();
}

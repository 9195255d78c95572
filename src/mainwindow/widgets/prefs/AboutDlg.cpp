/*
 * Builds the About box once in the constructor and refills its texts at each showing. The
 * constructor takes over the splash window's logo frame, hides the frame's status line, places its
 * two link labels below the notice and adds two labels of its own beneath the frame. `FormShow`
 * then writes the texts and hides a link whose address is empty, so a reused dialog follows
 * settings changed since the last showing.
 */
#include "mainwindow/widgets/prefs/AboutDlg.h"

#include "mainwindow/widgets/commands/MainHelp.h"
#include "mainwindow/widgets/window/SplashScreen.h"
#include "modules/widgets/CustomScaleWidgets.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor kTextColor(240, 240, 232);
const QColor kLinkColor(170, 210, 255);

/// Centred, in the light colours of the slate background.
void MakeLightLabel(QLabel& Label)
{
    Label.setAlignment(Qt::AlignHCenter);
    QPalette text = Label.palette();
    text.setColor(QPalette::WindowText, kTextColor);
    text.setColor(QPalette::Link, kLinkColor);
    Label.setPalette(text);
}

/// A light label whose link the owner opens.
void MakeLinkLabel(QLabel& Label)
{
    MakeLightLabel(Label);
    Label.setTextFormat(Qt::RichText);
    Label.setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
}

/// Shows `Caption` linked to `Address`, or hides the label when there is no address.
void ShowLink(QLabel& Label, const QString& Address, const QString& Caption)
{
    // The text is set even on a hidden label, so no address from an earlier showing stays behind
    // in it.
    Label.setVisible(!Address.isEmpty());
    // The three-argument `arg` fills its markers in one pass, so a sequence such as `%20` inside
    // the address is not taken for a marker. Both texts are escaped because the label is rich
    // text: an `&` in a query must become `&amp;`.
    Label.setText(QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>")
                      .arg(Address.toHtmlEscaped(), kLinkColor.name(), Caption.toHtmlEscaped()));
}

} // namespace

TAboutDlg::TAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Orrindel"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x2E, 0x45, 0x4A)); // $4A452E
    setPalette(palette);
    FrameSplashLogo1 = new TFrameSplashLogo(this);
    FrameSplashLogo1->LabelStatus->hide();
    // The frame's site and mail links, hidden on the splash window, stand under the credit lines.
    if (auto* frameLayout = qobject_cast<QVBoxLayout*>(FrameSplashLogo1->layout())) {
        // Insertion starts right after the notice, and `at++` keeps the site link above the mail
        // link. If the notice were not in this layout, `indexOf` would give -1 and the links would
        // go to the top.
        int at = frameLayout->indexOf(FrameSplashLogo1->LabelNotice) + 1;
        for (QLabel* link : {FrameSplashLogo1->LabelWebSite, FrameSplashLogo1->LabelEMail}) {
            MakeLinkLabel(*link);
            frameLayout->insertWidget(at++, link);
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->addWidget(FrameSplashLogo1);
    LabelLibraryVersion = new QLabel(this);
    LabelLibraryVersion->setObjectName(QStringLiteral("LabelLibraryVersion"));
    LabelCheckUpdates = new QLabel(this);
    LabelCheckUpdates->setObjectName(QStringLiteral("LabelCheckUpdates"));
    MakeLightLabel(*LabelLibraryVersion);
    // The owner opens the links (linkActivated), so that a failure is told like the menu commands'.
    MakeLinkLabel(*LabelCheckUpdates);
    layout->addWidget(LabelLibraryVersion);
    layout->addWidget(LabelCheckUpdates);
    setFixedSize(600, 470);
    ApplyTouchScaleUp(this);
}

void TAboutDlg::FormShow(const TAboutAddresses& Addresses, int LibMajor, int LibMinor)
{
    const QString version = ProgramVersionText();
    FrameSplashLogo1->LabelCredit->setText(
        QStringLiteral("Orrindel was designed and written by the Orrindel developers."));
    FrameSplashLogo1->LabelNotice->setText(
        QStringLiteral("With thanks to everyone who tested it, corrected it and sent in their ideas."));
    ShowLink(*FrameSplashLogo1->LabelWebSite, Addresses.WebSite.trimmed(), Addresses.WebSite.trimmed());
    const QString mail = SupportMailLink(Addresses.SupportMail, version);
    // The setting may carry the `mailto:` scheme; its seven characters are cut off, in either case
    // of letters, so that the caption shows the bare mailbox. The link itself comes from
    // `SupportMailLink`, and its emptiness, not the caption's, hides the label.
    QString mailbox = Addresses.SupportMail.trimmed();
    if (mailbox.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        mailbox = mailbox.mid(7).trimmed();
    ShowLink(*FrameSplashLogo1->LabelEMail, mail, mailbox);
    FrameSplashLogo1->LabelVersion->setText(QStringLiteral("Program Version ") + version);
    ShowLink(*LabelCheckUpdates, Addresses.CheckUpdateURL, QStringLiteral("Check for Updates"));
    // A major version of 0 stands for no library; 2 and 5 read "2.5".
    LabelLibraryVersion->setText(
        LibMajor != 0 ? QStringLiteral("Amplon Library Version: %1.%2").arg(LibMajor).arg(LibMinor)
                      : QStringLiteral("Amplon Library Version: not installed"));
}

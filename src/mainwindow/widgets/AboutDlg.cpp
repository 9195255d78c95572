/*
 * Builds the dialog once in the constructor and leaves the changeable texts to FormShow, which has
 * to be called before the dialog is shown or the two lower labels stay empty. The widgets are
 * children of the dialog, which deletes them.
 */
#include "mainwindow/widgets/AboutDlg.h"

#include "mainwindow/widgets/SplashScreen.h"

#include <QLabel>
#include <QVBoxLayout>

TAboutDlg::TAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Orrindel"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // The trailing note gives the same colour with its bytes in blue, green, red order.
    palette.setColor(QPalette::Window, QColor(0x2E, 0x45, 0x4A)); // $4A452E
    setPalette(palette);
    FrameSplashLogo1 = new TFrameSplashLogo(this);
    FrameSplashLogo1->LabelStatus->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->addWidget(FrameSplashLogo1);
    LabelLibraryVersion = new QLabel(this);
    LabelLibraryVersion->setObjectName(QStringLiteral("LabelLibraryVersion"));
    LabelCheckUpdates = new QLabel(this);
    LabelCheckUpdates->setObjectName(QStringLiteral("LabelCheckUpdates"));
    // The owner opens the link (linkActivated), so that a failure is told like the menu command's.
    LabelCheckUpdates->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    for (QLabel* label : {LabelLibraryVersion, LabelCheckUpdates}) {
        label->setAlignment(Qt::AlignHCenter);
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText, QColor(240, 240, 232));
        // The same colour as #aad2ff in FormShow's link style (170 is aa, 210 is d2); keep the two
        // alike.
        text.setColor(QPalette::Link, QColor(170, 210, 255));
        label->setPalette(text);
        layout->addWidget(label);
    }
    setFixedSize(600, 470);
}

void TAboutDlg::FormShow(const QString& CheckUpdateURL, int LibMajor, int LibMinor)
{
    FrameSplashLogo1->LabelVersion->setText(QStringLiteral("Program Version ") + ProgramVersionText());
    LabelCheckUpdates->setVisible(!CheckUpdateURL.isEmpty());
    // Escaping keeps a quote or ampersand in the address from breaking the href attribute.
    LabelCheckUpdates->setText(QStringLiteral("<a href=\"%1\" style=\"color:#aad2ff\">Check for Updates</a>")
                                   .arg(CheckUpdateURL.toHtmlEscaped()));
    // Major version 0 stands for no library, whatever LibMinor holds; 4 and 2 read as "4.2".
    LabelLibraryVersion->setText(
        LibMajor != 0 ? QStringLiteral("Amplon Library Version: %1.%2").arg(LibMajor).arg(LibMinor)
                      : QStringLiteral("Amplon Library Version: not installed"));
}

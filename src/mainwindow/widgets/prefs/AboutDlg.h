#pragma once

// "About Orrindel" (TAboutDlg): the logo frame of the splash window with the program's credits, its
// version and the links to the maker's site, the support mailbox and the update check.

#include <QDialog>

class QLabel;
class TFrameSplashLogo;

/// The outside addresses the About box links to; an empty one shows no link.
struct TAboutAddresses
{
    /// The update-check page (see CheckUpdateURL).
    QString CheckUpdateURL;
    /// The maker's web site.
    QString WebSite;
    /// The support mailbox, a bare mail address; the link adds the subject.
    QString SupportMail;
};

/// A fixed dialog on the splash window's slate colour holding its logo frame; Esc closes it. Each
/// showing fills the credit lines, the version, the links (each shown only when there is an address)
/// and the installed library's version. A click on a link emits the label's linkActivated with the
/// address, for the owner to open.
class TAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutDlg(QWidget* parent);

    void FormShow(const TAboutAddresses& Addresses, int LibMajor, int LibMinor);

    TFrameSplashLogo* FrameSplashLogo1 = nullptr;
    QLabel* LabelCheckUpdates = nullptr;
    QLabel* LabelLibraryVersion = nullptr;
};

#pragma once

// "About Orrindel" (TAboutDlg): the logo frame of the splash window with the program's version.

#include <QDialog>

class QLabel;
class TFrameSplashLogo;

/// A fixed dialog on the splash window's slate colour holding its logo frame; Esc closes it. Each
/// showing fills the version, the update-check link (shown only when there is an address) and the
/// installed library's version.
class TAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutDlg(QWidget* parent);

    /// `CheckUpdateURL` empty hides the "Check for Updates" link; a click on it emits the label's
    /// linkActivated with the address, for the owner to open.
    void FormShow(const QString& CheckUpdateURL, int LibMajor, int LibMinor);

    TFrameSplashLogo* FrameSplashLogo1 = nullptr;
    QLabel* LabelCheckUpdates = nullptr;
    QLabel* LabelLibraryVersion = nullptr;
};

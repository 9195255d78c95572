#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

/// The shared information box: a caption ("Information" unless the caller sets another), an HTML
/// text, "Do not show this message again." and OK (default, accepted), Cancel (rejected) and Help.
/// Callers set the caption, the help context, the label's HTML and the check box, show it modally and
/// read the check box to turn their warning off. Shown centred on the window that owns it (the main
/// window) and kept on the desktop.
class TFormWarnInfo : public QDialog
{
    Q_OBJECT

public:
    explicit TFormWarnInfo(QWidget* parent = nullptr);

    /// The help topic of the Help button; 0: none, and Help is disabled while shown. Reset to 0 when
    /// the box is hidden, so each caller sets its own.
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Context) { FHelpContext = Context; }

    QLabel* HTMLabel() const { return FHTMLabel; }
    QCheckBox* CheckBoxNoShowAgain() const { return FCheckBoxNoShowAgain; }
    QPushButton* ButtonOK() const { return FButtonOK; }
    QPushButton* ButtonCancel() const { return FButtonCancel; }
    QPushButton* ButtonHelp() const { return FButtonHelp; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void HelpButtonClick();

    int FHelpContext = 0;
    QLabel* FHTMLabel = nullptr;
    QCheckBox* FCheckBoxNoShowAgain = nullptr;
    QPushButton* FButtonOK = nullptr;
    QPushButton* FButtonCancel = nullptr;
    QPushButton* FButtonHelp = nullptr;
};

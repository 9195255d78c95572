#pragma once

#include "modules/common/QVModuleCommonTypes.h"
#include "render/html/ModuleServices.h"

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class TDLGVerseFormat;
class TMRUComboBox;
class TQVBibleModule;

/// The Copy Verses dialog: which verses to copy, export, print or display, and from which Bible. The
/// main window makes one and every caller reuses it: the caller sets the caption, the help context
/// and the reference text (Execute does all three), shows it modally and then reads `RefList` and
/// ChosenBible().
///
/// References are read against the KJV (`MainModules->KJVBible()`); the Bible list follows
/// `MainModules->Bibles()`. The history of the reference box lives in the settings store's section "MRUs"
/// under "Export".
class TDLGExportVerses : public QDialog
{
    Q_OBJECT

public:
    explicit TDLGExportVerses(QWidget* parent = nullptr);
    ~TDLGExportVerses() override;

    /// Sets caption, help context and the reference box's text, then runs the dialog modally. Returns
    /// the dialog's result (QDialog::Accepted with a non-empty RefList).
    int Execute(const QString& Caption, int HelpContext, const QString& ReferenceText);

    /// The ranges of the last accepted reference text (absolute KJV verses); emptied each time the
    /// dialog shows, so empty after Cancel.
    TVerseRangeList RefList;
    /// The Bible chosen in the list; null when the list is empty.
    TQVBibleModule* ChosenBible() const;

    /// The help context the "&Help" button opens.
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Context) { FHelpContext = Context; }

    /// The verse export format dialog that "Configure &Formatting..." runs; unset or null leaves the
    /// button disabled.
    std::function<TDLGVerseFormat*()> VerseFormatDialog;

    /// Text dropped on the reference box: every reference in it, in standard form with short book
    /// names, replaces the box's text as one undoable edit; a drop without a reference beeps and
    /// changes nothing. Only the first kMaxDropScanText characters are searched.
    void DMTextTarget1Drop(const QString& Text);
    static constexpr int kMaxDropScanText = 65536;

    TMRUComboBox* RzMRUComboBoxRange = nullptr;
    QComboBox* ComboBoxVersion = nullptr;
    QLabel* LabelBibleText = nullptr;
    QPushButton* ButtonFormat = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    /// The message of a reference text that holds no reference.
    static const QString kUnrecognized;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void OKBtnClick();
    void ButtonFormatClick();

    int FHelpContext = 0;
};

#pragma once

#include "panels/widgets/FormState.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

/// The caller's search: `Sender` is the dialog, `FindText` the text typed, `MatchCase` the case
/// option, `Down` true to search forwards.
using TFindTextEvent =
    std::function<void(QObject* Sender, const QString& FindText, bool MatchCase, bool Down)>;

/// A small modeless find dialog for the text a panel shows: the caller opens it with a caption and a
/// callback (Execute), and each "Find Next" hands the search text, the case option and the direction
/// to that callback, which does the searching. Without a callback it cannot be shown. Separate from
/// the browser's own find dialog of the HTML views, which the panels' find commands use.
class TDlgFindInDisplayedText : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgFindInDisplayedText(QWidget* parent = nullptr);

    /// Caption := `FindCaption`, callback := `OnFindText`; with a callback the search edit takes the
    /// focus with its text selected and the dialog shows, without one the dialog closes.
    void Execute(TFindTextEvent OnFindText, const QString& FindCaption);

    /// Hands the search to the callback, when one is attached; the dialog stays open.
    void ActionFindNextExecute();

    bool HasFindTextEvent() const { return bool(FFindTextEvent); }

    QLabel* Label1() const { return FLabel1; }
    QLineEdit* EditFindText() const { return FEditFindText; }
    QPushButton* ButtonFindNext() const { return FButtonFindNext; }
    QPushButton* ButtonCancel() const { return FButtonCancel; }
    QPushButton* ButtonHelp() const { return FButtonHelp; }
    QCheckBox* CheckBoxMatchCase() const { return FCheckBoxMatchCase; }
    QRadioButton* RadioButtonUp() const { return FRadioUp; }
    QRadioButton* RadioButtonDown() const { return FRadioDown; }
    QLabel* Label2() const { return FLabel2; }
    QLabel* RzURLLabel1() const { return FRzURLLabel1; }

    /// The help topic of "Help".
    static constexpr int kHelpContext = 1240;

protected:
    void showEvent(QShowEvent* event) override;
    /// Every way of closing ends here (FormClose): the callback is detached and the position kept.
    void done(int result) override;

private:
    QLabel* FLabel1 = nullptr;
    QLineEdit* FEditFindText = nullptr;
    QPushButton* FButtonFindNext = nullptr;
    QPushButton* FButtonCancel = nullptr;
    QPushButton* FButtonHelp = nullptr;
    QCheckBox* FCheckBoxMatchCase = nullptr;
    QRadioButton* FRadioUp = nullptr;
    QRadioButton* FRadioDown = nullptr;
    QLabel* FLabel2 = nullptr;
    QLabel* FRzURLLabel1 = nullptr;
    TFindTextEvent FFindTextEvent;
    TFormState FFormState;
    bool FStateRestored = false;
};

#pragma once

#include "modules/resource/BuildProgress.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QLabel;
class QProgressBar;

/// The small "Build Progress" window of long module work on the user-interface thread. The work
/// shows it, updates it between steps and hides it; the window starts nothing and has no cancel
/// button. While it is shown every other top-level window of the program is disabled, and each
/// update call processes pending messages so that the program keeps repainting.
class TFormImportProgress : public QDialog, public TBuildProgress
{
    Q_OBJECT

public:
    /// `owner` (may be null) is the window the form centres on when shown. The form is a top-level
    /// window of its own, not a child of `owner`, so that disabling `owner` leaves it enabled; the
    /// creator owns and frees it.
    explicit TFormImportProgress(QWidget* owner = nullptr);
    ~TFormImportProgress() override;

    void ShowProgress() override { show(); }
    void HideProgress() override { hide(); }
    void SetMeterBounds(int Min, int Max) override;
    void UpdateMeterPos(int Pos) override;
    void MeterPosInc() override;
    void UpdateMeterPosAndProgCaption(int Pos, const QString& ProgText) override;
    void UpdatePass(const QString& s) override;
    void UpdateProg(const QString& s) override;

    QLabel* LabelPass = nullptr;
    QLabel* LabelProg = nullptr;
    QProgressBar* PBar = nullptr;
    QLabel* Label2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Disables every other enabled top-level window of the program, remembering them.
    void FormShow();
    /// Enables the remembered windows again.
    void FormHide();

    QPointer<QWidget> FOwner;
    /// The windows disabled while the form is shown; they may be destroyed meanwhile.
    QList<QPointer<QWidget>> WindowList;
};

#pragma once

#include <QString>

/// Progress of long module work on the user-interface thread (building and rebuilding modules,
/// importing): a pass caption, an item caption and a meter. The program's implementation is the
/// build progress window, which processes pending messages in its update calls so that the
/// program repaints while the work goes on; code that builds headless passes no progress at all.
class TBuildProgress
{
public:
    virtual ~TBuildProgress() = default;

    /// Shows the window; the rest of the program's windows take no input until `HideProgress`.
    virtual void ShowProgress() = 0;
    virtual void HideProgress() = 0;
    /// Step 1, minimum `Min`, maximum `Max` (`Min` + 1 when `Max` is not above `Min`), position `Min`.
    virtual void SetMeterBounds(int Min, int Max) = 0;
    /// Moves the meter to `Pos`; does nothing (not even message processing) when it is there already.
    virtual void UpdateMeterPos(int Pos) = 0;
    /// Advances the meter by one step.
    virtual void MeterPosInc() = 0;
    virtual void UpdateMeterPosAndProgCaption(int Pos, const QString& ProgText) = 0;
    /// Sets the caption of the current pass.
    virtual void UpdatePass(const QString& s) = 0;
    /// Sets the caption of the current item.
    virtual void UpdateProg(const QString& s) = 0;
};

/// The program's one build progress window, set by the main window when it creates its forms and
/// null until then (and in every headless run). Not owned here.
extern TBuildProgress* FormImportProgress;

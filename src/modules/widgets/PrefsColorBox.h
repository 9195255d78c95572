#pragma once

// The colour box of the preferences and the tool dialogs that keep a colour setting.

#include "modules/settings/QVProperties.h"

#include <QToolButton>

/// A colour choice: a button showing the colour, whose menu offers "Default" (a colour given by the
/// owner) and "Custom..." (the colour dialog with the 16 shared custom colours). The colour keeps the
/// stored form, so a system colour stays one until the user picks another.
class TPrefsColorBox : public QToolButton
{
    Q_OBJECT

public:
    explicit TPrefsColorBox(QWidget* parent = nullptr);

    TColor Color() const { return FColor; }
    /// Sets the colour (a user's choice through the menu also lands here) and emits Changed.
    void SetColor(TColor color);
    TColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor color) { FDefaultColor = color; }

Q_SIGNALS:
    void Changed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void UpdateSwatch();
    void ChooseCustom();

    TColor FColor = clWindow;
    TColor FDefaultColor = clWindow;
};

#pragma once

#include "panels/models/UserEntryCommands.h"

class QWidget;

/// The entry commands' questions as the program asks them: the standard input box, a Yes/No
/// confirmation, an error box with OK, and during a save the main window's status text "Please
/// wait..." with the hourglass.
class TUserEntryPromptBoxes : public TUserEntryPrompts
{
public:
    /// `Parent` (not owned) is the boxes' parent window.
    explicit TUserEntryPromptBoxes(QWidget* Parent) : FParent(Parent) {}

    bool InputQuery(const QString& Caption, const QString& Prompt, QString& Value) override;
    bool Confirm(const QString& Caption, const QString& Text) override;
    void ShowError(const QString& Text) override;
    void BeginSave() override;
    void EndSave() override;

private:
    QWidget* FParent;
};

#pragma once

// Questions of the user-entry commands answered from a script, for the tests of the commands and of
// the panels' menus.

#include "fixtures/FileSizeLimit.h"
#include "panels/models/UserEntryCommands.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>

/// Answers the commands' questions from a script and records every question, message and save.
class TScriptedPrompts : public TUserEntryPrompts
{
public:
    bool InputQuery(const QString& Caption, const QString& Prompt, QString& Value) override
    {
        Log << QStringLiteral("Ask %1|%2|%3").arg(Caption, Prompt, Value);
        if (Answers.empty())
            return false;
        const std::optional<QString> answer = Answers.front();
        Answers.pop_front();
        if (!answer)
            return false;
        Value = *answer;
        return true;
    }
    bool Confirm(const QString& Caption, const QString& Text) override
    {
        Log << QStringLiteral("Confirm %1|%2").arg(Caption, Text);
        return Yes;
    }
    void ShowError(const QString& Text) override { Log << QStringLiteral("Error ") + Text; }
    void BeginSave() override
    {
        Log << QStringLiteral("BeginSave");
        // A disk that takes no more: the new module file cannot be written.
        if (DiskFull)
            FLimit = std::make_unique<TFileSizeLimit>(64);
    }
    void EndSave() override
    {
        FLimit.reset();
        Log << QStringLiteral("EndSave");
    }

    std::deque<std::optional<QString>> Answers; ///< nullopt: Cancel
    bool Yes = false;
    bool DiskFull = false;
    QStringList Log;

private:
    std::unique_ptr<TFileSizeLimit> FLimit;
};

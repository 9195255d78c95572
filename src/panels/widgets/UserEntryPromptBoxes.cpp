/*
 * Puts the entry commands' questions and errors into modal boxes over FParent, and brackets a save
 * with a status text and a wait cursor.
 */
#include "panels/widgets/UserEntryPromptBoxes.h"

#include "render/html/DialogServices.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>

bool TUserEntryPromptBoxes::InputQuery(const QString& Caption, const QString& Prompt, QString& Value)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(FParent, Caption, Prompt, QLineEdit::Normal, Value, &ok);
    // On Cancel the caller's Value stays as it was; an accepted empty text does replace it.
    if (ok)
        Value = answer;
    return ok;
}

bool TUserEntryPromptBoxes::Confirm(const QString& Caption, const QString& Text)
{
    return QMessageBox::question(FParent, Caption, Text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void TUserEntryPromptBoxes::ShowError(const QString& Text)
{
    QMessageBox::critical(FParent, QApplication::applicationDisplayName(), Text, QMessageBox::Ok);
}

void TUserEntryPromptBoxes::BeginSave()
{
    if (MainDialogs)
        MainDialogs->SetStatusText(QStringLiteral("Please wait..."), false);
    // Qt stacks override cursors, so each BeginSave needs exactly one EndSave, also when the save
    // fails, or the wait cursor stays.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void TUserEntryPromptBoxes::EndSave()
{
    QGuiApplication::restoreOverrideCursor();
    if (MainDialogs)
        MainDialogs->SetStatusText(QString(), false);
}

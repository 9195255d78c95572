#pragma once

#include <QString>

class TQVBibleModule;
class TQVDictionaryModule;

/// A module a panel shows, as the main window's look-ups take it: a Bible, or a book or commentary.
struct TPanelModule
{
    TQVBibleModule* Bible = nullptr;
    TQVDictionaryModule* Resource = nullptr;
};

/// The main window's actions that panels put into their menus (the panels show them as they are:
/// caption, enabled state and handler stay the main window's).
enum class TMainAction
{
    maConfigureBibleMarginLinks, ///< ActionConfigureBibleMarginLinks
    maConfigureVerseWidgets,     ///< ActionConfigureVerseWidgets
    maTabsConfigure,             ///< ActionTabsConfigure, "Select Which Tabs to Show..."
    maChooseBible,               ///< ActionChooseBible
    maChooseCommentary,          ///< ActionChooseCommentary, "Select Commentary..."
    maChooseBook,                ///< ActionChooseBook, "Select Book..."
};

/// What the main window's shared save dialog is asked: the title, the file types in the form
/// "description|patterns|description|patterns" (patterns joined by ";"), the type chosen at first
/// (1-based), the extension added to a name typed without one, and whether replacing a file asks.
struct TSaveDialogRequest
{
    QString Title;
    QString Filter;
    int FilterIndex = 1;
    QString DefaultExt;
    bool OverwritePrompt = true;
    /// The name the dialog offers (without a folder); empty offers none.
    QString FileName;
};

/// The answer of the save dialog: the file chosen and the type chosen (1-based), or not accepted.
struct TSaveDialogAnswer
{
    bool Accepted = false;
    QString FileName;
    int FilterIndex = 0;
};

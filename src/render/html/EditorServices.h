#pragma once

#include <QString>

class TQVDictionaryModule;

/// What the panels need of the entry editor window: whether it shows, whether an entry is open in it,
/// and whether it is the active window (the panels' shortcuts must not act while the user types in
/// it). The editor implements it and sets `EditorForm` when the main window creates it on first use;
/// tests install a fake. Calls come from the user-interface thread.
class TEditorServices
{
public:
    virtual ~TEditorServices() = default;

    /// The editor window shows (Visible).
    virtual bool Visible() const = 0;
    /// An entry is open for editing (Editing).
    virtual bool Editing() const = 0;
    /// The editor window is the active window.
    virtual bool IsActiveForm() const = 0;

    /// Opens the editor on entry `Entry` of the user commentary (0-based verse) or user book `Module`
    /// (StartEditor); nothing without a module. While an entry is open already, the user is told to
    /// finish it first and the editor comes forward.
    virtual void StartEditor(TQVDictionaryModule* Module, int Entry) = 0;
    /// Inserts ready link text at the editor's cursor (InsertResourceLink): as selected text in code
    /// mode, as HTML in design mode.
    virtual void InsertResourceLink(const QString& Link) = 0;
    /// Asked before the main window closes: a visible editor comes forward and runs its own close
    /// query (saving, or not, what the user typed); false keeps the main window open.
    virtual bool CloseQuery() = 0;
};

/// The entry editor; null until the main window creates it (InitUserEditor), and in tests without a
/// fake.
inline TEditorServices* EditorForm = nullptr;

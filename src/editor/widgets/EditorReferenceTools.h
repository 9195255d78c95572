#pragma once

#include <QObject>

#include <memory>

class TEditorForm;
class TFormVerseParseExclusionsSet;
class TVerseLinkRegex;

/// The entry editor's verse-reference tools: the recognizer that links the references of a saved
/// entry (made again when the recognition settings change), "Configure verse reference
/// recognition..." and inserting the text of the reference at the cursor (Ctrl+T). Owned by the
/// editor window; user-interface thread only.
class TEditorReferenceTools : public QObject
{
    Q_OBJECT

public:
    explicit TEditorReferenceTools(TEditorForm& Form);
    ~TEditorReferenceTools() override;

    /// The recognizer of the saved text; none without the KJV.
    TVerseLinkRegex* Recognizer() const { return FVerseLinkRegex.get(); }
    /// Makes the recognizer again from the settings (exclusion list, Roman numerals).
    void CreateVerseLinkRegex();
    /// Runs the recognition settings dialog; true when it stored new settings.
    bool EditExclusions();
    /// Replaces the reference before the design page's caret by its verses' text; a beep when there
    /// is none.
    void InsertVerseText();

private:
    TEditorForm& FForm;
    std::unique_ptr<TVerseLinkRegex> FVerseLinkRegex;
    TFormVerseParseExclusionsSet* FExclusionsDialog = nullptr;
};

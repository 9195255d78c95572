#pragma once

// "Configure verse reference recognition...": how the editor window uses it. The program makes one
// dialog at start-up (owned by the application). The editor's action centres it over the editor,
// calls ExecuteAndStore, and on true rebuilds its recognizer (CreateEditorVerseLinkRegex on the
// main window's KJV, editor/html/InsertVerseText.h), marks the visible editing control modified and
// updates its controls.

#include "platform/StringList.h"

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

/// The exclusion list that the memo's `Lines` give: every line trimmed, blank lines dropped, sorted,
/// each word once whatever its case (the first spelling kept), split on commas only when stored.
TStringList ExclusionListFromLines(const QString& Lines);

/// The "Verse Reference Recognition" dialog: the words never taken for book names, one a line, and
/// whether Roman numerals are read as chapters.
class TFormVerseParseExclusionsSet : public QDialog
{
    Q_OBJECT

public:
    explicit TFormVerseParseExclusionsSet(QWidget* parent = nullptr);

    /// The memo takes no more characters than this.
    static constexpr int kMaxMemoLength = 2000;

    /// Sets the controls from "EditorRomanNumeralParse" and "EditorVerseParseExclusionList", runs the
    /// dialog modally and, on OK, stores both settings from the controls. True on OK; anything else
    /// changes nothing.
    bool ExecuteAndStore();
    /// The controls from the two settings.
    void SetControls();
    /// Both settings from the controls.
    void StoreControls() const;
    /// "Use Default": the memo holds the default words.
    void UseDefaultClick();

    QPlainTextEdit* MemoList() const { return FMemoList; }
    QCheckBox* CheckBoxRoman() const { return FCheckBoxRoman; }
    QPushButton* UseDefaultButton() const { return FUseDefaultButton; }
    QPushButton* OKButton() const { return FOKButton; }
    QPushButton* CancelButton() const { return FCancelButton; }

private:
    /// Cuts the memo back to kMaxMemoLength characters.
    void LimitMemo();

    QPlainTextEdit* FMemoList = nullptr;
    QCheckBox* FCheckBoxRoman = nullptr;
    QPushButton* FUseDefaultButton = nullptr;
    QPushButton* FOKButton = nullptr;
    QPushButton* FCancelButton = nullptr;
};

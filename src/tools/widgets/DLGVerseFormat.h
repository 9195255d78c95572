#pragma once

#include "modules/settings/QVProperties.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class TFrameResourceView;

/// The "Verse Export Formatting" dialog: the style (A..J) and the options of the verse export format,
/// with a preview of John 1:1-13 of the KJV in that format, redrawn at every change (plain text in a
/// monospace box, HTML in a view without text selection).
///
/// The dialog edits its own copy `F`, taken from `Properties.ExportFormatProperties` whenever it is
/// shown; it never writes the settings itself: its caller copies F() into the settings when it ends
/// with OK (ExecuteAndStore does both). The main window makes one at start-up and keeps it.
class TDLGVerseFormat : public QDialog
{
    Q_OBJECT

public:
    explicit TDLGVerseFormat(QWidget* parent = nullptr);

    /// The working copy of the format.
    const TPropertiesFormatting& F() const { return FF; }
    /// Runs the dialog modally; on OK copies F() into `Properties.ExportFormatProperties`. Returns
    /// true on OK.
    bool ExecuteAndStore();
    /// Redraws the preview from F(): plain text in the memo when F asks for plain text only, else
    /// HTML in the view (the other one hidden). Nothing is drawn without a KJV holding John 1.
    void UpdatePreview();

    /// Opens the help topic of a help context; the "&Help" button is hidden while it is not set.
    std::function<void(int HelpContext)> OnHelp;
    /// The help context of this dialog.
    static constexpr int kHelpContext = 1360;

    QButtonGroup* RGStyle() const { return FRGStyle; }
    QCheckBox* CheckBoxVersionTag() const { return FCheckVersionTag; }
    QCheckBox* CheckBoxBoldTags() const { return FCheckBoldTags; }
    QCheckBox* CheckBoxPlainText() const { return FCheckPlainText; }
    QCheckBox* CheckBoxItalics() const { return FCheckItalics; }
    QCheckBox* CheckBoxBrackets() const { return FCheckBrackets; }
    QCheckBox* CheckBoxParaMarks() const { return FCheckParaMarks; }
    QPlainTextEdit* MemoPreview() const { return FMemoPreview; }
    TFrameResourceView* HTMLPreview() const { return FHTMLPreview; }
    QPushButton* OKButton() const { return FOKButton; }
    QPushButton* CancelButton() const { return FCancelButton; }
    QPushButton* HelpButton() const { return FHelpButton; }

    /// The verses of the preview: John 1:1-13 in the KJV's numbering.
    static constexpr int kPreviewFirstVerse = 26046;
    static constexpr int kPreviewLastVerse = 26058;

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Sets the controls from F() (with DontUpdate set).
    void SetControls();
    /// A check box was clicked: its field of F() takes the box's state and the preview is redrawn.
    void CheckBoxClick(QCheckBox* box, bool TPropertiesFormatting::*field);

    TPropertiesFormatting FF;
    /// Control clicks are ignored while set (the controls are being set from F()).
    bool DontUpdate = false;

    QButtonGroup* FRGStyle = nullptr;
    QCheckBox* FCheckVersionTag = nullptr;
    QCheckBox* FCheckBoldTags = nullptr;
    QCheckBox* FCheckPlainText = nullptr;
    QCheckBox* FCheckItalics = nullptr;
    QCheckBox* FCheckBrackets = nullptr;
    QCheckBox* FCheckParaMarks = nullptr;
    QCheckBox* FCheckFootnotes = nullptr; ///< hidden and disabled: footnotes are never offered
    QGroupBox* FGroupExample = nullptr;
    QPlainTextEdit* FMemoPreview = nullptr;
    TFrameResourceView* FHTMLPreview = nullptr;
    QPushButton* FOKButton = nullptr;
    QPushButton* FCancelButton = nullptr;
    QPushButton* FHelpButton = nullptr;
};

#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;
struct TQVProperties;

/// "Scan Text for Verse References Settings": the verse scanner's range policy and what a click on
/// a reference does.
class TFormParseVersesFromTextSettings : public QDialog
{
    Q_OBJECT

public:
    explicit TFormParseVersesFromTextSettings(QWidget* parent = nullptr);

    /// Fills the controls from the settings; a click action the radio group does not offer reads as 0.
    void LoadFrom(const TQVProperties& Props);
    /// Stores the controls' values in the settings.
    void StoreTo(TQVProperties& Props) const;

    QCheckBox* CheckBoxChapterOutRange = nullptr;
    QCheckBox* CheckBoxVerseOutRange = nullptr;
    QRadioButton* RadioButtonSetBible = nullptr;
    QRadioButton* RadioButtonLoadVerseList = nullptr;
    QButtonGroup* RadioGroupClickAction = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonHelp = nullptr;
};

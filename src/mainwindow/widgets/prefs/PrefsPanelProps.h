#pragma once

// The fonts and colours of each panel kind (TDlgPrefs_PanelProps), a sub-dialog of the preferences.

#include "modules/settings/QVProperties.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QPushButton;
class TPrefsColorBox;

/// "Set Individual Panel Fonts and Colors": a group per panel kind (Bible, books, commentaries, verse
/// lists) with font, text colour, size, background and "Use Defaults", and the tree views' font and size.
/// Apply hands the values to the preferences dialog's ApplyPanelPropChanges.
class TDlgPrefs_PanelProps : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgPrefs_PanelProps(QWidget* parent);

    enum TPanelKind
    {
        pkBible,
        pkBook,
        pkCommentary,
        pkVerseList,
    };
    static constexpr int kPanelKinds = 4;

    /// Fills the groups from the panel records and the tree-view record.
    void UpdatePanelPropChoices();
    /// The groups into `Props`: each record's UseDefaultFont from its box; font, size and colours from
    /// the default font when it is set, else from its controls (a size list without a selection keeps
    /// the record's size); the Bible and verse-list note column takes the background.
    void ApplyTo(TQVProperties& Props) const;
    /// The font, colours and size of each panel are enabled while its "Use Defaults" box is clear.
    void UpdateEnabledSelections();

    struct TPanelControls
    {
        QFontComboBox* Font = nullptr;
        TPrefsColorBox* TextColor = nullptr;
        QComboBox* Size = nullptr;
        TPrefsColorBox* Background = nullptr;
        QCheckBox* UseDefaults = nullptr;
    };
    std::array<TPanelControls, kPanelKinds> Panels;
    QFontComboBox* FCTreeviews = nullptr;
    QComboBox* TxtSizeTreeviews = nullptr;
    QPushButton* ButtonApply = nullptr;
};

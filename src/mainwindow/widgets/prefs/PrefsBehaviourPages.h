#pragma once

// The behaviour pages of the preferences dialog: "Misc. Options", "Layout Options", "Sync Options" and
// "Peekwell Options". Most of their settings are only stored; the main window reads them when the user
// acts.

#include <QList>
#include <QPair>
#include <QString>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QWidget;
class TMain;
class TShownValues;

/// The four pages, filled and applied by the preferences dialog (`TDlgPrefs`), whose record of shown
/// values they share. User-interface thread only; `Owner` and `Shown` outlive the pages.
class TPrefsBehaviourPages
{
public:
    TPrefsBehaviourPages(TMain& Owner, TShownValues& Shown);

    /// Makes the pages (children of `Parent` until the dialog places them): caption and page.
    QList<QPair<QString, QWidget*>> CreatePages(QWidget* Parent);

    /// Fills the controls from the settings and the module lists; the Peekwell lists first.
    void UpdateChoices();
    void UpdatePeekwellCBs();
    /// Stores the changed controls; returns true when the panel text must render anew (line spacing).
    /// Switches auto-hide, the touch-size splitters and the hot key at once.
    bool ApplyChanges();
    /// Records what the controls show after filling or applying.
    void RememberShown();
    /// Enables the two look-up book lists from the four action lists.
    void UpdatePeekwellLookupListEnabled();

    // --- "Misc. Options"
    QButtonGroup* BSrgSearchBible = nullptr;
    QCheckBox* CheckBoxClearMRUs = nullptr;
    QCheckBox* CheckBoxUseCopyHotKey = nullptr;
    /// Why the hot key is unavailable or off although its box is ticked; hidden when it works.
    QLabel* LabelHotKeyProblem = nullptr;
    QCheckBox* CheckBoxForcePlainTextCopy = nullptr;
    QCheckBox* CheckBoxUpdateCheck = nullptr;
    QSpinBox* RzSpinEditCheckUpdateInterval = nullptr;
    QComboBox* ComboBoxPopUpBibleModule = nullptr;
    QCheckBox* CheckBoxAlwaysContextPreview = nullptr;
    QCheckBox* CheckBoxMOTouchLinespacing = nullptr;
    QCheckBox* CheckBoxMOTouchScaleUp = nullptr;
    QCheckBox* CheckBoxMOTempBigSplitters = nullptr;

    // --- "Layout Options"
    QCheckBox* LOAllowAutohide = nullptr;
    QCheckBox* LOReuseVerseLists = nullptr;
    QCheckBox* LOReuseResultPanels = nullptr;
    QCheckBox* CheckBoxDockClonedPanels = nullptr;
    QCheckBox* CheckBoxMainFormInCustomLayouts = nullptr;

    // --- "Sync Options"
    QCheckBox* SOGTVCmt = nullptr;
    QRadioButton* SOGTVCmtActionActive = nullptr;
    QRadioButton* SOGTVCmtActionFavorite = nullptr;
    QComboBox* SOGTVCmtyFavoiteModule = nullptr;
    QCheckBox* SOGTVOpenVerseGuide = nullptr;
    /// Buttons with the codes 0 ... 4 of "DblClickBibleWordAction".
    QButtonGroup* SODblClickWordAction = nullptr;
    QComboBox* SOCBDblClickWordLookupBook = nullptr;
    QCheckBox* SOCBDblClickBibleTagGTV = nullptr;
    QCheckBox* SOCBDblClickBibleTagTGuide = nullptr;
    QCheckBox* SOCBDblClickResourceTopicGuide = nullptr;

    // --- "Peekwell Options"
    QComboBox* CBscCtrlVerseLink = nullptr;
    QComboBox* CBscBTCTRL = nullptr;
    QComboBox* CBscBTCTRLALT = nullptr;
    QComboBox* CBscBTbook = nullptr;
    QLabel* SClabelBTLookup = nullptr;
    QComboBox* CBscRTCTRL = nullptr;
    QComboBox* CBscRTCTRLALT = nullptr;
    QComboBox* CBscRTbook = nullptr;
    QLabel* SClabelRTLookup = nullptr;
    QCheckBox* CheckBoxPeekwellForceBibleModule = nullptr;
    QComboBox* CBscForceBibleModule = nullptr;

    /// Set while the dialog fills: the auto-hide and scale-up boxes then show no message.
    bool Filling = false;

private:
    QWidget* CreateMiscPage();
    QWidget* CreateLayoutPage();
    QWidget* CreateSyncPage();
    QWidget* CreatePeekwellPage();
    void LOAllowAutohideClick(bool Checked);
    void CheckBoxMOTouchScaleUpClick(bool Checked);
    /// The hot key's box enabled where the desktop has one; its problem below it.
    void UpdateHotKeyProblem();

    TMain& FOwner;
    TShownValues& FShown;
};

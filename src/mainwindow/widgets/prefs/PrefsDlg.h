#pragma once

// The program's preferences dialog (TDlgPrefs): ten pages over the settings in memory and the flags of
// the open modules; OK and Apply copy what the user changed back and refresh the panels that show it.

#include "mainwindow/widgets/prefs/PrefsControls.h"

#include <QDialog>

#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TDlgPrefs_PanelProps;
class TMain;
class TModuleTabStrip;
class TPrefsBehaviourPages;

/// The pages, in order.
enum class TPrefsPage
{
    FontsAndColors,
    LibraryTabsAppearance,
    VisibleLibraryTabs,
    BibleMarginLinks,
    VerseWidgets,
    TextDisplayOptions,
    MiscOptions,
    LayoutOptions,
    SyncOptions,
    PeekwellOptions,
};
inline constexpr int kPrefsPageCount = 10;

/// "Orrindel Preferences". Made once by the main window and kept; each showing fills every control from
/// the settings and the module lists anew. Applying stores only the values of controls the user changed
/// since the filling, so that opening the dialog, and Cancel, never change a setting. User-interface
/// thread only; `Owner` outlives the dialog.
class TDlgPrefs : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgPrefs(TMain& Owner);
    ~TDlgPrefs() override;

    /// Shows the dialog modally on `Page` (the page last shown for none); returns the modal result.
    int Execute(int Page = -1);
    int ActivePage() const;
    void SetActivePage(int Page);

    /// Fills every control from the settings (nothing while the panel sub-dialog is open).
    void UpdateChoices();
    /// Writes the changed controls back and refreshes what shows them.
    void ApplyChanges();
    /// The panel sub-dialog's values into the panel records, and the panels refreshed.
    void ApplyPanelPropChanges();

    /// The refresh marks of the last ApplyChanges.
    struct TRefreshMarks
    {
        bool BibleDisplays = false;  ///< D
        bool ResourcePanels = false; ///< R
        bool BibleTabs = false;
        bool BookTabs = false;
        bool CommentaryTabs = false;
    };
    const TRefreshMarks& LastMarks() const { return FMarks; }

    bool IgnoreUpdateChoices = false;

    // --- page "Fonts and Colors"
    QFontComboBox* FCDefaultTextFont = nullptr;
    QComboBox* FCDefaultTextSize = nullptr;
    TPrefsColorBox* FCDefaultTextColor = nullptr;
    TPrefsColorBox* FCDefaultTextBackground = nullptr;
    TPrefsColorBox* FCFootnotesColor = nullptr;
    TPrefsColorBox* FCBookRefLinkColor = nullptr;
    TPrefsColorBox* FCCommentaryLinkColor = nullptr;
    TPrefsColorBox* FCStrongsLinkColor = nullptr;
    TPrefsColorBox* FCDefaultSearchHighlightColor = nullptr;
    TPrefsColorBox* FCDefaultLinkColor = nullptr;
    QLabel* RzURLLabelIndividualPanels = nullptr;
    QComboBox* ComboBoxMarginFontPct = nullptr;
    QCheckBox* FCCBHighlightBiblePanelActiveVerse = nullptr;
    TPrefsColorBox* FCActiveVerseBackgroundColor = nullptr;
    TPrefsColorBox* FCVerseWidgetColor = nullptr;
    QFontComboBox* FCPopupFont = nullptr;
    QComboBox* FCPopupTextSize = nullptr;
    TPrefsColorBox* FCPopupTextColor = nullptr;
    TPrefsColorBox* FCPopupBackground = nullptr;

    // --- page "Library Tabs Appearance"
    QFontComboBox* DLrzTabsFont = nullptr;
    QComboBox* DLrzTabsFontSize = nullptr;
    TPrefsColorBox* CErzTabFontColor = nullptr;
    TPrefsColorBox* DLrzActiveTabColor = nullptr;
    TPrefsColorBox* DLrzInactiveTabsColor = nullptr;
    TPrefsColorBox* DLrzCorrespondingTabsColor = nullptr;
    QButtonGroup* RadioGroupTabShape = nullptr;
    QButtonGroup* RadioGroupTabAlign = nullptr;
    QCheckBox* CheckBoxUserModuleIcon = nullptr;
    TModuleTabStrip* RzTabControlSample = nullptr;

    // --- page "Visible Library Tabs"
    QTreeWidget* RzCheckListTabs = nullptr;
    QButtonGroup* RadioGroupStartupTabs = nullptr;

    // --- page "Bible Margin Links"
    QTreeWidget* RzCheckList1 = nullptr;
    QPushButton* ButtonLinksUser = nullptr;
    QCheckBox* CheckBoxBoldUserLinks = nullptr;

    // --- page "Verse Widgets"
    QCheckBox* CheckBoxWidgetSync = nullptr;
    QCheckBox* CheckBoxWidgetPlay = nullptr;
    QCheckBox* CheckBoxWidgetTopic = nullptr;
    QCheckBox* CheckBoxWidgetCopy = nullptr;
    QCheckBox* CheckBoxWidgetRelated = nullptr;
    QButtonGroup* RadioGroupWidgetSize = nullptr;
    std::array<QCheckBox*, kFavoriteModuleWidgetCount> CheckBoxCmtyWidget{};
    std::array<QComboBox*, kFavoriteModuleWidgetCount> CBCmtyWidget{};
    std::array<QComboBox*, kFavoriteModuleWidgetCount> CBCmtyWidgetModule{};

    // --- page "Text Display Options"
    QButtonGroup* RGVerseLinking = nullptr;
    QButtonGroup* RGStartup = nullptr;
    QCheckBox* CheckBoxPrevChap = nullptr;
    QCheckBox* CheckBoxNextChap = nullptr;
    QCheckBox* CheckBoxWOC = nullptr;
    TPrefsColorBox* RzColorEditWOC = nullptr;
    QCheckBox* CheckBoxWOCBold = nullptr;
    QCheckBox* CheckBoxStrongsWords = nullptr;
    QButtonGroup* RadioGroupItalics = nullptr;
    QCheckBox* VLDFootnotes = nullptr;
    QCheckBox* VLDCmtLinks = nullptr;
    QCheckBox* VLDBookLinks = nullptr;
    QCheckBox* VLDUserCmtLinks = nullptr;
    QComboBox* VLDCompareVersion = nullptr;

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* ButtonApply = nullptr;
    QPushButton* HelpBtn = nullptr;

    /// The pages of Part two (behaviour).
    TPrefsBehaviourPages& BehaviourPages() const { return *FBehaviour; }
    /// The panel sub-dialog, made once.
    TDlgPrefs_PanelProps& PanelProps();

    /// Redraws the sample tabs from the page's controls.
    void UpdateTabSample();
    /// Bold "Set individual panel properties..." while a panel does not use the default font.
    void UpdateIndividualPrefsLink();
    /// "Set individual panel properties...": the sub-dialog, applied on its OK.
    void RzURLLabelIndividualPanelsClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QWidget* CreateFontsAndColorsPage();
    QWidget* CreateTabsAppearancePage();
    QWidget* CreateVisibleTabsPage();
    QWidget* CreateMarginLinksPage();
    QWidget* CreateVerseWidgetsPage();
    QWidget* CreateTextDisplayPage();
    void AddPage(const QString& Caption, QWidget* Page);

    void FillModuleChecks();
    void FillVerseWidgets();
    void ApplyModuleChecks();
    void SetMarginChecks(int Mode);
    void FormClose();
    void HelpBtnClick();
    void RememberShown();

    TMain& FOwner;
    TRefreshMarks FMarks;
    TShownValues FShown;
    QListWidget* FPageList = nullptr;
    QStackedWidget* FPages = nullptr;
    std::unique_ptr<TPrefsBehaviourPages> FBehaviour;
    TDlgPrefs_PanelProps* FPanelProps = nullptr;
    /// The shared custom colours as loaded when the dialog showed: written back only when they changed.
    TStringList FLoadedCustomColors;
};

#pragma once

#include "modules/search/QVBibleSearch.h"
#include "tools/search/BibleSearchRequest.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class TGridPopupMenu;
class TMRUComboBox;
class TQVBibleModule;
class TSettingsStore;
class TVerseLinkRegex;

/// What the Bible search dialog opens of other windows: the word list of a Bible and the editor of
/// the pre-defined search ranges.
class TSearchBibleDialogServices
{
public:
    virtual ~TSearchBibleDialogServices() = default;

    /// Runs the word-list dialog for `Bible` modally; the word chosen, empty when none was.
    virtual QString PickWord(TQVBibleModule* Bible, QWidget* Over) = 0;
    /// Runs the pre-defined ranges editor modally over `Over` with `Lines`; true on OK, `Lines` then
    /// holding the edited lines.
    virtual bool EditRanges(QStringList& Lines, QWidget* Over) = 0;
};

/// The "Search Bible Text" dialog: builds one Bible search request from its normal, proximity,
/// character-string and regular-expression pages, its Bible chooser and its search range. It runs no
/// search: the main window shows it modally, takes GetSearchDataStruct after "Do Search" (OK), and
/// shows it again, unchanged, when the request is refused or finds nothing. One object lives for the
/// life of the main window; its pages, texts, options and range survive from one showing to the next.
/// Reads the loaded Bibles and the settings through `Main` and `Properties`; its five history boxes
/// keep their histories in section "MRUs" of the main window's settings store (RzRegIniFilePrefs),
/// bound as soon as `Main` offers one.
class TFormSearchBible2Dlg : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSearchBible2Dlg(QWidget* parent = nullptr);
    ~TFormSearchBible2Dlg() override;

    /// The request the active page describes (ranges, Bible, texts and options).
    TQVBibleSearchDataStruct GetSearchDataStruct() const;
    /// The Bible selected in the version box; null when none is.
    TQVBibleModule* Bible() const;

    /// A Bible that the next showing selects; cleared at the end of every showing.
    TQVBibleModule* ForceModule = nullptr;
    /// The current search range (absolute verses); 1..31102 at first.
    TVerseRangeList VerseRangeList;
    /// The reference recognizer of typed and pre-defined ranges; made on the first showing.
    std::unique_ptr<TVerseLinkRegex> Parser;

    /// The word list and ranges editor, set by the window that owns the dialog; until then their
    /// buttons do nothing.
    void SetServices(std::shared_ptr<TSearchBibleDialogServices> Services);
    /// Opens the help topic of a help context; the "Help" button does nothing while it is not set.
    std::function<void(int HelpContext)> OnHelp;
    static constexpr int kHelpContext = 1250;

    // The controls callers and tests drive.
    QTabWidget* PageControl() const;
    QWidget* TabSheetNormal() const;
    QWidget* TabSheetProximity() const;
    QWidget* TabSheetCharacterString() const;
    QWidget* TabSheetRegEx() const;
    /// The version box ("Search in:").
    QComboBox* ComboBoxBible() const;
    /// The normal page's history box.
    TMRUComboBox* RzMRUComboBoxSearchString() const;

    /// The page shown, as the kind of search it builds.
    TBibleSearchPage ActivePage() const;
    /// The history box of a page (the primary box on the proximity page).
    TMRUComboBox* SearchBox(TBibleSearchPage Page) const;
    TMRUComboBox* RzMRUComboBoxProximityPrimary() const;
    TMRUComboBox* RzMRUComboBoxProximitySecondary() const;
    TMRUComboBox* RzMRUComboBoxCharacterString() const;
    TMRUComboBox* RzMRUComboBoxRegEx() const;
    /// The check box of `Option` on `Page`; null when the page offers no such box.
    QCheckBox* OptionBox(TBibleSearchPage Page, TQVBibleSearchOption Option) const;
    /// "Search Method"; the button ids are TBibleSearchMethod values.
    QButtonGroup* RadioGroupMethod() const;
    /// "Chapter Boundaries"; the button ids are TQVBibleSearchProximityType values.
    QButtonGroup* RadioGroupChapterBoundaries() const;
    /// The proximity page's distance ("Within" N "verses") and its two labels.
    QSpinBox* SpinEditProximity() const;
    QLabel* LabelWithin() const;
    QLabel* LabelVerses() const;
    /// The readable form of VerseRangeList in the selected Bible.
    QLabel* LabelRange() const;
    /// The mark "•" beside the regular expression, shown while it does not compile; its tool tip
    /// holds the engine's message.
    QLabel* LabelRegExError() const;
    QPushButton* ButtonOldTestament() const;
    QPushButton* ButtonNewTestament() const;
    QPushButton* ButtonAll() const;
    QPushButton* ButtonBook() const;
    QPushButton* ButtonCustom() const;
    QPushButton* ButtonWordList() const;
    QPushButton* ButtonOK() const;
    QPushButton* ButtonCancel() const;
    QPushButton* ButtonHelp() const;

    /// The "&Book" menu: one item per book of the selected Bible, rebuilt each time it opens.
    TGridPopupMenu* PopupMenuBooks() const;
    /// The "&Custom" menu: the typed range, the pre-defined ranges and their editor; its pre-defined
    /// items are rebuilt each time it opens.
    QMenu* PopupMenuCustom() const;
    /// "Manually enter search range..." (Alt+M).
    QAction* ActionManualRange() const;
    /// "Edit pre-defined ranges...".
    QAction* ActionEditRanges() const;
    /// Rebuilds the book menu from the selected Bible's long book names.
    void PopupMenuBooksPopup();
    /// Rebuilds the pre-defined items of the custom menu from the settings.
    void PopupMenuCustomPopup();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Texts written with "\r" for a line break, as plain text.
    static QString Lines(const char* text);

    void CreateControls();
    QWidget* CreateNormalPage();
    QWidget* CreateProximityPage();
    QWidget* CreateCharacterStringPage();
    QWidget* CreateRegExPage();
    QWidget* CreateRangeGroup();
    /// A check box of `Page` that stands for `Option`.
    QCheckBox* AddOptionBox(TBibleSearchPage Page, TQVBibleSearchOption Option, const QString& Caption);
    /// Binds the five history boxes to the main window's settings store once it has one.
    void AttachHistories();

    /// The Bible the showing selects (steps of the Bible choice); null when there is none.
    TQVBibleModule* ChooseBible() const;
    /// Fills the version box from the main window's Bibles and selects `Select`.
    void FillVersionBox(TQVBibleModule* Select);
    /// The KJV Bible of the main window; null while none is loaded.
    static TQVBibleModule* KJV();
    /// Enables the footnote, consonant and words-of-Christ boxes by the selected Bible's markup.
    void EnableOptionsByBible();
    void UpdateProximityControls();
    void UpdateRangeLabel();
    /// Makes `Ranges` the search range and shows it.
    void SetRange(const TVerseRangeList& Ranges);
    /// The single range First..Last.
    void SetRange(int First, int Last);
    /// The KJV's verse count (the standard count while no KJV is loaded).
    static int KJVVerseCount();
    /// The ranges `Parser` finds in a text; none without a parser.
    TVerseRangeList ParseRanges(const QString& Text) const;
    /// A pre-defined item was chosen: its line is read again and its ranges become the range.
    void PredefinedRangeClick(const QString& Line);
    void ManualRangeClick();
    void EditRangesClick();
    void WordListClick();
    /// Shows or hides the error mark for the regular expression box's text.
    void CheckRegEx();

    std::shared_ptr<TSearchBibleDialogServices> FServices;
    /// The store the histories are bound to; null until the main window offers one.
    TSettingsStore* FHistoryStore = nullptr;

    QTabWidget* FPageControl = nullptr;
    QWidget* FTabSheetNormal = nullptr;
    QWidget* FTabSheetProximity = nullptr;
    QWidget* FTabSheetCharacterString = nullptr;
    QWidget* FTabSheetRegEx = nullptr;
    QComboBox* FComboBoxBible = nullptr;
    TMRUComboBox* FSearchString = nullptr;
    TMRUComboBox* FProximityPrimary = nullptr;
    TMRUComboBox* FProximitySecondary = nullptr;
    TMRUComboBox* FCharacterString = nullptr;
    TMRUComboBox* FRegEx = nullptr;
    /// The option boxes of each page (indexed by TBibleSearchPage), with the option each stands for.
    std::vector<std::pair<TQVBibleSearchOption, QCheckBox*>> FOptionBoxes[4];
    QButtonGroup* FRadioGroupMethod = nullptr;
    QButtonGroup* FRadioGroupChapterBoundaries = nullptr;
    QSpinBox* FSpinEditProximity = nullptr;
    QLabel* FLabelWithin = nullptr;
    QLabel* FLabelVerses = nullptr;
    QLabel* FLabelRange = nullptr;
    QLabel* FLabelRegExError = nullptr;
    QPushButton* FButtonOldTestament = nullptr;
    QPushButton* FButtonNewTestament = nullptr;
    QPushButton* FButtonAll = nullptr;
    QPushButton* FButtonBook = nullptr;
    QPushButton* FButtonCustom = nullptr;
    QPushButton* FButtonWordList = nullptr;
    QPushButton* FButtonOK = nullptr;
    QPushButton* FButtonCancel = nullptr;
    QPushButton* FButtonHelp = nullptr;
    TGridPopupMenu* FPopupMenuBooks = nullptr;
    QMenu* FPopupMenuCustom = nullptr;
    QAction* FActionManualRange = nullptr;
    QAction* FActionEditRanges = nullptr;
};

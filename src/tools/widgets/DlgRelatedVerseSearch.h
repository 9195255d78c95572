#pragma once

#include "modules/common/QVModuleCommonTypes.h"
#include "modules/search/QVBibleSearch.h"
#include "tools/search/RelatedVerses.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TQVBibleModule;

/// "Find Related Verses": lists the distinct words of a passage (or of a result list) with the number
/// of verses of the whole Bible holding each, lets the user tick words, keeps a live status of what
/// the ticked words would find, and hands the verses found to `OnShowResults`. Kept for the life of
/// its owner; its options live in `Properties` ("Related Verse Search").
class TDlgRelatedVerseSearch : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgRelatedVerseSearch(QWidget* parent = nullptr);
    ~TDlgRelatedVerseSearch() override;

    /// Sets the Bible and the passage (absolute verses) and lists the passage's words; a result list
    /// (`FromSearchResults`) hides the passage edit. May take a while for a long passage.
    void SetData(TQVBibleModule* Bible, const TVerseRangeList& VRL, bool FromSearchResults);
    /// Shows the dialog modally: OK after "Do Search", else Cancel.
    int Execute();

    /// Shows the verses found with their description and request (the words are highlighted).
    std::function<void(const TVerseList& Verses, const QString& Desc, const TQVBibleSearchDataStruct& Data)>
        OnShowResults;

    /// Most ranges a drop on the passage edit takes.
    static constexpr int kMaxDroppedRanges = 20;
    /// Longest text the passage edit takes (typed, pasted or dropped).
    static constexpr int kMaxPassageText = 1000;

    TQVBibleModule* Bible() const { return FBible; }
    const TVerseRangeList& Passage() const { return FWordListVerses; }
    /// The passage's words in the list's order.
    QStringList ListedWords() const;
    /// Ticks (or unticks) the listed word `Word`; false when it is not listed.
    bool SetWordTicked(const QString& Word, bool Ticked);
    /// The verses the current request found (what "Do Search" shows).
    const TVerseList& SearchResults() const { return FRun.Results; }

    QLabel* LabelVP = nullptr;
    QLineEdit* EditPassage = nullptr;
    QComboBox* ComboBoxBible = nullptr;
    QTreeWidget* WordList = nullptr;
    QCheckBox* CheckBoxSortFreq = nullptr;
    QRadioButton* RadioButtonAny = nullptr;
    QRadioButton* RadioButtonAll = nullptr;
    QCheckBox* CheckBoxStemming = nullptr;
    QCheckBox* CheckBoxFilter = nullptr;
    QLabel* LabelStatus = nullptr;
    QPushButton* ButtonSearch = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonHelp = nullptr;
    QAction* ActionClearSelections = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void done(int Result) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void LoadWords(const TVerseRangeList& Ranges);
    void RefillList();
    void UpdateStatus();
    QStringList TickedWords() const;
    TRelatedVersesOptions Options() const;
    QString PassageText() const;
    void PassageEntered();
    void PassageDropped(const QString& Text);
    void BibleChosen(int Index);
    void DoSearch();

    TQVBibleModule* FBible = nullptr;
    TVerseRangeList FWordListVerses;
    bool FFromSearchResults = false;
    std::vector<TRelatedWord> FWordList;
    TRelatedVersesRun FRun;
    bool FIgnoreUserChanges = false;
    QString FLabelVPOriginalCaption;
};

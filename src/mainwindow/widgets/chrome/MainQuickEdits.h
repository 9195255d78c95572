#pragma once

// The go-to-verse and quick Bible search edits of the main window's toolbar bands: what Enter does in
// each, what text dropped on their bands and on the search buttons does, and the select-all of the
// first click.

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QWidget;
class TDlgSuggestSearch;
class TMain;

/// The search buttons from left to right, as a drop on them picks one.
enum TSearchButton
{
    sbBibleSearch,
    sbLibrarySearch,
    sbTopicGuide,
    sbEnglishStrongs,
    sbScanText,
};

/// The edits' work for `TMain`, which keeps the edits as its fields `EditQuickJump` and
/// `EditQuickBibleSearch`. User-interface thread only.
class TMainQuickEdits : public QObject
{
public:
    /// `Owner` outlives this object.
    explicit TMainQuickEdits(TMain& Owner);
    ~TMainQuickEdits() override;

    /// Makes the two edits (stored in the owner) with their labels, each in a widget of its own that a
    /// toolbar band takes.
    void CreateEdits();
    QWidget* GoToVerseContent() const { return FGoToVerseContent; }
    QWidget* QuickSearchContent() const { return FQuickSearchContent; }
    QLabel* RzLabelGoToVerse = nullptr;

    /// Enter in the go-to-verse edit; false (the key is left to the edit) for an empty text.
    bool EditQuickJumpKeyPress();
    /// Enter in the quick search edit; false for an empty text.
    bool EditQuickBibleSearchKeyPress();
    /// Text dropped on the go-to-verse band, the quick search band, the search buttons (`Button` the
    /// one under the drop point).
    void DMTextTargetGoToVerseDrop(const QString& Text);
    void DMTextTargetQuickSearchDrop(const QString& Text);
    void DMTextTargetSearchButtonsDrop(const QString& Text, TSearchButton Button);

    /// The suggestion dialog, made on first use and kept.
    TDlgSuggestSearch& DlgSuggestSearch();
    /// The last text the quick search handled.
    QString FLastQuickBibleSearch;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ShowMessage(const QString& Text) const;

    TMain& FOwner;
    QWidget* FGoToVerseContent = nullptr;
    QWidget* FQuickSearchContent = nullptr;
    /// The edit a mouse click is giving the focus to; its click selects the whole text.
    QPointer<QLineEdit> FEditActivating;
    std::unique_ptr<TDlgSuggestSearch> FDlgSuggestSearch;
};

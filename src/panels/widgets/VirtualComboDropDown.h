#pragma once

#include "panels/models/EntrySuggestions.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;
class QStyleOptionViewItem;
class TQVvListBox;

/// The drop-down window of the entry picker: a borderless window on top of the others, placed by the
/// picker, that never takes the focus (the picker's edit keeps it), holding one TQVvListBox. It draws
/// the list's rows itself, with every occurrence of BoldText in bold. While it shows, the list holds
/// the mouse: a press outside cancels it; so does moving, resizing, hiding or leaving the window it
/// hangs from, which would otherwise leave it floating alone.
///
/// Created by the picker on its first drop-down, owned by it, then only shown and hidden.
class TFormQVvlbDropDown : public QWidget
{
    Q_OBJECT

public:
    explicit TFormQVvlbDropDown(QWidget* owner);
    ~TFormQVvlbDropDown() override;

    TQVvListBox* vListBox() const { return FvListBox; }

    /// The highlighted row while the window shows; otherwise the row last chosen (-1 after a cancel).
    int ActiveSelection() const;
    /// Highlights `value` (-1: none), scrolls it to the top and remembers it as the last choice.
    void SetActiveSelection(int value);

    /// The text drawn bold inside the rows; empty: rows drawn plain.
    const QString& BoldText() const { return FBoldText; }
    void SetBoldText(const QString& value);

    /// Makes the window as high as its rows need, at most `MaxHeight` pixels for the rows (at least
    /// one row), and always whole rows.
    void AdjustHeight(int MaxHeight);
    /// Keyboard moves of the highlighted row (TDropDownMove).
    void SelectUp();
    void SelectDown();
    void SelectPageUp();
    void SelectPageDown();
    /// Rows the list shows at its height.
    int PageRows() const;
    /// Forgets the last choice, hides the window and reports OnDropDownCancelled.
    void CancelList();

    /// The list was cancelled (a press outside it).
    std::function<void()> OnDropDownCancelled;
    /// A row was chosen with the mouse.
    std::function<void(int ItemIndex)> OnItemSelected;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ItemSelect(int ItemIndex);
    void Move(TDropDownMove move);
    void DrawItem(QPainter* painter, const QStyleOptionViewItem& option, int row) const;
    void UpdateItemHeight();

    TQVvListBox* FvListBox = nullptr;
    int FLastItemSelect = -1;
    QString FBoldText;
    /// The window of the owner while this one shows (watched for moves and deactivation).
    QPointer<QWidget> FOwnerWindow;
};

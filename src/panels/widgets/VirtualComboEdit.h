#pragma once

#include "panels/models/EntrySuggestions.h"

#include <QIcon>
#include <QLineEdit>
#include <QList>
#include <QString>

#include <functional>

class TFormQVvlbDropDown;
class TStringList;

/// The drop-down button at the right of the picker: whether it shows, and its images by index in the
/// picker's Images (-1: none; a missing hot or pressed image falls back to ImageIndex; with no image
/// the style's down arrow is drawn).
struct TEditButtonImages
{
    bool Visible = true;
    int ImageIndex = -1;
    int HotImageIndex = -1;
    int PressedImageIndex = -1;
    int DisabledImageIndex = -1;
};

/// The entry picker of the commentary and book panels: an edit with a drop-down button and a virtual
/// drop-down list over a string list of up to tens of thousands of entries (a book's entry titles, a
/// commentary's verse references).
///
/// The owner sets StringList (not owned; it must outlive its use here or be replaced first), which
/// clears the choice, and ItemIndex, which shows an entry without reporting it; the user's choice
/// arrives through OnItemSelect with the entry's index in the list. While the user types, the picker
/// offers suggestions (the owner's, through OnGetCustomSuggestList, or with AllowSuggestions its own:
/// entries starting with the text, then entries containing it) or opens the complete list at the first
/// entry starting with the text. Arrow and page keys move in the open list, Enter chooses, Escape (and
/// leaving the picker) restores the chosen entry's text. The drop-down never takes the focus from the
/// edit and shows at most kMaxDropDownItems rows; typing and Enter still search the whole list.
///
/// Text the picker sets itself (SetEditText, SetItemIndex, a choice) starts no suggestions; owners set
/// the text through SetEditText, not setText.
class TQVVirtualComboEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TQVVirtualComboEdit(QWidget* parent = nullptr);
    ~TQVVirtualComboEdit() override;

    /// The entries; null for none. Setting it clears the choice (ItemIndex -1), empties the text and
    /// closes the drop-down.
    const TStringList* StringList() const { return FStringList; }
    void SetStringList(const TStringList* value);
    /// The chosen entry's index in StringList, -1 for none. Setting it closes the drop-down and shows
    /// the entry's text (empty for -1 or an index the list does not hold); OnItemSelect is not raised.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);
    QString EditText() const { return text(); }
    /// Shows `value` with all of it selected, without starting suggestions.
    void SetEditText(const QString& value);
    /// The drop-down exists and shows.
    bool Dropped() const;
    /// Set while the picker is being entered: the next click selects all of the text.
    bool Activating() const { return FActivating; }
    void SetActivating(bool value) { FActivating = value; }

    /// Drop-down width and greatest height in pixels (defaults 300 and 200).
    int ListBoxWidth() const { return FListBoxWidth; }
    void SetListBoxWidth(int value) { FListBoxWidth = value; }
    int ListBoxHeight() const { return FListBoxHeight; }
    void SetListBoxHeight(int value) { FListBoxHeight = value; }
    /// Enter on text that names no entry hands it to OnInvalidItemSelected instead of refusing it.
    bool AllowUnlistedTextEntry() const { return FAllowUnlistedTextEntry; }
    void SetAllowUnlistedTextEntry(bool value) { FAllowUnlistedTextEntry = value; }
    /// The built-in suggestions (used when there is no owner's list).
    bool AllowSuggestions() const { return FAllowSuggestions; }
    void SetAllowSuggestions(bool value) { FAllowSuggestions = value; }
    /// The typed text is drawn bold inside the listed entries.
    bool BoldSuggestionMatches() const { return FBoldSuggestionMatches; }
    void SetBoldSuggestionMatches(bool value) { FBoldSuggestionMatches = value; }

    /// What the drop-down shows (or showed last).
    TQVvceDropDownListKind CurrentListKind() const { return FCurrentListKind; }
    /// The suggestions last built: indexes into StringList in display order.
    const TSuggestList& SuggestList() const { return FSuggestList; }
    /// The drop-down window; null until the first drop-down.
    TFormQVvlbDropDown* DropDownForm() const { return FDropDownForm; }
    /// The entry text of drop-down row `row` for what the drop-down shows; empty out of range.
    QString GetListItemText(int row) const;

    /// Opens the drop-down under the edit (or refreshes it when open) with row `SuggestItemIndex`
    /// highlighted (-1: none); takes the focus first. Failures leave the picker usable.
    void DropDownList(int SuggestItemIndex);
    /// Closes the drop-down and restores the text: the chosen entry's, else OnGetNoEntrySelectEditText's
    /// (empty without a handler); all text selected.
    void HandleKillFocus();

    /// The images of the drop-down button (an image list as ThemeImageList gives it) and their use.
    const QList<QIcon>& Images() const { return FImages; }
    void SetImages(const QList<QIcon>& value);
    const TEditButtonImages& RightButton() const { return FRightButton; }
    void SetRightButton(const TEditButtonImages& value);
    /// Uses images 0 to 3 of `AImageList` for the button's normal, hot, pressed and disabled states.
    void AssignSystemDropButtonImages(const QList<QIcon>& AImageList);
    /// Four images of `Width` by `Height` pixels: the style's drop-down button in the states normal,
    /// hot, pressed and disabled, each with a one-pixel line of the palette's light colour along its
    /// left edge.
    static QList<QIcon> CreateSystemDropButtonImages(int Width, int Height);

    /// An entry was chosen (by Enter, the list or the mouse), with its index in StringList.
    std::function<void(int ItemIndex)> OnItemSelect;
    /// Enter on text that names no entry (see AllowUnlistedTextEntry), with the typed text.
    std::function<void(const QString& Text)> OnInvalidItemSelected;
    /// The text to show when no entry is chosen; `DisplayText` is empty on entry.
    std::function<void(QString& DisplayText)> OnGetNoEntrySelectEditText;
    /// The wheel turned away from or towards the user while the list is closed.
    std::function<void()> OnMouseWheelUp;
    std::function<void()> OnMouseWheelDown;
    /// The owner's suggestions for the trimmed typed `Text`: fill `SuggestList` (emptied on entry) with
    /// indexes into `CurrentStringList` and set `DoSuggest` (false on entry) to offer them.
    std::function<void(const TStringList* CurrentStringList, TSuggestList& SuggestList, const QString& Text,
                       bool& DoSuggest)>
        OnGetCustomSuggestList;
    /// Plain text dragged onto the picker and dropped (a copy; the source keeps it). Without a handler
    /// the picker accepts no drops.
    std::function<void(const QString& Text)> OnTextDropped;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class TDropButton;

    /// Every change of the text not made by the picker itself.
    void Change();
    bool BuildSuggestList();
    void FillDropDownList();
    void DropDownItemSelected(int Index);
    /// Enter with the list closed: the entry named by the text, else a refusal.
    void ChooseTypedText();
    void HideDropDown();
    /// Sets the text with FChangingText set meanwhile.
    void SetTextQuietly(const QString& value);
    void PlaceDropDown();
    void LayoutButton();
    void RightButtonClick();
    bool ValidItemIndex() const;

    bool FActivating = false;
    int FListBoxWidth = 300;
    int FListBoxHeight = 200;
    bool FChangingText = false;
    int FItemIndex = -1;
    TFormQVvlbDropDown* FDropDownForm = nullptr; ///< owned through the widget tree
    TQVvceDropDownListKind FCurrentListKind = TQVvceDropDownListKind::ddlkComplete;
    const TStringList* FStringList = nullptr;
    TSuggestList FSuggestList;
    bool FAllowUnlistedTextEntry = false;
    bool FAllowSuggestions = false;
    bool FBoldSuggestionMatches = false;
    /// Wheel turn not yet stepped, in eighths of a degree (a notch is 120).
    int FWheelRemainder = 0;
    QList<QIcon> FImages;
    TEditButtonImages FRightButton;
    TDropButton* FButton = nullptr;
};

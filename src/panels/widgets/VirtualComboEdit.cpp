/*
 * Implements a line edit that picks one entry of a string list, with a drop-down that shows either
 * the complete list or suggestions for the typed text. Typing goes through Change, which chooses
 * the list kind and opens or updates the drop-down; Enter or a click ends in DropDownItemSelected
 * or ChooseTypedText, which set FItemIndex and report it. FItemIndex is the accepted choice, and
 * the text returns to it when the edit is left or Escape is pressed. FCurrentListKind decides how
 * rows map to entries, so it must be set before the list is filled. FChangingText marks text set
 * by code, which must not open the list.
 */
#include "panels/widgets/VirtualComboEdit.h"

#include "panels/widgets/VirtualComboDropDown.h"
#include "panels/widgets/VirtualComboListBox.h"
#include "platform/StringList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>

namespace {

/// Width of the drop-down button when it has no images, in pixels.
constexpr int kPlainButtonWidth = 20;
/// Wheel turn of one notch, in eighths of a degree.
constexpr int kWheelNotch = 120;

/// Draws the style's drop-down button (a tool-button panel when hot or pressed, and the down arrow)
/// into `rect`.
void DrawDropButton(QPainter* painter, const QWidget* widget, const QRect& rect, const QPalette& palette,
                    bool enabled, bool hot, bool pressed)
{
    // Without a widget, as when button pictures are made in advance, the application's style
    // draws.
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOption option;
    option.rect = rect;
    option.palette = palette;
    option.state = QStyle::State_AutoRaise;
    if (enabled)
        option.state |= QStyle::State_Enabled;
    if (hot && enabled)
        option.state |= QStyle::State_MouseOver | QStyle::State_Raised;
    if (pressed && enabled)
        option.state |= QStyle::State_Sunken | QStyle::State_On;
    if ((hot || pressed) && enabled)
        style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, painter, widget);
    // The arrow is at most 10 pixels wide and high: a 20 by 24 button gets a 10 by 10 square at
    // its centre, a button 8 wide gets 8 by 8.
    const int side = std::min({rect.width(), rect.height(), 10});
    option.rect = QRect(0, 0, side, side);
    option.rect.moveCenter(rect.center());
    // The arrow is drawn without the pressed and raised states, which belong to the panel behind
    // it.
    option.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_Raised);
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, painter, widget);
}

} // namespace

/// The drop-down button inside the edit's right end: draws the image of its state (or the style's
/// arrow) and never takes the focus.
class TQVVirtualComboEdit::TDropButton : public QAbstractButton
{
public:
    explicit TDropButton(TQVVirtualComboEdit* owner) : QAbstractButton(owner), FOwner(owner)
    {
        // The edit must keep the focus when the button is clicked, since losing it would discard
        // the typed text through HandleKillFocus. The arrow cursor replaces the edit's text
        // cursor, which a child would inherit, and the hover attribute repaints the button as the
        // mouse enters and leaves.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        setAttribute(Qt::WA_Hover);
    }

    /// The image for the current state; null when the picker has none for it.
    QIcon StateImage() const
    {
        // Disabled wins over pressed, and pressed over hot. A state without an image of its own (a
        // negative index) falls through to the next one and at last to ImageIndex; an index
        // outside the list gives a null icon, and the style's arrow is drawn instead.
        const TEditButtonImages& b = FOwner->RightButton();
        int index = b.ImageIndex;
        if (!isEnabled())
            index = b.DisabledImageIndex >= 0 ? b.DisabledImageIndex : b.ImageIndex;
        else if (isDown() && b.PressedImageIndex >= 0)
            index = b.PressedImageIndex;
        else if (underMouse() && b.HotImageIndex >= 0)
            index = b.HotImageIndex;
        const QList<QIcon>& images = FOwner->Images();
        return index >= 0 && index < images.size() ? images.at(index) : QIcon();
    }

    QSize sizeHint() const override
    {
        const QIcon image = StateImage();
        // An icon that reports no sizes yields an invalid size here, so the width falls back to
        // 16.
        const int width =
            image.isNull() ? kPlainButtonWidth : std::max(16, image.availableSizes().value(0).width());
        return {width, 16};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QIcon image = StateImage();
        if (image.isNull()) {
            DrawDropButton(&painter, this, rect(), palette(), isEnabled(), underMouse(), isDown());
            return;
        }
        const QSize size = image.actualSize(rect().size());
        QRect target(QPoint(), size);
        target.moveCenter(rect().center());
        image.paint(&painter, target, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }

private:
    TQVVirtualComboEdit* FOwner;
};

TQVVirtualComboEdit::TQVVirtualComboEdit(QWidget* parent) : QLineEdit(parent), FButton(new TDropButton(this))
{
    // textChanged also fires for setText, not only for typing; Change tells the two apart by
    // FChangingText.
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
    connect(FButton, &QAbstractButton::clicked, this, [this] { RightButtonClick(); });
    LayoutButton();
}

TQVVirtualComboEdit::~TQVVirtualComboEdit() = default;

bool TQVVirtualComboEdit::Dropped() const
{
    return FDropDownForm && FDropDownForm->isVisible();
}

bool TQVVirtualComboEdit::ValidItemIndex() const
{
    return FStringList && FItemIndex >= 0 && FItemIndex < FStringList->Count();
}

void TQVVirtualComboEdit::SetTextQuietly(const QString& value)
{
    // The old value is restored rather than false, because this also runs inside
    // DropDownItemSelected, which needs the flag to stay set until it is done.
    const bool wasChanging = FChangingText;
    FChangingText = true;
    setText(value);
    FChangingText = wasChanging;
}

void TQVVirtualComboEdit::HideDropDown()
{
    if (FDropDownForm)
        FDropDownForm->hide();
}

void TQVVirtualComboEdit::SetStringList(const TStringList* value)
{
    // The open list and the suggestions index the old entries: both go with it.
    HideDropDown();
    FSuggestList.clear();
    if (FDropDownForm)
        FDropDownForm->vListBox()->SetCount(0);
    FItemIndex = -1;
    // Only the pointer is kept, so the list must outlive its use here or be replaced through this
    // method first.
    FStringList = value;
    SetTextQuietly(QString());
}

void TQVVirtualComboEdit::SetItemIndex(int value)
{
    HideDropDown();
    // An index out of range is stored as it is and shows empty text; ValidItemIndex guards the
    // later uses. OnItemSelect is not called, as that reports the user's choices only.
    FItemIndex = value;
    SetTextQuietly(value >= 0 && FStringList && value < FStringList->Count() ? FStringList->Strings(value)
                                                                             : QString());
}

void TQVVirtualComboEdit::SetEditText(const QString& value)
{
    SetTextQuietly(value);
    selectAll();
}

// Drops whatever was typed but not accepted: the edit shows the chosen entry again or, without
// one, the text OnGetNoEntrySelectEditText supplies, which is empty by default. FItemIndex does
// not change.
void TQVVirtualComboEdit::HandleKillFocus()
{
    HideDropDown();
    QString shown;
    if (ValidItemIndex())
        shown = FStringList->Strings(FItemIndex);
    else if (OnGetNoEntrySelectEditText)
        OnGetNoEntrySelectEditText(shown);
    SetTextQuietly(shown);
    selectAll();
}

QString TQVVirtualComboEdit::GetListItemText(int row) const
{
    // A row of the suggestions is a position in FSuggestList, not an entry index, so it is
    // translated first; a row without an entry gives empty text.
    const int entry = DropDownEntryIndex(FCurrentListKind, FStringList, FSuggestList, row);
    return entry >= 0 ? FStringList->Strings(entry) : QString();
}

// Fills FSuggestList for the trimmed text and tells whether there is something to show. The custom
// handler goes first; the built-in search runs only if the handler is missing, declines or leaves
// the list empty, and only while FAllowSuggestions is set.
bool TQVVirtualComboEdit::BuildSuggestList()
{
    const QString trimmed = text().trimmed();
    if (trimmed.isEmpty() || !FStringList || FStringList->IsEmpty())
        return false;
    FSuggestList.clear();
    bool result = false;
    if (OnGetCustomSuggestList) {
        bool doSuggest = false;
        OnGetCustomSuggestList(FStringList, FSuggestList, trimmed, doSuggest);
        result = doSuggest && !FSuggestList.empty();
    }
    if (!result && FAllowSuggestions)
        result = BuildBuiltInSuggestions(*FStringList, trimmed, FSuggestList);
    return result;
}

// Suggestions come first, opened with their first row highlighted. Failing that, the complete list
// opens at the first entry that matches the typed prefix. With neither, a closed list stays
// closed, while an open one shows the complete list with no row highlighted.
void TQVVirtualComboEdit::Change()
{
    if (FChangingText)
        return;
    const QString trimmed = text().trimmed();
    if (!trimmed.isEmpty() && BuildSuggestList()) {
        FCurrentListKind = TQVvceDropDownListKind::ddlkSuggestions;
        DropDownList(0);
    } else if (const int found = FindFirstPrefixMatch(FStringList, text()); found >= 0) {
        // When the complete list is already open its rows are still right, so only the highlight
        // moves, without refilling or placing the window again.
        if (Dropped() && FCurrentListKind == TQVvceDropDownListKind::ddlkComplete) {
            FDropDownForm->SetActiveSelection(found);
        } else {
            FCurrentListKind = TQVvceDropDownListKind::ddlkComplete;
            DropDownList(found);
        }
    } else if (Dropped()) {
        if (FCurrentListKind == TQVvceDropDownListKind::ddlkComplete) {
            FDropDownForm->SetActiveSelection(-1);
        } else {
            FCurrentListKind = TQVvceDropDownListKind::ddlkComplete;
            DropDownList(-1);
        }
    }
    // This must come last: FillDropDownList clears the bold text whenever it fills the complete
    // list.
    if (Dropped())
        FDropDownForm->SetBoldText(FBoldSuggestionMatches ? trimmed : QString());
}

void TQVVirtualComboEdit::FillDropDownList()
{
    TQVvListBox* list = FDropDownForm->vListBox();
    if (FCurrentListKind == TQVvceDropDownListKind::ddlkComplete)
        FDropDownForm->SetBoldText(QString());
    list->SetCount(DropDownItemCount(FCurrentListKind, FStringList, FSuggestList));
}

void TQVVirtualComboEdit::DropDownList(int SuggestItemIndex)
{
    try {
        // The focus has to be in the edit before the list shows, as the drop-down takes no keys
        // itself and leaving the edit closes it.
        if (!hasFocus())
            setFocus(Qt::OtherFocusReason);
        if (!FDropDownForm) {
            // Created on first use and kept as a child of the edit. Rows fetch their text through
            // GetListItemText when needed, so the list box is given only a row count.
            FDropDownForm = new TFormQVvlbDropDown(this);
            FDropDownForm->vListBox()->OnData = [this](int row) { return GetListItemText(row); };
            FDropDownForm->vListBox()->SetCount(0);
            FDropDownForm->OnItemSelected = [this](int index) { DropDownItemSelected(index); };
        }
        if (Dropped()) {
            // The order matters: the row count sets the height, the height decides whether the
            // window fits below the edit, and the highlight needs the new rows in place.
            FillDropDownList();
            FDropDownForm->AdjustHeight(FListBoxHeight);
            PlaceDropDown();
            FDropDownForm->vListBox()->SetItemIndex(SuggestItemIndex);
        } else {
            FDropDownForm->hide();
            // The font goes first, since its change event sets the row height that AdjustHeight
            // divides by.
            FDropDownForm->setFont(font());
            FDropDownForm->resize(FListBoxWidth, FListBoxHeight);
            FillDropDownList();
            FDropDownForm->AdjustHeight(FListBoxHeight);
            PlaceDropDown();
            FDropDownForm->show();
            FDropDownForm->vListBox()->SetItemIndex(SuggestItemIndex);
        }
    } catch (...) {
        // Opening the list is a convenience: whatever failed, the edit stays usable.
    }
}

void TQVVirtualComboEdit::PlaceDropDown()
{
    // Under the edit; above it when the screen has no room below and more above.
    QPoint at = mapToGlobal(QPoint(0, height()));
    const QScreen* where = screen();
    if (where) {
        const QRect available = where->availableGeometry();
        const int h = FDropDownForm->height();
        // On a screen area from 0 to 1040, an edit from y 976 to 1000 with a list 200 high would
        // end at 1200, so the list goes to 976 - 200 = 776. If it fits neither way it stays below.
        // QRect's bottom and right are the last pixels inside, hence the + 1 in the tests.
        const int above = mapToGlobal(QPoint(0, 0)).y() - h;
        if (at.y() + h > available.bottom() + 1 && above >= available.top())
            at.setY(above);
        // Keeps the list within the right edge, then within the left; the left edge wins if the
        // list is wider than the screen.
        at.setX(std::max(available.left(), std::min(at.x(), available.right() + 1 - FDropDownForm->width())));
    }
    FDropDownForm->move(at);
}

// Takes a row of the list shown, from the mouse or from Enter; -1 means no row was highlighted. A
// row with an entry becomes the choice. Without one, the previous choice is restored with a beep
// or, where unlisted text is allowed, the typed text goes to OnInvalidItemSelected.
void TQVVirtualComboEdit::DropDownItemSelected(int Index)
{
    HideDropDown();
    const bool wasChanging = FChangingText;
    // Stays set while OnItemSelect runs, so a handler that changes the text does not reopen the
    // list.
    FChangingText = true;
    int entry = -1;
    if (FCurrentListKind == TQVvceDropDownListKind::ddlkSuggestions) {
        // The row must be translated before the kind is reset in the next step, as the kind tells
        // how to read it: row 0 of suggestions {7, 12} is entry 7, row 0 of the complete list is
        // entry 0.
        entry = DropDownEntryIndex(FCurrentListKind, FStringList, FSuggestList, Index);
        FCurrentListKind = TQVvceDropDownListKind::ddlkComplete;
    } else if (FStringList && Index >= 0 && Index < FStringList->Count()) {
        entry = Index;
    }
    if (entry >= 0) {
        FItemIndex = entry;
        setText(FStringList->Strings(entry));
        if (OnItemSelect)
            OnItemSelect(entry);
    } else if (!FAllowUnlistedTextEntry) {
        SetItemIndex(FItemIndex);
        QApplication::beep();
    } else if (OnInvalidItemSelected) {
        OnInvalidItemSelected(text());
    }
    FChangingText = wasChanging;
    selectAll();
}

// Enter with the list closed. Text that matches an entry selects it and is replaced by the entry's
// own spelling. Otherwise the previous choice returns if unlisted text is not allowed and there is
// such a choice; in the remaining cases the text goes to OnInvalidItemSelected, or a beep sounds
// if that is not set.
void TQVVirtualComboEdit::ChooseTypedText()
{
    const int found = FindFirstSameText(FStringList, text());
    if (found >= 0) {
        FItemIndex = found;
        SetEditText(FStringList->Strings(found));
        if (OnItemSelect)
            OnItemSelect(found);
    } else if (!FAllowUnlistedTextEntry && ValidItemIndex()) {
        SetEditText(FStringList->Strings(FItemIndex));
        QApplication::beep();
    } else if (OnInvalidItemSelected) {
        OnInvalidItemSelected(text());
    } else {
        QApplication::beep();
    }
}

void TQVVirtualComboEdit::RightButtonClick()
{
    // The button and the arrow keys always offer the complete list, even after suggestions were
    // shown, with the current choice highlighted.
    FCurrentListKind = TQVvceDropDownListKind::ddlkComplete;
    DropDownList(FItemIndex);
}

bool TQVVirtualComboEdit::event(QEvent* event)
{
    // The keys the picker handles itself come to it before any shortcut of the panel around it.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys of the numeric pad carry an extra modifier, which is masked out so that its Enter
        // and arrows count as plain keys.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (mods == Qt::NoModifier) {
                // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press,
                // which keyPressEvent then handles, instead of triggering a shortcut.
                event->accept();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QLineEdit::event(event);
}

void TQVVirtualComboEdit::keyPressEvent(QKeyEvent* event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        // Reached only when no shortcut of the panel around took the key first (a panel's Escape
        // action does the same).
        HandleKillFocus();
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // With Shift, Ctrl or Alt these keys keep their normal line-edit meaning.
        if (!plain)
            break;
        if (Dropped()) {
            switch (event->key()) {
            case Qt::Key_Up:
                FDropDownForm->SelectUp();
                break;
            case Qt::Key_Down:
                FDropDownForm->SelectDown();
                break;
            case Qt::Key_PageUp:
                FDropDownForm->SelectPageUp();
                break;
            default:
                FDropDownForm->SelectPageDown();
                break;
            }
        } else {
            RightButtonClick();
        }
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        // ActiveSelection is read while the list is still visible, so it gives the highlighted
        // row, or -1 if there is none.
        if (Dropped())
            DropDownItemSelected(FDropDownForm->ActiveSelection());
        else
            ChooseTypedText();
        return;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void TQVVirtualComboEdit::keyReleaseEvent(QKeyEvent* event)
{
    // The presses of these keys were used up above, so their releases are not passed on to the
    // parent widgets either.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QLineEdit::keyReleaseEvent(event);
    }
}

void TQVVirtualComboEdit::focusInEvent(QFocusEvent* event)
{
    FActivating = true;
    QLineEdit::focusInEvent(event);
}

void TQVVirtualComboEdit::focusOutEvent(QFocusEvent* event)
{
    // A context menu of the edit borrows the focus without the picker being left. A window or panel
    // being hidden or closed (marked hidden already, though isVisible still answers true) takes the
    // focus from a picker no longer shown; its owner may be going away with it, so only the list closes.
    if (window()->isHidden() || !isVisibleTo(window())) {
        HideDropDown();
    } else if (event->reason() != Qt::PopupFocusReason) {
        HandleKillFocus();
        // HandleKillFocus leaves the text selected; moving the cursor to the start removes the
        // selection and shows the beginning of a long entry.
        setCursorPosition(0);
    }
    QLineEdit::focusOutEvent(event);
}

void TQVVirtualComboEdit::mousePressEvent(QMouseEvent* event)
{
    if (!hasFocus())
        FActivating = true;
    QLineEdit::mousePressEvent(event);
}

void TQVVirtualComboEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // The click that enters the edit selects the whole text. This waits for the release because
    // the base class places the cursor on the press, which would undo an earlier selection; later
    // clicks place the cursor as usual.
    if (FActivating) {
        selectAll();
        FActivating = false;
    }
}

void TQVVirtualComboEdit::wheelEvent(QWheelEvent* event)
{
    // Accepted even without a vertical turn, so the wheel does not scroll a widget around the
    // edit.
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // Fine-grained wheels and touch pads report parts of a notch: one step per whole notch.
    if ((delta > 0) != (FWheelRemainder > 0))
        FWheelRemainder = 0;
    FWheelRemainder += delta;
    // Two reports of 80 add up to 160: one step is made and 40 is kept for the next report. An
    // open list scrolls by a line per step; otherwise the owner's wheel handlers are called.
    while (std::abs(FWheelRemainder) >= kWheelNotch) {
        const bool awayFromUser = FWheelRemainder > 0;
        FWheelRemainder += awayFromUser ? -kWheelNotch : kWheelNotch;
        if (Dropped()) {
            FDropDownForm->vListBox()->ScrollLine(!awayFromUser);
        } else if (awayFromUser) {
            if (OnMouseWheelUp)
                OnMouseWheelUp();
        } else if (OnMouseWheelDown) {
            OnMouseWheelDown();
        }
    }
}

void TQVVirtualComboEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    LayoutButton();
}

void TQVVirtualComboEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        FButton->setEnabled(isEnabled());
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        LayoutButton();
}

void TQVVirtualComboEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (OnTextDropped && event->mimeData()->hasText()) {
        // The action is forced to copy because a move would let the source delete the dragged
        // text.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TQVVirtualComboEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (OnTextDropped && event->mimeData()->hasText()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TQVVirtualComboEdit::dropEvent(QDropEvent* event)
{
    if (!OnTextDropped || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The dropped text goes to the handler only; the edit does not insert it, so the handler
    // decides what it means.
    OnTextDropped(event->mimeData()->text());
}

void TQVVirtualComboEdit::SetImages(const QList<QIcon>& value)
{
    FImages = value;
    LayoutButton();
}

void TQVVirtualComboEdit::SetRightButton(const TEditButtonImages& value)
{
    FRightButton = value;
    LayoutButton();
}

void TQVVirtualComboEdit::AssignSystemDropButtonImages(const QList<QIcon>& AImageList)
{
    FImages = AImageList;
    // These indices follow the order in which CreateSystemDropButtonImages adds its pictures:
    // normal, hot, pressed, disabled.
    FRightButton.ImageIndex = 0;
    FRightButton.HotImageIndex = 1;
    FRightButton.PressedImageIndex = 2;
    FRightButton.DisabledImageIndex = 3;
    LayoutButton();
}

QList<QIcon> TQVVirtualComboEdit::CreateSystemDropButtonImages(int Width, int Height)
{
    QList<QIcon> images;
    if (Width <= 0 || Height <= 0)
        return images;
    const QPalette palette = QApplication::palette();
    struct TState
    {
        bool Enabled, Hot, Pressed;
    };
    for (const TState state : {TState{true, false, false}, TState{true, true, false},
                               TState{true, false, true}, TState{false, false, false}}) {
        QPixmap picture(Width, Height);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        // The button is drawn two pixels larger on each side than the picture, so its outer border
        // is cut off.
        DrawDropButton(&painter, nullptr, picture.rect().adjusted(-2, -2, 2, 2), palette, state.Enabled,
                       state.Hot, state.Pressed);
        painter.setPen(palette.color(QPalette::Light));
        painter.drawLine(0, 0, 0, Height - 1);
        // Painting has to end before the icon takes its copy of the pixmap.
        painter.end();
        images.append(QIcon(picture));
    }
    return images;
}

// Puts the button at the right end inside the frame and reserves its width as a text margin, so
// text never runs beneath it. In an edit 200 by 24 with a frame of 2 and a button 20 wide, the
// button starts at 178 and is 20 high. A hidden button has width 0 and gives its room back to the
// text. Must run again whenever the size, font, style or images change.
void TQVVirtualComboEdit::LayoutButton()
{
    if (!FButton)
        return;
    FButton->setVisible(FRightButton.Visible);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int width = FRightButton.Visible ? FButton->sizeHint().width() : 0;
    FButton->setGeometry(this->width() - frame - width, frame, width, std::max(height() - 2 * frame, 0));
    setTextMargins(0, 0, width, 0);
    FButton->update();
}

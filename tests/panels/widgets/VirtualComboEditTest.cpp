// The entry picker: suggestions and the complete list while typing, choosing with Enter, the keys and
// the mouse, restoring the text, the wheel, the drop-down's row cap, drops, and the default library's
// titles (those cases skip without the library). Screenshots of the open drop-down.
#include "panels/widgets/VirtualComboEdit.h"

#include "modules/resource/QVDictionaryModule.h"
#include "panels/widgets/VirtualComboDropDown.h"
#include "panels/widgets/VirtualComboListBox.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace {

using K = TQVvceDropDownListKind;

// The fixture shows a small window with the picker above a plain line edit, so that tests can move
// the focus away and press the mouse outside the picker. Input is built as Qt events and handed
// over with sendEvent, which returns after the event was handled; a test can therefore check the
// picker right after the call, without running an event loop. Choices the picker reports arrive
// through OnItemSelect and collect in FSelected.
class PickerTest : public ::testing::Test
{
protected:
    // The final focus check is fatal: googletest then skips the test body, so a window that did
    // not become active shows up here and not as a series of odd failures later.
    void SetUp() override
    {
        FWindow = std::make_unique<QWidget>();
        // The layout makes the window the parent of both widgets, so FWindow deletes them and the
        // two raw pointers never need a delete.
        auto* layout = new QVBoxLayout(FWindow.get());
        FPicker = new TQVVirtualComboEdit;
        FOther = new QLineEdit;
        layout->addWidget(FPicker);
        layout->addWidget(FOther);
        layout->addStretch();
        FWindow->resize(360, 320);
        FWindow->show();
        FWindow->activateWindow();
        // A widget has the keyboard focus only while its window is the active one. Setting it here
        // avoids waiting for the window system to answer activateWindow().
        QApplication::setActiveWindow(FWindow.get());
        // The picker is given the address of FNames. Tests that refill the list call SetStringList
        // again afterwards, so that the picker drops what it derived from the old entries.
        FPicker->SetStringList(&FNames);
        FPicker->OnItemSelect = [this](int index) { FSelected.push_back(index); };
        FPicker->setFocus();
        ASSERT_TRUE(FPicker->hasFocus());
    }

    // Qt's key codes for letters are those of the capitals, so "s" goes out as key 0x53 (Key_S)
    // while the event's text keeps the small letter that lands in the edit. Digits and the space
    // are the same in both. The events go straight to the picker, whatever has the focus.
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(FPicker, &press);
            QKeyEvent release(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(FPicker, &release);
        }
    }

    // For keys that type nothing, such as Return, Escape and the arrows: the event carries no
    // text.
    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(FPicker, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(FPicker, &release);
    }

    // Goes through the drop-down's form, so call it after the list has been opened.
    TQVvListBox* List() const { return FPicker->DropDownForm()->vListBox(); }

    /// The rows of the open drop-down as it shows them.
    QStringList Rows() const
    {
        // A closed drop-down gives no rows, so a comparison with expected rows also fails when the
        // list did not open.
        QStringList rows;
        if (!FPicker->Dropped())
            return rows;
        for (int i = 0; i < List()->Count(); ++i)
            rows << List()->ItemText(i);
        return rows;
    }

    // The row within the list shown, -1 when none is highlighted. Among suggestions this differs
    // from the entry's index in FNames.
    int Highlighted() const { return List()->ItemIndex(); }

    // The position is in the target's own coordinates; the global one is worked out from it, so
    // that both agree for code that compares the pointer with other windows.
    void Mouse(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        // Qt reports the buttons still held after the event: a press includes its own button,
        // while the release of the only button leaves none. A move is sent as plain hovering,
        // without a held button.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                             ? Qt::NoButton
                                             : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // visualRect answers in the coordinates of the list's viewport, so events at this point must
    // be sent to the viewport and not to the list itself.
    QPoint RowCenter(int row) const { return List()->visualRect(List()->model()->index(row, 0)).center(); }

    // The delta is Qt's angle delta in eighths of a degree: 120 is one notch of a usual wheel,
    // positive when turned away from the user. The event goes to the picker even while the list is
    // open, so the picker has to pass it on.
    void Wheel(int delta)
    {
        const QPointF at(5, 5);
        QWheelEvent event(at, FPicker->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(FPicker, &event);
    }

    /// Keeps a picture of the window with the drop-down where it hangs.
    void SaveScreens(const QString& name)
    {
#ifdef ORRINDEL_SCREENS_DIR
        // Without a screenshot folder set at build time the body is empty and the calls cost
        // nothing.
        const QString folder = QStringLiteral(ORRINDEL_SCREENS_DIR);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QRect window(FWindow->mapToGlobal(QPoint(0, 0)), FWindow->size());
        // The picture covers the rectangle around both windows in screen coordinates. With the
        // window 320 high and a list reaching 50 pixels below it, the image becomes 370 high; each
        // part is then drawn at its screen position less the corner of that rectangle.
        QRect all = window;
        QRect drop;
        if (FPicker->Dropped()) {
            drop = FPicker->DropDownForm()->geometry();
            all = all.united(drop);
        }
        QImage image(all.size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, and the corners that neither window covers would
        // keep them.
        image.fill(FWindow->palette().color(QPalette::Window));
        QPainter painter(&image);
        painter.drawPixmap(window.topLeft() - all.topLeft(), FWindow->grab());
        if (!drop.isNull())
            painter.drawPixmap(drop.topLeft() - all.topLeft(), FPicker->DropDownForm()->grab());
        // Painting must be finished before the image is saved.
        painter.end();
        EXPECT_TRUE(image.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
#endif
    }

    // Tests state choices as indexes into this list: Abraham 0, Samuel 1, Samson 2, Amos 3. It is
    // declared before FWindow and so destroyed after it; the picker never outlives the list it
    // points to.
    TStringList FNames = {QStringLiteral("Abraham"), QStringLiteral("Samuel"), QStringLiteral("Samson"),
                          QStringLiteral("Amos")};
    std::unique_ptr<QWidget> FWindow;
    TQVVirtualComboEdit* FPicker = nullptr;
    QLineEdit* FOther = nullptr;
    // One element for each report, so comparing with {1} checks both the entry and that it was
    // reported exactly once.
    std::vector<int> FSelected;
};

// Suggestions are found without regard to letter case. Entries starting with the typed text come
// first, then those holding it elsewhere, both groups in the order of the list.
TEST_F(PickerTest, SuggestionsFollowTheTypedLettersAndEnterTakesTheHighlightedOne)
{
    FPicker->SetAllowSuggestions(true);
    FPicker->SetBoldSuggestionMatches(true);
    Type(QStringLiteral("s"));
    EXPECT_TRUE(FPicker->Dropped());
    EXPECT_EQ(FPicker->CurrentListKind(), K::ddlkSuggestions);
    EXPECT_EQ(Rows(), (QStringList{"Samuel", "Samson", "Amos"})); // prefixes first, then "Amos"
    EXPECT_EQ(Highlighted(), 0);
    EXPECT_TRUE(FPicker->hasFocus()); // the list never takes it
    Type(QStringLiteral("a"));
    // "Amos" has an "s" but no "sa", so the longer text drops it.
    EXPECT_EQ(Rows(), (QStringList{"Samuel", "Samson"}));
    // Two backspaces empty the edit, so that "am" is typed afresh and not after "sa".
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    Type(QStringLiteral("am"));
    // "Amos" starts with "am" and moves to the front; the other three hold it inside and keep
    // their list order.
    EXPECT_EQ(Rows(), (QStringList{"Amos", "Abraham", "Samuel", "Samson"}));
    EXPECT_EQ(FPicker->DropDownForm()->BoldText(), QStringLiteral("am"));
    Key(Qt::Key_Down); // moves in the open list
    Key(Qt::Key_Down);
    EXPECT_EQ(Highlighted(), 2);

    Key(Qt::Key_Return);
    // The report is the entry's index, not the row: row 2 of the suggestions is "Samuel", entry 1
    // of FNames.
    EXPECT_EQ(FSelected, std::vector<int>{1});
    EXPECT_EQ(FPicker->ItemIndex(), 1);
    EXPECT_EQ(FPicker->EditText(), QStringLiteral("Samuel"));
    EXPECT_FALSE(FPicker->Dropped());
    EXPECT_EQ(FPicker->CurrentListKind(), K::ddlkComplete); // a suggestion choice switches back
    EXPECT_EQ(FPicker->selectedText(), QStringLiteral("Samuel"));
}

TEST_F(PickerTest, WithoutSuggestionsTypingJumpsInTheCompleteList)
{
    Type(QStringLiteral("sa"));
    ASSERT_TRUE(FPicker->Dropped());
    EXPECT_EQ(FPicker->CurrentListKind(), K::ddlkComplete);
    EXPECT_EQ(Rows(), (QStringList{"Abraham", "Samuel", "Samson", "Amos"}));
    // In the complete list rows and entries have the same numbers, and "Samuel" is the first entry
    // starting with "sa".
    EXPECT_EQ(FPicker->DropDownForm()->ActiveSelection(), 1);
    EXPECT_EQ(FPicker->DropDownForm()->BoldText(), QString()); // bold only when asked for

    Type(QStringLiteral("x")); // starts no entry: the list stays open without a highlighted row
    EXPECT_TRUE(FPicker->Dropped());
    EXPECT_EQ(Highlighted(), -1);

    Key(Qt::Key_Return); // nothing highlighted, unlisted text refused: back to the (empty) choice
    EXPECT_TRUE(FSelected.empty());
    EXPECT_FALSE(FPicker->Dropped());
    EXPECT_EQ(FPicker->EditText(), QString());
}

// The owner's handler fills a list of entry indexes and says through its last argument whether to
// use it. An empty list falls back to the built-in rule if that is allowed; when neither applies,
// the complete list is shown.
TEST_F(PickerTest, OwnersSuggestionsComeBeforeTheBuiltInRule)
{
    struct Case
    {
        const char* Name;
        TSuggestList Given;
        bool DoSuggest, AllowSuggestions;
        K WantKind;
        QStringList WantRows;
    };
    // In the first case {2, 0} must appear as "Samson", "Abraham": the owner's order is kept and
    // not sorted. In the third the handler fills in {2} but leaves the flag false, so its list
    // must be ignored.
    const Case cases[] = {
        {"owner's list", {2, 0}, true, true, K::ddlkSuggestions, {"Samson", "Abraham"}},
        {"owner offers none: built-in", {}, true, true, K::ddlkSuggestions, {"Samuel", "Samson"}},
        {"owner declines, no built-in",
         {2},
         false,
         false,
         K::ddlkComplete,
         {"Abraham", "Samuel", "Samson", "Amos"}},
    };
    for (const Case& c : cases) {
        FPicker->SetStringList(&FNames); // clears text and list
        FPicker->SetAllowSuggestions(c.AllowSuggestions);
        QString asked;
        const TStringList* askedList = nullptr;
        // The handler is asked while typing goes on, so asked ends up with the text of the latest
        // call. It must be handed an empty list and a false flag on each call, with nothing left
        // over from the letter before.
        FPicker->OnGetCustomSuggestList = [&](const TStringList* list, TSuggestList& suggest,
                                              const QString& text, bool& doSuggest) {
            EXPECT_TRUE(suggest.empty());
            EXPECT_FALSE(doSuggest);
            askedList = list;
            asked = text;
            suggest = c.Given;
            doSuggest = c.DoSuggest;
        };
        // The trailing space matters for the built-in rule too: no entry contains "sam " with the
        // space, yet the second case expects "Samuel" and "Samson".
        Type(QStringLiteral("sam "));
        EXPECT_EQ(asked, QStringLiteral("sam")) << c.Name; // trimmed
        EXPECT_EQ(askedList, &FNames) << c.Name;
        EXPECT_EQ(FPicker->CurrentListKind(), c.WantKind) << c.Name;
        EXPECT_EQ(Rows(), c.WantRows) << c.Name;
    }
}

// With the list closed, Enter goes by the text alone: a text equal to an entry apart from letter
// case chooses it. What happens to other text depends on the current choice, on whether unlisted
// text is allowed and on whether the owner has a handler for it.
TEST_F(PickerTest, EnterWithTheListClosed)
{
    struct Case
    {
        const char* Name;
        int Chosen;
        bool AllowUnlisted, InvalidHandler;
        const char* Typed;
        std::vector<int> WantSelected;
        const char* WantText;
        const char* WantInvalid;
    };
    // The second and third cases differ in the choice: with entry 0 chosen, refused text gives way
    // to "Abraham" and the owner hears nothing; with no choice there is nothing to go back to, so
    // "Zed" stays and goes to the owner. Allowing unlisted text sends it to the owner even when an
    // entry is chosen.
    const Case cases[] = {
        {"other letter case names an entry", -1, false, false, "SAMSON", {2}, "Samson", ""},
        {"unlisted, refused", 0, false, true, "Zed", {}, "Abraham", ""},
        {"unlisted, nothing chosen: to the owner", -1, false, true, "Zed", {}, "Zed", "Zed"},
        {"unlisted, allowed", 0, true, true, "Zed", {}, "Zed", "Zed"},
        {"unlisted, no handler", -1, true, false, "Zed", {}, "Zed", ""},
    };
    for (const Case& c : cases) {
        FSelected.clear();
        FPicker->SetItemIndex(c.Chosen);
        FPicker->SetAllowUnlistedTextEntry(c.AllowUnlisted);
        QString invalid;
        // Cleared first, because the last case must run without a handler and because the handler
        // of the round before refers to that round's string, which is gone.
        FPicker->OnInvalidItemSelected = nullptr;
        if (c.InvalidHandler)
            FPicker->OnInvalidItemSelected = [&](const QString& text) { invalid = text; };
        FPicker->SetEditText(QString::fromLatin1(c.Typed)); // the list stays closed
        ASSERT_FALSE(FPicker->Dropped()) << c.Name;
        Key(Qt::Key_Return);
        EXPECT_EQ(FSelected, c.WantSelected) << c.Name;
        EXPECT_EQ(FPicker->EditText(), QString::fromLatin1(c.WantText)) << c.Name;
        EXPECT_EQ(invalid, QString::fromLatin1(c.WantInvalid)) << c.Name;
        EXPECT_FALSE(FPicker->Dropped()) << c.Name;
    }
}

// Both ways of giving up bring a text back, but Escape leaves it selected for retyping, while
// leaving the picker puts the caret at the start with nothing selected.
TEST_F(PickerTest, EscapeAndLeavingRestoreTheChosenEntryOrTheOwnersText)
{
    FPicker->SetAllowSuggestions(true);
    FPicker->SetItemIndex(1);
    EXPECT_TRUE(FSelected.empty()); // set by the owner: not reported
    // Typing then replaces "Samuel"; otherwise the letters would be added to it and "abr" would
    // not be the text searched for.
    FPicker->selectAll();
    Type(QStringLiteral("abr"));
    ASSERT_TRUE(FPicker->Dropped());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(FPicker->Dropped());
    EXPECT_EQ(FPicker->EditText(), QStringLiteral("Samuel"));
    EXPECT_EQ(FPicker->selectedText(), QStringLiteral("Samuel"));
    EXPECT_TRUE(FPicker->hasFocus());

    FPicker->SetItemIndex(-1);
    // With no entry chosen there is no title to restore, so the owner is asked. It gets an empty
    // text, and what it writes there becomes the edit's text.
    FPicker->OnGetNoEntrySelectEditText = [](QString& text) {
        EXPECT_TRUE(text.isEmpty());
        text = QStringLiteral("John 3:16");
    };
    Type(QStringLiteral("sam"));
    FOther->setFocus(); // leaving the picker
    EXPECT_FALSE(FPicker->Dropped());
    EXPECT_EQ(FPicker->EditText(), QStringLiteral("John 3:16"));
    EXPECT_EQ(FPicker->cursorPosition(), 0);
    EXPECT_FALSE(FPicker->hasSelectedText());
    EXPECT_TRUE(FSelected.empty());
}

// Unlike leaving the picker with the focus, hiding its window restores nothing: the half-typed
// "sa" stays, and the owner's callback is not used.
TEST_F(PickerTest, AClosingWindowOnlyClosesTheList)
{
    int asked = 0;
    FPicker->OnGetNoEntrySelectEditText = [&](QString&) { ++asked; };
    Type(QStringLiteral("sa"));
    ASSERT_TRUE(FPicker->Dropped());
    FWindow->hide(); // the owner may be on its way out: it is not called
    EXPECT_FALSE(FPicker->Dropped());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(FPicker->EditText(), QStringLiteral("sa"));
}

TEST_F(PickerTest, KeysOpenAndMoveInTheCompleteList)
{
    FNames.Clear();
    // Numbers padded to three digits make the expected text easy to derive from the index: entry
    // 39 is "Entry 039". With 200 entries, a page down from row 39 has room and is not cut short
    // by the end of the list.
    for (int i = 0; i < 200; ++i)
        FNames.Add(QStringLiteral("Entry %1").arg(i, 3, 10, QLatin1Char('0')));
    FPicker->SetStringList(&FNames);
    FPicker->SetItemIndex(40);
    Key(Qt::Key_Down); // closed: opens the complete list at the chosen entry
    ASSERT_TRUE(FPicker->Dropped());
    EXPECT_EQ(FPicker->CurrentListKind(), K::ddlkComplete);
    EXPECT_EQ(Highlighted(), 40);
    const int page = FPicker->DropDownForm()->PageRows();
    // The form is as high as its whole rows plus the list's frame at the top and bottom, so no row
    // is shown in part.
    EXPECT_EQ(FPicker->DropDownForm()->height(), page * List()->ItemHeight() + 2 * List()->frameWidth());
    EXPECT_LE(page * List()->ItemHeight(), FPicker->ListBoxHeight()); // whole rows within the height

    Key(Qt::Key_Down);
    EXPECT_EQ(Highlighted(), 41);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(Highlighted(), 39);
    Key(Qt::Key_PageDown);
    // A page step is one row less than a page: with ten rows to a page, row 39 goes to 48, and
    // page up returns to 39.
    EXPECT_EQ(Highlighted(), 39 + page - 1);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Highlighted(), 39);
    EXPECT_TRUE(FSelected.empty());
    Key(Qt::Key_Return);
    EXPECT_EQ(FSelected, std::vector<int>{39});
    EXPECT_EQ(FPicker->EditText(), QStringLiteral("Entry 039"));
}

/// A list shorter than the drop-down's greatest height: the window is exactly as high as its rows,
/// with no empty space below the last (the list's own minimum size must not stretch it).
TEST_F(PickerTest, AShortListFillsItsDropDownExactly)
{
    for (const int count : {1, 2, 3, 5}) {
        FNames.Clear();
        for (int i = 0; i < count; ++i)
            FNames.Add(QStringLiteral("Entry %1").arg(i));
        FPicker->SetStringList(&FNames);
        Key(Qt::Key_Down);
        ASSERT_TRUE(FPicker->Dropped()) << count;
        const int rows = count * List()->ItemHeight();
        // A condition of the test: if the rows reached the greatest height, the form would be
        // limited by that and the exact comparison below would not apply.
        ASSERT_LT(rows, FPicker->ListBoxHeight()) << count;
        EXPECT_EQ(FPicker->DropDownForm()->height(), rows + 2 * List()->frameWidth()) << count;
        EXPECT_EQ(List()->viewport()->height(), rows) << count;
        EXPECT_EQ(FPicker->DropDownForm()->PageRows(), count) << count;
        // QRect::bottom() is the last pixel inside the rectangle, hence the 1: three rows of 20
        // pixels fill a viewport of height 60, and the last one ends at 59.
        EXPECT_EQ(List()->visualRect(List()->model()->index(count - 1, 0)).bottom(),
                  List()->viewport()->height() - 1)
            << count;
        if (count == 2)
            SaveScreens(QStringLiteral("picker-short-list"));
        // The next round needs a closed list, since Down in an open one moves the highlight
        // instead of opening it.
        Key(Qt::Key_Escape);
        ASSERT_FALSE(FPicker->Dropped()) << count;
    }
}

// Inside the list, hovering highlights, the left press highlights the row pressed and the release
// chooses it. A press outside closes the list and is used up by that, so the widget under the
// pointer does not see it.
TEST_F(PickerTest, TheMouseChoosesARowAndAPressOutsideCancels)
{
    FPicker->SetItemIndex(0);
    FPicker->DropDownList(0);
    ASSERT_TRUE(FPicker->Dropped());
    QWidget* viewport = List()->viewport();
    Mouse(viewport, QEvent::MouseMove, RowCenter(2));
    EXPECT_EQ(Highlighted(), 2); // the row under the pointer
    Mouse(viewport, QEvent::MouseButtonPress, RowCenter(1), Qt::RightButton);
    Mouse(viewport, QEvent::MouseButtonRelease, RowCenter(1), Qt::RightButton);
    EXPECT_TRUE(FPicker->Dropped()); // right button inside: nothing
    EXPECT_TRUE(FSelected.empty());
    // The pointer was last over row 2, so the choice of entry 1 must come from the press and
    // release themselves.
    Mouse(viewport, QEvent::MouseButtonPress, RowCenter(1));
    EXPECT_EQ(Highlighted(), 1);
    Mouse(viewport, QEvent::MouseButtonRelease, RowCenter(1));
    EXPECT_EQ(FSelected, std::vector<int>{1});
    EXPECT_EQ(FPicker->EditText(), QStringLiteral("Samuel"));
    EXPECT_FALSE(FPicker->Dropped());
    EXPECT_TRUE(FPicker->hasFocus());

    FPicker->DropDownList(2);
    ASSERT_TRUE(FPicker->Dropped());
    FOther->setText(QStringLiteral("other"));
    // The caret is at 0 and a press in the middle of the edit would move it behind the short text,
    // so the caret tells whether a press got through to the edit.
    FOther->setCursorPosition(0);
    Mouse(FOther, QEvent::MouseButtonPress, FOther->rect().center());
    EXPECT_FALSE(FPicker->Dropped());
    EXPECT_EQ(FOther->cursorPosition(), 0); // the press only cancelled the list
    EXPECT_EQ(FPicker->ItemIndex(), 1);
    EXPECT_EQ(FSelected, std::vector<int>{1});
    // The release ends the click that closed the list; the press after it must reach the edit
    // normally and move the caret.
    Mouse(FOther, QEvent::MouseButtonRelease, FOther->rect().center());
    Mouse(FOther, QEvent::MouseButtonPress, FOther->rect().center()); // no longer captured
    EXPECT_NE(FOther->cursorPosition(), 0);

    FPicker->DropDownList(1);
    ASSERT_TRUE(FPicker->Dropped());
    FWindow->move(FWindow->pos() + QPoint(30, 0)); // the list would be left hanging alone
    EXPECT_FALSE(FPicker->Dropped());
    EXPECT_EQ(FPicker->ItemIndex(), 1);
}

// Focus gained by a mouse click marks the picker as activating. The click that brought it selects
// the whole text and clears the mark, so that the next click behaves as in a plain line edit.
TEST_F(PickerTest, TheFirstClickSelectsAllAndTheButtonOpensTheCompleteList)
{
    FPicker->SetItemIndex(0);
    FOther->setFocus();
    ASSERT_FALSE(FPicker->hasFocus());
    // Starts from a known state: the mark seen below then comes from this focus change and not
    // from the one in SetUp.
    FPicker->SetActivating(false);
    FPicker->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(FPicker->Activating());
    // Near the left edge, over the text and away from the drop button.
    const QPoint at(10, FPicker->height() / 2);
    Mouse(FPicker, QEvent::MouseButtonPress, at);
    Mouse(FPicker, QEvent::MouseButtonRelease, at);
    EXPECT_EQ(FPicker->selectedText(), QStringLiteral("Abraham"));
    EXPECT_FALSE(FPicker->Activating());
    Mouse(FPicker, QEvent::MouseButtonPress, at);
    Mouse(FPicker, QEvent::MouseButtonRelease, at);
    EXPECT_FALSE(FPicker->hasSelectedText()); // later clicks place the caret

    auto* button = FPicker->findChild<QAbstractButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_GE(button->geometry().left(), FPicker->width() / 2);
    button->click();
    ASSERT_TRUE(FPicker->Dropped());
    EXPECT_EQ(FPicker->CurrentListKind(), K::ddlkComplete);
    EXPECT_EQ(Highlighted(), 0);
    const QRect picker(FPicker->mapToGlobal(QPoint(0, 0)), FPicker->size());
    // bottom() is the picker's last pixel row, so the list starts on the one right below it,
    // without gap or overlap.
    EXPECT_EQ(FPicker->DropDownForm()->geometry().top(), picker.bottom() + 1); // hangs under the edit
    EXPECT_EQ(FPicker->DropDownForm()->width(), FPicker->ListBoxWidth());
}

// With the list closed, whole notches go to the owner's up and down handlers; with it open, the
// same wheel events scroll the list by rows and the owner is not told.
TEST_F(PickerTest, TheWheelStepsEntriesOrScrollsTheOpenList)
{
    int up = 0, down = 0;
    FPicker->OnMouseWheelUp = [&] { ++up; };
    FPicker->OnMouseWheelDown = [&] { ++down; };
    Wheel(120);
    // Two notches in one event must count as two steps, not one.
    Wheel(-240);
    EXPECT_EQ(up, 1);
    EXPECT_EQ(down, 2);
    for (int i = 0; i < 3; ++i)
        Wheel(40); // parts of a notch add up to one step
    EXPECT_EQ(up, 2);

    FNames.Clear();
    for (int i = 0; i < 100; ++i)
        FNames.Add(QString::number(i));
    FPicker->SetStringList(&FNames);
    FPicker->DropDownList(0);
    ASSERT_TRUE(FPicker->Dropped());
    EXPECT_EQ(List()->TopIndex(), 0);
    Wheel(-120);
    EXPECT_EQ(List()->TopIndex(), 1);
    Wheel(120);
    EXPECT_EQ(List()->TopIndex(), 0);
    // The counts are the same as before the list opened: scrolling it did not reach the handlers.
    EXPECT_EQ(up, 2);
    EXPECT_EQ(down, 2);
}

// The cap limits the rows shown, not the entries that can be chosen: Enter compares the typed text
// with the whole list.
TEST_F(PickerTest, TheDropDownShowsAtMostItsCapButEnterSearchesAll)
{
    FNames.Clear();
    for (int i = 0; i < 70000; ++i)
        FNames.Add(QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0')));
    FPicker->SetStringList(&FNames);
    Key(Qt::Key_Down);
    ASSERT_TRUE(FPicker->Dropped());
    EXPECT_EQ(List()->Count(), kMaxDropDownItems);
    Key(Qt::Key_Escape);
    // The last of the 70000 entries, in the other letter case. The list was closed first, so that
    // Enter goes by this text and not by a highlighted row.
    FPicker->SetEditText(QStringLiteral("e69999"));
    Key(Qt::Key_Return);
    EXPECT_EQ(FSelected, std::vector<int>{69999});
    EXPECT_EQ(FPicker->EditText(), QStringLiteral("E69999"));
}

TEST_F(PickerTest, ANewListClosesTheDropDownAndForgetsOldSuggestions)
{
    FPicker->SetAllowSuggestions(true);
    // Leaves suggestions for "Samuel" and "Samson", entries 1 and 2, which the one-entry list set
    // next does not have.
    Type(QStringLiteral("sam"));
    ASSERT_TRUE(FPicker->Dropped());
    TStringList shorter = {QStringLiteral("Ruth")};
    FPicker->SetStringList(&shorter); // the suggestions index the old list
    EXPECT_FALSE(FPicker->Dropped());
    EXPECT_TRUE(FPicker->SuggestList().empty());
    EXPECT_EQ(FPicker->ItemIndex(), -1);
    EXPECT_EQ(FPicker->EditText(), QString());
    // No row may give a text, not even row 0, although the new list has an entry there.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(FPicker->GetListItemText(row), QString());
    FPicker->SetItemIndex(5); // an index the list does not hold shows nothing
    EXPECT_EQ(FPicker->EditText(), QString());
    // Escape restores the chosen entry's text, so it too has to cope with an index outside the
    // list.
    Key(Qt::Key_Escape);
    EXPECT_EQ(FPicker->EditText(), QString());
}

// The source offers both copying and moving. The picker must settle on copying, because after a
// move the source would remove its own text.
TEST_F(PickerTest, DroppedTextGoesToTheOwnerAsACopy)
{
    QMimeData data;
    data.setText(QStringLiteral("see John 3:16"));
    const QPoint at(10, 10);
    QDragEnterEvent refused(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(FPicker, &refused);
    EXPECT_FALSE(refused.isAccepted()); // no owner handler: no drops

    QString dropped;
    FPicker->OnTextDropped = [&](const QString& text) { dropped = text; };
    // Qt delivers a drop to a widget that accepted the drag before, so the enter event is tested
    // first, now with a handler in place.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(FPicker, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(FPicker, &drop);
    EXPECT_EQ(dropped, QStringLiteral("see John 3:16"));
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(FPicker->EditText(), QString()); // the edit itself took nothing
}

TEST_F(PickerTest, ButtonImages)
{
    const QList<QIcon> images = TQVVirtualComboEdit::CreateSystemDropButtonImages(16, 22);
    ASSERT_EQ(images.size(), 4);
    for (const QIcon& image : images)
        EXPECT_EQ(image.availableSizes().value(0), QSize(16, 22));
    FPicker->AssignSystemDropButtonImages(images);
    // The order of the created images is fixed by these indexes: usual, hot, pressed, disabled.
    // Code that supplies its own images has to keep to it.
    EXPECT_EQ(FPicker->RightButton().ImageIndex, 0);
    EXPECT_EQ(FPicker->RightButton().HotImageIndex, 1);
    EXPECT_EQ(FPicker->RightButton().PressedImageIndex, 2);
    EXPECT_EQ(FPicker->RightButton().DisabledImageIndex, 3);
    // A width of zero gives an empty list, not four empty icons.
    EXPECT_TRUE(TQVVirtualComboEdit::CreateSystemDropButtonImages(0, 22).isEmpty());
    FPicker->SetRightButton({false});
    // isVisibleTo asks whether the button itself was hidden, whatever the state of the window
    // around it.
    EXPECT_FALSE(FPicker->findChild<QAbstractButton*>()->isVisibleTo(FPicker));
}

/// The default library's books, opened once; null when the library was not built. They outlive every
/// picker that lists their titles.
class PickerBooksTest : public PickerTest
{
protected:
    // googletest runs this once before the suite's first test. When the library is missing both
    // pointers stay null, and the test skips itself.
    static void SetUpTestSuite()
    {
        const QString dir = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY_DIR "/Modules/");
        if (!QFileInfo::exists(dir + QStringLiteral("Naves.qv5book")))
            return;
        FNaves = std::make_unique<TQVDictionaryModule>(dir + QStringLiteral("Naves.qv5book"));
        FHebrew = std::make_unique<TQVDictionaryModule>(dir + QStringLiteral("StrHeb.qv5book"));
    }
    // Runs after the last test's fixture is gone, so no picker still points to the titles.
    // Resetting here also closes the books before the program's static objects are destroyed.
    static void TearDownTestSuite()
    {
        FNaves.reset();
        FHebrew.reset();
    }

    inline static std::unique_ptr<TQVDictionaryModule> FNaves, FHebrew;
};

TEST_F(PickerBooksTest, TitlesOfTheTopicalBookAndTheLexicon)
{
    const TQVDictionaryModule* naves = FNaves.get();
    const TQVDictionaryModule* hebrew = FHebrew.get();
    if (!naves)
        GTEST_SKIP() << "no default library (build the target orrindel_default_library)";
    // As the book panel sets its picker up.
    FPicker->SetAllowSuggestions(true);
    FPicker->SetBoldSuggestionMatches(true);
    FPicker->SetListBoxHeight(225);
    FPicker->SetListBoxWidth(FPicker->width());

    FPicker->SetStringList(&naves->EntryTitles());
    // The book's titles are in capitals, so this also checks on real data that letter case does
    // not matter.
    Type(QStringLiteral("abr"));
    ASSERT_TRUE(FPicker->Dropped());
    EXPECT_EQ(Rows().value(0), QStringLiteral("ABRAHAM"));
    EXPECT_EQ(FPicker->DropDownForm()->BoldText(), QStringLiteral("abr"));
    SaveScreens(QStringLiteral("picker-naves-suggestions"));
    Key(Qt::Key_Return);
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(FSelected.size(), 1u);
    EXPECT_EQ(naves->EntryTitles()[FSelected[0]], QStringLiteral("ABRAHAM"));

    FSelected.clear();
    // Setting the list also empties the edit, so the digits below are not added to "ABRAHAM".
    FPicker->SetStringList(&hebrew->EntryTitles());
    Type(QStringLiteral("0430")); // Strong's number 430 is entry 429
    EXPECT_EQ(Rows().value(0), QStringLiteral("0430"));
    Key(Qt::Key_Return);
    EXPECT_EQ(FSelected, std::vector<int>{429});
    Key(Qt::Key_Down);
    ASSERT_TRUE(FPicker->Dropped());
    // Down reopens the complete list, where the row is the entry's index, far below the first
    // page.
    EXPECT_EQ(Highlighted(), 429);
    Key(Qt::Key_Down);
    SaveScreens(QStringLiteral("picker-lexicon-list"));
}

} // namespace

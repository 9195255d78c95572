// The view's headless input rules: where keys go, the hover-click link, the Ctrl+wheel zoom steps.
#include "render/html/ViewInputRules.h"

#include <gtest/gtest.h>

namespace {

// The rows pin two functions that must agree: each row with an action other than None is routed to
// View, and each row routed to the browser or the form's shortcuts has the action None. Similar
// keys may part ways, as Down goes to the browser while Left goes to the form.
TEST(ViewInputRules, KeysGoToTheViewTheEngineOrTheForm)
{
    struct Case
    {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        // The text the key press yields, kept apart from Key because modifiers change it: Ctrl+H
        // arrives as \x08 and Ctrl+C as \x03, while Down or Ctrl alone yields nothing.
        const char* Text;
        // Matters for Ctrl+H without other modifiers; with Shift added, the key goes to the form
        // even when a handler is set.
        bool HighlightHandler;
        TViewKeyRoute Route;
        TViewKeyAction Action;
    } const cases[] = {
        {"ctrl-h with handler", Qt::Key_H, Qt::ControlModifier, "\x08", true, TViewKeyRoute::View,
         TViewKeyAction::UserHighlight},
        // Without a handler Ctrl+H is an ordinary key: the form's shortcuts may have it.
        {"ctrl-h without handler", Qt::Key_H, Qt::ControlModifier, "\x08", false,
         TViewKeyRoute::FrameShortcuts, TViewKeyAction::None},
        {"ctrl-shift-h", Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier, "\x08", true,
         TViewKeyRoute::FrameShortcuts, TViewKeyAction::None},
        // "+" and "-" are read as characters: the keypad's and the main keyboard's alike.
        {"plus", Qt::Key_Plus, Qt::ShiftModifier, "+", false, TViewKeyRoute::View, TViewKeyAction::NextHit},
        {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, "-", false, TViewKeyRoute::View,
         TViewKeyAction::PrevHit},
        // With Ctrl or Alt held they are the window's zoom keys, never hit keys.
        {"ctrl-minus zooms", Qt::Key_Minus, Qt::ControlModifier, "-", false, TViewKeyRoute::FrameShortcuts,
         TViewKeyAction::None},
        {"ctrl-plus zooms", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+", false,
         TViewKeyRoute::FrameShortcuts, TViewKeyAction::None},
        {"ctrl-keypad plus zooms", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "+", false,
         TViewKeyRoute::FrameShortcuts, TViewKeyAction::None},
        {"alt-minus", Qt::Key_Minus, Qt::AltModifier, "-", false, TViewKeyRoute::FrameShortcuts,
         TViewKeyAction::None},
        {"down", Qt::Key_Down, Qt::NoModifier, "", false, TViewKeyRoute::Browser, TViewKeyAction::None},
        {"shift-down extends the selection", Qt::Key_Down, Qt::ShiftModifier, "", false,
         TViewKeyRoute::Browser, TViewKeyAction::None},
        {"page down", Qt::Key_PageDown, Qt::NoModifier, "", false, TViewKeyRoute::Browser,
         TViewKeyAction::None},
        {"ctrl-end", Qt::Key_End, Qt::ControlModifier, "", false, TViewKeyRoute::Browser,
         TViewKeyAction::None},
        {"enter", Qt::Key_Return, Qt::NoModifier, "\r", false, TViewKeyRoute::Browser, TViewKeyAction::None},
        {"ctrl alone", Qt::Key_Control, Qt::ControlModifier, "", false, TViewKeyRoute::Browser,
         TViewKeyAction::None},
        {"menu key", Qt::Key_Menu, Qt::NoModifier, "", false, TViewKeyRoute::Browser, TViewKeyAction::None},
        {"left is the form's", Qt::Key_Left, Qt::NoModifier, "", false, TViewKeyRoute::FrameShortcuts,
         TViewKeyAction::None},
        {"ctrl-c is the form's", Qt::Key_C, Qt::ControlModifier, "\x03", false, TViewKeyRoute::FrameShortcuts,
         TViewKeyAction::None},
        {"a letter", Qt::Key_X, Qt::NoModifier, "x", false, TViewKeyRoute::FrameShortcuts,
         TViewKeyAction::None},
        {"alt", Qt::Key_Alt, Qt::AltModifier, "", false, TViewKeyRoute::FrameShortcuts, TViewKeyAction::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Latin-1 maps each byte to one character, so the control characters \x08 and \x03 reach
        // the functions unchanged.
        const QString text = QString::fromLatin1(c.Text);
        EXPECT_EQ(ViewKeyAction(c.Key, c.Modifiers, text, c.HighlightHandler), c.Action);
        EXPECT_EQ(ViewKeyRoute(c.Key, c.Modifiers, text, c.HighlightHandler), c.Route);
    }
}

// Punctuation turns into blanks, runs of blanks shrink to one and outer ones vanish before a space
// becomes %20: "Lord" in quotes, two dashes and God give Lord%20God. The apostrophe in don't
// stays, and Greek letters are not percent-encoded.
TEST(ViewInputRules, HoverClickLinkBlanksPunctuationAndEncodes)
{
    struct Case
    {
        const char* Text;
        const char* Link;
    } const cases[] = {
        {"shepherd", "qvhoverclick:shepherd"},
        {"my shepherd; I shall", "qvhoverclick:my%20shepherd%20I%20shall"},
        {"\"Lord\" -- God", "qvhoverclick:Lord%20God"},
        {"don't", "qvhoverclick:don't"},
        {"\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", "qvhoverclick:\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82"},
    };
    // Both sides are decoded as UTF-8 because the Greek row spells five letters in ten bytes.
    for (const Case& c : cases)
        EXPECT_EQ(HoverClickLink(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Link)) << c.Text;
}

// A step is 120 units, and what is left over counts towards the next one: 130 gives one step and
// keeps 10, so 110 completes another. In the "turn" row -30 discards the gathered 100, and -90
// then reaches -120; had the 100 been kept, the sum would be -20 and no step would come.
TEST(ViewInputRules, WheelDeltasAddUpToWholeZoomSteps)
{
    struct Case
    {
        const char* Name;
        std::vector<int> Deltas;
        // Holds one result per delta, zeros included, with the sign giving the zoom direction.
        std::vector<int> Steps;
    } const cases[] = {
        {"notches", {120, 240, -120}, {1, 2, -1}},
        // A touchpad: many small deltas make one step when they reach a notch, none before.
        {"touchpad", {40, 40, 30, 10, 40}, {0, 0, 0, 1, 0}},
        {"touchpad out", {-50, -50, -50}, {0, 0, -1}},
        // Turning back drops what the other direction had gathered.
        {"turn", {100, -30, -90}, {0, 0, -1}},
        {"more than a notch", {130, 110}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row needs its own accumulator, since the remainder lives between calls: the
        // touchpad row ends with 40 still gathered.
        TWheelZoomSteps wheel;
        std::vector<int> steps;
        for (int delta : c.Deltas)
            steps.push_back(wheel.Add(delta));
        // Comparing the whole sequence checks when a step falls, which a total would miss: the
        // touchpad row must give its step at the fourth delta, where 110 becomes 120.
        EXPECT_EQ(steps, c.Steps);
    }
}

} // namespace

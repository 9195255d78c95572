#pragma once

#include <QString>
#include <Qt>

/// Where a key pressed in the HTML view goes.
enum class TViewKeyRoute
{
    Browser,       ///< the engine acts on it (moving through the page, extending the selection)
    View,          ///< the view's own key handling takes it (see ViewKeyAction)
    FrameShortcuts ///< the engine never sees it: the form's shortcuts and actions do
};

/// What the view's own key handling does with a key.
enum class TViewKeyAction
{
    None,
    UserHighlight, ///< Ctrl+H: the owner's highlight command
    NextHit,       ///< "+" without Ctrl or Alt: the next marked search hit
    PrevHit        ///< "-" without Ctrl or Alt: the previous marked search hit
};

/// The view's own action for a key press: `text` is the character the key gives with the keys held
/// (QKeyEvent::text), `hasHighlightHandler` whether the owner takes Ctrl+H. Ctrl+H without a handler
/// falls through to the character test, where it gives nothing.
TViewKeyAction ViewKeyAction(int key, Qt::KeyboardModifiers modifiers, const QString& text,
                             bool hasHighlightHandler);

/// The route of a key: the view's own keys first, then Enter, Shift, Ctrl, Page Up, Page Down, End,
/// Home, Up and Down to the engine (whatever else is held), and the menu key for the keyboard's context
/// menu; every other key to the form.
TViewKeyRoute ViewKeyRoute(int key, Qt::KeyboardModifiers modifiers, const QString& text,
                           bool hasHighlightHandler);

/// The href of a hover-click link for `text`: "qvhoverclick:" and the text with each run of
/// punctuation, symbols and white space turned into one blank, encoded for a link.
QString HoverClickLink(const QString& text);

/// Adds Ctrl+wheel deltas (120 per notch, as the page reports them) up to whole zoom steps, so that
/// a touchpad's many small deltas zoom by one step once they make a notch, instead of each of them
/// counting as a step of nothing. A turn in the other direction starts counting anew.
class TWheelZoomSteps
{
public:
    static constexpr int kNotch = 120;

    /// The whole notches made with `delta` (positive away from the user), 0 while they add up.
    int Add(int delta);
    void Reset() { FRest = 0; }
    int Rest() const { return FRest; }

private:
    int FRest = 0; ///< the part of a notch carried over, with the direction's sign
};

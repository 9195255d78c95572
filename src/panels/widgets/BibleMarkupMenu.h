#pragma once

#include "panels/models/BibleMarkup.h"

#include <QObject>
#include <QToolButton>

#include <functional>
#include <vector>

class QAction;
class TFrameBibleView;
class TGridPopupMenu;

/// The markup button: a drop-down button whose button repeats the last markup and whose arrow opens
/// the markup menu (which is no QMenu, so the arrow is reported by DropDown).
class TMarkupToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TMarkupToolButton(QWidget* parent);

Q_SIGNALS:
    void DropDown();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

/// The word markup of a Bible panel: the markup menu PopupMenuHighlight (three columns: highlight
/// colours, underline colours, clear commands; owner-drawn swatches), the markup button, "Apply
/// Markup Again" (also Ctrl+H in the text) and the highlight, underline and clear commands, which
/// change the main window's highlighter and write its file at once (its OnSave re-renders the Bible
/// panels).
///
/// A child of its panel, made during the panel's construction; the actions and the button are the
/// panel's components. User-interface thread only.
class TBibleMarkupMenu : public QObject
{
    Q_OBJECT

public:
    explicit TBibleMarkupMenu(TFrameBibleView& panel);

    /// The actions "Highlighting and Underlining..." and "Apply Markup Again", and the markup button
    /// as the last button of the panel's toggle toolbar.
    void CreateActions();
    /// Enabled states of the two actions (on every action update).
    void UpdateActions();
    /// The button's enabled state and hint (at Initialize and every reload).
    void UpdateMarkupButton();

    /// Rebuilds the menu's items for a pop-up (BuildHighlightMenu).
    void BuildHighlightMenu();
    /// Builds the menu and shows it with its top-left corner at `globalPos`.
    void PopupAt(const QPoint& globalPos);
    /// The button's drop-down: only a selection defines the verses the clear commands act on.
    void MarkupButtonDropDown();
    /// "Apply Markup Again": the last markup on the selection, or, without one, the menu under the
    /// markup button.
    void ActionApplyLastHighlightActionExecute();
    /// Ctrl+H in the text: "Apply Markup Again" when highlights show and text is selected.
    void HighlightKeyPress();

    /// The highlight (underline) command of a colour item; `ColorRGB` -1 for "No Highlight" ("No
    /// Underline").
    void HighlightCommand(int ColorRGB);
    void UnderlineCommand(int ColorRGB);
    void ClearFromSelection();
    void ClearFromVerse();
    void ClearFromChapter();

    /// Asks a Yes/No question; true for Yes. A message box unless a test replaces it.
    std::function<bool(const QString& question)> Confirm;

    // --- components (the menu's fixed items; the colour items are made at each pop-up)
    TGridPopupMenu* PopupMenuHighlight = nullptr;
    QAction* PUHHilightNone = nullptr;
    QAction* PUHUnderlineNone = nullptr;
    QAction* PUHClearAllSelection = nullptr;
    QAction* PUHClearAllVerse = nullptr;
    QAction* PUHClearAllChapter = nullptr;
    QAction* ActionApplyHighlight = nullptr;
    QAction* ActionApplyLastHighlightAction = nullptr;
    TMarkupToolButton* RzToolButtonMarkup = nullptr;

    /// The item texts that name drawn items rather than captions.
    static const QString kHilight;
    static const QString kUnderline;
    static const QString kSpacer;

private:
    TBibleHighlighter* Highlighter() const;
    bool HighlightsShown() const;
    TMarkupVersions Versions() const;
    /// Applies markup of `Type` in colour `ColorRGB` (-1: removes it) to the selection.
    void MarkupCommand(TMarkupType Type, int ColorRGB);
    /// Writes the highlighter's file (its OnSave re-renders the panels); errors reach the user as the
    /// application reports exceptions.
    void WriteToFile();
    QSize MeasureItem(const QAction* action) const;
    bool DrawItem(QPainter& painter, const QAction* action, const QRect& rect, bool selected) const;

    TFrameBibleView& Panel;
    std::vector<QAction*> FColorItems; ///< the colour items of the last build (children of the menu)
};

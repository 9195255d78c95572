/*
 * Builds, draws and carries out the word markup commands of one Bible panel. Each pop-up rebuilds
 * the grid menu from the current selection and the colours in the settings; choosing a colour item
 * leads through MarkupCommand to the shared highlighter, and the change is then written to its
 * file. Two pieces of state link the steps: the panel's VerseHighlightWorkRange carries the verses
 * from the menu build to the command that clears a verse, and Properties.LastMarkupAction holds
 * the markup that is repeated and marked as the default. CreateActions has to run after the
 * constructor and before UpdateActions, which uses both actions unchecked.
 */
#include "panels/widgets/BibleMarkupMenu.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/PanelChrome.h"
#include "platform/widgets/GridPopupMenu.h"
#include "platform/widgets/WaitCursor.h"
#include "render/highlighter/BibleHighlighter.h"
#include "render/html/ModuleServices.h"
#include "render/widgets/FrameResourceView.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolBar>

namespace {

/// The kind of a colour item (a property of its action): 0 highlight, 1 underline.
const char* const kMarkupTypeProperty = "orrindelMarkupType";

// Takes a colour with red in the high byte: 0xFF8000 gives red 255, green 128, blue 0. Bits above
// the lowest 24 are ignored.
QColor RgbColor(int rgb)
{
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

} // namespace

// MeasureItem and DrawItem recognise drawn items by comparing the action's text with these three
// strings, so a caption must not equal one of them.
const QString TBibleMarkupMenu::kHilight = QStringLiteral("[Hilight]");
const QString TBibleMarkupMenu::kUnderline = QStringLiteral("[Underline]");
const QString TBibleMarkupMenu::kSpacer = QStringLiteral("[spacer]");

TMarkupToolButton::TMarkupToolButton(QWidget* parent) : QToolButton(parent) {}

// A left press on the arrow of an enabled button is consumed here and reported as DropDown.
// Passing it on to QToolButton would open the attached empty menu instead. Presses elsewhere, with
// other buttons or on a disabled button keep the standard behaviour, including the click that
// repeats the last markup.
void TMarkupToolButton::mousePressEvent(QMouseEvent* event)
{
    QStyleOptionToolButton option;
    // The style places the arrow from the option's features and size, so the option must be filled
    // from this button before the arrow's rectangle is asked for.
    initStyleOption(&option);
    const QRect arrow =
        style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
    if (event->button() == Qt::LeftButton && isEnabled() && arrow.contains(event->position().toPoint())) {
        event->accept();
        Q_EMIT DropDown();
        return;
    }
    QToolButton::mousePressEvent(event);
}

TBibleMarkupMenu::TBibleMarkupMenu(TFrameBibleView& panel) : QObject(&panel), Panel(panel)
{
    // Anything but Yes counts as a refusal. ClearFromVerse and ClearFromChapter ask through this
    // function, so replacing it changes both.
    Confirm = [this](const QString& question) {
        return QMessageBox::question(&Panel, QApplication::applicationDisplayName(), question,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };

    PopupMenuHighlight = new TGridPopupMenu(&Panel);
    PopupMenuHighlight->setObjectName(QStringLiteral("PopupMenuHighlight"));
    PopupMenuHighlight->MeasureItem = [this](const QAction* action) { return MeasureItem(action); };
    PopupMenuHighlight->DrawItem = [this](QPainter& painter, const QAction* action, const QRect& rect,
                                          bool selected) {
        return DrawItem(painter, action, rect, selected);
    };
    // The fixed items belong to this object and are added to the menu again at each build, unlike
    // the colour items, which are made new every time.
    const auto item = [this](const char* name, const char* caption) {
        auto* action = new QAction(QString::fromUtf8(caption), this);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    PUHHilightNone = item("PUHHilightNone", "No Hilight");
    PUHUnderlineNone = item("PUHUnderlineNone", "No Underline");
    PUHClearAllSelection = item("PUHClearAllSelection", "Clear Markup From Selection");
    PUHClearAllVerse = item("PUHClearAllVerse", "Clear Markup From Verse");
    PUHClearAllChapter = item("PUHClearAllChapter", "Clear Markup From Chapter");
    // The value -1 stands for removal and travels unchanged through HighlightCommand or
    // UnderlineCommand to ApplyMarkup.
    connect(PUHHilightNone, &QAction::triggered, this, [this] { HighlightCommand(-1); });
    connect(PUHUnderlineNone, &QAction::triggered, this, [this] { UnderlineCommand(-1); });
    connect(PUHClearAllSelection, &QAction::triggered, this, [this] { ClearFromSelection(); });
    connect(PUHClearAllVerse, &QAction::triggered, this, [this] { ClearFromVerse(); });
    connect(PUHClearAllChapter, &QAction::triggered, this, [this] { ClearFromChapter(); });
}

// Needs the panel's second toolbar and its image list, so the panel must have made its components
// first. Both actions are made before the closing UpdateMarkupButton, because that call goes on to
// set their enabled states.
void TBibleMarkupMenu::CreateActions()
{
    ActionApplyHighlight = NewPanelAction(
        &Panel, {"ActionApplyHighlight", "Highlighting and Underlining...", "", -1, {}, false});
    ActionApplyLastHighlightAction = NewPanelAction(
        &Panel,
        {"ActionApplyLastHighlightAction", "Apply Markup Again", "Apply Markup Again", 12, {}, false});
    ActionApplyLastHighlightAction->setIcon(Panel.BVImageList_hc16.value(12));
    // Opened this way, the menu keeps the panel's VerseHighlightWorkRange as it stands, so verses
    // set before the pop-up can still be cleared. The drop-down of the button resets that range
    // first.
    connect(ActionApplyHighlight, &QAction::triggered, this, [this] {
        if (!Panel.ActionsSuspended() && HighlightsShown())
            PopupAt(QCursor::pos());
    });
    connect(ActionApplyLastHighlightAction, &QAction::triggered, this, [this] {
        if (!Panel.ActionsSuspended())
            ActionApplyLastHighlightActionExecute();
    });

    RzToolButtonMarkup = new TMarkupToolButton(Panel.RzPanel2);
    RzToolButtonMarkup->setObjectName(QStringLiteral("RzToolButtonMarkup"));
    RzToolButtonMarkup->setAutoRaise(true);
    RzToolButtonMarkup->setPopupMode(QToolButton::MenuButtonPopup);
    // A menu that never opens: it makes the style draw the drop-down arrow, which DropDown reports.
    RzToolButtonMarkup->setMenu(new QMenu(RzToolButtonMarkup));
    RzToolButtonMarkup->setIcon(Panel.BVImageList_hc16.value(12));
    // The click triggers the action rather than calling the command directly, so button and action
    // share one check for suspended actions.
    connect(RzToolButtonMarkup, &QToolButton::clicked, ActionApplyLastHighlightAction, &QAction::trigger);
    connect(RzToolButtonMarkup, &TMarkupToolButton::DropDown, this, [this] {
        if (!Panel.ActionsSuspended())
            MarkupButtonDropDown();
    });
    Panel.RzPanel2->addWidget(RzToolButtonMarkup);
    PopupMenuHighlight->SetNoReplayWidget(RzToolButtonMarkup);
    UpdateMarkupButton();
}

// Asked for anew at each use and never stored. The result is null while the main window's modules
// are not available, so each caller tests it before use.
TBibleHighlighter* TBibleMarkupMenu::Highlighter() const
{
    return MainModules ? MainModules->UserHighlighter() : nullptr;
}

bool TBibleMarkupMenu::HighlightsShown() const
{
    return Panel.FViewProperties.ShowUserHighlights;
}

// A compare Bible that is the same module as the current one is left out, so that no version is
// named twice. With one module in both places only Current is filled; without any Bible both
// titles stay empty.
TMarkupVersions TBibleMarkupMenu::Versions() const
{
    TMarkupVersions versions;
    const TQVBibleModule* current = Panel.CurrentBible();
    const TQVBibleModule* compare = Panel.CurrentCompareBible();
    if (current)
        versions.Current = current->ShortTitle();
    if (compare && compare != current)
        versions.Compare = compare->ShortTitle();
    return versions;
}

void TBibleMarkupMenu::UpdateActions()
{
    const bool shown = HighlightsShown();
    ActionApplyHighlight->setEnabled(shown);
    ActionApplyLastHighlightAction->setEnabled(shown);
}

void TBibleMarkupMenu::UpdateMarkupButton()
{
    // The panel may ask for an update before CreateActions has made the button. The same test
    // protects UpdateActions below, since the two actions are made before the button.
    if (!RzToolButtonMarkup)
        return;
    const bool shown = HighlightsShown();
    RzToolButtonMarkup->setEnabled(shown);
    RzToolButtonMarkup->setToolTip(RichHint(
        shown ? QStringLiteral("Highlighting and Underlining")
              : QStringLiteral("Highlighting and Underlining currently disabled.<br>Enable on Bible menu.")));
    UpdateActions();
}

// Works out which commands apply to the present selection, updates the fixed items, then replaces
// all colour items. It has to run before each pop-up, because captions, enabled states and colours
// can all have changed since the last one.
void TBibleMarkupMenu::BuildHighlightMenu()
{
    TBibleHighlighter* h = Highlighter();
    TFrameResourceView* view = Panel.FrameResourceView1;
    TVerseRange selected;
    if (h) {
        const QString raw = view->SelectionSpanExpand();
        selected = h->GetSelectionVerseRange(raw);
        // Only a selection that covers verses replaces the work range. Without one, the range the
        // caller left there stays in force and decides what "Clear Markup From Verse" acts on.
        if (selected.First != 0)
            Panel.VerseHighlightWorkRange = selected;
    }
    TMarkupMenuState state; // without a highlighter: nothing to apply or clear
    state.NoHighlightCaption = state.NoUnderlineCaption = QStringLiteral("No selection made.");
    state.ClearVerseCaption = QStringLiteral("Clear Markup From Verse");
    if (h)
        state = MarkupMenuState(*h, Versions(), Panel.CurrentBible(), selected, Panel.VerseHighlightWorkRange,
                                Panel.CurrentVerseRange());

    PUHClearAllVerse->setEnabled(state.ClearVerseEnabled);
    PUHClearAllVerse->setText(state.ClearVerseCaption);
    PUHClearAllSelection->setEnabled(state.ClearSelectionEnabled);
    PUHClearAllChapter->setEnabled(state.ClearChapterEnabled);
    PUHHilightNone->setEnabled(state.SelectionMade);
    PUHHilightNone->setText(state.NoHighlightCaption);
    PUHUnderlineNone->setEnabled(state.SelectionMade);
    PUHUnderlineNone->setText(state.NoUnderlineCaption);

    // The colour items of the previous pop-up go; new ones follow the colours of the settings.
    PopupMenuHighlight->Clear();
    // The menu has let go of the items by now. Deletion waits for the event loop, so an action
    // whose triggered signal is still being delivered is not destroyed under it.
    for (QAction* old : FColorItems)
        old->deleteLater();
    FColorItems.clear();
    // Makes one colour item. The colour goes into the action's data, where DrawItem reads it, and
    // is also captured by value for the command, so that each item keeps its own. A spacer is
    // disabled and gets no command.
    const auto colorItem = [this](const QString& kind, int rgb, TMarkupType type) {
        auto* action = new QAction(kind, PopupMenuHighlight);
        action->setData(rgb);
        action->setProperty(kMarkupTypeProperty, int(type));
        if (kind == kSpacer) {
            action->setEnabled(false);
        } else {
            connect(action, &QAction::triggered, this, [this, rgb, type] {
                if (type == mtHighlight)
                    HighlightCommand(rgb);
                else
                    UnderlineCommand(rgb);
            });
        }
        FColorItems.push_back(action);
        return action;
    };
    const TMarkupColorList& colors = Properties.MarkupColors;
    PopupMenuHighlight->AddItem(PUHHilightNone);
    // The spacer keeps the first two columns in step. With two colours, column one holds the
    // caption, the spacer and two swatches; column two holds the caption, an underline of colour 0
    // (black) and two swatches. Each colour thus stands in the same row of both columns.
    PopupMenuHighlight->AddItem(colorItem(kSpacer, -1, mtHighlight));
    for (const std::int32_t rgb : colors)
        PopupMenuHighlight->AddItem(colorItem(kHilight, rgb, mtHighlight));
    // Passing true begins a new column, here for the underlines and further down for the clear
    // commands.
    PopupMenuHighlight->AddItem(PUHUnderlineNone, true);
    PopupMenuHighlight->AddItem(colorItem(kUnderline, 0, mtUnderline));
    for (const std::int32_t rgb : colors)
        PopupMenuHighlight->AddItem(colorItem(kUnderline, rgb, mtUnderline));
    PopupMenuHighlight->AddItem(PUHClearAllSelection, true);
    PopupMenuHighlight->AddItem(PUHClearAllVerse);
    PopupMenuHighlight->AddItem(PUHClearAllChapter);
}

void TBibleMarkupMenu::PopupAt(const QPoint& globalPos)
{
    BuildHighlightMenu();
    PopupMenuHighlight->Popup(globalPos);
}

void TBibleMarkupMenu::MarkupButtonDropDown()
{
    // Forgets verses left by an earlier pop-up. BuildHighlightMenu fills the range again if the
    // selection covers verses; otherwise it stays empty.
    Panel.VerseHighlightWorkRange = {0, 0};
    PopupAt(RzToolButtonMarkup->mapToGlobal(QPoint(0, RzToolButtonMarkup->height())));
}

void TBibleMarkupMenu::ActionApplyLastHighlightActionExecute()
{
    TBibleHighlighter* h = Highlighter();
    if (!h || !HighlightsShown())
        return;
    const QString raw = Panel.FrameResourceView1->SelectionSpanExpand();
    // A selection that covers no verses has nothing to mark, so the user gets the menu instead,
    // with the work range emptied as for the drop-down.
    if (h->GetSelectionVerseRange(raw).First <= 0) {
        Panel.VerseHighlightWorkRange = {0, 0};
        PopupAt(RzToolButtonMarkup->mapToGlobal(QPoint(1, RzToolButtonMarkup->height())));
        return;
    }
    // Set only after the menu branch has returned, so that the menu never opens under a wait
    // cursor. The previous cursor returns when this object goes out of scope.
    const TWaitCursor wait;
    ApplyLastMarkup(*h, raw, Properties.LastMarkupAction);
    WriteToFile();
}

void TBibleMarkupMenu::HighlightKeyPress()
{
    // The test for a selection makes the key do nothing without one, where the action itself would
    // open the menu.
    if (HighlightsShown() && Panel.FrameResourceView1->SelectionExists() && !Panel.ActionsSuspended())
        ActionApplyLastHighlightActionExecute();
}

void TBibleMarkupMenu::HighlightCommand(int ColorRGB)
{
    MarkupCommand(mtHighlight, ColorRGB);
}

void TBibleMarkupMenu::UnderlineCommand(int ColorRGB)
{
    MarkupCommand(mtUnderline, ColorRGB);
}

// Shared end of the highlight and underline commands. The selection is read again at this moment
// and not taken over from the menu build, and the file is written only if ApplyMarkup returns
// true.
void TBibleMarkupMenu::MarkupCommand(TMarkupType Type, int ColorRGB)
{
    TBibleHighlighter* h = Highlighter();
    if (!h)
        return;
    const QString raw = Panel.FrameResourceView1->SelectionSpanExpand();
    const TWaitCursor wait;
    if (ApplyMarkup(*h, raw, Type, ColorRGB, Properties.LastMarkupAction))
        WriteToFile();
}

// Acts on the selection without asking, while the verse and chapter commands, which can reach
// beyond it, ask first.
void TBibleMarkupMenu::ClearFromSelection()
{
    TBibleHighlighter* h = Highlighter();
    if (!h)
        return;
    h->ClearHighlightingFromSelection(Panel.FrameResourceView1->SelectionSpanExpand());
    WriteToFile();
}

void TBibleMarkupMenu::ClearFromVerse()
{
    TBibleHighlighter* h = Highlighter();
    const TQVBibleModule* bible = Panel.CurrentBible();
    if (!h)
        return;
    // A copy, so that the question and the clearing use the same verses even if the panel's range
    // changes while the message box is open.
    const TVerseRange range = Panel.VerseHighlightWorkRange;
    if (range.First != 0 && bible && Confirm(ClearMarkupQuestion(*bible, Versions(), range)))
        ClearMarkup(*h, Versions(), range);
    WriteToFile();
}

void TBibleMarkupMenu::ClearFromChapter()
{
    TBibleHighlighter* h = Highlighter();
    const TQVBibleModule* bible = Panel.CurrentBible();
    if (!h)
        return;
    // Takes the whole chapter of the panel's present verse; neither the selection nor the work
    // range matters here.
    const TVerseRange range = Panel.CurrentVerseRange();
    if (range.First != 0 && bible && Confirm(ClearMarkupQuestion(*bible, Versions(), range)))
        ClearMarkup(*h, Versions(), range);
    WriteToFile();
}

void TBibleMarkupMenu::WriteToFile()
{
    if (TBibleHighlighter* h = Highlighter())
        h->WriteToFile();
}

// Drawn items have one fixed size. A caption gets a margin of 4 pixels on each side, matching the
// offset DrawItem uses: a text 90 wide in a font 16 high needs 98 by 24.
QSize TBibleMarkupMenu::MeasureItem(const QAction* action) const
{
    const QString text = action ? action->text() : QString();
    if (text == kHilight || text == kUnderline || text == kSpacer)
        return QSize(129, 34);
    const QFontMetrics metrics(PopupMenuHighlight->font());
    return QSize(metrics.horizontalAdvance(text) + 8, metrics.height() + 8);
}

// Paints the background, then one of three kinds of item: an empty spacer, a caption or a colour
// swatch. Every path after the save restores the painter, so no pen or brush leaks into the next
// item. Only a null action returns false.
bool TBibleMarkupMenu::DrawItem(QPainter& painter, const QAction* action, const QRect& rect,
                                bool selected) const
{
    if (!action)
        return false;
    const QPalette& palette = PopupMenuHighlight->palette();
    const QString text = action->text();
    const bool enabled = action->isEnabled();
    const bool spacer = text == kSpacer;
    painter.save();
    painter.fillRect(rect, selected && enabled && !spacer ? palette.color(QPalette::Highlight)
                                                          : palette.color(QPalette::Button));
    const QColor pen = enabled ? palette.color(QPalette::ButtonText)
                               : palette.color(QPalette::Disabled, QPalette::ButtonText);
    painter.setPen(pen);
    if (spacer) {
        painter.restore();
        return true;
    }
    if (text != kHilight && text != kUnderline) {
        if (selected && enabled)
            painter.setPen(palette.color(QPalette::HighlightedText));
        const QFontMetrics metrics(painter.font());
        // Drawing at a point places the baseline there, not the top of the text; the ascent moves
        // the text down so that its top margin is 4.
        painter.drawText(rect.topLeft() + QPoint(4, 4 + metrics.ascent()), text);
        painter.restore();
        return true;
    }
    const int rgb = action->data().toInt();
    // An outline one pixel wide covers one pixel more to the right and below than its rectangle,
    // hence 5 there and 4 at the other sides. An item of 129 by 34 gives a rectangle of 120 by 25
    // and an outline of 121 by 26, with 4 pixels free all round.
    const QRect swatch = rect.adjusted(4, 4, -5, -5);
    painter.setBrush(ColorToQColor(Panel.FViewProperties.BackgroundColor, palette));
    painter.drawRect(swatch);
    painter.setPen(Qt::NoPen);
    const TMarkupType type = text == kHilight ? mtHighlight : mtUnderline;
    // Both samples end on the same row. In an item 34 high starting at 0, the highlight fills rows
    // 8 to 25 and the underline only rows 24 and 25.
    if (type == mtHighlight)
        painter.fillRect(rect.adjusted(8, 8, -8, -8), RgbColor(rgb));
    else
        painter.fillRect(QRect(rect.left() + 8, rect.bottom() + 1 - 8 - 2, rect.width() - 16, 2),
                         RgbColor(rgb));
    const TLastMarkupAction& last = Properties.LastMarkupAction;
    // Kind and colour must both match, so the same colour is marked in one column only.
    if (last.MarkupType == type && last.MarkupColorRGB == rgb) {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Default (Ctrl+H)"));
    }
    painter.restore();
    return true;
}

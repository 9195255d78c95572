/*
 * Builds the main window's menu bar with its five toolbar bands and applies the font and colour
 * settings of tool tips and module tabs. CreateControlBar has to run first, because CreateBands
 * works on the bar it makes. Buttons on the bands run the owner's actions, while text dropped on
 * an edit or a search button goes to the quick edits. The bar alone holds which bands are shown:
 * the show actions flip it there and take their check marks from it when a menu opens. The tool
 * tip and tab code reads the settings on each call, so it has to be called again after they
 * change.
 */
#include "mainwindow/widgets/chrome/MainChrome.h"

#include "mainwindow/state/QuickEditText.h"
#include "mainwindow/widgets/chrome/MainQuickEdits.h"
#include "mainwindow/widgets/layouts/MainLayoutFiles.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/settings/CustomScale.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/widgets/ModuleTabStrip.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace {

/// Design widths of the bands, in the fixed order.
constexpr int kBandDesignWidths[cbCount] = {135, 217, 62, 155, 90};
/// Tool buttons of the bands: square, the two drop-down buttons wider.
constexpr int kToolButtonSize = 30;
constexpr int kDropDownButtonWidth = 44;
constexpr int kToolButtonIconSize = 24;
/// The images of tool buttons grown by the touch scale-up (30 design pixels become 37).
constexpr int kLargeToolButtonIconSize = 32;
constexpr int kLargeImagesFromButtonHeight = 37;

/// Lightness steps of the tool tips' lighter shade (of 240, as the colour dialogs count them).
constexpr int kToolTipLighterSteps = 15;
/// The least tab height under the touch scale-up.
constexpr int kTouchTabHeight = 28;

} // namespace

// A size of 3 becomes 6 and one of 100 becomes 72. The lower bound also keeps zero and negative
// sizes away from QFont::setPointSize, which takes only sizes above zero.
int ClampSettingsFontSize(int Size)
{
    return std::clamp(Size, kMinSettingsFontSize, kMaxSettingsFontSize);
}

TMainChrome::TMainChrome(TMain& Owner, TMainQuickEdits& QuickEdits) : FOwner(Owner), FQuickEdits(QuickEdits)
{
}

void TMainChrome::CreateControlBar()
{
    ControlBar1 = new TControlBar(&FOwner);
    // The window takes ownership of the bar and deletes a menu bar it had before, which is why
    // menus may only be added after this call.
    FOwner.setMenuBar(ControlBar1);
    ControlBar1->OnWidthChanged = [this] { FOwner.FormResize(); };
    // Lets eventFilter see the window's status tip events before the window handles them.
    FOwner.installEventFilter(this);
}

QAction* TMainChrome::OwnerAction(const char* Name, const QString& Caption, const char* IconName)
{
    // The search goes by object name through the owner's children at every depth. A substitute
    // made below carries the same name, so a second request finds it instead of making another.
    auto* action = FOwner.findChild<QAction*>(QLatin1String(Name));
    if (!action) {
        // Every band's command is made before the bands; a missing one is a slip of ours, shown as
        // a dead button rather than a crash.
        qWarning("The control bar's command %s is missing.", Name);
        action = new QAction(Caption, &FOwner);
        action->setObjectName(QLatin1String(Name));
        action->setEnabled(false);
    }
    // An icon the action already has is kept. The action is shared, so an icon set here also shows
    // in the menus that hold it.
    if (action->icon().isNull())
        action->setIcon(QIcon::fromTheme(QLatin1String(IconName)));
    return action;
}

// The button takes its text, icon, tool tip and enabled state from Action and follows later
// changes to them. It has no parent until ButtonRow's layout gives it one.
QToolButton* TMainChrome::ToolButton(QAction* Action, QMenu* DropDown)
{
    auto* button = new QToolButton;
    button->setDefaultAction(Action);
    button->setAutoRaise(true);
    button->setIconSize(QSize(kToolButtonIconSize, kToolButtonIconSize));
    if (DropDown) {
        button->setMenu(DropDown);
        // The main part of the button still triggers Action; only the arrow beside it opens the
        // menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setFixedSize(kDropDownButtonWidth, kToolButtonSize);
    } else {
        // A fixed size also sets the minimum height, which ScaleBandsUp reads to learn whether the
        // buttons have grown.
        button->setFixedSize(kToolButtonSize, kToolButtonSize);
    }
    return button;
}

// Adding the buttons to the layout makes them direct children of the row. ScaleBandsUp looks for
// them only at that level, so a wrapper widget in between would leave its buttons with small
// images.
QWidget* TMainChrome::ButtonRow(const QList<QToolButton*>& Buttons)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : Buttons)
        layout->addWidget(button);
    // The stretch takes up spare width, so the buttons stay together at the left when the band is
    // wider than they are.
    layout->addStretch(1);
    return row;
}

// Works in three steps: the bands get their contents, the show actions go on both menus, and the
// bands are packed. The bar and its PopupMenuControlBar have to exist by now, and so do the
// owner's actions, since OwnerAction puts a disabled substitute in place of one it cannot find.
void TMainChrome::CreateBands(QMenu& ViewMenu)
{
    TControlBar& bar = *ControlBar1;

    TControlBand* goToVerse = bar.SetBand(cbGoToVerse, QStringLiteral("RzPanelGoToVerse"),
                                          FQuickEdits.GoToVerseContent(), kBandDesignWidths[cbGoToVerse]);
    goToVerse->OnTextDropped = [this](const QString& Text, const QPoint&) {
        FQuickEdits.DMTextTargetGoToVerseDrop(Text);
    };
    TControlBand* quickSearch =
        bar.SetBand(cbQuickBibleSearch, QStringLiteral("RzPanelQuickBibleSearch"),
                    FQuickEdits.QuickSearchContent(), kBandDesignWidths[cbQuickBibleSearch]);
    quickSearch->OnTextDropped = [this](const QString& Text, const QPoint&) {
        FQuickEdits.DMTextTargetQuickSearchDrop(Text);
    };

    QAction* copy = OwnerAction("ActionMainCopy", QStringLiteral("Copy Selected Text"), "edit-copy");
    QAction* copyVerses =
        OwnerAction("ActionCopyVerses", QStringLiteral("Copy Verse(s)..."), "view-list-text");
    QToolButton* copySelected = ToolButton(copy);
    copySelected->setObjectName(QStringLiteral("RzToolButtonCopySelected"));
    bar.SetBand(cbCopy, QStringLiteral("RzPanelCopyToolbar"),
                ButtonRow({copySelected, ToolButton(copyVerses)}), kBandDesignWidths[cbCopy]);

    // The order has to match the values of TSearchButton, because the drop handler below turns a
    // position in this list straight into one. Moving a button here without changing the
    // enumeration would send drops to the wrong search.
    FSearchButtons = {
        ToolButton(OwnerAction("ActionSearchBible", QStringLiteral("Search Bible..."), "edit-find")),
        ToolButton(OwnerAction("ActionBigSearch", QStringLiteral("Full Library Search..."), "system-search")),
        ToolButton(OwnerAction("ActionTopicGuide", QStringLiteral("Topic and Verse Guide"), "help-contents")),
        ToolButton(OwnerAction("ActionESI", QStringLiteral("English-Strong's Indexer..."), "languages")),
        ToolButton(OwnerAction("ActionParseVersesFromText",
                               QStringLiteral("Scan Text for Verse References..."), "document-scan")),
    };
    TControlBand* search = bar.SetBand(cbSearch, QStringLiteral("RzPanelSearchButtons"),
                                       ButtonRow(FSearchButtons), kBandDesignWidths[cbSearch]);
    search->OnTextDropped = [this, search](const QString& Text, const QPoint& Point) {
        // The button under the drop point: the last one whose left edge lies left of it.
        int index = 0;
        // Index 0 needs no test: it stands for a drop on the first button and for one left of it,
        // on the grip. With buttons 30 pixels wide and no spacing, a drop 65 pixels right of the
        // first button's left edge passes the edges at 30 and 60 and gives 2. A drop beyond the
        // last button gives 4.
        for (int i = 1; i < FSearchButtons.size(); ++i)
            if (Point.x() >= FSearchButtons[i]->mapTo(search, QPoint(0, 0)).x())
                index = i;
        FQuickEdits.DMTextTargetSearchButtonsDrop(Text, TSearchButton(index));
    };

    auto* tabsDropDown = new QMenu(&FOwner);
    tabsDropDown->setObjectName(QStringLiteral("PopupMenuTabButtonDropDown"));
    // This action serves twice: as the first entry of the drop-down menu and as what a click on
    // the main part of the tabs button does.
    QAction* tabsConfigure = OwnerAction("ActionTabsConfigure",
                                         QStringLiteral("Select Which Tabs to Show..."), "view-list-details");
    tabsDropDown->addAction(tabsConfigure);
    tabsDropDown->addSeparator();
    tabsDropDown->addAction(FOwner.ActionTabsShowAll);
    tabsDropDown->addAction(FOwner.ActionTabsShowFavs);
    // The layout button drops down the layout tools with the presets and custom layouts.
    QToolButton* layoutButton =
        ToolButton(OwnerAction("ActionRestoreLayout", QStringLiteral("Restore Layout"), "view-restore"),
                   FOwner.LayoutFiles().PopupMenuSetLayout);
    layoutButton->setObjectName(QStringLiteral("RzToolButtonLayout"));
    QToolButton* tabsButton = ToolButton(tabsConfigure, tabsDropDown);
    tabsButton->setObjectName(QStringLiteral("RzToolButtonTabs"));
    bar.SetBand(cbLayout, QStringLiteral("RzPanelLayoutToolbar"), ButtonRow({layoutButton, tabsButton}),
                kBandDesignWidths[cbLayout]);

    // The show actions and the reset, on the View menu's "Toolbars" and on the bar's pop-up menu.
    auto make = [this](const char* Name, const QString& Caption) {
        auto* action = new QAction(Caption, &FOwner);
        action->setObjectName(QLatin1String(Name));
        return action;
    };
    ActionControlBarReset = make("ActionControlBarReset", QStringLiteral("Reset Toolbars"));
    // The reset goes through the owner, not straight to this class's ResetToolbars, which packs
    // the bands at once.
    connect(ActionControlBarReset, &QAction::triggered, this, [this] { FOwner.ResetToolbars(false, false); });
    struct TShowRow
    {
        // The address of the member that receives the action. It points into this object and not
        // into the table, so the copy of the table held by updateChecks reads the same members.
        QAction** Field;
        const char* Name;
        const char* Caption;
        TControlBandId Band;
    };
    const TShowRow rows[] = {
        {&ActionViewGoToVerse, "ActionViewGoToVerse", "Show Go To Verse Toolbar", cbGoToVerse},
        {&ActionViewQuickBibleSearch, "ActionViewQuickBibleSearch", "Show Quick Bible Search Toolbar",
         cbQuickBibleSearch},
        {&ActionViewCopyButtons, "ActionViewCopyButtons", "Show Copy Toolbar", cbCopy},
        {&ActionViewSearchButtons, "ActionViewSearchButtons", "Show Search Toolbar", cbSearch},
        {&ActionViewLayoutButtons, "ActionViewLayoutButtons", "Show Layout and Tabs Toolbar", cbLayout},
    };
    ToolbarsMenu = ViewMenu.addMenu(QStringLiteral("Toolbars"));
    ToolbarsMenu->setObjectName(QStringLiteral("ToolbarsMenu"));
    // Both menus get the same action objects, so enabling, checking or triggering one shows in
    // both places.
    for (QMenu* menu : {ToolbarsMenu, ControlBar1->PopupMenuControlBar}) {
        menu->addAction(ActionControlBarReset);
        menu->addSeparator();
    }
    for (const TShowRow& row : rows) {
        QAction* action = make(row.Name, QString::fromLatin1(row.Caption));
        action->setCheckable(true);
        action->setChecked(true);
        const TControlBandId band = row.Band;
        // The connection is to triggered, not toggled: setChecked emits only toggled, so
        // updateChecks can refresh the marks without flipping any band. The new state comes from
        // the bar, not from the action's check mark, which may be out of date.
        connect(action, &QAction::triggered, this,
                [this, band] { ControlBar1->SetBandVisible(band, !ControlBar1->BandVisible(band)); });
        ToolbarsMenu->addAction(action);
        ControlBar1->PopupMenuControlBar->addAction(action);
        *row.Field = action;
    }
    // The checks follow the bands whenever a menu that shows them opens.
    auto updateChecks = [this, rows] {
        // The table is captured by copy because it is local to CreateBands and this runs long
        // after that has returned.
        for (const TShowRow& row : rows)
            (*row.Field)->setChecked(ControlBar1->BandVisible(row.Band));
    };
    connect(ToolbarsMenu, &QMenu::aboutToShow, this, updateChecks);
    connect(ControlBar1->PopupMenuControlBar, &QMenu::aboutToShow, this, updateChecks);
    // Shows all bands in the fixed order, which agrees with the check marks set above.
    ResetToolbars(false);
}

void TMainChrome::ResetToolbars(bool Wrap)
{
    // Without a bar there is nothing to pack, so a call made before CreateControlBar does nothing.
    if (ControlBar1)
        ControlBar1->PackBands(Wrap);
}

// Has to follow the owner's scale-up of the controls, because it judges by the sizes the buttons
// have now. It ends in FitRowsToBands, which is meant to be called once, so the same holds for
// this method.
void TMainChrome::ScaleBandsUp()
{
    if (!ControlBar1)
        return;
    const auto* copySelected =
        ControlBar1->findChild<QToolButton*>(QStringLiteral("RzToolButtonCopySelected"));
    // One copy button stands for all tool buttons. At its unscaled height of 30 the test fails and
    // the 24-pixel images stay; from 37 on, the buttons in every band that has been set get the
    // larger ones.
    if (copySelected && copySelected->minimumHeight() >= kLargeImagesFromButtonHeight)
        for (int id = 0; id < cbCount; ++id)
            if (const TControlBand* band = ControlBar1->Band(TControlBandId(id)))
                for (QToolButton* button :
                     band->Content()->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
                    button->setIconSize(QSize(kLargeToolButtonIconSize, kLargeToolButtonIconSize));
    // The rows are fitted even when the images stay small, since the two depend on different
    // conditions.
    ControlBar1->FitRowsToBands(ScaleValue);
}

bool TMainChrome::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == &FOwner && Event->type() == QEvent::StatusTip) {
        ApplicationEvents1Hint(static_cast<QStatusTipEvent*>(Event)->tip());
        // Swallowing the event keeps QMainWindow from also showing the tip as a temporary message
        // in its status bar.
        return true;
    }
    return false;
}

void TMainChrome::ApplicationEvents1Hint(const QString& Hint)
{
    QLabel* pane = FOwner.RzStatusPaneText;
    if (!pane)
        return;
    // With automatic hints on, each hint replaces the pane's text. With them off, a hint with text
    // is ignored, so other text in the pane stays until an empty hint clears it.
    if (FOwner.FStatusAutoHint)
        pane->setText(StatusHintText(Hint));
    else if (Hint.isEmpty())
        pane->clear();
}

void TMainChrome::SetToolTipFontsColors()
{
    QFont font = QToolTip::font();
    // An empty name in the settings keeps the family the tool tips have now.
    if (!Properties.ToolTipFontName.isEmpty())
        font.setFamily(Properties.ToolTipFontName);
    font.setPointSize(ClampSettingsFontSize(Properties.ToolTipFontSize));
    QToolTip::setFont(font);
    QPalette palette = QToolTip::palette();
    const QColor background = ColorToQColor(Properties.ToolTipBGColor, palette);
    QColor lighter = background.toHsl();
    // The 15 steps of 240 become 15 * 255 / 240 = 15 on Qt's scale of 255, rounded down. A
    // lightness of 200 thus rises to 215, and one of 250 stops at 255, the highest value setHsl
    // takes.
    lighter.setHsl(lighter.hslHue(), lighter.hslSaturation(),
                   std::min(255, lighter.lightness() + kToolTipLighterSteps * 255 / 240));
    // The shade runs from the lighter colour at the top to the setting at the bottom.
    QLinearGradient gradient(0, 0, 0, 1);
    // In this mode 0 to 1 spans the whole painted area, whatever the size of the tip. In the
    // default mode the gradient would be a single pixel high.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, lighter.toRgb());
    gradient.setColorAt(1, background);
    palette.setBrush(QPalette::ToolTipBase, QBrush(gradient));
    palette.setColor(QPalette::ToolTipText, ColorToQColor(Properties.ToolTipTextColor, palette));
    QToolTip::setPalette(palette);
}

// Copies the values as they are stored; the font size is brought into range only when
// StyleModuleTabStrip uses it.
TTabAppearance TabAppearanceSetting()
{
    TTabAppearance look;
    look.FontName = Properties.RzTabsFont;
    look.FontSize = Properties.RzTabsFontSize;
    look.Bold = Properties.RzTabsTextBold;
    look.TextColor = Properties.RzTabsTextColor;
    look.ActiveColor = Properties.RzTabsActiveColor;
    look.Style = Properties.RzTabsStyle;
    look.Align = Properties.RzTabsAlign;
    look.SingleLine = Properties.RzTabsSingleLine;
    return look;
}

void StyleModuleTabStrip(TModuleTabStrip& Strip, const TTabAppearance& Look)
{
    QFont font = Strip.font();
    if (!Look.FontName.isEmpty())
        font.setFamily(Look.FontName);
    font.setPointSize(ClampSettingsFontSize(Look.FontSize));
    font.setBold(Look.Bold);
    Strip.setFont(font);
    QPalette palette = Strip.palette();
    // System colours come from the desktop's palette, never from the one set here before.
    const QPalette desktop = QApplication::palette(&Strip);
    const QColor text = ColorToQColor(Look.TextColor, desktop);
    // The disabled group is left out, so disabled tabs keep the text colour they had.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, text);
    Strip.setPalette(palette);
    Strip.SetActiveColor(ColorToQColor(Look.ActiveColor, desktop));
    Strip.SetTabShape(TabShapeFromSetting(Look.Style));
    Strip.SetAlignTabs(Look.Align);
    Strip.SetSingleLine(Look.SingleLine);
    // Touch: tabs at least 28 pixels high, unless the font already makes them taller.
    const bool touchHeight = ScaleUpControls && QFontInfo(font).pixelSize() + 4 < kTouchTabHeight;
    // A font of 20 pixels gives 20 + 4 = 24, which is below 28, so the height is fixed at 28. A
    // font of 24 pixels reaches 28 and passes 0, as does any font when the scale-up is off.
    Strip.SetFixedTabHeight(touchHeight ? kTouchTabHeight : 0);
    Strip.update();
}

void TMainChrome::SetResourceTabSettings()
{
    // Read once before the loop, so that all strips get the same look.
    const TTabAppearance look = TabAppearanceSetting();
    // The fixed panels and every clone.
    for (TModuleTabStrip* strip : FOwner.Docking().FindInPanels<TModuleTabStrip>())
        StyleModuleTabStrip(*strip, look);
    // Runs after the strips have their new look. Either frame may be absent and is then skipped.
    if (FOwner.FrameDict())
        FOwner.FrameDict()->UpdateTabCorrespondence();
    if (FOwner.FrameComment())
        FOwner.FrameComment()->UpdateTabCorrespondence();
}

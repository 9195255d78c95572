/*
 * Builds six of the dialog's pages: fonts and colours, tab appearance, visible tabs, margin links,
 * verse widgets and text display. Each Create method makes its controls, keeps those needed later
 * in the dialog's members, and returns a page without a parent for the caller to place. The
 * controls get default colours and fixed choices here, but no stored settings; those arrive when
 * UpdateChoices fills the dialog, and ApplyChanges reads the same members back. Several lists and
 * radio groups are read by position, so the order in which their entries are added is part of how
 * settings are stored.
 */
#include "mainwindow/widgets/prefs/PrefsDlg.h"

#include "mainwindow/widgets/prefs/PrefsDlgParts.h"
#include "panels/widgets/ModuleTabStrip.h"
#include "render/html/VerseWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using PrefsDlgParts::kFirstSize;
using PrefsDlgParts::kMarginPercents;
using PrefsDlgParts::ModuleItems;

namespace {

/// The font the verse-widget glyphs are shown in.
const QString kGlyphFont = QStringLiteral("DejaVu Sans");

// Shows one symbol as a centred label of fixed width, so that symbols of different widths line up
// in a column. The parameter is a single UTF-16 unit, so a symbol that needs a surrogate pair
// cannot be passed.
QLabel* Glyph(char16_t Symbol)
{
    auto* label = new QLabel(QString(QChar(Symbol)));
    QFont font(kGlyphFont);
    font.setPointSize(14);
    label->setFont(font);
    label->setFixedWidth(28);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The width limit keeps a long family name from stretching the grid and the whole page. The list
// has no parent until it is added to a layout that belongs to a widget.
QFontComboBox* NewFontList(const QString& Name)
{
    auto* list = new QFontComboBox;
    list->setObjectName(Name);
    list->setMaximumWidth(260);
    return list;
}

// Lists the sizes from kFirstSize to Last. ApplyChanges gets the size back by adding kFirstSize to
// the index, so the entries must start there and leave no gaps.
QComboBox* NewSizeList(const QString& Name, int Last)
{
    auto* list = new QComboBox;
    list->setObjectName(Name);
    FillSizeList(list, kFirstSize, Last);
    return list;
}

// Sets the box's default colour, not the colour in the settings, which comes later when the dialog
// is filled.
TPrefsColorBox* NewColorBox(const QString& Name, TColor Default)
{
    auto* box = new TPrefsColorBox;
    box->setObjectName(Name);
    box->SetDefaultColor(Default);
    return box;
}

// Serves both the tabs list and the margin links list, which ApplyModuleChecks reads in the same
// way: check state in column 0, kind and position as item data. Column 0 grows with its contents
// so that names beside the check boxes are not cut short.
QTreeWidget* NewModuleCheckList(const QString& Name)
{
    auto* tree = new QTreeWidget;
    tree->setObjectName(Name);
    tree->setColumnCount(2);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    return tree;
}

} // namespace

// --- pages

QWidget* TDlgPrefs::CreateFontsAndColorsPage()
{
    // The layout is created on the page, so widgets added to it, directly or through the group
    // boxes, become the page's descendants and are deleted with it. The members are plain pointers
    // and own nothing.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* text = new QGroupBox(QStringLiteral("Default text settings"));
    auto* grid = new QGridLayout(text);
    FCDefaultTextFont = NewFontList(QStringLiteral("FCDefaultTextFont"));
    // The size goes up to 30 here and for pop-ups, but only to 16 for the tabs; both ranges begin
    // at the same first size, so one conversion fits them all.
    FCDefaultTextSize = NewSizeList(QStringLiteral("FCDefaultTextSize"), 30);
    FCDefaultTextColor = NewColorBox(QStringLiteral("FCDefaultTextColor"), clWindowText);
    FCDefaultTextBackground = NewColorBox(QStringLiteral("FCDefaultTextBackground"), clWindow);
    FCFootnotesColor = NewColorBox(QStringLiteral("FCFootnotesColor"), 0x800080);
    FCBookRefLinkColor = NewColorBox(QStringLiteral("FCBookRefLinkColor"), 0x008080);
    FCCommentaryLinkColor = NewColorBox(QStringLiteral("FCCommentaryLinkColor"), 0x808000);
    FCStrongsLinkColor = NewColorBox(QStringLiteral("FCStrongsLinkColor"), 0x008000);
    FCDefaultSearchHighlightColor = NewColorBox(QStringLiteral("FCDefaultSearchHighlightColor"), 0x00FFFF);
    FCDefaultLinkColor = NewColorBox(QStringLiteral("FCDefaultLinkColor"), 0xFF0000);
    grid->addWidget(new QLabel(QStringLiteral("Font:")), 0, 0);
    grid->addWidget(FCDefaultTextFont, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Size:")), 0, 4);
    grid->addWidget(FCDefaultTextSize, 0, 5);
    // The order here decides only the place on the page. ApplyChanges reads the boxes through
    // their own members, so pairs can be moved freely.
    const QList<QPair<const char*, TPrefsColorBox*>> colors = {
        {"Text Color:", FCDefaultTextColor},
        {"Background:", FCDefaultTextBackground},
        {"Footnotes:", FCFootnotesColor},
        {"Book Ref. Link:", FCBookRefLinkColor},
        {"Commentary Link:", FCCommentaryLinkColor},
        {"Strong's Link:", FCStrongsLinkColor},
        {"Search Highlight:", FCDefaultSearchHighlightColor},
        {"Link Color:", FCDefaultLinkColor},
    };
    // Three pairs of caption and box fill a row, beginning under the font row. For i = 4, the
    // Commentary Link, the row is 1 + 4 / 3 = 2 and the columns are 2 and 3. Nine pairs fill rows
    // 1 to 3; a tenth would land in row 4, where the panel link stands.
    for (int i = 0; i < colors.size(); ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(colors[i].first)), 1 + i / 3, (i % 3) * 2);
        grid->addWidget(colors[i].second, 1 + i / 3, (i % 3) * 2 + 1, Qt::AlignLeft);
    }
    // The target "#" leads nowhere; the anchor is there so that the label emits linkActivated,
    // which opens the panel sub-dialog. Code that sets this label's text again, for instance to
    // make it bold, has to keep an anchor in it.
    RzURLLabelIndividualPanels =
        new QLabel(QStringLiteral("<a href=\"#\">Set individual panel properties...</a>"));
    RzURLLabelIndividualPanels->setObjectName(QStringLiteral("RzURLLabelIndividualPanels"));
    connect(RzURLLabelIndividualPanels, &QLabel::linkActivated, this,
            [this] { RzURLLabelIndividualPanelsClick(); });
    grid->addWidget(RzURLLabelIndividualPanels, 4, 0, 1, 6, Qt::AlignRight);
    layout->addWidget(text);

    auto* margin =
        new QGroupBox(QStringLiteral("Bible margin, Strong's links, and Bible Panel active verse"));
    auto* marginGrid = new QGridLayout(margin);
    ComboBoxMarginFontPct = new QComboBox;
    ComboBoxMarginFontPct->setObjectName(QStringLiteral("ComboBoxMarginFontPct"));
    // ApplyChanges cuts the last character off the chosen entry and reads the rest as a whole
    // number, so each entry needs exactly one character after its digits.
    ComboBoxMarginFontPct->addItems(kMarginPercents);
    FCCBHighlightBiblePanelActiveVerse = NewCheckBox(QStringLiteral("Highlight Active Verse:"),
                                                     QStringLiteral("FCCBHighlightBiblePanelActiveVerse"));
    FCActiveVerseBackgroundColor = NewColorBox(QStringLiteral("FCActiveVerseBackgroundColor"), 0xBEE6F1);
    FCVerseWidgetColor = NewColorBox(QStringLiteral("FCVerseWidgetColor"), 0x004800);
    marginGrid->addWidget(new QLabel(QStringLiteral("Margin Font Size:")), 0, 0);
    marginGrid->addWidget(ComboBoxMarginFontPct, 0, 1, Qt::AlignLeft);
    marginGrid->addWidget(FCCBHighlightBiblePanelActiveVerse, 0, 2);
    marginGrid->addWidget(FCActiveVerseBackgroundColor, 0, 3, Qt::AlignLeft);
    marginGrid->addWidget(new QLabel(QStringLiteral("Verse Widgets:")), 1, 0);
    marginGrid->addWidget(FCVerseWidgetColor, 1, 1, Qt::AlignLeft);
    // Column 4 holds no widget and takes the spare width, which keeps the controls together at the
    // left.
    marginGrid->setColumnStretch(4, 1);
    layout->addWidget(margin);

    auto* popup = new QGroupBox(QStringLiteral("Pop-up verse text and tooltips"));
    auto* popupGrid = new QGridLayout(popup);
    FCPopupFont = NewFontList(QStringLiteral("FCPopupFont"));
    FCPopupTextSize = NewSizeList(QStringLiteral("FCPopupTextSize"), 30);
    FCPopupTextColor = NewColorBox(QStringLiteral("FCPopupTextColor"), 0);
    FCPopupBackground = NewColorBox(QStringLiteral("FCPopupBackground"), 0xF7F2F1);
    popupGrid->addWidget(new QLabel(QStringLiteral("Font:")), 0, 0);
    popupGrid->addWidget(FCPopupFont, 0, 1, 1, 3);
    popupGrid->addWidget(new QLabel(QStringLiteral("Size:")), 0, 4);
    popupGrid->addWidget(FCPopupTextSize, 0, 5);
    popupGrid->addWidget(new QLabel(QStringLiteral("Text Color:")), 1, 0);
    popupGrid->addWidget(FCPopupTextColor, 1, 1, Qt::AlignLeft);
    popupGrid->addWidget(new QLabel(QStringLiteral("Background:")), 1, 2);
    popupGrid->addWidget(FCPopupBackground, 1, 3, Qt::AlignLeft);
    layout->addWidget(popup);
    // The stretch takes the spare height, so the group boxes stay at the top when the page is
    // taller than they need.
    layout->addStretch(1);
    return page;
}

QWidget* TDlgPrefs::CreateTabsAppearancePage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    DLrzTabsFont = NewFontList(QStringLiteral("DLrzTabsFont"));
    // Tab captions stop at 16 points. The list still begins at kFirstSize, as the conversion from
    // index to size requires.
    DLrzTabsFontSize = NewSizeList(QStringLiteral("DLrzTabsFontSize"), 16);
    CErzTabFontColor = NewColorBox(QStringLiteral("CErzTabFontColor"), clBtnText);
    DLrzActiveTabColor = NewColorBox(QStringLiteral("DLrzActiveTabColor"), clBtnFace);
    DLrzInactiveTabsColor = NewColorBox(QStringLiteral("DLrzInactiveTabsColor"), clBtnHighlight);
    DLrzCorrespondingTabsColor = NewColorBox(QStringLiteral("DLrzCorrespondingTabsColor"), 0x00FFFF);
    grid->addWidget(new QLabel(QStringLiteral("Font:")), 0, 0);
    grid->addWidget(DLrzTabsFont, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Size:")), 0, 2);
    grid->addWidget(DLrzTabsFontSize, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Color:")), 1, 0);
    grid->addWidget(CErzTabFontColor, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Active Tab:")), 2, 0);
    grid->addWidget(DLrzActiveTabColor, 2, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Inactive Tabs:")), 3, 0);
    grid->addWidget(DLrzInactiveTabsColor, 3, 1, Qt::AlignLeft);
    auto* corresponding =
        new QLabel(QStringLiteral("Inactive tabs with corresponding entries (Books and Commentaries):"));
    // The long caption would otherwise set the width of the grid. It wraps over columns 0 and 1,
    // and its colour box stands in column 2 instead of column 1 like the others.
    corresponding->setWordWrap(true);
    grid->addWidget(corresponding, 4, 0, 1, 2);
    grid->addWidget(DLrzCorrespondingTabsColor, 4, 2, Qt::AlignLeft);
    grid->setColumnStretch(4, 1);
    layout->addLayout(grid);

    auto* row = new QHBoxLayout;
    // The call also sets the RadioGroupTabShape member, which is null until then, so connecting
    // the group further down has to wait for it. ApplyChanges stores the checked id as the tab
    // style, so the order of these captions is the stored code.
    row->addWidget(NewRadioGroup(QStringLiteral("Shape"),
                                 {QStringLiteral("Single Slant"), QStringLiteral("Double Slant"),
                                  QStringLiteral("Cut Corner"), QStringLiteral("Round Corners")},
                                 RadioGroupTabShape, QStringLiteral("RadioGroupTabShape")));
    // ApplyChanges looks for id 1 as justified and id 2 as a single row; both flags are off for id
    // 0. A caption inserted between these would shift the meaning of the ids.
    row->addWidget(
        NewRadioGroup(QStringLiteral("Alignment"),
                      {QStringLiteral("Normal"), QStringLiteral("Justify"), QStringLiteral("Single Row")},
                      RadioGroupTabAlign, QStringLiteral("RadioGroupTabAlign")));
    auto* user = new QGroupBox(QStringLiteral("User Modules"));
    auto* userLayout = new QVBoxLayout(user);
    CheckBoxUserModuleIcon =
        NewCheckBox(QStringLiteral("Show Pen Icon"), QStringLiteral("CheckBoxUserModuleIcon"));
    userLayout->addWidget(CheckBoxUserModuleIcon);
    userLayout->addStretch(1);
    row->addWidget(user);
    layout->addLayout(row);

    auto* sample = new QGroupBox(QStringLiteral("Sample (shows what your changes above will look like)"));
    auto* sampleLayout = new QVBoxLayout(sample);
    RzTabControlSample = new TModuleTabStrip;
    RzTabControlSample->setObjectName(QStringLiteral("RzTabControlSample"));
    // The captions are fixed examples and do not depend on the modules that are loaded, so the
    // sample looks the same in each installation apart from the chosen appearance.
    for (const char* caption : {"Item A", "Item B", "User1 C", "Tab A", "Tab B", "User2 C"}) {
        TModuleTab tab;
        tab.Caption = QString::fromUtf8(caption);
        RzTabControlSample->AddTab(tab);
    }
    // Selecting the first tab gives the sample one active tab beside inactive ones, so both
    // colours can be seen at once. It happens before the strip's signal is connected and so does
    // not start a redraw.
    RzTabControlSample->SetTabIndex(0);
    sampleLayout->addWidget(RzTabControlSample);
    // Two rows of three, as a narrow panel shows them.
    sample->setMaximumWidth(420);
    layout->addWidget(sample);
    layout->addStretch(1);

    // The connections come last because UpdateTabSample reads the controls of this page. Connected
    // earlier, a signal raised while the lists are filled or the tabs added could call it while
    // some members are still null.
    for (QFontComboBox* list : {DLrzTabsFont})
        connect(list, &QFontComboBox::currentFontChanged, this, [this] { UpdateTabSample(); });
    // This signal also fires when the program sets the index, so filling the dialog redraws the
    // sample as well, not just a choice by the user.
    connect(DLrzTabsFontSize, &QComboBox::currentIndexChanged, this, [this] { UpdateTabSample(); });
    for (TPrefsColorBox* box :
         {CErzTabFontColor, DLrzActiveTabColor, DLrzInactiveTabsColor, DLrzCorrespondingTabsColor})
        connect(box, &TPrefsColorBox::Changed, this, [this] { UpdateTabSample(); });
    // idClicked is raised by a click and not by setChecked, so code that checks a button when
    // filling the dialog has to call UpdateTabSample itself.
    for (QButtonGroup* group : {RadioGroupTabShape, RadioGroupTabAlign})
        connect(group, &QButtonGroup::idClicked, this, [this] { UpdateTabSample(); });
    connect(CheckBoxUserModuleIcon, &QCheckBox::toggled, this, [this] { UpdateTabSample(); });
    // The strip's own changes also lead to a redraw. UpdateTabSample must therefore not raise
    // Changed each time it runs, or it would be called again from within itself.
    connect(RzTabControlSample, &TModuleTabStrip::Changed, this, [this] { UpdateTabSample(); });
    return page;
}

// The check list starts empty and gets its module items when the dialog is filled. Ticks here and
// the two buttons change only the items; the modules keep their tab flags until ApplyModuleChecks
// copies the ticks over.
QWidget* TDlgPrefs::CreateVisibleTabsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    RzCheckListTabs = NewModuleCheckList(QStringLiteral("RzCheckListTabs"));
    layout->addWidget(RzCheckListTabs, 1);
    auto* buttons = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("Check All"));
    all->setObjectName(QStringLiteral("ButtonCheckAllTabs"));
    auto* none = new QPushButton(QStringLiteral("Uncheck All"));
    none->setObjectName(QStringLiteral("ButtonUnCheckAllTabs"));
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // ApplyChanges stores StartupFavTabs as true for id 0 and false for id 1, so the choice that
    // limits the tabs has to stay first.
    layout->addWidget(NewRadioGroup(
        QStringLiteral("When Orrindel Starts,"),
        {QStringLiteral("Show only my selected library tabs."), QStringLiteral("Show all library tabs.")},
        RadioGroupStartupTabs, QStringLiteral("RadioGroupStartupTabs")));
    // Items the user cannot tick by hand are skipped, so Check All and Uncheck All leave them in
    // the state they were filled with. The items are looked up at the click, since the list is
    // still empty when this page is built.
    const auto setAll = [this](bool Checked) {
        for (QTreeWidgetItem* item : ModuleItems(RzCheckListTabs))
            if (item->flags() & Qt::ItemIsUserCheckable)
                item->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
    };
    // setAll is a local that ends with this method, so the slots take a copy of it. That copy
    // holds just the dialog pointer, which stays valid while the buttons exist.
    connect(all, &QPushButton::clicked, this, [setAll] { setAll(true); });
    connect(none, &QPushButton::clicked, this, [setAll] { setAll(false); });
    return page;
}

// The three buttons only change ticks in the list; a module's link flag follows when the changes
// are applied, and a real difference then updates the Bible displays.
QWidget* TDlgPrefs::CreateMarginLinksPage()
{
    auto* page = new QWidget;
    // Of the pages built here this is the one with an object name, so it can be found by that name
    // among the dialog's children. The name is a plain identifier, separate from the caption shown
    // in the page list.
    page->setObjectName(QStringLiteral("Bible Margin Links"));
    auto* layout = new QVBoxLayout(page);
    RzCheckList1 = NewModuleCheckList(QStringLiteral("RzCheckList1"));
    layout->addWidget(RzCheckList1, 1);
    auto* buttons = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("Check All"));
    all->setObjectName(QStringLiteral("ButtonLinksAll"));
    auto* none = new QPushButton(QStringLiteral("Uncheck All"));
    none->setObjectName(QStringLiteral("ButtonLinksNone"));
    // Unlike the other two buttons this one is kept in a member, so that other methods of the
    // dialog can reach it.
    ButtonLinksUser = new QPushButton(QStringLiteral("Check Only User-Editable Resources"));
    ButtonLinksUser->setObjectName(QStringLiteral("ButtonLinksUser"));
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addWidget(ButtonLinksUser);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    CheckBoxBoldUserLinks =
        NewCheckBox(QStringLiteral("Use bold type for user-editable resource links in the Bible margin."),
                    QStringLiteral("CheckBoxBoldUserLinks"));
    layout->addWidget(CheckBoxBoldUserLinks);
    // The number tells SetMarginChecks what to tick: 0 for all resources, 1 for none and 2 for the
    // user-editable ones. Both sides must keep the same numbering.
    connect(all, &QPushButton::clicked, this, [this] { SetMarginChecks(0); });
    connect(none, &QPushButton::clicked, this, [this] { SetMarginChecks(1); });
    connect(ButtonLinksUser, &QPushButton::clicked, this, [this] { SetMarginChecks(2); });
    return page;
}

// The upper part has a fixed row for each action widget, and the lower part has
// kFavoriteModuleWidgetCount rows that each pair a glyph with a commentary.
QWidget* TDlgPrefs::CreateVerseWidgetsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* actions = new QGroupBox(QStringLiteral("Action Widgets"));
    auto* grid = new QGridLayout(actions);
    // These boxes have no caption because the glyph has to stand between the box and its text; the
    // text is a separate label in the third column.
    CheckBoxWidgetSync = NewCheckBox(QString(), QStringLiteral("CheckBoxWidgetSync"));
    CheckBoxWidgetPlay = NewCheckBox(QString(), QStringLiteral("CheckBoxWidgetPlay"));
    CheckBoxWidgetTopic = NewCheckBox(QString(), QStringLiteral("CheckBoxWidgetTopic"));
    CheckBoxWidgetCopy = NewCheckBox(QString(), QStringLiteral("CheckBoxWidgetCopy"));
    CheckBoxWidgetRelated = NewCheckBox(QString(), QStringLiteral("CheckBoxWidgetRelated"));
    // Each row ties a box to the glyph constant of its widget, so the symbol shown here comes from
    // the same definition that the included verse widget header provides. The table is needed just
    // while the grid is built.
    const QList<std::tuple<QCheckBox*, const TVerseWidgetGlyph*, const char*>> rows = {
        {CheckBoxWidgetSync, &kSyncWidgetGlyph,
         "Set active verse and perform \"Go To Verse\" actions from the Sync Options section (left)."},
        {CheckBoxWidgetPlay, &kPlayWidgetGlyph,
         "Play Bible audio. Requires supported Bible audio files. See Help for details."},
        {CheckBoxWidgetTopic, &kTopicGuideWidgetGlyph, "Topic and Verse Guide"},
        {CheckBoxWidgetCopy, &kCopyWidgetGlyph, "Copy Verse(s)"},
        {CheckBoxWidgetRelated, &kRelatedWidgetGlyph, "Find Related Verses"},
    };
    for (int i = 0; i < rows.size(); ++i) {
        const auto& [box, glyph, text] = rows[i];
        auto* label = new QLabel(QString::fromUtf8(text));
        label->setWordWrap(true);
        // The box has no text of its own, so the buddy link records which label describes it, for
        // instance for assistive tools.
        label->setBuddy(box);
        grid->addWidget(box, i, 0);
        grid->addWidget(Glyph(glyph->Symbol), i, 1);
        grid->addWidget(label, i, 2);
    }
    grid->setColumnStretch(2, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(actions, 1);
    // The stored widget size is the checked id, so new sizes belong at the end of the captions.
    // With stretch 0 and top alignment the group keeps its natural size, while the action rows
    // take the remaining width.
    row->addWidget(NewRadioGroup(QStringLiteral("Widget Size"),
                                 {QStringLiteral("Based on Font"), QStringLiteral("Small"),
                                  QStringLiteral("Medium"), QStringLiteral("Large")},
                                 RadioGroupWidgetSize, QStringLiteral("RadioGroupWidgetSize")),
                   0, Qt::AlignTop);
    layout->addLayout(row);

    auto* favorites = new QGroupBox(QStringLiteral("Favorite Commentaries"));
    auto* favGrid = new QGridLayout(favorites);
    QFont glyphFont(kGlyphFont);
    glyphFont.setPointSize(13);
    // Rows count from 0 in the arrays and settings but from 1 in captions and object names: r = 0
    // gives the box "1" named CheckBoxCmtyWidget1, while ApplyChanges stores it in
    // FavoriteModuleWidgets[0].
    for (int r = 0; r < kFavoriteModuleWidgetCount; ++r) {
        CheckBoxCmtyWidget[r] =
            NewCheckBox(QString::number(r + 1), QStringLiteral("CheckBoxCmtyWidget%1").arg(r + 1));
        CBCmtyWidget[r] = new QComboBox;
        CBCmtyWidget[r]->setObjectName(QStringLiteral("CBCmtyWidget%1").arg(r + 1));
        CBCmtyWidget[r]->setFont(glyphFont);
        // ApplyChanges stores the position in this list as WidgetIndex. Reordering
        // kFavoriteWidgetGlyphs would make settings already saved point to other symbols, and the
        // entries must be added in exactly that order.
        for (const TVerseWidgetGlyph& glyph : kFavoriteWidgetGlyphs)
            CBCmtyWidget[r]->addItem(QString(QChar(glyph.Symbol)));
        // The module list stays empty here and is filled with the dialog. Its first entry has to
        // mean no module, with the commentaries after it in their own order, because ApplyChanges
        // takes entry n as commentary n - 1.
        CBCmtyWidgetModule[r] = new QComboBox;
        CBCmtyWidgetModule[r]->setObjectName(QStringLiteral("CBCmtyWidgetModule%1").arg(r + 1));
        // The width follows the minimum of 30 characters set below instead of the longest title,
        // so a long commentary name cannot widen the page.
        CBCmtyWidgetModule[r]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        CBCmtyWidgetModule[r]->setMinimumContentsLength(30);
        favGrid->addWidget(CheckBoxCmtyWidget[r], r, 0);
        favGrid->addWidget(CBCmtyWidget[r], r, 1);
        favGrid->addWidget(CBCmtyWidgetModule[r], r, 2);
        // Choosing a module ticks the row; "NONE" leaves the box as it is.
        connect(CBCmtyWidgetModule[r], &QComboBox::activated, this, [this, r](int Index) {
            // activated is raised only when the user picks an entry, so filling the list does not
            // tick the row. r is captured by value because the loop is over by the time the slot
            // runs.
            if (Index > 0)
                CheckBoxCmtyWidget[r]->setChecked(true);
        });
    }
    favGrid->setColumnStretch(3, 1);
    layout->addWidget(favorites);
    layout->addStretch(1);
    return page;
}

// Collects the choices for showing Bible text and the defaults for new verse lists. The two parts
// take effect differently: changes to the text display refresh the open Bible panels on Apply,
// while the verse list defaults are only stored.
QWidget* TDlgPrefs::CreateTextDisplayPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // Id 0 is stored as LinkMultipleVerses = true and id 1 as false. A change here marks the
    // resource panels and not the Bible displays.
    layout->addWidget(NewRadioGroup(
        QStringLiteral("Verse Hyperlinking Style"),
        {QStringLiteral("Multiple: Link consecutive verse references; click loads verses in Verse List."),
         QStringLiteral("Individual: Link verse references individually; click sets Bible Panel to verse. "
                        "(Recommended.)")},
        RGVerseLinking, QStringLiteral("RGVerseLinking")));
    // The checked id is stored directly as StartupVerse, so the order of the two captions must
    // match the values of that setting. It has no effect on the open panels.
    layout->addWidget(NewRadioGroup(
        QStringLiteral("When Orrindel starts, set Bible panel to:"),
        {QStringLiteral("Most recently viewed verse."), QStringLiteral("Proverbs chapter of the day.")},
        RGStartup, QStringLiteral("RGStartup")));
    CheckBoxPrevChap = NewCheckBox(QStringLiteral("\"Previous Chapter\" link at beginning of chapter."),
                                   QStringLiteral("CheckBoxPrevChap"));
    CheckBoxNextChap = NewCheckBox(QStringLiteral("\"Next Chapter\" link at end of chapter."),
                                   QStringLiteral("CheckBoxNextChap"));
    layout->addWidget(CheckBoxPrevChap);
    layout->addWidget(CheckBoxNextChap);
    auto* woc = new QHBoxLayout;
    CheckBoxWOC = NewCheckBox(QStringLiteral("Color words of Christ (supported modules only):"),
                              QStringLiteral("CheckBoxWOC"));
    // The literal is written in red, green, blue order and has to be converted to a TColor; the
    // other boxes are given TColor values directly.
    RzColorEditWOC = NewColorBox(QStringLiteral("RzColorEditWOC"), RgbValueToColor(0xBA0000));
    CheckBoxWOCBold = NewCheckBox(QStringLiteral("Bold"), QStringLiteral("CheckBoxWOCBold"));
    woc->addWidget(CheckBoxWOC);
    woc->addWidget(RzColorEditWOC);
    woc->addWidget(CheckBoxWOCBold);
    woc->addStretch(1);
    layout->addLayout(woc);
    // Bold can be chosen only while the colouring is on, but its tick survives being disabled and
    // is still stored by ApplyChanges. toggled is raised only on a change, so the starting state
    // of Bold has to be set where the boxes are filled.
    connect(CheckBoxWOC, &QCheckBox::toggled, CheckBoxWOCBold, &QWidget::setEnabled);
    CheckBoxStrongsWords = NewCheckBox(QStringLiteral("Show Strong's Numbers as Lexicon Words."),
                                       QStringLiteral("CheckBoxStrongsWords"));
    layout->addWidget(CheckBoxStrongsWords);
    // The checked id becomes the ItalicsMode of both the Bible view and the verse lists, so the
    // captions must stay in the order of those mode values.
    layout->addWidget(NewRadioGroup(QStringLiteral("Display of Italicization in Bible Text"),
                                    {QStringLiteral("Normal (Italicized)"), QStringLiteral("Bracketed"),
                                     QStringLiteral("None (No Italicization)")},
                                    RadioGroupItalics, QStringLiteral("RadioGroupItalics")));

    auto* lists = new QGroupBox(QStringLiteral("Verse List Defaults"));
    auto* listLayout = new QGridLayout(lists);
    auto* note = new QLabel(QStringLiteral(
        "When a new Verse List is opened (from a Bible search, etc.), these settings determine the initial "
        "configuration. (Changes take effect on next new Verse List.)"));
    note->setWordWrap(true);
    // The note spans both columns of row 0; the four boxes follow as two rows of two, and the
    // compare line takes row 3 across both columns again.
    listLayout->addWidget(note, 0, 0, 1, 2);
    VLDFootnotes = NewCheckBox(QStringLiteral("Show Footnotes (if any)"), QStringLiteral("VLDFootnotes"));
    VLDCmtLinks = NewCheckBox(QStringLiteral("Show Commentary Links"), QStringLiteral("VLDCmtLinks"));
    VLDBookLinks = NewCheckBox(QStringLiteral("Show Book Ref. Links"), QStringLiteral("VLDBookLinks"));
    VLDUserCmtLinks =
        NewCheckBox(QStringLiteral("Show Edit User Commentary Links"), QStringLiteral("VLDUserCmtLinks"));
    listLayout->addWidget(VLDFootnotes, 1, 0);
    listLayout->addWidget(VLDCmtLinks, 1, 1);
    listLayout->addWidget(VLDBookLinks, 2, 0);
    listLayout->addWidget(VLDUserCmtLinks, 2, 1);
    auto* compare = new QHBoxLayout;
    // Left empty until the dialog is filled. Entry 0 has to stand for no comparison and is stored
    // as an empty string; for the others the visible text itself is stored, so an entry must show
    // exactly the name the setting is to hold.
    VLDCompareVersion = new QComboBox;
    VLDCompareVersion->setObjectName(QStringLiteral("VLDCompareVersion"));
    compare->addWidget(new QLabel(QStringLiteral("Compare Version:")));
    compare->addWidget(VLDCompareVersion);
    compare->addStretch(1);
    listLayout->addLayout(compare, 3, 0, 1, 2);
    layout->addWidget(lists);
    layout->addStretch(1);
    return page;
}

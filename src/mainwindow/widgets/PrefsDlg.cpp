/*
 * Builds the preferences dialog and moves values between its controls, the global Properties and
 * the loaded modules. The constructor creates the pages once. Showing the dialog runs
 * UpdateChoices, which fills the controls and then records their values in FShown. ApplyChanges
 * later compares the controls with that record, stores what the user changed, gathers the needed
 * refreshes in FMarks and runs them at the end. Part of the pages belongs to FBehaviour, which
 * shares FShown and takes part in filling, remembering and applying. The module check lists bypass
 * FShown and are compared with the modules themselves.
 */
#include "mainwindow/widgets/PrefsDlg.h"

#include "mainwindow/state/HelpTopics.h"
#include "mainwindow/widgets/Main.h"
#include "mainwindow/widgets/MainChrome.h"
#include "mainwindow/widgets/PrefsBehaviourPages.h"
#include "mainwindow/widgets/PrefsPanelProps.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/CustomScale.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/widgets/ModuleTabStrip.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/html/StudyTools.h"
#include "render/html/VerseWidgets.h"
#include "tools/widgets/TopicGuideForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

/// Help contexts of the pages, in page order; 0 for none.
constexpr std::array<int, kPrefsPageCount> kPageHelpContexts = {1540, 1550, 1560, 1570, 1716,
                                                                1580, 1590, 1600, 1610,
                                                                kHelpContextPeekwellOptions};

// The texts are also the data. UpdateChoices looks up the stored number with "%" appended, and
// ApplyChanges cuts the last character and parses the rest, so every entry must be a whole number
// followed by one "%".
const QStringList kMarginPercents = {QStringLiteral("50%"), QStringLiteral("60%"), QStringLiteral("70%"),
                                     QStringLiteral("80%"), QStringLiteral("90%"), QStringLiteral("100%")};

/// The font the verse-widget glyphs are shown in.
const QString kGlyphFont = QStringLiteral("DejaVu Sans");

// The size lists start at this value, and a size is recovered as list index plus kFirstSize. Index
// 0 means 6 and index 6 means 12, so filling and reading must use the same constant.
constexpr int kFirstSize = 6;
// The two item roles lead from a check list row back to its module: the first says which of the
// owner's lists it is in, the second gives its position there.
constexpr int kKindRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;

// Stored in kKindRole. mkBible stands for the owner's Bibles(), mkBook for Dictionaries() and
// mkCommentary for Commentaries().
enum TModuleKind
{
    mkBible,
    mkBook,
    mkCommentary,
};

QLabel* Glyph(char16_t Symbol)
{
    auto* label = new QLabel(QString(QChar(Symbol)));
    QFont font(kGlyphFont);
    font.setPointSize(14);
    label->setFont(font);
    // The fixed width keeps the texts beside the symbols aligned, however wide each symbol is
    // drawn.
    label->setFixedWidth(28);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QFontComboBox* NewFontList(const QString& Name)
{
    auto* list = new QFontComboBox;
    list->setObjectName(Name);
    list->setMaximumWidth(260);
    return list;
}

// Only the upper end differs between lists. The lower end stays kFirstSize, because SizeOf and
// UpdateTabSample rely on it when they turn an index into a size.
QComboBox* NewSizeList(const QString& Name, int Last)
{
    auto* list = new QComboBox;
    list->setObjectName(Name);
    FillSizeList(list, kFirstSize, Last);
    return list;
}

TPrefsColorBox* NewColorBox(const QString& Name, TColor Default)
{
    auto* box = new TPrefsColorBox;
    box->setObjectName(Name);
    box->SetDefaultColor(Default);
    return box;
}

/// A group of the module check lists: its item, or null when `Captions` is empty.
QTreeWidgetItem* AddModuleGroup(QTreeWidget* Tree, const QString& Group, TModuleKind Kind,
                                const QList<QPair<QString, QString>>& Captions, const QList<bool>& Checked)
{
    // Returns before the heading is created, so an empty module list leaves no bare heading in the
    // tree. Callers that use the result must allow for null.
    if (Captions.isEmpty())
        return nullptr;
    auto* group = new QTreeWidgetItem(Tree, QStringList{Group});
    QFont bold = group->font(0);
    bold.setBold(true);
    group->setFont(0, bold);
    // The heading is enabled but neither checkable nor selectable, so only the module rows below
    // it can be ticked.
    group->setFlags(Qt::ItemIsEnabled);
    for (int i = 0; i < Captions.size(); ++i) {
        // Captions and Checked run in parallel: Checked needs an entry for each caption, because
        // it is indexed without a check of its own.
        auto* item = new QTreeWidgetItem(group, QStringList{Captions[i].first, Captions[i].second});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(0, Checked[i] ? Qt::Checked : Qt::Unchecked);
        item->setData(0, kKindRole, int(Kind));
        // The position in Captions is kept as the module's index, so Captions must be in the same
        // order as the owner's module list. Sorting or filtering it beforehand would make a tick
        // act on another module.
        item->setData(0, kIndexRole, i);
    }
    // The tree hides the decoration of its top-level items, so the group is opened here rather
    // than left for the user to expand.
    group->setExpanded(true);
    return group;
}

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

/// Every module item of a check list.
QList<QTreeWidgetItem*> ModuleItems(QTreeWidget* Tree)
{
    // Walks exactly two levels, headings and their children, and returns only the children.
    // Headings carry no module roles and must not reach code that reads kKindRole.
    QList<QTreeWidgetItem*> items;
    for (int g = 0; g < Tree->topLevelItemCount(); ++g)
        for (int i = 0; i < Tree->topLevelItem(g)->childCount(); ++i)
            items << Tree->topLevelItem(g)->child(i);
    return items;
}

// The short title goes into the first column, beside the check box, and the full title into the
// second. The order of the modules is kept, as AddModuleGroup needs.
template <class TModule> QList<QPair<QString, QString>> Captions(const std::vector<TModule*>& Modules)
{
    QList<QPair<QString, QString>> captions;
    for (const TModule* m : Modules)
        captions << qMakePair(m->ShortTitle(), m->Title());
    return captions;
}

// The getter is passed as a member pointer, so one helper reads both ShowTab and Link. The result
// has one flag per module, in the same order as Captions gives the texts.
template <class TModule>
QList<bool> Flags(const std::vector<TModule*>& Modules, bool (TModule::*Flag)() const)
{
    QList<bool> flags;
    for (const TModule* m : Modules)
        flags << (m->*Flag)();
    return flags;
}

// Lets a page taller than the dialog scroll, while a smaller one is stretched to the available
// space. The scroll area owns the page from here on, and it is the area, not the page, that goes
// into FPages.
QWidget* Scrolled(QWidget* Page)
{
    auto* area = new QScrollArea;
    area->setWidget(Page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

} // namespace

TDlgPrefs::TDlgPrefs(TMain& Owner) : QDialog(&Owner), FOwner(Owner)
{
    setObjectName(QStringLiteral("DlgPrefs"));
    setWindowTitle(QStringLiteral("Orrindel Preferences"));
    // FBehaviour gets a reference to FShown, so both halves of the dialog record and compare
    // control values in the same place. It must exist before its pages are added below.
    FBehaviour = std::make_unique<TPrefsBehaviourPages>(Owner, FShown);

    FPageList = new QListWidget(this);
    FPageList->setObjectName(QStringLiteral("PageList"));
    FPages = new QStackedWidget(this);
    FPages->setObjectName(QStringLiteral("PageControl"));
    // The order of these calls is the page number. It must agree with TPrefsPage, which callers
    // cast to an index, and with kPageHelpContexts, which is indexed by the active page. Moving or
    // inserting a page means changing all three.
    AddPage(QStringLiteral("Fonts and Colors"), CreateFontsAndColorsPage());
    AddPage(QStringLiteral("Library Tabs Appearance"), CreateTabsAppearancePage());
    AddPage(QStringLiteral("Visible Library Tabs"), CreateVisibleTabsPage());
    AddPage(QStringLiteral("Bible Margin Links"), CreateMarginLinksPage());
    AddPage(QStringLiteral("Verse Widgets"), CreateVerseWidgetsPage());
    AddPage(QStringLiteral("Text Display Options"), CreateTextDisplayPage());
    // The pages of FBehaviour follow the six created here, so their numbers start at 6.
    for (const auto& [caption, page] : FBehaviour->CreatePages(this))
        AddPage(caption, page);
    // The width is measured from the captions, so this has to come after the last AddPage. A
    // caption added later would not be counted and could be cut off.
    FPageList->setFixedWidth(FPageList->sizeHintForColumn(0) + 24);
    // The list drives the stack, never the other way round. Changing pages therefore goes through
    // the list row, as SetActivePage does, or the highlighted caption and the visible page would
    // disagree.
    connect(FPageList, &QListWidget::currentRowChanged, FPages, &QStackedWidget::setCurrentIndex);

    auto* buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton(QDialogButtonBox::Ok);
    CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    ButtonApply = buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::ApplyRole);
    HelpBtn = buttons->addButton(QDialogButtonBox::Help);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    ButtonApply->setObjectName(QStringLiteral("ButtonApply"));
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    // The settings are stored and the panels refreshed before the dialog closes. Apply runs the
    // same method and leaves the dialog open.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        ApplyChanges();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonApply, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });

    auto* top = new QHBoxLayout;
    top->addWidget(FPageList);
    top->addWidget(FPages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);
    SetActivePage(0);
    resize(920, 660);
}

TDlgPrefs::~TDlgPrefs() = default;

// One caption and one page are appended together, which keeps list row and stack index equal. A
// page that brings its own object name keeps it; the others are named after their caption.
void TDlgPrefs::AddPage(const QString& Caption, QWidget* Page)
{
    FPageList->addItem(Caption);
    Page->setObjectName(Page->objectName().isEmpty() ? Caption : Page->objectName());
    FPages->addWidget(Scrolled(Page));
}

int TDlgPrefs::ActivePage() const
{
    return FPages->currentIndex();
}

void TDlgPrefs::SetActivePage(int Page)
{
    // A number outside the range is ignored and the current page stays. That is how Execute(-1)
    // reopens the page shown last.
    if (Page >= 0 && Page < FPages->count())
        FPageList->setCurrentRow(Page);
}

int TDlgPrefs::Execute(int Page)
{
    SetActivePage(Page);
    return exec();
}

// Created on first use and then kept, so callers refresh its choices before each showing.
TDlgPrefs_PanelProps& TDlgPrefs::PanelProps()
{
    if (!FPanelProps)
        FPanelProps = new TDlgPrefs_PanelProps(this);
    return *FPanelProps;
}

// --- pages

QWidget* TDlgPrefs::CreateFontsAndColorsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* text = new QGroupBox(QStringLiteral("Default text settings"));
    auto* grid = new QGridLayout(text);
    FCDefaultTextFont = NewFontList(QStringLiteral("FCDefaultTextFont"));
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
    // The position in this list decides the place in the grid, so reordering the entries
    // rearranges the page.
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
    for (int i = 0; i < colors.size(); ++i) {
        // Three label and box pairs fit in one grid row, below the font row. Entry 4, for example,
        // gets row 1 + 4 / 3 = 2, with its label in column 2 and its box in column 3. The eight
        // entries fill rows 1 to 3, which leaves row 4 for the link below.
        grid->addWidget(new QLabel(QString::fromUtf8(colors[i].first)), 1 + i / 3, (i % 3) * 2);
        grid->addWidget(colors[i].second, 1 + i / 3, (i % 3) * 2 + 1, Qt::AlignLeft);
    }
    RzURLLabelIndividualPanels =
        new QLabel(QStringLiteral("<a href=\"#\">Set individual panel properties...</a>"));
    RzURLLabelIndividualPanels->setObjectName(QStringLiteral("RzURLLabelIndividualPanels"));
    // The "#" target is only a placeholder that makes the label clickable. The label reports the
    // click through linkActivated, and the handler opens the panel properties.
    connect(RzURLLabelIndividualPanels, &QLabel::linkActivated, this,
            [this] { RzURLLabelIndividualPanelsClick(); });
    grid->addWidget(RzURLLabelIndividualPanels, 4, 0, 1, 6, Qt::AlignRight);
    layout->addWidget(text);

    auto* margin =
        new QGroupBox(QStringLiteral("Bible margin, Strong's links, and Bible Panel active verse"));
    auto* marginGrid = new QGridLayout(margin);
    ComboBoxMarginFontPct = new QComboBox;
    ComboBoxMarginFontPct->setObjectName(QStringLiteral("ComboBoxMarginFontPct"));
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
    // The empty fifth column takes the spare width, so the controls stay together on the left.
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
    layout->addStretch(1);
    return page;
}

QWidget* TDlgPrefs::CreateTabsAppearancePage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    DLrzTabsFont = NewFontList(QStringLiteral("DLrzTabsFont"));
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
    corresponding->setWordWrap(true);
    grid->addWidget(corresponding, 4, 0, 1, 2);
    grid->addWidget(DLrzCorrespondingTabsColor, 4, 2, Qt::AlignLeft);
    grid->setColumnStretch(4, 1);
    layout->addLayout(grid);

    auto* row = new QHBoxLayout;
    row->addWidget(NewRadioGroup(QStringLiteral("Shape"),
                                 {QStringLiteral("Single Slant"), QStringLiteral("Double Slant"),
                                  QStringLiteral("Cut Corner"), QStringLiteral("Round Corners")},
                                 RadioGroupTabShape, QStringLiteral("RadioGroupTabShape")));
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
    // The six tabs stand for two rows of three. UpdateTabSample depends on this layout: tabs three
    // apart count as corresponding, and positions 2 and 5, the "User" captions, get the pen icon.
    // Change both places together.
    for (const char* caption : {"Item A", "Item B", "User1 C", "Tab A", "Tab B", "User2 C"}) {
        TModuleTab tab;
        tab.Caption = QString::fromUtf8(caption);
        RzTabControlSample->AddTab(tab);
    }
    RzTabControlSample->SetTabIndex(0);
    sampleLayout->addWidget(RzTabControlSample);
    // Two rows of three, as a narrow panel shows them.
    sample->setMaximumWidth(420);
    layout->addWidget(sample);
    layout->addStretch(1);

    for (QFontComboBox* list : {DLrzTabsFont})
        connect(list, &QFontComboBox::currentFontChanged, this, [this] { UpdateTabSample(); });
    // These connections are made once every control of the page exists, because UpdateTabSample
    // reads all of them, whichever one sent the signal.
    connect(DLrzTabsFontSize, &QComboBox::currentIndexChanged, this, [this] { UpdateTabSample(); });
    for (TPrefsColorBox* box :
         {CErzTabFontColor, DLrzActiveTabColor, DLrzInactiveTabsColor, DLrzCorrespondingTabsColor})
        connect(box, &TPrefsColorBox::Changed, this, [this] { UpdateTabSample(); });
    for (QButtonGroup* group : {RadioGroupTabShape, RadioGroupTabAlign})
        connect(group, &QButtonGroup::idClicked, this, [this] { UpdateTabSample(); });
    connect(CheckBoxUserModuleIcon, &QCheckBox::toggled, this, [this] { UpdateTabSample(); });
    // Clicking another sample tab changes which tabs count as inactive or corresponding, so the
    // colours have to be worked out again.
    connect(RzTabControlSample, &TModuleTabStrip::Changed, this, [this] { UpdateTabSample(); });
    return page;
}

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
    layout->addWidget(NewRadioGroup(
        QStringLiteral("When Orrindel Starts,"),
        {QStringLiteral("Show only my selected library tabs."), QStringLiteral("Show all library tabs.")},
        RadioGroupStartupTabs, QStringLiteral("RadioGroupStartupTabs")));
    const auto setAll = [this](bool Checked) {
        // Rows that the user cannot tick are left alone. This keeps the KJVBible row checked under
        // "Uncheck All", since FillModuleChecks took its checkable flag away.
        for (QTreeWidgetItem* item : ModuleItems(RzCheckListTabs))
            if (item->flags() & Qt::ItemIsUserCheckable)
                item->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
    };
    connect(all, &QPushButton::clicked, this, [setAll] { setAll(true); });
    connect(none, &QPushButton::clicked, this, [setAll] { setAll(false); });
    return page;
}

QWidget* TDlgPrefs::CreateMarginLinksPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Bible Margin Links"));
    auto* layout = new QVBoxLayout(page);
    RzCheckList1 = NewModuleCheckList(QStringLiteral("RzCheckList1"));
    layout->addWidget(RzCheckList1, 1);
    auto* buttons = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("Check All"));
    all->setObjectName(QStringLiteral("ButtonLinksAll"));
    auto* none = new QPushButton(QStringLiteral("Uncheck All"));
    none->setObjectName(QStringLiteral("ButtonLinksNone"));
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
    // The argument is the mode of SetMarginChecks: 0 ticks all rows, 1 clears them and 2 ticks
    // just the modules that are not read-only. The buttons change ticks only; the links themselves
    // change on Apply.
    connect(all, &QPushButton::clicked, this, [this] { SetMarginChecks(0); });
    connect(none, &QPushButton::clicked, this, [this] { SetMarginChecks(1); });
    connect(ButtonLinksUser, &QPushButton::clicked, this, [this] { SetMarginChecks(2); });
    return page;
}

QWidget* TDlgPrefs::CreateVerseWidgetsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* actions = new QGroupBox(QStringLiteral("Action Widgets"));
    auto* grid = new QGridLayout(actions);
    CheckBoxWidgetSync = NewCheckBox(QString(), QStringLiteral("CheckBoxWidgetSync"));
    CheckBoxWidgetPlay = NewCheckBox(QString(), QStringLiteral("CheckBoxWidgetPlay"));
    CheckBoxWidgetTopic = NewCheckBox(QString(), QStringLiteral("CheckBoxWidgetTopic"));
    CheckBoxWidgetCopy = NewCheckBox(QString(), QStringLiteral("CheckBoxWidgetCopy"));
    CheckBoxWidgetRelated = NewCheckBox(QString(), QStringLiteral("CheckBoxWidgetRelated"));
    // Each row ties a check box to its symbol and description. The boxes have no text of their
    // own, because a separate label can wrap a long description.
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
        label->setBuddy(box);
        grid->addWidget(box, i, 0);
        grid->addWidget(Glyph(glyph->Symbol), i, 1);
        grid->addWidget(label, i, 2);
    }
    grid->setColumnStretch(2, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(actions, 1);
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
    for (int r = 0; r < kFavoriteModuleWidgetCount; ++r) {
        CheckBoxCmtyWidget[r] =
            NewCheckBox(QString::number(r + 1), QStringLiteral("CheckBoxCmtyWidget%1").arg(r + 1));
        CBCmtyWidget[r] = new QComboBox;
        CBCmtyWidget[r]->setObjectName(QStringLiteral("CBCmtyWidget%1").arg(r + 1));
        CBCmtyWidget[r]->setFont(glyphFont);
        // The list position is what the setting WidgetIndex stores, so the entries must stay in
        // the order of kFavoriteWidgetGlyphs.
        for (const TVerseWidgetGlyph& glyph : kFavoriteWidgetGlyphs)
            CBCmtyWidget[r]->addItem(QString(QChar(glyph.Symbol)));
        CBCmtyWidgetModule[r] = new QComboBox;
        CBCmtyWidgetModule[r]->setObjectName(QStringLiteral("CBCmtyWidgetModule%1").arg(r + 1));
        // The width follows the minimum length set next, not the longest module title, so one long
        // title cannot widen the whole page.
        CBCmtyWidgetModule[r]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        CBCmtyWidgetModule[r]->setMinimumContentsLength(30);
        favGrid->addWidget(CheckBoxCmtyWidget[r], r, 0);
        favGrid->addWidget(CBCmtyWidget[r], r, 1);
        favGrid->addWidget(CBCmtyWidgetModule[r], r, 2);
        // Choosing a module ticks the row; "NONE" leaves the box as it is.
        connect(CBCmtyWidgetModule[r], &QComboBox::activated, this, [this, r](int Index) {
            // Index 0 is the "NONE" entry. The activated signal comes only from the user's choice,
            // so FillVerseWidgets can select a module without ticking a row that is switched off.
            if (Index > 0)
                CheckBoxCmtyWidget[r]->setChecked(true);
        });
    }
    favGrid->setColumnStretch(3, 1);
    layout->addWidget(favorites);
    layout->addStretch(1);
    return page;
}

QWidget* TDlgPrefs::CreateTextDisplayPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // The first button stands for LinkMultipleVerses being true and the second for false, so
    // button number and setting run in opposite directions. UpdateChoices and ApplyChanges both
    // convert.
    layout->addWidget(NewRadioGroup(
        QStringLiteral("Verse Hyperlinking Style"),
        {QStringLiteral("Multiple: Link consecutive verse references; click loads verses in Verse List."),
         QStringLiteral("Individual: Link verse references individually; click sets Bible Panel to verse. "
                        "(Recommended.)")},
        RGVerseLinking, QStringLiteral("RGVerseLinking")));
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
    // This default is written as an RGB value and converted, unlike the other colour boxes, which
    // are given a TColor directly.
    RzColorEditWOC = NewColorBox(QStringLiteral("RzColorEditWOC"), RgbValueToColor(0xBA0000));
    CheckBoxWOCBold = NewCheckBox(QStringLiteral("Bold"), QStringLiteral("CheckBoxWOCBold"));
    woc->addWidget(CheckBoxWOC);
    woc->addWidget(RzColorEditWOC);
    woc->addWidget(CheckBoxWOCBold);
    woc->addStretch(1);
    layout->addLayout(woc);
    // Bold has a meaning only while the words are coloured. The signal fires only when the state
    // changes, so UpdateChoices sets the enabled state itself as well.
    connect(CheckBoxWOC, &QCheckBox::toggled, CheckBoxWOCBold, &QWidget::setEnabled);
    CheckBoxStrongsWords = NewCheckBox(QStringLiteral("Show Strong's Numbers as Lexicon Words."),
                                       QStringLiteral("CheckBoxStrongsWords"));
    layout->addWidget(CheckBoxStrongsWords);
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
    // Only the box is created here. UpdateChoices fills it, since the entries depend on the Bibles
    // loaded at that time.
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

// --- filling

void TDlgPrefs::showEvent(QShowEvent* event)
{
    // The dialog object is kept between uses, so its controls are filled when it is shown and not
    // in the constructor. The wait cursor covers the filling of the font, module and commentary
    // lists.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadDialogCustomColors(Properties.CustomColors);
    // Kept so that FormClose can tell whether the user edited the custom colours while the dialog
    // was open.
    FLoadedCustomColors = DialogCustomColorList();
    UpdateChoices();
    QApplication::restoreOverrideCursor();
    QDialog::showEvent(event);
}

void TDlgPrefs::UpdateChoices()
{
    // Set while the panel properties dialog is open. Returning to this dialog triggers another
    // show event, and filling the controls then would throw away edits that were not applied yet.
    if (IgnoreUpdateChoices)
        return;
    // Filling stays true while the controls are set from code, including those of the behaviour
    // pages, and is cleared before the values are remembered.
    FBehaviour->Filling = true;
    FBehaviour->UpdatePeekwellCBs();
    const TQVProperties& p = Properties;

    FCDefaultTextFont->setCurrentFont(QFont(p.DefaultFont.MainFont));
    SelectSize(FCDefaultTextSize, p.DefaultFont.MainSize, kFirstSize);
    FCDefaultTextColor->SetColor(p.DefaultFont.TextColor);
    FCDefaultTextBackground->SetColor(p.DefaultFont.BackgroundColor);
    FCFootnotesColor->SetColor(p.BibleViewProperties.FootnotesColor);
    FCBookRefLinkColor->SetColor(p.BibleViewProperties.DictLinkColor);
    FCCommentaryLinkColor->SetColor(p.BibleViewProperties.CommentLinkColor);
    FCStrongsLinkColor->SetColor(p.BibleViewProperties.StrongsLinkColor);
    FCDefaultSearchHighlightColor->SetColor(p.KeyHilightColor);
    FCDefaultLinkColor->SetColor(p.DefaultLinkColor);
    // A percentage that is not in the list gives index -1 and an empty box: 70 finds "70%" at
    // index 2, while 75 finds nothing. ApplyChanges skips an empty box, so such a value survives.
    ComboBoxMarginFontPct->setCurrentIndex(
        kMarginPercents.indexOf(QString::number(p.MarginFontPct) + QLatin1Char('%')));
    FCCBHighlightBiblePanelActiveVerse->setChecked(p.HighlightBiblePanelActiveVerse);
    FCActiveVerseBackgroundColor->SetColor(p.ActiveBibleVerseBGColor);
    FCVerseWidgetColor->SetColor(p.VerseWidgetColor);
    FCPopupFont->setCurrentFont(QFont(p.ToolTipFontName));
    SelectSize(FCPopupTextSize, p.ToolTipFontSize, kFirstSize);
    FCPopupTextColor->SetColor(p.ToolTipTextColor);
    FCPopupBackground->SetColor(p.ToolTipBGColor);
    UpdateIndividualPrefsLink();

    DLrzTabsFont->setCurrentFont(QFont(p.RzTabsFont));
    SelectSize(DLrzTabsFontSize, p.RzTabsFontSize, kFirstSize);
    CErzTabFontColor->SetColor(p.RzTabsTextColor);
    DLrzActiveTabColor->SetColor(p.RzTabsActiveColor);
    DLrzInactiveTabsColor->SetColor(p.RzTabsInactiveColor);
    DLrzCorrespondingTabsColor->SetColor(p.RzTabsCorrespondingColor);
    CheckCode(RadioGroupTabShape, p.RzTabsStyle);
    // Two settings share one group. Single row wins over justify: with both flags set the group
    // shows 2, with only RzTabsAlign it shows 1, and with neither 0. ApplyChanges does the
    // reverse.
    CheckCode(RadioGroupTabAlign, p.RzTabsSingleLine ? 2 : p.RzTabsAlign ? 1 : 0);
    CheckBoxUserModuleIcon->setChecked(p.UserTabIcon);

    FillModuleChecks();
    // Button 0 means "only my selected tabs", so a true setting maps to 0 and a false one to 1.
    CheckCode(RadioGroupStartupTabs, p.StartupFavTabs ? 0 : 1);
    CheckBoxBoldUserLinks->setChecked(p.BoldUserModuleLinks);

    FillVerseWidgets();

    CheckCode(RGVerseLinking, p.LinkMultipleVerses ? 0 : 1);
    CheckCode(RGStartup, p.StartupVerse);
    CheckBoxPrevChap->setChecked(p.IncChPrev);
    CheckBoxNextChap->setChecked(p.IncChNext);
    CheckBoxWOC->setChecked(p.ShowRedLettersRed);
    RzColorEditWOC->SetColor(p.ShowRedLettersColor);
    CheckBoxWOCBold->setChecked(p.ShowRedLettersBold);
    // Needed in addition to the toggled connection, which stays silent when the check box already
    // had the right state.
    CheckBoxWOCBold->setEnabled(p.ShowRedLettersRed);
    CheckBoxStrongsWords->setChecked(p.StrongsNumberAsWord);
    CheckCode(RadioGroupItalics, p.BibleViewProperties.ItalicsMode);
    VLDFootnotes->setChecked(p.VerseListViewProperties.ShowFootnotes);
    VLDCmtLinks->setChecked(p.VerseListViewProperties.LinkCommentaries);
    VLDBookLinks->setChecked(p.VerseListViewProperties.LinkDictionaries);
    VLDUserCmtLinks->setChecked(p.VerseListViewProperties.ShowEditLinks);
    VLDCompareVersion->clear();
    VLDCompareVersion->addItem(QStringLiteral("None"));
    // Starts at 0, the "None" entry, when no version is stored, and otherwise at -1 until a Bible
    // matches. If the second Bible matches, the box holds three entries by then and the index
    // becomes 2. A stored title that matches no loaded Bible leaves the box empty, and
    // ApplyChanges keeps the stored title unless the user picks something.
    int compare = p.VerseListCompareVersion.isEmpty() ? 0 : -1;
    for (const TQVBibleModule* bible : FOwner.Bibles()) {
        VLDCompareVersion->addItem(bible->ShortTitle());
        if (compare < 0 && bible->ShortTitle() == p.VerseListCompareVersion)
            compare = VLDCompareVersion->count() - 1;
    }
    VLDCompareVersion->setCurrentIndex(compare);

    FBehaviour->UpdateChoices();
    FBehaviour->Filling = false;
    // Comes after all controls are filled, because later edits are measured against this record.
    // Values set from code after this point would look like changes made by the user.
    RememberShown();
    // A control that was set to the value it already had sends no signal, so the sample is brought
    // up to date explicitly.
    UpdateTabSample();
}

void TDlgPrefs::FillModuleChecks()
{
    // Both lists are rebuilt from the loaded modules each time, so the indexes stored in the rows
    // match the owner's lists as they are now.
    RzCheckListTabs->clear();
    const auto& bibles = FOwner.Bibles();
    const auto& books = FOwner.Dictionaries();
    const auto& commentaries = FOwner.Commentaries();
    if (QTreeWidgetItem* group = AddModuleGroup(RzCheckListTabs, QStringLiteral("Bibles"), mkBible,
                                                Captions(bibles), Flags(bibles, &TQVBibleModule::ShowTab)))
        for (int i = 0; i < group->childCount(); ++i)
            if (bibles[std::size_t(i)] == FOwner.KJVBible()) {
                // Its tab always shows.
                group->child(i)->setCheckState(0, Qt::Checked);
                // Without the enabled and checkable flags the user cannot clear the row, and
                // "Uncheck All" passes over it. ApplyModuleChecks leaves this Bible out too, so
                // the forced tick is never written to the module.
                group->child(i)->setFlags(Qt::ItemIsSelectable);
            }
    AddModuleGroup(RzCheckListTabs, QStringLiteral("Books"), mkBook, Captions(books),
                   Flags(books, &TQVDictionaryModule::ShowTab));
    // Flags needs the module type and the class of the getter to agree. ShowTab is named through
    // TQVDictionaryModule, so the commentaries are first copied into a list of pointers to that
    // type.
    AddModuleGroup(RzCheckListTabs, QStringLiteral("Commentaries"), mkCommentary, Captions(commentaries),
                   Flags<TQVDictionaryModule>({commentaries.begin(), commentaries.end()},
                                              &TQVDictionaryModule::ShowTab));

    // The second list shows the Link flag instead of ShowTab. Bibles are left out, since only
    // books and commentaries can be linked from the Bible margin.
    RzCheckList1->clear();
    AddModuleGroup(RzCheckList1, QStringLiteral("Books"), mkBook, Captions(books),
                   Flags(books, &TQVDictionaryModule::Link));
    AddModuleGroup(
        RzCheckList1, QStringLiteral("Commentaries"), mkCommentary, Captions(commentaries),
        Flags<TQVDictionaryModule>({commentaries.begin(), commentaries.end()}, &TQVDictionaryModule::Link));
    const bool anyResource = !books.empty() || !commentaries.empty();
    // The widget at this index is the scroll area that AddPage put around the page, so disabling
    // it disables everything on the page.
    FPages->widget(int(TPrefsPage::BibleMarginLinks))->setEnabled(anyResource);
    bool anyEditable = false;
    for (const TQVDictionaryModule* m : books)
        anyEditable = anyEditable || !m->IsReadOnly();
    for (const TQVDictionaryModule* m : commentaries)
        anyEditable = anyEditable || !m->IsReadOnly();
    // With read-only modules alone, "Check Only User-Editable Resources" would just clear the
    // list, so the button is disabled.
    ButtonLinksUser->setEnabled(anyEditable);
}

void TDlgPrefs::FillVerseWidgets()
{
    const TQVProperties& p = Properties;
    CheckBoxWidgetSync->setChecked(p.VerseWidgetSync);
    // StudyTools can be null, which counts as having no verse timing. The box is then cleared and
    // disabled whatever the setting says, and ApplyChanges skips a disabled box, so the stored
    // choice is not lost.
    const bool timing = StudyTools && StudyTools->HasAudioVerseTiming();
    CheckBoxWidgetPlay->setEnabled(timing);
    CheckBoxWidgetPlay->setChecked(timing && p.IncludePlayButtonOnVerseBibleView);
    CheckBoxWidgetTopic->setChecked(p.VerseWidgetTVG);
    CheckBoxWidgetCopy->setChecked(p.VerseWidgetCopy);
    CheckBoxWidgetRelated->setChecked(p.VerseWidgetRelated);
    CheckCode(RadioGroupWidgetSize, p.VerseWidgetSize);
    for (int r = 0; r < kFavoriteModuleWidgetCount; ++r) {
        const TFavoriteModuleWidget& w = p.FavoriteModuleWidgets[std::size_t(r)];
        CheckBoxCmtyWidget[r]->setChecked(w.Enabled);
        // A stored index outside the glyph list selects nothing. ApplyChanges ignores a negative
        // index, so the stored number is not replaced by accident.
        CBCmtyWidget[r]->setCurrentIndex(
            w.WidgetIndex >= 0 && w.WidgetIndex < CBCmtyWidget[r]->count() ? w.WidgetIndex : -1);
        QComboBox* list = CBCmtyWidgetModule[r];
        list->clear();
        list->addItem(QStringLiteral("NONE"));
        // Entry 0 is "NONE", so the commentary at position n stands at entry n + 1; the first
        // commentary is entry 1. The test for 0 below makes the first match win when two modules
        // share a short title. If no module matches, "NONE" is shown, but the stored abbreviation
        // stays until the user changes the box.
        int selected = 0;
        for (const TQVCommentaryModule* c : FOwner.Commentaries()) {
            list->addItem(QStringLiteral("[%1] %2").arg(c->ShortTitle(), c->Title()));
            if (!w.ModuleAbbr.isEmpty() && c->ShortTitle() == w.ModuleAbbr && selected == 0)
                selected = list->count() - 1;
        }
        list->setCurrentIndex(selected);
    }
}

void TDlgPrefs::RememberShown()
{
    // Clears the record for both halves of the dialog, so FBehaviour has to add its own controls
    // afterwards, as the last line does. A control that ApplyChanges checks through FShown belongs
    // in the list below; the module check lists do not, because ApplyModuleChecks compares them
    // with the modules.
    FShown.Clear();
    FShown.Remember({FCDefaultTextFont,
                     FCDefaultTextSize,
                     FCDefaultTextColor,
                     FCDefaultTextBackground,
                     FCFootnotesColor,
                     FCBookRefLinkColor,
                     FCCommentaryLinkColor,
                     FCStrongsLinkColor,
                     FCDefaultSearchHighlightColor,
                     FCDefaultLinkColor,
                     ComboBoxMarginFontPct,
                     FCCBHighlightBiblePanelActiveVerse,
                     FCActiveVerseBackgroundColor,
                     FCVerseWidgetColor,
                     FCPopupFont,
                     FCPopupTextSize,
                     FCPopupTextColor,
                     FCPopupBackground,
                     DLrzTabsFont,
                     DLrzTabsFontSize,
                     CErzTabFontColor,
                     DLrzActiveTabColor,
                     DLrzInactiveTabsColor,
                     DLrzCorrespondingTabsColor,
                     RadioGroupTabShape,
                     RadioGroupTabAlign,
                     CheckBoxUserModuleIcon,
                     RadioGroupStartupTabs,
                     CheckBoxBoldUserLinks,
                     CheckBoxWidgetSync,
                     CheckBoxWidgetPlay,
                     CheckBoxWidgetTopic,
                     CheckBoxWidgetCopy,
                     CheckBoxWidgetRelated,
                     RadioGroupWidgetSize,
                     RGVerseLinking,
                     RGStartup,
                     CheckBoxPrevChap,
                     CheckBoxNextChap,
                     CheckBoxWOC,
                     RzColorEditWOC,
                     CheckBoxWOCBold,
                     CheckBoxStrongsWords,
                     RadioGroupItalics,
                     VLDFootnotes,
                     VLDCmtLinks,
                     VLDBookLinks,
                     VLDUserCmtLinks,
                     VLDCompareVersion});
    for (int r = 0; r < kFavoriteModuleWidgetCount; ++r)
        FShown.Remember({CheckBoxCmtyWidget[r], CBCmtyWidget[r], CBCmtyWidgetModule[r]});
    FBehaviour->RememberShown();
}

// --- the sample and the link

void TDlgPrefs::UpdateTabSample()
{
    // The look is taken from the controls and not from Properties, so the sample shows edits that
    // have not been applied.
    TTabAppearance look;
    look.FontName = DLrzTabsFont->currentFont().family();
    // With no size selected the stored size is used; otherwise the index is converted, so entry 4
    // means size 10.
    look.FontSize = DLrzTabsFontSize->currentIndex() >= 0 ? DLrzTabsFontSize->currentIndex() + kFirstSize
                                                          : Properties.RzTabsFontSize;
    look.TextColor = CErzTabFontColor->Color();
    look.ActiveColor = DLrzActiveTabColor->Color();
    // A group without a checked button reports -1, which is raised to 0, the first shape.
    look.Style = std::max(0, RadioGroupTabShape->checkedId());
    look.Align = RadioGroupTabAlign->checkedId() == 1;
    look.SingleLine = RadioGroupTabAlign->checkedId() == 2;
    StyleModuleTabStrip(*RzTabControlSample, look);
    const QColor inactive = ColorToQColor(DLrzInactiveTabsColor->Color(), palette());
    const QColor corresponding = ColorToQColor(DLrzCorrespondingTabsColor->Color(), palette());
    const int active = RzTabControlSample->TabIndex();
    const QIcon pen = ThemeIcon(TDesignImageList::ilTabs, 0);
    for (int i = 0; i < RzTabControlSample->Count(); ++i) {
        // In two rows of three, the tab above or below the active one is three positions away.
        // With tab 1 active, tab 4 gets the corresponding colour and the others the inactive one.
        RzTabControlSample->SetTabColor(i, std::abs(i - active) == 3 ? corresponding : inactive);
        // Positions 2 and 5 are the "User" samples. The other tabs, and these two while the box is
        // cleared, get an empty icon, which removes a pen set earlier.
        RzTabControlSample->SetTabIcon(
            i, (i == 2 || i == 5) && CheckBoxUserModuleIcon->isChecked() ? pen : QIcon());
    }
}

void TDlgPrefs::UpdateIndividualPrefsLink()
{
    const TQVProperties& p = Properties;
    QFont font = RzURLLabelIndividualPanels->font();
    font.setUnderline(true);
    // Bold tells the user that at least one of the four text views has its own font, so the
    // default font chosen on this page does not apply everywhere.
    font.setBold(!p.BibleViewProperties.UseDefaultFont || !p.VerseListViewProperties.UseDefaultFont ||
                 !p.BookViewProperties.UseDefaultFont || !p.CommentaryViewProperties.UseDefaultFont);
    RzURLLabelIndividualPanels->setFont(font);
}

void TDlgPrefs::RzURLLabelIndividualPanelsClick()
{
    PanelProps().UpdatePanelPropChoices();
    // Must be set before hide and stay set until after show. The show event would otherwise refill
    // this dialog from Properties and discard unapplied edits.
    IgnoreUpdateChoices = true;
    hide();
    if (PanelProps().exec() == QDialog::Accepted)
        ApplyPanelPropChanges();
    show();
    IgnoreUpdateChoices = false;
}

void TDlgPrefs::ApplyPanelPropChanges()
{
    // Accepted panel properties are stored and shown at once, without waiting for Apply.
    // Cancelling the preferences afterwards does not take them back.
    PanelProps().ApplyTo(Properties);
    FOwner.UpdateBibleTextDisplays(false);
    FOwner.ReloadCmtyAndDictPanels(nullptr);
    // The topic guide may not have been created yet; there is nothing to update then.
    if (auto* guide = FOwner.findChild<TTopicGuideForm*>())
        guide->UpdateFont();
    // The search goes through all descendants of the main window, so each open results tree is
    // reached wherever it is docked inside it.
    for (TResultsTreeFrame* tree : FOwner.findChildren<TResultsTreeFrame*>())
        tree->UpdateFonts();
    // The accepted values can switch a view between the default font and its own, which decides
    // whether the link is bold.
    UpdateIndividualPrefsLink();
}

// --- buttons

void TDlgPrefs::SetMarginChecks(int Mode)
{
    // Mode 0 ticks every row and mode 1 clears every row. Mode 2 looks up each module and ticks it
    // when it can be edited. No module is changed here; ApplyModuleChecks writes the links later.
    for (QTreeWidgetItem* item : ModuleItems(RzCheckList1)) {
        bool checked = Mode == 0;
        if (Mode == 2) {
            // The module is found by its stored kind and position, not by its caption, so two
            // modules with the same title are not confused.
            const int index = item->data(0, kIndexRole).toInt();
            const TQVDictionaryModule* m =
                item->data(0, kKindRole).toInt() == mkBook
                    ? static_cast<const TQVDictionaryModule*>(FOwner.Dictionaries()[std::size_t(index)])
                    : FOwner.Commentaries()[std::size_t(index)];
            checked = !m->IsReadOnly();
        }
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TDlgPrefs::HelpBtnClick()
{
    // With no active page the index is -1, which is clamped to the first page, and the upper bound
    // keeps the index inside the table. A context of 0 opens nothing.
    const int context = kPageHelpContexts[std::size_t(std::clamp(ActivePage(), 0, kPrefsPageCount - 1))];
    if (context)
        FOwner.ShowHelpContext(context);
}

void TDlgPrefs::done(int result)
{
    // Both accept and reject end in done, so the closing work runs for OK, Cancel and Escape
    // alike. It comes before the base class hides the dialog and ends the modal loop.
    FormClose();
    QDialog::done(result);
}

void TDlgPrefs::FormClose()
{
    // The shared custom colours go back only when the user changed one.
    const TStringList colors = DialogCustomColorList();
    // This runs on Cancel too: custom colours belong to the shared colour dialog and are kept even
    // when the other edits are dropped.
    if (!(colors == FLoadedCustomColors))
        Properties.CustomColors = colors;
    CancelBtn->setFocus();
}

// --- applying

namespace {

/// The control's value when the user changed it, else the setting's.
template <class T>
T Taken(const TShownValues& Shown, const QObject* Control, const T& FromControl, const T& Setting)
{
    // Both value arguments are worked out before this choice is made, even for an unchanged
    // control. Expressions passed as FromControl must therefore cope with an empty selection, as
    // SizeOf does.
    return Shown.Changed(Control) ? FromControl : Setting;
}

int SizeOf(const QComboBox* List, int Setting)
{
    // Reverses the offset of the size lists: entry 0 is 6 and entry 6 is 12. An empty selection
    // has index -1 and would give 5, so the setting is returned instead.
    return List->currentIndex() >= 0 ? List->currentIndex() + kFirstSize : Setting;
}

} // namespace

void TDlgPrefs::ApplyChanges()
{
    // The marks of an earlier Apply are dropped. From here on the steps only ever set marks, and
    // the refresh at the end acts on what has been gathered.
    FMarks = {};
    TQVProperties& p = Properties;
    // Still the values from the last fill or Apply. It must not be refreshed before the end of
    // this method, or later comparisons would find nothing changed.
    const TShownValues& s = FShown;
    const auto takeBool = [&s](bool& Setting, const QAbstractButton* Box) {
        return StoreSetting(Setting, Taken(s, Box, Box->isChecked(), Setting));
    };
    const auto takeColor = [&s](TColor& Setting, const TPrefsColorBox* Box) {
        return StoreSetting(Setting, Taken(s, Box, Box->Color(), Setting));
    };
    // Handles settings of different types that hold a button number. A group with no checked
    // button reports -1, which an unsigned setting would turn into a large number, so that case is
    // left out.
    const auto takeCode = [&s](auto& Setting, const QButtonGroup* Group) {
        using T = std::decay_t<decltype(Setting)>;
        if (!s.Changed(Group) || Group->checkedId() < 0)
            return false;
        return StoreSetting(Setting, T(Group->checkedId()));
    };

    // The default text settings: any change sets every mark.
    const QString fontName =
        Taken(s, FCDefaultTextFont, FCDefaultTextFont->currentFont().family(), p.DefaultFont.MainFont);
    // The default text values are collected in local variables first, so that they can be compared
    // together with the settings before any of them is stored.
    const int size = Taken(s, FCDefaultTextSize, SizeOf(FCDefaultTextSize, p.DefaultFont.MainSize),
                           p.DefaultFont.MainSize);
    const TColor text = Taken(s, FCDefaultTextColor, FCDefaultTextColor->Color(), p.DefaultFont.TextColor);
    const TColor background =
        Taken(s, FCDefaultTextBackground, FCDefaultTextBackground->Color(), p.DefaultFont.BackgroundColor);
    const TColor footnotes =
        Taken(s, FCFootnotesColor, FCFootnotesColor->Color(), p.BibleViewProperties.FootnotesColor);
    const TColor dictLink =
        Taken(s, FCBookRefLinkColor, FCBookRefLinkColor->Color(), p.BibleViewProperties.DictLinkColor);
    const TColor commentLink = Taken(s, FCCommentaryLinkColor, FCCommentaryLinkColor->Color(),
                                     p.BibleViewProperties.CommentLinkColor);
    const TColor strongsLink =
        Taken(s, FCStrongsLinkColor, FCStrongsLinkColor->Color(), p.BibleViewProperties.StrongsLinkColor);
    const TColor hilight =
        Taken(s, FCDefaultSearchHighlightColor, FCDefaultSearchHighlightColor->Color(), p.KeyHilightColor);
    const TColor link = Taken(s, FCDefaultLinkColor, FCDefaultLinkColor->Color(), p.DefaultLinkColor);
    // One difference among these ten values is enough. It leads to ApplyDefaultFont and to a
    // refresh of both the Bible displays and the resource panels.
    bool fontStep = fontName != p.DefaultFont.MainFont || size != p.DefaultFont.MainSize ||
                    text != p.DefaultFont.TextColor || background != p.DefaultFont.BackgroundColor ||
                    footnotes != p.BibleViewProperties.FootnotesColor ||
                    dictLink != p.BibleViewProperties.DictLinkColor ||
                    commentLink != p.BibleViewProperties.CommentLinkColor ||
                    strongsLink != p.BibleViewProperties.StrongsLinkColor || hilight != p.KeyHilightColor ||
                    link != p.DefaultLinkColor;
    // Has to follow the comparison above. Stored earlier, the new colour would already equal the
    // setting and a change of the link colour alone would go unnoticed.
    StoreSetting(p.DefaultLinkColor, link);

    // Display settings (D).
    bool d = false;
    if (s.Changed(ComboBoxMarginFontPct) && ComboBoxMarginFontPct->currentIndex() >= 0)
        d |= StoreSetting(p.MarginFontPct, ComboBoxMarginFontPct->currentText().chopped(1).toInt());
    // The |= form always runs the call on its right. Written with ||, the first changed setting
    // would stop the following ones from being stored.
    d |= takeBool(p.HighlightBiblePanelActiveVerse, FCCBHighlightBiblePanelActiveVerse);
    d |= takeColor(p.ActiveBibleVerseBGColor, FCActiveVerseBackgroundColor);
    d |= takeColor(p.VerseWidgetColor, FCVerseWidgetColor);
    d |= takeBool(p.BoldUserModuleLinks, CheckBoxBoldUserLinks);
    d |= takeBool(p.VerseWidgetSync, CheckBoxWidgetSync);
    // A disabled box is cleared because no verse timing is available, not because the user chose
    // so. Reading it would overwrite the stored preference.
    if (CheckBoxWidgetPlay->isEnabled())
        d |= takeBool(p.IncludePlayButtonOnVerseBibleView, CheckBoxWidgetPlay);
    d |= takeBool(p.VerseWidgetTVG, CheckBoxWidgetTopic);
    d |= takeBool(p.VerseWidgetCopy, CheckBoxWidgetCopy);
    d |= takeBool(p.VerseWidgetRelated, CheckBoxWidgetRelated);
    d |= takeCode(p.VerseWidgetSize, RadioGroupWidgetSize);
    for (int r = 0; r < kFavoriteModuleWidgetCount; ++r) {
        TFavoriteModuleWidget& w = p.FavoriteModuleWidgets[std::size_t(r)];
        d |= takeBool(w.Enabled, CheckBoxCmtyWidget[r]);
        if (s.Changed(CBCmtyWidget[r]) && CBCmtyWidget[r]->currentIndex() >= 0)
            d |= StoreSetting(w.WidgetIndex, CBCmtyWidget[r]->currentIndex());
        // Entry 0 is "NONE" and stores an empty abbreviation. Any other entry is one ahead of the
        // module's position, so entry 3 takes the commentary at index 2. The list of commentaries
        // must be the one FillVerseWidgets used.
        const int module = CBCmtyWidgetModule[r]->currentIndex();
        if (s.Changed(CBCmtyWidgetModule[r]) && module >= 0)
            d |= StoreSetting(w.ModuleAbbr,
                              module == 0 ? QString()
                                          : FOwner.Commentaries()[std::size_t(module - 1)]->ShortTitle());
    }
    d |= takeBool(p.IncChPrev, CheckBoxPrevChap);
    d |= takeBool(p.IncChNext, CheckBoxNextChap);
    d |= takeBool(p.ShowRedLettersRed, CheckBoxWOC);
    d |= takeColor(p.ShowRedLettersColor, RzColorEditWOC);
    d |= takeBool(p.ShowRedLettersBold, CheckBoxWOCBold);
    d |= takeBool(p.StrongsNumberAsWord, CheckBoxStrongsWords);
    if (s.Changed(RadioGroupItalics) && RadioGroupItalics->checkedId() >= 0) {
        // One group controls the Bible view and the verse lists, so the mode is written to both.
        // UpdateChoices shows the mode of the Bible view.
        const auto mode = std::uint8_t(RadioGroupItalics->checkedId());
        d |= StoreSetting(p.BibleViewProperties.ItalicsMode, mode);
        d |= StoreSetting(p.VerseListViewProperties.ItalicsMode, mode);
    }
    // Only stored.
    takeBool(p.VerseListViewProperties.ShowFootnotes, VLDFootnotes);
    takeBool(p.VerseListViewProperties.LinkCommentaries, VLDCmtLinks);
    takeBool(p.VerseListViewProperties.LinkDictionaries, VLDBookLinks);
    takeBool(p.VerseListViewProperties.ShowEditLinks, VLDUserCmtLinks);
    // "None" is stored as an empty string, which UpdateChoices maps back to entry 0; the word
    // itself would be searched for as a Bible title. An empty box, shown for a title that was not
    // found, leaves the setting alone.
    if (s.Changed(VLDCompareVersion) && VLDCompareVersion->currentIndex() >= 0)
        StoreSetting(p.VerseListCompareVersion,
                     VLDCompareVersion->currentIndex() == 0 ? QString() : VLDCompareVersion->currentText());
    takeCode(p.StartupVerse, RGStartup);
    if (s.Changed(RadioGroupStartupTabs) && RadioGroupStartupTabs->checkedId() >= 0)
        p.StartupFavTabs = RadioGroupStartupTabs->checkedId() == 0;
    // The resource panels (R).
    bool r = false;
    if (s.Changed(RGVerseLinking) && RGVerseLinking->checkedId() >= 0)
        r |= StoreSetting(p.LinkMultipleVerses, RGVerseLinking->checkedId() == 0);

    // FBehaviour applies its own pages here. Its result joins fontStep, so a true answer forces
    // the complete font step even if none of the ten values above differs.
    fontStep |= FBehaviour->ApplyChanges();
    // A font step counts as a change for both kinds of text, while the other settings touch just
    // one of them.
    FMarks.BibleDisplays = d || fontStep;
    FMarks.ResourcePanels = r || fontStep;
    // Gets the local values, because apart from the link colour the new text settings have not
    // been stored by this method.
    if (fontStep)
        ApplyDefaultFont(fontName, size, background, text, footnotes, strongsLink, commentLink, dictLink,
                         link, hilight);

    // Tool tips, at once.
    bool tips = false;
    tips |= StoreSetting(p.ToolTipFontName,
                         Taken(s, FCPopupFont, FCPopupFont->currentFont().family(), p.ToolTipFontName));
    tips |=
        StoreSetting(p.ToolTipFontSize, Taken(s, FCPopupTextSize, SizeOf(FCPopupTextSize, p.ToolTipFontSize),
                                              p.ToolTipFontSize));
    tips |= takeColor(p.ToolTipTextColor, FCPopupTextColor);
    tips |= takeColor(p.ToolTipBGColor, FCPopupBackground);
    if (tips)
        FOwner.SetToolTipFontsColors();

    // Has to run before the final refresh, because changed ticks set further marks for the tab
    // rows and the Bible displays.
    ApplyModuleChecks();

    // Tab appearance, at once.
    bool tabs = false;
    tabs |= StoreSetting(p.RzTabsFont,
                         Taken(s, DLrzTabsFont, DLrzTabsFont->currentFont().family(), p.RzTabsFont));
    tabs |=
        StoreSetting(p.RzTabsFontSize, Taken(s, DLrzTabsFontSize, SizeOf(DLrzTabsFontSize, p.RzTabsFontSize),
                                             p.RzTabsFontSize));
    tabs |= takeColor(p.RzTabsTextColor, CErzTabFontColor);
    tabs |= takeColor(p.RzTabsActiveColor, DLrzActiveTabColor);
    tabs |= takeColor(p.RzTabsInactiveColor, DLrzInactiveTabsColor);
    tabs |= takeColor(p.RzTabsCorrespondingColor, DLrzCorrespondingTabsColor);
    tabs |= takeCode(p.RzTabsStyle, RadioGroupTabShape);
    // One group writes two flags: button 0 clears both, 1 sets only RzTabsAlign and 2 sets only
    // RzTabsSingleLine. The two are thus never both true after a change made here.
    if (s.Changed(RadioGroupTabAlign) && RadioGroupTabAlign->checkedId() >= 0) {
        tabs |= StoreSetting(p.RzTabsAlign, RadioGroupTabAlign->checkedId() == 1);
        tabs |= StoreSetting(p.RzTabsSingleLine, RadioGroupTabAlign->checkedId() == 2);
    }
    const bool penIcon = takeBool(p.UserTabIcon, CheckBoxUserModuleIcon);
    if (tabs || penIcon)
        FOwner.SetResourceTabSettings();
    // The pen icon and the tab colours are set per tab when the panels show their tabs.
    if (penIcon || tabs) {
        FMarks.BibleTabs = FMarks.BookTabs = FMarks.CommentaryTabs = true;
    }

    // The final refresh.
    if (FMarks.BibleTabs && FOwner.FrameBible())
        FOwner.FrameBible()->ShowFavoriteTabs();
    // A panel may not exist. Its mark then has no effect, and the module flags already stored are
    // unaffected.
    if (FMarks.BookTabs && FOwner.FrameDict())
        FOwner.FrameDict()->ShowFavoriteTabs();
    if (FMarks.CommentaryTabs && FOwner.FrameComment())
        FOwner.FrameComment()->ShowFavoriteTabs();
    // Several settings, a font step and changed margin links can all set this mark, yet the Bible
    // texts are rebuilt here just once.
    if (FMarks.BibleDisplays)
        FOwner.UpdateBibleTextDisplays(false);
    // With neither books nor commentaries loaded there is no resource text to reload, so the mark
    // is passed over.
    if (FMarks.ResourcePanels && (!FOwner.Dictionaries().empty() || !FOwner.Commentaries().empty()))
        FOwner.ReloadCmtyAndDictPanels(nullptr);
    // What was applied is what the controls show from now on.
    RememberShown();
    FOwner.update();
}

void TDlgPrefs::ApplyModuleChecks()
{
    // Ticks are compared with the flags the modules hold now, not with FShown. A module is written
    // to only when the two differ, so a second Apply without edits changes nothing and sets no
    // marks.
    const auto& bibles = FOwner.Bibles();
    const auto& books = FOwner.Dictionaries();
    const auto& commentaries = FOwner.Commentaries();
    // Finds a book or a commentary from the roles of a row. Every kind except mkBook is treated as
    // a commentary, so Bible rows must be handled before it is called. An index past the end gives
    // null, and the callers skip that row.
    const auto resource = [&](int Kind, int Index) -> TQVDictionaryModule* {
        if (Kind == mkBook)
            return Index < int(books.size()) ? books[std::size_t(Index)] : nullptr;
        return Index < int(commentaries.size()) ? commentaries[std::size_t(Index)] : nullptr;
    };
    for (QTreeWidgetItem* item : ModuleItems(RzCheckListTabs)) {
        const int kind = item->data(0, kKindRole).toInt();
        const int index = item->data(0, kIndexRole).toInt();
        const bool checked = item->checkState(0) == Qt::Checked;
        if (kind == mkBible) {
            TQVBibleModule* bible = index < int(bibles.size()) ? bibles[std::size_t(index)] : nullptr;
            // The tick of KJVBible is forced on by FillModuleChecks and says nothing about the
            // module's own flag, so it is not written back.
            if (bible && bible != FOwner.KJVBible() && bible->ShowTab() != checked) {
                bible->SetShowTab(checked);
                FMarks.BibleTabs = true;
            }
        } else if (TQVDictionaryModule* m = resource(kind, index); m && m->ShowTab() != checked) {
            m->SetShowTab(checked);
            (kind == mkBook ? FMarks.BookTabs : FMarks.CommentaryTabs) = true;
        }
    }
    // This list holds no Bible rows, so each row can go straight to the lookup.
    for (QTreeWidgetItem* item : ModuleItems(RzCheckList1)) {
        const bool checked = item->checkState(0) == Qt::Checked;
        if (TQVDictionaryModule* m =
                resource(item->data(0, kKindRole).toInt(), item->data(0, kIndexRole).toInt());
            m && m->Link() != checked) {
            m->SetLink(checked);
            // The links are part of the margin in the Bible text, so a changed link needs the
            // Bible displays refreshed and leaves the tab rows as they are.
            FMarks.BibleDisplays = true;
        }
    }
}

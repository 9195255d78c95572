/*
 * Builds the preferences dialog, fills its pages from the global `Properties` when it is shown,
 * and handles the buttons, the tab sample and the sub-dialog for individual panels. `showEvent`
 * leads to `UpdateChoices`, which fills the controls here and in `TPrefsBehaviourPages` and then
 * records them in `FShown`, the record both share. The record has to be taken after the last
 * control is filled, or a value merely displayed would pass for an edit. OK and Apply both store
 * through `ApplyChanges`. Closing goes through `done`, which also keeps changed custom colours.
 */
#include "mainwindow/widgets/prefs/PrefsDlg.h"

#include "mainwindow/state/HelpTopics.h"
#include "mainwindow/widgets/chrome/MainChrome.h"
#include "mainwindow/widgets/prefs/PrefsBehaviourPages.h"
#include "mainwindow/widgets/prefs/PrefsDlgParts.h"
#include "mainwindow/widgets/prefs/PrefsPanelProps.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/html/StudyTools.h"
#include "tools/widgets/TopicGuideForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using PrefsDlgParts::kFirstSize;
using PrefsDlgParts::kIndexRole;
using PrefsDlgParts::kKindRole;
using PrefsDlgParts::kMarginPercents;
using PrefsDlgParts::mkBible;
using PrefsDlgParts::mkBook;
using PrefsDlgParts::mkCommentary;
using PrefsDlgParts::ModuleItems;
using PrefsDlgParts::TModuleKind;

namespace {

/// Help contexts of the pages, in page order; 0 for none.
constexpr std::array<int, kPrefsPageCount> kPageHelpContexts = {1540, 1550, 1560, 1570, 1716,
                                                                1580, 1590, 1600, 1610,
                                                                kHelpContextPeekwellOptions};

/// A group of the module check lists: its item, or null when `Captions` is empty.
QTreeWidgetItem* AddModuleGroup(QTreeWidget* Tree, const QString& Group, TModuleKind Kind,
                                const QList<QPair<QString, QString>>& Captions, const QList<bool>& Checked)
{
    if (Captions.isEmpty())
        return nullptr;
    auto* group = new QTreeWidgetItem(Tree, QStringList{Group});
    QFont bold = group->font(0);
    bold.setBold(true);
    group->setFont(0, bold);
    // The heading can be neither selected nor ticked; its children carry the check boxes.
    group->setFlags(Qt::ItemIsEnabled);
    for (int i = 0; i < Captions.size(); ++i) {
        auto* item = new QTreeWidgetItem(group, QStringList{Captions[i].first, Captions[i].second});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(0, Checked[i] ? Qt::Checked : Qt::Unchecked);
        // Kind and position lead from an item back to its module, as `SetMarginChecks` does. The
        // position counts within one kind, so the first book and the first commentary both have
        // index 0.
        item->setData(0, kKindRole, int(Kind));
        item->setData(0, kIndexRole, i);
    }
    group->setExpanded(true);
    return group;
}

// Keeps the order of `Modules`, because the row number later serves as an index into that same
// list.
template <class TModule> QList<QPair<QString, QString>> Captions(const std::vector<TModule*>& Modules)
{
    QList<QPair<QString, QString>> captions;
    for (const TModule* m : Modules)
        captions << qMakePair(m->ShortTitle(), m->Title());
    return captions;
}

// Calls one getter, passed as a member pointer, on each module. The result runs parallel to
// `Captions` of the same list: entry i of both belongs to module i, and `AddModuleGroup` relies on
// equal lengths.
template <class TModule>
QList<bool> Flags(const std::vector<TModule*>& Modules, bool (TModule::*Flag)() const)
{
    QList<bool> flags;
    for (const TModule* m : Modules)
        flags << (m->*Flag)();
    return flags;
}

QWidget* Scrolled(QWidget* Page)
{
    // The area takes ownership of the page. The stack therefore holds scroll areas and not the
    // pages themselves, so `FPages->widget(i)` returns the area around page i.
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
    // Gets `FShown` by reference, so the behaviour pages record and compare in the same place as
    // the pages built here.
    FBehaviour = std::make_unique<TPrefsBehaviourPages>(Owner, FShown);

    FPageList = new QListWidget(this);
    FPageList->setObjectName(QStringLiteral("PageList"));
    FPages = new QStackedWidget(this);
    FPages->setObjectName(QStringLiteral("PageControl"));
    // The order of these calls fixes the page numbers, which must match `kPageHelpContexts` and
    // `TPrefsPage`. The six pages made here take 0 to 5, and those from `CreatePages` follow from
    // 6.
    AddPage(QStringLiteral("Fonts and Colors"), CreateFontsAndColorsPage());
    AddPage(QStringLiteral("Library Tabs Appearance"), CreateTabsAppearancePage());
    AddPage(QStringLiteral("Visible Library Tabs"), CreateVisibleTabsPage());
    AddPage(QStringLiteral("Bible Margin Links"), CreateMarginLinksPage());
    AddPage(QStringLiteral("Verse Widgets"), CreateVerseWidgetsPage());
    AddPage(QStringLiteral("Text Display Options"), CreateTextDisplayPage());
    for (const auto& [caption, page] : FBehaviour->CreatePages(this))
        AddPage(caption, page);
    // Measured after the last page is added, because the width follows the widest caption in the
    // list.
    FPageList->setFixedWidth(FPageList->sizeHintForColumn(0) + 24);
    // Selecting a row turns the page, so `SetActivePage` sets just the row and list and stack stay
    // in step.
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
    // The changes are stored before `accept` ends the modal loop, so the caller of `Execute` finds
    // the new settings in place.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        ApplyChanges();
        accept();
    });
    // Cancel skips `ApplyChanges` but undoes nothing: what Apply or the panel sub-dialog stored
    // earlier stays, and `done` still runs `FormClose`.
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

// Defined here, where `TPrefsBehaviourPages` is a complete type, as the owning pointer needs that
// to delete it.
TDlgPrefs::~TDlgPrefs() = default;

void TDlgPrefs::AddPage(const QString& Caption, QWidget* Page)
{
    FPageList->addItem(Caption);
    // A page that brings its own object name keeps it; the caption serves as the name otherwise.
    Page->setObjectName(Page->objectName().isEmpty() ? Caption : Page->objectName());
    FPages->addWidget(Scrolled(Page));
}

int TDlgPrefs::ActivePage() const
{
    return FPages->currentIndex();
}

// A number outside the stack is ignored and the current page stays, so `Execute(-1)` opens on the
// page used last.
void TDlgPrefs::SetActivePage(int Page)
{
    if (Page >= 0 && Page < FPages->count())
        FPageList->setCurrentRow(Page);
}

int TDlgPrefs::Execute(int Page)
{
    SetActivePage(Page);
    return exec();
}

TDlgPrefs_PanelProps& TDlgPrefs::PanelProps()
{
    // Made at the first request and kept, so its controls hold old values on a later opening until
    // `UpdatePanelPropChoices` fills them again.
    if (!FPanelProps)
        FPanelProps = new TDlgPrefs_PanelProps(this);
    return *FPanelProps;
}

// --- filling

void TDlgPrefs::showEvent(QShowEvent* event)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Puts the stored custom colours into the shared colour dialog, then reads them back.
    // `FormClose` thus compares two readings of the same list, and a difference in form from
    // `Properties` does not look like an edit.
    LoadDialogCustomColors(Properties.CustomColors);
    FLoadedCustomColors = DialogCustomColorList();
    UpdateChoices();
    QApplication::restoreOverrideCursor();
    QDialog::showEvent(event);
}

void TDlgPrefs::UpdateChoices()
{
    // Set while the panel sub-dialog runs: filling again at that time would discard edits not yet
    // applied.
    if (IgnoreUpdateChoices)
        return;
    // Stays on until `FBehaviour->UpdateChoices` has returned, since that call sets the boxes
    // whose messages it holds back.
    FBehaviour->Filling = true;
    FBehaviour->UpdatePeekwellCBs();
    const TQVProperties& p = Properties;

    FCDefaultTextFont->setCurrentFont(QFont(p.DefaultFont.MainFont));
    // A stored size that the list lacks leaves it without a selection. `RememberShown` records
    // that state, so the control does not count as changed until the user picks a size.
    SelectSize(FCDefaultTextSize, p.DefaultFont.MainSize, kFirstSize);
    FCDefaultTextColor->SetColor(p.DefaultFont.TextColor);
    FCDefaultTextBackground->SetColor(p.DefaultFont.BackgroundColor);
    FCFootnotesColor->SetColor(p.BibleViewProperties.FootnotesColor);
    FCBookRefLinkColor->SetColor(p.BibleViewProperties.DictLinkColor);
    FCCommentaryLinkColor->SetColor(p.BibleViewProperties.CommentLinkColor);
    FCStrongsLinkColor->SetColor(p.BibleViewProperties.StrongsLinkColor);
    FCDefaultSearchHighlightColor->SetColor(p.KeyHilightColor);
    FCDefaultLinkColor->SetColor(p.DefaultLinkColor);
    // The list holds texts, so a stored 90 is looked up as "90%". A percentage that is not in the
    // list gives -1 and no selection.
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
    // Folds two settings into one code, with the single line taking precedence: both flags set
    // give 2, alignment alone gives 1, neither gives 0. `UpdateTabSample` unfolds the code the
    // same way.
    CheckCode(RadioGroupTabAlign, p.RzTabsSingleLine ? 2 : p.RzTabsAlign ? 1 : 0);
    CheckBoxUserModuleIcon->setChecked(p.UserTabIcon);

    FillModuleChecks();
    // The first button, code 0, stands for true, so the numbers run opposite to the usual reading
    // of a flag. `RGVerseLinking` below follows the same pattern.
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
    // The bold box is greyed while red letters are off, yet it still shows its stored state.
    CheckBoxWOCBold->setEnabled(p.ShowRedLettersRed);
    CheckBoxStrongsWords->setChecked(p.StrongsNumberAsWord);
    CheckCode(RadioGroupItalics, p.BibleViewProperties.ItalicsMode);
    VLDFootnotes->setChecked(p.VerseListViewProperties.ShowFootnotes);
    VLDCmtLinks->setChecked(p.VerseListViewProperties.LinkCommentaries);
    VLDBookLinks->setChecked(p.VerseListViewProperties.LinkDictionaries);
    VLDUserCmtLinks->setChecked(p.VerseListViewProperties.ShowEditLinks);
    VLDCompareVersion->clear();
    VLDCompareVersion->addItem(QStringLiteral("None"));
    // Row 0 is "None"; -1 means a version is stored but not found yet. The first Bible with that
    // short title takes the row just added, so the third Bible gives 4 - 1 = 3. If none matches,
    // -1 remains and the list shows no selection instead of a wrong "None".
    int compare = p.VerseListCompareVersion.isEmpty() ? 0 : -1;
    for (const TQVBibleModule* bible : FOwner.Bibles()) {
        VLDCompareVersion->addItem(bible->ShortTitle());
        if (compare < 0 && bible->ShortTitle() == p.VerseListCompareVersion)
            compare = VLDCompareVersion->count() - 1;
    }
    VLDCompareVersion->setCurrentIndex(compare);

    FBehaviour->UpdateChoices();
    FBehaviour->Filling = false;
    RememberShown();
    // The sample takes its look from the controls, so it can be drawn only after they are filled.
    UpdateTabSample();
}

void TDlgPrefs::FillModuleChecks()
{
    // Both trees list books and commentaries in the same order; this one is ticked by `ShowTab`,
    // the margin link tree below by `Link`. Bibles appear here alone.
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
                // Without the enabled and checkable flags the user cannot clear the tick.
                group->child(i)->setFlags(Qt::ItemIsSelectable);
            }
    AddModuleGroup(RzCheckListTabs, QStringLiteral("Books"), mkBook, Captions(books),
                   Flags(books, &TQVDictionaryModule::ShowTab));
    // The commentary pointers are copied into a temporary list of their base class, because
    // `Flags` needs the list and the getter to name the same type. The copy keeps the order, so
    // the flags still match the captions.
    AddModuleGroup(RzCheckListTabs, QStringLiteral("Commentaries"), mkCommentary, Captions(commentaries),
                   Flags<TQVDictionaryModule>({commentaries.begin(), commentaries.end()},
                                              &TQVDictionaryModule::ShowTab));

    RzCheckList1->clear();
    AddModuleGroup(RzCheckList1, QStringLiteral("Books"), mkBook, Captions(books),
                   Flags(books, &TQVDictionaryModule::Link));
    AddModuleGroup(
        RzCheckList1, QStringLiteral("Commentaries"), mkCommentary, Captions(commentaries),
        Flags<TQVDictionaryModule>({commentaries.begin(), commentaries.end()}, &TQVDictionaryModule::Link));
    // With neither books nor commentaries there is nothing to link, and disabling the scroll area
    // disables the whole page inside it.
    const bool anyResource = !books.empty() || !commentaries.empty();
    FPages->widget(int(TPrefsPage::BibleMarginLinks))->setEnabled(anyResource);
    // One book or commentary that is not read-only is enough to enable the button; with both lists
    // empty it stays disabled.
    bool anyEditable = false;
    for (const TQVDictionaryModule* m : books)
        anyEditable = anyEditable || !m->IsReadOnly();
    for (const TQVDictionaryModule* m : commentaries)
        anyEditable = anyEditable || !m->IsReadOnly();
    ButtonLinksUser->setEnabled(anyEditable);
}

void TDlgPrefs::FillVerseWidgets()
{
    const TQVProperties& p = Properties;
    CheckBoxWidgetSync->setChecked(p.VerseWidgetSync);
    // `StudyTools` may be null, which counts as having no verse timing.
    const bool timing = StudyTools && StudyTools->HasAudioVerseTiming();
    CheckBoxWidgetPlay->setEnabled(timing);
    // Without timing the box shows no tick even when the setting is on. That state is what
    // `RememberShown` records, so the box does not count as changed.
    CheckBoxWidgetPlay->setChecked(timing && p.IncludePlayButtonOnVerseBibleView);
    CheckBoxWidgetTopic->setChecked(p.VerseWidgetTVG);
    CheckBoxWidgetCopy->setChecked(p.VerseWidgetCopy);
    CheckBoxWidgetRelated->setChecked(p.VerseWidgetRelated);
    CheckCode(RadioGroupWidgetSize, p.VerseWidgetSize);
    for (int r = 0; r < kFavoriteModuleWidgetCount; ++r) {
        const TFavoriteModuleWidget& w = p.FavoriteModuleWidgets[std::size_t(r)];
        CheckBoxCmtyWidget[r]->setChecked(w.Enabled);
        // A stored index outside the list becomes -1, so the row shows no widget type.
        CBCmtyWidget[r]->setCurrentIndex(
            w.WidgetIndex >= 0 && w.WidgetIndex < CBCmtyWidget[r]->count() ? w.WidgetIndex : -1);
        QComboBox* list = CBCmtyWidgetModule[r];
        list->clear();
        list->addItem(QStringLiteral("NONE"));
        // Row 0, "NONE", is both the default and the result for a module that is not found. The
        // second commentary sits in row 2; once a match has set `selected`, the test for 0 keeps a
        // later module of the same name from replacing it.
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
    // Has to precede the behaviour pages' `RememberShown` at the end, which adds to this same
    // record; clearing later would lose entries, and a control without an entry counts as changed.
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
    // Three controls for each favourite module row, which live in arrays and so cannot stand in
    // the list above.
    for (int r = 0; r < kFavoriteModuleWidgetCount; ++r)
        FShown.Remember({CheckBoxCmtyWidget[r], CBCmtyWidget[r], CBCmtyWidgetModule[r]});
    FBehaviour->RememberShown();
}

// --- the sample and the link

void TDlgPrefs::UpdateTabSample()
{
    TTabAppearance look;
    look.FontName = DLrzTabsFont->currentFont().family();
    // Reverses `SelectSize`: index 2 means `kFirstSize` + 2. Without a selection the stored size
    // is used, as -1 would otherwise give a size just below the list.
    look.FontSize = DLrzTabsFontSize->currentIndex() >= 0 ? DLrzTabsFontSize->currentIndex() + kFirstSize
                                                          : Properties.RzTabsFontSize;
    look.TextColor = CErzTabFontColor->Color();
    look.ActiveColor = DLrzActiveTabColor->Color();
    // `checkedId` is -1 when no button is checked, which `CheckCode` brings about for an unknown
    // code; the sample then uses style 0. The two alignment flags below both become false in that
    // case.
    look.Style = std::max(0, RadioGroupTabShape->checkedId());
    look.Align = RadioGroupTabAlign->checkedId() == 1;
    look.SingleLine = RadioGroupTabAlign->checkedId() == 2;
    StyleModuleTabStrip(*RzTabControlSample, look);
    const QColor inactive = ColorToQColor(DLrzInactiveTabsColor->Color(), palette());
    const QColor corresponding = ColorToQColor(DLrzCorrespondingTabsColor->Color(), palette());
    const int active = RzTabControlSample->TabIndex();
    const QIcon pen = ThemeIcon(TDesignImageList::ilTabs, 0);
    for (int i = 0; i < RzTabControlSample->Count(); ++i) {
        // Tabs three places from the active one show the corresponding colour: with tab 1 active,
        // that is tab 4. The rest get the inactive colour.
        RzTabControlSample->SetTabColor(i, std::abs(i - active) == 3 ? corresponding : inactive);
        // Tabs 2 and 5 play the user modules. The empty icon is set on purpose, so that a pen from
        // an earlier call goes away when the box is cleared.
        RzTabControlSample->SetTabIcon(
            i, (i == 2 || i == 5) && CheckBoxUserModuleIcon->isChecked() ? pen : QIcon());
    }
}

void TDlgPrefs::UpdateIndividualPrefsLink()
{
    const TQVProperties& p = Properties;
    QFont font = RzURLLabelIndividualPanels->font();
    font.setUnderline(true);
    // The link turns bold as soon as one of the four panel kinds has a font of its own, a sign
    // that the default font does not apply everywhere.
    font.setBold(!p.BibleViewProperties.UseDefaultFont || !p.VerseListViewProperties.UseDefaultFont ||
                 !p.BookViewProperties.UseDefaultFont || !p.CommentaryViewProperties.UseDefaultFont);
    RzURLLabelIndividualPanels->setFont(font);
}

void TDlgPrefs::RzURLLabelIndividualPanelsClick()
{
    PanelProps().UpdatePanelPropChoices();
    // The sub-dialog runs over this one, which stays up: hiding a dialog ends its own modal loop, and
    // the caller would take that for Cancel while the dialog came back without modality.
    IgnoreUpdateChoices = true;
    // An accepted sub-dialog takes effect at once, without waiting for OK or Apply here.
    if (PanelProps().exec() == QDialog::Accepted)
        ApplyPanelPropChanges();
    update();
    IgnoreUpdateChoices = false;
}

void TDlgPrefs::ApplyPanelPropChanges()
{
    // The settings are written first, because the panels refreshed below are to show the new
    // values.
    PanelProps().ApplyTo(Properties);
    FOwner.UpdateBibleTextDisplays(false);
    FOwner.ReloadCmtyAndDictPanels(nullptr);
    // The topic guide is looked up among the main window's children and may not exist, in which
    // case there is nothing to update.
    if (auto* guide = FOwner.findChild<TTopicGuideForm*>())
        guide->UpdateFont();
    for (TResultsTreeFrame* tree : FOwner.Docking().FindInPanels<TResultsTreeFrame>())
        tree->UpdateFonts();
    UpdateIndividualPrefsLink();
}

// --- buttons

void TDlgPrefs::SetMarginChecks(int Mode)
{
    for (QTreeWidgetItem* item : ModuleItems(RzCheckList1)) {
        // Mode 0 ticks every module, mode 2 those that are not read-only, and other values clear
        // the ticks.
        bool checked = Mode == 0;
        if (Mode == 2) {
            // The index belongs to the list named by the kind, so both must be read, and the
            // module lists must still be in the order they had when `FillModuleChecks` ran.
            const int index = item->data(0, kIndexRole).toInt();
            const TQVDictionaryModule* m =
                item->data(0, kKindRole).toInt() == mkBook
                    ? static_cast<const TQVDictionaryModule*>(FOwner.Dictionaries()[std::size_t(index)])
                    : FOwner.Commentaries()[std::size_t(index)];
            checked = !m->IsReadOnly();
        }
        // Changes just the ticks on display; the modules themselves are not touched here.
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TDlgPrefs::HelpBtnClick()
{
    // Clamping keeps the lookup inside the table even when no page is current: -1 becomes page 0.
    // Page 4, for example, gives context 1716, and a context of 0 makes the button do nothing.
    const int context = kPageHelpContexts[std::size_t(std::clamp(ActivePage(), 0, kPrefsPageCount - 1))];
    if (context)
        FOwner.ShowHelpContext(context);
}

// `accept`, `reject` and closing the window all end here, so the closing work needs no copy in
// each button's handler. It runs before the base class hides the dialog and ends the modal loop.
void TDlgPrefs::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TDlgPrefs::FormClose()
{
    // The shared custom colours go back only when the user changed one.
    const TStringList colors = DialogCustomColorList();
    // Compared with the list read in `showEvent`. This happens after Cancel as well, so a custom
    // colour the user mixed is kept even when the other changes are dropped.
    if (!(colors == FLoadedCustomColors))
        Properties.CustomColors = colors;
    // Moves the focus away from the control edited last, so the dialog, which can be shown again,
    // does not reopen inside that field.
    CancelBtn->setFocus();
}

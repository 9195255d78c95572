/*
 * Builds the Misc., Layout, Sync and Peekwell pages of the preferences and carries values between
 * their controls and `Properties`. `CreatePages` has to run first, because the other methods use
 * the controls it makes. `UpdateChoices` and `UpdatePeekwellCBs` then fill the controls, and
 * `RememberShown` records the result in `FShown` after both. `ApplyChanges` stores only what
 * differs from that record, so a setting that its control cannot show, such as a module since
 * removed, survives until the user picks something else. The click handlers stay silent while
 * `Filling` is set.
 */
#include "mainwindow/widgets/prefs/PrefsBehaviourPages.h"

#include "mainwindow/widgets/layouts/MainLayouts.h"
#include "mainwindow/widgets/prefs/PrefsControls.h"
#include "mainwindow/widgets/window/Main.h"
#include "mainwindow/widgets/window/MainHotKey.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/CustomScale.h"
#include "render/widgets/DlgWarnInfo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

const QString kNoBooks = QStringLiteral("[No Books Installed]");

// The width rests on a fixed count of characters instead of the longest item, so a long module
// title cannot widen the page. The list has no parent until a layout on the page takes it in.
QComboBox* NewList(const QString& Name)
{
    auto* list = new QComboBox;
    list->setObjectName(Name);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(36);
    return list;
}

// Explains the check box above it. The text is drawn in the disabled colour to stand back, though
// the label itself stays enabled; the left margin sets it in below the box's caption.
QLabel* Note(const QString& Text)
{
    auto* label = new QLabel(Text);
    label->setWordWrap(true);
    label->setContentsMargins(24, 0, 0, 6);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Disabled, QPalette::WindowText));
    label->setPalette(palette);
    return label;
}

/// The Peekwell action items: code and caption, in list order.
struct TAction
{
    // Kept as the item's user data and stored in the settings. It is not the position in the list,
    // so captions can be reordered here without changing what a stored setting means.
    int Code;
    // A null caption leaves the action out of the Bible lists.
    const char* Bible;
    const char* Resource;
};
// Codes and positions differ, and differ between the two kinds of list. Codes 3 and 4 have no
// Bible caption, so a Bible list has eight items and a resource list ten: code 7 is at index 3 in
// both, but code 8 is at index 6 in a Bible list and at index 8 in a resource list.
constexpr TAction kActions[] = {
    {0, "Open the Topic Guide", "Open the Topic Guide"},
    {1, "Search the Bible (immediate)", "Search the book/commentary (immediate)"},
    {2, "Search the Bible (with options)", "Search the book/commentary (with options)"},
    {7, "Open closest matching entry in Webster's 1828 Dictionary (if installed)",
     "Open closest matching entry in Webster's 1828 Dictionary (if installed)"},
    {5, "Open closest matching entry in current book", "Open closest matching entry in current book"},
    {6, "Open closest matching entry in the book I select for lookup (below)",
     "Open closest matching entry in the book I select for lookup (below)"},
    {3, nullptr, "Search the current Bible module (immediate)"},
    {4, nullptr, "Search the current Bible module (with options)"},
    {8, "Full-library search (immediate)", "Full-library search (immediate)"},
    {9, "Full library search (with options)", "Full library search (with options)"},
};

// Fills the list with the captions of one kind, skipping null ones, and attaches the code to each
// item for `SelectData` and `CodeOf` to work with.
void FillActions(QComboBox* List, bool Resource)
{
    List->clear();
    for (const TAction& a : kActions)
        if (const char* caption = Resource ? a.Resource : a.Bible)
            List->addItem(QString::fromUtf8(caption), a.Code);
}

/// The list item holding `Code` (its user data); none when no item has it.
void SelectData(QComboBox* List, const QVariant& Code)
{
    // `findData` gives -1 for an unknown code, which clears the selection. `CodeOf` then reports
    // -1 too, and `ApplyChanges` leaves the stored code alone.
    List->setCurrentIndex(List->findData(Code));
}

/// A list of modules "[short] title", selecting the one whose short title is `Setting`, else the first
/// (with `FirstIfMissing`) or none; with no modules the single disabled item "[No Books Installed]".
template <class TModule>
void FillModuleListInPrefsBehaviourPages(QComboBox* List, const std::vector<TModule*>& Modules,
                                         const QString& Setting, bool FirstIfMissing)
{
    List->clear();
    // Starts as the fallback, 0 or -1. A value above 0 means that a match was already found, and a
    // later module with the same short title does not replace it: if the third module matches,
    // `selected` becomes 2 and stays 2.
    int selected = FirstIfMissing ? 0 : -1;
    for (const TModule* m : Modules) {
        List->addItem(QStringLiteral("[%1] %2").arg(m->ShortTitle(), m->Title()));
        if (m->ShortTitle() == Setting && (selected <= 0))
            selected = List->count() - 1;
    }
    // The placeholder stands at index 0 although there is no module 0. `takeModule` in
    // `ApplyChanges` compares the index with the number of modules, so the placeholder is never
    // stored.
    if (Modules.empty()) {
        List->addItem(kNoBooks);
        selected = 0;
    }
    List->setEnabled(!Modules.empty());
    // Selected last, because a combo box selects its first item by itself when one is added to an
    // empty list; an index of -1 set earlier would be lost.
    List->setCurrentIndex(selected);
}

// The code of the selected item, or -1 without a selection. Since 0 is a real code, callers have
// to test for `>= 0` and not for non-zero.
int CodeOf(const QComboBox* List)
{
    return List->currentIndex() >= 0 ? List->currentData().toInt() : -1;
}

} // namespace

TPrefsBehaviourPages::TPrefsBehaviourPages(TMain& Owner, TShownValues& Shown) : FOwner(Owner), FShown(Shown)
{
}

QList<QPair<QString, QWidget*>> TPrefsBehaviourPages::CreatePages(QWidget* Parent)
{
    QList<QPair<QString, QWidget*>> pages = {
        {QStringLiteral("Misc. Options"), CreateMiscPage()},
        {QStringLiteral("Layout Options"), CreateLayoutPage()},
        {QStringLiteral("Sync Options"), CreateSyncPage()},
        {QStringLiteral("Peekwell Options"), CreatePeekwellPage()},
    };
    // The pages are built without a parent; from here on `Parent` owns them, and with them the
    // controls this object points to.
    for (auto& page : pages)
        page.second->setParent(Parent);
    return pages;
}

QWidget* TPrefsBehaviourPages::CreateMiscPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        NewRadioGroup(QStringLiteral("Search Bible Default"),
                      {QStringLiteral("Last Searched Bible Version"), QStringLiteral("Active Bible Version")},
                      BSrgSearchBible, QStringLiteral("BSrgSearchBible")));
    auto* misc = new QGroupBox(QStringLiteral("Misc."));
    auto* miscLayout = new QVBoxLayout(misc);
    CheckBoxClearMRUs = NewCheckBox(QStringLiteral("Clear history lists from search, etc boxes on exit."),
                                    QStringLiteral("CheckBoxClearMRUs"));
    CheckBoxUseCopyHotKey = NewCheckBox(
        QStringLiteral(
            "Use system-wide hotkey for auto verse copy+paste in other applications (Ctrl+Alt+V)."),
        QStringLiteral("CheckBoxUseCopyHotKey"));
    CheckBoxForcePlainTextCopy =
        NewCheckBox(QStringLiteral("Use plain-text clipboard copy with marked text in displays."),
                    QStringLiteral("CheckBoxForcePlainTextCopy"));
    // Why the hot key does not work here, below its box.
    LabelHotKeyProblem = new QLabel;
    LabelHotKeyProblem->setObjectName(QStringLiteral("LabelHotKeyProblem"));
    // Plain text, so that a character such as `<` in the message is shown and not read as markup.
    LabelHotKeyProblem->setTextFormat(Qt::PlainText);
    LabelHotKeyProblem->setWordWrap(true);
    // The indent is the width of the style's check mark plus its gap to the caption, so the
    // message lines up with the caption of the check box above it.
    LabelHotKeyProblem->setIndent(QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                                  QApplication::style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing));
    LabelHotKeyProblem->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxClearMRUs, CheckBoxUseCopyHotKey,
                                                      LabelHotKeyProblem, CheckBoxForcePlainTextCopy})
        miscLayout->addWidget(w);
    layout->addWidget(misc);

    auto* updates = new QGroupBox(QStringLiteral(" Checking for Updates "));
    auto* updateLayout = new QHBoxLayout(updates);
    CheckBoxUpdateCheck = NewCheckBox(QStringLiteral("Remind me to check for updates every"),
                                      QStringLiteral("CheckBoxUpdateCheck"));
    RzSpinEditCheckUpdateInterval = new QSpinBox;
    RzSpinEditCheckUpdateInterval->setObjectName(QStringLiteral("RzSpinEditCheckUpdateInterval"));
    // The spin box clamps what it is given: a stored interval of 3 shows as 7. The 7 is what
    // `RememberShown` records, so the stored 3 stays until the user changes the number.
    RzSpinEditCheckUpdateInterval->setRange(7, 120);
    updateLayout->addWidget(CheckBoxUpdateCheck);
    updateLayout->addWidget(RzSpinEditCheckUpdateInterval);
    updateLayout->addWidget(new QLabel(QStringLiteral("days.")));
    updateLayout->addStretch(1);
    layout->addWidget(updates);

    auto* popup = new QGroupBox(QStringLiteral("Pop-up verse text"));
    auto* popupLayout = new QGridLayout(popup);
    ComboBoxPopUpBibleModule = NewList(QStringLiteral("ComboBoxPopUpBibleModule"));
    popupLayout->addWidget(new QLabel(QStringLiteral("Bible module for pop-up verse text:")), 0, 0);
    popupLayout->addWidget(ComboBoxPopUpBibleModule, 0, 1);
    CheckBoxAlwaysContextPreview = NewCheckBox(
        QStringLiteral(
            "Use context preview in Book and Commentary panels for links with less than five verses."),
        QStringLiteral("CheckBoxAlwaysContextPreview"));
    popupLayout->addWidget(CheckBoxAlwaysContextPreview, 1, 0, 1, 2);
    // The empty third column takes the spare width and keeps the label and its list together on
    // the left.
    popupLayout->setColumnStretch(2, 1);
    layout->addWidget(popup);

    auto* touch = new QGroupBox(QStringLiteral("Enhancments for Touch Input and Visual Impairment"));
    auto* touchLayout = new QVBoxLayout(touch);
    CheckBoxMOTouchLinespacing = NewCheckBox(QStringLiteral("Increase line spacing in panel text."),
                                             QStringLiteral("CheckBoxMOTouchLinespacing"));
    CheckBoxMOTouchScaleUp =
        NewCheckBox(QStringLiteral("Increase size of buttons and other controls. (Requires restart.)"),
                    QStringLiteral("CheckBoxMOTouchScaleUp"));
    CheckBoxMOTempBigSplitters =
        NewCheckBox(QStringLiteral("Temporarily use \"touch-size\" splitters for panels."),
                    QStringLiteral("CheckBoxMOTempBigSplitters"));
    for (QWidget* w : {CheckBoxMOTouchLinespacing, CheckBoxMOTouchScaleUp, CheckBoxMOTempBigSplitters})
        touchLayout->addWidget(w);
    layout->addWidget(touch);
    layout->addStretch(1);
    // `clicked` comes from the user's action and not from `setChecked`, so filling the page does
    // not call the handler.
    QObject::connect(CheckBoxMOTouchScaleUp, &QCheckBox::clicked, page,
                     [this](bool Checked) { CheckBoxMOTouchScaleUpClick(Checked); });
    return page;
}

QWidget* TPrefsBehaviourPages::CreateLayoutPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    LOAllowAutohide =
        NewCheckBox(QStringLiteral("Allow \"auto-hide\" feature with custom layout (not recommended)"),
                    QStringLiteral("LOAllowAutohide"));
    LOReuseVerseLists =
        NewCheckBox(QStringLiteral("Re-use verse list panels"), QStringLiteral("LOReuseVerseLists"));
    LOReuseResultPanels = NewCheckBox(QStringLiteral("Re-use library search result panels"),
                                      QStringLiteral("LOReuseResultPanels"));
    CheckBoxDockClonedPanels = NewCheckBox(QStringLiteral("Automatically dock cloned panels"),
                                           QStringLiteral("CheckBoxDockClonedPanels"));
    CheckBoxMainFormInCustomLayouts =
        NewCheckBox(QStringLiteral("Include main window and toolbar positions in custom layouts"),
                    QStringLiteral("CheckBoxMainFormInCustomLayouts"));
    const QList<QPair<QCheckBox*, QString>> rows = {
        {LOAllowAutohide,
         QStringLiteral("Auto-hide lets a panel of a custom layout slide out from the window's edge "
                        "and hide again; an advanced function of the custom layout.")},
        {LOReuseVerseLists, QStringLiteral("Every Bible search shows its verses in the same verse list panel "
                                           "instead of opening a new one.")},
        {LOReuseResultPanels,
         QStringLiteral("Every library search shows its results in the same results panel "
                        "instead of opening a new one.")},
        {CheckBoxDockClonedPanels,
         QStringLiteral("Cloned panels are docked beside the others instead of floating "
                        "in their own windows.")},
        {CheckBoxMainFormInCustomLayouts,
         QStringLiteral("Restoring a custom layout also restores the main window's "
                        "position and size and the toolbars' places.")},
    };
    // The pairs are laid out in the order given above, each note directly under its own box.
    for (const auto& [box, note] : rows) {
        layout->addWidget(box);
        layout->addWidget(Note(note));
    }
    layout->addStretch(1);
    // `toggled` also fires when the program sets the box, unlike `clicked`. The handler therefore
    // checks `Filling`, and its own resetting of the box calls it a second time.
    QObject::connect(LOAllowAutohide, &QCheckBox::toggled, page,
                     [this](bool Checked) { LOAllowAutohideClick(Checked); });
    return page;
}

QWidget* TPrefsBehaviourPages::CreateSyncPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* gtv = new QGroupBox(QStringLiteral("When \"Go To Verse\" is Set..."));
    auto* gtvGrid = new QGridLayout(gtv);
    SOGTVCmt =
        NewCheckBox(QStringLiteral("Set commentary panel to specified verse:"), QStringLiteral("SOGTVCmt"));
    // The two radio buttons exclude each other because they end up with the same parent, the group
    // box. One of them tells the whole choice, so `SOGTVCmtActionFavorite` alone is remembered and
    // applied.
    SOGTVCmtActionActive = new QRadioButton(QStringLiteral("In active commentary."));
    SOGTVCmtActionActive->setObjectName(QStringLiteral("SOGTVCmtActionActive"));
    SOGTVCmtActionFavorite = new QRadioButton(QStringLiteral("In this commentary:"));
    SOGTVCmtActionFavorite->setObjectName(QStringLiteral("SOGTVCmtActionFavorite"));
    SOGTVCmtyFavoiteModule = NewList(QStringLiteral("SOGTVCmtyFavoiteModule"));
    SOGTVOpenVerseGuide = NewCheckBox(
        QStringLiteral("Open a Verse Guide library search result panel for the specified verse or passage."),
        QStringLiteral("SOGTVOpenVerseGuide"));
    gtvGrid->addWidget(SOGTVCmt, 0, 0, 1, 3);
    gtvGrid->addWidget(SOGTVCmtActionActive, 1, 1);
    gtvGrid->addWidget(SOGTVCmtActionFavorite, 2, 1);
    gtvGrid->addWidget(SOGTVCmtyFavoiteModule, 2, 2);
    gtvGrid->addWidget(SOGTVOpenVerseGuide, 3, 0, 1, 3);
    gtvGrid->setColumnMinimumWidth(0, 16);
    gtvGrid->setColumnStretch(3, 1);
    layout->addWidget(gtv);

    auto* words = new QGroupBox(QStringLiteral("Double-Clicking a Word in the Bible or Verse List Panel..."));
    auto* wordsGrid = new QGridLayout(words);
    SODblClickWordAction = new QButtonGroup(words);
    // The position in this list is the code stored in `DblClickBibleWordAction`, so the order must
    // not change: "Does nothing." is 3 because it stands fourth. A new choice belongs at the end.
    const QList<QPair<const char*, const char*>> actions = {
        {"SORBDCBLookupCurrent", "Opens closest entry in active Book."},
        {"SORBDCBLookupWebsters", "Opens closest entry in Webster's 1828 Dictionary (if installed)."},
        {"SORBDCBLookupSelectedBook", "Opens closest entry in:"},
        {"SORBDCBNothing", "Does nothing."},
        {"SORBDCBTopicGuide", "Opens the Topic Guide for the word."},
    };
    SOCBDblClickWordLookupBook = NewList(QStringLiteral("SOCBDblClickWordLookupBook"));
    // Must match the position of "Opens closest entry in:" in the list above, the one choice that
    // has a book list beside it.
    constexpr int kLookupSelectedBook = 2;
    for (int code = 0; code < actions.size(); ++code) {
        auto* button = new QRadioButton(QString::fromUtf8(actions[code].second));
        button->setObjectName(QString::fromLatin1(actions[code].first));
        // The id given here is what `checkedId` returns when the choice is applied.
        SODblClickWordAction->addButton(button, code);
        if (code != kLookupSelectedBook) {
            wordsGrid->addWidget(button, code, 0);
            continue;
        }
        // The book list follows its own choice, not the longest choice above it: the page stays as
        // narrow as the dialog.
        auto* row = new QHBoxLayout;
        row->addWidget(button);
        row->addWidget(SOCBDblClickWordLookupBook);
        row->addStretch(1);
        wordsGrid->addLayout(row, code, 0);
    }
    wordsGrid->setColumnStretch(1, 1);
    layout->addWidget(words);

    SOCBDblClickBibleTagGTV = NewCheckBox(
        QStringLiteral(
            "Double-clicking a verse reference tag in the Bible panel performs \"Go To Verse\" actions."),
        QStringLiteral("SOCBDblClickBibleTagGTV"));
    SOCBDblClickBibleTagTGuide =
        NewCheckBox(QStringLiteral("But open the Topic Guide Dialog instead of a Verse Guide Panel."),
                    QStringLiteral("SOCBDblClickBibleTagTGuide"));
    SOCBDblClickResourceTopicGuide = NewCheckBox(
        QStringLiteral("Double-clicking a word in the Book or Commentary panels opens the Topic Guide."),
        QStringLiteral("SOCBDblClickResourceTopicGuide"));
    // The extra space shows that this choice depends on the box above it, which also enables and
    // disables it.
    auto* indented = new QHBoxLayout;
    indented->addSpacing(20);
    indented->addWidget(SOCBDblClickBibleTagTGuide);
    layout->addWidget(SOCBDblClickBibleTagGTV);
    layout->addLayout(indented);
    layout->addWidget(SOCBDblClickResourceTopicGuide);
    layout->addStretch(1);
    QObject::connect(SOCBDblClickBibleTagGTV, &QCheckBox::toggled, SOCBDblClickBibleTagTGuide,
                     &QWidget::setEnabled);
    return page;
}

QWidget* TPrefsBehaviourPages::CreatePeekwellPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    CBscCtrlVerseLink = NewList(QStringLiteral("CBscCtrlVerseLink"));
    const char* const verseLink[] = {
        "Open the verse in a Clone Bible Panel", "Set the verse in the Verse Guide Panel",
        "Open the verse in the Topic Guide", "Perform \"Go To Verse\" actions (in Sync Options)"};
    // Here position and code are the same. The count must match the captions above: a larger one
    // would read past the array, a smaller one would leave choices out.
    for (int code = 0; code < 4; ++code)
        CBscCtrlVerseLink->addItem(QString::fromUtf8(verseLink[code]), code);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("When I hold CTRL and click a verse link:")));
    top->addWidget(CBscCtrlVerseLink);
    top->addStretch(1);
    layout->addLayout(top);

    // Builds one Peekwell group. The control pointers are passed by reference because the lambda
    // creates the controls and stores them in this object's members. It is called once for the
    // Bible panels and once for the book panels, whose lists offer two more actions.
    const auto group = [&](const QString& Caption, QComboBox*& Ctrl, QComboBox*& CtrlAlt, QComboBox*& Book,
                           QLabel*& BookLabel, const QString& Prefix, const QString& BookName,
                           bool Resource) {
        auto* box = new QGroupBox(Caption);
        auto* grid = new QGridLayout(box);
        // The object names are put together from the prefix: "BT" gives `CBscBTCTRL`,
        // `CBscBTCTRLALT` and `SClabelBTLookup`, the same as the members' names.
        Ctrl = NewList(QStringLiteral("CBsc%1CTRL").arg(Prefix));
        CtrlAlt = NewList(QStringLiteral("CBsc%1CTRLALT").arg(Prefix));
        Book = NewList(BookName);
        BookLabel = new QLabel(QStringLiteral("Use this book module for lookup:"));
        BookLabel->setObjectName(QStringLiteral("SClabel%1Lookup").arg(Prefix));
        FillActions(Ctrl, Resource);
        FillActions(CtrlAlt, Resource);
        grid->addWidget(new QLabel(QStringLiteral("When I hold CTRL and click a word...")), 0, 0);
        grid->addWidget(Ctrl, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("When I hold CTRL+ALT and click a word...")), 1, 0);
        grid->addWidget(CtrlAlt, 1, 1);
        grid->addWidget(BookLabel, 2, 0);
        grid->addWidget(Book, 2, 1);
        grid->setColumnStretch(2, 1);
        layout->addWidget(box);
        // Connected after the lists are filled, and the order matters. Filling selects the first
        // item and so emits the signal, and the handler reads the lists of both groups; while the
        // first group is being built, those of the second do not exist yet.
        for (QComboBox* list : {Ctrl, CtrlAlt})
            QObject::connect(list, &QComboBox::currentIndexChanged, box,
                             [this] { UpdatePeekwellLookupListEnabled(); });
    };
    group(QStringLiteral("Bible and Verse List Panels"), CBscBTCTRL, CBscBTCTRLALT, CBscBTbook,
          SClabelBTLookup, QStringLiteral("BT"), QStringLiteral("CBscBTbook"), false);
    group(QStringLiteral("Book and Commentary Panels"), CBscRTCTRL, CBscRTCTRLALT, CBscRTbook,
          SClabelRTLookup, QStringLiteral("RT"), QStringLiteral("CBscRTbook"), true);

    CheckBoxPeekwellForceBibleModule = NewCheckBox(
        QStringLiteral("When I use Peekwell to start a Bible search, always use this Bible module:"),
        QStringLiteral("CheckBoxPeekwellForceBibleModule"));
    CBscForceBibleModule = NewList(QStringLiteral("CBscForceBibleModule"));
    // Ten characters are enough because this list shows short titles without the full ones.
    CBscForceBibleModule->setMinimumContentsLength(10);
    auto* force = new QHBoxLayout;
    force->addWidget(CheckBoxPeekwellForceBibleModule);
    force->addWidget(CBscForceBibleModule);
    force->addStretch(1);
    layout->addLayout(force);
    layout->addStretch(1);
    QObject::connect(CheckBoxPeekwellForceBibleModule, &QCheckBox::toggled, CBscForceBibleModule,
                     &QWidget::setEnabled);
    return page;
}

// --- filling

void TPrefsBehaviourPages::UpdatePeekwellCBs()
{
    const TQVProperties& p = Properties;
    // An action code that the list does not offer, such as 3 in a Bible list, leaves the list
    // without a selection.
    SelectData(CBscBTCTRL, p.BibleHoverClickAction);
    SelectData(CBscBTCTRLALT, p.BibleHoverClickActionAlt);
    SelectData(CBscRTCTRL, p.ResourceHoverClickAction);
    SelectData(CBscRTCTRLALT, p.ResourceHoverClickActionAlt);
    FillModuleListInPrefsBehaviourPages(CBscBTbook, FOwner.Dictionaries(), p.BibleHoverClickLookupBook, true);
    FillModuleListInPrefsBehaviourPages(CBscRTbook, FOwner.Dictionaries(), p.ResourceHoverClickLookupBook,
                                        true);
    // Has to follow the two fills above. They enable a book list whenever there are modules, and
    // this call disables it again unless one of the actions needs it. The signals cannot be relied
    // on, since selecting an item that is already current emits none.
    UpdatePeekwellLookupListEnabled();
    // A forced Bible that is gone stays stored: the box shows it is set, the list shows no Bible.
    CBscForceBibleModule->clear();
    // Stays -1 until a Bible matches; the first one with the stored short title is taken.
    int forced = -1;
    for (const TQVBibleModule* bible : FOwner.Bibles()) {
        CBscForceBibleModule->addItem(bible->ShortTitle());
        if (forced < 0 && bible->ShortTitle() == p.BibleHoverClickSearchForceModule)
            forced = CBscForceBibleModule->count() - 1;
    }
    const bool force = !p.BibleHoverClickSearchForceModule.isEmpty();
    // Without a forced Bible the first one is preselected in the disabled list, so ticking the box
    // at once offers a usable choice.
    CBscForceBibleModule->setCurrentIndex(force ? forced : 0);
    CheckBoxPeekwellForceBibleModule->setChecked(force);
    // Set directly, because `toggled` is not emitted when the box already had this state, and the
    // connection would then leave the list as it was.
    CBscForceBibleModule->setEnabled(force);
    SelectData(CBscCtrlVerseLink, p.VerseLinkCtrlClickAction);
}

void TPrefsBehaviourPages::UpdatePeekwellLookupListEnabled()
{
    // Code 6 is the action that opens the book selected below. One of the two key combinations
    // using it is enough to enable the lookup list, provided there is a dictionary to choose.
    const bool bible = CodeOf(CBscBTCTRL) == 6 || CodeOf(CBscBTCTRLALT) == 6;
    const bool resource =
        (CodeOf(CBscRTCTRL) == 6 || CodeOf(CBscRTCTRLALT) == 6) && !FOwner.Dictionaries().empty();
    CBscBTbook->setEnabled(bible && !FOwner.Dictionaries().empty());
    SClabelBTLookup->setEnabled(bible);
    CBscRTbook->setEnabled(resource);
    SClabelRTLookup->setEnabled(resource);
}

// Refreshes the hot key's box and message. The two follow different answers: text from
// `Unavailable` disables the box, while text from `Problem` is displayed, and the label takes no
// room when there is none. It runs on filling and again after `ApplyChanges` has switched the hot
// key.
void TPrefsBehaviourPages::UpdateHotKeyProblem()
{
    const TMainHotKey& hotKey = FOwner.HotKey();
    CheckBoxUseCopyHotKey->setEnabled(hotKey.Unavailable().isEmpty());
    LabelHotKeyProblem->setText(hotKey.Problem());
    LabelHotKeyProblem->setVisible(!LabelHotKeyProblem->text().isEmpty());
}

void TPrefsBehaviourPages::UpdateChoices()
{
    const TQVProperties& p = Properties;
    CheckCode(BSrgSearchBible, p.SearchBibleDefault);
    CheckBoxClearMRUs->setChecked(p.ClearMRUs);
    CheckBoxUseCopyHotKey->setChecked(p.HookVersePasteHotKey);
    UpdateHotKeyProblem();
    CheckBoxForcePlainTextCopy->setChecked(p.ForcePlainTextCopy1);
    CheckBoxUpdateCheck->setChecked(p.UpdateReminder);
    RzSpinEditCheckUpdateInterval->setValue(p.UpdateReminderInterval);
    ComboBoxPopUpBibleModule->clear();
    // This item carries no user data, so `ApplyChanges` reads an empty title from it. An empty
    // setting is thus how "use the active module" is stored, and it selects this item again below.
    ComboBoxPopUpBibleModule->addItem(QStringLiteral("Use active module in Bible Panel"));
    // Index 0 means the active module, and also that no match has been found yet.
    int popup = 0;
    for (const TQVBibleModule* bible : FOwner.Bibles()) {
        // Skipped Bibles shift the positions, so an index in this list does not lead back to
        // `Bibles()`: if the first two of three Bibles show Strong's numbers, the third is item 1.
        // That is why the short title is kept as user data.
        if (bible->ShowStrongs())
            continue;
        ComboBoxPopUpBibleModule->addItem(QStringLiteral("%1 (%2)").arg(bible->ShortTitle(), bible->Title()),
                                          bible->ShortTitle());
        if (popup == 0 && bible->ShortTitle() == p.PopUpVerseTextVersion)
            popup = ComboBoxPopUpBibleModule->count() - 1;
    }
    if (popup == 0 && !p.PopUpVerseTextVersion.isEmpty())
        popup = -1; // a Bible that is gone or shows Strong's numbers: kept unless the user chooses
    ComboBoxPopUpBibleModule->setCurrentIndex(popup);
    CheckBoxAlwaysContextPreview->setChecked(p.AlwaysUseContextPreview);
    CheckBoxMOTouchLinespacing->setChecked(p.OptimizeLineSpacingForTouch);
    CheckBoxMOTouchScaleUp->setChecked(p.ScaleUpControls);
    // The choice can be changed at 96 pixels per inch alone; at another density the box still
    // shows the stored setting but is disabled.
    CheckBoxMOTouchScaleUp->setEnabled(ScreenPixelsPerInch() == 96);
    // This state is a variable outside `Properties`, in keeping with the "Temporarily" of the
    // caption.
    CheckBoxMOTempBigSplitters->setChecked(UseTouchSizeSplitters);

    // `setChecked` can emit `toggled` here and reach `LOAllowAutohideClick`. The caller must have
    // set `Filling`, or the auto-hide warning would appear just because the page is being filled.
    LOAllowAutohide->setChecked(p.AllowAutoHide);
    LOReuseVerseLists->setChecked(p.ReuseVerseLists);
    LOReuseResultPanels->setChecked(p.ReuseResultTrees);
    CheckBoxDockClonedPanels->setChecked(p.DockClonePanels);
    CheckBoxMainFormInCustomLayouts->setChecked(p.IncludeMainFormInCustomLayout);

    SOGTVCmt->setChecked(p.SyncGTVCommentary);
    (p.GTVCmtyAction == 1 ? SOGTVCmtActionFavorite : SOGTVCmtActionActive)->setChecked(true);
    // If the stored commentary is not among the modules, the first one is shown in its place. That
    // is a display fallback: the stored title is replaced only once the user changes the
    // selection.
    FillModuleListInPrefsBehaviourPages(SOGTVCmtyFavoiteModule, FOwner.Commentaries(),
                                        p.GTVCmtyFavoriteModule, true);
    SOGTVOpenVerseGuide->setChecked(p.SyncGTVVerseGuide);
    CheckCode(SODblClickWordAction, p.DblClickBibleWordAction);
    FillModuleListInPrefsBehaviourPages(SOCBDblClickWordLookupBook, FOwner.Dictionaries(),
                                        p.DblClickBibleWordSelectedBook, true);
    SOCBDblClickBibleTagGTV->setChecked(p.DblClickBibleTagGTV);
    SOCBDblClickBibleTagTGuide->setChecked(p.DblClickBibleTagTGuide);
    // Set directly for the case where the box above already had this state and emitted no signal.
    SOCBDblClickBibleTagTGuide->setEnabled(p.DblClickBibleTagGTV);
    SOCBDblClickResourceTopicGuide->setChecked(p.DblClickResourceTopicGuide);
}

void TPrefsBehaviourPages::RememberShown()
{
    // Each control that `ApplyChanges` asks about has to be in this list, so a new setting needs
    // an entry in both places. `SOGTVCmtActionActive` is absent because it is the opposite of
    // `SOGTVCmtActionFavorite`.
    FShown.Remember({BSrgSearchBible,
                     CheckBoxClearMRUs,
                     CheckBoxUseCopyHotKey,
                     CheckBoxForcePlainTextCopy,
                     CheckBoxUpdateCheck,
                     RzSpinEditCheckUpdateInterval,
                     ComboBoxPopUpBibleModule,
                     CheckBoxAlwaysContextPreview,
                     CheckBoxMOTouchLinespacing,
                     CheckBoxMOTouchScaleUp,
                     CheckBoxMOTempBigSplitters,
                     LOAllowAutohide,
                     LOReuseVerseLists,
                     LOReuseResultPanels,
                     CheckBoxDockClonedPanels,
                     CheckBoxMainFormInCustomLayouts,
                     SOGTVCmt,
                     SOGTVCmtActionFavorite,
                     SOGTVCmtyFavoiteModule,
                     SOGTVOpenVerseGuide,
                     SODblClickWordAction,
                     SOCBDblClickWordLookupBook,
                     SOCBDblClickBibleTagGTV,
                     SOCBDblClickBibleTagTGuide,
                     SOCBDblClickResourceTopicGuide,
                     CBscCtrlVerseLink,
                     CBscBTCTRL,
                     CBscBTCTRLALT,
                     CBscBTbook,
                     CBscRTCTRL,
                     CBscRTCTRLALT,
                     CBscRTbook,
                     CheckBoxPeekwellForceBibleModule,
                     CBscForceBibleModule});
}

// --- clicks

void TPrefsBehaviourPages::LOAllowAutohideClick(bool Checked)
{
    // The warning is for the user ticking the box. Filling the page, clearing the box or having
    // silenced the warning earlier ends here, and so does the second call caused by the reset at
    // the end.
    if (Filling || !Checked || !Properties.WarnAutoHide)
        return;
    TFormWarnInfo warning(LOAllowAutohide->window());
    warning.setWindowTitle(QStringLiteral("Enable Auto Hide"));
    warning.SetHelpContext(1660);
    warning.HTMLabel()->setText(QStringLiteral(
        "Please note: Auto Hide is an advanced feature and is not recommended for most users.<br><br>Auto "
        "Hide is "
        "only available when <i>Enable Layout Customization</i> is selected on the <i>View</i> "
        "menu.<br><br>At "
        "any time, you may use the <i>Restore Layout</i> command on the View menu or toolbar to reset panel "
        "locations."));
    warning.CheckBoxNoShowAgain()->setChecked(false);
    const int result = warning.exec();
    // Stored at once and however the dialog was closed, so "do not show again" counts even when
    // the user then declines auto-hide. It does not wait for `ApplyChanges`.
    Properties.WarnAutoHide = !warning.CheckBoxNoShowAgain()->isChecked();
    // Anything but acceptance takes the tick back, including closing the warning with Esc.
    if (result != QDialog::Accepted)
        LOAllowAutohide->setChecked(false);
}

void TPrefsBehaviourPages::CheckBoxMOTouchScaleUpClick(bool Checked)
{
    // Compared with the stored setting, so the message appears when there is a change to announce:
    // with scaling stored as off, ticking the box tells the user about the restart, and clearing
    // it again says nothing.
    if (!Filling && Checked != Properties.ScaleUpControls)
        QMessageBox::information(
            CheckBoxMOTouchScaleUp->window(), QStringLiteral("Orrindel"),
            QStringLiteral("This change will take effect the next time you start Orrindel."));
}

// --- applying

bool TPrefsBehaviourPages::ApplyChanges()
{
    TQVProperties& p = Properties;
    const TShownValues& s = FShown;
    // Stores the box's state if the user changed it. The result tells whether the setting took a
    // new value, and the callers below use it to run follow-up work just then. For an unchanged
    // box `StoreSetting` is not even called.
    const auto takeBool = [&s](bool& Setting, const QAbstractButton* Box) {
        return s.Changed(Box) && StoreSetting(Setting, Box->isChecked());
    };
    // A list without a selection has the code -1, which is not stored; the setting keeps its
    // value.
    const auto takeCode = [&s](int& Setting, const QComboBox* List) {
        if (s.Changed(List) && CodeOf(List) >= 0)
            StoreSetting(Setting, CodeOf(List));
    };
    /// The short title of the module at the list's index, when the list offers modules.
    const auto takeModule = [&s](QString& Setting, const QComboBox* List, const auto& Modules) {
        // The index leads straight to the module because the list was filled with one item per
        // module in the same order. `Modules` must therefore be the collection that filled the
        // list, unchanged since then.
        const int index = List->currentIndex();
        if (s.Changed(List) && index >= 0 && index < int(Modules.size()))
            StoreSetting(Setting, Modules[std::size_t(index)]->ShortTitle());
    };

    takeBool(p.AlwaysUseContextPreview, CheckBoxAlwaysContextPreview);
    // Docking is told only about a real change. Auto-hide also needs an unlocked layout: with the
    // layout locked the new setting is stored, but auto-hide stays off.
    if (takeBool(p.AllowAutoHide, LOAllowAutohide))
        FOwner.Docking().SetAutoHideEnabled(p.AllowAutoHide && !p.LayoutLocked);
    takeBool(p.ReuseVerseLists, LOReuseVerseLists);
    takeBool(p.ReuseResultTrees, LOReuseResultPanels);
    takeBool(p.DockClonePanels, CheckBoxDockClonedPanels);

    takeCode(p.BibleHoverClickAction, CBscBTCTRL);
    takeCode(p.BibleHoverClickActionAlt, CBscBTCTRLALT);
    takeCode(p.ResourceHoverClickAction, CBscRTCTRL);
    takeCode(p.ResourceHoverClickActionAlt, CBscRTCTRLALT);
    takeModule(p.BibleHoverClickLookupBook, CBscBTbook, FOwner.Dictionaries());
    takeModule(p.ResourceHoverClickLookupBook, CBscRTbook, FOwner.Dictionaries());
    // Either control can change the outcome, so both are checked. Clearing the box empties the
    // setting; with the box ticked the selected title is stored. If the list has no selection
    // because the forced Bible is gone, its stored title is left as it is.
    if (s.Changed(CheckBoxPeekwellForceBibleModule) || s.Changed(CBscForceBibleModule)) {
        if (!CheckBoxPeekwellForceBibleModule->isChecked())
            p.BibleHoverClickSearchForceModule.clear();
        else if (CBscForceBibleModule->currentIndex() >= 0)
            p.BibleHoverClickSearchForceModule = CBscForceBibleModule->currentText();
    }
    takeCode(p.VerseLinkCtrlClickAction, CBscCtrlVerseLink);

    // Index -1 stands for a stored Bible that the list does not offer, and its title is kept. The
    // first item yields an empty title, which means the active module.
    if (s.Changed(ComboBoxPopUpBibleModule) && ComboBoxPopUpBibleModule->currentIndex() >= 0)
        p.PopUpVerseTextVersion = ComboBoxPopUpBibleModule->currentData().toString();

    takeBool(p.SyncGTVCommentary, SOGTVCmt);
    takeBool(p.SyncGTVVerseGuide, SOGTVOpenVerseGuide);
    if (s.Changed(SOGTVCmtActionFavorite))
        p.GTVCmtyAction = SOGTVCmtActionFavorite->isChecked() ? 1 : 0;
    takeModule(p.GTVCmtyFavoriteModule, SOGTVCmtyFavoiteModule, FOwner.Commentaries());
    if (s.Changed(SODblClickWordAction) && SODblClickWordAction->checkedId() >= 0)
        p.DblClickBibleWordAction = SODblClickWordAction->checkedId();
    takeModule(p.DblClickBibleWordSelectedBook, SOCBDblClickWordLookupBook, FOwner.Dictionaries());
    takeBool(p.DblClickBibleTagGTV, SOCBDblClickBibleTagGTV);
    takeBool(p.DblClickBibleTagTGuide, SOCBDblClickBibleTagTGuide);
    takeBool(p.DblClickResourceTopicGuide, SOCBDblClickResourceTopicGuide);

    takeBool(p.UpdateReminder, CheckBoxUpdateCheck);
    if (s.Changed(RzSpinEditCheckUpdateInterval))
        p.UpdateReminderInterval = RzSpinEditCheckUpdateInterval->value();

    // Kept for the return value, since the remaining settings are still to be stored.
    const bool lineSpacing = takeBool(p.OptimizeLineSpacingForTouch, CheckBoxMOTouchLinespacing);
    takeBool(p.ScaleUpControls, CheckBoxMOTouchScaleUp);
    // The second test avoids resizing the splitters when the variable already has the wanted
    // state. The variable is set before `SetAqSplitterSizes` runs, so the sizes can follow the new
    // value.
    if (s.Changed(CheckBoxMOTempBigSplitters) &&
        UseTouchSizeSplitters != CheckBoxMOTempBigSplitters->isChecked()) {
        UseTouchSizeSplitters = CheckBoxMOTempBigSplitters->isChecked();
        FOwner.SetAqSplitterSizes();
    }

    takeBool(p.IncludeMainFormInCustomLayout, CheckBoxMainFormInCustomLayouts);
    takeBool(p.ClearMRUs, CheckBoxClearMRUs);
    takeBool(p.ForcePlainTextCopy1, CheckBoxForcePlainTextCopy);
    // The hot key is switched only when its setting changed. The attempt can change what
    // `HotKey()` reports, so the box and the message are refreshed right after it.
    if (takeBool(p.HookVersePasteHotKey, CheckBoxUseCopyHotKey)) {
        FOwner.EnableHotKey(p.HookVersePasteHotKey);
        UpdateHotKeyProblem();
    }
    // `checkedId` is -1 when no button is checked; that is not a choice and is not stored.
    if (s.Changed(BSrgSearchBible) && BSrgSearchBible->checkedId() >= 0)
        p.SearchBibleDefault = BSrgSearchBible->checkedId();
    // True only if the line spacing setting changed. The other changes are not reported to the
    // caller: they have been stored, and where needed carried out, above.
    return lineSpacing;
}

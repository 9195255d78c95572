/*
 * Builds the widgets of the Bible search dialog: a Bible list, four tabs with one kind of search
 * each, a range group shared by the tabs, and the command buttons. CreateControls runs the page
 * builders and lays out what they return. The builders leave their fields in members, so it has to
 * run before code that uses those members. AddOptionBox files each option check box under its
 * page, which lets one option have a separate box on several tabs. AttachHistories is a separate,
 * repeatable step, because the settings store with the typed entries may not exist yet when the
 * controls are made.
 */
#include "tools/widgets/FormSearchBible2Dlg.h"

#include "modules/settings/QVProperties.h"
#include "platform/widgets/GridPopupMenu.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/html/DialogServices.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

/// History ids in section "MRUs" of the user's settings.
const QString kMruSearchBible = QStringLiteral("SearchBible");
// Primary and secondary words have separate ids, so the two proximity fields don't mix their
// histories. An id names stored data: with another text here, a field would no longer find its
// earlier entries.
const QString kMruProximityPrimary = QStringLiteral("SearchBibleProximityPrimary");
const QString kMruProximitySecondary = QStringLiteral("SearchBibleProximitySecondary");
const QString kMruCharacterString = QStringLiteral("SearchBibleCharacterString");
const QString kMruRegEx = QStringLiteral("SearchBibleRegex");

/// A tab hint as rich text: "\r" becomes a line break.
QString TabHint(const char* text)
{
    // Rich text treats a newline as a space, so the break has to be a tag: "a\rb" becomes
    // "a<br>b". Nothing is escaped, so a literal "<" in a hint would be read as markup.
    return QString::fromUtf8(text).replace(QLatin1Char('\r'), QStringLiteral("<br>"));
}

/// The font of the regular expression: the system's fixed-width font.
QFont RegExFont()
{
    // Asking for the role instead of a font name follows the platform's setting and doesn't depend
    // on a certain font being installed.
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

/// Last verse of the Old Testament in the standard numbering.
constexpr int kLastOldTestamentVerse = kFirstNewTestamentVerse - 1;

} // namespace

// Plain-text counterpart of TabHint, for labels and message boxes: "\r" becomes a newline, so
// "a\r\rb" shows an empty line between a and b.
QString TFormSearchBible2Dlg::Lines(const char* text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// ---------------------------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------------------------

void TFormSearchBible2Dlg::CreateControls()
{
    // Order matters in this method: the pages and the range group are created first, and the Bible
    // list is connected at the end, when the widgets its handler may touch exist.
    setObjectName(QStringLiteral("FormSearchBible2Dlg"));
    setWindowTitle(QStringLiteral("Search Bible Text"));

    auto* labelBible = new QLabel(QStringLiteral("Search in:"), this);
    FComboBoxBible = new QComboBox(this);
    FComboBoxBible->setObjectName(QStringLiteral("ComboBoxBible"));
    FComboBoxBible->setMaxVisibleItems(25);
    // The width follows the 30 characters set below instead of the longest Bible name, so a long
    // name can't widen the whole dialog.
    FComboBoxBible->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FComboBoxBible->setMinimumContentsLength(30);
    // The caption has no "&" key, so the buddy gives no shortcut here; it still ties the caption
    // to the list for assistive tools.
    labelBible->setBuddy(FComboBoxBible);
    auto* bibleRow = new QHBoxLayout;
    bibleRow->addWidget(labelBible);
    bibleRow->addWidget(FComboBoxBible, 1);

    FPageControl = new QTabWidget(this);
    FPageControl->setObjectName(QStringLiteral("PageControl"));
    FTabSheetNormal = CreateNormalPage();
    FTabSheetProximity = CreateProximityPage();
    FTabSheetCharacterString = CreateCharacterStringPage();
    FTabSheetRegEx = CreateRegExPage();
    // The Alt keys of the tabs (L, P, S, R) share one dialog with W for the word list, O, N, A, B
    // and C for the range buttons and Alt+M for the manual range. A new caption needs a letter
    // outside these; N, for instance, already belongs to the New Testament button.
    FPageControl->addTab(FTabSheetNormal, QStringLiteral("Norma&l Search"));
    FPageControl->addTab(FTabSheetProximity, QStringLiteral("&Proximity Search"));
    FPageControl->addTab(FTabSheetCharacterString, QStringLiteral("Character &String Search"));
    FPageControl->addTab(FTabSheetRegEx, QStringLiteral("&RegEx Search"));
    // Tooltips are assigned by position, so 0 to 3 must follow the order of the addTab calls
    // above. A tab inserted at the front would shift each hint to the wrong page.
    FPageControl->setTabToolTip(
        0,
        TabHint("<b>Normal Search:</b><hr>\rFor most searches.\r\rIncludes word, multiple word, phrase, and "
                "boolean expresions.\r\rAdditional options include case matching, wildcards, word forms, "
                "and fuzzy word matching."));
    FPageControl->setTabToolTip(1,
                                TabHint("<b>Proximity Search</b><hr>\rProximity search allows you to locate "
                                        "words or phrases near each other even when separated by verses."));
    FPageControl->setTabToolTip(
        2, TabHint("<b>Character String Search</b><hr>\rCharacter string search allows you to search for "
                   "specific sequences of characters, including letters, spacing, and punctuation."));
    FPageControl->setTabToolTip(
        3, TabHint("<b>RegEx Search</b><hr>\rRegular Expression search.\r\rAn advanced search method which "
                   "gives you a very high level of control over match conditions."));

    FButtonOK =
        new QPushButton(QIcon::fromTheme(QStringLiteral("edit-find")), QStringLiteral("Do Search"), this);
    // Enter starts the search from the text fields. The range buttons give up their auto-default
    // role in CreateRangeGroup so that they don't take over this one.
    FButtonOK->setDefault(true);
    FButtonCancel =
        new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")), QStringLiteral("Cancel"), this);
    FButtonHelp =
        new QPushButton(QIcon::fromTheme(QStringLiteral("help-contents")), QStringLiteral("Help"), this);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(FButtonOK);
    buttons->addWidget(FButtonCancel);
    buttons->addWidget(FButtonHelp);
    buttons->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addLayout(bibleRow);
    left->addWidget(FPageControl, 1);
    // The range group sits below the tab widget, not on a page, so one range applies whichever tab
    // is in front.
    left->addWidget(CreateRangeGroup());
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // Connections.
    connect(FComboBoxBible, &QComboBox::currentIndexChanged, this, [this] {
        EnableOptionsByBible();
        UpdateRangeLabel();
    });
    // QDialog::accept is virtual, so the click reaches an override in this class if there is one,
    // just as a direct call to accept() would.
    connect(FButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FButtonHelp, &QPushButton::clicked, this, [this] {
        // The handler is optional and is looked up at each click: it can be set after the controls
        // are made, and without one the button does nothing.
        if (OnHelp)
            OnHelp(kHelpContext);
    });
}

// Creates a check box and records it with its option under the page's number. Options repeat
// across pages (bsoCaseSensitive is on all four), so a box is identified by page and option
// together. The box starts as a child of the dialog; the caller must put it in a layout, which
// moves it into its group, or it would lie loose in the dialog's corner.
QCheckBox* TFormSearchBible2Dlg::AddOptionBox(TBibleSearchPage Page, TQVBibleSearchOption Option,
                                              const QString& Caption)
{
    auto* box = new QCheckBox(Caption, this);
    FOptionBoxes[int(Page)].emplace_back(Option, box);
    return box;
}

// Builds the page for word, phrase and boolean searches. Like the other page builders it only
// returns the page; CreateControls adds it to the tab widget, which then becomes its parent.
QWidget* TFormSearchBible2Dlg::CreateNormalPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheetNormal"));
    constexpr TBibleSearchPage p = TBibleSearchPage::bspNormal;

    auto* groupText = new QGroupBox(QStringLiteral("Search Text"), page);
    auto* prompt = new QLabel(
        QStringLiteral("Specify the words, phrase, or boolean expression to search for:"), groupText);
    FSearchString = new TMRUComboBox(groupText);
    FSearchString->setObjectName(QStringLiteral("RzMRUComboBoxSearchString"));
    // Only the id is set here. The store it refers to comes later from AttachHistories, which
    // relies on the id being in place.
    FSearchString->SetMruID(kMruSearchBible);
    FSearchString->SetTextHint(QStringLiteral("Type search words here."));
    prompt->setBuddy(FSearchString);
    FButtonWordList = new QPushButton(QIcon::fromTheme(QStringLiteral("view-list-text")),
                                      QStringLiteral("View &Word List..."), groupText);
    auto* textGrid = new QGridLayout(groupText);
    textGrid->addWidget(prompt, 0, 0, 1, 2);
    textGrid->addWidget(FSearchString, 1, 0);
    textGrid->addWidget(FButtonWordList, 1, 1);
    textGrid->setColumnStretch(0, 1);

    auto* groupMethod = new QGroupBox(QStringLiteral("Search Method"), page);
    // The button group makes the radio buttons exclusive and gives them numbers; the group box
    // only frames them. None is checked here, so checkedId() is -1 until other code selects a
    // method.
    FRadioGroupMethod = new QButtonGroup(this);
    auto* methodLayout = new QVBoxLayout(groupMethod);
    // The position of a text is the id of its button: 0 is ALL, 1 ANY, 2 PHRASE, 3 BOOLEAN.
    // Reordering the texts changes what a checked id means, and adding one also needs a higher
    // bound in the loop below.
    const char* methods[] = {"Find verses with ALL of the words specified",
                             "Find verses with ANY of the words specified",
                             "Find verses with the exact PHRASE specified",
                             "Find verses matching the BOOLEAN EXPRESSION specified"};
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(methods[i]), groupMethod);
        FRadioGroupMethod->addButton(radio, i);
        methodLayout->addWidget(radio);
    }

    auto* groupOptions = new QGroupBox(QStringLiteral("Search Options"), page);
    auto* optionsGrid = new QGridLayout(groupOptions);
    optionsGrid->addWidget(AddOptionBox(p, bsoCaseSensitive, QStringLiteral("Match case")), 0, 0);
    optionsGrid->addWidget(
        AddOptionBox(p, bsoIncludeFootnotes, QStringLiteral("Include footnotes in search, if any")), 1, 0);
    optionsGrid->addWidget(
        AddOptionBox(p, bsoSubString,
                     QStringLiteral("\"Substring\" search (partial word matches, same as *word*)")),
        2, 0);
    optionsGrid->addWidget(
        AddOptionBox(p, bsoStemming, QStringLiteral("Find all word forms (English stemming)")), 3, 0);
    optionsGrid->addWidget(
        AddOptionBox(p, bsoFuzzy, QStringLiteral("Find close word matches (fuzzy matches)")), 0, 1);
    optionsGrid->addWidget(
        AddOptionBox(p, bsoHebConsonantSearch, QStringLiteral("Consonant search (for Hebrew texts)")), 1, 1);
    optionsGrid->addWidget(AddOptionBox(p, bsoWordsOfChristOnly, QStringLiteral("Words of Christ only")), 2,
                           1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(groupText);
    layout->addWidget(groupMethod);
    layout->addWidget(groupOptions);
    layout->addStretch(1);

    connect(FButtonWordList, &QPushButton::clicked, this, &TFormSearchBible2Dlg::WordListClick);
    return page;
}

// Builds the page that looks for two expressions near each other. The distance field belongs to
// the first of the three boundary choices, so a change of choice calls UpdateProximityControls.
QWidget* TFormSearchBible2Dlg::CreateProximityPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheetProximity"));
    constexpr TBibleSearchPage p = TBibleSearchPage::bspProximity;

    auto* labelFind = new QLabel(QStringLiteral("Find:"), page);
    FProximityPrimary = new TMRUComboBox(page);
    FProximityPrimary->setObjectName(QStringLiteral("RzMRUComboBoxProximityPrimary"));
    FProximityPrimary->SetMruID(kMruProximityPrimary);
    FProximityPrimary->SetTextHint(
        QStringLiteral("Type primary words, phrase in quotes, or boolean expression here."));
    labelFind->setBuddy(FProximityPrimary);

    FLabelWithin = new QLabel(QStringLiteral("Within"), page);
    FSpinEditProximity = new QSpinBox(page);
    FSpinEditProximity->setObjectName(QStringLiteral("SpinEditProximity"));
    // The spin box keeps its value within these limits, so code reading it gets 1 to 256 and has
    // no zero distance to handle.
    FSpinEditProximity->setRange(1, 256);
    FSpinEditProximity->setValue(5);
    FLabelWithin->setBuddy(FSpinEditProximity);
    FLabelVerses = new QLabel(QStringLiteral("verses (in same chapter)"), page);
    auto* withinRow = new QHBoxLayout;
    withinRow->addWidget(FSpinEditProximity);
    withinRow->addWidget(FLabelVerses, 1);

    auto* labelOf = new QLabel(QStringLiteral("of:"), page);
    FProximitySecondary = new TMRUComboBox(page);
    FProximitySecondary->setObjectName(QStringLiteral("RzMRUComboBoxProximitySecondary"));
    FProximitySecondary->SetMruID(kMruProximitySecondary);
    FProximitySecondary->SetTextHint(
        QStringLiteral("Type secondary words, phrase in quotes, or boolean expression here."));
    labelOf->setBuddy(FProximitySecondary);

    auto* texts = new QGridLayout;
    texts->addWidget(labelFind, 0, 0);
    texts->addWidget(FProximityPrimary, 0, 1);
    texts->addWidget(FLabelWithin, 1, 0);
    texts->addLayout(withinRow, 1, 1);
    texts->addWidget(labelOf, 2, 0);
    texts->addWidget(FProximitySecondary, 2, 1);
    texts->setColumnStretch(1, 1);

    auto* groupBoundaries = new QGroupBox(QStringLiteral("Chapter Boundaries"), page);
    FRadioGroupChapterBoundaries = new QButtonGroup(this);
    auto* boundariesLayout = new QVBoxLayout(groupBoundaries);
    // The positions become button ids and are addressed with the bspt constants, so the texts must
    // stay in the order of those constants.
    const char* boundaries[] = {"Find within N verses in same chapter.", "Find within same chapter.",
                                "Ignore chapter boundaries."};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(boundaries[i]), groupBoundaries);
        FRadioGroupChapterBoundaries->addButton(radio, i);
        boundariesLayout->addWidget(radio);
    }
    // button() returns null for an id that was not given out above, so the constant must lie
    // within 0 to 2. The choice is made before idToggled is connected and therefore doesn't call
    // UpdateProximityControls; the first update has to come from elsewhere.
    FRadioGroupChapterBoundaries->button(bsptNVersesInChapter)->setChecked(true);

    auto* groupOptions = new QGroupBox(QStringLiteral("Search Options"), page);
    auto* optionsGrid = new QGridLayout(groupOptions);
    optionsGrid->addWidget(AddOptionBox(p, bsoCaseSensitive, QStringLiteral("Match case")), 0, 0);
    optionsGrid->addWidget(
        AddOptionBox(p, bsoStemming, QStringLiteral("Find all word forms (English stemming)")), 1, 0);
    optionsGrid->addWidget(
        AddOptionBox(p, bsoFuzzy, QStringLiteral("Find close word matches (fuzzy matches)")), 0, 1);
    optionsGrid->addWidget(AddOptionBox(p, bsoWordsOfChristOnly, QStringLiteral("Words of Christ only")), 1,
                           1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(texts);
    layout->addWidget(groupBoundaries);
    layout->addWidget(groupOptions);
    layout->addStretch(1);

    // One change of choice emits the signal twice: going from 0 to 2 gives (0, false) and (2,
    // true). Testing checked leaves one update per change. Unlike a click signal, this one also
    // reports choices made by code, such as restored settings.
    connect(FRadioGroupChapterBoundaries, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            UpdateProximityControls();
    });
    return page;
}

// Builds the page for exact character sequences. It offers fewer options than the normal page:
// word forms and fuzzy matches work on words, while this search compares characters.
QWidget* TFormSearchBible2Dlg::CreateCharacterStringPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheetCharacterString"));
    constexpr TBibleSearchPage p = TBibleSearchPage::bspCharacterString;

    auto* explanation = new QLabel(
        Lines(
            "A character string search looks for an exact sequence of characters in each verse, including "
            "spacing and punctuation.\r\rHint: if you only want to perform a phrase search, it is better to "
            "use the Normal Search tab and select the Exact Phrase search method."),
        page);
    // Without wrapping, each paragraph would be a single line and its length would set the minimum
    // width of the dialog.
    explanation->setWordWrap(true);
    auto* prompt = new QLabel(QStringLiteral("Specify an exact character sequence to search for:"), page);
    FCharacterString = new TMRUComboBox(page);
    FCharacterString->setObjectName(QStringLiteral("RzMRUComboBoxCharacterString"));
    FCharacterString->SetMruID(kMruCharacterString);
    FCharacterString->SetTextHint(QStringLiteral("Type character string here."));
    prompt->setBuddy(FCharacterString);

    auto* groupOptions = new QGroupBox(QStringLiteral("Search Options"), page);
    auto* optionsLayout = new QVBoxLayout(groupOptions);
    optionsLayout->addWidget(AddOptionBox(p, bsoCaseSensitive, QStringLiteral("Match case")));
    optionsLayout->addWidget(AddOptionBox(
        p, bsoKeepBrackets, QStringLiteral("Place italics in [brackets] and keep bracket characters")));
    optionsLayout->addWidget(AddOptionBox(p, bsoWordsOfChristOnly, QStringLiteral("Words of Christ only")));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(explanation);
    layout->addSpacing(6);
    layout->addWidget(prompt);
    layout->addWidget(FCharacterString);
    layout->addWidget(groupOptions);
    layout->addStretch(1);
    return page;
}

// Builds the page for regular expressions. The text is checked while it is being edited, and a
// mark beside the field is available to report an error.
QWidget* TFormSearchBible2Dlg::CreateRegExPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheetRegEx"));
    constexpr TBibleSearchPage p = TBibleSearchPage::bspRegEx;

    // The doubled backslash is C++ escaping; the label shows ^Oh\b. There \b asks for a word end,
    // so "Oh, that" matches but "Ohio" doesn't. In the second pattern the "?" makes the h
    // optional, which adds "O Lord".
    auto* explanation = new QLabel(
        Lines("A regular expression search looks for a pattern of characters in each verse. This is "
              "an advanced feature; the help file describes the pattern syntax.\r\rExamples:\r"
              "^Oh\\b finds verses that start with the word Oh.\r"
              "^Oh?\\b finds verses that start with the word O or Oh."),
        page);
    explanation->setWordWrap(true);
    auto* prompt = new QLabel(QStringLiteral("Specify the regular expression:"), page);
    FRegEx = new TMRUComboBox(page);
    FRegEx->setObjectName(QStringLiteral("RzMRUComboBoxRegEx"));
    FRegEx->SetMruID(kMruRegEx);
    FRegEx->SetTextHint(QStringLiteral("Type regular expression here."));
    FRegEx->setFont(RegExFont());
    prompt->setBuddy(FRegEx);
    FLabelRegExError = new QLabel(QStringLiteral("•"), page);
    FLabelRegExError->setObjectName(QStringLiteral("LabelRegExError"));
    FLabelRegExError->setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold; font-size: 16pt;"));
    // A hidden widget takes no room in the row, so the field spans the full width until the mark
    // is shown.
    FLabelRegExError->setVisible(false);
    auto* expressionRow = new QHBoxLayout;
    expressionRow->addWidget(FRegEx, 1);
    expressionRow->addWidget(FLabelRegExError);

    auto* groupOptions = new QGroupBox(QStringLiteral("Search Options"), page);
    auto* optionsLayout = new QVBoxLayout(groupOptions);
    optionsLayout->addWidget(AddOptionBox(p, bsoCaseSensitive, QStringLiteral("Match case")));
    optionsLayout->addWidget(AddOptionBox(
        p, bsoKeepBrackets, QStringLiteral("Place italics in [brackets] and keep bracket characters")));
    QCheckBox* scripts =
        AddOptionBox(p, bsoRegExRemovePScripts, QStringLiteral("Remove pre- and post-scripts from verses"));
    // This is the one option box that starts checked; the boxes made for the other options start
    // clear, which is the default of QCheckBox.
    scripts->setChecked(true);
    optionsLayout->addWidget(scripts);
    optionsLayout->addWidget(AddOptionBox(p, bsoWordsOfChristOnly, QStringLiteral("Words of Christ only")));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(explanation);
    layout->addSpacing(6);
    layout->addWidget(prompt);
    layout->addLayout(expressionRow);
    layout->addWidget(groupOptions);
    layout->addStretch(1);

    // The signal comes for typing, for picking a history entry and for text set by code, so
    // CheckRegEx sees each of these changes. It is connected after the error mark has been
    // created.
    connect(FRegEx, &QComboBox::editTextChanged, this, &TFormSearchBible2Dlg::CheckRegEx);
    return page;
}

// Builds the range label, its five buttons and the two menus. It sets no range and leaves the
// label empty; SetRange or UpdateRangeLabel fills it.
QWidget* TFormSearchBible2Dlg::CreateRangeGroup()
{
    auto* group = new QGroupBox(QStringLiteral(" Search Range: "), this);
    FLabelRange = new QLabel(group);
    FLabelRange->setObjectName(QStringLiteral("LabelRange"));
    FLabelRange->setWordWrap(true);
    FLabelRange->setTextFormat(Qt::PlainText);
    // Two lines are reserved so that the tabs above don't jump when a range text grows from one
    // line to two: with a line spacing of 16 pixels the label is at least 32 high. Longer lists
    // can still make it taller.
    FLabelRange->setMinimumHeight(2 * fontMetrics().lineSpacing());
    FLabelRange->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    FButtonOldTestament = new QPushButton(QStringLiteral("&Old Testament"), group);
    FButtonNewTestament = new QPushButton(QStringLiteral("&New Testament"), group);
    FButtonAll = new QPushButton(QStringLiteral("&All"), group);
    FButtonBook = new QPushButton(QStringLiteral("&Book"), group);
    FButtonCustom = new QPushButton(QStringLiteral("&Custom"), group);
    // Push buttons in a dialog are auto-default, so one with the focus would take Enter. With this
    // off, Enter still starts the search after a range button was used.
    for (QPushButton* button :
         {FButtonOldTestament, FButtonNewTestament, FButtonAll, FButtonBook, FButtonCustom})
        button->setAutoDefault(false);

    FPopupMenuBooks = new TGridPopupMenu(this);
    FPopupMenuCustom = new QMenu(this);
    // With a menu attached, Qt opens it on a press of the button, so this button needs no clicked
    // handler. The Book menu is opened by hand instead.
    FButtonCustom->setMenu(FPopupMenuCustom);
    // Both fixed actions belong to the dialog, not to the menu. PopupMenuCustomPopup clears the
    // menu each time, and QMenu::clear() deletes the actions the menu owns; these two must survive
    // that.
    FActionManualRange = new QAction(QStringLiteral("Manually enter search range..."), this);
    FActionManualRange->setShortcut(QKeySequence(Qt::ALT | Qt::Key_M));
    // The shortcut works while the dialog has the focus, not only while the menu is open.
    addAction(FActionManualRange);
    FActionEditRanges = new QAction(QStringLiteral("Edit pre-defined ranges..."), this);
    // Needs both actions from above, since it puts them in the menu.
    PopupMenuCustomPopup();

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button :
         {FButtonOldTestament, FButtonNewTestament, FButtonAll, FButtonBook, FButtonCustom})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(FLabelRange);
    layout->addLayout(buttons);

    // Ranges include both ends. The Old Testament stops one verse before kFirstNewTestamentVerse,
    // where the next button starts, so the two halves meet without gap or overlap and together
    // equal All.
    connect(FButtonOldTestament, &QPushButton::clicked, this,
            [this] { SetRange(1, kLastOldTestamentVerse); });
    connect(FButtonNewTestament, &QPushButton::clicked, this,
            [this] { SetRange(kFirstNewTestamentVerse, KJVVerseCount()); });
    connect(FButtonAll, &QPushButton::clicked, this, [this] { SetRange(1, KJVVerseCount()); });
    // The book list depends on the selected Bible, so it is rebuilt at each click. With no Bible
    // it stays empty and nothing opens. The menu hangs from the button's lower left corner: a
    // button at (100, 200) that is 25 high opens it at (100, 225).
    connect(FButtonBook, &QPushButton::clicked, this, [this] {
        PopupMenuBooksPopup();
        if (!FPopupMenuBooks->Items().isEmpty())
            FPopupMenuBooks->Popup(FButtonBook->mapToGlobal(QPoint(0, FButtonBook->height())));
    });
    // Rebuilding just before the menu opens picks up ranges edited since the last time.
    connect(FPopupMenuCustom, &QMenu::aboutToShow, this, &TFormSearchBible2Dlg::PopupMenuCustomPopup);
    connect(FActionManualRange, &QAction::triggered, this, &TFormSearchBible2Dlg::ManualRangeClick);
    connect(FActionEditRanges, &QAction::triggered, this, &TFormSearchBible2Dlg::EditRangesClick);
    return group;
}

// Gives the five text fields their stored histories. It can be called repeatedly: without a store
// it does nothing and a later call can succeed, and with the store already in use it returns
// early, so the fields are not attached again. The store is only referred to, not owned.
void TFormSearchBible2Dlg::AttachHistories()
{
    TSettingsStore* store = MainDialogs ? MainDialogs->RzRegIniFilePrefs() : nullptr;
    if (!store || store == FHistoryStore)
        return;
    FHistoryStore = store;
    // The fields share one section and differ only by the ids given to them when they were
    // created.
    for (TMRUComboBox* box :
         {FSearchString, FProximityPrimary, FProximitySecondary, FCharacterString, FRegEx})
        box->SetHistoryStore(store, kSectionMRUs);
}

/*
 * Makes a link that searches one chosen module, from a module list and a few edits. An Initialize
 * function fills the list through Fill; after that, changes to the module, expression or range run
 * UpdateLink, which stores the link in FLink and enables OK and Test when it is not empty. FItems
 * runs parallel to the rows of the combo box. As the dialog outlives a single use, SelectedModule
 * looks for the stored pointer in the main window's present lists before anything reads from the
 * module.
 */
#include "editor/widgets/ModuleSearchLink.h"

#include "editor/html/EditorLinkText.h"
#include "editor/widgets/LinkDialogControls.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// With neither pointer set the title is empty, which is how UpdateLink passes on that no module is
// selected.
QString ShortTitleOf(const TPanelModule& Module)
{
    return Module.Bible ? Module.Bible->ShortTitle() : Module.Resource ? Module.Resource->ShortTitle() : QString();
}

// Unlike ShortTitleOf, this needs one of the two pointers set, as in the entries the Initialize
// functions make. A short title "ABC" and a title "A Book" give "ABC (A Book)". Both values go
// into one arg call, so a "%1" inside a title is not replaced.
QString ItemText(const TPanelModule& Module)
{
    return QStringLiteral("%1 (%2)")
        .arg(ShortTitleOf(Module), Module.Bible ? Module.Bible->Title() : Module.Resource->Title());
}

// Compares the pointers, so two modules with equal titles are still told apart.
bool SameModule(const TPanelModule& A, const TPanelModule& B)
{
    return A.Bible == B.Bible && A.Resource == B.Resource;
}

} // namespace

TFormModuleSearchLink::TFormModuleSearchLink(TModuleServices& Modules, TNavigationServices& Navigation,
                                             QWidget* parent)
    : QDialog(parent), FModules(Modules), FNavigation(Navigation)
{
    setObjectName(QStringLiteral("FormModuleSearchLink"));
    setWindowTitle(QStringLiteral("Insert Module Search Link"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* moduleGroup = new QGroupBox(QStringLiteral("Module"), this);
    ComboBoxModule = new QComboBox(moduleGroup);
    ComboBoxModule->setObjectName(QStringLiteral("ComboBoxModule"));
    ComboBoxModule->setMaxVisibleItems(20);
    // The width follows the 30 characters set below, so a long title does not widen the dialog.
    ComboBoxModule->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBoxModule->setMinimumContentsLength(30);
    (new QVBoxLayout(moduleGroup))->addWidget(ComboBoxModule);
    QGroupBox* expressionGroup =
        EditGroup(this, QStringLiteral("Search Expression"), QString(), EditSearchExpression, "EditSearchExpression");
    QGroupBox* anchorGroup =
        EditGroup(this, QStringLiteral("Anchor Text"), kAnchorTextExplanation, EditAnchorText, "EditAnchorText");
    GroupBoxRange = EditGroup(
        this, QStringLiteral("Range"),
        QStringLiteral("Enter a range for the Bible search. Example: Gen-Mal\nLeave blank for entire Bible."),
        EditSearchRange, "EditSearchRange");
    GroupBoxRange->setObjectName(QStringLiteral("GroupBoxRange"));

    ButtonTest = new QPushButton(QStringLiteral("Test"), this);
    ButtonTest->setObjectName(QStringLiteral("ButtonTest"));
    // Keeps Test from becoming the default button when it has the focus; Enter stays with OK.
    ButtonTest->setAutoDefault(false);
    QHBoxLayout* buttons = OkCancelRow(*this, ButtonOK, ButtonTest);
    connect(ButtonTest, &QPushButton::clicked, this, [this] {
        if (!FLink.isEmpty())
            FNavigation.LoadResourceLink(FLink, false, true, nullptr);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(moduleGroup);
    layout->addWidget(expressionGroup);
    layout->addWidget(anchorGroup);
    layout->addWidget(GroupBoxRange);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The anchor edit is not connected, since the link does not depend on it and AnchorText reads
    // it when asked.
    connect(ComboBoxModule, &QComboBox::currentIndexChanged, this, &TFormModuleSearchLink::UpdateLink);
    connect(EditSearchExpression, &QLineEdit::textChanged, this, &TFormModuleSearchLink::UpdateLink);
    connect(EditSearchRange, &QLineEdit::textChanged, this, &TFormModuleSearchLink::UpdateLink);
    resize(460, 0);
    ApplyTouchScaleUp(this);
    UpdateLink();
}

TFormModuleSearchLink::~TFormModuleSearchLink() = default;

void TFormModuleSearchLink::Fill(const std::vector<TPanelModule>& Modules, const TPanelModule& Current, bool Range)
{
    {
        // Clearing and filling the combo box changes its current index while the rows and FItems
        // are out of step. The signals are held back for this block, and UpdateLink runs once
        // after it.
        const QSignalBlocker blocker(ComboBoxModule);
        ComboBoxModule->clear();
        FItems = Modules;
        // The first row is the fallback when Current is null or not in the list, and -1 selects
        // nothing in an empty list. With three modules and Current the second of them, the loop
        // ends with 1.
        int selected = Modules.empty() ? -1 : 0;
        for (std::size_t i = 0; i < Modules.size(); ++i) {
            ComboBoxModule->addItem(ItemText(Modules[i]));
            if (SameModule(Modules[i], Current))
                selected = int(i);
        }
        ComboBoxModule->setCurrentIndex(selected);
    }
    // Must come before UpdateLink, which ignores the range while its group is hidden.
    GroupBoxRange->setVisible(Range);
    UpdateLink();
}

void TFormModuleSearchLink::InitializeBibles()
{
    std::vector<TPanelModule> modules;
    for (TQVBibleModule* bible : FModules.Bibles())
        modules.push_back({bible, nullptr});
    Fill(modules, {FModules.CurrentBible(), nullptr}, true);
}

void TFormModuleSearchLink::InitializeBooks()
{
    std::vector<TPanelModule> modules;
    for (TQVDictionaryModule* book : FModules.Dictionaries())
        modules.push_back({nullptr, book});
    Fill(modules, {nullptr, FModules.CurrentDictionary()}, false);
}

void TFormModuleSearchLink::InitializeCommentaries()
{
    std::vector<TPanelModule> modules;
    for (TQVCommentaryModule* commentary : FModules.Commentaries())
        modules.push_back({nullptr, commentary});
    // Commentaries go into the same Resource field as books, which is why SelectedModule has to
    // look through both lists.
    Fill(modules, {nullptr, FModules.CurrentCommentary()}, false);
}

TPanelModule TFormModuleSearchLink::SelectedModule() const
{
    const int index = ComboBoxModule->currentIndex();
    if (index < 0 || index >= int(FItems.size()))
        return {};
    // The list is kept between uses: only a module the main window still holds counts.
    const TPanelModule& item = FItems[std::size_t(index)];
    // Compares addresses without following them, so a stored pointer to a module that has since
    // been closed is not read.
    const auto has = [](const auto& list, const auto* module) {
        return std::find(list.begin(), list.end(), module) != list.end();
    };
    if (item.Bible)
        return has(FModules.Bibles(), item.Bible) ? item : TPanelModule{};
    const bool loaded = has(FModules.Dictionaries(), item.Resource) ||
                        std::any_of(FModules.Commentaries().begin(), FModules.Commentaries().end(),
                                    [&item](const TQVCommentaryModule* c) { return c == item.Resource; });
    return loaded ? item : TPanelModule{};
}

QString TFormModuleSearchLink::AnchorText() const
{
    const QString anchor = EditAnchorText->text().trimmed();
    // The trimming decides whether the anchor is blank; the expression that stands in for it is
    // returned untrimmed.
    return anchor.isEmpty() ? EditSearchExpression->text() : anchor;
}

void TFormModuleSearchLink::SetAnchorText(const QString& Value)
{
    EditAnchorText->setText(Value);
}

void TFormModuleSearchLink::UpdateLink()
{
    const QString name = ShortTitleOf(SelectedModule());
    QString range;
    // The range edit keeps its text while hidden for books and commentaries, and that text must
    // not get into their links. isVisibleTo tells whether the group would show along with the
    // dialog, so the test also works before the dialog itself is visible; isVisible would be false
    // then.
    if (!EditSearchRange->text().trimmed().isEmpty() && GroupBoxRange->isVisibleTo(this)) {
        // Making the recognizer is tried again at each call until a KJV is there. Until then the
        // range stays empty, as for a search without one.
        if (!FRangeParser)
            if (TQVBibleModule* kjv = FModules.KJVBible())
                FRangeParser = CreateSearchRangeRegex(*kjv);
        if (FRangeParser)
            range = SearchRangeTag(*FRangeParser, EditSearchRange->text());
    }
    FLink = SearchLink(name, range, EditSearchExpression->text());
    ButtonOK->setEnabled(!FLink.isEmpty());
    ButtonTest->setEnabled(!FLink.isEmpty());
}

void TFormModuleSearchLink::showEvent(QShowEvent* event)
{
    UpdateLink(); // the main window's modules may have changed since the last use
    EditSearchExpression->selectAll();
    EditAnchorText->selectAll();
    EditSearchExpression->setFocus();
    QDialog::showEvent(event);
}

/*
 * Lists the library's modules as buttons under categories, to be filtered by typing, opened, given
 * or denied a visible tab, or handed to the user-module commands. The Show functions set which
 * modules are wanted and which categories are open, then Initialize fills FList and FRefs in one
 * common order. An index into that order identifies a module throughout: FHotButton holds the one
 * last pointed at or made current, FPopupMenuButton the one the context menu was opened for. Keys
 * reach the filter text through the event filter. DontRespondToEnter makes the next button click
 * count for nothing after a collapse.
 */
#include "editor/widgets/ResourceChooser.h"

#include "editor/widgets/CategoryButtons.h"
#include "editor/widgets/ResourceChooserHost.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "platform/widgets/ThemeIcons.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScroller>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

constexpr int kDesignWidth = 440;
constexpr int kMinimumHeight = 400;
/// The window's place in the main window's client area, and what it leaves free below.
constexpr int kMainClientOffset = 20;

/// The four images of the buttons (neither, tab, edit, both) at `Size` pixels: the tab image in the
/// first place, the edit image in the second, so that they line up from button to button.
QList<QIcon> ChooserImages(int Size)
{
    const QIcon tab = ThemeIcon(TDesignImageList::ilResourceChooser, ciTab);
    const QIcon edit = ThemeIcon(TDesignImageList::ilResourceChooser, ciEdit);
    QList<QIcon> images;
    // The position in the list follows the ci values, from neither to both, so those values must
    // stay consecutive.
    for (int image = ciNeither; image <= ciBoth; ++image) {
        QIcon icon;
        for (const qreal ratio : {1.0, 2.0}) {
            // Two squares with a gap of two pixels: a Size of 16 gives 34 by 16 pixels, and 68 by
            // 32 at the ratio 2.
            QPixmap pixmap(QSize(2 * Size + 2, Size) * ratio);
            // Set before the painter starts, so that the same rectangles serve both ratios.
            pixmap.setDevicePixelRatio(ratio);
            // A new pixmap has undefined contents; places without an image must be transparent.
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            if (image == ciTab || image == ciBoth)
                tab.paint(&painter, QRect(0, 0, Size, Size));
            if (image == ciEdit || image == ciBoth)
                edit.paint(&painter, QRect(Size + 2, 0, Size, Size));
            // The painting has to end before the icon takes its copy of the pixmap.
            painter.end();
            icon.addPixmap(pixmap);
        }
        images << icon;
    }
    return images;
}

/// The last index of `Module` in `Modules`; -1 when it is not there.
template <class TModule, class TTarget>
int IndexOfModule(const std::vector<TModule*>& Modules, const TTarget* Module)
{
    // Counts down in a signed int, so an empty list starts at -1 and skips the loop. The module
    // type and the pointer type are separate so that commentaries can be looked up by a pointer to
    // their base class.
    for (int i = int(Modules.size()) - 1; i >= 0; --i)
        if (Modules[std::size_t(i)] == Module)
            return i;
    return -1;
}

/// The User menu's submenus of the chooser's four user-module commands.
QMenu* RenameMenu(const TResourceChooserHost& Host, bool Commentary)
{
    return Host.RenameUserModuleMenu(Commentary);
}
QMenu* DeleteMenu(const TResourceChooserHost& Host, bool Commentary)
{
    return Host.DeleteUserModuleMenu(Commentary);
}
QMenu* PrintMenu(const TResourceChooserHost& Host, bool Commentary)
{
    return Host.PrintUserModuleMenu(Commentary);
}
QMenu* ExportMenu(const TResourceChooserHost& Host, bool Commentary)
{
    return Host.ExportUserModuleMenu(Commentary);
}

/// The item of `Menu` for the module at index `Tag` of its array; null when none.
QAction* ModuleItem(const QMenu* Menu, int Tag)
{
    if (!Menu || Tag < 0)
        return nullptr;
    // An item without data would read as 0 and pass for the module with tag 0, hence the test for
    // valid data.
    for (QAction* item : Menu->actions())
        if (item->data().isValid() && item->data().toInt() == Tag)
            return item;
    return nullptr;
}

} // namespace

TFormResourceChooser::TFormResourceChooser(QWidget& Owner, TResourceChooserHost& Host)
    : QDialog(&Owner), FOwner(Owner), FHost(Host)
{
    setObjectName(QStringLiteral("FormResourceChooser"));
    setWindowTitle(QStringLiteral("Select Library Module"));
    // The width lasts, but showEvent replaces the height with one taken from the main window.
    resize(kDesignWidth, 560);

    CategoryButtons1 = new TCategoryButtons(this);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    FStatusText = new QLabel(StatusBar1);
    StatusBar1->addWidget(FStatusText, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CategoryButtons1, 1);
    layout->addWidget(StatusBar1);

    // Touch screens pan the list with the finger, with the system's overshoot at the ends.
    QScroller::grabGesture(CategoryButtons1->viewport(), QScroller::TouchGesture);

    PopupMenuItem = new QMenu(this);
    PopupMenuItem->setObjectName(QStringLiteral("PopupMenuItem"));
    const auto item = [this](QMenu* Menu, QAction*& Field, const char* Name, const QString& Caption,
                             const std::function<void()>& Handler) {
        Field = Menu->addAction(Caption);
        Field->setObjectName(QLatin1String(Name));
        connect(Field, &QAction::triggered, this, Handler);
    };
    // The handlers work on FPopupMenuButton, fixed when the menu opened, and not on FHotButton,
    // which may move on with the mouse.
    item(PopupMenuItem, PUOpenItem, "PUOpenItem", QStringLiteral("Open"), [this] {
        if (FPopupMenuButton >= 0)
            OpenModule(FPopupMenuButton);
    });
    item(PopupMenuItem, PUModInfo, "PUModInfo", QStringLiteral("Module Information..."),
         [this] { ModuleInformation(); });
    PopupMenuItem->addSeparator();
    item(PopupMenuItem, PUToggleTab, "PUToggleTab", QStringLiteral("Toggle Tab"), [this] {
        if (FPopupMenuButton >= 0)
            ToggleModuleTab(FPopupMenuButton);
    });
    PUUserModItems = PopupMenuItem->addMenu(QStringLiteral("User Module Options"));
    PUUserModItems->setObjectName(QStringLiteral("PUUserModItems"));
    item(PUUserModItems, PURenameModule, "PURenameModule", QStringLiteral("Rename Module"),
         [this] { UserModuleCommand(RenameMenu); });
    item(PUUserModItems, PUDeleteModule, "PUDeleteModule", QStringLiteral("Delete Module"),
         [this] { UserModuleCommand(DeleteMenu); });
    item(PUUserModItems, PUPrintModule, "PUPrintModule", QStringLiteral("Print Entire Module"),
         [this] { UserModuleCommand(PrintMenu); });
    item(PUUserModItems, PUExportModule, "PUExportModule", QStringLiteral("Export Module to File"),
         [this] { UserModuleCommand(ExportMenu); });

    connect(CategoryButtons1, &TCategoryButtons::ButtonClicked, this,
            [this](QTreeWidgetItem* button, Qt::KeyboardModifiers modifiers) {
                CategoryButtons1Click(button, modifiers);
            });
    // Passing over a category heading leaves the last module hot, so the context menu still has a
    // target; clicking a heading, handled next, clears it.
    connect(CategoryButtons1, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem* item) {
        if (TCategoryButtons::ButtonModule(item) >= 0)
            FHotButton = TCategoryButtons::ButtonModule(item);
    });
    connect(CategoryButtons1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (TCategoryButtons::ButtonModule(item) < 0)
            FHotButton = -1;
    });
    // The hot button may just have been hidden by the collapse, so it is forgotten, and the next
    // button click is to be ignored.
    connect(CategoryButtons1, &QTreeWidget::itemCollapsed, this, [this] {
        DontRespondToEnter = true;
        FHotButton = -1;
    });
    connect(CategoryButtons1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { CurrentButtonChanged(current); });
    // Both are watched because keys arrive at the tree itself, while mouse events arrive at its
    // viewport.
    CategoryButtons1->installEventFilter(this);
    CategoryButtons1->viewport()->installEventFilter(this);

    ApplyTouchScaleUp(this);
}

// --- building

void TFormResourceChooser::Initialize()
{
    FFilterText.clear();
    FHotButton = -1;
    FPopupMenuButton = -1;
    // A new opening starts with the list as it is; a collapse of an earlier opening is gone.
    DontRespondToEnter = false;
    setWindowTitle(FOnlyUserModules ? QStringLiteral("Select User-Editable Library Module")
                                    : QStringLiteral("Select Library Module"));
    std::vector<TChooserModule> modules;
    // Every entry added to `modules` below has its partner added to FRefs at once, so one index
    // fits both. Two Bibles, three books and one commentary get the indexes 0 to 1, 2 to 4, and 5.
    FRefs.clear();
    TQVBibleModule* kjv = FHost.KJVBible();
    for (TQVBibleModule* bible : FHost.Bibles()) {
        modules.push_back(
            {ccBibles, bible->Title(), bible->ShortTitle(), false, bible->ShowTab(), bible == kjv});
        FRefs.push_back({bible, nullptr});
    }
    for (TQVDictionaryModule* book : FHost.Dictionaries()) {
        // A book or commentary counts as user-editable when it is not read-only; Bibles are
        // entered as not editable.
        modules.push_back(
            {ccBooks, book->Title(), book->ShortTitle(), !book->IsReadOnly(), book->ShowTab(), false});
        FRefs.push_back({nullptr, book});
    }
    for (TQVCommentaryModule* commentary : FHost.Commentaries()) {
        modules.push_back({ccCommentaries, commentary->Title(), commentary->ShortTitle(),
                           !commentary->IsReadOnly(), commentary->ShowTab(), false});
        FRefs.push_back({nullptr, commentary});
    }
    // The full set is handed over even when just user modules are wanted, because the indexes of
    // FList.Modules() are used for FRefs too and must not shift.
    FList.SetModules(std::move(modules), FOnlyUserModules);
    RebuildButtons();
    UpdateStatusBar();
}

void TFormResourceChooser::ShowCategories(int Only)
{
    // A negative `Only` expands every category. This comes before Initialize because a collapse
    // here can set DontRespondToEnter, which Initialize then clears.
    for (int c = 0; c < kChooserCategoryCount; ++c)
        CategoryButtons1->SetCategoryExpanded(c, Only < 0 || c == Only);
    Initialize();
}

void TFormResourceChooser::ShowAllCategories()
{
    // Set before ShowCategories, since Initialize reads it for the title and the list. The dialog
    // may last have been opened for user modules only, so the flag is written at each opening.
    FOnlyUserModules = false;
    ShowCategories(-1);
}

void TFormResourceChooser::ShowOnlyBibles()
{
    FOnlyUserModules = false;
    ShowCategories(ccBibles);
}

void TFormResourceChooser::ShowOnlyBooks()
{
    FOnlyUserModules = false;
    ShowCategories(ccBooks);
}

void TFormResourceChooser::ShowOnlyCommentaries()
{
    FOnlyUserModules = false;
    ShowCategories(ccCommentaries);
}

void TFormResourceChooser::ShowOnlyUserModules()
{
    // The flag narrows the list here, not the choice of category, so all categories are opened.
    FOnlyUserModules = true;
    ShowCategories(-1);
}

void TFormResourceChooser::RebuildButtons()
{
    // The hot module may have no button once the filter has changed. Choosing a current item
    // further down sets it again through CurrentButtonChanged.
    FHotButton = -1;
    CategoryButtons1->Fill(FList.Categories(FFilterText), FList);
    CategoryButtons1->scrollToTop();
    if (FFilterText.isEmpty())
        return;
    // The first match in an expanded category becomes current: if no Bible matches but two books
    // do, it is the first book. Collapsed categories are passed over, as a current button inside
    // one would make the next click be ignored.
    for (int c = 0; c < kChooserCategoryCount; ++c) {
        QTreeWidgetItem* category = CategoryButtons1->Category(c);
        if (category && category->isExpanded() && category->childCount() > 0) {
            CategoryButtons1->setCurrentItem(category->child(0));
            break;
        }
    }
}

void TFormResourceChooser::UpdateFilter()
{
    RebuildButtons();
    UpdateStatusBar();
}

void TFormResourceChooser::UpdateStatusBar()
{
    FStatusText->setText(FilterStatusText(FFilterText));
}

// --- showing

void TFormResourceChooser::showEvent(QShowEvent* event)
{
    const TPropertiesTreeviews& tree = Properties.TreeviewProperties;
    // The font from the settings is taken only when its family is installed; the size is applied
    // only along with it.
    if (!tree.FontName.isEmpty() && QFontDatabase::families().contains(tree.FontName)) {
        QFont font = this->font();
        font.setFamily(tree.FontName);
        if (tree.FontSize > 0)
            font.setPointSize(tree.FontSize);
        setFont(font);
    }
    const int textHeight = QFontMetrics(font()).height();
    StatusBar1->setFixedHeight(textHeight + 4 + StatusBar1->contentsMargins().top() +
                               StatusBar1->contentsMargins().bottom());
    // The images are as high as the text, so they can be made only after the font is set above.
    CategoryButtons1->SetImages(ChooserImages(QFontMetrics(CategoryButtons1->font()).height()));
    CategoryButtons1->doItemsLayout();
    const QPoint origin = FOwner.mapToGlobal(QPoint(kMainClientOffset, kMainClientOffset));
    // A main window 900 pixels high gives 860; one of 420 would give 380, which is raised to the
    // minimum of 400.
    const int height = std::max(kMinimumHeight, FOwner.height() - 2 * kMainClientOffset);
    setGeometry(QRect(origin, QSize(width(), height)));
    UpdateStatusBar();
    QDialog::showEvent(event);
    CategoryButtons1->setFocus();
}

// --- clicks and keys

void TFormResourceChooser::CurrentButtonChanged(QTreeWidgetItem* Button)
{
    const int module = TCategoryButtons::ButtonModule(Button);
    // The hot module follows the current item as well as the mouse; a heading or no item gives a
    // negative value, which clears it.
    FHotButton = module;
    QTreeWidgetItem* category = TCategoryButtons::CategoryOf(Button);
    // A button inside a collapsed category cannot be seen, so a click reported for it is not to
    // open anything. Any other change of the current item lifts that block.
    if (module >= 0 && category && !category->isExpanded()) {
        DontRespondToEnter = true;
        return;
    }
    DontRespondToEnter = false;
}

void TFormResourceChooser::CategoryButtons1Click(QTreeWidgetItem* Button, Qt::KeyboardModifiers Modifiers)
{
    // The block swallows one click and is lifted with it, so the following click works again.
    if (DontRespondToEnter) {
        DontRespondToEnter = false;
        return;
    }
    const int module = TCategoryButtons::ButtonModule(Button);
    if (module < 0)
        return;
    if (Modifiers & Qt::ShiftModifier)
        ToggleModuleTab(module);
    else
        OpenModule(module);
}

bool TFormResourceChooser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        // The position is looked up just for a mouse event at the viewport, whose coordinates
        // itemAt expects. A menu called up by the keyboard is for the module already hot.
        if (menuEvent->reason() == QContextMenuEvent::Mouse && watched == CategoryButtons1->viewport()) {
            const int module = TCategoryButtons::ButtonModule(CategoryButtons1->itemAt(menuEvent->pos()));
            // A right click beside the buttons or on a heading keeps the earlier hot module.
            if (module >= 0)
                FHotButton = module;
        }
        PopupMenuItemPopup(menuEvent->globalPos());
        return true;
    }
    if (watched == CategoryButtons1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Combinations with these keys are left to the tree and do not change the filter. Shift is
        // not among them, so capitals can be typed.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        // An ignored key goes on to the tree. The other results use the key up, and the buttons
        // are rebuilt only when the filter text has really changed.
        switch (ApplyFilterKey(FFilterText, key->key(), key->text())) {
        case TFilterKey::fkIgnored:
            return false;
        case TFilterKey::fkUnchanged:
            return true;
        case TFilterKey::fkChanged:
            UpdateFilter();
            return true;
        case TFilterKey::fkClose:
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- opening and tabs

void TFormResourceChooser::OpenModule(int Module)
{
    // The negative test must come first: converted to size_t, -1 would become a huge number.
    if (Module < 0 || std::size_t(Module) >= FRefs.size())
        return;
    const TModuleRef& ref = FRefs[std::size_t(Module)];
    // Every index is searched, the first among them: a module that is no longer open opens nothing
    // rather than another one.
    switch (FList.Modules()[std::size_t(Module)].Category) {
    case ccBibles:
        if (IndexOfModule(FHost.Bibles(), ref.Bible) < 0)
            return;
        FHost.FrameBible()->SetCurrentBible(ref.Bible);
        FHost.FrameBible()->FocusViewer();
        break;
    case ccBooks:
        if (IndexOfModule(FHost.Dictionaries(), ref.Resource) < 0)
            return;
        FHost.FrameDict()->SetDictByClass(ref.Resource);
        FHost.FrameDict()->FocusViewer();
        break;
    case ccCommentaries: {
        // The panel wants the place in the commentary list, not `Module`, which also counts Bibles
        // and books. With two Bibles and three books before it, the first commentary is module 5
        // but has index 0 here.
        const int index = IndexOfModule(FHost.Commentaries(), ref.Resource);
        if (index < 0)
            return;
        TFrameCommentView* panel = FHost.FrameComment();
        // The entry the panel shows now is passed along with the new module.
        panel->LoadModuleAndEntryByVerse(index, panel->Entry(), false, 0, 0);
        panel->FocusViewer();
        break;
    }
    }
    // Reached only after a module was opened; the early returns above leave the chooser open.
    accept();
}

void TFormResourceChooser::ToggleModuleTab(int Module)
{
    if (Module < 0 || std::size_t(Module) >= FRefs.size())
        return;
    // The list decides whether the tab may change. On a refusal neither the module nor its panel
    // has been touched yet.
    if (!FList.ToggleShowTab(Module)) {
        QApplication::beep();
        return;
    }
    const TModuleRef& ref = FRefs[std::size_t(Module)];
    // Read after the toggle, so this is the new state, which the module and its panel's tabs take
    // over below.
    const bool show = FList.Modules()[std::size_t(Module)].ShowTab;
    switch (FList.Modules()[std::size_t(Module)].Category) {
    case ccBibles:
        ref.Bible->SetShowTab(show);
        FHost.FrameBible()->ShowFavoriteTabs();
        break;
    case ccBooks:
        ref.Resource->SetShowTab(show);
        FHost.FrameDict()->ShowFavoriteTabs();
        break;
    case ccCommentaries:
        ref.Resource->SetShowTab(show);
        FHost.FrameComment()->ShowFavoriteTabs();
        break;
    }
    // One button is redrawn instead of rebuilding the list, which would scroll to the top and lose
    // the hot module.
    CategoryButtons1->UpdateButton(Module, FList);
}

// --- the context menu

void TFormResourceChooser::PopupMenuItemPopup(const QPoint& Position)
{
    // Copied because the hot module can change while the menu is open. The commands and
    // PopupUserItem work on this copy, so it must be set before the menu items are prepared.
    FPopupMenuButton = FHotButton;
    if (FPopupMenuButton < 0 || std::size_t(FPopupMenuButton) >= FRefs.size())
        return;
    const TChooserModule& module = FList.Modules()[std::size_t(FPopupMenuButton)];
    // A single "&" in a menu text marks a shortcut letter, so it is doubled: "Law & Grace" is
    // entered as "Law && Grace" and shows one sign.
    PUOpenItem->setText(QStringLiteral("Open ") + QString(module.Title).replace(u'&', QStringLiteral("&&")));
    PUToggleTab->setEnabled(!module.AlwaysShowsTab);
    PUToggleTab->setText(module.ShowTab ? QStringLiteral("Remove from Visible Tabs List")
                                        : QStringLiteral("Add to Visible Tabs List"));
    const bool user = module.Category != ccBibles && module.UserEditable;
    // A submenu is hidden through its action in the parent menu, since the visibility of the QMenu
    // itself is that of its popup.
    PUUserModItems->menuAction()->setVisible(user);
    // Each command is the User menu's item of the module: what that item cannot do, this one does
    // not offer.
    for (const auto& [action, menu] :
         {std::pair{PURenameModule, &RenameMenu}, std::pair{PUDeleteModule, &DeleteMenu},
          std::pair{PUPrintModule, &PrintMenu}, std::pair{PUExportModule, &ExportMenu}}) {
        // PopupUserItem gives null when the User menu has no item for the module, and the command
        // is then disabled.
        const QAction* target = user ? PopupUserItem(menu) : nullptr;
        action->setEnabled(target && target->isEnabled());
    }
    QPoint at = Position;
    // The menu opens at the button's lower left corner, 5 pixels inside it, wherever the click
    // was. The given position is used only when the module has no button or the button has no
    // valid rectangle.
    if (QTreeWidgetItem* button = CategoryButtons1->ButtonOf(FPopupMenuButton)) {
        const QRect rect = CategoryButtons1->visualItemRect(button);
        if (rect.isValid())
            at = CategoryButtons1->viewport()->mapToGlobal(QPoint(rect.left() + 5, rect.bottom() - 5));
    }
    PopupMenuItem->popup(at);
}

void TFormResourceChooser::ModuleInformation()
{
    if (FPopupMenuButton < 0 || std::size_t(FPopupMenuButton) >= FRefs.size())
        return;
    const TModuleRef& ref = FRefs[std::size_t(FPopupMenuButton)];
    if (ref.Bible)
        FHost.ShowBibleAuthorDetail(ref.Bible);
    else
        FHost.ShowResourceAuthorDetail(ref.Resource);
    // Brings the chooser forward again, with the keyboard in its list, after the details were
    // shown.
    activateWindow();
    CategoryButtons1->setFocus();
}

// `Menu` is one of the four small functions above, which give the host's menu methods a common
// signature, so that one lookup serves rename, delete, print and export.
QAction* TFormResourceChooser::PopupUserItem(QMenu* (*Menu)(const TResourceChooserHost&,
                                                            bool Commentary)) const
{
    if (FPopupMenuButton < 0 || std::size_t(FPopupMenuButton) >= FRefs.size())
        return nullptr;
    const TChooserModule& module = FList.Modules()[std::size_t(FPopupMenuButton)];
    if (module.Category == ccBibles || !module.UserEditable)
        return nullptr;
    // The library knows a commentary by its commentary pointer.
    const bool commentary = module.Category == ccCommentaries;
    // FRefs keeps a commentary as a pointer to its base class. The cast down relies on the
    // category tested above, and it is needed because the two pointers may differ in address once
    // they are compared as void pointers.
    TQVDictionaryModule* resource = FRefs[std::size_t(FPopupMenuButton)].Resource;
    const void* key = commentary ? static_cast<const void*>(static_cast<TQVCommentaryModule*>(resource))
                                 : static_cast<const void*>(resource);
    const int tag = FHost.ModuleNum(key);
    // -1 means the host has no number for this module, so no menu item can match it.
    if (tag == -1)
        return nullptr;
    return ModuleItem(Menu(FHost, commentary), tag);
}

void TFormResourceChooser::UserModuleCommand(QMenu* (*Menu)(const TResourceChooserHost&, bool Commentary))
{
    // Triggering the User menu's own item runs the command exactly as it runs from there. The item
    // is looked up anew at each use instead of being kept from when the menu opened.
    if (QAction* item = PopupUserItem(Menu))
        item->trigger();
    activateWindow();
    CategoryButtons1->setFocus();
}

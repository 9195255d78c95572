/*
 * Shows the module library as a two-level tree: categories on top, buttons below, both painted by
 * a delegate that tells them apart by whether an item has a parent. Fill builds the items and
 * stores in each button its module's list index and image index, which the delegate, clicks and
 * UpdateButton read back. FExpanded holds the expanded state outside the items, because Fill
 * deletes and recreates them. Clicks and Enter end in the same two actions: ButtonClicked for a
 * button, a toggle for a category.
 */
#include "editor/widgets/CategoryButtons.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace {

constexpr int kModuleRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
/// The selected button's colour.
const QColor kSelectedButton(230, 230, 230);
constexpr int kCategorySpacing = 2;

/// Paints categories as bold captions with a plus or minus sign and buttons as white rounded
/// buttons with their image.
class TCategoryButtonsDelegate : public QStyledItemDelegate
{
public:
    TCategoryButtonsDelegate(TCategoryButtons& Control, const QList<QIcon>& Images)
        : QStyledItemDelegate(&Control), FControl(Control), FImages(Images)
    {
    }

    // Categories and buttons get the same height: with a font 16 pixels high, each row is 25
    // pixels. A category gives up its top 2 pixels to spacing when painted.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        (void)index;
        return QSize(option.rect.width(), FControl.ButtonHeight());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QPalette& palette = option.palette;
        const int iconSize = option.fontMetrics.height();
        QRect rect = option.rect;
        if (!index.parent().isValid()) {
            // A category: its sign and its caption in bold on the window's button colour.
            rect.adjust(0, kCategorySpacing, 0, 0);
            painter->fillRect(rect, palette.button());
            const bool expanded = FControl.isExpanded(index);
            const QIcon sign =
                QIcon::fromTheme(expanded ? QStringLiteral("list-remove") : QStringLiteral("list-add"));
            const QRect signRect(rect.left() + 4, rect.center().y() - iconSize / 2, iconSize, iconSize);
            sign.paint(painter, signRect);
            QFont font = option.font;
            font.setBold(true);
            painter->setFont(font);
            painter->setPen(palette.color(QPalette::ButtonText));
            // The text starts clear of the sign: with a sign 16 pixels wide, it begins 26 pixels
            // from the left, 6 past the sign's end at 20.
            const QRect textRect = rect.adjusted(signRect.width() + 10, 0, -4, 0);
            painter->drawText(
                textRect, Qt::AlignVCenter | Qt::AlignLeft,
                QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, textRect.width()));
            painter->restore();
            return;
        }
        // A button across the whole width.
        const QRectF button = QRectF(rect).adjusted(2.5, 1.5, -2.5, -1.5);
        const bool selected = option.state & QStyle::State_Selected;
        const bool hot = option.state & QStyle::State_MouseOver;
        painter->setPen(hot ? palette.color(QPalette::Highlight) : palette.color(QPalette::Mid));
        painter->setBrush(selected ? kSelectedButton : QColor(Qt::white));
        painter->drawRoundedRect(button, 3, 3);
        int left = rect.left() + 8;
        const int image = index.data(kImageRole).toInt();
        // The image list is empty until SetImages is called, so a button whose index has no image
        // is painted with its caption alone, starting further left.
        if (image >= 0 && image < FImages.size() && !FImages[image].isNull()) {
            // The image may be up to about twice as wide as high: 34 by 16 for a font height of
            // 16. The caption then moves by a fixed 40 pixels, not by the image's real width, so
            // captions line up under each other.
            const QSize size = FImages[image].actualSize(QSize(2 * iconSize + 2, iconSize));
            const QRect imageRect(left, rect.center().y() - size.height() / 2 + 1, size.width(),
                                  size.height());
            FImages[image].paint(painter, imageRect);
            left += 2 * iconSize + 8;
        }
        painter->setFont(option.font);
        painter->setPen(QColor(Qt::black));
        const QRect textRect(left, rect.top(), rect.right() - 6 - left, rect.height());
        painter->drawText(
            textRect, Qt::AlignVCenter | Qt::AlignLeft,
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, textRect.width()));
        painter->restore();
    }

private:
    TCategoryButtons& FControl;
    const QList<QIcon>& FImages;
};

} // namespace

TCategoryButtons::TCategoryButtons(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("CategoryButtons1"));
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(true);
    // A single click already toggles a category in the itemClicked handler below, so the tree's
    // own double-click toggle would work against it.
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(false);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The delegate refers to FImages itself, so images given later through SetImages are used at
    // the next paint. The view does not own its delegate; the parent passed to it does.
    setItemDelegate(new TCategoryButtonsDelegate(*this, FImages));
    // Keeps FExpanded in step with what the user does. A button is not a top-level item, so its
    // index is -1 and it is ignored.
    const auto remember = [this](QTreeWidgetItem* item) {
        const int index = indexOfTopLevelItem(item);
        if (index >= 0 && std::size_t(index) < FExpanded.size())
            FExpanded[std::size_t(index)] = item->isExpanded();
    };
    connect(this, &QTreeWidget::itemExpanded, this, remember);
    connect(this, &QTreeWidget::itemCollapsed, this, remember);
    // itemClicked carries no keyboard modifiers, so the ones saved by mouseReleaseEvent are passed
    // on.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (ButtonModule(item) >= 0)
            Q_EMIT ButtonClicked(item, FClickModifiers);
        else if (item)
            item->setExpanded(!item->isExpanded());
    });
}

bool TCategoryButtons::CategoryExpanded(int Index) const
{
    return Index >= 0 && std::size_t(Index) < FExpanded.size() && FExpanded[std::size_t(Index)];
}

void TCategoryButtons::SetCategoryExpanded(int Index, bool Expanded)
{
    if (Index < 0 || std::size_t(Index) >= FExpanded.size())
        return;
    // Stored before the item is looked up, so that a call on an empty control is not lost: Fill
    // applies the value when it creates the categories.
    FExpanded[std::size_t(Index)] = Expanded;
    if (QTreeWidgetItem* category = topLevelItem(Index))
        category->setExpanded(Expanded);
}

int TCategoryButtons::ButtonHeight() const
{
    return fontMetrics().height() + 9;
}

int TCategoryButtons::ButtonModule(const QTreeWidgetItem* Item)
{
    // The parent check comes first because a category has no module data, and the missing value
    // would read as 0, a valid module index.
    if (!Item || !Item->parent())
        return -1;
    return Item->data(0, kModuleRole).toInt();
}

QTreeWidgetItem* TCategoryButtons::CategoryOf(QTreeWidgetItem* Item)
{
    return Item && Item->parent() ? Item->parent() : Item;
}

// Searches category by category; if a module has several buttons, the first one in that order is
// returned.
QTreeWidgetItem* TCategoryButtons::ButtonOf(int Module) const
{
    for (int c = 0; c < topLevelItemCount(); ++c) {
        QTreeWidgetItem* category = topLevelItem(c);
        for (int i = 0; i < category->childCount(); ++i)
            if (ButtonModule(category->child(i)) == Module)
                return category->child(i);
    }
    return nullptr;
}

// Categories and List must belong together, since each button's Module is used directly as an
// index into List.Modules().
void TCategoryButtons::Fill(const TChooserCategories& Categories, const TResourceChooserList& List)
{
    setUpdatesEnabled(false);
    // With signals blocked, neither clearing nor expanding reaches the handlers that write
    // FExpanded, and listeners see no selection changes from the rebuild.
    const QSignalBlocker blocker(this);
    setCurrentItem(nullptr);
    clear();
    QList<QTreeWidgetItem*> categories;
    for (std::size_t c = 0; c < Categories.size(); ++c) {
        auto* category = new QTreeWidgetItem(QStringList{Categories[c].Caption});
        QList<QTreeWidgetItem*> buttons;
        buttons.reserve(qsizetype(Categories[c].Buttons.size()));
        for (const TChooserButton& button : Categories[c].Buttons) {
            auto* item = new QTreeWidgetItem(QStringList{button.Caption});
            item->setData(0, kModuleRole, button.Module);
            const TChooserModule& module = List.Modules()[std::size_t(button.Module)];
            item->setData(0, kImageRole, ModuleImageIndex(module));
            item->setToolTip(0, HintAsRichText(BuildModuleHint(module)));
            buttons << item;
        }
        category->addChildren(buttons);
        categories << category;
    }
    addTopLevelItems(categories);
    // An item can be expanded only once it belongs to a tree, so this has to follow
    // addTopLevelItems.
    for (int c = 0; c < topLevelItemCount(); ++c)
        topLevelItem(c)->setExpanded(CategoryExpanded(c));
    setUpdatesEnabled(true);
}

// Changes the image and hint in place, so selection, scroll position and expanded categories stay
// as they are. The caption is not renewed.
void TCategoryButtons::UpdateButton(int Module, const TResourceChooserList& List)
{
    QTreeWidgetItem* item = ButtonOf(Module);
    if (!item || Module < 0 || std::size_t(Module) >= List.Modules().size())
        return;
    const TChooserModule& module = List.Modules()[std::size_t(Module)];
    item->setData(0, kImageRole, ModuleImageIndex(module));
    item->setToolTip(0, HintAsRichText(BuildModuleHint(module)));
}

void TCategoryButtons::mouseReleaseEvent(QMouseEvent* event)
{
    // Saved before the base class runs, because itemClicked is emitted from inside its release
    // handling.
    FClickModifiers = event->modifiers();
    QTreeWidget::mouseReleaseEvent(event);
}

void TCategoryButtons::keyPressEvent(QKeyEvent* event)
{
    QTreeWidgetItem* current = currentItem();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ButtonModule(current) >= 0)
            Q_EMIT ButtonClicked(current, event->modifiers());
        else if (current)
            current->setExpanded(!current->isExpanded());
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Left collapses and Right expands the whole category, also when the current item is one
        // of its buttons. Returning here keeps the tree's own arrow handling out.
        if (QTreeWidgetItem* category = CategoryOf(current))
            category->setExpanded(event->key() == Qt::Key_Right);
        return;
    default:
        QTreeWidget::keyPressEvent(event);
    }
}

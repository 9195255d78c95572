/*
 * Enlarges widgets for dense screens or touch use, and keeps toolbar icons in step with their
 * image lists. The public scaling functions choose a ratio from screen and design density and hand
 * it to the recursive ScaleWidget or its helpers; they start from the current sizes, so a second
 * call enlarges again. For icons, a toolbar carries pointers to its lists and an action carries
 * its image index, both as dynamic properties. ApplyToolbarImages combines the two whenever one of
 * them is set, so either may come first.
 */
#include "modules/widgets/CustomScaleWidgets.h"

#include "modules/settings/CustomScale.h"

#include <QAction>
#include <QFont>
#include <QFontComboBox>
#include <QLayout>
#include <QToolBar>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace {

const char* const kImagesProperty = "orrindelImages";
const char* const kDisabledImagesProperty = "orrindelDisabledImages";
const char* const kImageIndexProperty = "orrindelImageIndex";

int Scaled(int value, int numerator, int denominator)
{
    return MulDiv(value, numerator, denominator);
}

QSize Scaled(QSize size, int numerator, int denominator)
{
    return {Scaled(size.width(), numerator, denominator), Scaled(size.height(), numerator, denominator)};
}

void ScaleFont(QWidget* widget, int numerator, int denominator)
{
    // A Qt font is sized either in points or in pixels, and the unused one reads as -1. Scaling
    // the one in use keeps the font's kind of size.
    QFont font = widget->font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * numerator / denominator);
    else if (font.pixelSize() > 0)
        font.setPixelSize(Scaled(font.pixelSize(), numerator, denominator));
    widget->setFont(font);
}

void ScaleLimits(QWidget* widget, int numerator, int denominator)
{
    // A minimum of 0 and a maximum of QWIDGETSIZE_MAX mean no limit in Qt. They are left alone,
    // width and height separately for the maximum, so that an unlimited side stays unlimited.
    const QSize minimum = widget->minimumSize();
    if (minimum.width() > 0 || minimum.height() > 0)
        widget->setMinimumSize(Scaled(minimum, numerator, denominator));
    QSize maximum = widget->maximumSize();
    if (maximum.width() < QWIDGETSIZE_MAX)
        maximum.setWidth(Scaled(maximum.width(), numerator, denominator));
    if (maximum.height() < QWIDGETSIZE_MAX)
        maximum.setHeight(Scaled(maximum.height(), numerator, denominator));
    widget->setMaximumSize(maximum);
}

/// Scales one widget and, with `recursive`, its child controls first. Children without a font of
/// their own follow the root's font, so only the root and children with their own font are given
/// a scaled font; that way no font grows twice.
void ScaleWidget(QWidget* widget, int numerator, int denominator, bool recursive, bool isRoot,
                 bool skipFontComboBoxes)
{
    if (skipFontComboBoxes && qobject_cast<QFontComboBox*>(widget))
        return;
    // Children go first because a child font that sets only, say, bold takes its size from the
    // parent; had the parent grown already, that child would be scaled twice.
    if (recursive) {
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow())
                ScaleWidget(child, numerator, denominator, true, false, skipFontComboBoxes);
    }
    if (isRoot || widget->testAttribute(Qt::WA_SetFont))
        ScaleFont(widget, numerator, denominator);
    // Limits are scaled before the geometry, since Qt clamps a new size to them and the old
    // maximum would cut the enlarged widget short.
    ScaleLimits(widget, numerator, denominator);
    const QWidget* parent = widget->parentWidget();
    // A window grows but is not moved. A child is moved and resized only when its parent has no
    // layout, because a layout would override the geometry.
    if (widget->isWindow())
        widget->resize(Scaled(widget->size(), numerator, denominator));
    else if (!parent || !parent->layout())
        widget->setGeometry(Scaled(widget->x(), numerator, denominator),
                            Scaled(widget->y(), numerator, denominator),
                            Scaled(widget->width(), numerator, denominator),
                            Scaled(widget->height(), numerator, denominator));
}

const TImageList* ImageListProperty(const QObject* object, const char* name)
{
    // The pointer travels as an integer; a property that was never set converts to 0 and so gives
    // null. The list is not owned through it.
    return reinterpret_cast<const TImageList*>(object->property(name).value<quintptr>());
}

void SetImageListProperty(QObject* object, const char* name, const TImageList* list)
{
    object->setProperty(name, QVariant::fromValue(reinterpret_cast<quintptr>(list)));
}

/// Sets the icons of the toolbar's actions from its image lists.
void ApplyToolbarImages(QToolBar* toolBar)
{
    const TImageList* images = ImageListProperty(toolBar, kImagesProperty);
    const TImageList* disabled = ImageListProperty(toolBar, kDisabledImagesProperty);
    if (!images)
        return;
    for (QAction* action : toolBar->actions()) {
        bool ok = false;
        // An action without an index property leaves ok false. It keeps its current icon, as does
        // one whose index lies outside the list.
        const int index = action->property(kImageIndexProperty).toInt(&ok);
        if (!ok || index < 0 || index >= images->size())
            continue;
        // This is a copy, so adding the disabled pixmaps leaves the icon in the shared list
        // unchanged.
        QIcon icon = images->at(index);
        if (disabled && index < disabled->size()) {
            const QIcon& disabledIcon = disabled->at(index);
            for (const QSize& size : disabledIcon.availableSizes())
                icon.addPixmap(disabledIcon.pixmap(size), QIcon::Disabled);
        }
        action->setIcon(icon);
    }
}

} // namespace

int FontPixelHeight(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    // A point is 1/72 inch, so at 96 pixels per inch a 9 point font gives 9 * 96 / 72 = 12 pixels.
    if (font.pointSizeF() > 0)
        return static_cast<int>(std::lround(font.pointSizeF() * ScreenPixelsPerInch() / 72.0));
    return 0;
}

void ApplyTouchScaleUp(QWidget* form)
{
    const int screen = ScreenPixelsPerInch();
    if (!form || !ScaleUpControls || GetDesignPixelsPerInch() >= kDesignPixelsPerInch)
        return;
    // At 96 pixels per inch the ratio is 96/77, so a form 770 pixels wide becomes 960. Font combo
    // boxes are scaled here, unlike in ScaleControl.
    ScaleWidget(form, screen, screen - kTouchScaleAdjustment, true, true, false);
}

void ScaleControl(QWidget* control, bool recursive)
{
    if (!control || !ScreenExceedsDesignDensity())
        return;
    ScaleWidget(control, ScreenPixelsPerInch(), GetDesignPixelsPerInch(), recursive, true, true);
}

void ScaleToolBar(QToolBar* toolBar)
{
    if (!toolBar || !ScreenExceedsDesignDensity())
        return;
    const int screen = ScreenPixelsPerInch();
    const int design = GetDesignPixelsPerInch();
    toolBar->setIconSize(Scaled(toolBar->iconSize(), screen, design));
    // ScaleControl treats each child as a root and gives it a scaled font of its own. This comes
    // before the toolbar's font grows, so children that inherit it start from the unscaled size.
    for (QWidget* child : toolBar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            ScaleControl(child, true);
    ScaleFont(toolBar, screen, design);
}

void SetToolbarImages(QToolBar* toolBar, const TImageList* images, const TImageList* disabledImages)
{
    // Only the pointers are stored, so a list changed in place shows up only when the icons are
    // next applied.
    SetImageListProperty(toolBar, kImagesProperty, images);
    SetImageListProperty(toolBar, kDisabledImagesProperty, disabledImages);
    ApplyToolbarImages(toolBar);
}

void SetActionImageIndex(QAction* action, int imageIndex)
{
    action->setProperty(kImageIndexProperty, imageIndex);
    // Updates the toolbars the action is on now. If it is added to a toolbar later, its icon is
    // set by the next call that applies that toolbar's images.
    for (QObject* owner : action->associatedObjects())
        if (auto* toolBar = qobject_cast<QToolBar*>(owner))
            ApplyToolbarImages(toolBar);
}

void ReplaceToolbarImages(QWidget* form, const TImageList* oldImages, const TImageList* newImages)
{
    // A null oldImages would match toolbars that have no list at all, since their property also
    // reads as null.
    if (!form || !oldImages)
        return;
    for (QToolBar* toolBar : form->findChildren<QToolBar*>()) {
        bool changed = false;
        for (const char* name : {kImagesProperty, kDisabledImagesProperty}) {
            // Lists are compared by address, not by content. With a null newImages as the normal
            // list, the icons already shown stay in place.
            if (ImageListProperty(toolBar, name) == oldImages) {
                SetImageListProperty(toolBar, name, newImages);
                changed = true;
            }
        }
        if (changed)
            ApplyToolbarImages(toolBar);
    }
}

/*
 * Keeps one colour value and paints it into the button's icon, again whenever the value is set or
 * the palette changes. Both menu actions end in SetColor, which stores the value, redraws and
 * reports a real change.
 */
#include "modules/widgets/PrefsColorBox.h"

#include "modules/widgets/QVPropertiesUI.h"

#include <QColorDialog>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

TPrefsColorBox::TPrefsColorBox(QWidget* parent) : QToolButton(parent)
{
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(44, 14));
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Default"), this, [this] { SetColor(FDefaultColor); });
    menu->addAction(QStringLiteral("Custom..."), this, [this] { ChooseCustom(); });
    setMenu(menu);
    UpdateSwatch();
}

void TPrefsColorBox::SetColor(TColor color)
{
    const bool changed = color != FColor;
    FColor = color;
    UpdateSwatch();
    // Emitted last, so that a slot reading Color() gets the new value.
    if (changed)
        Q_EMIT Changed();
}

void TPrefsColorBox::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    // System colours follow the palette.
    if (event->type() == QEvent::PaletteChange)
        UpdateSwatch();
}

void TPrefsColorBox::UpdateSwatch()
{
    QPixmap swatch(iconSize());
    swatch.fill(ColorToQColor(FColor, palette()));
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws one pixel past the given width and height, so the 44 by 14 swatch
    // needs a 43 by 13 rectangle to keep its right and bottom edges.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIcon(QIcon(swatch));
}

void TPrefsColorBox::ChooseCustom()
{
    const QColor chosen = QColorDialog::getColor(ColorToQColor(FColor, palette()), this, QString(),
                                                 QColorDialog::DontUseNativeDialog);
    // A cancelled dialog returns an invalid colour, which leaves the current one alone.
    if (chosen.isValid())
        SetColor(QColorToColor(chosen));
}

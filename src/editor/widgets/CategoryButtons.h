#pragma once

// A column of full-width buttons in collapsible categories, as the module chooser shows the library:
// bold category captions with a plus or minus sign, white buttons with an image and a caption, the
// selected button light gray, a rich-text hint per button.

#include "editor/html/ResourceChooserList.h"

#include <QList>
#include <QTreeWidget>

/// The category-buttons control. Top-level items are the categories, their children the buttons; a
/// button's data (`ButtonModule`) is the index of its module in the chooser's list. Enter or a click
/// on a button raises ButtonClicked with the keys held; a click on a category caption expands or
/// collapses it.
class TCategoryButtons : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TCategoryButtons(QWidget* parent = nullptr);

    /// The images by TChooserImage index.
    void SetImages(const QList<QIcon>& Images) { FImages = Images; }
    /// Empties the categories and fills them with `Categories`, each button with its image and hint
    /// from `List`. The categories keep whether they are expanded.
    void Fill(const TChooserCategories& Categories, const TResourceChooserList& List);
    /// Gives the button of `Module` its image and hint again from `List`.
    void UpdateButton(int Module, const TResourceChooserList& List);

    QTreeWidgetItem* Category(int Index) const { return topLevelItem(Index); }
    /// Whether category `Index` is expanded; kept across Fill, and set also while empty.
    bool CategoryExpanded(int Index) const;
    void SetCategoryExpanded(int Index, bool Expanded);
    /// The button showing module `Module`; null when none does.
    QTreeWidgetItem* ButtonOf(int Module) const;
    /// A button's module index; -1 for a category or null.
    static int ButtonModule(const QTreeWidgetItem* Item);
    /// The category of a button, or the category itself.
    static QTreeWidgetItem* CategoryOf(QTreeWidgetItem* Item);
    /// The height of a button: the text height + 9.
    int ButtonHeight() const;

Q_SIGNALS:
    void ButtonClicked(QTreeWidgetItem* Button, Qt::KeyboardModifiers Modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<QIcon> FImages;
    /// The keys held at the release that makes the click.
    Qt::KeyboardModifiers FClickModifiers;
    std::array<bool, kChooserCategoryCount> FExpanded{true, true, true};
};

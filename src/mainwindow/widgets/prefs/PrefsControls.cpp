/*
 * Builds the small controls the preferences pages share and keeps a record of what they showed, so
 * that applying can tell an edit from mere display. A stored number that a list or radio group
 * cannot show leaves it without a selection. Remembering and comparing both read a control through
 * `ValueOf`, so the two values have the same form.
 */
#include "mainwindow/widgets/prefs/PrefsControls.h"

#include "modules/widgets/QVPropertiesUI.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

QCheckBox* NewCheckBox(const QString& caption, const QString& objectName)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(objectName);
    return box;
}

void FillSizeList(QComboBox* list, int first, int last)
{
    list->clear();
    for (int size = first; size <= last; ++size)
        list->addItem(QString::number(size));
}

void SelectSize(QComboBox* list, int size, int first)
{
    // From first size 6, size 10 gives index 4; size 5 gives -1 and so an empty selection.
    const int index = size - first;
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

QGroupBox* NewRadioGroup(const QString& caption, const QStringList& items, QButtonGroup*& group,
                         const QString& objectName)
{
    auto* box = new QGroupBox(caption);
    box->setObjectName(objectName);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], box);
        layout->addWidget(button);
        group->addButton(button, i);
    }
    return box;
}

void CheckCode(QButtonGroup* group, int code)
{
    if (QAbstractButton* button = group->button(code)) {
        button->setChecked(true);
        return;
    }
    // No button for the code: none checked.
    group->setExclusive(false);
    // An exclusive group keeps its checked button checked, so exclusivity is off during this loop.
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

void TShownValues::Remember(std::initializer_list<QObject*> controls)
{
    for (QObject* control : controls)
        Remember(control);
}

void TShownValues::Remember(QObject* control)
{
    FShown.insert(control, ValueOf(control));
}

bool TShownValues::Changed(const QObject* control) const
{
    const auto it = FShown.constFind(control);
    return it == FShown.constEnd() || *it != ValueOf(control);
}

QVariant TShownValues::ValueOf(const QObject* control)
{
    if (auto* box = qobject_cast<const TPrefsColorBox*>(control))
        return box->Color();
    // Must come before the QComboBox test: a font list is a combo box too and would otherwise be
    // compared by index.
    if (auto* font = qobject_cast<const QFontComboBox*>(control))
        return font->currentFont().family();
    if (auto* list = qobject_cast<const QComboBox*>(control))
        return list->currentIndex();
    if (auto* spin = qobject_cast<const QSpinBox*>(control))
        return spin->value();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->isChecked();
    if (auto* group = qobject_cast<const QButtonGroup*>(control))
        return group->checkedId();
    // An unsupported type yields an invalid value; once remembered, such a control compares equal
    // and never counts as changed.
    return {};
}

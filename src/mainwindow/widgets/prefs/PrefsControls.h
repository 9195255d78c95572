#pragma once

// Controls and bookkeeping shared by the pages of the preferences dialog: the colour box (in its own
// file, as tool dialogs use it too), the size lists, radio groups with codes, and the record of what
// each control showed when the dialog was filled, so that applying only takes what the user changed.

#include "modules/settings/QVProperties.h"
#include "modules/widgets/PrefsColorBox.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

#include <initializer_list>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QObject;

/// A check box captioned `caption`, named `objectName`.
QCheckBox* NewCheckBox(const QString& caption, const QString& objectName);

/// Fills `list` with the sizes `first` ... `last` as text.
void FillSizeList(QComboBox* list, int first, int last);
/// Selects size `size` in a list filled from `first`; no selection when the list does not hold it.
void SelectSize(QComboBox* list, int size, int first);

/// A group box of radio buttons, button i with code i, the codes kept in `group` (owned by the box).
QGroupBox* NewRadioGroup(const QString& caption, const QStringList& items, QButtonGroup*& group,
                         const QString& objectName);
/// Checks the button of `code`; none when no button has it.
void CheckCode(QButtonGroup* group, int code);

/// What each control of the dialog showed after filling, so that applying can tell the controls the
/// user changed from those only shown: a stored value that no control can show (a size out of a
/// list's range, a module that is gone) stays as it is unless the user changes that control.
class TShownValues
{
public:
    /// Forgets everything: the dialog fills again.
    void Clear() { FShown.clear(); }
    void Remember(std::initializer_list<QObject*> controls);
    void Remember(QObject* control);
    /// The control shows another value than after filling (true for a control never remembered).
    bool Changed(const QObject* control) const;

    /// The value a control shows: check state, list index, spin value, colour, font family, the code of
    /// a radio group's checked button.
    static QVariant ValueOf(const QObject* control);

private:
    QHash<const QObject*, QVariant> FShown;
};

/// `setting` := `value` when they differ; true then.
template <class T> bool StoreSetting(T& setting, const T& value)
{
    if (setting == value)
        return false;
    setting = value;
    return true;
}

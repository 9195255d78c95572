#pragma once

// What the parts of the preferences dialog (TDlgPrefs) share: the font sizes of its size lists, the
// margin font percentages, and the module items of its check lists with their kind and index.

#include <QList>
#include <QStringList>
#include <QTreeWidget>

namespace PrefsDlgParts {

inline const QStringList kMarginPercents = {QStringLiteral("50%"), QStringLiteral("60%"),
                                            QStringLiteral("70%"), QStringLiteral("80%"),
                                            QStringLiteral("90%"), QStringLiteral("100%")};

constexpr int kFirstSize = 6;
constexpr int kKindRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;

enum TModuleKind
{
    mkBible,
    mkBook,
    mkCommentary,
};

/// Every module item of a check list.
inline QList<QTreeWidgetItem*> ModuleItems(QTreeWidget* Tree)
{
    QList<QTreeWidgetItem*> items;
    for (int g = 0; g < Tree->topLevelItemCount(); ++g)
        for (int i = 0; i < Tree->topLevelItem(g)->childCount(); ++i)
            items << Tree->topLevelItem(g)->child(i);
    return items;
}

} // namespace PrefsDlgParts

#pragma once

#include <QList>
#include <QRect>

#include <algorithm>
#include <vector>

class TDockPanel;

/// A place of the arrangement (a lone panel or a tab group) or a split of places side by side
/// (`Orientation` horizontal) or one above the other (vertical), as Qt nests them.
struct TDockPlaceNode
{
    /// Window coordinates, the tab bar of a tab group included.
    QRect Rect;
    /// A place: its showing tabs in tab order, then the hidden members of its tab container.
    QList<TDockPanel*> Tabs;
    QList<bool> Hidden;
    TDockPanel* Front = nullptr;
    /// A split: its parts in order (left to right, top to bottom); empty for a place.
    Qt::Orientation Orientation = Qt::Horizontal;
    std::vector<TDockPlaceNode> Children;

    bool IsPlace() const { return Children.empty(); }
    /// The first showing panel of the node other than `Except`; null when none.
    TDockPanel* Anchor(const TDockPanel* Except) const
    {
        if (!IsPlace()) {
            for (const TDockPlaceNode& child : Children)
                if (TDockPanel* anchor = child.Anchor(Except))
                    return anchor;
            return nullptr;
        }
        for (qsizetype i = 0; i < Tabs.size(); ++i)
            if (!Hidden[i] && Tabs[i] != Except)
                return Tabs[i];
        return nullptr;
    }
    bool Contains(const TDockPanel* Panel) const
    {
        if (IsPlace())
            return Tabs.contains(Panel);
        return std::any_of(Children.begin(), Children.end(),
                           [Panel](const TDockPlaceNode& child) { return child.Contains(Panel); });
    }
    /// Every panel of the node, places in order.
    QList<TDockPanel*> Members() const
    {
        if (IsPlace())
            return Tabs;
        QList<TDockPanel*> members;
        for (const TDockPlaceNode& child : Children)
            members += child.Members();
        return members;
    }
};

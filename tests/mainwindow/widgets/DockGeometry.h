#pragma once

// Checks of where a docked panel lies, shared by the docking layer's tests and the main window's.

#include "mainwindow/widgets/docking/DockingManager.h"

#include <QRect>

#include <gtest/gtest.h>

/// `Shown` lies on `Region`'s side of `Place` and spans it across.
inline void ExpectBeside(const QRect& Shown, const QRect& Place, TDockRegion Region)
{
    ASSERT_FALSE(Shown.isNull());
    ASSERT_FALSE(Place.isNull());
    switch (Region) {
    case TDockRegion::Left:
    case TDockRegion::Right:
        EXPECT_TRUE(Region == TDockRegion::Left ? Shown.right() < Place.left() : Shown.left() > Place.right())
            << "shown " << Shown.left() << ".." << Shown.right() << ", place " << Place.left() << ".."
            << Place.right();
        EXPECT_EQ(Shown.top(), Place.top());
        EXPECT_GE(Shown.bottom(), Place.bottom());
        break;
    case TDockRegion::Top:
    case TDockRegion::Bottom:
        EXPECT_TRUE(Region == TDockRegion::Top ? Shown.bottom() < Place.top() : Shown.top() > Place.bottom())
            << "shown " << Shown.top() << ".." << Shown.bottom() << ", place " << Place.top() << ".."
            << Place.bottom();
        EXPECT_EQ(Shown.left(), Place.left());
        EXPECT_EQ(Shown.right(), Place.right());
        break;
    case TDockRegion::Inside:
        break;
    }
}

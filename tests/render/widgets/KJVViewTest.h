#pragma once

// Browser tests over the default library that show KJV verse pages in views: the verse widgets and
// the favourite-commentary widgets are off, so pages hold the text and its verse numbers only.

#include "fixtures/DefaultLibraryFixture.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"

#include <cstdint>

class KJVViewTest : public DefaultLibraryTest
{
protected:
    void SetUp() override
    {
        DefaultLibraryTest::SetUp();
        if (IsSkipped())
            return;
        FMain->FEditCommentaries.clear();
        Properties.VerseWidgetSync = false;
        Properties.VerseWidgetCopy = false;
        Properties.VerseWidgetTVG = false;
        Properties.VerseWidgetRelated = false;
        for (TFavoriteModuleWidget& widget : Properties.FavoriteModuleWidgets)
            widget = TFavoriteModuleWidget{false, 0, QString()};
    }

    /// A view showing the KJV in the window, with the default display settings.
    TFrameResourceView& KJVView(TViewWindow& window, int i = 0)
    {
        TFrameResourceView& view = window.View(i);
        view.SetViewProperties(TPropertiesBibleView());
        view.SetBible(FKJV.get());
        return view;
    }

    /// Verses first..last of a chapter as absolute verse numbers.
    static TVerseList Verses(int book, int chapter, int first, int last)
    {
        TVerseList list;
        for (int v = first; v <= last; ++v)
            list.push_back(static_cast<std::uint16_t>(V(book, chapter, v)));
        return list;
    }
};

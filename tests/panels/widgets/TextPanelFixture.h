#pragma once

// What the tests of the Bible, commentary and book panels share: the panel in a window of its own,
// shown and active, with the program's icon theme, and the waits, menus and pictures the cases use.

#include "fixtures/DefaultLibraryFixture.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/widgets/TextPanel.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

/// A panel of type `TPanel` over the library fixture `TLibrary`. SetUp gives the default properties
/// and the icon theme; the test's own SetUp makes the panel with ShowPanel.
template <class TPanel, class TLibrary = DefaultLibraryTest> class TextPanelTest : public TLibrary
{
protected:
    void SetUp() override
    {
        TLibrary::SetUp();
        if (this->IsSkipped())
            return;
        ApplyProgramIconTheme();
        Properties = DefaultProperties(CurrentPropertiesEnvironment());
    }
    void TearDown() override
    {
        FWindow.reset();
        TLibrary::TearDown();
    }

    /// A window of `width` x `height` filled by the panel that `makePanel` makes as a child of it,
    /// shown and made the active window; FPanel is that panel.
    template <class TMake> void ShowPanel(int width, int height, TMake makePanel)
    {
        FWindow = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(FWindow.get());
        layout->setContentsMargins(0, 0, 0, 0);
        FPanel = makePanel(FWindow.get());
        layout->addWidget(FPanel);
        FWindow->resize(width, height);
        FWindow->show();
        FWindow->activateWindow();
        QApplication::setActiveWindow(FWindow.get());
    }

    TFrameResourceView& View(TFrameTextPanel* panel = nullptr)
    {
        return *(panel ? panel : FPanel)->FrameResourceView1;
    }

    /// Waits until the page on show is complete and the view's parked requests ran.
    void Ready(TFrameTextPanel* panel = nullptr)
    {
        TFrameResourceView& view = View(panel);
        ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
        ASSERT_TRUE(WaitUntil([&] { return TIdleDispatcher::Instance().RunIdle(); }, 5000));
    }

    /// The captions the back or forward list offers.
    QStringList HistoryCaptions(bool back)
    {
        QMenu* menu = back ? FPanel->PopupBackList : FPanel->PopupForwardList;
        Q_EMIT menu->aboutToShow();
        QStringList captions;
        for (const QAction* item : menu->actions())
            captions << item->text();
        return captions;
    }

    /// Keeps a picture of the window once the engine has painted the page on show.
    bool Shot(const QString& name)
    {
        Ready();
        WaitForEnginePaint(*FWindow);
        return SaveScreenshot(*FWindow, name);
    }

    std::unique_ptr<QWidget> FWindow;
    TPanel* FPanel = nullptr;
};

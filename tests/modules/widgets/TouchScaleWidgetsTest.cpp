/*
 * Checks that forms, single controls and toolbars grow by 96/77 once the touch scale-up is on, and
 * that forms and controls keep their size before that. The scaling state lives in globals, which
 * the fixture switches on in the middle of a test and puts back afterwards. The toolbar test also
 * follows icons from an image list, through the index stored on an action, to the picture shown.
 */
#include "modules/settings/CustomScale.h"
#include "modules/widgets/CustomScaleWidgets.h"

#include <QAction>
#include <QFontComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class TouchScaleWidgetsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Both globals outlive a test, so without this reset the checks for unscaled sizes would
        // depend on the order in which tests run.
        ScaleUpControls = false;
        DesignPixelsPerInch = kDesignPixelsPerInch;
    }

    static void TurnOnTouchScaleUp()
    {
        ScaleUpControls = true;
        ApplyTouchScaleAdjustment();
    }

    static QFont PixelFont(int pixels)
    {
        // A size in pixels keeps the expected numbers independent of the screen's density.
        QFont font;
        font.setPixelSize(pixels);
        return font;
    }
};

TEST_F(TouchScaleWidgetsTest, FormsGrowBy96Over77WithTheScaleUp)
{
    QWidget form;
    // The sizes are multiples of 77, so scaling gives whole numbers: 770 * 96 / 77 = 960 and 385 *
    // 96 / 77 = 480.
    form.resize(770, 385);
    form.setFont(PixelFont(77));
    auto* label = new QLabel(QStringLiteral("own font"), &form);
    label->setFont(PixelFont(154));
    label->setGeometry(77, 77, 154, 77); // no layout: the form places it
    // It takes its font from the form. Scaling it separately as well would turn 77 into 96 and
    // then into about 120.
    auto* inherited = new QLabel(QStringLiteral("inherited"), &form);

    ApplyTouchScaleUp(&form);
    EXPECT_EQ(form.size(), QSize(770, 385)) << "nothing without the scale-up";

    TurnOnTouchScaleUp();
    ApplyTouchScaleUp(&form);
    EXPECT_EQ(form.size(), QSize(960, 480));
    EXPECT_EQ(form.font().pixelSize(), 96);
    EXPECT_EQ(label->font().pixelSize(), 192);
    EXPECT_EQ(label->geometry(), QRect(96, 96, 192, 96));
    EXPECT_EQ(inherited->font().pixelSize(), 96) << "a child without its own font grows once, with the form";
}

TEST_F(TouchScaleWidgetsTest, ScaleControlSkipsFontComboBoxes)
{
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* fonts = new QFontComboBox(&panel);
    fonts->setFont(PixelFont(77));
    auto* label = new QLabel(QStringLiteral("x"), &panel);
    label->setFont(PixelFont(77));
    label->setMinimumSize(77, 154);
    layout->addWidget(fonts);
    layout->addWidget(label);

    ScaleControl(&panel, true);
    EXPECT_EQ(label->font().pixelSize(), 77) << "screen and design density equal: nothing scaled";

    TurnOnTouchScaleUp();
    ScaleControl(&panel, true);
    EXPECT_EQ(label->font().pixelSize(), 96);
    EXPECT_EQ(label->minimumSize(), QSize(96, 192));
    EXPECT_EQ(fonts->font().pixelSize(), 77);
}

QIcon SolidIcon(Qt::GlobalColor color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

QRgb IconColor(const QIcon& icon)
{
    // Samples one pixel near the middle, which is enough because the test icons are filled with a
    // single colour.
    return icon.pixmap(16, 16).toImage().pixel(8, 8);
}

TEST_F(TouchScaleWidgetsTest, ToolbarsScaleAndTakeTheNewImages)
{
    QMainWindow window;
    auto* toolBar = window.addToolBar(QStringLiteral("Main"));
    toolBar->setIconSize(QSize(16, 16));
    QAction* first = toolBar->addAction(QStringLiteral("first"));
    QAction* second = toolBar->addAction(QStringLiteral("second"));
    const TImageList small = {SolidIcon(Qt::red), SolidIcon(Qt::green)};
    const TImageList large = {SolidIcon(Qt::blue), SolidIcon(Qt::yellow)};
    // The indexes run against the order of the actions, so an icon chosen by position in the
    // toolbar would have the wrong colour.
    SetActionImageIndex(first, 1);
    SetActionImageIndex(second, 0);
    SetToolbarImages(toolBar, &small);
    EXPECT_EQ(IconColor(first->icon()), QColor(Qt::green).rgb());

    // The swap applies to toolbars that use the first list and keeps the stored indexes: index 1
    // goes from green to yellow. Afterwards the toolbar uses the large list, so the next call,
    // which names the small one as the old list, finds nothing to replace.
    ReplaceToolbarImages(&window, &small, &large);
    EXPECT_EQ(IconColor(first->icon()), QColor(Qt::yellow).rgb());
    EXPECT_EQ(IconColor(second->icon()), QColor(Qt::blue).rgb());
    ReplaceToolbarImages(&window, &small, &small);
    EXPECT_EQ(IconColor(first->icon()), QColor(Qt::yellow).rgb())
        << "a list the toolbar no longer uses changes nothing";

    TurnOnTouchScaleUp();
    ScaleToolBar(toolBar);
    // 16 * 96 / 77 is about 19.95, which gives 20.
    EXPECT_EQ(toolBar->iconSize(), QSize(20, 20));
}

} // namespace

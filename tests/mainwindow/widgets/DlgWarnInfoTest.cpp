// The shared information box on the offscreen platform: its texts, the Help button's help context,
// and its place over the owning window.
#include "render/widgets/DlgWarnInfo.h"

#include "fixtures/FakeMainServices.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// The fixture gives each case a fresh fake of the main services and a visible owner window. FMain
// is declared before FOwner, so it is built first and outlives the owner; a box local to a case is
// destroyed before both.
class DlgWarnInfo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The owner sits off the screen's centre on purpose for the last case. On an 800 x 600
        // screen at 0,0 it covers 40,30 400 x 300, so its centre lies near 240,180 and not near
        // 400,300; a box centred on the screen would miss it.
        FOwner.setGeometry(screen.x() + 40, screen.y() + 30, screen.width() / 2, screen.height() / 2);
        FOwner.show();
    }

    TFakeMainServices FMain;
    QWidget FOwner;
};

TEST_F(DlgWarnInfo, ShowsItsTextsWithOKAsTheDefault)
{
    TFormWarnInfo box(&FOwner);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Information"));
    EXPECT_EQ(box.CheckBoxNoShowAgain()->text(), QStringLiteral("Do not show this message again."));
    EXPECT_FALSE(box.CheckBoxNoShowAgain()->isChecked());
    EXPECT_EQ(box.ButtonOK()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(box.ButtonOK()->isDefault());
    EXPECT_EQ(box.ButtonCancel()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(box.ButtonHelp()->text(), QStringLiteral("Help"));
    EXPECT_EQ(box.HTMLabel()->textFormat(), Qt::RichText);

    box.setWindowTitle(QStringLiteral("Enable Auto Hide"));
    box.HTMLabel()->setText(QStringLiteral("Panels will <b>hide</b> themselves at the window's edges."));
    box.SetHelpContext(1660);
    box.show();
    SaveScreenshot(box, QStringLiteral("DlgWarnInfo"));
    box.close();
}

TEST_F(DlgWarnInfo, HelpOpensTheCallersContextOnlyAndForgetsItWhenHidden)
{
    TFormWarnInfo box(&FOwner);
    box.show();
    EXPECT_FALSE(box.ButtonHelp()->isEnabled());
    box.hide();

    box.SetHelpContext(1705);
    box.show();
    ASSERT_TRUE(box.ButtonHelp()->isEnabled());
    QTest::mouseClick(box.ButtonHelp(), Qt::LeftButton);
    // Comparing the whole list checks the context number and also that nothing else was called on
    // the fake.
    EXPECT_EQ(FMain.Calls, QStringList{QStringLiteral("ShowHelpContext 1705")});
    // Hiding resets the context to 0, so a caller that reuses a box has to set its context again
    // before the next show.
    box.hide();
    EXPECT_EQ(box.HelpContext(), 0);
    box.show();
    EXPECT_FALSE(box.ButtonHelp()->isEnabled());
}

TEST_F(DlgWarnInfo, OKAcceptsAndCancelRejectsKeepingTheCheckBox)
{
    struct Case
    {
        QPushButton* (TFormWarnInfo::*Button)() const;
        int Result;
    };
    for (const Case c : {Case{&TFormWarnInfo::ButtonOK, QDialog::Accepted},
                         Case{&TFormWarnInfo::ButtonCancel, QDialog::Rejected}}) {
        // A new box per case keeps the result and the tick of the first case from carrying over
        // into the second.
        TFormWarnInfo box(&FOwner);
        box.show();
        box.CheckBoxNoShowAgain()->setChecked(true);
        QTest::mouseClick((box.*c.Button)(), Qt::LeftButton);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.result(), c.Result);
        EXPECT_TRUE(box.CheckBoxNoShowAgain()->isChecked());
    }
}

TEST_F(DlgWarnInfo, IsCentredOnTheOwningWindow)
{
    TFormWarnInfo box(&FOwner);
    box.show();
    const QPoint delta = box.frameGeometry().center() - FOwner.frameGeometry().center();
    // The length is |x| + |y|. Halving odd sizes to whole pixels can shift the centre by one on
    // either axis, hence 2.
    EXPECT_LE(delta.manhattanLength(), 2);
}

} // namespace

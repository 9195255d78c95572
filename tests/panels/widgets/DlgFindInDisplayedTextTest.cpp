// The find-in-displayed-text dialog on the offscreen platform: opened through Execute with a
// callback that records each search, as a caller would attach it.
#include "panels/widgets/DlgFindInDisplayedText.h"
#include "fixtures/FakeMainServices.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

/// One call of the callback.
struct TFindCall
{
    QObject* Sender;
    QString FindText;
    bool MatchCase;
    bool Down;
};

class DlgFindInDisplayedText : public ::testing::Test
{
protected:
    TFindTextEvent Recorder()
    {
        return [this](QObject* Sender, const QString& FindText, bool MatchCase, bool Down) {
            FCalls.push_back({Sender, FindText, MatchCase, Down});
        };
    }

    TFakeMainServices FMain;
    TDlgFindInDisplayedText FDialog;
    std::vector<TFindCall> FCalls;
};

TEST_F(DlgFindInDisplayedText, ShowsTheFormsTexts)
{
    FDialog.Execute(Recorder(), QStringLiteral("Find in Bible text"));
    EXPECT_EQ(FDialog.windowTitle(), QStringLiteral("Find in Bible text"));
    EXPECT_EQ(FDialog.Label1()->text(), QStringLiteral("Fiind Text:"));
    EXPECT_EQ(FDialog.ButtonFindNext()->text(), QStringLiteral("Find Next"));
    EXPECT_TRUE(FDialog.ButtonFindNext()->isDefault());
    EXPECT_EQ(FDialog.ButtonCancel()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(FDialog.ButtonHelp()->text(), QStringLiteral("Help"));
    EXPECT_EQ(FDialog.CheckBoxMatchCase()->text(), QStringLiteral("Match case"));
    EXPECT_TRUE(FDialog.RadioButtonDown()->isChecked());
    EXPECT_EQ(FDialog.Label2()->text(),
              QStringLiteral(
                  "This function performs a simple word or phrase search of the text displayed  in the "
                  "selected panel. To search the entire library, module(s), or use more sophisticated "
                  "search methods, use the Search Bible or Full Library Search items on the Search menu."));
    // The link label lies below the client area: present, not seen.
    EXPECT_EQ(FDialog.RzURLLabel1()->text(), QStringLiteral("Full Library Search."));
    EXPECT_GE(FDialog.RzURLLabel1()->y(), FDialog.height());
    EXPECT_GE(FDialog.width(), 408);
    EXPECT_GE(FDialog.height(), 160);
    // The whole note is readable: the form is as tall as the wrapped text needs.
    EXPECT_LE(FDialog.Label2()->geometry().bottom(), FDialog.height());
    EXPECT_GE(FDialog.Label2()->height(), FDialog.Label2()->heightForWidth(FDialog.Label2()->width()));
    EXPECT_TRUE(SaveScreenshot(FDialog, QStringLiteral("find_in_displayed_text")));
}

TEST_F(DlgFindInDisplayedText, FindNextHandsTextCaseAndDirectionToTheCallback)
{
    struct Case
    {
        const char* Name;
        QString Text;
        bool MatchCase;
        bool Up;
        bool ByEnter; ///< Enter in the edit instead of the button: the default button
    };
    const Case cases[] = {
        {"button, down", QStringLiteral("love"), false, false, false},
        {"button, up, case", QStringLiteral("God"), true, true, false},
        {"enter, down, case", QStringLiteral("in the beginning"), true, false, true},
        {"enter, up", QStringLiteral("Lamb"), false, true, true},
    };
    FDialog.Execute(Recorder(), QStringLiteral("Find"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FCalls.clear();
        FDialog.EditFindText()->setText(c.Text);
        FDialog.CheckBoxMatchCase()->setChecked(c.MatchCase);
        (c.Up ? FDialog.RadioButtonUp() : FDialog.RadioButtonDown())->setChecked(true);
        if (c.ByEnter)
            QTest::keyClick(FDialog.EditFindText(), Qt::Key_Return);
        else
            QTest::mouseClick(FDialog.ButtonFindNext(), Qt::LeftButton);
        ASSERT_EQ(FCalls.size(), 1u);
        EXPECT_EQ(FCalls[0].Sender, &FDialog);
        EXPECT_EQ(FCalls[0].FindText, c.Text);
        EXPECT_EQ(FCalls[0].MatchCase, c.MatchCase);
        EXPECT_EQ(FCalls[0].Down, !c.Up);
        EXPECT_TRUE(FDialog.isVisible()) << "stays open for the next search";
    }
}

TEST_F(DlgFindInDisplayedText, ExecuteFocusesTheEditWithItsTextSelected)
{
    FDialog.EditFindText()->setText(QStringLiteral("earlier search"));
    FDialog.Execute(Recorder(), QStringLiteral("Find"));
    QCoreApplication::processEvents();
    EXPECT_EQ(FDialog.focusWidget(), FDialog.EditFindText());
    EXPECT_EQ(FDialog.EditFindText()->selectedText(), QStringLiteral("earlier search"));
}

TEST_F(DlgFindInDisplayedText, CannotBeShownOrSearchWithoutACaller)
{
    // Shown directly: closed at once.
    FDialog.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(FDialog.isVisible());

    // Execute without a callback closes a shown dialog.
    FDialog.Execute(Recorder(), QStringLiteral("Find"));
    ASSERT_TRUE(FDialog.isVisible());
    FDialog.Execute(nullptr, QStringLiteral("Find"));
    EXPECT_FALSE(FDialog.isVisible());

    // Cancel detaches the callback: Find Next of the dialog shown again does nothing, and the show
    // itself is undone; Execute attaches a callback again.
    FDialog.Execute(Recorder(), QStringLiteral("Find"));
    FDialog.EditFindText()->setText(QStringLiteral("word"));
    QTest::mouseClick(FDialog.ButtonCancel(), Qt::LeftButton);
    EXPECT_FALSE(FDialog.isVisible());
    EXPECT_FALSE(FDialog.HasFindTextEvent());
    FDialog.show();
    FDialog.ActionFindNextExecute();
    EXPECT_TRUE(FCalls.empty());
    // Execute before the show's close comes round: the dialog now has a caller and stays.
    FDialog.Execute(Recorder(), QStringLiteral("Find"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(FDialog.isVisible());
    FDialog.ActionFindNextExecute();
    EXPECT_EQ(FCalls.size(), 1u);
    QTest::keyClick(&FDialog, Qt::Key_Escape);
    EXPECT_FALSE(FDialog.isVisible());
    EXPECT_FALSE(FDialog.HasFindTextEvent());
}

TEST_F(DlgFindInDisplayedText, TheSearchTextHoldsAtMostThirtyCharacters)
{
    FDialog.Execute(Recorder(), QStringLiteral("Find"));
    QTest::keyClicks(FDialog.EditFindText(), QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"));
    EXPECT_EQ(FDialog.EditFindText()->text(), QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"));
}

TEST_F(DlgFindInDisplayedText, HelpOpensItsTopic)
{
    FDialog.Execute(Recorder(), QStringLiteral("Find"));
    QTest::mouseClick(FDialog.ButtonHelp(), Qt::LeftButton);
    EXPECT_EQ(FMain.Calls, QStringList{QStringLiteral("ShowHelpContext 1240")});
}

} // namespace

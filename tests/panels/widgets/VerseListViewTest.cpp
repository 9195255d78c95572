// The results panel on the browser engine over the default library: a real search with its counts
// and first page, paging to the end of a long list, compare columns with the WEB, export and print
// through the main window, and keeping the list in step with a verse. Each test case starts the
// engine once, so related checks share a case.
#include "panels/widgets/VerseListView.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "fixtures/FakeStudyTools.h"
#include "modules/search/SearchBibleModule.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/html/VersePage.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

namespace {

constexpr int kRevelation = 66;

class VerseListView : public DefaultLibraryTest
{
protected:
    void SetUp() override
    {
        DefaultLibraryTest::SetUp();
        if (IsSkipped())
            return;
        ApplyProgramIconTheme();
        FMain->FEditCommentaries.clear();
        // Verse widgets are the view's; the pages here show none, so the rows stay plain.
        Properties.VerseWidgetSync = false;
        Properties.VerseWidgetCopy = false;
        Properties.VerseWidgetTVG = false;
        Properties.VerseWidgetRelated = false;
        for (TFavoriteModuleWidget& widget : Properties.FavoriteModuleWidgets)
            widget = TFavoriteModuleWidget{false, 0, QString()};
        FPanel = std::make_unique<TFrameVerseListView>();
        FPanel->Initialize(FMain->FBibles, FMain->FCommentaries, FMain->FDictionaries);
        FPanel->SetLexicons(FHebLex.get(), FGrkLex.get());
        FPanel->SetStrongsData(FStrongs.get());
        FPanel->SetActiveProperties(Properties.VerseListViewProperties);
        FPanel->SetBible(FKJV.get());
        FPanel->resize(640, 520);
        FPanel->show();
    }
    void TearDown() override
    {
        FPanel.reset();
        DefaultLibraryTest::TearDown();
    }

    TFrameResourceView& View() { return *FPanel->View(); }

    /// Waits until the page shown is complete; then the page script answers queries about it.
    ::testing::AssertionResult PageShown()
    {
        if (WaitUntil([this] { return View().DocumentReady(); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the page did not load";
    }

    /// The text of the page-navigation block at the page's top ("" without one).
    /// The text of the page-navigation block at the page's top ("" without one), its no-break spaces
    /// read as spaces.
    QString NavigationText()
    {
        return Eval(View(), QStringLiteral("(function (d) { return d ? d.textContent : ''; })"
                                           "(document.querySelector('div.Iqvnoselect'))"))
            .toString()
            .replace(QChar(0xA0), QLatin1Char(' '));
    }
    int Rows()
    {
        return Eval(View(), QStringLiteral("document.querySelectorAll('[class^=Wqvvli]').length")).toInt();
    }
    QString BodyText() { return Eval(View(), QStringLiteral("document.body.innerText")).toString(); }

    static TVerseList Search(const TQVBibleModule& bible, const QString& text, TQVBibleSearchDataStruct& data)
    {
        data.Bible = &bible;
        data.Text = text;
        TVerseList verses;
        SearchBibleModule(data, verses);
        return verses;
    }

    TFakeStudyTools FTools;
    std::unique_ptr<TFrameVerseListView> FPanel;
};

TEST_F(VerseListView, ARealSearchShowsItsCountsAndFirstPage)
{
    TQVBibleSearchDataStruct search;
    const TVerseList love = Search(*FKJV, QStringLiteral("love"), search);
    ASSERT_EQ(love.size(), 280u);
    FPanel->LoadVerseList(love, QStringLiteral("KJV Search: love"), search);
    ASSERT_TRUE(PageShown());

    EXPECT_EQ(FPanel->RzStatusPane2->text(), QStringLiteral("310 match(es) in 280 verse(s)."));
    EXPECT_EQ(FPanel->RzStatusPane3->text(), QStringLiteral("KJV Search: love"));
    EXPECT_EQ(FPanel->ComboBoxVersions->currentText(), QStringLiteral("KJV"));
    EXPECT_EQ(FPanel->ComboBoxVersions->count(), 2);
    ASSERT_EQ(FPanel->ComboBoxPage->count(), 3);
    EXPECT_EQ(FPanel->ComboBoxPage->currentIndex(), 0);
    EXPECT_TRUE(FPanel->ComboBoxPage->itemText(0).startsWith(QStringLiteral("Gen 27:4 - ")))
        << qPrintable(FPanel->ComboBoxPage->itemText(0));
    EXPECT_EQ(FPanel->Content().SearchData().SearchResultKeysData.SearchProperties.MatchCount, 310);

    // The first page: 100 rows, the hits of those rows marked, the way to the next page and, for a
    // search, to its report's map.
    EXPECT_EQ(Rows(), 100);
    EXPECT_EQ(NavigationText(), QStringLiteral("Showing 1 to 100 of 280. | Result Map | Next 100 >"));
    int hitsOnPage = 0;
    for (int i = 0; i < 100; ++i)
        hitsOnPage += FPanel->Content()
                          .SearchData()
                          .SearchResultKeysData.SearchProperties.VerseMatchCounts[love[i] - 1];
    EXPECT_EQ(Eval(View(), QStringLiteral("document.querySelectorAll('[id^=skey]').length")).toInt(),
              hitsOnPage);
    EXPECT_TRUE(BodyText().contains(QStringLiteral("Gen 27:4"))) << "rows name their verse";

    FPanel->UpdateActions();
    EXPECT_TRUE(FPanel->ActionCopyAll->isEnabled());
    EXPECT_TRUE(FPanel->ActionExportVerseList->isEnabled());
    EXPECT_TRUE(FPanel->ActionSearchInfo->isEnabled()) << "a search has a report";
    EXPECT_EQ(FPanel->ActionShowAuthorDetail->text(), QStringLiteral("KJV module information..."));
    EXPECT_FALSE(FPanel->ActionToggleCommentaryLinks->isChecked()) << "verse lists start without them";
    SaveScreenshot(*FPanel, QStringLiteral("VerseListView_search_love"));

    // The chrome is one row of selectors and buttons, and the status line, when the panel is wide
    // enough: the list keeps most of a short panel. A narrow panel wraps the buttons below.
    const auto top = [this](const char* name) {
        const QWidget* bar = FPanel->findChild<QWidget*>(QLatin1String(name));
        return bar ? bar->mapTo(FPanel.get(), QPoint()).y() : -1;
    };
    FPanel->resize(640, 240);
    QCoreApplication::processEvents();
    EXPECT_EQ(top("ToolBar1"), top("RzPanelSelectors"));
    EXPECT_GE(View().height(), FPanel->height() * 2 / 3) << View().height() << " of " << FPanel->height();
    WaitForEnginePaint(*FPanel);
    SaveScreenshot(*FPanel, QStringLiteral("VerseListView_short"));
    FPanel->resize(200, 240);
    QCoreApplication::processEvents();
    EXPECT_GT(top("ToolBar1"), top("RzPanelSelectors"));
    FPanel->resize(640, 520);

    // A display toggle re-renders the list with the panel's own choice.
    const QString commentaryLinks = QStringLiteral("document.querySelectorAll('a[href*=cmty]').length");
    EXPECT_EQ(Eval(View(), commentaryLinks).toInt(), 0);
    FPanel->ActionToggleCommentaryLinks->trigger();
    ASSERT_TRUE(PageShown());
    EXPECT_GT(Eval(View(), commentaryLinks).toInt(), 0);
    FPanel->UpdateActions();
    EXPECT_TRUE(FPanel->ActionToggleCommentaryLinks->isChecked());
    EXPECT_EQ(NavigationText(), QStringLiteral("Showing 1 to 100 of 280. | Result Map | Next 100 >"));

    // A plain list: the count of its verses, separators not counted.
    FPanel->LoadVerseList({love[0], kVerseListSeparator, love[1]}, QStringLiteral("References"));
    ASSERT_TRUE(PageShown());
    EXPECT_EQ(FPanel->RzStatusPane2->text(), QStringLiteral("2 verse(s)."));
    EXPECT_EQ(NavigationText(), QString()) << "one page and no result map: no navigation block";
}

TEST_F(VerseListView, PagingToTheLastPageOfALongList)
{
    TQVBibleSearchDataStruct search;
    const TVerseList the = Search(*FKJV, QStringLiteral("the"), search);
    ASSERT_EQ(the.size(), 24127u);
    FPanel->LoadVerseList(the, QStringLiteral("KJV Search: the"), search);
    ASSERT_TRUE(PageShown());
    ASSERT_EQ(FPanel->ComboBoxPage->count(), 242);
    EXPECT_EQ(FPanel->ComboBoxPage->itemText(241), QStringLiteral("Rev 21:17 - Rev 22:21"));

    FPanel->ComboBoxPage->setCurrentIndex(241);
    Q_EMIT FPanel->ComboBoxPage->activated(241);
    ASSERT_TRUE(PageShown());
    EXPECT_EQ(View().NextPrev.First, 24100);
    EXPECT_EQ(Rows(), 27);
    EXPECT_EQ(NavigationText(), QStringLiteral("Showing 24101 to 24127 of 24127. < Previous 100 | Result Map"));
    EXPECT_TRUE(BodyText().contains(QStringLiteral("Rev 22:21")));
    EXPECT_EQ(FPanel->ComboBoxPage->currentIndex(), 241);
    SaveScreenshot(*FPanel, QStringLiteral("VerseListView_last_page"));

    // Reload keeps the page and the verse at the top.
    const int top = View().TopVerse();
    FPanel->Reload();
    ASSERT_TRUE(PageShown());
    EXPECT_EQ(View().NextPrev.First, 24100);
    EXPECT_TRUE(WaitUntil([&] { return View().TopVerse() == top; }, 10000))
        << View().TopVerse() << " " << top;
}

// Keeping the list in step with a verse turns to the entry's page and asks the main window to show
// the panel; a verse the list lacks changes nothing.
TEST_F(VerseListView, SyncToVerseTurnsThePageAndAsksTheMainWindowToShowThePanel)
{
    TQVBibleSearchDataStruct search;
    const TVerseList the = Search(*FKJV, QStringLiteral("the"), search);
    FPanel->LoadVerseList(the, QStringLiteral("KJV Search: the"), search);
    ASSERT_TRUE(PageShown());
    FMain->Calls.clear();

    const int lastVerse = V(kRevelation, 22, 21);
    EXPECT_TRUE(FPanel->SyncToVerse(lastVerse));
    EXPECT_EQ(FMain->Calls, QStringList{QStringLiteral("ForceShowVerseList TFrameVerseListView")});
    ASSERT_TRUE(PageShown());
    EXPECT_EQ(View().NextPrev.First, 24100);
    EXPECT_EQ(FPanel->ComboBoxPage->currentIndex(), 241);

    // John 11:35, "Jesus wept.", holds no "the".
    FMain->Calls.clear();
    EXPECT_FALSE(FPanel->SyncToVerse(V(kJohn, 11, 35)));
    EXPECT_TRUE(FMain->Calls.isEmpty());
    EXPECT_EQ(View().NextPrev.First, 24100);
}

TEST_F(VerseListView, CompareColumnsWithTheWeb)
{
    const TVerseList list = {std::uint16_t(V(kJohn, 3, 16)), std::uint16_t(V(kJohn, 3, 17))};
    FPanel->LoadVerseList(list, QStringLiteral("References"));
    ASSERT_TRUE(PageShown());
    const QString web = FWEB->GetVerseText(V(kJohn, 3, 16), false, false, false, false, false, false);
    // Words of the WEB's verse that the KJV's lacks ("... gave his one and only Son ...").
    const QString webWords = web.section(QLatin1Char(' '), 10, 13);
    ASSERT_TRUE(webWords.contains(QStringLiteral("only"))) << qPrintable(web);
    ASSERT_FALSE(BodyText().contains(webWords));

    FPanel->SetCompareBible(FWEB.get());
    ASSERT_TRUE(PageShown());
    EXPECT_TRUE(BodyText().contains(webWords)) << qPrintable(webWords);
    EXPECT_TRUE(
        BodyText().contains(QStringLiteral("For God so loved the world, that he gave his only begotten")));
    EXPECT_EQ(FPanel->ActiveProperties().LastCompareVersion, QStringLiteral("WEB"));
    FPanel->UpdateActions();
    EXPECT_TRUE(FPanel->ActionToggleCompare->isChecked());
    EXPECT_FALSE(FPanel->ActionToggleCompare->toolTip().contains(QStringLiteral("<b>Only visible")));
    SaveScreenshot(*FPanel, QStringLiteral("VerseListView_compare_WEB"));

    // The toggle switches the column off and on again with the remembered version.
    FPanel->ActionToggleCompare->trigger();
    ASSERT_TRUE(PageShown());
    EXPECT_EQ(FPanel->CompareBible(), nullptr);
    EXPECT_FALSE(BodyText().contains(webWords));
    FPanel->ActionToggleCompare->trigger();
    ASSERT_TRUE(PageShown());
    EXPECT_EQ(FPanel->CompareBible(), FWEB.get());
    EXPECT_TRUE(BodyText().contains(webWords));

    // Reading the list in the WEB and comparing with the WEB shows one column, and the hint warns.
    FPanel->ComboBoxVersions->setCurrentIndex(1);
    Q_EMIT FPanel->ComboBoxVersions->activated(1);
    ASSERT_TRUE(PageShown());
    EXPECT_EQ(FPanel->Bible(), FWEB.get());
    EXPECT_FALSE(BodyText().contains(QStringLiteral("only begotten")));
    FPanel->UpdateActions();
    EXPECT_TRUE(FPanel->ActionToggleCompare->toolTip().contains(QStringLiteral("<b>Only visible")));

    // Paragraph mode in the preferences: a chosen compare version switches it off, and a reload
    // (as after any change of preferences) keeps the compare column.
    FPanel->SetBible(FKJV.get());
    FPanel->SetCompareBible(nullptr);
    Properties.VerseListViewProperties.ParaMode = true;
    FPanel->Reload();
    ASSERT_TRUE(PageShown());
    EXPECT_TRUE(FPanel->ActiveProperties().ParaMode);
    FPanel->SetCompareBible(FWEB.get());
    FPanel->Reload();
    ASSERT_TRUE(PageShown());
    EXPECT_FALSE(FPanel->ActiveProperties().ParaMode);
    EXPECT_TRUE(BodyText().contains(webWords));
}

// Export asks the main window's save dialog, writes the chosen file (text or HTML by the chosen
// type) and clears the status text, also after a cancelled dialog; print hands one HTML document to
// the main window's printing.
TEST_F(VerseListView, ExportAndPrintGoThroughTheMainWindow)
{
    const TVerseList list = {std::uint16_t(V(kGenesis, 1, 1)), kVerseListSeparator};
    FPanel->LoadVerseList(list, QStringLiteral("References"));
    ASSERT_TRUE(PageShown());
    FMain->Calls.clear();

    FPanel->ActionExportVerseList->trigger();
    EXPECT_EQ(FMain->Calls, (QStringList{QStringLiteral("ExecuteSaveDialog Export Verse(s) to Text File 2"),
                                         QStringLiteral("SetStatusText  0")}));
    EXPECT_EQ(FMain->FSaveDialogRequest.Filter,
              QStringLiteral(
                  "Text Files (*.txt)|*.txt|HTML Files (*.htm, *.html)|*.htm;*.html|All Files (*.*)|*.*"));
    EXPECT_EQ(FMain->FSaveDialogRequest.DefaultExt, QStringLiteral("html"));

    QTemporaryDir dir;
    const QByteArray gen1v1 = "In the beginning God created the heaven and the earth.";
    struct Case
    {
        int FilterIndex;
        QByteArray Bytes;
    } const cases[] = {
        {1, "Genesis 1:1  " + gen1v1 + "\r\n\r\n\r\n"},
        {2, "<b>Genesis 1:1  </b>" + gen1v1 + "\r\n<p>\r\n\r\n"},
        {3, "Genesis 1:1  " + gen1v1 + "\r\n\r\n\r\n"},
    };
    for (const Case& c : cases) {
        FMain->Calls.clear();
        FMain->FSaveDialogAnswer = {true, dir.filePath(QStringLiteral("export%1").arg(c.FilterIndex)),
                                    c.FilterIndex};
        FPanel->ActionExportVerseList->trigger();
        EXPECT_EQ(FMain->Calls,
                  (QStringList{QStringLiteral("ExecuteSaveDialog Export Verse(s) to Text File 2"),
                               QStringLiteral("SetStatusText Exporting verse list... 1"),
                               QStringLiteral("SetStatusText  0")}));
        QFile file(FMain->FSaveDialogAnswer.FileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.Bytes) << c.FilterIndex;
    }

    FMain->Calls.clear();
    FPanel->ActionPrintVerseList->trigger();
    EXPECT_EQ(FMain->Calls, (QStringList{QStringLiteral("SetStatusText Preparing Print Job... 1"),
                                         QStringLiteral("DoPrint"), QStringLiteral("SetStatusText  0")}));
    EXPECT_TRUE(FMain->FPrinted.startsWith(QStringLiteral("<style")));
    EXPECT_TRUE(FMain->FPrinted.endsWith(QStringLiteral("\r\n<b>Genesis 1:1  </b>") +
                                         QString::fromLatin1(gen1v1) + QStringLiteral("<p>\r\n")));

    // An empty list offers neither.
    FPanel->LoadVerseList({}, QStringLiteral("nothing"));
    FPanel->UpdateActions();
    EXPECT_FALSE(FPanel->ActionExportVerseList->isEnabled());
    EXPECT_FALSE(FPanel->ActionPrintVerseList->isEnabled());
    EXPECT_FALSE(FPanel->ActionCopyAll->isEnabled());
}

} // namespace

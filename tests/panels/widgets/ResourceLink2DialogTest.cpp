// The reference-links panel over the default library's topical book: filled for a verse that several
// topics cite, shown through the main window, and opening the clicked topic in the main book panel
// with the references to the verse marked. One test case starts the engine once.
#include "panels/widgets/ResourceLink2Dialog.h"
#include "fixtures/NavesFixture.h"
#include "panels/widgets/DictView.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

namespace {

class ResourceLink2Dialog : public DefaultLibraryWithNavesTest
{
protected:
    void SetUp() override
    {
        DefaultLibraryWithNavesTest::SetUp();
        if (IsSkipped())
            return;
        // The toolbars' back and forward buttons show the theme's icons, as in the program.
        ApplyProgramIconTheme();
    }

    /// A mouse click on the list item in row `row`, as the user makes it.
    static void ClickRow(QListWidget& list, int row)
    {
        QWidget* viewport = list.viewport();
        const QPoint at = list.visualItemRect(list.item(row)).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &event);
        }
    }
};

TEST_F(ResourceLink2Dialog, TopicsCitingAVerseOpenInTheBookPanel)
{
    ASSERT_TRUE(FNaves);
    FMain->FDictionaries = {FHebLex.get(), FGrkLex.get(), FNaves.get()};
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* dialog = new TDlgResourceLink2(&window);
    auto* book = new TFrameDictView(&window);
    layout->addWidget(dialog);
    layout->addWidget(book, 1);
    window.resize(820, 460);
    window.show();
    FMain->FFrameDict = book;
    book->Initialize(FMain->FDictionaries);

    // Exodus 20:6, which several topics cite.
    const int verse = V(kExodus, 20, 6);
    const TEntryIndexArray entries = FNaves->GetEntriesForVerse(verse - 1);
    ASSERT_GE(entries.size(), 2u);
    dialog->ShowLinks(FNaves.get(), verse, entries, *FKJV);
    EXPECT_EQ(FMain->Calls.count(u"ShowBookRefControl"_qs), 1);
    EXPECT_EQ(dialog->windowTitle(), FNaves->ShortTitle() + u": Exo 20:6"_qs);
    EXPECT_EQ(dialog->LabelTitle()->text(), FNaves->Title());
    EXPECT_EQ(dialog->LabelRef()->text(), u"Exodus 20:6"_qs);
    EXPECT_EQ(dialog->LabelTitle()->textFormat(), Qt::PlainText); // module text, never markup
    QListWidget& list = *dialog->ListBox();
    ASSERT_EQ(list.count(), int(entries.size()));
    EXPECT_EQ(list.currentRow(), -1);

    // Nothing selected: nothing opens.
    dialog->ListBoxClick();
    EXPECT_EQ(book->Entry(), -1);

    // A click opens the topic with its references to the verse marked; the same click again shows it
    // again and the item stays selected.
    const int love = int(list.row(list.findItems(u"LOVE"_qs, Qt::MatchExactly).value(0)));
    ASSERT_GE(love, 0);
    for (int round = 0; round < 2; ++round) {
        ClickRow(list, love);
        EXPECT_EQ(list.currentRow(), love);
        EXPECT_EQ(book->CurrentDictionary(), FNaves.get());
        EXPECT_EQ(book->EntryTitle(), u"LOVE"_qs);
        ASSERT_TRUE(WaitUntil([&] { return book->FrameResourceView1->DocumentReady(); }));
        EXPECT_EQ(
            Eval(*book->FrameResourceView1, u"document.getElementById('skey0').innerText"_qs).toString(),
            u"Exo 20:6"_qs);
    }
    WaitForEnginePaint(window);
    EXPECT_TRUE(SaveScreenshot(window, QStringLiteral("reference-links-panel")));

    // A title the book no longer has: the message, and the book panel stays where it was.
    list.addItem(u"NO SUCH TOPIC"_qs);
    list.setCurrentRow(list.count() - 1);
    try {
        dialog->ListBoxClick();
        ADD_FAILURE() << "no message";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Error: Entry title not found."_qs);
    }
    EXPECT_EQ(book->EntryTitle(), u"LOVE"_qs);

    // A book the main window has deleted meanwhile opens nothing.
    const int other = love == 0 ? 1 : 0;
    FMain->FDictionaries = {FHebLex.get(), FGrkLex.get()};
    list.setCurrentRow(other);
    dialog->ListBoxClick();
    EXPECT_EQ(book->EntryTitle(), u"LOVE"_qs);
    FMain->FFrameDict = nullptr;
}

} // namespace

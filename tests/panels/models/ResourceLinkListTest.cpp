// The reference-links panel's list: the entries of the default library's topical book that cite a
// verse, and the entry a listed title opens.
#include "panels/models/ResourceLinkList.h"
#include "fixtures/NavesFixture.h"
#include "render/html/EntryPage.h"

#include <gtest/gtest.h>

namespace {

class ResourceLinkListTest : public DefaultLibraryWithNavesTest
{
};

TEST_F(ResourceLinkListTest, TopicsCitingAVerseAreListedByTitle)
{
    ASSERT_TRUE(FNaves);
    const int verse = V(kExodus, 20, 6);
    const TEntryIndexArray entries = FNaves->GetEntriesForVerse(verse - 1);
    ASSERT_GE(entries.size(), 2u);

    const TResourceLinkList list = BuildResourceLinkList(*FNaves, verse, entries, *FKJV);
    EXPECT_EQ(list.Caption, FNaves->ShortTitle() + u": Exo 20:6"_qs);
    EXPECT_EQ(list.LabelTitle, FNaves->Title());
    EXPECT_EQ(list.LabelRef, u"Exodus 20:6"_qs);
    ASSERT_EQ(list.Items.size(), qsizetype(entries.size()));
    EXPECT_TRUE(list.Items.contains(u"LOVE"_qs));
    // Each listed title opens the entry it was listed for, and that entry cites the verse.
    for (qsizetype i = 0; i < list.Items.size(); ++i) {
        const int entry = ResourceLinkEntryNumber(*FNaves, list.Items[i]);
        EXPECT_EQ(entry, entries[std::size_t(i)]) << qPrintable(list.Items[i]);
        TEntryPageRequest request;
        request.Text = FNaves->GetEntryText(entry);
        TEntryPageContext context;
        context.KJVBible = FKJV.get();
        const TEntryPage page = BuildEntryPage(request, context);
        ASSERT_TRUE(page.Links.VersesLinkedBitmap);
        EXPECT_TRUE(page.Links.VersesLinkedBitmap->GetItemValue(verse - 1)) << qPrintable(list.Items[i]);
    }
}

TEST_F(ResourceLinkListTest, IndexesAndTitlesFromOutsideAreChecked)
{
    ASSERT_TRUE(FNaves);
    const int love = FNaves->EntryTitles().IndexOf(u"LOVE"_qs);
    ASSERT_GE(love, 0);
    const int count = FNaves->EntryTitles().Count();
    // An entry index past the book's titles (a damaged verse index) is left out.
    const TResourceLinkList list = BuildResourceLinkList(
        *FNaves, V(kJohn, 3, 16), {std::uint16_t(love), std::uint16_t(count), 65535}, *FKJV);
    EXPECT_EQ(list.Items, QStringList{u"LOVE"_qs});
    // A verse the Bible does not have names no reference.
    const TResourceLinkList outside = BuildResourceLinkList(*FNaves, 40000, {std::uint16_t(love)}, *FKJV);
    EXPECT_EQ(outside.Caption, FNaves->ShortTitle());
    EXPECT_TRUE(outside.LabelRef.isEmpty());
    EXPECT_EQ(ResourceLinkEntryNumber(*FNaves, u"NO SUCH TOPIC"_qs), -1);
}

} // namespace

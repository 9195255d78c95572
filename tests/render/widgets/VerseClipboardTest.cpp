// The verse copy commands put the export format's two clipboard formats, or plain text alone.
#include "fixtures/DefaultLibraryFixture.h"

#include "render/widgets/VerseClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Copies KJV verses as a span and as a list, then reads the system clipboard back. The steps
// depend on their order: the shared export settings decide each copy's formats, and the last check
// needs what the copy before it left there.
class VerseClipboard : public DefaultLibraryTest
{
};

TEST_F(VerseClipboard, HtmlAndPlainTextTogetherUnlessPlainOnly)
{
    Properties.ExportFormatProperties = TPropertiesFormatting{};
    CopyVerseSpanToClipboard(V(kJohn, 3, 16), V(kJohn, 3, 16), *FKJV);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("John 3:16  For God so loved")))
        << data->text().toStdString();
    EXPECT_TRUE(
        data->html().contains(QStringLiteral("<!--StartFragment--> <b>John 3:16  </b>For God so loved")))
        << data->html().toStdString();

    Properties.ExportFormatProperties.PlainTextClipboard = true;
    // The 0 stands for no verse and must add nothing ahead of John 3:17.
    CopyVerseListToClipboard({0, std::uint16_t(V(kJohn, 3, 17))}, *FKJV);
    // Fetched again because a new copy can invalidate the earlier pointer.
    data = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("John 3:17  For God sent")))
        << data->text().toStdString();
    EXPECT_FALSE(data->hasHtml());

    // A list with no verse of the Bible copies nothing.
    CopyVerseListToClipboard({0}, *FKJV);
    // The previous copy must survive, neither cleared nor replaced by empty text.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->text().startsWith(QStringLiteral("John 3:17")));
}

} // namespace

// The picture folder's scan and the viewer's arithmetic, headless: link names, display names, editor
// links, the printed rectangle, wheel and gesture zoom, and the tree of a folder made by the test.
#include "editor/images/ImageList.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A link name is the path with the picture folder's prefix cut off, its case and special
// characters untouched. The folder may come with or without its final slash, and a slash ending
// the path is dropped. The picture folder itself has nothing left after the cut and takes its own
// last name, "Images".
TEST(ImageNames, LinkNamesAreThePathBelowThePictureFolder)
{
    struct Case
    {
        const char* Folder;
        const char* Path;
        const char* Link;
    };
    const Case cases[] = {
        {"/opt/orrindel/Images/", "/opt/orrindel/Images/Maps/Jerusalem.JPG", "Maps/Jerusalem.JPG"},
        {"/opt/orrindel/Images", "/opt/orrindel/Images/Maps/", "Maps"},
        {"/opt/orrindel/Images/", "/opt/orrindel/Images/", "Images"},
        {"/opt/orrindel/Images/", "/opt/orrindel/Images", "Images"},
        // An install below a folder named Images: only the picture folder itself is cut off.
        {"/home/u/Images/orrindel/Images/", "/home/u/Images/orrindel/Images/Maps/a.png", "Maps/a.png"},
        {"/home/u/Images/orrindel/Images/", "/home/u/Images/orrindel/Images/Images/a.png", "Images/a.png"},
        {"/p/Images/", "/p/Images/a b/<x> & \"y\".png", "a b/<x> & \"y\".png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageLinkName(QString::fromUtf8(c.Folder), QString::fromUtf8(c.Path)),
                  QString::fromUtf8(c.Link))
            << c.Path;
}

TEST(ImageNames, DisplayNamesAndLookupKeys)
{
    struct Case
    {
        const char* Input;
        const char* Expected;
    };
    // Only the last extension goes, so "a.b.png" gives "a.b". A dot that starts the name is no
    // extension, which keeps ".png" from becoming empty, and dots in folder names such as
    // "Images.d" do not count.
    const Case displayNames[] = {
        {"/p/Images/Maps/Jerusalem.JPG", "Jerusalem"},
        {"/p/Images/.hidden.png", ".hidden"},
        {"/p/Images/a.b.png", "a.b"},
        {"/p/Images/.png", ".png"},
        {"/p/Images.d/x.jpeg", "x"},
    };
    for (const Case& c : displayNames)
        EXPECT_EQ(ImageDisplayName(QString::fromUtf8(c.Input)), QString::fromUtf8(c.Expected)) << c.Input;
    // Keys let a link match whatever its slashes and ASCII case: backslashes turn into slashes and
    // capitals into small letters. In the last row the K of "Karte" is folded while the two-byte
    // letter before it stays.
    const Case keys[] = {
        {"maps\\jerusalem.jpg", "maps/jerusalem.jpg"},
        {"Maps/Jerusalem.JPG", "maps/jerusalem.jpg"},
        // Only A to Z are folded, as the list's keys are.
        {"\xC3\x84gypten/Karte.png", "\xC3\x84gypten/karte.png"},
    };
    for (const Case& c : keys)
        EXPECT_EQ(ImageLinkKey(QString::fromUtf8(c.Input)), QString::fromUtf8(c.Expected)) << c.Input;
}

TEST(ImageNames, EditorLinksAreEncodedAndEscaped)
{
    EXPECT_EQ(ImageProgramLink(QStringLiteral("Maps/Jerusalem.JPG")),
              QStringLiteral("orrindel://image/Maps/Jerusalem.JPG"));
    // Quotes and markup in a file name can neither end the attribute nor open a tag.
    const QString html = ImageEditorLinkHtml(ImageProgramLink(QStringLiteral("a b/<x> & \"y\".png")),
                                             QStringLiteral("<x> & \"y\""));
    // The address and the text are escaped differently. In the address a blank becomes %20, "<"
    // becomes %3C, "&" becomes an entity and a quote becomes [q], while the slashes stay. In the
    // text all of them are plain HTML entities.
    EXPECT_EQ(html, QStringLiteral("<a href=\"orrindel://image/a%20b/%3Cx%3E%20&amp;%20[q]y[q].png\">"
                                   "&lt;x&gt; &amp; &quot;y&quot;</a>"));
}

TEST(ImagePrinting, ThePictureScalesByTheResolutionsAndFitsThePage)
{
    struct Case
    {
        const char* Name;
        QSize Image;
        QRect Page;
        double DpiX, DpiY;
        QRect Expected;
    };
    // Pixels are taken as 96 to the inch and scaled on each axis by the printer's dpi: 400 * 72 /
    // 96 = 300. Reduced sizes are cut, not rounded: 1000 * 595 / 4000 = 148.75 gives 148. The
    // sliver would come to 0 high and is held at 1. A dpi of 0 or below leaves the size alone, a
    // small picture is not enlarged to fill the page, and an empty picture or page gives a null
    // rectangle.
    const Case cases[] = {
        // A PDF at 72 dpi: three quarters of the screen size (an integer ratio gives nothing at all).
        {"pdf 72 dpi", {400, 300}, {0, 0, 595, 842}, 72, 72, {0, 0, 300, 225}},
        {"same dpi", {400, 300}, {0, 0, 595, 842}, 96, 96, {0, 0, 400, 300}},
        {"600 dpi", {96, 48}, {0, 0, 4960, 7016}, 600, 600, {0, 0, 600, 300}},
        {"unequal dpi", {96, 96}, {0, 0, 5000, 5000}, 300, 600, {0, 0, 300, 600}},
        // Taller than the page: reduced to its height, the width by the same ratio.
        {"too tall", {100, 2000}, {0, 0, 595, 842}, 96, 96, {0, 0, 42, 842}},
        // Then wider than the page: reduced to its width.
        {"too wide", {4000, 1000}, {0, 0, 595, 842}, 96, 96, {0, 0, 595, 148}},
        {"both", {4000, 8000}, {0, 0, 595, 842}, 96, 96, {0, 0, 421, 842}},
        {"page offset", {10, 10}, {20, 30, 100, 100}, 96, 96, {20, 30, 10, 10}},
        {"sliver", {4000, 1}, {0, 0, 595, 842}, 96, 96, {0, 0, 595, 1}},
        {"no dpi", {10, 10}, {0, 0, 100, 100}, 0, -1, {0, 0, 10, 10}},
        {"empty picture", {0, 10}, {0, 0, 100, 100}, 96, 96, {}},
        {"empty page", {10, 10}, {0, 0, 0, 0}, 96, 96, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImagePrintRect(c.Image, c.Page, c.DpiX, c.DpiY), c.Expected) << c.Name;
}

TEST(ImageZoom, WheelGestureAndCopyFormat)
{
    struct WheelCase
    {
        int Delta, Step;
    };
    // The steps fit Delta / 16 cut toward zero, with a magnitude of at least 5: 120 gives 7, and
    // 40 would give 2 but is raised to 5. A delta of 0 counts as a turn downward.
    for (const WheelCase& c : {WheelCase{120, 7}, {40, 5}, {-240, -15}, {0, -5}, {-1, -5}, {960, 60}})
        EXPECT_EQ(ImageWheelStep(c.Delta), c.Step) << c.Delta;
    struct GestureCase
    {
        int Start;
        double StartDistance, Distance;
        int Scale;
    };
    // The scale is Start * Distance / StartDistance, rounded: 80 * 31 / 30 = 82.67 gives 83. A
    // start distance of 0 acts as 1, so 100 * 2 gives 200 with no division by zero. The last two
    // rows, 2000 and 1 before limiting, are held at the constants.
    const GestureCase gestures[] = {
        {100, 100, 150, 150},           {100, 200, 100, 50},           {100, 0, 2, 200}, {80, 30, 31, 83},
        {200, 10, 100, kImageMaxScale}, {100, 100, 1, kImageMinScale},
    };
    for (const GestureCase& c : gestures)
        EXPECT_EQ(ImageGestureScale(c.Start, c.StartDistance, c.Distance), c.Scale) << c.Distance;
    // One side above 2000 is enough, whatever the area: 2001 by 10 qualifies though it has far
    // fewer pixels than 2000 by 2000, which does not.
    EXPECT_TRUE(ImageCopiesAsMonochrome(QSize(2001, 10)));
    EXPECT_TRUE(ImageCopiesAsMonochrome(QSize(10, 2001)));
    EXPECT_FALSE(ImageCopiesAsMonochrome(QSize(2000, 2000)));
}

/// A picture folder on disk; files are written empty (the scan reads names only).
class ImageScan : public ::testing::Test
{
protected:
    // Only the path of the picture folder is set here; the folder itself appears with the first
    // Make. The missing-folder test depends on that. The final slash lets relative names be
    // appended directly.
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FImages = FDir.path() + QStringLiteral("/Images/");
    }
    // A name ending in a slash makes just a folder; any other makes its parent folders and then
    // the file. The function must stay void, because the ASSERT macros return without a value.
    void Make(const QString& Relative)
    {
        const QString path = FImages + Relative;
        if (Relative.endsWith(u'/')) {
            ASSERT_TRUE(QDir().mkpath(path));
            return;
        }
        ASSERT_TRUE(QDir().mkpath(path.left(path.lastIndexOf(u'/'))));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Lists the direct children in tree order, folders marked with a slash, so one comparison
    // checks order, kind and display name.
    static QStringList Names(const TImageNode& Node)
    {
        QStringList names;
        for (const auto& child : Node.ChildNodes)
            names << child->DisplayName + (child->IsFolder() ? QStringLiteral("/") : QString());
        return names;
    }
    // Finds a direct child by display name, which for pictures lacks the extension, and gives the
    // first match or null. The tree keeps ownership, so the pointer is good only while the tree
    // lives.
    static const TImageNode* Child(const TImageNode& Node, const QString& Name)
    {
        for (const auto& child : Node.ChildNodes)
            if (child->DisplayName == Name)
                return child.get();
        return nullptr;
    }

    QTemporaryDir FDir;
    QString FImages;
};

TEST_F(ImageScan, FoldersFirstThenPicturesByPattern)
{
    for (const char* file : {"top.png", "notes.txt", "Maps/Jerusalem.JPG", "Maps/b.png", "Maps/a.jpeg",
                             "Maps/c.gif", "Maps/.hidden.png", "Empty/", "Sub/Deep/x.png", "Sub/Deep/y.PNG",
                             "Odd/<x> & \"y\" z.jpg", "folder.png/inner.jpg"})
        Make(QString::fromUtf8(file));

    const TImageTree tree = ScanImageFolder(FImages);
    ASSERT_TRUE(tree.Root);
    const TImageNode& root = *tree.Root;
    EXPECT_EQ(root.LinkName, QStringLiteral("Images"));
    EXPECT_TRUE(root.IsFolder());
    // A folder named like a picture is a folder.
    EXPECT_EQ(Names(root), (QStringList{"Empty/", "Maps/", "Odd/", "Sub/", "folder.png/", "top"}));
    const TImageNode* maps = Child(root, QStringLiteral("Maps"));
    ASSERT_TRUE(maps);
    EXPECT_EQ(maps->LinkName, QStringLiteral("Maps"));
    // Pictures are grouped by extension before name: the png files, then jpg, then jpeg, which
    // puts "a" last. The gif is left out, and "Jerusalem.JPG" shows that the extension's case does
    // not matter.
    EXPECT_EQ(Names(*maps), (QStringList{".hidden", "b", "Jerusalem", "a"}));
    const TImageNode* jerusalem = Child(*maps, QStringLiteral("Jerusalem"));
    ASSERT_TRUE(jerusalem);
    EXPECT_EQ(jerusalem->LinkName, QStringLiteral("Maps/Jerusalem.JPG"));
    EXPECT_EQ(jerusalem->FileName, FImages + QStringLiteral("Maps/Jerusalem.JPG"));
    const TImageNode* odd = Child(root, QStringLiteral("Odd"));
    ASSERT_TRUE(odd && odd->ChildNodes.size() == 1);
    EXPECT_EQ(odd->ChildNodes[0]->LinkName, QStringLiteral("Odd/<x> & \"y\" z.jpg"));
    // A folder without pictures still gets a node.
    EXPECT_TRUE(Child(root, QStringLiteral("Empty"))->ChildNodes.empty());
    // The count covers the whole tree, not just the top level: one in the root, four in Maps, two
    // in Sub/Deep, one in Odd and one in folder.png. The text file and the gif do not count.
    EXPECT_EQ(tree.TotalRealImages, 9);
}

TEST_F(ImageScan, LinksBackUpTheTreeAreSkipped)
{
    Make(QStringLiteral("Maps/a.png"));
    Make(QStringLiteral("Other/b.png"));
    // QFile::link takes the target first and the new link second. This one leads back to the
    // folder being scanned, and following it would never end.
    ASSERT_TRUE(QFile::link(FImages, FImages + QStringLiteral("Maps/loop")));
    ASSERT_TRUE(QFile::link(FImages + QStringLiteral("Other"), FImages + QStringLiteral("Maps/other")));
    ASSERT_TRUE(QFile::link(FImages + QStringLiteral("gone"), FImages + QStringLiteral("Maps/dangling")));

    const TImageTree tree = ScanImageFolder(FImages);
    ASSERT_TRUE(tree.Root);
    // The link to a folder not seen yet shows it once; the other folder is then not shown twice.
    const TImageNode* maps = Child(*tree.Root, QStringLiteral("Maps"));
    ASSERT_TRUE(maps);
    EXPECT_EQ(Names(*maps), (QStringList{"other/", "a"}));
    // Maps is scanned before Other, so its link reaches that folder first and the real entry is
    // then left out of the root. The node is called "other" after the link, not after its target.
    EXPECT_EQ(Names(*tree.Root), (QStringList{"Maps/"}));
    EXPECT_EQ(tree.TotalRealImages, 2);
}

TEST_F(ImageScan, MissingFolderAndCancelledScan)
{
    // Nothing has been made yet, so the folder does not exist. A missing folder and an empty path
    // both give a null Root.
    EXPECT_FALSE(ScanImageFolder(FImages).Root);
    EXPECT_FALSE(ScanImageFolder(QString()).Root);
    Make(QStringLiteral("a.png"));
    Make(QStringLiteral("Maps/b.png"));
    // The flag is set before the scan begins, so the outcome does not depend on timing. A
    // cancelled scan still returns a Root, only without children, which sets it apart from a
    // missing folder.
    const std::atomic_bool cancel{true};
    const TImageTree tree = ScanImageFolder(FImages, &cancel);
    ASSERT_TRUE(tree.Root);
    EXPECT_TRUE(tree.Root->ChildNodes.empty());
    EXPECT_EQ(tree.TotalRealImages, 0);
}

} // namespace

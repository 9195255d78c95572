/*
 * Reads a picture folder into a tree of nodes, and works out the names, links, print sizes and
 * zoom steps for its pictures. ScanImageFolder cleans the path and hands it to a TImageScanner,
 * whose ScanFolder calls itself for each subfolder while all levels share one node count and one
 * set of visited folders. When a limit or the cancel flag stops the scan, the part built so far is
 * still returned. The other functions keep no state and depend only on their arguments.
 */
#include "editor/images/ImageList.h"

#include "render/links/QVLink.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

/// The picture patterns in the order their files join a folder's children.
const QLatin1String kPictureSuffixes[] = {QLatin1String(".png"), QLatin1String(".jpg"),
                                          QLatin1String(".jpeg")};

// A lone "/" is kept, since removing it would leave no path at all.
QString WithoutTrailingSlash(QString Path)
{
    while (Path.size() > 1 && Path.endsWith(u'/'))
        Path.chop(1);
    return Path;
}

// Good for one scan: the visited set, the node count and the picture total are not reset, so a
// second scan of the same folder would return null.
class TImageScanner
{
public:
    TImageScanner(const QString& ImageFolder, const std::atomic_bool* Cancel)
        : FImageFolder(ImageFolder), FCancel(Cancel)
    {
    }

    /// The node of folder `Path`; null for a folder seen before (a link back up the tree, or a second
    /// link to one folder).
    std::unique_ptr<TImageNode> ScanFolder(const QString& Path, int Depth)
    {
        const QString folder = WithoutTrailingSlash(Path);
        // The canonical path resolves links and serves only to identify the folder; names and
        // children follow the path as walked. It is empty when the folder does not exist.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || FVisited.contains(canonical))
            return nullptr;
        FVisited.insert(canonical);
        auto node = std::make_unique<TImageNode>();
        const int slash = folder.lastIndexOf(u'/');
        node->DisplayName = slash < 0 ? folder : folder.mid(slash + 1);
        node->LinkName = ImageLinkName(FImageFolder, folder);
        ++FNodes;
        // The node is made before this test, so a folder beyond the limit still appears, but
        // without children. With the root at depth 0, folders at depth 32 are read and those at 33
        // stay empty.
        if (Depth > kMaxImageFolderDepth || Stopped())
            return node;

        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        // One group per suffix, each keeping the listing's name order: a.jpg, b.png, c.JPG ends up
        // as b.png, a.jpg, c.JPG.
        std::vector<QFileInfo> pictures[std::size(kPictureSuffixes)];
        for (const QFileInfo& entry : entries) {
            // Stopping here leaves out the pictures of this folder collected so far, as they join
            // the node only after the loop.
            if (Stopped())
                return node;
            // True for a link to a folder as well; the visited set keeps such links from recursing
            // without end.
            if (entry.isDir()) {
                if (std::unique_ptr<TImageNode> child = ScanFolder(entry.filePath(), Depth + 1))
                    node->ChildNodes.push_back(std::move(child));
                continue;
            }
            if (!entry.isFile())
                continue;
            const QString name = entry.fileName();
            for (size_t i = 0; i < std::size(kPictureSuffixes); ++i)
                if (name.endsWith(kPictureSuffixes[i], Qt::CaseInsensitive)) {
                    pictures[i].push_back(entry);
                    break;
                }
        }
        for (const std::vector<QFileInfo>& group : pictures)
            for (const QFileInfo& entry : group) {
                if (Stopped())
                    return node;
                auto picture = std::make_unique<TImageNode>();
                picture->FileName = entry.filePath();
                picture->DisplayName = ImageDisplayName(picture->FileName);
                picture->LinkName = ImageLinkName(FImageFolder, picture->FileName);
                node->ChildNodes.push_back(std::move(picture));
                ++FNodes;
                ++TotalRealImages;
            }
        return node;
    }

    int TotalRealImages = 0;

private:
    bool Stopped() const
    {
        // Both counts of folders and pictures go into FNodes, which only grows, so once the limit
        // is reached every level of the recursion returns. Relaxed order is enough because the
        // flag guards no other data.
        return FNodes >= kMaxImageNodes || (FCancel && FCancel->load(std::memory_order_relaxed));
    }

    QString FImageFolder;
    const std::atomic_bool* FCancel;
    QSet<QString> FVisited;
    int FNodes = 0;
};

} // namespace

TImageTree ScanImageFolder(const QString& ImagePath, const std::atomic_bool* Cancel)
{
    TImageTree tree;
    // The cleaned path is both the scan's start and the prefix that ImageLinkName compares with,
    // so the two must be the same string.
    const QString folder = WithoutTrailingSlash(QDir::cleanPath(ImagePath));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return tree;
    TImageScanner scanner(folder, Cancel);
    tree.Root = scanner.ScanFolder(folder, 0);
    tree.TotalRealImages = scanner.TotalRealImages;
    return tree;
}

QString ImageDisplayName(const QString& FileName)
{
    const QString name = FileName.mid(FileName.lastIndexOf(u'/') + 1);
    const int dot = name.lastIndexOf(u'.');
    // "map.v2.png" gives "map.v2", while ".png" keeps its name because its dot is at index 0.
    return dot > 0 ? name.left(dot) : name;
}

QString ImageLinkName(const QString& ImageFolder, const QString& Path)
{
    // The added "/" keeps "/pics2/a.png" from counting as below "/pics". The folder itself lacks
    // that slash and so fails the test below, as does a path elsewhere; both get the root's name.
    const QString folder = WithoutTrailingSlash(ImageFolder) + QLatin1Char('/');
    const QString path = WithoutTrailingSlash(Path);
    if (!path.startsWith(folder))
        return QLatin1String(kImageRootLinkName);
    return path.mid(folder.size());
}

QString ImageLinkKey(const QString& LinkName)
{
    QString key = LinkName;
    for (QChar& c : key) {
        // Each character is replaced by exactly one, and letters outside A to Z keep their case:
        // "Maps\Élan.PNG" becomes "maps/Élan.png".
        if (c == u'\\')
            c = u'/';
        else if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return key;
}

QString ImageProgramLink(const QString& LinkName)
{
    // Passing both values in one arg() call matters: a "%1" inside the link name is not taken for
    // a placeholder.
    return QStringLiteral("%1image/%2").arg(QStringLiteral("orrindel://"), LinkName);
}

QString ImageEditorLinkHtml(const QString& ProgramLink, const QString& DisplayName)
{
    // Link encoding comes first and HTML escaping last, so that reading the attribute undoes the
    // escaping and yields the encoded link.
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(EncodeLinkText(ProgramLink).toHtmlEscaped(), DisplayName.toHtmlEscaped());
}

// Example: 960 x 480 at 300 dpi against 96 grows by 3.125 to 3000 x 1500. On a 2400 x 3200 page
// the height fits, and the width is cut to 2400, which brings the height to 1200.
QRect ImagePrintRect(const QSize& Image, const QRect& Page, double PrinterDpiX, double PrinterDpiY,
                     double ScreenDpi)
{
    if (Image.isEmpty() || Page.isEmpty())
        return {};
    if (ScreenDpi <= 0)
        ScreenDpi = 96;
    const double ratioX = PrinterDpiX > 0 ? PrinterDpiX / ScreenDpi : 1.0;
    const double ratioY = PrinterDpiY > 0 ? PrinterDpiY / ScreenDpi : 1.0;
    double width = Image.width() * ratioX;
    double height = Image.height() * ratioY;
    if (height > Page.height()) {
        // The width has to be scaled while height still holds its old value.
        width = width * Page.height() / height;
        height = Page.height();
    }
    // This step can only lower the height, so the fit reached above still holds.
    if (width > Page.width()) {
        height = height * Page.width() / width;
        width = Page.width();
    }
    // At least one printer pixel each way: a sliver of a picture still prints.
    return QRect(Page.topLeft(), QSize(std::max(1, int(width)), std::max(1, int(height))));
}

int ImageWheelStep(int Delta)
{
    // A delta of 120 gives 7; 48 gives 3, raised to 5. The sign is put back afterwards, so -120
    // gives -7.
    const int step = std::max(std::abs(Delta) / 16, 5);
    return Delta > 0 ? step : -step;
}

int ImageGestureScale(int StartScale, double StartDistance, double Distance)
{
    if (StartDistance == 0)
        StartDistance = 1;
    const double scale = std::round(StartScale * Distance / StartDistance);
    // Clamped while still a double, so that a huge ratio cannot overflow the int. From 100
    // percent, fingers moving from 200 to 300 apart give 150, and 700 apart would give 350, held
    // at 300.
    return int(std::clamp(scale, double(kImageMinScale), double(kImageMaxScale)));
}

bool ImageCopiesAsMonochrome(const QSize& Size)
{
    // One side over the limit is enough, and exactly 2000 does not count as over.
    return Size.width() > 2000 || Size.height() > 2000;
}

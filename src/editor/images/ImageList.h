#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

/// One folder or picture of the picture folder's tree (TImageNode).
struct TImageNode
{
    /// Subfolders first, then pictures; empty for a picture.
    std::vector<std::unique_ptr<TImageNode>> ChildNodes;
    /// The picture's full path; empty for a folder.
    QString FileName;
    /// The folder's name, or the picture's file name without its extension.
    QString DisplayName;
    /// The path below the picture folder with "/" as separator; "Images" for the folder itself.
    QString LinkName;

    bool IsFolder() const { return FileName.isEmpty(); }
};

/// What a scan of the picture folder found.
struct TImageTree
{
    /// The picture folder's node; null when the folder does not exist.
    std::unique_ptr<TImageNode> Root;
    /// The number of picture files (TotalRealImages).
    int TotalRealImages = 0;
};

/// The link name of the picture folder itself.
inline constexpr const char* kImageRootLinkName = "Images";
/// The deepest folder a scan enters below the picture folder, and the most nodes it makes: a
/// pathological folder ends the scan early instead of holding the program.
inline constexpr int kMaxImageFolderDepth = 32;
inline constexpr int kMaxImageNodes = 200000;

/// Scans `ImagePath` (a folder, with or without a trailing "/"): per folder its subfolders (by name),
/// then its "*.png", "*.jpg" and "*.jpeg" files in that order (letters in any case, by name within a
/// pattern). A folder reached again through a symbolic link is skipped, and so is anything past the
/// bounds above. `Cancel`, when given and set, ends the scan early. Any thread.
TImageTree ScanImageFolder(const QString& ImagePath, const std::atomic_bool* Cancel = nullptr);

/// A picture's name as the tree shows it: `FileName`'s last component without the text from its last
/// "." on, kept whole when its only "." is its first character.
QString ImageDisplayName(const QString& FileName);
/// The link name of `Path` below the picture folder `ImageFolder` (both absolute, "/" separated,
/// trailing "/" allowed): the relative path, "Images" for the folder itself.
QString ImageLinkName(const QString& ImageFolder, const QString& Path);
/// The key under which a link name is looked up: "\" read as "/", the letters A to Z in lower case.
QString ImageLinkKey(const QString& LinkName);
/// The program link of a picture: "orrindel://image/" + its link name.
QString ImageProgramLink(const QString& LinkName);
/// What the entry editor receives for a picture: an anchor on its encoded program link, showing its
/// name; both escaped for HTML.
QString ImageEditorLinkHtml(const QString& ProgramLink, const QString& DisplayName);

/// Where a picture of `Image` screen pixels prints on a page whose printable area is `Page` (printer
/// pixels): at the page's top left, enlarged by the ratio of the printer's pixels per inch to the
/// screen's, then reduced to the page's height and then to its width, keeping its proportions.
/// Empty for an empty picture or page; a resolution of 0 or less counts as the screen's.
QRect ImagePrintRect(const QSize& Image, const QRect& Page, double PrinterDpiX, double PrinterDpiY,
                     double ScreenDpi = 96);

/// The zoom range of the viewer, in percent.
inline constexpr int kImageMinScale = 5;
inline constexpr int kImageMaxScale = 300;
/// How far one wheel message moves the zoom: |Delta| / 16 (integer), at least 5, with Delta's sign
/// (0 counts as negative, as in the wheel handler that only asks whether the delta is positive).
int ImageWheelStep(int Delta);
/// The zoom during a zoom gesture that started at `StartScale` with the fingers `StartDistance`
/// apart (0 counts as 1), now `Distance` apart: rounded, within the zoom range.
int ImageGestureScale(int StartScale, double StartDistance, double Distance);
/// Whether a copied picture of `Size` goes to the clipboard with 1 bit per pixel (wider or taller than
/// 2000 pixels) rather than 24.
bool ImageCopiesAsMonochrome(const QSize& Size);

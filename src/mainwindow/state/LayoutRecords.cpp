/*
 * Helpers for restoring a saved layout, each working only on its arguments. A stored window
 * rectangle passes through two steps: StoredWindowRect builds it from four edges and may return
 * one with no usable size, which FitWindowRect then replaces and moves into the work area. The
 * others pair and check panel keys, and order and caption the layouts.
 */
#include "mainwindow/state/LayoutRecords.h"

#include "platform/StringList.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdint>

namespace {

constexpr qsizetype kMaxCaptionName = 20;

} // namespace

std::vector<TLayoutPanelEntry> PairPanelLists(const QStringList& Panels, const QStringList& Contents)
{
    const qsizetype count = std::min(Panels.size(), Contents.size());
    std::vector<TLayoutPanelEntry> entries;
    entries.reserve(std::size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        entries.push_back({Panels[i], Contents[i]});
    return entries;
}

bool IsGuidString(const QString& Key)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    return pattern.match(Key).hasMatch();
}

std::optional<QRect> StoredWindowRect(int Left, int Top, int Right, int Bottom)
{
    // Tested before any arithmetic, so one missing edge discards the whole rectangle.
    for (int value : {Left, Top, Right, Bottom})
        if (value == kMissingPlacementValue)
            return std::nullopt;
    // Far-apart edges would overflow a width; such a rectangle is as good as one larger than the
    // screen, which the fitting shrinks anyway.
    const std::int64_t width = std::int64_t(Right) - Left;
    const std::int64_t height = std::int64_t(Bottom) - Top;
    // Edges 100 and 1100 give 1000; inverted edges 100 and 50 give -50, stored as -1, which
    // FitWindowRect treats as having no size.
    const auto clamp = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, -1, 1 << 24)); };
    return QRect(Left, Top, clamp(width), clamp(height));
}

QRect FitWindowRect(const QRect& Window, const QRect& Available, const QSize& Minimum)
{
    if (Available.isEmpty())
        return Window;
    QSize size = Window.size();
    if (Window.width() <= 0 || Window.height() <= 0)
        size = Minimum;
    // Bounding the size first keeps `last` below from falling under `first`, which std::clamp
    // requires.
    size = size.boundedTo(Available.size());
    // Coordinates far outside any screen would overflow when moved: they start from the work area.
    const auto inside = [](std::int64_t pos, int first, int extent, int length) {
        // The furthest start that still fits: in a work area from 0, 1920 wide, an 800 wide window
        // gives 1120, so a position of 1500 becomes 1120.
        const std::int64_t last = std::int64_t(first) + extent - length;
        return int(std::clamp<std::int64_t>(pos, first, last));
    };
    return QRect(inside(Window.x(), Available.x(), Available.width(), size.width()),
                 inside(Window.y(), Available.y(), Available.height(), size.height()), size.width(),
                 size.height());
}

int CompareLayoutTitles(const TUserLayoutRec& A, const TUserLayoutRec& B)
{
    return CompareStrings(A.Title, B.Title, Qt::CaseInsensitive);
}

void SortUserLayouts(std::vector<TUserLayoutRec>& Layouts)
{
    std::stable_sort(Layouts.begin(), Layouts.end(), [](const TUserLayoutRec& a, const TUserLayoutRec& b) {
        return CompareLayoutTitles(a, b) < 0;
    });
}

QString RestoreLayoutCaption(const QString& LayoutName)
{
    QString name = LayoutName;
    // A 25-character name keeps 19 and gains the ellipsis, 20 in all; one of exactly 20 stays
    // whole.
    if (name.size() > kMaxCaptionName)
        name = name.left(kMaxCaptionName - 1) + QChar(0x2026);
    return QStringLiteral("Restore Layout (%1)").arg(name);
}

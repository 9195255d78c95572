#pragma once

// The bookkeeping of saved layouts that needs no window: the panel list read back from its two comma
// texts, docking keys, the window rectangle a layout stores, the order of the custom layouts and the
// caption of the restore command.

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

/// Value of a rectangle key that is missing: the window placement is then not restored.
inline constexpr int kMissingPlacementValue = 2147483647;

/// The kinds of the saved panel list ("PanelContents").
inline constexpr const char* kPanelKindSearchResults = "SearchResults";
inline constexpr const char* kPanelKindVerseGuide = "VerseGuide";
inline constexpr const char* kPanelKindClonePanel = "ClonePanel";

/// The most results, guide and clone panels a layout restores. Each is a browser view of its own (tens
/// of megabytes): a saved layout naming more counts as damaged, and a layout saved while more are open
/// names only the first ones.
inline constexpr int kMaxLayoutPanels = 20;

/// One entry of a saved panel list: a docking key and what the panel held.
struct TLayoutPanelEntry
{
    QString Key;
    QString Kind;
    bool operator==(const TLayoutPanelEntry&) const = default;
};

/// Pairs the keys of "Panels" with the kinds of "PanelContents" by position; lists of unequal length
/// stop at the shorter.
std::vector<TLayoutPanelEntry> PairPanelLists(const QStringList& Panels, const QStringList& Contents);

/// `Key` is a GUID string: 32 hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined by hyphens, in
/// braces.
bool IsGuidString(const QString& Key);

/// The stored window rectangle from its four keys (left, top and the exclusive right and bottom);
/// nothing when any of them is missing (`kMissingPlacementValue`).
std::optional<QRect> StoredWindowRect(int Left, int Top, int Right, int Bottom);

/// `Window` made fit for `Available` (the screen's work area): a rectangle that is empty (or inverted)
/// gets `Minimum`, bounded by the work area, at its top-left corner; one wider or taller than the
/// work area is shrunk to it; then it is moved inside. An empty work area leaves `Window` as it is.
QRect FitWindowRect(const QRect& Window, const QRect& Available, const QSize& Minimum);

/// A custom layout of the layout store: its section name and its title.
struct TUserLayoutRec
{
    QString ID;
    QString Title;
};

/// The custom layouts' order: the two titles compared with the class library's case-insensitive
/// comparison. Negative, zero or positive.
int CompareLayoutTitles(const TUserLayoutRec& A, const TUserLayoutRec& B);
/// Sorts `Layouts` by `CompareLayoutTitles`, keeping the order of equal titles.
void SortUserLayouts(std::vector<TUserLayoutRec>& Layouts);

/// "Restore Layout (%s)" with the name of the layout in force; a name longer than 20 characters is
/// cut to its first 19 and "…".
QString RestoreLayoutCaption(const QString& LayoutName);

#pragma once

// The pages of a library-search result: one module's hits, at most 100 to a page, each a link to
// the verse or entry and a short snippet around its first match, with the status lines that page
// through them.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TQVBibleModule;
class TQVDictionaryModule;
struct TQVSearchKeysData;

/// Hits per page.
inline constexpr int kResultsPageSize = 100;
/// Characters kept on each side of the first hit of a snippet.
inline constexpr int kSnippetContext = 50;

/// A snippet cut out of a text whose hits are framed by the characters 1 (before) and 2 (after).
struct TSnippetWindow
{
    QString Text;
    /// Text was cut off before / after the window.
    bool CutFront = false;
    bool CutBack = false;
};

/// The window from 50 characters before the first hit to 50 after its end (the first 50 characters
/// when nothing is marked); a hit cut in two at the end is closed.
TSnippetWindow CutSnippetWindow(const QString& Marked);
/// The window as HTML: "&", "<" and ">" escaped, each hit a bold span in the colour `HitColorHex`
/// (six hex digits), "..." where text was cut off.
QString SnippetHtml(const TSnippetWindow& Window, const QString& HitColorHex);

/// Number of pages of `Hits` hits.
inline int ResultPageCount(int Hits)
{
    return Hits <= 0 ? 0 : (Hits + kResultsPageSize - 1) / kResultsPageSize;
}
/// The status line of the page `StartIndex`..`Last` (0-based hit indexes) of `Hits` hits in the module
/// titled `ModuleTitle` (HTML-escaped here), with its Previous and Next links.
QString ResultsStatusText(int StartIndex, int Last, int Hits, const QString& ModuleTitle);
/// The first hit index named by a page link ("loadview:" and the index); nothing for another link
/// or an index outside 0..Hits-1.
std::optional<int> LoadViewTarget(const QString& Link, int Hits);

/// The module whose hits a page shows. Exactly one of `Bible` and `Resource` is set; the modules are
/// the live ones.
struct TResultsPageSource
{
    const TQVBibleModule* Bible = nullptr;
    const TQVDictionaryModule* Resource = nullptr;
    bool Commentary = false;
    /// Book names and numbering of Bible and commentary references; the Bible's own when null.
    const TQVBibleModule* KJV = nullptr;
    /// The keys the module's search recorded.
    const TQVSearchKeysData* Keys = nullptr;
};

/// The page selector's items: one per started block of 100 of `Entries` (the set bit indexes of the
/// module's node, ascending), naming the first and last hit of the block.
QStringList ResultPageCaptions(const TResultsPageSource& Source, const std::vector<int>& Entries);
/// The HTML of the page beginning at `StartIndex` (a multiple of 100): the status line, one heading
/// link and snippet per hit, and the status line again. A hit whose text cannot be read any more
/// shows the obsolete-results paragraph in place of its snippet.
QString ResultsPageHtml(const TResultsPageSource& Source, const std::vector<int>& Entries, int StartIndex,
                        const QString& HitColorHex);

#pragma once

#include "modules/search/SearchResultStore.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

/// What the main window needs of a results tree (a library-search result, a topic guide or a verse
/// guide shown as a tree in a results panel). The tree itself belongs to the search tools; it derives
/// from this class, and the main window makes trees only through a `TResultsTreeFactory`, so that it
/// knows nothing of the tree's own class.
///
/// The object name is "FrameSearchResultsTree": the main window finds trees in its panels by it.
class TResultsTreeFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TResultsTreeFrame(QWidget* owner = nullptr) : QWidget(owner)
    {
        setObjectName(QStringLiteral("FrameSearchResultsTree"));
    }

    /// True while the tree shows a verse guide (not a search result or a topic guide).
    virtual bool ShowingGuideTree() const = 0;
    /// Takes the display fonts of the settings again (after the preferences changed).
    virtual void UpdateFonts() = 0;
    /// The text of the selected nodes or of the selection in the tree's preview; empty without one.
    virtual QString SelectedText() const = 0;
    virtual bool CanCopy() const = 0;
    /// Gives the focus to the tree's view (the results commands and the focus keys).
    virtual void FocusViewer() = 0;
    /// Fills the tree with the library entries that cite the absolute verses `First`..`Last`, grouped
    /// by book when `SortByBook`, described by `Desc` (a verse guide). A tree that shows no verse
    /// guides ignores it.
    virtual void LoadVerseGuide(int First, int Last, const QString& Desc, bool SortByBook) = 0;
    /// Shows the results of a library search and takes ownership of `SearchResults` (freeing the
    /// store it held before). A tree that shows no search results frees it at once.
    virtual void LoadSearchResultStore(std::unique_ptr<TSearchResultStore> SearchResults) = 0;
    /// The text that describes the tree's content (its `Description`); a loaded layout captions the
    /// tree's panel with it.
    virtual QString Description() const = 0;
    virtual void SetDescription(const QString& Desc) = 0;
};

/// Makes a new, empty results tree without a parent; the caller puts it into a panel and owns it
/// from then on. An empty factory means the program has no results trees.
using TResultsTreeFactory = std::function<TResultsTreeFrame*()>;

#pragma once

#include "modules/search/QVSearchKeys.h"
#include "tools/search/ResultsTreeModel.h"
#include "tools/widgets/ResultsTreeFrame.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QModelIndex;
class QSplitter;
class QStatusBar;
class QTreeView;
class TFrameResourceView;
struct TGuideTree;

/// The content of a results panel that shows a library-search result: a tree of the modules that
/// found something (grouped as Bibles, Commentaries and Books, with their hit counts) and, for the
/// module chosen in it, its hits a page of 100 at a time, each a link to the verse or entry with a
/// snippet around its first match. It owns the store it shows. Modules are looked up in the main
/// window's lists (`Main`) before use, so a module deleted since the search shows as obsolete.
class TFrameSearchResultsTree : public TResultsTreeFrame
{
    Q_OBJECT

public:
    explicit TFrameSearchResultsTree(QWidget* owner = nullptr);
    ~TFrameSearchResultsTree() override;

    // --- TResultsTreeFrame
    bool ShowingGuideTree() const override { return FIsGuideTree; }
    void UpdateFonts() override;
    QString SelectedText() const override;
    bool CanCopy() const override;
    void FocusViewer() override;
    /// The verse guide (BuildVerseGuideTree) without its count.
    void LoadVerseGuide(int First, int Last, const QString& Desc, bool SortByBook) override;
    void LoadSearchResultStore(std::unique_ptr<TSearchResultStore> SearchResults) override;
    void SetDescription(const QString& Desc) override;

    QString Description() const override;

    // --- guides: the tree pane alone; activating an entry opens it in the main book or commentary
    // panel. Both replace whatever the tree showed.
    /// The commentary and book entries on and citing the absolute verses `First`..`Last`, described by
    /// `Desc`; the number of entries found.
    int BuildVerseGuideTree(int First, int Last, const QString& Desc, bool SortByBook);
    /// The book entries whose titles match `Topic` (lower case) loosely (`DoLoose`) or very loosely
    /// (`DoVeryLoose` too); progress goes to `StatusBar` when given. The number of entries found.
    int LoadTopicGuide(const QString& Topic, const QString& Desc, bool SortByBook, bool DoLoose, bool DoVeryLoose,
                       QStatusBar* StatusBar);
    /// The verse range of the verse guide shown; -1 when none.
    int VGLow() const { return FVGLow; }
    int VGHigh() const { return FVGHigh; }
    /// The text of a node as the tree shows it.
    QString NodeText(const QModelIndex& Index) const;
    /// Opens the entry of a guide node, or the module of a search-result node (ActivateNode).
    void ActivateNode(const QModelIndex& Index);
    /// The tree menu's "Sort Entries by Title" / "Sort Entries by Book" for verse guides.
    void SortVerseGuide(bool ByBook);
    QAction* SortEntriesbyTitle1 = nullptr;
    QAction* SortEntriesbyBook1 = nullptr;

    bool AllowSortChange() const { return FAllowSortChange; }
    void SetAllowSortChange(bool Value) { FAllowSortChange = Value; }

    /// Opens a program link clicked among the hits, with the keys of the module whose hits are shown
    /// (the main window's LoadResourceLink). Without it the link opens with no keys.
    std::function<void(const QString& Link, const TQVSearchKeysData& Keys)> OnLoadResourceLink;

    /// Renders the hits of the current module from hit index `StartIndex` (ShowResultsPage).
    void ShowResultsPage(int StartIndex);
    /// A link clicked in the view (ViewerCustomLinkClick); always handled.
    void ViewerCustomLinkClick(const QString& LinkSrc);
    void ShowPreviousPage();
    void ShowNextPage();
    /// The page selector's position and its captions.
    int PageIndex() const;
    QStringList PageCaptions() const;
    /// The HTML handed to the view for the current page.
    const QString& PageHtml() const { return FPageHtml; }

    TResultsTreeModel* Model() const { return FModel; }
    QTreeView* Tree() const { return VirtualStringTree; }
    TFrameResourceView* View() const { return FrameResourceView1; }
    QAction* ActionCopySelected = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateControls();
    void CreateActions();
    void SetTreeviewFont();
    /// Guide mode with an empty tree, the tree pane alone, `Desc` described.
    void EnterGuideMode(const QString& Desc);
    /// Shows `Roots`, the count pane saying `EntryCount` entries.
    void ShowGuideRoots(TGuideTree& Guide);
    void ActivateGuideNode(const TVirtualTreeNodeInfo& Info);
    void LoadCurrentSearchNode();
    /// The live modules of the current store node; false when its module is gone.
    bool CurrentPageSource(struct TResultsPageSource& Source) const;
    void TreeClicked(const QModelIndex& Index);

    QSplitter* FSplitter = nullptr;
    QTreeView* VirtualStringTree = nullptr;
    QWidget* FRightPane = nullptr;
    QComboBox* ComboBoxIndex = nullptr;
    QWidget* RzPanel2 = nullptr;
    TFrameResourceView* FrameResourceView1 = nullptr;
    QLabel* RzStatusPaneCount = nullptr;
    QLabel* RzStatusPaneDesc = nullptr;
    QMenu* PopupMenuTreeView = nullptr;
    QMenu* PopupMenuHTMLView = nullptr;

    TResultsTreeModel* FModel = nullptr;
    TQVSearchKeysData ActiveKeyData;
    std::unique_ptr<TSearchResultStore> FSearchResults;
    TBigSearchNode* CurrentBigSearchNode = nullptr;
    std::vector<int> CurrentResultEntries;
    QString FPageHtml;
    bool FIsGuideTree = false;
    int FVGLow = -1;
    int FVGHigh = -1;
    bool FAllowSortChange = true;
};

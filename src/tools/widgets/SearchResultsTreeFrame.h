#pragma once

#include "mainwindow/widgets/ResultsTreeFrame.h"
#include "modules/search/QVSearchKeys.h"
#include "tools/search/ResultsTreeModel.h"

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
class QTreeView;
class TFrameResourceView;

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
    /// This tree shows no guides yet: nothing happens.
    void LoadVerseGuide(int First, int Last, const QString& Desc, bool SortByBook) override;
    void LoadSearchResultStore(std::unique_ptr<TSearchResultStore> SearchResults) override;
    void SetDescription(const QString& Desc) override;

    QString Description() const override;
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
    void ActivateNode(const QModelIndex& Index);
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
    bool FAllowSortChange = true;
};

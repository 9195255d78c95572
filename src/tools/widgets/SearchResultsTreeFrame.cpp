/*
 * Shows either search results or a guide as a tree, with a paged HTML preview beside it for search
 * results. Tree records hold plain pointers into the result store kept here and to modules owned
 * elsewhere, so the model is emptied before the store is replaced, and modules are looked up among
 * the live ones before use. Choosing a search node collects its matches, fills the page list and
 * renders a page; choosing a guide entry opens it in the dictionary or commentary panel.
 * FIsGuideTree selects between these two paths.
 */
#include "tools/widgets/SearchResultsTreeFrame.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/SearchResultStore.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "modules/widgets/SafeClipboardText.h"
#include "panels/models/ModuleRefs.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "platform/widgets/ElidedLabel.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"
#include "render/links/QVLink.h"
#include "render/widgets/FrameResourceView.h"
#include "tools/guide/TopicGuide.h"
#include "tools/search/SearchResultsPage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shown in place of a page when the node's module can no longer be found.
const QString kObsoleteResults =
    QStringLiteral("<p><b>These search results are obsolete due to user module changes.</b></p>");

/// The record's book or commentary is still one of the main window's modules.
bool GuideModuleLive(const TVirtualTreeNodeInfo& Info)
{
    // Without the module lists nothing can be checked, and the record passes as live.
    if (!MainModules)
        return true;
    // The first pointer that is set decides: commentary, then book, then Bible. A record with none
    // of them refers to no module and counts as live.
    if (Info.CmtyModule)
        return LiveModule(MainModules->Commentaries(), Info.CmtyModule) != nullptr;
    if (Info.BookModule)
        return LiveModule(MainModules->Dictionaries(), Info.BookModule) != nullptr;
    if (Info.BibleModule)
        return LiveModule(MainModules->Bibles(), Info.BibleModule) != nullptr;
    return true;
}

} // namespace

// The order matters: the actions connect to the controls, and the font is set on the finished
// tree.
TFrameSearchResultsTree::TFrameSearchResultsTree(QWidget* owner) : TResultsTreeFrame(owner)
{
    CreateControls();
    CreateActions();
    SetTreeviewFont();
}

// The model is a child object and is freed by the base class, after the members of this class.
// Without the call its records would outlive the store they point into.
TFrameSearchResultsTree::~TFrameSearchResultsTree()
{
    // The records point into the store: they go first.
    FModel->Clear();
}

void TFrameSearchResultsTree::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("RzSplitter1"));
    FSplitter->setHandleWidth(3);
    FSplitter->setChildrenCollapsible(false);
    layout->addWidget(FSplitter, 1);

    VirtualStringTree = new QTreeView(FSplitter);
    VirtualStringTree->setObjectName(QStringLiteral("VirtualStringTree"));
    VirtualStringTree->header()->hide();
    VirtualStringTree->setIndentation(20);
    VirtualStringTree->setRootIsDecorated(true);
    VirtualStringTree->setAnimated(true);
    // Spares the view from measuring each row, which counts in a large tree; it requires that all
    // rows have the same height.
    VirtualStringTree->setUniformRowHeights(true);
    VirtualStringTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click already opens a group, so a double click that toggled it would close it again at
    // once.
    VirtualStringTree->setExpandsOnDoubleClick(false);
    VirtualStringTree->setContextMenuPolicy(Qt::CustomContextMenu);
    FModel = new TResultsTreeModel(this);
    VirtualStringTree->setModel(FModel);
    // Lets eventFilter take the Enter key before the tree does.
    VirtualStringTree->installEventFilter(this);

    FRightPane = new QWidget(FSplitter);
    auto* right = new QVBoxLayout(FRightPane);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(2);
    ComboBoxIndex = new QComboBox(FRightPane);
    ComboBoxIndex->setObjectName(QStringLiteral("ComboBoxIndex"));
    ComboBoxIndex->setMaxVisibleItems(30);
    right->addWidget(ComboBoxIndex);
    RzPanel2 = new QWidget(FRightPane);
    RzPanel2->setObjectName(QStringLiteral("RzPanel2"));
    auto* viewLayout = new QVBoxLayout(RzPanel2);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    FrameResourceView1 = new TFrameResourceView(RzPanel2);
    FrameResourceView1->setObjectName(QStringLiteral("FrameResourceView1"));
    viewLayout->addWidget(FrameResourceView1);
    right->addWidget(RzPanel2, 1);

    FSplitter->setStretchFactor(0, 3);
    FSplitter->setStretchFactor(1, 7);
    // The tree starts with 30 percent of the width, in line with the stretch factors 3 and 7.
    FSplitter->setSizes({300, 700});
    // The tree keeps between 15 and 70 percent of the width.
    connect(FSplitter, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = FSplitter->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        if (sizes.size() != 2 || total <= 0)
            return;
        // With 1000 pixels to share, the tree may have 150 to 700: dragged to 100, it is set back
        // to 150 and the preview gets 850.
        const int tree = std::clamp(sizes[0], total * 15 / 100, total * 70 / 100);
        if (tree != sizes[0])
            FSplitter->setSizes({tree, total - tree});
    });

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("RzStatusBar1"));
    statusBar->setSizeGripEnabled(false);
    RzStatusPaneCount = new QLabel(statusBar);
    RzStatusPaneCount->setObjectName(QStringLiteral("RzStatusPaneCount"));
    // The description holds the search text, which may be of any length.
    RzStatusPaneDesc = new TElidedLabel(statusBar);
    RzStatusPaneDesc->setObjectName(QStringLiteral("RzStatusPaneDesc"));
    // The names of skipped modules appear here and must not be read as markup.
    RzStatusPaneCount->setTextFormat(Qt::PlainText);
    statusBar->addWidget(RzStatusPaneCount);
    statusBar->addWidget(RzStatusPaneDesc, 1);
    layout->addWidget(statusBar);

    // The text is worked out at each request, so an entry whose module has gone can change its
    // text without the tree being rebuilt. The KJV module may be null here.
    FModel->NodeText = [](const TVirtualTreeNodeInfo& info) {
        return GuideNodeText(info, GuideModuleLive(info), MainModules ? MainModules->KJVBible() : nullptr);
    };
}

void TFrameSearchResultsTree::CreateActions()
{
    PopupMenuTreeView = new QMenu(this);
    PopupMenuTreeView->setObjectName(QStringLiteral("PopupMenuTreeView"));
    QAction* expand = PopupMenuTreeView->addAction(QIcon::fromTheme(QStringLiteral("expand-all")),
                                                   QStringLiteral("Expand All"));
    expand->setObjectName(QStringLiteral("ExapndAll1"));
    connect(expand, &QAction::triggered, VirtualStringTree, &QTreeView::expandAll);
    QAction* collapse = PopupMenuTreeView->addAction(QIcon::fromTheme(QStringLiteral("collapse-all")),
                                                     QStringLiteral("Collapse All"));
    collapse->setObjectName(QStringLiteral("CollapseAll1"));
    connect(collapse, &QAction::triggered, VirtualStringTree, &QTreeView::collapseAll);
    // The sort items serve verse guides only.
    QAction* separator = PopupMenuTreeView->addSeparator();
    SortEntriesbyTitle1 = PopupMenuTreeView->addAction(QStringLiteral("Sort Entries by Title"));
    SortEntriesbyTitle1->setObjectName(QStringLiteral("SortEntriesbyTitle1"));
    SortEntriesbyTitle1->setCheckable(true);
    SortEntriesbyBook1 = PopupMenuTreeView->addAction(QStringLiteral("Sort Entries by Book"));
    SortEntriesbyBook1->setObjectName(QStringLiteral("SortEntriesbyBook1"));
    SortEntriesbyBook1->setCheckable(true);
    connect(SortEntriesbyTitle1, &QAction::triggered, this, [this] { SortVerseGuide(false); });
    connect(SortEntriesbyBook1, &QAction::triggered, this, [this] { SortVerseGuide(true); });
    // Set afresh at each opening: the sort order is a shared setting, and clicking a checkable
    // item toggles its mark even when the order stays the same.
    connect(PopupMenuTreeView, &QMenu::aboutToShow, this, [this, separator] {
        const bool sorting = FIsGuideTree && FAllowSortChange;
        // The separator goes with the items, so that the menu does not end in a lone line.
        for (QAction* action : {separator, SortEntriesbyTitle1, SortEntriesbyBook1})
            action->setVisible(sorting);
        SortEntriesbyTitle1->setChecked(!Properties.VGPSortByBook);
        SortEntriesbyBook1->setChecked(Properties.VGPSortByBook);
    });
    connect(VirtualStringTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // For a scroll area such as the tree view, the requested point is in viewport coordinates,
        // not in those of the widget itself.
        PopupMenuTreeView->popup(VirtualStringTree->viewport()->mapToGlobal(pos));
    });

    PopupMenuHTMLView = new QMenu(this);
    PopupMenuHTMLView->setObjectName(QStringLiteral("PopupMenuHTMLView"));
    ActionCopySelected = PopupMenuHTMLView->addAction(QIcon::fromTheme(QStringLiteral("edit-copy")),
                                                      QStringLiteral("Copy Selected Text"));
    ActionCopySelected->setObjectName(QStringLiteral("ActionCopySelected"));
    ActionCopySelected->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // Limits Ctrl+C to the time the focus is within this frame, so that it does not clash with
    // other panels. Adding the action to the frame makes the key work while the menu is closed.
    ActionCopySelected->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(ActionCopySelected);
    connect(ActionCopySelected, &QAction::triggered, this, [this] {
        // The setting chooses between the bare text of the selection and the viewer's own copying.
        if (Properties.ForcePlainTextCopy1)
            SafeSetClipboardText(FrameResourceView1->GetSelectedText(false));
        else
            FrameResourceView1->CopyToClipboard();
    });
    connect(PopupMenuHTMLView, &QMenu::aboutToShow, this,
            [this] { ActionCopySelected->setEnabled(CanCopy()); });
    FrameResourceView1->SetOnResourceRightClick(
        [this](const QString&, const QString&, const QString&, const QString&, int, int) {
            // The details of the clicked resource are not needed, as the menu works on the
            // selection; it opens at the mouse pointer.
            PopupMenuHTMLView->popup(QCursor::pos());
        });
    FrameResourceView1->SetOnCustomLinkClick([this](QObject*, const QString& link, bool& done) {
        // Set for every link, including one that the handler then ignores.
        done = true;
        ViewerCustomLinkClick(link);
    });
    FrameResourceView1->SetOnBrowseBack([this](QObject*) { ShowPreviousPage(); });
    FrameResourceView1->SetOnBrowseForward([this](QObject*) { ShowNextPage(); });

    // This signal comes only from a choice by the user. Code here that sets the index must
    // therefore call ShowResultsPage itself, and no page is loaded twice.
    connect(ComboBoxIndex, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (index >= 0)
            ShowResultsPage(index * kResultsPageSize);
    });
    connect(VirtualStringTree, &QTreeView::clicked, this, &TFrameSearchResultsTree::TreeClicked);
    connect(VirtualStringTree, &QTreeView::doubleClicked, this, &TFrameSearchResultsTree::ActivateNode);
}

void TFrameSearchResultsTree::SetTreeviewFont()
{
    const TPropertiesBibleView& colours = Properties.VerseListViewProperties;
    // A system colour ("Default") is the application's: the tree's own palette holds the colours set
    // here before.
    const QPalette system = QApplication::palette(VirtualStringTree);
    QPalette palette = VirtualStringTree->palette();
    palette.setColor(QPalette::Base, ColorToQColor(colours.BackgroundColor, system));
    palette.setColor(QPalette::Text, ColorToQColor(colours.TextColor, system));
    VirtualStringTree->setPalette(palette);
    const TPropertiesTreeviews& tree = Properties.TreeviewProperties;
    QFont font = VirtualStringTree->font();
    // A font family that is not installed is passed over and the tree keeps its present font, size
    // included.
    if (!tree.FontName.isEmpty() && QFontDatabase::families().contains(tree.FontName) &&
        (font.family() != tree.FontName || font.pointSize() != tree.FontSize)) {
        font.setFamily(tree.FontName);
        // Qt accepts only point sizes above zero; otherwise the old size stays.
        if (tree.FontSize > 0)
            font.setPointSize(tree.FontSize);
        VirtualStringTree->setFont(font);
    }
}

void TFrameSearchResultsTree::UpdateFonts()
{
    SetTreeviewFont();
    // A guide has no page to render again. The index is -1 when the page list is empty, as for a
    // module that has gone, and is then taken as page 0.
    if (!FIsGuideTree && CurrentBigSearchNode)
        ShowResultsPage(std::max(ComboBoxIndex->currentIndex(), 0) * kResultsPageSize);
}

QString TFrameSearchResultsTree::SelectedText() const
{
    return FrameResourceView1->GetSelectedText(false);
}

bool TFrameSearchResultsTree::CanCopy() const
{
    return FrameResourceView1->SelectionExists();
}

void TFrameSearchResultsTree::FocusViewer()
{
    // In guide mode the preview is hidden, so the focus goes to the tree. If the whole frame is
    // hidden, neither part gets it.
    if (FRightPane->isVisible())
        FrameResourceView1->FocusViewer();
    else if (VirtualStringTree->isVisible())
        VirtualStringTree->setFocus();
}

void TFrameSearchResultsTree::LoadVerseGuide(int First, int Last, const QString& Desc, bool SortByBook)
{
    BuildVerseGuideTree(First, Last, Desc, SortByBook);
}

void TFrameSearchResultsTree::EnterGuideMode(const QString& Desc)
{
    FIsGuideTree = true;
    // The node lies in the store that is freed below, so the pointer and the tree records must be
    // dropped before that.
    CurrentBigSearchNode = nullptr;
    CurrentResultEntries.clear();
    FModel->Clear();
    FSearchResults.reset();
    FrameResourceView1->ClearViewer();
    FPageHtml.clear();
    ComboBoxIndex->clear();
    RzStatusPaneCount->clear();
    RzStatusPaneDesc->setText(Desc);
    VirtualStringTree->setVisible(true);
    FRightPane->setVisible(false);
    // The tree takes the whole width while the right pane is away.
    FSplitter->setSizes({std::max(FSplitter->width(), 1), 0});
}

void TFrameSearchResultsTree::ShowGuideRoots(TGuideTree& Guide)
{
    // Taken before the roots are moved: each record is held by its own pointer, so its address
    // stays valid after the list has gone into the model. An index out of range means that no
    // record is preselected.
    const TVirtualTreeNodeInfo* preselect =
        Guide.Preselect >= 0 && Guide.Preselect < int(Guide.Roots.size()) ? Guide.Roots[Guide.Preselect].get() : nullptr;
    FModel->SetRoots(std::move(Guide.Roots));
    RzStatusPaneCount->setText(QString::number(Guide.EntryCount) + QStringLiteral(" entries."));
    if (preselect) {
        const QModelIndex index = FModel->IndexOf(preselect);
        // Opens a preselected group, so that its entries show as well.
        if (FModel->rowCount(index) > 0)
            VirtualStringTree->expand(index);
        VirtualStringTree->setCurrentIndex(index);
        VirtualStringTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
    } else if (FModel->rowCount() > 0) {
        // This only makes the row current. No click is raised, so no entry is opened in another
        // panel.
        VirtualStringTree->setCurrentIndex(FModel->index(0, 0));
    }
}

int TFrameSearchResultsTree::BuildVerseGuideTree(int First, int Last, const QString& Desc, bool SortByBook)
{
    EnterGuideMode(Desc);
    // Kept for two later uses: sorting rebuilds the guide from this range, and opened entries are
    // given it as the verses to highlight.
    FVGLow = First;
    FVGHigh = Last;
    if (!MainModules)
        return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Takes the wait cursor away on every way out, exceptions included; an override left behind
    // would stay for the whole program.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const TQVBibleModule* kjv = MainModules->KJVBible();
    // Without the KJV module the reference is just the number of the first verse.
    const QString reference =
        kjv ? kjv->ReadableVerseRefs(TVerseRangeList{{First, Last}}, false, false) : QString::number(First);
    TGuideTree guide = BuildVerseGuide(First, Last, reference, MainModules->Commentaries(),
                                       MainModules->Dictionaries(), SortByBook);
    const int count = guide.EntryCount;
    // Drops any preselection by the builder, so that a verse guide starts at its first row.
    guide.Preselect = -1;
    ShowGuideRoots(guide);
    return count;
}

int TFrameSearchResultsTree::LoadTopicGuide(const QString& Topic, const QString& Desc, bool SortByBook, bool DoLoose,
                                            bool DoVeryLoose, QStatusBar* StatusBar)
{
    EnterGuideMode(Desc);
    if (!MainModules)
        return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    TGuideTree guide = BuildTopicGuide(Topic, MainModules->Dictionaries(), SortByBook, DoLoose, DoVeryLoose,
                                       [StatusBar](const QString& Text) {
                                           // The status bar is optional; without one, progress
                                           // goes unreported.
                                           if (StatusBar)
                                               StatusBar->showMessage(Text);
                                       });
    const int count = guide.EntryCount;
    // Unlike in a verse guide, the entry preselected by the builder is kept.
    ShowGuideRoots(guide);
    return count;
}

QString TFrameSearchResultsTree::NodeText(const QModelIndex& Index) const
{
    return FModel->data(Index).toString();
}

void TFrameSearchResultsTree::SortVerseGuide(bool ByBook)
{
    // Choosing the order already in force does nothing, which saves a costly rebuild.
    if (!FIsGuideTree || Properties.VGPSortByBook == ByBook)
        return;
    Properties.VGPSortByBook = ByBook;
    // The description is read from the status pane as a string of its own, so it survives the
    // clearing at the start of the rebuild.
    BuildVerseGuideTree(FVGLow, FVGHigh, Description(), ByBook);
}

void TFrameSearchResultsTree::ActivateGuideNode(const TVirtualTreeNodeInfo& Info)
{
    if (!MainModules)
        return;
    if (Info.BookModule) {
        // The record's pointer may be stale, so from here on the book is used only through the
        // result of this lookup.
        TQVDictionaryModule* book = LiveModule(MainModules->Dictionaries(), Info.BookModule);
        if (!book) {
            QApplication::beep();
            return;
        }
        int entry = Info.EntryNum;
        // The title outranks the stored number, as numbers shift when entries are added or
        // removed. If the entry was number 12 and one before it was deleted, its title is found at
        // 11 and that one is opened. Among equal titles the first wins.
        if (!Info.EntryTitle.isEmpty()) {
            // The entry's title as it was: a renamed entry is gone.
            const TStringList& titles = book->EntryTitles();
            entry = -1;
            for (int i = 0; i < titles.Count() && entry < 0; ++i)
                if (titles[i] == Info.EntryTitle)
                    entry = i;
            if (entry < 0) {
                QApplication::beep();
                return;
            }
        }
        auto* panel = qobject_cast<TFrameDictView*>(MainNavigation->FrameDict());
        // A record without a title brings its stored number unchecked, and the book may have
        // become shorter since.
        if (!panel || entry < 0 || entry >= int(book->EntryCount()))
            return;
        if (Info.NoHighlight)
            panel->SetDictAndEntry(book, entry, 0, 0);
        else
            panel->SetDictAndEntry(book, entry, FVGLow, FVGHigh);
        return;
    }
    if (Info.CmtyModule) {
        const std::vector<TQVCommentaryModule*>& commentaries = MainModules->Commentaries();
        // Compares addresses only, so a stale pointer is never followed. The panel wants the
        // position in the list rather than the module: the third commentary is number 2.
        const auto found = std::find(commentaries.begin(), commentaries.end(), Info.CmtyModule);
        if (found == commentaries.end()) {
            QApplication::beep();
            return;
        }
        auto* panel = qobject_cast<TFrameCommentView*>(MainNavigation->FrameComment());
        if (!panel)
            return;
        const int number = int(found - commentaries.begin());
        if (Info.NoHighlight)
            panel->LoadModuleAndEntryByVerse(number, Info.EntryNum, false, -1, -1);
        else
            panel->LoadModuleAndEntryByVerse(number, Info.EntryNum, false, FVGLow, FVGHigh);
    }
}

void TFrameSearchResultsTree::SetDescription(const QString& Desc)
{
    RzStatusPaneDesc->setText(Desc);
}

QString TFrameSearchResultsTree::Description() const
{
    // The label is where the description is kept; SortVerseGuide reads it back from here for the
    // rebuilt tree.
    return RzStatusPaneDesc->text();
}

void TFrameSearchResultsTree::LoadSearchResultStore(std::unique_ptr<TSearchResultStore> SearchResults)
{
    // Without a store the present content stays as it is.
    if (!SearchResults)
        return;
    FIsGuideTree = false;
    // No verse range belongs to search results.
    FVGLow = -1;
    FVGHigh = -1;
    // A tree with a single item would offer no choice, so it is hidden and the preview gets the
    // room. The count must be read here, as the parameter is empty after the move below.
    VirtualStringTree->setVisible(SearchResults->Count() > 1);
    FRightPane->setVisible(true);
    CurrentBigSearchNode = nullptr;
    CurrentResultEntries.clear();

    FModel->Clear();
    // Frees the former store, which is why the node pointer, the match list and the tree records
    // were cleared first.
    FSearchResults = std::move(SearchResults);
    FrameResourceView1->ClearViewer();
    FPageHtml.clear();
    ComboBoxIndex->clear();

    QString count = QString::number(FSearchResults->ResultCount) + QStringLiteral(" matching entries.");
    // Two skipped modules A and B, for instance, give "12 matching entries. Not searched: A; B".
    if (!FSearchResults->SkippedModules.isEmpty())
        count += QStringLiteral(" Not searched: ") + FSearchResults->SkippedModules.join(QStringLiteral("; "));
    RzStatusPaneCount->setText(count);
    RzStatusPaneDesc->setText(FSearchResults->SearchString());

    TNodeInfoList roots = BuildSearchResultGroups(*FSearchResults);
    // The first child of the first group. Its address is taken before the roots are moved and
    // stays valid, as the model takes over the same records. Without any result it is null and the
    // preview stays empty.
    const TVirtualTreeNodeInfo* first =
        roots.empty() || roots.front()->ChildNodeList.empty() ? nullptr : roots.front()->ChildNodeList.front().get();
    FModel->SetRoots(std::move(roots));
    VirtualStringTree->expandAll();
    if (first) {
        const QModelIndex index = FModel->IndexOf(first);
        VirtualStringTree->setCurrentIndex(index);
        // Making a row current does not activate it, so the node is set by hand before its matches
        // are loaded.
        CurrentBigSearchNode = first->BigSearchNode;
    }
    LoadCurrentSearchNode();
    // Asks whether the tree would show once this frame does. A plain isVisible would be false
    // while the frame itself is not on screen yet.
    if (VirtualStringTree->isVisibleTo(this))
        VirtualStringTree->setFocus();
    else
        FrameResourceView1->FocusViewer();
}

bool TFrameSearchResultsTree::CurrentPageSource(TResultsPageSource& Source) const
{
    if (!CurrentBigSearchNode || !MainModules)
        return false;
    const TBigSearchNode& node = *CurrentBigSearchNode;
    Source.KJV = MainModules->KJVBible();
    // Points into the store, so a source may be used only while the current node lives; the
    // callers here keep it in a local variable.
    Source.Keys = &node.SearchKeysData;
    // A node with a Bible is settled by that alone. Otherwise its resource is sought among the
    // commentaries first, then among the dictionaries. False means that the module is no longer
    // there, and the caller must not use the source.
    if (node.Bible) {
        Source.Bible = LiveModule(MainModules->Bibles(), node.Bible);
        return Source.Bible != nullptr;
    }
    if (TQVCommentaryModule* commentary = LiveModule(MainModules->Commentaries(), node.Resource)) {
        Source.Resource = commentary;
        Source.Commentary = true;
        return true;
    }
    Source.Resource = LiveModule(MainModules->Dictionaries(), node.Resource);
    return Source.Resource != nullptr;
}

void TFrameSearchResultsTree::LoadCurrentSearchNode()
{
    // Emptied before the check, so that no pages of an earlier node remain when there is no
    // current one.
    CurrentResultEntries.clear();
    ComboBoxIndex->clear();
    if (!CurrentBigSearchNode)
        return;
    CurrentResultEntries = NodeMatchIndexes(*CurrentBigSearchNode);
    TResultsPageSource source;
    if (CurrentPageSource(source))
        ComboBoxIndex->addItems(ResultPageCaptions(source, CurrentResultEntries));
    if (ComboBoxIndex->count() > 0)
        ComboBoxIndex->setCurrentIndex(0);
    // Also called when the module is gone and the page list is empty, as it then shows the notice
    // about obsolete results.
    ShowResultsPage(0);
}

void TFrameSearchResultsTree::ShowResultsPage(int StartIndex)
{
    if (!CurrentBigSearchNode)
        return;
    // The hourglass until the page is handed over, also when building it raises.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // Taken from the settings for each page, which is how UpdateFonts brings in changed
    // preferences by showing the page again.
    FrameResourceView1->SetViewProperties(Properties.VerseListViewProperties);
    // Kept beside the page so that a link followed from it can hand on the keys of its search.
    ActiveKeyData = CurrentBigSearchNode->SearchKeysData;
    TResultsPageSource source;
    FPageHtml = CurrentPageSource(source)
                    ? ResultsPageHtml(source, CurrentResultEntries, StartIndex, ColorToHtmlHex(Properties.KeyHilightColor))
                    : kObsoleteResults;
    FrameResourceView1->LoadGenericText(FPageHtml);
}

void TFrameSearchResultsTree::ViewerCustomLinkClick(const QString& LinkSrc)
{
    if (IsProgramLink(LinkSrc)) {
        // A handler set from outside comes before the main navigation and also receives the search
        // keys.
        if (OnLoadResourceLink)
            OnLoadResourceLink(LinkSrc, ActiveKeyData);
        else if (MainNavigation)
            MainNavigation->LoadResourceLink(LinkSrc, false, true, nullptr);
        return;
    }
    if (const std::optional<int> start = LoadViewTarget(LinkSrc, int(CurrentResultEntries.size()))) {
        // Rounds down to the start of a page. With a page size of 50, for example, a target of 120
        // gives page 2, which begins at match 100.
        const int page = *start / kResultsPageSize;
        ComboBoxIndex->setCurrentIndex(page);
        ShowResultsPage(page * kResultsPageSize);
    }
}

void TFrameSearchResultsTree::ShowPreviousPage()
{
    const int page = ComboBoxIndex->currentIndex();
    // Covers the first page as well as an empty list, whose index is -1.
    if (page <= 0)
        return;
    ComboBoxIndex->setCurrentIndex(page - 1);
    ShowResultsPage((page - 1) * kResultsPageSize);
    FrameResourceView1->FocusViewer();
}

void TFrameSearchResultsTree::ShowNextPage()
{
    const int page = ComboBoxIndex->currentIndex();
    // With three pages, index 2 is the last and ends here, since 2 + 1 reaches the count.
    if (page < 0 || page + 1 >= ComboBoxIndex->count())
        return;
    ComboBoxIndex->setCurrentIndex(page + 1);
    ShowResultsPage((page + 1) * kResultsPageSize);
    FrameResourceView1->FocusViewer();
}

int TFrameSearchResultsTree::PageIndex() const
{
    return ComboBoxIndex->currentIndex();
}

QStringList TFrameSearchResultsTree::PageCaptions() const
{
    QStringList captions;
    for (int i = 0; i < ComboBoxIndex->count(); ++i)
        captions << ComboBoxIndex->itemText(i);
    return captions;
}

void TFrameSearchResultsTree::ActivateNode(const QModelIndex& Index)
{
    // An index that stands for no record gives null.
    const TVirtualTreeNodeInfo* info = FModel->Info(Index);
    if (!info)
        return;
    if (FIsGuideTree) {
        ActivateGuideNode(*info);
        return;
    }
    // A record without a search node leaves the preview as it was.
    if (!info->BigSearchNode)
        return;
    CurrentBigSearchNode = info->BigSearchNode;
    // Starts at the first page, even if the node was already the current one.
    LoadCurrentSearchNode();
}

void TFrameSearchResultsTree::TreeClicked(const QModelIndex& Index)
{
    ActivateNode(Index);
    // A group opens on a click on its row; its expand button has toggled it already.
    if (FModel->rowCount(Index) > 0 && !VirtualStringTree->isExpanded(Index))
        VirtualStringTree->expand(Index);
}

bool TFrameSearchResultsTree::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == VirtualStringTree && Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QModelIndex current = VirtualStringTree->currentIndex();
            // Unlike a click, Enter also closes an open group. On a row without children it does
            // the same as a double click.
            if (FModel->rowCount(current) > 0)
                VirtualStringTree->setExpanded(current, !VirtualStringTree->isExpanded(current));
            else
                ActivateNode(current);
            // The key ends here; otherwise the tree view would react to it as well.
            return true;
        }
    }
    return TResultsTreeFrame::eventFilter(Watched, Event);
}

/*
 * Shows local help pages in a web view and keeps a contents tree, a toolbar and a find box in step
 * with it. ShowPage is the way in for callers, the tree and the Contents and Index actions; links,
 * back and forward move the view directly, and its urlChanged signal brings the tree along.
 * InsideFolder is the one rule for what may load: the page asks it about navigation and the
 * request filter about each request. FFolder must be set before the controls are used, since that
 * rule, the page names and the tree all build on it.
 */
#include "mainwindow/widgets/commands/HelpWindow.h"

#include "mainwindow/state/HelpTopics.h"
#include "platform/FileKind.h"
#include "platform/widgets/ShowInFront.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QWebEngineFindTextResult>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace {

const QString kWindowCaption = QStringLiteral("Orrindel Help");
// Each tree line keeps its page name under this role; clicks read it to open the page and
// SelectContentsItem reads it to find the line.
constexpr int kPageRole = Qt::UserRole;

/// Keeps the help pages offline: files of the help folder only (pages, pictures, the style sheet).
class THelpRequestFilter : public QWebEngineUrlRequestInterceptor
{
public:
    THelpRequestFilter(std::function<bool(const QUrl&)> Allowed, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), FAllowed(std::move(Allowed))
    {
    }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        // Requests go through unless blocked, and this sees the pictures and style sheets of a
        // page too, which acceptNavigationRequest is not asked about.
        if (!FAllowed(info.requestUrl()))
            info.block(true);
    }

private:
    std::function<bool(const QUrl&)> FAllowed;
};

/// The help pages' page: moves between pages of the help folder, hands links to web and mail addresses
/// to the desktop's programs, and refuses everything else (other files, new windows).
class THelpPage : public QWebEnginePage
{
public:
    THelpPage(std::function<bool(const QUrl&)> Inside, std::function<void(const QUrl&)> OpenOutside,
              QObject* parent)
        : QWebEnginePage(QWebEngineProfile::defaultProfile(), parent), FInside(std::move(Inside)),
          FOpenOutside(std::move(OpenOutside))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        // Help pages load in the main frame only; a frame embedded in a page is refused even when
        // its file lies in the help folder.
        if (FInside(url))
            return isMainFrame;
        const QString scheme = url.scheme().toLower();
        const bool outside = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("mailto");
        // Only a link the user clicked starts an outside program; a redirect to a web address is
        // dropped. For a clicked mailto link the opener is called and the result is still false,
        // so the view stays on its page.
        if (outside && type == NavigationTypeLinkClicked && FOpenOutside)
            FOpenOutside(url);
        return false;
    }
    // With no page to load into, a link that asks for a new window does nothing.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    std::function<bool(const QUrl&)> FInside;
    std::function<void(const QUrl&)> FOpenOutside;
};

} // namespace

THelpWindow::THelpWindow(const QString& Folder, std::function<void(const QUrl&)> OpenOutside, QWidget* parent)
    : QWidget(parent, Qt::Window), FOpenOutside(std::move(OpenOutside))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(kWindowCaption);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("help-contents")));
    // canonicalFilePath gives an empty string for a folder that does not exist; FFolder then stays
    // empty, the tree stays empty and InsideFolder refuses every address. The trailing slash makes
    // the later prefix test stop at a folder boundary: "/help/" does not match "/helpers/a.html",
    // while "/help" would.
    const QString canonical = QFileInfo(Folder).canonicalFilePath();
    FFolder = canonical.isEmpty() ? QString() : canonical + u'/';
    // The order matters: CreateActions takes its back and forward actions from View and lays out
    // FSplitter, and FillContents writes into TreeContents, all of which CreateControls makes.
    CreateControls();
    CreateActions();
    FillContents();
    resize(980, 700);
}

THelpWindow::~THelpWindow() = default;

void THelpWindow::CreateControls()
{
    TreeContents = new QTreeWidget(this);
    TreeContents->setObjectName(QStringLiteral("TreeContents"));
    TreeContents->setHeaderHidden(true);
    TreeContents->setColumnCount(1);
    TreeContents->setRootIsDecorated(true);
    TreeContents->setMinimumWidth(200);

    View = new QWebEngineView(this);
    View->setObjectName(QStringLiteral("HelpView"));
    const auto inside = [this](const QUrl& Url) { return InsideFolder(Url); };
    auto* page = new THelpPage(inside, FOpenOutside, View);
    // The filter is set on this page and not on its profile, because the default profile is shared
    // and other views using it must not be limited to the help folder.
    page->setUrlRequestInterceptor(new THelpRequestFilter(inside, page));
    QWebEngineSettings* settings = page->settings();
    // The pages are ours and need no script; nothing of theirs reaches beyond the help folder.
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // A local page needs this to load its pictures and style sheet from files; the request filter
    // narrows it to the help folder.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    // A mail link reaches acceptNavigationRequest (which hands it to the desktop through our opener and
    // refuses it) however it was started; the engine itself never opens anything outside.
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    // The page has to be in place before CreateActions asks the view for its page actions, which
    // belong to the page set at that time.
    View->setPage(page);
    View->setAcceptDrops(false);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("HelpSplitter"));
    splitter->addWidget(TreeContents);
    splitter->addWidget(View);
    splitter->setStretchFactor(1, 1);
    // 260 and 720 add up to 980, the width the constructor gives the window; the stretch factor
    // above gives extra width to the view and not to the tree.
    splitter->setSizes({260, 720});
    FSplitter = splitter;

    connect(View, &QWebEngineView::titleChanged, this, [this](const QString& Title) {
        setWindowTitle(Title.isEmpty() ? kWindowCaption : Title + QStringLiteral(" - ") + kWindowCaption);
    });
    // Links, back and forward change the address without passing through ShowPage, so the tree
    // follows the view from here.
    connect(View, &QWebEngineView::urlChanged, this, [this](const QUrl& Url) { SelectContentsItem(Url); });
    // A click, a double click or Enter on a line shows its page; moving through the lines does not (the
    // tree takes a current line of its own when it gets the focus).
    const auto open = [this](QTreeWidgetItem* Item) {
        if (Item)
            ShowPage(Item->data(0, kPageRole).toString());
    };
    connect(TreeContents, &QTreeWidget::itemClicked, this, open);
    connect(TreeContents, &QTreeWidget::itemActivated, this, open);
}

void THelpWindow::CreateActions()
{
    auto* bar = new QToolBar(QStringLiteral("Help"), this);
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    // Back and Forward are the web page's own actions: the engine carries them out and enables
    // them by its history, so only text, icon and shortcut are set here.
    ActionBack = View->pageAction(QWebEnginePage::Back);
    ActionBack->setText(QStringLiteral("Back"));
    ActionBack->setIcon(QIcon::fromTheme(QStringLiteral("go-previous")));
    ActionBack->setShortcut(QKeySequence::Back);
    ActionForward = View->pageAction(QWebEnginePage::Forward);
    ActionForward->setText(QStringLiteral("Forward"));
    ActionForward->setIcon(QIcon::fromTheme(QStringLiteral("go-next")));
    ActionForward->setShortcut(QKeySequence::Forward);
    bar->addAction(ActionBack);
    bar->addAction(ActionForward);
    bar->addSeparator();

    ActionContents = bar->addAction(QIcon::fromTheme(QStringLiteral("go-home")), QStringLiteral("Contents"));
    ActionContents->setObjectName(QStringLiteral("ActionContents"));
    ActionContents->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    connect(ActionContents, &QAction::triggered, this,
            [this] { ShowPage(QString::fromLatin1(kHelpContentsPage)); });
    ActionIndex = bar->addAction(QIcon::fromTheme(QStringLiteral("view-list-text")), QStringLiteral("Index"));
    ActionIndex->setObjectName(QStringLiteral("ActionIndex"));
    connect(ActionIndex, &QAction::triggered, this,
            [this] { ShowPage(QString::fromLatin1(kHelpIndexPage)); });
    bar->addSeparator();

    auto* findLabel = new QLabel(QStringLiteral("&Find in page: "), bar);
    EditFind = new QLineEdit(bar);
    EditFind->setObjectName(QStringLiteral("EditFind"));
    EditFind->setClearButtonEnabled(true);
    EditFind->setMaximumWidth(240);
    findLabel->setBuddy(EditFind);
    bar->addWidget(findLabel);
    bar->addWidget(EditFind);
    ActionFindPrevious =
        bar->addAction(QIcon::fromTheme(QStringLiteral("go-up")), QStringLiteral("Previous"));
    ActionFindPrevious->setObjectName(QStringLiteral("ActionFindPrevious"));
    ActionFindPrevious->setShortcut(QKeySequence::FindPrevious);
    ActionFindNext = bar->addAction(QIcon::fromTheme(QStringLiteral("go-down")), QStringLiteral("Next"));
    ActionFindNext->setObjectName(QStringLiteral("ActionFindNext"));
    ActionFindNext->setShortcut(QKeySequence::FindNext);
    LabelFindResult = new QLabel(bar);
    LabelFindResult->setObjectName(QStringLiteral("LabelFindResult"));
    LabelFindResult->setMinimumWidth(90);
    LabelFindResult->setContentsMargins(8, 0, 0, 0);
    bar->addWidget(LabelFindResult);
    // A new page: the find box's count belonged to the page before.
    connect(View, &QWebEngineView::loadFinished, LabelFindResult, &QLabel::clear);

    // This action has no button, and a shortcut works only for an action attached to a widget,
    // hence addAction on the window. Selecting the old text lets typing replace it.
    auto* focusFind = new QAction(this);
    focusFind->setShortcut(QKeySequence::Find);
    addAction(focusFind);
    connect(focusFind, &QAction::triggered, this, [this] {
        EditFind->setFocus(Qt::ShortcutFocusReason);
        EditFind->selectAll();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(FSplitter, 1);

    // Typing searches at once, and emptying the box clears the marks. Enter and Next repeat the
    // search with the same text, which moves on to the next match.
    connect(EditFind, &QLineEdit::textChanged, this, [this] { Find(false); });
    connect(EditFind, &QLineEdit::returnPressed, this, [this] { Find(false); });
    connect(ActionFindNext, &QAction::triggered, this, [this] { Find(false); });
    connect(ActionFindPrevious, &QAction::triggered, this, [this] { Find(true); });
}

void THelpWindow::FillContents()
{
    TreeContents->clear();
    if (FFolder.isEmpty())
        return;
    // The pages are files beside the program: a page of a few hundred topics is far below this.
    constexpr qint64 kMaxContentsPageSize = 4 * 1024 * 1024;
    const QString fileName = FFolder + QString::fromLatin1(kHelpContentsPage);
    const TRegularFileRead read = ReadRegularFile(fileName, kMaxContentsPageSize);
    // A contents page that cannot be read costs only the tree: it stays empty after the warning,
    // and the window still opens.
    if (!read) {
        WarnFileNotRead(QStringLiteral("help contents page"), fileName, read.Why);
        return;
    }
    const std::vector<THelpContentsItem> items = ParseHelpContents(QString::fromUtf8(read.Bytes));
    QList<QTreeWidgetItem*> parents; // the last item of each level
    for (const THelpContentsItem& entry : items) {
        // A line's level is cut to the number of open ancestors, so a jump cannot leave it without
        // a parent. With levels 0, 1, 3 the third line finds two ancestors, becomes level min(3,
        // 2) = 2 and goes under the second; a following level 0 empties the list and starts a new
        // top line.
        const int level = std::min<int>(entry.Level, int(parents.size()));
        // Drops the ancestors at this level and deeper, leaving the parent last. The list only
        // points at the items; the tree owns them.
        parents.resize(level);
        auto* item =
            parents.isEmpty() ? new QTreeWidgetItem(TreeContents) : new QTreeWidgetItem(parents.back());
        item->setText(0, entry.Title);
        item->setData(0, kPageRole, entry.Page);
        item->setToolTip(0, entry.Title);
        parents.append(item);
    }
    // Opens the top lines, so their direct children show and deeper ones stay folded.
    TreeContents->expandToDepth(0);
}

void THelpWindow::ShowPage(const QString& Page)
{
    const QString file = HelpPageFile(Page);
    QUrl url = QUrl::fromLocalFile(FFolder + file);
    // The anchor is set as the fragment because fromLocalFile would take a '#' as part of the file
    // name. For "file.html#anchor" the part after the '#', "anchor", becomes the fragment.
    const qsizetype hash = Page.indexOf(u'#');
    if (hash >= 0)
        url.setFragment(Page.mid(hash + 1));
    View->load(url);
    // Done here as well as on urlChanged, which need not come when the page asked for is already
    // shown, although the arrow keys may have moved the current line since.
    SelectContentsItem(url);
    ShowInFront(this);
}

QUrl THelpWindow::CurrentUrl() const
{
    return View->url();
}

QString THelpWindow::PageOf(const QUrl& Url) const
{
    if (!InsideFolder(Url))
        return QString();
    // InsideFolder has confirmed the prefix, so cutting its length leaves the name: "/help/a.html"
    // with the folder "/help/" gives "a.html". The result has the form stored in the tree, which
    // lets SelectContentsItem compare the two as strings.
    QString page = QFileInfo(Url.toLocalFile()).canonicalFilePath().mid(FFolder.size());
    if (Url.hasFragment())
        page += u'#' + Url.fragment();
    return page;
}

bool THelpWindow::InsideFolder(const QUrl& Url) const
{
    // The test for an empty folder is essential: every path starts with an empty string, so
    // without it all local files would count as inside.
    if (FFolder.isEmpty() || !Url.isLocalFile())
        return false;
    // Resolving links and ".." first means that a path leading out of the folder is judged by
    // where it ends. A file that does not exist gives an empty path and so counts as outside.
    const QString path = QFileInfo(Url.toLocalFile()).canonicalFilePath();
    return path.startsWith(FFolder);
}

void THelpWindow::SelectContentsItem(const QUrl& Url)
{
    const QString page = PageOf(Url);
    const QString file = HelpPageFile(page);
    // The page itself wins over a line of its file; of several lines of the page (a group's heading
    // and its first line often share one) the innermost, which comes last.
    QTreeWidgetItem* exact = nullptr;
    // The first line of the file is kept as a fallback, while exact is overwritten by each later
    // match. With lines "a.html", "a.html#x" and "a.html#x", the page "a.html#x" selects the
    // third; "a.html#y" matches none exactly and selects the first.
    QTreeWidgetItem* ofFile = nullptr;
    for (QTreeWidgetItemIterator it(TreeContents); *it; ++it) {
        const QString itemPage = (*it)->data(0, kPageRole).toString();
        if (itemPage == page)
            exact = *it;
        else if (!ofFile && itemPage == file)
            ofFile = *it;
    }
    QTreeWidgetItem* best = exact ? exact : ofFile;
    if (best == TreeContents->currentItem())
        return;
    // A null item clears the current line for a page the tree does not list. This raises neither
    // itemClicked nor itemActivated, so choosing a line here does not load the page again.
    TreeContents->setCurrentItem(best);
    if (best)
        TreeContents->scrollToItem(best);
}

void THelpWindow::Find(bool Backward)
{
    const QString text = EditFind->text();
    if (text.isEmpty()) {
        View->page()->findText(QString()); // clears the marks
        LabelFindResult->clear();
        return;
    }
    // The search runs asynchronously and answers through the callback, possibly after the window
    // is gone; the guarded pointer turns null with the label, and the answer is then dropped.
    View->page()->findText(
        text, Backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags(),
        [label = QPointer<QLabel>(LabelFindResult)](const QWebEngineFindTextResult& Result) {
            if (!label)
                return;
            // With the third of seven matches active this reads "3 of 7".
            label->setText(
                Result.numberOfMatches() == 0
                    ? QStringLiteral("Not found")
                    : QStringLiteral("%1 of %2").arg(Result.activeMatch()).arg(Result.numberOfMatches()));
        });
}

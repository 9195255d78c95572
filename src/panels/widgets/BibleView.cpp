#include "panels/widgets/BibleView.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/settings/CustomScale.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "panels/models/BibleNavigation.h"
#include "panels/models/ModuleTabs.h"
#include "panels/widgets/HintText.h"
#include "panels/widgets/ModuleTabStrip.h"
#include "platform/Exception.h"
#include "platform/IdleDispatcher.h"
#include "platform/widgets/BrowserView.h"
#include "platform/widgets/ThemeIcons.h"
#include "render/html/EditorServices.h"
#include "render/html/MainServices.h"
#include "render/html/StudyTools.h"
#include "render/widgets/FrameResourceView.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>

namespace {

/// Design pixels: the toolbar button height above which the 24-pixel images replace the 16-pixel
/// ones.
constexpr int kDesignButtonHeight = 22;
constexpr int kLargeImagesAbove = 27;

/// Menu captions built from module titles: "&" would become a mnemonic.
QString MenuText(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

/// The page of the tab control: a frame line on the left, right and bottom, so that the current tab
/// opens into it.
class TTabPage : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        const QRect r = rect().adjusted(0, -1, -1, -1);
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
};

/// Identity of a module for comparisons: the panel may hold the address of a module the main window
/// has deleted, which is compared but never used.
std::uintptr_t Id(const void* module)
{
    return reinterpret_cast<std::uintptr_t>(module);
}

template <class T> bool SameModules(const std::vector<T*>& a, const std::vector<T*>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Id(a[i]) != Id(b[i]))
            return false;
    return true;
}

template <class T> T* FindById(const std::vector<T*>& list, const void* module)
{
    for (T* m : list)
        if (Id(m) == Id(module))
            return m;
    return nullptr;
}

const TQVBibleModuleArray& NoBibles()
{
    static const TQVBibleModuleArray none;
    return none;
}

} // namespace

TFrameBibleView::TFrameBibleView(QWidget* owner) : QWidget(owner)
{
    Today = [] { return QDate::currentDate(); };
    setFocusPolicy(Qt::TabFocus);
    CreateComponents();
    CreateActions();
    CreateMenus();
    ConnectComponents();
    ScaleToTouch();
    TIdleDispatcher::Instance().Add(this, [this](bool& done) { ApplicationEvents1Idle(done); });
}

TFrameBibleView::~TFrameBibleView()
{
    StopOwnAudio();
}

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

void TFrameBibleView::CreateComponents()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FFrameLayout = layout;

    RzTabControl1 = new QWidget(this);
    RzTabControl1->setObjectName(QStringLiteral("RzTabControl1"));
    auto* tabLayout = new QVBoxLayout(RzTabControl1);
    tabLayout->setContentsMargins(0, 2, 0, 0);
    tabLayout->setSpacing(0);
    RzTabStrip = new TModuleTabStrip(RzTabControl1);
    RzTabStrip->setObjectName(QStringLiteral("RzTabStrip"));
    tabLayout->addWidget(RzTabStrip);

    RzBorder1 = new TTabPage(RzTabControl1);
    RzBorder1->setObjectName(QStringLiteral("RzBorder1"));
    FPageLayout = new QVBoxLayout(RzBorder1);
    FPageLayout->setContentsMargins(1, 0, 1, 1);
    FPageLayout->setSpacing(0);
    tabLayout->addWidget(RzBorder1, 1);

    ToolBarRow = new QWidget(RzBorder1);
    ToolBarRow->setObjectName(QStringLiteral("ToolBarRow"));
    FToolBarRowLayout = new QGridLayout(ToolBarRow);
    FToolBarRowLayout->setContentsMargins(2, 1, 2, 1);
    FToolBarRowLayout->setHorizontalSpacing(6);
    FToolBarRowLayout->setVerticalSpacing(0);
    FPageLayout->addWidget(ToolBarRow);

    const auto makeToolBar = [this](const char* name) {
        auto* bar = new QToolBar(ToolBarRow);
        bar->setObjectName(QLatin1String(name));
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setIconSize(QSize(16, 16));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return bar;
    };
    ToolBar4 = makeToolBar("ToolBar4");
    RzPanel2 = makeToolBar("RzPanel2");
    FToolBarRowLayout->addWidget(ToolBar4, 0, 0);
    FToolBarRowLayout->addWidget(RzPanel2, 0, 1);
    FToolBarRowLayout->setColumnStretch(2, 1);

    RzToolButton1 = new QToolButton(ToolBar4);
    RzToolButton1->setObjectName(QStringLiteral("RzToolButton1"));
    RzToolButton1->setPopupMode(QToolButton::MenuButtonPopup);
    RzToolButton1->setAutoRaise(true);
    RzToolButton2 = new QToolButton(ToolBar4);
    RzToolButton2->setObjectName(QStringLiteral("RzToolButton2"));
    RzToolButton2->setPopupMode(QToolButton::MenuButtonPopup);
    RzToolButton2->setAutoRaise(true);

    ComboBoxBook = new QComboBox(ToolBar4);
    ComboBoxBook->setObjectName(QStringLiteral("ComboBoxBook"));
    ComboBoxBook->setToolTip(RichHint(QStringLiteral("Current Book")));
    ComboBoxBook->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBoxBook->setMinimumContentsLength(12);
    ComboBoxChapter = new QComboBox(ToolBar4);
    ComboBoxChapter->setObjectName(QStringLiteral("ComboBoxChapter"));
    ComboBoxChapter->setToolTip(RichHint(QStringLiteral("Current Chapter")));
    ComboBoxChapter->setMinimumContentsLength(3);
    ComboBoxChapter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    RzSpinButtons1 = new QWidget(ToolBar4);
    RzSpinButtons1->setObjectName(QStringLiteral("RzSpinButtons1"));
    const QString spinHint = QStringLiteral("Previous/Next chapter|Go to the previous or next Bible chapter.");
    RzSpinButtons1->setToolTip(RichHint(spinHint));
    RzSpinButtons1->setStatusTip(LongHint(spinHint));
    auto* spinLayout = new QVBoxLayout(RzSpinButtons1);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    for (QToolButton** button : {&RzSpinButtonUp, &RzSpinButtonDown}) {
        *button = new QToolButton(RzSpinButtons1);
        (*button)->setArrowType(button == &RzSpinButtonUp ? Qt::UpArrow : Qt::DownArrow);
        (*button)->setAutoRaise(true);
        (*button)->setFixedSize(16, 11);
        (*button)->setToolTip(RzSpinButtons1->toolTip());
        spinLayout->addWidget(*button);
    }

    ToolButtonCompare = new QToolButton(RzPanel2);
    ToolButtonCompare->setObjectName(QStringLiteral("ToolButtonCompare"));
    ToolButtonCompare->setAutoRaise(true);
    ToolButtonCompare->setContextMenuPolicy(Qt::CustomContextMenu);
    ToolButtonPanelConfiguration = new QToolButton(RzPanel2);
    ToolButtonPanelConfiguration->setObjectName(QStringLiteral("ToolButtonPanelConfiguration"));
    ToolButtonPanelConfiguration->setAutoRaise(true);
    ToolButtonPanelConfiguration->setPopupMode(QToolButton::InstantPopup);
    ToolButtonPanelConfiguration->setIcon(ThemeIcon(TDesignImageList::ilPanelExtras, peiPanelConfiguration));
    ToolButtonPanelConfiguration->setToolTip(RichHint(QStringLiteral("Panel and Margin Configuration")));

    FrameResourceView1 = new TFrameResourceView(this);
    FrameResourceView1->setObjectName(QStringLiteral("FrameResourceView1"));
    FPageLayout->addWidget(FrameResourceView1, 1);
    FrameResourceView1->NextPrev.Show = false;

    layout->addWidget(RzTabControl1, 1);

    BVImageList_hc16 = ThemeImageList(TDesignImageList::ilBibleView);
    BVImageList_hc24 = BVImageList_hc16;
    SetToolbarImages(ToolBar4, &BVImageList_hc16);
    SetToolbarImages(RzPanel2, &BVImageList_hc16);
}

void TFrameBibleView::CreateActions()
{
    struct TActionDef
    {
        QAction* TFrameBibleView::*Field;
        const char* Name;
        const char* Caption;
        const char* Hint;
        int Image; ///< index in BVImageList_hc16, -1 none
        QKeySequence Shortcut;
        void (TFrameBibleView::*Handler)();
        bool Checkable;
    };
    const TActionDef actions[] = {
        {&TFrameBibleView::ActionBack, "ActionBack", "Back", "Back", 4, {}, &TFrameBibleView::ActionBackExecute,
         false},
        {&TFrameBibleView::ActionForward, "ActionForward", "Forward", "Forward", 5, {},
         &TFrameBibleView::ActionForwardExecute, false},
        {&TFrameBibleView::ActionNextChapter, "ActionNextChapter", "Next Chapter", "Next Chapter", -1,
         QKeySequence(Qt::ALT | Qt::Key_PageDown), &TFrameBibleView::NextChapter, false},
        {&TFrameBibleView::ActionPrevChapter, "ActionPrevChapter", "Previous Chapter", "Previous Chapter", -1,
         QKeySequence(Qt::ALT | Qt::Key_PageUp), &TFrameBibleView::PrevChapter, false},
        {&TFrameBibleView::ActionProverb, "ActionProverb", "Today's Proverb", "Read Today's Chapter in Proverbs",
         -1, {}, &TFrameBibleView::ShowTodaysProverb, false},
        {&TFrameBibleView::ActionShowMargin, "ActionShowMargin", "Show Margin", "Toggle Margin Area Display", 10,
         QKeySequence(Qt::ALT | Qt::Key_F10), &TFrameBibleView::ActionShowMarginExecute, true},
        {&TFrameBibleView::ActionToggleFootnotes, "ActionToggleFootnotes", "Show Footnotes",
         "Toggle Show Footnotes", 2, {}, &TFrameBibleView::ActionToggleFootnotesExecute, true},
        {&TFrameBibleView::ActionToggleCommentaryLinks, "ActionToggleCommentaryLinks", "Show Commentary Links",
         "Toggle Show Commentary Links", 3, {}, &TFrameBibleView::ActionToggleCommentaryLinksExecute, true},
        {&TFrameBibleView::ActionToggleDictionaryLinks, "ActionToggleDictionaryLinks",
         "Show Book Reference Links", "Toggle Show Book Reference Links", 0, {},
         &TFrameBibleView::ActionToggleDictionaryLinksExecute, true},
        {&TFrameBibleView::ActionToggleEditLinks, "ActionToggleEditLinks", "Show Edit Commentary Links",
         "Toggle Show Edit Links (for user commentaries)", 7, {}, &TFrameBibleView::ActionToggleEditLinksExecute,
         true},
        {&TFrameBibleView::ActionToggleParaMode, "ActionToggleParaMode", "Paragraph Reading Mode",
         "Toggle Paragraph Reading Mode", 1, {}, &TFrameBibleView::ActionToggleParaModeExecute, true},
        {&TFrameBibleView::ActionToggleCompare, "ActionToggleCompare", "Toggle Compare Mode", "", 11, {},
         &TFrameBibleView::ActionToggleCompareExecute, true},
    };
    for (const TActionDef& def : actions) {
        auto* action = new QAction(QString::fromUtf8(def.Caption), this);
        action->setObjectName(QLatin1String(def.Name));
        const QString hint = QString::fromUtf8(def.Hint);
        if (!hint.isEmpty())
            action->setToolTip(RichHint(hint));
        action->setStatusTip(LongHint(hint));
        action->setCheckable(def.Checkable);
        if (!def.Shortcut.isEmpty()) {
            action->setShortcut(def.Shortcut);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        if (def.Image >= 0) {
            SetActionImageIndex(action, def.Image);
            action->setIcon(BVImageList_hc16.value(def.Image));
        }
        const auto handler = def.Handler;
        connect(action, &QAction::triggered, this, [this, handler] { Execute(handler); });
        addAction(action); // shortcuts act while the focus is inside the panel
        this->*def.Field = action;
    }
    ActionProverb->setIcon(ThemeIcon(TDesignImageList::ilPanelExtras, peiTodaysProverb));

    RzToolButton1->setDefaultAction(ActionBack);
    RzToolButton2->setDefaultAction(ActionForward);
    ToolBar4->addWidget(RzToolButton1);
    ToolBar4->addWidget(RzToolButton2);
    ToolBar4->addSeparator(); // ToolButton4
    ToolBar4->addWidget(ComboBoxBook);
    ToolBar4->addWidget(ComboBoxChapter);
    ToolBar4->addWidget(RzSpinButtons1);

    for (QAction* toggle : {ActionShowMargin, ActionToggleFootnotes, ActionToggleCommentaryLinks,
                            ActionToggleDictionaryLinks, ActionToggleEditLinks, ActionToggleParaMode})
        RzPanel2->addAction(toggle);
    ToolButtonCompare->setDefaultAction(ActionToggleCompare);
    RzPanel2->addWidget(ToolButtonCompare);
    RzPanel2->addSeparator();
    RzPanel2->addWidget(ToolButtonPanelConfiguration);
    SetToolbarImages(ToolBar4, &BVImageList_hc16);
    SetToolbarImages(RzPanel2, &BVImageList_hc16);
}

void TFrameBibleView::CreateMenus()
{
    PopupBackList = new QMenu(this);
    PopupBackList->setObjectName(QStringLiteral("PopupBackList"));
    PopupForwardList = new QMenu(this);
    PopupForwardList->setObjectName(QStringLiteral("PopupForwardList"));
    RzToolButton1->setMenu(PopupBackList);
    RzToolButton2->setMenu(PopupForwardList);

    PopupMenuCompareVersion = new QMenu(this);
    PopupMenuCompareVersion->setObjectName(QStringLiteral("PopupMenuCompareVersion"));

    PanelConfiguration1 = new QMenu(QStringLiteral("Panel and Margin Configuration"), this);
    PanelConfiguration1->setObjectName(QStringLiteral("PanelConfiguration1"));
    PanelConfiguration1->addAction(ActionShowMargin);
    PanelConfiguration1->addAction(ActionToggleFootnotes);
    PanelConfiguration1->addAction(ActionToggleCommentaryLinks);
    PanelConfiguration1->addAction(ActionToggleDictionaryLinks);
    PanelConfiguration1->addAction(ActionToggleEditLinks);
    PanelConfiguration1->addSeparator(); // the main window's two configuration actions go before it
    PanelConfiguration1->addAction(ActionToggleParaMode);

    PUCompareVersion = new QMenu(QStringLiteral("Compare Version"), this);
    PUCompareVersion->setObjectName(QStringLiteral("PUCompareVersion"));

    PopupPanelConfigurationButton = new QMenu(this);
    PopupPanelConfigurationButton->setObjectName(QStringLiteral("PopupPanelConfigurationButton"));
    PopupPanelConfigurationButton->addMenu(PanelConfiguration1);
    PopupPanelConfigurationButton->addMenu(PUCompareVersion);
    ToolButtonPanelConfiguration->setMenu(PopupPanelConfigurationButton);

    PopupMenuTab = new QMenu(this);
    PopupMenuTab->setObjectName(QStringLiteral("PopupMenuTab"));
    CompareVersionTabMenuItem = PopupMenuTab->addAction(QStringLiteral("Show as Comparison Version"));
    CompareVersionTabMenuItem->setObjectName(QStringLiteral("CompareVersionTabMenuItem"));
    CompareVersionTabMenuItem->setCheckable(true);
    CompareVersionTabMenuItem->setStatusTip(
        QStringLiteral("Show this Bible text in Bible display as comparison version."));
    PopupMenuItemModuleinformation = PopupMenuTab->addAction(QStringLiteral("Module Information..."));
    PopupMenuItemModuleinformation->setObjectName(QStringLiteral("PopupMenuItemModuleinformation"));
    PopupMenuTab->addSeparator();
    PopupSubmenuAllTabs = PopupMenuTab->addMenu(QStringLiteral("All Bibles"));
    PopupSubmenuAllTabs->setObjectName(QStringLiteral("PopupSubmenuAllTabs"));
}

void TFrameBibleView::ConnectComponents()
{
    TFrameResourceView* view = FrameResourceView1;
    view->SetOnBibleTextRightClickEvent([this](const QString& url, const QString& target, const QString& word,
                                               const QString& selected, int verse, int listIndex, int x, int y) {
        OnViewRightClick(url, target, word, selected, verse, listIndex, x, y);
    });
    view->SetOnHoverLinkClick([this](QObject*, const QString& text, bool alt) {
        if (Main)
            Main->HandleHoverClick(this, TPanelModule{CurrentBible(), nullptr}, text, alt);
    });
    view->SetOnHoverLinkGetHint([this](QObject*, const QString& text, bool alt, QString& hint) {
        if (Main)
            hint = Main->GetHoverClickHint(this, TPanelModule{CurrentBible(), nullptr}, text, alt);
    });
    view->SetOnBrowseForward([this](QObject*) {
        if (!FClonedFrame) {
            NextChapter();
            FocusViewer();
        }
    });
    view->SetOnBrowseBack([this](QObject*) {
        if (!FClonedFrame) {
            PrevChapter();
            FocusViewer();
        }
    });

    RzTabStrip->OnChanging = [this](int) { return !DoingRightClick; };
    connect(RzTabStrip, &TModuleTabStrip::Changed, this, [this] { RzTabControl1Change(); });
    connect(RzTabStrip, &TModuleTabStrip::TabMousePressed, this,
            [this](int, Qt::MouseButton button, const QPoint&) {
                if (button == Qt::RightButton)
                    DoingRightClick = true;
            });
    connect(RzTabStrip, &TModuleTabStrip::TabMouseReleased, this,
            [this](int index, Qt::MouseButton button, const QPoint& globalPos) {
                DoingRightClick = false;
                if (button == Qt::RightButton && index >= 0) {
                    PrepareTabMenu(index);
                    PopupMenuTab->popup(globalPos);
                }
            });

    connect(ComboBoxBook, &QComboBox::activated, this, [this] { ComboBoxBookChange(); });
    connect(ComboBoxChapter, &QComboBox::activated, this, [this] { ComboBoxChapterChange(); });
    connect(RzSpinButtonUp, &QToolButton::clicked, this, [this] { Execute(&TFrameBibleView::PrevChapter); });
    connect(RzSpinButtonDown, &QToolButton::clicked, this, [this] { Execute(&TFrameBibleView::NextChapter); });

    connect(PopupBackList, &QMenu::aboutToShow, this, [this] { FillHistoryMenu(PopupBackList, true); });
    connect(PopupForwardList, &QMenu::aboutToShow, this, [this] { FillHistoryMenu(PopupForwardList, false); });
    connect(PopupMenuCompareVersion, &QMenu::aboutToShow, this, [this] { PopupMenuCompareVersionPopup(); });
    connect(ToolButtonCompare, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupMenuCompareVersion->popup(ToolButtonCompare->mapToGlobal(pos));
    });
    connect(PopupPanelConfigurationButton, &QMenu::aboutToShow, this, [this] { PreparePUCompareVersion(); });
    connect(PanelConfiguration1, &QMenu::aboutToShow, this, [this] {
        // The main window's two configuration actions, before the separator.
        const QList<QAction*> items = PanelConfiguration1->actions();
        for (QAction* item : items)
            if (item->property("orrindelMainAction").toBool())
                PanelConfiguration1->removeAction(item);
        QAction* separator = nullptr;
        for (QAction* item : PanelConfiguration1->actions())
            if (item->isSeparator())
                separator = item;
        for (TMainAction which : {TMainAction::maConfigureBibleMarginLinks, TMainAction::maConfigureVerseWidgets})
            if (auto* action = Main ? qobject_cast<QAction*>(Main->MainAction(which)) : nullptr) {
                action->setProperty("orrindelMainAction", true);
                PanelConfiguration1->insertAction(separator, action);
            }
    });
    connect(PopupMenuTab, &QMenu::aboutToShow, this, [this] { PopupMenuTabPopup(); });
    connect(CompareVersionTabMenuItem, &QAction::triggered, this, [this] { CompareVersionTabMenuItemClick(); });
    connect(PopupMenuItemModuleinformation, &QAction::triggered, this, [this] {
        const int tag = PopupMenuItemModuleinformation->data().toInt();
        if (Main && tag >= 0 && tag < static_cast<int>(FBibles.size()))
            Main->ShowBibleAuthorDetail(FBibles[std::size_t(tag)]);
    });
}

void TFrameBibleView::ScaleToTouch()
{
    ScaleToolBar(ToolBar4);
    ScaleToolBar(RzPanel2);
    if (ScaleValue(kDesignButtonHeight) > kLargeImagesAbove) {
        ReplaceToolbarImages(this, &BVImageList_hc16, &BVImageList_hc24);
        for (QToolBar* bar : {ToolBar4, RzPanel2})
            bar->setIconSize(QSize(24, 24));
        for (QToolButton* button : {RzToolButton1, RzToolButton2, ToolButtonCompare, ToolButtonPanelConfiguration})
            button->setIconSize(QSize(24, 24));
        for (QToolButton* button : {RzSpinButtonUp, RzSpinButtonDown})
            button->setFixedSize(ScaleValue(16), ScaleValue(11));
    }
}

// ---------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------

void TFrameBibleView::Initialize(const TQVBibleModuleArray& AllBibles, const TQVCommentaryModuleArray& AllCommentaries,
                                 const TQVDictionaryModuleArray& AllDictionaries,
                                 const TPropertiesBibleView& ViewProperties, bool HighlightActiveVerse)
{
    FBibles = AllBibles;
    FViewProperties = ViewProperties;
    FrameResourceView1->SetCommentaryModules(AllCommentaries);
    FrameResourceView1->SetDictionaryModules(AllDictionaries);
    FrameResourceView1->SetHighlightActiveVerse(HighlightActiveVerse);
    UpdateMarkupButton();
    UpdateList = true;
    FHistory.Clear();

    {
        const QSignalBlocker block(RzTabStrip);
        RzTabStrip->Clear();
        const QColor inactive = ColorToQColor(Properties.RzTabsInactiveColor, palette());
        RzTabStrip->SetActiveColor(ColorToQColor(Properties.RzTabsActiveColor, palette()));
        for (TQVBibleModule* bible : FBibles) {
            TModuleTab tab;
            tab.Caption = bible->ShortTitle();
            tab.Hint = RichHint(PlainHintText(bible->Title()));
            tab.Visible = bible->ShowTab();
            tab.Color = inactive;
            RzTabStrip->AddTab(tab);
        }
    }

    TQVBibleModule* m = CurrentBible();
    if (!m && Main)
        m = Main->KJVBible();
    FillBookSelector(m);

    FrameResourceView1->NextPrev.Show = false;
    FrameResourceView1->ShowLinkToNextVerse = !FClonedFrame && Properties.IncChNext;
    FrameResourceView1->ShowLinkToPrevVerse = !FClonedFrame && Properties.IncChPrev;
    FrameResourceView1->SetCompareBible(InitialCompareBible(FViewProperties, FBibles));
    FrameResourceView1->SetViewProperties(FViewProperties);
    ActionListUpdate();
}

void TFrameBibleView::ReInitilializeCmtDct(const TQVCommentaryModuleArray& AllCommentaries,
                                           const TQVDictionaryModuleArray& AllDictionaries)
{
    FrameResourceView1->SetCommentaryModules(AllCommentaries);
    FrameResourceView1->SetDictionaryModules(AllDictionaries);
}

void TFrameBibleView::SetLexicons(TQVDictionaryModule* NHebLex, TQVDictionaryModule* NGrkLex)
{
    HebLex = NHebLex;
    GrkLex = NGrkLex;
    FrameResourceView1->SetHebrewLex(NHebLex);
    FrameResourceView1->SetGreekLex(NGrkLex);
}

void TFrameBibleView::SetWebsterVolumes(TQVDictionaryModule* AJ, TQVDictionaryModule* KZ)
{
    WebsterAJ = AJ;
    WebsterKZ = KZ;
}

void TFrameBibleView::ModulesChanged()
{
    CheckModules();
}

bool TFrameBibleView::CheckModules()
{
    const TQVBibleModuleArray& bibles = Main ? Main->Bibles() : NoBibles();
    bool changed = false;

    // Books, commentaries and lexicons: drop what the main window no longer has.
    if (Main) {
        const TQVCommentaryModuleArray& commentaries = Main->Commentaries();
        const TQVDictionaryModuleArray& dictionaries = Main->Dictionaries();
        TQVCommentaryModuleArray keptCommentaries;
        for (TQVCommentaryModule* c : FrameResourceView1->CommentaryModules())
            if (TQVCommentaryModule* live = FindById(commentaries, c))
                keptCommentaries.push_back(live);
        TQVDictionaryModuleArray keptDictionaries;
        for (TQVDictionaryModule* d : FrameResourceView1->DictionaryModules())
            if (TQVDictionaryModule* live = FindById(dictionaries, d))
                keptDictionaries.push_back(live);
        if (keptCommentaries.size() != FrameResourceView1->CommentaryModules().size() ||
            keptDictionaries.size() != FrameResourceView1->DictionaryModules().size()) {
            ReInitilializeCmtDct(keptCommentaries, keptDictionaries);
            changed = true;
        }
        const auto liveLexicon = [&](TQVDictionaryModule* lexicon, TQVDictionaryModule* mainLexicon) {
            if (!lexicon || Id(lexicon) == Id(mainLexicon) || FindById(dictionaries, lexicon))
                return lexicon;
            return mainLexicon;
        };
        TQVDictionaryModule* heb = liveLexicon(HebLex, Main->HebLex());
        TQVDictionaryModule* grk = liveLexicon(GrkLex, Main->GrkLex());
        if (Id(heb) != Id(HebLex) || Id(grk) != Id(GrkLex)) {
            SetLexicons(heb, grk);
            changed = true;
        }
        if (WebsterAJ && !FindById(dictionaries, WebsterAJ))
            WebsterAJ = nullptr;
        if (WebsterKZ && !FindById(dictionaries, WebsterKZ))
            WebsterKZ = nullptr;
    }

    if (SameModules(bibles, FBibles))
        return changed;

    // The Bibles changed: keep the current and the compare Bible when they are still there,
    // otherwise stay at the same tab position (another Bible) or show nothing.
    const int oldIndex = RzTabStrip->TabIndex();
    const void* oldCurrent = oldIndex >= 0 && oldIndex < static_cast<int>(FBibles.size())
                                 ? static_cast<const void*>(FBibles[std::size_t(oldIndex)])
                                 : nullptr;
    TQVBibleModule* compare = FindById(bibles, FrameResourceView1->CompareBible());
    const int verse = Verse();
    const int top = TopVerse();
    FrameResourceView1->SetBible(nullptr);
    FrameResourceView1->SetCompareBible(nullptr);
    const TQVCommentaryModuleArray commentaries = FrameResourceView1->CommentaryModules();
    const TQVDictionaryModuleArray dictionaries = FrameResourceView1->DictionaryModules();
    const bool highlight = FrameResourceView1->HighlightActiveVerse();
    const TBibleHistory history = FHistory;
    Initialize(bibles, commentaries, dictionaries, FViewProperties, highlight);
    FHistory = history; // verse numbers only: the history stays valid
    FrameResourceView1->SetCompareBible(compare);

    int index = -1;
    for (int i = 0; i < static_cast<int>(bibles.size()); ++i)
        if (Id(bibles[std::size_t(i)]) == Id(oldCurrent))
            index = i;
    if (index < 0 && !bibles.empty())
        index = std::clamp(oldIndex, 0, static_cast<int>(bibles.size()) - 1);
    {
        const QSignalBlocker block(RzTabStrip);
        if (index >= 0)
            RzTabStrip->SetTabVisible(index, true);
        RzTabStrip->SetTabIndex(index);
    }
    if (TQVBibleModule* current = CurrentBible()) {
        FillBookSelector(current);
        if (verse > 0) {
            FLastSetVerse = -1;
            const bool keepList = UpdateList;
            UpdateList = false; // the same verse again: nothing to record
            ShowVerseInPanel(verse, false, false);
            UpdateList = keepList;
            if (top > 0 && top != verse)
                SetTopVerse(top);
        }
    } else {
        FVerseList.clear();
        FLastSetVerse = 0;
        FrameResourceView1->ClearViewer();
        ComboBoxBook->clear();
        ComboBoxChapter->clear();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------

TQVBibleModule* TFrameBibleView::CurrentBible() const
{
    const int index = RzTabStrip->TabIndex();
    if (!Main || index < 0)
        return nullptr;
    const TQVBibleModuleArray& bibles = Main->Bibles();
    if (index >= static_cast<int>(bibles.size()) || !SameModules(bibles, FBibles))
        return nullptr; // the tabs stand for a list the main window no longer has
    return bibles[std::size_t(index)];
}

void TFrameBibleView::SetCurrentBible(TQVBibleModule* module)
{
    if (!Main)
        return;
    const TQVBibleModuleArray& bibles = Main->Bibles();
    for (int i = 0; i < static_cast<int>(bibles.size()); ++i) {
        if (bibles[std::size_t(i)] == module) {
            RzTabStrip->SetTabVisible(i, true);
            RzTabStrip->SetTabIndex(i);
            return;
        }
    }
}

TQVBibleModule* TFrameBibleView::CurrentCompareBible() const
{
    return FrameResourceView1->CompareBible();
}

void TFrameBibleView::SetCurrentCompareBible(TQVBibleModule* module)
{
    FrameResourceView1->SetCompareBible(module);
}

int TFrameBibleView::Verse() const
{
    const int active = FrameResourceView1->ActiveVerse();
    return active > 0 ? active : FLastSetVerse;
}

int TFrameBibleView::TopVerse() const
{
    return FrameResourceView1->TopVerse();
}

void TFrameBibleView::SetTopVerse(int verse)
{
    FrameResourceView1->SetTopVerse(verse);
}

void TFrameBibleView::SetStrongsData(TQVStrongsDataModule* data)
{
    FrameResourceView1->SetStrongsDataModule(data);
}

bool TFrameBibleView::HideMargin() const
{
    return FrameResourceView1->HideMargin;
}

void TFrameBibleView::SetHideMargin(bool value)
{
    FrameResourceView1->HideMargin = value;
}

int TFrameBibleView::ScrollPosition() const
{
    return FrameResourceView1->Position();
}

void TFrameBibleView::SetScrollPosition(int value)
{
    FrameResourceView1->SetPosition(value);
}

bool TFrameBibleView::HighlightActiveVerse() const
{
    return FrameResourceView1->HighlightActiveVerse();
}

void TFrameBibleView::SetHighlightActiveVerse(bool value)
{
    FrameResourceView1->SetHighlightActiveVerse(value);
}

void TFrameBibleView::SetActiveViewProperties(const TPropertiesBibleView& value)
{
    FViewProperties = value;
    if (Verse() > 0)
        Reload(false);
}

int TFrameBibleView::ZoomPct() const
{
    return FrameResourceView1->GetRealZoomPct();
}

void TFrameBibleView::SetZoomPct(int value)
{
    FrameResourceView1->SetZoomPct(value);
}

void TFrameBibleView::SetIsClonedFrame(bool value)
{
    if (value == FClonedFrame)
        return;
    if (!value)
        throw Exception(QStringLiteral("Can not un-clone a frame"));
    FClonedFrame = true;
    FrameResourceView1->SetIsInClonedFrame(true);
    FrameResourceView1->ShowLinkToNextVerse = false;
    FrameResourceView1->ShowLinkToPrevVerse = false;
    // The text alone: the view leaves the tab control's page for the panel itself.
    FPageLayout->removeWidget(FrameResourceView1);
    FrameResourceView1->setParent(this);
    FFrameLayout->addWidget(FrameResourceView1, 1);
    FrameResourceView1->show();
    RzTabControl1->hide();
    ActionShowMargin->setShortcut(QKeySequence());
    PopupPanelConfigurationButton->menuAction()->setVisible(false);
    PUCompareVersion->menuAction()->setVisible(false);
    for (QAction* action : {ActionPrevChapter, ActionNextChapter}) {
        action->setVisible(false);
        action->setEnabled(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Showing verses
// ---------------------------------------------------------------------------------------------

bool TFrameBibleView::IsMainFrame() const
{
    return Main && Main->FrameBible() == this;
}

void TFrameBibleView::SetVerse(int AVerseNum)
{
    ShowVerseInPanel(AVerseNum, true, false);
}

void TFrameBibleView::SetVerseNoScroll(int AVerseNum)
{
    ShowVerseInPanel(AVerseNum, false, false);
    FrameResourceView1->SetActiveVerse(AVerseNum);
}

void TFrameBibleView::SetVerseQuietly(int AVerseNum)
{
    ShowVerseInPanel(AVerseNum, false, true);
    FrameResourceView1->SetActiveVerse(AVerseNum);
    FrameResourceView1->SetTopVerse(AVerseNum);
}

void TFrameBibleView::ShowVerseInPanel(int Verse, bool Scroll, bool Quiet)
{
    CheckModules();
    TQVBibleModule* m = CurrentBible();
    if (!m)
        return; // no Bible to show it in
    if (!Quiet && IsMainFrame())
        Main->ShowBibleView();
    LastHighlightedVerseAudio = 0;

    if (UpdateList)
        FHistory.Navigate(FLastSetVerse, this->Verse());

    int oldBook = 0, oldChapter = 0, oldVerse = 0;
    if (FLastSetVerse >= 1 && FLastSetVerse <= m->NumberOfVerses())
        m->GetReference(FLastSetVerse, oldBook, oldChapter, oldVerse);
    int book = 0, chapter = 0, verse = 0;
    m->GetReference(Verse, book, chapter, verse);

    UpdateSelectors(Verse);

    TFrameResourceView* view = FrameResourceView1;
    if (Quiet || chapter != oldChapter || book != oldBook) {
        if (!Quiet && StudyTools && StudyTools->IsAudioAvailable()) {
            const TAudioPlayState state = StudyTools->GetAudioPlayState();
            int playBook = 0, playChapter = 0, playVerse = 0;
            if (state.PlayerView == this) {
                m->GetReference(state.StartVerse, playBook, playChapter, playVerse);
                if (playBook != book || playChapter != chapter)
                    StopOwnAudio();
            }
        }
        FVerseList = ChapterVerseList(*m, book, chapter);
        view->SetBible(m);
        if (SearchNodeCount(KeyHighlightData) > 0)
            view->LoadVerses(FVerseList, EmptyVerseList, false, KeyHighlightData);
        else
            view->LoadVerses(FVerseList, false);
        if (!Quiet) {
            if (Scroll)
                view->ScrollToVerse(Verse, true);
            else
                view->SetActiveVerse(Verse);
        }
    } else if (Scroll) {
        view->ScrollToVerse(Verse, false);
    } else {
        view->SetActiveVerse(Verse);
    }

    if (IsMainFrame())
        if (const TQVBibleModule* kjv = Main->KJVBible())
            Main->SetEditQuickJumpText(QuickJumpText(*kjv, book, chapter, verse));
}

void TFrameBibleView::UpdateSelectors(int Verse)
{
    TQVBibleModule* m = CurrentBible();
    if (!m)
        return;
    int oldBook = 0, chapter = 0, verse = 0;
    if (FLastSetVerse != 0)
        m->GetReference(FLastSetVerse, oldBook, chapter, verse);
    int book = 0;
    m->GetReference(Verse, book, chapter, verse);
    if (book != oldBook) {
        ComboBoxBook->setCurrentIndex(book - 1);
        const QSignalBlocker block(ComboBoxChapter);
        ComboBoxChapter->clear();
        ComboBoxChapter->addItems(ChapterSelectorItems(*m, book));
        ComboBoxChapter->setCurrentIndex(chapter - 1);
    }
    if (ComboBoxChapter->currentIndex() + 1 != chapter)
        ComboBoxChapter->setCurrentIndex(chapter - 1);
    FLastSetVerse = Verse;

    if (FClonedFrame && Main) {
        TQVBibleModule* compare = FrameResourceView1->CompareBible();
        const QString compareTitle = compare && compare != m ? compare->ShortTitle() : QString();
        Main->SetDockingCaption(this, CloneCaption(m->ShortTitle(), compareTitle, m->BookName(book, false), chapter));
    }
}

void TFrameBibleView::FillBookSelector(TQVBibleModule* bible)
{
    const QSignalBlocker block(ComboBoxBook);
    const int previous = ComboBoxBook->currentIndex();
    ComboBoxBook->setUpdatesEnabled(false);
    ComboBoxBook->clear();
    if (bible)
        ComboBoxBook->addItems(BookSelectorItems(*bible));
    ComboBoxBook->setCurrentIndex(previous < ComboBoxBook->count() ? previous : -1);
    ComboBoxBook->setUpdatesEnabled(true);
}

void TFrameBibleView::RzTabControl1Change()
{
    FillBookSelector(CurrentBible());
    if (FLastSetVerse == 0)
        return;
    FLastSetVerse = 0;
    const int t = TopVerse();
    const int v = Verse();
    FLastSetVerse = -1;
    if (t <= 0 || t == v) {
        ShowVerseInPanel(v, true, false);
    } else {
        ShowVerseInPanel(v, false, false);
        SetTopVerse(t);
    }
}

void TFrameBibleView::ComboBoxBookChange()
{
    TQVBibleModule* m = CurrentBible();
    if (!m || ComboBoxBook->currentIndex() < 0)
        return;
    ShowVerseInPanel(m->GetVerseNum(ComboBoxBook->currentIndex() + 1, 1, 1), true, false);
}

void TFrameBibleView::ComboBoxChapterChange()
{
    TQVBibleModule* m = CurrentBible();
    if (!m || ComboBoxBook->currentIndex() < 0 || ComboBoxChapter->currentIndex() < 0)
        return;
    ShowVerseInPanel(m->GetVerseNum(ComboBoxBook->currentIndex() + 1, ComboBoxChapter->currentIndex() + 1, 1),
                     true, false);
}

void TFrameBibleView::NextChapter()
{
    if (TQVBibleModule* m = CurrentBible())
        if (const int next = NextChapterVerse(FVerseList, *m))
            SetVerse(next);
}

void TFrameBibleView::PrevChapter()
{
    if (TQVBibleModule* m = CurrentBible())
        if (const int previous = PrevChapterVerse(FVerseList, *m))
            SetVerse(previous);
}

void TFrameBibleView::HistoryBack(int N)
{
    if (N < 0 || N >= static_cast<int>(FHistory.BackList().size()))
        return;
    const int target = FHistory.Back(N, Verse());
    UpdateList = false;
    ShowVerseInPanel(target, true, false);
    UpdateList = true;
}

void TFrameBibleView::HistoryForward(int N)
{
    if (N < 0 || N >= static_cast<int>(FHistory.ForwardList().size()))
        return;
    const int target = FHistory.Forward(N, Verse());
    UpdateList = false;
    ShowVerseInPanel(target, true, false);
    UpdateList = true;
}

void TFrameBibleView::FillHistoryMenu(QMenu* menu, bool back)
{
    menu->clear();
    TQVBibleModule* m = CurrentBible();
    if (!m)
        return;
    const std::vector<int>& list = back ? FHistory.BackList() : FHistory.ForwardList();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        QAction* item = menu->addAction(MenuText(HistoryItemCaption(*m, list[std::size_t(i)])));
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, i, back] {
            if (back)
                HistoryBack(i);
            else
                HistoryForward(i);
        });
    }
}

void TFrameBibleView::ShowTodaysProverb()
{
    if (TQVBibleModule* m = CurrentBible())
        SetVerse(TodaysProverbVerse(*m, Today()));
}

void TFrameBibleView::Reload(bool SaveScrollPos)
{
    const int p = FrameResourceView1->Position();
    RefreshViewProperties();
    FrameResourceView1->ShowLinkToNextVerse = !FClonedFrame && Properties.IncChNext;
    FrameResourceView1->ShowLinkToPrevVerse = !FClonedFrame && Properties.IncChPrev;
    FrameResourceView1->SetViewProperties(FViewProperties);
    if (FBibles.empty() || Verse() <= 0)
        return;
    const int t = TopVerse();
    const int v = Verse();
    FLastSetVerse = -1;
    if (AudioScrolling()) {
        ShowVerseInPanel(v, false, false);
    } else if (t >= 1 && t != v && !SaveScrollPos) {
        ShowVerseInPanel(v, false, false);
        SetTopVerse(t);
    } else if (SaveScrollPos) {
        ShowVerseInPanel(v, false, false);
        FrameResourceView1->SetPosition(p);
    } else {
        ShowVerseInPanel(v, true, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Tabs
// ---------------------------------------------------------------------------------------------

void TFrameBibleView::NextTab()
{
    std::vector<bool> visible;
    for (int i = 0; i < RzTabStrip->Count(); ++i)
        visible.push_back(RzTabStrip->TabVisible(i));
    const int next = NextVisibleTab(visible, RzTabStrip->TabIndex());
    if (next != RzTabStrip->TabIndex())
        RzTabStrip->SetTabIndex(next);
}

void TFrameBibleView::ShowAllTabs()
{
    if (RzTabStrip->Count() < 2)
        return;
    for (int i = 0; i < RzTabStrip->Count(); ++i)
        RzTabStrip->SetTabVisible(i, true);
}

void TFrameBibleView::ShowFavoriteTabs()
{
    if (RzTabStrip->Count() == 0 || !Main)
        return;
    const TQVBibleModuleArray& bibles = Main->Bibles();
    std::vector<bool> flags;
    for (int i = 0; i < RzTabStrip->Count(); ++i)
        flags.push_back(i < static_cast<int>(bibles.size()) && bibles[std::size_t(i)]->ShowTab());
    const std::vector<bool> visible = FavoriteTabVisibility(flags);
    for (int i = 0; i < RzTabStrip->Count(); ++i)
        RzTabStrip->SetTabVisible(i, visible[std::size_t(i)]);
}

void TFrameBibleView::PrepareTabMenu(int index)
{
    CheckModules();
    const bool several = FBibles.size() > 1;
    CompareVersionTabMenuItem->setEnabled(several && !FViewProperties.ParaMode);
    CompareVersionTabMenuItem->setData(index);
    CompareVersionTabMenuItem->setChecked(index >= 0 && index < static_cast<int>(FBibles.size()) &&
                                          FBibles[std::size_t(index)] == FrameResourceView1->CompareBible());
    PopupMenuItemModuleinformation->setEnabled(several);
    PopupMenuItemModuleinformation->setData(index);
    PopupMenuTabPopup();
}

void TFrameBibleView::PopupMenuTabPopup()
{
    const int tag = PopupMenuItemModuleinformation->data().toInt();
    const QString caption = tag >= 0 && tag < RzTabStrip->Count() ? RzTabStrip->Tab(tag).Caption : QString();
    PopupMenuItemModuleinformation->setText(MenuText(caption + QStringLiteral(" Module Information...")));
    CompareVersionTabMenuItem->setText(MenuText(QStringLiteral("Show ") + caption + QStringLiteral(" as Compare Version")));

    PopupSubmenuAllTabs->clear();
    for (int i = 0; i < RzTabStrip->Count() && i < static_cast<int>(FBibles.size()); ++i) {
        const TQVBibleModule* bible = FBibles[std::size_t(i)];
        QAction* item = PopupSubmenuAllTabs->addAction(
            MenuText(QStringLiteral("[%1] %2").arg(bible->ShortTitle(), bible->Title())));
        item->setData(i);
        item->setCheckable(true);
        item->setChecked(i == RzTabStrip->TabIndex());
        connect(item, &QAction::triggered, this, [i] {
            if (Main)
                Main->BibleMenuItemClick(i);
        });
    }

    // The main window's items after "All Bibles": configure tabs, a separator, choose Bible.
    for (QAction* item : PopupMenuTab->actions())
        if (item->property("orrindelMainItem").toBool())
            PopupMenuTab->removeAction(item);
    if (!Main)
        return;
    QAction* configure = qobject_cast<QAction*>(Main->MainAction(TMainAction::maTabsConfigure));
    QAction* choose = qobject_cast<QAction*>(Main->MainAction(TMainAction::maChooseBible));
    if (configure) {
        configure->setProperty("orrindelMainItem", true);
        PopupMenuTab->addAction(configure);
    }
    if (choose) {
        QAction* separator = PopupMenuTab->addSeparator();
        separator->setProperty("orrindelMainItem", true);
        choose->setProperty("orrindelMainItem", true);
        PopupMenuTab->addAction(choose);
    }
}

void TFrameBibleView::CompareVersionTabMenuItemClick()
{
    const int tag = CompareVersionTabMenuItem->data().toInt();
    if (tag < 0 || tag >= static_cast<int>(FBibles.size()))
        return;
    TQVBibleModule* bible = FBibles[std::size_t(tag)];
    SetCompareVersion(bible == FrameResourceView1->CompareBible() ? nullptr : bible);
}

// ---------------------------------------------------------------------------------------------
// Compare version and display choices
// ---------------------------------------------------------------------------------------------

TBibleDisplayChoices TFrameBibleView::Choices() const
{
    return TBibleDisplayChoices{FViewProperties, FrameResourceView1->HideMargin};
}

void TFrameBibleView::ApplyChoices(const TBibleDisplayChoices& choices)
{
    FViewProperties = choices.Props;
    FrameResourceView1->HideMargin = choices.HideMargin;
    Reload(false);
    ActionListUpdate();
}

void TFrameBibleView::ToggleMargin(TMarginItem item)
{
    TBibleDisplayChoices choices = Choices();
    ToggleMarginItem(choices, item);
    ApplyChoices(choices);
}

void TFrameBibleView::ActionShowMarginExecute()
{
    TBibleDisplayChoices choices = Choices();
    ToggleShowMargin(choices);
    ApplyChoices(choices);
}

void TFrameBibleView::ActionToggleFootnotesExecute()
{
    ToggleMargin(TMarginItem::miFootnotes);
}

void TFrameBibleView::ActionToggleCommentaryLinksExecute()
{
    ToggleMargin(TMarginItem::miCommentaryLinks);
}

void TFrameBibleView::ActionToggleDictionaryLinksExecute()
{
    ToggleMargin(TMarginItem::miDictionaryLinks);
}

void TFrameBibleView::ActionToggleEditLinksExecute()
{
    ToggleMargin(TMarginItem::miEditLinks);
}

void TFrameBibleView::ActionToggleParaModeExecute()
{
    TBibleDisplayChoices choices = Choices();
    ToggleParaMode(choices);
    ApplyChoices(choices);
}

void TFrameBibleView::ActionToggleCompareExecute()
{
    SetCompareVersion(CompareToggleTarget(Choices(), FrameResourceView1->CompareBible(), FBibles, CurrentBible()));
    ActionListUpdate();
}

void TFrameBibleView::SetCompareVersion(TQVBibleModule* B)
{
    TBibleDisplayChoices choices = Choices();
    const bool reload = ApplyCompareVersion(choices, B, FrameResourceView1->CompareBible());
    FViewProperties = choices.Props;
    if (!reload)
        return;
    FrameResourceView1->SetCompareBible(B);
    FrameResourceView1->SetViewProperties(FViewProperties);
    Reload(false);
}

void TFrameBibleView::OnCompareVersionClick(int Tag)
{
    if (Tag == -1)
        SetCompareVersion(nullptr);
    else if (Tag >= 0 && Tag < static_cast<int>(FBibles.size()))
        SetCompareVersion(FBibles[std::size_t(Tag)]);
    ActionListUpdate();
}

void TFrameBibleView::PopupMenuCompareVersionPopup()
{
    PopupMenuCompareVersion->clear();
    for (int i = 0; i < static_cast<int>(FBibles.size()); ++i) {
        const TQVBibleModule* bible = FBibles[std::size_t(i)];
        QAction* item = PopupMenuCompareVersion->addAction(MenuText(bible->ShortTitle() + QLatin1Char('\t') + bible->Title()));
        item->setData(i);
        item->setCheckable(true);
        item->setChecked(bible->ShortTitle() == FViewProperties.LastCompareVersion);
        connect(item, &QAction::triggered, this, [this, i] { OnCompareVersionClick(i); });
    }
}

void TFrameBibleView::PreparePUCompareVersion()
{
    CheckModules();
    PUCompareVersion->clear();
    const bool enabled = FBibles.size() >= 2 && !FViewProperties.ParaMode;
    PUCompareVersion->setEnabled(enabled);
    if (!enabled)
        return;
    QAction* none = PUCompareVersion->addAction(QStringLiteral("None"));
    none->setData(-1);
    none->setCheckable(true);
    none->setChecked(FrameResourceView1->CompareBible() == nullptr);
    connect(none, &QAction::triggered, this, [this] { OnCompareVersionClick(-1); });
    for (int i = 0; i < static_cast<int>(FBibles.size()); ++i) {
        TQVBibleModule* bible = FBibles[std::size_t(i)];
        QAction* item = PUCompareVersion->addAction(MenuText(bible->ShortTitle() + QLatin1Char('\t') + bible->Title()));
        item->setData(i);
        item->setCheckable(true);
        item->setChecked(bible == FrameResourceView1->CompareBible());
        connect(item, &QAction::triggered, this, [this, i] { OnCompareVersionClick(i); });
    }
}

void TFrameBibleView::RefreshViewProperties()
{
    FViewProperties = MergePanelOwnSettings(Properties.BibleViewProperties, FViewProperties);
    FrameResourceView1->SetViewProperties(FViewProperties);
    UpdateMarkupButton();
}

// ---------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------

TVerseRange TFrameBibleView::CurrentVerseRange() const
{
    const TQVBibleModule* m = CurrentBible();
    if (!m || Verse() <= 0)
        return {};
    return ChapterRangeOfVerse(*m, Verse());
}

bool TFrameBibleView::CanCopy() const
{
    return FrameResourceView1->SelectionExists();
}

QString TFrameBibleView::SelectedText() const
{
    // The view has no selection-text query of its own yet; its browser mirrors the selection.
    const TBrowserView* browser = FrameResourceView1->Browser();
    return browser ? browser->SelectedText() : QString();
}

bool TFrameBibleView::HTMLFocused() const
{
    return FrameResourceView1->ViewerFocused();
}

void TFrameBibleView::FocusViewer()
{
    FrameResourceView1->FocusViewer();
}

// ---------------------------------------------------------------------------------------------
// Later operations: the right-click menu, markup and audio
// ---------------------------------------------------------------------------------------------

void TFrameBibleView::OnViewRightClick(const QString&, const QString&, const QString& ClickedWord, const QString&,
                                       int, int, int, int)
{
    ClickedWordBuf = ClickedWord;
}

void TFrameBibleView::UpdateMarkupButton() {}

void TFrameBibleView::StopOwnAudio() {}

void TFrameBibleView::DoPlayChapterAudio() {}

// ---------------------------------------------------------------------------------------------
// Idle work, action updates, layout
// ---------------------------------------------------------------------------------------------

void TFrameBibleView::Execute(void (TFrameBibleView::*handler)())
{
    if (FActionsSuspended)
        return;
    (this->*handler)();
}

void TFrameBibleView::ApplicationEvents1Idle(bool& done)
{
    (void)done;
    CheckModules();
    ActionListUpdate();
}

void TFrameBibleView::ActionListUpdate()
{
    FActionsSuspended = EditorForm && EditorForm->IsActiveForm();
    ActionBack->setEnabled(FHistory.CanGoBack());
    ActionForward->setEnabled(FHistory.CanGoForward());

    const TQVBibleModule* current = CurrentBible();
    const TQVBibleModule* compare = FrameResourceView1->CompareBible();
    TDisplayActionContext context;
    context.BibleCount = Main ? static_cast<int>(Main->Bibles().size()) : 0;
    context.HasCompareBible = compare != nullptr;
    context.CurrentHasFootnotes = current && current->HasFootnotes();
    context.CompareHasFootnotes = compare && compare->HasFootnotes();
    context.HasCommentaries = !FrameResourceView1->CommentaryModules().empty();
    context.HasDictionaries = !FrameResourceView1->DictionaryModules().empty();
    context.HasEditCommentaries = Main && !Main->EditCommentaries().empty();
    context.CurrentIsCompareVersion =
        current && (current == compare || current->ShortTitle() == FViewProperties.LastCompareVersion);
    const TDisplayActionStates s = DisplayActionStates(Choices(), context);
    const auto apply = [](QAction* action, const TToggleState& state) {
        action->setChecked(state.Checked);
        action->setEnabled(state.Enabled);
        action->setVisible(state.Visible);
    };
    apply(ActionShowMargin, s.ShowMargin);
    apply(ActionToggleFootnotes, s.Footnotes);
    apply(ActionToggleCommentaryLinks, s.CommentaryLinks);
    apply(ActionToggleDictionaryLinks, s.DictionaryLinks);
    apply(ActionToggleEditLinks, s.EditLinks);
    apply(ActionToggleParaMode, s.ParaMode);
    apply(ActionToggleCompare, s.Compare);
    ActionToggleCompare->setToolTip(RichHint(s.CompareHint));
    ToolButtonCompare->setVisible(s.Compare.Visible);
}

void TFrameBibleView::ArrangeToolbarRows()
{
    // The design wraps the toolbar after the chapter buttons; here the toggles share the first row
    // while the page is wide enough for both.
    const int needed = ToolBar4->sizeHint().width() + RzPanel2->sizeHint().width() +
                       FToolBarRowLayout->horizontalSpacing() + 8;
    const bool oneRow = needed <= RzBorder1->width();
    if (oneRow == FToolbarsInOneRow)
        return;
    FToolbarsInOneRow = oneRow;
    FToolBarRowLayout->removeWidget(RzPanel2);
    if (oneRow)
        FToolBarRowLayout->addWidget(RzPanel2, 0, 1);
    else
        FToolBarRowLayout->addWidget(RzPanel2, 1, 0);
}

void TFrameBibleView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ArrangeToolbarRows();
    // The selectors' lists are as tall as the text area.
    const int rows = std::max(5, FrameResourceView1->height() / (QFontMetrics(font()).height() + 2));
    ComboBoxBook->setMaxVisibleItems(rows);
    ComboBoxChapter->setMaxVisibleItems(rows);
}

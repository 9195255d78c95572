/*
 * Copies the main window's Bible, book or commentary frame into a new docking panel, and frees
 * such panels again. `SpawnClonePanel` makes the panel and an empty holder, lets `CloneFrame` fill
 * the holder and word the caption, then docks or floats the panel and shows it. The list of live
 * clones is the owner's: a panel enters it as soon as it is made and has to leave it before it is
 * freed, or the list would keep a dangling pointer. `CreateActions` connects the menu to these
 * operations and registers the idle handler that keeps the actions' enabled states current.
 */
#include "mainwindow/widgets/layouts/ClonePanels.h"

#include "mainwindow/state/ModuleLibrary.h"
#include "mainwindow/widgets/layouts/ResultsPanels.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/BibleView.h"
#include "panels/widgets/CommentView.h"
#include "panels/widgets/DictView.h"
#include "platform/IdleDispatcher.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kClonedPanelCaption = QStringLiteral("Cloned Panel");

/// Floating clones keep their distance from the panel they copy and stay of a handy size.
constexpr int kCloneOffset = 20;
constexpr int kCloneMaxWidth = 600;
constexpr int kCloneMaxHeight = 500;

/// The title of entry `Entry` of `Book`; empty for an index the book does not hold.
QString EntryTitleOf(const TQVDictionaryModule& Book, int Entry)
{
    // `Entry` counts from 0. A frame with no entry chosen passes a negative index, which
    // `CloneFrame` hands on unchecked, so the range is tested here.
    const TStringList& titles = Book.EntryTitles();
    return Entry >= 0 && Entry < titles.Count() ? titles[Entry] : QString();
}

/// Whether a commentary or book frame in `Panel`, wherever it is, shows `Module`.
bool ShowsModule(const TDockPanel& Panel, const TQVDictionaryModule* Module)
{
    // Modules are compared by address, not by title. A commentary converts to the dictionary type,
    // so one parameter serves both loops; Bible frames are not looked at.
    for (const TFrameCommentView* frame : Panel.Find<TFrameCommentView>())
        if (frame->CurrentCommentary() == Module)
            return true;
    for (const TFrameDictView* frame : Panel.Find<TFrameDictView>())
        if (frame->CurrentDictionary() == Module)
            return true;
    return false;
}

} // namespace

QRect CloneFloatingRect(const QWidget& SourceFrame)
{
    const QPoint topLeft = SourceFrame.mapToGlobal(SourceFrame.pos()) + QPoint(kCloneOffset, kCloneOffset);
    // Width and height are capped separately: a source of 900 x 400 gives a clone of 600 x 400.
    return QRect(topLeft, QSize(std::min(SourceFrame.width(), kCloneMaxWidth),
                                std::min(SourceFrame.height(), kCloneMaxHeight)));
}

TClonePanels::TClonePanels(TMain& Owner) : FOwner(Owner) {}

TDockingManager& TClonePanels::Docking() const
{
    // Asked of the owner on each call and not stored, so this object can be built before the
    // docking manager exists.
    return FOwner.Docking();
}

void TClonePanels::CreateActions(QMenu& ViewMenu)
{
    struct TActionRow
    {
        // A pointer to member lets the loop below store each new action in its own field of the
        // owner.
        QAction* TMain::*Field;
        const char* Name;
        const char* Caption;
        const char* Hint;
        QList<QKeySequence> Shortcuts;
    };
    const TActionRow rows[] = {
        {&TMain::ActionCloneBiblePanel, "ActionCloneBiblePanel", "C&lone Bible Panel Content",
         "Create a new panel containing the content of the Bible panel", {}},
        {&TMain::ActionCloneBookPanel, "ActionCloneBookPanel", "C&lone Book Panel Content",
         "Create a new panel containing the content of the Book panel", {}},
        {&TMain::ActionCloneCommentaryPanel, "ActionCloneCommentaryPanel", "C&lone Commentary Panel Content",
         "Create a new panel containing the content of the Commentary panel", {}},
        // Ctrl+Alt+F9 switches virtual terminals under X and never arrives: Ctrl+Shift+F9, shown in the
        // menu, does the same.
        {&TMain::ActionCloseClonePanels, "ActionCloseClonePanels", "Close All Clone Panels", "",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F9)}},
    };
    for (const TActionRow& row : rows) {
        QAction* action = ViewMenu.addAction(QString::fromLatin1(row.Caption));
        action->setObjectName(QString::fromLatin1(row.Name));
        action->setStatusTip(QString::fromLatin1(row.Hint));
        // An empty hint starts with the terminating zero, so "Close All Clone Panels" gets its own
        // text as tooltip.
        action->setToolTip(row.Hint[0] ? QString::fromLatin1(row.Hint) : action->text());
        action->setShortcuts(row.Shortcuts);
        FOwner.*row.Field = action;
    }
    // The source frame is looked up when the action fires, not when it is connected, so the clone
    // copies whatever frame the owner has then.
    QObject::connect(FOwner.ActionCloneBiblePanel, &QAction::triggered, &FOwner,
                     [this] { SpawnClonePanel(FOwner.FrameBible(), true); });
    QObject::connect(FOwner.ActionCloneBookPanel, &QAction::triggered, &FOwner,
                     [this] { SpawnClonePanel(FOwner.FrameDict(), true); });
    QObject::connect(FOwner.ActionCloneCommentaryPanel, &QAction::triggered, &FOwner,
                     [this] { SpawnClonePanel(FOwner.FrameComment(), true); });
    QObject::connect(FOwner.ActionCloseClonePanels, &QAction::triggered, &FOwner,
                     [this] { CloseClonePanels(); });
    TIdleDispatcher::Instance().Add(&FOwner, [this](bool&) { UpdateActions(); });
}

void TClonePanels::UpdateActions()
{
    // `CreateActions` fills this field last, so once it is set the other three actions used below
    // exist too.
    if (!FOwner.ActionCloseClonePanels)
        return;
    const TFrameDictView* book = FOwner.FrameDict();
    const TFrameCommentView* commentary = FOwner.FrameComment();
    FOwner.ActionCloneBiblePanel->setEnabled(FOwner.FrameBible() != nullptr);
    // A book needs a chosen entry, and 0 is a valid one; a commentary below needs only its module.
    FOwner.ActionCloneBookPanel->setEnabled(book && book->CurrentDictionary() && book->Entry() >= 0);
    FOwner.ActionCloneCommentaryPanel->setEnabled(commentary && commentary->CurrentCommentary());
    FOwner.ActionCloseClonePanels->setEnabled(!FOwner.ClonePanels.isEmpty());
}

// The clone shares the source's module objects and does not copy them, which is why clones are
// looked up by module when one has to go. Wherever this returns null, `Caption` is left as it came
// in, so the caller's default stays.
QWidget* TClonePanels::CloneFrame(QWidget* SourceFrame, QWidget* Holder, bool LoadContent, QString& Caption)
{
    if (auto* source = qobject_cast<TFrameBibleView*>(SourceFrame)) {
        const int topVerse = source->TopVerse();
        TQVBibleModule* bible = source->CurrentBible();
        TQVBibleModule* compare = source->CurrentCompareBible();
        if (bible) {
            // Modules titled "AAA" and "BBB" give "AAA/BBB"; with no second Bible, or the same one
            // twice, the caption is just "AAA". Loading the content adds the place, as in "AAA/BBB
            // Gen 3".
            Caption = compare && compare != bible
                          ? QStringLiteral("%1/%2").arg(bible->ShortTitle(), compare->ShortTitle())
                          : bible->ShortTitle();
            if (LoadContent) {
                int book = 0, chapter = 0, verse = 0;
                bible->GetReference(topVerse, book, chapter, verse);
                const TStringList& books = bible->ShortBookList();
                // Book numbers start at 1 and the list at 0, so book 1 reads `books[0]`. A number
                // outside the list gives an empty name instead of a bad access.
                const QString bookName = book >= 1 && book <= books.Count() ? books[book - 1] : QString();
                Caption += QStringLiteral(" %1 %2").arg(bookName).arg(chapter);
            }
        }
        auto* frame = new TFrameBibleView(Holder);
        frame->SetIsClonedFrame(true);
        frame->SetLexicons(FOwner.HebLex(), FOwner.GrkLex());
        frame->SetWebsterVolumes(FOwner.Library().WebAJ(), FOwner.Library().WebKZ());
        frame->SetStrongsData(FOwner.StrongsData());
        frame->SetHideMargin(source->HideMargin());
        frame->Initialize(FOwner.Bibles(), FOwner.Commentaries(), FOwner.Dictionaries(),
                          source->ActiveViewProperties(), false);
        // The Bibles go in before the verse, because `topVerse` is a number that has meaning only
        // within a Bible. A source without a Bible still gets a frame.
        frame->SetCurrentBible(bible);
        frame->SetCurrentCompareBible(compare);
        if (LoadContent)
            frame->SetVerse(topVerse);
        return frame;
    }
    if (auto* source = qobject_cast<TFrameCommentView*>(SourceFrame)) {
        const int entry = source->Entry();
        TQVCommentaryModule* commentary = source->CurrentCommentary();
        if (!commentary)
            return nullptr;
        const TQVBibleModule* kjv = FOwner.KJVBible();
        // Entries count from 0 and verse numbers from 1, hence the `+ 1`. The clamp keeps the cast
        // from wrapping: 65536 becomes 65535, not 0, and entry -1 gives 0. Without the KJV module
        // nothing follows the colon.
        Caption = QStringLiteral("%1: %2").arg(
            commentary->ShortTitle(),
            kjv ? kjv->ReadableVerseRef(std::uint16_t(std::clamp(entry + 1, 0, 0xFFFF)), false) : QString());
        auto* frame = new TFrameCommentView(Holder);
        frame->SetIsClonedFrame(true);
        frame->Initialize(FOwner.Commentaries());
        // The content is always loaded: a commentary clone without its entry would show nothing.
        frame->LoadModuleAndEntryByVerse(FOwner.Library().ModuleNum(commentary), entry, true, -1, -1);
        return frame;
    }
    if (auto* source = qobject_cast<TFrameDictView*>(SourceFrame)) {
        const int entry = source->Entry();
        TQVDictionaryModule* book = source->CurrentDictionary();
        if (!book)
            return nullptr;
        // Both texts go into a single `arg` call, so a "%2" inside a title is not taken for a
        // placeholder.
        Caption = QStringLiteral("%1: %2").arg(book->ShortTitle(), EntryTitleOf(*book, entry));
        auto* frame = new TFrameDictView(Holder);
        frame->SetIsClonedFrame(true);
        frame->Initialize(FOwner.Dictionaries());
        frame->SetDictAndEntry(book, entry, 0, 0);
        return frame;
    }
    return nullptr;
}

QWidget* TClonePanels::SpawnClonePanel(QWidget* SourceFrame, bool LoadContent)
{
    TDockingManager& docking = Docking();
    TDockPanel* panel = docking.AddPanel(QString(), kClonedPanelCaption);
    FOwner.ClonePanels.append(panel);
    panel->SetPreferredSize(QSize(400, 400));
    panel->setFont(ResultsFrames::PanelFont(FOwner));
    // Routes hiding the panel to `ClonePanelHideEx`, which turns the hide into a destroy.
    panel->OnHideEx = [this](TDockPanel* P, TDockHideAction& Action) { ClonePanelHideEx(P, Action); };

    auto* holder = new QFrame(panel);
    holder->setObjectName(QStringLiteral("RzPanelClone"));
    holder->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    panel->setWidget(holder);

    QString caption = kClonedPanelCaption;
    // Without a source, or with one `CloneFrame` cannot copy, the panel is still made and shown,
    // empty and with the default caption.
    QWidget* frame = SourceFrame ? CloneFrame(SourceFrame, holder, LoadContent, caption) : nullptr;
    if (frame)
        layout->addWidget(frame);
    // The caption names modules and entries: their "&" is their own.
    panel->SetCaption(ResultsFrames::QuoteAmpersands(caption));

    // A maximised panel is restored first, so that the clone joins the normal arrangement.
    if (Properties.DockClonePanels) {
        FOwner.RestoreMaximizedPanel();
        FOwner.DockInResultsArea(panel);
    } else if (SourceFrame) {
        docking.FloatPanel(panel, CloneFloatingRect(*SourceFrame));
    }
    // Shown only now that its content, caption and place are set.
    docking.ShowPanel(panel);
    docking.UpdateDocking();
    return frame;
}

void TClonePanels::ClonePanelHideEx(TDockPanel* Panel, TDockHideAction& Action)
{
    // While the flag is set, the list and `Action` both stay untouched, so the panel is not
    // destroyed from here and remains listed.
    if (FOwner.FIgnorePanelHideDestroy)
        return;
    FOwner.ClonePanels.removeAll(Panel);
    Action = TDockHideAction::Destroy;
}

void TClonePanels::CloseClonePanels()
{
    // The loop runs over its own copy and the owner's list is emptied first, so a hide handler
    // called during freeing cannot disturb the iteration.
    const QList<TDockPanel*> panels = FOwner.ClonePanels;
    FOwner.ClonePanels.clear();
    for (TDockPanel* panel : panels)
        Docking().FreePanel(panel);
}

void TClonePanels::CloseClonePanelsWithModule(const TQVDictionaryModule* Module)
{
    // Null would equal the current module of a frame that has none, and those clones would be
    // freed.
    if (!Module)
        return;
    // A copy of the list: freeing a panel takes it out of the list being looked through.
    const QList<TDockPanel*> panels = FOwner.ClonePanels;
    for (TDockPanel* panel : panels) {
        if (!ShowsModule(*panel, Module))
            continue;
        // Taken out explicitly, since the hide handler leaves the list alone while
        // `FIgnorePanelHideDestroy` is set; removing a panel twice does no harm.
        FOwner.ClonePanels.removeAll(panel);
        Docking().FreePanel(panel);
    }
}

void TClonePanels::ClonePanelMenuClick(int Tag)
{
    // `Tag` is a position in the present list, and positions shift: once clone 0 is closed, the
    // former clone 1 answers to tag 0.
    if (Tag < 0 || Tag >= FOwner.ClonePanels.size())
        return;
    Docking().SetActiveControl(FOwner.ClonePanels[Tag]);
}

/*
 * Carries out link actions that have already been parsed, and shows their hover hints. Execute
 * picks a branch by the action's kind and passes the work to the main window's service objects, to
 * the user editor, or through FShell to the desktop. Files and web addresses share
 * OpenThroughShell, with a question first for files. ShowHint is separate: it builds the hint from
 * the view's current modules and keeps the status text in step, using FStatusLinkShown to remember
 * whether a link's address stands there.
 */
#include "render/widgets/ViewLinkHandler.h"

#include "modules/bible/QVBibleModule.h"
#include "platform/Exception.h"
#include "platform/widgets/QVHTMLHintWindow.h"
#include "render/html/DialogServices.h"
#include "render/html/EditingServices.h"
#include "render/html/EditorServices.h"
#include "render/html/LookupServices.h"
#include "render/html/ModuleServices.h"
#include "render/html/NavigationServices.h"
#include "render/links/LinkConversion.h"
#include "render/links/QVLink.h"
#include "render/widgets/FrameResourceView.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QMessageBox>

namespace {

using enum TViewLinkKind;

/// The first commentary of `list` whose short title is `abbr` exactly; null when none.
TQVCommentaryModule* CommentaryByShortTitle(const TQVCommentaryModuleArray& list, const QString& abbr)
{
    // Null entries in the list are skipped.
    for (TQVCommentaryModule* commentary : list) {
        if (commentary && commentary->ShortTitle() == abbr)
            return commentary;
    }
    return nullptr;
}

/// Starts the user-module editor on `entry` of `module`, creating the editor on first use.
void StartUserEditor(TQVDictionaryModule* module, int entry)
{
    // The order matters: EditorForm is tested only after InitUserEditor has had the chance to
    // create it.
    if (module && MainEditing && MainEditing->InitUserEditor() && EditorForm)
        EditorForm->StartEditor(module, entry);
}

template <class T> T* ListItem(const std::vector<T*>& list, int index)
{
    // Null for a negative index or one past the end: with three modules, 0 to 2 give an item, -1
    // and 3 give null. Callers rely on this because a link's index may be older than the list.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)]
                                                               : nullptr;
}

} // namespace

TViewLinkHandler::TViewLinkHandler(TFrameResourceView& View) : FView(View)
{
    // These lambdas capture this handler, so the shell of a copied handler would still call into
    // the original.
    FShell.Confirm = [this](const QString& question) {
        return QMessageBox::question(&FView, QApplication::applicationDisplayName(), question,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    FShell.Open = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    FShell.ShowMessage = [this](const QString& message) {
        QMessageBox::warning(&FView, QApplication::applicationDisplayName(), message);
    };
}

bool TViewLinkHandler::VerseTextShown() const
{
    return FView.ResourceTextType() == rttBible || FView.ResourceTextType() == rttVerseList;
}

void TViewLinkHandler::Report(const QString& Message) const
{
    // Without a ShowMessage function the message is dropped.
    if (FShell.ShowMessage)
        FShell.ShowMessage(Message);
}

void TViewLinkHandler::Execute(const TViewLinkAction& Action, Qt::KeyboardModifiers Keys)
{
    const bool ctrl = Keys & Qt::ControlModifier;
    const bool shift = Keys & Qt::ShiftModifier;
    QObject* const sender = FView.GetParentFrame();
    const TViewLinkAction& a = Action;
    switch (a.Kind) {
    case vlkMalformed:
        // A malformed link with no error text is ignored silently.
        if (!a.Error.isEmpty())
            Report(a.Error);
        return;
    case vlkProgramLink:
        if (MainNavigation)
            MainNavigation->LoadResourceLink(a.Link, ctrl, true, sender);
        return;
    case vlkShortProgramLink:
        // Unlike a full program link, the Ctrl key is not passed on here.
        if (MainNavigation)
            MainNavigation->LoadResourceLink(a.Link, false, true, sender);
        return;
    case vlkWidgetRelated:
        if (MainLookups)
            MainLookups->ExecuteRelatedVerseSearch(FView.Bible(), a.Number, a.Number);
        return;
    case vlkWidgetCmty:
        WidgetCommentary(a, shift);
        return;
    case vlkEditEntry:
        if (MainEditing)
            MainEditing->EditDictionaryEntry();
        return;
    case vlkEditComment:
        if (MainEditing)
            MainEditing->EditCommentaryEntry();
        return;
    case vlkStrongsSearch:
        // Strong's searches run in the KJV with Strong's numbers; without it they stay inert.
        if (MainModules && MainModules->KJVSLBible())
            MainLookups->ExecuteBibleSearch(a.Text, MainModules->KJVSLBible()->ShortTitle(), false, nullptr);
        return;
    case vlkHebrew:
    case vlkGreek:
        if (MainModules) {
            TQVDictionaryModule* lexicon =
                a.Kind == vlkHebrew ? MainModules->HebLex() : MainModules->GrkLex();
            // The link counts entries from 1, the lexicon from 0: in a lexicon of 100 entries,
            // number 100 opens entry 99 and number 101 does nothing.
            if (lexicon && a.Number <= lexicon->EntryCount())
                MainNavigation->ShowDictionaryEntry(lexicon, a.Number - 1, 0, 0);
        }
        return;
    case vlkVerseRanges:
        if (MainNavigation) {
            const TVerseRangeList ranges = LinkListToVerseRanges(a.Text);
            // Only the start of the first range is used, and it must lie within 1 to
            // kStandardVerseCount; further ranges are ignored.
            if (!ranges.empty() && ranges.front().First >= 1 && ranges.front().First <= kStandardVerseCount) {
                MainNavigation->SetFrameBibleVerse(ranges.front().First);
                MainNavigation->FocusFrameBible();
            }
        }
        return;
    case vlkVerseList:
        if (MainNavigation) {
            TVerseList verses;
            LinkListToVerseList(a.Text, verses);
            if (!verses.empty())
                MainNavigation->LoadReferenceVerseList(verses, QStringLiteral("References"),
                                                       MainModules->CurrentBible());
        }
        return;
    case vlkWebLink: {
        const QUrl url(a.Text, QUrl::TolerantMode);
        const QString scheme = url.scheme().toLower();
        // The scheme is compared in lower case and in full. Addresses with a scheme other than
        // http or mailto end here without a message.
        if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("mailto")))
            OpenThroughShell(url, FShell);
        return;
    }
    case vlkFile:
        OpenFile(a.Text);
        return;
    case vlkPassage:
        if (MainModules && MainModules->KJVBible()) {
            // The passage is known only by its verse number, so a program link is built from it
            // with the KJV and then followed like any other.
            QString link;
            BuildSingleVerseLink(a.Number, *MainModules->KJVBible(), false, link, true);
            // Ctrl counts only when the click came from a verse list; in other views it is passed
            // as false.
            MainNavigation->LoadResourceLink(link, ctrl && FView.ResourceTextType() == rttVerseList, true,
                                             sender);
        }
        return;
    case vlkCommentaryNote:
        // ListItem serves only as a check that the index still exists; the panel is given the
        // index itself.
        if (MainModules && ListItem(MainModules->Commentaries(), a.Index))
            MainNavigation->ShowCommentaryEntry(a.Index, a.Number);
        return;
    case vlkEditCommentary:
        if (MainModules)
            StartUserEditor(ListItem(MainModules->EditCommentaries(), a.Index), a.Number);
        return;
    case vlkBookRefs:
        BookRefs(a);
        return;
    default:
        return; // the view's own kinds, and links that do nothing
    }
}

/// A click on a verse with a note shows the note; on a verse without one (or with Shift) it opens
/// the editor of a user commentary, and the empty note also shows when the commentary panel does.
void TViewLinkHandler::WidgetCommentary(const TViewLinkAction& Action, bool Shift)
{
    TQVCommentaryModule* commentary = CommentaryByShortTitle(FView.CommentaryModules(), Action.Text);
    // Verse numbers start at 1 and commentary entries at 0, so verse 1 is entry 0.
    const int entry = Action.Number - 1;
    // A commentary that is read-only, or not among the view's modules, is never edited, even with
    // Shift; its click goes on to the link below.
    const bool edit = commentary && !commentary->IsReadOnly() && (Shift || !commentary->EntryExists(entry));
    if (edit)
        StartUserEditor(commentary, entry);
    if (!MainModules || !MainModules->KJVBible())
        return;
    // Gives null when the commentary frame is not a widget, which then counts as a panel that is
    // not visible.
    const auto* panel = qobject_cast<const QWidget*>(MainNavigation->FrameComment());
    // After the editor was started, the note is loaded only into a panel that already shows;
    // without editing it is loaded in either case.
    if (!edit || (panel && panel->isVisible())) {
        const QString link = QStringLiteral("cmty+%1/%2")
                                 .arg(Action.Text, MainModules->KJVBible()->ReadableVerseRef(
                                                       static_cast<std::uint16_t>(Action.Number), false));
        MainNavigation->LoadResourceLink(link, false, !edit, FView.GetParentFrame());
    }
}

/// One entry citing the verse opens in the main book panel with its references to the verse
/// marked; several fill the reference-links panel.
void TViewLinkHandler::BookRefs(const TViewLinkAction& Action)
{
    TQVDictionaryModule* book = ListItem(FView.DictionaryModules(), Action.Index);
    if (!book || !MainNavigation)
        return;
    // The lookup takes the verse counted from 0, while the calls below get the number counted from
    // 1. No citing entry means that nothing opens.
    const TEntryIndexArray entries = book->GetEntriesForVerse(Action.Number - 1);
    if (entries.size() == 1) {
        MainNavigation->ShowDictionaryEntry(book, entries.front(), Action.Number, Action.Number);
    } else if (entries.size() > 1) {
        // The view's own Bible comes first, with the KJV as the fallback for views that have none.
        TQVBibleModule* bible = FView.Bible() ? FView.Bible() : MainModules->KJVBible();
        if (bible)
            MainNavigation->ShowResourceLinks(book, Action.Number, entries, bible);
    }
}

QString NoProgramOpensText(const QString& Target)
{
    return QStringLiteral("No program could be started to open \"%1\".").arg(Target);
}

bool OpenThroughShell(const QUrl& Url, const TViewLinkShell& Shell)
{
    // Without an Open function the result is false and the user sees no message; a message follows
    // only a failed attempt.
    if (!Shell.Open)
        return false;
    if (Shell.Open(Url))
        return true;
    // A local file is named by its plain path, without the file scheme of its URL.
    if (Shell.ShowMessage)
        Shell.ShowMessage(NoProgramOpensText(Url.isLocalFile() ? Url.toLocalFile() : Url.toString()));
    return false;
}

/// Files named by module text open only when the user agrees, and never one that would run.
bool OpenLocalFileAfterQuestion(const QString& Path, const TViewLinkShell& Shell)
{
    // Tested before the question, so that the user is not asked about a file that would be refused
    // anyway. The refusal text is not shown here.
    if (!FileOpenRefusal(Path).isEmpty())
        return false;
    // A missing Confirm function counts as No.
    if (!Shell.Confirm || !Shell.Confirm(FileOpenQuestion(Path)))
        return false;
    return OpenThroughShell(QUrl::fromLocalFile(Path), Shell);
}

void TViewLinkHandler::OpenFile(const QString& Path)
{
    OpenLocalFileAfterQuestion(Path, FShell);
}

void TViewLinkHandler::ShowHint(const TViewLinkAction& Action, bool Alt, bool LeftButtonDown)
{
    // Hidden first, so that the early return below leaves no earlier hint on the screen.
    TQVHTMLHintWindow::HideHint();
    // A hover the page reported before the view's window closed may come after the close (the page
    // runs in another process): a preview then would show with no window under it, and outlive it.
    if (Action.Link.isEmpty() || !FView.isVisible()) {
        FHint.clear();
        FView.setToolTip(QString());
        FStatusLinkShown = false;
        if (MainDialogs)
            MainDialogs->SetStatusText(QString(), false);
        return;
    }
    if (MainDialogs) {
        if (Action.Kind == vlkProgramLink)
            MainDialogs->SetStatusText(Action.Link, true);
        else if (FStatusLinkShown)
            MainDialogs->SetStatusText(QString(), false); // the program link's address goes with it
        FStatusLinkShown = Action.Kind == vlkProgramLink;
    }

    // Built anew for each hover, because it points into the module lists as they are now. It must
    // not be kept beyond this call.
    TViewLinkHintContext context;
    context.Page.VerseText = VerseTextShown();
    context.Page.VerseList = FView.ResourceTextType() == rttVerseList;
    context.Bible = FView.Bible();
    context.CommentsArray = &FView.CommentaryModules();
    context.DictsArray = &FView.DictionaryModules();
    if (MainModules) {
        context.EditCommentaries = &MainModules->EditCommentaries();
        // An English Strong's index previews its verses in the KJV, other views in the current
        // Bible.
        context.VersePreviewBible =
            FView.IsEnglishStrongsIndex ? MainModules->KJVBible() : MainModules->CurrentBible();
    }
    if (FView.OnHoverLinkGetHint()) {
        // Set only when the owner listens for hover hints. The owner fills `hint` through the last
        // argument; left empty, it gives no hint text.
        context.HoverClickHint = [this, Alt](const QString& clickText) {
            QString hint;
            FView.OnHoverLinkGetHint()(&FView, clickText, Alt, hint);
            return hint;
        };
    }
    // A pressed left button suppresses the hint but not the status text, which has been updated
    // above.
    FHint = LeftButtonDown ? QString() : BuildViewLinkHint(Action, context);
    // The view keeps the hint as its tool tip too: resting the mouse on the link shows it again.
    FView.setToolTip(TQVHTMLHintWindow::HintText(FHint));
    TQVHTMLHintWindow::ShowHint(QCursor::pos(), FHint, &FView);
}

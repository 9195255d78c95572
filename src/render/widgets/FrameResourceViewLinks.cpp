#include "render/widgets/FrameResourceView.h"

#include "modules/bible/QVBibleModule.h"
#include "platform/Exception.h"
#include "platform/widgets/BrowserView.h"
#include "platform/widgets/GridPopupMenu.h"
#include "render/html/NavigationServices.h"
#include "render/links/QVLink.h"
#include "render/widgets/VerseClipboard.h"
#include "render/widgets/ViewHoverClick.h"
#include "render/widgets/ViewLinkHandler.h"

#include <QAction>
#include <QApplication>
#include <QCursor>

/// The owner's handler first; then the view's own links here, and every other link through the
/// link handler. A module that cannot be read while the link is followed is reported, never raised
/// into the browser's event delivery.
void TFrameResourceView::HandleLinkClick(const QString& linkSrc)
{
    if (linkSrc.trimmed().isEmpty())
        return;
    bool done = false;
    if (FOnCustomLinkClick)
        FOnCustomLinkClick(this, linkSrc, done);
    if (done)
        return;
    const Qt::KeyboardModifiers keys = FClickModifiers.value_or(QGuiApplication::queryKeyboardModifiers());
    const TViewLinkAction action = ParseViewLink(linkSrc, LinkPage());
    try {
        if (!HandleVersePageLink(action, keys))
            FLinkHandler->Execute(action, keys);
    } catch (const Exception& e) {
        FLinkHandler->Report(e.Message());
    }
}

/// Hints are not shown during a drag selection nor before the page is loaded; a pressed left button
/// hides them.
void TFrameResourceView::HandleLinkHover(const QString& linkSrc)
{
    if (MouseInput.Selecting)
        return;
    FLastHoverLinkAlt = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    FLastHoverLinkSrc = linkSrc;
    if (!Page.FLoaded)
        return;
    bool done = false;
    if (FOnCustomLinkHover)
        FOnCustomLinkHover(this, linkSrc, done);
    if (done)
        return;
    FLinkHandler->ShowHint(ParseViewLink(linkSrc, LinkPage()), FLastHoverLinkAlt, LeftButtonDown());
}

void TFrameResourceView::ClearLinkHover()
{
    const bool shown = !FCurrentStatusLink.isEmpty() || !FLastHoverLinkSrc.isEmpty();
    FCurrentStatusLink.clear();
    FLastHoverLinkSrc.clear();
    if (!shown)
        return;
    // Also while no page is loaded: the hint and the status text of the link must not outlive it.
    bool done = false;
    if (FOnCustomLinkHover)
        FOnCustomLinkHover(this, QString(), done);
    if (!done)
        FLinkHandler->ShowHint(ParseViewLink(QString(), LinkPage()), false, false);
}

TViewLinkPage TFrameResourceView::LinkPage() const
{
    TViewLinkPage page;
    page.VerseText = BibleTextShown();
    page.VerseList = Page.FResourceTextType == rttVerseList;
    page.VerseListLength = static_cast<int>(Page.FBibleTextVerseList.size());
    return page;
}

bool TFrameResourceView::UpdateHoverClickRange(const QPoint& clientPos, Qt::KeyboardModifiers keys)
{
    const bool wanted = (keys & Qt::ControlModifier) && EmbeddedWB1->rect().contains(clientPos);
    return UpdateHoverClickAt(ClientToDocument(clientPos), wanted);
}

/// Not while a page is on its way, no owner takes hover clicks, a modal form is active or the left
/// button drags a selection.
bool TFrameResourceView::UpdateHoverClickAt(const QPoint& documentPos, bool wanted)
{
    if (!Page.FLoaded || !FOnHoverClick || EmbeddedWB1->IsBusy() || QApplication::activeModalWidget() ||
        (MouseInput.Selecting && LeftButtonDown()))
        return false;
    if (!wanted) {
        if (FHasHoverClickRange)
            ClearHoverClickRange();
        return true;
    }
    HoverClick->Update(documentPos);
    return true;
}

QString TFrameResourceView::HoverClickLinkFor(const TViewHoverTarget& target) const
{
    if (target.Verse < 0)
        return target.Text.isEmpty() ? QString() : HoverClickLink(target.Text);
    if (!FBible || target.Verse < 1 || target.Verse > FBible->NumberOfVerses())
        return QString(); // a verse number the page invented, or no Bible to name it in
    QString link;
    BuildSingleVerseLink(target.Verse, *FBible, false, link, false);
    return link;
}

bool TFrameResourceView::ClearHoverClickRange()
{
    if (!FHasHoverClickRange || !Page.FLoaded || EmbeddedWB1->IsBusy())
        return false;
    FHasHoverClickRange = false;
    FCurrentHoverClickText.clear();
    HandleLinkHover(QString()); // the hint was the link's
    return HoverClick->Clear();
}

void TFrameResourceView::PUCopyVerseClick()
{
    if (FBible) {
        const int verse = PUCopyVerse->data().toInt();
        CopyVerseSpanToClipboard(verse, verse, *FBible);
    }
}

// --- links of verse pages

/// The links that concern the view itself and its owner. Numbers were checked by ParseViewLink.
bool TFrameResourceView::HandleVersePageLink(const TViewLinkAction& action, Qt::KeyboardModifiers keys)
{
    using enum TViewLinkKind;
    const bool shift = keys & Qt::ShiftModifier;
    switch (action.Kind) {
    case vlkResultMap:
        if (FOnVerseListResultMapClick)
            FOnVerseListResultMapClick(this);
        return true;
    case vlkNamedAnchor:
        PositionToNamedAnchor(action.Text);
        return true;
    case vlkPlayVerse:
        // The number is the list index on verse-list pages, the verse on Bible text.
        if (EventBibleVersePlayAudio)
            EventBibleVersePlayAudio(action.Number, shift);
        return true;
    case vlkHoverClick:
        Requests.FProcessHoverClickOnIdle = action.Text;
        Requests.FProcessHoverClickOnIdleAlt = keys & Qt::AltModifier;
        return true;
    case vlkWidgetCopy:
        if (shift && Page.FResourceTextType != rttVerseList)
            ShowCopyVerseRangeMenu(action.Number);
        else if (FBible)
            CopyVerseSpanToClipboard(action.Number, action.Number, *FBible);
        return true;
    case vlkWidgetSync:
        if (MainNavigation)
            MainNavigation->BibleVerseTagDoubleClicked(action.Number, true);
        SetActiveVerse(action.Number);
        // A view of another panel keeps the main Bible panel in step, without bringing it forward.
        if (MainNavigation && MainNavigation->FrameBible() &&
            GetParentFrame() != MainNavigation->FrameBible())
            MainNavigation->SetFrameBibleVerseQuietly(action.Number);
        return true;
    case vlkClickNewEntry:
        if (EventOnClickNewEntry)
            EventOnClickNewEntry(action.Number);
        return true;
    case vlkPageNav:
        DoShouldStopAudio();
        NextPrev.First = action.Number;
        RebuildVersePage();
        return true;
    default:
        return false;
    }
}

/// The items break into columns of the grid popup: a range item whose absolute verse plus 1 is a
/// multiple of 20 starts a new column, never the first range item.
void TFrameResourceView::ShowCopyVerseRangeMenu(int verse)
{
    if (!FBible || verse < 1 || verse > FBible->NumberOfVerses())
        return;
    PopupMenuCopyVerses->Clear(); // the range items are its children; PUCopyVerse is the view's
    PopupMenuCopyVerses->AddItem(PUCopyVerse);
    int book = 0;
    int chapter = 0;
    int verseInChapter = 0;
    FBible->GetReference(verse, book, chapter, verseInChapter);
    const int lastVerse = FBible->GetVerseNum(book, chapter, 255);
    for (int v = verse + 1; v <= lastVerse; ++v) {
        int b = 0;
        int c = 0;
        int n = 0;
        FBible->GetReference(v, b, c, n);
        auto* item = new QAction(QStringLiteral("To v. %1").arg(n), PopupMenuCopyVerses);
        PopupMenuCopyVerses->AddItem(item, (v + 1) % 20 == 0 && v > verse + 1);
        item->setData(v);
        item->setStatusTip(
            QStringLiteral("Copy %1 to clipboard").arg(FBible->ReadableVerseRefs(verse, v, false)));
        connect(item, &QAction::triggered, this, [this, verse, v] {
            if (FBible)
                CopyVerseSpanToClipboard(verse, v, *FBible);
        });
    }
    const QString reference = FBible->ReadableVerseRef(static_cast<std::uint16_t>(verse), false);
    PUCopyVerse->setData(verse);
    PUCopyVerse->setText(reference);
    PUCopyVerse->setStatusTip(QStringLiteral("Copy %1 to clipboard").arg(reference));
    PopupMenuCopyVerses->Popup(QCursor::pos());
}

/*
 * Carries out the find, select, copy and print commands by passing them to the browser and to
 * helper objects. Selecting is ignored until the page is loaded, whereas FindFirst keeps its text
 * for later. Copying has two routes: Bible text goes through SmartBibleCopy, other pages through
 * the browser's own copy.
 */
#include "render/widgets/FrameResourceView.h"

#include "platform/widgets/BrowserView.h"
#include "render/widgets/VerseClipboard.h"
#include "render/widgets/ViewPrinting.h"
#include "render/widgets/ViewSelection.h"
#include "render/widgets/ViewStylesUI.h"

// --- commands

bool TFrameResourceView::FindFirst(const QString& findString)
{
    // A second call before the page is loaded replaces the waiting text. The result true means the
    // request was taken, not that the text was found.
    if (!Page.FLoaded) {
        Requests.FFindFirstOnIdle = findString;
        return true;
    }
    EmbeddedWB1->FindFirst(findString,
                           WebColor(ResolveColorRgb(Properties.KeyHilightColor, &PaletteSystemColorRgb)));
    return true;
}

void TFrameResourceView::FindDialog()
{
    EmbeddedWB1->ShowFindDialog();
}

void TFrameResourceView::CopyToClipboard()
{
    if (!SelectionExists())
        return;
    if (BibleTextShown())
        SmartBibleCopy(Properties.ForcePlainTextCopy1, false, false);
    else
        EmbeddedWB1->CopySelection();
}

// --- selection and copy

void TFrameResourceView::SelectAll()
{
    if (Page.FLoaded)
        Selection->SelectAll();
}

void TFrameResourceView::SelectNone()
{
    if (Page.FLoaded)
        Selection->SelectNone();
}

void TFrameResourceView::SelectWordAtPos(int ScreenX, int ScreenY)
{
    // Screen to widget to document: at 200 % zoom a point 300 pixels from the left edge of the
    // browser becomes 150.
    if (Page.FLoaded)
        Selection->SelectWordAt(ClientToDocument(EmbeddedWB1->mapFromGlobal(QPoint(ScreenX, ScreenY))));
}

void TFrameResourceView::WhenSelectionCurrent(std::function<void()> done)
{
    // The callback may run after this method has returned, so whatever it captures must still
    // exist then.
    EmbeddedWB1->RefreshState(std::move(done));
}

void TFrameResourceView::SelectVerseTagText(int Verse)
{
    // Verse 16 has the element ID Xqvbidvt16; zero and negative numbers are ignored.
    if (Verse > 0 && Page.FLoaded)
        Selection->SelectElementText(QStringLiteral("Xqvbidvt") + QString::number(Verse));
}

QString TFrameResourceView::GetSelectedText(bool AsHTML) const
{
    return Page.FLoaded ? Selection->SelectedText(AsHTML, BibleTextShown()) : QString();
}

QString TFrameResourceView::SelText() const
{
    return GetSelectedText(false);
}

QString TFrameResourceView::SelectedTextRawHTML() const
{
    return GetSelectedText(true);
}

QString TFrameResourceView::SelectionSpanExpand()
{
    return SelectionExists() ? Selection->SpanExpand() : QString();
}

void TFrameResourceView::SmartBibleCopy(bool plainText, bool append, bool copyAll)
{
    // With copyAll no selection is needed, because the source of the whole page is copied instead.
    if (!Page.FLoaded || !BibleTextShown() || (!copyAll && !SelectionExists()))
        return;
    CopyMarkedHtmlToClipboard(copyAll ? Page.FCurrentSource : EmbeddedWB1->SelectedHtml(), plainText, append);
}

void TFrameResourceView::SetNoSelectMode()
{
    FNoSelectMode = true;
    EmbeddedWB1->SetTextSelectable(false);
    update(); // no border from now on
}

void TFrameResourceView::Print()
{
    Printing->Print(window());
}

/*
 * Holds the verse range of the search and the ways to choose it: a book, a predefined range or
 * typed text. Each choice ends in SetRange, which stores VerseRangeList and rewrites the label, so
 * the two stay in step. Text becomes ranges through ParseRanges, where an empty list means that
 * nothing was recognized; callers then keep the current range.
 */
#include "tools/widgets/FormSearchBible2Dlg.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/settings/QVProperties.h"
#include "platform/widgets/GridPopupMenu.h"
#include "tools/search/PredefinedRanges.h"

#include <QAction>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>

namespace {

/// The book menu starts a new column at these items (1-based); the one at kBookBarItem after a bar.
constexpr int kBookColumnItems[] = {21, 40, 60};
// This item is also in the column list, so it gets both a new column and a bar. With 66 books the
// columns hold 20, 19, 20 and 7 items.
constexpr int kBookBarItem = 40;

} // namespace

// ---------------------------------------------------------------------------------------------
// The search range
// ---------------------------------------------------------------------------------------------

void TFormSearchBible2Dlg::UpdateRangeLabel()
{
    // Without a Bible only the label goes blank; VerseRangeList is kept and shows again once a
    // Bible is selected.
    const TQVBibleModule* bible = Bible();
    FLabelRange->setText(bible ? bible->ReadableVerseRefs(VerseRangeList, true, true) : QString());
}

void TFormSearchBible2Dlg::SetRange(const TVerseRangeList& Ranges)
{
    VerseRangeList = Ranges;
    UpdateRangeLabel();
}

void TFormSearchBible2Dlg::SetRange(int First, int Last)
{
    SetRange(TVerseRangeList{{First, Last}});
}

TVerseRangeList TFormSearchBible2Dlg::ParseRanges(const QString& Text) const
{
    // A missing parser looks to callers just like unrecognized text.
    if (!Parser)
        return {};
    return SearchRangeParserOf(*Parser)(Text);
}

void TFormSearchBible2Dlg::PopupMenuBooksPopup()
{
    // Cleared before the Bible is tested, so that no books of an earlier Bible remain when none is
    // selected.
    FPopupMenuBooks->Clear();
    TQVBibleModule* bible = Bible();
    if (!bible)
        return;
    const TStringList& books = bible->LongBookList();
    for (int i = 0; i < books.Count(); ++i) {
        // Books count from 1 and the list from 0: books[0] is book 1.
        const int book = i + 1;
        auto* action = new QAction(books[i], FPopupMenuBooks);
        action->setData(book);
        connect(action, &QAction::triggered, this, [this, bible, book] {
            // The Bible may have changed while the menu was open; the range is read in the one it
            // was built from, as long as that is still selected.
            if (Bible() != bible)
                return;
            SetRange(bible->GetVerseNum(book, 1, 1), bible->GetVerseNum(book, 255, 255));
        });
        const bool newColumn = std::find(std::begin(kBookColumnItems), std::end(kBookColumnItems), book) !=
                               std::end(kBookColumnItems);
        FPopupMenuBooks->AddItem(action, newColumn, book == kBookBarItem);
    }
}

void TFormSearchBible2Dlg::PopupMenuCustomPopup()
{
    FPopupMenuCustom->clear();
    FPopupMenuCustom->addAction(FActionManualRange);
    FPopupMenuCustom->addSeparator();
    const TSearchRangeParser parse = [this](const QString& Text) { return ParseRanges(Text); };
    for (const QString& line : Properties.PredefinedBibleSearchRanges) {
        const TPredefinedRangeLine read = ReadPredefinedRangeLine(line, parse);
        const QString caption = PredefinedRangeMenuCaption(read);
        if (caption == QLatin1String("-")) {
            FPopupMenuCustom->addSeparator();
            continue;
        }
        QAction* action = FPopupMenuCustom->addAction(caption);
        // A line that yields no range stays visible but can't be chosen.
        action->setEnabled(!read.Ranges.empty());
        // The line is captured by value, because the reference ends with the loop pass. Its text
        // is parsed again on the click, which is why PredefinedRangeClick repeats the test for an
        // empty result.
        connect(action, &QAction::triggered, this, [this, line] { PredefinedRangeClick(line); });
    }
    FPopupMenuCustom->addSeparator();
    FPopupMenuCustom->addAction(FActionEditRanges);
}

void TFormSearchBible2Dlg::PredefinedRangeClick(const QString& Line)
{
    const TPredefinedRangeLine read =
        ReadPredefinedRangeLine(Line, [this](const QString& Text) { return ParseRanges(Text); });
    if (!read.Ranges.empty())
        SetRange(read.Ranges);
}

void TFormSearchBible2Dlg::ManualRangeClick()
{
    // The suggested text is written by the KJV module, not by the selected Bible as in the label.
    // Without that module the field starts empty.
    const TQVBibleModule* kjv = KJV();
    const QString preset = kjv ? kjv->ReadableVerseRefs(VerseRangeList, false, true) : QString();
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Enter Bible search range"),
                                               QStringLiteral("Enter a custom range or list of ranges."),
                                               QLineEdit::Normal, preset, &ok);
    if (!ok)
        return;
    const TVerseRangeList ranges = ParseRanges(text);
    if (ranges.empty()) {
        QMessageBox::information(this, windowTitle(),
                                 Lines("Verse range(s) not recognized. Enter verse range(s) in this format:\r"
                                       "Ge-Ex; Mt-Joh; 1Jo-3Jo; Psalm 119"));
        return;
    }
    SetRange(ranges);
}

void TFormSearchBible2Dlg::EditRangesClick()
{
    // The editor works on a copy, so cancelling leaves the settings as they were.
    QStringList lines = Properties.PredefinedBibleSearchRanges.ToQStringList();
    if (!FServices || !FServices->EditRanges(lines, this))
        return;
    const TQVBibleModule* kjv = KJV();
    // Without the KJV module the writer returns an empty text for any range.
    const TSearchRangeWriter write = [kjv](const TVerseRangeList& Ranges) {
        return kjv ? kjv->ReadableVerseRefs(Ranges, false, true) : QString();
    };
    lines = RebuildPredefinedRangeLines(
        lines, [this](const QString& Text) { return ParseRanges(Text); }, write);
    // The list keeps its comma-text form; only its items change.
    Properties.PredefinedBibleSearchRanges.Clear();
    // The menu isn't touched here; it reads the new lines the next time it opens.
    for (const QString& line : lines)
        Properties.PredefinedBibleSearchRanges.Add(line);
}

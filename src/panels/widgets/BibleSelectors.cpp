/*
 * Fills two combo boxes with books and chapters and translates between their rows and Bible
 * references. Rows count from 0 while books and chapters count from 1, so row 0 is book 1, and row
 * -1 means nothing is chosen. FillBooks has to precede ShowReference, which selects a book row but
 * never fills the book list.
 */
#include "panels/widgets/BibleSelectors.h"

#include "modules/bible/QVBibleModule.h"
#include "panels/models/BibleNavigation.h"
#include "panels/widgets/PanelChrome.h"

#include <QComboBox>
#include <QSignalBlocker>

TBibleSelectors::TBibleSelectors(QWidget* Parent)
{
    FBook = new QComboBox(Parent);
    FBook->setObjectName(QStringLiteral("ComboBoxBook"));
    FBook->setToolTip(RichHint(QStringLiteral("Current Book")));
    FBook->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FBook->setMinimumContentsLength(12);
    FChapter = new QComboBox(Parent);
    FChapter->setObjectName(QStringLiteral("ComboBoxChapter"));
    FChapter->setToolTip(RichHint(QStringLiteral("Current Chapter")));
    FChapter->setMinimumContentsLength(3);
    FChapter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void TBibleSelectors::FillBooks(const TQVBibleModule* Bible)
{
    const QSignalBlocker block(FBook);
    const int previous = FBook->currentIndex();
    FBook->setUpdatesEnabled(false);
    FBook->clear();
    if (Bible)
        FBook->addItems(BookSelectorItems(*Bible));
    // The row was read before clear() dropped it. Row 65 kept against a new list of 27 books
    // becomes -1, no choice.
    FBook->setCurrentIndex(previous < FBook->count() ? previous : -1);
    FBook->setUpdatesEnabled(true);
}

void TBibleSelectors::ShowReference(const TQVBibleModule& Bible, int OldBook, int Book, int Chapter)
{
    if (Book != OldBook) {
        FBook->setCurrentIndex(Book - 1);
        const QSignalBlocker block(FChapter);
        FChapter->clear();
        FChapter->addItems(ChapterSelectorItems(Bible, Book));
        FChapter->setCurrentIndex(Chapter - 1);
    }
    // Covers a move within the same book; after a refill the row normally matches already.
    if (FChapter->currentIndex() + 1 != Chapter)
        FChapter->setCurrentIndex(Chapter - 1);
}

void TBibleSelectors::Clear()
{
    FBook->clear();
    FChapter->clear();
}

std::optional<int> TBibleSelectors::ChosenBookVerse(const TQVBibleModule& Bible) const
{
    if (FBook->currentIndex() < 0)
        return std::nullopt;
    return Bible.GetVerseNum(FBook->currentIndex() + 1, 1, 1);
}

std::optional<int> TBibleSelectors::ChosenChapterVerse(const TQVBibleModule& Bible) const
{
    if (FBook->currentIndex() < 0 || FChapter->currentIndex() < 0)
        return std::nullopt;
    return Bible.GetVerseNum(FBook->currentIndex() + 1, FChapter->currentIndex() + 1, 1);
}

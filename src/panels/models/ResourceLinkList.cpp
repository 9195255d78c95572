/*
 * Turns a book's entry indexes and an absolute verse number into the titles and caption texts of a
 * links panel, and finds the entry index again from a listed title.
 */
#include "panels/models/ResourceLinkList.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"

TResourceLinkList BuildResourceLinkList(const TQVDictionaryModule& Book, int Ref,
                                        const TEntryIndexArray& Entries, const TQVBibleModule& Bible)
{
    TResourceLinkList list;
    const TStringList& titles = Book.EntryTitles();
    // An index equal to the title count is already out of range, so Items can be shorter than
    // Entries.
    for (const std::uint16_t entry : Entries)
        if (entry < titles.Count())
            list.Items << titles[entry];
    list.LabelTitle = Book.Title();
    // Verse numbers start at 1. For 0 or a number past the last verse, LabelRef stays empty.
    if (Ref >= 1 && Ref <= Bible.NumberOfVerses()) {
        int book = 0, chapter = 0, verse = 0;
        Bible.GetReference(Ref, book, chapter, verse);
        list.Caption = QStringLiteral("%1: %2 %3:%4")
                           .arg(Book.ShortTitle(), Bible.BookName(book, false))
                           .arg(chapter)
                           .arg(verse);
        list.LabelRef = QStringLiteral("%1 %2:%3").arg(Bible.BookName(book, true)).arg(chapter).arg(verse);
    } else {
        list.Caption = Book.ShortTitle();
    }
    return list;
}

int ResourceLinkEntryNumber(const TQVDictionaryModule& Book, const QString& Title)
{
    return Book.EntryTitles().IndexOf(Title);
}

#pragma once

// The content of the reference-links panel (TDlgResourceLink2): the entries of one book that cite a
// verse, listed by title, and the texts naming the book and the verse.

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>
#include <QStringList>

class TQVBibleModule;
class TQVDictionaryModule;

/// What the panel shows for the entries of a book that cite one verse.
struct TResourceLinkList
{
    /// The panel's caption: "%s: %s %d:%d" (book short title, short book name, chapter, verse).
    QString Caption;
    /// The book's title (plain text).
    QString LabelTitle;
    /// "%s %d:%d" (long book name, chapter, verse); plain text.
    QString LabelRef;
    /// One entry title per listed entry, in the order given.
    QStringList Items;
};

/// The list for the entries `Entries` (indexes into `Book`'s entry titles, as the book's verse index
/// gives them) that cite absolute verse `Ref`, whose reference is written with `Bible`'s book names.
/// Entry indexes outside the book's title list are left out; a verse outside `Bible` gives the
/// captions without a reference.
TResourceLinkList BuildResourceLinkList(const TQVDictionaryModule& Book, int Ref,
                                        const TEntryIndexArray& Entries, const TQVBibleModule& Bible);

/// The entry number of the listed title `Title` in `Book` (its index in the entry titles); -1 when
/// the book has no entry of that title (any more).
int ResourceLinkEntryNumber(const TQVDictionaryModule& Book, const QString& Title);

#pragma once

#include "platform/StringList.h"

#include <QString>

#include <vector>

// Where the panels start: the decisions of the start-up over the remembered "ActiveResources" items
// and verse, taken on plain descriptions of the installed modules so that they run headless. Items of
// "ActiveResources": 0 the Bible panel's Bible, 1 the commentary, 2 its entry, 3 the book, 4 its
// entry, 5 the verse list's Bible (short titles; entries as decimal text). The list counts only when
// it has more than 4 items.

/// What the decisions need of an installed book or commentary, in the order of its array.
struct TStartupModule
{
    QString ShortTitle;
    QString InternalID;
    int EntryCount = 0;
};

/// Index into the Bibles of the Bible panel's Bible: with item 0 given, the last Bible whose short
/// title equals it exactly, else the first Bible; without it `KJVIndex`.
int ChooseStartupBible(const TStringList& ActiveResources, const std::vector<QString>& BibleShortTitles,
                       int KJVIndex);

/// The Bible panel's verse and scroll position.
struct TStartupVerse
{
    int Verse = 1;
    int ScrollPosition = 0;
};
/// `LastBibleVerse` at `DocPosBible`, or verse 1 at position 0 when it lies outside 1..`VerseCount`.
TStartupVerse ChooseStartupVerse(int LastBibleVerse, int DocPosBible, int VerseCount);

/// Which module a book or commentary panel starts on and with which entry.
struct TStartupEntry
{
    /// Index into the array of modules.
    int Module = 0;
    /// The entry (book) or 0-based verse (commentary) to show.
    int Entry = 0;
    /// The remembered item was used: the remembered scroll position applies too.
    bool Restored = false;
};

/// An "ActiveResources" entry item as a whole number: decimal text with optional blanks around it;
/// empty or anything else gives 0 (a damaged settings file must not stop the start).
int ActiveResourceEntry(const QString& Item);

/// The book panel: with item 3 naming a book of `DictShortNames` (case ignored), the last book whose
/// short title equals it exactly (else the first), at entry item 4, or 0 when that is negative or not
/// below the book's entry count; otherwise the first book, not restored. `Books` is not empty.
TStartupEntry ChooseStartupBook(const TStringList& ActiveResources, const TStringList& DictShortNames,
                                const std::vector<TStartupModule>& Books);

/// Internal id of the commentary shown on a first start.
inline const QString kDefaultCommentaryID = QStringLiteral("ETSKQV");

/// The commentary panel: with item 1 naming a commentary of `CommentShortNames` (case ignored), the
/// last commentary whose short title equals it exactly (else the first), at entry item 2, or at
/// `BibleVerse` - 1 when that is negative or not below its entry count; otherwise the last
/// commentary with internal id "ETSKQV" (else the first) at `BibleVerse` - 1, not restored.
/// `Commentaries` is not empty.
TStartupEntry ChooseStartupCommentary(const TStringList& ActiveResources,
                                      const TStringList& CommentShortNames,
                                      const std::vector<TStartupModule>& Commentaries, int BibleVerse);

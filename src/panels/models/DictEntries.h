#pragma once

// Headless rules of the book panel (TFrameDictView): the sub-title of an entry, stepping between
// entries, finding an entry by its title and the captions of its history menus.

#include <QString>

#include <functional>

class TQVDictionaryModule;
class TStringList;

/// Which Strong's lexicon of the main window a book is.
enum class TLexiconKind
{
    lkNone,
    lkHebrew, ///< the main window's HebLex
    lkGreek,  ///< the main window's GrkLex
};

/// The sub-title (the view's SpecialSubTitle) of entry `Entry` of a book:
/// - a Strong's lexicon, when the Strong's-numbered Bible `StrongsBible` (its short title; empty when
///   there is none) exists: a link that searches that Bible for the entry's number (entry n stands
///   for number n + 1);
/// - else nothing for a read-only book or a negative entry;
/// - else (a user-editable book) a link that edits the entry when `EntryTextEmpty` says it has no
///   text yet (asked only then: it reads the entry).
/// Module texts are escaped.
QString DictEntrySubTitle(TLexiconKind Lexicon, const QString& StrongsBible, bool ReadOnly, int Entry,
                          const std::function<bool()>& EntryTextEmpty);

/// The entry that "next entry" shows while picker item `ItemIndex` (-1: none) of `ItemCount` is
/// chosen in a book of `EntryCount` entries: the next item, wrapping from the last to the first; 0
/// for anything outside the entries. -1 (nothing to do) without items or entries.
int NextEntryIndex(int ItemIndex, int ItemCount, int EntryCount);
/// The same for "previous entry": the item before, wrapping from the first to the last; with no item
/// chosen the first entry.
int PrevEntryIndex(int ItemIndex, int ItemCount, int EntryCount);

/// True when `Titles` (in the case-insensitive order of built modules) holds `Title`, ignoring case;
/// found by bisection.
bool HasEntryTitled(const TStringList& Titles, const QString& Title);
/// The index of `Title` in `Titles`, ignoring case: by bisection, and for titles that are not in
/// order by a scan; -1 when absent or empty.
int FindEntryTitle(const TStringList& Titles, const QString& Title);

/// The caption of a history menu item: the book's short title, " - " and the title of entry
/// `Entry`; "Internal Error" when there is no book or no such entry. Not a menu text yet (see
/// MenuText).
QString DictHistoryCaption(const TQVDictionaryModule* Book, int Entry);

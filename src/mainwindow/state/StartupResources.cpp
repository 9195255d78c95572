/*
 * Chooses the module, entry and verse the panels start on from the remembered items, with a
 * fallback for what is absent or out of range. A book or commentary is found in two steps: its
 * title must be in the name list, then the module array is searched from the end for an exact
 * match. No state is kept between calls; the commentary choice takes the Bible verse as input, so
 * that verse must be settled first.
 */
#include "mainwindow/state/StartupResources.h"

namespace {

/// The remembered list counts only with more than 4 items.
bool HasActiveResources(const TStringList& ActiveResources)
{
    return ActiveResources.Count() > 4;
}

/// The last module whose short title equals `Title` exactly; 0 when none does.
int LastWithShortTitle(const std::vector<TStartupModule>& Modules, const QString& Title)
{
    for (int i = int(Modules.size()) - 1; i >= 0; --i) {
        if (Modules[std::size_t(i)].ShortTitle == Title)
            return i;
    }
    return 0;
}

/// Item `Index` names a module of `ShortNames` (compared as the name list compares).
bool NamesListedModule(const TStringList& ActiveResources, int Index, const TStringList& ShortNames)
{
    // More than 4 items also makes indexes 0 to 4 valid, so this test must come before any item is
    // read, here and in the callers.
    if (!HasActiveResources(ActiveResources))
        return false;
    const QString& item = ActiveResources[Index];
    return !item.isEmpty() && ShortNames.IndexOf(item) >= 0;
}

} // namespace

int ChooseStartupBible(const TStringList& ActiveResources, const std::vector<QString>& BibleShortTitles,
                       int KJVIndex)
{
    if (!HasActiveResources(ActiveResources) || ActiveResources[0].isEmpty())
        return KJVIndex;
    for (int i = int(BibleShortTitles.size()) - 1; i >= 0; --i) {
        if (BibleShortTitles[std::size_t(i)] == ActiveResources[0])
            return i;
    }
    return 0;
}

TStartupVerse ChooseStartupVerse(int LastBibleVerse, int DocPosBible, int VerseCount)
{
    // With 31 verses, a remembered 32 gives verse 1, and the scroll position is dropped with it.
    if (LastBibleVerse < 1 || LastBibleVerse > VerseCount)
        return TStartupVerse{1, 0};
    return TStartupVerse{LastBibleVerse, DocPosBible};
}

int ActiveResourceEntry(const QString& Item)
{
    bool ok = false;
    // Text such as "12a" or a number too large for int gives 0, but "-3" comes through as -3, so
    // callers check the range.
    const int value = Item.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

TStartupEntry ChooseStartupBook(const TStringList& ActiveResources, const TStringList& DictShortNames,
                                const std::vector<TStartupModule>& Books)
{
    if (!NamesListedModule(ActiveResources, 3, DictShortNames))
        return TStartupEntry{0, 0, false};
    // A title differing only in case passes the name list but not this exact search, which then
    // gives book 0.
    const int book = LastWithShortTitle(Books, ActiveResources[3]);
    int entry = ActiveResourceEntry(ActiveResources[4]);
    if (entry < 0 || entry >= Books[std::size_t(book)].EntryCount)
        entry = 0;
    return TStartupEntry{book, entry, true};
}

TStartupEntry ChooseStartupCommentary(const TStringList& ActiveResources,
                                      const TStringList& CommentShortNames,
                                      const std::vector<TStartupModule>& Commentaries, int BibleVerse)
{
    if (NamesListedModule(ActiveResources, 1, CommentShortNames)) {
        const int commentary = LastWithShortTitle(Commentaries, ActiveResources[1]);
        int entry = ActiveResourceEntry(ActiveResources[2]);
        // Entries count from 0 and verses from 1: with 20 entries, a remembered 25 is replaced,
        // and verse 5 gives entry 4.
        if (entry < 0 || entry >= Commentaries[std::size_t(commentary)].EntryCount)
            entry = BibleVerse - 1;
        return TStartupEntry{commentary, entry, true};
    }
    int commentary = 0;
    for (int i = int(Commentaries.size()) - 1; i >= 0; --i) {
        if (Commentaries[std::size_t(i)].InternalID == kDefaultCommentaryID) {
            commentary = i;
            break;
        }
    }
    return TStartupEntry{commentary, BibleVerse - 1, false};
}

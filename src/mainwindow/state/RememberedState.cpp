/*
 * Works in two steps: RememberModules copies titles and flags out of the live library, and
 * RecordRememberedState then writes settings from that copy without touching a module.
 * "ActiveResources" is filled by position, so the order of the Add calls matters: the Bible, the
 * commentary and its entry, the book and its entry, then the verse list's Bible.
 */
#include "mainwindow/state/RememberedState.h"

#include "mainwindow/state/ModuleLibrary.h"
#include "modules/bible/QVBibleModule.h"

namespace {

/// The KJV is the fallback wherever a Bible's short title is remembered.
const QString kKJVShortTitle = QStringLiteral("KJV");

// `SkipIndex` exempts one module by position, which keeps the KJV out of the list whatever its
// flag says. -1 matches no index, so nothing is exempt.
void AddHiddenTabs(const std::vector<TRememberedModule>& Modules, int SkipIndex, TStringList& HiddenTabs)
{
    for (int i = 0; i < int(Modules.size()); ++i)
        if (i != SkipIndex && !Modules[std::size_t(i)].ShowTab)
            HiddenTabs.Add(Modules[std::size_t(i)].ShortTitle);
}

/// The panel's module and entry as two "ActiveResources" items (two empty ones without modules), and
/// every module's `Link` flag carried into "ExcludeFromLinking".
void RecordResourcePanel(const std::vector<TRememberedModule>& Modules, const QString& Current, int Entry,
                         TQVProperties& Props)
{
    // The two empty items hold the places, so that what is added afterwards keeps its index.
    if (Modules.empty()) {
        Props.ActiveResources.Add(QString());
        Props.ActiveResources.Add(QString());
        return;
    }
    Props.ActiveResources.Add(Current);
    Props.ActiveResources.Add(QString::number(Entry));
    for (const TRememberedModule& module : Modules) {
        // Looked up before each change, so an unlinked title is not added twice. When modules
        // share a title, the last one handled decides.
        const int index = Props.ExcludeFromLinking.IndexOf(module.ShortTitle);
        if (module.Link) {
            if (index >= 0)
                Props.ExcludeFromLinking.Delete(index);
        } else if (index < 0) {
            Props.ExcludeFromLinking.Add(module.ShortTitle);
        }
    }
}

// A template because books and commentaries come in arrays of different pointer types; both
// convert to the base pointer in the loop.
std::vector<TRememberedModule> RememberResources(const auto& Modules)
{
    std::vector<TRememberedModule> result;
    result.reserve(Modules.size());
    for (const TQVDictionaryModule* module : Modules)
        result.push_back({module->ShortTitle(), module->ShowTab(), module->Link()});
    return result;
}

} // namespace

void RememberModules(const TModuleLibrary& Library, TRememberedState& State)
{
    State.Bibles.clear();
    // Reset together with the list, so a `State` filled before carries no old index over.
    State.KJVIndex = -1;
    for (const TQVBibleModule* bible : Library.Bibles()) {
        // Taken before the push_back, when the size still equals the index this Bible will get.
        if (bible == Library.KJVBible())
            State.KJVIndex = int(State.Bibles.size());
        State.Bibles.push_back({bible->ShortTitle(), bible->ShowTab(), true});
    }
    State.Books = RememberResources(Library.Dictionaries());
    State.Commentaries = RememberResources(Library.Commentaries());
}

void RecordRememberedState(const TRememberedState& State, TQVProperties& Props)
{
    const int bibleCount = int(State.Bibles.size());
    // Both bounds are checked, so -1 and an index past the end fall back to the KJV.
    Props.LastSearchedVersion = State.SearchBibleIndex >= 0 && State.SearchBibleIndex < bibleCount
                                    ? State.Bibles[std::size_t(State.SearchBibleIndex)].ShortTitle
                                    : kKJVShortTitle;

    // Bibles first, then books, then commentaries (the list's own sorting may reorder them).
    Props.HiddenTabs.Clear();
    AddHiddenTabs(State.Bibles, State.KJVIndex, Props.HiddenTabs);
    AddHiddenTabs(State.Books, -1, Props.HiddenTabs);
    AddHiddenTabs(State.Commentaries, -1, Props.HiddenTabs);

    Props.LastBibleVerse = State.BibleVerse;
    Props.ShowBibleMargin = !State.HideMargin;

    // With Bible "KJV", no commentary, book "X" at entry 12 and no verse list, the items become
    // "KJV", "", "", "X", "12", "KJV".
    Props.ActiveResources.Clear();
    Props.ActiveResources.Add(State.CurrentBible);

    Props.DocPosBible = State.BibleScrollPosition;
    Props.DocPosBook = State.Books.empty() ? 0 : State.BookPosition;
    Props.DocPosCommentary = State.Commentaries.empty() ? 0 : State.CommentaryPosition;

    RecordResourcePanel(State.Commentaries, State.CurrentCommentary, State.CommentaryEntry, Props);
    RecordResourcePanel(State.Books, State.CurrentBook, State.BookEntry, Props);

    // A verse list without a Bible adds nothing, leaving five items instead of six.
    if (!State.HasActiveVerseList)
        Props.ActiveResources.Add(kKJVShortTitle);
    else if (State.VerseListBible)
        Props.ActiveResources.Add(*State.VerseListBible);
}

/*
 * Runs the search commands and hands their results to the result panels. A Bible search fills a
 * request struct, goes through RunBibleSearch and ends as a verse list in the main window.
 * Searches of books, commentaries and the library fill a result store with one node per module and
 * end in LoadSearchResultsTree, which takes the store over. The Bible, Words of Christ and full
 * library dialogs come back after a search without results, so their methods loop until there is
 * something to show or the user cancels. CreateActions must have run before ExecuteBibleSearch
 * prompts, since that triggers one of the actions.
 */
#include "mainwindow/widgets/commands/MainSearch.h"

#include "mainwindow/widgets/layouts/ResultsPanels.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/SearchBibleModule.h"
#include "modules/search/SearchResultStore.h"
#include "modules/settings/QVProperties.h"
#include "modules/words/QVParseWords.h"
#include "panels/models/VerseListMatchCounts.h"
#include "platform/Exception.h"
#include "platform/IdleDispatcher.h"
#include "platform/StringList.h"
#include "platform/widgets/MRUComboBox.h"
#include "tools/search/BibleSearchRequest.h"
#include "tools/widgets/FormReferencePattern.h"
#include "tools/widgets/FormSearchBible2Dlg.h"
#include "tools/widgets/MainSearchWindows.h"
#include "tools/widgets/ResultsTreeFrame.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>

namespace {

// Must stay above the texts built from it: constants of one file are initialised in the order they
// are written. The leading line break puts it under the message it is appended to.
const QString kMessageHelp = QStringLiteral(
    "\nIf you are having difficulty performing a search,\nplease click help for search instructions.");
const QString kNoSearchWords = QStringLiteral("You did not enter any search words.") + kMessageHelp;
const QString kNoSecondaryText =
    QStringLiteral("A proximity search must have primary and secondary text specified.") + kMessageHelp;
const QString kNoVersesFound = QStringLiteral("No verses found matching search parameters.");
const QString kPatternTooComplex =
    QStringLiteral("The regular expression is too complex to search with. Simplify it and try again.");
const QString kNoEntriesFound = QStringLiteral("No entries found matching search criteria.");

/// "Searching..." in the status bar and the hourglass for the life of the object, also when the
/// search raises.
class TSearchingIndicator
{
public:
    // `WithStatus` false leaves the status bar alone and shows only the hourglass.
    explicit TSearchingIndicator(TMain& Owner, bool WithStatus = true)
        : FOwner(Owner), FWithStatus(WithStatus)
    {
        if (FWithStatus)
            FOwner.SetStatusText(QStringLiteral("Searching..."), false);
        // Qt keeps override cursors on a stack, so indicators may nest as long as each set has its
        // one restore, which the destructor makes.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TSearchingIndicator()
    {
        QApplication::restoreOverrideCursor();
        // The status text is cleared, not put back to what it was before the search.
        if (FWithStatus)
            FOwner.SetStatusText(QString(), false);
    }
    // A copy would restore the cursor a second time.
    TSearchingIndicator(const TSearchingIndicator&) = delete;
    TSearchingIndicator& operator=(const TSearchingIndicator&) = delete;

private:
    TMain& FOwner;
    bool FWithStatus;
};

/// The no-results message of a library search, naming the modules it could not search.
QString NoEntriesFoundText(const TSearchResultStore& Store)
{
    if (Store.SkippedModules.isEmpty())
        return kNoEntriesFound;
    // With "A" and "B" skipped, the second line reads "Not searched: A; B".
    return kNoEntriesFound + u'\n' + QStringLiteral("Not searched: ") + Store.SkippedModules.join(QStringLiteral("; "));
}

/// The kind word of a dialog search's description.
QString SearchKindWord(const TQVBibleSearchOptions& Options)
{
    // The first match wins, so a search with both the RegEx and the proximity option is called a
    // RegEx search.
    if (Options.Contains(bsoCharacterString))
        return QStringLiteral("character string search");
    if (Options.Contains(bsoRegEx))
        return QStringLiteral("RegEx search");
    if (Options.Contains(bsoProximity))
        return QStringLiteral("proximity search");
    return QStringLiteral("search");
}

} // namespace

// Turns each run of separators into one space and drops those at the start. If comma and space are
// separators, ", faith, hope" becomes "faith hope": the first two characters add nothing to an
// empty copy, and after "faith" the comma adds a space that the real space does not double.
QString CleanBibleSearchText(const QString& SearchText)
{
    QString copy;
    copy.reserve(SearchText.size());
    for (const QChar c : SearchText) {
        if (WordSeparators.Contains(c)) {
            if (!copy.isEmpty() && !copy.endsWith(u' '))
                copy += u' ';
        } else {
            copy += c;
        }
    }
    // A separator at the end of the text has left one space behind.
    return copy.trimmed();
}

TMainSearch::TMainSearch(TMain& Owner) : FOwner(Owner) {}

// Defined here because the dialogs are held by unique_ptr, which needs their complete classes to
// delete them.
TMainSearch::~TMainSearch() = default;

TMainSearchWindows& TMainSearch::Windows() const
{
    return FOwner.SearchWindows();
}

// Returns false when the user stopped the search. The indicator is gone by the time the caller
// gets the answer, so its message boxes open with the normal cursor.
bool TMainSearch::RunModuleSearch(const QString& Title, const std::function<void()>& Search, bool WithStatus)
{
    TSearchingIndicator searching(FOwner, WithStatus);
    return Windows().RunModuleSearch(Title, Search);
}

bool TMainSearch::RunBibleSearch(TQVBibleSearchDataStruct& Data, TVerseList& Verses)
{
    // The lambda holds `Data` and `Verses` by reference, so both must live until the search has
    // ended. When the result is false the callers drop whatever `Verses` holds.
    return RunModuleSearch(Data.Bible ? Data.Bible->ShortTitle() : QString(), [&Data, &Verses] {
        SearchBibleModule(Data, Verses);
        // A list of many verses and search words takes long to count as well.
        if (!Verses.empty())
            CountVerseListMatchesAhead(Verses, Data);
    });
}

void TMainSearch::CreateActions(QMenu& SearchMenu)
{
    auto make = [this, &SearchMenu](const char* name, const QString& caption, QList<QKeySequence> shortcuts,
                                    auto handler) {
        QAction* action = SearchMenu.addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(shortcuts);
        // Added to the window too, so that the shortcut does not depend on the menu bar being
        // shown.
        FOwner.addAction(action);
        QObject::connect(action, &QAction::triggered, &FOwner, handler);
        return action;
    };
    ActionSearchBible = make("ActionSearchBible", QStringLiteral("Search &Bible..."),
                             {QKeySequence(Qt::Key_F2)}, [this] { ActionSearchBibleExecute(); });
    // The current book is read when the action is triggered, not here; with no book open the
    // search returns at once.
    ActionSearchDictionary =
        make("ActionSearchDictionary", QStringLiteral("Quick Search in Active Boo&k..."),
             {QKeySequence(Qt::Key_F3)},
             [this] { ExecuteSimpleResourceSearch(QString(), FOwner.CurrentDictionary(), true); });
    ActionSearchCommentary =
        make("ActionSearchCommentary", QStringLiteral("Quick Search in Active &Commentary..."),
             {QKeySequence(Qt::Key_F4)},
             [this] { ExecuteSimpleResourceSearch(QString(), FOwner.CurrentCommentary(), true); });
    ActionSearchWOC =
        make("ActionSearchWOC", QStringLiteral("Search KJV Words of Christ..."),
             {QKeySequence(Qt::ALT | Qt::Key_F2)}, [this] { ExecuteRedLetterSearch(QString()); });
    ActionBigSearch = make("ActionBigSearch", QStringLiteral("Full Library Search..."),
                           {QKeySequence(Qt::ALT | Qt::Key_L), QKeySequence(Qt::ALT | Qt::Key_R)},
                           [this] { ExecuteFullLibrarySearch(QString()); });
    ActionRelatedVerseSearch =
        make("ActionRelatedVerseSearch", QStringLiteral("Find Related Verses..."), {}, [this] {
            // The current verse is both the start and the end, which makes a range of one verse.
            if (TFrameBibleView* bible = FOwner.FrameBible())
                ExecuteRelatedVerseSearch(bible->CurrentBible(), bible->Verse(), bible->Verse());
        });
    ActionRefPatternSearch = make("ActionRefPatternSearch", QStringLiteral("Reference Pattern Search"), {},
                                  [this] { ActionRefPatternSearchExecute(); });
    UpdateActions();
    // Checked again whenever the program is idle, so the Words of Christ command follows the KJV
    // being opened or closed without being told.
    TIdleDispatcher::Instance().Add(&FOwner, [this](bool&) { UpdateActions(); });
}

void TMainSearch::UpdateActions()
{
    // The action is null until CreateActions has made it.
    if (!ActionSearchWOC)
        return;
    const TQVBibleModule* kjv = FOwner.KJVBible();
    ActionSearchWOC->setEnabled(kjv && kjv->HasRedletters());
}

// Made on first use and kept, so the dialog comes back with its earlier input.
// LastSearchedBibleIndex takes its existence to mean that a search was made in this run, so
// calling this merely to look at the dialog changes that method's answer.
TFormSearchBible2Dlg& TMainSearch::FormSearchBible2Dlg()
{
    if (!FSearchBibleDialog) {
        FSearchBibleDialog = std::make_unique<TFormSearchBible2Dlg>(&FOwner);
        FSearchBibleDialog->OnHelp = [this](int HelpContext) { FOwner.ShowHelpContext(HelpContext); };
        FSearchBibleDialog->SetServices(FOwner.SearchBibleDialogServices());
    }
    return *FSearchBibleDialog;
}

TFormReferencePattern& TMainSearch::FormReferencePattern()
{
    if (!FReferencePattern) {
        FReferencePattern = std::make_unique<TFormReferencePattern>(&FOwner);
        FReferencePattern->OnLoadVerseList = [this](const TVerseList& Verses, const QString& PanelCaption,
                                                    const QString& Desc, TQVBibleModule* Bible) {
            FOwner.LoadVerseList(Verses, PanelCaption, Desc, Bible);
        };
    }
    return *FReferencePattern;
}

void TMainSearch::ActionRefPatternSearchExecute()
{
    TFormReferencePattern& form = FormReferencePattern();
    // Set at every call, since the form is kept while the current Bible may have changed.
    form.SetBible(FOwner.CurrentBible());
    form.Execute();
}

int TMainSearch::LastSearchedBibleIndex() const
{
    const std::vector<TQVBibleModule*>& bibles = FOwner.Bibles();
    if (FSearchBibleDialog) {
        // The pointer is only compared with those of the open Bibles, never followed, so a Bible
        // that is no longer open simply gives no match.
        const TQVBibleModule* chosen = FSearchBibleDialog->Bible();
        for (std::size_t i = 0; i < bibles.size(); ++i)
            if (bibles[i] == chosen)
                return int(i);
        // Does not fall back to the remembered title: once the dialog exists, its choice alone
        // counts.
        return -1;
    }
    // No search this run: the Bible remembered last time stays remembered.
    for (std::size_t i = 0; i < bibles.size(); ++i)
        if (bibles[i]->ShortTitle() == Properties.LastSearchedVersion)
            return int(i);
    return -1;
}

void TMainSearch::ShowSearchMessage(const QString& Text, bool WithHelp) const
{
    // Help opens the help page and then shows the message again; any other way of closing it ends
    // the loop.
    for (;;) {
        QMessageBox box(QMessageBox::Information, QGuiApplication::applicationDisplayName(), Text,
                        WithHelp ? QMessageBox::Ok | QMessageBox::Help : QMessageBox::Ok, &FOwner);
        // Module titles and their errors may be part of the text.
        box.setTextFormat(Qt::PlainText);
        // Enter answers OK, also when the box has a Help button.
        box.setDefaultButton(QMessageBox::Ok);
        if (box.exec() != QMessageBox::Help)
            return;
        FOwner.ShowHelpContext(kSearchMessageHelpContext);
    }
}

// Letter case does not matter: "kjv" finds "KJV". The loop does not stop at a match, so of several
// Bibles with the same short title the last one is returned; null when none fits.
TQVBibleModule* TMainSearch::BibleByAbbreviation(const QString& Abbreviation) const
{
    const QString wanted = Abbreviation.toCaseFolded();
    TQVBibleModule* found = nullptr;
    for (TQVBibleModule* bible : FOwner.Bibles())
        if (QString::localeAwareCompare(bible->ShortTitle().toCaseFolded(), wanted) == 0)
            found = bible;
    return found;
}

// --- Bible searches

void TMainSearch::ActionSearchBibleExecute()
{
    TFormSearchBible2Dlg& dialog = FormSearchBible2Dlg();
    // The command can be triggered again while the dialog is open; a second exec would start a
    // nested event loop on the same dialog.
    if (dialog.isVisible())
        return;
    // Left only by cancelling or with verses to show. Each `continue` opens the same dialog again
    // after the user has seen the reason.
    for (;;) {
        if (dialog.isVisible())
            dialog.close();
        if (dialog.exec() != QDialog::Accepted)
            return;
        TQVBibleSearchDataStruct data = dialog.GetSearchDataStruct();
        if (data.Text.isEmpty()) {
            ShowSearchMessage(kNoSearchWords, true);
            continue;
        }
        // The secondary text is required only for a proximity search; other kinds ignore that it
        // is empty.
        if (data.Options.Contains(bsoProximity) && data.TextSecondary.isEmpty()) {
            ShowSearchMessage(kNoSecondaryText, true);
            continue;
        }
        TVerseList verses;
        // Stopped: the dialog comes back with the request, to be changed or cancelled.
        if (!RunBibleSearch(data, verses))
            continue;
        // Matching gave up on some verse: whatever was found before it is an arbitrary part of the
        // result, so the user is asked for a simpler pattern rather than shown it.
        if (data.SearchResultKeysData.SearchProperties.StringSearch.RegExTooComplex) {
            ShowSearchMessage(kPatternTooComplex, true);
            continue;
        }
        // Tested after the complexity flag, because a pattern that was given up on may also leave
        // the list empty and would then be reported as having no matches.
        if (verses.empty()) {
            ShowSearchMessage(kNoVersesFound + kMessageHelp, true);
            continue;
        }
        const QString title = data.Bible ? data.Bible->ShortTitle() : QString();
        // A proximity search for "faith" in KJV is captioned "KJV proximity search: faith". All
        // three values go in with one arg call, so a "%1" typed by the user stays as typed.
        FOwner.LoadBibleSearchVerseList(
            verses, QStringLiteral("%1 %2: %3").arg(title, SearchKindWord(data.Options), data.Text), data);
        return;
    }
}

// With `Prompt` it only prepares the dialog and leaves the search to ActionSearchBibleExecute;
// without it the search runs at once, and a stopped one ends silently. `SearchRanges` is used only
// by the direct search.
void TMainSearch::ExecuteBibleSearch(const QString& SearchText, const QString& BibleAbbreviation, bool Prompt,
                                     const TVerseRangeList* SearchRanges)
{
    TQVBibleModule* named = BibleByAbbreviation(BibleAbbreviation);
    if (Prompt) {
        TFormSearchBible2Dlg& dialog = FormSearchBible2Dlg();
        // With an abbreviation that no open Bible has, the dialog keeps its own choice of Bible.
        if (named)
            dialog.ForceModule = named;
        // Only the dialog gets the cleaned text; the direct search below passes `SearchText` on
        // unchanged.
        dialog.RzMRUComboBoxSearchString()->setCurrentText(CleanBibleSearchText(SearchText));
        dialog.PageControl()->setCurrentWidget(dialog.TabSheetNormal());
        // Runs the whole dialog loop before it returns. If the dialog is already open, the handler
        // returns at once and the new text just stands in it.
        ActionSearchBible->trigger();
        return;
    }

    TQVBibleSearchDataStruct data;
    data.Evaluate = true;
    if (SearchRanges)
        data.Ranges = *SearchRanges;
    data.Text = SearchText;
    // An abbreviation that no open Bible has falls back to the current Bible.
    data.Bible = named ? named : FOwner.CurrentBible();
    TVerseList verses;
    if (!RunBibleSearch(data, verses))
        return;
    if (verses.empty()) {
        ShowSearchMessage(kNoVersesFound, true);
        return;
    }
    FOwner.LoadBibleSearchVerseList(
        verses, QStringLiteral("%1 Search: %2").arg(data.Bible->ShortTitle(), SearchText), data);
}

void TMainSearch::ExecuteRedLetterSearch(const QString& SearchText)
{
    (void)SearchText;
    TQVBibleModule* kjv = FOwner.KJVBible();
    // Tested here as well as in UpdateActions, because a caller can get here without going through
    // the action.
    if (!kjv)
        return;
    TQVBibleSearchDataStruct data;
    for (;;) {
        data.Text.clear();
        QString text;
        if (Windows().ExecuteWordsOfChristDialog(text) == kModalResultCancel)
            return;
        data.Text = text.trimmed();
        data.Options = TQVBibleSearchOptions{bsoWordsOfChristOnly};
        // From the first New Testament verse to the last verse of the KJV, so the verses before it
        // are not searched.
        data.Ranges = {TVerseRange{kFirstNewTestamentVerse, kjv->NumberOfVerses()}};
        data.Bible = kjv;
        TVerseList verses;
        // A stopped search brings the dialog back, as an empty result does further down.
        if (!RunBibleSearch(data, verses))
            continue;
        if (verses.empty()) {
            ShowSearchMessage(
                QStringLiteral("Sorry, no matching verses found (") + kjv->ShortTitle() +
                    QStringLiteral(" Words of Christ).") + u'\n' +
                    QStringLiteral("You can perform a normal Bible search with F2 (or the Search "
                                   "Bible function on the Search menu)."),
                false);
            continue;
        }
        FOwner.LoadBibleSearchVerseList(
            verses, QStringLiteral("%1 Words of Christ Search: %2").arg(kjv->ShortTitle(), data.Text), data);
        return;
    }
}

void TMainSearch::ExecuteRelatedVerseSearch(TQVBibleModule* BibleModule, int StartVerse, int EndVerse)
{
    {
        // The inner block ends the indicator before the window opens; otherwise the hourglass
        // would stay for as long as the modal window is up.
        TSearchingIndicator preparing(FOwner, false);
        Windows().SetRelatedVersesData(BibleModule, {TVerseRange{StartVerse, EndVerse}}, false);
    }
    Windows().ShowRelatedVersesModal();
}

void TMainSearch::ExecuteRelatedVerseSearchFromResults(TQVBibleModule* BibleModule,
                                                       const TVerseRangeList& VRL)
{
    {
        // In a block of its own for the same reason as in ExecuteRelatedVerseSearch; here the
        // ranges come from a result list instead of one start and end verse.
        TSearchingIndicator preparing(FOwner, false);
        Windows().SetRelatedVersesData(BibleModule, VRL, true);
    }
    Windows().ShowRelatedVersesModal();
}

// --- searches of books, commentaries and the library

void TMainSearch::ExecuteSimpleResourceSearch(const QString& SearchText, TQVDictionaryModule* Module,
                                              bool Prompt)
{
    // Null when no book or commentary is open, which the quick search commands do not test
    // themselves.
    if (!Module)
        return;
    const QString shortTitle = Module->ShortTitle();
    // The two ways search differently: with a prompt the typed text is looked for as a phrase,
    // without one `SearchText` is evaluated as an expression.
    if (Prompt) {
        QString text = SearchText;
        const int result =
            Windows().ExecuteSearchResourceDialog(QStringLiteral("Quick search in ") + shortTitle, text);
        // Retry is how the dialog asks for the full library search instead; that one starts with
        // an empty text.
        if (result == kModalResultRetry) {
            ExecuteFullLibrarySearch(QString());
            return;
        }
        if (result != kModalResultOk)
            return;
        auto store = std::make_unique<TSearchResultStore>(text);
        // The node stands for the one module searched. Its index is needed twice: to reach the
        // node's search keys, which the search fills, and to file the matches under it.
        const int node = store->AddNode(Module, Module->EntryCount());
        if (!RunModuleSearch(
                shortTitle,
                [&] {
                    const TEntryIndexArray entries = Module->GetEntriesWithPhrase(
                        text, store->ResourceSearchOptions, store->GetNode(node)->SearchKeysData, -1, -1);
                    store->AddEntryMatches(node, entries);
                },
                false))
            return;
        if (store->ResultCount == 0) {
            // Frees the store before the message box waits for the user.
            store.reset();
            ShowSearchMessage(
                QStringLiteral("No matching entries found in %1 for your search phrase.%2Try the "
                               "Full Library Search function to widen your search.")
                    .arg(shortTitle, QStringLiteral("\n")),
                false);
            return;
        }
        // Built in its own statement because it reads the store. Inside the call below, the move
        // could be evaluated first and leave `store` null.
        const QString desc = shortTitle + QStringLiteral(" Search: ") + store->SearchString();
        LoadSearchResultsTree(std::move(store), desc);
        return;
    }

    auto store = std::make_unique<TSearchResultStore>(SearchText);
    // Marks the text as an expression, in keeping with GetEntriesMatchingExpression below.
    store->EvaluateString = true;
    const int node = store->AddNode(Module, Module->EntryCount());
    if (!RunModuleSearch(
            shortTitle,
            [&] {
                const TEntryIndexArray entries = Module->GetEntriesMatchingExpression(
                    SearchText, TQVResourceSearchOptions(), store->GetNode(node)->SearchKeysData, -1, -1);
                store->AddEntryMatches(node, entries);
            },
            false))
        return;
    if (store->ResultCount == 0) {
        store.reset();
        ShowSearchMessage(QStringLiteral("No entries found matching search parameters."), false);
        return;
    }
    LoadSearchResultsTree(std::move(store), shortTitle + QStringLiteral(" Search: ") + SearchText);
}

namespace {

/// A module's verse count (Bibles) or entry count (books and commentaries): the size of its node.
int NodeSize(const TQVBibleModule* Bible)
{
    return Bible->NumberOfVerses();
}
// Commentaries come here too, by conversion to this base class.
int NodeSize(const TQVDictionaryModule* Resource)
{
    return Resource->EntryCount();
}

/// Adds one node per module of `Modules` to `Store`, with the module's verse or entry count; with
/// `Titles`, only the modules whose title it lists, unless it lists `All`.
template <class TModule>
void AddNodes(TSearchResultStore& Store, const std::vector<TModule*>& Modules, const TStringList* Titles,
              const QString& All)
{
    // A marker in the list stands for a whole kind. With the titles "?BOOKS" and "X", all books
    // are added, but of the Bibles and commentaries only those titled "X". A null `Titles` sets no
    // limit.
    if (Titles && Titles->IndexOf(All) >= 0)
        Titles = nullptr;
    for (TModule* module : Modules)
        if (!Titles || Titles->IndexOf(module->Title()) >= 0)
            Store.AddNode(module, NodeSize(module));
}

} // namespace

void TMainSearch::ExecuteFullLibrarySearch(const QString& SearchText, TQVBibleModule* Bible,
                                           TQVDictionaryModule* Resource)
{
    TMainSearchWindows& windows = Windows();
    if (windows.FullLibrarySearchVisible())
        return;
    // Done once, outside the loop, so the user's choices are not reset when the window comes back.
    windows.PrepareFullLibrarySearch(SearchText, Bible, Resource);
    for (;;) {
        TFullLibrarySearchChoice choice;
        const int result = windows.ShowFullLibrarySearchModal(choice);
        // The user wants to edit the reference sets: the window closes for that and is then shown
        // again.
        if (result == kModalResultDefineSets) {
            windows.DefineFullLibrarySearchSets();
            continue;
        }
        if (result != kModalResultOk)
            return;
        const QString text = choice.Text.trimmed();
        if (text.isEmpty()) {
            ShowSearchMessage(QStringLiteral("Please enter text to search for."), false);
            continue;
        }

        // A new store for each pass, so options and nodes of a failed attempt do not leak into the
        // next.
        auto store = std::make_unique<TSearchResultStore>(text);
        store->BibleSearchOptions.Include(bsoIncludeFootnotes);
        // Bibles and resources have separate option sets, so each choice has to be entered in
        // both; otherwise one library search would follow different rules by module kind.
        if (choice.MatchCase) {
            store->BibleSearchOptions.Include(bsoCaseSensitive);
            store->ResourceSearchOptions.Include(rsoCaseSensitive);
        }
        if (choice.Substring) {
            store->BibleSearchOptions.Include(bsoSubString);
            store->ResourceSearchOptions.Include(rsoSubString);
        }
        if (choice.Stemming) {
            store->BibleSearchOptions.Include(bsoStemming);
            store->ResourceSearchOptions.Include(rsoStemming);
        }
        if (choice.Fuzzy) {
            store->BibleSearchOptions.Include(bsoFuzzy);
            store->ResourceSearchOptions.Include(rsoFuzzy);
        }
        // A text with an expression character is always evaluated, and the chosen method is then
        // ignored.
        store->EvaluateString = HasExpressionCharacter(text);
        if (!store->EvaluateString) {
            // Method 1 evaluates the text with OR as the default between words, method 2 leaves it
            // unevaluated, and the others evaluate it with the default options.
            switch (choice.Method) {
            case 1:
                store->BibleSearchOptions.Include(bsoDefaultOR);
                store->ResourceSearchOptions.Include(rsoDefaultOR);
                store->EvaluateString = true;
                break;
            case 2:
                break;
            default:
                store->EvaluateString = true;
                break;
            }
        }

        if (choice.SearchSet) {
            const TStringList* titles = nullptr;
            // Index 0 takes all three kinds, 1 books and commentaries, 2 only Bibles, 3 only
            // books, 4 only commentaries. From 5 on, all three kinds are considered but limited to
            // the titles of the chosen set.
            const bool bibles = choice.RefSetIndex == 0 || choice.RefSetIndex == 2 || choice.RefSetIndex >= 5;
            const bool books = choice.RefSetIndex != 2 && choice.RefSetIndex != 4;
            const bool commentaries = choice.RefSetIndex != 2 && choice.RefSetIndex != 3;
            if (choice.RefSetIndex >= 5) {
                // Raised rather than passed on, because AddNodes takes null titles as no limit and
                // would search everything.
                if (!choice.RefSet)
                    throw Exception(QStringLiteral("Reference list object cannot be nil."));
                titles = choice.RefSet;
            }
            // Every Bible, the Strong's twins (KJVSL) included, as for the search without the window.
            if (bibles)
                AddNodes(*store, FOwner.Bibles(), titles, QStringLiteral("?BIBLES"));
            if (books)
                AddNodes(*store, FOwner.Dictionaries(), titles, QStringLiteral("?BOOKS"));
            if (commentaries)
                AddNodes(*store, FOwner.Commentaries(), titles, QStringLiteral("?COMMENTARIES"));
            // None of the wanted modules is open; the window comes back for a wider choice.
            if (store->Count() == 0) {
                store.reset();
                ShowSearchMessage(QStringLiteral("No modules to search.  Widen search reference set."),
                                  false);
                continue;
            }
        } else if (choice.SingleBible) {
            store->AddNode(choice.SingleBible, choice.SingleBible->NumberOfVerses());
        } else if (choice.SingleResource) {
            store->AddNode(choice.SingleResource, choice.SingleResource->EntryCount());
        }

        windows.RunFullLibrarySearch(*store);
        // What was found decides, not how the run ended: with at least one result the tree is
        // shown and the loop ends.
        if (store->ResultCount > 0) {
            LoadSearchResultsTree(std::move(store), QStringLiteral("Library Search: ") + text);
            return;
        }
        // Taken before the reset, since it reads the names of the skipped modules from the store.
        const QString message = NoEntriesFoundText(*store);
        store.reset();
        ShowSearchMessage(message, false);
    }
}

void TMainSearch::ExecuteFullLibrarySearchNoPrompt(const QString& SearchText)
{
    TMainSearchWindows& windows = Windows();
    // Does nothing while another library search shows its progress, or for a blank text.
    if (windows.FullLibraryProgressVisible() || SearchText.trimmed().isEmpty())
        return;
    // Options and EvaluateString keep the store's defaults; unlike the search with the window,
    // this one does not add footnotes.
    auto store = std::make_unique<TSearchResultStore>(SearchText);
    // Null titles add every open Bible, so the marker argument is never looked at and can be
    // empty.
    AddNodes(*store, FOwner.Bibles(), nullptr, QString());
    AddNodes(*store, FOwner.Dictionaries(), nullptr, QString());
    AddNodes(*store, FOwner.Commentaries(), nullptr, QString());
    windows.RunFullLibrarySearch(*store);
    if (store->ResultCount == 0) {
        const QString message = NoEntriesFoundText(*store);
        store.reset();
        ShowSearchMessage(message, false);
        return;
    }
    LoadSearchResultsTree(std::move(store), QStringLiteral("Library Search: ") + SearchText);
}

// Takes the store over, whatever happens. Returns the tree that shows it, or null when no panel
// could be made; the store is then freed with the parameter.
TResultsTreeFrame* TMainSearch::LoadSearchResultsTree(std::unique_ptr<TSearchResultStore> SearchResults,
                                                      const QString& Desc)
{
    // Done first, as another panel that is maximized would cover the results.
    FOwner.RestoreMaximizedPanel();
    TResultsTreeFrame* tree = FOwner.FActiveResultsTree;
    const bool flood = FOwner.FResultsPanels->ResultsTreeFlood();
    // The active tree is reused when the setting asks for it, or regardless of the setting when
    // ResultsTreeFlood returns true. Without an active tree a new panel is made in either case.
    if (tree && (Properties.ReuseResultTrees || flood)) {
        ResultsFrames::RecaptionAndShow(FOwner.Docking(), tree, Desc);
    } else {
        tree = FOwner.CreateResultsTreePanel(Desc, false, false, true);
        if (!tree)
            return nullptr;
    }
    // `SearchResults` is null from here on; anything still needed from it has to be read before.
    tree->LoadSearchResultStore(std::move(SearchResults));
    tree->SetDescription(Desc);
    FOwner.FocusResultsOnIdle = true;
    return tree;
}

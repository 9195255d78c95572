#pragma once

#include "modules/common/QVModuleCommonTypes.h"
#include "platform/ModalResults.h"

#include <QString>

#include <functional>

class TQVBibleModule;
class TQVDictionaryModule;
class TSearchResultStore;
class TStringList;

/// Modal results of the search windows besides kModalResultOk and kModalResultCancel (ModalResults.h).
/// The search-resource dialog's "Full Library Search." link.
inline constexpr int kModalResultRetry = 4;
/// The full-library search window's "Define Sets..." button.
inline constexpr int kModalResultDefineSets = 8;

/// What the user chose in the full-library search window when it closed with "Do Search".
struct TFullLibrarySearchChoice
{
    /// The search box's text as typed (the caller trims it).
    QString Text;
    /// `RadioGroupMethod`: 0 ALL, 1 ANY, 2 PHRASE, 3 BOOLEAN EXPRESSION.
    int Method = 0;
    bool MatchCase = false;
    bool Substring = false;
    bool Stemming = false;
    bool Fuzzy = false;
    /// "Search set of modules:" is checked; otherwise "Search single module:" is.
    bool SearchSet = false;
    /// The position in `ComboBoxRefSet`: 0 to 4 the fixed sets, 5 and above the reference sets.
    int RefSetIndex = 0;
    /// From position 5 on, the reference set's sorted member list (module titles, "?BIBLES",
    /// "?BOOKS", "?COMMENTARIES"); null for the fixed sets and for an item that lost its list. Owned
    /// by the window; valid until it is shown again.
    const TStringList* RefSet = nullptr;
    /// The module selected in `ComboBoxSingle`: one of the two, or neither when none is selected.
    TQVBibleModule* SingleBible = nullptr;
    TQVDictionaryModule* SingleResource = nullptr;
};

/// The search windows that the main window's search execution drives, as the search tools implement
/// them: the words-of-Christ dialog, the search-resource dialog, the related-verses dialog,
/// the full-library search window with its progress form, and the reference-sets dialog. The program
/// gets them through `TMainStartupEnvironment::SearchWindows`; tests give fakes. A window that is not
/// built yet answers Cancel after telling the user so. User-interface thread only.
class TMainSearchWindows
{
public:
    virtual ~TMainSearchWindows() = default;

    /// The words-of-Christ dialog (`TDlgSearchWordsOfChrist`), its search box made the active control,
    /// shown modally. Returns its modal result; `Text` receives the box's text.
    virtual int ExecuteWordsOfChristDialog(QString& Text) = 0;

    /// The search-resource dialog (`TDlgSearchResource`) captioned `Caption`, its box holding `Text`,
    /// shown modally. Returns OK, Cancel or `kModalResultRetry` (the user chose the full-library
    /// search); `Text` receives the box's text.
    virtual int ExecuteSearchResourceDialog(const QString& Caption, QString& Text) = 0;

    /// Prepares the related-verses dialog (`TDlgRelatedVerseSearch.SetData`) for `VRL` of `Bible`
    /// (absolute verses), or for a result list when `FromSearchResults`; may take a while (it reads
    /// the verses' words).
    virtual void SetRelatedVersesData(TQVBibleModule* Bible, const TVerseRangeList& VRL,
                                      bool FromSearchResults) = 0;
    /// Shows the related-verses dialog modally; it shows its own results.
    virtual int ShowRelatedVersesModal() = 0;

    /// The full-library search window (`TFormBigSearch`) is showing.
    virtual bool FullLibrarySearchVisible() const = 0;
    /// Before a run of showings: a non-empty `Text` goes into the search box, and `Bible` or
    /// `Resource` (or neither) becomes `PreselectSingleModule`.
    virtual void PrepareFullLibrarySearch(const QString& Text, TQVBibleModule* Bible,
                                          TQVDictionaryModule* Resource) = 0;
    /// Shows the window modally: OK, Cancel or `kModalResultDefineSets`; after OK `Choice` holds the
    /// user's choices.
    virtual int ShowFullLibrarySearchModal(TFullLibrarySearchChoice& Choice) = 0;
    /// After "Define Sets...": runs the reference-sets dialog (`TFormUserSets.Execute`), loads its
    /// selected set into the window (`LoadRefSetList`), checks "Search set of modules:" and updates
    /// the window (`UpdateSearchDisplay`).
    virtual void DefineFullLibrarySearchSets() = 0;

    /// The progress form (`TFormBigProgress`) is showing.
    virtual bool FullLibraryProgressVisible() const = 0;
    /// The progress form runs the search of `Store` on its worker and returns when it has ended,
    /// finished or stopped; the store's nodes and `ResultCount` then hold what was found.
    virtual void RunFullLibrarySearch(TSearchResultStore& Store) = 0;

    /// Runs `Search`, the search of the one module titled `Title`, on the progress form's worker, so
    /// that the window keeps answering: a search that ends within a moment shows nothing, a longer
    /// one shows the progress form with its Stop button until it ends. Returns false when the user
    /// stopped it; what else `Search` raises is raised again here, on the user-interface thread.
    /// `Search` must touch nothing that the user interface uses while it runs.
    virtual bool RunModuleSearch(const QString& Title, const std::function<void()>& Search) = 0;
};

#pragma once

// The entry editor's spell checker, with no window. How the editor window uses it:
// - it builds one TSpellChecker for the program's run on a worker thread (construction reads the
//   system's en_US dictionary, the KJV's words and the user's custom dictionary, about a tenth of a
//   second) and hands it to the user-interface thread, which alone uses it from then on;
// - live spelling: one second after the last change of the design view it reads the page's plain
//   text (LiveSpellMarks.h), runs Check when the text is at most kLiveSpellLimit characters long and
//   the options ask for live spelling, and draws the ranges with the page's mark script;
// - "Check Spelling" runs TSpellCheckDialog over the design view, "Spell Check Options..." runs
//   TSpellOptionsDialog on SpellConfigFileName(SettingsFolder).
// A checker whose dictionary is missing or broken reports itself unavailable (Available() false):
// every check then finds nothing and the editor says that spelling is unavailable.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

class Hunspell;
class TQVBibleModule;

/// Live spelling is used only on plain texts of at most this many characters.
inline constexpr int kLiveSpellLimit = 15000;

/// What a check pass found at a place of the text.
enum class TSpellProblem
{
    spMisspelled, ///< a word no dictionary knows
    spRepeated,   ///< the same word as the one before it, with only white space between them
};

/// One finding: `Length` UTF-16 code units of the checked text from the 0-based `Start`.
struct TSpellRange
{
    int Start = 0;
    int Length = 0;
    TSpellProblem Problem = TSpellProblem::spMisspelled;
    friend bool operator==(const TSpellRange&, const TSpellRange&) = default;
};

/// What a check pass leaves alone or reports. The first four are the choices the options dialog
/// offers; the others are fixed.
struct TSpellOptions
{
    bool LiveSpelling = true;           ///< mark words while the user types
    bool IgnoreUpperCase = true;        ///< words all in capitals ("LORD", "KJV") are not checked
    bool IgnoreWordsWithNumbers = true; ///< words holding a digit ("1st", "2Cor") are not checked
    bool ReportRepeatedWords = true;    ///< "the the" reports the second word
    bool IgnoreInternetAddresses = true;
    bool IgnoreDoubleCapitals = true; ///< words starting with two capitals and going on in lower case
    friend bool operator==(const TSpellOptions&, const TSpellOptions&) = default;
};

/// "SpellConfig" in `SettingsFolder` (a folder path ending with "/").
QString SpellConfigFileName(const QString& SettingsFolder);
/// "CustomDict.adu" in `SettingsFolder`.
QString CustomDictionaryFileName(const QString& SettingsFolder);
/// "SuggestLearn.adl" in `SettingsFolder`: the suggestions learned from the user's changes.
QString SuggestLearnFileName(const QString& SettingsFolder);

/// The options stored in the settings file `FileName` (the defaults for a missing file or key; a
/// file that cannot be read gives the defaults too).
TSpellOptions LoadSpellOptions(const QString& FileName);
/// Stores the offered options in `FileName` (replaced in one step). Raises Exception when the file
/// cannot be written.
void SaveSpellOptions(const QString& FileName, const TSpellOptions& Options);

/// The two files of a Hunspell dictionary.
struct TDictionaryFiles
{
    QString Aff;
    QString Dic;
};
/// The dictionary of `Language` ("en_US") in the first of `Folders` that holds both files; by
/// default the system's dictionary folders. None when no folder has it.
std::optional<TDictionaryFiles> FindDictionary(const QString& Language = QStringLiteral("en_US"),
                                               const QStringList& Folders = {});

/// The words of `Bible`'s word index that a dictionary can take (letters with inner apostrophes, in
/// the case written; none for a Bible without a word index), then its short book names ("Rom",
/// "1Jn", and "Jn" for the name after a number).
QStringList BibleSpellingWords(const TQVBibleModule& Bible);

/// How the maker of a checker steers its load, which takes a while with a large custom dictionary.
struct TSpellLoadControl
{
    /// A stop request abandons the load at the next line or word: the checker ends unavailable, with
    /// no custom words, and writes no file (its custom dictionary was not read whole).
    std::stop_token Stop;
    /// Called before each word of the custom dictionary goes into the dictionary, with the word's
    /// index; a test holds the load here.
    std::function<void(qsizetype)> BeforeCustomWord;
};

/// A Hunspell dictionary with the program's additions: extra words (the KJV's), the user's custom
/// dictionary (a UTF-8 file, one word a line), the words ignored for the run and the learned
/// suggestions (a UTF-8 file, one "misspelling TAB replacement" pair a line, the latest choice first).
/// A learned replacement is offered first among the suggestions, never made by itself.
/// One thread at a time; it may be built on one thread and used on another.
class TSpellChecker
{
public:
    /// Loads the dictionary `Files` (none, a missing file or a word list that does not start with its
    /// word count leaves the checker unavailable), adds `ExtraWords` and the words of the custom
    /// dictionary `CustomDictFile` (a missing or unreadable file counts as empty).
    /// `LearnFile` holds the learned suggestions (a missing or unreadable file counts as empty, broken
    /// lines are skipped). `Control` can stop the load.
    TSpellChecker(const std::optional<TDictionaryFiles>& Files, const QStringList& ExtraWords,
                  const QString& CustomDictFile, const QString& LearnFile = QString(),
                  const TSpellLoadControl& Control = {});
    ~TSpellChecker();
    TSpellChecker(const TSpellChecker&) = delete;
    TSpellChecker& operator=(const TSpellChecker&) = delete;

    bool Available() const { return FHunspell != nullptr; }
    /// A stop request ended the load before its end.
    bool Abandoned() const { return FAbandoned; }

    /// Every problem of `Text` in text order. Nothing when the checker is unavailable.
    std::vector<TSpellRange> Check(const QString& Text, const TSpellOptions& Options);
    /// The first problem that starts at or after `From` (a word before it still counts for a repeat).
    std::optional<TSpellRange> NextProblem(const QString& Text, int From, const TSpellOptions& Options);

    /// True when the dictionaries, the custom dictionary or the ignored words know `Word` (always true
    /// when the checker is unavailable).
    bool IsKnown(const QString& Word);
    /// The suggestions for `Word`, best first: the replacements learned for it (latest first), then
    /// the dictionary's.
    QStringList Suggestions(const QString& Word);
    /// The user replaced the misspelled `Word` by `Replacement`: it is offered first from now on, and
    /// the learning file is written at once (raises Exception with the system's reason when that
    /// fails; the choice is learned all the same). An empty or equal replacement teaches nothing.
    void Learn(const QString& Word, const QString& Replacement);
    /// The learned replacements of `Word`, latest first.
    QStringList Learned(const QString& Word) const;

    /// Adds `Word` to the custom dictionary and writes the file at once. The word counts as known even
    /// when the write fails, which raises Exception with the system's reason.
    void Add(const QString& Word);
    /// `Word` counts as known until the checker ends.
    void IgnoreAll(const QString& Word);
    /// The custom dictionary's words in the order added.
    const QStringList& CustomWords() const { return FCustomWords; }

private:
    /// Calls `Found` for every problem at or after `From` in text order until it returns false.
    template <typename F>
    void Scan(const QString& Text, int From, const TSpellOptions& Options, F&& Found);
    bool DictionaryKnows(const QString& Word);
    /// `Word` in the dictionary's encoding.
    QByteArray Encode(const QString& Word) const;
    void AddToDictionary(const QString& Word);
    /// Leaves the checker as a stopped load leaves it.
    void Abandon();

    std::unique_ptr<Hunspell> FHunspell;
    bool FAbandoned = false;
    /// The dictionary's encoding is UTF-8 (else ISO 8859-1, the only other one its files use here).
    bool FUtf8 = true;
    QString FCustomDictFile;
    QStringList FCustomWords;
    QString FLearnFile;
    /// Learned pairs (misspelling, replacement), latest first.
    std::vector<std::pair<QString, QString>> FLearned;
    QSet<QString> FIgnored;
    /// Answers of the dictionary by word: a text repeats its words, and live spelling checks the same
    /// text again after every pause.
    QHash<QString, bool> FKnown;
};

/// A checker built on a worker thread for the user-interface thread. Destroying the build (the editor
/// closes, the program ends) stops a load under way and waits only for the worker to notice, at its
/// next line or word.
class TSpellCheckerBuild
{
public:
    /// Makes the checker, passing `Stop` on to it (TSpellLoadControl).
    using TMaker = std::function<std::unique_ptr<TSpellChecker>(std::stop_token Stop)>;

    TSpellCheckerBuild() = default;
    ~TSpellCheckerBuild();
    TSpellCheckerBuild(const TSpellCheckerBuild&) = delete;
    TSpellCheckerBuild& operator=(const TSpellCheckerBuild&) = delete;

    /// Runs `Maker` on a worker thread. Once only.
    void Start(TMaker Maker);
    /// Start ran and Take did not.
    bool Running() const { return FResult.valid(); }
    /// The checker made (waits for the worker when it has not returned yet). Rethrows what the maker raised.
    std::unique_ptr<TSpellChecker> Take();

private:
    std::stop_source FStop;
    std::future<std::unique_ptr<TSpellChecker>> FResult;
};

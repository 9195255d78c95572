// An edit writes the new module file from the old one: the stored compressed texts of untouched
// entries are copied across as they are, the word and verse indexes are read from the old file and
// adjusted; TModuleFileSwap puts the file in place.

#include "modules/resource/ResourceModuleEditor.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/BuildProgress.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/resource/ResourceModuleWriter.h"
#include "modules/words/QVParseWords.h"
#include "platform/Exception.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <numeric>

namespace {

[[noreturn]] void RaiseIndexOutOfRange()
{
    throw Exception(QStringLiteral("Entry index out of range"));
}

/// The author detail of every edited module.
QString EditedAuthorDetail()
{
    return QStringLiteral("User module last edited %1.")
        .arg(QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}

/// Every title strictly below the next by the program's comparator (ignoring case): the order in
/// which the reader bisects the titles, and in which a new title has exactly one place.
bool TitlesStrictlyAscending(const TStringList& titles)
{
    for (int i = 1; i < titles.Count(); ++i)
        if (CompareStrings(titles[i - 1], titles[i]) >= 0)
            return false;
    return true;
}

/// Strictly ascending `titles` with `title` inserted at its place, which `position` receives.
/// Raises the string list's duplicate error for a title equal to another, ignoring case.
TStringList InsertTitle(const TStringList& titles, const QString& title, int& position)
{
    TStringList sorted = titles;
    sorted.SetCaseSensitive(false);
    sorted.SetDuplicates(TDuplicates::dupError);
    sorted.SetSorted(true);
    position = sorted.Add(title);
    return sorted;
}

/// Inserts `entry` into an ascending list unless it is there already.
void InsertSorted(TEntryIndexArray& list, std::uint16_t entry)
{
    const auto at = std::lower_bound(list.begin(), list.end(), entry);
    if (at == list.end() || *at != entry)
        list.insert(at, entry);
}

/// An ascending list without repeats, whatever order the file stored it in.
TEntryIndexArray AscendingInResourceModuleEditor(TEntryIndexArray list)
{
    if (!std::is_sorted(list.begin(), list.end())) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    return list;
}

/// The word and verse indexes of a module being edited: read from its file, then adjusted.
class TEditedIndexes
{
public:
    explicit TEditedIndexes(const TQVDictionaryModule& module)
    {
        const TStringList* words = module.IndexedWordList();
        if (!words)
            throw Exception(QStringLiteral("Attempt to access module while being updated."));
        if (std::uint32_t(words->Count()) != module.NumberOfWords())
            throw Exception(QStringLiteral("The resource module %1 is damaged: its word list has %2 words "
                                           "but its word index %3.")
                                .arg(module.FileName())
                                .arg(words->Count())
                                .arg(module.NumberOfWords()));
        FWords.reserve(std::size_t(words->Count()));
        for (int i = 0; i < words->Count(); ++i)
            FWords.push_back(
                TIndexedWord{(*words)[i], AscendingInResourceModuleEditor(module.WordIndexEntries(i))});
        FVerses.resize(std::size_t(kStandardVerseCount));
        if (module.HasVerseIndexes())
            for (int v = 0; v < kStandardVerseCount; ++v)
                FVerses[std::size_t(v)] = AscendingInResourceModuleEditor(module.GetEntriesForVerse(v));
    }

    /// Entries at or above `entry` move up by one, making room for a new entry there.
    void InsertEntry(int entry)
    {
        ForEachList([entry](TEntryIndexArray& list) {
            for (std::uint16_t& e : list)
                if (e >= entry)
                    ++e;
        });
    }

    /// `entry` leaves every list; with `close`, the entries above it move down by one.
    void RemoveEntry(int entry, bool close)
    {
        ForEachList([entry, close](TEntryIndexArray& list) {
            list.erase(std::remove(list.begin(), list.end(), std::uint16_t(entry)), list.end());
            if (close)
                for (std::uint16_t& e : list)
                    if (e > entry)
                        --e;
        });
    }

    /// Adds `entry` to every verse it refers to (`found`: per-verse lists of IndexVerseReferences).
    void AddVerses(const TVerseEntryLists& found, int entry)
    {
        for (std::size_t v = 0; v < found.size() && v < FVerses.size(); ++v)
            if (!found[v].empty())
                InsertSorted(FVerses[v], std::uint16_t(entry));
    }

    /// Adds `entry` to the words of `found`; a word the list lacks is appended. Words are matched
    /// exactly (case-sensitive) wherever they stand, as edits append words out of order.
    void AddWords(const TWordEntryList& found, int entry)
    {
        if (found.Count() == 0)
            return;
        QHash<QString, std::size_t> positions;
        positions.reserve(qsizetype(FWords.size()));
        for (std::size_t i = 0; i < FWords.size(); ++i)
            positions.insert(FWords[i].Word, i);
        for (const TIndexedWord& word : found.ToIndexedWords()) {
            const auto at = positions.constFind(word.Word);
            if (at == positions.constEnd())
                FWords.push_back(TIndexedWord{word.Word, {std::uint16_t(entry)}});
            else
                InsertSorted(FWords[*at].Entries, std::uint16_t(entry));
        }
    }

    /// The words left with entries, in list order.
    TIndexedWords TakeWords()
    {
        FWords.erase(std::remove_if(FWords.begin(), FWords.end(),
                                    [](const TIndexedWord& word) { return word.Entries.empty(); }),
                     FWords.end());
        return std::move(FWords);
    }

    TVerseEntryLists TakeVerses() { return std::move(FVerses); }

private:
    template <class F> void ForEachList(F f)
    {
        for (TIndexedWord& word : FWords)
            f(word.Entries);
        for (TEntryIndexArray& list : FVerses)
            f(list);
    }

    TIndexedWords FWords;
    TVerseEntryLists FVerses;
};

/// Indexes the scripture references of entry `entry` (rewriting `text`, see IndexVerseReferences)
/// and its words, with a book's `title` when given.
void IndexEditedEntry(TEditedIndexes& indexes, QString& text, const QString* title, int entry,
                      const TQVBibleModule* bible)
{
    TVerseEntryLists verses;
    IndexVerseReferences(text, bible, entry, verses);
    indexes.AddVerses(verses, entry);
    TWordEntryList words;
    if (title)
        IndexEntryWords(*title, entry, words, PunctuationChars, false);
    IndexEntryWords(text, entry, words, PunctuationChars, true);
    indexes.AddWords(words, entry);
}

/// What an in-place rewrite writes besides the indexes.
struct TRewrite
{
    /// Per new entry: the old entry whose stored text it keeps, -1 for none.
    std::vector<int> Source;
    /// The entry that takes `ChangedText` instead, -1 for none.
    int Changed = -1;
    TCompressedText ChangedText;
    TStringList Titles;
};

std::vector<int> Identity(int count)
{
    std::vector<int> source(static_cast<std::size_t>(count));
    std::iota(source.begin(), source.end(), 0);
    return source;
}

/// The new file's content: `module`'s header fields, the rewrite's entries and titles, `indexes`.
TResourceModuleContent EditedContent(const TQVDictionaryModule& module, const TRewrite& rewrite,
                                     TEditedIndexes& indexes)
{
    TResourceModuleContent content;
    content.IsCommentary = module.IsCommentary();
    content.Title = module.Title();
    content.ShortTitle = module.ShortTitle();
    content.InternalID = module.InternalID();
    content.AuthorDetail = EditedAuthorDetail();
    content.HashSeed = kHashSeedUserModule;
    content.MajorVersion = 5;
    content.EntryCount = int(rewrite.Source.size());
    content.EntryText = [&module, &rewrite](int i) {
        if (i == rewrite.Changed)
            return rewrite.ChangedText;
        const int old = rewrite.Source[std::size_t(i)];
        if (old < 0)
            return TCompressedText{};
        const TCompressedStringData record = module.EntryRecord(old);
        return TCompressedText{module.StoredBytes(record), record.UncompressedLength};
    };
    content.EntryTitles = rewrite.Titles;
    content.VerseLists = indexes.TakeVerses();
    content.Words = indexes.TakeWords();
    return content;
}

/// A commentary's title list: the short reference of every verse with text, `changed` having text
/// when `changedHasText`.
TStringList CommentaryTitles(const TQVDictionaryModule& module, int changed, bool changedHasText,
                             const TQVBibleModule& bible)
{
    TStringList titles;
    for (int i = 0; i < module.EntryCount(); ++i) {
        const bool hasText = i == changed ? changedHasText : module.EntryRecord(i).Offset != 0;
        if (hasText)
            titles.Add(bible.ReadableVerseRef(std::uint16_t(i + 1), false));
    }
    return titles;
}

/// Every book entry's title with its text as object (none for an entry without text).
TStringList EntriesWithTexts(const TQVDictionaryModule& module)
{
    TStringList entries;
    for (int i = 0; i < module.EntryCount(); ++i) {
        const QString text = module.GetEntryText(i);
        entries.AddObject(module.EntryTitles()[i], text.isEmpty() ? QVariant() : QVariant(text));
    }
    return entries;
}

/// RebuildModuleFile of a book with the program's progress window showing.
bool RebuildBook(TQVDictionaryModule& module, const TStringList& entries)
{
    TBuildProgress* progress = FormImportProgress;
    struct THide
    {
        TBuildProgress* Progress;
        ~THide()
        {
            if (Progress)
                Progress->HideProgress();
        }
    } hide{progress};
    if (progress) {
        progress->ShowProgress();
        progress->UpdatePass(QStringLiteral("Rebuilding module... "));
        progress->UpdateProg(QString());
        progress->SetMeterBounds(0, module.EntryCount());
    }
    return module.RebuildModuleFile(entries, nullptr);
}

} // namespace

TResourceModuleEditor::TResourceModuleEditor(TQVDictionaryModule& Module) : FModule(Module), FSwap(Module) {}

bool TResourceModuleEditor::CreateNewEntry(const QString& NewEntryTitle)
{
    if (FModule.IsCommentary())
        throw Exception(QStringLiteral("New entry explicitly created for Commentary module"));
    const TStringList& titles = FModule.EntryTitles();
    if (!TitlesStrictlyAscending(titles)) {
        TStringList entries;
        entries.AddObject(NewEntryTitle, QVariant());
        entries.AddStrings(EntriesWithTexts(FModule));
        return RebuildBook(FModule, entries);
    }
    TRewrite rewrite;
    int position = 0;
    rewrite.Titles = InsertTitle(titles, NewEntryTitle, position);
    rewrite.Source = Identity(FModule.EntryCount());
    rewrite.Source.insert(rewrite.Source.begin() + position, -1);
    TEditedIndexes indexes(FModule);
    indexes.InsertEntry(position);
    TWordEntryList words;
    IndexEntryWords(NewEntryTitle, position, words, PunctuationChars, false);
    indexes.AddWords(words, position);
    FSwap.Rewrite(EditedContent(FModule, rewrite, indexes));
    return true;
}

bool TResourceModuleEditor::DeleteEntry(int Entry)
{
    if (FModule.IsCommentary())
        throw Exception(QStringLiteral("Wrong DeleteEntry called for Commentary module"));
    if (Entry < 0 || Entry >= FModule.EntryCount())
        RaiseIndexOutOfRange();
    TRewrite rewrite;
    rewrite.Titles = FModule.EntryTitles();
    rewrite.Titles.Delete(Entry);
    rewrite.Source = Identity(FModule.EntryCount());
    rewrite.Source.erase(rewrite.Source.begin() + Entry);
    TEditedIndexes indexes(FModule);
    indexes.RemoveEntry(Entry, true);
    FSwap.Rewrite(EditedContent(FModule, rewrite, indexes));
    return true;
}

bool TResourceModuleEditor::SaveEntry(const QString& Text, int Entry, const TQVBibleModule* Bible)
{
    const bool commentary = FModule.IsCommentary();
    if (commentary && !Bible)
        throw Exception(QStringLiteral("Commentary SaveEntry called without Bible parameter set"));
    if (Entry < 0 || Entry >= FModule.EntryCount())
        RaiseIndexOutOfRange();
    TEditedIndexes indexes(FModule);
    indexes.RemoveEntry(Entry, false);
    QString text = Text;
    IndexEditedEntry(indexes, text, commentary ? nullptr : &FModule.EntryTitles()[Entry], Entry, Bible);
    TRewrite rewrite;
    rewrite.Source = Identity(FModule.EntryCount());
    rewrite.Changed = Entry;
    rewrite.ChangedText = StoredEntryText(text);
    rewrite.Titles =
        commentary ? CommentaryTitles(FModule, Entry, !text.isEmpty(), *Bible) : FModule.EntryTitles();
    FSwap.Rewrite(EditedContent(FModule, rewrite, indexes));
    return true;
}

bool TResourceModuleEditor::RenameEntry(int Entry, const QString& NewTitle)
{
    if (FModule.IsCommentary())
        throw Exception(QStringLiteral("RenameEntry called for Commentary module"));
    if (Entry < 0 || Entry >= FModule.EntryCount())
        RaiseIndexOutOfRange();
    TStringList others = FModule.EntryTitles();
    others.Delete(Entry);
    if (!TitlesStrictlyAscending(others)) {
        // The renamed entry carries its own text into the rebuild: no entry is looked up by title.
        TStringList entries = EntriesWithTexts(FModule);
        entries.SetStrings(Entry, NewTitle);
        return RebuildBook(FModule, entries);
    }
    TRewrite rewrite;
    int position = 0;
    rewrite.Titles = InsertTitle(others, NewTitle, position);
    rewrite.Source = Identity(FModule.EntryCount());
    rewrite.Source.erase(rewrite.Source.begin() + Entry);
    rewrite.Source.insert(rewrite.Source.begin() + position, Entry);

    TEditedIndexes indexes(FModule);
    indexes.RemoveEntry(Entry, true);
    indexes.InsertEntry(position);
    const QString oldText = FModule.GetEntryText(Entry);
    QString text = oldText;
    IndexEditedEntry(indexes, text, &NewTitle, position, nullptr);
    // The stored bytes move with the entry unless indexing rewrote a reference tag.
    if (text != oldText) {
        rewrite.Changed = position;
        rewrite.ChangedText = StoredEntryText(text);
    }
    FSwap.Rewrite(EditedContent(FModule, rewrite, indexes));
    return true;
}

bool TResourceModuleEditor::RenameModule(const QString& Title, const QString& Abbreviation)
{
    if (FModule.Title() == Title && FModule.ShortTitle() == Abbreviation)
        return true;
    if (FModule.ModuleBuildType() != TModuleBuildType::mbtUserModule)
        return false;
    CheckModuleAbbreviation(Abbreviation);

    TQVResourceInfo header = FModule.Info();
    header.Title.AssignBytes(Utf8PrefixAtCharBoundary(Title, 60));
    header.ShortTitle.AssignBytes(Utf8PrefixAtCharBoundary(Abbreviation, 10));
    header.ModuleHash =
        ComputeModuleHash(TModuleBuildType::mbtUserModule, &header, kResourceHeaderHashedBytes);

    const QString oldName = QFileInfo(FModule.FileName()).absoluteFilePath();
    const QString newName = QFileInfo(oldName).absolutePath() + QLatin1Char('/') + Abbreviation +
                            ResourceModuleExtension(FModule.IsCommentary(), 5);
    // Another module's file is never replaced (placing the copy checks again, atomically).
    if (newName != oldName && QFileInfo::exists(newName))
        throw Exception(QStringLiteral("Module file %1 already exists.").arg(newName));
    FSwap.RewriteHeader(header, newName);
    return true;
}

bool TResourceModuleEditor::RebuildModuleFile(const TStringList& Entries, const TQVBibleModule* Bible)
{
    const bool commentary = FModule.IsCommentary();
    if (commentary && !Bible)
        throw Exception(QStringLiteral("Commentary module update requires Bible object"));
    // The abbreviation read from the file names the built file, which a failed build removes: it
    // must be a plain name, or the path could reach another module's file.
    CheckModuleAbbreviation(FModule.ShortTitle());
    const QString& folder = FSwap.RebuildFolder();
    if (!QDir().mkpath(folder))
        throw Exception(
            QStringLiteral("Unable to create the folder %1 (%2).").arg(folder, SystemErrorText(errno)));
    // The folder goes when empty; one try, as a leftover of another run may keep it.
    const auto removeFolder = [&folder] { RetryRemoveDir(folder, TRetryPolicy{1, {}, {}}); };
    // Named before the build, so that a build failing after it placed its file leaves nothing.
    const QString& built = FSwap.RebuiltFile();
    try {
        BuildResourceModule(commentary, Entries, FModule.Title(), FModule.ShortTitle(), FModule.InternalID(),
                            EditedAuthorDetail(), true, kHashSeedUserModule, folder + QLatin1Char('/'), Bible,
                            FormImportProgress, 5);
        if (!QFileInfo::exists(built)) {
            removeFolder();
            return false;
        }
        FSwap.SwapIn(built, FModule.FileName());
    } catch (...) {
        QFile::remove(built);
        removeFolder();
        throw;
    }
    removeFolder();
    return true;
}

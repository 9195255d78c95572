#include "editor/html/EditorSpelling.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/common/FileWriting.h"
#include "platform/Exception.h"
#include "platform/FileKind.h"
#include "platform/SettingsStore.h"

#include <hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

/// The section of the settings file: the configuration id the editor gives its spell checker.
const QString kSpellConfigSection = QStringLiteral("OrrindelSpellConfigID");
const QString kKeyLiveSpelling = QStringLiteral("LiveSpelling");
const QString kKeyIgnoreUpperCase = QStringLiteral("IgnoreUpperCase");
const QString kKeyIgnoreWordsWithNumbers = QStringLiteral("IgnoreWordsWithNumbers");
const QString kKeyReportRepeatedWords = QStringLiteral("ReportRepeatedWords");

/// Hunspell takes no longer word (its limit in bytes of UTF-8); longer ones count as misspelled.
constexpr int kMaxWordBytes = 100;

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

bool IsApostrophe(QChar c)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

/// A run of text between white space that names a web or mail address ("http://...", "www...",
/// "name@host.org"), opening brackets or quotes before it allowed.
bool IsInternetAddress(QStringView chunk)
{
    while (!chunk.isEmpty() && !IsWordChar(chunk.front()))
        chunk = chunk.mid(1);
    if (chunk.contains(u"://") || chunk.startsWith(u"www.", Qt::CaseInsensitive))
        return true;
    const qsizetype at = chunk.indexOf(QLatin1Char('@'));
    return at > 0 && chunk.indexOf(QLatin1Char('.'), at) > at + 1;
}

/// Why a word is not looked up at all under `options`.
bool LeftAlone(QStringView word, const TSpellOptions& options)
{
    int letters = 0, upper = 0;
    bool digit = false;
    for (QChar c : word) {
        if (c.isDigit())
            digit = true;
        else if (c.isLetter()) {
            ++letters;
            if (c.isUpper())
                ++upper;
        }
    }
    if (letters == 0)
        return true; // a number
    if (digit && options.IgnoreWordsWithNumbers)
        return true;
    if (options.IgnoreUpperCase && upper == letters)
        return true;
    if (options.IgnoreDoubleCapitals && word.size() >= 3 && word[0].isUpper() && word[1].isUpper() &&
        upper < letters)
        return true;
    return false;
}

/// Most bytes of the files the spell checker reads: a system dictionary's two files, the user's own
/// word list and the learned corrections (at most kMaxLearned lines).
constexpr qint64 kMaxAffixFileSize = 16 * 1024 * 1024;
constexpr qint64 kMaxDictionaryFileSize = 128 * 1024 * 1024;
constexpr qint64 kMaxCustomDictionarySize = 8 * 1024 * 1024;
constexpr qint64 kMaxLearnFileSize = 2 * 1024 * 1024;

void WarnRefused(const QString& fileName, const QString& why)
{
    WarnFileNotRead(QStringLiteral("spelling file"), fileName, why);
}

/// The dictionary files are regular files within their sizes (Hunspell reads them itself), and the
/// first line of the .dic file is its (approximate) word count; anything else is no word list.
bool LooksLikeDictionary(const TDictionaryFiles& files)
{
    for (const auto& [file, maxSize] : {std::pair{files.Aff, kMaxAffixFileSize}, std::pair{files.Dic, kMaxDictionaryFileSize}}) {
        const QString why = RegularFileRefusal(file, maxSize);
        if (!why.isEmpty()) {
            WarnRefused(file, why);
            return false;
        }
    }
    QFile file(files.Dic);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const int count = QString::fromLatin1(file.readLine(64)).trimmed().toInt(&ok);
    return ok && count >= 0;
}

/// More added words than this and the dictionary is read from a copy that counts them (OpenHunspell).
constexpr qsizetype kCountedAdditions = 20000;

/// The copies' names in the temporary folder: this prefix, six letters or digits and this suffix.
constexpr char kCopyPrefix[] = "orrindel-spelling-";
constexpr char kCopySuffix[] = ".dic";

/// Removes the copies that loads killed before the copies lost their names left in `Folder`: files of
/// the current user (the folder is shared with other users) named as copies are, never links. A copy
/// loses its name as soon as it is made (TNamelessCopy), so no load under way needs the name.
void RemoveStaleCopies(const QString& Folder)
{
    const QDir dir(Folder);
    const QString pattern =
        QLatin1String(kCopyPrefix) + QStringLiteral("??????") + QLatin1String(kCopySuffix);
    for (const QString& name : dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(path.constData());
    }
}

/// A private file in the temporary folder that has no name: it is unlinked as soon as it is made,
/// before anything is written to it, so that a load killed at any moment leaves nothing behind. It is
/// read through its descriptor's entry in /proc while the object lives.
class TNamelessCopy
{
public:
    TNamelessCopy() = default;
    ~TNamelessCopy()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TNamelessCopy(const TNamelessCopy&) = delete;
    TNamelessCopy& operator=(const TNamelessCopy&) = delete;

    /// Makes the file in `Folder` with `Parts` written one after the other; false when it cannot be
    /// made, written whole or read back by its path.
    bool Make(const QString& Folder, std::initializer_list<QByteArrayView> Parts)
    {
        QByteArray name = QFile::encodeName(Folder + QLatin1Char('/') + QLatin1String(kCopyPrefix) +
                                            QStringLiteral("XXXXXX") + QLatin1String(kCopySuffix));
        FFd = ::mkostemps(name.data(), int(sizeof kCopySuffix - 1), O_CLOEXEC);
        if (FFd < 0)
            return false;
        ::unlink(name.constData());
        for (QByteArrayView part : Parts)
            for (qsizetype done = 0; done < part.size();) {
                const ssize_t n = ::write(FFd, part.data() + done, std::size_t(part.size() - done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return false;
                done += n;
            }
        // Without /proc the file cannot be read by a path.
        return ::access(QFile::encodeName(Path()).constData(), R_OK) == 0;
    }
    QString Path() const { return QStringLiteral("/proc/self/fd/%1").arg(FFd); }

private:
    int FFd = -1;
};

/// Hunspell sizes its word table by the count on the first line of the .dic file and chains the words
/// beyond it: a million words added to the system's 80,000 made each addition walk chains of a dozen
/// words and more, seconds in all. With many words to add (`additions`), the dictionary is read from a
/// private copy whose count includes them; the system's file when the copy cannot be made.
std::unique_ptr<Hunspell> OpenHunspell(const TDictionaryFiles& files, qsizetype additions)
{
    const auto open = [&](const QString& dic) {
        return std::make_unique<Hunspell>(QFile::encodeName(files.Aff).constData(),
                                          QFile::encodeName(dic).constData());
    };
    if (additions <= kCountedAdditions)
        return open(files.Dic);
    const TRegularFileRead read = ReadRegularFile(files.Dic, kMaxDictionaryFileSize);
    const qsizetype lineEnd = read.Bytes.indexOf('\n');
    bool ok = false;
    const qint64 count = lineEnd < 0 ? 0 : read.Bytes.first(lineEnd).trimmed().toLongLong(&ok);
    if (!read || !ok || count < 0)
        return open(files.Dic);
    const QString folder = QDir::tempPath();
    RemoveStaleCopies(folder);
    const QByteArray counted = QByteArray::number(std::min<qint64>(count + additions, INT_MAX / 2));
    TNamelessCopy copy;
    if (!copy.Make(folder, {counted, QByteArrayView(read.Bytes).sliced(lineEnd)}))
        return open(files.Dic);
    return open(copy.Path()); // read whole by the constructor: the copy may go
}

/// Calls `line` with each line of the UTF-8 text file `fileName`, trimmed, empty ones left out (the
/// views last as long as the call), until it returns false; nothing for a missing file. One that is no
/// regular file of at most `maxSize` bytes, or cannot be read, gives nothing too, is named on standard
/// error and sets `refused`.
template <typename F> void ForEachUtf8Line(const QString& fileName, qint64 maxSize, bool& refused, F&& line)
{
    refused = false;
    if (fileName.isEmpty())
        return;
    const TRegularFileRead read = ReadRegularFile(fileName, maxSize);
    if (read.Result == TRegularFileRead::TResult::rfMissing)
        return;
    if (!read) {
        refused = true;
        WarnRefused(fileName, read.Why);
        return;
    }
    const QString text = QString::fromUtf8(read.Bytes);
    QStringView rest(text);
    if (rest.startsWith(QChar(0xFEFF)))
        rest = rest.mid(1);
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf(QLatin1Char('\n'));
        const QStringView trimmed = (end < 0 ? rest : rest.first(end)).trimmed();
        rest = end < 0 ? QStringView() : rest.mid(end + 1);
        if (!trimmed.isEmpty() && !line(trimmed))
            return;
    }
}

QStringList ReadUtf8Lines(const QString& fileName, qint64 maxSize, bool& refused)
{
    QStringList lines;
    ForEachUtf8Line(fileName, maxSize, refused, [&](QStringView line) {
        lines.append(line.toString());
        return true;
    });
    return lines;
}

/// The words of the custom dictionary in file order, each once. Stops with what it has at a stop request.
QStringList ReadCustomDictionary(const QString& fileName, bool& refused, const std::stop_token& stop)
{
    // The words kept so far, found by hash in an open-addressed table beside the list: a look-up in the
    // list itself made the load quadratic (minutes for a million words), and a hash set of strings
    // spent more on its nodes than the rest of the load. A slot holds a hash and the word's index, in
    // eight bytes: each slot looked at is a miss of the processor's caches, fewer in a smaller table.
    struct TSlot
    {
        std::uint32_t Hash = 0;
        std::int32_t Word = -1;
    };
    std::vector<TSlot> slots;
    std::size_t mask = 0;
    QStringList words;
    // At most half full: the table doubles as words come (a file of one word repeated stays small).
    const auto grow = [&] {
        std::vector<TSlot> old(std::max<std::size_t>(slots.size() * 2, 1024));
        old.swap(slots);
        mask = slots.size() - 1;
        for (const TSlot& slot : old) {
            if (slot.Word < 0)
                continue;
            std::size_t i = slot.Hash & mask;
            while (slots[i].Word >= 0)
                i = (i + 1) & mask;
            slots[i] = slot;
        }
    };
    ForEachUtf8Line(fileName, kMaxCustomDictionarySize, refused, [&](QStringView line) {
        if (stop.stop_requested())
            return false;
        if (std::size_t(words.size()) * 2 >= slots.size())
            grow();
        const auto hash = std::uint32_t(std::hash<std::u16string_view>()(
            std::u16string_view(reinterpret_cast<const char16_t*>(line.data()), std::size_t(line.size()))));
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            TSlot& slot = slots[i];
            if (slot.Word < 0) {
                slot = {hash, std::int32_t(words.size())};
                words.append(line.toString());
                break;
            }
            if (slot.Hash == hash && words[slot.Word] == line)
                break; // a word seen before
        }
        return true;
    });
    return words;
}

/// Learned pairs are kept for so many misspellings at most, the oldest dropped first.
constexpr std::size_t kMaxLearned = 2000;

bool IsOneLine(const QString& text)
{
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\t'));
}

std::vector<std::pair<QString, QString>> ReadLearned(const QString& fileName, bool& refused)
{
    std::vector<std::pair<QString, QString>> pairs;
    for (const QString& line : ReadUtf8Lines(fileName, kMaxLearnFileSize, refused)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 2 || fields[0].trimmed().isEmpty() || fields[1].trimmed().isEmpty())
            continue; // not a pair of ours
        std::pair<QString, QString> pair{fields[0].trimmed(), fields[1].trimmed()};
        if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end() && pairs.size() < kMaxLearned)
            pairs.push_back(std::move(pair));
    }
    return pairs;
}

} // namespace

QString SpellConfigFileName(const QString& SettingsFolder)
{
    return SettingsFolder + QStringLiteral("SpellConfig");
}

QString CustomDictionaryFileName(const QString& SettingsFolder)
{
    return SettingsFolder + QStringLiteral("CustomDict.adu");
}

QString SuggestLearnFileName(const QString& SettingsFolder)
{
    return SettingsFolder + QStringLiteral("SuggestLearn.adl");
}

TSpellOptions LoadSpellOptions(const QString& FileName)
{
    TSpellOptions options;
    // A pipe or device in its place is named, not opened; a missing file has the defaults silently.
    if (QFileInfo(FileName).exists() || QFileInfo(FileName).isSymLink()) {
        const QString why = RegularFileRefusal(FileName, kMaxSettingsFileSize);
        if (!why.isEmpty()) {
            WarnRefused(FileName, why);
            return options;
        }
    }
    try {
        const TSettingsStore store(FileName);
        const auto read = [&](const QString& key, bool& value) {
            value = store.ReadBool(kSpellConfigSection, key, value);
        };
        read(kKeyLiveSpelling, options.LiveSpelling);
        read(kKeyIgnoreUpperCase, options.IgnoreUpperCase);
        read(kKeyIgnoreWordsWithNumbers, options.IgnoreWordsWithNumbers);
        read(kKeyReportRepeatedWords, options.ReportRepeatedWords);
    } catch (const Exception&) {
        // An unreadable file or a value that is no Boolean: the options a new user has.
        return TSpellOptions();
    }
    return options;
}

void SaveSpellOptions(const QString& FileName, const TSpellOptions& Options)
{
    TSettingsStore store(FileName);
    TSettingsUpdate update(store);
    store.WriteBool(kSpellConfigSection, kKeyLiveSpelling, Options.LiveSpelling);
    store.WriteBool(kSpellConfigSection, kKeyIgnoreUpperCase, Options.IgnoreUpperCase);
    store.WriteBool(kSpellConfigSection, kKeyIgnoreWordsWithNumbers, Options.IgnoreWordsWithNumbers);
    store.WriteBool(kSpellConfigSection, kKeyReportRepeatedWords, Options.ReportRepeatedWords);
    update.Commit();
}

std::optional<TDictionaryFiles> FindDictionary(const QString& Language, const QStringList& Folders)
{
    static const QStringList systemFolders = {QStringLiteral("/usr/share/hunspell"),
                                              QStringLiteral("/usr/share/myspell/dicts"),
                                              QStringLiteral("/usr/share/myspell")};
    for (const QString& folder : Folders.isEmpty() ? systemFolders : Folders) {
        const QDir dir(folder);
        TDictionaryFiles files{dir.filePath(Language + QStringLiteral(".aff")),
                               dir.filePath(Language + QStringLiteral(".dic"))};
        if (QFileInfo(files.Aff).isFile() && QFileInfo(files.Dic).isFile())
            return files;
    }
    return std::nullopt;
}

QStringList BibleSpellingWords(const TQVBibleModule& Bible)
{
    QStringList words;
    const TStringList* list = Bible.CaseSenstiveWordList();
    if (!list)
        return words;
    words.reserve(list->Count());
    for (const QString& word : *list) {
        bool ok = !word.isEmpty() && IsWordChar(word.front()) && IsWordChar(word.back());
        for (qsizetype i = 0; ok && i < word.size(); ++i)
            ok = (word[i].isLetter() || word[i].isMark() || IsApostrophe(word[i]));
        if (ok)
            words.append(word);
    }
    // The Bible's own short book names ("Rom", "1Jn"), also as written after a number with a space
    // between ("1 Jn").
    for (const QString& name : Bible.ShortBookList()) {
        const bool wordOnly = !name.isEmpty() && std::all_of(name.begin(), name.end(), IsWordChar);
        if (!wordOnly)
            continue;
        words.append(name);
        qsizetype letters = 0;
        while (letters < name.size() && name[letters].isDigit())
            ++letters;
        if (letters > 0 && letters < name.size())
            words.append(name.mid(letters));
    }
    return words;
}

TSpellChecker::TSpellChecker(const std::optional<TDictionaryFiles>& Files, const QStringList& ExtraWords,
                             const QString& CustomDictFile, const QString& LearnFile,
                             const TSpellLoadControl& Control)
    : FCustomDictFile(CustomDictFile), FLearnFile(LearnFile)
{
    const std::stop_token& stop = Control.Stop;
    // A file that was refused is not written either: a save would put our few words in its place.
    bool refused = false;
    FCustomWords = ReadCustomDictionary(CustomDictFile, refused, stop);
    if (refused)
        FCustomDictFile.clear();
    FLearned = ReadLearned(LearnFile, refused);
    if (refused)
        FLearnFile.clear();
    if (stop.stop_requested()) {
        Abandon();
        return;
    }
    if (!Files || !QFileInfo(Files->Aff).isReadable() || !LooksLikeDictionary(*Files))
        return;
    FHunspell = OpenHunspell(*Files, ExtraWords.size() + FCustomWords.size());
    FUtf8 = QByteArray(FHunspell->get_dict_encoding().c_str()).toUpper() == "UTF-8";
    for (const QString& word : ExtraWords) {
        if (stop.stop_requested()) {
            Abandon();
            return;
        }
        AddToDictionary(word);
    }
    for (qsizetype i = 0; i < FCustomWords.size(); ++i) {
        if (Control.BeforeCustomWord)
            Control.BeforeCustomWord(i);
        if (stop.stop_requested()) {
            Abandon();
            return;
        }
        AddToDictionary(FCustomWords[i]);
    }
}

TSpellChecker::~TSpellChecker() = default;

void TSpellChecker::Abandon()
{
    FAbandoned = true;
    FHunspell.reset();
    FCustomWords.clear();
    // Part of the word list may be missing: a save would lose the rest.
    FCustomDictFile.clear();
    FLearnFile.clear();
}

QByteArray TSpellChecker::Encode(const QString& Word) const
{
    return FUtf8 ? Word.toUtf8() : Word.toLatin1();
}

void TSpellChecker::AddToDictionary(const QString& Word)
{
    const QByteArray bytes = Encode(Word);
    if (!bytes.isEmpty() && bytes.size() <= kMaxWordBytes)
        FHunspell->add(bytes.toStdString());
}

bool TSpellChecker::DictionaryKnows(const QString& Word)
{
    if (FIgnored.contains(Word))
        return true;
    const auto cached = FKnown.constFind(Word);
    if (cached != FKnown.constEnd())
        return *cached;
    const QByteArray bytes = Encode(Word);
    const bool known = bytes.size() <= kMaxWordBytes && FHunspell->spell(bytes.toStdString());
    FKnown.insert(Word, known);
    return known;
}

bool TSpellChecker::IsKnown(const QString& Word)
{
    return !FHunspell || DictionaryKnows(Word);
}

template <typename F>
void TSpellChecker::Scan(const QString& Text, int From, const TSpellOptions& Options, F&& Found)
{
    if (!FHunspell)
        return;
    const qsizetype n = Text.size();
    // The word before the current one, for repeated words; cleared by anything but white space.
    QStringView previous;
    qsizetype previousEnd = -1;
    qsizetype i = 0;
    while (i < n) {
        if (Text[i].isSpace()) {
            ++i;
            continue;
        }
        qsizetype chunkEnd = i;
        while (chunkEnd < n && !Text[chunkEnd].isSpace())
            ++chunkEnd;
        if (Options.IgnoreInternetAddresses && IsInternetAddress(QStringView(Text).mid(i, chunkEnd - i))) {
            previousEnd = -1;
            i = chunkEnd;
            continue;
        }
        for (qsizetype j = i; j < chunkEnd;) {
            if (!IsWordChar(Text[j])) {
                ++j;
                continue;
            }
            const qsizetype start = j;
            while (j < chunkEnd && (IsWordChar(Text[j]) || (IsApostrophe(Text[j]) && j + 1 < chunkEnd &&
                                                            IsWordChar(Text[j + 1]))))
                ++j;
            const QStringView word = QStringView(Text).mid(start, j - start);
            const bool afterSpaceOnly =
                previousEnd >= 0 && previousEnd < start &&
                QStringView(Text).mid(previousEnd, start - previousEnd).trimmed().isEmpty();
            std::optional<TSpellProblem> problem;
            if (Options.ReportRepeatedWords && afterSpaceOnly &&
                word.compare(previous, Qt::CaseInsensitive) == 0 && !LeftAlone(word, Options))
                problem = TSpellProblem::spRepeated;
            else if (!LeftAlone(word, Options) && !DictionaryKnows(word.toString()))
                problem = TSpellProblem::spMisspelled;
            if (problem && start >= From && !Found(TSpellRange{int(start), int(j - start), *problem}))
                return;
            previous = word;
            previousEnd = j;
        }
        i = chunkEnd;
    }
}

std::vector<TSpellRange> TSpellChecker::Check(const QString& Text, const TSpellOptions& Options)
{
    std::vector<TSpellRange> ranges;
    Scan(Text, 0, Options, [&](const TSpellRange& range) {
        ranges.push_back(range);
        return true;
    });
    return ranges;
}

std::optional<TSpellRange> TSpellChecker::NextProblem(const QString& Text, int From,
                                                      const TSpellOptions& Options)
{
    std::optional<TSpellRange> next;
    Scan(Text, From, Options, [&](const TSpellRange& range) {
        next = range;
        return false;
    });
    return next;
}

QStringList TSpellChecker::Suggestions(const QString& Word)
{
    QStringList result = Learned(Word);
    const QByteArray bytes = Encode(Word);
    if (!FHunspell || bytes.isEmpty() || bytes.size() > kMaxWordBytes)
        return result;
    for (const std::string& s : FHunspell->suggest(bytes.toStdString())) {
        const QString suggestion =
            FUtf8 ? QString::fromStdString(s) : QString::fromLatin1(s.data(), qsizetype(s.size()));
        if (!result.contains(suggestion))
            result.append(suggestion);
    }
    return result;
}

QStringList TSpellChecker::Learned(const QString& Word) const
{
    QStringList result;
    const QString word = Word.trimmed();
    for (const auto& [misspelling, replacement] : FLearned)
        if (misspelling == word)
            result.append(replacement);
    return result;
}

void TSpellChecker::Learn(const QString& Word, const QString& Replacement)
{
    const QString word = Word.trimmed();
    const QString replacement = Replacement.trimmed();
    if (word.isEmpty() || replacement.isEmpty() || word == replacement || !IsOneLine(word) ||
        !IsOneLine(replacement))
        return;
    const std::pair<QString, QString> pair{word, replacement};
    const auto found = std::find(FLearned.begin(), FLearned.end(), pair);
    if (found != FLearned.end() && found == FLearned.begin())
        return; // already the latest choice: nothing to write
    if (found != FLearned.end())
        FLearned.erase(found);
    FLearned.insert(FLearned.begin(), pair);
    if (FLearned.size() > kMaxLearned)
        FLearned.resize(kMaxLearned);
    if (FLearnFile.isEmpty())
        return;
    QByteArray bytes;
    for (const auto& [misspelling, learned] : FLearned)
        bytes += misspelling.toUtf8() + '\t' + learned.toUtf8() + '\n';
    WriteFileInOneStep(FLearnFile, bytes);
}

void TSpellChecker::IgnoreAll(const QString& Word)
{
    FIgnored.insert(Word);
}

void TSpellChecker::Add(const QString& Word)
{
    const QString word = Word.trimmed();
    // One word a line: a word holding a line break would become two words of the file.
    if (word.isEmpty() || word.contains(QLatin1Char('\n')) || word.contains(QLatin1Char('\r')) ||
        FCustomWords.contains(word))
        return;
    FCustomWords.append(word);
    if (FHunspell) {
        AddToDictionary(word);
        FKnown.clear(); // the dictionary now also takes other case forms of the word
    }
    if (FCustomDictFile.isEmpty())
        return;
    QByteArray bytes;
    for (const QString& w : std::as_const(FCustomWords))
        bytes += w.toUtf8() + '\n';
    WriteFileInOneStep(FCustomDictFile, bytes);
}

TSpellCheckerBuild::~TSpellCheckerBuild()
{
    if (!FResult.valid())
        return;
    FStop.request_stop();
    FResult.wait();
}

void TSpellCheckerBuild::Start(TMaker Maker)
{
    FResult = std::async(std::launch::async,
                         [maker = std::move(Maker), stop = FStop.get_token()] { return maker(stop); });
}

std::unique_ptr<TSpellChecker> TSpellCheckerBuild::Take()
{
    return FResult.get();
}

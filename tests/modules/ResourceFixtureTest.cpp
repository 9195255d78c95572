/*
 * Builds, opens, alters and describes small module files for the book and commentary tests. The
 * base class writes a tiny Bible into a temporary folder, opens it and installs a fake parser over
 * it as the shared reference parser until the test ends. Tests then build modules from entry
 * lists, change their raw bytes or headers, and turn a module into plain text so that two modules
 * can be compared as strings.
 */
#include "ResourceFixtureTest.h"

#include "modules/BibleModuleWriter.h"
#include "modules/ModuleBuildProcs.h"
#include "modules/QV5ResourceModules.h"
#include "modules/QVAdler.h"
#include "modules/VerseLinkRegex.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <map>
#include <sstream>

namespace ResourceFixture {

QString WriteTinyBible(const QString& folder)
{
    TBibleModuleSource s;
    s.Notice = QStringLiteral("Test fixture.");
    s.Title = QStringLiteral("Tiny Test Bible");
    s.ShortTitle = QStringLiteral("TTB");
    s.LongBookNames = {QStringLiteral("Genesis"), QStringLiteral("John")};
    s.ShortBookNames = {QStringLiteral("Gen"), QStringLiteral("John")};
    // Each verse gives book, chapter and verse number, then its text. The tests count on this
    // order: Genesis 1:1 is verse 1 and John 3:18 is verse 8.
    s.Verses = {
        {1, 1, 1, QStringLiteral("In the beginning."), true},
        {1, 1, 2, QStringLiteral("And the earth."), true},
        {1, 1, 3, QStringLiteral("Let there be light."), true},
        {1, 2, 1, QStringLiteral("Thus the heavens."), true},
        {1, 2, 2, QStringLiteral("And on the seventh day."), true},
        {2, 3, 16, QStringLiteral("For God so loved the world."), true},
        {2, 3, 17, QStringLiteral("For God sent not his Son."), true},
        {2, 3, 18, QStringLiteral("He that believeth."), true},
    };
    const QString path = QDir(folder).filePath(QStringLiteral("Tiny.qv6bible"));
    WriteBibleModule(path, s);
    return path;
}

// The pattern's groups are the book name, chapter, first verse and optional last verse;
// ParseVerseReference reads them by these numbers.
TFakeReferenceParser::TFakeReferenceParser(const TQVBibleModule* bible)
    : SharedBible(bible), FReference(QStringLiteral(R"(^(Genesis|Gen|John) *(\d+)[:.](\d+)(?:-(\d+))?)"))
{
}

void TFakeReferenceParser::ParseVerseReference(const QString& Text, const TQVBibleModule* Bible, int& EndPos,
                                               TVerseRangeList& Ranges)
{
    // Counts every call, even one with empty text. Empty text clears `Ranges` but leaves `EndPos`
    // as the caller had it; text that does not match sets it to 0.
    ++ParseCalls;
    Ranges.clear();
    if (Text.isEmpty())
        return;
    EndPos = 0;
    // Listed texts win over the pattern and need no Bible; the whole text counts as consumed.
    if (const auto extra = Extra.find(Text); extra != Extra.end()) {
        Ranges = extra->second;
        EndPos = int(Text.size());
        return;
    }
    const TQVBibleModule* bible = Bible ? Bible : SharedBible;
    TRegexMatch m;
    if (!bible || !FReference.Match(Text, m))
        return;
    const int book = m.Captured(1) == QLatin1String("John") ? 2 : 1;
    const int chapter = m.Captured(2).toInt();
    const int first = m.Captured(3).toInt();
    const int last = m.HasCaptured(4) ? m.Captured(4).toInt() : first;
    // "John 3:16-18" gives book 2, chapter 3, verses 16 to 18, so the range is 6 to 8 and `EndPos`
    // becomes 12. Without a last verse both ends are the same: "Gen 1:2" gives 2 to 2.
    Ranges.push_back({bible->GetVerseNum(book, chapter, first), bible->GetVerseNum(book, chapter, last)});
    EndPos = int(m.CapturedEnd());
}

QStringList TFakeReferenceParser::VerseLinkAnchorTargets(const QString& Text)
{
    QStringList targets;
    for (const TRegexMatch& m : VerseLinkAnchorRegex().MatchAll(Text))
        targets << m.Captured(3);
    return targets;
}

TResourceTestBase::TResourceTestBase()
{
    // The order matters: the parser keeps a plain pointer to the Bible, and the shared pointer is
    // set only once the parser exists.
    Bible = std::make_unique<TQVBibleModule>(WriteTinyBible(FDir.path()));
    Parser = std::make_unique<TFakeReferenceParser>(Bible.get());
    SetReferenceParser(Parser.get());
}

TResourceTestBase::~TResourceTestBase()
{
    // Runs before the members are destroyed, so the shared pointer never refers to a deleted
    // parser.
    SetReferenceParser(nullptr);
}

TStringList Entries(std::initializer_list<std::pair<QString, std::optional<QString>>> items)
{
    TStringList list;
    // An entry without text carries an invalid QVariant, which stays distinct from an entry whose
    // text is an empty string.
    for (const auto& [title, text] : items)
        list.AddObject(title, text ? QVariant(*text) : QVariant());
    return list;
}

QString BuildMine(const QString& folder, bool commentary, const TStringList& entries, bool sorted,
                  const TQVBibleModule* bible, std::uint32_t seed)
{
    return BuildResourceModule(commentary, entries, QStringLiteral("My Module"), QStringLiteral("Mine"),
                               QStringLiteral("USERMOD"), QStringLiteral("Created for a test."), sorted, seed,
                               folder, bible, nullptr, 5);
}

std::unique_ptr<TQVDictionaryModule> OpenModule(const QString& path, bool commentary)
{
    if (commentary)
        return std::make_unique<TQVCommentaryModule>(path);
    return std::make_unique<TQVDictionaryModule>(path);
}

QByteArray ReadFileBytes(const QString& path)
{
    // A file that cannot be opened reads as empty, so a missing file and an empty one look alike
    // to the caller.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write throws too, so a test does not go on with a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("cannot write ") + path);
}

void EditHeader(QByteArray& module, const std::function<void(TQVResourceInfo&)>& edit, std::uint32_t seed)
{
    // Copied out and back because the byte array promises no alignment for the struct. `module`
    // must hold at least a whole header; the size is not checked.
    TQVResourceInfo info;
    std::memcpy(&info, module.constData(), sizeof(info));
    edit(info);
    // Hashed after `edit` has run, so the hash fits the changed fields, and any value `edit` gave
    // ModuleHash is overwritten.
    std::uint32_t hash = seed;
    AdlerUpdate(hash, &info, kResourceHeaderHashedBytes);
    info.ModuleHash = hash;
    std::memcpy(module.data(), &info, sizeof(info));
}

QStringList FolderContents(const QString& folder)
{
    // Hidden files and subfolders are listed too, so leftovers of any kind show up when a test
    // compares folders.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

std::string DescribeModule(const TQVDictionaryModule& module)
{
    std::ostringstream out;
    const auto list = [&out](const TEntryIndexArray& entries) {
        for (std::uint16_t e : entries)
            out << ' ' << e;
    };
    out << "title: " << module.Title().toStdString()
        << "\nabbreviation: " << module.ShortTitle().toStdString()
        << "\ncommentary: " << module.IsCommentary() << "\nentries: " << module.EntryCount() << "\ntitles:";
    for (const QString& title : module.EntryTitles())
        out << " [" << title.toStdString() << ']';
    out << '\n';
    // Entries with a zero offset get no text line. The qualified call bypasses any override, so a
    // commentary yields its text the same way as a book.
    for (int i = 0; i < module.EntryCount(); ++i)
        if (module.EntryRecord(i).Offset != 0)
            out << "text " << i << ": " << module.TQVDictionaryModule::GetEntryText(i).toStdString() << '\n';
    // Keyed by word, so the output does not depend on how the module orders its word list.
    std::map<QString, std::vector<TEntryIndexArray>> words;
    const TStringList* wordList = module.IndexedWordList();
    for (int i = 0; wordList && i < wordList->Count(); ++i)
        words[(*wordList)[i]].push_back(module.WordIndexEntries(i));
    for (const auto& [word, lists] : words) {
        out << "word " << word.toStdString() << ':';
        // A word listed twice, with entries 0 and 2 and then entry 1, prints as "word x: 0 2 | 1".
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (i > 0)
                out << " |";
            list(lists[i]);
        }
        out << '\n';
    }
    // The index counts verses from 0, while the output shows them from 1.
    for (int v = 0; v < kStandardVerseCount; ++v)
        if (module.HasVerseIndexEntry(v)) {
            out << "verse " << v + 1 << ':';
            list(module.GetEntriesForVerse(v));
            out << '\n';
        }
    return out.str();
}

std::string DescribeModuleFile(const QString& path)
{
    // Opened as a plain book even when the file is a commentary.
    return DescribeModule(TQVDictionaryModule(path));
}

} // namespace ResourceFixture

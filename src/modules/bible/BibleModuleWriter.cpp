#include "modules/bible/BibleModuleWriter.h"

#include "modules/bible/BibleModuleFormat.h"
#include "modules/bible/BibleVerseMarkup.h"
#include "modules/common/FileWriting.h"
#include "modules/common/ModuleStreamReader.h"
#include "modules/common/QVZlib.h"
#include "modules/words/QVParseWords.h"
#include "platform/Exception.h"
#include "platform/StringList.h"
#include "platform/Windows1252.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

/// Level of CompressBuffer the module builders use.
constexpr int kCompressionLevel = 3;

[[noreturn]] void Refuse(const QString& why)
{
    throw Exception(QStringLiteral("Cannot write the Bible module: %1.").arg(why));
}

QByteArray EncodeText(const QString& text, TBibleTextEncoding encoding)
{
    switch (encoding) {
    case TBibleTextEncoding::Utf16:
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    case TBibleTextEncoding::Utf8Flag:
        return text.toUtf8();
    case TBibleTextEncoding::Utf8ByteOrderMark:
        // An empty text stays empty: a byte-order mark alone would not be read as one.
        return text.isEmpty() ? QByteArray() : QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TBibleTextEncoding::Windows1252:
        break;
    }
    return EncodeWindows1252(text);
}

/// The file under construction: appends blocks and hands out their offsets.
class TFileBuilder
{
public:
    explicit TFileBuilder(TBibleTextEncoding encoding) : FEncoding(encoding) {}

    QByteArray& Bytes() { return FBytes; }

    std::uint32_t Append(const QByteArray& block)
    {
        const std::uint32_t offset = Offset();
        if (std::uint64_t(FBytes.size()) + std::uint64_t(block.size()) >
            std::numeric_limits<std::uint32_t>::max())
            Refuse(QStringLiteral("the file would exceed 4 GiB"));
        FBytes.append(block);
        return offset;
    }

    std::uint32_t Offset() const { return std::uint32_t(FBytes.size()); }

    /// One compressed text stream; `encoded` is the text in the module's encoding, which readers
    /// take for damage when it is longer than `cap` bytes.
    TCompressedStringData AppendStream(const QByteArray& encoded, std::uint32_t cap, const QString& what)
    {
        if (std::uint64_t(encoded.size()) > cap)
            Refuse(QStringLiteral("%1 takes %2 bytes, more than the %3 a module may hold")
                       .arg(what)
                       .arg(encoded.size())
                       .arg(cap));
        const QByteArray compressed = CompressBuffer(encoded, kCompressionLevel);
        TCompressedStringData data{};
        data.CompressedLength = std::uint32_t(compressed.size());
        data.UncompressedLength = std::uint32_t(encoded.size());
        data.Offset = Append(compressed);
        FInflated += data.UncompressedLength;
        return data;
    }

    /// A text field of the header; an empty text is left absent (offset 0).
    TCompressedStringData AppendField(const QString& text, std::uint32_t cap, const QString& what)
    {
        if (text.isEmpty())
            return TCompressedStringData{};
        return AppendStream(EncodeText(text, FEncoding), cap, what);
    }

    /// Readers refuse a file whose texts inflate to more than its budget.
    void CheckInflateBudget() const
    {
        if (FInflated > ModuleInflateBudget(std::uint64_t(FBytes.size())))
            Refuse(QStringLiteral("its texts would inflate to more than %1 times the file's size")
                       .arg(kModuleInflateRatio));
    }

private:
    QByteArray FBytes;
    TBibleTextEncoding FEncoding;
    std::uint64_t FInflated = 0;
};

template <class T> QByteArray BytesOf(const T& value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof(T));
}

/// Where one index went: its header fields.
struct TWrittenIndex
{
    std::uint32_t Entries = 0;
    TCompressedStringData List{};
    std::uint32_t RecordsOffset = 0;
};

/// Writes one index: the comma-text list, each non-empty entry's verse array and the record table.
TWrittenIndex WriteIndex(TFileBuilder& file, const std::vector<TBibleIndexEntry>& entries, int verseCount,
                         const QString& what)
{
    TWrittenIndex written;
    if (entries.empty())
        return written;
    TStringList words;
    QByteArray records;
    for (const TBibleIndexEntry& entry : entries) {
        words.Add(entry.Word);
        if (entry.Word.isEmpty())
            continue;
        if (entry.Verses.size() > std::numeric_limits<std::uint16_t>::max())
            Refuse(QStringLiteral("\"%1\" is indexed in too many verses").arg(entry.Word));
        QByteArray verses;
        std::uint16_t previous = 0;
        for (std::uint16_t v : entry.Verses) {
            if (v < 1 || v > verseCount)
                Refuse(QStringLiteral("\"%1\" is indexed in verse %2, which the module lacks")
                           .arg(entry.Word)
                           .arg(v));
            // Readers take a list that is not strictly ascending for damage.
            if (v <= previous)
                Refuse(QStringLiteral("the verses of \"%1\" are not in ascending order").arg(entry.Word));
            previous = v;
            verses.append(BytesOf(v));
        }
        const TIndexOffsetAndCount record{file.Append(verses), std::uint16_t(entry.Verses.size())};
        records.append(BytesOf(record));
    }
    written.Entries = std::uint32_t(entries.size());
    written.List = file.AppendField(JoinModuleList(words), kBibleIndexListCap, what);
    written.RecordsOffset = file.Append(records);
    return written;
}

/// Gathers one index: every word with the verses it occurs in, each verse once.
class TIndexCollector
{
public:
    /// Verses must come in ascending order.
    void Add(const QString& word, std::uint16_t verse)
    {
        std::vector<std::uint16_t>& verses = FVerses[word];
        if (verses.empty() || verses.back() != verse)
            verses.push_back(verse);
    }

    void AddWordsOf(const QString& text, std::uint16_t verse)
    {
        QStringList words;
        TQVParsedStringLocations locations;
        SplitTextIntoWords(text, WordSeparators, words, locations, false, false);
        for (const QString& word : words)
            Add(word, verse);
    }

    /// Sorted by CompareStrings, case forms of one word in ordinal order.
    std::vector<TBibleIndexEntry> Entries() const
    {
        std::vector<TBibleIndexEntry> entries;
        entries.reserve(std::size_t(FVerses.size()));
        for (auto it = FVerses.cbegin(); it != FVerses.cend(); ++it)
            entries.push_back({it.key(), it.value()});
        std::sort(entries.begin(), entries.end(), [](const TBibleIndexEntry& a, const TBibleIndexEntry& b) {
            const int c = CompareStrings(a.Word, b.Word);
            return c != 0 ? c < 0 : a.Word < b.Word;
        });
        return entries;
    }

private:
    QHash<QString, std::vector<std::uint16_t>> FVerses;
};

} // namespace

TBibleIndexes BuildBibleIndexes(const TBibleModuleSource& source)
{
    const TDeclaredVerseMarkup declared{source.StrongsAvailable, source.RedLetter, source.HasFootnotes};
    TVerseTextChoice withFootnotes;
    withFootnotes.WantFootnotes = true;
    TIndexCollector words;
    TIndexCollector strongs;
    TIndexCollector footnotes;
    const std::size_t verses =
        std::min<std::size_t>(source.Verses.size(), std::numeric_limits<std::uint16_t>::max());
    for (std::size_t i = 0; i < verses; ++i) {
        const TBibleVerseSource& v = source.Verses[i];
        if (!v.HasText)
            continue;
        const auto verse = std::uint16_t(i + 1);
        QString text = v.Text;
        FormatVerseText(text, declared, TVerseTextChoice{}, nullptr);
        words.AddWordsOf(text, verse);
        if (source.HasFootnotes) {
            QString noted = v.Text;
            FormatVerseText(noted, declared, withFootnotes, nullptr);
            for (const QString& note : FootnoteTexts(noted))
                footnotes.AddWordsOf(note, verse);
        }
        if (source.StrongsAvailable)
            ForEachStrongsMarker(v.Text, [&](bool hebrew, int number) {
                strongs.Add((hebrew ? QLatin1Char('H') : QLatin1Char('G')) + QString::number(number), verse);
            });
    }
    return {words.Entries(), strongs.Entries(), footnotes.Entries()};
}

QByteArray BuildBibleModule(const TBibleModuleSource& source)
{
    const int books = int(source.LongBookNames.size());
    const int verses = int(source.Verses.size());
    if (books < 1 || books > 255 || source.ShortBookNames.size() != source.LongBookNames.size())
        Refuse(QStringLiteral("it needs 1 to 255 books, each with a long and a short name"));
    if (verses > std::numeric_limits<std::uint16_t>::max())
        Refuse(QStringLiteral("it holds more than 65535 verses"));

    // Check the verse table and derive the book tables from it.
    std::vector<std::uint16_t> firstVerses(std::size_t(books), 0);
    std::vector<std::uint8_t> maxChapters(std::size_t(books), 0);
    for (int i = 0; i < verses; ++i) {
        const TBibleVerseSource& v = source.Verses[std::size_t(i)];
        if (v.Book < 1 || v.Book > books || v.Chapter < 1 || v.Chapter > 255 || v.Verse < 1 || v.Verse > 255)
            Refuse(QStringLiteral("verse record %1 (%2 %3:%4) is outside the books, chapters or verses")
                       .arg(i + 1)
                       .arg(v.Book)
                       .arg(v.Chapter)
                       .arg(v.Verse));
        if (i > 0) {
            const TBibleVerseSource& p = source.Verses[std::size_t(i - 1)];
            if (std::tie(p.Book, p.Chapter, p.Verse) >= std::tie(v.Book, v.Chapter, v.Verse))
                Refuse(QStringLiteral("verse record %1 is out of canonical order").arg(i + 1));
        }
        if (firstVerses[std::size_t(v.Book - 1)] == 0)
            firstVerses[std::size_t(v.Book - 1)] = std::uint16_t(i + 1);
        auto& chapters = maxChapters[std::size_t(v.Book - 1)];
        chapters = std::max(chapters, std::uint8_t(v.Chapter));
    }
    for (int b = 0; b < books; ++b)
        if (firstVerses[std::size_t(b)] == 0)
            Refuse(QStringLiteral("book %1 has no verses").arg(b + 1));

    const bool fromText = source.Indexing == TBibleIndexing::Automatic && source.Words.empty() &&
                          source.StrongsNumbers.empty() && source.FootnoteWords.empty();
    TBibleIndexes built;
    if (fromText)
        built = BuildBibleIndexes(source);
    const std::vector<TBibleIndexEntry>& wordEntries = fromText ? built.Words : source.Words;
    const std::vector<TBibleIndexEntry>& footnoteEntries =
        fromText ? built.FootnoteWords : source.FootnoteWords;
    std::vector<TBibleIndexEntry> strongs =
        fromText ? std::move(built.StrongsNumbers) : source.StrongsNumbers;
    std::stable_sort(strongs.begin(), strongs.end(),
                     [](const TBibleIndexEntry& a, const TBibleIndexEntry& b) {
                         return CompareStrings(a.Word, b.Word) < 0;
                     });
    for (std::size_t i = 1; i < strongs.size(); ++i)
        if (CompareStrings(strongs[i - 1].Word, strongs[i].Word) == 0)
            Refuse(QStringLiteral("the Strong's number %1 is listed twice").arg(strongs[i].Word));

    TQVBInfo info{};
    const QByteArray notice = EncodeWindows1252(source.Notice).left(int(sizeof(info.Notice)));
    std::copy(notice.begin(), notice.end(), info.Notice);
    info.Title.Assign(source.Title);
    info.ShortTitle.Assign(source.ShortTitle);
    info.NumberOfBooks = std::uint16_t(books);
    info.NumberOfVerses = std::uint16_t(verses);
    info.StrongsAvailable = source.StrongsAvailable;
    info.HasItalics = source.HasItalics;
    info.UsesSpecialFont = source.UsesSpecialFont;
    info.HasFootnotes = source.HasFootnotes;
    info.SpecialFont.Assign(source.SpecialFont);
    info.Encoding = source.Encoding == TBibleTextEncoding::Utf16 ? kBibleEncodingUtf16 : kBibleEncoding8Bit;
    info.EncodeUTF8 = source.Encoding == TBibleTextEncoding::Utf8Flag;
    info.RedLetter = source.RedLetter;
    info.QVid.Assign(source.Version == 5 ? kBibleIdVersion5 : kBibleIdVersion6);

    TFileBuilder file(source.Encoding);
    file.Append(QByteArray(sizeof(TQVBInfo), '\0'));
    info.OffsetVerseDataArray = file.Append(QByteArray(qsizetype(verses) * sizeof(TQVBibleVerseData), '\0'));
    info.OffsetBookVerseIndexTable =
        file.Append(QByteArray(reinterpret_cast<const char*>(firstVerses.data()), books * 2));
    info.OffsetMaxChapterTable =
        file.Append(QByteArray(reinterpret_cast<const char*>(maxChapters.data()), books));
    info.CSLBooksLong = file.AppendField(JoinModuleList(TStringList::FromQStringList(source.LongBookNames)),
                                         kBibleBookNamesCap, QStringLiteral("the book-name list"));
    info.CSLBooksShort = file.AppendField(JoinModuleList(TStringList::FromQStringList(source.ShortBookNames)),
                                          kBibleBookNamesCap, QStringLiteral("the short book-name list"));
    info.CSLAuthorDetail =
        file.AppendField(source.AuthorDetail, kBibleAuthorDetailCap, QStringLiteral("the author detail"));
    info.CSLDirectives =
        file.AppendField(source.Directives, kBibleDirectivesCap, QStringLiteral("the directives text"));
    const TWrittenIndex words = WriteIndex(file, wordEntries, verses, QStringLiteral("the word list"));
    info.NumberOfWords = words.Entries;
    info.CSLWordList = words.List;
    info.OffsetWordListIndexData = words.RecordsOffset;
    const TWrittenIndex strongsIndex =
        WriteIndex(file, strongs, verses, QStringLiteral("the Strong's number list"));
    info.NumberOfStrongsNumbers = strongsIndex.Entries;
    // Strong's numbers are claimed only with their list: a text without a single marker has none.
    if (strongsIndex.Entries == 0)
        info.StrongsAvailable = 0;
    info.CSLStrongsList = strongsIndex.List;
    info.OffsetStrongsListIndexData = strongsIndex.RecordsOffset;
    const TWrittenIndex footnotes =
        WriteIndex(file, footnoteEntries, verses, QStringLiteral("the footnote word list"));
    info.NumberOfFootnoteWords = footnotes.Entries;
    info.CSLFootnotesWordList = footnotes.List;
    info.OffsetFootnotesWordListIndexData = footnotes.RecordsOffset;

    std::vector<TQVBibleVerseData> records(static_cast<std::size_t>(verses));
    for (int i = 0; i < verses; ++i) {
        const TBibleVerseSource& v = source.Verses[std::size_t(i)];
        TQVBibleVerseData& r = records[std::size_t(i)];
        r.Book = std::uint8_t(v.Book);
        r.Chapter = std::uint8_t(v.Chapter);
        r.Verse = std::uint8_t(v.Verse);
        if (!v.HasText)
            continue;
        const TCompressedStringData stream =
            file.AppendStream(EncodeText(v.Text, source.Encoding), kBibleVerseTextCap,
                              QStringLiteral("the text of verse record %1").arg(i + 1));
        if (stream.CompressedLength > std::numeric_limits<std::uint16_t>::max())
            Refuse(QStringLiteral("the text of verse record %1 is longer than 65535 bytes").arg(i + 1));
        r.TextOffset = stream.Offset;
        r.TextUncompressedLength = std::uint16_t(stream.UncompressedLength);
        r.TextCompressedLength = std::uint16_t(stream.CompressedLength);
    }

    file.CheckInflateBudget();
    QByteArray& bytes = file.Bytes();
    std::memcpy(bytes.data() + info.OffsetVerseDataArray, records.data(),
                records.size() * sizeof(TQVBibleVerseData));
    info.ModuleHash = ComputeModuleHash(source.BuildType, &info, kBibleHeaderHashedBytes);
    std::memcpy(bytes.data(), &info, sizeof(info));
    return bytes;
}

void WriteBibleModule(const QString& fileName, const TBibleModuleSource& source)
{
    WriteFileInOneStep(fileName, BuildBibleModule(source));
}

/*
 * Turns prepared module content into one binary file: a fixed header, a table of entry records,
 * then compressed texts and index lists in a set order. Header and table are first written as
 * zeros and filled in last, because they hold offsets known only once everything else is in the
 * file. WriteResourceModuleFile has the content written and flushed under a temporary name, then
 * has it renamed to the module's name. A failed step raises an exception, and the catch blocks on
 * its way out remove the temporary file. A single process-wide hook is told of each step as it is
 * reached.
 */
#include "modules/resource/ResourceModuleWriter.h"

#include "modules/bible/BibleModuleFormat.h"
#include "modules/common/ModuleStreamReader.h"
#include "modules/common/QVAdler.h"
#include "modules/common/QVZlib.h"
#include "modules/common/TryFileAccessRoutines.h"
#include "modules/resource/BuildProgress.h"
#include "modules/resource/ResourceModuleFormat.h"
#include "platform/Exception.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Starts with a space because ResourceModuleNotice appends it directly to the notice text.
const QByteArray kResourceModuleWriterThirdPartyNotice = QByteArrayLiteral(
    " THIS MODULE WAS BUILT BY A THIRD PARTY. THIS MODULE IS NOT PROVIDED BY THE PUBLISHERS OF ORRINDEL.");

// The noreturn mark matters to callers: the failing cases of the switch in PlaceModuleFile have no
// break and rely on it.
[[noreturn]] void FailModuleWrite(const QString& fileName, const QString& why)
{
    throw Exception(QStringLiteral("Cannot write the module file %1: %2").arg(fileName, why));
}

// Copies the records' memory as it stands, so the in-memory layout of T is the file's layout. T
// must be plain data without pointers or unwanted padding.
template <class T> QByteArray RecordBytes(const std::vector<T>& records)
{
    return QByteArray(reinterpret_cast<const char*>(records.data()), qsizetype(records.size() * sizeof(T)));
}

/// The file under construction. Offsets in the file are 32-bit: a module may not pass 4 GiB.
class TModuleFileWriter
{
public:
    // Keeps references to both arguments, so the file and the name must outlive the writer.
    TModuleFileWriter(QFile& file, const QString& moduleFileName)
        : FFile(file), FModuleFileName(moduleFileName)
    {
    }

    [[noreturn]] void Fail(const QString& why) const { FailModuleWrite(FModuleFileName, why); }

    // Writes at the current position and returns where the bytes begin. WriteAt moves that
    // position back into the file, so an Append after it would overwrite content.
    std::uint32_t Append(const QByteArray& bytes)
    {
        const qint64 position = FFile.pos();
        // The sum is taken in 64 bits so that it cannot wrap. The end of the block has to fit in
        // 32 bits, not just its start.
        if (std::uint64_t(position) + std::uint64_t(bytes.size()) > std::numeric_limits<std::uint32_t>::max())
            Fail(QStringLiteral("the module would exceed 4 GiB"));
        if (const QString why = WriteWholly(FFile, bytes); !why.isEmpty())
            Fail(why);
        return std::uint32_t(position);
    }

    /// A stored text, which readers take for damage when it inflates to more than `cap` bytes.
    TCompressedStringData AppendText(const TCompressedText& text, std::uint32_t cap, const QString& what)
    {
        // No stream means no text: nothing is written and the record stays all zero.
        if (text.Stream.isEmpty())
            return TCompressedStringData{};
        if (text.UncompressedLength > cap)
            Fail(QStringLiteral("%1 takes %2 bytes, more than the %3 a module may hold")
                     .arg(what)
                     .arg(text.UncompressedLength)
                     .arg(cap));
        // Summed over all stored texts for CheckInflateBudget.
        FInflated += text.UncompressedLength;
        TCompressedStringData record{};
        record.Offset = Append(text.Stream);
        record.CompressedLength = std::uint32_t(text.Stream.size());
        record.UncompressedLength = text.UncompressedLength;
        return record;
    }

    /// `entries` as u16 values; the record of the list (0 and 0 for an empty list).
    TIndexOffsetAndCount AppendEntries(const TEntryIndexArray& entries)
    {
        if (entries.empty())
            return TIndexOffsetAndCount{0, 0};
        // The count is stored in 16 bits, so it is checked before the narrowing cast below.
        if (entries.size() > std::size_t(kMaxResourceEntries))
            Fail(QStringLiteral("an index list holds more than %1 entries").arg(kMaxResourceEntries));
        // Readers take a list that is not strictly ascending for damage.
        if (std::adjacent_find(entries.begin(), entries.end(), std::greater_equal<>()) != entries.end())
            Fail(QStringLiteral("an index list is not in ascending order"));
        // A list such as 3, 7, 9 passes the order check above and takes six bytes; 3, 7, 7 fails
        // it, because equal neighbours count as out of order.
        return TIndexOffsetAndCount{Append(RecordBytes(entries)), std::uint16_t(entries.size())};
    }

    /// Readers refuse a file whose texts inflate to more than its budget.
    void CheckInflateBudget() const
    {
        // The file position stands for the file's size, which holds only after the last Append and
        // before the first WriteAt.
        if (FInflated > ModuleInflateBudget(std::uint64_t(FFile.pos())))
            Fail(QStringLiteral("its texts would inflate to more than %1 times the file's size")
                     .arg(kModuleInflateRatio));
    }

    // Overwrites bytes reserved earlier. Each step runs only while `why` is empty, so the first
    // failure is the one reported.
    void WriteAt(qint64 position, const QByteArray& bytes)
    {
        // What the file buffers goes to the system first, so that a failure there has its reason.
        QString why = FlushWholly(FFile);
        if (why.isEmpty() && !FFile.seek(position))
            why = FileErrorText(FFile);
        if (why.isEmpty())
            why = WriteWholly(FFile, bytes);
        if (!why.isEmpty())
            Fail(why);
    }

private:
    QFile& FFile;
    const QString& FModuleFileName;
    // 64 bits wide, because many texts with 32-bit lengths can add up to more than 32 bits hold.
    std::uint64_t FInflated = 0;
};

// Validates the content and fills the header fields that do not depend on the file's layout.
// Offsets, text records and the hash stay zero until WriteContent sets them.
TQVResourceInfo HeaderOf(const TResourceModuleContent& content)
{
    CheckModuleAbbreviation(content.ShortTitle);
    if (content.EntryCount < 0 || content.EntryCount > kMaxResourceEntries)
        throw Exception(QStringLiteral("A module can hold at most %1 entries, not %2.")
                            .arg(kMaxResourceEntries)
                            .arg(content.EntryCount));
    TQVResourceInfo info{};
    const QByteArray notice = ResourceModuleNotice(content.HashSeed, QDateTime::currentDateTime());
    // Copies without a length check: ResourceModuleNotice returns exactly 200 bytes, the size of
    // this field.
    std::copy(notice.begin(), notice.end(), info.Notice);
    info.Title.AssignBytes(Utf8PrefixAtCharBoundary(content.Title, 60));
    // Needs no cut, unlike the two fields around it, since the check at the top has limited it to
    // 10 bytes.
    info.ShortTitle.AssignBytes(content.ShortTitle.toUtf8());
    info.InternalID.AssignBytes(Utf8PrefixAtCharBoundary(content.InternalID, 7));
    info.IsCommentary = content.IsCommentary ? 1 : 0;
    // WriteContent goes by this flag and not by the number of lists, so a full set of empty lists
    // writes no verse index.
    info.HasVerseIndexes = std::any_of(content.VerseLists.begin(), content.VerseLists.end(),
                                       [](const TEntryIndexArray& list) { return !list.empty(); })
                               ? 1
                               : 0;
    info.NumberOfEntries = std::uint16_t(content.EntryCount);
    info.NumberOfWords = std::uint32_t(content.Words.size());
    ResourceModuleExtension(content.IsCommentary, content.MajorVersion); // rejects an unknown version
    info.QVid.AssignBytes((content.MajorVersion == 5 ? kResourceIdVersion5 : kResourceIdVersion6).toLatin1());
    return info;
}

TModuleSaveStepHook& SaveStepHook()
{
    // Constructed on the first call, so setting the hook does not depend on the order in which
    // static objects are initialised.
    static TModuleSaveStepHook hook;
    return hook;
}

// Appends the parts in file order, then goes back to fill the entry table and the header. `info`
// collects the offsets on the way and must be complete before it is hashed.
void WriteContent(QFile& file, const QString& fileName, TQVResourceInfo& info,
                  const TResourceModuleContent& content, TBuildProgress* progress)
{
    TModuleFileWriter writer(file, fileName);
    const int entryCount = content.EntryCount;
    // Reserves the header's place, which puts the entry table at offset sizeof(TQVResourceInfo),
    // where the WriteAt below expects it.
    writer.Append(QByteArray(sizeof(TQVResourceInfo), '\0'));
    info.OffsetEntryDataArray =
        writer.Append(QByteArray(qsizetype(entryCount) * qsizetype(sizeof(TCompressedStringData)), '\0'));

    if (!content.AuthorDetail.isEmpty())
        info.CSLAuthorDetail =
            writer.AppendText(CompressedText(content.AuthorDetail), kResourceAuthorDetailCap,
                              QStringLiteral("the author detail"));

    if (info.HasVerseIndexes) {
        if (content.VerseLists.size() != std::size_t(kStandardVerseCount))
            writer.Fail(QStringLiteral("the verse index needs %1 verse lists").arg(kStandardVerseCount));
        // The lists go out before their records, since a record holds the offset of its list. The
        // record at index 0 belongs to verse 1.
        std::vector<TIndexOffsetAndCount> records;
        records.reserve(content.VerseLists.size());
        for (const TEntryIndexArray& entries : content.VerseLists)
            records.push_back(writer.AppendEntries(entries));
        info.OffsetVerseIndexData = writer.Append(RecordBytes(records));
    }

    // Kept in memory while the texts are appended, because the table lies ahead of them in the
    // file.
    std::vector<TCompressedStringData> entryRecords(std::size_t(entryCount), TCompressedStringData{});
    for (int i = 0; i < entryCount; ++i) {
        if (progress)
            progress->UpdateMeterPos(i);
        entryRecords[std::size_t(i)] = writer.AppendText(content.EntryText(i), kResourceEntryTextCap,
                                                         QStringLiteral("the text of entry %1").arg(i));
    }

    // CompressedText is used here and not StoredEntryText, so even an empty joined text gets a
    // stream and a non-zero record.
    info.CSLEntryTitlesList = writer.AppendText(CompressedText(JoinModuleList(content.EntryTitles)),
                                                kResourceTitleListCap, QStringLiteral("the title list"));

    // The word list and the records below are built from content.Words in the same order, so the
    // word at position i belongs to record i.
    TStringList words;
    for (const TIndexedWord& word : content.Words)
        words.Add(word.Word);
    info.CSLWordList = writer.AppendText(CompressedText(JoinModuleList(words)), kResourceWordListCap,
                                         QStringLiteral("the word list"));
    std::vector<TIndexOffsetAndCount> wordRecords;
    wordRecords.reserve(content.Words.size());
    for (const TIndexedWord& word : content.Words)
        wordRecords.push_back(writer.AppendEntries(word.Entries));
    info.OffsetWordListIndexData = writer.Append(RecordBytes(wordRecords));
    writer.CheckInflateBudget();

    writer.WriteAt(sizeof(TQVResourceInfo), RecordBytes(entryRecords));
    // The packed field is unaligned: the hash is computed in a local.
    std::uint32_t hash = content.HashSeed;
    // Starts from the content's seed and covers the first kResourceHeaderHashedBytes of the
    // header. A header field among those bytes that is changed after this call would no longer
    // match the hash.
    AdlerUpdate(hash, &info, kResourceHeaderHashedBytes);
    info.ModuleHash = hash;
    writer.WriteAt(0, QByteArray(reinterpret_cast<const char*>(&info), sizeof(info)));
    // The file is flushed and closed before anything renames it; otherwise a crash could leave the
    // module's name on incomplete content.
    ReachModuleSaveStep(TModuleSaveStep::mssTempWritten);
    CommitTempModuleFile(file, fileName);
}

} // namespace

// Picks one encoding for the whole text. Without RawUTF16, "abc" is stored as 3 bytes, while "é"
// takes 5: the 3-byte mark and 2 bytes of UTF-8. The 8-bit branch sees only characters up to 127,
// so it loses none.
QByteArray CompressEntryText(const QString& Text, int& UncompressedLength, bool RawUTF16)
{
    QByteArray bytes;
    if (RawUTF16)
        bytes = QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
    else if (std::any_of(Text.begin(), Text.end(), [](QChar c) { return c.unicode() > 127; }))
        bytes = QByteArray(kUtf8ByteOrderMark) + Text.toUtf8();
    else
        bytes = EncodeWindows1252(Text);
    UncompressedLength = int(bytes.size());
    return CompressBuffer(bytes, kModuleCompressionLevel);
}

// Mirrors the choice of encoding in CompressEntryText without RawUTF16; a change to one needs the
// same change in the other.
qint64 StoredEntryTextBytes(const QString& Text)
{
    qint64 utf8 = 0;
    bool wide = false;
    const qsizetype size = Text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = Text[i].unicode();
        if (c < 0x80) {
            utf8 += 1;
            continue;
        }
        // One character above 127 turns the whole text into UTF-8, but the loop must still run to
        // the end to count the bytes.
        wide = true;
        if (c < 0x800) {
            utf8 += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < size &&
                   QChar::isLowSurrogate(Text[i + 1].unicode())) {
            // A surrogate pair is one character of 4 bytes; the extra step skips its second half
            // so that it is not counted again.
            utf8 += 4;
            ++i;
        } else if (QChar::isSurrogate(c)) {
            // A lone surrogate is written as "?".
            utf8 += 1;
        } else {
            utf8 += 3;
        }
    }
    // The -1 leaves out the terminating zero of the mark's literal. "aé" gives 3 + 1 + 2 = 6, "ab"
    // gives 2.
    return wide ? qint64(sizeof(kUtf8ByteOrderMark) - 1) + utf8 : qint64(size);
}

TCompressedText CompressedText(const QString& Text)
{
    int length = 0;
    TCompressedText text;
    text.Stream = CompressEntryText(Text, length, false);
    text.UncompressedLength = std::uint32_t(length);
    return text;
}

TCompressedText StoredEntryText(const QString& Text)
{
    return Text.isEmpty() ? TCompressedText{} : CompressedText(Text);
}

QString ResourceModuleExtension(bool IsCommentary, int MajorVersion)
{
    if (MajorVersion != 5 && MajorVersion != 6)
        throw Exception(QStringLiteral("Unknown MinMajorVersion"));
    return QStringLiteral(".qv%1%2")
        .arg(MajorVersion)
        .arg(IsCommentary ? QStringLiteral("cmty") : QStringLiteral("book"));
}

void CheckModuleAbbreviation(const QString& ShortTitle)
{
    if (ShortTitle.isEmpty())
        throw Exception(QStringLiteral("A module needs an abbreviation."));
    // Counted in bytes, not characters: five "é" take 10 bytes and pass, six take 12 and fail.
    if (ShortTitle.toUtf8().size() > 10)
        throw Exception(
            QStringLiteral("The module abbreviation \"%1\" is too long: it may hold at most 10 bytes.")
                .arg(ShortTitle));
    if (ShortTitle.contains(QLatin1Char('/')) || ShortTitle.contains(QLatin1Char('\\')))
        throw Exception(QStringLiteral("The module abbreviation \"%1\" may not contain \"/\" or \"\\\".")
                            .arg(ShortTitle));
}

QByteArray ResourceModuleNotice(std::uint32_t HashSeed, const QDateTime& localNow)
{
    // At 12:00 in a zone two hours ahead of UTC this gives the seconds of 12:00 UTC, not of 10:00.
    const qint64 seconds = localNow.toSecsSinceEpoch() + localNow.offsetFromUtc();
    QByteArray notice = QStringLiteral("Orrindel Bible Software resource module file [%1] [%2]")
                            .arg(kModuleNoticeWebAddress)
                            .arg(seconds)
                            .toUtf8();
    if (HashSeed == kHashSeedUserModule || HashSeed == kHashSeedUserBuild)
        notice += kResourceModuleWriterThirdPartyNotice;
    // Cutting first keeps the padding length below from going negative, so the result is 200 bytes
    // for a long or a short notice.
    notice.truncate(200);
    notice.append(QByteArray(200 - notice.size(), '\0'));
    return notice;
}

void WriteResourceModuleFile(const QString& FileName, const TResourceModuleContent& Content,
                             TBuildProgress* Progress, TExistingModuleFile Existing)
{
    // Spares the work of writing when the name is already taken. The deciding test is the rename
    // in PlaceModuleFile, as the file may appear in the meantime.
    if (Existing == TExistingModuleFile::emfKeep && QFileInfo::exists(FileName))
        FailModuleWrite(FileName, QStringLiteral("the file exists already"));
    // Stays outside the try block because it removes its own temporary file when it fails.
    const QString tempFileName = WriteResourceModuleTempFile(FileName, Content, Progress);
    try {
        PlaceModuleFile(tempFileName, FileName, Existing);
    } catch (...) {
        // After a failed folder flush the file is in place already and there is nothing to remove.
        QFile::remove(tempFileName);
        throw;
    }
}

QString WriteResourceModuleTempFile(const QString& FileName, const TResourceModuleContent& Content,
                                    TBuildProgress* Progress)
{
    // Runs before the file is created, so content that fails these checks leaves nothing on disk.
    TQVResourceInfo info = HeaderOf(Content);
    // The temporary file shares the target's folder because a rename cannot move a file to another
    // file system.
    const QString tempFileName = GetUniqueTempFileName(QFileInfo(FileName).absolutePath());
    QFile file(tempFileName);
    // NewOnly fails on an existing name, so the removal below can only hit a file created here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        FailModuleWrite(FileName, FileErrorText(file));
    try {
        // Inside the try block, so that an exception from the hook removes the new file as well.
        ReachModuleSaveStep(TModuleSaveStep::mssTempCreated);
        WriteContent(file, FileName, info, Content, Progress);
    } catch (...) {
        file.close();
        QFile::remove(tempFileName);
        throw;
    }
    return tempFileName;
}

void CommitTempModuleFile(QFile& TempFile, const QString& FileName)
{
    if (const QString why = CommitToDisk(TempFile); !why.isEmpty())
        FailModuleWrite(FileName, why);
    ReachModuleSaveStep(TModuleSaveStep::mssTempSynced);
}

void PlaceModuleFile(const QString& TempFileName, const QString& FileName, TExistingModuleFile Existing)
{
    const QByteArray from = QFile::encodeName(TempFileName);
    const QByteArray to = QFile::encodeName(FileName);
    if (Existing == TExistingModuleFile::emfReplace) {
        // POSIX rename replaces an existing target atomically: other processes find either the old
        // file or the new one under the name.
        if (std::rename(from.constData(), to.constData()) != 0)
            FailModuleWrite(FileName, SystemErrorText(errno));
    } else {
        // Never replaces an existing name, so no other writer can slip in between the check and
        // the rename.
        QString why;
        switch (RenameToFreeName(TempFileName, FileName, &why)) {
        case TFreeRename::frDone:
            break;
        case TFreeRename::frTaken:
            FailModuleWrite(FileName, QStringLiteral("the file exists already"));
        case TFreeRename::frFailed:
            FailModuleWrite(FileName, why);
        }
    }
    // From here on the temporary name is gone, and an exception leaves the new module in place.
    ReachModuleSaveStep(TModuleSaveStep::mssPlaced);
    SyncFolderOf(FileName);
    ReachModuleSaveStep(TModuleSaveStep::mssFolderSynced);
}

void SetModuleSaveStepHook(TModuleSaveStepHook Hook)
{
    // Replaces the earlier hook; passing an empty function switches the reports off.
    SaveStepHook() = std::move(Hook);
}

void ReachModuleSaveStep(TModuleSaveStep Step)
{
    if (const TModuleSaveStepHook& hook = SaveStepHook())
        hook(Step);
}

#pragma once

// The compressed texts of a module file from outside. Module writers store every text's exact
// inflated length; readers trust nothing more than that: a stored length is checked against what
// its field may hold and, summed over the file, against the file's inflate budget before anything
// is inflated, and a stream is inflated no further than its stored length. A decompression bomb so
// costs no more than the lengths a sound file of its size could claim.

#include "modules/common/MappedFile.h"
#include "modules/common/QVModuleCommonTypes.h"
#include "platform/ReadOnlyFileMapping.h"

#include <QByteArray>
#include <QString>

#include <QLatin1StringView>

#include <cstdint>

/// Times its size that all texts of a module file may inflate to together. Real module texts
/// compress two- to sixfold (the Strong's data file fivefold as a whole); a stream that expands
/// a thousandfold is a decompression bomb.
inline constexpr std::uint64_t kModuleInflateRatio = 64;
/// Bytes every module file may inflate beside kModuleInflateRatio times its size, so that a small
/// file keeps room for its lists.
inline constexpr std::uint64_t kModuleInflateFloor = 1u << 20;

/// What all texts of a module file of `fileSize` bytes may inflate to together.
constexpr std::uint64_t ModuleInflateBudget(std::uint64_t fileSize)
{
    return kModuleInflateFloor + kModuleInflateRatio * fileSize;
}

/// The message of every damaged module file: "The <kind> <file> is damaged: <what>."
QString DamagedModuleMessage(const QString& kind, const QString& fileName, const QString& what);

/// How a message names one text of a module file: a phrase ("the word list"), or a phrase with one
/// number ("the text of verse %1", 12) that is put together only when a message needs it, so that
/// reading a verse costs no formatting.
class TStreamName
{
public:
    TStreamName(const QString& phrase) : FPhrase(phrase) {}
    TStreamName(QLatin1StringView phrase) : FPhrase(phrase) {}
    /// `pattern` holds "%1" where `number` goes; it must outlive the name.
    TStreamName(const char* pattern, qint64 number) : FPattern(pattern), FNumber(number) {}

    QString Text() const;

private:
    QString FPhrase;
    const char* FPattern = nullptr;
    qint64 FNumber = 0;
};

/// Inflates the texts of one mapped module file. Each text is named for messages by a singular noun
/// phrase ("the word list", "the text of verse 12"), which a failure puts into the damaged-file
/// message: structural damage (a text outside the file, a stored length above its field's cap or
/// past the budget) is raised by the reader's `raise` function (Exception unless it gives another),
/// a stream that does not inflate to its stored length as EZDecompressionError.
///
/// Each thread keeps the last few streams it inflated (and the last failures) by reader and record:
/// fields that share one stream, or a text read again and again, are inflated once. Nothing is
/// shared between threads, so threads that read verse after verse never wait for each other. Safe
/// on any thread.
class TModuleStreamReader
{
public:
    /// Raises the exception of a reader's structural failures with `message`; never returns.
    using TRaise = void (*)(const QString& message);

    /// `kind` names the file in messages ("Bible module"). `file` is the whole mapped file; it
    /// must outlive the reader.
    TModuleStreamReader(QString kind, QString fileName, TByteView file, TRaise raise = nullptr);
    /// Reads the texts of `file`, which must outlive the reader. Once another program has cut the
    /// file short, every text read raises ChangedFileMessage (through `raise`); so does a text that
    /// reaches past the file's end as it now is (TMappedFile::Intact), and one that failed to inflate
    /// while the file is no longer what was mapped.
    TModuleStreamReader(QString kind, const TMappedFile& file, TRaise raise = nullptr);
    TModuleStreamReader(const TModuleStreamReader&) = delete;
    TModuleStreamReader& operator=(const TModuleStreamReader&) = delete;

    const QString& FileName() const { return FFileName; }
    /// What all texts of the file may inflate to together (ModuleInflateBudget of its size).
    std::uint64_t Budget() const { return FBudget; }

    /// Counts a text of `storedLength` bytes toward the file's budget. Raises when it is more than
    /// `cap`, the most its field may hold (CheckCap), or when the texts counted so far pass the
    /// budget. An opening reader counts every text of the file once.
    void ClaimText(std::uint64_t storedLength, std::uint64_t cap, const QString& what);
    /// Raises when a text of `storedLength` bytes is more than `cap`, the most its field may hold.
    void CheckCap(std::uint64_t storedLength, std::uint64_t cap, const QString& what) const;
    /// Counts texts of `storedLengths` bytes together toward the file's budget, for a table of texts
    /// whose caps the caller checks record by record.
    void ClaimTexts(std::uint64_t storedLengths);

    /// Raises when the stream of `compressedLength` bytes at `offset` does not lie inside the file, as
    /// Inflate would. An opening reader checks every text it reads later, so that a damaged record
    /// fails the open (and the module is left out) rather than a read in use.
    void CheckInside(std::uint32_t offset, std::uint32_t compressedLength, const TStreamName& what) const;

    /// The bytes of the stream of `compressedLength` bytes at `offset`, which must inflate to
    /// exactly `storedLength` bytes. Raises when it lies outside the file, cannot be inflated, holds
    /// more (inflating stops right after the stored length) or less.
    QByteArray Inflate(std::uint32_t offset, std::uint32_t compressedLength, std::uint32_t storedLength,
                       const TStreamName& what) const;
    QByteArray Inflate(const TCompressedStringData& record, const TStreamName& what) const
    {
        return Inflate(record.Offset, record.CompressedLength, record.UncompressedLength, what);
    }

    /// Raises the reader's structural failure for this file.
    [[noreturn]] void RaiseDamaged(const QString& what) const;

    /// One stream a thread keeps (ModuleStreamReader.cpp).
    struct TKept;

private:
    [[noreturn]] void RaiseKept(const TKept& kept) const;
    /// "<what> at offset <offset> lies outside the file".
    static QString OutsideWords(const TStreamName& what, std::uint32_t offset);
    void InflateNew(const TStreamName& what, TKept& result) const;

    QString FKind;
    QString FFileName;
    TByteView FFile;
    const TMappedFile* FMapped = nullptr;
    TRaise FRaise;
    std::uint64_t FBudget;
    std::uint64_t FClaimed = 0;
    /// Tells this reader's kept streams from those of every other reader, living or gone.
    std::uint64_t FSerial;
};

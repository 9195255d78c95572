#pragma once

#include "support/ExceptionMessage.h"

// Shared pieces of the book and commentary module tests: a tiny Bible, a fake reference parser
// over it, and helpers for module files.
//
// The Bible ("Tiny Test Bible", "TTB") has two books and eight verses:
//   1 Genesis "Gen"   1:1-3 (verses 1-3), 2:1-2 (4-5)
//   2 John    "John"  3:16-18 (6-8)

#include "modules/ModuleReferenceParser.h"
#include "modules/ResourceModuleFormat.h"
#include "modules/TQV5Bible.h"
#include "platform/Exception.h"
#include "platform/Regex.h"
#include "platform/StringList.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class TQVDictionaryModule;

namespace ResourceFixture {

/// Writes the tiny Bible into `folder` and returns its path.
QString WriteTinyBible(const QString& folder);

/// A stand-in for the shared reference parser: reads "Gen", "Genesis" or "John", blanks, then
/// "chapter:verse" or "chapter.verse" with an optional "-verse", at the very start of the text, in
/// the Bible given (or its own); plus whole texts listed in `Extra` with their ranges. Anchors are
/// found with the program's verse-link anchor pattern.
class TFakeReferenceParser : public TReferenceParser
{
public:
    explicit TFakeReferenceParser(const TQVBibleModule* bible);

    void ParseVerseReference(const QString& Text, const TQVBibleModule* Bible, int& EndPos,
                             TVerseRangeList& Ranges) override;
    QStringList VerseLinkAnchorTargets(const QString& Text) override;
    const TQVBibleModule* SharedParserBible() override { return SharedBible; }

    const TQVBibleModule* SharedBible;
    std::map<QString, TVerseRangeList> Extra;
    int ParseCalls = 0;

private:
    TRegex FReference;
};

/// A temporary folder with the tiny Bible open and a fake parser installed for the test's life.
class TResourceTestBase
{
public:
    TResourceTestBase();
    ~TResourceTestBase();

    QString Folder() const { return FDir.path(); }
    QString PathOf(const QString& name) const { return FDir.filePath(name); }

    QTemporaryDir FDir;
    std::unique_ptr<TQVBibleModule> Bible;
    std::unique_ptr<TFakeReferenceParser> Parser;
};

/// Entries for the builder: a title and its HTML, or no text (std::nullopt).
TStringList Entries(std::initializer_list<std::pair<QString, std::optional<QString>>> items);

/// A user module "Mine" in `folder` from `entries`; a book's entries are sorted by title when
/// `sorted`, else kept in the order given.
QString BuildMine(const QString& folder, bool commentary, const TStringList& entries, bool sorted,
                  const TQVBibleModule* bible, std::uint32_t seed = kHashSeedUserModule);
/// The module file `path` opened as a commentary or as a book.
std::unique_ptr<TQVDictionaryModule> OpenModule(const QString& path, bool commentary);

QByteArray ReadFileBytes(const QString& path);
void WriteFileBytes(const QString& path, const QByteArray& bytes);
/// Lets `edit` change the header of module bytes, then stores a matching hash from `seed`.
void EditHeader(QByteArray& module, const std::function<void(TQVResourceInfo&)>& edit,
                std::uint32_t seed = kHashSeedUserModule);
/// The names in `folder`, sorted.
QStringList FolderContents(const QString& folder);

/// What a reader sees of a module, as text for comparing modules made in different ways: title,
/// abbreviation, entry titles, every entry's text, the word index by word (a word the list holds
/// twice shows each of its lists) and the verse index. The author detail is left out.
std::string DescribeModule(const TQVDictionaryModule& module);
/// DescribeModule of the module file `path`.
std::string DescribeModuleFile(const QString& path);

using ::MessageOf;

} // namespace ResourceFixture

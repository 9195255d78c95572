#pragma once

// The module builder: book and commentary module files from a list of titled entries. It turns
// the scripture references marked in entry HTML into the module's verse index (rewriting them as
// reference tags), indexes every word of every entry and book title, compresses each text on its
// own and writes the file (ResourceModuleWriter).
//
// Scripture references are read through the installed TReferenceParser (ReferenceParser.h).

#include "modules/common/QVModuleCommonTypes.h"
#include "modules/references/ReferenceParser.h"
#include "modules/resource/ResourceModuleWriter.h"
#include "modules/resource/VerseLinkLists.h"
#include "modules/words/QVParseWords.h"
#include "platform/StringList.h"

#include <QString>

#include <cstdint>
#include <map>

class TBuildProgress;
class TQVBibleModule;

/// The builder's word list: the distinct words of a module in ascending case-sensitive order (the
/// program's comparator), each with the ascending entries that hold it.
class TWordEntryList
{
public:
    int Count() const { return int(FWords.size()); }
    /// The entries of `word`, null when the list lacks it.
    const TEntryIndexArray* EntriesOf(const QString& word) const;
    /// Appends `entry` to the word's entries unless it is their last one already; a new word is
    /// inserted at its place.
    void Add(const QString& word, std::uint16_t entry);
    /// The words with their entries, in list order.
    TIndexedWords ToIndexedWords() const;

private:
    struct TLess
    {
        bool operator()(const QString& a, const QString& b) const
        {
            return CompareStrings(a, b, Qt::CaseSensitive) < 0;
        }
    };
    std::map<QString, TEntryIndexArray, TLess> FWords;
};

/// Writes the book or commentary module `TargetFolder` + `ShortTitle` + extension (".qv5book",
/// ".qv5cmty", ".qv6book" or ".qv6cmty" by `MinMajorVersion`) and returns its path.
///
/// `Entries`: item i's string is an entry title, its object a QString with the entry's HTML, or
/// null for an entry without text. A book keeps every entry (titles may repeat), sorted by title
/// ignoring case when `SortEntries` (equal titles keep their order). A commentary reads each
/// title with the reference parser and stores the entry on the first verse named, titled with the
/// verse's short reference in `Bible`; entries without text, with a title that names no verse, or
/// for a verse taken already are dropped. `Bible` (or, when null, the parser's shared Bible) must
/// exist for a commentary with entries; it also supplies the readable text of rewritten
/// "<scripref>" tags.
///
/// Raises Exception for an unusable abbreviation (CheckModuleAbbreviation), more than 65535
/// entries, a version other than 5 or 6 ("Unknown MinMajorVersion"), a bad verse-link list in an
/// entry (EVerseLinkListError), and write failures; a failed build leaves no file behind and an
/// existing file untouched. With `Existing` emfKeep an existing file is never replaced.
QString BuildResourceModule(bool IsCommentary, const TStringList& Entries, const QString& Title,
                            const QString& ShortTitle, const QString& InternalID, const QString& AuthorDetail,
                            bool SortEntries, std::uint32_t HashSeed, const QString& TargetFolder,
                            const TQVBibleModule* Bible, TBuildProgress* Progress, int MinMajorVersion,
                            TExistingModuleFile Existing = TExistingModuleFile::emfReplace);

/// An empty user-editable version-5 book (internal id "USERMOD") in `TargetFolder`; false on any
/// failure, an existing file of that name included (it is never replaced).
bool CreateUserEditableBook(const QString& Title, const QString& ShortTitle, const QString& TargetFolder,
                            const TQVBibleModule* Bible);
/// The same for an empty commentary: 31102 entry slots without text.
bool CreateUserEditableCommentary(const QString& Title, const QString& ShortTitle,
                                  const QString& TargetFolder, const TQVBibleModule* Bible);

/// Indexes the scripture references of entry `Entry`'s HTML into `VerseLists` (resized to 31102
/// lists when it has another size), in this order: the verse-link lists of existing "<vrl:" tags;
/// "<scripref>" ... "</scripref>" tags (any letter case), each rewritten into a reference tag when
/// its text is a reference, or reduced to its text when not; verse program-link anchors. `Text` is
/// rewritten in place. `Bible` (or the parser's shared Bible) supplies the readable text of a
/// rewritten tag; without either, the tag keeps its own text. Raises EVerseLinkListError for a bad
/// verse-link list.
void IndexVerseReferences(QString& Text, const TQVBibleModule* Bible, int Entry,
                          TVerseEntryLists& VerseLists);

/// Adds entry `Entry` for every word of `Text` (split with `Separators`, as HTML when `IsHTML`),
/// leading blanks, apostrophes, hyphens, backslashes and back-quotes removed; a possessive is also
/// indexed without its "'s" or trailing "'".
void IndexEntryWords(const QString& Text, int Entry, TWordEntryList& WordList, const TCharSet& Separators,
                     bool IsHTML);
/// Adds entry `Entry` for `Word` (see TWordEntryList::Add).
void AddWordEntry(const QString& Word, int Entry, TWordEntryList& WordList);

/// Drops the entry texts held as objects of `List` (callers free the entry list with it).
void FreeListObjects(TStringList& List);

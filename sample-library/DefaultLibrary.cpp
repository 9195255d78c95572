/*
 * Converts installed SWORD modules into the files of the default library, one part per call of
 * WriteLibraryPart. A Bible is read whole, turned by LibraryBibleSource into a module source whose
 * flags come from the text itself, and handed to the module writer. Dictionaries and the
 * commentary become lists of titled entries that WriteLibraryModule builds and then releases. The
 * commentary depends on another part's output: it opens the finished KJV module, so that file must
 * exist before its build starts.
 */
#include "DefaultLibrary.h"

#include "MhccSource.h"
#include "NavesSource.h"
#include "StrongsDictionarySource.h"
#include "StrongsLexiconSource.h"
#include "modules/bible/BibleVerseMarkup.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/settings/QVProperties.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "modules/strongs/StrongsDataWriter.h"
#include "platform/Exception.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QScopeGuard>

#include <algorithm>

namespace {

// Stops at the first verse that passes; a Bible without verses gives false, so a flag derived from
// it stays off.
template <class Test> bool AnyVerse(const TSwordBible& bible, Test test)
{
    return std::any_of(bible.Verses.begin(), bible.Verses.end(),
                       [&](const TSourceVerse& v) { return test(v.Text); });
}

bool AnyVerseContains(const TSwordBible& bible, QStringView what)
{
    return AnyVerse(bible, [&](const QString& text) { return text.contains(what); });
}

// QSaveFile collects the bytes in a temporary file and commit() puts it in place of the target.
// The tests run in order, so a failed open or a short write never reaches commit() and an existing
// target keeps its old content.
void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(u"Cannot write %1: %2"_qs.arg(fileName, file.errorString()));
}

// The closing `true` is KeepStrongs: the markers stay in the verse text and may switch on
// StrongsAvailable.
const TLibraryBible kKJV{
    u"King James Version (1769) with Strong's Numbers"_qs,
    u"KJV"_qs,
    u"Public domain."_qs,
    u"The King James Version of 1769 with Strong's numbers, the words of Christ in red, supplied "
    u"words in italics and the translators' marginal notes as footnotes; public domain. Converted "
    u"from the SWORD module engKJV2006eb."_qs,
    true,
};

const TLibraryBible kWEB{
    u"World English Bible"_qs,
    u"WEB"_qs,
    u"Public domain."_qs,
    u"The World English Bible, a modern English translation with the words of Christ in red and "
    u"the translators' footnotes; public domain. Converted from the SWORD module engWEB2015eb."_qs,
    false, // its Strong's tagging is too sparse and uneven to search by
};

/// What distinguishes one book or commentary of the library.
struct TLibraryBook
{
    QString Title;
    // The progress lines in WriteLibraryPart name the files by the separate path constants of the
    // header, so a new short title needs the matching constant changed too.
    QString ShortTitle; ///< also names the file
    QString InternalID;
    QString AuthorDetail;
};

const TLibraryBook kHebrewLexicon{
    u"Strong's Hebrew Dictionary"_qs,
    u"StrHeb"_qs,
    u"StrHeb"_qs,
    u"James Strong's dictionary of the Hebrew and Aramaic words of the Old Testament (1890); public "
    u"domain. Entry n is Strong's number n + 1. Converted from the SWORD module StrongsHebrew."_qs,
};

const TLibraryBook kGreekLexicon{
    u"Strong's Greek Dictionary"_qs,
    u"StrGrk"_qs,
    u"StrGrk"_qs,
    u"James Strong's dictionary of the Greek words of the New Testament (1890); public domain. "
    u"Entry n is Strong's number n + 1. Converted from the SWORD module StrongsGreek."_qs,
};

const TLibraryBook kNaves{
    u"Nave's Topical Bible"_qs,
    kDefaultDictionaryShortTitle, // the settings' default book
    u"Naves"_qs,
    u"Orville J. Nave's Topical Bible (1896): more than 20,000 topics and subtopics with 100,000 "
    u"references to the Scriptures; public domain. Converted from the SWORD module Nave."_qs,
};

const TLibraryBook kCommentary{
    u"Matthew Henry's Concise Commentary"_qs,
    u"MHCC"_qs,
    u"MHCC"_qs,
    u"Matthew Henry's Concise Commentary on the Whole Bible, an abridgement of his Exposition of the Old "
    u"and New Testaments; public domain. Each comment stands at the first verse of the passage it "
    u"explains. Converted from the SWORD module MHCC."_qs,
};

/// Writes `entries` as the book or commentary `book` into the folder `modules`: the maker's own
/// module (official seed), version 5, entries in the order given (`sorted` says whether to sort a
/// book's entries by title). A commentary's entry titles are read with `bible`.
void WriteLibraryModule(const QDir& modules, const TLibraryBook& book, TStringList& entries, bool sorted,
                        bool isCommentary = false, const TQVBibleModule* bible = nullptr)
{
    // QDir::path() gives the folder without a closing slash, so one is added here.
    BuildResourceModule(isCommentary, entries, book.Title, book.ShortTitle, book.InternalID,
                        book.AuthorDetail, sorted, kHashSeedOfficial, modules.path() + u'/', bible, nullptr,
                        5);
    // The objects attached to the entries are released once the module is built, which uses up the
    // caller's list: it must not be written a second time.
    FreeListObjects(entries);
}

// A lexicon entry is found by its position: item 0 is Strong's number 1 and item 429 is number
// 430. A dropped or added entry would shift the numbers of those after it.
void WriteLexicon(const QDir& modules, const TLibraryBook& book, const QString& swordModule)
{
    TStringList entries = StrongsLexiconEntries(ReadStrongsLexicon(swordModule));
    // The zero-padded titles are in order already; no sorting may move an entry off its number.
    WriteLibraryModule(modules, book, entries, false);
}

} // namespace

// The list is built at the first call and shared by later ones. Its order must match
// KJVLongBookNames, because LibraryBibleSource pairs the two by position: item 0 is Gen, item 39
// is Mt and item 65 is Rev.
const QStringList& KJVShortBookNames()
{
    // clang-format off
    static const QStringList names = {
        u"Gen"_qs, u"Exo"_qs, u"Lev"_qs, u"Num"_qs, u"Deu"_qs,
        u"Jos"_qs, u"Jg"_qs, u"Ruth"_qs, u"1Sa"_qs, u"2Sa"_qs,
        u"1Ki"_qs, u"2Ki"_qs, u"1Ch"_qs, u"2Ch"_qs, u"Ezr"_qs,
        u"Neh"_qs, u"Est"_qs, u"Job"_qs, u"Psa"_qs, u"Pro"_qs,
        u"Ecc"_qs, u"Song"_qs, u"Isa"_qs, u"Jer"_qs, u"Lam"_qs,
        u"Eze"_qs, u"Dan"_qs, u"Hos"_qs, u"Joel"_qs, u"Amos"_qs,
        u"Obad"_qs, u"Jonah"_qs, u"Mic"_qs, u"Nah"_qs, u"Hab"_qs,
        u"Zep"_qs, u"Hag"_qs, u"Zec"_qs, u"Mal"_qs, u"Mt"_qs,
        u"Mk"_qs, u"Lk"_qs, u"John"_qs, u"Acts"_qs, u"Rom"_qs,
        u"1Co"_qs, u"2Co"_qs, u"Gal"_qs, u"Eph"_qs, u"Php"_qs,
        u"Col"_qs, u"1Th"_qs, u"2Th"_qs, u"1Ti"_qs, u"2Ti"_qs,
        u"Tit"_qs, u"Phm"_qs, u"Heb"_qs, u"Jas"_qs, u"1Pe"_qs,
        u"2Pe"_qs, u"1Jn"_qs, u"2Jn"_qs, u"3Jn"_qs, u"Jude"_qs,
        u"Rev"_qs,
    };
    // clang-format on
    return names;
}

// The flags are taken from the source verses, which stay unchanged; marker removal works on a copy
// of each verse.
TBibleModuleSource LibraryBibleSource(const TSwordBible& bible, const TLibraryBible& edition)
{
    TBibleModuleSource s;
    s.Notice = edition.Notice;
    s.Title = edition.Title;
    s.ShortTitle = edition.ShortTitle;
    s.AuthorDetail = edition.AuthorDetail;
    s.LongBookNames = KJVLongBookNames();
    s.ShortBookNames = KJVShortBookNames();
    s.Encoding = TBibleTextEncoding::Utf8Flag;
    s.Version = 5;
    s.BuildType = TModuleBuildType::mbtOfficial;
    // KeepStrongs is tested first. An edition that drops the markers gets false without a scan,
    // which agrees with the removal in the loop below.
    s.StrongsAvailable = edition.KeepStrongs && AnyVerse(bible, [](const QString& text) {
                             return FindVerseMarkupKinds(text).Strongs;
                         });
    s.RedLetter = AnyVerseContains(bible, u"+r/");
    // Supplied words are bracketed in the verse text; a bracket in a footnote is the note's own.
    s.HasItalics = AnyVerse(bible, [](const QString& text) {
        // RemoveFootnotes edits its argument, hence the copy. For "light {Or [lamp]}" the note
        // goes first, no bracket is left, and this verse does not set the flag.
        QString verse = text;
        RemoveFootnotes(verse);
        return verse.contains(u'[');
    });
    s.HasFootnotes = AnyVerseContains(bible, u"{");
    s.Verses.reserve(bible.Verses.size());
    for (const TSourceVerse& v : bible.Verses) {
        QString text = v.Text;
        if (!edition.KeepStrongs)
            RemoveStrongsMarkers(text);
        // Must stand between the marker removal and the move: a verse left empty by the removal
        // counts as having no text, and after std::move `text` no longer tells. Such a verse is
        // still added, so the result has one record per source verse.
        const bool hasText = !text.isEmpty();
        s.Verses.push_back({v.Book, v.Chapter, v.Verse, std::move(text), hasText});
    }
    return s;
}

// Must agree with the cases of WriteLibraryPart. The tool gives a waiting callback to child
// processes of these parts alone, so a part that opened the KJV module without being named here
// could run before the file is written.
bool PartReadsKJV(TLibraryPart part)
{
    return part == TLibraryPart::Commentary;
}

void WriteLibraryPart(const QString& folder, TLibraryPart part,
                      const std::function<void(const QString&)>& progress,
                      const std::function<void()>& awaitKJV)
{
    const QDir dir(folder);
    const QDir modules(dir.filePath(u"Modules"_qs));
    // mkpath also creates `folder` itself and succeeds when the path exists already, so parts
    // running side by side can all call it.
    if (!dir.mkpath(u"Modules"_qs))
        throw Exception(u"Cannot create the folder %1"_qs.arg(modules.path()));
    QElapsedTimer timer;
    timer.start();
    // restart() returns the time since the last start and sets the clock to zero, so a line shows
    // the duration of its own step, not the total.
    const auto done = [&](const QString& what) { progress(u"%1 (%2 ms)"_qs.arg(what).arg(timer.restart())); };
    const auto path = [&](const char* relative) { return dir.filePath(QString::fromLatin1(relative)); };

    switch (part) {
    case TLibraryPart::KJV: {
        // One reading serves both the module and the paragraph map, so the two files rest on the
        // same verses.
        const TSwordBible kjv = ReadSwordBible(QString::fromLatin1(kKJVSwordModule));
        done(u"Read the KJV"_qs);
        WriteBibleModule(path(kKJVModulePath), LibraryBibleSource(kjv, kKJV));
        // If the map fails, the whole part fails although the module is already written; the tool
        // then sends no signal and the commentary is not built.
        WriteBytes(path(kParagraphMapPath), BuildParagraphMap(kjv.Verses));
        done(u"Wrote %1 and %2"_qs.arg(QString::fromLatin1(kKJVModulePath),
                                       QString::fromLatin1(kParagraphMapPath)));
        break;
    }
    case TLibraryPart::WEB: {
        const TSwordBible web = ReadSwordBible(QString::fromLatin1(kWEBSwordModule));
        done(u"Read the WEB"_qs);
        WriteBibleModule(path(kWEBModulePath), LibraryBibleSource(web, kWEB));
        done(u"Wrote %1"_qs.arg(QString::fromLatin1(kWEBModulePath)));
        break;
    }
    case TLibraryPart::StrongsData:
        // The argument is evaluated before the writer is entered, so a failure to read the source
        // leaves the data file untouched.
        WriteStrongsDataFile(path(kStrongsDataFileName), ReadStrongsData());
        done(u"Wrote %1"_qs.arg(QString::fromLatin1(kStrongsDataFileName)));
        break;
    case TLibraryPart::HebrewLexicon:
        WriteLexicon(modules, kHebrewLexicon, u"StrongsHebrew"_qs);
        done(u"Wrote %1"_qs.arg(QString::fromLatin1(kHebrewLexiconPath)));
        break;
    case TLibraryPart::GreekLexicon:
        WriteLexicon(modules, kGreekLexicon, u"StrongsGreek"_qs);
        done(u"Wrote %1"_qs.arg(QString::fromLatin1(kGreekLexiconPath)));
        break;
    case TLibraryPart::Naves: {
        TStringList topics = ReadNavesTopics(kNaves.ShortTitle);
        // Unlike a lexicon, this book is not addressed by entry number, so its topics may be
        // sorted by title.
        WriteLibraryModule(modules, kNaves, topics, true);
        done(u"Wrote %1"_qs.arg(QString::fromLatin1(kNavesPath)));
        break;
    }
    case TLibraryPart::Commentary: {
        // The SWORD reading needs nothing from the KJV module, so it comes before the wait and can
        // overlap with the writing of the KJV.
        TStringList entries = MhccEntries(ReadMhccPassages());
        done(u"Read the commentary"_qs);
        // Without a callback the module must already be in the folder. A callback that raises ends
        // the part before any commentary file is begun.
        if (awaitKJV)
            awaitKJV();
        const TQVBibleModule kjv(path(kKJVModulePath));
        // The builder reads the titles with the shared reference parser, which it builds for `kjv`.
        const auto freeParser = qScopeGuard([] { InitReferenceParser(nullptr); });
        // The entries keep the Bible order in which the passages were read, and `kjv` supplies the
        // book names and numbering for their titles.
        WriteLibraryModule(modules, kCommentary, entries, false, true, &kjv);
        done(u"Wrote %1"_qs.arg(QString::fromLatin1(kCommentaryPath)));
        break;
    }
    }
}

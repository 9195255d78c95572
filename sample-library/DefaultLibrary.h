#pragma once

// The default module library the program needs beside its executable, written with the project's
// own writers from the public-domain SWORD modules that scripts/setup installs:
//   Modules/KJV.qv5bible  King James Version with Strong's numbers, words of Christ, italics,
//                         footnotes and psalm titles; the reference Bible ("KJV")
//   Modules/WEB.qv5bible  World English Bible, without Strong's numbers
//   pmap.dat              one byte per verse, non-zero where the KJV starts a paragraph
//   stgdat.qv6            Strong's Greek and Hebrew words, transliterations and pronunciations
//   Modules/StrHeb.qv5book, Modules/StrGrk.qv5book
//                         Strong's Hebrew and Greek dictionaries as lexicon books (internal ids
//                         "StrHeb" and "StrGrk"): entry n is Strong's number n + 1
//   Modules/Naves.qv5book Nave's Topical Bible, topics sorted by title, indexed by verse
//   Modules/MHCC.qv5cmty  Matthew Henry's Concise Commentary, each comment keyed by the first verse
//                         of its passage, indexed by the verses of its passage and its references

#include "SwordBibleSource.h"
#include "modules/bible/BibleModuleWriter.h"

#include <QString>
#include <QStringList>

#include <functional>

inline constexpr char kKJVSwordModule[] = "engKJV2006eb";
inline constexpr char kWEBSwordModule[] = "engWEB2015eb";

/// Paths of the library's files relative to its folder.
inline constexpr char kKJVModulePath[] = "Modules/KJV.qv5bible";
inline constexpr char kWEBModulePath[] = "Modules/WEB.qv5bible";
inline constexpr char kParagraphMapPath[] = "pmap.dat";
inline constexpr char kHebrewLexiconPath[] = "Modules/StrHeb.qv5book";
inline constexpr char kGreekLexiconPath[] = "Modules/StrGrk.qv5book";
inline constexpr char kNavesPath[] = "Modules/Naves.qv5book";
inline constexpr char kCommentaryPath[] = "Modules/MHCC.qv5cmty";

/// The 66 short book names of the library's Bibles; item b-1 is book b. Usual English
/// abbreviations, chosen so that the program's own texts work with them: the default search ranges
/// ("Ge-De", "Jos-Jg", "Mt-Joh", "Ro-Phm", ...) name books through the reference recognizer, which
/// takes the lower-cased short names first and derives prefixes only from the long names, so "Jg",
/// "Mt" and "Phm" must be short names; link targets are short references without blanks
/// ("John3.16", "Gen1.1").
const QStringList& KJVShortBookNames();

/// What distinguishes one Bible of the library.
struct TLibraryBible
{
    QString Title;
    QString ShortTitle;
    QString Notice;
    QString AuthorDetail;
    /// Keep the Strong's markers of the source text (else they are removed).
    bool KeepStrongs = true;
};

/// The module source of `bible` in the standard numbering: long names KJVLongBookNames, short names
/// KJVShortBookNames, UTF-8 text, version 5, official build, indexes built from the text. The
/// markup flags (Strong's, words of Christ, italics, footnotes) are set for the markup the text
/// carries.
TBibleModuleSource LibraryBibleSource(const TSwordBible& bible, const TLibraryBible& edition);

/// The parts of the library, each written on its own (the tool writes them side by side).
enum class TLibraryPart
{
    KJV,           ///< Modules/KJV.qv5bible and pmap.dat
    WEB,           ///< Modules/WEB.qv5bible
    StrongsData,   ///< stgdat.qv6
    HebrewLexicon, ///< Modules/StrHeb.qv5book
    GreekLexicon,  ///< Modules/StrGrk.qv5book
    Naves,         ///< Modules/Naves.qv5book
    Commentary,    ///< Modules/MHCC.qv5cmty; reads Modules/KJV.qv5bible
};
inline constexpr TLibraryPart kLibraryParts[] = {
    TLibraryPart::KJV,          TLibraryPart::WEB,   TLibraryPart::StrongsData, TLibraryPart::HebrewLexicon,
    TLibraryPart::GreekLexicon, TLibraryPart::Naves, TLibraryPart::Commentary};

/// True for the parts that read the KJV module written by the part TLibraryPart::KJV (its numbering
/// and book names read the commentary's entry titles).
bool PartReadsKJV(TLibraryPart part);

/// Writes one part of the library into `folder` (created when missing), each file whole or not at
/// all. `progress` receives a line of text per step. A part that reads the KJV module calls
/// `awaitKJV` (when given) before it opens the module, which returns once the module is written
/// and raises when it will not be. Raises Exception (ESwordSourceError, EStrongsDictionaryError, a
/// module's open or build failure, or a failure to write naming the file).
void WriteLibraryPart(const QString& folder, TLibraryPart part,
                      const std::function<void(const QString&)>& progress,
                      const std::function<void()>& awaitKJV = {});

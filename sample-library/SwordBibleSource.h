#pragma once

// Reads a public-domain Bible installed as a SWORD module and gives its text in our verse markup,
// verse by verse in the standard (KJV) numbering of 66 books and 31102 verses, from which the
// default library's Bible modules and paragraph map are written.

#include "StandardNumbering.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

/// One verse of the standard numbering.
struct TSourceVerse
{
    int Book = 0; ///< 1..66
    int Chapter = 0;
    int Verse = 0;
    /// The verse in our markup (see TOsisToModuleMarkup); empty when the module lacks the verse.
    QString Text;
    bool ParagraphStart = false;
};

/// A whole Bible in the standard numbering.
struct TSwordBible
{
    /// kStandardVerseCount verses in canonical order: element n-1 is the absolute verse n.
    std::vector<TSourceVerse> Verses;
    /// Verses with text whose place in the module's numbering has no own place in the standard
    /// one: appended to the nearest standard verse before them (a blank between).
    int AppendedVerses = 0;
    /// Verses with text of books outside the 66 (deuterocanonical books): left out.
    int DroppedVerses = 0;
};

/// The 66 book names in the usual English form, with Arabic numerals for numbered books
/// ("1 Samuel", "Song of Solomon", "Revelation"); item b-1 is book b.
const QStringList& KJVLongBookNames();

/// What ReadSwordBible gives as the text of a verse.
enum class TSwordText
{
    /// Our verse markup, converted from the module's OSIS text (see TOsisToModuleMarkup).
    Markup,
    /// The SWORD library's own plain-text rendering (its plain-text markup filters, with Strong's
    /// numbers, morphology, footnotes, cross-references, headings and words of Christ switched
    /// off, and no entry attributes, so that canonical psalm titles stay in the text), trimmed; no
    /// paragraph starts. The yardstick against which the conversion is checked. Verses outside the
    /// 66 books are not rendered; they count as dropped when their raw entry holds anything.
    SwordPlain,
};

/// Reads every verse of the SWORD module `moduleName` (for example "engKJV2006eb"), introductions
/// included for the paragraphs and headings they carry, and maps the module's numbering into the
/// standard one with SWORD's own versification mapping. Raises ESwordSourceError.
TSwordBible ReadSwordBible(const QString& moduleName, TSwordText text = TSwordText::Markup);

/// True when the SWORD library finds the module `moduleName` installed.
bool SwordModuleInstalled(const QString& moduleName);

/// The contents of the paragraph map file: one byte per verse of `verses`, 1 where the verse
/// starts a paragraph, else 0.
QByteArray BuildParagraphMap(const std::vector<TSourceVerse>& verses);

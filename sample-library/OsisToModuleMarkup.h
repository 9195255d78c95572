#pragma once

// Conversion of the OSIS text of public-domain SWORD Bible modules into the verse-text markup of our
// Bible modules. Pure string work (no SWORD library), so that every rule is tested on its own.

#include <QString>
#include <QStringList>
#include <QStringView>

/// Decodes the five named XML entities and numeric character references; anything else that begins
/// with "&" stays as it is.
QString DecodeXmlEntities(QStringView text);

/// One verse in our markup: Strong's markers (code 2 or 3 and five digits) after the words they
/// belong to, "[" "]" around supplied words, "+r/" "-r/" around words of Christ, "{" "}" around
/// footnotes, "<<" ">>" around superscriptions and subscriptions.
struct TConvertedVerse
{
    QString Text;
    /// The verse begins a paragraph (a pilcrow or a paragraph start before its first word, or a
    /// paragraph start in the introduction before it or at the very end of the verse before it).
    bool ParagraphStart = false;
};

/// Converts the verses of one module in reading order. It carries, from entry to entry, what spans
/// verses: words-of-Christ quotes written as milestones (closed at the end of each verse and
/// reopened at the start of the next while open), a paragraph that starts at the end of a verse or
/// in an introduction, and the headings of a chapter's introduction (they become the pre-script of
/// the next verse). Feed it every entry of a module, introductions included, in
/// order; one object per module.
///
/// Rules: `w` elements give their text followed by one marker per "strong:" lemma; `transChange`
/// of type "added" gives "[" "]" (never nested; literal brackets inside are dropped); `q` with
/// who="Jesus" gives "+r/" "-r/"; `note` gives "{" "}" without its "annotateRef" label; `title`
/// and `speaker` give "<<" ">>"; the bare text of a `divineName` (not that of a `w` inside it) is
/// written in capitals up to its end tag or a "\nd*" remnant, a possessive ending excepted; every
/// other tag goes, its text stays; entities are decoded; U+2019 becomes "'"; the pilcrow goes (it
/// marks a paragraph); "\nd" formatting remnants go; control characters become blanks; white space
/// is collapsed and the verse trimmed; a footnote or title directly followed by a word is separated
/// from it by a blank.
class TOsisToModuleMarkup
{
public:
    /// Converts the raw OSIS text of one verse.
    TConvertedVerse ConvertVerse(const QString& osis);

    /// Reads the raw OSIS text of an introduction: an entry before a chapter's first verse (of the
    /// chapter, the book, the testament or the module). Its text is not verse text and is dropped,
    /// except, with `keepHeadings` (meant for a chapter's own introduction), headings other than a
    /// main title, which go before the next verse as a pre-script. A paragraph start in it marks
    /// the next verse.
    void ReadIntroduction(const QString& osis, bool keepHeadings);

private:
    enum class TEntryKind
    {
        Verse,
        Introduction,
        IntroductionWithHeadings,
    };
    TConvertedVerse Convert(const QString& osis, TEntryKind kind);

    QStringList FOpenChristQuotes; ///< sID of every words-of-Christ milestone quote still open
    bool FParagraphPending = false;
    QString FPendingPreScript; ///< headings of introductions, in markup, for the next verse
};

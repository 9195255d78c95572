#pragma once

#include "modules/search/QVBibleSearch.h"

#include <QString>

class TQVBibleModule;

/// The pages of the Bible search dialog, in tab order: each builds one kind of request.
enum class TBibleSearchPage
{
    bspNormal,
    bspProximity,
    bspCharacterString,
    bspRegEx,
};

/// The normal page's "Search Method", in the order of its items.
enum class TBibleSearchMethod
{
    bsmAll,     ///< "Find verses with ALL of the words specified"
    bsmAny,     ///< "Find verses with ANY of the words specified"
    bsmPhrase,  ///< "Find verses with the exact PHRASE specified"
    bsmBoolean, ///< "Find verses matching the BOOLEAN EXPRESSION specified"
};

/// What the active page of the Bible search dialog holds, as typed and ticked.
struct TBibleSearchPageInput
{
    TBibleSearchPage Page = TBibleSearchPage::bspNormal;
    /// The page's history box (the primary box on the proximity page), untrimmed.
    QString Text;
    /// The proximity page's secondary box, untrimmed.
    QString TextSecondary;
    /// The options whose boxes are checked on the page, enabled or not.
    TQVBibleSearchOptions Checked;
    TBibleSearchMethod Method = TBibleSearchMethod::bsmAll;
    /// The proximity page's number box and "Chapter Boundaries" choice.
    int VerseProximity = 5;
    TQVBibleSearchProximityType ProximityType = bsptNVersesInChapter;
};

/// True when `Text` holds "!", "&", "^", "|" or a double quote: a search text that is read as a
/// Boolean expression whatever search method was chosen.
bool HasExpressionCharacter(const QString& Text);

/// The Bible search request a page describes, over `Ranges` in `Bible` (may be null: then neither the
/// consonant nor a tested words-of-Christ option is taken).
/// - Normal: the trimmed text; case, footnotes, substring, stemming and fuzzy as checked, Hebrew
///   consonants only for a Bible with Hebrew text, words of Christ only for a Bible with red letters;
///   a text holding "!", "&", "^", "|" or a double quote is an expression, else the method decides
///   (ALL and BOOLEAN: an expression, ANY: an expression with default OR, PHRASE: a phrase).
/// - Proximity: both texts trimmed; case, stemming, fuzzy and words of Christ as checked; the
///   distance and chapter rule; an expression.
/// - Character string and regular expression: the text as typed; case, brackets and (regular
///   expression) pre- and post-scripts as checked, words of Christ for a Bible with red letters.
TQVBibleSearchDataStruct BuildBibleSearchRequest(const TBibleSearchPageInput& Input,
                                                 const TVerseRangeList& Ranges, const TQVBibleModule* Bible);

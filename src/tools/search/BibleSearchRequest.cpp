/*
 * Turns the state of one search page into a request for the Bible search. The page picks which
 * checked options count; the rest are dropped, even when ticked. The Bible is asked only whether
 * it has the text some options need. On the normal page the text itself can overrule the chosen
 * method, because HasExpressionCharacter is tried first.
 */
#include "tools/search/BibleSearchRequest.h"

#include "modules/bible/QVBibleModule.h"

bool HasExpressionCharacter(const QString& Text)
{
    for (const QChar c : Text)
        if (c == u'!' || c == u'&' || c == u'^' || c == u'|' || c == u'"')
            return true;
    return false;
}

namespace {

/// Adds each of `Options` that is checked.
void TakeInBibleSearchRequest(TQVBibleSearchOptions& Into, const TQVBibleSearchOptions& Checked,
                              std::initializer_list<TQVBibleSearchOption> Options)
{
    // Goes through the page's list, not the checked set, so an option the page does not offer
    // cannot slip into the request.
    for (const TQVBibleSearchOption o : Options)
        if (Checked.Contains(o))
            Into.Include(o);
}

} // namespace

TQVBibleSearchDataStruct BuildBibleSearchRequest(const TBibleSearchPageInput& Input,
                                                 const TVerseRangeList& Ranges, const TQVBibleModule* Bible)
{
    TQVBibleSearchDataStruct request;
    request.Ranges = Ranges;
    request.Bible = Bible;
    // The null test comes first, so without a Bible this is false and the pages that test it leave
    // the option out.
    const bool redLetters = Bible && Bible->HasRedletters();
    const bool wordsOfChrist = Input.Checked.Contains(bsoWordsOfChristOnly);
    TQVBibleSearchOptions& options = request.Options;

    switch (Input.Page) {
    case TBibleSearchPage::bspNormal:
        request.Text = Input.Text.trimmed();
        TakeInBibleSearchRequest(
            options, Input.Checked,
            {bsoCaseSensitive, bsoIncludeFootnotes, bsoSubString, bsoStemming, bsoFuzzy});
        if (Input.Checked.Contains(bsoHebConsonantSearch) && Bible && Bible->HasHebrew())
            options.Include(bsoHebConsonantSearch);
        if (wordsOfChrist && redLetters)
            options.Include(bsoWordsOfChristOnly);
        // One such character is enough: "Lord!" is evaluated as an expression even when PHRASE was
        // chosen.
        request.Evaluate = HasExpressionCharacter(request.Text);
        if (!request.Evaluate) {
            switch (Input.Method) {
            case TBibleSearchMethod::bsmAny:
                // ANY differs from ALL only by this option; ALL and BOOLEAN build the same
                // request.
                options.Include(bsoDefaultOR);
                request.Evaluate = true;
                break;
            case TBibleSearchMethod::bsmAll:
            case TBibleSearchMethod::bsmBoolean:
                request.Evaluate = true;
                break;
            case TBibleSearchMethod::bsmPhrase:
                // Evaluate is already false here, which makes the search look for the text as a
                // phrase.
                break;
            }
        }
        break;
    case TBibleSearchPage::bspProximity:
        options.Include(bsoProximity);
        request.Text = Input.Text.trimmed();
        request.TextSecondary = Input.TextSecondary.trimmed();
        // Words of Christ are taken here without asking the Bible.
        TakeInBibleSearchRequest(options, Input.Checked,
                                 {bsoCaseSensitive, bsoStemming, bsoFuzzy, bsoWordsOfChristOnly});
        request.VerseProximity = Input.VerseProximity;
        request.VerseProximityType = Input.ProximityType;
        // Set whatever the text holds; Input.Method is read on the normal page only.
        request.Evaluate = true;
        break;
    case TBibleSearchPage::bspCharacterString:
        options.Include(bsoCharacterString);
        // Not trimmed, since leading and trailing spaces are part of the string sought.
        request.Text = Input.Text;
        TakeInBibleSearchRequest(options, Input.Checked, {bsoCaseSensitive, bsoKeepBrackets});
        if (wordsOfChrist && redLetters)
            options.Include(bsoWordsOfChristOnly);
        break;
    case TBibleSearchPage::bspRegEx:
        options.Include(bsoRegEx);
        // Not trimmed either: a space is significant in a pattern.
        request.Text = Input.Text;
        TakeInBibleSearchRequest(options, Input.Checked,
                                 {bsoCaseSensitive, bsoKeepBrackets, bsoRegExRemovePScripts});
        if (wordsOfChrist && redLetters)
            options.Include(bsoWordsOfChristOnly);
        break;
    }
    return request;
}

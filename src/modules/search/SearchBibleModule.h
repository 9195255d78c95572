#pragma once

// The one entry of the Bible search engine: picks the search that a search description asks for.

#include "modules/search/QVBibleSearch.h"

/// Runs the search `data` describes on `data.Bible` and returns the matching verses in ascending
/// order: a proximity search (bsoProximity), a character-string search (bsoCharacterString), a
/// regular-expression search (bsoRegEx), a Boolean expression search (Evaluate) or a word/phrase
/// search, the first that applies. Empty `Ranges` become the whole Bible; `SearchResultKeysData`
/// is reset and then filled. A description without a Bible finds nothing. Raises only what the
/// module raises ("IndexList nil (%s, %s)" for a missing index, a damaged file); a pattern too
/// complex to match is reported in SearchResultKeysData.SearchProperties.StringSearch.RegExTooComplex
/// beside the verses found before it.
void SearchBibleModule(TQVBibleSearchDataStruct& data, TVerseList& verses);

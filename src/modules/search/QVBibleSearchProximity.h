#pragma once

// The proximity search of a Bible module: verses of a first expression paired with the nearest
// verses of a second expression.

#include "modules/search/QVBibleSearch.h"

/// Evaluates `data.Text` and `data.TextSecondary` as Boolean expressions over `data.Ranges` with
/// `data.Options`, then pairs each verse v of the first with the nearest verse of the second inside
/// v's window (`VerseProximity` verses either side, limited by `VerseProximityType`; a verse that
/// holds both pairs with itself; of two equally near verses the later wins). Fills
/// `ProximityMatchList` with one range per paired verse, in ascending order of v, and returns every
/// verse inside any of those ranges once, ascending. The keys of `data` get the first expression's
/// search nodes followed by the second's when anything was paired. `data.Bible` must be set.
void SearchProximity(TQVBibleSearchDataStruct& data, TVerseList& verses);

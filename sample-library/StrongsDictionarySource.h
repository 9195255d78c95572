#pragma once

// Reads the public-domain Strong's Greek and Hebrew dictionaries installed as SWORD modules and
// gives the contents of the Strong's data file: for every number the word in Unicode and in the
// 7-bit transcription of StrongsTranscription.h (Hebrew also without points), its transliteration
// and its pronunciation.

#include "modules/strongs/StrongsDataWriter.h"
#include "platform/Exception.h"

#include <QString>

#include <map>

namespace sword {
class SWMgr;
}

/// Raised when a SWORD dictionary cannot be read (not installed, no numbered entries).
ORRINDEL_DECLARE_EXCEPTION(EStrongsDictionaryError, Exception)

/// The head of one dictionary entry; all empty for a number the dictionary marks as not used.
struct TStrongsHeadword
{
    QString Word;            ///< Greek or Hebrew in Unicode, as the dictionary writes it
    QString Transliteration; ///< e.g. "agápē", "rê'shîyth"
    QString Pronunciation;   ///< e.g. "ag-ah'-pay"
};

/// The head of one raw entry of the SWORD Strong's dictionaries (TEI markup): the first `orth`
/// element without a type, the `orth` of type "trans" and the `pron` element, each without inner
/// tags, entities decoded, white space collapsed to single blanks and trimmed.
TStrongsHeadword ParseStrongsEntry(const QString& raw);

/// Builds the Strong's data file contents from the headwords of each language (number -> head).
/// The highest number of each language is the highest number given; every list holds one entry per
/// number up to it, empty for numbers without a headword.
TStrongsDataContent BuildStrongsData(const std::map<int, TStrongsHeadword>& greek,
                                     const std::map<int, TStrongsHeadword>& hebrew);

/// The raw entries (TEI markup) of the SWORD dictionary `moduleName` ("StrongsGreek",
/// "StrongsHebrew") by Strong's number, read through `manager`. Of two entries with one number the
/// first is kept; entries whose key is no number from 1 to kMaxStrongsNumber are skipped. Raises
/// EStrongsDictionaryError when the module is not installed or has no numbered entries.
std::map<int, QString> ReadNumberedEntries(sword::SWMgr& manager, const QString& moduleName);

/// The Strong's data file contents from the SWORD modules "StrongsGreek" and "StrongsHebrew".
TStrongsDataContent ReadStrongsData();

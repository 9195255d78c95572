#pragma once

// Strong's definitions from the lexicon books: as HTML for hover hints, and as a short plain text
// for the English-to-Strong's index.

#include <QString>

/// The definition of a Strong's tag ("G26", "h157"): a header with the number and the Greek or
/// Hebrew word (Hebrew in the "Ezra SIL" face), then the lexicon entry's body without its
/// cross-references; "Undefined " + tag for a tag that names no number, the not-loaded text when
/// the language's lexicon is missing. Reads MainModules' lexicons and SharedStrongsData.
QString BuildStrongsDefinitionHTML(const QString& StrongsTag);

/// The plain definition of a lexicon entry's HTML: the body after its first paragraph, paragraphs as
/// line feeds, tags of emphasis removed, the three entities read, cross-references and the first
/// Greek and Hebrew word elements removed, trimmed.
QString StrongsDefinitionPlainText(const QString& EntryHTML);

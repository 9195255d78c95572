#pragma once

#include <QString>

/// The pre-defined Bible search ranges of a new installation, as comma text (one line per item): what
/// the settings start with and what the ranges editor's "Use Default" restores.
const QString& DefaultPredefinedBibleSearchRanges();

#pragma once

// The preview of a Bible search that a Ctrl+hover hint shows: how many verses hold the search text,
// with the first and the last of them and their hits in bold.

#include <QString>

class TQVBibleModule;

struct THoverSearchPreview
{
    /// "<b>No matches.</b>", or the count and the verses (without the line saying what a click does).
    QString Html;
    bool Found = false;
};

/// Runs `SearchText` as a Boolean expression over the whole of `Bible`. A search that fails (a
/// damaged module) finds nothing.
THoverSearchPreview BuildHoverSearchPreview(const TQVBibleModule& Bible, const QString& SearchText);

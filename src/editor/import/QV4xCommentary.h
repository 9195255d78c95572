#pragma once

#include "editor/import/QV4xModuleFile.h"

/// A version-4 user commentary (".qvc", header id "QVCOMMENT"): entry k belongs to the absolute verse
/// k + 1 of the standard versification.
class TQV4xCommentaryModule : public TQV4xModuleFile
{
public:
    /// Packed header size and the offsets of its fields.
    static constexpr int kHeaderSize = 105;

    /// Opens `QVCommentFile`; raises ECreateError "File mapping failed on ", "File header invalid: "
    /// or the damaged-file error.
    explicit TQV4xCommentaryModule(const QString& QVCommentFile);

    bool IsCommentary() const override { return true; }
    /// The entry offset of 0-based verse `Index0` is not negative.
    bool HasEntry(int Index0) const;
    /// The inflated ANSI text of entry `Index0`; for an entry without text, "No " + the short title
    /// + " text on this verse.". Raises the damaged-file error for an entry that cannot be read.
    QByteArray GetEntryText(int Index0) const;
};

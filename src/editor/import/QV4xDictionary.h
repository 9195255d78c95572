#pragma once

#include "editor/import/QV4xModuleFile.h"

/// A version-4 user book (".qvk", header id "QVDICT"): one title per entry, in entry order.
class TQV4xDictionaryModule : public TQV4xModuleFile
{
public:
    static constexpr int kHeaderSize = 111;

    /// Opens `QVDictFile`; raises ECreateError "File mapping failed on ", "File header invalid: ",
    /// "EntryTitle count mismatch.", for more entries than a current module holds, or the
    /// damaged-file error.
    explicit TQV4xDictionaryModule(const QString& QVDictFile);

    bool IsCommentary() const override { return false; }
    /// The inflated ANSI text of entry `Index0`; empty when Index0 is outside the entries or the
    /// entry's offset is -1. Raises the damaged-file error for an entry that cannot be read.
    QByteArray GetEntryText(int Index0) const;
};

#pragma once

// The canon test Bible of the audio tests and the keys of its chapters.

#include "fixtures/CanonBible.h"
#include "modules/bible/QVBibleModule.h"

namespace CanonChapters {

inline const TQVBibleModule& Bible()
{
    return CanonBible::Module();
}

/// A chapter's key in the audio links: the number of its first verse.
inline int Key(int book, int chapter)
{
    return Bible().GetVerseNum(book, chapter, 1);
}

} // namespace CanonChapters

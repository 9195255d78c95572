/*
 * Routes the calls of module building to the installed parser or, when none is installed, to one
 * that forwards to the shared recognizer. ReferenceParser() decides this anew at each call, so a
 * reference kept from an earlier call does not follow a later SetReferenceParser().
 */
#include "modules/references/ReferenceParser.h"

#include "modules/references/QVParseRefs.h"
#include "modules/references/VerseLinkRegex.h"

#include <atomic>

namespace {

std::atomic<TReferenceParser*> InstalledParser{nullptr};

/// The program's parser: the shared recognizer that the main window builds for the KJV.
class TSharedReferenceParser final : public TReferenceParser
{
public:
    void ParseVerseReference(const QString& Text, const TQVBibleModule* Bible, int& EndPos,
                             TVerseRangeList& Ranges) override
    {
        ::ParseVerseReference(Text, Bible, EndPos, Ranges);
    }

    QStringList VerseLinkAnchorTargets(const QString& Text) override
    {
        QStringList targets;
        for (const TRegexMatch& m : VerseLinkAnchorRegex().MatchAll(Text))
            targets << m.Captured(3);
        return targets;
    }

    const TQVBibleModule* SharedParserBible() override
    {
        const TVerseLinkRegex* recognizer = SharedVerseLinkRegex();
        return recognizer ? &recognizer->Bible() : nullptr;
    }
};

} // namespace

void SetReferenceParser(TReferenceParser* parser)
{
    InstalledParser = parser;
}

TReferenceParser& ReferenceParser()
{
    static TSharedReferenceParser shared;
    // Loaded once, so that the null test and the dereference see the same pointer even if another
    // thread installs a parser in between.
    TReferenceParser* parser = InstalledParser;
    return parser ? *parser : shared;
}

/*
 * Turns search range lines such as "[Gospels] Mt-Jn" into a caption, reference text and verse
 * ranges, and those back into menu captions and lines to store. The line functions know no Bible:
 * they take a parser and a writer as function objects, which two factories here bind to a
 * recognizer and a Bible held by reference. Rebuilding a line reads it first and then writes any
 * ranges found in the writer's form.
 */
#include "tools/search/PredefinedRanges.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/references/VerseLinkRegex.h"
#include "platform/Regex.h"

namespace {

/// A bracketed text, its inside as group 1; "[]" is no bracketed text.
const TRegex& BracketRegex()
{
    // The inside cannot hold "]", so "[A] x [B]" gives two matches instead of one that swallows
    // "x".
    static const TRegex regex(QStringLiteral("\\[([^]]+)\\]"));
    return regex;
}

} // namespace

std::unique_ptr<TVerseLinkRegex> NewSearchRangeParser(const TQVBibleModule& KJV)
{
    auto parser = std::make_unique<TVerseLinkRegex>(KJV, /*AllowBookOnlyMatches*/ true,
                                                    /*AbbreviationExclusions*/ nullptr,
                                                    /*AllowSingleCharBookNames*/ false,
                                                    /*LooseCombineSuccessive*/ false,
                                                    /*IncludeCommaAsBookDelimiter*/ true,
                                                    /*AllowRomanChapters*/ true);
    parser->OutOfRangeChapters = TParseErrorHandling::pehAllow;
    parser->OutOfRangeVerses = TParseErrorHandling::pehAllow;
    parser->PartialFullChapters = TParseErrorHandling::pehFail;
    parser->AllowBookSpans = true;
    return parser;
}

TSearchRangeParser SearchRangeParserOf(TVerseLinkRegex& Parser)
{
    // The ranges are read back from the recognizer's own state, so calls that share one `Parser`
    // must not overlap.
    return [&Parser](const QString& Text) {
        Parser.ParseFullAndPartial(Text, false);
        return Parser.GetAllParsedVerseRanges();
    };
}

TSearchRangeWriter SearchRangeWriterOf(const TQVBibleModule& Bible)
{
    return [&Bible](const TVerseRangeList& Ranges) { return Bible.ReadableVerseRefs(Ranges, false, true); };
}

TPredefinedRangeLine ReadPredefinedRangeLine(const QString& Line, const TSearchRangeParser& Parse)
{
    TPredefinedRangeLine result;
    TRegexMatch match;
    if (BracketRegex().Match(Line, match))
        result.Caption = match.Captured(1).trimmed();
    result.Text = BracketRegex().Replace(Line, QString()).trimmed();
    if (!result.Text.isEmpty())
        result.Ranges = Parse(result.Text);
    return result;
}

QString PredefinedRangeMenuCaption(const TPredefinedRangeLine& Line)
{
    QString text = Line.Text;
    if (text.size() > kPredefinedRangeTextMenuLength)
        text = text.left(kPredefinedRangeTextMenuLength) + QStringLiteral("...");
    // Both markers are filled in one pass, so a "%2" typed in the caption stays as it is. A
    // 60-character caption with a 50-character text gives 60 + 2 + 43 + 1 = 106 characters, which
    // the last cut shortens to 80, closing bracket included.
    QString caption = Line.Caption.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(Line.Caption, text);
    return caption.left(kPredefinedRangeMenuLength);
}

QStringList RebuildPredefinedRangeLines(const QStringList& Edited, const TSearchRangeParser& Parse,
                                        const TSearchRangeWriter& Write)
{
    QStringList lines;
    for (const QString& edited : Edited) {
        if (edited.trimmed().isEmpty())
            continue;
        TPredefinedRangeLine line = ReadPredefinedRangeLine(edited, Parse);
        // A line such as "[ ]" is not blank but ends up here: its caption trims to nothing and no
        // text remains.
        if (line.Caption.isEmpty() && line.Text.isEmpty())
            continue;
        if (!line.Ranges.empty())
            line.Text = Write(line.Ranges);
        lines << (line.Caption.isEmpty() ? line.Text
                                         : QStringLiteral("[%1] %2").arg(line.Caption, line.Text));
    }
    return lines;
}

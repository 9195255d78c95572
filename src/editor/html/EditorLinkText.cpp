/*
 * Builds link addresses and anchor texts as strings, and turns typed verse references into link
 * ranges or readable text. The entry and search functions put an address together from the scheme,
 * a kind and a target, and pass the whole of it through EncodeLinkText as the last step;
 * LinkElement then wraps such an address and its anchor in markup. The two recognizers differ only
 * in how much they accept. The functions that take a recognizer first parse with it and then read
 * the ranges back from it, so it carries state between those two calls.
 */
#include "editor/html/EditorLinkText.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/references/VerseLinkRegex.h"
#include "render/links/QVLink.h"

namespace {

const QString kScheme = QStringLiteral("orrindel://");

/// A commentary entry's title is a verse reference; link targets write it without blanks and with
/// "." between chapter and verse.
QString LinkTitle(bool Commentary, QString Title)
{
    // Title is a copy, so editing in place leaves the caller's string alone: "John 3:16" becomes
    // "John3.16". A book's title passes unchanged, since its blanks and colons belong to it.
    if (Commentary)
        Title.remove(QLatin1Char(' ')).replace(QLatin1Char(':'), QLatin1Char('.'));
    return Title;
}

QString Kind(bool Commentary)
{
    return Commentary ? QStringLiteral("cmty") : QStringLiteral("book");
}

} // namespace

QString LinkElement(const QString& Link, const QString& Anchor, bool Design)
{
    // The two-argument arg() fills both places in one pass, so a percent sequence inside the link
    // is not taken for a place marker.
    if (!Design)
        return QStringLiteral("<a href=\"%1\">%2</a>").arg(Link, Anchor);
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(Link.toHtmlEscaped(), Anchor.toHtmlEscaped());
}

TEditorLink EntryLink(bool Commentary, const QString& ShortTitle, const QString& Title, const QString& Anchor)
{
    TEditorLink result;
    // Trimming only decides whether the anchor counts as empty; one with text keeps its outer
    // blanks.
    result.Anchor = Anchor.trimmed().isEmpty() ? QStringLiteral("%1: %2").arg(ShortTitle, Title) : Anchor;
    result.Link = EncodeLinkText(
        QStringLiteral("%1%2+%3/%4").arg(kScheme, Kind(Commentary), ShortTitle, LinkTitle(Commentary, Title)));
    return result;
}

TEditorLink SoftEntryLink(bool Commentary, const QString& Title, const QString& Anchor)
{
    TEditorLink result;
    if (!Anchor.trimmed().isEmpty())
        result.Anchor = Anchor;
    else
        result.Anchor = Commentary ? QStringLiteral("Cmt. on ") + Title : Title;
    // No "+" and short title follow the kind here, which is what sets this form apart from
    // EntryLink's.
    result.Link = EncodeLinkText(QStringLiteral("%1%2/%3").arg(kScheme, Kind(Commentary), LinkTitle(Commentary, Title)));
    return result;
}

std::unique_ptr<TVerseLinkRegex> CreateSearchRangeRegex(const TQVBibleModule& KJV)
{
    auto parser = std::make_unique<TVerseLinkRegex>(KJV, /*AllowBookOnlyMatches*/ true, nullptr,
                                                    /*AllowSingleCharBookNames*/ false,
                                                    /*LooseCombineSuccessive*/ false,
                                                    /*IncludeCommaAsBookDelimiter*/ false,
                                                    /*AllowRomanChapters*/ true);
    parser->OutOfRangeChapters = TParseErrorHandling::pehAllow;
    parser->OutOfRangeVerses = TParseErrorHandling::pehAllow;
    parser->PartialFullChapters = TParseErrorHandling::pehAllow;
    parser->AllowBookSpans = true;
    return parser;
}

std::unique_ptr<TVerseLinkRegex> CreateVerseRefsRegex(const TQVBibleModule& KJV)
{
    auto parser = std::make_unique<TVerseLinkRegex>(KJV, /*AllowBookOnlyMatches*/ false, nullptr,
                                                    /*AllowSingleCharBookNames*/ false,
                                                    /*LooseCombineSuccessive*/ false,
                                                    /*IncludeCommaAsBookDelimiter*/ false,
                                                    /*AllowRomanChapters*/ true);
    // Partial full chapters and book spans keep the parser's defaults here, unlike in the search
    // range recognizer.
    parser->OutOfRangeChapters = TParseErrorHandling::pehAllow;
    parser->OutOfRangeVerses = TParseErrorHandling::pehAllow;
    return parser;
}

QString SearchRangeTag(TVerseLinkRegex& Parser, const QString& Range)
{
    const QString range = Range.trimmed();
    if (range.isEmpty() || Parser.ParseFullAndPartial(range, false) == 0)
        return QString();
    const TVerseRangeList ranges = Parser.GetAllParsedVerseRanges();
    if (ranges.empty())
        return QString();
    QString text = Parser.Bible().ReadableVerseRefs(ranges, /*LongTitle*/ false, /*CompactBooks*/ true);
    // "John 3:16-18" ends up as "[r=john3.16-18]", with the lower case applied on the next line.
    text.replace(QLatin1Char(':'), QLatin1Char('.')).remove(QLatin1Char(' '));
    return QStringLiteral("[r=") + text.toLower() + QLatin1Char(']');
}

QString SearchLink(const QString& Name, const QString& RangeTag, const QString& Expression)
{
    const QString expression = Expression.trimmed();
    // An empty range tag is no reason to refuse: the address then goes straight from the module
    // name to "/".
    if (expression.isEmpty() || Name.isEmpty())
        return QString();
    return EncodeLinkText(QStringLiteral("%1search+%2%3/%4").arg(kScheme, Name, RangeTag, expression));
}

QString ReadableVerseRefs(TVerseLinkRegex& Parser, const QString& Text, bool LongNames)
{
    if (Text.isEmpty() || Parser.ParseFull(Text, false) == 0)
        return QString();
    const TVerseRangeList ranges = Parser.GetAllParsedVerseRanges();
    if (ranges.empty())
        return QString();
    return Parser.Bible().ReadableVerseRefs(ranges, LongNames, /*CompactBooks*/ false);
}

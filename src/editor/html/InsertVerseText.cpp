/*
 * Parses the editor's plain text for verse references, picks the one the cursor touches or nearly
 * touches, and returns its formatted verses with the span they replace. The work runs on 1-based
 * positions, as the recognizer gives them, and only the returned Start is turned back to 0-based.
 * The text itself is not changed here; the caller does the replacement.
 */
#include "editor/html/InsertVerseText.h"

#include "modules/references/VerseLinkRegex.h"
#include "render/html/VerseFormat.h"

#include <algorithm>
#include <cstring>

namespace {

/// The character at the 1-based position `pos` of `text`, or none outside it.
QChar CharAt(const QString& text, int pos)
{
    return pos >= 1 && pos <= text.size() ? text[pos - 1] : QChar();
}

bool OneOf(QChar c, const char* set)
{
    // Both guards matter: strchr also finds the terminating zero, so a null character from CharAt
    // would count as a match, and the cast to char could turn a character such as U+0123 into '#'.
    return !c.isNull() && c.unicode() < 128 && std::strchr(set, char(c.unicode())) != nullptr;
}

} // namespace

std::unique_ptr<TVerseLinkRegex> CreateEditorVerseLinkRegex(const TQVBibleModule& KJV,
                                                            const TStringList& Exclusions,
                                                            bool AllowRomanChapters)
{
    return std::make_unique<TVerseLinkRegex>(KJV, /*AllowBookOnlyMatches*/ false, &Exclusions,
                                             /*AllowSingleCharBookNames*/ false,
                                             /*LooseCombineSuccessive*/ false,
                                             /*IncludeCommaAsBookDelimiter*/ false, AllowRomanChapters);
}

std::unique_ptr<TVerseLinkRegex> CreateEditorVerseLinkRegex(const TQVBibleModule& KJV)
{
    return CreateEditorVerseLinkRegex(KJV, Properties.EditorVerseParseExclusionList,
                                      Properties.EditorRomanNumeralParse);
}

std::optional<TVerseTextInsertion> InsertVerseTextAtCursor(const QString& Plain, int SelStart,
                                                           TVerseLinkRegex& Recognizer,
                                                           const TQVBibleModule& Bible,
                                                           const TPropertiesFormatting& Format)
{
    const int length = int(Plain.size());
    // 1-based, as the recognizer's positions are.
    int i = std::clamp(SelStart, 0, length) + 1;
    while (i <= length && i >= 2 && OneOf(CharAt(Plain, i - 1), "#;|"))
        --i;

    if (Recognizer.ParseFull(Plain, false) == 0)
        return std::nullopt;
    const TVerseLinkParseNodes& nodes = Recognizer.VerseLinkParseNodes();
    const TVerseLinkParseNode* node = nullptr;
    // EndPos is the reference's last character, so EndPos + 1 is a cursor right behind it. Of two
    // references that touch the cursor, the first in the list wins.
    for (const TVerseLinkParseNode& n : nodes)
        if (n.StartPos <= i && i <= n.EndPos + 1) {
            node = &n;
            break;
        }
    // The wider search runs only when no reference touches the cursor, so that a near one earlier
    // in the text cannot win over a touched one.
    if (!node)
        for (const TVerseLinkParseNode& n : nodes)
            if (n.StartPos - 2 <= i && i <= n.EndPos + 3) {
                node = &n;
                break;
            }
    if (!node || node->VerseRangeList.empty())
        return std::nullopt;

    QString html = FormatVerseRanges(node->VerseRangeList, Bible, Format, /*HTML*/ true, /*AsLinks*/ true);
    if (node->VerseRangeList.size() > 1) {
        // One block: every line but the last ends with a break, so the empty line between the parts
        // stays an empty line.
        TStringList lines;
        lines.SetText(html);
        QString joined;
        for (int l = 0; l < lines.Count(); ++l) {
            joined += lines[l];
            if (l + 1 < lines.Count())
                joined += QStringLiteral("<br>");
            joined += QStringLiteral("\r\n");
        }
        html = joined;
    }

    int a = node->StartPos;
    int len = node->EndPos - node->StartPos + 1;
    if (a > 1 && CharAt(Plain, a - 1) == QLatin1Char('#')) {
        --a;
        ++len;
    }
    while (a + len <= length && OneOf(CharAt(Plain, a + len), "#.;|"))
        ++len;
    // In "See John 3:16." a node from 5 to 13 gives a = 5 and len = 9; the full stop makes len 10,
    // and the result is Start 4, Length 10.
    return TVerseTextInsertion{a - 1, len, html};
}

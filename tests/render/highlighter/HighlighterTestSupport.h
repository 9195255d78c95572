#pragma once

// Selections and highlights as the Bible panel hands them to the highlighter.

#include "render/highlighter/BibleHighlighter.h"

#include <QString>

#include <initializer_list>

namespace HighlighterTest {

/// The raw HTML of a selection over the words `indexes` of one verse, as the browser gives it back:
/// each word in its span, with the id MarkupVerseHTML wrote.
inline QString Sel(const QString& version, int verse, std::initializer_list<int> indexes)
{
    QString html;
    for (int index : indexes)
        html += QStringLiteral("<span id=\"qv_vw_%1_%2_%3\">w</span> ").arg(verse).arg(version).arg(index);
    return html;
}

/// A background colour (stored form, $00BBGGRR) and nothing else.
inline TBHHighlightProperties Back(std::int32_t color)
{
    TBHHighlightProperties props;
    props.BackColorRGB = color;
    return props;
}

/// A solid underline in `color`, as the Bible panel applies it.
inline TBHHighlightProperties Underline(std::int32_t color)
{
    TBHHighlightProperties props;
    props.BorderColorRGB = color;
    props.BorderSides = hbsBottom;
    props.BorderStyle = hbstSolid;
    return props;
}

inline constexpr TBHReplacements kBackgroundPart{hbReplaceBackColor};
inline constexpr TBHReplacements kUnderlinePart{hbReplaceBorderColor, hbReplaceBorderSides,
                                                hbReplaceBorderStyle};

} // namespace HighlighterTest

/*
 * Colours HTML source one line at a time with a small state machine. Each line resumes in the
 * state where the previous one ended, walks its characters with one index and stores the state it
 * stops in, so comments, tags and quoted values carry over line breaks. Text leads into a comment
 * or a tag, a tag into a quoted value and back, and the matching end leads out again. Element
 * names are looked up in a fixed set to tell known ones from unknown ones.
 */
#include "editor/widgets/HtmlHighlighter.h"

#include <QSet>

namespace {

// Block states: where the previous line ended.
enum TState
{
    // Must stay -1: Qt reports that value as the previous state of a document's first line, which
    // thus starts as plain text.
    stText = -1,
    stComment = 1,
    stTag = 2,      ///< inside a tag, between attributes
    stValueDq = 3,  ///< inside a double-quoted attribute value
    stValueSq = 4   ///< inside a single-quoted attribute value
};

// The lookup is exact, so `name` has to be in lower case already: "table" is found, "TABLE" is
// not. highlightBlock lowers the name and cuts it at a colon first.
bool IsKnownElement(const QString& name)
{
    // Built on the first call and shared by later ones, since this runs for nearly every tag on
    // every rehighlighted line.
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char* n :
             {"a", "abbr", "acronym", "address", "area", "article", "aside", "b", "base", "basefont", "bdi", "bdo",
              "big", "blockquote", "body", "br", "button", "caption", "center", "cite", "code", "col",
              "colgroup", "dd", "del", "details", "dfn", "dir", "div", "dl", "dt", "em", "embed", "fieldset",
              "figcaption", "figure", "font", "footer", "form", "frame", "frameset", "h1", "h2", "h3", "h4",
              "h5", "h6", "head", "header", "hr", "html", "i", "iframe", "img", "input", "ins", "kbd", "label",
              "legend", "li", "link", "main", "map", "mark", "menu", "meta", "nav", "nobr", "noframes",
              "noscript", "object", "ol", "optgroup", "option", "p", "param", "pre", "q", "s", "samp",
              "section", "select", "small", "span", "strike", "strong", "sub", "summary", "sup", "table",
              "tbody", "td", "textarea", "tfoot", "th", "thead", "title", "tr", "tt", "u", "ul", "var", "wbr",
              "vrl"})
            set.insert(QString::fromLatin1(n));
        return set;
    }();
    return names.contains(name);
}

} // namespace

THtmlHighlighter::THtmlHighlighter(QTextDocument* parent) : QSyntaxHighlighter(parent)
{
    const QColor green(0x00, 0x80, 0x00), navy(0x00, 0x00, 0x80), olive(0x80, 0x80, 0x00),
        gray(0x80, 0x80, 0x80), fuchsia(0xFF, 0x00, 0xFF), purple(0x80, 0x00, 0x80);
    FTag.setForeground(green);
    FTag.setFontItalic(true);
    FElement.setForeground(navy);
    FElement.setFontWeight(QFont::Bold);
    FUnknownElement.setForeground(Qt::red);
    FScriptElement.setForeground(purple);
    FScriptElement.setFontWeight(QFont::Bold);
    FComment.setForeground(olive);
    FComment.setFontItalic(true);
    FAttribute.setForeground(green);
    FValue.setForeground(gray);
    FBracket.setForeground(Qt::blue);
    FBracket.setFontWeight(QFont::Bold);
    FSpecial.setForeground(fuchsia);
}

void THtmlHighlighter::highlightBlock(const QString& text)
{
    // On an empty line the loop below does not run and this state is stored again unchanged, so a
    // comment goes on across blank lines.
    int state = previousBlockState();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Each branch moves `i` on by at least one character. A new branch has to do the same, or the
    // loop hangs.
    while (i < n) {
        switch (state) {
        case stComment: {
            const qsizetype end = text.indexOf(QLatin1String("-->"), i);
            // Without an end mark the rest of the line is coloured and the state stays, so the
            // next line goes on inside the comment.
            const qsizetype stop = end < 0 ? n : end + 3;
            setFormat(int(i), int(stop - i), FComment);
            i = stop;
            if (end >= 0)
                state = stText;
            break;
        }
        case stValueDq:
        case stValueSq: {
            // The value ends at the same kind of quote that opened it, so the apostrophe in "it's"
            // does not end a double-quoted value.
            const QChar quote = state == stValueDq ? QLatin1Char('"') : QLatin1Char('\'');
            const qsizetype end = text.indexOf(quote, i);
            const qsizetype stop = end < 0 ? n : end + 1;
            setFormat(int(i), int(stop - i), FValue);
            i = stop;
            if (end >= 0)
                state = stTag;
            break;
        }
        case stTag: {
            const QChar c = text.at(i);
            // A slash counts as a bracket just before ">": "<br/>" ends with a bracket of length
            // 2, while a lone slash falls through to the last branch.
            if (c == QLatin1Char('>') || (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('>'))) {
                const int length = c == QLatin1Char('>') ? 1 : 2;
                setFormat(int(i), length, FBracket);
                i += length;
                state = stText;
            }
            else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                // Colours the opening quote alone; the value state colours the rest, closing quote
                // included.
                setFormat(int(i), 1, FValue);
                state = c == QLatin1Char('"') ? stValueDq : stValueSq;
                ++i;
            }
            else if (c == QLatin1Char('=')) {
                setFormat(int(i), 1, FTag);
                ++i;
                // An unquoted value runs to the next blank or the tag's end.
                qsizetype j = i;
                // Stopping at a quote leaves an empty run for href="a b". The next pass then opens
                // the quoted value, so its blank does not end it.
                while (j < n && !text.at(j).isSpace() && text.at(j) != QLatin1Char('>') &&
                       text.at(j) != QLatin1Char('"') && text.at(j) != QLatin1Char('\''))
                    ++j;
                setFormat(int(i), int(j - i), FValue);
                i = j;
            }
            else if (c.isSpace())
                ++i;
            else {
                qsizetype j = i;
                while (j < n && !text.at(j).isSpace() && text.at(j) != QLatin1Char('=') &&
                       text.at(j) != QLatin1Char('>') && text.at(j) != QLatin1Char('/'))
                    ++j;
                // A slash without ">" stops the scan where it began; stepping over it by one
                // character keeps the loop moving.
                if (j == i)
                    j = i + 1;
                setFormat(int(i), int(j - i), FAttribute);
                i = j;
            }
            break;
        }
        default: {
            const QChar c = text.at(i);
            // Has to come before the test for a plain "<", which would take the comment's opening
            // for a tag.
            if (c == QLatin1Char('<') && text.mid(i, 4) == QLatin1String("<!--")) {
                state = stComment;
                setFormat(int(i), 4, FComment);
                i += 4;
            }
            else if (c == QLatin1Char('<')) {
                qsizetype j = i + 1;
                // The second character belongs to the bracket: "</p>" gives the bracket "</" and
                // the name "p".
                if (j < n && (text.at(j) == QLatin1Char('/') || text.at(j) == QLatin1Char('!') ||
                              text.at(j) == QLatin1Char('?')))
                    ++j;
                setFormat(int(i), int(j - i), FBracket);
                qsizetype k = j;
                while (k < n && (text.at(k).isLetterOrNumber() || text.at(k) == QLatin1Char(':') ||
                                 text.at(k) == QLatin1Char('-') || text.at(k) == QLatin1Char('+') ||
                                 text.at(k) == QLatin1Char(',')))
                    ++k;
                QString name = text.mid(j, k - j).toLower();
                const qsizetype colon = name.indexOf(QLatin1Char(':'));
                if (colon >= 0)
                    name.truncate(colon); // "vrl:1+2": the reference tag with its list
                // Script and style are tested first because the set of known elements lacks them;
                // they would come out red otherwise. "<!DOCTYPE" arrives here as "doctype".
                const QTextCharFormat& format =
                    name == QLatin1String("script") || name == QLatin1String("style") ? FScriptElement
                    : IsKnownElement(name) || name.startsWith(QLatin1String("doctype")) ? FElement
                                                                                        : FUnknownElement;
                // Colours the whole run up to `k`, not the cut name, so "vrl:1+2" is navy in full.
                setFormat(int(j), int(k - j), format);
                i = k;
                state = stTag;
            }
            else if (c == QLatin1Char('&')) {
                qsizetype j = i + 1;
                // At most 11 characters may stand between "&" and ";". For "&amp;" at 0, `j` stops
                // at 4 and 5 characters are coloured. "&;" and a bare "&" stay plain, and scanning
                // resumes right after the "&".
                while (j < n && j - i < 12 && (text.at(j).isLetterOrNumber() || text.at(j) == QLatin1Char('#')))
                    ++j;
                if (j < n && text.at(j) == QLatin1Char(';') && j > i + 1) {
                    setFormat(int(i), int(j + 1 - i), FSpecial);
                    i = j + 1;
                }
                else
                    ++i;
            }
            else
                ++i;
            break;
        }
        }
    }
    // When this differs from the line's former state, Qt highlights the next line too, which is
    // how a newly opened comment spreads downwards.
    setCurrentBlockState(state);
}

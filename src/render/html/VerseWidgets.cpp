#include "render/html/VerseWidgets.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "render/html/CopyMarkers.h"
#include "render/html/FormatNumbers.h"

// The element text of each widget keeps the code point of the symbol font the widget was drawn in
// first (copy and look-ups read it back); that font is not installed here, so the page draws a symbol
// of DejaVu Sans in its place (VerseWidgetSymbolRules).
const TVerseWidgetGlyph kSyncWidgetGlyph{0x71, 0x21BB};       // ↻
const TVerseWidgetGlyph kTopicGuideWidgetGlyph{0x69, 0x2139}; // ℹ
const TVerseWidgetGlyph kRelatedWidgetGlyph{0x4C, 0x21C6};    // ⇆
const TVerseWidgetGlyph kCopyWidgetGlyph{0x9D, 0x2750};       // ❐
const TVerseWidgetGlyph kPlayWidgetGlyph{0x58, 0x25B6};       // ▶
const std::array<TVerseWidgetGlyph, 21> kFavoriteWidgetGlyphs{{
    {0x75, 0x25C6}, // ◆
    {0x76, 0x2756}, // ❖
    {0x7A, 0x2318}, // ⌘
    {0xA9, 0x2726}, // ✦
    {0xAA, 0x2727}, // ✧
    {0xAB, 0x2605}, // ★
    {0xAC, 0x2730}, // ✰
    {0xAD, 0x2734}, // ✴
    {0xAE, 0x2739}, // ✹
    {0xCB, 0x2740}, // ❀
    {0xCC, 0x273F}, // ✿
    {0x21, 0x270F}, // ✏
    {0x26, 0x2630}, // ☰
    {0x3F, 0x270D}, // ✍
    {0x4A, 0x263A}, // ☺
    {0x4C, 0x2639}, // ☹
    {0x4B, 0x2687}, // ⚇
    {0x4E, 0x2620}, // ☠
    {0x4F, 0x2690}, // ⚐
    {0x55, 0x271E}, // ✞
    {0x59, 0x2721}, // ✡
}};

namespace {

const QString kWebdingClass = QStringLiteral("QVVerseWidgetWebding");
const QString kGapSpan = QStringLiteral("<span style=\"font-size:1px\"> </span>");

/// "&#xHH;" with upper-case hexadecimal digits, the form the widget texts are written in.
QString HexReference(char16_t codePoint)
{
    return QStringLiteral("&#x%1;").arg(QString::number(codePoint, 16).toUpper());
}

/// The favourite glyph for a stored WidgetIndex; an index outside the table (the settings store
/// clamps it on load; in-memory settings may not) takes the first glyph, as the store does.
const TVerseWidgetGlyph& FavoriteGlyph(int widgetIndex)
{
    if (widgetIndex < 0 || widgetIndex >= int(kFavoriteWidgetGlyphs.size()))
        widgetIndex = 0;
    return kFavoriteWidgetGlyphs[std::size_t(widgetIndex)];
}

/// Joins widgets with a 1-pixel gap after every third one.
class TWidgetRun
{
public:
    void Add(const QString& widget)
    {
        if (FAny && ++FCounter == 3) {
            FCounter = 0;
            FText += kGapSpan;
        }
        FAny = true;
        FText += widget;
    }
    bool Any() const { return FAny; }
    const QString& Text() const { return FText; }

private:
    QString FText;
    int FCounter = 0;
    bool FAny = false;
};

/// `text` as the body of a double-quoted CSS string: quotes, backslashes, controls and the angle
/// brackets (which could end the style element around it) are written as hexadecimal escapes.
QString CssStringBody(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == '"' || u == '\\' || u == '<' || u == '>')
            out += QLatin1Char('\\') + QString::number(u, 16).toUpper() + QLatin1Char(' ');
        else
            out += c;
    }
    return out;
}

/// The rule that draws `glyph`'s symbol before the link's own (clipped) text.
QString SymbolRule(const QString& selector, const TVerseWidgetGlyph& glyph)
{
    return QStringLiteral("%1::before {content: \"\\%2\"; } ")
        .arg(selector, QString::number(glyph.Symbol, 16).toUpper());
}

} // namespace

QString BuildVerseWidgets(const TVerseWidgetContext& context, bool asListIndex, int listIndex, int verse,
                          const TQVProperties& props)
{
    TWidgetRun fixed;
    if (props.VerseWidgetSync)
        fixed.Add(QStringLiteral("<a href=\"%1:%2\" class=\"%3\">%4</a>")
                      .arg(QStringLiteral("qvwidgetsync"), N(verse), kWebdingClass,
                           QString(QChar(kSyncWidgetGlyph.CodePoint))));
    if (props.VerseWidgetTVG && context.KJVBible)
        fixed.Add(QStringLiteral("<a href=\"orrindel://tvg/%1\" class=\"%2\">%3</a>")
                      .arg(context.KJVBible->ReadableVerseRef(std::uint16_t(verse), false), kWebdingClass,
                           HexReference(kTopicGuideWidgetGlyph.CodePoint)));
    if (props.VerseWidgetRelated)
        fixed.Add(QStringLiteral("<a href=\"%1:%2\" class=\"%3\">%4</a>")
                      .arg(QStringLiteral("qvwidgetrelated"), N(verse), kWebdingClass,
                           HexReference(kRelatedWidgetGlyph.CodePoint)));
    if (props.VerseWidgetCopy)
        fixed.Add(QStringLiteral("<a href=\"%1:%2\" class=\"%3\">%4</a>")
                      .arg(QStringLiteral("qvwidgetcopy"), N(verse), kWebdingClass,
                           HexReference(kCopyWidgetGlyph.CodePoint)));
    if (context.HasAudioLinks)
        fixed.Add(QStringLiteral("<a href=\"%1:%2\" class=\"%3\" style=\"font-weight:bold\">&#%4;</a>")
                      .arg(QStringLiteral("qvplayverse"), N(asListIndex ? listIndex : verse), kWebdingClass,
                           N(kPlayWidgetGlyph.CodePoint)));
    QString result = fixed.Text().trimmed();

    TWidgetRun favorites;
    for (int i = 0; i < kFavoriteModuleWidgetCount; ++i) {
        const TQVCommentaryModule* commentary = context.FavoriteCommentaries[std::size_t(i)];
        if (!commentary)
            continue;
        const QString cls = commentary->EntryExists(verse - 1) ? QStringLiteral("QVVerseWidget")
                                                               : QStringLiteral("QVVerseWidgetG");
        favorites.Add(
            QStringLiteral("<a href=\"%1:%2,%3\" class=\"%4\">%5</a>")
                .arg(QStringLiteral("qvwidgetcmty"), N(verse), commentary->ShortTitle(), cls,
                     QString(QChar(
                         FavoriteGlyph(props.FavoriteModuleWidgets[std::size_t(i)].WidgetIndex).CodePoint))));
    }
    if (favorites.Any()) {
        if (!result.isEmpty())
            result += kGapSpan;
        result += favorites.Text();
    }
    if (result.isEmpty())
        return result;
    return kCopyOff + QStringLiteral("<div class=\"Fqvtrversewidgets\">") + result +
           QStringLiteral("</div>") + kCopyOn;
}

QString VerseWidgetSymbolRules(const TQVProperties& props)
{
    // The link keeps its own font size (the widget size, which may be relative to the text) and is
    // clipped to one symbol's width: its symbol comes first and fills it, the code point after it is
    // pushed out by the symbol's margin, past the link's padding, and cut off. Hiding the code point with a
    // zero font size would make relative sizes zero too.
    QString rules = QStringLiteral(
        ".QVVerseWidgetWebding, .QVVerseWidget, .QVVerseWidgetG {display: inline-block; width: 1.1em; "
        "overflow: hidden; white-space: nowrap; vertical-align: text-bottom; font-family: \"DejaVu Sans\"; } "
        ".QVVerseWidgetWebding::before, .QVVerseWidget::before, .QVVerseWidgetG::before {display: "
        "inline-block; width: 100%; margin-right: 1em; text-align: center; } ");
    rules += SymbolRule(QStringLiteral("a.QVVerseWidgetWebding[href^=\"qvwidgetsync:\"]"), kSyncWidgetGlyph);
    rules += SymbolRule(QStringLiteral("a.QVVerseWidgetWebding[href^=\"orrindel://tvg/\"]"),
                        kTopicGuideWidgetGlyph);
    rules +=
        SymbolRule(QStringLiteral("a.QVVerseWidgetWebding[href^=\"qvwidgetrelated:\"]"), kRelatedWidgetGlyph);
    rules += SymbolRule(QStringLiteral("a.QVVerseWidgetWebding[href^=\"qvwidgetcopy:\"]"), kCopyWidgetGlyph);
    rules += SymbolRule(QStringLiteral("a.QVVerseWidgetWebding[href^=\"qvplayverse:\"]"), kPlayWidgetGlyph);
    // A favourite's link ends in its commentary's abbreviation; when two slots name the same
    // commentary their links are equal and the later slot's symbol shows for both.
    for (const TFavoriteModuleWidget& w : props.FavoriteModuleWidgets) {
        if (!w.Enabled || w.ModuleAbbr.isEmpty())
            continue;
        rules += SymbolRule(
            QStringLiteral("a[href^=\"qvwidgetcmty:\"][href$=\",%1\"]").arg(CssStringBody(w.ModuleAbbr)),
            FavoriteGlyph(w.WidgetIndex));
    }
    return rules;
}

#include "OsisToModuleMarkup.h"

#include "modules/bible/BibleModuleFormat.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kStrongsDigits = 5;
constexpr int kMaxStrongsNumber = 99999;

constexpr char16_t kPilcrow = 0x00B6;
constexpr char16_t kLeftSingleQuote = 0x2018;
constexpr char16_t kRightSingleQuote = 0x2019;
constexpr char16_t kLeftDoubleQuote = 0x201C;

constexpr QStringView kItalicOpen = u"[";
constexpr QStringView kItalicClose = u"]";
constexpr QStringView kChristOpen = u"+r/";
constexpr QStringView kChristClose = u"-r/";
constexpr QStringView kNoteOpen = u"{";
constexpr QStringView kNoteClose = u"}";
constexpr QStringView kScriptOpen = u"<<";
constexpr QStringView kScriptClose = u">>";

struct TAttribute
{
    QStringView Name;
    QStringView Value;
};

/// One tag of the OSIS text; the views point into the verse text.
struct TTag
{
    QStringView Name;
    bool End = false;   ///< "</name>"
    bool Empty = false; ///< "<name/>": no content and no end tag follow
    std::vector<TAttribute> Attributes;

    /// The value of an attribute, or a null view when the tag has none of that name.
    QStringView Attribute(QStringView name) const
    {
        for (const TAttribute& attribute : Attributes)
            if (attribute.Name == name)
                return attribute.Value;
        return {};
    }
    bool Has(QStringView name) const { return !Attribute(name).isNull(); }
};

bool IsTagSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

/// Parses the text between "<" and ">". Attribute values are kept undecoded: the ones read here
/// (types, ids, lemmas) carry no entities.
TTag ParseTag(QStringView inner)
{
    TTag tag;
    if (inner.startsWith(u'/')) {
        tag.End = true;
        inner = inner.mid(1);
    }
    if (inner.endsWith(u'/')) {
        tag.Empty = true;
        inner.chop(1);
    }
    qsizetype i = 0;
    const qsizetype n = inner.size();
    while (i < n && !IsTagSpace(inner[i]))
        ++i;
    tag.Name = inner.left(i);
    while (i < n) {
        while (i < n && IsTagSpace(inner[i]))
            ++i;
        const qsizetype nameStart = i;
        while (i < n && !IsTagSpace(inner[i]) && inner[i] != u'=')
            ++i;
        TAttribute attribute{inner.mid(nameStart, i - nameStart), QStringView(u"")};
        while (i < n && IsTagSpace(inner[i]))
            ++i;
        if (i < n && inner[i] == u'=') {
            ++i;
            while (i < n && IsTagSpace(inner[i]))
                ++i;
            if (i < n && (inner[i] == u'"' || inner[i] == u'\'')) {
                const QChar quote = inner[i++];
                const qsizetype valueStart = i;
                while (i < n && inner[i] != quote)
                    ++i;
                attribute.Value = inner.mid(valueStart, i - valueStart);
                ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !IsTagSpace(inner[i]))
                    ++i;
                attribute.Value = inner.mid(valueStart, i - valueStart);
            }
        }
        if (!attribute.Name.isEmpty())
            tag.Attributes.push_back(attribute);
    }
    return tag;
}

/// The Strong's markers of a `lemma` attribute: one per "strong:H..." or "strong:G..." token, in
/// order. Tokens of other kinds, and numbers that do not fit five digits, give nothing.
QString StrongsMarkers(QStringView lemma)
{
    QString markers;
    for (QStringView token : lemma.split(u' ', Qt::SkipEmptyParts)) {
        if (!token.startsWith(u"strong:", Qt::CaseInsensitive))
            continue;
        token = token.mid(7);
        if (token.isEmpty())
            continue;
        const QChar language = token[0].toUpper();
        if (language != u'H' && language != u'G')
            continue;
        int number = 0;
        qsizetype i = 1;
        while (i < token.size() && token[i] >= u'0' && token[i] <= u'9' && number <= kMaxStrongsNumber)
            number = number * 10 + (token[i++].unicode() - u'0');
        if (number < 1 || number > kMaxStrongsNumber)
            continue;
        markers += QChar(language == u'H' ? kHebrewStrongsMark : kGreekStrongsMark);
        markers += QString::number(number).rightJustified(kStrongsDigits, u'0');
    }
    return markers;
}

/// Where the first "\nd*" or "\+nd*" of `text` begins (the remnant that ends a divine name), and its
/// length; At is -1 when there is none.
struct TRemnant
{
    qsizetype At = -1;
    qsizetype Length = 0;
};
TRemnant FindNameEnd(QStringView text)
{
    for (qsizetype i = text.indexOf(u'\\'); i >= 0; i = text.indexOf(u'\\', i + 1)) {
        const qsizetype j = text.mid(i + 1).startsWith(u'+') ? i + 2 : i + 1;
        if (text.mid(j, 3) == u"nd*")
            return {i, j + 3 - i};
    }
    return {};
}

/// A divine name written out in capitals, as the printed text sets it in small capitals; a
/// possessive ending after an apostrophe stays as it is ("LORD’s", as the source writes it).
QString NameInCapitals(const QString& text)
{
    QString result = text;
    bool afterApostrophe = false;
    for (QChar& c : result) {
        if (c == u'\'' || c == kRightSingleQuote)
            afterApostrophe = true;
        else if (!c.isLetter())
            afterApostrophe = false;
        else if (!afterApostrophe)
            c = c.toUpper();
    }
    return result;
}

/// Deletes the "\nd", "\nd*", "\+nd" and "\+nd*" remnants of a formatting language that some
/// entries carry around "LORD".
QString RemoveFormattingRemnants(QStringView text)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'\\') {
            qsizetype j = i + 1;
            if (j < text.size() && text[j] == u'+')
                ++j;
            if (text.mid(j, 2) == u"nd") {
                j += 2;
                if (j < text.size() && text[j] == u'*')
                    ++j;
                i = j;
                continue;
            }
        }
        result += text[i++];
    }
    return result;
}

} // namespace

QString DecodeXmlEntities(QStringView text)
{
    if (!text.contains(u'&'))
        return text.toString();
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype semicolon = text[i] == u'&' ? text.indexOf(u';', i) : -1;
        if (semicolon > i && semicolon - i <= 10) {
            const QStringView entity = text.mid(i + 1, semicolon - i - 1);
            QString decoded;
            if (entity == u"amp")
                decoded = QChar(u'&');
            else if (entity == u"lt")
                decoded = QChar(u'<');
            else if (entity == u"gt")
                decoded = QChar(u'>');
            else if (entity == u"quot")
                decoded = QChar(u'"');
            else if (entity == u"apos")
                decoded = QChar(u'\'');
            else if (entity.startsWith(u'#')) {
                bool ok = false;
                const uint code = entity.startsWith(u"#x", Qt::CaseInsensitive)
                                      ? entity.mid(2).toUInt(&ok, 16)
                                      : entity.mid(1).toUInt(&ok, 10);
                if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                    const char32_t codePoint = code;
                    decoded = QString::fromUcs4(&codePoint, 1);
                }
            }
            if (!decoded.isEmpty()) {
                result += decoded;
                i = semicolon + 1;
                continue;
            }
        }
        result += text[i++];
    }
    return result;
}

namespace {

/// Builds the text of one entry: collapses white space, keeps blanks out of the inside edges of
/// paired marks, and notes where paragraphs start relative to the body text.
class TMarkupWriter
{
public:
    /// Text between tags, already decoded. Only `visible` text is written; `body` is false inside
    /// footnotes and titles (their text is not verse text for paragraph purposes); with
    /// `dropBrackets` literal square brackets go (they would nest inside an italic pair).
    void Text(QStringView text, bool visible, bool body, bool dropBrackets)
    {
        for (QChar c : text) {
            if (c == kPilcrow) {
                if (body)
                    ParagraphStart();
                FPendingBlank = FPendingBlank || visible;
                continue;
            }
            if (!visible)
                continue;
            if (c.isSpace() || c.unicode() < 0x20 || c.unicode() == 0x7F) {
                FPendingBlank = true;
                continue;
            }
            if (dropBrackets && (c == u'[' || c == u']'))
                continue;
            if (c == kRightSingleQuote)
                c = u'\'';
            const bool wordStart = c.isLetterOrNumber() || c == kLeftDoubleQuote || c == kLeftSingleQuote;
            if ((FPendingBlank || (FBlankBeforeWord && wordStart)) && !FOut.isEmpty() && !FAfterOpen)
                FOut += u' ';
            FOut += c;
            FPendingBlank = FBlankBeforeWord = FAfterOpen = false;
            if (body) {
                FBodyTextSeen = true;
                FParagraphAfterText = false;
            }
        }
    }

    /// Writes an opening mark; the blanks that follow it move before it.
    void Open(QStringView mark)
    {
        const bool separate = FPendingBlank || (FBlankBeforeWord && mark != kNoteOpen);
        if (separate && !FOut.isEmpty() && !FAfterOpen)
            FOut += u' ';
        FOut += mark;
        FPendingBlank = FBlankBeforeWord = false;
        FAfterOpen = true;
    }

    /// Writes a closing mark; a blank before it stays pending and so moves after it. A word right
    /// after a footnote or a title is kept apart from the text before them, which the reader may
    /// delete with them.
    void Close(QStringView mark)
    {
        FOut += mark;
        FAfterOpen = false;
        FBlankBeforeWord = mark == kNoteClose || mark == kScriptClose;
    }

    /// Writes Strong's markers directly after what precedes them.
    void Glue(const QString& markers)
    {
        if (markers.isEmpty())
            return;
        FOut += markers;
        FAfterOpen = false;
    }

    /// Writes finished markup (a pre-script carried from an introduction) as a unit of its own.
    void Insert(const QString& markup)
    {
        if (markup.isEmpty())
            return;
        FOut += markup;
        FAfterOpen = false;
        FPendingBlank = false;
        FBlankBeforeWord = true;
    }

    /// A paragraph starts at the current place.
    void ParagraphStart()
    {
        if (FBodyTextSeen)
            FParagraphAfterText = true;
        else
            FParagraphAtStart = true;
    }

    bool ParagraphAtStart() const { return FParagraphAtStart; }
    /// A paragraph started after the last body text: it belongs to the next verse.
    bool ParagraphAfterText() const { return FParagraphAfterText; }

    /// The text with empty mark pairs removed and the edges trimmed.
    QString Take()
    {
        static constexpr QStringView kEmptyPairs[] = {u"[]", u"{}", u"<<>>", u"+r/-r/"};
        bool removed = true;
        while (removed) {
            removed = false;
            for (QStringView pair : kEmptyPairs) {
                const qsizetype at = FOut.indexOf(pair);
                if (at >= 0) {
                    FOut.remove(at, pair.size());
                    removed = true;
                }
            }
        }
        if (FOut.contains(u"  "))
            FOut = FOut.split(u' ', Qt::SkipEmptyParts).join(u' ');
        while (FOut.startsWith(u' '))
            FOut.remove(0, 1);
        while (FOut.endsWith(u' '))
            FOut.chop(1);
        return std::move(FOut);
    }

private:
    QString FOut;
    bool FPendingBlank = false;    ///< white space seen, not yet written
    bool FAfterOpen = false;       ///< the last thing written is an opening mark
    bool FBlankBeforeWord = false; ///< the last thing written closes a footnote or a title
    bool FBodyTextSeen = false;
    bool FParagraphAtStart = false;
    bool FParagraphAfterText = false;
};

enum class TFrameKind
{
    Plain,
    Hidden, ///< its text is dropped (the label of a footnote, a main title of an introduction)
    Word,
    Italic,
    Christ,
    Note,
    Title,
    DivineName,
};

/// An element open in the entry being converted.
struct TFrame
{
    QStringView Name;
    TFrameKind Kind = TFrameKind::Plain;
    bool Visible = true;
    bool WroteOpen = false; ///< its opening mark was written (the closing one is then due)
    QString Markers;        ///< Word: the Strong's markers that follow its text
    /// DivineName: its text is still the name (a "\nd*" remnant ends the name where some notes
    /// lack the end tag).
    bool Capitals = true;
};

} // namespace

TConvertedVerse TOsisToModuleMarkup::ConvertVerse(const QString& osis)
{
    return Convert(osis, TEntryKind::Verse);
}

void TOsisToModuleMarkup::ReadIntroduction(const QString& osis, bool keepHeadings)
{
    Convert(osis, keepHeadings ? TEntryKind::IntroductionWithHeadings : TEntryKind::Introduction);
}

TConvertedVerse TOsisToModuleMarkup::Convert(const QString& osis, TEntryKind kind)
{
    const bool introduction = kind != TEntryKind::Verse;
    TMarkupWriter out;
    std::vector<TFrame> frames;
    int christContainers = 0;
    int italics = 0;
    int notes = 0;
    int titles = 0;
    bool redOpen = false;
    bool italicOpen = false;

    const auto visible = [&] { return frames.empty() ? !introduction : frames.back().Visible; };
    const auto body = [&] { return notes == 0 && titles == 0; };
    const auto updateRed = [&] {
        const bool red = christContainers > 0 || !FOpenChristQuotes.isEmpty();
        if (red && !redOpen && visible()) {
            out.Open(kChristOpen);
            redOpen = true;
        } else if (!red && redOpen) {
            out.Close(kChristClose);
            redOpen = false;
        }
    };
    const auto close = [&](const TFrame& frame) {
        switch (frame.Kind) {
        case TFrameKind::Word:
            if (frame.Visible)
                out.Glue(frame.Markers);
            break;
        case TFrameKind::Italic:
            if (--italics == 0 && italicOpen) {
                out.Close(kItalicClose);
                italicOpen = false;
            }
            break;
        case TFrameKind::Christ:
            --christContainers;
            updateRed();
            break;
        case TFrameKind::Note:
            --notes;
            if (frame.WroteOpen)
                out.Close(kNoteClose);
            break;
        case TFrameKind::Title:
            --titles;
            if (frame.WroteOpen)
                out.Close(kScriptClose);
            break;
        case TFrameKind::Plain:
        case TFrameKind::Hidden:
        case TFrameKind::DivineName:
            break;
        }
    };
    const auto push = [&](const TTag& tag, TFrameKind kind, bool frameVisible) {
        frames.push_back({tag.Name, kind, frameVisible, false, {}, true});
    };
    // Bare text of a divine name goes in capitals; a word element inside one brings its own text
    // (already in capitals but for a few names, which keep their case).
    const auto innermostName = [&]() -> TFrame* {
        for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
            if (frame->Kind == TFrameKind::Word)
                return nullptr;
            if (frame->Kind == TFrameKind::DivineName && frame->Capitals)
                return &*frame;
        }
        return nullptr;
    };
    const auto writeText = [&](QStringView raw) {
        if (raw.isEmpty())
            return;
        QString text = DecodeXmlEntities(RemoveFormattingRemnants(raw));
        if (innermostName())
            text = NameInCapitals(text);
        out.Text(text, visible(), body(), italics > 0);
    };

    if (!introduction) {
        out.Insert(FPendingPreScript);
        FPendingPreScript.clear();
        updateRed();
    }

    const qsizetype n = osis.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = osis.indexOf(u'<', i);
        const qsizetype gt = lt < 0 ? -1 : osis.indexOf(u'>', lt);
        const qsizetype textEnd = gt < 0 ? n : lt;
        for (QStringView text = QStringView(osis).mid(i, textEnd - i); !text.isEmpty();) {
            const TRemnant nameEnd = FindNameEnd(text);
            if (nameEnd.At < 0) {
                writeText(text);
                break;
            }
            writeText(text.left(nameEnd.At + nameEnd.Length));
            if (TFrame* name = innermostName())
                name->Capitals = false;
            text = text.mid(nameEnd.At + nameEnd.Length);
        }
        if (gt < 0)
            break;
        i = gt + 1;
        const TTag tag = ParseTag(QStringView(osis).mid(lt + 1, gt - lt - 1));

        if (tag.End) {
            auto match = std::find_if(frames.rbegin(), frames.rend(),
                                      [&](const TFrame& frame) { return frame.Name == tag.Name; });
            if (match == frames.rend())
                continue; // an end tag without its start tag: nothing to close
            const std::size_t keep = frames.size() - std::size_t(match - frames.rbegin()) - 1;
            while (frames.size() > keep) {
                const TFrame frame = std::move(frames.back());
                frames.pop_back();
                close(frame);
            }
            continue;
        }

        const QStringView type = tag.Attribute(u"type");
        if (type == u"x-p" && tag.Has(u"sID") && body())
            out.ParagraphStart();

        if (tag.Name == u"q") {
            const bool christ = tag.Attribute(u"who") == u"Jesus";
            if (tag.Has(u"sID")) {
                const QString id = tag.Attribute(u"sID").toString();
                if (christ && !FOpenChristQuotes.contains(id))
                    FOpenChristQuotes.append(id);
                updateRed();
            } else if (tag.Has(u"eID")) {
                FOpenChristQuotes.removeOne(tag.Attribute(u"eID").toString());
                updateRed();
            } else if (!tag.Empty) {
                push(tag, christ ? TFrameKind::Christ : TFrameKind::Plain, visible());
                if (christ) {
                    ++christContainers;
                    updateRed();
                }
            }
        } else if (tag.Name == u"w") {
            if (tag.Empty) {
                if (visible())
                    out.Glue(StrongsMarkers(tag.Attribute(u"lemma")));
            } else {
                push(tag, TFrameKind::Word, visible());
                frames.back().Markers = StrongsMarkers(tag.Attribute(u"lemma"));
            }
        } else if (tag.Empty) {
            continue;
        } else if (tag.Name == u"transChange" && type == u"added") {
            push(tag, TFrameKind::Italic, visible());
            if (italics++ == 0 && visible()) {
                out.Open(kItalicOpen);
                italicOpen = true;
            }
        } else if (tag.Name == u"note") {
            push(tag, TFrameKind::Note, visible());
            ++notes;
            if (visible()) {
                out.Open(kNoteOpen);
                frames.back().WroteOpen = true;
            }
        } else if (tag.Name == u"reference" && type == u"annotateRef") {
            push(tag, TFrameKind::Hidden, false);
        } else if (tag.Name == u"divineName") {
            push(tag, TFrameKind::DivineName, visible());
        } else if (tag.Name == u"title" || tag.Name == u"speaker") {
            // A speaker's label stands over the words spoken, like a heading: no verse text.
            // Of an introduction only a chapter's headings are kept (for the next verse).
            const bool heading = kind == TEntryKind::IntroductionWithHeadings && type != u"main";
            push(tag, TFrameKind::Title, introduction ? heading : visible());
            ++titles;
            if (visible()) {
                out.Open(kScriptOpen);
                frames.back().WroteOpen = true;
            }
        } else {
            push(tag, TFrameKind::Plain, visible());
        }
    }

    while (!frames.empty()) { // elements the entry leaves open
        const TFrame frame = std::move(frames.back());
        frames.pop_back();
        close(frame);
    }
    if (redOpen) // milestone quotes that go on in the next verse
        out.Close(kChristClose);

    TConvertedVerse result;
    if (introduction) {
        FParagraphPending = FParagraphPending || out.ParagraphAtStart() || out.ParagraphAfterText();
        const QString headings = out.Take();
        if (!FPendingPreScript.isEmpty() && !headings.isEmpty())
            FPendingPreScript += u' ';
        FPendingPreScript += headings;
        return result;
    }
    result.ParagraphStart = FParagraphPending || out.ParagraphAtStart();
    FParagraphPending = out.ParagraphAfterText();
    result.Text = out.Take();
    return result;
}

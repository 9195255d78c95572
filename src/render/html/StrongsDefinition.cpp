#include "render/html/StrongsDefinition.h"

#include "render/html/HtmlText.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/strongs/QVStrongsDataModule.h"
#include "modules/strongs/StrongsTranscription.h"
#include "render/html/ExportProcs.h"
#include "render/html/ModuleServices.h"

namespace {

/// The face of Hebrew words; Greek words take the reader's default face.
const QString kHebrewFace = QStringLiteral("Ezra SIL");

QString HebrewFont(const QString& text)
{
    return QStringLiteral("<font face=\"%1\">%2</font>").arg(kHebrewFace, text);
}

/// Cuts `text` before the first `marker`, if any.
void CutBefore(QString& text, QLatin1String marker)
{
    const qsizetype pos = text.indexOf(marker);
    if (pos >= 0)
        text.truncate(pos);
}

/// Removes everything up to and including the first `marker`, if any.
void RemoveThrough(QString& text, QLatin1String marker)
{
    const qsizetype pos = text.indexOf(marker);
    if (pos >= 0)
        text.remove(0, pos + marker.size());
}

/// Every `<tag>`...`</tag>` element holding a 7-bit word becomes the word in Unicode, the Hebrew one
/// in the Hebrew face. Entities the lexicon may use for "&", "<" and ">" are read first ("&" is a
/// Hebrew letter code) and the result escaped again.
void TranscribeWordElements(QString& text, bool hebrew)
{
    const QString open = hebrew ? QStringLiteral("<qvhebrew>") : QStringLiteral("<qvgreek>");
    const QString close = hebrew ? QStringLiteral("</qvhebrew>") : QStringLiteral("</qvgreek>");
    ReplaceElements(text, open, close, [hebrew](const QString& content) {
        const QString word = DecodeTranscribedWord(content);
        const QString unicode =
            HTMLEncodeText(hebrew ? HebrewWord7bitToUnicode(word) : GreekWord7bitToUnicode(word));
        return hebrew ? HebrewFont(unicode) : unicode;
    });
}

/// Each span of class `cssClass`: with `content` set its content is replaced by it, otherwise the
/// span's tags are removed and its content stays.
void RewriteSpans(QString& text, const QString& cssClass, const QString* content)
{
    const QString open = QStringLiteral("<span class=\"%1\">").arg(cssClass);
    const QString close = QStringLiteral("</span>");
    ReplaceElements(text, open, close,
                    [&](const QString& inner) { return content ? open + *content + close : inner; });
}

} // namespace

QString BuildStrongsDefinitionHTML(const QString& StrongsTag)
{
    const QString undefined = QStringLiteral("Undefined ") + StrongsTag;
    if (StrongsTag.size() < 2)
        return undefined;
    const QChar kind = StrongsTag.at(0).toUpper();
    if (kind != QLatin1Char('G') && kind != QLatin1Char('H'))
        return undefined;
    bool ok = false;
    const int number = StrongsTag.mid(1, 4).toInt(&ok);
    if (!ok)
        return undefined;
    const bool hebrew = kind == QLatin1Char('H');
    const TQVStrongsDataModule* data = SharedStrongsData;

    QString header;
    const TQVDictionaryModule* lexicon = nullptr;
    if (hebrew) {
        const QString word = data ? HTMLEncodeText(data->HebrewWordU(number)) : QString();
        header = QStringLiteral("Strong's Hebrew Definition <b>%1.</b> ").arg(number) + HebrewFont(word);
        lexicon = MainModules ? MainModules->HebLex() : nullptr;
    } else {
        const QString word = data ? HTMLEncodeText(data->GreekWordU(number)) : QString();
        header = QStringLiteral("Strong's Greek Definition <b>%1. %2</b>").arg(number).arg(word);
        lexicon = MainModules ? MainModules->GrkLex() : nullptr;
    }
    header += QStringLiteral("<hr><br>");

    QString body;
    if (!lexicon)
        body = hebrew ? QStringLiteral("<p><b>Hebrew lexicon not loaded.</b></p>")
                      : QStringLiteral("<p><b>Greek lexicon not loaded.</b></p>");
    // A number the lexicon has no entry for shows the header alone.
    else if (number >= 1 && number <= lexicon->EntryCount())
        body = lexicon->GetEntryText(number - 1);

    CutBefore(body, QLatin1String("</body>"));
    RemoveThrough(body, QLatin1String("<body>"));
    CutBefore(body, QLatin1String("See Greek"));
    CutBefore(body, QLatin1String("See Hebrew"));
    TranscribeWordElements(body, false);
    TranscribeWordElements(body, true);
    const QString hebrewWord = HebrewFont(data ? HTMLEncodeText(data->HebrewWordU(number)) : QString());
    RewriteSpans(body, QStringLiteral("qvunicodehebrew"), &hebrewWord);
    RewriteSpans(body, QStringLiteral("qvunicodegreek"), nullptr);
    body = TrimControlAndSpace(body);
    if (body.endsWith(QLatin1String("<p>")))
        body.chop(3);
    return header + TrimControlAndSpace(body);
}

QString StrongsDefinitionPlainText(const QString& EntryHTML)
{
    QString text = EntryHTML;
    RemoveThrough(text, QLatin1String("<p>"));
    CutBefore(text, QLatin1String("</body>"));
    RemoveThrough(text, QLatin1String("<body>"));
    text.replace(QLatin1String("<p>"), QLatin1String("\n"));
    for (const char* tag : {"</p>", "<i>", "</i>", "<b>", "</b>"})
        text.remove(QLatin1String(tag));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    CutBefore(text, QLatin1String("See Greek"));
    CutBefore(text, QLatin1String("See Hebrew"));
    for (const auto& [open, close] : {std::pair{QLatin1String("<qvgreek>"), QLatin1String("</qvgreek>")},
                                      std::pair{QLatin1String("<qvhebrew>"), QLatin1String("</qvhebrew>")}}) {
        const qsizetype start = text.indexOf(open);
        if (start < 0)
            continue;
        const qsizetype end = text.indexOf(close, start);
        if (end >= 0)
            text.remove(start, end + close.size() - start);
    }
    return TrimControlAndSpace(text);
}

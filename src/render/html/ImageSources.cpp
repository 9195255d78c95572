#include "render/html/ImageSources.h"

#include "platform/Regex.h"

namespace {

/// Every src attribute with a double-quoted value (the shortest run up to the closing quote).
const TRegex& SrcAttributePattern()
{
    static const TRegex pattern(QStringLiteral("src\\s*=\\s*\".*?\""),
                                TRegex::roCaseless | TRegex::roMultiline);
    return pattern;
}

/// `text` with `placeholder` and its URL-encoded form ("{" and "}" as %7B and %7D) replaced by
/// `value`, ignoring case.
void ReplacePlaceholder(QString& text, const QString& placeholder, const QString& value)
{
    text.replace(QLatin1Char('{') + placeholder + QLatin1Char('}'), value, Qt::CaseInsensitive);
    text.replace(QStringLiteral("%7B") + placeholder + QStringLiteral("%7D"), value, Qt::CaseInsensitive);
}

} // namespace

void RewriteImageSources(QString& html, const QString& assetFolder, const QString& imageStoreDir)
{
    if (!html.contains(QLatin1String("img")) && !html.contains(QLatin1String("IMG")))
        return;
    const QString folder = QString(assetFolder).replace(QLatin1Char('\\'), QLatin1Char('/'));
    bool changed = false;
    const QString result = SrcAttributePattern().Replace(html, [&](const TRegexMatch& m) {
        const QString source = m.Captured();
        QString rewritten = source;
        if (!folder.isEmpty())
            ReplacePlaceholder(rewritten, QStringLiteral("ModuleAssets"), folder);
        ReplacePlaceholder(rewritten, QStringLiteral("qvimagestorepath"), imageStoreDir);
        rewritten.replace(QLatin1Char('\\'), QLatin1Char('/'));
        rewritten.replace(QLatin1String("%20"), QLatin1String(" "));
        changed = changed || rewritten != source;
        return rewritten;
    });
    if (changed)
        html = result;
}

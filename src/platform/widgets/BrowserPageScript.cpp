#include "platform/widgets/BrowserPageScript.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

/// Outside any namespace, as Q_INIT_RESOURCE requires: the page script lives in a static library.
static void InitBrowserResources()
{
    Q_INIT_RESOURCE(browserview);
}

namespace {

/// The parts of our page script, in the order they are joined into the one script the pages get:
/// the first opens the function that the last closes, and every part runs inside it.
const char* const kPageScriptParts[] = {
    ":/orrindel/viewscript/page.js",       // the page serial, the elements' numbers and ids
    ":/orrindel/viewscript/keptwords.js",  // the word spans verse texts keep out of the document
    ":/orrindel/viewscript/pointer.js",    // what lies under the mouse
    ":/orrindel/viewscript/zoomanchor.js", // the top element kept across a zoom; the view's state
    ":/orrindel/viewscript/selection.js",  // the selection and its words
    ":/orrindel/viewscript/reports.js",    // the reports to the view, the web channel
    ":/orrindel/viewscript/commands.js",   // the view's commands (window.qvview)
    ":/orrindel/viewscript/hoverclick.js", // hover-click links; closes the function
};

QString PageScriptResource(const char* name)
{
    QFile file(QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Missing resource %s", name); // a build fault: the view cannot work without it
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString JsString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString JsStringArray(const QStringList& texts)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
}

TBrowserHit HitFromMap(const QVariantMap& m)
{
    TBrowserHit hit;
    hit.ClientPos = QPoint(m.value(QStringLiteral("x")).toInt(), m.value(QStringLiteral("y")).toInt());
    hit.Button = m.value(QStringLiteral("button")).toInt();
    if (m.value(QStringLiteral("ctrl")).toBool())
        hit.Modifiers |= Qt::ControlModifier;
    if (m.value(QStringLiteral("shift")).toBool())
        hit.Modifiers |= Qt::ShiftModifier;
    if (m.value(QStringLiteral("alt")).toBool())
        hit.Modifiers |= Qt::AltModifier;
    hit.ElementId = m.value(QStringLiteral("id")).toString();
    hit.LinkHref = m.value(QStringLiteral("href")).toString();
    hit.Verse = m.value(QStringLiteral("verse"), -1).toInt();
    hit.VerseTag = m.value(QStringLiteral("verseTag"), -1).toInt();
    hit.VerseListIndex = m.value(QStringLiteral("listIndex"), -1).toInt();
    hit.VerseTagCell = m.value(QStringLiteral("verseTagCell")).toString();
    hit.InHighlightSpan = m.value(QStringLiteral("highlightSpan")).toBool();
    hit.Selectable = m.value(QStringLiteral("selectable"), true).toBool();
    hit.Word = m.value(QStringLiteral("word")).toString();
    hit.WheelDelta = m.value(QStringLiteral("wheelDelta")).toInt();
    return hit;
}

/// qwebchannel.js from the web channel's resources followed by our page script.

const QString& PageScriptSource()
{
    static const QString source = [] {
        InitBrowserResources();
        QString text = PageScriptResource(":/qtwebchannel/qwebchannel.js") + QLatin1Char('\n');
        for (const char* name : kPageScriptParts)
            text += PageScriptResource(name);
        return text + QLatin1Char('\n');
    }();
    return source;
}

#include "render/html/ViewLinkActions.h"

#include "modules/bible/QVBibleModule.h"
#include "platform/Exception.h"
#include "render/html/LinkPreview.h"
#include "render/html/StrongsDefinition.h"
#include "render/links/LinkConversion.h"
#include "render/links/QVLink.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

#include <algorithm>
#include <array>
#include <limits>

namespace {

using enum TViewLinkKind;

constexpr int kMaxInt = std::numeric_limits<int>::max();

/// Reads the number `text` of a link into `target` when it lies in `min`..`max`; otherwise the action
/// becomes malformed (with the conversion message when `text` is no number). False when it did.
bool TakeNumber(TViewLinkAction& action, const QString& text, int min, int max, int& target)
{
    int value = 0;
    if (!ReadLinkNumber(text, value)) {
        action.Kind = vlkMalformed;
        action.Error = LinkNumberError(text);
        return false;
    }
    if (value < min || value > max) {
        action.Kind = vlkMalformed; // what it names is not there: nothing to tell the user
        return false;
    }
    target = value;
    return true;
}

bool TakeVerse(TViewLinkAction& action, const QString& text)
{
    return TakeNumber(action, text, 1, kStandardVerseCount, action.Number);
}

/// "index,number": the module index and a verse (1-based) or a 0-based verse.
bool TakeIndexAndVerse(TViewLinkAction& action, bool zeroBased)
{
    const qsizetype comma = action.Value.indexOf(QLatin1Char(','));
    if (comma < 0) {
        action.Kind = vlkMalformed;
        return false;
    }
    const int first = zeroBased ? 0 : 1;
    return TakeNumber(action, action.Value.left(comma), 0, kMaxInt, action.Index) &&
           TakeNumber(action, action.Value.mid(comma + 1), first, kStandardVerseCount - 1 + first,
                      action.Number);
}

/// MIME types of files that run code when "opened": programs, libraries, scripts (their types derive
/// from application/x-executable), desktop entries, installers and the like.
const std::array<const char*, 13> kRefusedMimeTypes = {
    "application/x-executable",
    "application/x-pie-executable",
    "application/x-sharedlib",
    "application/x-shellscript",
    "application/x-desktop",
    "application/x-ms-dos-executable",
    "application/x-msdownload",
    "application/x-msi",
    "application/vnd.microsoft.portable-executable",
    "application/vnd.appimage",
    "application/x-java-archive",
    "application/x-java-jnlp-file",
    "application/x-bat",
};

bool RefusedMimeType(const QMimeType& type)
{
    for (const char* name : kRefusedMimeTypes) {
        if (type.inherits(QLatin1String(name)))
            return true;
    }
    return false;
}

/// "Link with "%20" as "&nbsp;"" for the hints of outside addresses, the link escaped first.
QString AddressHint(const QString& link, const char* clickText)
{
    return link.toHtmlEscaped().replace(QLatin1String("%20"), QLatin1String("&nbsp;")) +
           QLatin1String(clickText);
}

/// "ld": the entries of the book that cite the verse.
QString BookRefsHint(const TViewLinkAction& action, const TViewLinkHintContext& c)
{
    if (!c.DictsArray || action.Index >= static_cast<int>(c.DictsArray->size()))
        return QString();
    const TQVDictionaryModule* book = (*c.DictsArray)[action.Index];
    QString hint = QStringLiteral("<b>") + book->Title() + QStringLiteral("</b><br>references ");
    if (c.Bible)
        hint += c.Bible->ReadableVerseRef(static_cast<std::uint16_t>(action.Number), false);
    hint += QStringLiteral(" in:<ul>");
    const TStringList& titles = book->EntryTitles();
    for (const std::uint16_t entry : book->GetEntriesForVerse(action.Number - 1)) {
        if (entry < titles.Count())
            hint += QStringLiteral("<br><li>") + titles[entry].toHtmlEscaped();
    }
    return hint + QStringLiteral("</ul>");
}

/// "lc" and "ec": "<b>title</b><br>Comment on ref." and "Edit title on ref.".
QString CommentaryHint(const TViewLinkAction& action, const TViewLinkHintContext& c,
                       const TQVCommentaryModuleArray* list, bool edit)
{
    if (!list || action.Index >= static_cast<int>(list->size()))
        return QString();
    const QString title = (*list)[action.Index]->Title();
    const QString reference =
        c.Bible ? c.Bible->ReadableVerseRef(static_cast<std::uint16_t>(action.Number + 1), true) : QString();
    if (edit)
        return QStringLiteral("Edit ") + title + QStringLiteral(" on ") + reference + QLatin1Char('.');
    return QStringLiteral("<b>") + title + QStringLiteral("</b><br>Comment on ") + reference +
           QLatin1Char('.');
}

} // namespace

bool ReadLinkNumber(const QString& Text, int& Value)
{
    const QString trimmed = Text.trimmed();
    bool ok = false;
    const int value =
        trimmed.startsWith(QLatin1Char('$')) ? trimmed.mid(1).toInt(&ok, 16) : trimmed.toInt(&ok, 10);
    if (ok)
        Value = value;
    return ok;
}

QString LinkNumberError(const QString& Text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(Text);
}

TViewLinkAction ParseViewLink(const QString& Link, const TViewLinkPage& Page)
{
    TViewLinkAction a;
    a.Link = Link;
    if (Link.trimmed().isEmpty())
        return a;
    if (IsProgramLink(Link)) {
        a.Kind = vlkProgramLink;
        return a;
    }
    // Verse-list pages write the link relative ("VerseListResultMap"); the page script reports an
    // href as written, so both the relative and the resolved form name the result map.
    if (Link.compare(QLatin1String("about:VerseListResultMap"), Qt::CaseInsensitive) == 0 ||
        Link.compare(QLatin1String("VerseListResultMap"), Qt::CaseInsensitive) == 0) {
        a.Kind = vlkResultMap;
        return a;
    }
    if (Link.startsWith(QLatin1Char('#'))) {
        a.Kind = vlkNamedAnchor;
        a.Text = Link;
        return a;
    }
    const qsizetype colon = Link.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return a;
    a.Scheme = Link.left(colon).toLower();
    a.Value = Link.mid(colon + 1);
    const QString& s = a.Scheme;
    const auto is = [&s](const char* name) { return s == QLatin1String(name); };

    if (is("qvplayverse")) {
        a.Kind = vlkPlayVerse;
        if (Page.VerseList)
            TakeNumber(a, a.Value, 0, Page.VerseListLength - 1, a.Number);
        else
            TakeVerse(a, a.Value);
    } else if (is("qvhoverclick")) {
        a.Kind = vlkHoverClick;
        a.Text = DecodeLinkText(a.Value);
    } else if (is("qvwidgetrelated") || is("qvwidgetcopy") || is("qvwidgetsync")) {
        a.Kind = is("qvwidgetrelated") ? vlkWidgetRelated
                 : is("qvwidgetcopy")  ? vlkWidgetCopy
                                       : vlkWidgetSync;
        TakeVerse(a, a.Value);
    } else if (is("qvwidgetcmty")) {
        a.Kind = vlkWidgetCmty;
        const qsizetype comma = a.Value.indexOf(QLatin1Char(','));
        a.Text = comma < 0 ? QString() : a.Value.mid(comma + 1);
        TakeVerse(a, comma < 0 ? a.Value : a.Value.left(comma));
    } else if (is("editd")) {
        a.Kind = vlkEditEntry;
    } else if (is("editc")) {
        a.Kind = vlkEditComment;
    } else if (is("stgsrch")) {
        a.Kind = vlkStrongsSearch;
        a.Text = a.Value;
    } else if (is("h") || is("g")) {
        a.Kind = is("h") ? vlkHebrew : vlkGreek;
        TakeNumber(a, a.Value, 1, kMaxInt, a.Number);
    } else if (is("cen")) {
        a.Kind = vlkClickNewEntry;
        TakeNumber(a, a.Value, 0, kMaxInt, a.Number);
    } else if (is("qvimage") || is("qvbook") || is("qvcmt")) {
        a.Kind = vlkShortProgramLink;
    } else if (is("vr") || is("vrl")) {
        a.Kind = is("vr") ? vlkVerseRanges : vlkVerseList;
        a.Text = a.Value;
    } else if (is("http") || is("mailto")) {
        a.Kind = vlkWebLink;
        a.Text = Link;
    } else if (is("file")) {
        a.Kind = vlkFile;
        a.Text = FileLinkPath(Link);
    } else if (Page.VerseText) {
        if (is("lp")) {
            a.Kind = vlkPassage;
            const qsizetype dash = a.Value.indexOf(QLatin1Char('-'));
            TakeVerse(a, dash < 0 ? a.Value : a.Value.left(dash));
        } else if (is("lc") || is("ec")) {
            a.Kind = is("lc") ? vlkCommentaryNote : vlkEditCommentary;
            TakeIndexAndVerse(a, true);
        } else if (is("pn")) {
            a.Kind = vlkPageNav;
            TakeNumber(a, a.Value, 0, std::max(0, Page.VerseListLength - 1), a.Number);
        } else if (is("ld")) {
            a.Kind = vlkBookRefs;
            TakeIndexAndVerse(a, false);
        }
    }
    return a;
}

QString FileLinkPath(const QString& Link)
{
    QString path = Link;
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        path.remove(0, 5);
    qsizetype slashes = 0;
    while (slashes < path.size() && path[slashes] == QLatin1Char('/'))
        ++slashes;
    if (slashes > 1)
        path.remove(0, slashes - 1);
    return path.replace(QLatin1String("%20"), QLatin1String(" ")).trimmed();
}

QString FileOpenRefusal(const QString& Path)
{
    if (Path.isEmpty())
        return QStringLiteral("no file");
    if (Path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ||
        Path.endsWith(QLatin1String(".com"), Qt::CaseInsensitive))
        return QStringLiteral("a program");
    const QFileInfo info(Path);
    if (info.exists() && info.isExecutable())
        return QStringLiteral("executable");
    const QMimeDatabase mime;
    for (const QMimeType& type : {mime.mimeTypeForFile(info, QMimeDatabase::MatchExtension),
                                  mime.mimeTypeForFile(info, QMimeDatabase::MatchContent)}) {
        if (RefusedMimeType(type))
            return type.name();
    }
    return QString();
}

QString FileOpenQuestion(const QString& Path)
{
    return QStringLiteral("Open the file \"%1\" with its default program?").arg(Path);
}

QString BuildViewLinkHint(const TViewLinkAction& Action, const TViewLinkHintContext& Context)
{
    const TViewLinkHintContext& c = Context;
    try {
        switch (Action.Kind) {
        case vlkProgramLink:
            return BuildLinkPreview(Action.Link);
        case vlkResultMap:
            return QStringLiteral("View search result locations by book");
        case vlkHoverClick:
            return c.HoverClickHint ? c.HoverClickHint(Action.Text) : QString();
        case vlkWidgetRelated:
            return QStringLiteral("Find Related Verses...");
        case vlkWidgetCopy:
            return c.Page.VerseList ? QStringLiteral("Click to copy this verse to the clipboard.")
                                    : QStringLiteral("Click to copy this verse to the clipboard."
                                                     "<br>Shift+Click for range copy menu.");
        case vlkWidgetCmty:
            return BuildCommentPreview(Action.Number, Action.Text);
        case vlkWidgetSync:
            return QStringLiteral("Set active verse and perform sync actions.");
        case vlkPlayVerse:
            return c.Page.VerseText && !c.Page.VerseList
                       ? QStringLiteral("Click: Play chapter audio starting with this verse.<br>"
                                        "Shift+Click: Play audio for this verse only.")
                       : QStringLiteral("Click: Play audio starting with this verse.<br>"
                                        "Shift+Click: Play audio for this verse only.");
        case vlkPassage:
            return c.Bible ? BuildVerseSpanTextPreview(Action.Value, *c.Bible) : QString();
        case vlkHebrew:
        case vlkGreek:
            return BuildStrongsDefinitionHTML(Action.Scheme + Action.Value.trimmed());
        case vlkVerseRanges:
        case vlkVerseList:
            return c.VersePreviewBible
                       ? BuildVersePreview(LinkListToVerseRanges(Action.Value), *c.VersePreviewBible)
                       : QString();
        case vlkWebLink:
            return AddressHint(Action.Link, Action.Scheme == QLatin1String("http")
                                                ? "<br>Click to open in web browser."
                                                : "<br>Click to open email client.");
        case vlkFile:
            return AddressHint(Action.Link, "<br>Click to open file.");
        case vlkShortProgramLink:
            return Action.Scheme == QLatin1String("qvimage") ? QStringLiteral("Click to view image.")
                                                             : QString();
        case vlkBookRefs:
            return BookRefsHint(Action, c);
        case vlkCommentaryNote:
            return CommentaryHint(Action, c, c.CommentsArray, false);
        case vlkEditCommentary:
            return CommentaryHint(Action, c, c.EditCommentaries, true);
        default:
            return QString();
        }
    } catch (const Exception& e) {
        return e.Message().toHtmlEscaped();
    }
}

/*
 * Maps help context numbers to help pages and reads the contents page into a list of links for a
 * tree. The lookup is a binary search over a constant table whose order is checked at compile
 * time. The contents parser is a single pass over the tags of the HTML, carrying the list depth
 * and the open link from one tag to the next. It relies on the character reference decoder for
 * titles and targets. No state is kept between calls except the compiled patterns.
 */
#include "mainwindow/state/HelpTopics.h"

#include "mainwindow/state/IdleStartup.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace {

// The dialogs' own contexts are numbers of their code (Help buttons, information boxes); the named
// ones come from HelpTopics.h and IdleStartup.h.
constexpr std::array kTopics = {
    THelpTopic{0, "index.html"},
    THelpTopic{kWelcomeHelpContext, "quickstart.html"},
    THelpTopic{kHelpContextMainWindow, "main-window.html"},
    THelpTopic{kHelpContextToolbars, "main-window.html#toolbars"},
    THelpTopic{kHelpContextHelpMenu, "main-window.html#help-menu"},
    THelpTopic{kHelpContextBiblePanel, "bible-panel.html"},
    THelpTopic{kHelpContextUserMarkup, "bible-panel.html#markup"},
    THelpTopic{kHelpContextBooksPanel, "books-panel.html"},
    THelpTopic{kHelpContextLibraryContents, "books-panel.html#library-contents"},
    THelpTopic{kHelpContextReferenceLinks, "books-panel.html#reference-links"},
    THelpTopic{kHelpContextCommentariesPanel, "commentaries-panel.html"},
    THelpTopic{kHelpContextVerseLists, "verse-lists.html"},
    THelpTopic{kHelpContextSearchStatistics, "verse-lists.html#statistics"},
    THelpTopic{kHelpContextResultsPanels, "library-search.html#results"},
    THelpTopic{kHelpContextModuleChooser, "module-chooser.html"},
    THelpTopic{kHelpContextImageViewer, "images.html"},
    THelpTopic{kHelpContextHelpWindow, "index.html#using-help"},
    THelpTopic{1240, "find-text.html"},    // Find in a panel; quick search in a book or commentary
    THelpTopic{1250, "search-bible.html"}, // Search Bible Text
    THelpTopic{kHelpContextWordList, "search-bible.html#word-list"},
    THelpTopic{kHelpContextSearchRanges, "search-bible.html#ranges"},
    THelpTopic{1270, "search-bible.html#messages"}, // a search's information box
    THelpTopic{1290, "library-search.html"},        // Full Library Search
    THelpTopic{1300, "library-search.html#reference-sets"},
    THelpTopic{1320, "topic-guide.html"},
    THelpTopic{1330, "strongs-indexer.html"},
    THelpTopic{1350, "copy-verses.html#export"},
    THelpTopic{1360, "copy-verses.html#format"},
    THelpTopic{1370, "copy-verses.html"},
    THelpTopic{kHelpContextDisplayVerses, "copy-verses.html#display"},
    THelpTopic{1410, "copy-verses.html#print"},
    THelpTopic{1440, "bookmarks.html#devotionals"},
    THelpTopic{1460, "bookmarks.html"},
    THelpTopic{1470, "user-modules.html#titles"},
    THelpTopic{kHelpContextCopyEntryRange, "user-modules.html#copy-range"},
    THelpTopic{1480, "editor.html"},
    THelpTopic{1520, "user-modules.html#import"},
    THelpTopic{1540, "preferences.html#fonts"},
    THelpTopic{1550, "preferences.html#tabs-appearance"},
    THelpTopic{1560, "preferences.html#visible-tabs"},
    THelpTopic{1570, "preferences.html#margin-links"},
    THelpTopic{1580, "preferences.html#text-display"},
    THelpTopic{1590, "preferences.html#misc"},
    THelpTopic{1600, "preferences.html#layout"},
    THelpTopic{1610, "preferences.html#sync"},
    THelpTopic{kHelpContextPeekwellOptions, "preferences.html#peekwell"},
    THelpTopic{1650, "layouts.html#customize"},
    THelpTopic{kHelpContextSaveLayout, "layouts.html#save"},
    THelpTopic{1660, "layouts.html#auto-hide"},
    THelpTopic{1701, "other-searches.html#words-of-christ"},
    THelpTopic{1702, "scan-text.html"},
    THelpTopic{1705, "editor.html#code"},
    THelpTopic{1713, "other-searches.html#related"},
    THelpTopic{1714, "other-searches.html#pattern"},
    THelpTopic{1716, "preferences.html#verse-widgets"},
    THelpTopic{1717, "audio.html"},
};

// Compares each row with the one before it. Equal contexts fail as well as falling ones, so a
// number listed twice stops the build just as a misplaced row does. HelpTopicPage needs this order
// for its binary search.
constexpr bool Ascending()
{
    for (std::size_t i = 1; i < kTopics.size(); ++i)
        if (kTopics[i - 1].Context >= kTopics[i].Context)
            return false;
    return true;
}
static_assert(Ascending(), "help topics are listed once each, in ascending order of context");

// Copies the text between matches unchanged and replaces each reference in one pass, so decoded
// output is not decoded again: "&amp;lt;" becomes "&lt;", not "<".
QString DecodeCharacterReferences(const QString& Text)
{
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);"));
    QString result;
    qsizetype last = 0;
    for (auto it = reference.globalMatch(Text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += Text.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString name = m.captured(1);
        // Zero means not recognised. An unknown name leaves it at zero, and so does a number too
        // large for toUInt, which returns 0 on overflow.
        char32_t code = 0;
        if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X")))
            code = name.mid(2).toUInt(nullptr, 16);
        else if (name.startsWith(u'#'))
            code = name.mid(1).toUInt();
        else if (name == QLatin1String("amp"))
            code = u'&';
        else if (name == QLatin1String("lt"))
            code = u'<';
        else if (name == QLatin1String("gt"))
            code = u'>';
        else if (name == QLatin1String("quot"))
            code = u'"';
        else if (name == QLatin1String("apos"))
            code = u'\'';
        else if (name == QLatin1String("nbsp"))
            code = 0xA0;
        // Values above 0x10FFFF and the surrogates 0xD800 to 0xDFFF are not characters of their
        // own, so "&#xD800;" stays as written, while "&#65;" and "&#x41;" both give "A".
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            result += m.captured(0); // not one we know: kept as written
        else
            result += QString::fromUcs4(&code, 1);
    }
    // The text after the last reference, or the whole text when there was none.
    result += Text.mid(last);
    return result;
}

} // namespace

// The span points into the constant table, so it stays valid for the whole run.
std::span<const THelpTopic> HelpTopics()
{
    return kTopics;
}

QString HelpTopicPage(int Context)
{
    // Finds the first row whose context is not below the one asked for, which need not be equal.
    // For 1106 it stops at the row of 1107, so the check below must compare the number before
    // using the page.
    const auto it = std::lower_bound(kTopics.begin(), kTopics.end(), Context,
                                     [](const THelpTopic& t, int c) { return t.Context < c; });
    if (it == kTopics.end() || it->Context != Context)
        return QString::fromLatin1(kHelpContentsPage);
    return QString::fromLatin1(it->Page);
}

// A reference without "#" comes back whole.
QString HelpPageFile(const QString& Page)
{
    return Page.section(u'#', 0, 0);
}

// Tags outside the contents list are passed over until its opening <ul> is met, and the scan stops
// at the matching </ul>. A link is stored at its closing tag, when its full text is known; one
// that is never closed is left out.
std::vector<THelpContentsItem> ParseHelpContents(const QString& Html)
{
    // Captures the closing slash, the tag name and the raw attributes. The attributes end at the
    // first ">", so an attribute value must not contain one.
    static const QRegularExpression tag(QStringLiteral("<(/?)([a-zA-Z][a-zA-Z0-9]*)([^>]*)>"));
    // The class attribute may hold several names, as in "nav contents", but its value must be in
    // double quotes; the same goes for href below.
    static const QRegularExpression contentsClass(
        QStringLiteral("\\bclass\\s*=\\s*\"[^\"]*\\bcontents\\b[^\"]*\""),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression href(QStringLiteral("\\bhref\\s*=\\s*\"([^\"]*)\""),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression space(QStringLiteral("\\s+"));

    std::vector<THelpContentsItem> items;
    int depth = 0; // lists open inside the contents list, itself included
    bool inLink = false;
    THelpContentsItem link;
    qsizetype textFrom = 0; // where the open link's text began
    QString linkText;
    for (auto it = tag.globalMatch(Html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toLower();
        // Text is gathered piece by piece at every tag inside a link. For "Find <b>text</b>" the
        // pieces are "Find ", "text" and "", so the title keeps the words and loses the tags.
        if (inLink)
            linkText += Html.mid(textFrom, m.capturedStart() - textFrom);
        textFrom = m.capturedEnd();
        if (name == QLatin1String("ul")) {
            if (closing) {
                // The depth test comes first so that a </ul> of some earlier list, met at depth 0,
                // neither ends the scan nor makes the depth negative.
                if (depth > 0 && --depth == 0)
                    break; // the end of the contents list
            } else if (depth > 0 || contentsClass.match(m.captured(3)).hasMatch()) {
                // Once inside, a nested list counts whatever its class; otherwise its </ul> would
                // end the contents list too early.
                ++depth;
            }
        } else if (name == QLatin1String("a") && depth > 0) {
            if (!closing) {
                const QRegularExpressionMatch target = href.match(m.captured(3));
                // An <a> without href, such as a mere anchor, leaves inLink false, so its text is
                // not collected and its </a> stores nothing.
                inLink = target.hasMatch();
                // Depth counts the contents list itself, so its own links at depth 1 get level 0
                // and those one list deeper get level 1.
                link = THelpContentsItem{depth - 1, QString(), DecodeCharacterReferences(target.captured(1))};
                linkText.clear();
            } else if (inLink) {
                inLink = false;
                // References are decoded only after the tags are cut out, so a title written with
                // "&lt;b&gt;" shows "<b>" as text. Line breaks and indentation in the source
                // shrink to single spaces.
                link.Title =
                    DecodeCharacterReferences(linkText).replace(space, QStringLiteral(" ")).trimmed();
                // An empty href leads to no page, so the link gets no line in the tree.
                if (!link.Page.isEmpty())
                    items.push_back(link);
            }
        }
    }
    return items;
}

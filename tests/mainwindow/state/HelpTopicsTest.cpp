// The help pages and the help contexts: every context of the program has a page (and the place on it)
// in the help folder, every link between the pages leads somewhere, the build installs every file of
// the folder, and the contents page's list reads as the help window's tree.
#include "mainwindow/state/HelpTopics.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <ostream>

/// How a failed comparison shows a contents line.
void PrintTo(const THelpContentsItem& Item, std::ostream* Out)
{
    *Out << "{" << Item.Level << ", \"" << Item.Title.toStdString() << "\", " << Item.Page.toStdString()
         << "}";
}

namespace {

const QString kSourceHelp = QStringLiteral(ORRINDEL_SOURCE_DIR "/help/");
const QString kSourceCode = QStringLiteral(ORRINDEL_SOURCE_DIR "/src/");
const QString kInstalledHelp = QStringLiteral(ORRINDEL_HELP_DIR "/");

QString ReadText(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

/// The ids of the elements of a help page.
QSet<QString> AnchorsOf(const QString& Html)
{
    static const QRegularExpression id(QStringLiteral("\\bid=\"([^\"]+)\""));
    QSet<QString> anchors;
    for (auto it = id.globalMatch(Html); it.hasNext();)
        anchors.insert(it.next().captured(1));
    return anchors;
}

/// Why `Page` ("file.html" or "file.html#anchor") does not lead anywhere in the help folder; empty
/// when it does.
QString PageFault(const QString& Page)
{
    const QString file = HelpPageFile(Page);
    const QString path = kSourceHelp + file;
    if (!QFileInfo(path).isFile())
        return QStringLiteral("no file ") + file;
    const qsizetype hash = Page.indexOf(u'#');
    if (hash >= 0 && !AnchorsOf(ReadText(path)).contains(Page.mid(hash + 1)))
        return QStringLiteral("no anchor ") + Page.mid(hash + 1) + QStringLiteral(" in ") + file;
    return QString();
}

/// The help contexts the program's sources use, each with a file that uses it: the four-digit numbers
/// of every statement (comments left out) that mentions a help context, a Help button or help topic.
std::map<int, QString> ContextsInSources()
{
    static const QRegularExpression comment(QStringLiteral("//[^\\n]*|/\\*.*?\\*/"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression number(QStringLiteral("(?<![\\w.])1\\d{3}(?![\\w.])"));
    std::map<int, QString> contexts;
    QDirIterator it(kSourceCode, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString text = ReadText(path);
        text.remove(comment);
        for (const QString& statement : text.split(u';')) {
            if (!statement.contains(QLatin1String("Help")))
                continue;
            for (auto m = number.globalMatch(statement); m.hasNext();)
                contexts.emplace(m.next().captured(0).toInt(), path.mid(kSourceCode.size()));
        }
    }
    return contexts;
}

TEST(HelpTopics, EveryContextLeadsToAPlaceOfTheHelp)
{
    for (const THelpTopic& topic : HelpTopics())
        EXPECT_EQ(PageFault(QString::fromLatin1(topic.Page)), QString()) << "context " << topic.Context;
}

TEST(HelpTopics, NoContextOfTheProgramLacksAPage)
{
    QSet<int> mapped;
    for (const THelpTopic& topic : HelpTopics())
        mapped.insert(topic.Context);
    const std::map<int, QString> used = ContextsInSources();
    // The scan finds the contexts it should: a few that are spelled out in different ways.
    for (int known : {1020, 1240, 1540, 1660, 1702, 1717})
        EXPECT_TRUE(used.count(known)) << known;
    for (const auto& [context, file] : used)
        EXPECT_TRUE(mapped.contains(context))
            << "help context " << context << " of " << file.toStdString() << " has no page";
}

TEST(HelpTopics, AContextWithoutARowOpensTheContents)
{
    EXPECT_EQ(HelpTopicPage(0), QStringLiteral("index.html"));
    EXPECT_EQ(HelpTopicPage(1), QStringLiteral("index.html"));
    EXPECT_EQ(HelpTopicPage(-5), QStringLiteral("index.html"));
    EXPECT_EQ(HelpTopicPage(1250), QStringLiteral("search-bible.html"));
    EXPECT_EQ(HelpTopicPage(1540), QStringLiteral("preferences.html#fonts"));
    EXPECT_EQ(HelpPageFile(QStringLiteral("preferences.html#fonts")), QStringLiteral("preferences.html"));
    EXPECT_EQ(HelpPageFile(QStringLiteral("index.html")), QStringLiteral("index.html"));
}

TEST(HelpPages, EveryLinkAndPictureLeadsSomewhere)
{
    static const QRegularExpression reference(QStringLiteral("\\b(href|src)=\"([^\"]*)\""));
    const QStringList pages = QDir(kSourceHelp).entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_GE(pages.size(), 20);
    for (const QString& page : pages) {
        const QString html = ReadText(kSourceHelp + page);
        EXPECT_TRUE(html.contains(QLatin1String("<title>"))) << page.toStdString();
        for (auto it = reference.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(2);
            SCOPED_TRACE(page.toStdString() + " -> " + target.toStdString());
            // Addresses outside go to the desktop's programs: none may be a file of this machine.
            if (target.startsWith(QLatin1String("http:")) || target.startsWith(QLatin1String("https:")) ||
                target.startsWith(QLatin1String("mailto:")))
                continue;
            ASSERT_FALSE(target.contains(QLatin1Char(':'))) << "a scheme the help window refuses";
            ASSERT_FALSE(target.startsWith(u'/') || target.contains(QLatin1String("..")))
                << "outside the folder";
            EXPECT_EQ(PageFault(target.startsWith(u'#') ? page + target : target), QString());
            if (target.endsWith(QLatin1String(".png"))) {
                QFile picture(kSourceHelp + target);
                ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
                EXPECT_TRUE(picture.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8)) << "not a PNG file";
                EXPECT_LE(picture.size(), 80 * 1024) << "pictures of the help stay small";
            }
        }
    }
}

TEST(HelpPages, TheBuildInstallsEveryFileOfTheHelpFolder)
{
    QDirIterator it(kSourceHelp, {QStringLiteral("*.html"), QStringLiteral("*.css"), QStringLiteral("*.png")},
                    QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString relative = it.next().mid(kSourceHelp.size());
        ++files;
        EXPECT_TRUE(QFileInfo(kInstalledHelp + relative).isFile())
            << relative.toStdString() << " is missing from the help folder beside the program";
    }
    EXPECT_GE(files, 20);
}

struct ContentsCase
{
    const char* Name;
    const char* Html;
    std::vector<THelpContentsItem> Items;
};

TEST(HelpContents, TheContentsListReadsAsATree)
{
    const ContentsCase cases[] = {
        {"Nested",
         "<p><a href=\"x.html\">not listed</a></p><ul class=\"contents\"><li><a href=\"a.html\">A</a>"
         "<ul><li><a href=\"b.html#c\">B <i>c</i></a></li></ul></li><li><a href='d.html'>no quotes</a>"
         "<a href=\"e.html\">E</a></li></ul><ul><li><a href=\"after.html\">after</a></li></ul>",
         {{0, QStringLiteral("A"), QStringLiteral("a.html")},
          {1, QStringLiteral("B c"), QStringLiteral("b.html#c")},
          {0, QStringLiteral("E"), QStringLiteral("e.html")}}},
        // Character references, spaces and line breaks inside a title, and a second class name.
        {"Texts",
         "<UL class=\"big contents\">\n<li><A HREF=\"k.html\">Keys &amp; shortcuts\n  &#8212; "
         "&#x41;</A></li></UL>",
         {{0, QStringLiteral("Keys & shortcuts \u2014 A"), QStringLiteral("k.html")}}},
        {"NoList", "<ul><li><a href=\"a.html\">A</a></li></ul>", {}},
        // An unknown reference stays as written; a link without text keeps an empty title.
        {"Odd",
         "<ul class=\"contents\"><li><a href=\"a.html\">&bogus; &#0;</a><a href=\"b.html\"></a></li>",
         {{0, QStringLiteral("&bogus; &#0;"), QStringLiteral("a.html")},
          {0, QString(), QStringLiteral("b.html")}}},
    };
    for (const ContentsCase& c : cases)
        EXPECT_EQ(ParseHelpContents(QString::fromUtf8(c.Html)), c.Items) << c.Name;
}

TEST(HelpContents, TheContentsPageListsEveryPageOfTheHelp)
{
    const std::vector<THelpContentsItem> items =
        ParseHelpContents(ReadText(kSourceHelp + QStringLiteral("index.html")));
    QSet<QString> listed;
    for (const THelpContentsItem& item : items) {
        EXPECT_FALSE(item.Title.isEmpty()) << item.Page.toStdString();
        EXPECT_EQ(PageFault(item.Page), QString());
        listed.insert(HelpPageFile(item.Page));
    }
    EXPECT_TRUE(listed.contains(QStringLiteral("quickstart.html")));
    for (const QString& page : QDir(kSourceHelp).entryList({QStringLiteral("*.html")}, QDir::Files)) {
        if (page != QLatin1String("index.html")) {
            EXPECT_TRUE(listed.contains(page)) << page.toStdString() << " is not in the contents";
        }
    }
}

} // namespace

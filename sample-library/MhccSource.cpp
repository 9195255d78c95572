/*
 * Reads a SWORD commentary verse by verse and turns it into titled HTML entries. ReadMhccPassages
 * joins neighbouring verses that share a comment into passages and puts book and chapter
 * introductions in front of the first one of a chapter. MhccEntries then converts the stored
 * markup without further access to SWORD: elements are mapped by ElementHtml, paragraph milestones
 * by TParagraphs, and plain verse numbers become links at the end.
 */
#include "MhccSource.h"

#include "StandardNumbering.h"
#include "SwordBibleSource.h"
#include "TeiToHtml.h"
#include "modules/resource/VerseLinkLists.h"

#include <QRegularExpression>
#include <QVariant>

#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <memory>

namespace {

/// Debian's configuration of the module names the driver of the newer compressed-commentary
/// layout (12-byte index records), but its data files have the older one (10-byte records): the
/// manager reads them with the older driver.
class TMhccManager : public sword::SWMgr
{
public:
    // The base constructor is told not to load, because a virtual call made from it would not
    // reach the createAllModules below. Loading from this constructor's body does.
    TMhccManager() : sword::SWMgr(nullptr, nullptr, false) { load(); }

protected:
    // Changes the configuration in memory, not the installed file. It has to happen before the
    // base call, which creates the modules from these entries.
    void createAllModules(bool multiMod) override
    {
        const auto section = config->getSections().find(kMhccSwordModule);
        if (section != config->getSections().end()) {
            // The section is a multimap: inserting without erasing would leave two drivers under
            // the same key.
            section->second.erase("ModDrv");
            section->second.insert(sword::ConfigEntMap::value_type("ModDrv", "zCom"));
        }
        sword::SWMgr::createAllModules(multiMod);
    }
};

// Chooses the opening and closing HTML for one element by its name and, for highlights and titles,
// its type. An element or highlight type not listed gets no tags, while a title of any other type
// falls back to the smallest heading.
TTeiElementHtml ElementHtml(QStringView name, QStringView attributes)
{
    if (name == u"reference")
        return VerseReferenceHtml(OsisRefToVerseRanges(TeiAttribute(attributes, u"osisRef")));
    if (name == u"hi") {
        const QString type = TeiAttribute(attributes, u"type");
        if (type == u"bold")
            return {u"<b>"_qs, u"</b>"_qs};
        if (type == u"italic")
            return {u"<i>"_qs, u"</i>"_qs};
        return {};
    }
    if (name == u"title") {
        const QString type = TeiAttribute(attributes, u"type");
        if (type == u"main" || type == u"x-ms") // the book
            return {u"<h3>"_qs, u"</h3>"_qs};
        if (type == u"x-s2") // the chapter
            return {u"<h4>"_qs, u"</h4>"_qs};
        return {u"<h5>"_qs, u"</h5>"_qs}; // the chapter outline
    }
    if (name == u"table")
        return {u"<table>"_qs, u"</table>"_qs};
    if (name == u"row")
        return {u"<tr>"_qs, u"</tr>"_qs};
    if (name == u"cell")
        return {u"<td>"_qs, u"</td>"_qs};
    return {};
}

/// Paragraphs are marked by empty start and end milestones ("<div sID=... type="x-p"/>"), which may
/// open in one comment and close in the next: each start closes an open paragraph, an end without
/// an open paragraph goes.
class TParagraphs
{
public:
    // Returns the HTML for one milestone and remembers whether a paragraph is open. The sequence
    // start, start, end, end gives "<p>", "</p><p>", "</p>" and nothing, so paragraphs neither
    // nest nor close twice.
    QString operator()(QStringView name, QStringView attributes)
    {
        if (name != u"div" || TeiAttribute(attributes, u"type") != u"x-p")
            return QString();
        QString html;
        if (!TeiAttribute(attributes, u"sID").isEmpty()) {
            if (FOpen)
                html = u"</p>"_qs;
            FOpen = true;
            return html + u"<p>"_qs;
        }
        if (!TeiAttribute(attributes, u"eID").isEmpty() && FOpen) {
            FOpen = false;
            return u"</p>"_qs;
        }
        return QString();
    }
    bool Open() const { return FOpen; }

private:
    bool FOpen = false;
};

/// The verse ranges of `first`..`last` in the chapter, in pieces that the verse index takes whole.
TVerseRangeList ChapterVerses(int book, int chapter, int first, int last)
{
    const TStandardNumbering& n = StandardNumbering();
    const int from = n.Verse(book, chapter, first);
    const int to = n.Verse(book, chapter, last);
    TVerseRangeList ranges;
    // A first verse unknown to the numbering, or a range that runs backwards, gives an empty list,
    // which callers must expect.
    if (from < 1 || to < from)
        return ranges;
    // A piece includes both its ends, hence the step of span + 1. With a span of 10, verses 1 to
    // 25 would become 1-11, 12-22 and 23-25.
    for (int v = from; v <= to; v += kMaxIndexedRangeSpan + 1)
        ranges.push_back({v, std::min(to, v + kMaxIndexedRangeSpan)});
    return ranges;
}

/// "#(18)" and "#(7-8)": verses of the chapter named by number.
void LinkChapterVerseNumbers(QString& html, int book, int chapter)
{
    static const QRegularExpression number(uR"re(#\(([0-9]{1,3})(?:-([0-9]{1,3}))?\))re"_qs);
    qsizetype pos = 0;
    QRegularExpressionMatch m;
    while ((m = number.match(html, pos)).hasMatch()) {
        const int first = m.capturedView(1).toInt();
        // A single number such as "#(18)" leaves the second group empty and counts as the range 18
        // to 18.
        const int last = m.capturedView(2).isEmpty() ? first : m.capturedView(2).toInt();
        const TTeiElementHtml tag = VerseReferenceHtml(ChapterVerses(book, chapter, first, last));
        // Numbers that give no link stay in the text as they are, and the search goes on behind
        // them; without moving `pos` the same match would be found forever.
        if (tag.Open.isEmpty()) {
            pos = m.capturedEnd();
            continue;
        }
        // Cuts off "#(" and ")": "#(7-8)" has 6 characters, so 3 are taken from position 2, giving
        // "7-8".
        const QString numbers = m.captured(0).mid(2, m.capturedLength() - 3);
        const QString link = tag.Open + numbers + tag.Close;
        html.replace(m.capturedStart(), m.capturedLength(), link);
        // The search resumes behind the inserted link, whose length differs from that of the
        // match: a 40-character link at position 20 continues at 60.
        pos = m.capturedStart() + link.size();
    }
}

/// True when `osis` holds text beside its markup.
bool HasText(const QString& osis)
{
    static const QRegularExpression tag(u"<[^>]*>"_qs);
    // Works on a copy, as remove() changes the string. Markup with nothing but blanks between its
    // tags counts as no text.
    return !QString(osis).remove(tag).trimmed().isEmpty();
}

/// The readable reference of verses of a chapter with the library's long book names.
QString PassageReference(int book, int chapter, int first, int last)
{
    // `book` counts from 0 here. Chapter 1 with verses 3 and 5 ends in "1:3-5", and with verse 3
    // twice in "1:3".
    QString text = u"%1 %2:%3"_qs.arg(KJVLongBookNames().at(book)).arg(chapter).arg(first);
    if (last > first)
        text += u"-%1"_qs.arg(last);
    return text;
}

} // namespace

// Converts one comment on its own: the paragraph state starts fresh, so an end milestone left over
// from the comment before produces nothing.
QString MhccEntryHtml(const QString& osis, int book, int chapter)
{
    TParagraphs paragraphs;
    // std::ref makes the converter change this very object; with a copy, Open() below would still
    // report the initial state.
    QString html = TeiToHtml(osis, ElementHtml, std::ref(paragraphs));
    if (paragraphs.Open())
        html += u"</p>"_qs;
    static const QRegularExpression emptyParagraph(u"<p>\\s*</p>\\s*"_qs);
    // Runs after the last paragraph is closed, so that an empty one at the end is removed as well.
    html.remove(emptyParagraph);
    html.replace(u"<p> "_qs, u"<p>"_qs);
    html.replace(u" </p>"_qs, u"</p>"_qs);
    LinkChapterVerseNumbers(html, book, chapter);
    return html.trimmed();
}

// Puts a bold heading with the full verse range, linked to those verses, before the comment. The
// three-argument arg() fills all places in one pass, so a percent sign in the link is not taken
// for a placeholder.
QString MhccPassageHtml(const TMhccPassage& passage)
{
    const TTeiElementHtml tag = VerseReferenceHtml(
        ChapterVerses(passage.Book, passage.Chapter, passage.FirstVerse, passage.LastVerse));
    return u"<p><b>%1%2%3</b></p>"_qs.arg(
               tag.Open,
               PassageReference(passage.Book, passage.Chapter, passage.FirstVerse, passage.LastVerse),
               tag.Close) +
           MhccEntryHtml(passage.Osis, passage.Book, passage.Chapter);
}

std::vector<TMhccPassage> ReadMhccPassages()
{
    TMhccManager manager;
    sword::SWModule* module = manager.getModule(kMhccSwordModule);
    if (!module)
        throw ESwordSourceError(
            u"The SWORD module %1 is not installed."_qs.arg(QLatin1String(kMhccSwordModule)));
    const std::unique_ptr<sword::SWKey> key(module->createKey());
    auto* verseKey = dynamic_cast<sword::VerseKey*>(key.get());
    // The loops below take chapter and verse counts from the standard numbering, so a module
    // counted differently would be read at the wrong places. A key that is no verse key gives null
    // and is refused too.
    if (!verseKey || qstrcmp(verseKey->getVersificationSystem(), "KJV") != 0)
        throw ESwordSourceError(u"The SWORD module %1 is no commentary in the KJV numbering."_qs.arg(
            QLatin1String(kMhccSwordModule)));
    // Needed so that chapter 0 and verse 0, where the introductions stand, remain valid positions.
    verseKey->setIntros(true);
    verseKey->setTestament(1);
    const int firstTestamentBooks = verseKey->getBookMax();
    sword::VerseKey previous(*verseKey);
    // Translates a book number counted from 0 over the whole Bible into SWORD's testament and book
    // counted from 1: with 39 books in the first testament, book 39 becomes testament 2, book 1.
    // The order runs from coarse to fine because setting a coarser part resets the finer ones.
    const auto moveTo = [&](int book, int chapter, int verse) {
        const bool first = book < firstTestamentBooks;
        verseKey->setTestament(first ? 1 : 2);
        verseKey->setBook(char(first ? book + 1 : book - firstTestamentBooks + 1));
        verseKey->setChapter(chapter);
        verseKey->setVerse(verse);
    };
    const auto rawText = [&]() {
        module->setKey(*verseKey);
        return QString::fromUtf8(module->getRawEntry());
    };

    const TStandardNumbering& n = StandardNumbering();
    std::vector<TMhccPassage> passages;
    for (int book = 0; book < kKJVBookCount; ++book) {
        moveTo(book, 0, 0);
        QString introduction = rawText(); // the book's, then the chapter's
        for (int chapter = 1; chapter <= n.ChapterMax(book); ++chapter) {
            moveTo(book, chapter, 0);
            // For chapter 1 this adds to the book's introduction; later chapters start from the
            // empty string left by clear().
            introduction += u' ' + rawText();
            const bool introductionHasText = HasText(introduction);
            // Reset per chapter, so no passage crosses a chapter boundary. Verses before a
            // chapter's first comment belong to no passage.
            bool inPassage = false; // the chapter's last passage takes the verse
            for (int verse = 1; verse <= n.VerseMax(book, chapter); ++verse) {
                moveTo(book, chapter, verse);
                // A verse without text belongs to the comment before it; a comment on several
                // verses is linked from each of its verses after the first.
                const bool hasText = module->hasEntry(verseKey);
                // If verse 1 has a comment, verse 2 is linked to it, verse 3 is empty and verse 4
                // has its own text, the result is passages 1-3 and 4. At verse 1 `inPassage` is
                // false, so the `previous` left from another chapter is not consulted.
                if (inPassage && (!hasText || module->isLinked(&previous, verseKey))) {
                    passages.back().LastVerse = verse;
                } else if (hasText || (verse == 1 && introductionHasText)) {
                    // Verse 1 may have no comment of its own; the introduction alone then opens
                    // the passage.
                    QString text = hasText ? rawText() : QString();
                    if (verse == 1 && introductionHasText)
                        text = introduction + u' ' + text;
                    passages.push_back({book, chapter, verse, verse, std::move(text)});
                    inPassage = true;
                }
                // Updated for verses without text too, so the link test compares direct
                // neighbours.
                previous = *verseKey;
            }
            introduction.clear();
        }
    }
    if (passages.empty())
        throw ESwordSourceError(
            u"The SWORD module %1 has no entries."_qs.arg(QLatin1String(kMhccSwordModule)));
    return passages;
}

// The title names the first verse alone, so a passage 1:3-5 is filed under 1:3, while its HTML
// heading shows the full range. The module builder parses these titles, so they must keep the form
// of a readable reference.
TStringList MhccEntries(const std::vector<TMhccPassage>& passages)
{
    TStringList entries;
    for (const TMhccPassage& p : passages)
        entries.AddObject(PassageReference(p.Book, p.Chapter, p.FirstVerse, p.FirstVerse),
                          MhccPassageHtml(p));
    return entries;
}

#include "SwordBibleSource.h"

#include "OsisToModuleMarkup.h"

#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <memory>

namespace {

using TVersification = sword::VersificationMgr::System;

/// The verses of the standard numbering in order, without text.
std::vector<TSourceVerse> StandardVerses(const TStandardNumbering& standard)
{
    std::vector<TSourceVerse> verses;
    verses.reserve(kStandardVerseCount);
    for (int book = 0; book < kKJVBookCount; ++book)
        for (int chapter = 1; chapter <= standard.ChapterMax(book); ++chapter)
            for (int verse = 1; verse <= standard.VerseMax(book, chapter); ++verse)
                verses.push_back({book + 1, chapter, verse, {}, false});
    return verses;
}

/// Where a verse of the module's numbering goes in the standard one.
struct TPlacement
{
    int Index = -1;        ///< 0-based absolute verse; -1 for a book outside the 66
    bool Appended = false; ///< it has no place of its own and joins the verse before
};

/// `kjv`: SWORD's versification of the standard numbering.
TPlacement PlaceVerse(const TStandardNumbering& standard, const TVersification* kjv,
                      const TVersification* source, const char* book, int chapter, int verse)
{
    int verseEnd = verse;
    if (source != kjv)
        source->translateVerse(kjv, &book, &chapter, &verse, &verseEnd);
    const int bookIndex = standard.BookOf(QString::fromLatin1(book));
    if (bookIndex < 0)
        return {};
    TPlacement placement;
    if (chapter > standard.ChapterMax(bookIndex)) {
        chapter = standard.ChapterMax(bookIndex);
        verse = standard.VerseMax(bookIndex, chapter);
        placement.Appended = true;
    } else if (verse > standard.VerseMax(bookIndex, std::max(chapter, 1))) {
        verse = standard.VerseMax(bookIndex, std::max(chapter, 1));
        placement.Appended = true;
    }
    chapter = std::max(chapter, 1);
    verse = std::max(verse, 1);
    placement.Index = standard.Verse(bookIndex, chapter, verse) - 1;
    return placement;
}

/// A manager of the installed modules; for `text` SwordPlain one whose modules render plain text
/// without Strong's numbers, morphology, notes, headings or red-letter marks.
std::unique_ptr<sword::SWMgr> OpenManager(TSwordText text)
{
    if (text == TSwordText::Markup)
        return std::make_unique<sword::SWMgr>();
    // The manager owns the filter manager it is given.
    auto manager = std::make_unique<sword::SWMgr>(new sword::MarkupFilterMgr(sword::FMT_PLAIN));
    manager->setGlobalOption("Strong's Numbers", "Off");
    manager->setGlobalOption("Morphological Tags", "Off");
    manager->setGlobalOption("Footnotes", "Off");
    manager->setGlobalOption("Cross-references", "Off");
    manager->setGlobalOption("Headings", "Off");
    manager->setGlobalOption("Words of Christ in Red", "Off");
    return manager;
}

} // namespace

const QStringList& KJVLongBookNames()
{
    // clang-format off
    static const QStringList names = {
        u"Genesis"_qs, u"Exodus"_qs, u"Leviticus"_qs, u"Numbers"_qs, u"Deuteronomy"_qs,
        u"Joshua"_qs, u"Judges"_qs, u"Ruth"_qs, u"1 Samuel"_qs, u"2 Samuel"_qs,
        u"1 Kings"_qs, u"2 Kings"_qs, u"1 Chronicles"_qs, u"2 Chronicles"_qs, u"Ezra"_qs,
        u"Nehemiah"_qs, u"Esther"_qs, u"Job"_qs, u"Psalms"_qs, u"Proverbs"_qs,
        u"Ecclesiastes"_qs, u"Song of Solomon"_qs, u"Isaiah"_qs, u"Jeremiah"_qs, u"Lamentations"_qs,
        u"Ezekiel"_qs, u"Daniel"_qs, u"Hosea"_qs, u"Joel"_qs, u"Amos"_qs,
        u"Obadiah"_qs, u"Jonah"_qs, u"Micah"_qs, u"Nahum"_qs, u"Habakkuk"_qs,
        u"Zephaniah"_qs, u"Haggai"_qs, u"Zechariah"_qs, u"Malachi"_qs, u"Matthew"_qs,
        u"Mark"_qs, u"Luke"_qs, u"John"_qs, u"Acts"_qs, u"Romans"_qs,
        u"1 Corinthians"_qs, u"2 Corinthians"_qs, u"Galatians"_qs, u"Ephesians"_qs, u"Philippians"_qs,
        u"Colossians"_qs, u"1 Thessalonians"_qs, u"2 Thessalonians"_qs, u"1 Timothy"_qs, u"2 Timothy"_qs,
        u"Titus"_qs, u"Philemon"_qs, u"Hebrews"_qs, u"James"_qs, u"1 Peter"_qs,
        u"2 Peter"_qs, u"1 John"_qs, u"2 John"_qs, u"3 John"_qs, u"Jude"_qs,
        u"Revelation"_qs,
    };
    // clang-format on
    return names;
}

bool SwordModuleInstalled(const QString& moduleName)
{
    sword::SWMgr manager;
    return manager.getModule(moduleName.toUtf8().constData()) != nullptr;
}

TSwordBible ReadSwordBible(const QString& moduleName, TSwordText text)
{
    const TStandardNumbering& standard = StandardNumbering();
    TSwordBible bible;
    bible.Verses = StandardVerses(standard);

    const std::unique_ptr<sword::SWMgr> manager = OpenManager(text);
    sword::SWModule* module = manager->getModule(moduleName.toUtf8().constData());
    if (!module)
        throw ESwordSourceError(QString(u"The SWORD module %1 is not installed."_qs).arg(moduleName));
    const std::unique_ptr<sword::SWKey> key(module->createKey());
    auto* verseKey = dynamic_cast<sword::VerseKey*>(key.get());
    if (!verseKey)
        throw ESwordSourceError(QString(u"The SWORD module %1 is not a Bible."_qs).arg(moduleName));
    sword::VersificationMgr* versifications = sword::VersificationMgr::getSystemVersificationMgr();
    const TVersification* kjv = versifications->getVersificationSystem("KJV");
    const TVersification* source = versifications->getVersificationSystem(verseKey->getVersificationSystem());
    if (!source)
        throw ESwordSourceError(
            QString(u"The SWORD module %1 has an unknown versification."_qs).arg(moduleName));
    const bool utf8 = module->getEncoding() == sword::ENC_UTF8;

    const auto decode = [utf8](const char* bytes) {
        return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    };

    TOsisToModuleMarkup converter;
    const bool plain = text == TSwordText::SwordPlain;
    // The plain rendering needs none of the word and heading attributes SWORD gathers beside the
    // text; without them it also leaves a psalm's title in the text of its first verse.
    module->setProcessEntryAttributes(!plain);
    // The plain rendering has no use for introductions: their headings are not verse text there.
    verseKey->setIntros(!plain);
    for (verseKey->setPosition(sword::TOP); !verseKey->popError(); verseKey->increment()) {
        module->setKey(*verseKey);
        TConvertedVerse converted;
        if (!plain) {
            // Every entry goes through the converter, which carries quotes, paragraphs and headings
            // from one entry to the next.
            const QString osis = decode(module->getRawEntry());
            if (verseKey->getTestament() == 0 || verseKey->getBook() == 0 || verseKey->getChapter() == 0) {
                converter.ReadIntroduction(osis, false); // module, testament or book: prefaces and titles
                continue;
            }
            if (verseKey->getVerse() == 0) {
                converter.ReadIntroduction(osis, true);
                continue;
            }
            converted = converter.ConvertVerse(osis);
        }
        const TPlacement placement = PlaceVerse(standard, kjv, source, verseKey->getOSISBookName(),
                                                verseKey->getChapter(), verseKey->getVerse());
        if (plain) {
            // Rendering is the costly step; a verse outside the 66 books is spared it.
            if (placement.Index < 0) {
                bible.DroppedVerses += *module->getRawEntry() != '\0' ? 1 : 0;
                continue;
            }
            converted.Text = decode(module->renderText().c_str()).trimmed();
        }
        if (placement.Index < 0) {
            bible.DroppedVerses += converted.Text.isEmpty() ? 0 : 1;
            continue;
        }
        TSourceVerse& target = bible.Verses[std::size_t(placement.Index)];
        if (target.Text.isEmpty() && !placement.Appended) {
            target.Text = std::move(converted.Text);
            target.ParagraphStart = converted.ParagraphStart;
        } else if (!converted.Text.isEmpty()) {
            if (!target.Text.isEmpty())
                target.Text += u' ';
            target.Text += converted.Text;
            ++bible.AppendedVerses;
        }
    }
    return bible;
}

QByteArray BuildParagraphMap(const std::vector<TSourceVerse>& verses)
{
    QByteArray map(qsizetype(verses.size()), '\0');
    for (std::size_t i = 0; i < verses.size(); ++i)
        if (verses[i].ParagraphStart)
            map[qsizetype(i)] = 1;
    return map;
}

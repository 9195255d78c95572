/*
 * Turns a right click in Bible text into plain menu data: captions, flags and integer tags. The
 * shared preparation settles the verse first and stores it with its reference in the model, and
 * the other verse items are built from those two values. The Bible panel's own preparation runs
 * that step, then adds the copy-from and word-dictionary items from the same verse. Submenu rows
 * are appended, so a model has to be fresh when it is passed in.
 */
#include "panels/models/BibleContextMenu.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "platform/StringList.h"

namespace {

/// The Strong's letter ('g' or 'h', lower-cased) and number of a link holding "strongs/"; false
/// without one or when the number is not 1 to 5 decimal digits.
bool StrongsOfLink(const QString& url, QChar& letter, QString& numberText, int& number)
{
    static const QString kMarker = QStringLiteral("strongs/");
    const qsizetype at = url.indexOf(kMarker, 0, Qt::CaseInsensitive);
    // A link that ends right after the marker has no letter to read, so it is refused before at()
    // is called.
    if (at < 0 || at + kMarker.size() >= url.size())
        return false;
    // Any character is accepted here; the caller compares it with 'g' and 'h'. For "strongs/G0430"
    // the results are 'g', "0430" and 430.
    letter = url.at(at + kMarker.size()).toLower();
    numberText = url.mid(at + kMarker.size() + 1);
    // Five digits give at most 99999, so the conversion below cannot overflow an int.
    if (numberText.isEmpty() || numberText.size() > 5)
        return false;
    // Checked by hand because toInt would also take a sign or surrounding blanks. A link with more
    // text after the number, such as "430/x", is refused as well.
    for (const QChar c : numberText)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    number = numberText.toInt();
    return true;
}

} // namespace

QString VerseReference(const TQVBibleModule& Bible, int V, bool LongNames)
{
    // The range is tested before GetReference, so callers may pass 0 for "no verse" and get an
    // empty string back.
    if (V < 1 || V > Bible.NumberOfVerses())
        return QString();
    int book = 0, chapter = 0, verse = 0;
    Bible.GetReference(V, book, chapter, verse);
    return QStringLiteral("%1 %2:%3").arg(Bible.BookName(book, LongNames)).arg(chapter).arg(verse);
}

int WebsterVolumeOf(const QString& Word)
{
    // at(0) needs at least one character, so the empty word is answered first.
    if (Word.isEmpty())
        return -1;
    // Case is folded so that "Jacob" gives 0 and "King" gives 1. A digit or an accented letter
    // such as "é" lies outside both ranges and gives -1.
    const QChar c = Word.at(0).toLower();
    if (c >= QLatin1Char('a') && c <= QLatin1Char('j'))
        return 0;
    if (c >= QLatin1Char('k') && c <= QLatin1Char('z'))
        return 1;
    return -1;
}

void PrepareVerseContextMenu(TVerseContextMenuModel& m, const TBibleRightClick& Click,
                             const TBibleMenuContext& Context)
{
    const TQVBibleModule* bible = Context.Bible;

    // Strong's numbers of the clicked link.
    QChar letter;
    QString numberText;
    int number = 0;
    // When this fails, letter is not 'g' or 'h' or is ignored through the flag, so both search
    // items are hidden.
    const bool strongs = StrongsOfLink(Click.URL, letter, numberText, number);
    m.PUSearchStrongsG.Visible = strongs && letter == QLatin1Char('g');
    m.PUSearchStrongsH.Visible = strongs && letter == QLatin1Char('h');
    if (m.PUSearchStrongsG.Visible) {
        // The caption keeps the digits as the link wrote them, while the tag holds the value:
        // "0430" is shown as G0430 and tagged 430.
        m.PUSearchStrongsG.Caption = QStringLiteral("Search Bible for G%1").arg(numberText);
        m.PUSearchStrongsG.Tag = number;
    }
    if (m.PUSearchStrongsH.Visible) {
        m.PUSearchStrongsH.Caption = QStringLiteral("Search Bible for H%1").arg(numberText);
        m.PUSearchStrongsH.Tag = number;
    }

    // The verse the items act on.
    const int count = bible ? bible->NumberOfVerses() : 0;
    // Without a Bible the count is 0, both range tests fail and V becomes 0. With 100 verses, a
    // click on 250 and a panel verse of 7, V is 7.
    if (Click.ClickedVerse >= 1 && Click.ClickedVerse <= count)
        m.V = Click.ClickedVerse;
    else
        m.V = Context.PanelVerse >= 1 && Context.PanelVerse <= count ? Context.PanelVerse : 0;
    const int V = m.V;
    m.R = bible ? VerseReference(*bible, V, false) : QString();
    // The model keeps the reference as VerseReference built it; this local copy is the one meant
    // for captions.
    const QString R = MenuLiteral(m.R);

    // The Strong's items are left out because their tags already hold Strong's numbers.
    for (TMenuItemState* item :
         {&m.PUGoComment, &m.PUSendLinkToEditor, &m.PUTopicVerse, &m.PUTopicText, &m.PUSetBookmark,
          &m.PUCopyVerse, &m.PUCommentaries, &m.PUDictionaries, &m.PUEngStrIndexer, &m.PURelatedVerseSearch})
        item->Tag = V;

    m.PUGoComment.Visible = !Context.Commentaries.empty();
    m.PUGoComment.Caption = QStringLiteral("Go to ") + R + QStringLiteral(" in Active Commentary");

    m.PUSendLinkToEditor.Caption = QStringLiteral("Send Verse Link to Editor");
    m.PUSendLinkToEditor.Enabled = Context.EditorEditing;

    m.PUTopicVerse.Caption = QStringLiteral("Verse Guide for ") + R;
    m.PUTopicVerse.Visible = Context.TopicGuideEnabled;
    m.PUTopicText.Caption = QStringLiteral("Topic Guide for Selected Text");
    m.PUTopicText.Visible = Context.TopicGuideEnabled;
    m.PUTopicText.Enabled = Context.TopicGuideEnabled && Click.HasSelection;

    m.PUSetBookmark.Caption = QStringLiteral("Set &Bookmark to %1").arg(R);
    m.PUCopyVerse.Caption = QStringLiteral("Copy %1").arg(R);

    // Commentaries on the verse, checked where one has a note for it.
    m.PUCommentaries.Caption = QStringLiteral("Commentaries on ") + R;
    m.PUCommentaries.Enabled = !Context.Commentaries.empty();
    for (int i = 0; i < static_cast<int>(Context.Commentaries.size()); ++i) {
        const TQVCommentaryModule* commentary = Context.Commentaries[std::size_t(i)];
        TMenuItemState item;
        item.Caption = MenuLiteral(commentary->ShortTitle() + QLatin1Char('\t') + commentary->Title());
        // Commentary entries are counted from 0 and verses from 1, hence V - 1. Testing V first
        // keeps -1 from being passed when there is no verse. A commentary without a note is still
        // listed, only unchecked.
        item.Checked = V > 0 && commentary->EntryExists(V - 1);
        item.Tag = i;
        m.CommentaryItems.push_back(item);
    }

    // Books with an entry that refers to the verse.
    m.PUDictionaries.Caption = QStringLiteral("Book References to ") + R;
    if (V > 0)
        for (int i = 0; i < static_cast<int>(Context.Dictionaries.size()); ++i) {
            const TQVDictionaryModule* book = Context.Dictionaries[std::size_t(i)];
            // Books without a reference are skipped, so a row's position can differ from its tag.
            // If only books 0 and 2 of three refer to the verse, the two rows carry tags 0 and 2.
            if (!book->HasVerseIndexEntry(V - 1))
                continue;
            TMenuItemState item;
            item.Caption = MenuLiteral(book->ShortTitle() + QLatin1Char('\t') + book->Title());
            item.Tag = i;
            m.BookItems.push_back(item);
        }
    // Must follow the loop, since the submenu is enabled by the rows it really received.
    m.PUDictionaries.Enabled = !m.BookItems.empty();

    // The English-Strong's index of a word the KJV has.
    m.PUEngStrIndexer.Visible = false;
    m.PUEngStrIndexer.Caption = QStringLiteral("ESI");
    if (!Click.ClickedWord.isEmpty() && Context.KJV)
        if (const TStringList* words = Context.KJV->WordList()) {
            int index = 0;
            // Only the hit matters here; the position found is not used.
            if (words->Find(Click.ClickedWord, index)) {
                m.PUEngStrIndexer.Caption = QStringLiteral("Open English-Strong's Indexer for \"%1\"")
                                                .arg(MenuLiteral(Click.ClickedWord));
                m.PUEngStrIndexer.Visible = true;
            }
        }

    m.PURelatedVerseSearch.Caption = QStringLiteral("Find Related Verses (%1)...").arg(R);
}

TBibleContextMenuModel PrepareBibleContextMenu(const TBibleRightClick& Click,
                                               const TBibleMenuContext& Context)
{
    TBibleContextMenuModel m;
    PrepareVerseContextMenu(m, Click, Context);
    const TQVBibleModule* bible = Context.Bible;
    const int V = m.V;
    const QString R = MenuLiteral(m.R);
    // Set only when the click itself named the verse. If the menu fell back to the panel's verse,
    // the range stays (0, 0) although V is valid.
    m.VerseHighlightWorkRange = V > 0 && V == Click.ClickedVerse ? TVerseRange{V, V} : TVerseRange{0, 0};
    m.PUCopyFrom.Tag = V;

    // "Copy From Verse": the following verses of the chapter, in columns of 20.
    m.PUCopyFrom.Caption = QStringLiteral("Copy from %1 through verse").arg(R);
    m.PUCopyFrom.Enabled = false;
    if (bible && V > 0) {
        int book = 0, chapter = 0, v = 0;
        bible->GetReference(V, book, chapter, v);
        int lastBook = 0, lastChapter = 0, L = 0;
        // Asks for verse 255 and reads back the reference reached, so L is that verse's number.
        // The test below accepts it only within the same book and chapter, and only if verses
        // follow the current one.
        bible->GetReference(bible->GetVerseNum(book, chapter, 255), lastBook, lastChapter, L);
        if (lastBook == book && lastChapter == chapter && L > v) {
            m.PUCopyFrom.Enabled = true;
            for (int n = v + 1; n <= L; ++n) {
                TMenuItemState item;
                item.Caption = QString::number(n);
                // Verses of a chapter are numbered consecutively, so the distance n - v carries
                // over to absolute numbers: with V = 1000 at verse 16, verse 18 is tagged 1002.
                item.Tag = V + n - v;
                // Columns break at 20, 40 and so on, but not before the first item. Starting after
                // verse 1, the first column holds 2 to 19; starting after verse 19, it holds 20 to
                // 39.
                item.NewColumn = n % 20 == 0 && n != v + 1;
                m.CopyFromItems.push_back(item);
            }
        }
    }

    // The word dictionary's entry for the word, in the volume of its first letter.
    m.PUWebstersLookup.Visible = false;
    m.PUWebstersLookup.Caption = QStringLiteral("Webster Lookup");
    // Both volumes must be present, even though a word is looked up in just one of them.
    if (Context.WebsterAJ && Context.WebsterKZ && !Click.ClickedWord.isEmpty()) {
        const int volume = WebsterVolumeOf(Click.ClickedWord);
        const TQVDictionaryModule* dict =
            volume == 0 ? Context.WebsterAJ : (volume == 1 ? Context.WebsterKZ : nullptr);
        int index = 0;
        // The word is looked up in lower case, but the caption shows it as clicked. The index
        // counts within the chosen volume, so the tag alone does not tell which volume it belongs
        // to.
        if (dict && dict->EntryTitles().Find(Click.ClickedWord.toLower(), index)) {
            m.PUWebstersLookup.Tag = index;
            m.PUWebstersLookup.Caption =
                QStringLiteral("Webster's Definition for \"%1\"").arg(MenuLiteral(Click.ClickedWord));
            m.PUWebstersLookup.Visible = true;
        }
    }

    return m;
}

TBookmark BibleBookmark(const TQVBibleModule& Bible, int V, const TBookmark& Old)
{
    TBookmark b;
    b.ModuleType = 0;
    b.ModuleName = Bible.ShortTitle();
    b.Entry = V;
    // For a verse the Bible does not number the title is empty, while Entry still stores V as
    // given.
    b.EntryTitle = VerseReference(Bible, V, true);
    b.ScrollPoint = Old.ScrollPoint;
    return b;
}

/*
 * Turns a word that was clicked, hovered over or double-clicked into a lookup: the topic guide, a
 * Bible, resource or library search, or the closest entry of a dictionary. For hover clicks,
 * GetHoverClickAction picks a numeric code from the settings; HandleHoverClick carries it out and
 * GetHoverClickHint describes it beforehand, so the two switches must keep the same meaning for
 * each code. Double clicks have settings and codes of their own. Bible search previews in hints
 * are costly enough to be kept in FPreviewCache, while dictionary previews are built anew each
 * time.
 */
#include "mainwindow/widgets/commands/MainLookups.h"

#include "mainwindow/state/HoverSearchPreview.h"
#include "mainwindow/state/ModuleLibrary.h"
#include "mainwindow/widgets/commands/MainSearch.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "platform/Exception.h"
#include "render/html/ExportProcs.h"
#include "render/html/LinkPreview.h"
#include "tools/widgets/FormEnglishStrongs.h"
#include "tools/widgets/TopicGuideForm.h"

#include <QAction>
#include <QMenu>

namespace {

/// A selection this long or longer only shows the topic guide window.
constexpr int kMaxTopicSelection = 25;
/// The previews kept before the cache starts anew.
constexpr int kMaxCachedPreviews = 256;

// Internal IDs of the two volumes that WebsterVolumeFor chooses between by first letter. They are
// compared exactly, case included.
const QString kWebsterAJ = QStringLiteral("W-AJ");
const QString kWebsterKZ = QStringLiteral("W-KZ");

bool IsWebsterVolume(const TQVDictionaryModule& Book)
{
    return Book.InternalID() == kWebsterAJ || Book.InternalID() == kWebsterKZ;
}

/// The text as one search term: a phrase in double quotes when it holds a space. Quotes of its own
/// would end the phrase early, so they are dropped.
QString QuotedSearchText(const QString& Text, bool Always)
{
    // For example, living "water" becomes "living water" in one pair of quotes, while the single
    // word water stays bare unless Always is set.
    QString text = Text;
    text.remove(QLatin1Char('"'));
    return Always || text.contains(QLatin1Char(' ')) ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

QString ClickLine(bool Immediate)
{
    return Immediate ? QStringLiteral("<br><br>Click to see search results.")
                     : QStringLiteral("<br><br>Click to open search dialog.");
}

} // namespace

TMainLookups::TMainLookups(TMain& Owner) : FOwner(Owner) {}

// FOwner.ActionTopicGuide must already exist, as it is only connected and given its icon here;
// ActionESI is made here.
void TMainLookups::CreateActions(QMenu& ToolsMenu)
{
    QObject::connect(FOwner.ActionTopicGuide, &QAction::triggered, &FOwner, [this] { ActionTopicGuideExecute(); });
    FOwner.ActionTopicGuide->setIcon(QIcon::fromTheme(QStringLiteral("help-contents")));
    ActionESI = ToolsMenu.addAction(QIcon::fromTheme(QStringLiteral("languages")),
                                    QStringLiteral("English-Strong's Indexer..."));
    ActionESI->setObjectName(QStringLiteral("ActionESI"));
    ActionESI->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2));
    QObject::connect(ActionESI, &QAction::triggered, &FOwner, [this] {
        FormEnglishStrongsOf(&FOwner).ShowAndActivate();
    });
}

void TMainLookups::ActionTopicGuideExecute()
{
    // A selection of 24 characters is looked up; one of 25, or none at all, just brings up the
    // window.
    const QString text = FOwner.GetFocusedPanelSelectedText();
    if (!text.isEmpty() && text.size() < kMaxTopicSelection) {
        FOwner.ShowTopicGuideFor(text);
        return;
    }
    TopicGuideFormOf(&FOwner).ShowAndActivate();
}

// Searches from the end of the list, so of several books with the same short title the last one
// wins. The comparison is exact; null when no title fits, which ShowBestMatch accepts.
TQVDictionaryModule* TMainLookups::DictModuleFromName(const QString& ModuleShortTitle) const
{
    const std::vector<TQVDictionaryModule*>& books = FOwner.Dictionaries();
    for (auto it = books.rbegin(); it != books.rend(); ++it)
        if ((*it)->ShortTitle() == ModuleShortTitle)
            return *it;
    return nullptr;
}

TQVDictionaryModule* TMainLookups::CurrentBook() const
{
    if (FOwner.Dictionaries().empty() || !FOwner.FrameDict())
        return nullptr;
    return FOwner.FrameDict()->CurrentDictionary();
}

// Expects lower-case text: "king" gives the K-Z volume because 'k' sorts after 'j', but "King"
// would give A-J, since capitals sort before all small letters. Empty text and a leading digit
// also give A-J. The result can be null, so callers check it.
TQVDictionaryModule* TMainLookups::WebsterVolumeFor(const QString& Text) const
{
    return !Text.isEmpty() && Text.front() > QLatin1Char('j') ? FOwner.Library().WebKZ() : FOwner.Library().WebAJ();
}

void TMainLookups::LoadBestMatchInWebster(const QString& Text)
{
    const QString text = Text.trimmed().toLower();
    if (text.isEmpty())
        return;
    TQVDictionaryModule* volume = WebsterVolumeFor(text);
    if (!volume)
        return;
    // The index is checked at both ends before use, so a search without a usable entry leaves the
    // dictionary panel as it is.
    const int entry = volume->GetBestMatchingEntry(text);
    if (entry >= 0 && entry < int(volume->EntryCount()))
        FOwner.FrameDict()->SetDictAndEntry(volume, entry, 0, 0);
}

// With WebsterByLetter, a Webster volume stands for the whole dictionary: if Book is the A-J
// volume and Text is "water", the entry is shown from K-Z. Without it, the lookup stays in exactly
// the book given. A null Book does nothing.
void TMainLookups::ShowBestMatch(TQVDictionaryModule* Book, const QString& Text, bool WebsterByLetter)
{
    if (!Book)
        return;
    if (WebsterByLetter && IsWebsterVolume(*Book)) {
        LoadBestMatchInWebster(Text);
        return;
    }
    const int entry = Book->GetBestMatchingEntry(Text);
    if (entry >= 0 && entry < int(Book->EntryCount()))
        FOwner.FrameDict()->SetDictAndEntry(Book, entry, 0, 0);
}

// Returns the action code and fills both outputs. A Bible takes precedence when SourceModule has
// both kinds of module. With neither, the code is 0, which both callers treat as the topic guide,
// and the title stays empty.
int TMainLookups::GetHoverClickAction(const TPanelModule& SourceModule, bool Alternate, bool& IsBible,
                                      QString& ModuleShortTitle) const
{
    IsBible = false;
    ModuleShortTitle.clear();
    if (SourceModule.Bible) {
        IsBible = true;
        ModuleShortTitle = SourceModule.Bible->ShortTitle();
        return Alternate ? Properties.BibleHoverClickActionAlt : Properties.BibleHoverClickAction;
    }
    if (SourceModule.Resource) {
        ModuleShortTitle = SourceModule.Resource->ShortTitle();
        return Alternate ? Properties.ResourceHoverClickActionAlt : Properties.ResourceHoverClickAction;
    }
    return 0;
}

// The Bible is chosen in three steps: the one forced in the settings, then the clicked one, then
// the current one of the Bible panel. A forced title that matches no loaded Bible falls through to
// the next step instead of failing. Null when no step yields one.
TQVBibleModule* TMainLookups::GetHoverClickBibleSearchModule(const TPanelModule& SourceModule) const
{
    const QString& forced = Properties.BibleHoverClickSearchForceModule;
    if (!forced.isEmpty())
        for (TQVBibleModule* bible : FOwner.Bibles())
            if (bible->ShortTitle() == forced)
                return bible;
    if (SourceModule.Bible)
        return SourceModule.Bible;
    return FOwner.FrameBible() ? FOwner.FrameBible()->CurrentBible() : nullptr;
}

void TMainLookups::HandleHoverClick(const TPanelModule& SourceModule, const QString& ClickedText, bool Alternate)
{
    if (ClickedText.trimmed().isEmpty())
        return;
    bool isBible = false;
    QString shortTitle;
    const int code = GetHoverClickAction(SourceModule, Alternate, isBible, shortTitle);
    // Immediate searches get the quoted form, so that several words are searched as one phrase;
    // the searches with options get the text as it was clicked.
    const QString quoted = QuotedSearchText(ClickedText, false);
    TQVBibleModule* bible = GetHoverClickBibleSearchModule(SourceModule);
    const QString bibleTitle = bible ? bible->ShortTitle() : QString();
    TMainSearch& search = FOwner.Search();
    switch (code) {
    case 0:
        FOwner.ShowTopicGuideFor(ClickedText);
        break;
    // Codes 1 and 2 search the module that was clicked in, Bible or resource. Codes 3 and 4 search
    // a Bible even when the click came from a resource.
    case 1:
        if (isBible)
            search.ExecuteBibleSearch(quoted, bibleTitle, false, nullptr);
        else if (SourceModule.Resource)
            search.ExecuteSimpleResourceSearch(quoted, SourceModule.Resource, false);
        break;
    case 2:
        if (isBible)
            search.ExecuteBibleSearch(ClickedText, bibleTitle, true, nullptr);
        else if (SourceModule.Resource)
            search.ExecuteFullLibrarySearch(ClickedText, nullptr, SourceModule.Resource);
        break;
    case 3:
        search.ExecuteBibleSearch(quoted, bibleTitle, false, nullptr);
        break;
    case 4:
        search.ExecuteBibleSearch(ClickedText, bibleTitle, true, nullptr);
        break;
    case 5:
        ShowBestMatch(CurrentBook(), ClickedText, true);
        break;
    // The user picked this book by name, so it is not swapped for the other Webster volume, unlike
    // the current book in code 5.
    case 6:
        ShowBestMatch(DictModuleFromName(isBible ? Properties.BibleHoverClickLookupBook
                                                 : Properties.ResourceHoverClickLookupBook),
                      ClickedText, false);
        break;
    case 7:
        LoadBestMatchInWebster(ClickedText);
        break;
    case 8:
        search.ExecuteFullLibrarySearchNoPrompt(quoted);
        break;
    case 9:
        search.ExecuteFullLibrarySearch(ClickedText);
        break;
    default:
        break;
    }
}

QString TMainLookups::GetHoverClickHint(const TPanelModule& SourceModule, const QString& ClickedText, bool Alternate)
{
    // This text remains for blank input and for a code without a case below.
    QString result = QStringLiteral("undefined action error");
    if (ClickedText.trimmed().isEmpty())
        return result;
    bool isBible = false;
    QString shortTitle;
    const int code = GetHoverClickAction(SourceModule, Alternate, isBible, shortTitle);
    // The hint is HTML, so the clicked word and the titles are escaped before they are put into
    // it; searches and lookups still use the raw ClickedText.
    const QString w = ClickedText.toHtmlEscaped();
    const QString n = shortTitle.toHtmlEscaped();
    TQVBibleModule* bible = GetHoverClickBibleSearchModule(SourceModule);
    const QString b = bible ? bible->ShortTitle().toHtmlEscaped() : QString();
    // The preview is searched with the text always in quotes, so the immediate hint and the one
    // with options build the same cache key and share one search.
    const auto bibleSearch = [&](bool Immediate) {
        const QString head = Immediate ? QStringLiteral("Search (immediate) in %1: \"%2\" ").arg(b, w)
                                       : QStringLiteral("Search (with options) in %1: %2 ").arg(b, w);
        return head + GetHoverClickBibleSearchPreview(bible, QuotedSearchText(ClickedText, true), Immediate);
    };
    // Dereferences Book, so callers test it for null first. Giving both values to one arg call
    // matters: a "%2" inside a title is then not taken for a placeholder.
    const auto bookEntry = [&](const TQVDictionaryModule* Book) {
        return QStringLiteral("Find closest matching entry in %1:<br><br>%2")
            .arg(Book->ShortTitle().toHtmlEscaped(), GetHoverClickBookEntryPreview(Book, ClickedText));
    };
    switch (code) {
    case 0:
        result = QStringLiteral("Open Topic Guide: ") + w;
        break;
    case 1:
        result = isBible ? bibleSearch(true)
                         : QStringLiteral("Search (immediate) in %1: \"%2\"<br><br>Click to see search results.")
                               .arg(n, w);
        break;
    case 2:
        result = isBible ? bibleSearch(false)
                         : QStringLiteral("Search (with options) in %1: %2<br><br>Click to open search dialog.")
                               .arg(n, w);
        break;
    case 3:
        result = bibleSearch(true);
        break;
    case 4:
        result = bibleSearch(false);
        break;
    case 5:
        if (const TQVDictionaryModule* book = CurrentBook())
            result = bookEntry(book);
        else
            result = QStringLiteral("No book module available for lookup.");
        break;
    case 6:
        if (const TQVDictionaryModule* book = DictModuleFromName(
                isBible ? Properties.BibleHoverClickLookupBook : Properties.ResourceHoverClickLookupBook))
            result = bookEntry(book);
        else
            result = QStringLiteral("Book module not available for lookup. Select an avialable book in File, "
                                    "Preferences, Peekwell Options.");
        break;
    case 7:
        // Lower-cased because WebsterVolumeFor compares with a small 'j'; the entry search itself
        // gets the word as clicked.
        if (const TQVDictionaryModule* volume = WebsterVolumeFor(ClickedText.toLower()))
            result = QStringLiteral("Find closest matching entry in Webster 1828 dictionary:<br><br>") +
                     GetHoverClickBookEntryPreview(volume, ClickedText);
        else
            result = QStringLiteral("Webster 1828 dictionary not available for lookup.");
        break;
    case 8:
        result = QStringLiteral("Full library search (immediate, all modules): \"%1\"<br><br>Click to see search "
                                "results.")
                     .arg(w);
        break;
    case 9:
        result = QStringLiteral("Full library search (with options): %1<br><br>Click to open search dialog.").arg(w);
        break;
    default:
        break;
    }
    return result;
}

QString TMainLookups::GetHoverClickBibleSearchPreview(TQVBibleModule* Bible, const QString& SearchText, bool Immediate)
{
    if (!Bible)
        return QStringLiteral("<b>No matches.</b>");
    // The address tells apart two modules with the same title, and the title helps when a later
    // module reuses an address. Immediate is left out because it changes only the closing line.
    const QString key = QString::number(quintptr(Bible), 16) + QLatin1Char('|') + Bible->ShortTitle() +
                        QLatin1Char('|') + SearchText;
    auto cached = FPreviewCache.constFind(key);
    if (cached == FPreviewCache.constEnd()) {
        // Emptying must come before the insert, since it would invalidate the iterator used below.
        // With 256 previews held, the next new search drops them all and is stored alone.
        if (FPreviewCache.size() >= kMaxCachedPreviews)
            FPreviewCache.clear();
        cached = FPreviewCache.insert(key, BuildHoverSearchPreview(*Bible, SearchText));
        ++FPreviewSearchesRun;
    }
    // The click line is added after the cache, so one entry serves both modes; a preview without
    // matches gets none.
    return cached->Found ? cached->Html + ClickLine(Immediate) : cached->Html;
}

QString TMainLookups::GetHoverClickBookEntryPreview(const TQVDictionaryModule* Book, const QString& EntryTitle) const
{
    if (!Book)
        return {};
    const int entry = Book->GetBestMatchingEntry(EntryTitle);
    // The index is used for both the entry text and the title list, so it must lie within both
    // counts. Otherwise the preview is empty.
    if (entry < 0 || entry >= int(Book->EntryCount()) || entry >= Book->EntryTitles().Count())
        return {};
    const QString title = Book->EntryTitles()[entry];
    QString head = QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped());
    // Only a title that differs by more than case is marked: "Grace" for "grace" is not, while
    // "Gracious" for "grace" gets the best match note.
    if (title.compare(EntryTitle, Qt::CaseInsensitive) != 0)
        head = QStringLiteral("%1 (best match for \"%2\")").arg(head, EntryTitle.toHtmlEscaped());
    QString text;
    // An entry whose text cannot be read still gives a preview, with its title and an empty body,
    // so the exception does not reach the hint.
    try {
        text = FormatModuleText(Book->GetEntryText(entry), Book, nullptr, true, false).toHtmlEscaped();
    } catch (const Exception&) {
        text.clear();
    }
    TrimPreviewText(text);
    return QStringLiteral("%1<hr><br>%2").arg(head, text);
}

void TMainLookups::BibleWordDoubleClicked(const QString& ClickedWord)
{
    const QString word = ClickedWord.trimmed();
    if (word.isEmpty())
        return;
    // These codes are separate from the hover click codes: here 0 is the current book and 4 the
    // topic guide. A value without a case, such as 3, does nothing.
    switch (Properties.DblClickBibleWordAction) {
    case 0:
        ShowBestMatch(CurrentBook(), word, true);
        break;
    case 1:
        LoadBestMatchInWebster(word);
        break;
    case 2:
        // Takes the first book with the chosen title, and the inner break ends the loop there. As
        // the last argument is true, a chosen Webster volume still gives way to the one that fits
        // the word's first letter.
        for (TQVDictionaryModule* book : FOwner.Dictionaries())
            if (book->ShortTitle() == Properties.DblClickBibleWordSelectedBook) {
                ShowBestMatch(book, word, true);
                break;
            }
        break;
    case 4:
        FOwner.ShowTopicGuideFor(word);
        break;
    default:
        break;
    }
}

// Resource words have a single on/off setting instead of a code: the topic guide opens for the
// trimmed word, or nothing happens.
void TMainLookups::ResourceWordDoubleClicked(const QString& ClickedWord)
{
    const QString word = ClickedWord.trimmed();
    if (!word.isEmpty() && Properties.DblClickResourceTopicGuide)
        FOwner.ShowTopicGuideFor(word);
}

#pragma once

// Book, dictionary, lexicon and commentary entries as pages of the HTML view: the view's styles, a
// title block, program links for the entry's reference tags ("<vrl:" link list ">" ... "</vrl>"),
// Greek and Hebrew word tags in Unicode, loadable image sources, and the marks of search hits or of
// the references that touch a verse span. Headless: the view (TFrameResourceView::LoadResourceText)
// hands the result to the browser. Verse numbering, book names and link targets come from the KJV.
// User-interface thread only (references are read with the shared reference parser).

#include "modules/common/BooleanArray.h"
#include "modules/search/QVSearchKeys.h"
#include "modules/settings/QVProperties.h"
#include "platform/Exception.h"
#include "render/html/ViewStyles.h"

#include <QString>

#include <memory>

class TQVBibleModule;

/// An entry page could not be built from the module's text (a reference tag whose link list holds
/// an item that is not a hexadecimal number). The message names the module and the entry.
ORRINDEL_DECLARE_EXCEPTION(EEntryPageError, Exception)

/// The markers around the title block; link marking and link lists skip everything before the end.
inline const QString kPanelTitleStart = QStringLiteral("<!--QV_PANEL_TITLE_START-->");
inline const QString kPanelTitleEnd = QStringLiteral("<!--QV_PANEL_TITLE_END-->");
/// Stands for the element id of a marked reference until the page is finished ("skey" + number).
inline const QString kHilightVerseLinkInsert = QStringLiteral("{{HILIGHTVERSELINKINSERT}}");
/// The highest absolute verse a reference tag may name (the standard numbering's verse count).
inline constexpr int kEntryLinkMaxVerse = 31102;

/// Where the text of an entry page comes from, for messages about it. Either may be empty.
struct TEntryOrigin
{
    QString Module; ///< the module's title or short title
    QString Entry;  ///< the entry's title
};

/// What the entry page builders read besides the text. The KJV is not owned and must outlive the
/// call; without it reference tags keep their text and become no links.
struct TEntryPageContext
{
    const TQVBibleModule* KJVBible = nullptr;
    /// The style block of resource text (BuildViewStyleSheet without Bible styles).
    QString StylesR;
    /// The view's background colour; the title block's border is this colour darkened by 50.
    TColor BackgroundColor = 0xFFFFFF;
    /// The values of system colours (the ui layer resolves them from the palette).
    TSystemColorResolver ResolveSystemColor;
    /// Where "{qvimagestorepath}" of image sources points (the program's "Images" folder, "/" paths).
    QString ImageStoreDir;
};

/// One entry to show.
struct TEntryPageRequest
{
    /// The entry's HTML as the module holds it (after ConvertModuleLinks).
    QString Text;
    /// HTML: written into the title block as it is. Callers escape the module text they put into it
    /// (EntryPageTitle) and may add links of their own.
    QString Title;
    /// HTML shown in smaller type under the title; empty: none.
    QString SpecialSubTitle;
    /// The absolute verse span whose references are marked; Low 0 marks none.
    int HiLightVerseLow = 0;
    int HiLightVerseHi = 0;
    /// The module's assets folder for "{ModuleAssets}" in image sources; empty: left as written.
    QString AssetFolder;
    /// The search whose hits are marked (the view's ResultHighlightData); no search nodes: none.
    TQVSearchKeysData SearchKeys;
    /// Named in the message of a page that cannot be built.
    TEntryOrigin Origin;
};

/// The work state of the builders: the verses the page's references link to and whether one of them
/// was marked. MakeRefLinks and MarkHighlightedVerseLinks add to it.
struct TEntryLinks
{
    /// Bit v-1 is set for every verse v a reference of the page points to; sized to the KJV.
    std::unique_ptr<TBooleanArray> VersesLinkedBitmap;
    /// A reference tag of the page touched the marked span.
    bool BeenLinked = false;
};

/// The built page and the view state that building it decides.
struct TEntryPage
{
    QString Html;
    TEntryLinks Links;
    /// Marked hits or references, numbered "skey0" .. in page order.
    int KeyCount = 0;
    /// The element the view scrolls to once the page is loaded; empty: none.
    QString ScrollIDOnIdle;
};

/// The title of an entry page: the module's title (module text, escaped) and, on a second line,
/// `lineHtml` (HTML as given: a link, or an entry title the caller escaped with HTMLEncodeText).
QString EntryPageTitle(const QString& moduleTitle, const QString& lineHtml);

/// The page of one entry (LoadResourceText of the view). Reads KeyHilightColor and
/// LinkMultipleVerses of `props`. Raises EEntryPageError, naming the request's origin, when a
/// reference tag holds an item that is not a hexadecimal number; nothing is half built then.
TEntryPage BuildEntryPage(const TEntryPageRequest& request, const TEntryPageContext& context,
                          const TQVProperties& props = Properties);

/// The page of arbitrary HTML (reports, help texts) in the resource styles (LoadGenericText).
QString BuildGenericPage(const QString& text, const QString& stylesR);

/// The links for the link list `s` of one reference tag ("3B1C+2,3B20"): the readable references
/// with the KJV's short book names, one "bible" link per item, or one "verselist" link around all of
/// them with LinkMultipleVerses. Items outside 1..31102 (or the KJV) are skipped; a count that runs
/// past the last verse falls back to the single first verse. Items touching Low..High (Low not 0)
/// are marked with the id kHilightVerseLinkInsert. Records the verses in `links`. Raises
/// EEntryPageError (the standard conversion message, no origin) for an item that is not a
/// hexadecimal number.
QString MakeRefLinks(const QString& s, int Low, int High, const TQVBibleModule& KJV, TEntryLinks& links,
                     const TQVProperties& props = Properties);

/// Records in `links` the verses of the verse program links ("bible", "verselist") after the title
/// block, read against the KJV, and marks the text of those that touch Low..High (Low not 0) with
/// a span whose id is kHilightVerseLinkInsert.
void MarkHighlightedVerseLinks(QString& HTML, int Low, int High, const TQVBibleModule& KJV,
                               TEntryLinks& links, const TQVProperties& props = Properties);

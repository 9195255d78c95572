#pragma once

// What a link clicked or hovered in the HTML view stands for, read from its text alone: program
// links (for the main window), the view-internal schemes of widgets, page links and margin links,
// the links of module text and outside addresses. The numbers a link carries are read and checked
// here, so the view and its link handler act on values that fit; the hover hints are built here
// too, as HTML strings. Headless: the view (TFrameResourceView) and its link handler
// (TViewLinkHandler) do what an action asks.

#include "modules/common/QVModuleCommonTypes.h"
#include "modules/resource/QVDictionaryModule.h"

#include <QString>

#include <functional>

class TQVBibleModule;

/// The kinds of links the view acts on.
enum class TViewLinkKind
{
    vlkNone,             ///< does nothing: empty, no ":", a scheme the view does not know or not here
    vlkMalformed,        ///< a number the link carries is not one or lies outside its range (`Error`)
    vlkProgramLink,      ///< a program link: the main window executes it (LoadResourceLink)
    vlkResultMap,        ///< "VerseListResultMap" (as written), "about:VerseListResultMap": the owner's
                         ///< OnVerseListResultMapClick
    vlkNamedAnchor,      ///< "#name": a jump inside the page (`Text` is the link)
    vlkPlayVerse,        ///< "qvplayverse": `Number` is a list index on verse lists, else a verse
    vlkHoverClick,       ///< "qvhoverclick": `Text` is the decoded clicked text
    vlkWidgetRelated,    ///< "qvwidgetrelated": related-verse search of verse `Number`
    vlkWidgetCopy,       ///< "qvwidgetcopy": copy verse `Number`
    vlkWidgetCmty,       ///< "qvwidgetcmty": verse `Number`, commentary short title `Text`
    vlkWidgetSync,       ///< "qvwidgetsync": verse `Number`
    vlkEditEntry,        ///< "editd": the main book panel's ActionEditEntry
    vlkEditComment,      ///< "editc": the main commentary panel's ActionEditComment
    vlkStrongsSearch,    ///< "stgsrch": Bible search for `Text`
    vlkHebrew,           ///< "h": Strong's number `Number` (1-based) in the Hebrew lexicon
    vlkGreek,            ///< "g": the same in the Greek lexicon
    vlkClickNewEntry,    ///< "cen": entry number `Number` of the module shown (the owner's OnClinkNewEntry)
    vlkShortProgramLink, ///< "qvimage", "qvbook", "qvcmt": the main window executes the link
    vlkVerseRanges,      ///< "vr": the link list `Text`, the main Bible panel goes to its first verse
    vlkVerseList,        ///< "vrl": the link list `Text` as a "References" verse list
    vlkWebLink,          ///< "http", "mailto": `Text` (the whole link) opens with the default program
    vlkFile,             ///< "file": the local path `Text`, opened when the user agrees
    vlkPassage,          ///< "lp": verse `Number` (the first of the value)
    vlkCommentaryNote,   ///< "lc": commentary `Index`, 0-based verse `Number`
    vlkEditCommentary,   ///< "ec": user commentary `Index`, 0-based verse `Number`
    vlkPageNav,          ///< "pn": first list index `Number` of the page to show
    vlkBookRefs,         ///< "ld": book `Index`, verse `Number`
};

/// A link as the view acts on it. `Scheme` and `Value` are kept for every kind that has a ":".
struct TViewLinkAction
{
    TViewLinkKind Kind = TViewLinkKind::vlkNone;
    QString Link;   ///< the link as clicked or hovered
    QString Scheme; ///< the text before the first ":", lower-cased
    QString Value;  ///< the text after the first ":"
    int Number = -1;
    int Index = -1; ///< module index of "lc", "ec" and "ld" (checked against the module lists on use)
    QString Text;
    /// For a malformed link whose number is not one: the message the user is shown. Empty for a
    /// number out of range or a missing part: such a link names nothing and does nothing.
    QString Error;
};

/// What the shown page is, as far as links care.
struct TViewLinkPage
{
    /// Bible or verse-list text (rttBible, rttVerseList): only then do "lp", "lc", "ec", "pn" and
    /// "ld" links act.
    bool VerseText = false;
    /// A verse list (rttVerseList): "qvplayverse" numbers are list indexes, "pn" pages are shown.
    bool VerseList = false;
    /// Entries of the verse list shown (list indexes run 0..VerseListLength-1).
    int VerseListLength = 0;
};

/// A number of a view-internal link: decimal, or hexadecimal after a "$"; blanks around it are
/// ignored. False for anything else (a number beyond the int range too).
bool ReadLinkNumber(const QString& Text, int& Value);

/// The message of a number that is not one: "'%s' is not a valid integer value".
QString LinkNumberError(const QString& Text);

/// Reads `Link` (the href as written in the page). Never raises: a number that is not one or lies
/// outside its range, or a missing part, gives vlkMalformed. Verses must lie in 1..31102, 0-based
/// verses in 0..31101, list indexes within the verse list, Strong's numbers from 1 and module and
/// entry indexes from 0 (their upper bounds are the lists' as they are at the click).
TViewLinkAction ParseViewLink(const QString& Link, const TViewLinkPage& Page);

/// The local path of a "file:" link: the scheme "file:" (any case) removed and the slashes that
/// follow it kept as one root slash ("file:///tmp/a" and "file:/tmp/a" are "/tmp/a", "file:a" is
/// "a"), then every "%20" a blank, trimmed.
QString FileLinkPath(const QString& Link);

/// Why a "file:" link's target is never opened, or empty when it may be (after the user agrees): a
/// file with the execute permission (a folder too), or one that by its name or its content is an
/// executable, a library, a script, a desktop entry or an installer; also a name ending in ".exe"
/// or ".com".
QString FileOpenRefusal(const QString& Path);

/// The question asked before a "file:" link opens: "Open the file "%s" with its default program?".
QString FileOpenQuestion(const QString& Path);

/// What the hover hints read besides the link.
struct TViewLinkHintContext
{
    TViewLinkPage Page;
    TQVBibleModule* Bible = nullptr; ///< the view's Bible (FBible); not owned
    const TQVCommentaryModuleArray* CommentsArray = nullptr;
    const TQVDictionaryModuleArray* DictsArray = nullptr;
    /// The main window's user-editable commentaries ("ec" links); null: none.
    const TQVCommentaryModuleArray* EditCommentaries = nullptr;
    /// Bible of "vr"/"vrl" previews: the KJV in the English-Strong's index, else the main Bible
    /// panel's Bible; null: no preview.
    TQVBibleModule* VersePreviewBible = nullptr;
    /// The owner's hint of a hover-click text (OnHoverLinkGetHint); unset: none.
    std::function<QString(const QString& clickText)> HoverClickHint;
};

/// The hint (HTML) shown while the mouse rests on the link of `Action`; empty when there is none.
/// Texts of outside origin (the link itself, entry titles) are escaped. Never raises: a module that
/// cannot be read gives its error message as the hint.
QString BuildViewLinkHint(const TViewLinkAction& Action, const TViewLinkHintContext& Context);

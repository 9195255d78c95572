/*
 * Turns the text of a program link into panel, guide, search and image steps. The link is parsed
 * once into a TQVLink, whose Action string picks one branch; an Action that matches no branch does
 * nothing. Verse links, and active-verse-list links that the list cannot serve, go through a
 * second decision on the Ctrl key and the Ctrl-click setting. The steps run through
 * TLinkDispatchTargets, so their order here is the order the panels see. Commentary and book links
 * depend on that order: highlight keys first, then the entry, focus and anchor, and last the reset
 * of the keys.
 */
#include "mainwindow/widgets/links/LinkDispatch.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/search/QVSearchKeys.h"
#include "render/links/QVLink.h"

namespace {

/// The Ctrl-click codes of VerseLinkCtrlClickAction.
enum TVerseLinkCtrlClickAction
{
    // These numbers are compared directly with the CtrlClickAction argument, so renumbering them
    // changes what an existing setting value does.
    vcaClonePanel = 0,
    vcaVerseGuide = 1,
    vcaTopicGuide = 2,
    vcaGoToVerse = 3,
};

/// The verse guide and the topic guide list library entries; with neither commentaries nor books
/// there is nothing for them to find.
bool HasCommentaryOrBook(const TLinkDispatchTargets& Targets)
{
    // DictionaryCount includes books, so 0 commentaries and 1 book already give true.
    return Targets.CommentaryCount() > 0 || Targets.DictionaryCount() > 0;
}

// CtrlClickAction matters just for a Ctrl-click; a plain click goes straight to the main Bible
// panel and returns before the switch.
void DispatchBibleLink(TLinkDispatchTargets& Targets, const TQVLink& Link,
                       const TQVSearchKeysData& HighLightData, bool CtrlAction, QObject* SenderFrame,
                       int CtrlClickAction)
{
    if (!CtrlAction) {
        Targets.ShowVerseInBiblePanel(Targets.FrameBible(), HighLightData, Link.TargetBible(), Link.EntryNum);
        return;
    }
    switch (CtrlClickAction) {
    case vcaClonePanel:
        // The clone is made with its content unloaded (false), because the next step loads the
        // linked verse into it anyway. A null clone ends the action without touching the main
        // panel.
        if (QObject* clone = Targets.SpawnClonePanel(Targets.FrameBible(), false))
            Targets.ShowVerseInBiblePanel(clone, HighLightData, Link.TargetBible(), Link.EntryNum);
        return;
    case vcaVerseGuide: {
        // The test for empty ranges must stay ahead of front(), which is undefined on an empty
        // list.
        if (!HasCommentaryOrBook(Targets) || Link.ParsedVerseRanges.empty())
            return;
        // The guide covers the first range; further ranges of the link are not used here.
        const TVerseRange& range = Link.ParsedVerseRanges.front();
        const TQVBibleModule* kjv = Targets.KJVBible();
        // Without a KJV the guide still loads, and its caption is then just the prefix.
        const QString refs = kjv ? kjv->ReadableVerseRefs(range.First, range.Last, false) : QString();
        Targets.LoadVerseGuide(range.First, range.Last, QStringLiteral("Verse Guide: ") + refs, false);
        return;
    }
    case vcaTopicGuide:
        if (HasCommentaryOrBook(Targets))
            Targets.ShowTopicGuideFor(Link.Entry);
        return;
    case vcaGoToVerse:
        // Inside the main Bible panel the verse is on the page the user clicked: keep it in place.
        if (SenderFrame != nullptr && SenderFrame == Targets.FrameBible())
            Targets.SetFrameBibleVerseNoScroll(Link.EntryNum);
        else
            Targets.SetFrameBibleVerse(Link.EntryNum);
        // Runs after the panel has moved, since it does not move the Bible panel itself. Passing
        // true for FromWidget makes it go on even when the double-click setting
        // DblClickBibleTagGTV is off.
        Targets.BibleVerseTagDoubleClicked(Link.EntryNum, true);
        return;
    default:
        return;
    }
}

} // namespace

void DispatchResourceLink(TLinkDispatchTargets& Targets, const QString& SRC,
                          const TQVSearchKeysData& HighLightData, bool CtrlAction, bool Focus,
                          QObject* SenderFrame, int CtrlClickAction)
{
    TQVLink link;
    // A link that fails to parse ends here with its error text, before any panel is changed.
    if (!ParseLink(link, SRC)) {
        Targets.ShowMessage(link.Error);
        return;
    }
    // A default-constructed record, used below to take the marks away again once an entry has
    // loaded.
    const TQVSearchKeysData noHighlights;

    if (link.Action == u"tvg") {
        Targets.ShowTopicGuideFor(link.Entry);
    } else if (link.Action == u"activeverselist") {
        // A verse the active list does not hold is shown in the Bible panel instead.
        if (!Targets.ActiveVerseListSyncToVerse(link.EntryNum))
            DispatchBibleLink(Targets, link, HighLightData, CtrlAction, SenderFrame, CtrlClickAction);
    } else if (link.Action == u"bible") {
        DispatchBibleLink(Targets, link, HighLightData, CtrlAction, SenderFrame, CtrlClickAction);
    } else if (link.Action == u"verselist") {
        Targets.LoadReferenceVerseList(link.ParsedVerseList, QStringLiteral("References"),
                                       link.TargetBible());
    } else if (link.Action == u"strongs") {
        // The parser accepts a Strong's link whose lexicon is not loaded, with the reason in Error.
        if (TQVDictionaryModule* lexicon = link.TargetDictionary()) {
            // The two zeros mean that no verse references are marked in the lexicon entry.
            Targets.DictSetDictAndEntry(lexicon, link.EntryNum, 0, 0);
            if (Focus)
                Targets.DictFocusViewer();
        } else {
            Targets.ShowMessage(link.Error);
        }
    } else if (link.Action == u"search") {
        // A link that resolves to a Bible is searched as a Bible, otherwise as a book. An empty
        // range list is passed as null, which means the whole Bible; a filled one is passed by
        // address and lives in the local link, so it is valid just for the duration of the call.
        if (link.TargetBible() != nullptr)
            Targets.ExecuteBibleSearch(link.Entry, link.Resource, false,
                                       link.BibleSearchRange.empty() ? nullptr : &link.BibleSearchRange);
        else if (TQVDictionaryModule* resource = link.TargetDictionary())
            Targets.ExecuteSimpleResourceSearch(link.Entry, resource, false);
    } else if (link.Action == u"image") {
        if (!Targets.SelectImage(link.Entry))
            Targets.ShowMessage(QStringLiteral("Error: Image not found."));
    } else if (link.Action == u"cmty") {
        // The keys must be in place before the load, because the panel marks the hits while it
        // loads the entry.
        Targets.CommentSetHighlightData(HighLightData);
        // EntryNum serves here as a 0-based verse index, while the Bible branch passes the same
        // field as an absolute verse.
        Targets.CommentLoadModuleAndEntryByVerse(link.ModuleNum, link.EntryNum, false, 0, 0);
        if (Focus)
            Targets.CommentFocusViewer();
        // The anchor lies inside the entry, so positioning has to follow the load.
        if (!link.NamedAnchor.isEmpty())
            Targets.CommentPositionToNamedAnchor(link.NamedAnchor);
        // Clears the keys so that entries opened later in this panel do not show the marks of this
        // link.
        Targets.CommentSetHighlightData(noHighlights);
    } else if (link.Action == u"book") {
        // Follows the same sequence as the commentary branch: keys, entry, focus, anchor, reset.
        Targets.DictSetHighlightData(HighLightData);
        Targets.DictSetDictAndEntry(link.TargetDictionary(), link.EntryNum, 0, 0);
        if (Focus)
            Targets.DictFocusViewer();
        if (!link.NamedAnchor.isEmpty())
            Targets.DictPositionToNamedAnchor(link.NamedAnchor);
        Targets.DictSetHighlightData(noHighlights);
    }
}

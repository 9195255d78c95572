#pragma once

#include "modules/settings/QVProperties.h"

#include <QString>

#include <array>

class TQVBibleModule;
class TQVCommentaryModule;

/// What the widget block of a verse reads besides the settings.
struct TVerseWidgetContext
{
    /// The favourite-commentary slots (FavoriteCommentarySlots); null slots are skipped.
    std::array<TQVCommentaryModule*, kFavoriteModuleWidgetCount> FavoriteCommentaries{};
    /// The page has chapter-audio links: every verse gets a play widget.
    bool HasAudioLinks = false;
    /// The KJV, whose readable references go into topic-guide widgets; null: no topic-guide widget.
    const TQVBibleModule* KJVBible = nullptr;
};

/// One verse widget: the code point its link text keeps (what copy and look-ups read back), and the
/// symbol of an installed font the page shows in its place.
struct TVerseWidgetGlyph
{
    char16_t CodePoint;
    char16_t Symbol;
};

/// The glyphs of the fixed widgets: sync, topic guide, related verses, copy and play audio.
extern const TVerseWidgetGlyph kSyncWidgetGlyph;
extern const TVerseWidgetGlyph kTopicGuideWidgetGlyph;
extern const TVerseWidgetGlyph kRelatedWidgetGlyph;
extern const TVerseWidgetGlyph kCopyWidgetGlyph;
extern const TVerseWidgetGlyph kPlayWidgetGlyph;
/// The 21 glyphs a favourite-commentary widget may choose (its WidgetIndex).
extern const std::array<TVerseWidgetGlyph, 21> kFavoriteWidgetGlyphs;

/// The widget block of the verse at list index `listIndex` (absolute verse `verse`): the enabled
/// widgets as links, kept out of copied text; empty when no widget applies.
QString BuildVerseWidgets(const TVerseWidgetContext& context, bool asListIndex, int listIndex, int verse,
                          const TQVProperties& props = Properties);

/// The style rules that show each widget as its symbol: keyed on the widget's link (the favourite
/// slots on the commentary abbreviation at the end of theirs, from FavoriteModuleWidgets), they
/// hide the code point and draw the symbol in DejaVu Sans.
QString VerseWidgetSymbolRules(const TQVProperties& props = Properties);

#pragma once

// The topic guide and the verse guide as trees of records: which book entries are about a topic
// (their titles match it), and which commentary and book entries deal with a passage. Headless: the
// results-tree frame shows the records and opens the entries.

#include "modules/words/WordSimilarity.h"
#include "platform/Regex.h"
#include "tools/search/ResultsTreeModel.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TQVBibleModule;
class TQVCommentaryModule;
class TQVDictionaryModule;

/// The longest topic the matcher takes: its length-window pattern counts up to the length + 2, and a
/// pattern's counted repeat stops at 65,535.
inline constexpr int kMaxTopicLength = 65533;
/// What the topic window says for a longer topic.
inline constexpr const char* kTopicTooLongMessage = "The topic is too long to look up.";

/// How far a topic may stray from an entry title.
enum class TTopicMatchStyle
{
    tmsStrict, ///< the whole title ("-" and "'" removed) equals the topic, ignoring case
    tmsNormal, ///< the topic as a word group of the title (optional plural "s"), or all its word stems
    tmsLoose,  ///< also titles or title words at least 0.9 alike
};

/// The matching of entry titles against one topic: patterns, the scorer and the topic's word stems
/// are made once. A matcher serves one thread.
class TTopicTitleMatcher
{
public:
    /// `Topic` in lower case. A topic longer than kMaxTopicLength matches nothing.
    TTopicTitleMatcher(const QString& Topic, bool DoLoose, bool DoVeryLoose);

    bool Matches(const QString& Title) const;

private:
    QStringList NonStopStems(const QString& Text) const;

    QString FTopic; ///< "-" and "'" removed
    bool FDoLoose = false;
    bool FDoVeryLoose = false;
    bool FUsable = false;
    TRegex FWhole;
    TRegex FWordWindow;
    QStringList FTopicWords;
    mutable TWordSimilarity FScorer;
};

/// A built guide: the tree's roots, the number of entry records (N) and the root to pre-select
/// (-1: none).
struct TGuideTree
{
    TNodeInfoList Roots;
    int EntryCount = 0;
    int Preselect = -1;
};

/// The topic guide of `Topic` (lower case) over `Books`: every entry whose title matches, grouped by
/// book or by entry title. `Progress` (may be empty) hears "Searching " + each book's short title.
TGuideTree BuildTopicGuide(const QString& Topic, const std::vector<TQVDictionaryModule*>& Books, bool SortByBook,
                           bool DoLoose, bool DoVeryLoose,
                           const std::function<void(const QString&)>& Progress = {});

/// The verse guide of the absolute verses `First`..`Last` (cut to the standard versification): the
/// commentaries' entries on the passage, the commentary entries and book entries that link to it.
/// `Reference` names the passage in the captions. A passage outside the verses finds nothing.
TGuideTree BuildVerseGuide(int First, int Last, const QString& Reference,
                           const std::vector<TQVCommentaryModule*>& Commentaries,
                           const std::vector<TQVDictionaryModule*>& Books, bool SortByBook);

/// The text of a guide record: its caption, or by its caption type the module's short or long title,
/// the entry title, or both joined by " - "; "[Data Obsolete]" when `ModuleLive` is false. A
/// commentary entry is titled by its verse as `Numbering` names it (nothing without it).
QString GuideNodeText(const TVirtualTreeNodeInfo& Info, bool ModuleLive, const TQVBibleModule* Numbering = nullptr);

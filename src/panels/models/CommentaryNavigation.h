#pragma once

// What a commentary panel computes without a window: which verses have a comment and where
// stepping goes, the title and sub-title it gives an entry page, the picker's suggestions and the
// history menu's captions. A commentary has one entry slot per verse of the standard versification
// (kStandardVerseCount): entry = 0-based absolute verse. Every verse text comes from the KJV
// (`kjv`), whatever Bible the Bible panel shows.

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>

#include <vector>

class TQVBibleModule;
class TQVCommentaryModule;
class TStringList;

/// The nearest 0-based verse below `verse` with a comment; -1 when there is none.
int PrecedingCommentedVerse(const TQVCommentaryModule& commentary, int verse);
/// The nearest 0-based verse above `verse` (and below kStandardVerseCount) with a comment; -1 when
/// there is none.
int FollowingCommentedVerse(const TQVCommentaryModule& commentary, int verse);
/// Where "previous entry" (`forward` false) or "next entry" goes from `verse`: the nearest commented
/// verse in that direction, wrapping around the ends of the versification; `verse` itself when the
/// search comes back to it (a commentary with one comment, or none). One round at most.
int StepCommentedVerse(const TQVCommentaryModule& commentary, int verse, bool forward);
/// The 1-based verses 1..`numberOfVerses` (at most kStandardVerseCount) that have a comment,
/// ascending: the picker's items are their short references in the same order.
TVerseList CommentedVerseList(const TQVCommentaryModule& commentary, int numberOfVerses);

/// "orrindel://cmty+Abbrev/John3.16" for 0-based `verse`; the short title is encoded for a link.
QString CommentaryLink(const TQVCommentaryModule& commentary, int verse, const TQVBibleModule& kjv);
/// The Bible link under an entry's title (the second line of EntryPageTitle): "<a
/// href="orrindel://bible/John3.16">John 3:16</a>" (long book name) for 0-based `verse`; empty for a negative
/// verse.
QString CommentaryBibleLink(int verse, const TQVBibleModule& kjv);
/// The sub-title under an entry's title for 0-based `verse`: for a user-editable commentary without
/// a comment on it the "Edit this comment" link ("editc:" verse); then, when the verse has no comment
/// and `neighbourLinks` is set (not in a clone), links to the preceding and the next commented verse
/// where there are such. Empty when there is nothing to say.
QString CommentarySubTitle(const TQVCommentaryModule& commentary, int verse, bool neighbourLinks,
                           const TQVBibleModule& kjv);

/// The picker's suggestions for `text` (trimmed, not empty): the indexes, in list order, of the
/// items of `titles` that start with `text` (ignoring case) or whose verse (`verses`, 1-based, at the
/// same index; items beyond it have none) lies in `ranges` (what `text` reads as; empty when it is
/// no reference).
std::vector<int> CommentarySuggestions(const TStringList& titles, const TVerseList& verses,
                                       const QString& text, const TVerseRangeList& ranges);

/// A history menu's item: "Abbrev - Book chapter:verse" with the long book name of 0-based `entry`.
QString CommentaryHistoryCaption(const QString& shortTitle, int entry, const TQVBibleModule& kjv);

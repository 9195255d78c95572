#pragma once

// The texts the commentary and book panels' menus build from the current state: bookmark captions,
// the topic-guide caption of a book entry, the short "Book chapter:verse" of a verse, the links the
// panels send to the entry editor, and the "All ..." tab items. Pure functions, shared by both panels.

#include "modules/settings/QVProperties.h"

#include <QString>

class TQVBibleModule;

/// `text` shown as it is in a menu caption: every "&" doubled, so none becomes a mnemonic.
QString MenuLiteral(QString text);

/// The number bookmark slot `Slot` is shown as, with its menu mnemonic: "&1" .. "&9", "1&0" for 0.
QString BookmarkNumberText(int Slot);

/// The caption of bookmark action `Tag` (0..9): "&1" .. "&9", "1&0" for 0, the user's title in
/// parentheses when there is one, then what the slot holds ("not currently used", a Bible verse's
/// title, or module and entry title).
QString BookmarkCaption(int Tag, const TBookmark& Bookmark, const QString& Title);

/// "Book chapter:verse" with the KJV's short book name for absolute verse `Verse` (1-based); empty for
/// a verse the Bible does not hold.
QString ShortVerseCaption(const TQVBibleModule& Bible, int Verse);
/// The same with the Bible's long book name ("Psalms 23:1").
QString LongVerseCaption(const TQVBibleModule& Bible, int Verse);

/// A commentary bookmark: the commentary `ShortTitle` at 0-based verse `Entry` titled `EntryTitle`;
/// the scroll point of `Old` is kept.
TBookmark CommentaryBookmark(const TBookmark& Old, const QString& ShortTitle, int Entry,
                             const QString& EntryTitle);
/// A book bookmark, kept by title (entry -1); the scroll point of `Old` is kept.
TBookmark BookBookmark(const TBookmark& Old, const QString& ShortTitle, const QString& EntryTitle);

/// The book panel's topic-guide action for an entry title: the caption shows at most 25 characters
/// of it (cut, trimmed, then "…"), the hint the whole title.
struct TTopicGuideTexts
{
    QString Caption;
    QString Hint;
};
TTopicGuideTexts TopicGuideTexts(const QString& EntryTitle);

/// The anchor the commentary panel sends to the editor for 0-based verse `Entry` of the commentary
/// `ShortTitle`: an encoded program link to the comment, captioned "ShortTitle: reference".
QString CommentaryEditorLink(const QString& ShortTitle, int Entry, const TQVBibleModule& KJV);
/// The anchor the book panel sends for the entry `EntryTitle` of the book `ShortTitle`, captioned
/// "ShortTitle title" (a blank, not a colon). The caption is HTML-escaped.
QString BookEditorLink(const QString& ShortTitle, const QString& EntryTitle);

/// An item of the tab menus' "All Commentaries" / "All Books and Dictionaries": "[short] title".
QString AllTabsItemCaption(const QString& ShortTitle, const QString& Title);

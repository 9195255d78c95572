#pragma once

// The main window's bookmark and devotion texts: the captions of the Bookmarks menu's actions, the
// bookmark dialog's labels and choices, the rows of the titles dialog, and the verse of a day's
// devotional reading. Pure functions over the stored records.

#include "modules/settings/QVProperties.h"

#include <QList>
#include <QString>

#include <optional>

class TStringList;

/// The number of a slot without mnemonic: "1" .. "9", "10" for slot 0.
QString BookmarkPlainNumber(int Slot);

/// "Set BookMark &3 (title)..." / "Set BookMark &3...".
QString SetBookmarkCaption(int Slot, const QString& Title);
/// "Clear BookMark &3 (title)" / "Clear BookMark &3".
QString ClearBookmarkCaption(int Slot, const QString& Title);
/// The go action: "&3 (title): Not in use", "&3: John 3:16" or "&3: MHCC: John 3:16". Titles and
/// entry titles are shown literally (no mnemonics).
QString GoBookmarkCaption(int Slot, const TBookmark& Bookmark, const QString& Title);

/// The bookmark dialog's labels: "Set Bookmark #3" and what the slot holds now.
QString BookmarkDialogSlotText(int Slot);
QString BookmarkDialogCurrentText(const TBookmark& Bookmark);

/// The key column of the titles dialog: "3 (Not in use)", "3 (John 3:16)", "3 (MHCC: John 3:16)".
QString BookmarkTitleRowKey(int Slot, const TBookmark& Bookmark);

/// The key a day's reading is filed under: "MM/DD/AM" or "MM/DD/PM".
QString DevotionKey(int Month, int Day, bool Morning);

/// The verse of the reading filed under `Key` in the sorted devotional links: the first well-formed
/// line ("MM/DD/AM/hhhh", the verse in four hexadecimal digits) at or after it. Malformed lines are
/// passed over; nothing when no well-formed line follows (a key after the file's last line).
std::optional<int> DevotionVerse(const TStringList& Links, const QString& Key);

/// The days of `Month` (1..12) that have readings in the sorted devotional links, ascending and each
/// once: the day of every well-formed line of the month, from the first line at or after the key
/// "MM/00/00/0000" on while the lines belong to that month. Empty for a month without readings.
QList<int> DevotionDays(const TStringList& Links, int Month);

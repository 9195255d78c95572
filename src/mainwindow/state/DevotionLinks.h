#pragma once

#include "platform/StringList.h"

#include <QByteArray>
#include <QString>

// The devotional links "devotion.dys" of the program folder: one line per morning and evening
// reading, "MM/DD/AM/hhhh" (hhhh: the reading's absolute verse in hexadecimal). The readers look
// lines up in the sorted list; nothing here interprets them.

/// Name of the devotional-links file in the program folder.
inline const QString kDevotionLinksFileName = QStringLiteral("devotion.dys");

/// The lines of `data` in a sorted, case-insensitive list: text after a UTF-8 or UTF-16 byte-order
/// mark in that encoding, else Windows-1252; lines end at CR LF, LF or CR; empty lines are kept out.
TStringList DevotionLinksFromBytes(const QByteArray& data);
/// The file `FileName` read as DevotionLinksFromBytes; a missing or unreadable file gives an empty
/// list (the devotional links are optional), as does one that is no regular file or larger than
/// 4 MB, which is named on standard error.
TStringList LoadDevotionLinks(const QString& FileName);

#pragma once

// Hints of toolbars, tabs and menus. The design's hints are short texts with an optional long part
// after "|" (for the status line), "\r" for line breaks and, in a few, bold markup; they are shown as
// rich-text tooltips.

#include <QString>

/// The tooltip of a hint: the part before "|", line breaks ("\r\n", "\r", "\n") as "<br>", marked as
/// rich text. The hint's markup is kept: callers escape plain texts from outside (module titles)
/// with PlainHintText first.
QString RichHint(const QString& hint);
/// The part after "|" (the status-line text); empty when there is none.
QString LongHint(const QString& hint);
/// A plain text (a module title) made safe to put into a hint: "&", "<" and ">" escaped; "|" is kept
/// out of the short part by turning it into a similar-looking character.
QString PlainHintText(const QString& text);

#pragma once

#include <QString>

// The invisible markers that verse pages carry for copies of their text.
/// Copying resumes here.
inline const QString kCopyOn = QStringLiteral("<!--qvcopyon-->");
/// Copying stops here until the next kCopyOn.
inline const QString kCopyOff = QStringLiteral("<!--qvcopyoff-->");
/// A line break in copies only.
inline const QString kCopyBr = QStringLiteral("<!--qvcopybr-->");
/// A blank in copies only.
inline const QString kCopySpc = QStringLiteral("<!--qvcopyspc-->");

/// Reduces the HTML of a verse page, or of a selection in one, to what copies of Bible text keep,
/// following the invisible copy markers that the verse pages carry:
/// - a leading part before the first "<!--qvcopyon-->" is dropped when copying resumes there before
///   it ever stops (the selection began in a part that is not copied);
/// - from each "<!--qvcopyoff-->" through the next "<!--qvcopyon-->" is dropped (to the end of the
///   text when copying never resumes);
/// - table, row, cell, span, link and division tags are removed (paragraphs, line breaks, bold,
///   italics, fonts and superscripts stay);
/// - "<!--qvcopybr-->" becomes "<BR>" and CR LF, "<!--qvcopyspc-->" one blank, "<!--supon-->" and
///   "<!--supoff-->" "<SUP>" and "</SUP>";
/// - blanks and line breaks are trimmed from both ends.
/// Tags are matched as written, in the letter cases the engine and our pages write them.
void ApplyCopyMarkers(QString& HTML);

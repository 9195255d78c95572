#pragma once

#include <QString>

/// Blanks the markup of `Text` in place without changing its length, so that positions found in
/// the result still point into the caller's HTML. These pieces keep their first and last character
/// and every character between becomes a space:
/// - an anchor with a link target with its text: "<a", up to the first ">" with "href" before it,
///   then up to the first "</a>";
/// - the head element: "<head>" up to the first "</head>";
/// - with `VrlTags`, a vrl reference tag with its text: "<vrl" up to the first ">", then up to the
///   first "</vrl>";
/// - any other tag or comment opener: "<", an optional "!" or "/", a letter or "-", then up to the
///   next ">" with no "<" before it.
/// Pieces are taken left to right without overlap; where several start at one place the first form
/// of the list that is complete wins (an anchor never closed is blanked as a tag). Letters of names
/// and of "href" match in either ASCII case.
///
/// Linear in the length of the text, however many tags are left open.
void BlankHtmlMarkup(QString& Text, bool VrlTags);

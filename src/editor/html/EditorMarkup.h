#pragma once

// The design page hands its document over as markup: the engine writes the document's nodes itself,
// in one call, far faster than a script could walk them (EditorSerializer.h tells why the entry text is
// not taken from that markup as it stands). Here the markup is read back into the tree of nodes that
// SerializeEditorDocument writes. Strings only: no window. Any thread.
//
// The markup is what the editor script's `qveditor.markup()` gives: the document's children in order,
// a document type as "<!DOCTYPE name PUBLIC "public id" "system id">" (either id left out when empty,
// "SYSTEM" before a system id alone), comments, and the html element as the engine writes it. The
// engine writes every element with its end tag but for the void elements, which it writes with no
// content; it escapes "&", "<", ">" and the no-break space in text and "&", '"' and the no-break space
// in attribute values, but writes the text of the raw-text elements as it stands. So the tree read
// back is the page's own, but for text nodes next to each other, which come back as one.

#include "editor/html/EditorSerializer.h"

#include <QJsonArray>
#include <QStringView>

/// The document tree (EditorSerializer.h) of the page's markup `Markup`. Linear in its length. Markup
/// the engine would not write (an end tag with no element open, a tag left open at the end) is read as
/// a parser would: the stray end tag is dropped, open elements end with the markup.
TEditorNode EditorMarkupDocument(QStringView Markup);
/// The same in the JSON form.
QJsonArray EditorMarkupTree(QStringView Markup);

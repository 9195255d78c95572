#pragma once

// The entry editor's design-mode source: what goes into the editing page and what comes back out of
// it. The page hands its document over as markup, which is read back into a tree of nodes
// (EditorMarkup.h), and the entry text is written from that tree here, not taken from the engine's
// markup: the engine would write the design style into a fragment entry's text and mangle the
// reference tags that are left in the source. Strings only: no window. Any thread.
//
// The tree is TEditorNode; tests may also write it as JSON, each
// node a JSON array:
//   [1, name, [[attribute, value], ...], [child, ...]]   element (name as the document has it)
//   [3, text]                                           text
//   [8, data]                                           comment
//   [10, name, publicId, systemId]                      document type
// The document itself is [9, [child, ...]].

#include <QJsonArray>
#include <QString>

#include <utility>
#include <vector>

/// Attribute of the elements that the editor page draws for itself (spelling marks and the like):
/// such an element and everything inside it never reaches the entry text.
inline constexpr char16_t kEditorOverlayAttribute[] = u"data-orrindel-spell";

/// One node of a document tree (the JSON form above, held as C++ values).
struct TEditorNode
{
    int Type = 0;  ///< 1 element, 3 text, 8 comment, 9 document, 10 document type
    QString Name;  ///< element: its name in lower case; document type: its name
    QString Data;  ///< text and comment: their data; document type: the public id
    QString SystemId; ///< document type: the system id
    std::vector<std::pair<QString, QString>> Attributes; ///< element: name and value, in order
    std::vector<TEditorNode> Children; ///< element and document: the content, in order
};

/// The JSON form of a tree and back. A JSON node of no known type is left out; a JSON tree that is not
/// a document gives a node of type 0.
TEditorNode EditorNodeOfTree(const QJsonArray& Tree);
QJsonArray EditorTreeOfNode(const TEditorNode& Node);

/// The source as the design page gets it: every reference tag ("<vrl:" list ">" and "</vrl>", any
/// letter case) becomes a comment that the page keeps as it is, so that text between the tags stays
/// editable and the tags come back unharmed (the engine would otherwise take "<vrl:...>" for an
/// element that runs on to the end of its parent).
QString ProtectReferenceTags(const QString& Source);

/// True when `Source` is a whole HTML document (it has a document type, an html, head or body
/// element) rather than a fragment; the design source of a fragment entry is written back as a
/// fragment.
bool IsDocumentSource(const QString& Source);

/// Writes the entry text of the document `Tree` (see above): lower-case element and attribute names,
/// quoted attribute values, Boolean attributes written out ("checked=\"checked\""), lower-case style
/// property names, empty elements terminated ("<br />"), comments kept, characters beyond ASCII kept
/// as they are (only "&", "<", ">", the quote in values and the non-breaking space are written as
/// entities), reference-tag comments turned back into the tags. The style element carrying the
/// design marker, the editor's own overlay elements, script elements, event-handler attributes and
/// script addresses are left out. `WholeDocument`: the document type and the html element; else the
/// head's content (but for white space) followed by the body's content. A tree that is not a document
/// gives empty text. Linear in the size of the tree.
QString SerializeEditorDocument(const TEditorNode& Document, bool WholeDocument);
QString SerializeEditorDocument(const QJsonArray& Tree, bool WholeDocument);

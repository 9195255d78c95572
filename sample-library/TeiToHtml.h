#pragma once

// Entry HTML from the XML markup of the SWORD modules (TEI in the dictionaries, OSIS in the
// commentary): each element is replaced by the start and end markup its caller chooses, or left out
// with its content; the text between stays as written (its entities are valid HTML), white space
// collapsed.

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>
#include <QStringView>

#include <functional>

/// What one TEI element becomes. `Skip` leaves out the element with its content.
struct TTeiElementHtml
{
    QString Open;
    QString Close;
    bool Skip = false;
};

/// The value of the attribute `name` in the attribute text of a start tag, empty when absent.
QString TeiAttribute(QStringView attributes, QStringView name);

/// Entry HTML of `raw`: `element` (tag name, attribute text) chooses the markup of every element
/// with content; `emptyElement` the markup of every empty element ("<name .../>"), and without it
/// "lb" becomes "<br>" and other empty elements go. End tags without a start are dropped.
QString TeiToHtml(const QString& raw,
                  const std::function<TTeiElementHtml(QStringView name, QStringView attributes)>& element,
                  const std::function<QString(QStringView name, QStringView attributes)>& emptyElement = {});

/// The reference tag ("<vrl:list>" ... "</vrl>") that makes an element's text a link to `ranges`,
/// which the module builder indexes by verse; no markup for no ranges.
TTeiElementHtml VerseReferenceHtml(const TVerseRangeList& ranges);

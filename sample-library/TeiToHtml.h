#pragma once

// Entry HTML from the TEI markup of the SWORD dictionaries: each element is replaced by the start
// and end markup its caller chooses, or left out with its content; the text between stays as
// written (its entities are valid HTML), white space collapsed.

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
/// with content; the empty element "lb" becomes "<br>", other empty elements go. End tags without
/// a start are dropped.
QString TeiToHtml(const QString& raw,
                  const std::function<TTeiElementHtml(QStringView name, QStringView attributes)>& element);

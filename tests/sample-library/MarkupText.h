#pragma once

// Verse markup in test expectations: "^H" and "^G" stand for the control characters that begin
// Hebrew and Greek Strong's markers, so that expected texts stay readable.

#include <QString>

#include <ostream>

inline QString Markup(QString text)
{
    text.replace(u"^H"_qs, QString(QChar(2)));
    text.replace(u"^G"_qs, QString(QChar(3)));
    return text;
}

/// Shows the markers in the same notation when a comparison fails.
inline void PrintTo(const QString& text, std::ostream* out)
{
    QString shown = text;
    shown.replace(QChar(2), u"^H"_qs);
    shown.replace(QChar(3), u"^G"_qs);
    *out << '"' << shown.toStdString() << '"';
}

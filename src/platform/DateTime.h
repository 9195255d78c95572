#pragma once

#include <QDateTime>

/// A date-time value: days since 1899-12-30 00:00 as a double, the fraction being the time of day.
/// Stored in settings and module headers in this form.
using TDateTime = double;

/// Days between 1899-12-30 and 1970-01-01.
inline constexpr double kUnixEpochAsDateTime = 25569.0;

TDateTime DateTimeFromUnixSeconds(double secondsSinceEpoch);
/// The date-time value of midnight at the start of `date` (a whole number of days).
TDateTime DateTimeFromDate(const QDate& date);
/// A QDateTime taken as the calendar value it shows in its own time spec.
TDateTime DateTimeFromQDateTime(const QDateTime& value);
/// The calendar value of `value` as a QDateTime in `spec` (Qt::UTC or Qt::LocalTime).
QDateTime QDateTimeFromDateTime(TDateTime value, Qt::TimeSpec spec = Qt::UTC);

/*
 * Converts between calendar values and day counts from 1899-12-30 without shifting between time
 * zones: a time spec is only attached to the result.
 */
#include "platform/DateTime.h"

#include <cmath>

namespace {
constexpr double kMsPerDay = 86400000.0;
const QDate kDateTimeOrigin(1899, 12, 30);
} // namespace

TDateTime DateTimeFromUnixSeconds(double secondsSinceEpoch)
{
    return kUnixEpochAsDateTime + secondsSinceEpoch / 86400.0;
}

TDateTime DateTimeFromDate(const QDate& date)
{
    return double(kDateTimeOrigin.daysTo(date));
}

TDateTime DateTimeFromQDateTime(const QDateTime& value)
{
    return DateTimeFromDate(value.date()) + value.time().msecsSinceStartOfDay() / kMsPerDay;
}

QDateTime QDateTimeFromDateTime(TDateTime value, Qt::TimeSpec spec)
{
    // Negative values count days backwards but the fraction still runs forward from midnight.
    const double days = std::trunc(value);
    // For -1.25 the day is -1 and the fraction 0.25, which gives 1899-12-29 06:00.
    const double fraction = std::fabs(value - days);
    qint64 ms = std::llround(fraction * kMsPerDay);
    qint64 dayOffset = static_cast<qint64>(days);
    // 0.9999999999 rounds to 86400000 ms, which is no valid QTime, so it becomes day 1 at 00:00.
    if (ms >= qint64(kMsPerDay)) { // rounded up to the next midnight
        ms -= qint64(kMsPerDay);
        ++dayOffset;
    }
    return QDateTime(kDateTimeOrigin.addDays(dayOffset), QTime::fromMSecsSinceStartOfDay(int(ms)), spec);
}

/*
 * Checks the conversions between Unix seconds, QDateTime and a day count whose zero is midnight
 * UTC on 1899-12-30.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

TEST(DateTime, DaysSinceTheOriginWithTimeAsFraction)
{
    EXPECT_DOUBLE_EQ(DateTimeFromUnixSeconds(0), 25569.0);
    EXPECT_DOUBLE_EQ(DateTimeFromQDateTime(QDateTime(QDate(2000, 1, 1), QTime(12, 0), Qt::UTC)), 36526.5);
    EXPECT_DOUBLE_EQ(DateTimeFromQDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)), 0.0);

    const QDateTime t(QDate(2026, 12, 14), QTime(14, 47, 55, 123), Qt::UTC);
    EXPECT_EQ(QDateTimeFromDateTime(DateTimeFromQDateTime(t)), t);
    // The value lies under a microsecond short of midnight, so rounding to milliseconds fills the
    // day.
    EXPECT_EQ(QDateTimeFromDateTime(0.999999999999), QDateTime(QDate(1899, 12, 31), QTime(0, 0), Qt::UTC))
        << "a fraction that rounds to a whole day moves to the next date";
}

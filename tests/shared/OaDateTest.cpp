/*
 * Checks the date type that counts days from 1899-12-30 with the time of day as a fraction. Values
 * are built from parts, from text or from a raw number, then read back as a calendar date or as
 * stored text.
 */
#include "shared/OaDate.h"

#include <gtest/gtest.h>

TEST(OaDate, KnownValuesRoundTrip)
{
    struct Case {
        int y, mo, d, h, mi, s;
        double days;
    };
    // Noon is half a day, hence 36526.5; 10:20:30 is 37230 seconds, or 37230 / 86400 of a day.
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},
        {1900, 1, 1, 0, 0, 0, 2.0},
        {2000, 1, 1, 12, 0, 0, 36526.5},
        {2023, 5, 30, 10, 20, 30, 45076.0 + (10 * 3600 + 20 * 60 + 30) / 86400.0},
    };
    for (const auto &c : cases) {
        const OaDate d = OaDate::fromParts(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_NEAR(d.days(), c.days, 1e-9) << c.y << "-" << c.mo << "-" << c.d;
        const QDateTime back = d.toDateTime();
        EXPECT_EQ(back, QDateTime(QDate(c.y, c.mo, c.d), QTime(c.h, c.mi, c.s)));
    }
}

TEST(OaDate, IsoTextAndMissing)
{
    const OaDate d = OaDate::fromIsoText(QStringLiteral("2023-05-30 10:20:30"));
    EXPECT_EQ(d.toIsoText(), QStringLiteral("2023-05-30 10:20:30"));
    bool ok = true;
    EXPECT_TRUE(OaDate::fromIsoText(QStringLiteral("garbage"), &ok).isMissing());
    EXPECT_FALSE(ok);
    // A missing date is stored as 1900-01-01, so the text cannot tell it from a real midnight on
    // that day.
    EXPECT_EQ(OaDate::missing().toIsoText(), QStringLiteral("1900-01-01 00:00:00"));
    EXPECT_TRUE(OaDate::fromParts(2023, 2, 30).isMissing());
}

TEST(OaDate, SecondRoundingAtDayEnd)
{
    // 23:59:59.7 rounds up into the next day rather than producing 24:00:00.
    const OaDate d(45076.0 + (86399.7 / 86400.0));
    EXPECT_EQ(d.toDateTime(), QDateTime(QDate(2023, 5, 31), QTime(0, 0, 0)));
}

TEST(OaDate, IsoTextMatchesTheCalendarFormatterAcrossTheYears)
{
    // The stored date text is written out by hand; it must equal the
    // calendar's own "yyyy-MM-dd hh:mm:ss" everywhere, negative days (before
    // 1899-12-30) and the last second of a day included.
    for (double days = -693593.0; days < 2958465.0; days += 97.3331) {
        for (const double part : {0.0, 0.5, 0.99998, 1.0 / 86400.0}) {
            // Before day 0 the fraction still counts forward within its day: -1.5 is noon on
            // 1899-12-29. The part is therefore subtracted there.
            const double value = days < 0 ? days - part : days + part;
            const OaDate d(value);
            QDate date;
            QTime time;
            d.split(date, time);
            const QString viaQt = date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                                  time.toString(QStringLiteral("hh:mm:ss"));
            // Stops at the first mismatch, as the loops make about 150,000 comparisons.
            ASSERT_EQ(d.toIsoText().toStdString(), viaQt.toStdString()) << value;
        }
    }
}

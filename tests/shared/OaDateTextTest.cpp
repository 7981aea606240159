// The database text of a date comes from its calendar parts alone, whatever
// the time zone of the machine says about that wall-clock time.
#include "shared/OaDate.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <ctime>

namespace {

// Sets TZ for one test and puts the old value back.
class ZoneScope {
public:
    explicit ZoneScope(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

double days(int y, int mo, int d, int h, int mi, int s)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(y, mo, d))) + (h * 3600 + mi * 60 + s) / 86400.0;
}

} // namespace

TEST(OaDateText, CalendarPartsInAnyZone)
{
    // 02:30 on the last Sunday of March does not exist on a Berlin wall clock,
    // and 02:30 in late October exists twice; an instrument's clock reading is
    // neither, and is stored as it was read.
    ZoneScope zone("Europe/Berlin");
    struct Case {
        double days;
        const char *text;
    };
    const Case cases[] = {
        {days(2024, 3, 31, 2, 30, 0), "2024-03-31 02:30:00"},
        {days(2024, 10, 27, 2, 30, 0), "2024-10-27 02:30:00"},
        {days(2024, 7, 1, 23, 59, 59), "2024-07-01 23:59:59"},
        {days(1899, 12, 30, 0, 0, 0), "1899-12-30 00:00:00"},
        {2.0, "1900-01-01 00:00:00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(OaDate(c.days).toIsoText(), QString::fromLatin1(c.text)) << c.text;
        bool ok = false;
        EXPECT_NEAR(OaDate::fromIsoText(QString::fromLatin1(c.text), &ok).days(), c.days, 1e-9) << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
    EXPECT_NEAR(OaDate::fromParts(2024, 3, 31, 2, 30, 0).days(), days(2024, 3, 31, 2, 30, 0), 1e-9);
    EXPECT_NEAR(OaDate::fromDate(QDate(2024, 3, 31)).days(), days(2024, 3, 31, 0, 0, 0), 1e-9);
}

TEST(OaDateText, StoredFormAndItsNeighbours)
{
    struct Case {
        const char *text;
        bool ok;
        double days;
    };
    const Case cases[] = {
        {" 2023-05-30 10:20:30 ", true, days(2023, 5, 30, 10, 20, 30)},
        {"2023-05-30", true, days(2023, 5, 30, 0, 0, 0)},
        {"2023-02-30 10:20:30", false, 2.0},
        {"2023-05-30 24:00:00", false, 2.0},
        {"2023-05-30T10:20:30", false, 2.0},
        {"2023-05-3x 10:20:30", false, 2.0},
        {"", false, 2.0},
    };
    for (const Case &c : cases) {
        bool ok = !c.ok;
        EXPECT_NEAR(OaDate::fromIsoText(QString::fromLatin1(c.text), &ok).days(), c.days, 1e-9) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

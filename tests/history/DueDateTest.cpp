// Due rules at a fixed present moment.

#include "records/DueDate.h"

#include "shared/modMainLocale.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the due rules against one fixed noon, so the days left are plain arithmetic: date plus
// limit minus this moment. A table of cases goes through the colour, text and state functions
// together, because the three answers follow related rules yet do not always agree. The remaining
// tests settle which dates count as present at all, how a present date is written out, and which
// placeholder name is turned into an empty one.
const OaDate kNow = OaDate::fromParts(2026, 6, 15, 12, 0, 0);
OaDate daysAgo(double d)
{
    return kNow.addDays(-d);
}

// One set of inputs with the three results expected from it. The enabled flag goes to GetDueColor
// alone, so a gas that is not enabled loses its colour but keeps its text and state.
struct DueCase {
    const char *what;
    OaDate date;
    int limit;
    bool enabled;
    int warn;
    std::uint32_t colour;
    const char *text;
    DueDate::State state;
};

TEST(DueDate, StateColourAndTextFollowTheDueMoment)
{
    // The expected texts are English, so the language must be set before the first call.
    LanguageScope english(modMain::TextLanguage::English);
    using namespace DueDate;
    // Days left are rounded half to even, and the rounded figure must lie strictly below the
    // warning days to warn. With 1.5 days left and 2 warning days, 1.5 becomes 2, which is not
    // below 2, so nothing warns; 6.5 becomes 6, which is below 7, so it is DueSoon. A future date
    // is red and reads Now although its state is NotYetDue. A missing date has neither colour nor
    // text, yet its state is Overdue.
    const DueCase cases[] = {
        {"a day overdue", daysAgo(31), 30, true, 0, kRed, "Now", Overdue},
        {"a day left", daysAgo(29), 30, true, 0, kNoColour, "Remaining 1 Day", NotYetDue},
        {"inside the warning days", daysAgo(25), 30, true, 7, kOrange, "Remaining 5 Day", DueSoon},
        {"due exactly now", daysAgo(30), 30, true, 0, kNoColour, "Remaining 0 Day", NotYetDue},
        {"half a day left rounds to 0", daysAgo(29.5), 30, true, 1, kOrange, "Remaining 0 Day", DueSoon},
        {"1.5 days left rounds to 2", daysAgo(28.5), 30, true, 2, kNoColour, "Remaining 2 Day", NotYetDue},
        {"6.5 days left rounds to 6", daysAgo(23.5), 30, true, 7, kOrange, "Remaining 6 Day", DueSoon},
        {"7.5 days left rounds to 8", daysAgo(22.5), 30, true, 8, kNoColour, "Remaining 8 Day", NotYetDue},
        {"warning days equal to days left", daysAgo(25), 30, true, 5, kNoColour, "Remaining 5 Day",
         NotYetDue},
        {"dated in the future", kNow.addDays(1), 30, true, 0, kRed, "Now", NotYetDue},
        {"gas not enabled", daysAgo(31), 30, false, 0, kNoColour, "Now", Overdue},
        {"1999 is no date", OaDate::fromParts(1999, 12, 31, 23, 0, 0), 30, true, 7, kNoColour, "", Overdue},
        {"1900-01-01 is no date", OaDate::missing(), 30, true, 7, kNoColour, "", Overdue},
        {"the zero date is no date", OaDate(0.0), 30, true, 7, kNoColour, "", Overdue},
        {"2000-01-01 counts", OaDate::fromParts(2000, 1, 1), 30, true, 0, kRed, "Now", Overdue},
    };
    for (const DueCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GetDueColor(c.date, c.limit, c.enabled, kNow, c.warn), c.colour);
        EXPECT_EQ(GetDueText(c.date, c.limit, kNow), QString::fromUtf8(c.text));
        EXPECT_EQ(GetDueState(c.date, c.limit, kNow, c.warn), c.state);
    }
}

TEST(DueDate, ADateIsPresentFromTheYear2000AsItsCalendarDateShowsIt)
{
    // The boundary is worked in days. Offsets of 0.6 and 0.4 second lie on either side of the half
    // second where rounding turns, and that decides between 1999 and 2000.
    const double firstDay = OaDate::fromParts(2000, 1, 1).days();
    const double second = 1.0 / 86400;
    const std::pair<double, bool> cases[] = {
        {firstDay, true},
        {firstDay - second, false},       // 1999-12-31 23:59:59
        {firstDay - 0.6 * second, false}, // rounds to 23:59:59
        {firstDay - 0.4 * second, true},  // rounds to midnight of 2000-01-01
        {firstDay - 1, false},
        {firstDay + 0.5, true},
        {OaDate::fromParts(9999, 12, 31, 23, 59, 59).days(), true},
        {OaDate::missing().days(), false},
        {0.0, false},
        {-firstDay, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
        {std::numeric_limits<double>::infinity(), false},
    };
    for (const auto &[days, present] : cases) {
        SCOPED_TRACE(days);
        EXPECT_EQ(DueDate::IsPresent(OaDate(days)), present);
        // The calendar year from the split must agree with IsPresent. Zero, negative and
        // non-finite values are checked through IsPresent alone.
        if (std::isfinite(days) && days > 0) {
            QDate day;
            QTime time;
            OaDate(days).split(day, time);
            EXPECT_EQ(day.year() >= 2000, present);
        }
    }
}

TEST(DueDate, DateTextAlwaysCarriesATimeAndIsEmptyForNoDate)
{
    using namespace DueDate;
    const QString midnight = GetDateText(OaDate::fromParts(2026, 6, 1));
    const QString noon = GetDateText(OaDate::fromParts(2026, 6, 1, 12, 30, 15));
    // A colon shows that a time was written. The date is the same in both texts, so the inequality
    // below proves that the time itself differs.
    EXPECT_TRUE(midnight.contains(u':')) << midnight.toStdString();
    EXPECT_TRUE(noon.contains(u':')) << noon.toStdString();
    EXPECT_NE(midnight, noon);
    // The same text as the program's general date format, the time added at midnight.
    EXPECT_EQ(noon, modMain::FormatDateTimeText(OaDate::fromParts(2026, 6, 1, 12, 30, 15),
                                                QStringLiteral("General Date")));
    EXPECT_EQ(midnight,
              modMain::FormatDateTimeText(OaDate::fromParts(2026, 6, 1), QStringLiteral("General Date")));
    EXPECT_EQ(GetDateText(OaDate::missing()), QString());
    EXPECT_EQ(GetDateText(OaDate::fromParts(1999, 6, 1)), QString());
}

TEST(DueDate, OnlyTheExactPlaceholderNameBecomesEmpty)
{
    using DueDate::DashToEmpty;
    // The whole string has to match: a leading space, one dash fewer or one dash more leaves the
    // name as it is.
    EXPECT_EQ(DashToEmpty(QStringLiteral("----------")), QString());
    for (const char *kept : {" ----------", "---------", "-----------", "CO", ""})
        EXPECT_EQ(DashToEmpty(QString::fromLatin1(kept)), QString::fromLatin1(kept));
}

} // namespace

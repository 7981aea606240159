/*
 * Checks the helpers that turn dates, numbers and table headers into text and back under different
 * regional settings, together with a few system probes. Tests whose result depends on the region
 * first create a LocaleScope and then call helpers that take no locale argument, so the scope has
 * to stay alive until the last check. Formats are compared first as patterns, then as finished
 * text for chosen dates.
 */
#include "shared/modMainLocale.h"
#include "support/LocaleScope.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(LocaleHelpers, DateFormatWithoutYear)
{
    struct Case {
        const char *date;
        const char *time;
        const char *expected;
    };
    // A four-digit year goes together with its separator, whether it stands first or last. The
    // two-digit year in "M/d/yy" stays, and the Windows mark "tt" becomes Qt's "AP".
    const Case cases[] = {
        {"yyyy/MM/dd", "HH:mm:ss", "MM/dd HH:mm:ss"},  {"dd/MM/yyyy", "HH:mm:ss", "dd/MM HH:mm:ss"},
        {"dd.MM.yyyy", "HH:mm:ss", "dd.MM HH:mm:ss"},  {"yyyy-MM-dd", "H:mm:ss", "MM-dd H:mm:ss"},
        {"M/d/yy", "h:mm:ss tt", "M/d/yy h:mm:ss AP"}, {"MM-dd-yyyy", "h:mm:ss", "MM-dd h:mm:ss"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(modMain::DateTimeFormatNoYear(QLatin1String(c.date), QLatin1String(c.time)),
                  QLatin1String(c.expected))
            << c.date;
}

TEST(LocaleHelpers, FormatDateNoYearMarks)
{
    LocaleScope jp(QLocale(QLocale::Japanese, QLocale::Japan));
    const OaDate d = OaDate::fromParts(2011, 7, 4, 9, 5, 3);
    // The value is looked at before the date: -10254 gives dashes even with a sound date, and
    // stars appear only when another value comes with a missing date.
    EXPECT_EQ(modMain::FormatDateNoYear(-10254.0f, d), QStringLiteral("-----"));
    EXPECT_EQ(modMain::FormatDateNoYear(-10254.0f, OaDate::missing()), QStringLiteral("-----"));
    EXPECT_EQ(modMain::FormatDateNoYear(3.0f, OaDate::missing()), QStringLiteral("*****"));
    const QString text = modMain::FormatDateNoYear2(3.0f, d);
    EXPECT_TRUE(text.startsWith(QStringLiteral("07/04 "))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("2011")));
    EXPECT_TRUE(text.contains(QStringLiteral("05:03")) || text.contains(QStringLiteral("5:03")))
        << text.toStdString();
}

TEST(LocaleHelpers, FormatDateTimeTextShowsMidnight)
{
    LocaleScope en(QLocale(QLocale::English, QLocale::UnitedStates));
    const OaDate midnight = OaDate::fromParts(2011, 7, 4);
    const OaDate withTime = OaDate::fromParts(2011, 7, 4, 9, 5, 3);
    const QString m = modMain::FormatDateTimeText(midnight, QStringLiteral("General Date"));
    const QString t = modMain::FormatDateTimeText(withTime, QStringLiteral("General Date"));
    // Only the two ends of the text are compared, because the kind of space before the AM mark can
    // differ between versions of the locale data.
    EXPECT_TRUE(m.startsWith(QStringLiteral("7/4/11 12:00:00"))) << m.toStdString();
    EXPECT_TRUE(m.endsWith(QLocale().amText())) << m.toStdString();
    EXPECT_TRUE(t.startsWith(QStringLiteral("7/4/11 9:05:03")));
    EXPECT_EQ(modMain::FormatDateTimeText(withTime, QStringLiteral("yyyy-MM-dd HH:mm")),
              QStringLiteral("2011-07-04 09:05"));
    // The pattern asks for no time, yet the date's 10 characters are followed by a blank: a
    // midnight time is not silently dropped.
    EXPECT_EQ(modMain::FormatDateTimeText(midnight, QStringLiteral("yyyy-MM-dd")).left(11),
              QStringLiteral("2011-07-04 "));
}

TEST(LocaleHelpers, CommaDecimalLocale)
{
    LocaleScope de(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(modMain::IsDecimalComma());
    // The comma is taken by the decimals here, so the fields of a CSV line need another separator.
    EXPECT_EQ(modMain::CsvSeparator(), QStringLiteral(";"));
    bool ok = false;
    // Both "12.5" and "12,5" must read as 12.5 in this locale, so text written with either mark
    // can be read back.
    EXPECT_FLOAT_EQ(modMain::ParseDotDecimal(QStringLiteral("12.5"), &ok), 12.5f);
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(modMain::ParseDotDecimal(QStringLiteral("12,5")), 12.5f);
    EXPECT_FLOAT_EQ(modMain::ParseDotDecimal(QStringLiteral(" -0.25 ")), -0.25f);
    EXPECT_FLOAT_EQ(modMain::ParseDotDecimal(3), 3.0f);
    // A failed parse returns 0, which is also a valid reading; only the flag tells the two apart.
    EXPECT_EQ(modMain::ParseDotDecimal(QStringLiteral("abc"), &ok), 0.0f);
    EXPECT_FALSE(ok);
    EXPECT_EQ(modMain::FormatByDecimals(3.14159f, 2), QStringLiteral("3,14"));
    EXPECT_EQ(modMain::FormatByDecimals(3.14159f, 0), QStringLiteral("3"));
    // A negative number of decimals is an error with empty text, not a rounding to tens.
    EXPECT_EQ(modMain::FormatByDecimals(3.14159f, -1, &ok), QString());
    EXPECT_FALSE(ok);
    QString dec, list;
    EXPECT_TRUE(modMain::ReadRegionalSeparators(dec, list));
    EXPECT_EQ(dec, QStringLiteral(","));
    EXPECT_EQ(list, QStringLiteral(";"));
    QString header, number;
    // The comma inside the brackets belongs to the number, so the whole "12,5" is cut out and the
    // unit stays in the header.
    modMain::SplitHeaderScale(QStringLiteral("CH4(12,5%LEL)"), header, number);
    EXPECT_EQ(number, QStringLiteral("12,5"));
    EXPECT_EQ(header, QStringLiteral("CH4(%LEL)"));
}

TEST(LocaleHelpers, DotDecimalLocale)
{
    LocaleScope en(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_FALSE(modMain::IsDecimalComma());
    EXPECT_EQ(modMain::CsvSeparator(), QStringLiteral(","));
    EXPECT_FLOAT_EQ(modMain::ParseDotDecimal(QStringLiteral("12.5")), 12.5f);
    EXPECT_EQ(modMain::FormatByDecimals(3.14159f, 2), QStringLiteral("3.14"));
    struct Case {
        const char *in;
        const char *header;
        const char *number;
    };
    // A number is taken only at the start of the text or right after the bracket, so the digits in
    // "O2" and "H2S" stay in the name. "CO(" ends at the bracket and must come back unchanged with
    // an empty number.
    const Case cases[] = {
        {"CH4(100%LEL)", "CH4(%LEL)", "100"},
        {"O2(25.0vol%)", "O2(vol%)", "25.0"},
        {"123abc", "abc", "123"},
        {"H2S(ppm)", "H2S(ppm)", ""},
        {"CO(", "CO(", ""},
    };
    for (const auto &c : cases) {
        QString header, number;
        modMain::SplitHeaderScale(QLatin1String(c.in), header, number);
        EXPECT_EQ(header, QLatin1String(c.header)) << c.in;
        EXPECT_EQ(number, QLatin1String(c.number)) << c.in;
    }
}

TEST(LocaleHelpers, SystemProbes)
{
    const QString guid = modMain::MakeGuidText();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
            .match(guid)
            .hasMatch())
        << guid.toStdString();
    EXPECT_NE(guid, modMain::MakeGuidText());
    // The sublanguage sits above the low ten bits: 1 * 1024 + 0 = 1024, and 1 * 1024 + 9 = 1033.
    // With the default sort order the locale id equals the language id.
    EXPECT_EQ(modMain::MakeLangId(0, 1), 1024);
    EXPECT_EQ(modMain::MakeLangId(9, 1), 1033);
    EXPECT_EQ(modMain::MakeLcid(1033), 1033u);
    // This call sets OsVersionCode, so it has to come before the check. The code 0 is also what
    // version 6.1 maps to below, so 0 does not name one particular system.
    modMain::DetectWindowsVersion();
    EXPECT_EQ(modMain::OsVersionCode, 0);
    EXPECT_EQ(modMain::OsVersionCodeFor(2, 5, 1), 6);
    EXPECT_EQ(modMain::OsVersionCodeFor(1, 4, 90), 4);
    EXPECT_EQ(modMain::OsVersionCodeFor(2, 6, 1), 0);
}

TEST(LocaleHelpers, ElapsedTimeAsTimeOfDay)
{
    struct Case {
        qint64 ms;
        const char *text;
    };
    // Parts of a second are cut off, not rounded: 5999 ms shows 5 seconds, and the last
    // millisecond of a day still shows 23:59:59 instead of jumping to midnight.
    const Case cases[] = {
        {0, "00:00:00"},
        {5999, "00:00:05"},
        {75000, "00:01:15"},
        {(23 * 3600 + 59 * 60 + 59) * 1000LL + 999, "23:59:59"},
        // A time of day: a whole day comes round to midnight again.
        {24 * 3600 * 1000LL, "00:00:00"},
        {(25 * 3600 + 2) * 1000LL, "01:00:02"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(modMain::ElapsedText(c.ms), QString::fromLatin1(c.text)) << c.ms;
}

// The medium date: the long date without its weekday, the month abbreviated,
// the year whole; the weekday's separator goes with it, a word of the date
// (the Japanese day's "日") stays.
TEST(LocaleHelpers, MediumDateFromTheLongDate)
{
    // The quoted 'de' has to survive although d is itself a format letter. A two-digit year is
    // widened to four, and a format with neither weekday nor month name passes unchanged.
    const struct {
        const char *longFormat, *medium;
    } formats[] = {
        {"dddd, MMMM d, yyyy", "MMM d, yyyy"},
        {"dddd, d MMMM yyyy", "d MMM yyyy"},
        {"dddd d MMMM yyyy", "d MMM yyyy"},
        {"yyyy年M月d日dddd", "yyyy年M月d日"},
        {"yyyy년 M월 d일 dddd", "yyyy년 M월 d일"},
        {"dddd, d 'de' MMMM 'de' yyyy", "d 'de' MMM 'de' yyyy"},
        {"d MMMM yy", "d MMM yyyy"},
        {"dd.MM.yyyy", "dd.MM.yyyy"},
    };
    for (const auto &f : formats)
        EXPECT_EQ(modMain::MediumDateFormat(QString::fromUtf8(f.longFormat)), QString::fromUtf8(f.medium))
            << f.longFormat;

    const OaDate d = OaDate::fromParts(2024, 3, 5, 8, 12, 17);
    const struct {
        QLocale locale;
        const char *text;
    } dates[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "Mar 5, 2024"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "5 Mar 2024"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "2024年3月5日"},
    };
    for (const auto &c : dates) {
        // The scope lives for one pass of the loop, so it ends before the next row's locale is
        // set.
        LocaleScope locale(c.locale);
        EXPECT_EQ(modMain::MediumDateText(d), QString::fromUtf8(c.text)) << c.locale.name().toStdString();
    }
}

// The decoder's number texts: decimals by count, binary digits both ways,
// and the general text of a single-precision value.
#include "records/clsSettingChange.h"
#include "shared/modMainLocale.h"
#include "support/LocaleScope.h"

#include <gtest/gtest.h>

#include <limits>

// Tables of values run through the decoder's number routines and are compared with exact texts.
// Binary digits are checked in both directions, with zero as the empty text each way. The decimal
// tests begin under the locale already in force and then switch to German, so the English
// expectations have to come before the switch.
TEST(SettingNumberFormats, FormatByPoint)
{
    struct Case {
        float value;
        qint16 decimals;
        const char *text;
    };
    // A count of 5 or -1 gives no decimals here, and halves round away from zero (2.5 to 3).
    // 99.95f is stored slightly below 99.95, so rounding its exact binary value would give 99.9,
    // not 100.0.
    const Case cases[] = {
        {3.14159f, 2, "3.14"},
        {7.0f, 5, "7"},
        {0.4f, 0, "0"},
        {0.5f, 0, "1"},
        {2.5f, 0, "3"},
        {10.0f, 1, "10.0"},
        {0.125f, 2, "0.13"},
        {1.0f, 3, "1.000"},
        {12.34f, -1, "12"},
        {99.95f, 1, "100.0"},
        {2147418112.0f, 0, "2147418112"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(clsSettingChange::FormatByPoint(c.value, c.decimals), QString::fromLatin1(c.text))
            << c.value << " " << c.decimals;

    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(clsSettingChange::FormatByPoint(3.14159f, 2), QStringLiteral("3,14"));
}

TEST(SettingNumberFormats, BinaryDigits)
{
    EXPECT_EQ(clsSettingChange::Dec2Bin(6), QStringLiteral("110"));
    EXPECT_EQ(clsSettingChange::Dec2Bin(5), QStringLiteral("101"));
    EXPECT_EQ(clsSettingChange::Dec2Bin(32767), QString(15, QLatin1Char('1')));
    // Zero yields no digits at all, not "0"; a negative number does the same.
    EXPECT_EQ(clsSettingChange::Dec2Bin(0), QString());
    EXPECT_EQ(clsSettingChange::Dec2Bin(-4), QString());

    struct Case {
        QString text;
        std::optional<qint16> value;
    };
    // A character other than 1 counts as 0 but keeps its place, so "1x1" is 4 + 1 = 5. The value
    // decides overflow, not the length: 1 and fifteen zeros is 32768, one past qint16.
    const Case cases[] = {
        {QStringLiteral("110"), 6},
        {QStringLiteral("1x1"), 5},
        {QString(), 0},
        {QStringLiteral("0") + QString(15, QLatin1Char('1')), 32767},
        {QString(16, QLatin1Char('1')), std::nullopt},
        {QStringLiteral("1") + QString(15, QLatin1Char('0')), std::nullopt},
        // Leading zeros never overflow, however many.
        {QString(100, QLatin1Char('0')) + QStringLiteral("11"), 3},
        {QString(100, QLatin1Char('1')), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(clsSettingChange::Bin2Dec(c.text), c.value) << c.text.toStdString();
}

TEST(SettingNumberFormats, SingleText)
{
    struct Case {
        float value;
        const char *english;
        const char *german;
    };
    // Seven significant digits are kept: 1234567 still fits, while 12345678 needs an exponent and
    // rounds to 1.234568E+07.
    const Case cases[] = {
        {2400.0f, "2400", "2400"},
        {0.1f, "0.1", "0,1"},
        {1234567.0f, "1234567", "1234567"},
        {-1.5f, "-1.5", "-1,5"},
        {3.14159274f, "3.141593", "3,141593"},
        {12345678.0f, "1.234568E+07", "1,234568E+07"},
        {0.0f, "0", "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(modMain::SingleText(c.value), QString::fromLatin1(c.english)) << c.english;
    {
        // Only the decimal mark changes; no grouping marks appear.
        LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        for (const Case &c : cases)
            EXPECT_EQ(modMain::SingleText(c.value), QString::fromLatin1(c.german)) << c.german;
    }
    // Bit patterns that are no finite number still give a text.
    EXPECT_FALSE(modMain::SingleText(std::numeric_limits<float>::quiet_NaN()).isEmpty());
    EXPECT_FALSE(modMain::SingleText(std::numeric_limits<float>::infinity()).isEmpty());
}

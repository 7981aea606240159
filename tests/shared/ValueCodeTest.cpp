/*
 * Checks the conversions between stored forms of a reading (two-byte words, eight-character count
 * texts, hexadecimal singles) and the floats, units and texts made from them. The special values
 * -10253 and -10254 run through several of these: the word decoder yields them from repeated
 * bytes, and the count text carries them as stars or dashes both ways. Several conversions report
 * failure through an optional flag beside a zero or empty result. Tests that depend on the locale
 * set it for one block with LocaleScope.
 */
#include "shared/modHexSingle.h"
#include "shared/modMainLocale.h"
#include "shared/modMainValues.h"

#include "support/LocaleScope.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(ValueCode, DecodeWordValueTable)
{
    struct Case {
        quint8 hi, lo;
        qint32 value;
        qint16 range;
        qint16 sentinel;
    };
    // The special words are matched whole, so FD FE is an ordinary value. Otherwise the top bit
    // goes to range and the other fifteen are the value: 0xFD00 less 0x8000 is 32000, with range
    // 1.
    const Case cases[] = {
        {0xFD, 0xFD, -10253, 0, -1}, {0xFE, 0xFE, -10254, 0, -1}, {0xFF, 0xFF, -10000, 0, -1},
        {0xFD, 0xFE, 0x7DFE, 1, 0},  {0xFD, 0x00, 32000, 1, 0},   {0x00, 0x00, 0, 0, 0},
        {0x80, 0x00, 0, 1, 0},       {0x7F, 0xFF, 32767, 0, 0},   {0xFF, 0xFE, 0x7FFE, 1, 0},
        {0x01, 0x02, 258, 0, 0},
    };
    for (const auto &c : cases) {
        // No row expects 99, so an output left unwritten shows up.
        qint32 value = 99;
        qint16 range = 99, sentinel = 99;
        modMain::DecodeWordValue(c.hi, c.lo, value, range, sentinel);
        EXPECT_EQ(value, c.value) << int(c.hi) << " " << int(c.lo);
        EXPECT_EQ(range, c.range) << int(c.hi) << " " << int(c.lo);
        EXPECT_EQ(sentinel, c.sentinel) << int(c.hi) << " " << int(c.lo);
    }
}

TEST(ValueCode, ScaledTextToValue)
{
    EXPECT_FLOAT_EQ(modMain::ScaledTextToValue(QStringLiteral("1234"), 2), 12.34f);
    EXPECT_FLOAT_EQ(modMain::ScaledTextToValue(QStringLiteral("    1234"), 2), 12.34f);
    EXPECT_FLOAT_EQ(modMain::ScaledTextToValue(QStringLiteral("      -5"), 0), -5.0f);
    // A row of stars or dashes is a code, and the decimals do not scale it.
    EXPECT_EQ(modMain::ScaledTextToValue(QStringLiteral("********"), 2), -10253.0f);
    EXPECT_EQ(modMain::ScaledTextToValue(QStringLiteral("--------"), 1), -10254.0f);
    // Empty and unreadable texts both give 0, the same result as a stored zero.
    EXPECT_EQ(modMain::ScaledTextToValue(QString(), 2), 0.0f);
    EXPECT_EQ(modMain::ScaledTextToValue(QStringLiteral("12AB"), 2), 0.0f);
    LocaleScope de(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_FLOAT_EQ(modMain::ScaledTextToValue(QStringLiteral("    1234"), 2), 12.34f);
}

TEST(ValueCode, ValueToScaledTextBothWays)
{
    struct Case {
        float value;
        int decimals;
        const char *text;
    };
    // The scaled count must fit 16 signed bits: 327.67 at two decimals is 32767 and -327.68 is
    // -32768, the two ends. Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Texts
    // are padded on the left to eight characters.
    const Case cases[] = {
        {12.34f, 2, "    1234"},    {-5.0f, 0, "      -5"},   {-10254.0f, 3, "--------"},
        {-10253.0f, 0, "********"}, {327.67f, 2, "   32767"}, {-327.68f, 2, "  -32768"},
        {2.5f, 0, "       2"},      {3.5f, 0, "       4"},    {0.0f, 1, "       0"},
    };
    for (const auto &c : cases) {
        bool ok = false;
        const QString text = modMain::ValueToScaledText(c.value, c.decimals, &ok);
        EXPECT_TRUE(ok) << c.value;
        EXPECT_EQ(text, QLatin1String(c.text)) << c.value;
        if (c.value != 2.5f && c.value != 3.5f) { // the rounding cases do not come back
            EXPECT_FLOAT_EQ(modMain::ScaledTextToValue(text, c.decimals), c.value) << c.text;
        }
    }
}

TEST(ValueCode, ScaledTextOverflowIsAnErrorResult)
{
    // 400 at two decimals would be 40000, past 32767.
    for (float v : {400.0f, -400.0f, 1e30f}) {
        bool ok = true;
        EXPECT_EQ(modMain::ValueToScaledText(v, 2, &ok), QString()) << v;
        EXPECT_FALSE(ok) << v;
    }
}

TEST(ValueCode, SensorTypeNames)
{
    EXPECT_EQ(modMain::SensorTypeName(1), QStringLiteral("OXY"));
    EXPECT_EQ(modMain::SensorTypeName(7), QStringLiteral("SGF"));
    EXPECT_EQ(modMain::SensorTypeName(13), QStringLiteral("CAT"));
    EXPECT_EQ(modMain::SensorTypeName(0), QString());
    EXPECT_EQ(modMain::SensorTypeName(14), QString());
    EXPECT_EQ(modMain::SensorTypeName(-1), QString());
}

TEST(ValueCode, PpmAndUnitsRoundTrip)
{
    struct Case {
        float ppm;
        const char *unit;
        qint32 lel;
        float inUnit;
    };
    // 2500 ppm of an LEL of 50000 ppm is 5 percent. One VOL% is 10000 ppm, which makes 0.25, and
    // the LEL plays no part there, so even 0 is accepted.
    const Case cases[] = {
        {2500, "%LEL", 50000, 5.0f}, {2500, "VOL%", 123, 0.25f},  {2500, "vol%", 0, 0.25f},
        {2500, "ppm", 50000, 2500},  {2500, "%lel", 50000, 2500}, // only "%LEL" exactly is LEL
    };
    for (const auto &c : cases) {
        bool ok = false;
        const float u = modMain::PpmToUnit(c.ppm, QLatin1String(c.unit), c.lel, &ok);
        EXPECT_TRUE(ok);
        EXPECT_FLOAT_EQ(u, c.inUnit) << c.unit;
        EXPECT_FLOAT_EQ(modMain::UnitToPpm(u, QLatin1String(c.unit), c.lel), c.ppm) << c.unit;
    }
    bool ok = true;
    // With an LEL of 0 the share would be a division by zero; the flag reports it.
    EXPECT_EQ(modMain::PpmToUnit(2500, QStringLiteral("%LEL"), 0, &ok), 0.0f);
    EXPECT_FALSE(ok);
}

TEST(ValueCode, HexToSingle)
{
    bool ok = false;
    EXPECT_EQ(modHexSingle::HexToSingle(QStringLiteral("3F800000"), &ok), 1.0f);
    EXPECT_TRUE(ok);
    EXPECT_EQ(modHexSingle::HexToSingle(QStringLiteral("C61C4000")), -10000.0f);
    EXPECT_EQ(modHexSingle::HexToSingle(QStringLiteral("c61c4000")), -10000.0f);
    // Exactly eight hexadecimal digits are required. The entries with a space or a plus sign have
    // the right length, so a check of length alone would let them through.
    for (const char *bad : {"3F80000", "3F8000G0", "3F 80000", "+F800000", ""}) {
        ok = true;
        EXPECT_EQ(modHexSingle::HexToSingle(QLatin1String(bad), &ok), 0.0f) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(NumberFormat, FixedDecimalsRoundHalfAwayAndUseTheLocale)
{
    struct Case {
        double value;
        int decimals;
        const char *en;
        const char *de;
    };
    // Rounding follows the decimal digits as written: 9.995 gives 10.00 although the nearest
    // double lies slightly below it. Halves go away from zero, unlike in ValueToScaledText, so
    // 0.125 gives 0.13. A result that rounds to zero loses its minus sign, and thousands are not
    // grouped.
    const Case cases[] = {
        {3.14159, 2, "3.14", "3,14"},       {3.14159, 0, "3", "3"},       {0.125, 2, "0.13", "0,13"},
        {-0.125, 2, "-0.13", "-0,13"},      {9.995, 2, "10.00", "10,00"}, {-0.001, 2, "0.00", "0,00"},
        {12345.5, 1, "12345.5", "12345,5"}, {99.5, 0, "100", "100"},
    };
    for (const auto &c : cases) {
        {
            // The inner braces end the English scope before the German one begins.
            LocaleScope en(QLocale(QLocale::English, QLocale::UnitedStates));
            EXPECT_EQ(modMain::FormatFixed(c.value, c.decimals), QLatin1String(c.en)) << c.value;
        }
        LocaleScope de(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(modMain::FormatFixed(c.value, c.decimals), QLatin1String(c.de)) << c.value;
    }
    // A single keeps its own shortest form: 2.675f is "2.675", so it rounds up.
    EXPECT_EQ(modMain::FormatByDecimals(2.675f, 2), QStringLiteral("2.68"));
    EXPECT_EQ(modMain::FormatByDecimals(3.14159f, 0), QStringLiteral("3"));
}

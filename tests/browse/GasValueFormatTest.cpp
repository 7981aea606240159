// Sample values of trend logs as the browse tables show them: the
// combustible display in the table's unit, the channels with two units, and
// channels that only look combustible.
#include "records/GasValueFormat.h"
#include "support/LocaleScope.h"

#include <gtest/gtest.h>

using GasValueFormat::Channel;
using GasValueFormat::SampleText;

namespace {

constexpr int kLel = -10131, kPpm = -10132, kVol = -10133;

Channel methane()
{
    Channel c;
    c.fullScale = c.fullScaleLo = 50000;
    c.unit = c.unitLo = QStringLiteral("ppm");
    c.lel100 = 50000;
    return c;
}

// Main range vol% with two decimals, low range ppm.
Channel carbonDioxide()
{
    Channel c;
    c.fullScale = 5;
    c.decimals = 2;
    c.unit = QStringLiteral("vol%");
    c.fullScaleLo = 5000;
    c.unitLo = QStringLiteral("ppm");
    return c;
}

} // namespace

TEST(GasValueFormat, CombustibleChannelInTheTablesUnit)
{
    const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    const Channel ch4 = methane();
    EXPECT_TRUE(ch4.combustible());
    EXPECT_EQ(SampleText(ch4, 12500, false, kLel), "25 %LEL");
    EXPECT_EQ(SampleText(ch4, 12500, false, kPpm), "12500 ppm");
    EXPECT_EQ(SampleText(ch4, 12500, false, kVol), "1.25 vol%");
    EXPECT_EQ(SampleText(ch4, 50001, false, kPpm), "OVER");
    // The value codes read as in every other column.
    EXPECT_EQ(SampleText(ch4, -10000, false, kLel), "-----");
    EXPECT_EQ(SampleText(ch4, -10254, false, kLel), "-----");
    EXPECT_EQ(SampleText(ch4, -10253, false, kLel), "*****");
    // Without a unit code it is any gas: its number, its unit.
    EXPECT_EQ(SampleText(ch4, 12500, false), "12500 ppm");
}

TEST(GasValueFormat, OnlyARealCombustibleGetsTheCombustibleDisplay)
{
    const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    Channel o2;
    o2.fullScale = o2.fullScaleLo = 25;
    o2.decimals = o2.decimalsLo = 1;
    o2.unit = o2.unitLo = QStringLiteral("vol%");
    // No concentration (0, or the not-used code): the value with its decimals and unit.
    for (float lel : {0.0f, -10254.0f}) {
        o2.lel100 = lel;
        EXPECT_FALSE(o2.combustible());
        EXPECT_EQ(SampleText(o2, 20.9f, false, kPpm), "20.9 vol%") << lel;
    }
    // A concentration on a channel with two units is not a combustible one.
    Channel co2 = carbonDioxide();
    co2.lel100 = 50000;
    EXPECT_FALSE(co2.combustible());
    EXPECT_EQ(SampleText(co2, 400, true, kLel), "400 ppm");
}

TEST(GasValueFormat, TwoUnitChannelShowsEverySampleAsLoggedInItsRange)
{
    const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    const Channel co2 = carbonDioxide();
    EXPECT_EQ(SampleText(co2, 400, true), "400 ppm");     // logged in the low range
    EXPECT_EQ(SampleText(co2, 1.5f, false), "1.50 vol%"); // logged in the main range
    EXPECT_EQ(SampleText(co2, 0.29f, false), "0.29 vol%");
    EXPECT_EQ(SampleText(co2, 6, false), "OVER");
    EXPECT_EQ(SampleText(co2, 5001, true), "over");
    EXPECT_EQ(SampleText(co2, -10000, false), "-----");

    // A dual-range methane channel (first range %LEL in whole steps, second
    // range vol% in 0.1 steps): readings off the second range's steps and at
    // a step boundary keep their value.
    Channel ch4;
    ch4.fullScale = 100;
    ch4.unit = QStringLiteral("%LEL");
    ch4.fullScaleLo = 100;
    ch4.decimalsLo = 1;
    ch4.unitLo = QStringLiteral("vol%");
    ch4.lel100 = 50000;
    const struct {
        float value;
        bool low;
        const char *text;
    } cases[] = {
        {3, false, "3 %LEL"}, {95, false, "95 %LEL"}, {5, false, "5 %LEL"}, {1.5f, true, "1.5 vol%"}};
    for (const auto &c : cases)
        EXPECT_EQ(SampleText(ch4, c.value, c.low, kPpm), QString::fromLatin1(c.text)) << c.value;

    // Units the program does not know are shown as they are, never as 0.
    Channel other = co2;
    other.unitLo = QStringLiteral("mg/m3");
    EXPECT_EQ(SampleText(other, 400, true), "400 mg/m3");
    // A second range that names no unit (blank, or the Null column's
    // "-10000") reads in the first range's unit, with its own decimals.
    for (const char *none : {" ", "", "-10000"}) {
        other.unitLo = QString::fromLatin1(none);
        other.decimalsLo = 1;
        EXPECT_EQ(SampleText(other, 400, true), "400.0 vol%") << none;
        EXPECT_EQ(SampleText(other, 1.5f, false), "1.50 vol%") << none;
    }
}

TEST(GasValueFormat, UnderRangeAndDecimalComma)
{
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    Channel co;
    co.fullScale = co.fullScaleLo = 500;
    co.decimals = co.decimalsLo = 1;
    co.unit = co.unitLo = QStringLiteral("ppm");
    co.lowerLimit = 5;
    EXPECT_EQ(SampleText(co, 1.25f, false), "1,3 ppm");
    EXPECT_EQ(SampleText(co, -6, false), "-OVER");
    EXPECT_EQ(SampleText(co, -4, false), "-4,0 ppm");
}

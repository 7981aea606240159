// Gas values with their unit apart (the export's unit columns) and values
// in their own range's unit (levels, calibration readings, snapshots): the
// same conversion and rounding as the browse table's cell texts.
#include "records/GasValueFormat.h"
#include "support/LocaleScope.h"

#include <gtest/gtest.h>

using GasValueFormat::Channel;

namespace {

constexpr int kLel = -10131, kPpm = -10132, kVol = -10133;

Channel methane()
{
    Channel c;
    c.fullScale = c.fullScaleLo = 44000;
    c.unit = c.unitLo = QStringLiteral("ppm");
    c.lel100 = 44000;
    return c;
}

// First range %LEL, second range vol% (100 %LEL = 5 vol%); each sample held
// in its own range's unit.
Channel dualRange()
{
    Channel c;
    c.fullScale = 100;
    c.unit = QStringLiteral("%LEL");
    c.fullScaleLo = 5;
    c.decimalsLo = 2;
    c.unitLo = QStringLiteral("vol%");
    c.lel100 = 50000;
    return c;
}

} // namespace

TEST(GasValueParts, NumberAndUnitApartAgreeWithTheCellText)
{
    const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        Channel c;
        float value;
        bool low;
        int unitCode;
        const char *number, *unit;
    };
    const Case cases[] = {
        {methane(), 2200, false, kLel, "5", "%LEL"},
        {methane(), 2200, false, kPpm, "2200", "ppm"},
        {methane(), 22000, false, kVol, "2.20", "vol%"},
        {methane(), 2200, false, GasValueFormat::kOwnUnit, "2200", "ppm"},
        {methane(), -10253, false, kLel, "*****", ""},
        {methane(), -10000, false, kVol, "-----", ""},
        {methane(), -10254, false, kPpm, "-----", ""},
        // First-range readings as logged: 5 and 3 %LEL, never through vol%.
        {dualRange(), 5, false, GasValueFormat::kOwnUnit, "5", "%LEL"},
        {dualRange(), 3, false, kLel, "3", "%LEL"},
        {dualRange(), 95, false, kVol, "95", "%LEL"},
        {dualRange(), 0.80f, true, kLel, "0.80", "vol%"},
        {dualRange(), 5.5f, true, kLel, "over", ""},
    };
    for (const Case &k : cases) {
        const auto parts = GasValueFormat::SampleParts(k.c, k.value, k.low, k.unitCode);
        EXPECT_EQ(parts.number, QString::fromLatin1(k.number)) << k.value;
        EXPECT_EQ(parts.unit, QString::fromLatin1(k.unit)) << k.value;
        // The cell text is the same number and unit.
        const QString cell = GasValueFormat::SampleText(k.c, k.value, k.low, k.unitCode);
        EXPECT_EQ(cell, parts.unit.isEmpty() ? parts.number : parts.number + QLatin1Char(' ') + parts.unit)
            << k.value;
    }
}

TEST(GasValueParts, RangeTextKeepsTheRangesUnitAndAlwaysMarks)
{
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    Channel co;
    co.fullScale = co.fullScaleLo = 500;
    co.decimals = 0;
    co.decimalsLo = 1;
    co.unit = QStringLiteral("ppm");
    co.unitLo = QStringLiteral("vol%");
    co.lowerLimit = 5;
    EXPECT_EQ(GasValueFormat::RangeText(co, 25, false), "25 ppm");
    EXPECT_EQ(GasValueFormat::RangeText(co, 0.35f, true), "0,4 vol%"); // never converted
    EXPECT_EQ(GasValueFormat::RangeText(co, 501, false), "OVER");
    EXPECT_EQ(GasValueFormat::RangeText(co, -6, false), "-OVER");
    EXPECT_EQ(GasValueFormat::RangeText(co, -10000, false), "-----");
    co.fullScale = -10000;
    EXPECT_EQ(GasValueFormat::RangeText(co, 25, false), "");
}

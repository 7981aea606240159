// What a trend graph plots: the slot classes, the series each slot becomes in
// the chosen ranges, the plot value of a sample, and the IR range an alarm
// trend opens in.
#include "ui/graph/TrendPlotValues.h"
#include "browse/BrowseRecords.h"
#include "records/clsAlarm.h"
#include "support/LocaleScope.h"
#include "ui/graph/GraphData.h"

#include <gtest/gtest.h>

namespace TPV = TrendPlotValues;
using TPV::TrendKind;

namespace {

TPV::Slot cat(float lel100)
{
    TPV::Slot s;
    s.name = QStringLiteral("CH4");
    s.fullScale = s.fullScaleLo = lel100;
    s.unit = s.unitLo = QStringLiteral("ppm");
    s.resolution = s.resolutionLo = 1;
    s.lel100 = lel100;
    s.hasGas = s.enabled = true;
    return s;
}

TPV::Slot dual()
{
    TPV::Slot s;
    s.name = QStringLiteral("IR");
    s.fullScale = 5;
    s.resolution = 0.01f;
    s.decimals = 2;
    s.unit = QStringLiteral("vol%");
    s.fullScaleLo = 100;
    s.resolutionLo = 1;
    s.decimalsLo = 0;
    s.unitLo = QStringLiteral("%LEL");
    s.lel100 = 44000;
    s.hasGas = s.enabled = true;
    return s;
}

TPV::Slot ordinary()
{
    TPV::Slot s;
    s.name = QStringLiteral("O2");
    s.fullScale = 25;
    s.fullScaleLo = 10;
    s.decimals = 1;
    s.decimalsLo = 2;
    s.unit = s.unitLo = QStringLiteral("vol%");
    s.hasGas = s.enabled = true;
    return s;
}

} // namespace

TEST(TrendPlotValues, PlotValuesInTheChosenRanges)
{
    LocaleScope locale{QLocale(QLocale::German, QLocale::Germany)}; // a decimal comma must not matter
    const struct {
        const char *what;
        TPV::Slot slot;
        float v;
        bool second; // the sample's range flag
        qint16 unitCat, unitIr;
        float expected;
    } cases[] = {
        {"CAT %LEL", cat(50000), 37730, false, -10131, -10131, 75},
        {"CAT ppm", cat(50000), 37730, false, -10132, -10131, 37730},
        {"CAT vol%, 0.05 steps", cat(50000), 37730, false, -10133, -10131, 3.75f},
        {"CAT vol%, 0.01 steps", cat(20000), 17730, false, -10133, -10131, 1.77f},
        {"CAT OVER at the full scale", cat(50000), 60000, false, -10131, -10131, 100},
        {"CAT no data", cat(50000), -10000, false, -10132, -10131, qtzgraph::kNoData},
        {"dual %LEL", dual(), 50, true, -10132, -10131, 50},
        {"dual %LEL of a vol% reading", dual(), 2.2f, false, -10132, -10131, 50},
        {"dual vol%", dual(), 50, true, -10132, -10133, 2.2f},
        {"dual vol% as logged", dual(), 2.23f, false, -10132, -10133, 2.23f},
        {"dual above its full scale", dual(), 150, true, -10132, -10131, 100},
        {"dual no data", dual(), -10000, true, -10132, -10133, qtzgraph::kNoData},
        {"ordinary", ordinary(), 20.94f, false, -10132, -10131, 20.9f},
        {"ordinary below the second full scale", ordinary(), 5.126f, false, -10132, -10131, 5.13f},
        {"ordinary at its full scale", ordinary(), 25, false, -10132, -10131, 25},
        {"ordinary over", ordinary(), 30, false, -10132, -10131, 25},
        {"ordinary status code", ordinary(), -10002, false, -10132, -10131, qtzgraph::kNoData},
    };
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(TPV::PlotValue(c.slot, c.v, c.second, TrendKind::Alarm, c.unitCat, c.unitIr),
                        c.expected)
            << c.what;

    // An interval trend's disabled slot has no data; an alarm trend ignores the flag.
    TPV::Slot off = ordinary();
    off.enabled = false;
    EXPECT_FLOAT_EQ(TPV::PlotValue(off, 20.9f, false, TrendKind::Interval, -10132, -10131),
                    qtzgraph::kNoData);
    EXPECT_FLOAT_EQ(TPV::PlotValue(off, 20.9f, false, TrendKind::Alarm, -10132, -10131), 20.9f);
}

TEST(TrendPlotValues, SeriesOfEachSlotClass)
{
    auto s = TPV::SeriesOf(cat(50000), 0, -10133, -10131, 7);
    EXPECT_EQ(s.unit, "vol%");
    EXPECT_FLOAT_EQ(s.fullScale, 5);
    EXPECT_FLOAT_EQ(s.resolution, 0.01f);
    EXPECT_EQ(s.format, "#0.00");
    EXPECT_TRUE(s.eightArguments);
    s = TPV::SeriesOf(cat(50000), 0, -10131, -10131, 7);
    EXPECT_EQ(s.unit, "%LEL");
    EXPECT_FLOAT_EQ(s.fullScale, 100);

    // A dual-range gas in either range, with the decimals that write a reading
    // of the other range as logged: 0.01 vol% steps are 0.2 %LEL at 50,000
    // ppm; 1 %LEL steps are 0.044 vol% at 44,000 ppm.
    TPV::Slot ir = dual();
    ir.lel100 = 50000;
    s = TPV::SeriesOf(ir, 1, -10132, -10131, 7);
    EXPECT_FALSE(s.eightArguments);
    EXPECT_EQ(s.unit, "%LEL");
    EXPECT_FLOAT_EQ(s.fullScale, 100);
    EXPECT_EQ(s.format, "#0.0");
    s = TPV::SeriesOf(ir, 1, -10132, -10133, 7);
    EXPECT_EQ(s.unit, "vol%");
    EXPECT_FLOAT_EQ(s.fullScale, 5);
    EXPECT_EQ(s.format, "#0.00");
    s = TPV::SeriesOf(dual(), 1, -10132, -10133, 7);
    EXPECT_EQ(s.format, "#0.000");

    s = TPV::SeriesOf(ordinary(), 6, -10132, -10131, 7);
    EXPECT_EQ(s.name, "Temp.");
    EXPECT_EQ(s.lowFormat, "#0.00"); // the temperature's low format follows its second decimals
}

TEST(TrendPlotValues, AlarmTrendOpensInVolWhenTheSampleAfterTheAlarmReadsAboveTheFirstRange)
{
    using namespace browsetest;
    clsAlarm log;
    Gas ir;
    ir.name = QStringLiteral("IR");
    ir.full = 5;
    ir.decimals = 2;
    ir.unit = QStringLiteral("vol%");
    ir.fullLo = 100;
    ir.unitLo = QStringLiteral("%LEL");
    ir.ratio = 44000;
    setGas(log, 0, gas("O2", 25, 1, "vol%"));
    setGas(log, 1, ir);
    log.setDataCount(720);
    const struct {
        float v361;
        bool enabled;
        qint16 expected;
    } cases[] = {
        // First-range readings (vol%), judged in the second range's unit: 6.8 and 4.5 %LEL.
        {0.3f, true, -10133},
        {0.2f, true, -10131},
        {-10000, true, -10131},
        {0.3f, false, -10131},
    };
    for (const auto &c : cases) {
        log.setGasListInfo(1, 10, c.enabled);
        log.setValue(1, 361, c.v361);
        log.setValue(1, 360, 99); // the alarm moment itself is not the one judged
        EXPECT_EQ(TPV::AlarmIrRange(log, -10131), c.expected) << c.v361 << " " << c.enabled;
    }
}

// What a trend graph plots: the slot classes, the series each slot becomes in
// the chosen ranges, the plot value of a sample, and the IR range an alarm
// trend opens in.
#include "ui/graph/TrendPlotValues.h"
#include "browse/BrowseRecords.h"
#include "records/clsAlarm.h"
#include "support/LocaleScope.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/GraphScale.h"
#include "ui/graph/uclQtzGraph.h"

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

// The IR gas of two units that do not convert: 0-5.00 vol% and 0-100 %LEL
// without a 100 %LEL concentration.
TPV::Slot notConverting()
{
    TPV::Slot s = dual();
    s.lel100 = 0;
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
        // Units that do not convert: a reading of the range not shown is
        // capped at its own range's full scale, never at the shown one's.
        {"not converting, 40 %LEL beside vol%", notConverting(), 40, true, -10132, -10133, 40},
        {"not converting, 100 %LEL beside vol%", notConverting(), 100, true, -10132, -10133, 100},
        {"not converting, over its %LEL range", notConverting(), 120, true, -10132, -10133, 100},
        {"not converting, 4.00 vol% beside %LEL", notConverting(), 4, false, -10132, -10131, 4},
        {"not converting, 6.00 vol% beside %LEL", notConverting(), 6, false, -10132, -10131, 5},
        {"not converting, in its own range", notConverting(), 40, true, -10132, -10131, 40},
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

    // A dual-range gas in either range, labelled and read out with the
    // decimals of the range that holds the shown unit, however many a reading
    // of the other range is placed with (0.01 vol% steps are 0.2 %LEL at
    // 50,000 ppm; 1 %LEL steps are 0.044 vol% at 44,000 ppm).
    TPV::Slot ir = dual();
    ir.lel100 = 50000;
    s = TPV::SeriesOf(ir, 1, -10132, -10131, 7);
    EXPECT_FALSE(s.eightArguments);
    EXPECT_EQ(s.unit, "%LEL");
    EXPECT_FLOAT_EQ(s.fullScale, 100);
    EXPECT_EQ(s.format, "#0");
    s = TPV::SeriesOf(ir, 1, -10132, -10133, 7);
    EXPECT_EQ(s.unit, "vol%");
    EXPECT_FLOAT_EQ(s.fullScale, 5);
    EXPECT_EQ(s.format, "#0.00");
    s = TPV::SeriesOf(dual(), 1, -10132, -10133, 7);
    EXPECT_EQ(s.format, "#0.00");

    // Below the second range's full scale an ordinary slot reads with the
    // second range's decimals, as it is plotted: the temperature, and a gas
    // whose second range names no unit or the same unit as its first.
    TPV::Slot co = ordinary();
    co.name = QStringLiteral("CO-B");
    co.unit = QStringLiteral("ppm");
    co.decimals = 0;
    co.fullScale = 500;
    co.decimalsLo = 1;
    co.fullScaleLo = 50;
    for (const char *unitLo : {" ", "-10000", "ppm"}) {
        co.unitLo = QString::fromLatin1(unitLo);
        s = TPV::SeriesOf(co, 3, -10132, -10131, 7);
        EXPECT_EQ(s.unit, "ppm") << unitLo;
        EXPECT_EQ(s.format, "#0") << unitLo;
        EXPECT_EQ(s.lowFormat, "#0.0") << unitLo;
        EXPECT_FLOAT_EQ(s.lowFullScale, 50) << unitLo;
        EXPECT_FLOAT_EQ(TPV::PlotValue(co, 25.5f, true, TrendKind::Alarm, -10132, -10131), 25.5f) << unitLo;
    }
    s = TPV::SeriesOf(ordinary(), 6, -10132, -10131, 7);
    EXPECT_EQ(s.name, "Temp.");
    EXPECT_EQ(s.lowFormat, "#0.00");
    // A gas whose first range names no unit is a gas of one unit: each
    // reading drawn as logged, 25.5 of its second range among them.
    co.unit = QStringLiteral(" ");
    co.unitLo = QStringLiteral("ppm");
    EXPECT_EQ(co.kind(), TPV::SlotClass::Ordinary);
    EXPECT_FLOAT_EQ(TPV::PlotValue(co, 25.5f, true, TrendKind::Alarm, -10132, -10131), 25.5f);
}

TEST(TrendPlotValues, AlarmTrendOpensInVolWhenTheSampleAfterTheAlarmLiesAboveTheLelRange)
{
    // The reading one interval after the alarm, taken into %LEL, against the
    // full scale of the channel's %LEL range, whichever range that is.
    using namespace browsetest;
    Gas volFirst;
    volFirst.name = QStringLiteral("IR");
    volFirst.full = 5;
    volFirst.decimals = 2;
    volFirst.unit = QStringLiteral("vol%");
    volFirst.fullLo = 100;
    volFirst.unitLo = QStringLiteral("%LEL");
    volFirst.ratio = 44000;
    Gas lelFirst;
    lelFirst.name = QStringLiteral("CH4");
    lelFirst.full = 100;
    lelFirst.unit = QStringLiteral("%LEL");
    lelFirst.fullLo = 100;
    lelFirst.decimalsLo = 1;
    lelFirst.unitLo = QStringLiteral("vol%");
    lelFirst.ratio = 50000;
    Gas noRatio = lelFirst;
    noRatio.ratio = 0;
    Gas benzene = gas("C6H6", 50, 1, "ppm");
    benzene.fullLo = 1000;
    benzene.unitLo = QStringLiteral("ppb");
    const struct {
        const char *what;
        Gas g;
        float v361; // logged in the first range
        bool enabled;
        qint16 expected;
    } cases[] = {
        {"0.3 vol% is 6.8 %LEL", volFirst, 0.3f, true, -10131},
        {"4.0 vol% is 90.9 %LEL", volFirst, 4.0f, true, -10131},
        {"4.5 vol% is 102.3 %LEL", volFirst, 4.5f, true, -10133},
        {"95 %LEL", lelFirst, 95, true, -10131},
        {"100 %LEL is not above", lelFirst, 100, true, -10131},
        {"120 %LEL", lelFirst, 120, true, -10133},
        {"no data", lelFirst, -10000, true, -10131},
        {"switched off", lelFirst, 120, false, -10131},
        {"no 100 %LEL concentration", noRatio, 120, true, -10131},
        {"no %LEL range", benzene, 150, true, -10131},
    };
    for (const auto &c : cases) {
        clsAlarm log;
        setGas(log, 0, gas("O2", 25, 1, "vol%"));
        setGas(log, 1, c.g);
        log.setGasListInfo(1, 10, c.enabled);
        log.setDataCount(720);
        log.setValue(0, 361, 30); // the oxygen above its range: no dual-range gas
        log.setValue(1, 361, c.v361);
        log.setValue(1, 360, 999); // the alarm moment itself is not the one judged
        EXPECT_EQ(TPV::AlarmIrRange(log, -10131), c.expected) << c.what;
    }
}

TEST(TrendPlotValues, RangeOptionsShowTheUnitTheyName)
{
    // The value cases' methane (%LEL first, vol% second) and the same gas the
    // other way round: the option captioned %LEL shows %LEL and the one
    // captioned vol% shows vol%, and a reading of either range reads in it.
    TPV::Slot lelFirst = dual();
    lelFirst.unit = QStringLiteral("%LEL");
    lelFirst.fullScale = 100;
    lelFirst.resolution = 1;
    lelFirst.decimals = 0;
    lelFirst.unitLo = QStringLiteral("vol%");
    lelFirst.fullScaleLo = 100;
    lelFirst.resolutionLo = 0.1f;
    lelFirst.decimalsLo = 1;
    lelFirst.lel100 = 50000;
    TPV::Slot volFirst = dual();
    volFirst.lel100 = 50000;
    TPV::Slot lelPpm = lelFirst; // no vol% range: vol% shows the range that is not %LEL
    lelPpm.unitLo = QStringLiteral("ppm");
    lelPpm.fullScaleLo = 50000;
    lelPpm.resolutionLo = 1;
    lelPpm.decimalsLo = 0;
    const struct {
        const char *what;
        TPV::Slot slot;
        qint16 option;
        const char *unit;
        float fullScale;
        float lelReading, lelPlotted; // 12 %LEL logged in the slot's %LEL range
    } cases[] = {
        {"%LEL first, %LEL chosen", lelFirst, -10131, "%LEL", 100, 12, 12},
        {"%LEL first, vol% chosen", lelFirst, -10133, "vol%", 100, 12, 0.6f},
        {"vol% first, %LEL chosen", volFirst, -10131, "%LEL", 100, 12, 12},
        {"vol% first, vol% chosen", volFirst, -10133, "vol%", 5, 12, 0.6f},
        {"%LEL and ppm, %LEL chosen", lelPpm, -10131, "%LEL", 100, 12, 12},
        {"%LEL and ppm, vol% chosen", lelPpm, -10133, "ppm", 50000, 12, 6000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(TPV::IrOptionSlot(c.slot));
        const TPV::Series s = TPV::SeriesOf(c.slot, 1, -10132, c.option, 7);
        EXPECT_EQ(s.unit, c.unit);
        EXPECT_FLOAT_EQ(s.fullScale, c.fullScale);
        const bool lelSecond = c.slot.unitLo == QStringLiteral("%LEL");
        for (const TrendKind kind : {TrendKind::Interval, TrendKind::Alarm})
            EXPECT_FLOAT_EQ(TPV::PlotValue(c.slot, c.lelReading, lelSecond, kind, -10132, c.option),
                            c.lelPlotted);
    }
    // A vol% reading in both orders: 1.5 vol% is 30 %LEL.
    EXPECT_FLOAT_EQ(TPV::PlotValue(lelFirst, 1.5f, true, TrendKind::Alarm, -10132, -10131), 30);
    EXPECT_FLOAT_EQ(TPV::PlotValue(lelFirst, 1.5f, true, TrendKind::Alarm, -10132, -10133), 1.5f);
    EXPECT_FLOAT_EQ(TPV::PlotValue(volFirst, 1.5f, false, TrendKind::Alarm, -10132, -10131), 30);
    EXPECT_FLOAT_EQ(TPV::PlotValue(volFirst, 1.5f, false, TrendKind::Alarm, -10132, -10133), 1.5f);

    // Carbon dioxide in vol% and ppm, no %LEL range and no 100 %LEL
    // concentration: its vol% range makes it a gas the options govern; the
    // vol% option shows vol%, the %LEL option the range that is not vol%.
    TPV::Slot co2 = dual();
    co2.name = QStringLiteral("CO2");
    co2.unitLo = QStringLiteral("ppm");
    co2.fullScaleLo = 5000;
    co2.lel100 = -10254;
    EXPECT_TRUE(TPV::IrOptionSlot(co2));
    const struct {
        qint16 option;
        const char *unit, *format;
        float fullScale;
        float ppm400, vol025; // 400 ppm (second range) and 0.25 vol% (first range) plotted
    } co2Cases[] = {{-10131, "ppm", "#0", 5000, 400, 2500}, {-10133, "vol%", "#0.00", 5, 0.04f, 0.25f}};
    for (const auto &c : co2Cases) {
        SCOPED_TRACE(c.unit);
        const TPV::Series s = TPV::SeriesOf(co2, 1, -10132, c.option, 7);
        EXPECT_EQ(s.unit, c.unit);
        EXPECT_EQ(s.format, c.format);
        EXPECT_FLOAT_EQ(s.fullScale, c.fullScale);
        for (const TrendKind kind : {TrendKind::Interval, TrendKind::Alarm}) {
            EXPECT_FLOAT_EQ(TPV::PlotValue(co2, 400, true, kind, -10132, c.option), c.ppm400);
            EXPECT_FLOAT_EQ(TPV::PlotValue(co2, 0.25f, false, kind, -10132, c.option), c.vol025);
        }
    }
}

TEST(TrendPlotValues, GasesTheRangeOptionsDoNotGovern)
{
    // Benzene in ppm and ppb: one fixed unit, its first range's, whichever
    // option is chosen; a ppb reading converted exactly.
    TPV::Slot benzene;
    benzene.name = QStringLiteral("C6H6");
    benzene.fullScale = 50;
    benzene.resolution = 0.1f;
    benzene.decimals = 1;
    benzene.unit = QStringLiteral("ppm");
    benzene.fullScaleLo = 1000;
    benzene.resolutionLo = 1;
    benzene.unitLo = QStringLiteral("ppb");
    benzene.lel100 = -10000; // "not used"
    benzene.hasGas = benzene.enabled = true;
    // CO whose second range names no unit: blank (unit codes 5 to 15) or
    // Null; a single-range gas whose readings of either range are ppm.
    TPV::Slot blank = cat(0);
    blank.name = QStringLiteral("CO");
    blank.fullScale = 500;
    blank.fullScaleLo = 0;
    blank.lel100 = 0;
    blank.unitLo = QStringLiteral(" ");
    TPV::Slot null = blank;
    null.unitLo = QStringLiteral("-10000");
    TPV::Slot empty = blank;
    empty.unitLo.clear();

    EXPECT_EQ(benzene.kind(), TPV::SlotClass::DualRange);
    EXPECT_FALSE(TPV::IrOptionSlot(benzene));
    for (const TPV::Slot &co : {blank, null, empty}) {
        EXPECT_EQ(co.kind(), TPV::SlotClass::Ordinary) << co.unitLo.toStdString();
        EXPECT_FALSE(TPV::IrOptionSlot(co));
    }
    for (const qint16 option : {TPV::kRangeLel, TPV::kRangeVol}) {
        SCOPED_TRACE(option);
        EXPECT_FALSE(TPV::ShowsSecondRange(benzene, option));
        const TPV::Series s = TPV::SeriesOf(benzene, 2, -10132, option, 7);
        EXPECT_EQ(s.unit, "ppm");
        EXPECT_FLOAT_EQ(s.fullScale, 50);
        EXPECT_EQ(s.format, "#0.0"); // the ppm range's decimals
        for (const TrendKind kind : {TrendKind::Interval, TrendKind::Alarm}) {
            EXPECT_FLOAT_EQ(TPV::PlotValue(benzene, 150, true, kind, -10132, option), 0.15f);
            EXPECT_FLOAT_EQ(TPV::PlotValue(benzene, 2.5f, false, kind, -10132, option), 2.5f);
            for (const TPV::Slot &co : {blank, null, empty})
                for (const bool second : {false, true})
                    EXPECT_FLOAT_EQ(TPV::PlotValue(co, 25, second, kind, -10132, option), 25)
                        << co.unitLo.toStdString() << " " << second;
        }
        for (const TPV::Slot &co : {blank, null}) {
            const TPV::Series s = TPV::SeriesOf(co, 3, -10132, option, 7);
            EXPECT_EQ(s.unit, "ppm");
            EXPECT_FLOAT_EQ(s.fullScale, 500);
        }
    }
}

TEST(TrendPlotValues, ValueCodesNeverPlotInAnyRangeOrClass)
{
    // The range gas of an interval trend is converted from the stored value
    // once more; a value code must not reach that conversion either (-10000
    // ppm would read as a number of %LEL or vol%).
    TPV::Slot temperature = ordinary();
    temperature.unit = temperature.unitLo = QStringLiteral("C");
    const struct {
        const char *what;
        TPV::Slot slot;
        bool rangeGas;
    } slotCases[] = {
        {"CAT range gas", cat(50000), true},
        {"CAT", cat(50000), false},
        {"dual-range", dual(), false},
        {"ordinary", ordinary(), false},
        {"ordinary as the range gas", ordinary(), true},
        {"temperature", temperature, false},
    };
    for (const auto &s : slotCases)
        for (const float code : {-10000.0f, -10254.0f, -10253.0f, -10002.0f, -12000.0f, 65021.0f, 65287.0f})
            for (const TrendKind kind : {TrendKind::Interval, TrendKind::Alarm})
                for (const qint16 unitCat : {TPV::kRangeLel, TPV::kRangePpm, TPV::kRangeVol})
                    for (const qint16 unitIr : {TPV::kRangeLel, TPV::kRangeVol})
                        for (const bool second : {false, true})
                            EXPECT_FLOAT_EQ(TPV::PlotValue(s.slot, code, second, kind, unitCat, unitIr,
                                                           s.rangeGas && kind == TrendKind::Interval),
                                            qtzgraph::kNoData)
                                << s.what << " " << code << " " << int(kind) << " " << unitCat << " "
                                << unitIr;
}

TEST(TrendPlotValues, ReadoutNamesEachReadingAsTheTableListsIt)
{
    // The readout line of one sample written through a graph: the reading's
    // own range's decimals; from the other range its logged step in the
    // shown unit; where the units do not convert its bare number and unit;
    // a combustible reading in whole %LEL or ppm, or hundredths of vol%.
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    TPV::Slot co = ordinary();
    co.name = QStringLiteral("CO");
    co.unit = QStringLiteral("ppm");
    co.unitLo.clear(); // the second range names no unit: one unit
    co.fullScale = 500;
    co.fullScaleLo = 50;
    co.decimals = 0;
    co.decimalsLo = 1;
    // HC: 0-5.00 vol% and 0-100 %LEL, 100 %LEL = 5.00 vol%.
    TPV::Slot hc = dual();
    hc.name = QStringLiteral("HC");
    hc.lel100 = 50000;
    // Methane: 0-100 %LEL and 0-100.0 vol%, 100 %LEL = 5.0 vol%.
    TPV::Slot methane = dual();
    methane.name = QStringLiteral("CH4");
    methane.unit = QStringLiteral("%LEL");
    methane.fullScale = 100;
    methane.resolution = 1;
    methane.decimals = 0;
    methane.unitLo = QStringLiteral("vol%");
    methane.fullScaleLo = 100;
    methane.resolutionLo = 0.1f;
    methane.decimalsLo = 1;
    methane.lel100 = 50000;
    TPV::Slot oxygenLow = ordinary();
    oxygenLow.lowerLimit = 2;
    const struct {
        const char *what;
        TPV::Slot slot;
        float stored;
        bool second;
        qint16 unitCat, unitIr;
        const char *line;
    } cases[] = {
        {"CO first range below the second's full scale", co, 25, false, TPV::kRangePpm, TPV::kRangeLel,
         "CO : 25\r\n"},
        {"CO second range", co, 25.5f, true, TPV::kRangePpm, TPV::kRangeLel, "CO : 25.5\r\n"},
        {"CO first range above the second's full scale", co, 250, false, TPV::kRangePpm, TPV::kRangeLel,
         "CO : 250\r\n"},
        {"%LEL in the %LEL range", dual(), 5, true, TPV::kRangePpm, TPV::kRangeLel, "IR : 5\r\n"},
        // 1 %LEL at 44,000 ppm is 0.044 vol%: three decimals.
        {"%LEL in vol%", dual(), 5, true, TPV::kRangePpm, TPV::kRangeVol, "IR : 0.220\r\n"},
        {"vol% in the vol% range", dual(), 2.2f, false, TPV::kRangePpm, TPV::kRangeVol, "IR : 2.20\r\n"},
        // 0.01 vol% is 0.227 %LEL, which no short decimal writes whole: one
        // decimal tells one step from the next.
        {"vol% in %LEL", dual(), 2.2f, false, TPV::kRangePpm, TPV::kRangeLel, "IR : 50.0\r\n"},
        {"not converting, %LEL shown", notConverting(), 2.2f, false, TPV::kRangePpm, TPV::kRangeLel,
         "IR : 2.20 vol%\r\n"},
        {"not converting, vol% shown", notConverting(), 5, true, TPV::kRangePpm, TPV::kRangeVol,
         "IR : 5 %LEL\r\n"},
        {"combustible in ppm", cat(50000), 3773, false, TPV::kRangePpm, TPV::kRangeLel, "CH4 : 3773\r\n"},
        {"combustible in %LEL", cat(50000), 3773, false, TPV::kRangeLel, TPV::kRangeLel, "CH4 : 7\r\n"},
        // Cut to 0.05 vol% steps at a concentration of 25,000 ppm or more.
        {"combustible in vol%", cat(50000), 3773, false, TPV::kRangeVol, TPV::kRangeLel, "CH4 : 0.35\r\n"},
        // At the edges. A reading that does not convert, beside the other
        // range, by its own number and unit up to its own range's top.
        {"not converting, 40 %LEL beside vol%", notConverting(), 40, true, TPV::kRangePpm, TPV::kRangeVol,
         "IR : 40 %LEL\r\n"},
        {"not converting, 100 %LEL beside vol%", notConverting(), 100, true, TPV::kRangePpm, TPV::kRangeVol,
         "IR : 100 %LEL\r\n"},
        {"not converting, over its %LEL range", notConverting(), 120, true, TPV::kRangePpm, TPV::kRangeVol,
         "IR : over\r\n"},
        {"not converting, 5.00 vol% beside %LEL", notConverting(), 5, false, TPV::kRangePpm, TPV::kRangeLel,
         "IR : 5.00 vol%\r\n"},
        {"not converting, over its vol% range", notConverting(), 6, false, TPV::kRangePpm, TPV::kRangeLel,
         "IR : OVER\r\n"},
        // A point on the top line reads what the table lists: the logged
        // reading with its unit, or OVER.
        {"5.00 vol% on the %LEL top line", hc, 5, false, TPV::kRangePpm, TPV::kRangeLel,
         "HC : 5.00 vol%\r\n"},
        {"100 %LEL on the vol% top line", hc, 100, true, TPV::kRangePpm, TPV::kRangeVol, "HC : 100 %LEL\r\n"},
        {"100 %LEL at the top of its own range", hc, 100, true, TPV::kRangePpm, TPV::kRangeLel,
         "HC : 100 %LEL\r\n"},
        {"vol% top line", hc, 5, false, TPV::kRangePpm, TPV::kRangeVol, "HC : 5.00 vol%\r\n"},
        {"over the %LEL range", dual(), 150, true, TPV::kRangePpm, TPV::kRangeLel, "IR : over\r\n"},
        {"7.5 vol% on the %LEL top line", methane, 7.5f, true, TPV::kRangePpm, TPV::kRangeLel,
         "CH4 : 7.5 vol%\r\n"},
        {"7.5 vol% in its own range", methane, 7.5f, true, TPV::kRangePpm, TPV::kRangeVol, "CH4 : 7.5\r\n"},
        {"oxygen over", ordinary(), 25.5f, false, TPV::kRangePpm, TPV::kRangeLel, "O2 : OVER\r\n"},
        {"oxygen at its full scale", ordinary(), 25, false, TPV::kRangePpm, TPV::kRangeLel,
         "O2 : 25.0 vol%\r\n"},
        {"oxygen below", ordinary(), 24.9f, false, TPV::kRangePpm, TPV::kRangeLel, "O2 : 24.9\r\n"},
        {"combustible over 100 %LEL", cat(50000), 60000, false, TPV::kRangeLel, TPV::kRangeLel,
         "CH4 : OVER\r\n"},
        {"combustible over in ppm", cat(50000), 60000, false, TPV::kRangePpm, TPV::kRangeLel,
         "CH4 : OVER\r\n"},
        {"combustible at 100 %LEL in vol%", cat(50000), 50000, false, TPV::kRangeVol, TPV::kRangeLel,
         "CH4 : 5.00 vol%\r\n"},
        // Off the top line, the table's word all the same: methane logged at
        // 120 %LEL, drawn at 6.00 vol%; CO's second range at 60; oxygen
        // under its lower limit.
        {"120 %LEL in vol%", methane, 120, false, TPV::kRangePpm, TPV::kRangeVol, "CH4 : OVER\r\n"},
        {"120 %LEL in %LEL", methane, 120, false, TPV::kRangePpm, TPV::kRangeLel, "CH4 : OVER\r\n"},
        {"CO's second range over", co, 60, true, TPV::kRangePpm, TPV::kRangeLel, "CO : over\r\n"},
        {"oxygen under its lower limit", oxygenLow, -5, false, TPV::kRangePpm, TPV::kRangeLel,
         "O2 : -OVER\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        uclQtzGraph g;
        TPV::AddSeries(g, TPV::SeriesOf(c.slot, 0, c.unitCat, c.unitIr, 0));
        g.setValueX(0, OaDate(45000.0));
        TPV::SetPoint(g, 0, 0,
                      TPV::PlotReading(c.slot, c.stored, c.second, TrendKind::Alarm, c.unitCat, c.unitIr));
        g.setSampleCount(1);
        qtzgraph::GraphData d = g.data();
        const QString readout = qtzgraph::CursorReadout(d, 0);
        EXPECT_TRUE(readout.endsWith(QLatin1String(c.line))) << readout.toStdString();
    }
}

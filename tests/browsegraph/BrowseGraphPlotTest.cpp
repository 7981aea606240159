// What the browse panel's trend graph draws of a loaded trend: the seven
// series in channel order with their classes, the thinning and the reduction
// of a log too long for the graph, the plotted values, the event marks, the
// zoom choices, the alarm mark, the plottable count and the opening units.
#include "ui/panels/browse/BrowseGraphPlot.h"
#include "browse/BrowseRecords.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/modMainTexts.h"
#include "support/LanguageScope.h"
#include "support/LocaleScope.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace browsetest;
namespace P = BrowseGraphPlot;
using TrendPlotValues::TrendKind;

namespace {

// Builds small trends in memory and compares what BrowseGraphPlot derives from them with values
// worked out by hand, without a panel or a database. The log tests set up channels with gases, add
// readings at offsets from one fixed start time, and then call PlotInterval, PlotAlarm or one of
// the counting and unit helpers. PlottedValues skips the log and feeds hand-made slots straight to
// PlotValue, so that scaling and rounding are checked apart from thinning.
const OaDate kStart = OaDate::fromParts(2024, 3, 4, 10, 0, 0);
OaDate at(int seconds)
{
    return kStart.addSeconds(seconds);
}
// Unit choices for the graph: %LEL, ppm and vol% in that order. The same numbers serve as event
// codes in a log, where they record a unit switch; OpeningUnitsFromTheLog relies on this.
constexpr qint16 kPlotLel = -10131, kPlotPpm = -10132, kPlotVol = -10133;

// Pins the text language and the locale, because the expected titles, series names and event words
// depend on them. The language is a global setting and must be handed back in TearDown, or later
// tests would run in English.
class GraphPlot : public ::testing::Test {
protected:
    void SetUp() override { modMain::SetTextLanguage(modMain::TextLanguage::English); }
    void TearDown() override { modMain::SetTextLanguage(modMain::TextLanguage::System); }
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
};

// Channel 0 a combustible gas (ppm, 100 %LEL at 50000 ppm), channel 1 an IR
// gas (vol% main range, %LEL low range), channel 2 oxygen, 3 to 5 switched
// off, 6 the temperature.
template <class TrendLog>
void gases(TrendLog &log)
{
    setGas(log, 0, gas("CH4", 50000, 0, "ppm", 50000));
    Gas ir = gas("CO2", 5, 2, "vol%", 50000);
    ir.unitLo = QStringLiteral("%LEL");
    ir.fullLo = 100;
    ir.decimalsLo = 0;
    setGas(log, 1, ir);
    log.setGasListInfo(1, 2, 0.01f);
    log.setGasListInfo(1, 20, 1.0f);
    setGas(log, 2, gas("O2", 25, 1, "vol%"));
    for (int ch : {3, 4, 5}) {
        Gas off;
        off.enabled = false;
        setGas(log, ch, off);
    }
    setGas(log, 6, gas("Temperature", 70, 1, "C"));
}

// Appends one reading to each of the eight stored channels at the same time. Only channels 0 and 2
// can be varied by the caller; the others stay constant, so a test of thinning knows which channel
// caused a change.
void sample(clsInterval &log, int seconds, float ch0, float ch2 = 20.9f)
{
    const OaDate t = at(seconds);
    log.AddValue(0, t, ch0);
    log.AddValue(1, t, 10);
    log.AddValue(2, t, ch2);
    // -10254 is the "not used" code, which PlotValue and CountPlotSamples do not treat as a
    // reading.
    for (int ch : {3, 4, 5})
        log.AddValue(ch, t, -10254);
    log.AddValue(6, t, 21.5f);
    log.AddValue(7, t, 0);
}

// A slot with the same unit in both ranges, so the two differ only in full scale and decimals.
// Resolution and lel100 keep their defaults.
P::Slot plain(float full, int decimals, float fullLo, int decimalsLo)
{
    P::Slot s;
    s.fullScale = full;
    s.decimals = decimals;
    s.unit = s.unitLo = QStringLiteral("ppm");
    s.fullScaleLo = fullLo;
    s.decimalsLo = decimalsLo;
    s.hasGas = s.enabled = true;
    return s;
}

// A slot whose main range is 0 to 5 vol% and whose low range is 0 to 100 %LEL. lel100 is the ppm
// value of 100 %LEL and links the two: at 50000, 50 %LEL is 25000 ppm or 2.5 vol%.
P::Slot irSlot(float lel100, float resolution)
{
    P::Slot s;
    s.fullScale = 5;
    s.resolution = resolution;
    s.decimals = 2;
    s.unit = QStringLiteral("vol%");
    s.fullScaleLo = 100;
    s.decimalsLo = 0;
    s.unitLo = QStringLiteral("%LEL");
    s.lel100 = lel100;
    s.hasGas = s.enabled = true;
    return s;
}

// The full scale equals the ppm value of 100 %LEL, so limiting a reading to the full scale also
// limits it to 100 %LEL.
P::Slot catSlot(float lel100)
{
    P::Slot s = plain(lel100, 0, lel100, 0);
    s.lel100 = lel100;
    return s;
}

} // namespace

TEST_F(GraphPlot, SevenSeriesInChannelOrderWithTheirClassesAndUnits)
{
    clsInterval log;
    setHeader(log, QStringLiteral("iv_SN-1"), kStart, 60);
    gases(log);
    for (int s = 0; s < 6; ++s)
        sample(log, 60 * s, 1000.0f * s);

    struct Case {
        qint16 cat, ir;
        const char *catUnit;
        float catFull;
        const char *irUnit;
        float irFull;
    };
    // The full scale must follow the chosen unit. For channel 0, 100 %LEL, 50000 ppm and 5 vol%
    // are the same concentration; for channel 1, vol% selects the main range and %LEL the low one.
    // The two choices are independent, which the mixed rows check.
    const Case cases[] = {{kPlotLel, kPlotLel, "%LEL", 100, "%LEL", 100},
                          {kPlotPpm, kPlotVol, "ppm", 50000, "vol%", 5},
                          {kPlotVol, kPlotLel, "vol%", 5, "%LEL", 100}};
    for (const Case &c : cases) {
        const P::TrendPlot p = P::PlotInterval(log, c.cat, c.ir);
        ASSERT_EQ(p.series.size(), 7u);
        EXPECT_EQ(p.series[0].name, "CH4");
        EXPECT_EQ(p.series[6].name, "Temp.");
        EXPECT_EQ(p.classes[0], P::SlotClass::Cat);
        EXPECT_EQ(p.classes[1], P::SlotClass::DualRange);
        EXPECT_EQ(p.classes[2], P::SlotClass::Ordinary);
        EXPECT_EQ(p.classes[6], P::SlotClass::Ordinary);
        EXPECT_EQ(p.series[0].unit, c.catUnit);
        EXPECT_FLOAT_EQ(p.series[0].fullScale, c.catFull);
        EXPECT_EQ(p.series[1].unit, c.irUnit);
        EXPECT_FLOAT_EQ(p.series[1].fullScale, c.irFull);
        EXPECT_FALSE(p.series[1].eightArguments); // an IR series has no low range
        // A switched-off channel keeps its series but gets no values.
        EXPECT_FALSE(p.enabled[3]);
        EXPECT_TRUE(p.y[3].empty());
        EXPECT_EQ(p.y[0].size(), p.x.size());
    }
    // Six samples 60 seconds apart end 300 seconds after the start, hence the closing time of
    // 10:05:00 in the title.
    const P::TrendPlot p = P::PlotInterval(log, kPlotPpm, kPlotLel);
    EXPECT_EQ(p.titleTop, "Data Browse (iv_SN-1) - Interval Trend");
    // The dates in the reader's medium form: the year whole, never read as the day.
    EXPECT_TRUE(p.titleBottom.startsWith("Sampling Date/Time: Mar 4, 2024 10:00:00 to Mar 4, 2024 10:05:00"))
        << p.titleBottom.toStdString();
    {
        // A Japanese user: the Japanese texts under a Japanese locale.
        LanguageScope japanese(modMain::TextLanguage::Japanese);
        LocaleScope japan{QLocale(QLocale::Japanese, QLocale::Japan)};
        const QString title = P::PlotInterval(log, kPlotPpm, kPlotLel).titleBottom;
        EXPECT_TRUE(
            title.startsWith(QStringLiteral("測定日時：2024年3月4日 10:00:00 ～ 2024年3月4日 10:05:00")))
            << title.toStdString();
    }
}

TEST_F(GraphPlot, PlottedValues)
{
    struct Case {
        const char *what;
        P::Slot slot;
        float stored;
        qint16 cat, ir;
        float plotted;
    };
    // The low range has the same scale and decimals as the main one, so these cases show the limit
    // and the missing-data codes without any choice of range.
    const P::Slot o2 = plain(25, 1, 25, 1);
    // The range is picked by the reading: 5.24 fits the low range up to 10 and keeps one decimal,
    // 5.2, while 12.4 exceeds it and is rounded with the main range's none, 12.
    const P::Slot twoRanges = plain(100, 0, 10, 1);
    // Codes for missing data plot at -0.01, just below zero, so they can't be taken for a real
    // zero reading. CAT readings are limited before conversion or display: 60000 ppm becomes
    // 50000, 100 %LEL or 5 vol%. In vol%, 37730 ppm is 3.773 and lands on 3.75, a coarser step
    // than the 1.77 obtained from 17730 ppm. For the IR gas at 44444, 50 %LEL is 2.2222 vol%;
    // steps of 0.05 would have given 2.2 instead of 2.22.
    const Case cases[] = {
        {"at the full scale", o2, 25, kPlotPpm, kPlotLel, 25},
        {"above the full scale", o2, 30, kPlotPpm, kPlotLel, 25},
        {"no data", o2, -10000, kPlotPpm, kPlotLel, -0.01f},
        {"not used", o2, -10254, kPlotPpm, kPlotLel, -0.01f},
        {"low range decimals", twoRanges, 5.24f, kPlotPpm, kPlotLel, 5.2f},
        {"main range decimals", twoRanges, 12.4f, kPlotPpm, kPlotLel, 12},
        {"IR in vol%", irSlot(50000, 0.01f), 50, kPlotPpm, kPlotVol, 2.5f},
        {"IR in %LEL", irSlot(50000, 0.01f), 50, kPlotPpm, kPlotLel, 50},
        {"IR in %LEL above its range", irSlot(50000, 0.01f), 120, kPlotPpm, kPlotLel, 100},
        // Taken into vol% without rounding on the way: written with the range's decimals.
        {"IR in vol%, not rounded to resolution steps", irSlot(44444, 0.05f), 50, kPlotPpm, kPlotVol, 2.22f},
        {"IR without a resolution, unrounded", irSlot(44444, 0), 50, kPlotPpm, kPlotVol, 2.22f},
        {"CAT in %LEL", catSlot(50000), 37730, kPlotLel, kPlotLel, 75},
        {"CAT in ppm", catSlot(50000), 37730, kPlotPpm, kPlotLel, 37730},
        {"CAT in vol%", catSlot(50000), 37730, kPlotVol, kPlotLel, 3.75f},
        {"CAT in vol% below 25000 ppm", catSlot(20000), 17730, kPlotVol, kPlotLel, 1.77f},
        {"CAT above 100 %LEL in %LEL", catSlot(50000), 60000, kPlotLel, kPlotLel, 100},
        {"CAT above 100 %LEL in ppm", catSlot(50000), 60000, kPlotPpm, kPlotLel, 50000},
        {"CAT above 100 %LEL in vol%", catSlot(50000), 60000, kPlotVol, kPlotLel, 5},
    };
    for (const Case &c : cases)
        for (TrendKind kind : {TrendKind::Interval, TrendKind::Alarm})
            // The IR gas's readings here are logged in its second range (%LEL).
            EXPECT_FLOAT_EQ(
                P::PlotValue(c.slot, c.stored, c.slot.kind() == P::SlotClass::DualRange, kind, c.cat, c.ir),
                c.plotted)
                << c.what;
}

// DrawnSamples keeps the ends of each run of unchanged readings, which is enough to draw a flat
// line at its true length. A reducedFrom of 0 means that the further reduction for overlong logs
// did not take place.
TEST_F(GraphPlot, ConstantTrendDrawsItsFirstAndLastSample)
{
    clsInterval log;
    gases(log);
    for (int s = 0; s < 100; ++s)
        sample(log, 60 * s, 500);
    EXPECT_EQ(P::DrawnSamples(log), (std::vector<qint64>{0, 99}));
    const P::TrendPlot p = P::PlotInterval(log, kPlotPpm, kPlotLel);
    ASSERT_EQ(p.x.size(), 2u);
    EXPECT_EQ(p.x.back(), at(60 * 99));
    EXPECT_EQ(P::ZoomEntries(int(p.x.size())), QStringList{"1"});
    EXPECT_EQ(p.reducedFrom, 0);

    // A step: each run drawn as its first and last sample; a change in the
    // eighth stored channel counts too.
    clsInterval step;
    gases(step);
    for (int s = 0; s < 20; ++s)
        sample(step, 60 * s, s < 10 ? 100 : 200);
    // Splits the second half into three runs, 10 to 14, 15 alone and 16 to 19. A run of one sample
    // appears once, not twice, so the list has seven entries.
    step.setGasValue(7, 15, 1.0f);
    EXPECT_EQ(P::DrawnSamples(step), (std::vector<qint64>{0, 9, 10, 14, 15, 16, 19}));
}

TEST_F(GraphPlot, LogLongerThanTheGraphIsReducedOverItsWholeSpan)
{
    clsInterval log;
    gases(log);
    constexpr int kSamples = 40000;
    // Channel 0 changes at every step, so dropping unchanged readings saves nothing and the
    // reduction itself has to work. Since 37 and 1000 share no factor, each value from 0 to 999
    // occurs, which gives the extremes expected below. The lone 24.9 on channel 2 must survive
    // although channel 0 is far busier.
    for (int s = 0; s < kSamples; ++s)
        sample(log, 5 * s, float((s * 37) % 1000), s == 30001 ? 24.9f : 20.9f);
    const std::vector<qint64> drawn = P::DrawnSamples(log);
    ASSERT_LE(drawn.size(), size_t(P::kPointCapacity));
    // A lower bound as well, so that a reduction which throws away far more than the capacity
    // demands also fails.
    EXPECT_GT(drawn.size(), size_t(P::kPointCapacity) / 2);
    EXPECT_EQ(drawn.front(), 0);
    EXPECT_EQ(drawn.back(), kSamples - 1);
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));
    // A single peak of one channel is kept.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 30001), drawn.end());

    const P::TrendPlot p = P::PlotInterval(log, kPlotPpm, kPlotLel);
    EXPECT_EQ(p.reducedFrom, kSamples);
    EXPECT_EQ(p.x.back(), at(5 * (kSamples - 1)));
    EXPECT_FLOAT_EQ(*std::max_element(p.y[0].begin(), p.y[0].end()), 999);
    EXPECT_FLOAT_EQ(*std::min_element(p.y[0].begin(), p.y[0].end()), 0);
}

// Events are placed between samples on purpose: the mark at 90 seconds must keep its own time and
// not move to the sample at 60 or 120.
TEST_F(GraphPlot, EventMarksLeaveOutRangeEventsAndTheTemperature)
{
    clsInterval log;
    gases(log);
    for (int s = 0; s < 6; ++s)
        sample(log, 60 * s, 100);
    log.AddEvents(0, at(30), -10131, kStart, QString()); // unit switch: no mark
    log.AddEvents(2, at(30), -10002, kStart, QString()); // ALARM on O2
    log.AddEvents(0, at(90), -10007, kStart, QString()); // OVER on CH4
    log.AddEvents(6, at(90), -10001, kStart, QString()); // the temperature: no mark
    log.AddEvents(2, at(150), -10133, kStart, QString());
    const P::TrendPlot p = P::PlotInterval(log, kPlotPpm, kPlotLel);
    ASSERT_EQ(p.marks[0].size(), 1u);
    EXPECT_EQ(p.marks[0][0].text, "OVER");
    EXPECT_EQ(p.marks[0][0].time, at(90));
    ASSERT_EQ(p.marks[2].size(), 1u);
    EXPECT_EQ(p.marks[2][0].text, "ALARM");
    EXPECT_EQ(p.marks[2][0].time, at(30));
    EXPECT_TRUE(p.marks[1].empty());
    EXPECT_FALSE(p.alarmMark);
}

// The counts sit on both sides of a limit: 30 points still offer one choice and 31 offer two, and
// likewise 500 offer six and 501 all seven.
TEST_F(GraphPlot, ZoomChoicesByDrawnPoints)
{
    const QStringList all{"1", "3", "5", "10", "20", "30", "50"};
    EXPECT_EQ(P::ZoomEntries(1), QStringList{"1"});
    EXPECT_EQ(P::ZoomEntries(30), QStringList{"1"});
    EXPECT_EQ(P::ZoomEntries(31), (QStringList{"1", "3"}));
    EXPECT_EQ(P::ZoomEntries(101), (QStringList{"1", "3", "5", "10"}));
    EXPECT_EQ(P::ZoomEntries(500), all.mid(0, 6));
    EXPECT_EQ(P::ZoomEntries(501), all);
}

TEST_F(GraphPlot, AlarmTrendDrawsEverySampleAndItsAlarmMarkAbove361)
{
    // 361 samples at 5 seconds span exactly 30 minutes; 362 is the first length that gets the
    // alarm mark.
    for (int n : {361, 362, 720}) {
        clsAlarm log;
        gases(log);
        setHeader(log, QStringLiteral("al_SN-1"), kStart, 5);
        log.setDataCount(n);
        for (int i = 0; i < n; ++i) {
            log.setDateTimes(i, at(5 * i));
            log.setValue(0, i, 100);
            // An interval trend leaves a switched-off channel's values empty, so this reading
            // shows that PlotAlarm treats such a channel differently.
            log.setValue(3, i, 7); // switched off, drawn all the same
        }
        const P::TrendPlot p = P::PlotAlarm(log, kPlotPpm, kPlotLel);
        EXPECT_EQ(int(p.x.size()), n);
        EXPECT_EQ(int(p.y[3].size()), n);
        EXPECT_EQ(p.alarmMark, n > 361) << n;
        EXPECT_EQ(p.titleTop, "Data Browse (al_SN-1) - Alarm Trend");
    }
}

TEST_F(GraphPlot, PlottableSamplesOfTheBestEnabledChannel)
{
    struct Case {
        std::vector<float> ch0, ch2;
        bool ch2Enabled;
        qint64 count;
    };
    // The result is the highest count among the channels that take part, not a sum. The first row
    // gives 4 against 3. In the second, -10007 (OVER) counts as a reading, giving 5. In the third,
    // zeros count, and channel 2's six readings are ignored because it is off, leaving 3.
    const Case cases[] = {
        {{1, 2, 3, 4, -10000, -10254}, {5, 5, 5, -10000, -10000, -10000}, true, 4},
        {{1, 2, 3, 4, -10007, -10254}, {5, 5, -10000, -10000, -10000, -10000}, true, 5},
        {{-10000, -10000, -10000, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, false, 3},
    };
    for (const Case &c : cases) {
        clsInterval log;
        gases(log);
        log.setGasListInfo(2, 10, c.ch2Enabled);
        // sample writes a steady 10 to channel 1, which would count 6 in each case and hide the
        // other channels. The temperature is just as complete but stays on, so the expected counts
        // also show that it is left out.
        log.setGasListInfo(1, 10, false);
        for (int i = 0; i < 6; ++i)
            sample(log, 60 * i, c.ch0[size_t(i)], c.ch2[size_t(i)]);
        EXPECT_EQ(P::CountPlotSamples(log), c.count);
    }
}

TEST_F(GraphPlot, OpeningUnitsFromTheLog)
{
    clsInterval log;
    gases(log);
    sample(log, 0, 1);
    // Without a unit switch among the events, the combustible gas opens in ppm.
    EXPECT_EQ(P::DefaultCatUnit(log), kPlotPpm);
    log.AddEvents(2, at(10), -10131, kStart, QString());
    log.AddEvents(0, at(20), -10133, kStart, QString());
    // Channel order before event order: channel 0's vol% wins.
    EXPECT_EQ(P::DefaultCatUnit(log), kPlotVol);

    clsAlarm alarm;
    gases(alarm);
    alarm.setDataCount(720);
    EXPECT_EQ(P::DefaultIrUnit(alarm), kPlotLel);
    alarm.setValue(1, 361, 120); // above the IR gas's main full scale
    EXPECT_EQ(P::DefaultIrUnit(alarm), kPlotVol);
    // The high reading is still stored, but a disabled channel has no say, so the choice falls
    // back to %LEL.
    alarm.setGasListInfo(1, 10, false);
    EXPECT_EQ(P::DefaultIrUnit(alarm), kPlotLel);
}

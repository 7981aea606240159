// The printed trend graph's contents: the condensed walk of an interval trend
// (first and last samples kept, the sample before each change kept, reduced
// to the graph's points over the whole log, the marks covering it), range changes, value
// codes never plotted, the alarm trend plotted whole, and the graph's frame on
// the page.

#include "RecordingSurface.h"

#include "records/RecordVariant.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "support/LanguageScope.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/print/frmPrint.h"

#include <gtest/gtest.h>

namespace {

OaDate at(int minutes)
{
    return OaDate(OaDate::fromParts(2026, 2, 1).days() + minutes / 1440.0);
}

void gasSlot(clsInterval &log, int slot, const QString &name, float full, const QString &unit,
             float lel100 = 0)
{
    log.setGasListInfo(slot, 0, name);
    log.setGasListInfo(slot, 1, full);
    log.setGasListInfo(slot, 2, 1.0f);
    log.setGasListInfo(slot, 3, 0);
    log.setGasListInfo(slot, 4, unit);
    log.setGasListInfo(slot, 10, true);
    log.setGasListInfo(slot, 18, lel100);
    log.setGasListInfo(slot, 19, full);
    log.setGasListInfo(slot, 21, 0);
    log.setGasListInfo(slot, 22, unit);
}

std::shared_ptr<clsInterval> intervalOf(const std::vector<float> &values)
{
    auto log = std::make_shared<clsInterval>();
    log->setGasBaseInfo(0, QStringLiteral("Walk"));
    gasSlot(*log, 0, QStringLiteral("CO"), 500, QStringLiteral("ppm"));
    for (size_t i = 0; i < values.size(); ++i)
        log->AddValue(0, at(int(i)), values[i]);
    return log;
}

ReportRequest graphRequest(const std::shared_ptr<clsInterval> &log)
{
    ReportRequest r;
    r.DataType = 1;
    r.PrintType = -1;
    r.UnitCAT = -10132;
    r.UnitIR = -10131;
    r.IntervalData = log;
    return r;
}

TEST(ReportGraph, CondensedWalkKeepsFirstLastAndTheSampleBeforeEachChange)
{
    LanguageScope language(modMain::TextLanguage::English);
    // Samples 0..9: 5 5 5 5 7 7 7 7 7 7
    frmPrint report(graphRequest(intervalOf({5, 5, 5, 5, 7, 7, 7, 7, 7, 7})));
    report.LoadPrintGraph(true, true);
    const qtzgraph::GraphData &d = report.qtzPrint().data();
    // Plotted: 0 (first), 3 (before the change), 4 (the change), 9 (last).
    ASSERT_EQ(d.SampleCount(), 4);
    const int expected[] = {0, 3, 4, 9};
    for (int n = 0; n < 4; ++n) {
        EXPECT_DOUBLE_EQ(d.valueX(n).days(), at(expected[n]).days()) << n;
        EXPECT_FLOAT_EQ(d.valueY(0, n), n < 2 ? 5.0f : 7.0f);
    }
    EXPECT_EQ(d.SeriesBound(), 7); // six gases and the temperature
    EXPECT_EQ(d.titleTop,
              modMain::LoadResText(5602, QVariantList{QStringLiteral("Walk")}) + " - Interval Trend");
}

TEST(ReportGraph, EmptyIntervalTrendGivesSevenEmptySeries)
{
    auto log = std::make_shared<clsInterval>();
    for (int slot = 0; slot < 7; ++slot) // as a stored log names its empty slots
        log->setGasListInfo(slot, 0, QStringLiteral("----------"));
    frmPrint report(graphRequest(log));
    report.LoadPrintGraph(false, false);
    const qtzgraph::GraphData &d = report.qtzPrint().data();
    EXPECT_EQ(d.SeriesBound(), 7);
    EXPECT_EQ(d.SampleCount(), 0);
    EXPECT_EQ(report.Request.UnitCAT, -10132); // no range event: ppm
}

TEST(ReportGraph, LongWalkIsReducedToTheGraphsCapacityOverTheWholeLog)
{
    std::vector<float> values(20000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = float(i % 2);
    auto log = intervalOf(values);
    log->AddEvents(0, at(19990), -10002, at(0), QString()); // an alarm near the end
    log->AddEvents(0, at(10), -10131, at(0), QString());    // a range change: no mark
    frmPrint report(graphRequest(log));
    report.LoadPrintGraph(true, true);
    const qtzgraph::GraphData &d = report.qtzPrint().data();
    // Every sample differs from its neighbours: more runs than points. The
    // page runs from the first to the last sample, both readings on it.
    ASSERT_GT(d.SampleCount(), 1);
    EXPECT_LE(d.SampleCount(), uclQtzGraph::MaxSamples() + 1);
    EXPECT_DOUBLE_EQ(d.valueX(0).days(), at(0).days());
    EXPECT_DOUBLE_EQ(d.valueX(d.SampleCount() - 1).days(), at(19999).days());
    float lowest = 1, highest = 0;
    for (int n = 0; n < d.SampleCount(); ++n) {
        lowest = std::min(lowest, d.valueY(0, n));
        highest = std::max(highest, d.valueY(0, n));
    }
    EXPECT_FLOAT_EQ(lowest, 0);
    EXPECT_FLOAT_EQ(highest, 1);
    ASSERT_EQ(d.EventCount(0), 1);
    EXPECT_DOUBLE_EQ(d.EventX(0, 0).days(), at(19990).days());
    EXPECT_EQ(d.EventFlag(0, 0), QStringLiteral("ALARM"));
}

TEST(ReportGraph, RangeChangeSetsTheUnitAndOnlyACombustibleGasIsConverted)
{
    auto log = std::make_shared<clsInterval>();
    // Slot 0 a dual-range gas (first range vol%, second range %LEL, 100 %LEL =
    // 44000 ppm; its readings here logged in the first range), slot 1 a
    // combustible gas.
    gasSlot(*log, 0, QStringLiteral("CH4 IR"), 5, QStringLiteral("vol%"), 44000);
    log->setGasListInfo(0, 19, 100.0f);
    log->setGasListInfo(0, 22, QStringLiteral("%LEL"));
    gasSlot(*log, 1, QStringLiteral("CH4"), 100, QStringLiteral("%LEL"), 50000);
    log->AddValue(0, at(0), 40.0f);
    log->AddValue(1, at(0), 37730.0f);
    // A range change on the dual-range slot makes it the range gas; it keeps its own unit.
    log->AddEvents(0, at(0), -10131, at(0), QString());
    log->AddValue(0, at(1), 2.2f); // 50 %LEL
    log->AddValue(1, at(1), 37730.0f);
    frmPrint report(graphRequest(log));
    report.LoadPrintGraph(false, true);
    EXPECT_EQ(report.Request.UnitCAT, -10131); // the first range event of the log
    const qtzgraph::GraphData &d = report.qtzPrint().data();
    ASSERT_EQ(d.SampleCount(), 2);
    EXPECT_FLOAT_EQ(d.valueY(0, 1),
                    50.0f); // in its second range's %LEL, not taken as ppm of a combustible gas
    EXPECT_FLOAT_EQ(d.valueY(1, 1), 75.0f); // 37730 ppm of 50000 ppm is 75 %LEL
}

TEST(ReportGraph, AlarmTrendIsPlottedWholeAndTheFrameFollowsTheHeader)
{
    auto alarm = std::make_shared<clsAlarm>();
    alarm->setDataCount(720);
    for (int i = 0; i < 720; ++i)
        alarm->setDateTimes(i, at(i));
    ReportRequest r;
    r.DataType = 2;
    r.PrintType = -1;
    r.UnitCAT = -10132;
    r.UnitIR = -10131;
    r.AlarmData = alarm;
    frmPrint report(r);
    report.LoadPrintGraph(true, true);
    EXPECT_EQ(report.qtzPrint().data().SampleCount(), 720);
    EXPECT_EQ(report.qtzPrint().data().EventCount(0), 0);

    RecordingSurface s(15000, 11000);
    s.CurrentY = 2500;
    report.PrintGraph(s);
    const uclQtzGraph &g = report.qtzPrint();
    EXPECT_FLOAT_EQ(g.SetDrawLeft(), 300);
    EXPECT_FLOAT_EQ(g.SetDrawTop(), 2600);
    EXPECT_FLOAT_EQ(g.SetDrawWidth(), 14250);
    EXPECT_FLOAT_EQ(g.SetDrawHeight(), 8100); // ends at 10700, 300 above the bottom
}

TEST(ReportGraph, ValueCodesPlotAsNoDataOnEveryPath)
{
    // Slot 0 a combustible gas that a range change names as the range gas
    // (its plot value converted from the stored value once more), slot 1 an
    // ordinary gas; value codes between readings, in an interval trend and
    // in an alarm trend, in every CAT unit.
    const std::vector<float> cat{10000, -10000, 20000, -10254, 30000};
    const std::vector<float> plain{5, -12000, 6, -12000, 7};
    auto interval = std::make_shared<clsInterval>();
    auto alarm = std::make_shared<clsAlarm>();
    alarm->setDataCount(qint64(cat.size()));
    gasSlot(*interval, 0, QStringLiteral("CH4"), 50000, QStringLiteral("ppm"), 50000);
    gasSlot(*interval, 1, QStringLiteral("CO"), 500, QStringLiteral("ppm"));
    for (int g : {0, 1})
        for (int kind : {0, 1, 2, 3, 4, 10, 18, 19, 21, 22})
            alarm->setGasListInfo(g, kind, interval->GasListInfo(g, kind));
    interval->AddEvents(0, at(0), -10133, at(0), QString());
    for (size_t i = 0; i < cat.size(); ++i) {
        interval->AddValue(0, at(int(i)), cat[i]);
        interval->AddValue(1, at(int(i)), plain[i]);
        alarm->setDateTimes(qint64(i), at(int(i)));
        alarm->setValue(0, qint64(i), cat[i]);
        alarm->setValue(1, qint64(i), plain[i]);
    }
    for (const int type : {1, 2})
        for (const qint16 unitCat : {-10131, -10132, -10133}) {
            SCOPED_TRACE(::testing::Message() << "kind " << type << ", CAT unit " << unitCat);
            ReportRequest r = graphRequest(interval);
            r.DataType = type;
            r.AlarmData = alarm;
            r.UnitCAT = unitCat;
            frmPrint report(r);
            report.LoadPrintGraph(true, true);
            const qtzgraph::GraphData &d = report.qtzPrint().data();
            ASSERT_EQ(d.SampleCount(), int(cat.size()));
            for (int p : {1, 3}) {
                EXPECT_FLOAT_EQ(d.valueY(0, p), -0.01f) << p;
                EXPECT_FLOAT_EQ(d.valueY(1, p), -0.01f) << p;
            }
            EXPECT_GT(d.valueY(0, 2), 0);
            EXPECT_FLOAT_EQ(d.valueY(1, 2), 6);
        }
}

} // namespace

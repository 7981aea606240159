// The printed trend graph of the value cases' trends of equal numbers in two
// ranges, stored through the store sequence and read back by the reloads
// (whole and condensed): the interval walk plots every change of range
// (5 %LEL, 5.0 vol%, 5 %LEL are three readings, 25 ppm and 25.0 of a gas of
// one unit are one), each reading in the unit the IR option names for either
// channel order, and each alarm trend opens in vol% when the reading after
// its alarm lies above the %LEL range, whichever range that is.
#include "graph/RangeChangePoints.h"
#include "records/TrendViewFlags.h"
#include "shared/LogSchema.h"
#include "support/LocaleScope.h"
#include "support/PrintedGraph.h"
#include "support/TrendTestSupport.h"
#include "support/ValueCaseSupport.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/print/ReportPrint.h"
#include "ui/print/frmPrint.h"

#include <gtest/gtest.h>

using namespace valuecases;
using namespace rangechange;

namespace {

class RangeChangePrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(store());
    }
    void TearDown() override { TrendViewFlags::CondensedView = false; }
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    TrendDataScope scope;
};

int pointAt(const qtzgraph::GraphData &d, OaDate t)
{
    for (int p = 0; p < d.SampleCount(); ++p)
        if (d.valueX(p) == t)
            return p;
    return -1;
}

} // namespace

TEST_F(RangeChangePrint, IntervalWalkPlotsEveryChangeOfRangeInTheOptionsUnit)
{
    const auto whole = reloadRangeInterval();
    ASSERT_TRUE(whole);
    for (const bool condensed : {false, true}) {
        TrendViewFlags::CondensedView = condensed;
        const auto log = reloadRangeInterval();
        TrendViewFlags::CondensedView = false;
        ASSERT_TRUE(log);
        for (const qint16 ir : {kLel, kVol}) {
            SCOPED_TRACE(::testing::Message() << "condensed " << condensed << ", IR option " << ir);
            const ReportRequest r = printedgraph::IntervalGraph(log, -10132, ir);
            frmPrint report(r);
            report.LoadPrintGraph(true, true);
            const qtzgraph::GraphData &d = report.qtzPrint().data();
            ASSERT_EQ(d.SampleCount(), int(std::size(kPoints)));
            EXPECT_EQ(d.series(kMethaneSlot).unit, ir == kLel ? "%LEL" : "vol%");
            EXPECT_EQ(d.series(kIrSlot).unit, ir == kLel ? "%LEL" : "vol%");
            EXPECT_EQ(d.series(kCoSlot).unit, "ppm");
            for (const Point &pt : kPoints) {
                SCOPED_TRACE(pt.sample);
                const int k = pointAt(d, whole->DateTimes(pt.sample));
                ASSERT_GE(k, 0);
                EXPECT_FLOAT_EQ(d.valueY(kMethaneSlot, k), ir == kLel ? pt.methaneLel : pt.methaneVol);
                EXPECT_FLOAT_EQ(d.valueY(kIrSlot, k), ir == kLel ? pt.irLel : pt.irVol);
                EXPECT_FLOAT_EQ(d.valueY(kCoSlot, k), pt.co);
            }
        }
    }
}

TEST_F(RangeChangePrint, AlarmGraphOpensInVolAboveTheLelRangeAndDrawsBothRanges)
{
    for (const AlarmCase &c : kAlarmCases) {
        SCOPED_TRACE(c.what);
        const auto log = reloadRangeAlarm(c.logNo);
        ASSERT_TRUE(log);
        ReportRequest r;
        r.DataType = kAlarmKind;
        r.PrintType = -1;
        r.UnitCAT = -10132;
        r.UnitIR = kLel;
        r.AlarmData = log;
        frmPrint chosen(r);
        chosen.LoadPrintGraph(true, false); // the trend chooses the IR range
        EXPECT_EQ(chosen.Request.UnitIR, c.opens);
        for (const qint16 ir : {kLel, kVol}) {
            SCOPED_TRACE(ir);
            r.UnitIR = ir;
            frmPrint report(r);
            report.LoadPrintGraph(true, true);
            const qtzgraph::GraphData &d = report.qtzPrint().data();
            ASSERT_EQ(d.SampleCount(), kAlarmSamples);
            for (const AlarmPoint &pt : c.points) {
                SCOPED_TRACE(pt.sample);
                EXPECT_FLOAT_EQ(d.valueY(kMethaneSlot, pt.sample),
                                ir == kLel ? pt.methaneLel : pt.methaneVol);
                EXPECT_FLOAT_EQ(d.valueY(kIrSlot, pt.sample), ir == kLel ? pt.irLel : pt.irVol);
                EXPECT_FLOAT_EQ(d.valueY(kCoSlot, pt.sample), pt.co);
            }
        }
    }
}

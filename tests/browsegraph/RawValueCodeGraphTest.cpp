// Trend files of older logs hold the instrument's raw words FD FD (65021) and
// FF 07 (65287) where a value code stands: every table lists them as "*****"
// and "-----", and no graph plots them, in the browse graph and the trend
// search graph, on an ordinary slot (CO, the temperature) and on a
// combustible one, in every range.
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "support/LocaleScope.h"
#include "support/TrendTestSupport.h"
#include "support/ValueCaseSupport.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/TrendPlotValues.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/panels/browse/BrowseGraphPlot.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <span>

using namespace valuecases;
namespace P = BrowseGraphPlot;
namespace TPV = TrendPlotValues;

namespace {

constexpr float kRawOver = 65021.0f, kRawNoData = 65287.0f;

struct Patch {
    int sample;
    int slot;
    float value;
};

// Writes the values into the trend file the reloaded log was read from.
bool patchTrendFile(const QString &path, std::span<const Patch> patches)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    for (const Patch &p : patches) {
        char bytes[4];
        qToLittleEndian(p.value, bytes);
        if (!f.seek(qint64(p.sample) * 42 + 8 + 4 * p.slot) || f.write(bytes, 4) != 4)
            return false;
    }
    return true;
}

// CO given a 100 %LEL concentration in the stored row: the same readings on
// a combustible slot (its second range names no unit, so it has one unit).
bool makeCoCombustible(qint64 seqNo)
{
    LogDatabase db;
    return db.open(AppGlobals::DatabasePath) &&
           db.exec(QStringLiteral("UPDATE Log_head SET Gas%1Ratio = 50000 WHERE SeqNo = ?").arg(kCoSlot + 1),
                   {seqNo});
}

int codePointAt(const P::TrendPlot &p, OaDate t)
{
    for (size_t k = 0; k < p.x.size(); ++k)
        if (p.x[k] == t)
            return int(k);
    return -1;
}

class RawValueCodeGraph : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(store());
    }
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    TrendDataScope scope;
};

constexpr qint16 kCatUnits[] = {TPV::kRangeLel, TPV::kRangePpm, TPV::kRangeVol};
constexpr qint16 kIrUnits[] = {TPV::kRangeLel, TPV::kRangeVol};

} // namespace

TEST_F(RawValueCodeGraph, IntervalTrendNeverPlotsTheRawWords)
{
    const auto first = reloadRangeInterval();
    ASSERT_TRUE(first);
    const Patch patches[] = {{kCoSecond, kCoSlot, kRawOver},
                             {kCoSecond + 5, kCoSlot, kRawNoData},
                             {0, kTemperatureSlot, kRawNoData},
                             {kCoSecond + 5, kTemperatureSlot, kRawOver}};
    ASSERT_TRUE(patchTrendFile(first->TrendFilePath(), patches));
    for (const bool combustible : {false, true}) {
        SCOPED_TRACE(combustible ? "combustible CO" : "ordinary CO");
        if (combustible) {
            ASSERT_TRUE(makeCoCombustible(stored(kIntervalKind, kRangeIntervalLogNo).seqNo));
        }
        const auto log = reloadRangeInterval();
        ASSERT_TRUE(log);
        EXPECT_EQ(TPV::slotOf(*log, kCoSlot).kind(),
                  combustible ? TPV::SlotClass::Cat : TPV::SlotClass::Ordinary);
        for (const Patch &p : patches)
            ASSERT_FLOAT_EQ(log->GasValue(p.slot, p.sample).toFloat(), p.value);
        for (const qint16 cat : kCatUnits)
            for (const qint16 ir : kIrUnits) {
                SCOPED_TRACE(QStringLiteral("%1 %2").arg(cat).arg(ir).toStdString());
                const P::TrendPlot plot = P::PlotInterval(*log, cat, ir);
                for (const Patch &p : patches) {
                    const int k = codePointAt(plot, log->DateTimes(p.sample));
                    ASSERT_GE(k, 0) << p.sample;
                    EXPECT_FLOAT_EQ(plot.y[size_t(p.slot)][size_t(k)], qtzgraph::kNoData)
                        << p.sample << " " << p.slot;
                }
            }
        // With only CO left on, the two raw words are no plottable samples.
        for (const int ch : {kMethaneSlot, kIrSlot})
            log->setGasListInfo(ch, 10, false);
        EXPECT_EQ(P::CountPlotSamples(*log), kRangeSamples - 2);
    }
}

TEST_F(RawValueCodeGraph, AlarmTrendNeverPlotsTheRawWordsInEitherGraph)
{
    const auto first = reloadRangeAlarm(kRangeAlarmIrLogNo);
    ASSERT_TRUE(first);
    const Patch patches[] = {{0, kCoSlot, kRawOver},
                             {kRangeAlarmJudged + 1, kCoSlot, kRawNoData},
                             {1, kTemperatureSlot, kRawOver},
                             {kAlarmSamples - 1, kTemperatureSlot, kRawNoData}};
    ASSERT_TRUE(patchTrendFile(first->TrendFilePath(), patches));
    for (const bool combustible : {false, true}) {
        SCOPED_TRACE(combustible ? "combustible CO" : "ordinary CO");
        if (combustible) {
            ASSERT_TRUE(makeCoCombustible(stored(kAlarmKind, kRangeAlarmIrLogNo).seqNo));
        }
        const auto log = reloadRangeAlarm(kRangeAlarmIrLogNo);
        ASSERT_TRUE(log);
        for (const Patch &p : patches)
            ASSERT_FLOAT_EQ(log->Value(p.slot, p.sample), p.value);
        for (const qint16 cat : kCatUnits)
            for (const qint16 ir : kIrUnits) {
                SCOPED_TRACE(QStringLiteral("%1 %2").arg(cat).arg(ir).toStdString());
                const P::TrendPlot plot = P::PlotAlarm(*log, cat, ir);
                uclQtzGraph search; // the trend search window's filling
                TPV::FillAlarmTrend(search, *log, cat, ir);
                for (const Patch &p : patches) {
                    EXPECT_FLOAT_EQ(plot.y[size_t(p.slot)][size_t(p.sample)], qtzgraph::kNoData)
                        << p.sample << " " << p.slot;
                    EXPECT_FLOAT_EQ(search.data().valueY(p.slot, p.sample), qtzgraph::kNoData)
                        << p.sample << " " << p.slot;
                }
            }
    }
}

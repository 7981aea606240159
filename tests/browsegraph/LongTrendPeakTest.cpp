// A long interval trend reduced for the screen keeps its highest reading
// wherever it lies, stored through the store sequence and read back by the
// reload, as the browse graph gets it: 54,000 samples alternating 20 and
// 90 %LEL with one reading of 50 vol% (1000 %LEL, the highest reading of the
// log although its number is below 90); and, for a channel whose two units
// do not convert (no 100 %LEL concentration), the peak of the range the
// graph shows in either channel order, however many readings of the other
// range there are.
#include "support/LongTrendSupport.h"
#include "ui/panels/browse/BrowseGraphPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace P = BrowseGraphPlot;
using longtrend::kSamples;
using longtrend::kSecondRange;

namespace {

constexpr qint16 kPeakLel = -10131, kPeakVol = -10133;
constexpr int kMethane = valuecases::kMethaneSlot;

// Each position in a log of its own, a dozen logs to an image (the ring
// holds about fourteen of them): both ends, next to them, odd and even
// samples (a 90 or a 20 replaced) over the whole span.
const int kPositions[][12] = {
    {0, 1, 2, 17, 1001, 4096, 13337, 26999, 27000, 40001, 53998, 53999},
    {5, 250, 2731, 7777, 9990, 16360, 16361, 21846, 33333, 44444, 50000, 53990},
    {9, 333, 3001, 6553, 11111, 19998, 24601, 30002, 36367, 41112, 47777, 52224},
};

// The drawn samples hold `peak` and the graph in `irUnit` draws it at
// `value` at the peak's time, and that is its highest point.
void expectPeakDrawn(const clsInterval &log, int channel, int peak, qint16 irUnit, float value)
{
    bool reduced = false;
    const std::vector<qint64> drawn = P::DrawnSamples(log, &reduced);
    EXPECT_TRUE(reduced);
    ASSERT_LE(drawn.size(), size_t(P::kPointCapacity));
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), peak), drawn.end());
    EXPECT_EQ(drawn.back(), kSamples - 1);
    const P::TrendPlot plot = P::PlotInterval(log, -10132, irUnit);
    const auto &y = plot.y[size_t(channel)];
    const auto top = std::max_element(y.begin(), y.end());
    ASSERT_NE(top, y.end());
    EXPECT_FLOAT_EQ(*top, value);
    EXPECT_EQ(plot.x[size_t(top - y.begin())], log.DateTimes(peak));
}

// The drawn samples hold `peak`, which the graph in `irUnit` draws at
// `value`, and the readings of the other range at their bare numbers
// `others` (units that do not convert): no reading goes undrawn.
void expectEveryRangeDrawn(const clsInterval &log, int channel, int peak, qint16 irUnit, float value,
                           std::initializer_list<float> others)
{
    const std::vector<qint64> drawn = P::DrawnSamples(log);
    ASSERT_LE(drawn.size(), size_t(P::kPointCapacity));
    const P::TrendPlot plot = P::PlotInterval(log, -10132, irUnit);
    const auto &y = plot.y[size_t(channel)];
    const auto at = std::find(plot.x.begin(), plot.x.end(), log.DateTimes(peak));
    ASSERT_NE(at, plot.x.end());
    EXPECT_FLOAT_EQ(y[size_t(at - plot.x.begin())], value);
    for (const float v : others)
        EXPECT_NE(std::find(y.begin(), y.end(), v), y.end()) << v;
    EXPECT_EQ(std::find(y.begin(), y.end(), qtzgraph::kNoData), y.end());
}

} // namespace

TEST(LongTrendPeak, HighestReadingKeptAtEveryPositionTried)
{
    int tried = 0;
    for (const auto &positions : kPositions) {
        TrendDataScope scope;
        QList<IntervalEncoder::Log> logs;
        for (int k = 0; k < 12; ++k)
            logs << longtrend::trend(quint16(200 + k), quint8(1 + k), valuecases::methane(), [&](int i) {
                return i == positions[k] ? quint16(kSecondRange | 500) : quint16(i % 2 ? 90 : 20);
            });
        const auto stored = longtrend::storeAndReload(scope, logs);
        ASSERT_EQ(stored.size(), 12u);

        for (const auto &[day, log] : stored) {
            // The log of day d holds the peak of position d - 1.
            ASSERT_GE(day, 1);
            ASSERT_LE(day, 12);
            const int peak = positions[day - 1];
            SCOPED_TRACE(peak);
            ++tried;
            ASSERT_EQ(log->DataCount(), kSamples);
            ASSERT_FLOAT_EQ(log->sample(peak).Values[kMethane], 50);
            ASSERT_TRUE((log->LoFlag(peak) >> kMethane) & 1);
            // Drawn in vol% (its second range) the peak stands at 50 over
            // 1.0 and 4.5; in %LEL it is at the top line over 20 and 90.
            expectPeakDrawn(*log, kMethane, peak, kPeakVol, 50);
            expectPeakDrawn(*log, kMethane, peak, kPeakLel, 100);
        }
    }
    EXPECT_EQ(tried, 36);
}

// A two-unit channel without a 100 %LEL concentration cannot draw a reading
// of one range in the other's unit: each is drawn by its number. The
// readings of each range keep their peak among any number of the other's:
// the IR channel (vol% first, "not used" ratio) alternating 6.0 vol% and
// 90 %LEL with one 50.0 vol%, and the catalytic one (%LEL first, ratio 0)
// alternating 20 %LEL and 5.0 vol% with one 95 %LEL, under either option.
TEST(LongTrendPeak, PeakOfAChannelWhoseUnitsDoNotConvertKeptInBothOrders)
{
    IntervalEncoder::GasEntry ir = valuecases::irMethane();
    ir.ratio = 0xFEFE;
    IntervalEncoder::GasEntry cat = valuecases::methane();
    cat.ratio = 0;
    const int positions[] = {1, 16360, 16361, 27001, 40000, 53998};
    const int kLogs = int(std::size(positions));

    TrendDataScope scope;
    QList<IntervalEncoder::Log> logs;
    for (int k = 0; k < kLogs; ++k) {
        const int peak = positions[k];
        logs << longtrend::trend(quint16(300 + k), quint8(1 + k), ir, [peak](int i) {
            return i == peak ? quint16(500) : quint16(i % 2 ? kSecondRange | 90 : 60);
        });
        logs << longtrend::trend(quint16(400 + k), quint8(11 + k), cat, [peak](int i) {
            return i == peak ? quint16(95) : quint16(i % 2 ? kSecondRange | 50 : 20);
        });
    }
    const auto stored = longtrend::storeAndReload(scope, logs);
    ASSERT_EQ(stored.size(), size_t(2 * kLogs));
    for (const auto &[day, log] : stored) {
        const bool vol = day <= 10;
        const int peak = positions[vol ? day - 1 : day - 11];
        SCOPED_TRACE(::testing::Message() << (vol ? "vol% first" : "%LEL first") << ", peak " << peak);
        const int channel = longtrend::slotOf(vol ? ir : cat);
        ASSERT_EQ(log->DataCount(), kSamples);
        ASSERT_FLOAT_EQ(log->sample(peak).Values[size_t(channel)], vol ? 50 : 95);
        ASSERT_FALSE((log->LoFlag(peak) >> channel) & 1);
        ASSERT_LE(log->GasListInfo(channel, 18).toFloat(), 0);
        for (const qint16 option : {kPeakVol, kPeakLel}) {
            SCOPED_TRACE(option);
            if (vol)
                expectEveryRangeDrawn(*log, channel, peak, option, 50, {6, 90});
            else
                expectEveryRangeDrawn(*log, channel, peak, option, 95, {20, 5});
        }
    }
}

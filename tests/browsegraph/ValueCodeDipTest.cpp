// A value code is no reading: a long interval trend reduced for the graph
// keeps a dip (and a peak) that lies right beside one, on the screen and on
// the printed graph, and still draws the gap of the code. Stored through the
// store sequence and read back by the reload: oxygen, 54,000 samples
// alternating 20.8 and 20.9 vol%, with dips to 15.0 and peaks to 23.5 at a
// dozen places each, a value code right after or right before every one of
// them; one log per code (no data, over, not used, and the raw words 65021
// and 65287 of older logs).
#include "support/LocaleScope.h"
#include "support/LongTrendSupport.h"
#include "support/PrintedGraph.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/panels/browse/BrowseGraphPlot.h"
#include "ui/print/ReportPrint.h"
#include "ui/print/frmPrint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace P = BrowseGraphPlot;
using longtrend::kSamples;

namespace {

constexpr int kOxygenSlot = 0;
constexpr quint16 kLow = 208, kHigh = 209, kDip = 150, kPeak = 235; // 20.8, 20.9, 15.0, 23.5 vol%
constexpr float kDipValue = 15.0f, kPeakValue = 23.5f;

// Oxygen in slot 0: one range of 0-25.0 vol% in steps of 0.1.
IntervalEncoder::GasEntry oxygen()
{
    IntervalEncoder::GasEntry g;
    g.code = quint8(2 + kOxygenSlot);
    g.name = "O2";
    g.pointUnit = 0x01; // 1 decimal, vol%
    g.desit = 1;
    g.full = 250;
    g.pointUnitL = 0x01;
    g.desitL = 1;
    g.fullL = 250;
    g.ratio = 0xFEFE;
    return g;
}

// Both ends, next to them and over the whole span; the code stands after the
// dip or peak at even places and before it at odd ones.
constexpr int kDips[] = {1, 17, 1001, 4096, 9999, 13337, 16361, 27000, 33333, 40001, 47777, 53997};
constexpr int kPeaks[] = {200, 2731, 6553, 11111, 19998, 24601, 30002, 36367, 41112, 44444, 50000, 53000};
constexpr int kPlaces = int(std::size(kDips));

int codeBeside(int place, int k)
{
    return k % 2 ? place - 1 : place + 1;
}

struct CodeCase {
    const char *what;
    quint16 word;   // the word the instrument logs
    float rewrite;  // 0, or the raw word an older log holds in its trend file
    float reloaded; // the stored value the reload gives
};
const CodeCase kCodes[] = {
    {"no data", 0xFFFF, 0, -10000},           {"over", 0xFDFD, 0, -10253},
    {"not used", 0xFEFE, 0, -10254},          {"raw word 65021", 0xFFFF, 65021, 65021},
    {"raw word 65287", 0xFFFF, 65287, 65287},
};

// The value a graph draws at the point of a time; no point gives NaN.
float drawnAt(const qtzgraph::GraphData &d, int series, OaDate t)
{
    for (int p = 0; p < d.SampleCount(); ++p)
        if (d.valueX(p) == t)
            return d.valueY(series, p);
    return std::numeric_limits<float>::quiet_NaN();
}

} // namespace

TEST(ValueCodeDip, DipAndPeakBesideEveryValueCodeDrawnOnScreenAndOnPaper)
{
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    TrendDataScope scope;
    std::vector<int> codeSamples;
    for (int k = 0; k < kPlaces; ++k) {
        codeSamples.push_back(codeBeside(kDips[k], k));
        codeSamples.push_back(codeBeside(kPeaks[k], k));
    }
    QList<IntervalEncoder::Log> logs;
    for (size_t c = 0; c < std::size(kCodes); ++c)
        logs << longtrend::trend(quint16(600 + c), quint8(1 + c), oxygen(), [&](int i) {
            for (int k = 0; k < kPlaces; ++k) {
                if (i == kDips[k])
                    return kDip;
                if (i == kPeaks[k])
                    return kPeak;
            }
            if (std::find(codeSamples.begin(), codeSamples.end(), i) != codeSamples.end())
                return kCodes[c].word;
            return i % 2 ? kHigh : kLow;
        });
    auto stored = longtrend::storeAndReload(scope, logs);
    ASSERT_EQ(stored.size(), std::size(kCodes));
    for (const auto &[day, log] : stored)
        if (const float raw = kCodes[size_t(day - 1)].rewrite; raw != 0) {
            ASSERT_TRUE(longtrend::overwriteStored(*log, kOxygenSlot, codeSamples, raw));
        }
    stored = longtrend::reloadStored();
    ASSERT_EQ(stored.size(), std::size(kCodes));

    for (const auto &[day, log] : stored) {
        const CodeCase &c = kCodes[size_t(day - 1)];
        SCOPED_TRACE(c.what);
        ASSERT_EQ(log->DataCount(), kSamples);
        for (int i : codeSamples)
            ASSERT_FLOAT_EQ(log->GasValue(kOxygenSlot, i).toFloat(), c.reloaded) << i;

        // On the screen: the browse graph's points.
        bool reduced = false;
        const std::vector<qint64> drawn = P::DrawnSamples(*log, &reduced);
        ASSERT_TRUE(reduced);
        const P::TrendPlot plot = P::PlotInterval(*log, -10132, -10131);
        qtzgraph::GraphData screen;
        screen.AddSample(QStringLiteral("O2"));
        for (size_t p = 0; p < plot.x.size(); ++p) {
            screen.setValueX(int(p), plot.x[p]);
            screen.setValueY(0, int(p), plot.y[kOxygenSlot][p]);
        }
        screen.setSampleCount(qint16(plot.x.size()));

        // On paper: the printed graph of the same trend.
        const ReportRequest r = printedgraph::IntervalGraph(log, -10132, -10131);
        frmPrint report(r);
        report.LoadPrintGraph(true, true);
        const qtzgraph::GraphData &paper = report.qtzPrint().data();

        const qtzgraph::GraphData *graphs[] = {&screen, &paper};
        for (const qtzgraph::GraphData *graph : graphs) {
            SCOPED_TRACE(graph == &screen ? "screen" : "paper");
            for (int k = 0; k < kPlaces; ++k) {
                SCOPED_TRACE(::testing::Message() << "dip " << kDips[k] << ", peak " << kPeaks[k]);
                EXPECT_FLOAT_EQ(drawnAt(*graph, kOxygenSlot, log->DateTimes(kDips[k])), kDipValue);
                EXPECT_FLOAT_EQ(drawnAt(*graph, kOxygenSlot, log->DateTimes(kPeaks[k])), kPeakValue);
                // The code beside each keeps its gap.
                EXPECT_FLOAT_EQ(drawnAt(*graph, kOxygenSlot, log->DateTimes(codeBeside(kDips[k], k))),
                                qtzgraph::kNoData);
                EXPECT_FLOAT_EQ(drawnAt(*graph, kOxygenSlot, log->DateTimes(codeBeside(kPeaks[k], k))),
                                qtzgraph::kNoData);
            }
            EXPECT_EQ(graph->valueX(0), log->DateTimes(0));
            EXPECT_EQ(graph->valueX(graph->SampleCount() - 1), log->DateTimes(kSamples - 1));
        }
    }
}

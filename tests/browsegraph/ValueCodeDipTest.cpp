// A value code is no reading: a long interval trend reduced for the graph
// keeps a dip (and a peak) that lies right beside one, on the screen and on
// the printed graph, and still draws the gap of the code. Stored through the
// store sequence and read back by the reload: oxygen, 54,000 samples
// alternating 20.8 and 20.9 vol%, with dips to 15.0 and peaks to 23.5 at a
// dozen places each, a value code right after or right before every one of
// them; one log per code (no data, over, not used, and the raw words 65021
// and 65287 of older logs).
#include "print/PrintSupport.h"
#include "support/LocaleScope.h"
#include "support/LongTrendSupport.h"
#include "support/PrintedGraph.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/panels/browse/BrowseGraphPlot.h"
#include "ui/print/ReportPrint.h"
#include "ui/print/frmPrint.h"

#include "shared/modGasCommon.h"
#include "ui/graph/GraphScale.h"
#include "ui/graph/TrendPlotValues.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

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
    {"no data", 0xFFFF, 0, -10000},
    {"over", 0xFDFD, 0, -10253},
    {"not used", 0xFEFE, 0, -10254},
    {"raw word 65021", 0xFFFF, 65021, 65021},
    {"raw word 65287", 0xFFFF, 65287, 65287},
    // The status code of OVER stored as a number: counted among the
    // plottable samples, yet no reading either, never a step's lowest.
    {"OVER code -10007", 0xFFFF, -10007, -10007},
};

// The value a graph draws at the point of a time; no point gives NaN.
float drawnAt(const qtzgraph::GraphData &d, int series, OaDate t)
{
    for (int p = 0; p < d.SampleCount(); ++p)
        if (d.valueX(p) == t)
            return d.valueY(series, p);
    return std::numeric_limits<float>::quiet_NaN();
}

// The sample each point of a graph stands for, by its time.
std::vector<int> samplesOfPoints(const qtzgraph::GraphData &g, const clsInterval &log)
{
    std::vector<int> out;
    int i = 0;
    for (int p = 0; p < g.SampleCount(); ++p) {
        while (i < log.DataCount() && log.DateTimes(i) != g.valueX(p))
            ++i;
        out.push_back(i);
    }
    return out;
}

// Lines a graph draws across a value code of the channel: two neighbouring
// points that both have data, with a code between their samples, and no
// break of the line between them.
int linesAcrossCodes(const qtzgraph::GraphData &g, int series, const clsInterval &log, int slot)
{
    const std::vector<int> at = samplesOfPoints(g, log);
    std::vector<int> codesBefore(size_t(log.DataCount()) + 1, 0);
    for (qint64 i = 0; i < log.DataCount(); ++i)
        codesBefore[size_t(i) + 1] =
            codesBefore[size_t(i)] + (modGasCommon::IsNoReading(log.sample(i).Values[size_t(slot)]) ? 1 : 0);
    int lines = 0;
    for (int p = 0; p + 1 < g.SampleCount(); ++p)
        if (!qtzgraph::IsNoData(g.valueY(series, p)) && !qtzgraph::IsNoData(g.valueY(series, p + 1)) &&
            !g.LineBreak(series, p + 1) &&
            codesBefore[size_t(at[size_t(p + 1)])] != codesBefore[size_t(at[size_t(p)]) + 1])
            ++lines;
    return lines;
}

// The browse graph's points of the oxygen series, as its panel draws them.
void plotOnScreen(qtzgraph::GraphData &screen, const clsInterval &log)
{
    const P::TrendPlot plot = P::PlotInterval(log, -10132, -10131);
    screen.AddSample(QStringLiteral("O2"));
    screen.setSampleVisible(0, true);
    for (size_t p = 0; p < plot.x.size(); ++p) {
        screen.setValueX(int(p), plot.x[p]);
        screen.setValueY(0, int(p), plot.y[kOxygenSlot][p]);
    }
    for (int p : plot.breaks[kOxygenSlot])
        screen.setLineBreak(0, p, true);
    screen.setSampleCount(qint16(plot.x.size()));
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
        qtzgraph::GraphData screen;
        plotOnScreen(screen, *log);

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
            EXPECT_EQ(linesAcrossCodes(*graph, graph == &screen ? 0 : kOxygenSlot, *log, kOxygenSlot), 0);
        }
    }
}

// A value code on both sides of a dip, the two often of different kinds (no
// data before and the raw word 65021 after, as in records 18000 to 18002 of
// a 23,000-sample oxygen trend): both gaps are drawn, on screen and on
// paper, the cursor stops on each code, and no line of the whole graph
// crosses a code. With MORVEX_SHOTS set to a folder the screen graph around
// the dip and a printed page of such a dip are saved there.
TEST(ValueCodeDip, GapOnBothSidesOfADipOnScreenAndOnPaper)
{
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    constexpr int kCount = 23000;
    constexpr int kBothDips[] = {1, 17, 2731, 6001, 9999, 12345, 16361, 18001, 19998, 21111, 22222, 22997};
    // The codes before and after each dip, in turn.
    const struct {
        float before, after;
    } kPairs[] = {{-10000, 65021}, {65021, -10000},  {-10007, -10000}, {-10000, -10253},
                  {65287, 65021},  {-10254, -10007}, {-10000, -10000}};
    TrendDataScope scope;
    std::vector<int> codeSamples;
    for (int d : kBothDips) {
        codeSamples.push_back(d - 1);
        codeSamples.push_back(d + 1);
    }
    auto stored = longtrend::storeAndReload(
        scope, {longtrend::trend(
                   650, 1, oxygen(),
                   [&](int i) {
                       if (std::find(std::begin(kBothDips), std::end(kBothDips), i) != std::end(kBothDips))
                           return kDip;
                       if (std::find(codeSamples.begin(), codeSamples.end(), i) != codeSamples.end())
                           return quint16(0xFFFF);
                       return i % 2 ? kHigh : kLow;
                   },
                   kCount)});
    ASSERT_EQ(stored.size(), 1u);
    // Each code as the trend file holds it.
    for (size_t k = 0; k < std::size(kBothDips); ++k) {
        const auto &pair = kPairs[k % std::size(kPairs)];
        ASSERT_TRUE(longtrend::overwriteStored(*stored.begin()->second, kOxygenSlot, {kBothDips[k] - 1},
                                               pair.before));
        ASSERT_TRUE(
            longtrend::overwriteStored(*stored.begin()->second, kOxygenSlot, {kBothDips[k] + 1}, pair.after));
    }
    stored = longtrend::reloadStored();
    ASSERT_EQ(stored.size(), 1u);
    const auto log = stored.begin()->second;
    ASSERT_EQ(log->DataCount(), kCount);
    bool reduced = false;
    P::DrawnSamples(*log, &reduced);
    ASSERT_TRUE(reduced);

    qtzgraph::GraphData screen;
    plotOnScreen(screen, *log);
    const ReportRequest r = printedgraph::IntervalGraph(log, -10132, -10131);
    frmPrint report(r);
    report.LoadPrintGraph(true, true);
    const qtzgraph::GraphData &paper = report.qtzPrint().data();
    const qtzgraph::GraphData *graphs[] = {&screen, &paper};
    for (const qtzgraph::GraphData *graph : graphs) {
        SCOPED_TRACE(graph == &screen ? "screen" : "paper");
        const int series = graph == &screen ? 0 : kOxygenSlot;
        const std::vector<int> at = samplesOfPoints(*graph, *log);
        for (size_t k = 0; k < std::size(kBothDips); ++k) {
            const int d = kBothDips[k];
            SCOPED_TRACE(::testing::Message() << "dip " << d);
            const auto p = int(std::find(at.begin(), at.end(), d) - at.begin());
            ASSERT_LT(p, graph->SampleCount());
            EXPECT_FLOAT_EQ(graph->valueY(series, p), kDipValue);
            // Its neighbouring points are the two codes, each drawn as a gap.
            ASSERT_GT(p, 0);
            ASSERT_LT(p + 1, graph->SampleCount());
            EXPECT_EQ(at[size_t(p - 1)], d - 1);
            EXPECT_EQ(at[size_t(p + 1)], d + 1);
            EXPECT_TRUE(qtzgraph::IsNoData(graph->valueY(series, p - 1)));
            EXPECT_TRUE(qtzgraph::IsNoData(graph->valueY(series, p + 1)));
        }
        EXPECT_EQ(linesAcrossCodes(*graph, series, *log, kOxygenSlot), 0);
    }

    // The cursor steps from the dip onto each code, which reads "-----".
    const std::vector<int> onScreen = samplesOfPoints(screen, *log);
    const auto dipPoint = int(std::find(onScreen.begin(), onScreen.end(), 18001) - onScreen.begin());
    for (const int key : {qtzgraph::kKeyRight, qtzgraph::kKeyLeft}) {
        qtzgraph::GraphData d = screen;
        d.cursorIndex = float(dipPoint);
        EXPECT_TRUE(qtzgraph::CursorReadout(d, int(d.cursorIndex)).contains(QStringLiteral("O2 : 15.0\r\n")));
        ASSERT_TRUE(qtzgraph::ArrowKey(d, key, 0, 300));
        const int c = int(d.cursorIndex);
        EXPECT_EQ(onScreen[size_t(c)], key == qtzgraph::kKeyRight ? 18002 : 18000);
        EXPECT_TRUE(qtzgraph::CursorReadout(d, c).contains(QStringLiteral("O2 : -----\r\n")))
            << qtzgraph::CursorReadout(d, c).toStdString();
    }

    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    if (shots.isEmpty() || !QDir().mkpath(shots))
        return;
    // The browse graph around records 18000 to 18002.
    {
        uclQtzGraph g;
        g.resize(900, 450);
        const P::TrendPlot plot = P::PlotInterval(*log, -10132, -10131);
        TrendPlotValues::AddSeries(g, plot.series[size_t(kOxygenSlot)]);
        for (size_t p = 0; p < plot.x.size(); ++p) {
            g.setValueX(int(p), plot.x[p]);
            g.setValueY(0, int(p), plot.y[kOxygenSlot][p]);
        }
        g.setSampleCount(qint16(plot.x.size()));
        g.setTitleTop(QStringLiteral("records 17990 to 18012"));
        g.setCursorVisible(false);
        g.show();
        g.setMinX(float(g.data().Seconds(dipPoint - 8)));
        g.setMaxX(float(g.data().Seconds(dipPoint + 8)));
        g.Refresh();
        QApplication::processEvents();
        g.grab().save(QDir(shots).filePath(QStringLiteral("gap-both-sides-screen.png")));
    }
    // A page of a short trend with such a dip: no data, 15.0, the raw word
    // 65021, and a dip with a code on one side only beside it.
    auto shortLog = longtrend::storeAndReload(scope, {longtrend::trend(
                                                         651, 2, oxygen(),
                                                         [](int i) {
                                                             if (i == 30 || i == 45)
                                                                 return kDip;
                                                             if (i == 29 || i == 31 || i == 46)
                                                                 return quint16(0xFFFF);
                                                             return i % 2 ? kHigh : kLow;
                                                         },
                                                         60)});
    ASSERT_EQ(shortLog.count(2), 1u); // by the day of its first sample
    ASSERT_TRUE(longtrend::overwriteStored(*shortLog.at(2), kOxygenSlot, {31}, 65021));
    shortLog = longtrend::reloadStored();
    ASSERT_EQ(shortLog.count(2), 1u);
    ReportRequest page = printedgraph::IntervalGraph(shortLog.at(2), -10132, -10131);
    printtest::GridSource window;
    printtest::fill(window.grid(ReportSource::Grid::Summary), {QStringLiteral("O2")});
    page.frmObj = &window;
    const QString pdf = scope.file(QStringLiteral("gap-both-sides.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    EXPECT_EQ(ReportPrint::PrintOn(page, printer).outcome, ReportPrint::Outcome::Printed);
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), pdf,
                       QDir(shots).filePath(QStringLiteral("gap-both-sides-page"))});
}

// Codes everywhere: every third sample of a 54,000-sample oxygen trend has
// no data, so nearly every step holds codes between its readings. The graph
// still holds the whole log within its points, with no line across a code
// and every dip drawn, on screen and on paper (dips far apart: the steps
// grow with the gaps they keep, and two equal dips in one step are drawn as
// one).
TEST(ValueCodeDip, CodesEverywhereKeepTheirGapsWithinTheGraphsPoints)
{
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    static constexpr int kFarDips[] = {1, 1001, 4096, 9999, 13337, 16361, 27000, 33333, 40001, 47777, 53997};
    TrendDataScope scope;
    const auto stored = longtrend::storeAndReload(
        scope, {longtrend::trend(660, 1, oxygen(), [](int i) {
            if (std::find(std::begin(kFarDips), std::end(kFarDips), i) != std::end(kFarDips))
                return kDip;
            if (i % 3 == 1)
                return quint16(0xFFFF);
            return i % 2 ? kHigh : kLow;
        })});
    ASSERT_EQ(stored.size(), 1u);
    const auto log = stored.begin()->second;
    qtzgraph::GraphData screen;
    plotOnScreen(screen, *log);
    const ReportRequest r = printedgraph::IntervalGraph(log, -10132, -10131);
    frmPrint report(r);
    report.LoadPrintGraph(true, true);
    const qtzgraph::GraphData *graphs[] = {&screen, &report.qtzPrint().data()};
    for (const qtzgraph::GraphData *graph : graphs) {
        SCOPED_TRACE(graph == &screen ? "screen" : "paper");
        const int series = graph == &screen ? 0 : kOxygenSlot;
        ASSERT_LE(graph->SampleCount(), qtzgraph::kSamplePlaces);
        EXPECT_EQ(graph->valueX(graph->SampleCount() - 1), log->DateTimes(kSamples - 1));
        EXPECT_EQ(linesAcrossCodes(*graph, series, *log, kOxygenSlot), 0);
        for (int d : kFarDips)
            EXPECT_FLOAT_EQ(drawnAt(*graph, series, log->DateTimes(d)), kDipValue) << d;
    }
}

// Two oxygen channels whose codes fall at different samples: a code kept
// for the gap of one channel may split the line of the other between two of
// its own codes, so gaps are kept until no line of either channel crosses a
// code, on screen and on paper.
TEST(ValueCodeDip, CodesOfTwoChannelsKeepEachOthersGaps)
{
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    using namespace IntervalEncoder;
    constexpr quint16 kLogNo = 670;
    IntervalEncoder::GasEntry second = oxygen();
    second.code = quint8(2 + kOxygenSlot + 1);
    second.name = "O2B";
    HeaderA a = valuecases::headerA(kLogNo, PackedDate{24, 7, 1, 8, 0, 0}, 10);
    a.gases = {oxygen(), second};
    HeaderB b = valuecases::headerB(kLogNo);
    LevelEntry levels = b.entries.front();
    b.entries.clear();
    for (int slot : {kOxygenSlot, kOxygenSlot + 1}) {
        levels.code = quint8(18 + slot);
        b.entries << levels;
    }
    const auto word = [](int slot, int i) {
        const bool code = slot == kOxygenSlot ? (i * 7) % 11 == 3 : (i * 5) % 13 == 2 || (i * 5) % 13 == 7;
        if (code)
            return quint16(0xFFFF);
        return quint16((i * (slot + 3)) % 17 == 0 ? kDip : (i % 2 ? kHigh : kLow));
    };
    Log log;
    log.headerA = headerA(a);
    log.headerB = headerB(b);
    for (int i = 0; i < kSamples; ++i)
        log.words << runWord(quint8(kOxygenSlot), word(kOxygenSlot, i), 1)
                  << runWord(quint8(kOxygenSlot + 1), word(kOxygenSlot + 1, i), 1);
    TrendDataScope scope;
    const auto stored = longtrend::storeAndReload(scope, {log});
    ASSERT_EQ(stored.size(), 1u);
    const auto trend = stored.begin()->second;
    ASSERT_EQ(trend->DataCount(), kSamples);
    const P::TrendPlot plot = P::PlotInterval(*trend, -10132, -10131);
    const ReportRequest r = printedgraph::IntervalGraph(trend, -10132, -10131);
    frmPrint report(r);
    report.LoadPrintGraph(true, true);
    for (int slot : {kOxygenSlot, kOxygenSlot + 1}) {
        SCOPED_TRACE(slot);
        qtzgraph::GraphData screen;
        screen.AddSample(QStringLiteral("O2"));
        for (size_t p = 0; p < plot.x.size(); ++p) {
            screen.setValueX(int(p), plot.x[p]);
            screen.setValueY(0, int(p), plot.y[size_t(slot)][p]);
        }
        for (int p : plot.breaks[size_t(slot)])
            screen.setLineBreak(0, p, true);
        screen.setSampleCount(qint16(plot.x.size()));
        EXPECT_EQ(linesAcrossCodes(screen, 0, *trend, slot), 0);
        EXPECT_EQ(linesAcrossCodes(report.qtzPrint().data(), slot, *trend, slot), 0);
        EXPECT_LE(screen.SampleCount(), qtzgraph::kSamplePlaces);
        EXPECT_EQ(screen.valueX(screen.SampleCount() - 1), trend->DateTimes(kSamples - 1));
    }
}

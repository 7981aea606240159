// Value codes at random places of long interval trends, on every channel and
// of every kind the program knows, from a few a channel up to more than the
// graph's points can hold: no drawn line of the browse graph or the printed
// graph crosses a code, at any zoom, on a fine and on a coarse device grid;
// while the points hold them, the readings right before and after every run
// of codes and the run's first and last code are drawn; a lone oxygen dip
// between two codes shows as a dot at least a screen pixel wide on a 300 and
// a 1200 dpi page, apart from the readings beside it. The codes' places are
// the generator's, which wrote them into the samples.
#include "browse/BrowseRecords.h"
#include "graph/RecordingCanvas.h"
#include "records/clsInterval.h"
#include "shared/modSettings.h"
#include "support/LocaleScope.h"
#include "support/PrintedGraph.h"
#include "ui/graph/DrawnSamples.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/GraphPainter.h"
#include "ui/graph/GraphScale.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/panels/browse/BrowseGraph.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/browse/BrowsePanelHost.h"
#include "ui/print/frmPrint.h"
#include "ui/shell/ViewState.h"

#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <vector>

namespace codegaps {

using qtzgraph::GraphData;

constexpr int kChannels = 7; // six gases and the temperature
constexpr int kOxygen = 0;
constexpr int kSeconds = 10; // between samples
const OaDate kStart = OaDate::fromParts(2024, 5, 6, 7, 0, 0);
constexpr float kDip = 15.0f;

// What a channel stores where it has no reading: no data, over, not used,
// the raw words 65021 and 65287 of older logs, and the OVER code.
constexpr float kCodes[] = {-10000, -10253, -10254, 65021, 65287, -10007};

struct Shape {
    const char *what;
    unsigned seed;
    double density;                 // share of a coded channel's samples that hold a code
    std::array<bool, kChannels> on; // the channels with codes
    bool gapsFit;                   // the graph's points hold every gap
};

// gtest names a case by its shape.
void PrintTo(const Shape &s, std::ostream *os)
{
    *os << s.what;
}

struct Trend {
    std::shared_ptr<clsInterval> log;
    std::array<std::vector<int>, kChannels> codes; // the samples holding one, ascending
    std::vector<int> dips;                         // lone oxygen readings between two codes
};

// 53,999 samples of seven channels: oxygen at 20.7 to 20.9 vol% with a
// dozen dips to 15.0 that have a code on both sides, CO, H2S, methane in ppm
// (a combustible gas), CO2, NO2 and the temperature at random readings; runs
// of one to three codes of random kinds at random places.
Trend generate(const Shape &shape)
{
    constexpr int n = clsInterval::kSampleLimit - 1;
    std::mt19937 rng(shape.seed);
    auto below = [&rng](int k) { return int(rng() % unsigned(k)); };
    Trend t;
    t.log = std::make_shared<clsInterval>();
    clsInterval &log = *t.log;
    browsetest::setHeader(log, QStringLiteral("iv_CODES"), kStart, kSeconds);
    using browsetest::gas;
    browsetest::setGas(log, 0, gas("O2", 25, 1, "vol%"));
    browsetest::setGas(log, 1, gas("CO", 500, 0, "ppm"));
    browsetest::setGas(log, 2, gas("H2S", 100, 1, "ppm"));
    browsetest::setGas(log, 3, gas("CH4", 50000, 0, "ppm", 50000));
    browsetest::setGas(log, 4, gas("CO2", 5000, 0, "ppm"));
    browsetest::setGas(log, 5, gas("NO2", 20, 1, "ppm"));
    browsetest::setGas(log, 6, gas("Temperature", 70, 1, "C"));

    std::vector<std::array<float, kChannels>> v(n);
    for (auto &s : v) {
        s = {20.7f + 0.1f * float(below(3)), float(below(500)),        0.1f * float(below(1000)),
             50.0f * float(below(1000)),     float(300 + below(4000)), 0.1f * float(below(200)),
             20.0f + 0.1f * float(below(50))};
    }
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!shape.on[size_t(ch)])
            continue;
        // Runs of 1 to 3 codes, 2 on average.
        const auto startsPer = unsigned(1e6 * shape.density / 2);
        for (int i = 0; i < n; ++i)
            if (rng() % 1000000u < startsPer)
                for (int k = below(3); k >= 0 && i < n; --k, ++i)
                    v[size_t(i)][size_t(ch)] = kCodes[below(int(std::size(kCodes)))];
    }
    // The dips, far apart, with readings two samples away on either side.
    for (int k = 0; k < 12; ++k) {
        const int d = 600 + k * 4400 + below(400);
        for (int i = d - 2; i <= d + 2; ++i)
            v[size_t(i)][kOxygen] = 20.8f;
        v[size_t(d)][kOxygen] = kDip;
        v[size_t(d - 1)][kOxygen] = kCodes[below(int(std::size(kCodes)))];
        v[size_t(d + 1)][kOxygen] = kCodes[below(int(std::size(kCodes)))];
        t.dips.push_back(d);
    }
    log.setDataCount(n);
    for (int i = 0; i < n; ++i) {
        log.setDateTimes(i, kStart.addSeconds(double(kSeconds) * i));
        for (int ch = 0; ch < kChannels; ++ch) {
            const float value = v[size_t(i)][size_t(ch)];
            log.setGasValue(ch, i, value);
            if (std::find(std::begin(kCodes), std::end(kCodes), value) != std::end(kCodes))
                t.codes[size_t(ch)].push_back(i);
        }
        log.setGasValue(7, i, 0.0f);
    }
    return t;
}

const Shape kShapes[] = {
    {"a few codes on every channel", 11, 0.002, {true, true, true, true, true, true, true}, true},
    {"two channels, codes up to the points' budget", 12, 0.06, {true, false, false, true}, true},
    {"seven channels, a code at one sample in ten",
     13,
     0.1,
     {true, true, true, true, true, true, true},
     false},
    {"two channels, three codes in ten", 14, 0.3, {true, true}, false},
};

// The browse panel's graph drawing a log, as the Graph view shows it.
class PanelHost : public BrowsePanelHost {
public:
    ViewState &State() override { return state; }
    void LayoutBrowse() override
    {
        if (panel)
            panel->Layout(TwipScale(panel), {0, 0, 15000, 9000});
    }
    ViewState state;
    BrowsePanel *panel = nullptr;
};

GraphData screenGraph(const std::shared_ptr<clsInterval> &log)
{
    PanelHost host;
    BrowsePanel panel(host, nullptr);
    host.panel = &panel;
    panel.resize(1000, 620);
    host.state.SelectedLog.Types = 1;
    host.state.SelectedLog.Interval = log;
    panel.optBrowse[1]->setChecked(true);
    panel.Graph->DrawTrendGraph(false, false);
    return panel.qtzGraph->data();
}

GraphData pageGraph(const std::shared_ptr<clsInterval> &log)
{
    frmPrint report(printedgraph::IntervalGraph(log, -10132, -10131));
    report.LoadPrintGraph(true, true);
    return report.qtzPrint().data();
}

// The sample each point of a graph stands for.
std::vector<int> samplesOf(const GraphData &d)
{
    std::vector<int> at;
    for (int p = 0; p < d.SampleCount(); ++p)
        at.push_back(d.Seconds(p) / kSeconds);
    return at;
}

// The device column of a time on a surface of `unit` twips per device unit,
// as the series lines are placed.
int columnOf(const GraphData &d, double seconds, double unit)
{
    return int(std::lround((seconds - d.minX) * (d.scaleX / unit) + d.plot.left / unit));
}

struct Window {
    int zoom, position; // the scroll bar's position in samples
};

// Draws the series of the window on a recording surface.
RecordingCanvas drawLines(GraphData &d, Window w, double unit)
{
    d.minX = d.maxX = 0;
    d.zoom = 1;
    if (w.zoom > 1) {
        qtzgraph::ApplyZoom(d, w.zoom);
        qtzgraph::ScrollWindow(d, w.position);
    }
    RecordingCanvas c(15000, 9000, unit);
    qtzgraph::LayoutPlotArea(d, qtzgraph::GraphFrame{0, 0, 15000, 9000}, c);
    qtzgraph::DrawSeriesLines(d, c, qtzgraph::GraphStyle{});
    return c;
}

// Lines of the series that pass over the column of one of the channel's
// codes: a code's column strictly between a line's ends lies under it. On a
// grid fine enough for every sample to have columns of its own, that is
// every line across a code.
int linesOverCodes(const GraphData &d, const RecordingCanvas &c, int series, const std::vector<int> &codes,
                   double unit)
{
    std::vector<int> columns;
    for (int i : codes)
        columns.push_back(columnOf(d, double(i) * kSeconds, unit));
    std::sort(columns.begin(), columns.end());
    int over = 0;
    for (const RecordedSeries &s : c.series) {
        if (s.color != d.series(series).color)
            continue;
        for (const QLine &l : s.lines) {
            const int lo = std::min(l.x1(), l.x2()), hi = std::max(l.x1(), l.x2());
            const auto it = std::upper_bound(columns.begin(), columns.end(), lo);
            if (it != columns.end() && *it < hi)
                ++over;
        }
    }
    return over;
}

// The samples every run of codes of the channel needs drawn: its first and
// last code and the readings right before and after it.
std::set<int> besideCodes(const std::vector<int> &codes, int samples)
{
    std::set<int> need;
    for (size_t k = 0; k < codes.size(); ++k) {
        const int i = codes[k];
        if (k == 0 || codes[k - 1] != i - 1) {
            need.insert(i);
            if (i > 0)
                need.insert(i - 1);
        }
        if (k + 1 == codes.size() || codes[k + 1] != i + 1) {
            need.insert(i);
            if (i + 1 < samples)
                need.insert(i + 1);
        }
    }
    return need;
}

// Series told apart by their colours.
class SeriesColours {
public:
    SeriesColours() : m_saved(modSettings::GraphColors)
    {
        modSettings::GraphColors = {0x0000FF, 0x008000, 0xFF0000, 0x008080, 0x800080, 0x808000, 0x404040, 0};
    }
    ~SeriesColours() { modSettings::GraphColors = m_saved; }

private:
    std::array<qint32, 8> m_saved;
};

class CodeGaps : public ::testing::TestWithParam<Shape> {
protected:
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    SeriesColours colours;
};

} // namespace codegaps

using namespace codegaps;

// No line across a code, on the screen and the page, at zoom 1, 10 and 50,
// on a device grid fine enough to tell every sample apart and on the screen's
// and a 1200 dpi printer's; while the points hold every gap, each keeps the
// readings beside it and the first and last code of its run, and the dot that
// ends the line before a gap stands on the reading right before the code.
TEST_P(CodeGaps, NoLineAcrossACodeAndTheReadingsBesideEachKept)
{
    const Shape &shape = GetParam();
    const Trend trend = generate(shape);
    const int n = int(trend.log->DataCount());
    const GraphData graphs[] = {screenGraph(trend.log), pageGraph(trend.log)};
    for (const GraphData &graph : graphs) {
        SCOPED_TRACE(&graph == graphs ? "screen" : "page");
        ASSERT_GT(graph.SampleCount(), 0);
        ASSERT_LE(graph.SampleCount(), DrawnTrend::kPointCapacity);
        const std::vector<int> at = samplesOf(graph);
        EXPECT_EQ(at.front(), 0);
        EXPECT_EQ(at.back(), n - 1);
        const std::set<int> points(at.begin(), at.end());

        bool broken = false;
        for (int ch = 0; ch < kChannels; ++ch)
            for (int p = 0; p < graph.SampleCount(); ++p)
                broken = broken || graph.LineBreak(ch, p);
        // Codes beyond the budget break lines; within it none is broken.
        EXPECT_EQ(broken, !shape.gapsFit);

        if (shape.gapsFit)
            for (int ch = 0; ch < kChannels; ++ch) {
                int missing = 0;
                for (int i : besideCodes(trend.codes[size_t(ch)], n))
                    missing += points.count(i) ? 0 : 1;
                EXPECT_EQ(missing, 0) << "channel " << ch;
            }

        constexpr double kFine = 0.02, kScreen = 15, kPrinter = 1.2; // twips per device unit
        const Window windows[] = {{1, 0},
                                  {10, 0},
                                  {10, graph.SampleCount() / 2},
                                  {50, graph.SampleCount() / 3},
                                  {50, graph.SampleCount() - graph.SampleCount() / 50}};
        for (const Window &w : windows)
            for (double unit : {kFine, kScreen, kPrinter}) {
                SCOPED_TRACE(::testing::Message() << "zoom " << w.zoom << " at " << w.position << ", " << unit
                                                  << " twips per unit");
                GraphData d = graph;
                const RecordingCanvas c = drawLines(d, w, unit);
                for (int ch = 0; ch < kChannels; ++ch)
                    EXPECT_EQ(linesOverCodes(d, c, ch, trend.codes[size_t(ch)], unit), 0) << "channel " << ch;

                // Each gap ends with its dot on the reading right before
                // the code.
                if (!shape.gapsFit || unit != kFine || w.zoom != 50)
                    continue;
                for (int ch = 0; ch < kChannels; ++ch) {
                    std::set<int> dots;
                    for (const RecordedSeries &s : c.series)
                        if (s.color == d.series(ch).color)
                            for (const QPoint &p : s.dots)
                                dots.insert(p.x());
                    int ends = 0, missing = 0;
                    const std::vector<int> &codes = trend.codes[size_t(ch)];
                    for (size_t k = 0; k < codes.size(); ++k) {
                        const int before = codes[k] - 1;
                        const double t = double(before) * kSeconds;
                        if ((k > 0 && codes[k - 1] == before) || before < 0 || t < d.minX || t >= d.maxX)
                            continue;
                        ++ends;
                        missing += dots.count(columnOf(d, t, unit)) ? 0 : 1;
                    }
                    EXPECT_EQ(missing, 0) << "channel " << ch << ", of " << ends;
                }
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CodeGaps, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape> &info) {
                             return "Seed" + std::to_string(info.param.seed);
                         });

namespace codegaps {

struct Surface {
    const char *what;
    bool page; // the printed graph's points, else the browse graph's
    double dpi;
    QImage::Format format; // 32-bit images are written directly, others through the painter
    int lineWidth;         // the series pen, device units
};

// The oxygen series alone drawn on a white picture of 4 by 2 inches at the
// surface's resolution, as the graph's paint routine draws it there.
QImage drawOxygen(GraphData &d, const Surface &s)
{
    for (int ch = 0; ch < kChannels; ++ch)
        d.setSampleVisible(ch, ch == kOxygen);
    QImage image(int(std::lround(4 * s.dpi)), int(std::lround(2 * s.dpi)), s.format);
    image.setDotsPerMeterX(int(std::lround(s.dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(s.dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    qtzgraph::PainterCanvas canvas(painter, s.page, 0xFFFFFF);
    const qtzgraph::ScreenPixel px{15, 15};
    qtzgraph::LayoutPlotArea(d, qtzgraph::GraphFrame{0, 0, 4 * 1440.0, 2 * 1440.0}, canvas, px);
    qtzgraph::DrawSeriesLines(d, canvas, qtzgraph::GraphStyle{0, 1, s.lineWidth}, px);
    return image;
}

bool inked(const QImage &image, int x, int y)
{
    return image.rect().contains(x, y) && image.pixel(x, y) != qRgb(255, 255, 255);
}

} // namespace codegaps

// A lone oxygen dip between two codes (records 12001 and 14001 of a logged
// trend have one): on the page at 300 and 1200 dpi its dot is at least as
// wide as the series' line and as a pixel of the screen, so the dip shows as
// it does on the screen; on every surface no ink joins it to the readings
// around it, though they share its device column.
TEST(CodeGapsLoneDip, DotAsWideAsTheLineAndAScreenPixelAndApartFromTheReadingsBeside)
{
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    SeriesColours colours;
    const Trend trend = generate(kShapes[0]);
    const GraphData graphs[] = {screenGraph(trend.log), pageGraph(trend.log)};
    const Surface surfaces[] = {
        {"screen", false, 96, QImage::Format_RGB32, 1},
        {"page at 300 dpi", true, 300, QImage::Format_RGB32, 1},
        {"page at 1200 dpi, through the painter", true, 1200, QImage::Format_RGB888, 1},
        {"page at 300 dpi, a wide pen", true, 300, QImage::Format_RGB32, 5},
    };
    for (const Surface &s : surfaces) {
        SCOPED_TRACE(s.what);
        GraphData d = graphs[s.page ? 1 : 0];
        const QImage image = drawOxygen(d, s);
        const double unit = 1440.0 / s.dpi;
        const int least = std::max(s.lineWidth, int(s.dpi / 96));
        const int reach = std::max(least, s.lineWidth) + 1; // of the ink around a point
        auto row = [&](float value) { return int(std::lround(qtzgraph::yPos(d, value, kOxygen) / unit)); };
        const int dipRow = row(kDip), lowestReading = row(20.7f);
        ASSERT_GT(dipRow - lowestReading, 4 * reach);
        for (int dip : trend.dips) {
            SCOPED_TRACE(::testing::Message() << "dip at " << dip);
            const int x = columnOf(d, double(dip) * kSeconds, unit);
            // The dot: its ink through the dip's place, down and across.
            int top = dipRow, bottom = dipRow;
            ASSERT_TRUE(inked(image, x, dipRow));
            while (inked(image, x, top - 1))
                --top;
            while (inked(image, x, bottom + 1))
                ++bottom;
            int left = x, right = x;
            while (inked(image, left - 1, top))
                --left;
            while (inked(image, right + 1, top))
                ++right;
            EXPECT_GE(bottom - top + 1, least);
            EXPECT_GE(right - left + 1, least);
            // Nothing between it and the readings beside it.
            int between = 0;
            for (int cx = x - reach; cx <= x + reach; ++cx)
                for (int cy = lowestReading + reach; cy < dipRow - reach; ++cy)
                    between += inked(image, cx, cy) ? 1 : 0;
            EXPECT_EQ(between, 0);
        }
    }
}

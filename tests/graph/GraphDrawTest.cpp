// The paint routine on a recording surface: plot area, label columns, time
// labels, grid, series lines with their gaps, event marks and the cursor.
// Positions are checked against text sizes measured on the surface.
#include "graph/CaptionCheck.h"
#include "graph/CaptionInkJudge.h"
#include "graph/RecordingCanvas.h"
#include "shared/modMainLocale.h"
#include "support/LocaleRuns.h"
#include "ui/graph/GraphPainter.h"
#include "ui/graph/GraphScale.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <gtest/gtest.h>

using namespace qtzgraph;

namespace {

const OaDate kDrawStart = OaDate::fromParts(2026, 5, 4, 10, 0, 0);
const GraphFrame kFrame{0, 0, 30000, 15000};

// `series` named series with format "#0.0", `count` samples every minute,
// each series rising from 0 to 50.
GraphData trend(int series, int count)
{
    GraphData d;
    static const GraphColor colors[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x808000, 0x800080, 0x008080, 0x404040};
    for (int s = 0; s < series; ++s)
        d.AddSample(QStringLiteral("S%1").arg(s), colors[s % 7], QStringLiteral("ppm"), 0,
                    QStringLiteral("#0.0"), 100);
    for (int i = 0; i < count; ++i) {
        d.setValueX(i, kDrawStart.addSeconds(60.0 * i));
        for (int s = 0; s < series; ++s)
            d.setValueY(s, i, 50.0f * i / std::max(count - 1, 1));
    }
    d.setSampleCount(qint16(count));
    return d;
}

std::vector<const RecordedText *> textsIn(const RecordingCanvas &c, GraphColor color)
{
    std::vector<const RecordedText *> out;
    for (const RecordedText &t : c.texts)
        if (t.color == color)
            out.push_back(&t);
    return out;
}

} // namespace

TEST(GraphLayout, PlotAreaFromFormatsTitlesAndFrame)
{
    GraphData d = trend(3, 10);
    d.setFormatY(1, QStringLiteral("#0.00"));
    d.series(2).lowValueFormat = QStringLiteral("#0.000"); // wider than "#0.0": the column takes it
    RecordingCanvas c(40000, 20000);
    const double H = c.TextHeight(QStringLiteral("8"));
    const double w0 = c.TextWidth(QStringLiteral("#0.0")) + 300;
    const double w1 = c.TextWidth(QStringLiteral("#0.00")) + 300;
    const double w2 = c.TextWidth(QStringLiteral("#0.000")) + 300;
    const GraphFrame frame{1000, 500, 30000, 15000};

    const struct {
        const char *top, *bottom;
        int titles;
    } cases[] = {{"", "", 0}, {"Top", "", 1}, {"", "Bottom", 1}, {"Top", "Bottom", 2}};
    for (const auto &t : cases) {
        d.titleTop = QString::fromLatin1(t.top);
        d.titleBottom = QString::fromLatin1(t.bottom);
        LayoutPlotArea(d, frame, c);
        // Three series: two label columns on the left (h = 2).
        EXPECT_NEAR(d.plot.left, 1000 + 300 + w0 + w1, 0.01);
        EXPECT_NEAR(d.plot.width, 30000 - (w0 + w1 + w2 + 500 + c.TextWidth(QStringLiteral("#0.000"))), 0.01);
        EXPECT_NEAR(d.plot.top, 500 + 360 + (t.titles > 0 ? H : 0), 0.01);
        EXPECT_NEAR(d.plot.height, 15000 - H - (t.titles + 1) * H - 360, 0.01);
        // Space below the plot: 2 x H with at most one title, 3 x H with both.
        EXPECT_NEAR(frame.top + frame.height - d.plot.bottom(), (t.titles == 2 ? 3 : 2) * H, 0.01);
    }
    EXPECT_EQ(d.formatX, modMain::DateTimeFormatNoYear());

    // A surface too small for the margins keeps a plot of one twip.
    LayoutPlotArea(d, GraphFrame{0, 0, 500, 300}, c);
    EXPECT_EQ(d.plot.width, 1);
    EXPECT_EQ(d.plot.height, 1);
}

TEST(GraphLayout, TimeWindowStepAndScale)
{
    GraphData d = trend(1, 11); // 0 to 600 s
    RecordingCanvas c(30000, 15000);
    const struct {
        float minX, maxX, wantMin, wantMax;
    } cases[] = {
        {120, 0, 0, 600},     // MaxX unset: the whole axis
        {120, 480, 120, 480}, // an owner's window stays
        {480, 120, 480, 600}, // MinX not below MaxX: MaxX from the axis
        {0, -5, 0, 600},
    };
    for (const auto &w : cases) {
        d.minX = w.minX;
        d.maxX = w.maxX;
        LayoutPlotArea(d, kFrame, c);
        EXPECT_EQ(d.minX, w.wantMin);
        EXPECT_EQ(d.maxX, w.wantMax);
        EXPECT_FLOAT_EQ(d.posXStp, (w.wantMax - w.wantMin) / 10);
        EXPECT_FLOAT_EQ(d.scaleX, d.plot.width / (w.wantMax - w.wantMin));
    }
    // All samples at second 0: no X scale, and nothing is drawn.
    GraphData flat = trend(1, 3);
    for (int i = 0; i < 3; ++i)
        flat.setValueX(i, kDrawStart);
    c.clear();
    EXPECT_FALSE(DrawGraph(flat, c, kFrame, ScreenPixel{}, GraphStyle{}));
    EXPECT_EQ(flat.scaleX, 0);
    EXPECT_TRUE(c.texts.empty() && c.lines.empty() && c.boxes.empty());
}

MORVEX_LOCALE_RUNS(GraphScales, Japanese);

TEST(GraphScales, LabelColumnsSplitLeftAndRight)
{
    const struct {
        int series, left;
    } cases[] = {{1, 0}, {5, 2}, {7, 4}};
    for (const auto &k : cases) {
        GraphData d = trend(k.series, 20);
        RecordingCanvas c(30000, 15000);
        ASSERT_TRUE(DrawGraph(d, c, kFrame, ScreenPixel{}, GraphStyle{}));
        for (int s = 0; s < k.series; ++s) {
            const RecordedText *name = c.findText(QStringLiteral("S%1").arg(s));
            ASSERT_TRUE(name) << s;
            const double right =
                s < k.left ? 250 + 560.0 * (s + 1) : d.plot.right() + 760.0 * (s - k.left + 1);
            EXPECT_NEAR(name->topLeft.x() + c.TextWidth(name->text), right, 0.01) << k.series << " " << s;
            // Names of neighbouring series alternate between two rows.
            EXPECT_NEAR(name->topLeft.y(), 2 * 15 + (s % 2 ? 200 : 0), 0.01);
        }
    }
}

TEST(GraphScales, HiddenSeriesTakesNoColumnButKeepsItsMargin)
{
    GraphData shown = trend(3, 20);
    GraphData hidden = trend(3, 20);
    hidden.setSampleVisible(0, false);
    RecordingCanvas a(30000, 15000), b(30000, 15000);
    DrawGraph(shown, a, kFrame, ScreenPixel{}, GraphStyle{});
    DrawGraph(hidden, b, kFrame, ScreenPixel{}, GraphStyle{});
    EXPECT_EQ(shown.plot.left, hidden.plot.left);
    EXPECT_EQ(shown.plot.width, hidden.plot.width);
    EXPECT_FALSE(b.findText(QStringLiteral("S0")));
    // Series 1 closes up into the first left column.
    const RecordedText *s1 = b.findText(QStringLiteral("S1"));
    ASSERT_TRUE(s1);
    EXPECT_NEAR(s1->topLeft.x() + b.TextWidth(s1->text), 250 + 560, 0.01);
    EXPECT_TRUE(b.series.size() == 2);
}

TEST(GraphScales, ElevenLabelsPerSeriesOnTheGridLevels)
{
    GraphData d = trend(2, 20); // largest 50: range 0..70 (1.2 x 50 is a multiple of 10)
    RecordingCanvas c(30000, 15000);
    DrawGraph(d, c, kFrame, ScreenPixel{}, GraphStyle{});
    const double H = c.TextHeight(QStringLiteral("8"));
    for (int s = 0; s < 2; ++s) {
        std::vector<const RecordedText *> labels;
        for (const RecordedText *t : textsIn(c, d.ValueColor(s)))
            if (t->text != d.ValueName(s) && t->text != QLatin1String("ppm"))
                labels.push_back(t);
        ASSERT_EQ(labels.size(), 11u) << s;
        for (int j = 0; j <= 10; ++j) {
            EXPECT_EQ(labels[j]->text, QString::number(7 * j) + QStringLiteral(".0"));
            EXPECT_NEAR(labels[j]->topLeft.y() + H / 2, d.plot.bottom() - d.plot.height / 10 * j, 0.05);
        }
        // The unit on the bottom title's row.
        const auto unit = std::find_if(c.texts.begin(), c.texts.end(), [&](const RecordedText &t) {
            return t.text == QLatin1String("ppm") && t.color == d.ValueColor(s);
        });
        ASSERT_NE(unit, c.texts.end());
        EXPECT_NEAR(unit->topLeft.y(), d.plot.bottom() + 1.5 * H, 0.01);
    }
    // A series with a Y step of 0 shows one label, at MinY.
    GraphData empty = trend(1, 20);
    for (int i = 0; i < 20; ++i)
        empty.setValueY(0, i, kNoData);
    c.clear();
    DrawGraph(empty, c, kFrame, ScreenPixel{}, GraphStyle{});
    EXPECT_EQ(textsIn(c, empty.ValueColor(0)).size(), 3u); // name, unit, "0.0"
}

TEST(GraphScales, GridColourBlendsScaleIntoBackground)
{
    const struct {
        bool printer;
        GraphColor back, scale, grid;
    } cases[] = {
        {false, 0xFFFFFF, 0x000000, 0xCCCCCC},
        {false, 0x00FFFF, 0x000000, 0x00CCCC},
        {true, 0x00FFFF, 0x000000, 0xCCCCCC}, // the page is white whatever BackColor says
        {false, 0xFFFFFF, 0x0000FF, BlendColor(0xFFFFFF, 0x0000FF, 0.8)},
    };
    for (const auto &k : cases) {
        GraphData d = trend(1, 30);
        RecordingCanvas c(30000, 15000, 15, k.printer, k.back);
        GraphStyle style;
        style.scaleColor = k.scale;
        DrawGraph(d, c, kFrame, ScreenPixel{}, style);
        int dashed = 0, horizontal = 0;
        for (const RecordedLine &l : c.lines) {
            if (l.style != LineStyle::DashDotDot)
                continue;
            ++dashed;
            EXPECT_EQ(l.color, k.grid);
            if (l.from.y() == l.to.y())
                ++horizontal;
        }
        EXPECT_EQ(horizontal, 9);
        EXPECT_GT(dashed, 9);
    }
}

TEST(GraphScales, TimeLabelsSkipCollisionsAndEdgeGridLines)
{
    GraphData d = trend(2, 300);
    d.zoom = 3;
    d.minX = 0;
    d.maxX = 90 * 60;
    RecordingCanvas c(9000, 8000); // narrow: labels collide
    ASSERT_TRUE(DrawGraph(d, c, GraphFrame{0, 0, 9000, 8000}, ScreenPixel{}, GraphStyle{}));
    // Label step 300 / 30 = 10 samples: candidates at samples 0, 10, ... 90.
    std::vector<const RecordedText *> labels;
    for (const RecordedText &t : c.texts)
        if (t.topLeft.y() == d.plot.bottom() + 80)
            labels.push_back(&t);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_LT(labels.size(), 10u);
    int ticks = 0, vertical = 0;
    for (const RecordedLine &l : c.lines) {
        if (l.from.y() == d.plot.bottom() && l.to.y() == d.plot.bottom() + 40)
            ++ticks;
        if (l.style == LineStyle::DashDotDot && l.from.x() == l.to.x())
            ++vertical;
    }
    EXPECT_EQ(ticks, int(labels.size()));
    const QLocale locale;
    double lastEnd = 0;
    int inside = 0;
    std::vector<int> samples;
    for (const RecordedText *t : labels) {
        const double tw = c.TextWidth(t->text);
        const double x = t->topLeft.x() + tw / 2;
        const int sample = int(std::lround(xData(d, float(x)) / 60));
        samples.push_back(sample);
        EXPECT_EQ(sample % 10, 0);
        EXPECT_EQ(t->text, locale.toString(d.valueX(sample).toDateTime(), modMain::DateTimeFormatNoYear()));
        EXPECT_GT(t->topLeft.x(), lastEnd); // never into the one before
        lastEnd = x + 1.125 * tw / 2;
        inside += sample > 0 && sample < 90;
    }
    // The label at MinX (and one at MaxX) has its tick but no grid line.
    EXPECT_EQ(samples.front(), 0);
    EXPECT_EQ(vertical, inside);
}

TEST(GraphScales, TitlesCentredOnTheWholeSurface)
{
    GraphData d = trend(2, 20);
    d.titleTop = QStringLiteral("Interval trend");
    d.titleBottom = QStringLiteral("MORVEX 1234");
    RecordingCanvas page(16000, 22000, 1.2, true); // a printer page, graph in a frame on it
    const GraphFrame frame{2000, 3000, 9000, 7000};
    DrawGraph(d, page, frame, ScreenPixel{}, GraphStyle{});
    const double H = page.TextHeight(QStringLiteral("8"));
    for (const QString &title : {d.titleTop, d.titleBottom}) {
        const RecordedText *t = page.findText(title);
        ASSERT_TRUE(t);
        EXPECT_NEAR(t->topLeft.x() + page.TextWidth(title) / 2, 8000, 0.01);
    }
    EXPECT_NEAR(page.findText(d.titleTop)->topLeft.y(), d.plot.top - 1.5 * H, 0.01);
    EXPECT_NEAR(page.findText(d.titleBottom)->topLeft.y(), d.plot.bottom() + 1.5 * H, 0.01);
    // Names stay in the frame, and so do the left label columns.
    EXPECT_NEAR(page.findText(QStringLiteral("S1"))->topLeft.y(), 3000 + 30 + 200, 0.01);
    const RecordedText *name0 = page.findText(QStringLiteral("S0"));
    EXPECT_NEAR(name0->topLeft.x() + page.TextWidth(name0->text), 2000 + 250 + 560, 0.01);
}

TEST(GraphSeriesLines, GapsEndWithADotAndResumeWithAFlatStep)
{
    const struct {
        const char *what;
        std::vector<float> values;
        std::vector<std::pair<int, int>>
            lines; // from sample (at the next value's height when a gap) to sample
        std::vector<int> dots;
        std::vector<int> breaks = {}; // samples the line from the one before does not reach
    } cases[] = {
        {"data, gap, data", {10, kNoData, 30}, {{1, 2}}, {0}},
        {"lone value between gaps", {10, kNoData, 30, kNoData, 20}, {{1, 2}, {3, 4}}, {0, 2}},
        {"no gaps", {10, 20, 30}, {{0, 1}, {1, 2}}, {}},
        {"only gaps", {kNoData, kNoData, kNoData}, {}, {}},
        // A code the points left out: the line ends with a dot and starts
        // again at the sample, without a flat step; a last sample standing
        // alone is a dot.
        {"broken between data", {10, 20, 30, 40}, {{0, 1}, {2, 3}}, {1}, {2}},
        {"broken before the last sample", {10, 20, 30}, {{0, 1}}, {1, 2}, {2}},
        {"broken after a gap", {10, kNoData, 30, 40}, {{2, 3}}, {0}, {2}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        GraphData d = trend(1, int(k.values.size()));
        for (size_t i = 0; i < k.values.size(); ++i)
            d.setValueY(0, int(i), k.values[i]);
        for (int i : k.breaks)
            d.setLineBreak(0, i, true);
        d.setMinY(0, -40); // a range below 0: no-data values would show if drawn
        d.setMaxY(0, 40);
        RecordingCanvas c(30000, 15000, 1); // one twip per unit: nothing merges
        LayoutPlotArea(d, kFrame, c);
        DrawSeriesLines(d, c, GraphStyle{});
        if (k.lines.empty() && k.dots.empty()) {
            EXPECT_TRUE(c.series.empty());
            continue;
        }
        ASSERT_EQ(c.series.size(), 1u);
        auto at = [&](int i, float v) {
            return QPoint(int(std::lround(xPos(d, float(d.Seconds(i))))), int(std::lround(yPos(d, v))));
        };
        QList<QLine> want;
        for (auto [from, to] : k.lines) {
            const float fromValue = IsNoData(k.values[from]) ? k.values[to] : k.values[from];
            want.append(QLine(at(from, fromValue), at(to, k.values[to])));
        }
        QList<QPoint> dots;
        for (int i : k.dots)
            dots.append(at(i, k.values[i]));
        EXPECT_EQ(c.series[0].lines, want);
        EXPECT_EQ(c.series[0].dots, dots);
    }
}

TEST(GraphSeriesLines, WindowAndDenseColumns)
{
    // 400 samples on a plot a few pixels wide: one vertical line per column
    // spans that column's values, however many samples fall into it.
    GraphData d = trend(1, 400);
    for (int i = 0; i < 400; ++i)
        d.setValueY(0, i, float(i % 2 ? 40 : 10));
    RecordingCanvas c(30000, 15000, 15);
    LayoutPlotArea(d, GraphFrame{0, 0, 3000, 6000}, c);
    DrawSeriesLines(d, c, GraphStyle{});
    ASSERT_EQ(c.series.size(), 1u);
    const int columns = int(std::lround(d.plot.width / 15)) + 1;
    EXPECT_LE(c.series[0].lines.size(), 2 * columns);
    const int top = int(std::lround(yPos(d, 40) / 15)), bottom = int(std::lround(yPos(d, 10) / 15));
    for (const QLine &l : c.series[0].lines) {
        if (l.x1() == l.x2()) {
            EXPECT_TRUE(l.y1() == top && l.y2() == bottom);
        }
    }

    // Only pairs that start inside the window are drawn; the last of them
    // still reaches the next sample.
    GraphData w = trend(1, 10);
    w.minX = 120;
    w.maxX = 300;
    RecordingCanvas r(30000, 15000, 1);
    LayoutPlotArea(w, kFrame, r);
    DrawSeriesLines(w, r, GraphStyle{});
    ASSERT_EQ(r.series.size(), 1u);
    ASSERT_EQ(r.series[0].lines.size(), 3);
    EXPECT_EQ(r.series[0].lines.front().x1(), int(std::lround(xPos(w, 120))));
    EXPECT_EQ(r.series[0].lines.back().x2(), int(std::lround(xPos(w, 300))));
}

MORVEX_LOCALE_RUNS(GraphEventMarks, Japanese);

// The rows, the triangles and the design's caption places. A caption
// stands at its design place (text top 240 twips above a hanging row, 120
// below a standing one) only where the font's ink keeps clear of its
// triangle and of the frame there: DejaVu Sans, the default font of an
// English desktop, does at this size; Noto Sans CJK JP, that of a Japanese
// one, reaches into the triangle above it and, under the control-level
// row, into the frame, so its captions move. Under every font each caption
// is shown, clear of every triangle and of the frame and next to its own
// mark.
TEST(GraphEventMarks, RowsTrianglesAndTexts)
{
    const struct {
        const char *what;
        QString family; // empty: the application's font, as the locale gives it
        bool designPlaces;
    } fonts[] = {
        {"DejaVu Sans", QStringLiteral("DejaVu Sans"), true},
        {"the locale's font", QString(), false},
    };
    for (const auto &f : fonts) {
        GraphData d = trend(2, 2100); // h = 1: series 1 is in the right group
        for (int s = 0; s < 2; ++s) {
            d.setEventX(s, 0, kDrawStart.addSeconds(600));
            d.setEventFlag(s, 0, QStringLiteral("ALARM"));
            d.setEventX(s, 1, kDrawStart.addSeconds(1200));
            d.setEventFlag(s, 1, QString()); // no text: not drawn
            d.setEventCount(s, 2);
            d.setEventVisible(s, true);
        }
        d.setEventFlag(1000, 5, QStringLiteral("Alarm"));
        d.setEventFlag(1000, 2047, QStringLiteral("Late"));
        d.setEventVisible(1000, true);
        RecordingCanvas c(300000, 15000, 15);
        QFont bold;
        if (!f.family.isEmpty()) {
            bold.setFamily(f.family);
            ASSERT_EQ(QRawFont::fromFont(bold).familyName(), f.family) << "the font is not installed";
        }
        bold.setBold(true);
        bold.setPointSizeF(10);
        c.SetFont(bold);
        ASSERT_TRUE(DrawGraph(d, c, GraphFrame{0, 0, 300000, 15000}, ScreenPixel{}, GraphStyle{})) << f.what;
        ASSERT_EQ(c.marks.size(), 4u) << f.what;
        EXPECT_EQ(c.Font(), bold) << f.what; // the surface's font comes back

        const struct {
            double row, textTop;
            bool up;
            GraphColor color;
            const char *text;
            double seconds;
        } want[] = {
            {d.plot.top + 300, d.plot.top + 300 - 240, false, d.ValueColor(0), "ALARM", 600},
            {d.plot.bottom() - 750, d.plot.bottom() - 750 + 120, false, d.ValueColor(1), "ALARM", 600},
            {d.plot.bottom() - 300, d.plot.bottom() - 180, true, kControlRowColor, "Alarm", 300},
            {d.plot.bottom() - 300, d.plot.bottom() - 180, true, kControlRowColor, "Late", 2047 * 60},
        };
        for (size_t i = 0; i < 4; ++i) {
            const RecordedMark &m = c.marks[i];
            const double x = xPos(d, float(want[i].seconds));
            EXPECT_EQ(m.text, QString::fromLatin1(want[i].text)) << f.what;
            EXPECT_EQ(m.color, want[i].color) << f.what;
            EXPECT_FALSE(m.font.bold()) << f.what;
            // The event captions 3.5 pt smaller than the graph's font; the
            // control row's at the graph's size, where it can be read.
            EXPECT_DOUBLE_EQ(m.font.pointSizeF(), want[i].up ? 10 : 6.5) << f.what;
            if (want[i].up) {
                // Under its triangle or beside it.
                captionink::InkOfTexts pixels(96);
                const QRectF ink = captioncheck::captionInk(m, pixels.units(m.text, m.font, 0), 15);
                const QRectF own = captioncheck::triangleBox(m, 15);
                EXPECT_TRUE(ink.top() > own.bottom() || ink.left() > own.right() || ink.right() < own.left())
                    << f.what << ": " << want[i].text;
            } else if (f.designPlaces) {
                RecordingCanvas measure(1, 1);
                measure.SetFont(m.font);
                EXPECT_NEAR(m.textTopLeft.x(), x - measure.TextWidth(m.text) / 2, 0.01) << f.what;
                EXPECT_NEAR(m.textTopLeft.y(), want[i].textTop, 0.01) << f.what;
            }
            // Apex one pixel from the row; base 2.2 x 50 twips away, 0.83 x 50 to each side.
            const int apexY = int(std::lround(want[i].row / 15)) + (want[i].up ? 1 : -1);
            const int baseY = int(std::lround((want[i].row + (want[i].up ? 110 : -110)) / 15));
            EXPECT_EQ(m.triangle[0], QPoint(int(std::lround(x / 15)), apexY)) << f.what;
            EXPECT_EQ(m.triangle[1], QPoint(int(std::lround((x - 41.5) / 15)), baseY)) << f.what;
            EXPECT_EQ(m.triangle[2], QPoint(int(std::lround((x + 41.5) / 15)), baseY)) << f.what;
        }
        // Every caption is shown (the marks stand far apart), judged by the
        // ink the font draws where it was drawn.
        const captioncheck::Tally t = captioncheck::checkCaptions(d, c, 15, f.what);
        EXPECT_EQ(t.faults, 0) << f.what;
        EXPECT_EQ(t.shown, 4) << f.what;
        captionink::InkOfTexts inks(96);
        const captionink::InkTally ink =
            captionink::judgeCaptions(c.marks, 15, d.plot,
                                      {QStringLiteral("ALARM"), QStringLiteral("ALARM"),
                                       QStringLiteral("Alarm"), QStringLiteral("Late")},
                                      inks, f.what);
        EXPECT_EQ(ink.faults, 0) << f.what;
        EXPECT_EQ(ink.shown, 4) << f.what;
        EXPECT_FLOAT_EQ(d.events(0).rowPosition, float(d.plot.top + 300)) << f.what;
        EXPECT_FLOAT_EQ(d.events(1).rowPosition, float(d.plot.bottom() - 750)) << f.what;
        EXPECT_FLOAT_EQ(d.controlRow().rowPosition, float(d.plot.bottom() - 300)) << f.what;

        // Hidden lists and marks outside the window draw nothing.
        d.setEventVisible(0, false);
        d.minX = 0;
        d.maxX = 540;
        c.clear();
        DrawEventMarks(d, c, GraphStyle{});
        ASSERT_EQ(c.marks.size(), 1u) << f.what;
        EXPECT_EQ(c.marks[0].text, QStringLiteral("Alarm")) << f.what;
    }
}

namespace {

// No caption covers a triangle but its own mark's or runs into another
// caption; each stays between the plot's top and bottom, next to its own
// triangle (at most a line above or below it, and a few lines along) and
// nearer it than any other mark of its row. Gives the number of faults
// found, each reported with `what`; `leftOut` counts the captions left out.
int expectCaptionsClear(const GraphData &d, const RecordingCanvas &c, double unit, const std::string &what,
                        int *leftOut = nullptr)
{
    const captioncheck::Tally t = captioncheck::checkCaptions(d, c, unit, what);
    if (leftOut)
        *leftOut += t.leftOut;
    return t.faults;
}

struct TimedMark {
    int series;
    double seconds;
    const char *text;
};

void setMarks(GraphData &d, std::initializer_list<TimedMark> marks)
{
    for (int s = 0; s < d.SeriesBound(); ++s) {
        d.setEventCount(s, 0);
        d.setEventVisible(s, true);
    }
    for (const TimedMark &m : marks) {
        const int n = d.EventCount(m.series);
        d.setEventX(m.series, n, kDrawStart.addSeconds(m.seconds));
        d.setEventFlag(m.series, n, QString::fromLatin1(m.text));
        d.setEventCount(m.series, qint16(n + 1));
    }
}

} // namespace

// Marks at nearly one moment (a warning, the alarm and the STEL alarm a few
// seconds apart, on one gas and on its neighbour) keep their captions apart
// and clear of every mark, on the screen and on a page; a caption that meets
// nothing keeps the design's place.
TEST(GraphEventMarks, CaptionsAtNearlyOneMomentStepApart)
{
    const struct {
        const char *what;
        double unit;
        bool printer;
    } surfaces[] = {{"screen", 15, false}, {"page", 1.2, true}};
    for (const auto &k : surfaces) {
        SCOPED_TRACE(k.what);
        GraphData d = trend(7, 2100); // h = 4: series 0 and 1 hang from the top, 5 stands on the bottom
        setMarks(d, {{0, 600, "WARNING"},
                     {0, 603, "ALARM"},
                     {0, 606, "STEL"},
                     {0, 90000, "ALARM"},
                     {1, 604, "ALARM"},
                     {5, 600, "WARNING"},
                     {5, 603, "ALARM"},
                     {5, 606, "STEL"}});
        RecordingCanvas c(30000, 15000, k.unit, k.printer);
        ASSERT_TRUE(DrawGraph(d, c, kFrame, ScreenPixel{}, GraphStyle{}));
        ASSERT_EQ(c.marks.size(), 8u);
        EXPECT_EQ(expectCaptionsClear(d, c, k.unit, k.what), 0);
        // Captions off the design's place: the alarm and the STEL of both rows
        // of three, and the neighbour's alarm.
        int stepped = 0;
        RecordingCanvas measure(1, 1);
        measure.SetFont(c.marks[0].font);
        for (const RecordedMark &m : c.marks) {
            const double row = (m.triangle[0].y() + 1) * k.unit;
            const double design = row < d.plot.top + d.plot.height / 2 ? row - 240 : row + 120;
            const double designLeft = m.triangle[0].x() * k.unit - measure.TextWidth(m.text) / 2;
            if (std::abs(m.textTopLeft.y() - design) > 2 * k.unit ||
                std::abs(m.textTopLeft.x() - designLeft) > 2 * k.unit)
                ++stepped;
        }
        EXPECT_GE(stepped, 4);
        // The first caption of each row, and the lone one far to the right,
        // stand where the design puts them (on a page, whose ink is reckoned
        // dot by dot at its resolution, a font whose ink reaches within a
        // dot of the triangle there stands a dot higher).
        auto captionOf = [&](const char *text, double seconds) -> const RecordedMark * {
            for (const RecordedMark &m : c.marks)
                if (m.text == QLatin1String(text) &&
                    std::abs(m.triangle[0].x() * k.unit - xPos(d, float(seconds))) <= k.unit)
                    return &m;
            return nullptr;
        };
        const RecordedMark *first = captionOf("WARNING", 600);
        const RecordedMark *lone = captionOf("ALARM", 90000);
        ASSERT_TRUE(first && lone);
        const double raised = k.printer ? k.unit : 0;
        EXPECT_GE(first->textTopLeft.y(), d.plot.top + 300 - 240 - raised - 0.01);
        EXPECT_LE(first->textTopLeft.y(), d.plot.top + 300 - 240 + 0.01);
        EXPECT_GE(lone->textTopLeft.y(), d.plot.top + 300 - 240 - raised - 0.01);
        EXPECT_LE(lone->textTopLeft.y(), d.plot.top + 300 - 240 + 0.01);
        EXPECT_NEAR(lone->textTopLeft.x(), xPos(d, 90000) - measure.TextWidth(lone->text) / 2, 0.01);
    }
}

// A caption of one gas's event seconds or minutes before or after another
// gas's (the STEL alarm of CO two seconds after the alarm of the
// combustible gas), alone or beside a row of three at one moment: no caption
// covers any mark, for every pair of the seven rows, on the screen and on a
// page, in a small graph and a large one, at the 9 and the 12 pt font.
TEST(GraphEventMarks, NoCaptionCoversAnyMarkOverAGridOfTimings)
{
    const struct {
        const char *what;
        double unit;
        bool printer;
        GraphFrame frame;
    } surfaces[] = {
        {"small screen", 15, false, {0, 0, 12000, 6000}},
        {"large screen", 15, false, {0, 0, 30000, 15000}},
        {"page", 1.2, true, {0, 0, 15000, 10000}},
    };
    const double shifts[] = {-1200, -120, -30, -2, 0, 2, 30, 120, 1200};
    int faults = 0, crowded = 0;
    for (const auto &k : surfaces) {
        for (double points : {9.0, 12.0}) {
            GraphData d = trend(7, 2100);
            RecordingCanvas c(k.frame.width, k.frame.height, k.unit, k.printer);
            QFont font;
            font.setBold(true);
            font.setPointSizeF(points);
            c.SetFont(font);
            ASSERT_TRUE(DrawGraph(d, c, k.frame, ScreenPixel{}, GraphStyle{}));
            const double t = 60000;
            for (int a = 0; a < 7; ++a) {
                for (int b = 0; b < 7; ++b) {
                    if (b == a)
                        continue;
                    for (double dt : shifts) {
                        for (bool three : {false, true}) {
                            if (three)
                                setMarks(d, {{a, t - 3, "WARNING"},
                                             {a, t, "ALARM"},
                                             {a, t + 3, "STEL"},
                                             {b, t + dt, "STEL"}});
                            else
                                setMarks(d, {{a, t, "ALARM"}, {b, t + dt, "STEL"}});
                            c.clear();
                            DrawEventMarks(d, c, GraphStyle{});
                            int out = 0;
                            faults += expectCaptionsClear(
                                d, c, k.unit,
                                std::string(k.what) + ", " + std::to_string(int(points)) + " pt, rows " +
                                    std::to_string(a) + " and " + std::to_string(b) + ", " +
                                    std::to_string(int(dt)) + " s" + (three ? ", a row of three" : ""),
                                &out);
                            // Two marks always keep both captions; a row of three
                            // on one spot with the neighbour's mark a few pixels
                            // along may lose its third, which finds no place as
                            // near its own spot as it stands to the neighbour's,
                            // and at 12 pt, where a caption's line is taller than
                            // the step between rows, two of the three.
                            if (out > (three ? (points < 10 ? 1 : 2) : 0))
                                ++crowded;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(crowded, 0);

    // Pictures of the STEL alarm two seconds after the neighbour's alarm,
    // beside a row of three, on the screen in a small and a large graph and
    // on a page, for the eye.
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    if (shots.isEmpty() || !QDir().mkpath(shots))
        return;
    for (const auto &k : surfaces) {
        GraphData d = trend(7, 2100);
        setMarks(d, {{0, 60000 - 3, "WARNING"},
                     {0, 60000, "ALARM"},
                     {0, 60000 + 3, "STEL"},
                     {1, 60000 + 2, "STEL"},
                     {2, 60000, "ALARM"},
                     {3, 60000 + 2, "STEL"},
                     {4, 60000, "ALARM"},
                     {5, 60000 + 2, "STEL"},
                     {6, 60000 - 2, "WARNING"}});
        const QString name = QDir(shots).filePath(
            QStringLiteral("captions-%1").arg(QString::fromLatin1(k.what).replace(u' ', u'-')));
        QFont font;
        font.setBold(true);
        if (k.printer) {
            QPdfWriter pdf(name + QStringLiteral(".pdf"));
            pdf.setResolution(1200);
            QPainter p(&pdf);
            p.setFont(font);
            PainterCanvas canvas(p, true, kWhite);
            const GraphFrame frame{0, 0, canvas.ScaleWidth(), canvas.ScaleHeight() / 2};
            DrawGraph(d, canvas, frame, ScreenPixel{}, GraphStyle{});
        } else {
            QImage image(int(k.frame.width / 15), int(k.frame.height / 15),
                         QImage::Format_ARGB32_Premultiplied);
            image.setDotsPerMeterX(3780);
            image.setDotsPerMeterY(3780);
            image.fill(Qt::white);
            MarkSpriteCache sprites;
            QPainter p(&image);
            p.setFont(font);
            PainterCanvas canvas(p, false, kWhite, &sprites);
            DrawGraph(d, canvas, k.frame, ScreenPixel{}, GraphStyle{});
            p.end();
            image.save(name + QStringLiteral(".png"));
        }
    }
}

TEST(GraphCursor, LineAndReadoutPlacement)
{
    GraphData d = trend(2, 11);   // 0..600 s, values 0..50
    d.setValueY(1, 3, 2);         // series 1 lower at sample 3
    d.setSampleVisible(1, false); // hidden, still counts for the lowest curve
    RecordingCanvas c(30000, 15000);
    DrawGraph(d, c, kFrame, ScreenPixel{}, GraphStyle{});
    const QSizeF label(900, 600);
    auto size = [&](const QString &) { return label; };

    const struct {
        int cursor;
        float offset;
        bool right;
        float lowestValue;
    } cases[] = {
        {3, 0, true, 2},    // left half: right of the line
        {5, 0, true, 25},   // exactly the middle: still right of it
        {6, -7, false, 30}, // right half: left of the line; offset in pixels
        {0, 0, true, 0},
    };
    for (const auto &k : cases) {
        d.cursorIndex = float(k.cursor);
        d.readoutOffset = k.offset;
        const CursorPlacement p = PlaceCursor(d, ScreenPixel{}, size);
        const float x = xPos(d, float(k.cursor * 60));
        EXPECT_EQ(p.index, k.cursor);
        EXPECT_FLOAT_EQ(p.x, x);
        EXPECT_FLOAT_EQ(p.top, d.plot.top + 15);
        EXPECT_FLOAT_EQ(p.bottom, d.plot.bottom() - 15);
        EXPECT_FLOAT_EQ(p.labelLeft, k.right ? x + 30 : x - 900 - 30) << k.cursor;
        const float lowest =
            std::clamp(yPos(d, k.lowestValue, k.lowestValue == 2 ? 1 : 0), d.plot.top, d.plot.bottom());
        EXPECT_NEAR(p.labelTop, lowest - 600 + k.offset * 15, 0.01) << k.cursor;
        EXPECT_TRUE(p.caption.startsWith(QLatin1Char('[')));
    }
    EXPECT_EQ(d.formatX, QStringLiteral("mm/dd hh:nn:ss"));
}

// The bottom title shares its row with the unit texts of the label columns.
// A title of long dates on a narrow graph would run into them: it then takes
// the row below, and the plot gives up one line for it.
TEST(GraphScales, ALongBottomTitleNeverRunsIntoTheUnits)
{
    GraphData d = trend(4, 20);
    d.titleTop = QStringLiteral("Interval trend");
    d.titleBottom = QStringLiteral("Sampling Date/Time: 11/14/2026 10:00:00 AM to 11/15/2026 10:00:00 AM");
    const GraphFrame frame{0, 0, 9000, 6000};
    RecordingCanvas c(9000, 6000);
    DrawGraph(d, c, frame, ScreenPixel{}, GraphStyle{});
    const double H = c.TextHeight(QStringLiteral("8"));
    const RecordedText *title = c.findText(d.titleBottom);
    ASSERT_TRUE(title);
    const double left = title->topLeft.x(), right = left + c.TextWidth(d.titleBottom);
    int units = 0;
    for (const RecordedText &t : c.texts) {
        if (t.text != QStringLiteral("ppm"))
            continue;
        ++units;
        const bool sameRow = std::abs(t.topLeft.y() - title->topLeft.y()) < H;
        const bool apart = t.topLeft.x() + c.TextWidth(t.text) <= left || right <= t.topLeft.x();
        EXPECT_TRUE(!sameRow || apart) << "the title runs into a unit at " << t.topLeft.x();
    }
    EXPECT_EQ(units, 4);
    EXPECT_NEAR(title->topLeft.y(), d.plot.bottom() + 2.5 * H, 0.01);
    EXPECT_LE(title->topLeft.y() + H, frame.height + 0.5 * H); // as far below as the design's own row

    // The same title on a wide graph keeps the design's row.
    const GraphFrame wide{0, 0, 40000, 6000};
    RecordingCanvas w(40000, 6000);
    DrawGraph(d, w, wide, ScreenPixel{}, GraphStyle{});
    EXPECT_NEAR(w.findText(d.titleBottom)->topLeft.y(), d.plot.bottom() + 1.5 * H, 0.01);
}

// The top title shares its rows with the series names over the label
// columns. A long title centred on a narrow graph (the screen's, or the
// graph's frame on a printed page) would run into the inner names: it then
// stands below the lower row of names, and the plot starts lower by as much.
// A title that meets no name keeps the design's row.
TEST(GraphScales, ALongTopTitleNeverRunsIntoTheSeriesNames)
{
    const struct {
        const char *what;
        double surfaceWidth, surfaceHeight;
        GraphFrame frame;
        bool printer, moves;
    } cases[] = {
        {"screen", 9500, 5000, {0, 0, 9500, 5000}, false, true},
        {"page", 16000, 22000, {2000, 3000, 10000, 7000}, true, true},
        {"wide screen", 40000, 5000, {0, 0, 40000, 5000}, false, false},
    };
    for (const auto &k : cases) {
        GraphData d = trend(7, 20);
        for (int s = 0; s < 7; ++s)
            d.series(s).name = QStringLiteral("GAS%1NAME").arg(s);
        d.titleTop = QStringLiteral("Data Browse (ALARM TREND 2026/05/04 10:00:00) - Alarm Trend");
        RecordingCanvas c(k.surfaceWidth, k.surfaceHeight, k.printer ? 1.2 : 15, k.printer);
        ASSERT_TRUE(DrawGraph(d, c, k.frame, ScreenPixel{}, GraphStyle{})) << k.what;
        const double H = c.TextHeight(QStringLiteral("8"));
        const RecordedText *title = c.findText(d.titleTop);
        ASSERT_TRUE(title) << k.what;
        const double left = title->topLeft.x(), right = left + c.TextWidth(d.titleTop);
        const double top = title->topLeft.y();
        EXPECT_NEAR(top, d.plot.top - 1.5 * H, 0.01) << k.what;
        int names = 0;
        for (const RecordedText &t : c.texts) {
            if (!t.text.startsWith(QStringLiteral("GAS")))
                continue;
            ++names;
            const bool sameRow = t.topLeft.y() < top + H && top < t.topLeft.y() + H;
            const bool apart = t.topLeft.x() + c.TextWidth(t.text) <= left || right <= t.topLeft.x();
            EXPECT_TRUE(!sameRow || apart) << k.what << ": the title runs into " << t.text.toStdString();
        }
        EXPECT_EQ(names, 7) << k.what;
        const double designTop = k.frame.top + kTopGap + H;
        if (k.moves) {
            // Just below the lower row of names, and the plot keeps its bottom.
            EXPECT_NEAR(top, k.frame.top + 2 * 15 + kNameRowShift + H, 0.01) << k.what;
            EXPECT_GT(d.plot.top, designTop) << k.what;
            EXPECT_NEAR(d.plot.bottom(), k.frame.top + k.frame.height - 2 * H, 0.01) << k.what;
        } else {
            EXPECT_NEAR(d.plot.top, designTop, 0.01) << k.what;
        }
    }
}

// Each series labels its scale in a column of its own; values with more
// digits than the design's column holds ("1200.00" beside "1200.00") widen
// their column, so no label runs into its neighbour's or into the plot, on
// the screen and on a page, each kept apart from its neighbour's by the
// columns' gap, and the plot gives way only as far as needed.
TEST(GraphScales, NeighbouringLabelColumnsNeverRunTogether)
{
    const struct {
        const char *what;
        QString format;
        float top;
        GraphFrame frame;
        bool printer;
    } cases[] = {
        {"two decimals, screen", QStringLiteral("#0.00"), 10, {0, 0, 15000, 6000}, false},
        {"thousands, screen", QStringLiteral("#0.00"), 1000, {0, 0, 15000, 6000}, false},
        {"thousands, page", QStringLiteral("#0.000"), 1000, {1500, 2000, 12000, 8000}, true},
        {"short labels, screen", QStringLiteral("#0"), 10, {0, 0, 15000, 6000}, false},
        // A format narrower than the design columns under any font: the
        // margin, measured from the formats, is narrower than the columns.
        {"one digit, screen", QStringLiteral("0"), 9, {0, 0, 15000, 6000}, false},
        {"one digit, page", QStringLiteral("0"), 9, {1500, 2000, 12000, 8000}, true},
    };
    for (const auto &k : cases) {
        GraphData d = trend(7, 20);
        for (int s = 0; s < 7; ++s) {
            d.series(s).valueFormat = k.format;
            for (int i = 0; i < 20; ++i)
                d.setValueY(s, i, k.top * float(i) / 19);
        }
        RecordingCanvas c(k.frame.left * 2 + k.frame.width, k.frame.top * 2 + k.frame.height,
                          k.printer ? 1.2 : 15, k.printer);
        ASSERT_TRUE(DrawGraph(d, c, k.frame, ScreenPixel{}, GraphStyle{})) << k.what;
        const double H = c.TextHeight(QStringLiteral("8"));
        int labels = 0;
        for (size_t a = 0; a < c.texts.size(); ++a) {
            const RecordedText &ta = c.texts[a];
            const double aRight = ta.topLeft.x() + c.TextWidth(ta.text);
            if (ta.color != 0 && ta.topLeft.y() < d.plot.bottom()) {
                ++labels;
                // A scale label stands beside the plot, never in it.
                EXPECT_TRUE(aRight <= d.plot.left || d.plot.right() <= ta.topLeft.x())
                    << k.what << ": " << ta.text.toStdString() << " in the plot";
            }
            for (size_t b = a + 1; b < c.texts.size(); ++b) {
                const RecordedText &tb = c.texts[b];
                // The series' own texts (the time axis is the scale colour).
                if (ta.color == tb.color || ta.color == 0 || tb.color == 0)
                    continue;
                const bool sameRow =
                    ta.topLeft.y() < tb.topLeft.y() + H && tb.topLeft.y() < ta.topLeft.y() + H;
                // Apart by the columns' gap at least: touching texts read as one.
                const bool apart = aRight + kLabelGap <= tb.topLeft.x() + 0.01 ||
                                   tb.topLeft.x() + c.TextWidth(tb.text) + kLabelGap <= ta.topLeft.x() + 0.01;
                EXPECT_TRUE(!sameRow || apart) << k.what << ": " << ta.text.toStdString()
                                               << " runs into or touches " << tb.text.toStdString();
            }
        }
        EXPECT_GT(labels, 7 * 10) << k.what;
        EXPECT_GT(d.plot.width, k.frame.width / 3) << k.what;
    }
}

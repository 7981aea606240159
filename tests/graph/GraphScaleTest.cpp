// The graph's arithmetic without a window: automatic Y ranges, zoom and
// scroll windows, conversions, the sample at a time, the event search, the
// cursor's sample and readout and the arrow keys.
#include "ui/graph/GraphScale.h"
#include "support/LocaleScope.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace qtzgraph;

namespace {

const OaDate kScaleStart = OaDate::fromParts(2026, 5, 4, 10, 0, 0);

// Samples every `interval` seconds, series 0 named "A".
GraphData axis(int count, double interval = 60)
{
    GraphData d;
    d.AddSample(QStringLiteral("A"), 0, {}, 0, QStringLiteral("#0.0"), 100);
    for (int i = 0; i < count; ++i)
        d.setValueX(i, kScaleStart.addSeconds(interval * i));
    d.setSampleCount(qint16(count));
    return d;
}

} // namespace

TEST(GraphAutoScale, RangesFromTheSamples)
{
    const struct {
        const char *what;
        float fullScale;
        std::vector<float> samples;
        float minY, maxY;
    } cases[] = {
        {"step 10, largest 45", 100, {3, 45, 20}, 0, 60},
        {"1.2 x 50 is a multiple: one step more", 100, {50}, 0, 70},
        {"step 1, largest 8.3", 5, {8.3f, 1}, 0, 11},
        {"all zero: one step", 100, {0, 0, 0}, 0, 10},
        {"all zero, step 1", 5, {0, 0}, 0, 1},
        {"only no-data samples", 100, {kNoData, kNoData}, 0, 0},
        {"positive with gaps", 100, {kNoData, 12, kNoData, 30}, 0, 40},
        {"full scale exactly 10 takes step 10", 10, {8.3f}, 0, 20},
        // Below -0.01 the lowest value gets the same headroom as the highest.
        {"lowest -5, step 10", 100, {-5, 45}, -10, 60},
        {"lowest -20, step 10", 100, {-20, 30}, -30, 40},
        {"lowest -0.5, step 1", 5, {-0.5f, 3}, -2, 5},
        {"lowest -0.02, step 1", 5, {-0.02f, 3}, -1, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        GraphData d;
        d.AddSample(QStringLiteral("A"), 0, {}, 0, {}, c.fullScale);
        for (size_t i = 0; i < c.samples.size(); ++i)
            d.setValueY(0, int(i), c.samples[i]);
        d.setSampleCount(qint16(c.samples.size()));
        d.plot.height = 3000;
        AutoScaleY(d);
        EXPECT_FLOAT_EQ(d.MinY(0), c.minY);
        EXPECT_FLOAT_EQ(d.MaxY(0), c.maxY);
        EXPECT_FLOAT_EQ(d.PosYStp(0), (c.maxY - c.minY) / 10);
        EXPECT_FLOAT_EQ(d.series(0).scaleY, c.maxY != c.minY ? 3000 / (c.maxY - c.minY) : 0);
    }
}

TEST(GraphAutoScale, UnwrittenSamplesCountAsZeroAndOwnerRangesStay)
{
    GraphData d;
    d.AddSample(QStringLiteral("A"), 0, {}, 0, {}, 100);
    d.setValueY(0, 0, -15);
    d.setSampleCount(5); // samples 1 to 4 never written: 0
    d.plot.height = 1000;
    AutoScaleY(d);
    EXPECT_FLOAT_EQ(d.MaxY(0), 10);
    EXPECT_FLOAT_EQ(d.MinY(0), -20);

    const struct {
        float minY, maxY, wantMin, wantMax, wantStep;
    } owner[] = {
        {-20, 0, -20, 10, 3}, // MaxY 0: the minimum is searched again
        {0, 100, 0, 100, 10}, // both set: kept
        {50, 20, 50, 10, -4}, // MinY above MaxY: automatic MaxY, MinY kept
    };
    for (const auto &o : owner) {
        d.setMinY(0, o.minY);
        d.setMaxY(0, o.maxY);
        AutoScaleY(d);
        EXPECT_FLOAT_EQ(d.MinY(0), o.wantMin) << o.minY << " " << o.maxY;
        EXPECT_FLOAT_EQ(d.MaxY(0), o.wantMax) << o.minY << " " << o.maxY;
        EXPECT_FLOAT_EQ(d.PosYStp(0), o.wantStep);
    }
    // A range found once stays at the next drawing, the samples changed or not.
    d.setMinY(0, 0);
    d.setMaxY(0, 0);
    AutoScaleY(d);
    d.setValueY(0, 0, 500);
    AutoScaleY(d);
    EXPECT_FLOAT_EQ(d.MaxY(0), 10);
}

TEST(GraphZoom, WindowsAndScrollBar)
{
    GraphData d = axis(100, 60);
    auto scroll = ApplyZoom(d, 3);
    ASSERT_TRUE(scroll);
    EXPECT_TRUE(scroll->visible);
    EXPECT_EQ(scroll->minimum, 0);
    EXPECT_EQ(scroll->maximum, 66);
    EXPECT_EQ(scroll->largeStep, 32);
    EXPECT_EQ(scroll->smallStep, 1);
    EXPECT_EQ(d.zoom, 3);
    EXPECT_EQ(d.minX, 0);
    EXPECT_EQ(d.maxX, 32 * 60);

    const struct {
        int position, first, last;
    } windows[] = {{10, 10, 43}, {66, 66, 99}, {0, 0, 33}};
    for (const auto &w : windows) {
        ScrollWindow(d, w.position);
        EXPECT_EQ(d.minX, w.first * 60) << w.position;
        EXPECT_EQ(d.maxX, w.last * 60) << w.position;
    }

    scroll = ApplyZoom(d, 1);
    ASSERT_TRUE(scroll);
    EXPECT_FALSE(scroll->visible);
    EXPECT_EQ(d.maxX, 99 * 60);
    // A zoom of 0 (or below) is taken as 1.
    scroll = ApplyZoom(d, 0);
    ASSERT_TRUE(scroll);
    EXPECT_EQ(d.zoom, 1);
    EXPECT_EQ(d.maxX, 99 * 60);
}

TEST(GraphZoom, TheWindowEndsAtTheLastSampleAfterALongerTrend)
{
    // Zoom 20 on 230 or 1030 samples: the last scroll position would end the
    // window one sample past the trend (230 / 20 + 218 rounds to 230). That
    // place holds a time of the longer trend shown before in the same graph,
    // or 0; the window ends at the trend's last sample instead.
    for (const int c : {230, 1030}) {
        SCOPED_TRACE(c);
        GraphData d = axis(2000, 60);
        ASSERT_TRUE(ApplyZoom(d, 20));
        d.setSampleCount(qint16(c)); // a shorter trend in the same graph
        const auto scroll = ApplyZoom(d, 20);
        ASSERT_TRUE(scroll);
        ScrollWindow(d, scroll->maximum);
        EXPECT_LE(d.maxX, float((c - 1) * 60));
        EXPECT_EQ(d.maxX, float((c - 1) * 60));
        EXPECT_LT(d.minX, d.maxX);
        // The same trend after a cleared graph: no time 0 at the end.
        GraphData fresh = axis(c, 60);
        const auto s2 = ApplyZoom(fresh, 20);
        ASSERT_TRUE(s2);
        ScrollWindow(fresh, s2->maximum);
        EXPECT_EQ(fresh.maxX, float((c - 1) * 60));
        EXPECT_GT(fresh.maxX, fresh.minX);
    }
}

TEST(GraphZoom, IgnoredWithFewerThanTwoSamples)
{
    GraphData d = axis(1);
    d.zoom = 5;
    EXPECT_FALSE(ApplyZoom(d, 3));
    EXPECT_EQ(d.zoom, 5);
}

TEST(GraphConversions, RoundTripAndZeroScales)
{
    GraphData d = axis(10);
    d.plot = {1000, 500, 6000, 3000};
    d.minX = 60;
    d.maxX = 540;
    d.scaleX = 6000.0f / 480;
    d.setMinY(0, -10);
    d.setMaxY(0, 50);
    d.series(0).scaleY = 3000.0f / 60;
    EXPECT_FLOAT_EQ(xPos(d, 60), 1000);
    EXPECT_FLOAT_EQ(xPos(d, 540), 7000);
    EXPECT_FLOAT_EQ(yPos(d, -10), 3500);
    EXPECT_FLOAT_EQ(yPos(d, 50), 500);
    EXPECT_FLOAT_EQ(xData(d, xPos(d, 300)), 300);
    EXPECT_FLOAT_EQ(yData(d, yPos(d, 12.5f)), 12.5f);
    d.scaleX = 0;
    d.series(0).scaleY = 0;
    EXPECT_EQ(xData(d, 4000), 60);
    EXPECT_EQ(yData(d, 2000), -10);
    EXPECT_FLOAT_EQ(yPos(d, 40), 3500); // every value at the plot bottom
}

TEST(GraphFindSample, TheSampleAfterTheTime)
{
    GraphData d = axis(3, 60); // 0, 60 and 120 s
    const struct {
        float seconds;
        int sample;
    } cases[] = {{0, 0}, {-5, 0}, {30, 1}, {60, 2}, {119.5f, 2}, {120, 2}, {200, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(FindSampleIndex(d, c.seconds), c.sample) << c.seconds;
    GraphData empty = axis(0);
    EXPECT_EQ(FindSampleIndex(empty, 500), 0);
}

namespace {

// Series 0 and 1 with one mark each; rows as the drawing left them.
GraphData marks(float mouse, float first, float second, float row0, float row1)
{
    GraphData d = axis(100, 60);
    d.AddSample(QStringLiteral("B"));
    d.minX = 0;
    d.maxX = 4000;
    const float at[2] = {first, second};
    for (int s = 0; s < 2; ++s) {
        d.setEventX(s, 0, kScaleStart.addSeconds(at[s]));
        d.setEventFlag(s, 0, s == 0 ? QStringLiteral("ALARM") : QStringLiteral("WARNING"));
        d.setEventCount(s, 1);
    }
    d.events(0).rowPosition = row0;
    d.events(1).rowPosition = row1;
    Q_UNUSED(mouse);
    return d;
}

} // namespace

TEST(GraphSearchEvent, DistanceRoundedAgainstAFortiethOfTheWindow)
{
    // Window 0..4000 s: the limit is 100 s, tested on the rounded distance.
    const struct {
        float mouse;
        qint32 y;
        float row;
        bool found;
    } cases[] = {
        {1099.4f, 1000, 1000, true},  // 99.4 s rounds to 99
        {1099.6f, 1000, 1000, false}, // 99.6 s rounds to 100
        {1050, 1179, 1000, true},     // 179 twips off the row
        {1050, 1180, 1000, false},    // 180 twips off the row
        {4200, 1000, 1000, false},    // mouse time beyond MaxX
    };
    for (const auto &c : cases) {
        GraphData d = axis(100, 60);
        d.minX = 0;
        d.maxX = 4000;
        d.setEventX(0, 0, kScaleStart.addSeconds(1000));
        d.setEventFlag(0, 0, QStringLiteral("ALARM"));
        d.setEventCount(0, 1);
        d.events(0).rowPosition = c.row;
        const FoundEvent f = SearchEvent(d, c.mouse, c.y);
        EXPECT_EQ(f.text == QLatin1String("ALARM"), c.found) << c.mouse << " " << c.y;
        EXPECT_EQ(f.time == kScaleStart.addSeconds(1000), c.found);
        if (!c.found) {
            EXPECT_EQ(f.time.days(), 0.0);
        }
    }
}

TEST(GraphSearchEvent, EqualDistanceTakesTheNearerRow)
{
    // Marks 5 s before and after the mouse: series 0 wins unless series 1's row is nearer.
    GraphData d = marks(2000, 1995, 2005, 1000, 3000);
    EXPECT_EQ(SearchEvent(d, 2000, 1100).text, QStringLiteral("ALARM"));
    const FoundEvent f = SearchEvent(d, 2000, 2950);
    EXPECT_EQ(f.text, QStringLiteral("WARNING"));
    EXPECT_EQ(f.time, kScaleStart.addSeconds(2005));
}

TEST(GraphSearchEvent, EmptyTextsNeverHiddenListsAlways)
{
    GraphData d = marks(2000, 1995, 2005, 1000, 1000);
    d.setEventVisible(0, false);
    d.setSampleVisible(0, false);
    EXPECT_EQ(SearchEvent(d, 1996, 1000).text, QStringLiteral("ALARM"));
    d.setEventFlag(0, 0, QString());
    EXPECT_EQ(SearchEvent(d, 1996, 1000).text, QStringLiteral("WARNING"));
    // The control-level row is not searched.
    d.setEventFlag(1000, 33, QStringLiteral("Alarm"));
    d.controlRow().rowPosition = 1000;
    d.setEventFlag(1, 0, QString());
    EXPECT_EQ(SearchEvent(d, 1980, 1000).text, QString());
}

TEST(GraphColors, BlendAndSplit)
{
    EXPECT_EQ(BlendColor(0xFFFFFF, 0x000000, 0.8), 0xCCCCCC);
    // Channels blend apart: red (low byte) from 255 to 0, blue from 0 to 100.
    EXPECT_EQ(BlendColor(0x0000FF, 0x640000, 0.8), GraphColor(0x140000 | 0xCC));
    const int splits[][2] = {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 3}, {7, 4}};
    for (const auto &s : splits)
        EXPECT_EQ(SplitIndex(s[0]), s[1]) << s[0];
}

TEST(GraphCursor, IntoTheShownWindow)
{
    GraphData d = axis(100, 60);
    const struct {
        float minX, maxX;
        int cursor, want;
    } cases[] = {
        {600, 1800, 2, 10},  // before a scrolled window: its first sample
        {630, 1800, 2, 10},  // MinX between samples 10 and 11: the one left of the frame
        {600, 1800, 95, 30}, // beyond MaxX: the sample at MaxX
        {600, 1830, 95, 30}, // MaxX between samples: the one before it
        {600, 1800, 20, 20}, // inside: stays
        {0, 5940, 200, 99},  // beyond the samples: the last one
    };
    for (const auto &c : cases) {
        d.minX = c.minX;
        d.maxX = c.maxX;
        EXPECT_EQ(CursorIntoWindow(d, c.cursor), c.want) << c.minX << " " << c.cursor;
    }
}

TEST(GraphCursor, ReadoutLines)
{
    GraphData d = axis(3, 60);
    d.AddSample(QStringLiteral("CO"), 0, {}, 0, QStringLiteral("#0.0"), 100, QStringLiteral("#0.00"), 10);
    d.AddSample(QStringLiteral("H2S")); // empty format
    d.AddSample(QStringLiteral("hidden"));
    d.setSampleVisible(3, false);
    d.setValueY(0, 1, 12.25f);
    d.setValueY(1, 1, 5); // below the low-range full scale of 10
    d.setValueY(2, 1, kNoData);
    d.setValueY(1, 2, 10);
    EXPECT_EQ(CursorReadout(d, 1),
              QStringLiteral("[05/04 10:01:00]\r\nA : 12.3\r\nCO : 5.00\r\nH2S : -----\r\n"));
    EXPECT_EQ(d.FormatY(2), QStringLiteral("##0.0")); // stored for good
    EXPECT_EQ(d.FormatY(3), QString());               // hidden series untouched
    EXPECT_TRUE(CursorReadout(d, 2).contains(QStringLiteral("CO : 10.0\r\n")));
}

TEST(GraphCursor, ArrowKeysAndTheirLimits)
{
    GraphData d = axis(100);
    const struct {
        float cursor;
        int key, shift;
        float want;
        bool moved;
    } cases[] = {
        {95, kKeyRight, 1, 95, false}, // 95 is not below 89
        {95, kKeyRight, 0, 96, true},  {99, kKeyRight, 0, 99, false}, {88, kKeyRight, 1, 98, true},
        {9, kKeyLeft, 1, 9, false},    {10, kKeyLeft, 1, 0, true},    {0, kKeyLeft, 0, 0, false},
        {5, kKeyLeft, 2, 4, true}, // Ctrl is not Shift
        {5, 65, 0, 5, false},      // any other key
    };
    for (const auto &c : cases) {
        d.cursorIndex = c.cursor;
        EXPECT_EQ(ArrowKey(d, c.key, c.shift, 300), c.moved) << c.cursor << " " << c.key;
        EXPECT_EQ(d.cursorIndex, c.want);
    }
    // The readout moves a pixel at a time up to the inner height.
    d.readoutOffset = 0;
    int moves = 0;
    while (ArrowKey(d, kKeyUp, 0, 300))
        ++moves;
    EXPECT_EQ(moves, 300);
    EXPECT_EQ(d.readoutOffset, -300);
    EXPECT_TRUE(ArrowKey(d, kKeyDown, 0, 300));
    EXPECT_EQ(d.readoutOffset, -299);
    EXPECT_TRUE(ArrowKey(d, kKeyDown, 1, 300));
    EXPECT_EQ(d.readoutOffset, -289);
}

TEST(GraphFormat, DigitPatterns)
{
    const struct {
        float v;
        const char *format;
        const char *text;
    } cases[] = {
        {12.25f, "##0.0", "12.3"}, {0.5f, "#0", "1"},   {0.04f, "#0.00", "0.04"}, {3, "#0.000", "3.000"},
        {-2.5f, "#0.0", "-2.5"},   {7, "00.0", "07.0"}, {12.5f, "", "12.5"},      {100, "#0", "100"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatValue(c.v, QString::fromLatin1(c.format)), QString::fromLatin1(c.text)) << c.format;
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatValue(1.5f, QStringLiteral("#0.0")), QStringLiteral("1,5"));
}

// The trend search window's layout arithmetic in twips.
#include "ui/trendsearch/TrendSearchLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace L = TrendSearchLayout;

namespace {
L::Inputs inputs(bool graph, bool summary)
{
    L::Inputs in;
    in.SW = 15000;
    in.SH = 10000;
    in.graph = graph;
    in.summaryShown = summary;
    in.types = 2;
    in.browseCols = 9;
    in.summaryCols = 8;
    return in;
}
} // namespace

TEST(TrendSearchLayout, PanelGridsAndButtons)
{
    const L::Result r = L::Layout(inputs(false, false));
    const double W = 15000 - 0.12 * 15000 - 240, H = 10000 - 180;
    EXPECT_EQ(r.fraMenu, (modLayout::TwipRect{0, 120, W, H}));
    EXPECT_EQ(r.optBrowse[1].left, 120 + 1092 + 120);
    EXPECT_EQ(r.vfgBrowse.top, 240 + 252 + 120);
    EXPECT_DOUBLE_EQ(r.vfgBrowse.height, H - 240 - 252 - 240 - 585);
    EXPECT_DOUBLE_EQ(r.qtzGraph.height, H - 240 - 252 - 1200);
    EXPECT_EQ(r.qtzGraph.left, r.vfgBrowse.left);
    EXPECT_EQ(r.qtzGraph.width, W - 240);
    // Buttons right-aligned with the table: Return, a gap, Summary, Export, Print touching.
    const double b = 0.12 * (W - 240);
    EXPECT_DOUBLE_EQ(r.cmdBrowse[4].right(), r.vfgBrowse.right());
    EXPECT_DOUBLE_EQ(r.cmdBrowse[3].right(), r.cmdBrowse[4].left - 240);
    EXPECT_DOUBLE_EQ(r.cmdBrowse[2].right(), r.cmdBrowse[3].left);
    EXPECT_DOUBLE_EQ(r.cmdBrowse[0].right(), r.cmdBrowse[2].left);
    EXPECT_DOUBLE_EQ(r.cmdBrowse[0].width, b);
    // Nine columns: 0.05, 0.16 and six times 0.79 / 7 of the table's width.
    double sum = 0;
    for (const auto &[col, w] : r.browseColumns)
        sum += w;
    EXPECT_EQ(r.browseColumns.size(), 8u);
    EXPECT_NEAR(sum / (W - 240), 0.05 + 0.16 + 6 * 0.79 / 7, 0.001);
}

TEST(TrendSearchLayout, SummaryMovesTheTableAndGraphDown)
{
    const L::Result off = L::Layout(inputs(true, false)), on = L::Layout(inputs(true, true));
    const double H = 10000 - 180, shift = 0.3 * H + 120;
    EXPECT_DOUBLE_EQ(on.vfgBrowse.top - off.vfgBrowse.top, shift);
    EXPECT_DOUBLE_EQ(off.vfgBrowse.height - on.vfgBrowse.height, shift);
    EXPECT_DOUBLE_EQ(off.qtzGraph.height - on.qtzGraph.height, shift);
    EXPECT_EQ(on.cmdBrowse[4].top, off.cmdBrowse[4].top);
    // The summary's first column spans the table's first two; its gas columns line up.
    ASSERT_EQ(on.summaryColumns.size(), 7u);
    EXPECT_EQ(on.summaryColumns[0].second, on.browseColumns[0].second + on.browseColumns[1].second);
    EXPECT_EQ(on.summaryColumns[1].second, on.browseColumns[2].second);
    EXPECT_TRUE(off.summaryColumns.empty());
}

TEST(TrendSearchLayout, FramesAndBoxesByView)
{
    L::Inputs in = inputs(true, false);
    in.fraUnitTag = QStringLiteral("TRUE");
    in.fraIrTag = QString();
    L::Result r = L::Layout(in);
    EXPECT_FALSE(r.fraAlarmCatShown);
    EXPECT_EQ(r.fraUnitShown, std::optional<bool>(true));
    EXPECT_EQ(r.fraIrShown, std::nullopt); // no verdict: stays as it is
    EXPECT_FALSE(r.hideAllBoxes);
    EXPECT_TRUE(r.zoomShown);

    in.graph = false;
    r = L::Layout(in);
    EXPECT_TRUE(r.fraAlarmCatShown);
    EXPECT_EQ(r.fraUnitShown, std::optional<bool>(false));
    EXPECT_EQ(r.fraIrShown, std::optional<bool>(false));
    EXPECT_TRUE(r.hideAllBoxes);
    EXPECT_FALSE(r.zoomShown);
    in.types = 0;
    EXPECT_FALSE(L::Layout(in).fraAlarmCatShown);

    EXPECT_EQ(L::TagVerdict(QStringLiteral("fAlSe")), std::optional<bool>(false));
    EXPECT_EQ(L::TagVerdict(QStringLiteral("yes")), std::nullopt);
}

namespace {
bool overlap(const modLayout::TwipRect &a, const modLayout::TwipRect &b)
{
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}
} // namespace

// Graph mode at the window's minimum size (the program's first start) and at
// 1600 x 1000 pixels, with the captions of six long gas headers and of short
// ones, with and without the summary and the range frames: the series boxes,
// the zoom caption and list and the range frames never cover each other or
// the graph, each box is at least as wide as its caption, and everything
// stays inside the frame.
TEST(TrendSearchLayout, GraphRowsNothingOverlapsAtTheFirstStartAndAWideSize)
{
    struct Case {
        double SW, SH;
        bool summary, unit, ir;
        double gasNeed, otherNeed; // what the gas boxes' and the last three boxes' captions need
        double irWidth = 2775;     // the IR frame grown with its captions (12 pt)
    } cases[] = {
        {11640, 8250, false, true, true, 1800, 1000},
        {11640, 8250, true, true, true, 1800, 1000},
        {11640, 8250, false, true, false, 1500, 1400},
        {11640, 8250, false, false, true, 1200, 900},
        {11640, 8250, false, false, false, 1800, 900},
        {24000, 15000, false, true, true, 1800, 1000},
        {24000, 15000, true, true, true, 2400, 1400},
        {24000, 15000, false, true, true, 900, 800},
        // The IR frame alone at 12 pt, after boxes wide enough to push it out.
        {11640, 8250, false, false, true, 1500, 1300, 3165},
    };
    for (const Case &c : cases) {
        L::Inputs in = inputs(true, c.summary);
        in.SW = c.SW;
        in.SH = c.SH;
        in.fraUnitTag = c.unit ? QStringLiteral("True") : QStringLiteral("False");
        in.fraIrTag = c.ir ? QStringLiteral("True") : QStringLiteral("False");
        for (size_t k = 0; k < 9; ++k)
            in.chkNeed[k] = k < 6 ? c.gasNeed : c.otherNeed;
        in.sizes.fraIrWidth = c.irWidth;
        in.sizes.fraIrGrowth = c.irWidth - 2775;
        const L::Result r = L::Layout(in);
        const std::string what = std::to_string(int(c.SW)) + (c.summary ? " summary" : "") +
                                 (c.unit ? " CAT" : "") + (c.ir ? " IR" : "") + " " +
                                 std::to_string(int(c.gasNeed));
        std::vector<std::pair<std::string, modLayout::TwipRect>> shown;
        for (size_t k = 0; k < 9; ++k) {
            shown.push_back({"chkBrowse" + std::to_string(k), r.chkBrowse[k]});
            EXPECT_GE(r.chkBrowse[k].width, in.chkNeed[k]) << what << " box " << k;
        }
        shown.push_back({"lblTitle", r.lblTitle});
        shown.push_back({"cmbBrowse", r.cmbBrowse});
        if (c.unit)
            shown.push_back({"fraUnit", r.fraUnit});
        if (c.ir)
            shown.push_back({"fraIr", r.fraIr});
        for (size_t i = 0; i < shown.size(); ++i) {
            const modLayout::TwipRect &a = shown[i].second;
            EXPECT_GE(a.top, r.qtzGraph.bottom()) << what << " " << shown[i].first;
            EXPECT_GE(a.left, 120) << what << " " << shown[i].first;
            EXPECT_LE(a.right(), r.fraMenu.width) << what << " " << shown[i].first;
            EXPECT_LE(a.bottom(), r.fraMenu.height) << what << " " << shown[i].first;
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(overlap(a, shown[j].second))
                    << what << " " << shown[i].first << " covers " << shown[j].first;
        }
    }
}

// The design's places where they fit; the rows that do not fit get more room
// from the graph: six long gas captions wrap into a second row at the minimum
// size, and the range frames take a row of their own there.
TEST(TrendSearchLayout, RowsThatDoNotFitTakeRoomFromTheGraph)
{
    L::Inputs in = inputs(true, false);
    in.SW = 24000;
    in.SH = 15000;
    in.fraUnitTag = in.fraIrTag = QStringLiteral("True");
    in.chkNeed.fill(900);
    L::Result r = L::Layout(in);
    double W = r.fraMenu.width, H = r.fraMenu.height;
    EXPECT_FALSE(r.rangeRowOwn);
    EXPECT_DOUBLE_EQ(r.qtzGraph.height, H - 240 - 252 - 1200);
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(r.chkBrowse[size_t(k)].left, W / 7 * (k + 0.5)) << k;
    // The CAT frame beside the zoom list reaches just past the temperature
    // box's place at this width: the box stands clear of it.
    EXPECT_DOUBLE_EQ(r.chkBrowse[6].left, std::max(W / 7 * 2, r.fraUnit.right() + 120));
    EXPECT_DOUBLE_EQ(r.chkBrowse[7].left, W / 7 * 3);
    EXPECT_DOUBLE_EQ(r.fraIr.left, W / 7 * 5);
    EXPECT_DOUBLE_EQ(r.fraUnit.left, r.cmbBrowse.right() + 120);

    in.SW = 11640;
    in.SH = 8250;
    in.chkNeed = {1800, 1800, 1800, 1800, 1800, 1800, 1000, 1000, 1000};
    r = L::Layout(in);
    W = r.fraMenu.width;
    H = r.fraMenu.height;
    EXPECT_TRUE(r.rangeRowOwn);
    // One more row of boxes and the frames' row (frame height and a gap).
    EXPECT_DOUBLE_EQ(r.qtzGraph.height, H - 240 - 252 - 1200 - 252 - (585 + 60));
    EXPECT_DOUBLE_EQ(r.chkBrowse[0].left, 120);
    EXPECT_GT(r.chkBrowse[5].top, r.chkBrowse[0].top);
    EXPECT_DOUBLE_EQ(r.lblTitle.top, r.chkBrowse[5].bottom());
    EXPECT_DOUBLE_EQ(r.fraUnit.left, 120);
    EXPECT_GE(r.fraUnit.top, r.cmbBrowse.bottom());

    // Boxes of slots without a gas take no room: two long captions keep
    // their design places in one row.
    in.chkShown = {true, false, false, false, false, true, true, true, true};
    r = L::Layout(in);
    EXPECT_DOUBLE_EQ(r.chkBrowse[0].left, W / 7 * 0.5);
    EXPECT_DOUBLE_EQ(r.chkBrowse[5].top, r.chkBrowse[0].top);
    EXPECT_LE(r.chkBrowse[5].right(), W - 120);
    EXPECT_DOUBLE_EQ(r.lblTitle.top, r.chkBrowse[0].bottom());
}

// The summary takes the rows it has when room is free, as the data view
// panel's does: towards its need while the graph's place keeps half the
// panel in the table view, and the graph its need in the graph view (half
// the panel where that is not known).
TEST(TrendSearchLayout, SummaryTakesItsRowsWhenRoomIsFree)
{
    struct Case {
        double SH, need, graphNeed;
    };
    for (const Case c : {Case{10000, 0, 0}, Case{10000, 3000, 0}, Case{14000, 4300, 3000},
                         Case{14000, 9000, 3000}, Case{9000, 4000, 5000}, Case{14000, 4300, 7500}}) {
        for (bool graph : {true, false}) {
            L::Inputs in = inputs(graph, true);
            in.SH = c.SH;
            in.fraUnitTag = in.fraIrTag = QStringLiteral("False");
            in.summaryLeast = 700;
            in.graphNeed = c.graphNeed;
            L::Inputs designIn = in;
            in.summaryNeed = c.need;
            const L::Result r = L::Layout(in), design = L::Layout(designIn);
            const std::string what = std::to_string(c.SH) + " " + std::to_string(c.need) + " " +
                                     std::to_string(c.graphNeed) + (graph ? " graph" : " table");
            const double H = r.fraMenu.height, sh = r.vfgSummary.height;
            const double floor = graph && c.graphNeed > 0 ? c.graphNeed : H / 2;
            EXPECT_GE(sh, design.vfgSummary.height) << what;
            EXPECT_LE(sh, std::max(design.vfgSummary.height, c.need)) << what;
            if (sh < c.need) {
                EXPECT_LE(r.qtzGraph.height, floor + 1e-6) << what << ": room left, the rows cut";
            }
            if (sh > design.vfgSummary.height) {
                EXPECT_GE(r.qtzGraph.height, floor - 1e-6) << what;
            }
            EXPECT_DOUBLE_EQ(r.qtzGraph.top, r.vfgSummary.bottom() + 120) << what;
        }
    }
    // Room enough: every row shows.
    L::Inputs in = inputs(true, true);
    in.SH = 14000;
    in.summaryNeed = 4300;
    EXPECT_DOUBLE_EQ(L::Layout(in).vfgSummary.height, 4300);
}

// The graph keeps the room its titles and scales need, as in the data view
// panel: the window grows by what it lacks (the summary keeping its share);
// where it cannot grow so far (the work area ends, or the user has set its
// height) it grows by the room it has and the summary gives way, down to
// its least. The table and a graph with room enough keep the design's
// figures. Range frames grown with a taller font take their room from the
// graph, not from the margin.
TEST(TrendSearchLayout, GraphKeepsItsNeedAndTallerRowsStayInTheWindow)
{
    L::Inputs in = inputs(true, true);
    in.fraUnitTag = in.fraIrTag = QStringLiteral("False");
    const L::Result design = L::Layout(in);
    const double H = design.fraMenu.height;
    EXPECT_DOUBLE_EQ(design.vfgSummary.height, 0.3 * H);
    EXPECT_DOUBLE_EQ(design.heightShort, 0);

    in.summaryLeast = 700;
    in.graphNeed = design.qtzGraph.height + 500;
    L::Result r = L::Layout(in);
    EXPECT_DOUBLE_EQ(r.vfgSummary.height, 0.3 * H);
    // (The taller window's summary keeps its 0.3 of the taller frame.)
    EXPECT_NEAR(r.heightShort, 500 / 0.7, 1e-6);
    in.growthRoom = 200;
    r = L::Layout(in);
    EXPECT_DOUBLE_EQ(r.heightShort, 200);
    EXPECT_DOUBLE_EQ(r.vfgSummary.height, 0.3 * H - 500);
    in.growthRoom = 0;
    r = L::Layout(in);
    EXPECT_DOUBLE_EQ(r.vfgSummary.height, 0.3 * H - 500);
    EXPECT_DOUBLE_EQ(r.qtzGraph.height, in.graphNeed);
    EXPECT_DOUBLE_EQ(r.heightShort, 0);
    in.graphNeed = design.qtzGraph.height + 0.3 * H;
    r = L::Layout(in);
    EXPECT_DOUBLE_EQ(r.vfgSummary.height, 700);
    EXPECT_DOUBLE_EQ(r.heightShort, 0);
    in.growthRoom = std::numeric_limits<double>::infinity();
    EXPECT_NEAR(L::Layout(in).heightShort, 0.3 * H / 0.7, 1e-6);
    in.graph = false;
    EXPECT_DOUBLE_EQ(L::Layout(in).vfgSummary.height, 0.3 * H);

    // Both range frames, and each alone (the IR frame alone for an
    // instrument with IR gases and no CAT gas).
    struct Frames {
        bool unit, ir;
    } const frameCases[] = {{true, true}, {true, false}, {false, true}};
    for (bool graph : {true, false}) {
        for (const Frames f : frameCases) {
            L::Inputs tall = inputs(graph, false);
            tall.SW = 24000; // the frames beside the boxes
            tall.fraUnitTag = f.unit ? QStringLiteral("True") : QStringLiteral("False");
            tall.fraIrTag = f.ir ? QStringLiteral("True") : QStringLiteral("False");
            tall.sizes.chkHeight = 345;
            tall.sizes.fraUnitHeight = tall.sizes.fraAlarmCatHeight = 780;
            const L::Result t = L::Layout(tall);
            const double bottom = t.fraMenu.height - 120;
            const std::string what =
                std::string(graph ? "graph" : "table") + (f.unit ? " CAT" : "") + (f.ir ? " IR" : "");
            if (graph) {
                EXPECT_FALSE(t.rangeRowOwn) << what;
                if (f.unit) {
                    EXPECT_LE(t.fraUnit.bottom(), bottom) << what;
                }
                if (f.ir) {
                    EXPECT_LE(t.fraIr.bottom(), bottom) << what;
                }
                for (const auto &b : t.chkBrowse)
                    EXPECT_LE(b.bottom(), bottom) << what;
            } else {
                EXPECT_LE(t.fraAlarmCat.bottom(), bottom) << what;
                EXPECT_GE(t.fraAlarmCat.top, t.vfgBrowse.bottom() - 3) << what;
            }
        }
    }
}

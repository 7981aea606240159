// The trend search window's layout arithmetic in twips.
#include "ui/trendsearch/TrendSearchLayout.h"

#include <gtest/gtest.h>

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

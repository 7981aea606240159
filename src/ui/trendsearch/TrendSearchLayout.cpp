/*
 * Turns the window's measures into rectangles, visibility verdicts and column widths without
 * touching a widget. Layout works from the outside in: the frame, the option row, the extra height
 * of the rows under the graph, the stacked grids and graph, then those rows, the buttons and the
 * columns. The order matters, as later steps read edges set by earlier ones. Stacking and row
 * arithmetic are left to modLayout.
 */
#include "ui/trendsearch/TrendSearchLayout.h"

#include <algorithm>

namespace TrendSearchLayout {

namespace {
constexpr int kAlarmTrend = 2;
constexpr int kTableCols = 9;
} // namespace

// An empty tag gives no verdict, and Layout then falls back on the frame's present visibility.
std::optional<bool> TagVerdict(const QString &tag)
{
    if (tag.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (tag.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

Result Layout(const Inputs &in)
{
    const Sizes &z = in.sizes;
    Result r;
    // At SW = 12000 the frame is 12000 - 1440 - 240 = 10320 twips wide.
    r.fraMenu = {0, 120, in.SW - 0.12 * in.SW - 240, in.SH - 180};
    const double W = r.fraMenu.width, H = r.fraMenu.height;

    if (in.graph) {
        r.fraAlarmCatShown = false;
        r.fraUnitShown = TagVerdict(in.fraUnitTag);
        r.fraIrShown = TagVerdict(in.fraIrTag);
    } else {
        r.fraUnitShown = false;
        r.fraIrShown = false;
        r.fraAlarmCatShown = in.types == kAlarmTrend;
        r.hideAllBoxes = true;
    }
    r.zoomShown = in.graph;

    // The top row stands below the frame's caption and grows with the font.
    const double rowTop = 240 + in.captionGrowth;
    r.optBrowse[0] = {120, rowTop, z.optBrowseWidth[0], z.optBrowseHeight + in.captionGrowth};
    r.optBrowse[1] = {r.optBrowse[0].right() + 120, rowTop, z.optBrowseWidth[1],
                      z.optBrowseHeight + in.captionGrowth};
    const double t0 = r.optBrowse[0].bottom() + 120;

    // The rows under the graph are the data view panel's: the range frames
    // that do not fit beside the last boxes take a row of their own, which
    // the graph gives up.
    modLayout::GraphRowsInputs rows;
    rows.W = W;
    rows.boxWidth = z.chkWidth;
    rows.boxNeed = in.chkNeed;
    rows.boxShown = in.chkShown;
    rows.boxHeight = z.chkHeight;
    rows.lblTitleWidth = z.lblTitleWidth;
    rows.lblTitleHeight = z.lblTitleHeight;
    rows.cmbWidth = z.cmbWidth;
    rows.cmbHeight = z.cmbHeight;
    rows.fraUnitWidth = z.fraUnitWidth;
    rows.fraUnitHeight = z.fraUnitHeight;
    rows.fraIrWidth = z.fraIrWidth;
    rows.fraIrGrowth = z.fraIrGrowth;
    rows.fraAlarmCatWidth = z.fraAlarmCatWidth;
    rows.fraAlarmCatHeight = z.fraAlarmCatHeight;
    // In the table view a range frame counts as hidden whatever its tag says, so it asks for no
    // row.
    rows.unitShown = in.graph && r.fraUnitShown.value_or(in.fraUnitVisible);
    rows.irShown = in.graph && r.fraIrShown.value_or(in.fraIrVisible);
    rows.alarmCatShown = r.fraAlarmCatShown;
    // Asked for before the grids are stacked, because a row of its own comes off the graph's
    // height. The same rows are placed further down, once the graph's bottom edge is known.
    const double ownRow = modLayout::GraphRowsExtraHeight(rows);

    // The grids and the graph as the data view panel stacks them: the
    // summary in whole rows, the graph keeping its need as far as the window
    // can grow, the summary then giving way.
    modLayout::TrendGridsInputs grids;
    // Copies just the GridNeeds base of the inputs; the fields set below are the rest.
    static_cast<modLayout::GridNeeds &>(grids) = in;
    grids.W = W;
    grids.H = H;
    grids.top = t0;
    grids.view = in.graph ? modLayout::BrowseView::Graph : modLayout::BrowseView::Table;
    grids.summaryShown = in.summaryShown;
    grids.belowGraph = 1200 + ownRow;
    grids.alarmCatHeight = z.fraAlarmCatHeight;
    const modLayout::TrendGrids stacked = modLayout::LayoutTrendGrids(grids);
    if (stacked.summary)
        r.vfgSummary = *stacked.summary;
    r.vfgBrowse = stacked.table;
    r.qtzGraph = stacked.graph;
    r.heightShort = stacked.heightShort;
    r.heightLeast = stacked.heightLeast;

    const modLayout::GraphRows g = modLayout::LayoutGraphRows(rows, r.qtzGraph.bottom() + 120);
    r.chkBrowse = g.chkBrowse;
    r.lblTitle = g.lblTitle;
    r.cmbBrowse = g.cmbBrowse;
    r.fraUnit = g.fraUnit;
    r.fraIr = g.fraIr;
    r.fraAlarmCat = g.fraAlarmCat;
    r.rangeRowOwn = g.rangeRowOwn;

    std::array<double, 5> b{};
    for (size_t k = 0; k < 5; ++k)
        b[k] = std::max(0.12 * r.vfgBrowse.width, in.cmdNeed[k]);
    // Buttons are placed from the table's right edge leftwards, with 240 twips between 4 and 3 and
    // none between 3, 2 and 0. With a table 10000 wide, a need of 900 gives a button of 1200 and a
    // need of 1500 gives 1500.
    const double ch = 252 + in.captionGrowth;
    r.cmdBrowse[4] = {r.vfgBrowse.right() - b[4], rowTop, b[4], ch};
    r.cmdBrowse[3] = {r.cmdBrowse[4].left - b[3] - 240, rowTop, b[3], ch};
    r.cmdBrowse[2] = {r.cmdBrowse[3].left - b[2], rowTop, b[2], ch};
    r.cmdBrowse[0] = {r.cmdBrowse[2].left - b[0], rowTop, b[0], ch};

    double col0 = in.browseCol0, col1 = in.browseCol1;
    const double wt = r.vfgBrowse.width;
    // The shares are 5, 16 and 79 percent, the last split over seven columns. Column 8 gets no
    // width here.
    if (in.browseCols == kTableCols) {
        col0 = modLayout::RoundTwips(0.05 * wt);
        col1 = modLayout::RoundTwips(0.16 * wt);
        r.browseColumns = {{0, int(col0)}, {1, int(col1)}};
        for (int c = 2; c <= 7; ++c)
            r.browseColumns.emplace_back(c, modLayout::RoundTwips(0.79 * wt / 7));
    }
    if (in.summaryShown) {
        // The summary's first column spans the table's first two, which brings the gas columns of
        // both grids in line.
        r.summaryColumns.emplace_back(0, modLayout::RoundTwips(col0 + col1));
        if (in.browseCols == kTableCols)
            for (int c = 1; c <= in.summaryCols - 2; ++c)
                r.summaryColumns.emplace_back(c, modLayout::RoundTwips(0.79 * r.vfgSummary.width / 7));
        r.summaryGasColumnsFollow = in.browseCols == kTableCols;
    }
    return r;
}

} // namespace TrendSearchLayout

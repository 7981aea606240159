#include "ui/shell/modLayout.h"

#include <algorithm>
#include <cmath>

namespace modLayout {

int RoundTwips(double twips)
{
    // Ties go to the even neighbour: the same widths whatever the grid's size history.
    const double r = std::nearbyint(twips); // default rounding mode is to-nearest-even
    return static_cast<int>(r);
}

OuterSize EnforceMinimum(double outerWidth, double outerHeight)
{
    OuterSize s{outerWidth, outerHeight};
    if (s.width < MinWindowWidth)
        s.width = MinWindowWidth;
    if (s.height < MinWindowHeight)
        s.height = MinWindowHeight;
    return s;
}

Frame PanelFrame(double sw, double sh)
{
    Frame f;
    f.menuWidth = MenuFraction * sw;
    f.panel = {0, 120, sw - f.menuWidth - 240, sh - 180};
    return f;
}

std::array<TwipRect, MenuButtonCount> MenuButtons(double sw, double sh)
{
    const double m = MenuFraction * sw;
    std::array<TwipRect, MenuButtonCount> b;
    // The divisor counts the Time button even while it is hidden. The seven
    // buttons and their six gaps end 120 above the inner bottom (the right
    // margin), so the last one is never cut off: the height the layout once
    // had, (sh - 840) / 7, ended it 60 below the window's inner area.
    b[0] = {sw - m - 120, 180, m, (sh - 180 - 6 * 120 - 120) / MenuButtonCount};
    for (int k = 1; k < MenuButtonCount; ++k)
        b[k] = {b[0].left, b[k - 1].bottom() + 120, b[0].width, b[0].height};
    return b;
}

// ---------------------------------------------------------------- download
DownloadLayout LayoutDownload(double W, double H, const DownloadSizes &s)
{
    DownloadLayout d;
    const double g = s.captionGrowth, top = 240 + g;
    d.fraDown0 = {120, top, 0.6 * W, s.fraDown0Height + g};
    const double lampLefts[4] = {120, d.fraDown0.width / 4, d.fraDown0.width / 2, 3 * d.fraDown0.width / 4};
    for (int i = 0; i < 4; ++i) {
        // A lamp stands after the label before it when that label reaches its place.
        const double left =
            i == 0 ? lampLefts[0]
                   : std::max(lampLefts[i], d.lampLabels[i - 1].left + s.lampLabelNeed[i - 1] + 60);
        d.lamps[i] = {left, top, s.lampSize, s.lampSize};
        d.lampLabels[i] = {d.lamps[i].right() + 60, top, s.lampLabelWidth[i], s.lampLabelHeight + g};
    }
    d.lblTitle0 = {120, d.fraDown0.bottom() + 60, s.lblTitle0Width, s.lblTitle0Height};
    d.rtbLog = {120, d.lblTitle0.bottom() + 120, 0.6 * W, 0.55 * H};
    d.fraDown3 = {120, d.rtbLog.bottom() + 120, 0.6 * W, H - d.rtbLog.bottom() - 240};
    // The frame grows by its caption's growth and by that of each line it
    // shows: two boxes, three with the hidden switch.
    const int lines = s.chkAutoLoad2Shown ? 3 : 2;
    d.fraDown1 = {d.rtbLog.right() + 60, top, W - d.rtbLog.width - 240, s.fraDown1Height + (1 + lines) * g};
    d.chkAutoLoad0 = {120, top, d.fraDown1.width - 240, s.fraDown1Height / 5 + g};
    d.chkAutoLoad1 = {120, d.chkAutoLoad0.bottom() + 60, d.fraDown1.width - 240, s.fraDown1Height / 5 + g};
    // The third box one pitch under the second, as the second under the
    // first (the design's place, 720, overlaps the second box by 18 twips);
    // at the design's font that leaves 78 twips under it in the frame, and
    // a larger font moves it by the growth of the lines above it.
    d.chkAutoLoad2 = {120, d.chkAutoLoad1.top + (d.chkAutoLoad1.top - d.chkAutoLoad0.top),
                      std::max(s.chkAutoLoad2Width, s.chkAutoLoad2Need), s.chkAutoLoad2Height + g};
    d.fraDown2 = {d.rtbLog.right() + 60, d.fraDown1.bottom(), W - d.rtbLog.width - 240,
                  H - d.fraDown1.bottom() - 120};
    // Nine button heights and 900 twips fill the command frame.
    d.cmdDown[0] = {120, top, d.fraDown2.width - 240, (d.fraDown2.height - 900 - g) / 9};
    for (int k = 1; k < 6; ++k)
        d.cmdDown[k] = {120, d.cmdDown[k - 1].bottom() + 120, d.cmdDown[0].width, d.cmdDown[0].height};
    // Centred, above the middle; below the frame's caption when that has grown.
    const double centreTop = (d.fraDown3.height - s.fraDown3CenterHeight) / 2 - 240;
    d.fraDown3Center = {(d.fraDown3.width - s.fraDown3CenterWidth) / 2,
                        g > 0 ? std::max(centreTop, top) : centreTop, s.fraDown3CenterWidth,
                        s.fraDown3CenterHeight};
    d.cmdInportDat = {120, d.cmdDown[5].top + 2 * (d.cmdDown[5].height + 120), d.cmdDown[0].width,
                      d.cmdDown[0].height};
    return d;
}

// ---------------------------------------------------------------- instruments
InstrumentsLayout LayoutInstruments(double W, double H, int bumpFunction, const InstrumentsSizes &s)
{
    InstrumentsLayout l;
    const double g = s.captionGrowth;
    const bool labelsFit = s.labelNeed <= s.fraInstCenterWidth;
    l.fraInst = {120, 240 + g, std::max({0.25 * W, s.fraInstNeed, labelsFit ? 0.0 : s.labelNeed + 240}),
                 0.7 * H};
    const double centreWidth =
        labelsFit ? s.fraInstCenterWidth : std::min(s.labelNeed, l.fraInst.width - 240);
    l.fraInstCenter = {(l.fraInst.width - centreWidth) / 2, (l.fraInst.height - s.fraInstCenterHeight) / 2,
                       centreWidth, s.fraInstCenterHeight};
    const double gridLeft = l.fraInst.right() + 120;
    const double gridWidth = W - l.fraInst.right() - 240;
    if (bumpFunction == 1) {
        l.vfgInst = {gridLeft, 360 + g, gridWidth, l.fraInst.height / 2 - 120};
        l.vfgBump = TwipRect{gridLeft, l.vfgInst.height + 480 + g, gridWidth, l.fraInst.height / 2 - 120};
        l.bumpShown = true;
    } else {
        l.vfgInst = {gridLeft, 360 + g, gridWidth, l.fraInst.height - 120};
        l.bumpShown = false;
    }
    l.vfgInstSensor = {120, l.fraInst.bottom() + 120, W - 240, H - l.fraInst.bottom() - 360};
    return l;
}

static ColumnWidths Fractions(std::initializer_list<double> fractions, double width)
{
    ColumnWidths w;
    int c = 0;
    for (double f : fractions)
        w.emplace_back(c++, RoundTwips(f * width));
    return w;
}

InstColumns InstColumnWidths(int instCols, const QString &lang, double instWidth, double bumpWidth)
{
    InstColumns r;
    const bool en = lang == QLatin1String("EN"), jp = lang == QLatin1String("JP");
    if (!en && !jp)
        return r;
    switch (instCols) {
    case 5:
        r.inst = Fractions({0.19, 0.25, 0.12, 0.12}, instWidth);
        r.bump = Fractions({0.19, 0.25, 0.12}, bumpWidth);
        break;
    case 6:
        r.inst = Fractions({0.19, 0.25, 0.12, 0.12, 0.12}, instWidth);
        r.bump = Fractions({0.19, 0.25, 0.18, 0.18}, bumpWidth);
        break;
    case 7:
        r.inst = Fractions({0.19, 0.05, 0.25, 0.12, 0.12, 0.12}, instWidth);
        r.bump = en ? Fractions({0.19, 0.05, 0.25, 0.12, 0.12}, bumpWidth)
                    : Fractions({0.19, 0.05, 0.25, 0.18, 0.18}, bumpWidth);
        break;
    default:
        break;
    }
    return r;
}

ColumnWidths SensorColumnWidths(int n, double g)
{
    ColumnWidths w;
    if (n < 1)
        return w;
    w.emplace_back(0, RoundTwips(0.25 * g));
    for (int c = 1; c < n; ++c)
        w.emplace_back(c, RoundTwips(0.75 * g / (n - 1)));
    // The last column is then narrowed to 100 twips (for one column that is column 0).
    for (auto &cw : w)
        if (cw.first == n - 1)
            cw.second = 100;
    return w;
}

// ---------------------------------------------------------------- log in/out
LogLayout LayoutLog(double W, double H, const LogSizes &s)
{
    LogLayout l;
    l.tvwLog = {120, 240 + s.captionGrowth, 0.35 * W, 0.75 * H};
    l.fraLog = {120, l.tvwLog.bottom(), l.tvwLog.width, H - l.tvwLog.bottom() - 120};
    l.fraLogCenter = {(l.fraLog.width - s.fraLogCenterWidth) / 2,
                      (l.fraLog.height - s.fraLogCenterHeight) / 2, s.fraLogCenterWidth,
                      s.fraLogCenterHeight};
    l.lvwLog = {l.tvwLog.right() + 120, l.tvwLog.top, W - l.tvwLog.right() - 240, 0.42 * H};
    l.vfgLog = {l.tvwLog.right() + 120, l.lvwLog.bottom() + 120, l.lvwLog.width, 0.42 * H};
    l.cmdDetail = {l.tvwLog.right() + 180 + 0.48 * l.vfgLog.width / 2, l.vfgLog.bottom() + 240,
                   0.48 * l.vfgLog.width, H - l.vfgLog.bottom() - 480};
    l.chkRawData = {l.cmdDetail.right() + 100, l.cmdDetail.top, s.chkRawDataWidth, s.chkRawDataHeight};
    // A box whose caption needs more than its design width (another family,
    // a larger font) stays inside the panel: the command beside it gives way.
    if (const double over = l.chkRawData.right() - (W - 120); over > 0) {
        l.cmdDetail.width = std::max(0.0, l.cmdDetail.width - over);
        l.chkRawData.left -= over;
    }
    return l;
}

ColumnWidths LogColumnWidths(int n, const QString &lang, double g)
{
    ColumnWidths w;
    auto spread = [&](double first, double rest, int divisor, int upTo) {
        w.emplace_back(0, RoundTwips(first * g));
        for (int c = 1; c <= upTo; ++c)
            w.emplace_back(c, RoundTwips(rest * g / divisor));
    };
    if (n <= 1)
        return w;
    if (n == 2)
        w.emplace_back(0, RoundTwips(0.3 * g));
    else if (n == 3)
        spread(0.3, 0.7, 2, 1);
    else if (n == 4)
        spread(0.3, 0.7, 3, 2);
    else if (n == 5) {
        if (lang == QLatin1String("EN"))
            spread(0.25, 0.7, 4, 3);
        else
            spread(0.2, 0.8, 4, 3);
    } else
        spread(0.2, 0.8, 4, 5);
    return w;
}

// ---------------------------------------------------------------- graph rows
namespace {
// What a box takes in its row: its caption's need, or its design width.
double boxTake(const GraphRowsInputs &in, int k)
{
    return in.boxNeed[size_t(k)] > 0 ? in.boxNeed[size_t(k)] : in.boxWidth[size_t(k)];
}

// Boxes first..last in one row at rowTop. Each shown box stands at its
// design place unless the shown box before it reaches there (the first no
// further left than after + 120); it is no wider than the room to the next
// design place, but never narrower than its caption. A row that then runs
// past its right end (the right margin, or what stands after the boxes) is
// pulled back towards the left, each box narrowed to its caption first, no
// further than its neighbour or the floor allows. False when the boxes
// still do not fit.
template <class DesignLeft>
bool placeRow(const GraphRowsInputs &in, std::array<TwipRect, 9> &boxes, int first, int last, double rowTop,
              double after, DesignLeft designLeft, double margin)
{
    const double floor = after + 120;
    for (int k = first; k <= last; ++k) {
        const double left = std::max(designLeft(k), after + 120);
        const double next = k < last ? designLeft(k + 1) : margin;
        const double need = in.boxNeed[size_t(k)];
        const double width = std::max(need, std::min(in.boxWidth[size_t(k)], next - 120 - left));
        boxes[size_t(k)] = {left, rowTop, width, in.boxHeight};
        if (in.boxShown[size_t(k)])
            after = boxes[size_t(k)].right();
    }
    double limit = margin;
    for (int k = last; k >= first; --k) {
        if (!in.boxShown[size_t(k)])
            continue;
        TwipRect &b = boxes[size_t(k)];
        if (b.right() > limit) {
            // A box wider than its caption narrows to it before it moves.
            const double need = in.boxNeed[size_t(k)];
            if (need > 0)
                b.width = std::max(need, std::min(b.width, limit - b.left));
            b.left = limit - b.width;
        }
        limit = b.left - 120;
    }
    return limit + 120 >= floor;
}

// The gas boxes in as many rows as they need from top: their design row
// when they fit there, else packed from the left margin, a box that does
// not fit beside the one before starting the next row. The number of rows.
int placeGasBoxes(const GraphRowsInputs &in, std::array<TwipRect, 9> &boxes, double top)
{
    if (placeRow(
            in, boxes, 0, 5, top, 0, [&](int k) { return (in.W / 7) * (k + 0.5); }, in.W - 120))
        return 1;
    int row = 0;
    double x = 120;
    for (int k = 0; k < 6; ++k) {
        if (!in.boxShown[size_t(k)])
            continue;
        const double width = boxTake(in, k);
        if (x > 120 && x + width > in.W - 120) {
            ++row;
            x = 120;
        }
        boxes[size_t(k)] = {x, top + row * in.boxHeight, width, in.boxHeight};
        x += width + 120;
    }
    // A hidden box keeps the first row, out of the way of none that shows.
    for (int k = 0; k < 6; ++k)
        if (!in.boxShown[size_t(k)])
            boxes[size_t(k)].top = top;
    return row + 1;
}
} // namespace

bool RangeFramesOwnRow(const GraphRowsInputs &in)
{
    if (!in.unitShown && !in.irShown)
        return false;
    double row = 120 + in.lblTitleWidth + 240 + in.cmbWidth;
    for (int k = 6; k < 9; ++k)
        row += 120 + boxTake(in, k);
    if (in.unitShown)
        row += 120 + in.fraUnitWidth;
    if (in.irShown)
        row += 120 + in.fraIrWidth;
    return row > in.W - 120;
}

double GraphRowsExtraHeight(const GraphRowsInputs &in)
{
    std::array<TwipRect, 9> boxes;
    const int gasRows = placeGasBoxes(in, boxes, 0);
    const double designed =
        (gasRows - 1) * in.boxHeight + (RangeFramesOwnRow(in) ? in.fraUnitHeight + 60 : 0);
    // Where the rows' lowest control ends, for the controls as tall as the
    // font in force makes them: a taller font or a range frame grown with its
    // captions takes the room from the graph, never from the margin under
    // the rows.
    const GraphRows g = LayoutGraphRows(in, 0);
    double bottom = std::max({g.lblTitle.bottom(), g.cmbBrowse.bottom()});
    for (int k = 0; k < 9; ++k)
        bottom = std::max(bottom, g.chkBrowse[size_t(k)].bottom());
    if (in.unitShown)
        bottom = std::max(bottom, g.fraUnit.bottom());
    if (in.irShown)
        bottom = std::max(bottom, g.fraIr.bottom());
    if (in.alarmCatShown)
        bottom = std::max(bottom, g.fraAlarmCat.bottom());
    return std::max(designed, bottom - kDesignGraphRowsHeight);
}

GraphRows LayoutGraphRows(const GraphRowsInputs &in, double top)
{
    GraphRows l;
    const double W = in.W;
    l.rangeRowOwn = RangeFramesOwnRow(in);
    l.gasRows = placeGasBoxes(in, l.chkBrowse, top);
    const double r = top + l.gasRows * in.boxHeight;
    l.lblTitle = {120, r, in.lblTitleWidth, in.lblTitleHeight};
    l.cmbBrowse = {l.lblTitle.right() + 240, r, in.cmbWidth, in.cmbHeight};
    const double rangeTop = l.rangeRowOwn ? std::max(l.cmbBrowse.bottom(), r + in.boxHeight) + 60 : r;
    const double unitLeft = l.rangeRowOwn ? 120 : l.cmbBrowse.right() + 120;
    l.fraUnit = {unitLeft, rangeTop, in.fraUnitWidth, in.fraUnitHeight};
    const double boxesAfter = in.unitShown && !l.rangeRowOwn ? l.fraUnit.right() : l.cmbBrowse.right();
    // A frame grown with its captions moves left to stay inside the row, as
    // far as what stands before it allows.
    const double irPlace = std::max(std::min(W * 5 / 7, W - 120 - in.fraIrWidth), W * 5 / 7 - in.fraIrGrowth);
    // The IR frame beside the last three boxes stands after them, at the
    // right margin at the furthest: boxes that would push it past there
    // (wider in a larger font) give way to the left instead. Whether the
    // whole row fits was decided above (RangeFramesOwnRow).
    const double boxesEnd = in.irShown && !l.rangeRowOwn ? W - 120 - in.fraIrWidth - 120 : W - 120;
    placeRow(
        in, l.chkBrowse, 6, 8, r, boxesAfter, [&](int k) { return W * (k - 4) / 7; }, boxesEnd);
    const double irAfter = l.rangeRowOwn ? (in.unitShown ? l.fraUnit.right() : 0) : l.chkBrowse[8].right();
    const double irLeft = std::max(irPlace, irAfter + 120);
    l.fraIr = {irLeft, l.fraUnit.top, in.fraIrWidth, l.fraUnit.height};
    l.fraAlarmCat = {120, r, in.fraAlarmCatWidth, in.fraAlarmCatHeight};
    return l;
}

RangeFrameFit FitRangeFrame(const RangeFrameDesign &d,
                            const std::vector<std::pair<double, double>> &optionNeed, double captionWidth,
                            double captionHeight)
{
    RangeFrameFit f;
    double top = d.height, bottom = 0;
    for (const TwipRect &o : d.options) {
        top = std::min(top, o.top);
        bottom = std::max(bottom, o.bottom());
    }
    if (d.marks.width > 0) {
        top = std::min(top, d.marks.top);
        bottom = std::max(bottom, d.marks.bottom());
    }
    // Everything inside keeps its distance below the caption.
    f.marksDown = std::max(0.0, captionHeight - top);
    double grownBottom = 0, shift = 0, previousRight = 0;
    for (size_t i = 0; i < d.options.size(); ++i) {
        const TwipRect &o = d.options[i];
        const auto [needWidth, needHeight] = i < optionNeed.size() ? optionNeed[i] : std::pair{0.0, 0.0};
        // Never over the option before it, even where the design lets two
        // touch by a pixel.
        const TwipRect placed{std::max(o.left + shift, previousRight), o.top + f.marksDown,
                              std::max(o.width, needWidth), std::max(o.height, needHeight)};
        shift = placed.right() - o.right();
        previousRight = placed.right();
        f.options.push_back(placed);
        grownBottom = std::max(grownBottom, placed.bottom());
    }
    f.marksRight = std::max(shift, 0.0);
    if (d.marks.width > 0)
        grownBottom = std::max(grownBottom, d.marks.bottom() + f.marksDown);
    const double margin = 120; // the caption's distance from the frame's left edge, and again on its right
    f.width = std::max({d.width + f.marksRight, captionWidth + 2 * margin});
    f.height = std::max(d.height, d.height - bottom + grownBottom);
    return f;
}

// ---------------------------------------------------------------- log browse
std::pair<ColumnWidths, int> BrowseColumnWidths(int cols, double g)
{
    ColumnWidths w;
    int divisor = 1;
    auto add = [&](int col, double fraction) { w.emplace_back(col, RoundTwips(fraction * g)); };
    auto list = [&](std::initializer_list<double> fractions) {
        int c = 0;
        for (double f : fractions)
            add(c++, f);
    };
    switch (cols) {
    case 2:
        list({0.29});
        break;
    case 3:
        list({0.29, 0.71 / 2});
        break;
    case 4:
        list({0.07, 0.22, 0.71 / 2});
        break;
    case 5:
        list({0.10, 0.30, 0.20, 0.20});
        break;
    case 6:
        list({0.07, 0.19});
        for (int c = 2; c <= 4; ++c)
            add(c, 0.74 / 4);
        break;
    case 7:
        list({0.05, 0.18, 0.18, 0.05, 0.22, 0.14});
        break;
    case 8:
        list({0.05, 0.18, 0.18, 0.05, 0.22});
        for (int c = 5; c <= 7; ++c)
            add(c, 0.32 / 3);
        break;
    case 9:
        list({0.05, 0.16});
        for (int c = 2; c <= 7; ++c)
            add(c, 0.79 / 7);
        divisor = 7;
        break;
    case 10:
        list({0.05, 0.16});
        for (int c = 2; c <= 8; ++c)
            add(c, 0.79 / 6);
        divisor = 6;
        break;
    case 11:
        list({0.05, 0.16});
        for (int c = 2; c <= 10; ++c)
            add(c, 0.79 / 6);
        break;
    default:
        break;
    }
    return {w, divisor};
}

static std::optional<bool> TagVisibility(const QString &tag)
{
    const QString t = tag.toUpper();
    if (t == QLatin1String("TRUE"))
        return true;
    if (t == QLatin1String("FALSE"))
        return false;
    return std::nullopt;
}

double SummaryGrowth(double height, double need, double spare)
{
    return std::max(0.0, std::min(need - height, spare));
}

namespace {
bool rowsKnown(const TrendGridsInputs &in)
{
    return in.summaryRow > 0 && in.summaryRowCount > 0 && in.summaryNeed > 0;
}

// The summary's frame and whole rows within a height: the most rows that
// fit, `fewest` at least, every row at most.
double wholeRows(const TrendGridsInputs &in, double height, int fewest)
{
    const double frame = std::max(0.0, in.summaryNeed - in.summaryRowCount * in.summaryRow);
    const double rows = std::floor((height - frame) / in.summaryRow + 1e-9);
    return frame +
           std::clamp(rows, double(std::min(fewest, in.summaryRowCount)), double(in.summaryRowCount)) *
               in.summaryRow;
}

// The summary over the graph: its height in a panel of height H, with the
// design's share as the floor or (givingWay) its header row and one more.
double summaryOverGraph(const TrendGridsInputs &in, double H, bool givingWay)
{
    const double need = in.summaryNeed, design = H * 0.3;
    // What the summary may take and still leave the graph its need (half the
    // panel where the need is not known).
    const double room = H - in.top - in.belowGraph - (in.graphNeed > 0 ? in.graphNeed : H / 2);
    if (!rowsKnown(in)) {
        if (givingWay)
            return std::max(in.summaryLeast, std::min({design, need > 0 ? need : design, room}));
        return need > design ? std::max(design, std::min(need, room)) : design;
    }
    return givingWay ? wholeRows(in, room, 2) : std::max(wholeRows(in, design, 1), wholeRows(in, room, 1));
}
} // namespace

TrendGrids LayoutTrendGrids(const TrendGridsInputs &in)
{
    TrendGrids l;
    const double W = in.W, H = in.H, t0 = in.top, a = in.alarmCatHeight, belowGraph = in.belowGraph;
    const bool table = in.view == BrowseView::Table, graph = in.view == BrowseView::Graph;
    // The table and the graph under what stands above them, the graph's
    // place ending belowGraph above the frame's bottom.
    const auto under = [&](double top) {
        l.table = {120, top, W - 240, H - top - 120 - a};
        l.graph = {120, top, W - 240, H - (top - 120) - belowGraph};
    };
    if (in.summaryShown) {
        double sh = table ? H * 0.3 : H * 0.8;
        if (graph) {
            // Over the graph: whole rows, every row where the graph keeps its
            // need, never fewer than the design's share holds.
            sh = summaryOverGraph(in, H, false);
        } else if (table) {
            // The summary takes the rows it has when room is free: the
            // place of the graph, which the rows under the table follow,
            // keeps half the panel, the taller table more. It shows whole
            // rows, one at least.
            sh += SummaryGrowth(sh, in.summaryNeed, H - (t0 + sh) - belowGraph - H / 2);
            if (rowsKnown(in))
                sh = wholeRows(in, sh, 1);
        }
        l.summary = TwipRect{120, t0, W - 240, sh};
        under(l.summary->bottom() + 120);
    } else {
        under(t0);
    }
    if (graph && in.graphNeed > l.graph.height) {
        l.heightShort = in.graphNeed - l.graph.height;
        // The taller panel's summary may hold more rows of its share: the
        // window grows until the graph keeps its need under those rows.
        for (int turn = 0; in.summaryShown && turn < 64; ++turn) {
            const double taller = H + l.heightShort;
            const double lacking =
                in.graphNeed - (taller - t0 - summaryOverGraph(in, taller, false) - belowGraph);
            if (lacking <= 1e-6)
                break;
            l.heightShort += lacking;
        }
        // The window cannot grow that far (the screen ends, or the user has
        // set its height): it grows as far as it can and the summary gives
        // way in whole rows under it.
        if (l.heightShort > in.growthRoom + 1e-6) {
            l.heightShort = in.growthRoom;
            if (l.summary) {
                l.summary->height = summaryOverGraph(in, H, true);
                under(l.summary->bottom() + 120);
            }
        }
    }
    if (graph && in.graphNeed > 0) {
        // The graph's need under the least the summary shows (its frame and
        // a row), or under the top row alone.
        // (The graph's top lies 120 under what stands above it.)
        l.heightLeast = l.graph.top - 120 + belowGraph + in.graphNeed;
        if (l.summary)
            l.heightLeast += summaryOverGraph(in, 0, true) - l.summary->height;
    }
    return l;
}

BrowseLayout LayoutBrowse(const BrowseInputs &in)
{
    BrowseLayout l;
    const double W = in.W, H = in.H;
    const bool table = in.view == BrowseView::Table, graph = in.view == BrowseView::Graph;

    // 1. visibility
    l.vfgBrowseShown = table;
    l.qtzGraphShown = graph;
    l.fraAlarmCatShown = !graph && in.types == 2;
    if (graph) {
        l.fraUnitShown = TagVisibility(in.fraUnitTag);
        l.fraIrShown = TagVisibility(in.fraIrTag);
        l.chkBrowseShown = std::nullopt; // as the graph drawing left them
    } else {
        l.fraUnitShown = false;
        l.fraIrShown = false;
        l.chkBrowseShown = false;
    }
    l.zoomShown = graph;
    l.chkEventShown = table;
    l.chkOutlineShown = table;

    // 2. top row
    const double top = 240 + in.captionGrowth, rowHeight = in.captionGrowth;
    // Each control keeps its design place, 120 after the design width of the
    // one before it, unless that one's caption reaches closer than 60 to it.
    const auto after = [](const TwipRect &before, double designWidth, double need) {
        return before.left + std::max(designWidth + 120, need + 60);
    };
    l.optTable = {120, top, std::max(in.optWidth, in.optNeed[0]), in.optHeight + rowHeight};
    l.optGraph = {after(l.optTable, in.optWidth, in.optNeed[0]), top, std::max(in.optWidth, in.optNeed[1]),
                  in.optHeight + rowHeight};
    l.chkEvent = {after(l.optGraph, in.optWidth, in.optNeed[1]), top,
                  std::max(in.chkEventWidth, in.chkEventNeed), in.chkEventHeight + rowHeight};
    l.chkOutline = {after(l.chkEvent, in.chkEventWidth, in.chkEventNeed), top,
                    std::max(in.chkOutlineWidth, in.chkOutlineNeed), in.chkOutlineHeight + rowHeight};
    // The command buttons at the right of the row (step 5), each as wide as
    // its caption needs at least.
    const double tableWidth = W - 240;
    std::array<double, 5> cw{};
    for (int k = 0; k < 5; ++k)
        cw[size_t(k)] = std::max(0.12 * tableWidth, in.cmdNeed[size_t(k)]);
    const double commandsLeft = 120 + tableWidth - cw[4] - 240 - cw[3] - cw[2] - cw[0];
    // Where the row's last caption ends: its box may reach under the
    // commands by design, its caption may not.
    const double rowRight = table ? l.chkOutline.left + in.chkOutlineNeed : l.optGraph.left + in.optNeed[1];
    l.commandRowOwn = rowRight > commandsLeft;
    const double commandTop = l.commandRowOwn ? l.optTable.bottom() + 60 : top;
    const double commandHeight = l.chkEvent.height;

    // The range frames shown in graph mode, and whether they fit in the row
    // of the zoom list and the last three boxes; in a narrow window they take
    // a row of their own and the graph gives up that row's height.
    GraphRowsInputs rows;
    rows.W = W;
    rows.boxWidth = in.chkBrowseWidth;
    rows.boxNeed = in.chkBrowseNeed;
    rows.boxShown = in.chkBrowseVisible;
    rows.boxHeight = in.chkBrowseHeight;
    rows.lblTitleWidth = in.lblTitle1Width;
    rows.lblTitleHeight = in.lblTitle1Height;
    rows.cmbWidth = in.cmbBrowseWidth;
    rows.cmbHeight = in.cmbBrowseHeight;
    rows.fraUnitWidth = in.fraUnitWidth;
    rows.fraUnitHeight = in.fraUnitHeight;
    rows.fraIrWidth = in.fraIrWidth;
    rows.fraIrGrowth = in.fraIrGrowth;
    rows.fraAlarmCatWidth = in.fraAlarmCatWidth;
    rows.fraAlarmCatHeight = in.fraAlarmCatHeight;
    rows.unitShown = graph && l.fraUnitShown.value_or(in.fraUnitVisible);
    rows.irShown = graph && l.fraIrShown.value_or(in.fraIrVisible);
    rows.alarmCatShown = l.fraAlarmCatShown;
    const double ownRow = GraphRowsExtraHeight(rows);

    // 3. grids and graph
    const double t0 = (l.commandRowOwn ? commandTop + commandHeight : l.optTable.bottom()) + 120;
    TrendGridsInputs grids;
    static_cast<GridNeeds &>(grids) = in;
    grids.W = W;
    grids.H = H;
    grids.top = t0;
    grids.view = in.view;
    grids.summaryShown = in.summaryShown;
    // The graph's place ends this far above the panel's bottom: the rows
    // under it.
    grids.belowGraph = 1200 + ownRow;
    grids.alarmCatHeight = in.fraAlarmCatHeight;
    const TrendGrids stacked = LayoutTrendGrids(grids);
    l.vfgSummary = stacked.summary;
    l.vfgBrowse = stacked.table;
    // A hidden graph under the summary keeps its place, but the rows under
    // it follow the place it would have now: the one it kept may lie
    // anywhere (another log's layout, a smaller window), and a frame that
    // shows, the table's CAT frame, would cover the summary or the table
    // there.
    const TwipRect graphRect = stacked.graph;
    if (!in.summaryShown || l.qtzGraphShown)
        l.qtzGraph = graphRect;
    l.heightShort = stacked.heightShort;
    l.heightLeast = stacked.heightLeast;

    // 4. rows under the graph (from its place for what is shown now)
    const GraphRows g = LayoutGraphRows(rows, graphRect.bottom() + 120);
    l.chkBrowse = g.chkBrowse;
    l.lblTitle1 = g.lblTitle;
    l.cmbBrowse = g.cmbBrowse;
    l.fraUnit = g.fraUnit;
    l.fraIr = g.fraIr;
    l.fraAlarmCat = g.fraAlarmCat;
    l.rangeRowOwn = g.rangeRowOwn;

    // 5. command buttons
    const double h = commandHeight;
    l.cmdBrowse[4] = {l.vfgBrowse.right() - cw[4], commandTop, cw[4], h};
    l.cmdBrowse[3] = {l.cmdBrowse[4].left - cw[3] - 240, commandTop, cw[3], h};
    l.cmdBrowse[2] = {l.cmdBrowse[3].left - cw[2], commandTop, cw[2], h};
    l.cmdBrowse[0] = {l.cmdBrowse[2].left - cw[0], commandTop, cw[0], h};

    // 6. table columns
    int divisor = 1;
    std::tie(l.browseColumns, divisor) = BrowseColumnWidths(in.browseCols, l.vfgBrowse.width);

    // 7. summary columns, lined up with the table's first two
    if (in.summaryShown && l.vfgSummary) {
        // Sum of the table's columns 0 and 1 as they are after step 6.
        auto widthOf = [&](int col) {
            for (const auto &cw : l.browseColumns)
                if (cw.first == col)
                    return cw.second;
            return col < int(in.browseWidths.size()) ? in.browseWidths[col] : 0;
        };
        if (in.summaryCols > 0)
            l.summaryColumns.emplace_back(0, widthOf(0) + widthOf(1));
        for (int c = 1; c < in.summaryCols; ++c)
            l.summaryColumns.emplace_back(c, RoundTwips(l.vfgSummary->width * 0.79 / divisor));
        l.summaryGasColumnsFollow = divisor > 1;
    }
    return l;
}

// ---------------------------------------------------------------- history
HistoryLayout LayoutHistory(double W, double H, double L, double T, double optHeight, double captionGrowth,
                            const HistoryOptionNeed &calNeed, const HistoryOptionNeed &bumpNeed)
{
    HistoryLayout l;
    const double top = 240 + captionGrowth;
    auto board = [&](TwipRect frame, TwipRect *opts, TwipRect &grid, TwipRect &print,
                     const HistoryOptionNeed &need) {
        opts[0] = {60, top, std::max(W / 4, need[0]), optHeight};
        opts[1] = {opts[0].right() + 120, top, std::max(W / 4, need[1]), optHeight};
        opts[2] = {opts[1].right() + 120, top, std::max(W / 4, need[2]), optHeight};
        grid = {60, opts[0].bottom() + 60, W - 120, frame.height - opts[0].top - opts[0].height - 120};
        print = {grid.right() - 0.142 * grid.width, top, 0.142 * grid.width, opts[0].height};
    };
    l.fraMenu41 = {L, T, W, H / 2};
    board(l.fraMenu41, l.optHistory, l.vfgHistory, l.cmdLastCal, calNeed);
    l.fraMenu42 = {L, T + l.fraMenu41.height, W, H / 2};
    board(l.fraMenu42, l.optBumpHistory, l.vfgBumpHistory, l.cmdLastBump, bumpNeed);
    return l;
}

ColumnWidths HistoryColumnWidths(int n, double g)
{
    ColumnWidths w;
    if (n < 1)
        return w;
    w.emplace_back(0, RoundTwips(0.06 * g));
    for (int c = 1; c <= n - 2; ++c)
        w.emplace_back(c, RoundTwips(0.94 * g / (n - 1)));
    return w;
}

// ---------------------------------------------------------------- settings
OptionLayout LayoutOption(double W, double H, bool statusShown, const OptionSizes &s)
{
    OptionLayout l;
    l.statusShown = statusShown;
    const double top = 240 + s.captionGrowth;
    l.fraOption0 = {120, top, 0.3 * W, 0.7 * H};
    double sideWidth = W - l.fraOption0.left - l.fraOption0.width - 360;
    // The status frame takes what its rows lack from the colour frame, as
    // far as the colour buttons' captions allow.
    if (statusShown && s.fraOption1Need > sideWidth) {
        const double give =
            std::min(s.fraOption1Need - sideWidth, std::max(0.0, l.fraOption0.width - s.fraOption0Need));
        l.fraOption0.width -= give;
        sideWidth += give;
    }
    // Centred, and no wider than the frame inside its borders: the buttons
    // never run over the frame's sides.
    const double centre0Width = std::min(s.fraOptionCenter0Width, l.fraOption0.width - 2 * 60);
    l.fraOptionCenter0 = {l.fraOption0.width / 2 - centre0Width / 2,
                          l.fraOption0.height / 2 - s.fraOptionCenter0Height / 2, centre0Width,
                          s.fraOptionCenter0Height};
    if (statusShown) {
        l.fraOption1 = {l.fraOption0.right() + 120, top, sideWidth,
                        l.fraOption0.height - s.cmdOptionHeight - 120};
        l.cmdOption[0] = {l.fraOption1.left, l.fraOption1.bottom() + 120, l.fraOption1.width / 4.2,
                          s.cmdOptionHeight};
        for (int k = 1; k < 4; ++k)
            l.cmdOption[k] = {l.cmdOption[k - 1].right() + 120, l.fraOption1.bottom() + 120,
                              l.fraOption1.width / 4.2, s.cmdOptionHeight};
        // Centred; a centre frame that captions in force made wider than its
        // frame starts at the frame's inset instead of running off its left.
        l.fraOptionCenter1 = {std::max(l.fraOption1.width / 2 - s.fraOptionCenter1Width / 2, s.frameInset),
                              std::max(l.fraOption1.height / 2 - s.fraOptionCenter1Height / 2,
                                       s.captionGrowth > 0 ? top : s.frameInset),
                              s.fraOptionCenter1Width, s.fraOptionCenter1Height};
    } else {
        l.fraOption2 = {l.fraOption0.right() + 120, top, sideWidth, l.fraOption0.height};
        l.vfgCal = {120, top, l.fraOption2.width - 240, 0.7 * l.fraOption2.height};
        const double ch = l.fraOption2.height - l.vfgCal.top - l.vfgCal.height - 240;
        const double cw = 0.31 * l.vfgCal.width;
        const double top = l.vfgCal.bottom() + 120;
        // The later buttons are placed from the grid's width alone, as designed.
        l.cmdCal[0] = {120, top, cw, ch};
        l.cmdCal[1] = {l.vfgCal.width - 0.666 * l.vfgCal.width, top, cw, ch};
        l.cmdCal[2] = {l.vfgCal.width - 0.333 * l.vfgCal.width - 120, top, cw, ch};
    }
    l.vfgOption = {120, l.fraOption0.bottom() + 120, W - 240,
                   H - l.fraOption0.top - l.fraOption0.height - 360};
    return l;
}

ColumnWidths OptionColumnWidths(int n, const QString &lang, double g)
{
    ColumnWidths w;
    double first;
    if (lang == QLatin1String("EN"))
        first = 0.15;
    else if (lang == QLatin1String("JP"))
        first = 0.13;
    else
        return w;
    if (n < 1)
        return w;
    w.emplace_back(0, RoundTwips(first * g));
    for (int c = 1; c < n; ++c)
        w.emplace_back(c, RoundTwips((1 - first) * g / (n - 1)));
    for (auto &cw : w)
        if (cw.first == n - 1)
            cw.second = 100;
    return w;
}

OptionRows LayoutOptionRows(int rows, double captionNeed, double valueNeed, double room)
{
    OptionRows r;
    const double gap = r.valueLeft - r.captionWidth;
    r.captionWidth = std::max(r.captionWidth, captionNeed);
    r.valueLeft = r.captionWidth + gap;
    r.valueWidth = std::max(valueNeed, std::min(r.valueWidth, room - r.valueLeft));
    r.width = std::max(r.width, r.valueLeft + r.valueWidth);
    r.height = std::max(r.height, rows * r.rowPitch - (r.rowPitch - r.rowHeight));
    return r;
}

ColumnWidths CalColumnWidths(double g)
{
    return Fractions({0.3, 0.1, 0.3}, g);
}

// ---------------------------------------------------------------- time
TimeLayout LayoutTime(double W, double H, double L, double cmbWidth, double cmbHeight,
                      const std::array<double, 3> &columnNeed, double captionGrowth)
{
    TimeLayout l;
    const double g = captionGrowth;
    l.cmbSerial = {L + 120, 360 + g, cmbWidth, cmbHeight + g};
    l.rowPitch += g;
    l.rowHeight += g;
    l.frame1 = {3660, 0, 7275, 1095 + 3 * g};
    const double room = W - 120;
    bool fits = l.frame1.right() <= room;
    for (int c = 0; c < 3; ++c)
        fits = fits && columnNeed[size_t(c)] <= l.columnWidth[size_t(c)];
    if (!fits) {
        double left = 120;
        for (int c = 0; c < 3; ++c) {
            const double need = columnNeed[size_t(c)] > 0 ? columnNeed[size_t(c)] : l.columnWidth[size_t(c)];
            l.columnLeft[size_t(c)] = left;
            l.columnWidth[size_t(c)] = need;
            left += need + 60;
        }
        l.frame1.width = left; // the last column's right edge and the design's 60 twips
        l.frame1.left = std::max(std::min(l.frame1.left, room - l.frame1.width), l.cmbSerial.right() + 120);
    }
    const double summaryTop = 1200 + 3 * g;
    l.vfgTimeSummary = {L + 120, summaryTop, W - 240, H - summaryTop - 120};
    l.cmdSave = {360, 720 + 2 * g, 975, 375 + g};
    return l;
}

} // namespace modLayout

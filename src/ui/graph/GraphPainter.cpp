#include "ui/graph/GraphPainter.h"

#include "shared/modMainLocale.h"
#include "ui/graph/GraphScale.h"
#include "ui/graph/InkPixels.h"

#include <QLocale>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <numeric>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace qtzgraph {

namespace {

const QString kProbe = QStringLiteral("8");

// The longer of the two formats a column may show (the value format on a tie).
const QString &widestFormat(const GraphSeries &r)
{
    return r.lowValueFormat.size() > r.valueFormat.size() ? r.lowValueFormat : r.valueFormat;
}

// Device positions far outside any page still fit an int; halves away from
// zero, as lround, without the library call in the per-sample loop.
inline int deviceUnit(double v)
{
    constexpr double kLimit = 1e7;
    v = std::clamp(v, -kLimit, kLimit);
    return int(v < 0 ? v - 0.5 : v + 0.5);
}

// Collects a series' segments on the device grid: consecutive segments that
// stay in one device column become one vertical line, so a dense series costs
// a couple of lines per column however many samples it holds. Only the
// segments of one stretch of line merge: where the line stops at a gap, the
// stretch after it starts a vertical line of its own even in the same device
// column, so no ink joins the two across the gap.
class ColumnReducer {
public:
    DeviceSeries out;

    void add(QPoint a, QPoint b)
    {
        if (a.x() == b.x()) {
            const int lo = std::min(a.y(), b.y());
            const int hi = std::max(a.y(), b.y());
            if (m_run && m_x == a.x()) {
                m_lo = std::min(m_lo, lo);
                m_hi = std::max(m_hi, hi);
                return;
            }
            flush();
            m_run = true;
            m_x = a.x();
            m_lo = lo;
            m_hi = hi;
            return;
        }
        flush();
        out.lines.append(QLine(a, b));
    }
    // The line ends at p before a gap: a dot there, and what follows is
    // another stretch.
    void endWithDot(QPoint p)
    {
        add(p, p);
        if (m_run && m_lo == m_hi) // the stretch is nothing but the dot
            m_run = false;
        flush();
        out.dots.append(p);
    }
    void flush()
    {
        if (!m_run)
            return;
        if (m_lo == m_hi)
            out.pixels.append(QPoint(m_x, m_lo));
        else
            out.lines.append(QLine(m_x, m_lo, m_x, m_hi));
        m_run = false;
    }

private:
    bool m_run = false;
    int m_x = 0, m_lo = 0, m_hi = 0;
};

QFont markFont(QFont font)
{
    font.setBold(false);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() - 3.5));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, font.pixelSize() - 5)); // 3.5 points at 96 dots per inch
    return font;
}

// The control row's caption: regular, at the graph's own size.
QFont controlMarkFont(QFont font)
{
    font.setBold(false);
    return font;
}

// Visits the label column of every shown series with the column's right
// edge. The columns start from the frame's left edge, so on a page with a
// margin they stay beside the plot as the series names stay in the frame;
// the right-hand columns follow the plot's right edge.
template <class Visit>
void forEachLabelColumn(const GraphData &d, const GraphFrame &frame, Visit visit)
{
    double leftEdge = frame.left + kLeftColumnStart;
    double rightEdge = d.plot.right();
    const int n = d.SeriesBound();
    const int h = SplitIndex(n);
    for (int s = 0; s < n; ++s) {
        const GraphSeries &r = d.series(s);
        if (!r.visible)
            continue;
        const double w = std::max(s < h ? kLeftColumnWidth : kRightColumnWidth, r.labelColumn);
        visit(s, r, s < h ? leftEdge + w : rightEdge + w);
        if (s < h)
            leftEdge += w;
        else
            rightEdge += w;
    }
}

// Whether the bottom title, centred on the surface, would run into a unit
// text of the label columns, which share its row. A long title (dates of the
// locale in force) on a narrow graph does; it then takes a row of its own.
bool bottomTitleMeetsUnits(const GraphData &d, GraphCanvas &canvas, const GraphFrame &frame)
{
    if (d.titleBottom.isEmpty())
        return false;
    constexpr double kGap = 60;
    const double tw = canvas.TextWidth(d.titleBottom);
    const double titleLeft = (canvas.ScaleWidth() - tw) / 2 - kGap;
    const double titleRight = titleLeft + tw + 2 * kGap;
    bool meets = false;
    forEachLabelColumn(d, frame, [&](int, const GraphSeries &r, double right) {
        const double left = right - canvas.TextWidth(r.unit);
        meets = meets || (!r.unit.isEmpty() && left < titleRight && titleLeft < right);
    });
    return meets;
}

// The top of a series name over its label column: two alternating rows at
// the frame's top.
double nameTop(const GraphFrame &frame, ScreenPixel px, int series)
{
    return frame.top + 2 * px.y + (series % 2 ? kNameRowShift : 0);
}

// How far the top title and the plot under it move down so that the title,
// centred on the surface, keeps clear of the series names over the label
// columns, which stand in its rows: 0 where it meets none (a short title or
// a wide graph), else as far as puts it below the lower row of names. A long
// title (the log's name, the texts in force) on a narrow graph meets the
// names of the inner columns.
double topTitleDrop(const GraphData &d, GraphCanvas &canvas, const GraphFrame &frame, ScreenPixel px,
                    double titleTop)
{
    if (d.titleTop.isEmpty())
        return 0;
    constexpr double kGap = 60;
    const double lineHeight = canvas.TextHeight(kProbe);
    const double tw = canvas.TextWidth(d.titleTop);
    const double titleLeft = (canvas.ScaleWidth() - tw) / 2 - kGap;
    const double titleRight = titleLeft + tw + 2 * kGap;
    bool meets = false;
    double namesBottom = titleTop;
    forEachLabelColumn(d, frame, [&](int s, const GraphSeries &r, double right) {
        if (r.name.isEmpty())
            return;
        const double top = nameTop(frame, px, s);
        namesBottom = std::max(namesBottom, top + lineHeight);
        const double left = right - canvas.TextWidth(r.name);
        meets = meets || (left < titleRight && titleLeft < right && top < titleTop + lineHeight &&
                          titleTop < top + lineHeight);
    });
    return meets ? namesBottom - titleTop : 0;
}

// Gives every shown series' label column the width of its widest text (the
// values it labels, its unit and its name over it) and a gap, so that the
// texts of neighbouring columns never run together ("10.0010.00", or the
// names "C6H6Temp.", whose alternating rows overlap once a line is taller
// than their shift); the columns keep their design width where the texts are
// narrower. Measured in the font the graph draws with. Returns the room the
// left and the right columns take.
struct ColumnRoom {
    double left = 0, right = 0;
    // What the texts add to the design widths of the right-hand columns.
    double rightExtra = 0;
};
ColumnRoom measureLabelColumns(GraphData &d, GraphCanvas &canvas)
{
    ColumnRoom room;
    const int n = d.SeriesBound();
    const int h = SplitIndex(n);
    for (int s = 0; s < n; ++s) {
        GraphSeries &r = d.series(s);
        const double design = s < h ? kLeftColumnWidth : kRightColumnWidth;
        r.labels.clear();
        r.labelColumn = design;
        if (!r.visible)
            continue;
        double widest = std::max(canvas.TextWidth(r.unit), canvas.TextWidth(r.name));
        // The labels stand at minY + j x stepY.
        const int m =
            r.stepY != 0 ? int(std::clamp(RoundHalfEven((r.maxY - r.minY) / r.stepY), 0.0, 1000.0)) : 0;
        for (int j = 0; j <= m; ++j) {
            r.labels << FormatValue(j * r.stepY + r.minY, r.valueFormat);
            widest = std::max(widest, canvas.TextWidth(r.labels.constLast()));
        }
        r.labelColumn = std::max(design, widest + kLabelGap);
        (s < h ? room.left : room.right) += r.labelColumn;
        if (s >= h)
            room.rightExtra += r.labelColumn - design;
    }
    return room;
}

// How many device units a column's labels keep between their ink: one
// blank, and one for the rounding of a text's place to the device.
constexpr int kLabelGapUnits = 2;

// From the top of the highest ink of a column's labels to the bottom of
// the lowest, each from the top of its line: what one label may cover.
double labelInkSpan(GraphCanvas &canvas, const QStringList &labels)
{
    double top = std::numeric_limits<double>::infinity(), bottom = -top;
    for (const QString &label : labels) {
        const QRectF ink = canvas.TextInk(label);
        if (ink.isEmpty())
            continue;
        top = std::min(top, ink.top());
        bottom = std::max(bottom, ink.bottom());
    }
    return bottom > top ? bottom - top : 0;
}

// Every how many levels a label column's labels are drawn: on every level
// where their ink stands apart (LabelLevelNeed), else on every second
// level, every fifth or the frame's top and bottom alone, whichever is the
// first whose labels stand apart (a divisor of the level count, so the top
// and the bottom of the frame keep theirs and the labels stand evenly); 0
// where not even the top and the bottom stand apart, and only the top is
// drawn. Labels that run into each other ("117" over "130") cannot be read
// at all, fewer labels can: a plot too low for eleven (a small screen with
// the summary shown, a large font) still shows its scale. The grid keeps
// every level. The ink is measured only where the lines of text reach into
// each other; it lies within them.
int labelStride(GraphCanvas &canvas, const QStringList &labels, double spacing, double lineHeight)
{
    const int m = int(labels.size()) - 1;
    const double gap = kLabelGapUnits * canvas.UnitY();
    if (m < 1 || spacing >= lineHeight + gap)
        return 1;
    const double span = labelInkSpan(canvas, labels);
    for (int k = 1; k <= m; ++k)
        if (m % k == 0 && k * spacing >= span + gap)
            return k;
    return 0;
}

} // namespace

double LabelLevelNeed(GraphCanvas &canvas, const QStringList &labels)
{
    return std::min(canvas.TextHeight(kProbe), labelInkSpan(canvas, labels)) +
           kLabelGapUnits * canvas.UnitY();
}

void LayoutPlotArea(GraphData &d, const GraphFrame &frame, GraphCanvas &canvas, ScreenPixel px)
{
    d.formatX = modMain::DateTimeFormatNoYear();
    const int titles = int(!d.titleTop.isEmpty()) + int(!d.titleBottom.isEmpty());
    const int n = d.SeriesBound();
    const int h = SplitIndex(n);
    const double lineHeight = canvas.TextHeight(kProbe);

    double left = kLeftMarginBase;
    double all = 0;
    for (int i = 0; i < n; ++i) {
        const double w = canvas.TextWidth(widestFormat(d.series(i))) + kColumnGap;
        if (i < h)
            left += w;
        all += w;
    }
    all += kMarginExtra + canvas.TextWidth(widestFormat(d.series(n - 1)));

    d.plot.left = float(frame.left + left);
    d.plot.top = float(frame.top + kTopGap + (titles > 0 ? lineHeight : 0));
    d.plot.width = float(frame.width - all);
    d.plot.height = float(frame.height - lineHeight - (titles + 1) * lineHeight - kTopGap);
    if (d.plot.width <= 0)
        d.plot.width = 1;
    // The scale of every series (its labels) comes first: the label columns
    // are as wide as their texts, and the plot gives way where they need more
    // room than the margins hold.
    AutoRangeY(d);
    const ColumnRoom room = measureLabelColumns(d, canvas);
    // Only columns that reach into the plot move it: a layout whose columns
    // fit stays as it was. The margin is measured from the formats, the
    // columns stand at their design width: a font whose digits are narrow
    // (Noto Sans CJK under a Japanese locale) makes a margin narrower than
    // the design columns, whose labels would then stand over the plot. The
    // labels end left of the ticks of the horizontal grid, which reach four
    // screen pixels out of the plot, and a gap further ("9.0-" reads as a
    // negative number).
    const double tickReach = kYTickPixels * px.x + kYTickGapPixels * px.x;
    const double leftNeed = frame.left + kLeftColumnStart + room.left + tickReach - d.plot.left;
    if (leftNeed > 0) {
        d.plot.left = float(d.plot.left + leftNeed);
        d.plot.width = float(d.plot.width - leftNeed);
    }
    const double rightNeed =
        std::min(room.rightExtra, d.plot.right() + room.right - (frame.left + frame.width));
    if (rightNeed > 0)
        d.plot.width = float(d.plot.width - rightNeed);
    if (d.plot.width <= 0)
        d.plot.width = 1;
    // The top title stands 1.5 lines above the plot; the label columns, and
    // so the names, follow the plot's width, which is settled now.
    const double drop = topTitleDrop(d, canvas, frame, px, d.plot.top - 1.5 * lineHeight);
    d.plot.top = float(d.plot.top + drop);
    d.plot.height = float(d.plot.height - drop);
    if (bottomTitleMeetsUnits(d, canvas, frame))
        d.plot.height = float(d.plot.height - lineHeight);
    if (d.plot.height <= 0)
        d.plot.height = 1;

    if (d.maxX == 0)
        d.minX = 0;
    if (d.maxX <= 0 || !(d.minX < d.maxX)) {
        float m = -1e11f;
        const int count = d.UsedSamples();
        for (int k = 0; k < count; ++k)
            m = std::max(m, float(d.Seconds(k)));
        d.maxX = m;
    }
    d.posXStp = (d.maxX - d.minX) / 10;
    d.scaleX = d.maxX != d.minX ? d.plot.width / (d.maxX - d.minX) : 0.0f;
    ScaleY(d);
}

void DrawScales(const GraphData &d, GraphCanvas &canvas, const GraphFrame &frame, ScreenPixel px,
                const GraphStyle &style)
{
    const GraphColor gridBack = canvas.IsPrinter() ? kWhite : canvas.BackColor();
    const GraphColor fore = style.scaleColor;
    const GraphColor grid = BlendColor(gridBack, fore, 0.8);
    const int lw = style.scaleLineWidth;
    const GraphPlotArea &plot = d.plot;
    const double lineHeight = canvas.TextHeight(kProbe);

    canvas.Box(QRectF(QPointF(plot.left, plot.top), QPointF(plot.right(), plot.bottom())), fore, lw);

    if (!d.titleTop.isEmpty())
        canvas.Print({(canvas.ScaleWidth() - canvas.TextWidth(d.titleTop)) / 2, plot.top - 1.5 * lineHeight},
                     d.titleTop, fore);
    if (!d.titleBottom.isEmpty()) {
        const double row = bottomTitleMeetsUnits(d, canvas, frame) ? 2.5 : 1.5;
        canvas.Print(
            {(canvas.ScaleWidth() - canvas.TextWidth(d.titleBottom)) / 2, plot.bottom() + row * lineHeight},
            d.titleBottom, fore);
    }

    // Time labels at sample times, every step-th sample, skipping any label
    // that would run into the one before it.
    const int count = d.UsedSamples();
    const double labels = d.posXStp != 0 ? RoundHalfEven((d.maxX - d.minX) / (d.posXStp / d.zoom)) : 0;
    int step = labels > 0 ? int(RoundHalfEven(count / labels)) : 0;
    if (step <= 0)
        step = 1;
    const QLocale locale;
    double lastEnd = 0;
    for (int j = 0; j < count; j += step) {
        const float t = float(d.Seconds(j));
        if (t < d.minX || t > d.maxX)
            continue;
        const double x = xPos(d, t);
        const QString label = locale.toString(d.valueX(j).toDateTime(), d.formatX);
        const double tw = canvas.TextWidth(label);
        if (!(x - tw / 2 > lastEnd))
            continue;
        canvas.Line({x, plot.bottom()}, {x, plot.bottom() + kTickLength}, fore, lw, LineStyle::Solid);
        canvas.Print({x - tw / 2, plot.bottom() + kXLabelGap}, label, fore);
        lastEnd = x + 1.125 * tw / 2;
        if (d.minX < t && t < d.maxX)
            canvas.Line({x, plot.top}, {x, plot.bottom()}, grid, lw, LineStyle::DashDotDot);
    }

    for (int i = 1; i <= 9; ++i) {
        const double y = plot.top + plot.height / 10 * i;
        canvas.Line({plot.left - kYTickPixels * px.x, y}, {plot.left, y}, fore, lw, LineStyle::Solid);
        canvas.Line({plot.right() + kYTickPixels * px.x, y}, {plot.right(), y}, fore, lw, LineStyle::Solid);
        canvas.Line({plot.left, y}, {plot.right(), y}, grid, lw, LineStyle::DashDotDot);
    }

    forEachLabelColumn(d, frame, [&](int s, const GraphSeries &r, double right) {
        auto printRight = [&](double top, const QString &text) {
            canvas.Print({right - canvas.TextWidth(text), top}, text, r.color);
        };
        printRight(nameTop(frame, px, s), r.name);
        printRight(plot.bottom() + 1.5 * lineHeight, r.unit);
        // The labels the layout made of the scale, at minY + j x stepY, on
        // as many levels as they stand apart on.
        const int last = int(r.labels.size()) - 1;
        const int stride = labelStride(canvas, r.labels, std::abs(double(r.stepY) * r.scaleY), lineHeight);
        for (int j = 0; j <= last; ++j)
            if (stride > 0 ? j % stride == 0 : j == last)
                printRight(yPos(d, j * r.stepY + r.minY, s) - lineHeight / 2, r.labels[j]);
    });
}

int SeriesDotWidth(const GraphCanvas &canvas, ScreenPixel px, int lineWidth)
{
    const int screenPixel = deviceUnit(std::max(px.x / canvas.UnitX(), px.y / canvas.UnitY()));
    return std::max({lineWidth, screenPixel, 1});
}

void DrawSeriesLines(const GraphData &d, GraphCanvas &canvas, const GraphStyle &style, ScreenPixel px)
{
    const double ux = canvas.UnitX();
    const double uy = canvas.UnitY();
    const qint32 *sec = d.secondsData();
    const double minX = d.minX, maxX = d.maxX;
    const double scaleX = d.scaleX / ux, leftX = d.plot.left / ux;
    const int dotWidth = SeriesDotWidth(canvas, px, style.drawLineWidth);

    int last = 0; // highest sample any visible series reaches
    for (int s = 0; s < d.SeriesBound(); ++s)
        if (d.series(s).visible)
            last = std::max<int>(last, std::min<int>(d.series(s).highestWritten, kMaxSamples));
    // The device columns of the samples, shared by every series.
    std::vector<int> column(size_t(last) + 1);
    for (int i = 0; i <= last; ++i)
        column[i] = deviceUnit((sec[i] - minX) * scaleX + leftX);

    for (int s = 0; s < d.SeriesBound(); ++s) {
        const GraphSeries &r = d.series(s);
        if (!r.visible)
            continue;
        const float *v = r.samples.data();
        const bool anyBreak = !r.lineBreaks.empty();
        const double baseY = (d.plot.top + d.plot.height) / uy, scaleY = r.scaleY / uy, minY = r.minY;
        auto devY = [&](float value) { return deviceUnit(baseY - (value - minY) * scaleY); };
        ColumnReducer out;
        out.out.dotWidth = dotWidth;
        const int end = std::min<int>(r.highestWritten, kMaxSamples);
        // The end of one pair is the start of the next: each height is worked out once.
        int cachedIndex = -1;
        int cachedY = 0;
        auto yOf = [&](int k) { return k == cachedIndex ? cachedY : devY(v[k]); };
        for (int i = 0; i < end; ++i) {
            const qint32 t = sec[i];
            if (!(minX <= t && t < maxX))
                continue;
            const bool gapHere = IsNoData(v[i]);
            const bool gapNext = IsNoData(v[i + 1]);
            // A code the owner's points left out lies between the two: the
            // line stops as before a gap and starts again at the next sample.
            const bool broken = anyBreak && r.lineBreaks[size_t(i) + 1];
            if (gapNext || broken) {
                if (!gapHere)
                    out.endWithDot(QPoint(column[i], yOf(i))); // the line ends with a dot before a gap
                else
                    out.flush();
                // A sample standing alone at the end of what is drawn is
                // still drawn.
                if (!gapNext && sec[i + 1] <= maxX && (i + 1 == end || sec[i + 1] >= maxX)) {
                    const QPoint p(column[i + 1], devY(v[i + 1]));
                    out.endWithDot(p);
                }
                continue;
            }
            const QPoint to(column[i + 1], devY(v[i + 1]));
            // After a gap the line resumes with a flat step of one interval.
            if (gapHere)
                out.flush();
            out.add(QPoint(column[i], gapHere ? to.y() : yOf(i)), to);
            cachedIndex = i + 1;
            cachedY = to.y();
        }
        out.flush();
        if (!out.out.lines.isEmpty() || !out.out.pixels.isEmpty() || !out.out.dots.isEmpty())
            canvas.DeviceLines(out.out, r.color, style.drawLineWidth);
    }
}

namespace {

// The device column of the apex of a mark's triangle at x.
int apexColumn(double x, double unitX)
{
    return deviceUnit(x / unitX);
}

} // namespace

std::array<QPoint, 3> MarkTriangle(double x, double y, bool up, double size, double unitX, double unitY)
{
    const double base = up ? y + 2.2 * size : y - 2.2 * size;
    const int apexY = deviceUnit(y / unitY) + (up ? 1 : -1);
    const int baseY = deviceUnit(base / unitY);
    return {QPoint(apexColumn(x, unitX), apexY), QPoint(deviceUnit((x - 0.83 * size) / unitX), baseY),
            QPoint(deviceUnit((x + 0.83 * size) / unitX), baseY)};
}

namespace {

// The first element of a sorted list from `from` on that is not `before`
// (every element before `from` is): searched in steps that double from
// `from`, then halved, so an answer a few elements on costs a few looks
// whatever the list's length. The captions are placed from left to right,
// and the marks a caption meets stand near those the one before it met.
template <class T, class Before>
size_t firstFrom(const std::vector<T> &list, size_t from, Before before)
{
    size_t lo = from, hi = from, step = 1;
    while (hi < list.size() && before(list[hi])) {
        lo = hi + 1;
        hi = std::min(list.size(), hi + step);
        step *= 2;
    }
    return size_t(
        std::partition_point(list.begin() + std::ptrdiff_t(lo), list.begin() + std::ptrdiff_t(hi), before) -
        list.begin());
}

// The marks of one shown event list: its row, its marks left to right and
// where their captions go.
struct MarkRow {
    int series = 0;
    bool hanging = true; // a left-hand row: text above the triangle, else below
    double y = 0;        // the row: the triangles stand on it, their apex on it
    std::vector<int> marks;
    std::vector<double> xs;
    // Each mark's apex column on the device, in the marks' order.
    std::vector<int> spots;
    std::vector<int> textOf; // each mark's caption among the paint's texts
    size_t next = 0;         // the next mark to place
    std::vector<QPointF> captionAt;
    std::vector<bool> shown; // whether the mark's caption found a place

    // The marks whose apexes stand at most `columns` device columns from
    // mark k's, as [first, last): their triangles are one to the eye.
    std::pair<size_t, size_t> spotOf(size_t k, int columns) const
    {
        const auto lo = std::lower_bound(spots.begin(), spots.end(), spots[k] - columns);
        const auto hi = std::upper_bound(spots.begin(), spots.end(), spots[k] + columns);
        return {size_t(lo - spots.begin()), size_t(hi - spots.begin())};
    }
    // The same, sought from `from`, the spot of a mark at or left of k (its
    // ends lie at or left of k's).
    std::pair<size_t, size_t> spotFrom(size_t k, int columns, std::pair<size_t, size_t> from) const
    {
        const int lo = spots[k] - columns, hi = spots[k] + columns;
        return {firstFrom(spots, from.first, [lo](int s) { return s < lo; }),
                firstFrom(spots, from.second, [hi](int s) { return s <= hi; })};
    }
    // The rightmost triangle of the row that reaches into x0 to x1 (its
    // centre), or minus infinity.
    double triangleIn(double x0, double x1, double half) const
    {
        const auto it = std::upper_bound(xs.begin(), xs.end(), x1 + half);
        if (it == xs.begin() || *(it - 1) < x0 - half)
            return -std::numeric_limits<double>::infinity();
        return *(it - 1);
    }
    // Whether a triangle of the row reaches into x0 to x1, as triangleIn
    // finds one. Where x lies within the reach, the two triangles either
    // side of x tell: `near` is the first mark at or right of x (nearFrom).
    bool anyTriangleIn(double x0, double x1, double half, double x, size_t near) const
    {
        const double lo = x0 - half, hi = x1 + half;
        if (x < lo || x > hi)
            return triangleIn(x0, x1, half) != -std::numeric_limits<double>::infinity();
        return (near < xs.size() && xs[near] <= hi) || (near > 0 && xs[near - 1] >= lo);
    }
    // The first mark at or right of x, sought from mark `from` (every mark
    // left of it stands left of x).
    size_t nearFrom(double x, size_t from) const
    {
        return firstFrom(xs, from, [x](double m) { return m < x; });
    }
    // How far along the row a caption from x0 to x1 stands from the nearest
    // triangle of another spot than [own.first, own.second), 0 where one lies
    // under or over it.
    double nearestOther(double x0, double x1, double half, std::pair<size_t, size_t> own) const
    {
        constexpr double kFar = std::numeric_limits<double>::infinity();
        // The marks right of x0 get farther with their X, those left of it nearer.
        size_t j = size_t(std::lower_bound(xs.begin(), xs.end(), x0) - xs.begin());
        size_t right = j, left = j;
        if (right >= own.first && right < own.second)
            right = own.second;
        if (left > own.first && left <= own.second)
            left = own.first;
        double apart = kFar;
        if (right < xs.size())
            apart = std::max(0.0, xs[right] - half - x1);
        if (left > 0)
            apart = std::min(apart, std::max(0.0, x0 - (xs[left - 1] + half)));
        return apart;
    }
};

// The texts of the marks of one paint, each measured once: a dense trend
// repeats a handful of event words thousands of times.
class CaptionTexts {
public:
    int indexOf(const QString &text)
    {
        if (m_last >= 0 && m_texts[size_t(m_last)] == text)
            return m_last;
        const auto it = std::find(m_texts.begin(), m_texts.end(), text);
        m_last = int(it - m_texts.begin());
        if (it == m_texts.end())
            m_texts.push_back(text);
        return m_last;
    }
    void measure(GraphCanvas &canvas)
    {
        m_widths.clear();
        m_inks.clear();
        m_pixels.clear();
        const double ux = canvas.UnitX(), uy = canvas.UnitY();
        for (const QString &t : m_texts) {
            m_widths.push_back(canvas.TextWidth(t));
            // What the font draws, which may stand out of the text's advance
            // and line (DejaVu Sans and Noto Sans CJK reach below the line's
            // design place into the triangle under a caption).
            m_pixels.push_back(canvas.TextInkPixels(t));
            const QRect r = m_pixels.back().box();
            const QRectF ink = r.isEmpty() ? QRectF()
                                           : QRectF(r.left() * ux, r.top() * uy, r.width() * ux, r.height() * uy);
            m_inks.push_back(ink);
            widestInk = std::max(widestInk, ink.width());
        }
    }
    size_t count() const { return m_texts.size(); }
    const QString &text(int i) const { return m_texts[size_t(i)]; }
    double width(int i) const { return m_widths[size_t(i)]; }
    // The inked part of the text from the top left of its line (twips).
    // Each caption is placed and judged by its own ink: the ink of a taller
    // text says nothing of it.
    const QRectF &ink(int i) const { return m_inks[size_t(i)]; }
    // The same, unit by unit, from the device unit the line is drawn from.
    const InkPixels &pixels(int i) const { return m_pixels[size_t(i)]; }
    double widestInk = 0;

private:
    std::vector<QString> m_texts;
    std::vector<double> m_widths;
    std::vector<QRectF> m_inks;
    std::vector<InkPixels> m_pixels;
    int m_last = -1;
};

// Where the caption of an event mark goes. Marks at nearly one moment (a
// warning, the alarm and the STEL alarm a few seconds apart, on one gas and
// on its neighbour) would print their captions over each other or over the
// neighbouring row's triangles, whose rows lie half a caption apart. A
// caption printed over another is worse than none: it hides the triangles
// the operator clicks for the event search, and a caption beside a mark it
// does not belong to is misread. So a caption takes the first of its places
// whose ink stays inside the plot, clear of the frame line, runs into no
// caption placed before it, covers no triangle of any row, its own included,
// stands nearer its own mark than any other row's mark and, unless it stands
// centred right over or under its own triangle, than any other mark of its
// row: the design's place (above a hanging row's triangle,
// below a standing one's; raised above the triangle where the font's ink
// reaches down into it), then beside its triangle on the right and on the
// left, then along the design's line past what stands in its way, then on
// the triangle's other side. Where none is free the caption is left out: the
// triangle stays, and the caption shows once the graph is zoomed in so far
// that the marks stand apart. Marks on one spot (events seconds apart) are
// one triangle: each of their captions counts it as its own. Captions are
// placed from left to right; the ink of each caption placed is kept in the
// order of its left end, so a place is checked against the few captions
// that can reach it, and the triangles of each row are found by their
// order, from where the caption before found them: a dense trend places
// thousands of captions, most of them in rows so crowded that only the
// place centred on their own triangle is tried, and found taken by the
// triangles beside it or by the caption that took the last free place.
class CaptionPlaces {
    // Between a triangle and a caption beside it: two pixels on the screen,
    // half a millimetre on paper.
    static constexpr double kBesideGap = 30;
    // Triangles at most half a millimetre apart (two screen pixels; events
    // seconds apart) stand on one spot: to the eye they are one triangle, and
    // each of their captions counts it as its own.
    static constexpr double kOneSpot = 30;
    static constexpr double kNone = -std::numeric_limits<double>::infinity();
    // Lines and ink edges stand on whole device units, worked out in twips:
    // an edge a unit from another may come out a hair nearer (a printer's
    // unit, 1.2 twips, has no exact binary form), and is not nearer.
    static constexpr double kSlack = 1e-6;
    // How many things in its way a caption flowing along its line passes.
    static constexpr int kFlowSteps = 8;

public:
    enum class Across { Centred, Right, Left, Flowing };
    struct Kind {
        int band; // 0 the design's line, 1 beside the triangle, 2 its other side
        Across across;
    };
    static constexpr std::array<Kind, 7> kKinds{{{0, Across::Centred},
                                                 {1, Across::Right},
                                                 {1, Across::Left},
                                                 {0, Across::Flowing},
                                                 {2, Across::Centred},
                                                 {2, Across::Right},
                                                 {2, Across::Flowing}}};
    // Those of them centred on the triangle, in their order: all a crowded
    // caption may take.
    static constexpr std::array<Kind, 2> kCentredKinds{{kKinds[0], kKinds[4]}};
    static_assert(kKinds[0].across == Across::Centred && kKinds[4].across == Across::Centred);

    // penWidth: of the triangles' outline; frameWidth: of the plot's frame
    // line (device units).
    CaptionPlaces(const std::vector<MarkRow> &rows, const CaptionTexts &texts, const GraphPlotArea &plot,
                  double lineHeight, double unitX, double unitY, int penWidth, int frameWidth,
                  CaptionSearch search)
        : m_rows(rows), m_texts(texts), m_unitX(unitX), m_unitY(unitY), m_anew(search == CaptionSearch::Anew),
          m_penWidth(penWidth)
    {
        // Ink a device unit from a triangle or the frame line reads as
        // touching it: a caption keeps one unit clear of both. A triangle
        // inks whole device units around its rounded corners, and its
        // outline more where it is wider than one unit.
        const double outline = penWidth > 1 ? std::ceil(penWidth / 2.0) : 0;
        m_half = 0.83 * kMarkSize + (2.5 + outline) * unitX;
        // How far a triangle reaches along its row, which tells which mark a
        // caption stands nearer: its corners, rounded to the device, and its
        // outline. Only what is drawn counts: a reach longer than the
        // triangle makes a caption that clears its own triangle look farther
        // from it than from the next, and refuses a place the eye sees free.
        m_reach = 0.83 * kMarkSize + (0.5 + outline) * unitX;
        m_gap = std::max(unitX, unitY);
        m_nearer = 2 * unitX;
        m_spotColumns = int(std::floor((kOneSpot + 1e-6) / unitX));
        m_beside = m_half + kBesideGap;
        m_flowLimit = 4 * lineHeight;
        const double frame = std::max(frameWidth, 1) / 2.0 + 2;
        m_left = plot.left + frame * unitX;
        m_right = plot.right() - frame * unitX;
        m_top = plot.top + frame * unitY;
        m_bottom = plot.bottom() - frame * unitY;
        for (const MarkRow &r : rows) {
            // Every triangle of a row covers the same device rows: from its
            // base to the unit above its apex, which stands on the row.
            const std::array<QPoint, 3> t = MarkTriangle(0, r.y, false, kMarkSize, unitX, unitY);
            const double top = (t[1].y() - outline - 1) * unitY;
            const double bottom = (t[0].y() + 1 + outline + 1) * unitY;
            m_rowTop.push_back(top);
            m_rowBottom.push_back(bottom);
            // What the triangles cover as drawn.
            const QRect drawn = triangleUnits(t).box();
            m_drawnTop.push_back(t[0].y() + drawn.top());
            m_drawnBottom.push_back(t[0].y() + drawn.bottom());
        }
        m_places.resize(rows.size() * texts.count());
        m_spots.resize(rows.size());
        m_near.resize(rows.size());
        m_met.resize(rows.size() * 3, Ink{-kNone, kNone, 0, 0});
    }

    // The top left corner of the caption of mark k of row `row`, or nothing
    // where the caption is left out.
    std::optional<QPointF> place(size_t row, size_t k)
    {
        const MarkRow &r = m_rows[row];
        const int text = r.textOf[k];
        const double x = r.xs[k], w = m_texts.width(text);
        const QRectF &ink = m_texts.ink(text);
        const TextPlaces &places = placesOf(row, text);
        const std::pair<size_t, size_t> spot = spotOf(row, k);
        // A caption between two other spots of its row stands nearer its
        // own than either only where it is narrower than the room between
        // them: in a dense row none of its places can be free.
        const double rightOther = spot.second < r.xs.size() ? r.xs[spot.second] : -kNone;
        const bool crowded =
            spot.first > 0 && ink.width() > rightOther - r.xs[spot.first - 1] - 2 * m_reach - m_nearer;
        // Centred on its own triangle where the design puts it, along its
        // line as far as keeps it inside the plot's sides (a mark at the
        // plot's edge): the same ends on every line.
        const double centred = std::clamp(x - w / 2, places.first, places.last);
        const Ink centredAt = inkAt(centred, places.bands[0], ink);
        // A caption centred on its own triangle, right over or under it,
        // reads as that mark's whatever of its own row stands beside it:
        // where its ink is clear of every other ink and it stands nearer its
        // own triangle than any other row's, it is shown there, however near
        // another triangle of its row stands (a warning a few seconds before
        // an alarm lies under the alarm's caption as much as the alarm does).
        // Every other place must stand nearer its own mark than any other.
        // Moved along its line to keep inside the plot's
        // sides, it is still centred on its triangle while the middle of its
        // ink stays over the triangle.
        const bool centredOnOwn =
            std::abs((centredAt.left + centredAt.right) / 2 - x) <= 0.83 * kMarkSize + m_unitX;
        if (crowded && !centredOnOwn)
            return std::nullopt;
        for (const Kind &kind :
             crowded ? std::span<const Kind>(kCentredKinds) : std::span<const Kind>(kKinds)) {
            const bool centredKind = kind.across == Across::Centred;
            const Band &band = places.bands[size_t(kind.band)];
            if (!band.inside)
                continue;
            // Centred (above); beside its triangle, from a whole device
            // unit: the gap between a triangle and a caption beside it from
            // the spot's outermost triangle, then from its own (past the
            // spot's other triangles where they leave room), then a unit
            // clear of the outermost. The nearer places may stand nearer its
            // own mark than another row's, or clear of the next spot of its
            // row, where the first does not.
            const bool beside = kind.across == Across::Right || kind.across == Across::Left;
            std::array<double, 3> lefts{centred, centred, centred};
            if (kind.across == Across::Right) {
                const double outer = r.xs[spot.second - 1] - ink.left();
                lefts = {std::ceil((outer + m_beside) / m_unitX) * m_unitX,
                         std::ceil((x - ink.left() + m_beside) / m_unitX) * m_unitX,
                         std::ceil((outer + m_half) / m_unitX) * m_unitX};
            } else if (kind.across == Across::Left) {
                const double outer = r.xs[spot.first] - ink.right();
                lefts = {std::floor((outer - m_beside) / m_unitX) * m_unitX,
                         std::floor((x - ink.right() - m_beside) / m_unitX) * m_unitX,
                         std::floor((outer - m_half) / m_unitX) * m_unitX};
            }
            for (size_t tried = 0; tried < (beside ? lefts.size() : 1); ++tried) {
                if (std::find(lefts.begin(), lefts.begin() + tried, lefts[tried]) != lefts.begin() + tried)
                    continue;
                double left = lefts[tried];
                Ink at = left == centred ? Ink{centredAt.left, centredAt.right, band.top, band.bottom}
                                         : inkAt(left, band, ink);
                bool tooFar = false;
                for (int step = 0; kind.across == Across::Flowing && step < kFlowSteps; ++step) {
                    // Along the line past the captions and the triangles in
                    // its way, as far as it stays near its mark.
                    const double caption = captionIn(at);
                    const double triangle = triangleIn(at, band);
                    if (caption == kNone && triangle == kNone)
                        break;
                    const double past = std::max(caption == kNone ? kNone : caption + kCaptionGap,
                                                 triangle == kNone ? kNone : triangle + m_beside);
                    left = std::max(left, std::ceil((past - ink.left()) / m_unitX) * m_unitX);
                    at = inkAt(left, band, ink);
                    // Farther along, it would stand nearer the next spot of
                    // its row than its own.
                    tooFar = left - (x - w / 2) > m_flowLimit || at.right > rightOther - m_reach - m_nearer;
                    if (tooFar)
                        break;
                }
                const bool onOwn = centredKind && centredOnOwn;
                if (tooFar || at.left < m_left || at.right > m_right || anyTriangleIn(at, band, x) ||
                    captionMet(at, m_met[row * 3 + size_t(kind.band)]) ||
                    (!onOwn && !nearestOwn(r, x, at, spot)) || !otherRowsFarther(row, k, at))
                    continue;
                take(at);
                return QPointF(left, band.line);
            }
        }
        return std::nullopt;
    }

private:
    // A caption's ink, twips.
    struct Ink {
        double left = 0, right = 0, top = 0, bottom = 0;
    };
    // One of the lines a caption of one text may take on its row, with what
    // it meets there, worked out once per paint.
    struct Band {
        double line = 0;            // the top of the line of text
        double top = 0, bottom = 0; // of the ink, as drawn from a whole device row
        bool inside = false;        // between the plot's top and bottom
        std::vector<size_t> rows;   // the rows whose triangles the ink's height reaches
    };
    struct TextPlaces {
        bool ready = false;
        std::array<Band, 3> bands;
        double first = 0, last = 0; // the leftmost and rightmost left ends inside the plot's sides
    };

    // The lines of a caption of one text on its row: the design's line,
    // raised or lowered where the caption's ink would reach the row's own
    // triangles; centred on the triangle; on the triangle's other side, a
    // device unit clear of it. A line is drawn from a whole device row, so
    // the unit is counted from there.
    const TextPlaces &placesOf(size_t row, int text)
    {
        TextPlaces &p = m_places[row * m_texts.count() + size_t(text)];
        if (p.ready)
            return p;
        p.ready = true;
        const MarkRow &r = m_rows[row];
        const QRectF &ink = m_texts.ink(text);
        const double above = std::floor((m_rowTop[row] - ink.bottom()) / m_unitY + 1e-9) * m_unitY;
        const double below = std::ceil((m_rowBottom[row] - ink.top()) / m_unitY - 1e-9) * m_unitY;
        const double design = r.hanging ? r.y - 240 : r.y + 120;
        const double designRow = qRound(design / m_unitY) * m_unitY;
        const double lines[3] = {
            r.hanging ? (designRow <= above ? design : above) : (designRow >= below ? design : below),
            r.y - 2.2 * kMarkSize / 2 - (ink.top() + ink.bottom()) / 2, r.hanging ? below : above};
        for (size_t b = 0; b < 3; ++b) {
            Band &band = p.bands[b];
            band.line = lines[b];
            const double y = qRound(band.line / m_unitY) * m_unitY;
            band.top = y + ink.top();
            band.bottom = y + ink.bottom();
            band.inside = band.top >= m_top - kSlack && band.bottom <= m_bottom + kSlack;
            for (size_t t = 0; t < m_rows.size(); ++t) {
                if (band.top < m_rowBottom[t] - kSlack && m_rowTop[t] < band.bottom - kSlack)
                    band.rows.push_back(t);
            }
        }
        p.first = std::ceil((m_left - ink.left()) / m_unitX) * m_unitX;
        p.last = std::max(p.first, std::floor((m_right - ink.right()) / m_unitX) * m_unitX);
        return p;
    }
    // The ink of a caption whose line's left end is at `left` on a band:
    // drawn from the device unit nearest it (GraphCanvas::Mark).
    Ink inkAt(double left, const Band &band, const QRectF &ink) const
    {
        const double x = qRound(left / m_unitX) * m_unitX;
        return {x + ink.left(), x + ink.right(), band.top, band.bottom};
    }

    // The right end of the rightmost caption placed whose ink comes within
    // the gap between captions of `at`, or minus infinity.
    double captionIn(const Ink &at) const
    {
        double found = kNone;
        for (auto it = firstNear(at); it != m_placed.end() && it->left < at.right + kCaptionGap; ++it)
            if (meets(*it, at))
                found = std::max(found, it->right);
        return found;
    }
    // Whether a caption placed comes within the gap between captions of
    // `at`, as captionIn finds one. `met`: the caption that stopped the
    // caption last tried on this line, looked at first: one caption stops
    // the centred places of the many marks of a dense row that follow it.
    bool captionMet(const Ink &at, Ink &met) const
    {
        if (m_anew)
            return captionIn(at) != kNone;
        if (meets(met, at))
            return true;
        for (auto it = firstNear(at); it != m_placed.end() && it->left < at.right + kCaptionGap; ++it)
            if (meets(*it, at)) {
                met = *it;
                return true;
            }
        return false;
    }
    // The first caption placed that may come within the gap of `at`: none
    // further left reaches it.
    std::vector<Ink>::const_iterator firstNear(const Ink &at) const
    {
        return std::lower_bound(m_placed.begin(), m_placed.end(), at.left - m_texts.widestInk - kCaptionGap,
                                [](const Ink &p, double left) { return p.left < left; });
    }
    // Whether the placed caption `p` comes within the gap between captions
    // of `at`: along the line, and a device unit across it.
    bool meets(const Ink &p, const Ink &at) const
    {
        return p.left < at.right + kCaptionGap && p.right + kCaptionGap > at.left + kSlack &&
               p.top < at.bottom + m_gap - kSlack && at.top < p.bottom + m_gap - kSlack;
    }
    // The rightmost triangle of any row, its own included, that the ink
    // reaches (its centre), or minus infinity.
    double triangleIn(const Ink &at, const Band &band) const
    {
        double found = kNone;
        for (size_t t : band.rows)
            found = std::max(found, m_rows[t].triangleIn(at.left, at.right, m_half));
        return found;
    }
    // Whether the ink of the caption of the mark at x reaches a triangle of
    // any row, its own included: as triangleIn, told by the triangles either
    // side of x on each row the band meets, whatever the rows hold.
    bool anyTriangleIn(const Ink &at, const Band &band, double x)
    {
        if (m_anew)
            return triangleIn(at, band) != kNone;
        for (size_t t : band.rows) {
            Near &n = m_near[t];
            n.mark = m_rows[t].nearFrom(x, x >= n.x ? n.mark : 0);
            n.x = x;
            if (m_rows[t].anyTriangleIn(at.left, at.right, m_half, x, n.mark))
                return true;
        }
        return false;
    }
    // The spot of mark k of the row, sought from the spot of the mark placed
    // before it where that stands left of it.
    std::pair<size_t, size_t> spotOf(size_t row, size_t k)
    {
        if (m_anew)
            return m_rows[row].spotOf(k, m_spotColumns);
        Spot &s = m_spots[row];
        s.spot = m_rows[row].spotFrom(k, m_spotColumns, k >= s.mark ? s.spot : std::pair<size_t, size_t>{});
        s.mark = k;
        return s.spot;
    }
    // The caption stands nearer its own triangle (at x) than any other
    // triangle of its row, by two device units at least, so that the
    // rounding of the triangles to the device cannot make a tie of it. Every
    // triangle of a row stands on one line, so nearer along the row is
    // nearer.
    bool nearestOwn(const MarkRow &r, double x, const Ink &at, std::pair<size_t, size_t> spot) const
    {
        const double own = std::max({0.0, at.left - (x + m_reach), x - m_reach - at.right});
        return r.nearestOther(at.left, at.right, m_reach, spot) >= own + m_nearer;
    }
    // Every other row's triangle stands farther from the caption's ink than
    // the triangle of its own mark k, by a device unit at least (no tie the
    // rounding of a text to the device could turn), wherever the caption
    // stands, centred on its own triangle too: a caption right over, under
    // or beside another gas's triangle reads as that mark's (the rows stand
    // ten pixels apart on the screen, less than a line of text, so the
    // design's place of a hanging row lies beside the row above it, and a
    // caption beside its triangle beside the next row's). Measured as the
    // eye measures it, both ways alike: between the device units the
    // caption's ink covers and those each triangle covers, centre to
    // centre, across the rows as along them. The box around a word says
    // nothing of it: beside an "A" its corner is empty, while the feet of
    // the letters stand on its bottom row over the triangle below.
    bool otherRowsFarther(size_t row, size_t k, const Ink &at)
    {
        const MarkRow &r = m_rows[row];
        const int text = r.textOf[k];
        const QRectF &box = m_texts.ink(text);
        const InkPixels &ink = m_texts.pixels(text);
        // The device unit the caption's line is drawn from.
        const QPoint origin(qRound((at.left - box.left()) / m_unitX), qRound((at.top - box.top()) / m_unitY));
        const std::array<QPoint, 3> own = MarkTriangle(r.xs[k], r.y, false, kMarkSize, m_unitX, m_unitY);
        const double need = ink.nearest(origin, triangleUnits(own), own[0], m_unitX, m_unitY) + m_gap - kSlack;
        const int inkTop = origin.y() + ink.box().top(), inkBottom = origin.y() + ink.box().bottom();
        for (size_t t = 0; t < m_rows.size(); ++t) {
            if (t == row ||
                std::max({0, m_drawnTop[t] - inkBottom, inkTop - m_drawnBottom[t]}) * m_unitY >= need)
                continue;
            if (ink.nearerThan(origin, rowUnits(t), QPoint(0, 0), m_unitX, m_unitY, need))
                return false;
        }
        return true;
    }
    // The units all the triangles of row t cover as drawn: a dense row's
    // triangles stand over each other, and the nearest unit of any of them
    // is the nearest of all of them. Made when first asked for.
    const InkPixels &rowUnits(size_t t)
    {
        if (m_rowUnits.empty())
            m_rowUnits.resize(m_rows.size());
        std::optional<InkPixels> &made = m_rowUnits[t];
        if (made)
            return *made;
        const MarkRow &o = m_rows[t];
        // Each triangle with its units, the same one on the same units once.
        std::vector<std::pair<QPoint, const InkPixels *>> drawn; // apex, units
        int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
        std::array<QPoint, 3> last{};
        for (size_t k = 0; k < o.xs.size(); ++k) {
            const std::array<QPoint, 3> tri = MarkTriangle(o.xs[k], o.y, false, kMarkSize, m_unitX, m_unitY);
            if (k > 0 && tri == last)
                continue;
            last = tri;
            const InkPixels &units = triangleUnits(tri);
            drawn.emplace_back(tri[0], &units);
            top = std::min(top, tri[0].y() + units.box().top());
            bottom = std::max(bottom, tri[0].y() + units.box().bottom());
        }
        made.emplace();
        if (drawn.empty())
            return *made;
        // Device row by device row; the triangles come from left to right,
        // so each row's runs nearly in order (corners rounded one way or
        // the other), put in order by moving the few out of it.
        std::vector<std::vector<std::pair<int, int>>> rows(size_t(bottom - top + 1));
        for (const auto &[apex, units] : drawn)
            units->forEachRun([&, apex = apex](int y, int x0, int x1) {
                rows[size_t(y + apex.y() - top)].emplace_back(x0 + apex.x(), x1 + apex.x());
            });
        for (size_t y = 0; y < rows.size(); ++y) {
            std::vector<std::pair<int, int>> &runs = rows[y];
            for (size_t i = 1; i < runs.size(); ++i)
                for (size_t j = i; j > 0 && runs[j] < runs[j - 1]; --j)
                    std::swap(runs[j], runs[j - 1]);
            for (size_t i = 0; i < runs.size();) {
                std::pair<int, int> run = runs[i];
                for (++i; i < runs.size() && runs[i].first <= run.second + 1; ++i)
                    run.second = std::max(run.second, runs[i].second);
                made->addRun(top + int(y), run.first, run.second);
            }
        }
        return *made;
    }
    // The units a triangle covers as drawn, from its apex: one shape for
    // most triangles of a paint, a few where the rounding of their corners
    // to the device differs.
    const InkPixels &triangleUnits(const std::array<QPoint, 3> &t)
    {
        const std::pair<QPoint, QPoint> corners{t[1] - t[0], t[2] - t[0]};
        for (const auto &[key, units] : m_triangleShapes)
            if (key == corners)
                return units;
        m_triangleShapes.emplace_back(corners, MarkPixels(t, m_penWidth));
        return m_triangleShapes.back().second;
    }
    void take(const Ink &at)
    {
        const auto it = std::upper_bound(m_placed.begin(), m_placed.end(), at.left,
                                         [](double left, const Ink &p) { return left < p.left; });
        m_placed.insert(it, at);
    }

    const std::vector<MarkRow> &m_rows;
    const CaptionTexts &m_texts;
    double m_unitX = 1, m_unitY = 1;
    bool m_anew = false; // CaptionSearch::Anew
    // Half a triangle along its row with the unit clear of it, and without.
    double m_half = 0, m_reach = 0, m_beside = 0, m_gap = 0, m_nearer = 0, m_flowLimit = 0;
    double m_left = 0, m_right = 0, m_top = 0, m_bottom = 0; // where ink may stand
    int m_spotColumns = 0;                                   // how far apart apexes stand on one spot
    // Each row's triangles from top to bottom, with the unit clear of them.
    std::vector<double> m_rowTop, m_rowBottom;
    // The device rows each row's triangles cover as drawn.
    std::vector<int> m_drawnTop, m_drawnBottom;
    int m_penWidth = 1;
    std::deque<std::pair<std::pair<QPoint, QPoint>, InkPixels>> m_triangleShapes;
    std::vector<std::optional<InkPixels>> m_rowUnits; // by row, rowUnits
    std::vector<TextPlaces> m_places;          // by row, then text
    std::vector<Ink> m_placed;                 // by their left ends
    // Where each row was last looked at: the spot of the mark last placed,
    // and the first mark at or right of the last caption's mark.
    struct Spot {
        size_t mark = 0;
        std::pair<size_t, size_t> spot{};
    };
    struct Near {
        double x = kNone;
        size_t mark = 0;
    };
    std::vector<Spot> m_spots;
    std::vector<Near> m_near;
    // By row, then line: the caption placed that stopped the last caption
    // tried there (at first one that meets nothing).
    std::vector<Ink> m_met;
};

// Where the caption of a mark of the control-level row goes: under its
// triangle, which hangs below the row, where the design puts it, or lower
// where the font's ink would reach the triangle, as long as its ink stays
// inside the frame; else beside the triangle; and along the row as far as
// keeps it inside the plot's sides. Like an event caption it keeps a device
// unit clear of its triangle and of the frame line. Where it fits nowhere it
// is left out and its triangle stays.
class ControlCaption {
public:
    ControlCaption(const GraphPlotArea &plot, double y, double unitX, double unitY, const GraphStyle &style)
        : m_y(y), m_unitX(unitX), m_unitY(unitY)
    {
        const double outline = style.drawLineWidth > 1 ? std::ceil(style.drawLineWidth / 2.0) : 0;
        const std::array<QPoint, 3> t = MarkTriangle(0, y, true, kMarkSize, unitX, unitY);
        m_under = (t[1].y() + 1 + outline + 1) * unitY;
        m_beside = 0.83 * kMarkSize + (2.5 + outline) * unitX + kBesideGap;
        const double frame = std::max(style.scaleLineWidth, 1) / 2.0 + 2;
        m_left = plot.left + frame * unitX;
        m_right = plot.right() - frame * unitX;
        m_top = plot.top + frame * unitY;
        m_bottom = plot.bottom() - frame * unitY;
    }
    std::optional<QPointF> place(double x, double width, const QRectF &ink) const
    {
        const double first = std::ceil((m_left - ink.left()) / m_unitX) * m_unitX;
        const double last = std::floor((m_right - ink.right()) / m_unitX) * m_unitX;
        if (last < first)
            return std::nullopt;
        // Under the triangle.
        const double design = m_y + 120;
        const double lowest = std::ceil((m_under - ink.top()) / m_unitY - 1e-9) * m_unitY;
        const double under = qRound(design / m_unitY) * m_unitY + ink.top() >= m_under ? design : lowest;
        if (qRound(under / m_unitY) * m_unitY + ink.bottom() <= m_bottom)
            return QPointF(std::clamp(x - width / 2, first, last), under);
        // Beside it, centred on its height.
        const double beside = m_y + 2.2 * kMarkSize / 2 - (ink.top() + ink.bottom()) / 2;
        const double row = qRound(beside / m_unitY) * m_unitY;
        if (row + ink.top() < m_top || row + ink.bottom() > m_bottom)
            return std::nullopt;
        const double right = std::ceil((x + m_beside - ink.left()) / m_unitX) * m_unitX;
        if (right <= last)
            return QPointF(right, beside);
        const double left = std::floor((x - m_beside - ink.right()) / m_unitX) * m_unitX;
        if (left >= first)
            return QPointF(left, beside);
        return std::nullopt;
    }

private:
    static constexpr double kBesideGap = 30;
    double m_y = 0, m_unitX = 1, m_unitY = 1;
    double m_under = 0, m_beside = 0; // the top of the room under the triangle; beside it from its middle
    double m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
};

} // namespace

void DrawEventMarks(GraphData &d, GraphCanvas &canvas, const GraphStyle &style, CaptionSearch search)
{
    const QFont surfaceFont = canvas.Font();
    canvas.SetFont(markFont(surfaceFont));
    const double ux = canvas.UnitX();
    const double uy = canvas.UnitY();
    const int n = d.SeriesBound();
    const int h = SplitIndex(n);
    const GraphPlotArea plot = d.plot;
    const double lineHeight = canvas.TextHeight(kProbe);

    // Each shown list's row. Left-hand series hang their rows from the plot
    // top with the text above the triangle; the others stand on rows above
    // the plot bottom with the text below.
    std::vector<MarkRow> rows;
    CaptionTexts texts;
    for (int i = 0; i < n; ++i) {
        const GraphEventList &list = d.events(i);
        if (!list.visible)
            continue;
        MarkRow r;
        r.series = i;
        r.hanging = i < h;
        r.y = i < h ? plot.top + (i / 2.0 + 1) * kMarkRowStep : plot.bottom() - (i / 2.0 + 2) * kMarkRowStep;
        const int count = std::clamp<int>(d.EventCount(i), 0, kEventPlaces);
        for (int j = 0; j < count; ++j) {
            const float t = float(list.markSeconds[size_t(j)]);
            if (t < d.minX || t > d.maxX || list.texts[size_t(j)].isEmpty())
                continue;
            r.marks.push_back(j);
            r.xs.push_back(xPos(d, t));
        }
        if (r.marks.empty())
            continue;
        // A list is kept in time order; one that is not is drawn in it.
        if (!std::is_sorted(r.xs.begin(), r.xs.end())) {
            std::vector<size_t> order(r.marks.size());
            std::iota(order.begin(), order.end(), size_t(0));
            std::stable_sort(order.begin(), order.end(),
                             [&r](size_t a, size_t b) { return r.xs[a] < r.xs[b]; });
            std::vector<int> marks;
            std::vector<double> xs;
            for (size_t k : order) {
                marks.push_back(r.marks[k]);
                xs.push_back(r.xs[k]);
            }
            r.marks = std::move(marks);
            r.xs = std::move(xs);
        }
        r.spots.reserve(r.xs.size());
        for (double x : r.xs)
            r.spots.push_back(apexColumn(x, ux));
        r.textOf.reserve(r.marks.size());
        r.captionAt.reserve(r.marks.size());
        r.shown.reserve(r.marks.size());
        for (int j : r.marks)
            r.textOf.push_back(texts.indexOf(list.texts[size_t(j)]));
        rows.push_back(std::move(r));
    }
    texts.measure(canvas);

    // The captions of all rows placed from left to right, then each row's
    // marks drawn in its own order (a dense row repeats its mark on one
    // spot, which is drawn once).
    CaptionPlaces places(rows, texts, plot, lineHeight, ux, uy, style.drawLineWidth, style.scaleLineWidth,
                         search);
    // The next mark of each row in a small heap, the leftmost on top.
    using Next = std::pair<double, size_t>; // its X, its row
    std::vector<Next> heads;
    for (size_t i = 0; i < rows.size(); ++i)
        heads.emplace_back(rows[i].xs.front(), i);
    const auto later = [](const Next &a, const Next &b) { return a > b; };
    std::make_heap(heads.begin(), heads.end(), later);
    while (!heads.empty()) {
        std::pop_heap(heads.begin(), heads.end(), later);
        const size_t i = heads.back().second;
        MarkRow &r = rows[i];
        const std::optional<QPointF> at = places.place(i, r.next);
        r.captionAt.push_back(at.value_or(QPointF()));
        r.shown.push_back(at.has_value());
        if (++r.next < r.xs.size()) {
            heads.back().first = r.xs[r.next];
            std::push_heap(heads.begin(), heads.end(), later);
        } else {
            heads.pop_back();
        }
    }
    for (const MarkRow &r : rows) {
        GraphEventList &list = d.events(r.series);
        list.rowPosition = float(r.y);
        const GraphColor color = d.series(r.series).color;
        // A caption left out leaves its triangle alone, drawn as every
        // other one with no text (one picture for all of them).
        for (size_t k = 0; k < r.marks.size(); ++k)
            canvas.Mark(MarkTriangle(r.xs[k], r.y, false, kMarkSize, ux, uy),
                        r.shown[k] ? r.captionAt[k] : QPointF(r.xs[k], r.y),
                        r.shown[k] ? texts.text(r.textOf[k]) : QString(), color, style.drawLineWidth);
    }
    GraphControlRow &row = d.controlRow();
    if (row.visible) {
        // The control row's caption marks the one moment a whole trend is
        // about (the alarm of an alarm trend): it takes the graph's own size
        // and stands on the plot's back colour, so the curves that run along
        // the plot's bottom never cross it.
        canvas.SetFont(controlMarkFont(surfaceFont));
        const int count = std::min(d.UsedSamples(), kEventPlaces);
        const double y = plot.bottom() - kMarkRowStep;
        CaptionTexts controlTexts;
        std::vector<std::pair<int, int>> controlMarks; // sample, text
        for (int k = 0; k < count; ++k) {
            const float t = float(d.Seconds(k));
            if (t < d.minX || t > d.maxX || row.texts[k].isEmpty())
                continue;
            controlMarks.emplace_back(k, controlTexts.indexOf(row.texts[k]));
        }
        controlTexts.measure(canvas);
        const ControlCaption caption(plot, y, ux, uy, style);
        for (const auto &[k, text] : controlMarks) {
            const double x = xPos(d, float(d.Seconds(k)));
            row.rowPosition = float(y);
            const std::optional<QPointF> at =
                caption.place(x, controlTexts.width(text), controlTexts.ink(text));
            if (at) {
                // Its ink and the device unit around it: the caption keeps
                // that unit and one more clear of its triangle and the frame.
                const QRectF &ink = controlTexts.ink(text);
                const QPointF from(qRound(at->x() / ux) * ux, qRound(at->y() / uy) * uy);
                canvas.Fill(ink.translated(from).adjusted(-ux, -uy, ux, uy), canvas.BackColor());
            }
            canvas.Mark(MarkTriangle(x, y, true, kMarkSize, ux, uy), at.value_or(QPointF(x, y)),
                        at ? controlTexts.text(text) : QString(), kControlRowColor, style.drawLineWidth);
        }
    }
    canvas.SetFont(surfaceFont);
}

bool DrawGraph(GraphData &d, GraphCanvas &canvas, const GraphFrame &frame, ScreenPixel px,
               const GraphStyle &style)
{
    LayoutPlotArea(d, frame, canvas, px);
    if (!(d.scaleX > 0))
        return false;
    DrawScales(d, canvas, frame, px, style);
    DrawSeriesLines(d, canvas, style, px);
    DrawEventMarks(d, canvas, style);
    return true;
}

CursorPlacement PlaceCursor(GraphData &d, ScreenPixel px,
                            const std::function<QSizeF(const QString &)> &labelSize)
{
    CursorPlacement c;
    c.index = CursorIntoWindow(d, int(d.cursorIndex));
    d.cursorIndex = float(c.index);
    d.formatX = QString::fromLatin1(kCursorTimeFormat);
    c.caption = CursorReadout(d, c.index);
    const float t = float(d.Seconds(c.index));
    c.x = xPos(d, t);
    c.top = float(d.plot.top + px.y);
    c.bottom = float(d.plot.bottom() - px.y);

    // The readout stands on the lowest curve at the cursor, counting every
    // series, shown or not.
    float lowest = -std::numeric_limits<float>::infinity();
    for (int s = 0; s < d.SeriesBound(); ++s)
        lowest = std::max(lowest, yPos(d, d.series(s).samples[c.index], s));
    lowest = std::clamp(lowest, d.plot.top, d.plot.bottom());
    const QSizeF size = labelSize(c.caption);
    c.labelTop = float(lowest - size.height() + d.readoutOffset * px.y);
    c.labelLeft =
        t <= d.minX + (d.maxX - d.minX) / 2 ? float(c.x + 2 * px.x) : float(c.x - size.width() - 2 * px.x);
    // A readout taller than the room above the lowest curve (a large font,
    // a curve near the top) would stand over the title, and one wider than
    // the room beside the cursor over the value scale, where neither can be
    // read: where it would leave the plot it stands inside the frame (its
    // far edges end where the frame's lines begin), the top and left edges
    // first when it is larger than the plot. On the right it keeps a pixel
    // from the frame's line: the label is placed on whole pixels, and a
    // plot edge a fraction short of one would otherwise let a readout as
    // wide as its room (a bold font) end on the line.
    const auto inside = [](double at, double size, double lo, double hi) {
        return float(std::max(lo, std::min(at, hi - size)));
    };
    c.labelLeft = inside(c.labelLeft, size.width(), d.plot.left + px.x, d.plot.right() - px.x);
    c.labelTop = inside(c.labelTop, size.height(), d.plot.top + px.y, d.plot.bottom());
    return c;
}

} // namespace qtzgraph

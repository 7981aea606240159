#pragma once
// How far a caption stands from a mark's triangle as the surface draws it:
// the triangle is filled on a picture of its own as the canvas fills it (a
// polygon on whole device units with an outline of one unit, unsmoothed), and
// the distance is the shortest way between the caption's ink and the device
// units the triangle covers, each taken as the square it is (inkToTriangle);
// or, as the eye counts pixels, between the nearest unit the caption's ink
// covers and the nearest the triangle covers, centre to centre (unitsApart).

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace drawntriangle {

// Each device row a triangle covers: its row and the first and last unit
// covered there, from the apex.
struct Span {
    int y, x0, x1;
};

class TrianglePixels {
public:
    // The spans of a triangle of this shape, drawn once per shape.
    const std::vector<Span> &of(const std::array<QPoint, 3> &t)
    {
        const QPoint a = t[0];
        const std::pair<std::pair<int, int>, std::pair<int, int>> key{{t[1].x() - a.x(), t[1].y() - a.y()},
                                                                      {t[2].x() - a.x(), t[2].y() - a.y()}};
        auto it = m_shapes.find(key);
        if (it != m_shapes.end())
            return it->second;
        int left = 0, top = 0, right = 0, bottom = 0;
        for (const QPoint &p : t) {
            left = std::min(left, p.x() - a.x());
            right = std::max(right, p.x() - a.x());
            top = std::min(top, p.y() - a.y());
            bottom = std::max(bottom, p.y() - a.y());
        }
        const int pad = 3;
        QImage image(right - left + 1 + 2 * pad, bottom - top + 1 + 2 * pad,
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(Qt::black, 0));
            p.setBrush(Qt::black);
            p.translate(pad - left - a.x(), pad - top - a.y());
            p.drawConvexPolygon(t.data(), 3);
        }
        std::vector<Span> spans;
        for (int y = 0; y < image.height(); ++y) {
            int x0 = -1, x1 = -1;
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y))) {
                    if (x0 < 0)
                        x0 = x;
                    x1 = x;
                }
            if (x0 >= 0)
                spans.push_back({y - pad + top, x0 - pad + left, x1 - pad + left});
        }
        return m_shapes.emplace(key, std::move(spans)).first->second;
    }

private:
    std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, std::vector<Span>> m_shapes;
};

// The shortest way (twips) between a caption's ink (twips) and the device
// units the triangle (device units, `unit` twips each) covers; 0 where they
// meet.
inline double inkToTriangle(const QRectF &ink, const std::array<QPoint, 3> &t, double unit,
                            TrianglePixels &pixels)
{
    double nearest = std::numeric_limits<double>::infinity();
    for (const Span &s : pixels.of(t)) {
        const double top = (t[0].y() + s.y) * unit, bottom = top + unit;
        const double left = (t[0].x() + s.x0) * unit, right = (t[0].x() + s.x1 + 1) * unit;
        const double dx = std::max({0.0, ink.left() - right, left - ink.right()});
        const double dy = std::max({0.0, ink.top() - bottom, top - ink.bottom()});
        nearest = std::min(nearest, std::hypot(dx, dy));
    }
    return nearest;
}

// The units a caption's ink covers, as a picture of it shows them: those on
// its edge (a unit nearest anything outside the ink is on its edge) and
// their box, from the unit the text's line is drawn from.
struct InkUnits {
    std::vector<QPoint> edge; // row by row, each row left to right
    QRect box;
    // Where each row of `edge` begins, and its end after the last.
    std::vector<size_t> rowStarts;
};

// The units of a picture's ink (`covered` row by row, `width` wide) grown by
// `grow` units along and across, those on the edge; `origin` is the
// picture's unit the text's line was drawn from.
inline InkUnits edgeUnits(const std::vector<bool> &covered, int width, QPoint origin, int grow)
{
    const int height = width > 0 ? int(covered.size()) / width : 0;
    const int w = width + 2 * grow, h = height + 2 * grow;
    std::vector<bool> inked(size_t(std::max(0, w * h)), false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (covered[size_t(y * width + x)])
                for (int gy = 0; gy <= 2 * grow; ++gy)
                    for (int gx = 0; gx <= 2 * grow; ++gx)
                        inked[size_t((y + gy) * w + x + gx)] = true;
    auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && inked[size_t(y * w + x)]; };
    InkUnits ink;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y)) {
                const QPoint p(x - grow - origin.x(), y - grow - origin.y());
                ink.box |= QRect(p, QSize(1, 1));
                if (!at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1)) {
                    if (ink.edge.empty() || ink.edge.back().y() != p.y())
                        ink.rowStarts.push_back(ink.edge.size());
                    ink.edge.push_back(p);
                }
            }
    ink.rowStarts.push_back(ink.edge.size());
    return ink;
}

// The shortest way, in units centre to centre, between a unit of the ink
// (its line drawn from `inkAt`) and one of the triangle `t` covers.
// Only ways shorter than the root of `below` are looked for: where none
// is, that root is returned.
inline double unitsApart(const InkUnits &ink, QPoint inkAt, const std::array<QPoint, 3> &t,
                         TrianglePixels &pixels, long long below = std::numeric_limits<long long>::max())
{
    const std::vector<Span> &spans = pixels.of(t);
    // Squared, in whole units: no rounding of a root decides a tie.
    long long best = below;
    const size_t rows = ink.rowStarts.empty() ? 0 : ink.rowStarts.size() - 1;
    if (rows == 0 || spans.empty())
        return std::sqrt(double(best));
    const int firstRow = t[0].y() + spans.front().y, lastRow = t[0].y() + spans.back().y;
    auto rowY = [&](size_t r) { return ink.edge[ink.rowStarts[r]].y() + inkAt.y(); };
    // The ink's units of row r against the triangle's rows near enough
    // across (one span a row, top down): along a row only the units nearest
    // each span's ends can be nearest.
    auto row = [&](size_t r) {
        const int y = rowY(r);
        const long long across = std::max({0, firstRow - y, y - lastRow});
        if (across * across >= best)
            return false;
        const QPoint *begin = ink.edge.data() + ink.rowStarts[r];
        const QPoint *end = ink.edge.data() + ink.rowStarts[r + 1];
        const double reach = best == std::numeric_limits<long long>::max() ? 1e9 : std::sqrt(double(best));
        const int from = std::max(0, int(std::floor(y - reach)) - firstRow);
        const int to = std::min(int(spans.size()) - 1, int(std::ceil(y + reach)) - firstRow);
        for (int i = from; i <= to; ++i) {
            const Span &s = spans[size_t(i)];
            const long long dy = y - (t[0].y() + s.y);
            if (dy * dy >= best)
                continue;
            // Ink units' x in row r, drawn from inkAt.
            const int x0 = t[0].x() + s.x0 - inkAt.x(), x1 = t[0].x() + s.x1 - inkAt.x();
            const QPoint *at =
                std::lower_bound(begin, end, x0, [](const QPoint &p, int x) { return p.x() < x; });
            long long dx = std::numeric_limits<int>::max();
            if (at != end)
                dx = at->x() <= x1 ? 0 : at->x() - x1;
            if (at != begin)
                dx = std::min<long long>(dx, x0 - (at - 1)->x());
            best = std::min(best, dx * dx + dy * dy);
        }
        return true;
    };
    // From the ink's rows level with the triangle outwards, up and down,
    // until a row is farther across than the nearest found.
    size_t mid = 0;
    while (mid < rows && rowY(mid) < firstRow)
        ++mid;
    for (size_t r = mid; r < rows; ++r)
        if (!row(r) && rowY(r) > lastRow)
            break;
    for (size_t r = mid; r-- > 0;)
        if (!row(r))
            break;
    return std::sqrt(double(best));
}

} // namespace drawntriangle

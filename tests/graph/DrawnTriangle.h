#pragma once
// How far a caption stands from a mark's triangle as the surface draws it:
// the triangle is filled on a picture of its own as the canvas fills it (a
// polygon on whole device units with an outline of one unit, unsmoothed), and
// the distance is the shortest way between the caption's ink and the device
// units the triangle covers, each taken as the square it is.

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRectF>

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

} // namespace drawntriangle

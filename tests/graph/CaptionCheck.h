#pragma once
// What a drawing of event marks must hold, measured on the recorded marks
// alone: a caption shown touches no other caption and no triangle but its
// own mark's, stands inside the plot next to its own triangle and nearer it
// than any other triangle of its row, unless it stands centred right over or
// under its own triangle (that mark's caption whatever of its row lies beside
// it), and nearer its own triangle than any triangle of another row by a
// device unit at least, centred or not, measured between the pixels the
// caption's ink and the triangles cover as drawn, nearest to nearest, centre
// to centre. Triangles of
// a row at most half a millimetre (30 twips, two screen pixels) apart stand
// on one spot (events seconds apart): they are one triangle to the eye, and
// each of their captions counts it as its own. A mark recorded with no text is one whose
// caption was left out.

#include "graph/CaptionInkJudge.h"
#include "graph/DrawnTriangle.h"
#include "graph/RecordingCanvas.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/graph/GraphData.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace captioncheck {

// Text metrics as the recording surface measures them (96 dots per inch).
inline QFontMetricsF markMetrics(const QFont &font)
{
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    probe.setDotsPerMeterX(3780);
    probe.setDotsPerMeterY(3780);
    return QFontMetricsF(font, &probe);
}

// The inked part of a mark's caption where it was drawn (twips): the units
// the text inks at the surface's resolution (`units`), from the device unit
// it is drawn from.
inline QRectF captionInk(const RecordedMark &m, const drawntriangle::InkUnits &units, double unit)
{
    const QRect r = units.box.translated(QPointF(m.textTopLeft.x() / unit, m.textTopLeft.y() / unit).toPoint());
    return {r.left() * unit, r.top() * unit, r.width() * unit, r.height() * unit};
}

inline QRectF triangleBox(const RecordedMark &m, double unit)
{
    const auto [left, right] = std::minmax({m.triangle[0].x(), m.triangle[1].x(), m.triangle[2].x()});
    const auto [top, bottom] = std::minmax({m.triangle[0].y(), m.triangle[1].y(), m.triangle[2].y()});
    return {QPointF(left, top) * unit, QPointF(right, bottom) * unit};
}

// The shortest way between two rectangles, 0 where they meet.
inline double apart(const QRectF &a, const QRectF &b)
{
    const double dx = std::max({0.0, a.left() - b.right(), b.left() - a.right()});
    const double dy = std::max({0.0, a.top() - b.bottom(), b.top() - a.bottom()});
    return std::hypot(dx, dy);
}

// The pictures of the captions' texts at a resolution, drawn once for all
// the checks of a test program.
inline captionink::InkOfTexts &inkUnitsAt(int dpi)
{
    static std::map<int, captionink::InkOfTexts> made;
    return made.try_emplace(dpi, dpi).first->second;
}

struct Tally {
    int faults = 0;
    int shown = 0;
    int leftOut = 0;
};

// Checks every caption of the drawing; faults are reported (the first three
// of each call) with `what`.
inline Tally checkCaptions(const qtzgraph::GraphData &d, const RecordingCanvas &c, double unit,
                           const std::string &what)
{
    Tally tally;
    auto fault = [&](const std::string &text) {
        if (++tally.faults <= 3)
            ADD_FAILURE() << what << ": " << text;
    };
    drawntriangle::TrianglePixels pixels;
    // The pixels of each caption's ink at the surface's resolution, as the
    // recording surface reckons them (no dots a printer adds).
    captionink::InkOfTexts &inkUnits = inkUnitsAt(int(std::lround(1440 / unit)));
    const int grow = 0;
    std::vector<QRectF> inks(c.marks.size()), boxes(c.marks.size());
    for (size_t i = 0; i < c.marks.size(); ++i) {
        boxes[i] = triangleBox(c.marks[i], unit);
        if (!c.marks[i].text.isEmpty())
            inks[i] = captionInk(c.marks[i], inkUnits.units(c.marks[i].text, c.marks[i].font, grow), unit);
    }
    for (size_t i = 0; i < c.marks.size(); ++i) {
        const RecordedMark &m = c.marks[i];
        if (m.text.isEmpty()) {
            ++tally.leftOut;
            continue;
        }
        ++tally.shown;
        const QRectF &ink = inks[i];
        const QRectF &own = boxes[i];
        const double lineHeight = markMetrics(m.font).height() * 15;
        const std::string name = m.text.toStdString() + " at " + std::to_string(int(own.center().x())) + "," +
                                 std::to_string(int(own.bottom())) + " (caption " +
                                 std::to_string(int(ink.left())) + "," + std::to_string(int(ink.top())) + ")";
        if (ink.top() < d.plot.top || ink.bottom() > d.plot.bottom())
            fault(name + ": caption above or below the plot");
        // As near as the design's place (above a hanging row's triangle,
        // below a standing one's), or half a line from the triangle.
        const double row = (m.triangle[0].y() + (m.triangle[1].y() < m.triangle[0].y() ? 1 : -1)) * unit;
        const bool hanging = row < d.plot.top + d.plot.height / 2;
        const double designInkTop = (hanging ? row - 240 : row + 120) + (ink.top() - m.textTopLeft.y());
        const double designApart =
            std::max({0.0, designInkTop - own.bottom(), own.top() - (designInkTop + ink.height())});
        const double apartY = std::max({0.0, ink.top() - own.bottom(), own.top() - ink.bottom()});
        const double apartX = std::max({0.0, ink.left() - own.right(), own.left() - ink.right()});
        if (apartY > std::max(designApart, lineHeight / 2) + 2 * unit || apartX > 5 * lineHeight)
            fault(name + ": caption " + std::to_string(int(apartX)) + "," + std::to_string(int(apartY)) +
                  " twips away from its mark");
        const double ownApart = apart(ink, own);
        const drawntriangle::InkUnits &units = inkUnits.units(m.text, m.font, grow);
        const QPoint lineAt = QPointF(m.textTopLeft.x() / unit, m.textTopLeft.y() / unit).toPoint();
        const QRect unitBox = units.box.translated(lineAt);
        // Between the pixels the ink covers and those a triangle covers,
        // nearest to nearest, centre to centre (twips).
        auto drawnApart = [&](const RecordedMark &o) {
            return drawntriangle::unitsApart(units, lineAt, o.triangle, pixels) * unit;
        };
        const double ownDrawn = drawnApart(m);
        // Centred on its own triangle: its middle over the triangle (within
        // half its width of the apex, and two device units of rounding).
        const bool onOwn =
            std::abs(ink.center().x() - m.triangle[0].x() * unit) <= own.width() / 2 + 2 * unit;
        for (size_t j = 0; j < c.marks.size(); ++j) {
            if (j == i)
                continue;
            const RecordedMark &o = c.marks[j];
            const bool sameRow = o.color == m.color && o.triangle[0].y() == m.triangle[0].y();
            const bool sameSpot =
                sameRow && std::abs(o.triangle[0].x() - m.triangle[0].x()) * unit <= 30 + 1e-6;
            if (!sameSpot && ink.intersects(boxes[j]))
                fault(name + ": caption covers the mark of " + o.text.toStdString() + " at " +
                      std::to_string(int(boxes[j].center().x())));
            if (!o.text.isEmpty() && j < i && ink.intersects(inks[j]))
                fault(name + ": caption runs into the caption of " + o.text.toStdString() + " at " +
                      std::to_string(int(boxes[j].center().x())));
            // Another row's triangle less than a device unit farther than
            // its own reads as that mark's, wherever the caption stands;
            // both measured alike. What a triangle inks lies within a unit
            // of its corners: a box farther is farther.
            const auto [left, right] = std::minmax({o.triangle[0].x(), o.triangle[1].x(), o.triangle[2].x()});
            const auto [top, bottom] = std::minmax({o.triangle[0].y(), o.triangle[1].y(), o.triangle[2].y()});
            const int bx = std::max({0, left - 1 - unitBox.right(), unitBox.left() - right - 1});
            const int by = std::max({0, top - 1 - unitBox.bottom(), unitBox.top() - bottom - 1});
            if (!sameRow && std::hypot(bx, by) * unit < ownDrawn + unit && drawnApart(o) < ownDrawn + unit - 1e-6)
                fault(name + ": caption less than a device unit farther from the mark of " + o.text.toStdString() +
                      " at " + std::to_string(int(boxes[j].center().x())) + " of another row than from its own");
            // Another mark of its row (its colour, its line) as near as its own.
            if (onOwn || !sameRow)
                continue;
            if (!sameSpot && apart(ink, boxes[j]) <= ownApart)
                fault(name + ": caption as near the mark at " + std::to_string(int(boxes[j].center().x())) +
                      " as its own");
        }
    }
    return tally;
}

} // namespace captioncheck

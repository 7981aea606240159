#pragma once
// The judge of a drawing's event captions by the ink the font draws on its
// surface, each caption rendered alone at the device unit it was drawn from:
// no caption's ink touches a triangle, its own included, another caption or
// the frame line; each caption stands nearer its own mark than any other mark
// of its row, unless it stands centred on its own triangle (right over or
// under it: that mark's caption whatever of its row lies beside it), and
// nearer its own mark than any mark of another row by a device unit at
// least, centred or not, measured between the device units the caption's
// ink covers and those the triangles cover as drawn, nearest to nearest,
// centre to centre (DrawnTriangle.h); and no
// caption is left out where one of its places is free of
// everything that was drawn, a place centred on its own triangle free where
// its ink is clear of every other ink. It reads only what the surface
// recorded (InkRecordingCanvas), never the placement.

#include "graph/DrawnTriangle.h"
#include "graph/KeptInkCanvas.h"
#include "graph/RecordingCanvas.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/graph/GraphData.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace captionink {

// The real canvas of the surface, recording each mark it draws.
class InkRecordingCanvas : public KeptInkCanvas {
public:
    using KeptInkCanvas::KeptInkCanvas;
    std::vector<RecordedMark> marks;
    void Mark(const std::array<QPoint, 3> &triangle, QPointF textTopLeft, const QString &text,
              qtzgraph::GraphColor color, int width) override
    {
        marks.push_back({triangle, textTopLeft, text, color, Font()});
        PainterCanvas::Mark(triangle, textTopLeft, text, color, width);
    }
};

// Device pixels, both ends included.
struct PixelBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left || bottom < top; }
    PixelBox moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    PixelBox grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
};

// How many empty pixels lie between two boxes along the way they are apart
// (-1 where they share a pixel); their distance as the eye sees it.
inline int pixelsBetween(const PixelBox &a, const PixelBox &b)
{
    const int dx = std::max(a.left - b.right, b.left - a.right) - 1;
    const int dy = std::max(a.top - b.bottom, b.top - a.bottom) - 1;
    return std::max(dx, dy);
}
inline double distanceBetween(const PixelBox &a, const PixelBox &b)
{
    const int dx = std::max({0, a.left - b.right, b.left - a.right});
    const int dy = std::max({0, a.top - b.bottom, b.top - a.bottom});
    // Straight along or across the root is the distance itself.
    if (dx == 0 || dy == 0)
        return double(dx + dy);
    return std::hypot(double(dx), double(dy));
}
// Whether two boxes lie nearer than `distance`. The way is at least as
// long as its longer leg.
inline bool nearerThan(const PixelBox &a, const PixelBox &b, double distance)
{
    const int dx = std::max({0, a.left - b.right, b.left - a.right});
    const int dy = std::max({0, a.top - b.bottom, b.top - a.bottom});
    return double(std::max(dx, dy)) < distance && distanceBetween(a, b) < distance;
}

inline PixelBox inkTriangleBox(const RecordedMark &m)
{
    const auto [left, right] = std::minmax({m.triangle[0].x(), m.triangle[1].x(), m.triangle[2].x()});
    const auto [top, bottom] = std::minmax({m.triangle[0].y(), m.triangle[1].y(), m.triangle[2].y()});
    return {left, top, right, bottom};
}

// The pixels a text inks from the device unit it is drawn from, counted on
// a picture of it alone; once per text and font.
class InkOfTexts {
public:
    explicit InkOfTexts(int dpi) : m_dpi(dpi) {}
    PixelBox of(const QString &text, const QFont &font) { return picture(text, font).box; }
    // The units the text inks, grown by `grow` units along and across (the
    // dots a printer may add around its picture).
    const drawntriangle::InkUnits &units(const QString &text, const QFont &font, int grow)
    {
        const QString key = font.key() + QLatin1Char('|') + QString::number(grow) + QLatin1Char('|') + text;
        auto it = m_units.find(key);
        if (it != m_units.end())
            return it->second;
        const Picture &p = picture(text, font);
        return m_units.emplace(key, drawntriangle::edgeUnits(p.covered, p.width, p.origin, grow))
            .first->second;
    }
    double advance(const QString &text, const QFont &font) const
    {
        QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
        probe.setDotsPerMeterX(qRound(m_dpi / 0.0254));
        probe.setDotsPerMeterY(qRound(m_dpi / 0.0254));
        return QFontMetricsF(font, &probe).horizontalAdvance(text);
    }

private:
    // A picture of the text alone: which of its units hold ink, row by row,
    // and where its line was drawn from.
    struct Picture {
        PixelBox box;
        std::vector<bool> covered;
        int width = 0;
        QPoint origin;
    };
    const Picture &picture(const QString &text, const QFont &font)
    {
        const QString key = font.key() + QLatin1Char('|') + text;
        auto it = m_inks.find(key);
        if (it != m_inks.end())
            return it->second;
        QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
        probe.setDotsPerMeterX(qRound(m_dpi / 0.0254));
        probe.setDotsPerMeterY(qRound(m_dpi / 0.0254));
        const QFontMetricsF fm(font, &probe);
        const int pad = int(std::ceil(fm.height()));
        QImage image(int(std::ceil(fm.horizontalAdvance(text))) + 3 * pad,
                     int(std::ceil(fm.height())) + 2 * pad, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(probe.dotsPerMeterX());
        image.setDotsPerMeterY(probe.dotsPerMeterY());
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QPointF(pad, pad + fm.ascent()), text);
        }
        Picture picture;
        picture.box = {image.width(), image.height(), -1, -1};
        picture.width = image.width();
        picture.origin = QPoint(pad, pad);
        picture.covered.resize(size_t(image.width() * image.height()));
        for (int y = 0; y < image.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(line[x])) {
                    picture.covered[size_t(y * image.width() + x)] = true;
                    picture.box.left = std::min(picture.box.left, x - pad);
                    picture.box.right = std::max(picture.box.right, x - pad);
                    picture.box.top = std::min(picture.box.top, y - pad);
                    picture.box.bottom = std::max(picture.box.bottom, y - pad);
                }
        }
        return m_inks.emplace(key, std::move(picture)).first->second;
    }

    int m_dpi;
    // Maps: what they hand out stays where it is as more is added.
    std::map<QString, Picture> m_inks;
    std::map<QString, drawntriangle::InkUnits> m_units;
};

struct InkTally {
    int faults = 0, shown = 0, leftOut = 0;
};

// Judges one drawing. Faults are reported, the first few of each drawing,
// with `what`.
// `given` are the texts of the marks as the graph was given them, in the
// order it draws them (row by row, each in time order): a mark left out is
// drawn without its text. `unit` is twips per device unit, `plot` the
// drawing's plot area. `printedPad`: how many dots a printer's page inks
// beyond a text's picture at its resolution (0 on a screen); each caption's
// ink is taken that much larger.
inline InkTally judgeCaptions(const std::vector<RecordedMark> &marks, double unit,
                              const qtzgraph::GraphPlotArea &plot, const std::vector<QString> &given,
                              InkOfTexts &inks, const std::string &what, int printedPad = 0)
{
    InkTally tally;
    auto fault = [&](const std::string &text) {
        if (++tally.faults <= 3)
            ADD_FAILURE() << what << ": " << text;
    };
    // The frame line's pixels lie at most at these (its one-unit pen on the
    // plot's edges, rounded either way).
    const int frameLeft = int(std::ceil(plot.left / unit)), frameRight = int(std::floor(plot.right() / unit));
    const int frameTop = int(std::ceil(plot.top / unit)), frameBottom = int(std::floor(plot.bottom() / unit));
    // Marks of one row at most 30 twips apart stand on one spot.
    const int spot = int(std::floor(30 / unit + 1e-9));
    // Captions keep 60 twips apart along a line.
    const int captionGap = int(std::ceil(60 / unit));

    if (given.size() != marks.size()) {
        fault("drew " + std::to_string(marks.size()) + " marks of " + std::to_string(given.size()));
        return tally;
    }
    drawntriangle::TrianglePixels trianglePixels;
    // The way from the pixels of a caption's ink, its box at `ink`, to the
    // pixels of the triangle of mark j as drawn, nearest to nearest, centre
    // to centre, in pixels.
    auto drawnApart = [&](const drawntriangle::InkUnits &units, const PixelBox &ink, size_t j) {
        const QPoint lineAt(ink.left - units.box.left(), ink.top - units.box.top());
        return drawntriangle::unitsApart(units, lineAt, marks[j].triangle, trianglePixels);
    };
    // Whether that way is shorter than `distance` (less a hair): looked for
    // only among the squares of whole units whose roots are shorter.
    auto drawnNearer = [&](const drawntriangle::InkUnits &units, const PixelBox &ink, size_t j,
                           double distance) {
        if (!(distance < 1e9))
            return drawnApart(units, ink, j) < distance;
        long long below = std::max(0LL, (long long)std::floor(distance * distance) - 2);
        while (std::sqrt(double(below)) < distance)
            ++below;
        const QPoint lineAt(ink.left - units.box.left(), ink.top - units.box.top());
        return drawntriangle::unitsApart(units, lineAt, marks[j].triangle, trianglePixels, below) < distance;
    };
    std::vector<PixelBox> triangles, captions(marks.size());
    std::vector<qint64> rowOf;
    for (const RecordedMark &m : marks) {
        triangles.push_back(inkTriangleBox(m));
        rowOf.push_back(qint64(m.color) * 65536 + m.triangle[0].y());
    }
    // Each mark's ink is looked up once: a mark is judged with one text,
    // its own or, left out, the one it was given.
    std::vector<const drawntriangle::InkUnits *> unitsOf(marks.size(), nullptr);
    auto unitsFor = [&](size_t i, const QString &text) -> const drawntriangle::InkUnits & {
        if (text != (marks[i].text.isEmpty() ? given[i] : marks[i].text))
            return inks.units(text, marks[i].font, printedPad);
        if (!unitsOf[i])
            unitsOf[i] = &inks.units(text, marks[i].font, printedPad);
        return *unitsOf[i];
    };
    auto inkAt = [&](const RecordedMark &m, QPointF topLeft) {
        const QPoint at = QPointF(topLeft.x() / unit, topLeft.y() / unit).toPoint();
        return inks.of(m.text, m.font).grown(printedPad).moved(at.x(), at.y());
    };
    for (size_t i = 0; i < marks.size(); ++i)
        if (!marks[i].text.isEmpty())
            captions[i] = inkAt(marks[i], marks[i].textTopLeft);
    // The triangles and the captions shown by their left side, and the widest
    // of each: what stands within a reach along a row of a place is found
    // without going through every mark (a full row holds thousands).
    std::vector<std::pair<int, size_t>> trianglesAlong, captionsAlong;
    int widestTriangle = 0, widestCaption = 0;
    for (size_t j = 0; j < marks.size(); ++j) {
        trianglesAlong.emplace_back(triangles[j].left, j);
        widestTriangle = std::max(widestTriangle, triangles[j].right - triangles[j].left);
        if (!captions[j].empty()) {
            captionsAlong.emplace_back(captions[j].left, j);
            widestCaption = std::max(widestCaption, captions[j].right - captions[j].left);
        }
    }
    std::sort(trianglesAlong.begin(), trianglesAlong.end());
    std::sort(captionsAlong.begin(), captionsAlong.end());
    // The marks whose triangle's box stands less than `triangleReach` units
    // along from the box `ink` or whose caption's box less than
    // `captionReach` (kNoCaptions: none): every other mark is farther along
    // than any rule below looks. `inOrder`: once each, in the order of the
    // marks (the first rule a caption breaks is the one reported); else in
    // any order, a mark perhaps twice (whether a place breaks a rule is all
    // that is asked).
    std::vector<size_t> near;
    constexpr double kNoCaptions = -1; // no caption looked for
    auto marksNear = [&](const PixelBox &ink, double triangleReach, double captionReach,
                         bool inOrder) -> const std::vector<size_t> & {
        near.clear();
        auto within = [&](const std::vector<std::pair<int, size_t>> &along, int widest, double reach,
                          const std::vector<PixelBox> &boxes) {
            // A box whose left lies that far left of the ink or farther ends
            // at least `reach` before it.
            const double from = ink.left - reach - widest;
            auto it =
                std::lower_bound(along.begin(), along.end(), from,
                                 [](const std::pair<int, size_t> &a, double at) { return a.first <= at; });
            for (; it != along.end() && it->first < ink.right + reach; ++it) {
                const PixelBox &b = boxes[it->second];
                if (std::max(ink.left - b.right, b.left - ink.right) < reach)
                    near.push_back(it->second);
            }
        };
        within(trianglesAlong, widestTriangle, triangleReach, triangles);
        if (captionReach != kNoCaptions)
            within(captionsAlong, widestCaption, captionReach, captions);
        if (inOrder) {
            std::sort(near.begin(), near.end());
            near.erase(std::unique(near.begin(), near.end()), near.end());
        }
        return near;
    };

    // Whether a caption's ink stands centred on the triangle of mark i: its
    // middle over the triangle (within half its width of the apex, and the
    // two pixels of the rounding of text and triangle to the device).
    auto centredOn = [&](size_t i, const PixelBox &ink) {
        const PixelBox &t = triangles[i];
        return std::abs((ink.left + ink.right) / 2.0 - marks[i].triangle[0].x()) <=
               (t.right - t.left) / 2.0 + 2;
    };
    // Whether a caption's ink at `ink` for mark i keeps every rule, with
    // `margin` more pixels than the rules ask where a place is tried. A
    // caption centred on its own triangle need only be clear of every other
    // ink.
    auto keeps = [&](size_t i, const QString &text, const PixelBox &ink, int margin, std::string *why) {
        const drawntriangle::InkUnits &units = unitsFor(i, text);
        const bool onOwn = centredOn(i, ink);
        auto no = [&](const std::string &text) {
            if (why)
                *why = text;
            return false;
        };
        if (ink.left < frameLeft + 2 + margin || ink.right > frameRight - 2 - margin ||
            ink.top < frameTop + 2 + margin || ink.bottom > frameBottom - 2 - margin)
            return no("ink on or beside the frame line");
        const double own = distanceBetween(ink, triangles[i]);
        // A place tried is set a pixel from its own triangle.
        auto onTriangle = [&](size_t j) {
            return pixelsBetween(ink, triangles[j]) < 1 + (j == i ? 0 : margin);
        };
        // Beside another caption on its line, a place tried keeps the gap
        // between words.
        auto besideCaption = [&](size_t j) {
            if (j == i || captions[j].empty())
                return false;
            const PixelBox &c = captions[j];
            const int rowsApart = std::max(ink.top - c.bottom, c.top - ink.bottom) - 1;
            const int along = std::max(ink.left - c.right, c.left - ink.right) - 1;
            return rowsApart < 1 + margin && along < (margin > 0 ? captionGap + margin : 1);
        };
        // Another row's triangle less than a pixel farther than its own,
        // where the caption stands centred on its own too: it reads as that
        // mark's. Both ways measured alike, between the pixels the caption's
        // ink covers and those the triangles cover, across the rows as along
        // them. A place tried wins clearly. What the triangle inks lies in
        // its box and the pixel around it: a box farther is farther.
        auto nearerOtherRow = [&](size_t j, double ownDrawn) {
            return j != i && rowOf[j] != rowOf[i] &&
                   nearerThan(ink, triangles[j].grown(1), ownDrawn + 1 + 2 * margin) &&
                   drawnNearer(units, ink, j, ownDrawn + 1 + 2 * margin - 1e-9);
        };
        // A triangle of its row as near as its own, where the caption does
        // not stand centred on its own.
        auto asNearInRow = [&](size_t j) {
            if (j == i || onOwn || rowOf[j] != rowOf[i])
                return false;
            // A triangle farther along than this looks (its own mark's
            // distance and twice the margin) is no nearer than its own.
            if (std::max(ink.left - triangles[j].right, triangles[j].left - ink.right) > own + 2 * margin)
                return false;
            const bool sameSpot = std::abs(marks[j].triangle[0].x() - marks[i].triangle[0].x()) <= spot;
            return !sameSpot && distanceBetween(ink, triangles[j]) <= own + margin;
        };
        // How far along these rules look: a triangle on or beside the ink,
        // one of its row as near as its own, another row's nearer than its
        // own (its box grown by a unit); a caption beside it on its line.
        const double rowReach = std::max(2.0 + margin, own + 2 * margin + 1);
        const double captionReach = captionGap + margin + 2;
        auto otherRowReach = [&](double ownDrawn) { return ownDrawn + 2 + 2 * margin; };
        if (!why) {
            // Whether a place keeps every rule is all that is asked: the
            // rules that need no way drawn first, the way to its own mark
            // drawn only for a place that keeps them.
            for (const size_t j : marksNear(ink, rowReach, captionReach, false))
                if (onTriangle(j) || besideCaption(j) || asNearInRow(j))
                    return false;
            const double ownDrawn = drawnApart(units, ink, i);
            for (const size_t j : marksNear(ink, otherRowReach(ownDrawn), kNoCaptions, false))
                if (nearerOtherRow(j, ownDrawn))
                    return false;
            return true;
        }
        // A caption shown: the first rule it breaks, mark by mark.
        const double ownDrawn = drawnApart(units, ink, i);
        for (const size_t j :
             marksNear(ink, std::max(rowReach, otherRowReach(ownDrawn)), captionReach, true)) {
            if (onTriangle(j))
                return no("ink on or beside the triangle at " + std::to_string(triangles[j].left) + "," +
                          std::to_string(triangles[j].top) + (j == i ? " (its own)" : ""));
            if (besideCaption(j))
                return no("ink on or beside the caption of " + marks[j].text.toStdString());
            if (nearerOtherRow(j, ownDrawn))
                return no("less than a pixel farther from the mark of " + marks[j].text.toStdString() +
                          " at " + std::to_string(triangles[j].left) + "," +
                          std::to_string(triangles[j].top) + " of another row (" +
                          std::to_string(drawnApart(units, ink, j)) + ") than from its own (" +
                          std::to_string(ownDrawn) + ")");
            if (asNearInRow(j))
                return no("as near the mark at " + std::to_string(triangles[j].left) +
                          " of its row as its own");
        }
        return true;
    };

    for (size_t i = 0; i < marks.size(); ++i) {
        const RecordedMark &m = marks[i];
        const PixelBox &t = triangles[i];
        const std::string name =
            given[i].toStdString() + " at " + std::to_string(t.left) + "," + std::to_string(t.top);
        if (m.text != given[i] && !m.text.isEmpty())
            fault(name + ": drawn with the caption of another mark");
        if (!m.text.isEmpty()) {
            ++tally.shown;
            std::string why;
            if (!keeps(i, m.text, captions[i], 0, &why))
                fault(name + ": caption " + why);
            continue;
        }
        ++tally.leftOut;
    }
    // A caption left out where one of its places is free of everything drawn,
    // by a few pixels more than the rules ask: the design's place (above a
    // hanging row's triangle, below a standing one's) and the triangle's
    // other side, centred on it and moved inside the plot's sides; beside it
    // on the right and on the left, centred on its height; on its other side
    // beside it on the right.
    // The apexes of each row where a caption is shown.
    std::set<std::pair<qint64, int>> shownAtApex;
    for (size_t j = 0; j < marks.size(); ++j)
        if (!marks[j].text.isEmpty())
            shownAtApex.insert({rowOf[j], marks[j].triangle[0].x()});
    for (size_t i = 0; i < marks.size(); ++i) {
        RecordedMark m = marks[i];
        if (!m.text.isEmpty())
            continue;
        m.text = given[i];
        const bool shownOnSpot = shownAtApex.count({rowOf[i], m.triangle[0].x()}) > 0;
        const PixelBox &t = triangles[i];
        const PixelBox ink = inks.of(m.text, m.font).grown(printedPad);
        const int w = ink.right - ink.left, h = ink.bottom - ink.top;
        const int margin = 3;
        const double row = m.triangle[0].y() + 1; // the row the apex stands on (pixels)
        const bool hanging = row * unit < plot.top + plot.height / 2;
        const double centreX = m.triangle[0].x() - inks.advance(m.text, m.font) / 2;
        // The design's line top, in pixels; the ink's top from there.
        const int designTop =
            int(std::lround((hanging ? row * unit - 240 : row * unit + 120) / unit)) + ink.top;
        std::vector<PixelBox> places;
        auto centred = [&](int top) {
            int left = int(std::lround(centreX)) + ink.left;
            left = std::clamp(left, frameLeft + 3 + margin,
                              std::max(frameLeft + 3 + margin, frameRight - 3 - margin - w));
            places.push_back({left, top, left + w, top + h});
        };
        centred(hanging ? std::min(designTop, t.top - 2 - h) : std::max(designTop, t.bottom + 2));
        centred(hanging ? t.bottom + 2 : t.top - 2 - h);
        const int middle = (t.top + t.bottom) / 2 - h / 2;
        const int beside = int(std::ceil(30 / unit)) + 3;
        places.push_back({t.right + beside, middle, t.right + beside + w, middle + h});
        places.push_back({t.left - beside - w, middle, t.left - beside, middle + h});
        // On the triangle's other side, beside it on the right.
        const int otherTop = hanging ? t.bottom + 2 : t.top - 2 - h;
        places.push_back({t.right + beside, otherTop, t.right + beside + w, otherTop + h});
        for (const PixelBox &p : places)
            if (keeps(i, m.text, p, margin, nullptr)) {
                fault(m.text.toStdString() + " at " + std::to_string(t.left) + "," + std::to_string(t.top) +
                      ": caption left out though its place at " + std::to_string(p.left) + "," +
                      std::to_string(p.top) + " is free" +
                      (shownOnSpot ? " (another of its spot shown)" : ""));
                break;
            }
    }
    return tally;
}

} // namespace captionink

#pragma once
// Judges the label columns of a graph drawn on a RecordingCanvas from what
// was drawn, each text measured in the font it was drawn in (its advance and
// the pixels it inks, whichever reaches further): texts of different columns
// (names, value labels, units) whose rows overlap stand apart, and the value
// labels of the left columns end left of where the ticks of the horizontal
// grid begin.

#include "graph/RecordingCanvas.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/GraphPainter.h"
#include "ui/graph/GraphScale.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace labelcolumns {

// What a text covers as drawn, in twips of a 96 dots per inch surface.
struct Covered {
    double left, right, top, bottom;
};
inline Covered covered(const RecordedText &t)
{
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    probe.setDotsPerMeterX(3780); // 96 dots per inch, as the recording surface measures
    probe.setDotsPerMeterY(3780);
    const QFontMetricsF fm(t.font, &probe);
    const QRect ink = qtzgraph::RenderedInk(t.text, t.font, 96, 96);
    double left = t.topLeft.x(), right = left + fm.horizontalAdvance(t.text) * 15;
    if (!ink.isEmpty()) {
        left = std::min(left, t.topLeft.x() + ink.left() * 15.0);
        right = std::max(right, t.topLeft.x() + (ink.right() + 1) * 15.0);
    }
    return {left, right, t.topLeft.y(), t.topLeft.y() + fm.height() * 15};
}

// Texts of different columns closer than this read as one: four pixels.
inline constexpr double kApart = 4 * 15;

struct Judged {
    QStringList faults;
    int leftLabels = 0;
    double leastTickGap = 1e9; // between the left labels and the ticks, twips
};

// The columns' texts are told by their series' colours, which differ from
// each other; a series may share the scale's colour (the temperature's is
// black), so the titles and the time labels under the plot are left out.
inline Judged judge(const qtzgraph::GraphData &d, const RecordingCanvas &c)
{
    Judged out;
    double tickStart = d.plot.left;
    for (const RecordedLine &l : c.lines) {
        const bool horizontal = l.from.y() == l.to.y();
        if (horizontal && std::max(l.from.x(), l.to.x()) == d.plot.left &&
            std::min(l.from.x(), l.to.x()) < d.plot.left)
            tickStart = std::min(tickStart, std::min(l.from.x(), l.to.x()));
    }
    if (!(tickStart < d.plot.left))
        out.faults << QStringLiteral("no ticks left of the plot");

    const int n = d.SeriesBound();
    const int h = qtzgraph::SplitIndex(n);
    struct Own {
        const RecordedText *text;
        int series;
        Covered box;
    };
    std::vector<Own> own;
    for (const RecordedText &t : c.texts) {
        if (t.text == d.titleTop || t.text == d.titleBottom ||
            std::abs(t.topLeft.y() - (d.plot.bottom() + qtzgraph::kXLabelGap)) < 0.01)
            continue;
        int series = -1;
        for (int s = 0; s < n && series < 0; ++s)
            if (d.series(s).visible && d.series(s).color == t.color)
                series = s;
        if (series < 0)
            continue;
        own.push_back({&t, series, covered(t)});
        const Covered &b = own.back().box;
        // A value label of a left column: centred on a level of the plot
        // (names stand above it, units below).
        const double lineHeight = b.bottom - b.top;
        if (series < h && b.top > d.plot.top - lineHeight && b.top < d.plot.bottom()) {
            ++out.leftLabels;
            out.leastTickGap = std::min(out.leastTickGap, tickStart - b.right);
            if (!(b.right < tickStart))
                out.faults << QStringLiteral("\"%1\" ends at %2, on the tick that begins at %3")
                                  .arg(t.text)
                                  .arg(b.right)
                                  .arg(tickStart);
        }
    }
    for (size_t a = 0; a < own.size(); ++a)
        for (size_t b = a + 1; b < own.size(); ++b) {
            if (own[a].series == own[b].series)
                continue;
            const Covered &ca = own[a].box, &cb = own[b].box;
            const bool sameRow = ca.top < cb.bottom && cb.top < ca.bottom;
            const bool apart = ca.right + kApart <= cb.left || cb.right + kApart <= ca.left;
            if (sameRow && !apart)
                out.faults << QStringLiteral("\"%1\" and \"%2\" run together")
                                  .arg(own[a].text->text, own[b].text->text);
        }
    return out;
}

} // namespace labelcolumns

#pragma once
// The graph control's picture drawn again from the control's own data, at the
// picture's size and in the control's font, colours and line widths, on a
// canvas that records each mark and caption it draws (InkRecordingCanvas):
// the tests compare it with the picture shown, then judge the captions from
// what was recorded (judgeShownGraph does both).

#include "graph/CaptionInkJudge.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/GraphPainter.h"
#include "ui/graph/uclQtzGraph.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace captionink {

struct RedrawnGraph {
    qtzgraph::GraphData data;         // the control's data, as drawn again
    QImage picture;                   // the drawing, the size of the one shown
    std::vector<RecordedMark> marks;  // each mark and caption as drawn
    double unit = 15;                 // twips per device pixel across
    bool drawn = false;               // whether the drawing went through
};

// `shown` gives the size and resolution; the drawing is made in `format`.
inline RedrawnGraph redrawGraph(const uclQtzGraph &graph, const QImage &shown, QImage::Format format)
{
    RedrawnGraph r{graph.data(), QImage(shown.size(), format), {}, 15, false};
    r.picture.setDotsPerMeterX(shown.dotsPerMeterX());
    r.picture.setDotsPerMeterY(shown.dotsPerMeterY());
    r.picture.fill(qtzgraph::ToQColor(graph.BackColor()));
    qtzgraph::MarkSpriteCache sprites;
    {
        QPainter p(&r.picture);
        p.setFont(graph.font());
        InkRecordingCanvas canvas(p, false, graph.BackColor(), &sprites);
        r.unit = canvas.UnitX();
        const qtzgraph::GraphFrame frame{0, 0, shown.width() * r.unit, shown.height() * canvas.UnitY()};
        const qtzgraph::GraphStyle style{graph.ScaleColor(), int(std::lround(graph.ScaleLineWidth())),
                                         int(std::lround(graph.DrawLineWidth()))};
        r.drawn =
            qtzgraph::DrawGraph(r.data, canvas, frame, qtzgraph::ScreenPixel{r.unit, canvas.UnitY()}, style);
        r.marks = canvas.marks;
    }
    return r;
}

// A caption the graph was given: its row and its text.
struct GivenCaption {
    int series = 0;
    QString text;
};

// The captions the graph was given for its window, in the order it draws
// them: row by row, each row in time order.
inline std::vector<GivenCaption> givenCaptions(const qtzgraph::GraphData &d)
{
    std::vector<GivenCaption> given;
    for (int s = 0; s < d.SeriesBound(); ++s) {
        const qtzgraph::GraphEventList &list = d.events(s);
        if (!list.visible)
            continue;
        std::vector<std::pair<float, QString>> row;
        for (int j = 0; j < d.EventCount(s); ++j) {
            const float t = float(list.markSeconds[size_t(j)]);
            if (t >= d.minX && t <= d.maxX && !list.texts[size_t(j)].isEmpty())
                row.emplace_back(t, list.texts[size_t(j)]);
        }
        std::stable_sort(row.begin(), row.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
        for (const auto &[t, text] : row)
            given.push_back({s, text});
    }
    return given;
}

// The graph's picture as the control shows it, drawn again and its captions
// judged (judgeCaptions), the picture drawn again expected to be the one
// shown; `tag` names the case in the faults.
struct JudgedGraph {
    QImage shown;
    RedrawnGraph redrawn;
    std::vector<GivenCaption> given; // as the graph was given them, in drawing order
    InkTally tally;
};
inline JudgedGraph judgeShownGraph(uclQtzGraph &graph, const std::string &tag)
{
    graph.Refresh();
    QApplication::processEvents();
    JudgedGraph j;
    j.shown = graph.Picture();
    j.redrawn = redrawGraph(graph, j.shown, j.shown.format());
    EXPECT_TRUE(j.redrawn.drawn) << tag;
    EXPECT_TRUE(j.redrawn.picture == j.shown) << tag << ": the picture drawn again is not the one shown";
    if (!j.redrawn.drawn)
        return j;
    j.given = givenCaptions(j.redrawn.data);
    std::vector<QString> texts;
    for (const GivenCaption &caption : j.given)
        texts.push_back(caption.text);
    InkOfTexts inks(j.redrawn.picture.logicalDpiX());
    j.tally = judgeCaptions(j.redrawn.marks, j.redrawn.unit, j.redrawn.data.plot, texts, inks, tag);
    return j;
}

} // namespace captionink

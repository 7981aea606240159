#pragma once
// The graph the caption tests lay their marks on: six gases and the
// temperature, each row a slow wave sampled every ten seconds, under the data
// view's titles; the marks they put on its rows, and the bold font the graph
// is drawn in.

#include "shared/OaDate.h"
#include "ui/graph/GraphData.h"

#include <QFont>
#include <QString>
#include <cmath>
#include <vector>

namespace captiongraph {

inline constexpr const char *kRowNames[] = {"O2", "HC", "CO", "H2S", "IR", "SO2", "Temp."};
inline constexpr qtzgraph::GraphColor kRowColors[] = {0x0000FF, 0x008000, 0xFF0000, 0x008080,
                                                      0x800080, 0x808000, 0x404040};

// `count` samples from `start` on the seven rows the caller added, each row
// a wave of `swing` about `middle`.
inline void fillTrend(qtzgraph::GraphData &d, const OaDate &start, int count, double middle, double swing)
{
    for (int i = 0; i < count; ++i) {
        d.setValueX(i, start.addSeconds(10.0 * i));
        for (int s = 0; s < 7; ++s)
            d.setValueY(s, i, float(middle + swing * std::sin(i * 0.01 + s)));
    }
    d.setSampleCount(qint16(count));
    d.titleTop = QStringLiteral("Data Browse (MORVEX) - Interval Trend");
    d.titleBottom = QStringLiteral("Sampling Date/Time");
}

// A mark at a time (seconds after the trend's start) on a gas row.
struct RowMark {
    int series;
    double seconds;
    QString text;
};

// Puts the marks on their rows in the order given, the rows' own marks
// replaced; a row takes no more than the graph holds.
inline void putMarks(qtzgraph::GraphData &d, const OaDate &start, const std::vector<RowMark> &marks)
{
    for (int s = 0; s < 7; ++s) {
        d.setEventCount(s, 0);
        d.setEventVisible(s, true);
    }
    for (const RowMark &m : marks) {
        const int n = d.EventCount(m.series);
        if (n > qtzgraph::kMaxEvents)
            continue;
        d.setEventX(m.series, n, start.addSeconds(m.seconds));
        d.setEventFlag(m.series, n, m.text);
        d.setEventCount(m.series, qint16(n + 1));
    }
}

// The graph's font: bold, at `points`, of `family` where one is named.
inline QFont graphFont(double points, const QString &family = QString())
{
    QFont f;
    if (!family.isEmpty())
        f.setFamily(family);
    f.setBold(true);
    f.setPointSizeF(points);
    return f;
}

} // namespace captiongraph

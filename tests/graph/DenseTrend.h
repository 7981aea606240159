#pragma once
// The largest trend the graph takes: seven series (six gases and the
// temperature) of 16,361 samples at 10-second intervals, with a few no-data
// gaps, 2,048 event marks per series and the control-level "Alarm" mark, filled
// through the members in the owners' order. Works on uclQtzGraph and on
// GraphData alike.

#include "shared/OaDate.h"
#include "ui/graph/GraphData.h"

#include <QString>
#include <cmath>

namespace densetrend {

inline constexpr int kSeries = 7;
inline constexpr int kSamples = qtzgraph::kSamplePlaces;
inline constexpr int kMarks = qtzgraph::kMaxEvents;

template <class Graph>
void Fill(Graph &g)
{
    static const char *const names[kSeries] = {"O2", "CO", "H2S", "CH4", "CO2", "NO2", "Temp."};
    static const char *const units[kSeries] = {"vol%", "ppm", "ppm", "%LEL", "ppm", "ppm", "C"};
    static const char *const texts[] = {"WARNING", "ALARM", "OVER", "DOWN", "PANIC", "MODE"};
    static const qtzgraph::GraphColor colors[kSeries] = {0x0000FF, 0x008000, 0xFF0000, 0x008080,
                                                         0x800080, 0x808000, 0x404040};
    g.Clear();
    for (int s = 0; s < kSeries; ++s)
        g.AddSample(QString::fromLatin1(names[s]), colors[s], QString::fromLatin1(units[s]), 0.1f,
                    QStringLiteral("#0.0"), s == 0 ? 25.0f : 100.0f);
    const OaDate start = OaDate::fromParts(2026, 3, 14, 8, 0, 0);
    for (int i = 0; i < kSamples; ++i) {
        g.setValueX(i, start.addSeconds(10.0 * i));
        for (int s = 0; s < kSeries; ++s) {
            const double phase = i * (0.0021 + 0.0007 * s) + s;
            float v = float(20 + 15 * std::sin(phase) + 5 * std::sin(i * 0.37 + s));
            if ((i / 97 + s) % 41 == 0)
                v = qtzgraph::kNoData; // sensor warming up: no data
            g.setValueY(s, i, v);
        }
    }
    for (int s = 0; s < kSeries; ++s) {
        for (int j = 0; j < kMarks; ++j) {
            const int sample = int(qint64(j) * (kSamples - 1) / kMarks);
            g.setEventX(s, j, start.addSeconds(10.0 * sample));
            g.setEventFlag(s, j, QString::fromLatin1(texts[(j + s) % 6]));
        }
        g.setEventCount(s, kMarks);
        g.setEventVisible(s, true);
    }
    g.setSampleCount(qint16(kSamples));
    g.setEventFlag(1000, 360, QStringLiteral("Alarm"));
    g.setEventVisible(1000, true);
}

} // namespace densetrend

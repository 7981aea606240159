// Repainting the trend graph at its largest: seven series of 16,361 samples
// with 2,048 event marks each, on a 1600 x 1000 picture. Goal: under 8 ms per
// repaint. The paint routine alone on an image, and the control's Refresh
// (layout, drawing, cursor and readout).
#include "BenchMain.h"
#include "graph/DenseTrend.h"
#include "ui/graph/GraphPainter.h"
#include "ui/graph/uclQtzGraph.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace qtzgraph;

static void BM_GraphPaintImage(benchmark::State &state)
{
    GraphData d;
    densetrend::Fill(d);
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(3780); // 96 dots per inch
    image.setDotsPerMeterY(3780);
    MarkSpriteCache sprites;
    const GraphFrame frame{0, 0, 1600 * 15.0, 1000 * 15.0};
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        PainterCanvas canvas(p, false, kWhite, &sprites);
        benchmark::DoNotOptimize(DrawGraph(d, canvas, frame, ScreenPixel{}, GraphStyle{}));
    }
}
BENCHMARK(BM_GraphPaintImage)->Unit(benchmark::kMillisecond);

static void BM_GraphControlRefresh(benchmark::State &state)
{
    uclQtzGraph graph;
    graph.setBorderStyle(0);
    graph.resize(1600, 1000);
    densetrend::Fill(graph);
    graph.setZoom(1);
    graph.setMinX(0);
    graph.setMaxX(0);
    graph.Refresh();
    for (auto _ : state)
        graph.Refresh();
    benchmark::DoNotOptimize(graph.Picture().size());
}
BENCHMARK(BM_GraphControlRefresh)->Unit(benchmark::kMillisecond);

MORVEX_BENCHMARK_MAIN(QApplication)

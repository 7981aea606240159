// The browse graph's plot of the largest interval trend: the thinning of its
// 54,001 samples (every one a change), their reduction to what the graph
// holds, and the plot values of every kept point. The record is reloaded
// once; each iteration builds the whole plot.
#include "BenchMain.h"
#include "LargestTrendStore.h"
#include "SampleImages.h"
#include "download/LogStoreSequence.h"
#include "model/clsInstrument.h"
#include "records/clsInterval.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "ui/panels/browse/BrowseGraphPlot.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_PlotLargestIntervalTrend(benchmark::State &state)
{
    QTemporaryDir dir;
    if (!storeLargestTrend(dir)) {
        state.SkipWithError("the image was not stored");
        return;
    }
    clsInterval log;
    log.setSeqNo(1);
    LogDatabase db;
    if (!db.open(AppGlobals::DatabasePath) || !log.ReLoad(db)) {
        state.SkipWithError("the trend was not reloaded");
        return;
    }
    size_t points = 0;
    for (auto _ : state) {
        const BrowseGraphPlot::TrendPlot p = BrowseGraphPlot::PlotInterval(log, -10132, -10131);
        points = p.x.size();
        benchmark::DoNotOptimize(p.y[0].data());
    }
    state.counters["samples"] = double(log.DataCount());
    state.counters["points"] = double(points);
}
BENCHMARK(BM_PlotLargestIntervalTrend)->Unit(benchmark::kMillisecond);

MORVEX_BENCHMARK_MAIN(QApplication)

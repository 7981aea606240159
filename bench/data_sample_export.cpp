// The Data Sample export of the largest interval trend (54,001 samples,
// 2,049 events), reloaded once as the browse panel holds it: saved to a file
// (made whole, written through a temporary file) and made as the Copy text.
// Goal: under 300 ms.
#include "BenchMain.h"
#include "ImageBuilder.h"
#include "IntervalEncoder.h"
#include "LargestTrendStore.h"
#include "SampleImages.h"
#include "download/LogStoreSequence.h"
#include "model/clsInstrument.h"
#include "records/BrowseDatasType.h"
#include "records/TrendViewFlags.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/AppGlobals.h"
#include "shared/LogSchema.h"
#include "support/ExistingDatabase.h"
#include "ui/export/DataSampleExport.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

using namespace IntervalEncoder;

namespace {

// The stored and reloaded trend, made once for every benchmark here.
struct LargestTrend {
    // A failure is kept as text in error instead of thrown, and a failed store returns before
    // Interval and source.log are set, so a benchmark must test error before it touches log or
    // source.
    LargestTrend()
    {
        if (!storeLargestTrend(dir)) {
            error = QStringLiteral("the image was not stored");
            return;
        }
        log.Types = 1;
        // The trend is asked for by number 1 in the database that storeLargestTrend has just made
        // in dir; the record and its Interval carry the same number.
        log.SeqNo = 1;
        log.setModelName(QString());
        log.Interval = std::make_shared<clsInterval>();
        log.Interval->setSeqNo(1);
        log.Interval->setModelName(QString());
        TrendViewFlags::CondensedView = false;
        // A failed reload that gives no reason gets a text here, so that an empty error is enough
        // to tell the callers of success.
        if (!log.Interval->ReLoad(ExistingDatabase(), &error) && error.isEmpty())
            error = QStringLiteral("the trend was not reloaded");
        // The source points into this same object, which must therefore stay where it was built;
        // Shared makes it in place on the heap.
        source.log = &log;
    }
    QTemporaryDir dir;
    BrowseDatasType log;
    DataSampleExport::Source source;
    QString error;
};

LargestTrend &largestTrend()
{
    // The first benchmark to run makes the trend before its timed loop; a failure is kept too, so
    // later ones skip without a second try.
    return benchmain::Shared<LargestTrend>();
}

void setCounters(benchmark::State &state, const LargestTrend &t, qint64 bytes)
{
    state.counters["samples"] = double(t.log.Interval->DataCount());
    state.counters["events"] = double(t.log.Interval->EventCount());
    state.counters["MB"] = double(bytes) / 1e6;
}

} // namespace

static void BM_SaveLargestIntervalTrend(benchmark::State &state)
{
    // Pins the process's default locale, so that text formatted through it does not vary with the
    // machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    LargestTrend &t = largestTrend();
    if (!t.error.isEmpty()) {
        state.SkipWithError(qPrintable(t.error));
        return;
    }
    const QString path = t.dir.filePath(QStringLiteral("Sample.csv"));
    const DataSampleExport::Options options = DataSampleExport::OptionsForFilter(state.range(0));
    for (auto _ : state) {
        QString why;
        if (!DataSampleExport::SaveFile(path, t.source, options, &why)) {
            state.SkipWithError(qPrintable(why));
            return;
        }
    }
    setCounters(state, t, QFile(path).size());
}
// Filter 1: comma-separated; filter 4: with unit columns.
BENCHMARK(BM_SaveLargestIntervalTrend)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

static void BM_CopyLargestIntervalTrend(benchmark::State &state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    LargestTrend &t = largestTrend();
    if (!t.error.isEmpty()) {
        state.SkipWithError(qPrintable(t.error));
        return;
    }
    qint64 size = 0;
    for (auto _ : state) {
        const QString text = DataSampleExport::MakeText(t.source, DataSampleExport::Options{});
        size = text.size();
        benchmark::DoNotOptimize(size);
    }
    // The size counts UTF-16 units here, not bytes, so the MB counter means millions of
    // characters, unlike the saved file's.
    setCounters(state, t, size);
}
BENCHMARK(BM_CopyLargestIntervalTrend)->Unit(benchmark::kMillisecond);

MORVEX_BENCHMARK_MAIN(QCoreApplication)

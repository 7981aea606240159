// Speed of the store sequence on a full memory image: every log area used,
// the interval ring nearly full, stored into a fresh database each iteration.
#include "BenchMain.h"
#include "model/clsInstrument.h"
#include "records/LogStoreSequence.h"
#include "shared/AppGlobals.h"
#include "shared/LogSchema.h"
#include "support/StoreImageSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_StoreSequenceFullImage(benchmark::State &state)
{
    QTemporaryDir dir;
    AppGlobals::AppFolder = dir.path();
    AppGlobals::DataLocation = dir.path();
    const QString imagePath = dir.filePath(QStringLiteral("MORVEX.DAT"));
    {
        QFile f(imagePath);
        f.open(QIODevice::WriteOnly);
        f.write(storeimage::image(storeimage::fullCounts()));
    }
    clsInstrument instrument;
    instrument.setRomNumber(4711);
    LogStore::Options options;
    options.info = [](const QString &, qint32) {};
    options.commLog = [](const QString &) {};
    qint64 logs = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AppGlobals::DatabasePath = dir.filePath(QStringLiteral("MORVEX%1.db").arg(run++));
        modMain::CreateLogDatabase(AppGlobals::DatabasePath);
        state.ResumeTiming();
        const LogStore::Result result = LogStore::Run(imagePath, &instrument, options);
        if (!result.ok())
            state.SkipWithError("the store sequence reported a failure");
        logs = result.found();
    }
    state.counters["logs"] = double(logs);
}
BENCHMARK(BM_StoreSequenceFullImage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

MORVEX_BENCHMARK_MAIN(QCoreApplication)

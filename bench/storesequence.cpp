// Speed of the store sequence on a full memory image: every log area used,
// the interval ring nearly full, stored into a fresh database each iteration,
// and into a database that already holds the downloads of other instruments
// (Arg: how many earlier full downloads), as after years of use.
#include "BenchMain.h"
#include "download/LogStoreSequence.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "support/StoreImageSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A scratch program and data folder holding the full image, an instrument and
// quiet store options.
struct FullImage {
    QTemporaryDir dir;
    QString imagePath = dir.filePath(QStringLiteral("MORVEX.DAT"));
    clsInstrument instrument;
    LogStore::Options options;

    FullImage()
    {
        AppGlobals::AppFolder = dir.path();
        AppGlobals::DataLocation = dir.path();
        QFile f(imagePath);
        f.open(QIODevice::WriteOnly);
        f.write(storeimage::image(storeimage::fullCounts()));
        instrument.setRomNumber(4711);
        options.info = [](const QString &, Severity) {};
        options.commLog = [](const QString &) {};
    }
    // The store sequence of the image into AppGlobals::DatabasePath.
    LogStore::Result store()
    {
        options.databasePath = AppGlobals::DatabasePath;
        return LogStore::Run(imagePath, &instrument, options);
    }
};

// The program's tables keyed by SeqNo (the log tables).
bool keyedBySeqNo(const LogSchema::Table &t)
{
    return !t.columns.isEmpty() && t.columns.first().name == QLatin1String("SeqNo");
}

// Rows of Log_head in the database at path; -1 when it cannot be read.
qint64 logHeads(const QString &path)
{
    LogDatabase db;
    QVariant n;
    if (!db.open(path) || !db.scalar(QStringLiteral("SELECT COUNT(*) FROM Log_head"), {}, n))
        return -1;
    return n.toLongLong();
}

void BM_StoreSequenceFullImage(benchmark::State &state)
{
    FullImage full;
    qint64 logs = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AppGlobals::DatabasePath = full.dir.filePath(QStringLiteral("MORVEX%1.db").arg(run++));
        modMain::CreateLogDatabase(AppGlobals::DatabasePath);
        state.ResumeTiming();
        const LogStore::Result result = full.store();
        if (!result.ok())
            state.SkipWithError("the store sequence reported a failure");
        logs = result.found();
    }
    state.counters["logs"] = double(logs);
}
BENCHMARK(BM_StoreSequenceFullImage)->Unit(benchmark::kMillisecond)->Iterations(3);

// Copies every row of the program's tables `copies` times as the logs of other
// instruments: sequence and relation numbers moved past the originals, serial
// numbers changed, so the image's own logs are new to the database again.
bool growDatabase(const QString &path, int copies)
{
    LogDatabase db;
    if (!db.open(path))
        return false;
    DbTransaction tx(db);
    const qint64 step = 10'000'000;
    for (int k = 1; k <= copies; ++k) {
        for (const LogSchema::Table &t : LogSchema::tables()) {
            if (!keyedBySeqNo(t))
                continue;
            QStringList names, values;
            for (const LogSchema::Column &c : t.columns) {
                names << c.name;
                if (c.name == QLatin1String("SeqNo") || c.name == QLatin1String("RelNo"))
                    values << QStringLiteral("%1 + %2").arg(c.name).arg(step * k);
                else if (c.name == QLatin1String("SerialNo"))
                    values << QStringLiteral("SerialNo || '-%1'").arg(k);
                else
                    values << c.name;
            }
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE SeqNo < %4")
                                    .arg(t.name, names.join(QLatin1Char(',')), values.join(QLatin1Char(',')))
                                    .arg(step);
            if (!db.exec(sql))
                return false;
        }
    }
    // The originals go: the measured store finds its logs new.
    for (const LogSchema::Table &t : LogSchema::tables()) {
        if (keyedBySeqNo(t) &&
            !db.exec(QStringLiteral("DELETE FROM %1 WHERE SeqNo < %2").arg(t.name).arg(step)))
            return false;
    }
    return tx.commit();
}

void BM_StoreSequenceIntoGrownDatabase(benchmark::State &state)
{
    FullImage full;
    const QString grown = full.dir.filePath(QStringLiteral("grown.db"));
    AppGlobals::DatabasePath = grown;
    modMain::CreateLogDatabase(grown);
    if (!full.store().ok() || !growDatabase(grown, int(state.range(0)))) {
        state.SkipWithError("the grown database could not be made");
        return;
    }
    const qint64 before = logHeads(grown);
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AppGlobals::DatabasePath = full.dir.filePath(QStringLiteral("run%1.db").arg(run++));
        QFile::copy(grown, AppGlobals::DatabasePath);
        state.ResumeTiming();
        const LogStore::Result result = full.store();
        if (!result.ok() || result.found() == 0)
            state.SkipWithError("the store sequence reported a failure");
    }
    const qint64 after = logHeads(AppGlobals::DatabasePath);
    if (after <= before)
        state.SkipWithError("the image's logs were not stored as new ones");
    state.counters["logs_before"] = double(before);
    state.counters["logs_after"] = double(after);
}
BENCHMARK(BM_StoreSequenceIntoGrownDatabase)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

MORVEX_BENCHMARK_MAIN(QCoreApplication)

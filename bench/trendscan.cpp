// Speed of the trend scans and of a long trend's reload.
#include "AlarmEncoder.h"
#include "BenchMain.h"
#include "ImageBuilder.h"
#include "IntervalEncoder.h"
#include "model/clsInstrument.h"
#include "records/clsAlarms.h"
#include "records/clsIntervals.h"
#include "shared/AppGlobals.h"
#include "shared/LogSchema.h"
#include "shared/modTrendFile.h"
#include "support/ExistingDatabase.h"
#include "support/StoreDatabase.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace IntervalEncoder;

namespace {

// logs interval logs of two channels with `samples` samples each, and an
// event after every eventEvery-th sample (at most maxEvents of them).
QByteArray intervalImage(int logs, int samples, int eventEvery = 500, int maxEvents = -1)
{
    imagebuilder::ImageBuilder image;
    // Carried from one writeLogs call to the next, so each log starts at the page the previous
    // call returned.
    quint32 page = kRingBase;
    for (int n = 0; n < logs; ++n) {
        HeaderA a;
        a.logNo = quint16(n + 1);
        a.serialNo = "BENCH";
        GasEntry g;
        g.code = 2;
        g.name = "O2";
        g.pointUnit = g.pointUnitL = 0x01;
        // Copied from the first gas, so the second channel keeps its point units and differs only
        // in code and name.
        GasEntry c = g;
        c.code = 3;
        c.name = "CO";
        a.gases = {g, c};
        // The start moves with n so that logs do not share one: n = 19 gives 23, 1, 20, 19. The
        // month passes 12 from n = 288 on, so logs must stay below that.
        a.start = {23, quint8(1 + n / 24), quint8(1 + n % 28), quint8(n % 24), 0, 0};
        a.interval = 10;
        HeaderB b;
        b.logNo = a.logNo;
        b.entries = {LevelEntry{}};
        Log log{headerA(a), headerB(b), {}, {}};
        for (int i = 0; i < samples; ++i) {
            // One word for each channel per sample: the first runs through 200 to 206, the second
            // through 0 to 49, so neighbouring samples always differ.
            log.words << runWord(0, quint16(200 + i % 7), 1) << runWord(1, quint16(i % 50), 1);
            // Sample 0 counts too: 1,000 samples with the default spacing of 500 give two events,
            // after samples 0 and 500. A negative maxEvents means no limit, and eventEvery must
            // not be 0.
            if (i % eventEvery == 0 && (maxEvents < 0 || i / eventEvery < maxEvents))
                log.words << eventWord(1, 5, 2);
        }
        page = writeLogs(image.bytes(), page, {log});
    }
    return image.bytes();
}

// Points the global folders and the database path into a temporary folder that is removed with
// this object, so it has to outlive all use of those paths. It only names the database; a
// benchmark that needs one creates it.
struct Scratch {
    QTemporaryDir dir;
    Scratch()
    {
        AppGlobals::DataLocation = dir.path();
        AppGlobals::AppFolder = dir.path();
        AppGlobals::DatabasePath = dir.filePath(QStringLiteral("MORVEX.db"));
    }
};

} // namespace

static void BM_IntervalScan(benchmark::State &state)
{
    Scratch scratch;
    const int samples = int(state.range(0));
    const QString path = scratch.dir.filePath(QStringLiteral("MORVEX.DAT"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(intervalImage(20, samples));
    // Closing writes out what QFile still buffers, so the scan, which opens the image by its path,
    // finds all of it.
    f.close();
    for (auto _ : state) {
        // A new collection for each pass, so no logs carry over; making and destroying it is part
        // of the measured time.
        clsIntervals logs;
        benchmark::DoNotOptimize(logs.ReadBinaryLog(path));
    }
    // 20 logs times two channel words per sample: Arg 1000 makes 40,000 words a pass, reported per
    // second. The few event words are not counted.
    state.counters["words"] = benchmark::Counter(double(20 * samples * 2) * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IntervalScan)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_AlarmScanFullRing(benchmark::State &state)
{
    Scratch scratch;
    imagebuilder::ImageBuilder image;
    // Ten blocks, numbered from 0, hold logs 1 to 10, which start on successive days.
    for (int k = 0; k < 10; ++k) {
        HeaderA a;
        a.logNo = quint16(k + 1);
        a.serialNo = "BENCH";
        GasEntry g;
        g.code = 2;
        a.gases = {g};
        a.start = {23, 5, quint8(k + 1), 12, 0, 0};
        a.interval = 5;
        HeaderB b;
        b.logNo = a.logNo;
        b.entries = {LevelEntry{}};
        // Every log has a single sample, with a value for its one gas only.
        AlarmEncoder::Sample s;
        s.mask = 1;
        s.values[0] = 209;
        AlarmEncoder::putBlock(image.bytes(), k, AlarmEncoder::block(headerA(a), headerB(b), {s}));
    }
    const QString path = scratch.dir.filePath(QStringLiteral("MORVEX.DAT"));
    image.save(path);
    for (auto _ : state) {
        clsAlarms logs;
        benchmark::DoNotOptimize(logs.ReadBinaryLog(path));
    }
}
BENCHMARK(BM_AlarmScanFullRing)->Unit(benchmark::kMillisecond);

// The largest interval trend the instrument keeps: 54,001 samples of two
// channels and 2,049 events (the instrument's own event table size), stored
// once, then reloaded as the views do.
static void BM_IntervalReloadLargest(benchmark::State &state)
{
    constexpr int kSamples = 54001;
    constexpr int kEvents = 2049;
    // The last event follows sample 2,048 x 26 = 53,248, inside the trend; a spacing of 27 would
    // need sample 55,296. The spacing alone would give 2,077 events, so kEvents does the limiting.
    constexpr int kEventEvery = 26; // 2,049 events fit in 54,001 samples
    Scratch scratch;
    modMain::CreateLogDatabase(AppGlobals::DatabasePath);
    const QString path = scratch.dir.filePath(QStringLiteral("MORVEX.DAT"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(intervalImage(1, kSamples, kEventEvery, kEvents));
    f.close();
    clsInstrument instrument;
    clsIntervals logs;
    logs.setInstruments(&instrument);
    logs.ReadBinaryLog(path);
    if (logs.Count() != 1) {
        state.SkipWithError("the image does not hold one interval log");
        return;
    }
    clsInterval *stored = logs.Item(1);
    stored->Update(StoreDatabase());
    // Trend records have a fixed size, so the file's length proves the number of samples stored.
    // Without this check a shortened trend would be timed as the largest one.
    if (QFileInfo(stored->TrendFilePath()).size() != qint64(kSamples) * modTrendFile::RecordSize ||
        stored->EventCount() != kEvents) {
        state.SkipWithError("the stored trend is not 54,001 samples and 2,049 events");
        return;
    }
    qint64 samples = 0, events = 0;
    for (auto _ : state) {
        clsInterval r;
        // The database was created new for this run and holds just the one log, which is reloaded
        // by sequence number 1.
        r.setSeqNo(1);
        benchmark::DoNotOptimize(r.ReLoad(ExistingDatabase()));
        samples = r.DataCount();
        events = r.EventCount();
    }
    // Checked after the loop, outside the measured time, on the count left by the last pass.
    if (events != kEvents)
        state.SkipWithError("the reload lost events");
    // The reload is a condensed one (the log is longer than the sample
    // limit): samples counts what it kept.
    state.counters["samples"] = double(samples);
    state.counters["events"] = double(events);
}
BENCHMARK(BM_IntervalReloadLargest)->Unit(benchmark::kMillisecond);

MORVEX_BENCHMARK_MAIN(QCoreApplication)

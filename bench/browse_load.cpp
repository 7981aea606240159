// Opening the largest interval trend in the data view panel's table: the
// reload of its record, the summary and the table of every sample and event,
// as the Detail command does it. Goal: under 300 ms.
#include "BenchMain.h"
#include "download/LogStoreSequence.h"
#include "ImageBuilder.h"
#include "browse/BrowseRecords.h"
#include "IntervalEncoder.h"
#include "model/clsInstrument.h"
#include "records/TrendViewFlags.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/AppGlobals.h"
#include "shared/LogSchema.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseLoad.h"
#include "ui/shell/ViewState.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace IntervalEncoder;

namespace {

constexpr int kSamples = 54001;
constexpr int kEvents = 2049;
constexpr int kEventEvery = 26; // 2,049 events fit in 54,001 samples

// One interval log of two channels (O2 and CO) with an alarm event on CO
// after every kEventEvery-th sample.
QByteArray largestTrendImage()
{
    imagebuilder::ImageBuilder image;
    HeaderA a;
    a.serialNo = "BENCH";
    GasEntry o2;
    o2.code = 2;
    o2.name = "O2";
    o2.full = 250;
    o2.pointUnit = o2.pointUnitL = 0x01;
    GasEntry co = o2;
    co.code = 3;
    co.name = "CO";
    co.full = 500;
    co.pointUnit = co.pointUnitL = 0x20;
    a.gases = {o2, co};
    a.start = {23, 1, 1, 0, 0, 0};
    a.interval = 10;
    HeaderB b;
    b.entries = {LevelEntry{}};
    Log log{headerA(a), headerB(b), {}, {}};
    for (int i = 0; i < kSamples; ++i) {
        log.words << runWord(0, quint16(200 + i % 7), 1) << runWord(1, quint16(i % 50), 1);
        if (i % kEventEvery == 0 && i / kEventEvery < kEvents)
            log.words << eventWord(1, 5, 2);
    }
    writeLogs(image.bytes(), kRingBase, {log});
    return image.bytes();
}

class NoHost : public BrowseLoadHost {
public:
    void ShowMessage(const QString &, const QString &) override {}
    void ReportFailure(const QString &text) override { failure = text; }
    QString failure;
};

} // namespace

static void BM_OpenLargestIntervalTrend(benchmark::State &state)
{
    QTemporaryDir dir;
    AppGlobals::DataLocation = dir.path();
    AppGlobals::AppFolder = dir.path();
    AppGlobals::DatabasePath = dir.filePath(QStringLiteral("MORVEX.db"));
    modMain::CreateLogDatabase(AppGlobals::DatabasePath);
    const QString path = dir.filePath(QStringLiteral("MORVEX.DAT"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(largestTrendImage());
    f.close();
    clsInstrument instrument;
    LogStore::Options options;
    options.commLog = [](const QString &) {};
    if (!LogStore::Run(path, &instrument, options).ok()) {
        state.SkipWithError("the image was not stored");
        return;
    }

    browsetest::PanelControls panel;
    BrowseControls &c = panel.c;
    panel.root.resize(1000, 700);
    c.frame->resize(1000, 700);
    c.vfgBrowse->setGeometry(0, 200, 1000, 500);
    panel.root.show();
    ViewState view;
    view.SelectedLog.Types = BrowseKind::Interval;
    view.SelectedLog.SeqNo = 1;
    view.SelectedLog.setModelName(QString());
    NoHost host;
    BrowseLoader loader(c, view, host);

    for (auto _ : state) {
        TrendViewFlags::CondensedView = false;
        loader.DetailCommand();
        QApplication::processEvents(); // the grid's one repaint
    }
    if (!host.failure.isEmpty())
        state.SkipWithError(qPrintable(host.failure));
    state.counters["rows"] = double(c.vfgBrowse->Rows());
    if (c.vfgBrowse->Rows() != kSamples + kEvents + 1)
        state.SkipWithError("the table does not hold every sample and event");
}
BENCHMARK(BM_OpenLargestIntervalTrend)->Unit(benchmark::kMillisecond);

MORVEX_BENCHMARK_MAIN(QApplication)

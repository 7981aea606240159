// Opening the largest interval trend in the data view panel's table: the
// reload of its record, the summary and the table of every sample and event,
// as the Detail command does it. Goal: under 300 ms.
#include "BenchMain.h"
#include "ImageBuilder.h"
#include "IntervalEncoder.h"
#include "LargestTrendStore.h"
#include "SampleImages.h"
#include "browse/BrowseRecords.h"
#include "download/LogStoreSequence.h"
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

constexpr int kSamples = storeimage::kLargestTrendSamples;
constexpr int kEvents = storeimage::kLargestTrendEvents;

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
    if (!storeLargestTrend(dir)) {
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

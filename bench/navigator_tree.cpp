// The log tree of 10,000 stored logs: building it from the database (the
// core) and filling the data panel's tree control with it (the whole rebuild
// the operator waits for).
#include "BenchMain.h"
#include "records/BrowseDatasType.h"
#include "records/LogTree.h"
#include "support/NavigatorFixture.h"
#include "support/QuietNavigatorHost.h"
#include "ui/panels/navigator/DataPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLogs = 10000;

// 40 instruments, 4 stations, 3 users, 24 months, the common log kinds.
struct FilledDb {
    FilledDb()
    {
        // Each log takes one of these ten kinds by i % 10, so 10,000 logs give 1,000 of each.
        const int kinds[] = {1, 2, 3, 5, 6, 10, 11, 13, 9, 16};
        // One transaction spans all the inserts, so they are committed together instead of one by
        // one.
        fx.db.transaction();
        for (int i = 0; i < kLogs; ++i) {
            navtest::Log l;
            // Since 40 is a multiple of 4 and of 10, a serial number keeps one station and one
            // kind: SN0005 is on ST1 with kind 10 in every one of its logs.
            l.serial = QStringLiteral("SN%1").arg(i % 40, 4, 10, QLatin1Char('0'));
            l.station = QStringLiteral("ST%1").arg(i % 4);
            l.user = QStringLiteral("U%1").arg(i % 3);
            // Month and two-digit year: i = 0 gives 01/23, i = 12 gives 01/24, and i = 24 is back
            // at 01/23.
            l.folder =
                QStringLiteral("%1/%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(23 + (i / 12) % 2);
            l.types = kinds[i % 10];
            l.names = QStringLiteral("LOG%1").arg(i);
            fx.add(l);
        }
        fx.db.commit();
    }
    navtest::LogDb fx;
};

navtest::LogDb &database()
{
    return benchmain::Shared<FilledDb>().fx;
}

void BM_LogTreeBuild(benchmark::State &state)
{
    navtest::LogDb &fx = database();
    // Arg 0 turns all three grouping flags off, Arg 1 turns all three on.
    const LogTree::Grouping g{state.range(0) != 0, state.range(0) != 0, state.range(0) != 0};
    int nodes = 0;
    for (auto _ : state) {
        LogTree tree;
        tree.Build(fx.db, g, false, QStringLiteral("MORVEX"));
        nodes = tree.count();
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_LogTreeBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LogTreePanelRebuild(benchmark::State &state)
{
    navtest::LogDb &fx = database();
    QuietNavigatorHost host;
    BrowseDatasType selected;
    DataPanel panel(host, selected);
    panel.navigator().setDatabasePath(fx.path);
    // Set before the timed loop, so the cost of switching the boxes is not measured.
    for (int i = 0; i < 3; ++i)
        panel.chkLog[i]->setChecked(state.range(0) != 0);
    for (auto _ : state) {
        // Marked stale on every pass, so that each timed call has a tree to rebuild.
        panel.navigator().setStale(true);
        panel.navigator().MakeLogTree();
    }
    state.counters["nodes"] = panel.navigator().tree().count();
}
BENCHMARK(BM_LogTreePanelRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

MORVEX_BENCHMARK_MAIN(QApplication)

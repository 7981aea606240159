// Opening the largest interval trend in the main window, as the operator
// does: the log picked in the data panel's list, then the Detail command,
// measured from the click to the painted table. It runs the whole road: the
// reload of the record, the summary and the table of every sample and event,
// the window's layout with the columns fitted to their texts, and the paint.
// Goal: under 300 ms.
#include "BenchMain.h"
#include "LargestTrendStore.h"
#include "SampleImages.h"
#include "records/LogNodeKey.h"
#include "shared/AppGlobals.h"
#include "support/MainWindowSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/navigator/LogNavigator.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSamples = storeimage::kLargestTrendSamples;
constexpr int kEvents = storeimage::kLargestTrendEvents;
constexpr int kMenuData = mainwindowtest::kMenuData;

// Picks the interval trend folder and its first log in the data panel.
bool pickLargestTrend(frmMain &m)
{
    m.SelectMenuPanel(kMenuData);
    DataPanel &panel = *m.dataPanel();
    LogNavigator &nav = panel.navigator();
    QTreeWidgetItem *node = nullptr;
    for (int i = 0; i < nav.tree().count() && !node; ++i)
        if (LogNodeKey::Letter(nav.tree().node(i).key) == u'I')
            node = nav.treeItem(nav.tree().node(i).key);
    if (!node)
        return false;
    panel.tvwLog->scrollToItem(node);
    mainwindowtest::click(panel.tvwLog->viewport(), panel.tvwLog->visualItemRect(node).center());
    if (panel.lvwLog->topLevelItemCount() == 0)
        return false;
    QTreeWidgetItem *item = panel.lvwLog->topLevelItem(0);
    mainwindowtest::click(panel.lvwLog->viewport(), panel.lvwLog->visualItemRect(item).center());
    return true;
}

} // namespace

static void BM_OpenLargestIntervalTrend(benchmark::State &state)
{
    mainwindowtest::WindowScope scope(modMain::TextLanguage::English);
    frmMain m;
    if (m.Load() != frmMain::LoadResult::Ready) {
        state.SkipWithError("the main window did not load");
        return;
    }
    if (!storeLargestTrendInto(AppGlobals::DatabasePath, scope.dir.path())) {
        state.SkipWithError("the image was not stored");
        m.Unload();
        return;
    }
    m.show();
    QApplication::processEvents();
    m.dataPanel()->navigator().setStale(true);
    if (!pickLargestTrend(m)) {
        state.SkipWithError("the trend is not in the data panel");
        m.Unload();
        return;
    }
    BrowsePanel &browse = *m.browsePanel();
    QPushButton *detail = m.dataPanel()->cmdDetail;

    for (auto _ : state) {
        state.PauseTiming();
        m.SelectMenuPanel(kMenuData); // back to the list, as the operator goes
        QApplication::processEvents();
        state.ResumeTiming();
        detail->click();
        QApplication::processEvents(); // the window's paint, the table's included
    }
    state.counters["rows"] = double(browse.vfgBrowse->Rows());
    if (!browse.vfgBrowse->isVisible() || browse.vfgBrowse->Rows() != kSamples + kEvents + 1)
        state.SkipWithError("the table does not show every sample and event");
    m.Unload();
}
BENCHMARK(BM_OpenLargestIntervalTrend)->Unit(benchmark::kMillisecond);

MORVEX_BENCHMARK_MAIN(QApplication)

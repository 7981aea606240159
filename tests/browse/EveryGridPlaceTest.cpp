// Every grid of the program keeps its place and the widths the operator gave
// its columns through the changes of its window: the grids of each panel of
// the running main window (the alarm trend's table and summary, the data,
// instrument, history, option and time panels), of the trend search window
// it opens, and of the detail settings dialog, found in the windows as they
// stand (a window or panel where none is found fails). Each grid is put at a
// place of the operator's (its second column, a table's date, dragged
// narrower, then at its end down and sideways), filled with rows and
// columns of its own where the program left it too little to scroll; then
// its window is maximised and restored, minimised and restored, resized and
// sized back, hidden and shown and repainted (the dialog, of a fixed size,
// the last two). After each, every grid stands where it stood, the fixed
// columns drawn over its body at the body's rows, and the dragged column
// keeps its width. Under a window manager (the runs "@openbox") each change
// is asked of the manager and seen done in the state it declares. In
// English and Japanese, at 12 pt.

#include "browse/GridPlaceSupport.h"
#include "model/clsInstrument.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/SixGasTrend.h"
#include "support/SmallScreens.h"
#include "support/StoreImageSupport.h"
#include "trendsearch/FirstIntervalTrend.h"
#include "ui/dialogs/frmFsDialog.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/browse/BrowsePanelHost.h"
#include "ui/panels/history/HistoryPanel.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/time/TimePanel.h"
#include "ui/shell/frmMain.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSize>
#include <QString>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A grid under watch: where it was put, and the column dragged.
struct WatchedGrid {
    VsGrid *grid = nullptr;
    std::string name;
    gridplace::Place at;
    int dragged = -1, width = 0;
    // The table a summary follows sideways.
    const VsGrid *lead = nullptr;
};

// Rows and columns enough to scroll both ways, for a grid the program left
// with too few (a panel with nothing to show yet): long texts under
// headings, fitted as the program fits its grids.
void fillToScroll(VsGrid &g)
{
    g.setCols(std::max(g.Cols(), 14));
    g.setRows(std::max(g.Rows(), 160));
    if (g.FixedRows() < 1)
        g.setFixedRows(1);
    for (int c = 0; c < g.Cols(); ++c) {
        g.setColHidden(c, false);
        g.setTextMatrix(0, c, QStringLiteral("Heading %1").arg(c));
        for (int r = 1; r < g.Rows(); ++r)
            g.setTextMatrix(r, c, QStringLiteral("Row %1, a long text of column %2").arg(r).arg(c));
    }
    g.FitColumnsToTexts();
}

// A few steps each way (a column dragged narrower still leaves some).
bool scrollsBothWays(const VsGrid &g)
{
    return g.verticalScrollBar()->maximum() > 2 && g.horizontalScrollBar()->maximum() > 2;
}

// The grids of `in` that show, each given a place of the operator's. A
// summary that follows a table (`follower`) is scrolled sideways by it.
std::vector<WatchedGrid> placeGrids(QWidget &in, const std::string &where, const VsGrid *follower = nullptr)
{
    std::vector<WatchedGrid> watched;
    const QList<VsGrid *> grids = in.findChildren<VsGrid *>();
    EXPECT_FALSE(grids.isEmpty()) << where << ": no grid found";
    for (VsGrid *g : grids)
        if (g->isVisible())
            watched.push_back({g, where + " " + g->objectName().toStdString(), {}, -1, 0, nullptr});
    EXPECT_FALSE(watched.empty()) << where << ": none of its " << grids.size() << " grids shows";
    for (WatchedGrid &w : watched)
        for (const WatchedGrid &other : watched)
            if (w.grid == follower && other.grid != follower)
                w.lead = other.grid;
    for (WatchedGrid &w : watched) {
        VsGrid &g = *w.grid;
        if ((&g != follower && !scrollsBothWays(g)))
            fillToScroll(g);
    }
    gridplace::settle();
    for (WatchedGrid &w : watched) {
        VsGrid &g = *w.grid;
        if (&g != follower) {
            EXPECT_TRUE(scrollsBothWays(g)) << w.name << ": does not scroll both ways";
        }
        // The second shown column (a table's date), dragged narrower by its
        // right edge (in view while the grid is not scrolled sideways).
        // A grid with no header (the summary) has no edge to drag.
        const QHeaderView &header = *g.horizontalHeader();
        if (header.isHidden())
            continue;
        for (int c = 1; c < g.Cols() && w.dragged < 0; ++c)
            if (!g.isColumnHidden(c) && g.columnWidth(c) >= 24)
                w.dragged = c;
        if (w.dragged < 0) {
            ADD_FAILURE() << w.name << ": no column to drag";
            continue;
        }
        const int before = g.columnWidth(w.dragged);
        w.width = gridplace::dragColumnEdge(g, w.dragged, -std::max(8, before / 4));
        EXPECT_LT(w.width, before) << w.name << ": the drag did not narrow column " << w.dragged;
    }
    gridplace::settle();
    for (WatchedGrid &w : watched) {
        VsGrid &g = *w.grid;
        // At its end both ways, as the bars' sliders dragged to their ends
        // put it (a bar may not show: a grid the wheel scrolls): where a
        // larger window leaves the bars less range than that.
        g.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        if (&g != follower)
            g.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    }
    gridplace::settle();
    for (WatchedGrid &w : watched) {
        w.at = gridplace::placeOf(*w.grid);
        if (w.grid != follower) {
            EXPECT_GT(w.at.sideways, 0) << w.name << ": not scrolled sideways";
        }
        EXPECT_GT(w.at.down, 0) << w.name << ": not scrolled down";
    }
    return watched;
}

void expectKept(const std::vector<WatchedGrid> &watched, const std::string &after)
{
    for (const WatchedGrid &w : watched) {
        const gridplace::Place now = gridplace::placeOf(*w.grid);
        EXPECT_EQ(now, w.at) << w.name << " after " << after << ": at " << gridplace::told(now) << ", was at "
                             << gridplace::told(w.at);
        gridplace::expectFixedColsAtBody(*w.grid, w.name + " after " + after);
        if (w.dragged >= 0) {
            EXPECT_EQ(w.grid->columnWidth(w.dragged), w.width)
                << w.name << " after " << after << ": the width the operator dragged column " << w.dragged
                << " to";
        }
    }
}

// The window's changes, each followed by the look at every grid.
void changeWindow(QWidget &window, const std::vector<WatchedGrid> &watched, bool sizable)
{
    if (sizable) {
        if (gridplace::maximise(window, true)) {
            // Larger, each shows at least the rows it showed, and is
            // scrolled sideways only where a bar can scroll it back.
            for (const WatchedGrid &w : watched) {
                EXPECT_LE(w.grid->TopRow(), w.at.top) << w.name << " maximised";
                EXPECT_GE(w.grid->BottomRow(), w.at.bottom) << w.name << " maximised";
                gridplace::expectScrolledWithABar(*w.grid, w.lead, w.name + " maximised");
            }
            if (gridplace::maximise(window, false))
                expectKept(watched, "a maximise and restore");
        }
        if (gridplace::minimiseAndRestore(window))
            expectKept(watched, "a minimise and restore");
        const QSize size = window.size();
        window.resize(size - QSize(100, 60));
        gridplace::settle();
        window.resize(size);
        gridplace::settle();
        if (window.size() == size)
            expectKept(watched, "a resize and back");
    }
    window.hide();
    gridplace::settle();
    window.show();
    gridplace::settle();
    expectKept(watched, "a hide and show");
    window.update();
    for (const WatchedGrid &w : watched)
        w.grid->viewport()->repaint();
    gridplace::settle();
    expectKept(watched, "a repaint");
}

} // namespace

TEST_F(GridPlaceKept, EveryGridKeepsItsPlaceAndDraggedWidths)
{
    SCOPED_TRACE(smallscreens::runName());
    ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, 12, true));
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(
        storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")), sixgas::image(true)));
    m.show();
    gridplace::settle();

    // The panels of the main window, each shown as the menu shows it.
    struct MenuPanel {
        const char *name;
        int menu;
        QWidget *panel;
    };
    const MenuPanel panels[] = {{"instrument panel", 1, m.instrumentPanel()},
                                {"data panel", 2, m.dataPanel()},
                                {"history panel", 3, m.historyPanel()},
                                {"option panel", 4, m.optionPanel()},
                                {"time panel", 6, m.timePanel()}};
    for (const MenuPanel &p : panels) {
        SCOPED_TRACE(p.name);
        m.SelectMenuPanel(p.menu);
        gridplace::settle();
        ASSERT_TRUE(p.panel->isVisible()) << p.name << " does not show";
        const std::vector<WatchedGrid> watched = placeGrids(*p.panel, p.name);
        changeWindow(m, watched, true);
    }

    // The data view of the alarm trend: its table and the summary over it.
    BrowsePanel &browse = gridplace::openAlarmTableWithSummary(m);
    {
        SCOPED_TRACE("data view");
        const std::vector<WatchedGrid> watched = placeGrids(browse, "data view", browse.vfgSummary);
        ASSERT_EQ(watched.size(), 2u);
        changeWindow(m, watched, true);
    }

    // The trend search window on the same trend, its table shown.
    TrendSearchRequest request;
    ASSERT_NO_FATAL_FAILURE(trendsearchtest::requestFirstIntervalTrend(request));
    request.tableChosen = true;
    request.graphChosen = false;
    request.summaryShown = true;
    trendsearchtest::openTrendSearch(m, request, [](frmIntermittence &w) {
        SCOPED_TRACE("trend search window");
        const std::vector<WatchedGrid> watched = placeGrids(w, "trend search", w.vfgSummary);
        EXPECT_EQ(watched.size(), 2u);
        changeWindow(w, watched, true);
    });

    // The detail settings dialog (of a fixed size).
    {
        SCOPED_TRACE("detail settings dialog");
        clsInstrument instrument = InstrumentDefaults();
        frmFsDialog dialog(instrument, &m);
        dialog.show();
        // The page of its lists shown, where their grids are.
        const QList<QTabWidget *> tabs = dialog.findChildren<QTabWidget *>();
        ASSERT_FALSE(tabs.isEmpty()) << "the dialog has no pages";
        for (int i = 0; i < tabs[0]->count(); ++i)
            if (!tabs[0]->widget(i)->findChildren<VsGrid *>().isEmpty())
                tabs[0]->setCurrentIndex(i);
        gridplace::settle();
        const std::vector<WatchedGrid> watched = placeGrids(dialog, "detail settings");
        changeWindow(dialog, watched, false);
        dialog.close();
    }
    m.Unload();
}

// A grid keeps its place, down and sideways, through what repaints it: the
// data view's alarm trend in the running main window on a 1024 x 600 screen,
// its table opened at the alarm row, the summary shown over it, its date
// column dragged narrower and scrolled a few arrow clicks sideways; then the
// window hidden and shown, resized and sized back, maximised and restored,
// and minimised and restored (under a window manager, by the manager: the
// runs "@openbox", each change seen done in the state the manager
// declares). The grid the keyboard is in (the table, or the summary
// scrolled down to its last rows) had the focus before the steps, or is
// given it while the window is minimised, so that it comes back with the
// restore. Every time, each grid shows the same rows, both its scroll bars
// stand where they stood, the fixed columns drawn over the body stand at
// the body's rows, and the dragged column keeps its width. In English and
// Japanese, at 9 and 12 pt. With MORVEX_SHOTS set to a folder the restored
// window is saved there as a picture.

#include "browse/GridPlaceSupport.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/SidewaysArrow.h"
#include "support/SixGasTrend.h"
#include "support/SmallScreens.h"
#include "support/StoreImageSupport.h"
#include "support/WindowManager.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSize>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using gridplace::kPlaceRun;
using gridplace::Place;
using gridplace::placeOf;
using gridplace::settle;
using gridplace::told;
// The alarm trend's alarm row, which the table opens in the middle of.
constexpr int kAlarmRow = 361;

enum class Focus { BeforeTheSteps, BackWithTheRestore };

TEST_F(GridPlaceKept, TableAndSummaryKeepTheirPlaceThroughRepaints)
{
    int cases = 0;
    for (const int points : {9, 12}) {
        for (const bool summaryFocused : {false, true}) {
            for (const Focus focus : {Focus::BeforeTheSteps, Focus::BackWithTheRestore}) {
                const std::string what = smallscreens::runName() + ", " + std::to_string(points) + " pt, " +
                                         (summaryFocused ? "the summary" : "the table") +
                                         (focus == Focus::BeforeTheSteps ? " focused before the steps"
                                                                         : " focused while minimised");
                SCOPED_TRACE(what);
                ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points, true));
                frmMain m;
                ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
                ASSERT_TRUE(storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")),
                                                   sixgas::image(true)));
                m.show();
                settle();
                BrowsePanel &browse = gridplace::openAlarmTableWithSummary(m);
                VsGrid &table = *browse.vfgBrowse, &summary = *browse.vfgSummary;
                ASSERT_TRUE(table.isVisible() && summary.isVisible());
                // The table opens with its alarm row in view, far from its top.
                ASSERT_LE(table.TopRow(), kAlarmRow);
                ASSERT_GE(table.BottomRow(), kAlarmRow);
                ASSERT_GT(table.TopRow(), 300);
                QScrollBar &sideways = *table.horizontalScrollBar();
                ASSERT_GT(sideways.maximum(), 0) << "the table does not scroll sideways";
                // The summary down at its last rows, where it has more than it shows.
                summary.verticalScrollBar()->setValue(summary.verticalScrollBar()->maximum());

                VsGrid &focused = summaryFocused ? summary : table;
                if (focus == Focus::BeforeTheSteps) {
                    focused.setFocus(Qt::TabFocusReason);
                    settle();
                }
                // Half the cases with the date column dragged narrower (it
                // is a fixed column, drawn again over the body's left edge
                // while the table is scrolled sideways).
                const int dateWidth = table.columnWidth(1);
                const bool dragged = focus == Focus::BackWithTheRestore;
                if (dragged) {
                    ASSERT_LT(gridplace::dragColumnEdge(table, 1, -std::max(12, dateWidth / 4)), dateWidth)
                        << "the drag did not narrow the date column";
                }
                const int draggedWidth = table.columnWidth(1);
                settle();
                sidewaysarrow::clickRight(sideways, std::min(4, sideways.maximum()));
                settle();
                const Place tableAt = placeOf(table), summaryAt = placeOf(summary);
                ASSERT_GT(tableAt.sideways, 0);
                ASSERT_GT(summaryAt.sideways, 0) << "the summary follows the table sideways";
                EXPECT_LE(tableAt.top, kAlarmRow) << told(tableAt) << ": moved by the steps";
                EXPECT_GE(tableAt.bottom, kAlarmRow) << told(tableAt) << ": moved by the steps";
                const auto expectKept = [&](const char *after) {
                    EXPECT_EQ(placeOf(table), tableAt)
                        << "after " << after << ": the table at " << told(placeOf(table)) << ", was at "
                        << told(tableAt);
                    EXPECT_EQ(placeOf(summary), summaryAt)
                        << "after " << after << ": the summary at " << told(placeOf(summary)) << ", was at "
                        << told(summaryAt);
                    for (const VsGrid *g : {&table, &summary})
                        gridplace::expectFixedColsAtBody(*g, std::string("after ") + after);
                    if (dragged) {
                        EXPECT_EQ(table.columnWidth(1), draggedWidth)
                            << "after " << after << ": the date column the operator dragged";
                    }
                };
                expectKept("the sideways steps");

                m.hide();
                settle();
                m.show();
                settle();
                expectKept("a hide and show");

                const QSize size = m.size();
                m.resize(size - QSize(120, 80));
                settle();
                m.resize(size);
                settle();
                if (m.size() == size)
                    expectKept("a resize and back");

                if (gridplace::maximise(m, true)) {
                    // Taller and wider, the grids show at least the rows
                    // they showed; scrolled sideways only where a bar
                    // shows to scroll them back (the summary with no bar
                    // of its own stands over the table's columns).
                    for (const auto &[g, at] : {std::pair{&table, tableAt}, std::pair{&summary, summaryAt}}) {
                        EXPECT_LE(g->TopRow(), at.top) << "maximised: " << told(placeOf(*g));
                        EXPECT_GE(g->BottomRow(), at.bottom) << "maximised: " << told(placeOf(*g));
                    }
                    gridplace::expectScrolledWithABar(table, nullptr, "maximised");
                    gridplace::expectScrolledWithABar(summary, &table, "maximised");
                    if (gridplace::maximise(m, false))
                        expectKept("a maximise and restore");
                }

                m.showMinimized();
                settle();
                EXPECT_TRUE(gridplace::minimised(m)) << "not minimised";
                if (focus == Focus::BackWithTheRestore) {
                    // The keyboard's place is the grid's, with no cell of
                    // its own: the restore's focus gives it its first.
                    focused.clearCurrentCell();
                    focused.setCurrentIndex({});
                    focused.setFocus(Qt::TabFocusReason);
                }
                m.showNormal();
                m.activateWindow();
                settle();
                EXPECT_FALSE(gridplace::minimised(m)) << "not restored";
                expectKept("a minimise and restore");
                if (const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
                    focus == Focus::BackWithTheRestore && !shots.isEmpty() && QDir().mkpath(shots))
                    m.grab().save(QDir(shots).filePath(
                        QStringLiteral("grid-place-%1-%2pt-%3%4.png")
                            .arg(language() == modMain::TextLanguage::Japanese ? QStringLiteral("jp")
                                                                               : QStringLiteral("en"))
                            .arg(points)
                            .arg(summaryFocused ? QStringLiteral("summary") : QStringLiteral("table"))
                            .arg(windowmanager::Present()
                                     ? QStringLiteral("-") + smallscreens::windowManager()
                                     : QString())));
                m.update();
                table.viewport()->repaint();
                summary.viewport()->repaint();
                settle();
                expectKept("a repaint");
                m.Unload();
                ++cases;
            }
        }
    }
    EXPECT_EQ(cases, 8);
}

} // namespace

// On a 1024 x 600 screen, in English and in Japanese.
MORVEX_ON_SCREENS(GridPlaceScreens, kPlaceRun, "GridPlaceKept.*", 2,
                  (std::vector<smallscreens::Screen>{{QSize(1024, 600), QPoint(0, 0)}}))

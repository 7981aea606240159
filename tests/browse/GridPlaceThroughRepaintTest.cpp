// A grid keeps its place, down and sideways, through what repaints it: the
// data view's alarm trend in the running main window on a 1024 x 600 screen,
// its table opened at the alarm row, the summary shown over it, scrolled a
// few arrow clicks sideways; then the window hidden and shown, resized and
// sized back, and minimised and restored (under a window manager, by the
// manager: the runs "@openbox"). The grid the keyboard is in (the table, or
// the summary scrolled down to its last rows) had the focus before the
// steps, or is given it while the window is minimised, so that it comes
// back with the restore. Every time, each grid shows the same rows, and
// both its scroll bars stand where they stood. In English and Japanese, at 9
// and 12 pt. With MORVEX_SHOTS set to a folder the restored window is saved
// there as a picture.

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
#include <vector>

namespace {

constexpr const char *kPlaceRun = "MORVEX_GRID_PLACE_RUN";
// The alarm trend's alarm row, which the table opens in the middle of.
constexpr int kAlarmRow = 361;

// Where a grid stands: the rows in view and both its bars.
struct Place {
    int top = -1, bottom = -1, down = -1, sideways = -1;
    bool operator==(const Place &) const = default;
};

Place placeOf(const VsGrid &g)
{
    return {g.TopRow(), g.BottomRow(), g.verticalScrollBar()->value(), g.horizontalScrollBar()->value()};
}

std::string told(const Place &p)
{
    return "rows " + std::to_string(p.top) + "-" + std::to_string(p.bottom) + ", down " +
           std::to_string(p.down) + ", sideways " + std::to_string(p.sideways);
}

// The events handled, and under a window manager all it was asked done.
void settle()
{
    QApplication::processEvents();
    windowmanager::settle();
    QApplication::processEvents();
}

class GridPlaceKept : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!smallscreens::inRun(kPlaceRun))
            GTEST_SKIP() << "run in a process of its own by GridPlaceScreens.OnSmallScreens";
    }
    static modMain::TextLanguage language()
    {
        return QLocale::system().language() == QLocale::Japanese ? modMain::TextLanguage::Japanese
                                                                 : modMain::TextLanguage::English;
    }
    mainwindowtest::WindowScope scope{language()};
    mainwindowtest::AnsweredBoxes boxes;
};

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
                mainwindowtest::openFirstStoredLogOf(m, u'A');
                BrowsePanel &browse = *m.browsePanel();
                if (!browse.optBrowse[0]->isChecked())
                    browse.optBrowse[0]->click();
                if (browse.vfgSummary->isHidden())
                    browse.cmdBrowse[3]->click(); // Summary
                settle();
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
                };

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

                m.showMinimized();
                settle();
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
MORVEX_ON_SCREENS(GridPlaceScreens, kPlaceRun, "GridPlaceKept.*", 1,
                  (std::vector<smallscreens::Screen>{{QSize(1024, 600), QPoint(0, 0)}}))

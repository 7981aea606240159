// The trend search window on the small screens users run the program on
// (1366 x 768, 1024 x 600, and 1024 x 600 less a panel above its work
// area; support/SmallScreens.h), in English and Japanese at 9 and 12 pt,
// opened by the loaded main window on an alarm trend as the browse panel's
// event search opens it, by the same rules as the main window:
// - It opens at the main window's outer size inside the work area, frame
//   and all, even where the main window grew for its summary to fill it.
// - Its summary shows whole rows (its header row and one more at least),
//   the sideways scroll bar under them; the graph keeps the height its texts
//   need where the work area leaves room for it.
// - A height the user drags it to (down to its least, 776 x 555 among them)
//   is kept and laid out in whole rows.
// - It grows for the graph under its summary, moving up first and no
//   further than the work area, and gives the height and the top back when
//   the summary is hidden, a maximise and its restore between.
// With MORVEX_SHOTS set to a folder the windows are saved there as pictures.
#include "FirstIntervalTrend.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "support/GridRowsSeen.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/SixGasTrend.h"
#include "support/SmallScreens.h"
#include "support/StoreImageSupport.h"
#include "support/WindowManager.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/PanelKit.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/shell/frmMain.h"
#include "ui/trendsearch/TrendSearchLayout.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QApplication>
#include <QCheckBox>
#include <QList>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr const char *kTrendSearchRunVariable = "MORVEX_TREND_SEARCH_WORK_AREA_RUN";

// The main window loaded at its first-start size in the language of the
// process's locale, the six-gas alarm trend open in its graph view.
class MainWithAlarmTrend : public mainwindowtest::TrendGraphWindow {
public:
    MainWithAlarmTrend(mainwindowtest::WindowScope &scope, int points, QSize savedSize = QSize())
        : TrendGraphWindow(scope, points, u'A', sixgas::image(), savedSize)
    {
    }
    // The request the event search makes of the panel as it stands, for
    // the first alarm trend stored.
    TrendSearchRequest request()
    {
        TrendSearchRequest r;
        LogDatabase db;
        EXPECT_TRUE(db.open(AppGlobals::DatabasePath));
        QList<DbRow> rows;
        EXPECT_TRUE(db.select(
            QStringLiteral("SELECT SeqNo, Model FROM Log_head WHERE Types = 2 ORDER BY SeqNo"), {}, rows));
        if (rows.isEmpty()) {
            ADD_FAILURE() << "no alarm trend stored";
            return r;
        }
        r.seqNo = rows[0].value(QStringLiteral("SeqNo")).toLongLong();
        r.modelName = rows[0].value(QStringLiteral("Model")).toString();
        r.tableChosen = browse().optBrowse[0]->isChecked();
        r.graphChosen = browse().optBrowse[1]->isChecked();
        for (int i = 0; i < 8; ++i)
            r.seriesChecked[size_t(i)] = browse().chkBrowse[size_t(i)]->isChecked();
        r.summaryShown = !browse().vfgSummary->isHidden();
        return r;
    }
    // Opens the trend search window modally; `use` runs while it shows and
    // the window is closed after it, whatever it found.
    void openTrendSearch(const std::function<void(frmIntermittence &)> &use)
    {
        trendsearchtest::openTrendSearch(m, request(), use);
    }
};

class TrendSearchInWorkArea : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!smallscreens::inRun(kTrendSearchRunVariable))
            GTEST_SKIP() << "run in a process of its own by TrendSearchInWorkAreaScreens.OnSmallScreens";
    }
    static modMain::TextLanguage language()
    {
        return QLocale::system().language() == QLocale::Japanese ? modMain::TextLanguage::Japanese
                                                                 : modMain::TextLanguage::English;
    }
    static std::string what(int points)
    {
        return smallscreens::runName() + ", " + std::to_string(points) + " pt";
    }
    static QString shotName(int points, const QString &view)
    {
        const QRect area = smallscreens::workArea();
        return QStringLiteral("trendsearch-workarea-%1x%2+%3-%4-%5pt-%6")
            .arg(area.width())
            .arg(area.height())
            .arg(area.y())
            .arg(language() == modMain::TextLanguage::Japanese ? QStringLiteral("jp") : QStringLiteral("en"))
            .arg(points)
            .arg(view);
    }
    // The window after any change: inside the work area, whole summary
    // rows, the graph its need where the work area leaves room for it.
    static void checkShown(frmIntermittence &w, const std::string &what)
    {
        const QRect area = smallscreens::workArea();
        const QRect outer = windowmanager::outer(w);
        EXPECT_GT(outer.height(), w.height()) << what << ": no frame, nothing checked";
        EXPECT_TRUE(area.contains(outer))
            << what << ": window " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
            << outer.height() << " outside the work area " << area.width() << "x" << area.height() << "+"
            << area.y();
        if (!w.vfgSummary->isHidden()) {
            const gridtest::RowsSeen seen = gridtest::rowsSeen(*w.vfgSummary);
            EXPECT_EQ(seen.cut, 0) << what << ": a summary row shown in part (" << seen.whole << " whole of "
                                   << seen.rows << ")";
            EXPECT_GE(seen.whole, std::min(2, seen.rows))
                << what << ": fewer than the header row and one more";
            const uclQtzGraph &graph = *w.qtzGraph;
            if (w.optBrowse[1]->isChecked() && graph.height() < graph.ReadableHeight()) {
                EXPECT_TRUE(seen.whole == std::min(2, seen.rows) && outer.height() == area.height())
                    << what << ": graph " << graph.height() << " px, needs " << graph.ReadableHeight()
                    << ", window " << outer.height() << " of " << area.height() << " px, " << seen.whole
                    << " rows";
            }
        }
    }
    mainwindowtest::WindowScope scope{language()};
    mainwindowtest::AnsweredBoxes boxes;
};

// The opening alone, run also under a window manager that declares no
// frames (twm): the window placed again when its frame becomes known.
class TrendSearchOpensInWorkArea : public TrendSearchInWorkArea {};

} // namespace

// The main window grown for its summary over the graph (to the work area's
// height on the smaller screens): the trend search window opens at its
// outer size inside the work area, its summary in whole rows, in the graph
// and in the table view; dragged to heights from its least up, 776 x 555
// among them, it keeps them and its rows stay whole.
TEST_F(TrendSearchInWorkArea, OpensInsideWithWholeRowsAndKeepsTheUsersHeight)
{
    for (const int points : {9, 12}) {
        const std::string w = what(points);
        MainWithAlarmTrend main(scope, points);
        main.summary();
        ASSERT_FALSE(main.browse().vfgSummary->isHidden()) << w;
        const QSize mainOuter = windowmanager::outer(main.m).size();
        main.openTrendSearch([&](frmIntermittence &t) {
            ASSERT_TRUE(t.qtzGraph->isVisible()) << w;
            ASSERT_TRUE(t.vfgSummary->isVisible()) << w;
            // The main window's outer size (taller where its own graph
            // asks for more, as far as the work area holds it).
            const QSize outer = windowmanager::outer(t).size();
            EXPECT_EQ(outer.width(), mainOuter.width()) << w;
            EXPECT_GE(outer.height(), mainOuter.height()) << w;
            checkShown(t, w + ", opened");
            smallscreens::shot(t, shotName(points, QStringLiteral("graph")));
            t.optBrowse[0]->click();
            windowmanager::settle();
            checkShown(t, w + ", table");
            smallscreens::shot(t, shotName(points, QStringLiteral("table")));
            t.optBrowse[1]->click();
            windowmanager::settle();
            checkShown(t, w + ", graph again");
            // As the user drags its foot: kept, laid out, and kept after
            // another pass; below the least refused before it is made.
            const int least = t.minimumHeight();
            const int opened = t.height();
            // (No deeper than the work area's foot, its top kept: a window
            // manager's frame is taller than the offscreen one.)
            const QRect area = smallscreens::workArea();
            const QRect now = windowmanager::outer(t);
            const int deepest = area.y() + area.height() - now.y() - (now.height() - t.height());
            for (const QSize asked :
                 {QSize(776, std::min(555, deepest)), QSize(776, least),
                  QSize(t.width(), (least + opened) / 2), QSize(776, opened - 1), QSize(776, 500)}) {
                const std::string at = w + ", dragged to " + std::to_string(asked.width()) + "x" +
                                       std::to_string(asked.height());
                const QSize kept = asked.expandedTo(t.minimumSize());
                t.resize(asked);
                windowmanager::settle();
                EXPECT_EQ(t.size(), kept) << at;
                t.Form_Resize();
                windowmanager::settle();
                EXPECT_EQ(t.size(), kept) << at << ": sprang back";
                checkShown(t, at);
                if (asked == QSize(776, 555))
                    smallscreens::shot(t, shotName(points, QStringLiteral("776x555")));
            }
        });
    }
}

// The main window not grown for its summary: in the table view with the
// summary, at a height the user gave it, at its least with the summary over
// the graph, at a size saved below the grown one (the graph without the
// summary). The trend search window opens at its
// outer size inside the work area, frame and all (growing for its own graph
// as far as the work area allows, the frame known or not), as wide as it
// with its frame, and no taller at its least than the least declared for it
// with its frame (the graph's own least aside).
TEST_F(TrendSearchOpensInWorkArea, FromAMainWindowNotGrown)
{
    enum class NotGrown { TableView, UsersHeight, LeastWithSummary, SavedBelow };
    const QRect area = smallscreens::workArea();
    for (const int points : {9, 12}) {
        for (const NotGrown how :
             {NotGrown::TableView, NotGrown::UsersHeight, NotGrown::LeastWithSummary, NotGrown::SavedBelow}) {
            const std::string w =
                what(points) + (how == NotGrown::TableView          ? ", the table view"
                                : how == NotGrown::UsersHeight      ? ", the user's height"
                                : how == NotGrown::LeastWithSummary ? ", the least with the summary"
                                                                    : ", a size saved");
            // Saved: the least width, a height halfway between the least
            // and the work area's.
            const int twip = 15; // at the screen's 96 dpi
            const QSize saved(11640, std::max(8250, (550 + area.height()) / 2 * twip));
            MainWithAlarmTrend main(scope, points, how == NotGrown::SavedBelow ? saved : QSize());
            if (how == NotGrown::TableView) {
                main.browse().optBrowse[0]->click();
                windowmanager::settle();
                main.summary();
            } else if (how == NotGrown::UsersHeight) {
                main.m.resize(main.m.width(), (main.m.minimumHeight() + main.m.height()) / 2);
                windowmanager::settle();
            } else if (how == NotGrown::LeastWithSummary) {
                // The summary over the graph, the window dragged down to its
                // least: the trend search window opens small in the graph
                // view with the summary, and grows at once, before a window
                // manager has framed it.
                main.summary();
                main.m.resize(main.m.width(), main.m.minimumHeight());
                windowmanager::settle();
            }
            const QSize mainOuter = windowmanager::outer(main.m).size();
            main.openTrendSearch([&](frmIntermittence &t) {
                EXPECT_EQ(t.optBrowse[0]->isChecked(), how == NotGrown::TableView) << w;
                checkShown(t, w + ", opened");
                const QSize outer = windowmanager::outer(t).size();
                EXPECT_EQ(outer.width(), mainOuter.width()) << w << ": another width";
                // No taller than asked unless for its graph.
                if (how == NotGrown::TableView)
                    EXPECT_EQ(outer.height(), mainOuter.height()) << w << ": another height";
                else
                    EXPECT_GE(outer.height(), mainOuter.height()) << w;
                const int frame = outer.height() - t.height();
                const int least = TwipScale(&t).px(TrendSearchLayout::kMinHeight) - frame;
                if (how == NotGrown::TableView)
                    EXPECT_EQ(t.minimumHeight(), least) << w << ": the least height with another frame";
                else
                    EXPECT_GE(t.minimumHeight(), least) << w;
                smallscreens::shot(
                    t, shotName(points, how == NotGrown::TableView          ? QStringLiteral("from-table")
                                        : how == NotGrown::UsersHeight      ? QStringLiteral("from-users")
                                        : how == NotGrown::LeastWithSummary ? QStringLiteral("from-least")
                                                                            : QStringLiteral("from-saved")));
            });
        }
    }
}

// The main window at its first-start size, its graph without the summary:
// the trend search window opens likewise; its Summary makes it grow for the
// graph (inside the work area, moved up first), and hiding the summary gives
// the height and the top back, a maximise and its restore between.
TEST_F(TrendSearchInWorkArea, GrowsForItsSummaryAndGivesTheGrowthBack)
{
    int grownCases = 0, roomyCases = 0;
    for (const int points : {9, 12}) {
        const std::string w = what(points);
        MainWithAlarmTrend main(scope, points);
        ASSERT_TRUE(main.browse().vfgSummary->isHidden()) << w;
        main.openTrendSearch([&](frmIntermittence &t) {
            ASSERT_TRUE(t.vfgSummary->isHidden()) << w;
            checkShown(t, w + ", opened");
            const int before = t.height(), top = t.y();
            t.cmdBrowse[3]->click(); // Summary
            windowmanager::settle();
            ASSERT_TRUE(t.vfgSummary->isVisible()) << w;
            checkShown(t, w + ", summary shown");
            const int grown = t.height();
            if (windowmanager::outer(t).height() - t.height() + before < smallscreens::workArea().height())
                ++roomyCases;
            if (grown == before)
                return; // nothing grown on this screen at this size
            ++grownCases;
            smallscreens::shot(t, shotName(points, QStringLiteral("grown")));
            t.showMaximized();
            windowmanager::settle();
            ASSERT_TRUE(t.isMaximized()) << w;
            t.showNormal();
            windowmanager::settle();
            EXPECT_EQ(t.height(), grown) << w << ": the restore";
            t.cmdBrowse[3]->click(); // Summary hidden
            windowmanager::settle();
            ASSERT_TRUE(t.vfgSummary->isHidden()) << w;
            EXPECT_EQ(t.height(), before) << w << ": the growth not given back";
            EXPECT_EQ(t.y(), top) << w << ": the top not given back";
            checkShown(t, w + ", summary hidden");
        });
    }
    // (Where it opened at the work area's height (under a window manager's
    // taller frame on the smallest screen) it has no room to grow.)
    if (roomyCases > 0) {
        EXPECT_GT(grownCases, 0) << "the trend search window never grew for its summary: nothing checked";
    }
}

// Started by CTest: runs the tests above in a process per screen and locale.
MORVEX_ON_SMALL_SCREENS(TrendSearchInWorkAreaScreens, kTrendSearchRunVariable, "TrendSearchInWorkArea.*", 2)
MORVEX_ON_SMALL_SCREENS(TrendSearchOpensInWorkAreaScreens, kTrendSearchRunVariable,
                        "TrendSearchOpensInWorkArea.*", 1)

// A pick in the running main window's log tree and list fills the detail
// grid, under both text tables.
#include "link/modAddLib.h"
#include "records/LogHead.h"
#include "records/LogNodeKey.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modMain.h"
#include "shared/modTrendFile.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/shell/ViewState.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using mainwindowtest::click;

// Seeds a log database and one trend file, then drives a shown main window with mouse clicks and
// reads the outcome back from the grid. The logs go in straight through LogHead after Load, so the
// navigator has to be marked stale and its tree rebuilt before a click can find them. From there a
// folder click fills the list, a list click picks a log, and the grid text tells which log is
// shown. The sequence numbers addLog returns are what the item keys are built from.
class MainWindowDetail : public ::testing::TestWithParam<modMain::TextLanguage> {
protected:
    // The checks in here are EXPECT because an ASSERT returns without a value, which a function
    // returning the sequence number can't do.
    qint64 addLog(int types, const QString &names)
    {
        LogDatabase db;
        EXPECT_TRUE(db.open(AppGlobals::DatabasePath));
        LogHeadRecord r;
        r.SeqNo = LogHead::NextSeqNo(db);
        r.Model = QStringLiteral("MORVEX");
        r.Types = types;
        r.Names = names;
        r.SerialNo = QStringLiteral("SN1");
        r.FolderID = QStringLiteral("07/19");
        r.Dates = OaDate::fromParts(2019, 7, 1, 10, 0, 0);
        // Full 25 with Point 1 is printed with one decimal, which is where the "O2(25.0%)" in row
        // 8 comes from.
        r.Gas[0].Name = QStringLiteral("O2");
        r.Gas[0].Full = 25;
        r.Gas[0].Point = 1;
        r.Gas[0].Unit = QStringLiteral("%");
        r.Gas[0].Enable = true;
        LogHeadColumns cols{LogHeadColumns::commonHeader(), LogGasGroupCount, LogHeadColumns::allGas()};
        EXPECT_TRUE(LogHead::Insert(db, r, cols));
        return r.SeqNo;
    }
    // Returns the first node whose key carries the letter, or an empty string when no folder has
    // it.
    QString folderKey(LogNavigator &nav, QChar letter)
    {
        for (int i = 0; i < nav.tree().count(); ++i)
            if (LogNodeKey::Letter(nav.tree().node(i).key) == letter)
                return nav.tree().node(i).key;
        return {};
    }

    // As a fixture member it is built before the test body and outlives the window, which is local
    // to that body.
    mainwindowtest::WindowScope scope{GetParam()};
};

MORVEX_LOCALE_RUNS(MainWindowDetail, Japanese);

TEST_P(MainWindowDetail, TreeAndListClicksFillTheGrid)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    const qint64 first = addLog(LogTypes::Interval, QStringLiteral("iv-first"));
    const qint64 second = addLog(LogTypes::Interval, QStringLiteral("iv-second"));
    const qint64 alarm = addLog(LogTypes::AlarmTrend, QStringLiteral("al-moment"));
    // A zeroed block of 720 * 42 = 30240 bytes. The only bytes set are the four at 360 * 42 + 8 =
    // 15128, which hold 20.9 and later appear as "20.9 %" in row 9.
    QByteArray records(720 * 42, '\0');
    const float reading = 20.9f;
    memcpy(records.data() + 360 * 42 + 8, &reading, 4);
    // The folder and name must equal the FolderID and Names given to the alarm log by addLog, or
    // the file would not belong to that log.
    const QString trend = modTrendFile::TrendFilePath(AppGlobals::DataLocation + QStringLiteral("/Data"),
                                                      QStringLiteral("07/19"), QStringLiteral("al-moment"));
    // Opening a file for writing does not create its directories.
    QDir().mkpath(QFileInfo(trend).path());
    QFile f(trend);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(records);
    // Closing flushes the buffered bytes, so the window reads a complete file later on.
    f.close();

    m.show();
    m.resize(m.px(13000), m.px(9500));
    m.SelectMenuPanel(mainwindowtest::kMenuData);
    DataPanel &panel = *m.dataPanel();
    LogNavigator &nav = panel.navigator();
    nav.setStale(true);
    nav.MakeLogTree();
    VsGrid &grid = *panel.vfgLog;

    // The interval folder: the list shows its logs and the grid the first one.
    const QString intervals = folderKey(nav, u'I');
    ASSERT_FALSE(intervals.isEmpty());
    QTreeWidgetItem *node = nav.treeItem(intervals);
    // The click point comes from the item's rectangle in the viewport, so the item has to be
    // scrolled into view first.
    panel.tvwLog->scrollToItem(node);
    click(panel.tvwLog->viewport(), panel.tvwLog->visualItemRect(node).center());
    ASSERT_EQ(panel.lvwLog->topLevelItemCount(), 2);
    // Either log may come first; the one found here decides which is clicked next and which name
    // is expected.
    const QString shownFirst = grid.TextMatrix(1, 1);
    EXPECT_TRUE(shownFirst == QStringLiteral("iv-first") || shownFirst == QStringLiteral("iv-second"));
    EXPECT_EQ(grid.TextMatrix(0, 0), modMain::LoadResText(5604));
    EXPECT_EQ(grid.Rows(), 18);

    // A click on the other list item shows that log.
    const QString otherKey =
        LogNodeKey::ItemKey(shownFirst == QStringLiteral("iv-first") ? second : first, u'G');
    // An interval log's item key ends in G, while its folder key carries I.
    QTreeWidgetItem *item = nav.listItem(otherKey);
    ASSERT_NE(item, nullptr);
    click(panel.lvwLog->viewport(), panel.lvwLog->visualItemRect(item).center());
    EXPECT_EQ(grid.TextMatrix(1, 1), shownFirst == QStringLiteral("iv-first") ? QStringLiteral("iv-second")
                                                                              : QStringLiteral("iv-first"));
    EXPECT_EQ(grid.TextMatrix(8, 1), QStringLiteral("O2(25.0%)"));
    EXPECT_TRUE(grid.isColumnHidden(2));

    // The alarm trend reads its moment from the trend file the store's folder holds.
    const QString alarms = folderKey(nav, u'A');
    node = nav.treeItem(alarms);
    panel.tvwLog->scrollToItem(node);
    click(panel.tvwLog->viewport(), panel.tvwLog->visualItemRect(node).center());
    EXPECT_EQ(grid.Rows(), 14);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("al-moment"));
    EXPECT_EQ(grid.TextMatrix(9, 1), QStringLiteral("20.9 %"));
    EXPECT_EQ(nav.listItem(LogNodeKey::ItemKey(alarm, u'K')) != nullptr, true);

    // The selection keeps the whole sequence number, beyond 32 bits too.
    nav.ShowLogDetail(QStringLiteral("5000000000 G"), QStringLiteral("MORVEX"));
    // Cut to 32 bits, 5000000000 would become 705032704. The check is on the recorded selection,
    // not on the grid.
    EXPECT_EQ(m.State().SelectedLog.SeqNo, 5'000'000'000);
    EXPECT_EQ(m.State().SelectedLog.Types, LogTypes::Interval);
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowDetail,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));

} // namespace

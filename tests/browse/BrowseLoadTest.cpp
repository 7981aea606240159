// Loading a stored log into the browse panel, kind by kind, from logs that a
// builder image stored: the caption, the commands, Table and Graph, Event
// Only and Condensed; the message of a load without a selection; the
// handlers that change the mode with a log loaded.
#include "ui/panels/browse/BrowseLoad.h"
#include "BrowseRecords.h"
#include "records/TrendViewFlags.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "support/LocaleScope.h"
#include "support/TrendTestSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/shell/ViewState.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Stands in for the window behind the loader. Messages, failures and graph drawings are kept in
// lists and counters, so a test can check not just that one came but how many did.
class RecordingHost : public BrowseLoadHost {
public:
    // Title and text are joined into one string, so a single comparison checks both, as in "No
    // view Data: No data selected. ...".
    void ShowMessage(const QString &text, const QString &title) override { messages << title + ": " + text; }
    void ReportFailure(const QString &text) override { failures << text; }
    // A negative plotSamples hands the count to the base class. From 0 up it replaces the count,
    // so a test can make a stored trend look too short to plot without changing its data.
    qint64 CountPlotSamples(const clsInterval &log) const override
    {
        return plotSamples >= 0 ? plotSamples : BrowseLoadHost::CountPlotSamples(log);
    }
    void DrawTrendGraph() override { ++graphsDrawn; }
    QStringList messages, failures;
    qint64 plotSamples = -1;
    int graphsDrawn = 0;
};

// Fixture with one stored image, one selection, one host and one set of controls. The loader is
// built from panel.c, state and host, so it is declared after them: members are built in the order
// of declaration and destroyed in reverse, and the loader never outlives what it works on.
class BrowseLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests compare English captions and messages, so the language is fixed before
        // anything is loaded.
        modMain::SetTextLanguage(modMain::TextLanguage::English);
        // The flag is shared by all tests of the program. A test that left it set would make the
        // next one load its trend condensed.
        TrendViewFlags::CondensedView = false;
        // The database has to exist before the image is stored, because storeBuilderImage puts the
        // logs into the one at AppGlobals::DatabasePath.
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(browsetest::storeBuilderImage(scope.file(QStringLiteral("MORVEX.DAT"))));
    }
    void TearDown() override
    {
        // Language and condensed flag live on after the fixture, so both go back to their defaults
        // for tests outside this one.
        modMain::SetTextLanguage(modMain::TextLanguage::System);
        TrendViewFlags::CondensedView = false;
    }

    // Selects the first stored log of a kind (or a kind without stored logs).
    void select(int types)
    {
        BrowseDatasType &log = state.SelectedLog;
        log.Types = types;
        // Set to 0 before the query, so a kind without a stored log ends with 0 and not with the
        // number of the log selected before it.
        log.SeqNo = 0;
        LogDatabase db;
        ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
        QList<DbRow> rows;
        ASSERT_TRUE(
            db.select(QStringLiteral("SELECT SeqNo, Model FROM Log_head WHERE Types = ? ORDER BY SeqNo"),
                      {types}, rows));
        // The rows come sorted by SeqNo, so the first is the lowest number of the kind. Without
        // rows the model name stays as it was.
        if (!rows.isEmpty()) {
            log.SeqNo = rows[0].value(QStringLiteral("SeqNo")).toLongLong();
            log.setModelName(rows[0].value(QStringLiteral("Model")).toString());
        }
    }
    bool enabled(QWidget *w) const { return w->isEnabled(); }

    TrendDataScope scope;
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    ViewState state;
    RecordingHost host;
    browsetest::PanelControls panel;
    BrowseLoader loader{panel.c, state, host};
};

} // namespace

// One loader and one panel run through all the kinds in turn, so a button or caption left over
// from the kind before would show up as a failure.
TEST_F(BrowseLoad, EveryKindSetsCaptionCommandsAndViews)
{
    // The fields table and graph say which view button is chosen, graphEnabled whether Graph can
    // be chosen at all. eventCondensed covers both check boxes, and summary the command button
    // with index 3.
    struct Case {
        int types;
        const char *caption;
        bool table, graph, graphEnabled, eventCondensed, summary;
    };
    // Kinds 1 and 2 alone offer Graph, and kind 1 alone offers the two check boxes. Kind 9 stands
    // last because the check after the loop needs the panel in the state that kind leaves behind.
    const Case cases[] = {
        {1, "Data View(Interval Trend)", true, false, true, true, true},
        {2, "Data View(Alarm Trend)", true, false, true, false, true},
        {3, "Data View(Calibration History)", true, false, false, false, true},
        {10, "Data View(BumpTest)", true, false, false, false, true},
        {5, "Data View(Alarm Events)", true, false, false, false, true},
        {6, "Data View(Trouble Events)", true, false, false, false, true},
        {7, "Data View(Power Events)", true, false, false, false, true},
        {14, "Data View(Change Settings)", true, false, false, false, true},
        {11, "Data View(Normal Op Snap Log)", true, false, false, false, true},
        {16, "Data View(Benzene Select)", true, false, false, false, true},
        {13, "Data View(Leak Check Snap Log)", true, false, false, false, true},
        {8, "Data View(Sensor Change History)", true, false, false, false, true},
        {9, "Data View(BarHole)", false, false, false, false, false},
    };
    for (const Case &k : cases) {
        // The image holds no log of kinds 11, 16 and 13, so these load with SeqNo 0. They still
        // have to give their caption and commands without a failure.
        select(k.types);
        loader.DetailCommand();
        const BrowseControls &c = panel.c;
        EXPECT_EQ(c.frame->title(), k.caption) << k.types;
        EXPECT_EQ(c.optBrowse[0]->isChecked(), k.table) << k.types;
        EXPECT_EQ(c.optBrowse[1]->isChecked(), k.graph) << k.types;
        EXPECT_EQ(enabled(c.optBrowse[0]), k.types != 9) << k.types;
        EXPECT_EQ(enabled(c.optBrowse[1]), k.graphEnabled) << k.types;
        EXPECT_EQ(enabled(c.chkEvent), k.eventCondensed) << k.types;
        EXPECT_EQ(enabled(c.chkOutline), k.eventCondensed) << k.types;
        EXPECT_TRUE(enabled(c.cmdBrowse[0])) << k.types;
        EXPECT_TRUE(enabled(c.cmdBrowse[2])) << k.types;
        EXPECT_EQ(enabled(c.cmdBrowse[3]), k.summary) << k.types;
        EXPECT_TRUE(host.failures.isEmpty()) << k.types << host.failures.join("; ").toStdString();
        // Choosing the view as part of a load does not count as a switch; a click on a view button
        // sets the flag, as the Graph test below shows.
        EXPECT_FALSE(loader.ViewSwitched);
    }
    EXPECT_TRUE(host.messages.isEmpty());
    // The bar-hole log leaves neither view chosen: the next Detail chooses Table.
    EXPECT_FALSE(panel.c.vfgSummary->isHidden());
    select(3);
    loader.DetailCommand();
    EXPECT_TRUE(panel.c.optBrowse[0]->isChecked());
}

TEST_F(BrowseLoad, NothingSelectedAsksForASelection)
{
    // Kind 0 stands for no selection. LoadSelectedLog is called directly first, to see the message
    // the load itself gives.
    select(0);
    loader.LoadSelectedLog();
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0], "No view Data: No data selected. Select data to view.");
    EXPECT_EQ(panel.c.frame->title(), "Data View");
    EXPECT_FALSE(panel.c.optBrowse[1]->isEnabled());
    EXPECT_FALSE(panel.c.cmdBrowse[0]->isEnabled());
    EXPECT_FALSE(panel.c.cmdBrowse[3]->isEnabled());
    // The Detail command refuses it before loading.
    loader.DetailCommand();
    // One message more than before. If the command refused the selection and then loaded all the
    // same, there would be 3.
    EXPECT_EQ(host.messages.size(), 2);
}

TEST_F(BrowseLoad, IntervalTrendOpensWithSummaryAndMergedTable)
{
    select(1);
    loader.DetailCommand();
    // Taken from the selection after the load, so the counts compared below are those of the
    // loaded record.
    const clsInterval &log = *state.SelectedLog.Interval;
    // A trend with 4 points to plot opens without a graph, and one without events could not tell
    // Event Only from an empty table.
    ASSERT_GT(log.DataCount(), 4);
    ASSERT_GT(log.EventCount(), 0);
    const VsGrid &table = *panel.c.vfgBrowse, &summary = *panel.c.vfgSummary;
    // 18 rows are 8 property rows, the gas heading in row 8 and 9 value rows from Avg to TWA. The
    // 9 columns are the label and 8 value columns.
    EXPECT_EQ(summary.Rows(), 18);
    EXPECT_EQ(summary.Cols(), 9);
    EXPECT_EQ(summary.TextMatrix(8, 1), "O2(25.0vol%)");
    // Data Count adds samples and events: 3 samples and 1 event would read 4.
    EXPECT_EQ(summary.TextMatrix(6, 1), QString::number(log.DataCount() + log.EventCount()));
    // The 1 is the heading row.
    ASSERT_EQ(table.Rows(), log.DataCount() + log.EventCount() + 1);
    // Rows in time order, numbered from 1.
    int events = 0;
    // Column 0 has to count on through samples and events alike. Events are told by ALARM in
    // column 3, so a lost event or a sample row with that text would spoil the total.
    for (int r = 1; r < table.Rows(); ++r) {
        EXPECT_EQ(table.TextMatrix(r, 0), QString::number(r));
        if (table.TextMatrix(r, 3) == "ALARM")
            ++events;
    }
    EXPECT_EQ(events, log.EventCount());
    // The graph is drawn by the load although the panel opens in Table.
    EXPECT_EQ(host.graphsDrawn, 1);

    // Event Only: the events alone, and Condensed is off while it is ticked.
    panel.c.chkEvent->click();
    EXPECT_EQ(table.Rows(), log.EventCount() + 1);
    EXPECT_FALSE(panel.c.chkOutline->isEnabled());
    panel.c.chkEvent->click();
    EXPECT_EQ(table.Rows(), log.DataCount() + log.EventCount() + 1);
    EXPECT_TRUE(panel.c.chkOutline->isEnabled());

    // Condensed reloads the log and keeps Table.
    panel.c.chkOutline->click();
    EXPECT_TRUE(TrendViewFlags::CondensedView);
    EXPECT_TRUE(panel.c.optBrowse[0]->isChecked());
    // One drawing for the first load and one for the Condensed reload, so the two Event Only
    // clicks in between drew none.
    EXPECT_EQ(host.graphsDrawn, 2);
}

TEST_F(BrowseLoad, GraphChoiceKeptForTrendsAndTableForOtherKinds)
{
    select(1);
    loader.DetailCommand();
    panel.c.optBrowse[1]->click(); // the first switch after a load draws the graph
    EXPECT_EQ(host.graphsDrawn, 2);
    EXPECT_TRUE(loader.ViewSwitched);
    select(2);
    loader.DetailCommand();
    EXPECT_TRUE(panel.c.optBrowse[1]->isChecked());
    // In Graph mode the table is left cleared; the first switch to Table builds it.
    EXPECT_EQ(panel.c.vfgSummary->Rows(), 13);
    EXPECT_EQ(panel.c.vfgBrowse->TextMatrix(1, 0), "");
    panel.c.optBrowse[0]->click();
    // 720 samples and the heading row.
    EXPECT_EQ(panel.c.vfgBrowse->Rows(), 721);
    EXPECT_EQ(panel.c.vfgBrowse->TextMatrix(1, 0), "1");

    // A trend with 4 points to plot opens as a table with Graph disabled.
    panel.c.optBrowse[1]->click();
    host.plotSamples = 4;
    select(1);
    loader.DetailCommand();
    EXPECT_TRUE(panel.c.optBrowse[0]->isChecked());
    EXPECT_FALSE(panel.c.optBrowse[1]->isEnabled());
}

TEST_F(BrowseLoad, AlarmTrendTableFollowsTheCatUnit)
{
    select(2);
    loader.DetailCommand();
    // The controls start with the range button of index 1 chosen, and the load leaves -10132; the
    // button of index 0 gives -10131.
    EXPECT_EQ(state.TableCatUnit, -10132);
    const VsGrid &table = *panel.c.vfgBrowse;
    ASSERT_EQ(table.Rows(), 721);
    // Row 361 is the sample with 360 others before it, since row 0 is the heading.
    EXPECT_EQ(table.gridModel()->Style(361, 1).back, QColor(255, 0, 0));
    panel.c.optHCGrid[0]->click();
    EXPECT_EQ(state.TableCatUnit, -10131);
    EXPECT_EQ(table.Rows(), 721);
    // While the flag is set, a click on a range button must leave the unit alone, so the value
    // from the button of index 0 stays.
    loader.RangeOptionsBusy = true;
    panel.c.optHCGrid[2]->click();
    EXPECT_EQ(state.TableCatUnit, -10131);
}

TEST_F(BrowseLoad, LongTrendReadCondensedTicksTheBox)
{
    select(1);
    LogDatabase db;
    ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
    // The count in the header is raised to one above the limit while the stored samples stay as
    // they are, so the header's count alone has to bring about the condensed reading.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Log_head SET Dcount = ? WHERE SeqNo = ?"),
                        {clsInterval::kSampleLimit + 1, state.SelectedLog.SeqNo}));
    loader.DetailCommand();
    // SetUp cleared the flag and nothing here clicked the box, so both values come from the load.
    EXPECT_TRUE(TrendViewFlags::CondensedView);
    EXPECT_TRUE(panel.c.chkOutline->isChecked());
}

TEST_F(BrowseLoad, MissingTrendFileIsReportedAndThePanelStillShows)
{
    select(1);
    // The first load gives the path of the trend file and shows that the log opens without a
    // failure while the file is there.
    loader.DetailCommand();
    ASSERT_TRUE(host.failures.isEmpty());
    // QFile::remove fails for a file that does not exist, so a wrong path stops the test here
    // instead of passing as a missing file.
    ASSERT_TRUE(QFile::remove(state.SelectedLog.Interval->TrendFilePath()));
    loader.DetailCommand();
    ASSERT_EQ(host.failures.size(), 1);
    EXPECT_TRUE(host.failures[0].contains(QStringLiteral("trend file"))) << host.failures[0].toStdString();
    EXPECT_EQ(panel.c.frame->title(), "Data View(Interval Trend)");
    EXPECT_EQ(panel.c.vfgSummary->Rows(), 18);
}

TEST_F(BrowseLoad, EventOnlyIsClearWhereItDoesNotApplyAndKeepsTheOperatorsChoice)
{
    select(1);
    loader.DetailCommand();
    // The row counts with and without Event Only are kept for the comparisons after the other
    // kinds have been loaded.
    const int allRows = panel.c.vfgBrowse->Rows();
    panel.c.chkEvent->click();
    ASSERT_TRUE(panel.c.chkEvent->isChecked());
    const int eventRows = panel.c.vfgBrowse->Rows();
    // Were the two counts equal, the later checks could not tell which list the table shows.
    ASSERT_LT(eventRows, allRows);

    // A leak check, then a calibration: the box is off and clear.
    for (int types : {13, 3}) {
        select(types);
        loader.DetailCommand();
        EXPECT_FALSE(panel.c.chkEvent->isEnabled()) << types;
        EXPECT_FALSE(panel.c.chkEvent->isChecked()) << types;
    }
    // The next interval trend lists its events only again, as the operator chose.
    select(1);
    loader.DetailCommand();
    EXPECT_TRUE(panel.c.chkEvent->isEnabled());
    EXPECT_TRUE(panel.c.chkEvent->isChecked());
    EXPECT_EQ(panel.c.vfgBrowse->Rows(), eventRows);
    // Cleared by the operator, it stays clear across a leak check.
    panel.c.chkEvent->click();
    // The other direction: a remembered tick must give way once the operator has cleared the box.
    select(13);
    loader.DetailCommand();
    select(1);
    loader.DetailCommand();
    EXPECT_FALSE(panel.c.chkEvent->isChecked());
    EXPECT_EQ(panel.c.vfgBrowse->Rows(), allRows);
}

TEST_F(BrowseLoad, EveryKindKeepsTheCauseOfAFailedOpenOrReload)
{
    const QString good = AppGlobals::DatabasePath;
    // A database path that is there but holds no database (a folder).
    const QString notADatabase = scope.file(QStringLiteral("Folder.db"));
    ASSERT_TRUE(QDir().mkpath(notADatabase));
    for (int types : {1, 2, 3, 10, 5, 6, 7, 14, 11, 16, 13}) {
        // select opens the database itself, so it runs while the good path is still set.
        select(types);
        host.failures.clear();
        AppGlobals::DatabasePath = notADatabase;
        loader.DetailCommand();
        // Put back before the assertions, because a failed ASSERT leaves the test at once and the
        // next select needs the good path.
        AppGlobals::DatabasePath = good;
        ASSERT_FALSE(host.failures.isEmpty()) << types;
        // The first failure has to carry a cause: neither the bare caption nor blank text will do.
        EXPECT_NE(host.failures[0], QStringLiteral("Data View")) << types;
        EXPECT_FALSE(host.failures[0].trimmed().isEmpty()) << types;
    }

    // The database opens but the reload cannot read the log's rows. The
    // builder's image holds no snapshot of either mode and no leak check:
    // three event logs' header rows stand in for them.
    {
        // The header rows in Log_head stay while the tables with the values go, so a log can still
        // be selected and the failure comes from its reload.
        LogDatabase db;
        ASSERT_TRUE(db.open(good));
        for (const char *table : {"cHistory", "Bump", "SnapShot", "Leak"})
            ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)), {}));
        for (auto [from, to] : {std::pair{5, 11}, std::pair{6, 16}, std::pair{7, 13}})
            ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Log_head SET Types = ? WHERE Types = ?"), {to, from}));
    }
    // Five kinds for four dropped tables: 11 and 16 both read SnapShot.
    for (int types : {3, 10, 11, 16, 13}) {
        select(types);
        // With SeqNo 0 a kind without stored logs loads without a failure, as the first test
        // shows, and this loop would then prove nothing.
        ASSERT_NE(state.SelectedLog.SeqNo, 0) << types;
        host.failures.clear();
        loader.DetailCommand();
        ASSERT_FALSE(host.failures.isEmpty()) << types;
        EXPECT_TRUE(host.failures[0].contains(QStringLiteral("no such table"), Qt::CaseInsensitive))
            << types << ": " << host.failures[0].toStdString();
    }
}

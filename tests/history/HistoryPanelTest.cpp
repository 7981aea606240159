// The history panel over a real log database: filling on show, the layout
// buttons and Print, and right-click Delete through the password and question.

#include "ui/panels/history/HistoryPanel.h"
#include "support/LocaleRuns.h"

#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/DatabaseCheckWait.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modSettings.h"
#include "support/CheckWaitShown.h"
#include "support/LanguageScope.h"
#include "support/RecordedEnd.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/history/HistoryPanelHost.h"
#include "ui/shell/CheckWaitWindow.h"
#include "ui/shell/LinkHold.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/ViewState.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Stands in for the window around the panel. Each accessor hands out a member of this object by
// reference, so a test can set `password`, take `hold` or read `end` and `printed` while the panel
// works on the same objects.
class FakeHost : public HistoryPanelHost {
public:
    clsInstrument &CurrentInstrument() override { return instrument; }
    ViewState &State() override { return state; }
    bool AskPassword() override
    {
        // Counts the request before answering it, so a refused password is counted too. The total
        // runs on through a test, so compare it with a value taken earlier.
        ++passwordAsks;
        return password;
    }
    void PrintBoard(int kind, VsGrid &) override { printed << kind; }
    LinkHold &OperationHold() override { return hold; }
    // A wait for the database check reports an Exit here, which is how the deletion test reads
    // `end.asked`.
    CheckWaitHost &WaitHost() override { return end; }
    clsInstrument instrument;
    LinkHold hold;
    RecordedEnd end;
    ViewState state;
    bool password = true;
    int passwordAsks = 0;
    QList<int> printed;
};

// Gives each test its own log database in a temporary folder and a shown panel with English texts.
// Message boxes never open: each is recorded in `asked` as "title|text" and answered with
// `answer`, so a test can drive a deletion from start to finish without an operator.
class HistoryPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("log.db"));
        QString error;
        ASSERT_TRUE(modMain::CreateLogDatabase(path, &error)) << error.toStdString();
        // The database path is global to the program, so the earlier value is kept for TearDown to
        // put back.
        saved = AppGlobals::DatabasePath;
        AppGlobals::DatabasePath = path;
        // `answer` is read when the question comes, not when the handler is set, so a test may
        // change it between two deletions. The bar between title and text is what later checks
        // split on.
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            asked << r.title + u'|' + r.text;
            return answer;
        });
        panel = std::make_unique<HistoryPanel>(host, nullptr);
        panel->ApplyLanguageTexts();
        panel->SetDefaults();
        panel->resize(1200, 900);
        panel->show();
    }
    void TearDown() override
    {
        // The panel goes first, while the handler and the path it may use are still in place. The
        // handler captures this fixture and must be taken out before the fixture is destroyed.
        panel.reset();
        MsgBox::SetHandler({});
        AppGlobals::DatabasePath = saved;
    }
    // An instrument row of a latest-result table with gas 1 (O2) in use and
    // its high range last done `daysAgo` days ago (limit 30).
    void insert(const char *table, qint64 seq, const QString &serial, const QString &user,
                const QString &station, double daysAgo)
    {
        // The two tables hold the same kind of row under different column names: CalLimit and
        // Gas1HiCalDate for calibration, BumpLimit and Gas1HiBumpDate for bump tests. A table name
        // other than cLatestHist gets the bump test columns.
        const bool cal = QLatin1String(table) == QLatin1String("cLatestHist");
        LogDatabase db;
        ASSERT_TRUE(db.open(path));
        const OaDate now = OaDate::now();
        const QString sql =
            QStringLiteral("INSERT INTO %1 (SeqNo, SerialNo, UserID, StationID, WriteDates, %2, "
                           "Gas1Name, Gas1Enable, Gas1LoEnable, Gas1%3) VALUES (?,?,?,?,?,?,?,?,?,?)")
                .arg(QLatin1String(table), cal ? QStringLiteral("CalLimit") : QStringLiteral("BumpLimit"),
                     cal ? QStringLiteral("HiCalDate") : QStringLiteral("HiBumpDate"));
        // The write date lies `seq` hours back, so number 1 is the newest row and number 2 is an
        // hour older. With the limit of 30, `daysAgo` 40 is ten days overdue and 25 has five days
        // left. The low range is switched off.
        ASSERT_TRUE(
            db.exec(sql, {seq, serial, user, station, DbValue::date(now.addDays(-1.0 / 24 * double(seq))), 30,
                          QStringLiteral("O2"), DbValue::yesNo(true), DbValue::yesNo(false),
                          DbValue::date(now.addDays(-daysAgo))}))
            << db.lastError().toStdString();
    }
    qint64 count(const char *table)
    {
        LogDatabase db;
        QVariant v;
        // If the database does not open, `v` stays invalid and the result is 0, but the failed
        // expectation has already marked the test.
        EXPECT_TRUE(db.open(path) &&
                    db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)), {}, v));
        return v.toLongLong();
    }
    // A right-click on a grid row; true when the Delete menu came up.
    bool rightClick(VsGrid *grid, QMenu *menu, int row)
    {
        // `row` counts the header rows, as Rows() and TextMatrix() do, whereas the model index
        // needs a view row, hence the conversion.
        const QRect r = grid->visualRect(grid->gridModel()->index(grid->gridModel()->toViewRow(row), 1));
        // The signal is emitted directly, without a mouse event, and the menu's visibility is read
        // as soon as the emit returns. The menu is then hidden, and tests trigger its Delete
        // action afterwards, so the pointed row has to outlast the menu.
        emit grid->customContextMenuRequested(r.center());
        const bool shown = menu->isVisible();
        menu->hide();
        return shown;
    }

    LanguageScope english{modMain::TextLanguage::English};
    QTemporaryDir dir;
    QString path, saved;
    FakeHost host;
    QStringList asked;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    // Declared after `host` because the panel is built on a reference to it: members are destroyed
    // in reverse order, so the host outlives the panel even without the reset in TearDown.
    std::unique_ptr<HistoryPanel> panel;
};

MORVEX_LOCALE_RUNS(HistoryPanelTest, Japanese);

TEST_F(HistoryPanelTest, OpeningFillsBothBoardsAndReportsAnEmptyCalibrationTable)
{
    insert("cLatestBumpHist", 1, QStringLiteral("B1"), QStringLiteral("U"), QStringLiteral("S"), 40);
    panel->ShowCalHistory();
    panel->ShowBumpHistory();
    // Comparing the whole list also proves that the bump test board, which has a row, reported
    // nothing.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Data not found|Calibration data not found.")});
    EXPECT_EQ(panel->vfgHistory->Rows(), 1);
    EXPECT_EQ(panel->vfgHistory->Cols(), 12);
    // One header row and two rows for the instrument, its high range and its low range. The empty
    // calibration board above keeps just the header row.
    ASSERT_EQ(panel->vfgBumpHistory->Rows(), 3);
    EXPECT_EQ(panel->vfgBumpHistory->TextMatrix(1, 0), QStringLiteral("1 (Hi)"));
    EXPECT_EQ(panel->vfgBumpHistory->TextMatrix(1, 1), QStringLiteral("B1"));
    EXPECT_EQ(panel->vfgBumpHistory->TextMatrix(0, 4), QStringLiteral("O2"));

    asked.clear();
    insert("cLatestHist", 1, QStringLiteral("C1"), QStringLiteral("U"), QStringLiteral("S"), 40);
    panel->ShowCalHistory();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(panel->vfgHistory->TextMatrix(1, 1), QStringLiteral("C1"));
}

// Takes both boards through the same steps with one instrument each. They differ only in the
// controls used and in the report kind that Print must pass on, 4 for calibration and 12 for bump
// tests.
TEST_F(HistoryPanelTest, RecordLayoutDisablesPrintAndOffersNoDelete)
{
    insert("cLatestHist", 1, QStringLiteral("C1"), QStringLiteral("U"), QStringLiteral("S"), 40);
    insert("cLatestBumpHist", 1, QStringLiteral("B1"), QStringLiteral("U"), QStringLiteral("S"), 40);
    struct Board {
        std::array<QRadioButton *, 3> options;
        QPushButton *print;
        VsGrid *grid;
        QMenu *menu;
        int reportKind;
    };
    for (const Board &b :
         {Board{panel->optHistory, panel->cmdLastCal, panel->vfgHistory, panel->mnuHistDels, 4},
          Board{panel->optBumpHistory, panel->cmdLastBump, panel->vfgBumpHistory, panel->mnuBumpHistDels,
                12}}) {
        // The record layout comes first, so the date layout after it has to enable Print again and
        // bring the Delete menu back for the very row that offered none here.
        b.options[2]->click();
        EXPECT_FALSE(b.print->isEnabled());
        EXPECT_EQ(b.grid->Rows(), 15);
        EXPECT_FALSE(rightClick(b.grid, b.menu, 1));
        b.options[1]->click();
        EXPECT_TRUE(b.print->isEnabled());
        EXPECT_EQ(b.grid->Rows(), 3);
        EXPECT_TRUE(rightClick(b.grid, b.menu, 1));
        EXPECT_FALSE(rightClick(b.grid, b.menu, 2)); // the low-range row names no instrument
        // Both boards print through the same host, so the kind left by the first would otherwise
        // fail the comparison for the second.
        host.printed.clear();
        b.print->click();
        EXPECT_EQ(host.printed, QList<int>{b.reportKind});
    }
}

// Each case starts from the same three calibration rows and points at the second. A refused
// password must stop before the question, a No must stop after it, and only password and Yes
// together may remove a row.
TEST_F(HistoryPanelTest, DeleteRemovesExactlyThePointedInstrumentAfterPasswordAndYes)
{
    struct Case {
        bool password;
        QMessageBox::StandardButton answer;
        qint64 left;
        int questions;
    };
    const Case cases[] = {
        {false, QMessageBox::Yes, 3, 0},
        {true, QMessageBox::No, 3, 1},
        {true, QMessageBox::Yes, 2, 1},
    };
    for (const Case &c : cases) {
        // The trace number joins the two expected values: 30, 31 and 21 for the three cases in
        // order.
        SCOPED_TRACE(int(c.left) * 10 + c.questions);
        {
            // The last case removes a row and the inserts reuse the same sequence numbers, so both
            // tables are emptied before each case. The block closes this connection before
            // `insert` opens its own.
            LogDatabase db;
            ASSERT_TRUE(db.open(path) && db.exec(QStringLiteral("DELETE FROM cLatestHist")) &&
                        db.exec(QStringLiteral("DELETE FROM cLatestBumpHist")));
        }
        // The same serial and user at two stations, and a user ID with an apostrophe.
        insert("cLatestHist", 1, QStringLiteral("X"), QStringLiteral("O'Brien"), QStringLiteral("S1"), 40);
        // Serial and user match the row before, and the station tells them apart. A deletion that
        // matched on serial and user alone would take both and leave one row where the last case
        // expects two.
        insert("cLatestHist", 2, QStringLiteral("X"), QStringLiteral("O'Brien"), QStringLiteral("S2"), 40);
        insert("cLatestHist", 3, QStringLiteral("Y"), QStringLiteral("U"), QStringLiteral("S"), 40);
        insert("cLatestBumpHist", 1, QStringLiteral("X"), QStringLiteral("O'Brien"), QStringLiteral("S1"),
               40);
        // The panel lives through all the cases, so the click is what fills the grid with the new
        // rows.
        panel->optHistory[1]->click();
        // Row 0 is the header, rows 1 and 2 are the first instrument and rows 3 and 4 the second.
        // This makes sure that the right-click below points at station S2.
        ASSERT_EQ(panel->vfgHistory->TextMatrix(3, 3), QStringLiteral("S2"));
        host.password = c.password;
        answer = c.answer;
        asked.clear();
        ASSERT_TRUE(rightClick(panel->vfgHistory, panel->mnuHistDels, 3));
        panel->mnuHistDel->trigger();
        EXPECT_EQ(asked.size(), c.questions);
        // With the password refused the list is empty, and first() must not be called on an empty
        // list.
        if (c.questions) {
            EXPECT_EQ(asked.first(), QStringLiteral("Delete History|Delete History : SerialNo=X"));
        }
        EXPECT_EQ(count("cLatestHist"), c.left);
        EXPECT_EQ(count("cLatestBumpHist"), 1);
        // The grid has to follow the table after a deletion: three instruments give 7 rows, two
        // give 5.
        EXPECT_EQ(panel->vfgHistory->Rows(), 1 + 2 * int(c.left));
        QStringList stations;
        // Steps over the low-range rows, which carry no instrument data, and so reads each station
        // once.
        for (int r = 1; r < panel->vfgHistory->Rows(); r += 2)
            stations << panel->vfgHistory->TextMatrix(r, 3);
        EXPECT_EQ(stations.contains(QStringLiteral("S2")), c.left == 3);
        EXPECT_TRUE(stations.contains(QStringLiteral("S1")));
    }
}

// While another operation holds the program (an automatic run, whose
// information read rewrites these rows, a store, another deletion) a board's
// deletion starts nothing: no password, no question, nothing deleted, and
// it says so.
TEST_F(HistoryPanelTest, ADeletionWhileAnotherOperationHoldsTheProgramDeletesNothing)
{
    insert("cLatestHist", 1, QStringLiteral("X"), QStringLiteral("U"), QStringLiteral("S1"), 40);
    insert("cLatestBumpHist", 1, QStringLiteral("X"), QStringLiteral("U"), QStringLiteral("S1"), 40);
    panel->optHistory[1]->click();
    panel->optBumpHistory[1]->click();
    answer = QMessageBox::Yes;
    // The second holder is a deletion itself, so one deletion must not start inside another
    // either.
    for (const LinkHold::Use other : {LinkHold::Use::AutomaticRun, LinkHold::Use::Deletion}) {
        for (const bool cal : {true, false}) {
            SCOPED_TRACE(cal ? "calibration" : "bump test");
            // The menu is raised before the hold is taken. The refusal is therefore tested in the
            // Delete action, for a hold that began while the menu was already open.
            ASSERT_TRUE(rightClick(cal ? panel->vfgHistory : panel->vfgBumpHistory,
                                   cal ? panel->mnuHistDels : panel->mnuBumpHistDels, 1));
            ASSERT_TRUE(host.hold.Take(other));
            asked.clear();
            const int passwords = host.passwordAsks;
            (cal ? panel->mnuHistDel : panel->mnuBumpHistDel)->trigger();
            // Given back before the checks, because a failing ASSERT leaves the test at once and
            // the next round must be able to take the hold.
            host.hold.Give(other);
            EXPECT_EQ(host.passwordAsks, passwords);
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked[0].endsWith(modMain::LoadResText(20260))) << asked[0].toStdString();
            EXPECT_EQ(count(cal ? "cLatestHist" : "cLatestBumpHist"), 1);
        }
    }
}

TEST_F(HistoryPanelTest, AFailingFillReportsOnceAndLeavesTheGridCleared)
{
    insert("cLatestHist", 1, QStringLiteral("C1"), QStringLiteral("U"), QStringLiteral("S"), 40);
    panel->ShowCalHistory();
    // Without rows from a good fill, the later check that the grid was cleared would prove
    // nothing.
    ASSERT_GT(panel->vfgHistory->Rows(), 1);
    {
        LogDatabase db;
        ASSERT_TRUE(db.open(path) && db.exec(QStringLiteral("UPDATE cLatestHist SET CalLimit = NULL")));
    }
    panel->ShowCalHistory();
    // The list is not cleared between the failures: the good fill adds nothing, the missing limit
    // adds one message and the missing file below brings the total to two.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(panel->vfgHistory->Rows(), 1);
    AppGlobals::DatabasePath = dir.filePath(QStringLiteral("missing.db"));
    panel->ShowBumpHistory();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(panel->vfgBumpHistory->Rows(), 1);
}

// A failure names, in the language of the texts, the board that could not be
// read or the history that could not be deleted, with the cause after it.
TEST_F(HistoryPanelTest, FailuresSayInTheTextsWhatFailedWithTheCauseAfterIt)
{
    insert("cLatestHist", 1, QStringLiteral("C1"), QStringLiteral("U"), QStringLiteral("S"), 40);
    // Nested in the fixture's English scope. The panel received its own texts in English at SetUp,
    // so the messages below must take the language in force when they are shown.
    const LanguageScope japanese{modMain::TextLanguage::Japanese};
    const QString missing = dir.filePath(QStringLiteral("missing.db"));
    struct Case {
        const char *board;
        QString database;
        const char *text;
        QString cause;
    };
    const Case cases[] = {
        {"bump, no database file", missing, "バンプテスト履歴を読み込めませんでした：\r\n", missing},
        {"calibration, a row without its limit", path, "校正履歴を読み込めませんでした：\r\n",
         QStringLiteral("CalLimit has no value")},
    };
    {
        LogDatabase db;
        // Only the calibration case meets this row, since the bump test case reads from a path
        // where no file was created.
        ASSERT_TRUE(db.open(path) && db.exec(QStringLiteral("UPDATE cLatestHist SET CalLimit = NULL")));
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.board);
        AppGlobals::DatabasePath = c.database;
        asked.clear();
        // The path doubles as the choice of board: the missing file goes with the bump test board
        // and the real one with calibration.
        if (c.database == missing)
            panel->ShowBumpHistory();
        else
            panel->ShowCalHistory();
        ASSERT_EQ(asked.size(), 1);
        // The title is what stands before the first bar. The text is everything after it, so a bar
        // inside the message would not cut it short.
        const QString title = asked[0].section(u'|', 0, 0), text = asked[0].section(u'|', 1);
        EXPECT_EQ(title, modMain::LoadResText(5001));
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.text))) << text.toStdString();
        EXPECT_TRUE(text.contains(c.cause)) << text.toStdString();
    }

    // A delete that fails: the database is gone between the fill and the click.
    AppGlobals::DatabasePath = path;
    {
        LogDatabase db;
        // The limit is put back so that the fill succeeds and there is a row to point at.
        ASSERT_TRUE(db.open(path) && db.exec(QStringLiteral("UPDATE cLatestHist SET CalLimit = 30")));
    }
    panel->optHistory[1]->click();
    ASSERT_TRUE(rightClick(panel->vfgHistory, panel->mnuHistDels, 1));
    // Switched only after the menu came up: the grid still shows the instrument, so password and
    // question pass and the failure comes from the deletion itself.
    AppGlobals::DatabasePath = missing;
    asked.clear();
    panel->mnuHistDel->trigger();
    ASSERT_EQ(asked.size(), 2); // the question, then the failure
    EXPECT_EQ(asked[1].section(u'|', 0, 0), QString::fromUtf8("校正履歴の削除"));
    const QString text = asked[1].section(u'|', 1);
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("シリアル番号 C1 の校正履歴を削除できませんでした：\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(missing)) << text.toStdString();
    // `count` opens `path`, not the global path, so this looks into the real file and finds the
    // row still there.
    EXPECT_EQ(count("cLatestHist"), 1);
}

// A fill leaves no row selected, even after the operator had clicked one, so
// every due colour of the board shows on screen.
TEST_F(HistoryPanelTest, AFillLeavesNoRowSelectedSoEveryDueColourShows)
{
    insert("cLatestHist", 1, QStringLiteral("C1"), QStringLiteral("U"), QStringLiteral("S"), 40);
    // At 25 days this row is still within its limit of 30 while the one above is overdue, so the
    // calibration board holds two different due states.
    insert("cLatestHist", 2, QStringLiteral("C2"), QStringLiteral("U"), QStringLiteral("S"), 25);
    insert("cLatestBumpHist", 1, QStringLiteral("B1"), QStringLiteral("U"), QStringLiteral("S"), 40);
    insert("cLatestBumpHist", 2, QStringLiteral("B2"), QStringLiteral("U"), QStringLiteral("S"), 40);
    for (int layout : {0, 1, 2}) {
        for (auto [grid, options] : {std::pair{panel->vfgHistory, panel->optHistory},
                                     std::pair{panel->vfgBumpHistory, panel->optBumpHistory}}) {
            // Tens give the layout and units the board, so 21 is the record layout of the bump
            // test board.
            SCOPED_TRACE(layout * 10 + (grid == panel->vfgHistory ? 0 : 1));
            // The panel is not laid out here: give the grid room for the
            // whole board, as the window's layout does, so its due column
            // lies in view.
            grid->resize(1150, 700);
            // The first click brings up the layout, the second fills it again after a cell was
            // made current. The button is already checked by then, and Qt still emits clicked for
            // it but not toggled, so the fill has to hang on the click.
            options[size_t(layout)]->click();
            grid->setCurrentCell(1, 1); // the operator's click
            options[size_t(layout)]->click();
            EXPECT_EQ(grid->Row(), -1);
            EXPECT_FALSE(grid->selectionModel()->hasSelection());
            // The check reads the painted pixels, because a selection is drawn over a cell's own
            // background and the model's style alone would not reveal it.
            const QImage shown = grid->viewport()->grab().toImage();
            int coloured = 0;
            for (int r = 1; r < grid->Rows(); ++r) {
                for (int c = 0; c < grid->Cols(); ++c) {
                    const auto back = grid->gridModel()->Style(r, c).back;
                    const QRect cell =
                        grid->visualRect(grid->gridModel()->index(grid->gridModel()->toViewRow(r), c));
                    // A corner of the cell, clear of its text and grid lines.
                    const QPoint corner = cell.topLeft() + QPoint(1, 1);
                    // Skips cells without a background of their own, cells with no area and
                    // corners outside the grabbed picture, where no pixel could be read.
                    if (!back || cell.isEmpty() || !shown.rect().contains(corner))
                        continue;
                    ++coloured;
                    EXPECT_EQ(shown.pixelColor(corner).rgb(), back->rgb()) << r << ',' << c;
                }
            }
            // Keeps the loop from passing because it skipped every cell.
            EXPECT_GT(coloured, 0);
        }
    }
}

} // namespace

// A board of a thousand instruments: the one long user ID, in a row halfway
// down the board, is shown whole like every other text of its column.
TEST_F(HistoryPanelTest, ALongIdInAMiddleRowOfALargeBoardIsShownWhole)
{
    // Far wider than the "U" of the other rows. A column width measured from the first rows alone
    // would cut it off.
    const QString wide = QStringLiteral("MAINTENANCE-WWWW");
    {
        LogDatabase db;
        ASSERT_TRUE(db.open(path));
        // One transaction for the thousand inserts, so they are committed once and not one by one.
        ASSERT_TRUE(db.transaction());
        // Read once for all rows, so that their write dates lie exactly one hour apart and the
        // order on the board is certain.
        const OaDate now = OaDate::now();
        // Newest first: instrument k fills grid rows 2k - 1 and 2k of the
        // date layout, so number 251 lands in row 501.
        for (qint64 seq = 1; seq <= 1000; ++seq)
            ASSERT_TRUE(db.exec(
                QStringLiteral("INSERT INTO cLatestHist (SeqNo, SerialNo, UserID, StationID, "
                               "WriteDates, CalLimit, Gas1Name, Gas1Enable, Gas1LoEnable, "
                               "Gas1HiCalDate) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                {seq, QStringLiteral("SN%1").arg(seq), seq == 251 ? wide : QStringLiteral("U"),
                 QStringLiteral("S"), DbValue::date(now.addDays(-double(seq) / 24)), 30, QStringLiteral("O2"),
                 DbValue::yesNo(true), DbValue::yesNo(false), DbValue::date(now.addDays(-3))}))
                << db.lastError().toStdString();
        ASSERT_TRUE(db.commit());
    }
    panel->optHistory[1]->click();
    VsGrid &grid = *panel->vfgHistory;
    // The header plus two rows for each of the thousand instruments.
    ASSERT_EQ(grid.Rows(), 2001);
    ASSERT_EQ(grid.TextMatrix(501, 2), wide);
    EXPECT_GE(grid.columnWidth(2), QFontMetrics(grid.font()).horizontalAdvance(wide) + 4);
}

namespace {
// Runs `act` once the wait window shows, from the event loop the wait runs.
void onceCheckWaitShows(QTimer &look, const std::function<void(QWidget *)> &act)
{
    // Looks every 5 ms. The call that opens the window does not return until the wait is over, so
    // the window can only be reached by a timer that its event loop serves.
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, &look, [&look, act] {
        if (QWidget *w = CheckWaitShown()) {
            // Stopped before `act` runs, so that events handled inside `act` cannot start it a
            // second time. The lambda holds its own copy of `act`, since the reference passed in
            // may be gone by the first timeout.
            look.stop();
            act(w);
        }
    });
    look.start();
}
} // namespace

// A board's deletion asked for during the check after the start waits for
// it, its window saying so with the check's progress; nothing is deleted
// until the check has answered, then the row goes. A check that lets go of
// the database deletes nothing and says so; Exit in the window ends the wait
// with nothing deleted.
TEST_F(HistoryPanelTest, DeletionDuringTheCheckWaitsForItThenDeletes)
{
    enum class Then { Answer, LetGo, Exit };
    for (const Then then : {Then::Answer, Then::LetGo, Then::Exit}) {
        SCOPED_TRACE(int(then));
        // The LetGo round empties the global path, so each round sets it again before the panel
        // fills.
        AppGlobals::DatabasePath = path;
        {
            LogDatabase db;
            ASSERT_TRUE(db.open(path) && db.exec(QStringLiteral("DELETE FROM cLatestHist")));
        }
        insert("cLatestHist", 1, QStringLiteral("X"), QStringLiteral("U"), QStringLiteral("S1"), 40);
        insert("cLatestHist", 2, QStringLiteral("Y"), QStringLiteral("U"), QStringLiteral("S2"), 40);
        panel->optHistory[1]->click();
        LogDatabase::HoldWrites(path, QStringLiteral("held"));
        // One step of four, which the window must show as 25 percent.
        LogDatabase::ReportHoldProgress(1, 4);
        answer = QMessageBox::Yes;
        asked.clear();
        QString shownText;
        // Neither this -1 nor the None below matches what is expected later, so a window that
        // never shows fails the test.
        qint64 rowsWhileShown = -1;
        LinkHold::Use heldBy = LinkHold::Use::None;
        const int endsAsked = host.end.asked;
        QTimer look;
        // Runs inside the trigger() call below, while the deletion is still waiting. What it
        // stores is therefore the state during the wait, and the switch then decides how that wait
        // ends.
        onceCheckWaitShows(look, [&](QWidget *w) {
            shownText = w->findChild<QLabel *>(QStringLiteral("lblCheckWait"))->text();
            rowsWhileShown = count("cLatestHist");
            heldBy = host.hold.Holder();
            switch (then) {
            case Then::Answer:
                LogDatabase::ReleaseWrites();
                break;
            case Then::LetGo:
                // Emptied before the release, so that the deletion, once it wakes, already finds
                // that the database has been let go.
                AppGlobals::DatabasePath.clear();
                LogDatabase::ReleaseWrites();
                break;
            case Then::Exit:
                w->findChild<QPushButton *>(QStringLiteral("cmdCheckWaitExit"))->click();
                break;
            }
        });
        ASSERT_TRUE(rightClick(panel->vfgHistory, panel->mnuHistDels, 1));
        panel->mnuHistDel->trigger();
        // The Exit round leaves the writes held, and the next round has to write to the same file.
        // For the other two this repeats a release already made.
        LogDatabase::ReleaseWrites();

        EXPECT_EQ(shownText, modMain::LoadResText(20241, {QStringLiteral("25")}));
        EXPECT_EQ(rowsWhileShown, 2) << "deleted while the check ran";
        // The deletion holds the program through its wait, and lets go after;
        // Exit + Yes asks the program around it to end.
        EXPECT_EQ(heldBy, LinkHold::Use::Deletion);
        EXPECT_FALSE(host.hold.Held());
        // The count runs on over the rounds, so the difference is taken: one request to end for
        // Exit, none for the others.
        EXPECT_EQ(host.end.asked - endsAsked, then == Then::Exit ? 1 : 0);
        EXPECT_EQ(CheckWaitShown(), nullptr);
        EXPECT_EQ(count("cLatestHist"), then == Then::Answer ? 1 : 2);
        if (then == Then::LetGo) {
            EXPECT_TRUE(asked.last().contains(modMain::LoadResText(20249, {path})))
                << asked.last().toStdString();
        }
        if (then == Then::Exit) {
            EXPECT_TRUE(asked.last().endsWith(modMain::LoadResText(5373))) << asked.last().toStdString();
        }
    }
}

// The wait window in both languages at 9 and 12 points, while the check
// runs and while another program holds the file: its text is shown whole
// (the label has the height its wrapped text needs), naming the file in the
// second case, and the Exit button its caption. With MORVEX_SHOTS set to a
// folder each is saved there.
MORVEX_LOCALE_RUNS(CheckWaitWindowLook, Japanese);

// Goes through two languages, two font sizes and two reasons for waiting, eight windows in all.
// The checks run from a timer while Wait blocks, and the last step of each is the release that
// lets Wait return Free.
TEST(CheckWaitWindowLook, TextWholeInBothLanguagesAtBothSizes)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("log.db"));
    ASSERT_TRUE(modMain::CreateLogDatabase(db));
    const QString saved = AppGlobals::DatabasePath;
    AppGlobals::DatabasePath = db;
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    RecordedEnd end;
    for (const modMain::TextLanguage language :
         {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        for (const int points : {9, 12}) {
            for (const bool heldElsewhere : {false, true}) {
                const LanguageScope texts(language);
                modSettings::AppFont.Size = float(points);
                SCOPED_TRACE(std::to_string(points) + (heldElsewhere ? " pt, held elsewhere" : " pt"));
                LogDatabase::HoldWrites(db, QStringLiteral("held"));
                // Two of three is 66.67 percent, and the text is expected to show 66, cut off and
                // not rounded.
                LogDatabase::ReportHoldProgress(2, 3);
                // The writes are held in the same way in both cases. This flag alone switches the
                // expected text from the progress to the one naming the file.
                DatabaseCheckWait::SetHeldElsewhere(heldElsewhere);
                bool seen = false;
                QTimer look;
                onceCheckWaitShows(look, [&](QWidget *w) {
                    seen = true;
                    auto *label = w->findChild<QLabel *>(QStringLiteral("lblCheckWait"));
                    auto *exit = w->findChild<QPushButton *>(QStringLiteral("cmdCheckWaitExit"));
                    EXPECT_EQ(label->text(), heldElsewhere
                                                 ? modMain::LoadResText(20262, {db})
                                                 : modMain::LoadResText(20241, {QStringLiteral("66")}));
                    // The height a wrapped label needs depends on its width, so it is asked for at
                    // the width the label really has. A smaller height would cut off the last
                    // line.
                    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
                    EXPECT_EQ(exit->text(), modMain::LoadResText(5007));
                    EXPECT_GE(exit->width(), exit->sizeHint().width());
                    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
                    // With the variable unset the string is empty and nothing is saved. A file
                    // name is, for example, checkwait-JP-12pt-held.png.
                    if (!shots.isEmpty())
                        w->grab().save(QDir(shots).filePath(
                            QStringLiteral("checkwait-%1-%2pt%3.png")
                                .arg(language == modMain::TextLanguage::Japanese ? QStringLiteral("JP")
                                                                                 : QStringLiteral("EN"))
                                .arg(points)
                                .arg(heldElsewhere ? QStringLiteral("-held") : QString())));
                    LogDatabase::ReleaseWrites();
                });
                EXPECT_EQ(CheckWaitWindow::Wait(&parent, end, db, 20241), DatabaseCheckWait::Outcome::Free);
                // The checks above sit in the timer's lambda and would pass silently if it never
                // ran.
                EXPECT_TRUE(seen);
                LogDatabase::ReleaseWrites();
                // The flag is shared by the whole program, so it is cleared before the next round
                // and for the tests that follow.
                DatabaseCheckWait::SetHeldElsewhere(false);
            }
        }
    }
    AppGlobals::DatabasePath = saved;
}

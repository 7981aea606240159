// Both history boards of 2,000 instruments, every gas in use with a low
// range: read from the log database and filled into their grids, in each
// layout. The record layouts write fourteen rows per instrument.
#include "BenchMain.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/history/HistoryBoard.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kInstruments = 2000;

// A database of kInstruments rows in each latest-result table.
const QString &boardDatabase()
{
    // Both statics are set up on the first call, and the folder comes first because the path's
    // lambda uses it. Every later benchmark gets the same filled database, so none may change its
    // rows.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("boards.db"));
        modMain::CreateLogDatabase(p);
        LogDatabase db;
        db.open(p);
        // One transaction holds the inserts of both tables; without it each of the 4,000 rows
        // would be committed by itself.
        db.transaction();
        // Taken once, so the dates of both tables count back from the same moment.
        const OaDate now = OaDate::now();
        for (const char *table : {"cLatestHist", "cLatestBumpHist"}) {
            const bool cal = QLatin1String(table) == QLatin1String("cLatestHist");
            QStringList cols{"SeqNo",     "SerialNo",   "UserID",
                             "StationID", "WriteDates", cal ? "CalLimit" : "BumpLimit"};
            // Eleven columns per gas after the six of the head make 6 + 7 * 11 = 83. The values
            // bound below must keep this very order, since they are matched by position only.
            for (int n = 1; n <= 7; ++n)
                for (const char *s : {"Name", "Enable", "LoEnable", "Point", "Unit", "Point_l", "Unit_l",
                                      cal ? "HiCalDate" : "HiBumpDate", cal ? "LoCalDate" : "LoBumpDate",
                                      cal ? "HiBefore" : "HiResult", cal ? "HiAfter" : "HiConc"})
                    cols << QStringLiteral("Gas%1%2").arg(n).arg(QLatin1String(s));
            // One placeholder per column: 82 times "?," and a last "?" without the comma.
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(QLatin1String(table), cols.join(u','),
                                         QStringLiteral("?,").repeated(cols.size() - 1) + u'?');
            // Write dates step back 0.01 day (14.4 minutes) per instrument, so number 2000 lies 20
            // days back.
            for (int i = 1; i <= kInstruments; ++i) {
                QVariantList v{i,
                               QStringLiteral("SN%1").arg(i),
                               QStringLiteral("USER"),
                               QStringLiteral("ST"),
                               DbValue::date(now.addDays(-i * 0.01)),
                               30};
                // The high and low dates fall 0 to 39 days back and mostly differ: instrument 39,
                // gas 1 gives (39 + 1) % 40 = 0 days for the high range and (39 * 1) % 40 = 39 for
                // the low.
                for (int n = 1; n <= 7; ++n)
                    v << QStringLiteral("GAS%1").arg(n) << DbValue::yesNo(true) << DbValue::yesNo(true) << 1
                      << QStringLiteral("ppm") << 2 << QStringLiteral("%LEL")
                      << DbValue::date(now.addDays(-((i + n) % 40)))
                      << DbValue::date(now.addDays(-((i * n) % 40))) << QStringLiteral("H00500")
                      << QStringLiteral("L0250");
                db.exec(sql, v);
            }
        }
        db.commit();
        return p;
    }();
    return path;
}

void BM_BothHistoryBoards(benchmark::State &state)
{
    const QString &path = boardDatabase();
    // The benchmark's argument is cast straight to the enum, so the Arg values below must follow
    // its numbering.
    const auto layout = HistoryBoard::Layout(state.range(0));
    VsGrid cal, bump;
    cal.resize(1000, 400);
    bump.resize(1000, 400);
    cal.show();
    bump.show();
    for (auto _ : state) {
        // Both boards of a pass are built for the same moment.
        const OaDate now = OaDate::now();
        HistoryBoard::Apply(HistoryBoard::Load(path, HistoryBoard::Kind::Calibration, layout, now, 7), cal);
        HistoryBoard::Apply(HistoryBoard::Load(path, HistoryBoard::Kind::Bump, layout, now, 7), bump);
        // Handles the repaints the fills have posted while the clock still runs, so painting
        // counts as part of the figure.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(cal.Rows() + bump.Rows());
    }
    // The sum of both grids as the last pass left them.
    state.counters["rows"] = cal.Rows() + bump.Rows();
}
BENCHMARK(BM_BothHistoryBoards)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The parts of one board: reading the table, building the date layout.
void BM_CalibrationBoardRead(benchmark::State &state)
{
    const QString &path = boardDatabase();
    LogDatabase db;
    // Opened outside the loop, so the figure holds the reading alone, without the cost of the
    // connection.
    db.open(path);
    for (auto _ : state) {
        QList<HistoryBoard::Instrument> list;
        HistoryBoard::ReadInstruments(db, HistoryBoard::Kind::Calibration, list, nullptr);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_CalibrationBoardRead)->Unit(benchmark::kMillisecond);

// The instruments are read once before the loop and no grid takes part, which leaves only the
// making of the table in memory to be timed.
void BM_CalibrationBoardBuild(benchmark::State &state)
{
    LogDatabase db;
    db.open(boardDatabase());
    QList<HistoryBoard::Instrument> list;
    HistoryBoard::ReadInstruments(db, HistoryBoard::Kind::Calibration, list, nullptr);
    for (auto _ : state) {
        const auto t = HistoryBoard::Build(HistoryBoard::Kind::Calibration, HistoryBoard::DateLayout, list,
                                           OaDate::now(), 7);
        benchmark::DoNotOptimize(t.rows.size());
    }
}
BENCHMARK(BM_CalibrationBoardBuild)->Unit(benchmark::kMillisecond);

// Filling a shown grid with a built record layout (28,000 rows).
void BM_CalibrationBoardApply(benchmark::State &state)
{
    LogDatabase db;
    db.open(boardDatabase());
    QList<HistoryBoard::Instrument> list;
    HistoryBoard::ReadInstruments(db, HistoryBoard::Kind::Calibration, list, nullptr);
    VsGrid grid;
    grid.resize(1000, 400);
    grid.show();
    for (auto _ : state) {
        state.PauseTiming();
        // Built anew in each pass because Apply takes the table by move; the clock is stopped
        // meanwhile, so only the fill and its repaint are measured.
        auto table = HistoryBoard::Build(HistoryBoard::Kind::Calibration, HistoryBoard::RecordLayout, list,
                                         OaDate::now(), 7);
        state.ResumeTiming();
        HistoryBoard::Apply(std::move(table), grid);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(grid.Rows());
    }
}
BENCHMARK(BM_CalibrationBoardApply)->Unit(benchmark::kMillisecond);

// The column fit after a fill, as the history panel runs it: every text of
// the record layout's 28,000 rows measured against its column.
void BM_CalibrationBoardFit(benchmark::State &state)
{
    LogDatabase db;
    db.open(boardDatabase());
    QList<HistoryBoard::Instrument> list;
    HistoryBoard::ReadInstruments(db, HistoryBoard::Kind::Calibration, list, nullptr);
    const auto layout = HistoryBoard::Layout(state.range(0));
    VsGrid grid;
    grid.resize(1000, 400);
    grid.show();
    for (auto _ : state) {
        state.PauseTiming();
        // The refill puts fresh texts in the grid before every fit, and its events are handled
        // before the clock resumes, so neither is charged to the fit.
        HistoryBoard::Apply(
            HistoryBoard::Build(HistoryBoard::Kind::Calibration, layout, list, OaDate::now(), 7), grid);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        grid.FitColumnsToTexts();
        benchmark::DoNotOptimize(grid.columnWidth(1));
    }
    state.counters["rows"] = grid.Rows();
}
// Layout 0 is not run here, unlike in the benchmark of both boards.
BENCHMARK(BM_CalibrationBoardFit)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

MORVEX_BENCHMARK_MAIN(QApplication)

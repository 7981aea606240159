// The time panel of one serial number with 100,000 stored events of every
// kind: what the operator waits for when the panel fills, the chronology
// (read, texts built, sorted) and its rows into the grid together, and each
// of the two alone, the grid also as the panel holds it (its number and
// time kept in view). Goal for the two together: under 500 ms.
#include "BenchMain.h"
#include "records/TimeChronology.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/time/TimePanelFill.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kTrends = 200;
constexpr int kPerTrend = 250;   // 50,000 interval events
constexpr int kPerKind = 10'000; // power, setting, trouble, alarm, calibration
constexpr int kHeads = 2;        // identities per event kind

QString at(int second)
{
    return QDateTime(QDate(2024, 1, 1), QTime(0, 0))
        .addSecs(second)
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

struct Database {
    Database()
    {
        path = dir.filePath(QStringLiteral("MORVEX.db"));
        if (!modMain::CreateLogDatabase(path) || !db.open(path))
            qFatal("no database");
        db.transaction();
        qint64 seq = 0, detail = 0;
        const auto head = [&](int types, const QString &dates) {
            db.exec(QStringLiteral(
                        "INSERT INTO Log_head (SeqNo, SerialNo, Types, Dates, Last, Gas1Name, Gas1Unit, "
                        "Gas2Name, Gas2Unit) VALUES (?, 'BENCH', ?, ?, ?, 'HC', '%LEL', 'O2', 'vol%')"),
                    {++seq, types, dates, at(7 * 86400)});
            return seq;
        };
        int second = 0;
        for (int t = 0; t < kTrends; ++t) {
            const qint64 h = head(1, at(second));
            for (int e = 0; e < kPerTrend; ++e)
                db.exec(QStringLiteral(
                            "INSERT INTO Interval_Event (SeqNo, RelNo, Datetimes, Gas1Event, Gas2Event, "
                            "Gas3Event, Gas4Event, Gas5Event, Gas6Event, Gas7Event, Gas8Event) "
                            "VALUES (?, ?, ?, ?, ?, -10000, -10000, -10000, -10000, -10000, -10000)"),
                        {++detail, h, at(second += 7), -10001 - e % 3, e % 50 == 0 ? -10097 : -10000});
        }
        for (int k = 0; k < kHeads; ++k) {
            const qint64 pw = head(7, at(0)), st = head(14, at(0)), tr = head(6, at(0)), al = head(5, at(0)),
                         ca = head(3, at(0));
            for (int i = 0; i < kPerKind / kHeads; ++i) {
                const QString when = at((i * 13 + k) % 2'000'000);
                db.exec(QStringLiteral(
                            "INSERT INTO Power_Event (SeqNo, RelNo, Dates, Power_Type) VALUES (?, ?, ?, ?)"),
                        {++detail, pw, when, i % 2 ? -1 : 0});
                db.exec(
                    QStringLiteral(
                        "INSERT INTO Setting_Event (SeqNo, RelNo, ChangeDate, Dates) VALUES (?, ?, ?, ?)"),
                    {++detail, st, when, when});
                for (const auto &[table, rel] :
                     {std::pair{"Trouble_Event", tr}, std::pair{"Alarm_Event", al}})
                    db.exec(QStringLiteral("INSERT INTO %1 (SeqNo, RelNo, Dates, GasNo, GasName, Alarm_Type) "
                                           "VALUES (?, ?, ?, 1, 'CO', -10034)")
                                .arg(QLatin1String(table)),
                            {++detail, rel, when});
                db.exec(QStringLiteral(
                            "INSERT INTO cHistory (SeqNo, RelNo, Dates, Gas1Name, Gas1Unit, Gas1Before, "
                            "Gas2Before, Gas3Before, Gas4Before, Gas5Before, Gas6Before, Gas7Before, "
                            "Gas8Before) VALUES (?, ?, ?, 'CO', 'ppm', 1, -10000, -10000, -10000, -10000, "
                            "-10000, -10000, -10000)"),
                        {++detail, ca, when});
            }
        }
        if (!db.commit())
            qFatal("no commit");
    }
    QTemporaryDir dir;
    QString path;
    LogDatabase db;
};

Database &database()
{
    return benchmain::Shared<Database>();
}

// What the panel does when a serial number is chosen: one database open, the
// chronology built, the grid filled.
void BM_TimePanelFill(benchmark::State &state)
{
    Database &d = database();
    std::vector<TimeChronology::Row> rows;
    VsGrid grid;
    for (auto _ : state) {
        LogDatabase db;
        db.open(d.path);
        if (!TimeChronology::Build(db, QStringLiteral("BENCH"), rows))
            state.SkipWithError("build failed");
        TimePanelFill::FillGrid(grid, rows);
        benchmark::DoNotOptimize(grid.Rows());
    }
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_TimePanelFill)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TimeChronology(benchmark::State &state)
{
    Database &d = database();
    std::vector<TimeChronology::Row> rows;
    for (auto _ : state) {
        LogDatabase db;
        db.open(d.path);
        if (!TimeChronology::Build(db, QStringLiteral("BENCH"), rows))
            state.SkipWithError("build failed");
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_TimeChronology)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TimeGridFill(benchmark::State &state)
{
    Database &d = database();
    std::vector<TimeChronology::Row> rows;
    TimeChronology::Build(d.db, QStringLiteral("BENCH"), rows);
    VsGrid grid;
    for (auto _ : state)
        TimePanelFill::FillGrid(grid, rows);
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_TimeGridFill)->Unit(benchmark::kMillisecond)->Iterations(3);

// The grid as the panel holds it: the row's number and time kept at the left
// by a view of their own, the merged times merged there too.
void BM_TimeGridFillFixedInView(benchmark::State &state)
{
    Database &d = database();
    std::vector<TimeChronology::Row> rows;
    TimeChronology::Build(d.db, QStringLiteral("BENCH"), rows);
    VsGrid grid;
    grid.setFixedColsInView(true);
    for (auto _ : state)
        TimePanelFill::FillGrid(grid, rows);
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_TimeGridFillFixedInView)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

MORVEX_BENCHMARK_MAIN(QApplication)

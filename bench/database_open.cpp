// Speed of the start's opening of the log database (the data folders, the
// lock, the check of the file, the upgrade steps and the certificate
// identity) on databases of years of use: about 31 MB (under the opening's
// limit for checking the whole file), 300 MB and 1.2 GB of
// stored downloads (Arg: the size in MB). The start must not grow with the
// database.
//
// The databases are made once, from the store sequence of the full sample
// image copied as the logs of other instruments until the file has the size,
// and kept in MORVEX_BENCH_DB_FOLDER (default: the temp folder's
// morvex-bench-dbopen) for later runs, and for the same benchmark of another
// build, which opens the very same files.
#include "BenchMain.h"
#include "download/LogStoreSequence.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/ShellStartup.h"
#include "support/StoreImageSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

QString benchFolder()
{
    const QString given = qEnvironmentVariable("MORVEX_BENCH_DB_FOLDER");
    return given.isEmpty() ? QDir::temp().filePath(QStringLiteral("morvex-bench-dbopen")) : given;
}

bool hasColumn(const LogSchema::Table &t, const char *name)
{
    return std::any_of(t.columns.cbegin(), t.columns.cend(),
                       [name](const LogSchema::Column &c) { return c.name == QLatin1String(name); });
}

// Copies the logs whose header number is at most `upTo` (every row of a log
// table without a header number) as the logs of other instruments: numbers
// moved past the largest in the file, serial numbers changed.
bool copyLogs(LogDatabase &db, qint64 upTo, int round)
{
    qint64 largest = 0;
    for (const LogSchema::Table &t : LogSchema::tables()) {
        if (!hasColumn(t, "SeqNo"))
            continue;
        QVariant v;
        if (!db.scalar(QStringLiteral("SELECT max(SeqNo) FROM %1").arg(t.name), {}, v))
            return false;
        largest = std::max(largest, v.toLongLong());
    }
    const qint64 shift = largest + 1;
    DbTransaction tx(db);
    for (const LogSchema::Table &t : LogSchema::tables()) {
        if (!hasColumn(t, "SeqNo"))
            continue;
        QStringList names, values;
        for (const LogSchema::Column &c : t.columns) {
            names << c.name;
            if (c.name == QLatin1String("SeqNo") || c.name == QLatin1String("RelNo"))
                values << QStringLiteral("%1 + %2").arg(c.name).arg(shift);
            else if (c.name == QLatin1String("SerialNo"))
                values << QStringLiteral("SerialNo || '-%1'").arg(round);
            else
                values << c.name;
        }
        const QString which = t.name == QLatin1String("Log_head") ? QStringLiteral("SeqNo")
                              : hasColumn(t, "RelNo")             ? QStringLiteral("RelNo")
                                                                  : QString();
        const QString where =
            which.isEmpty() ? QString() : QStringLiteral(" WHERE %1 <= %2").arg(which).arg(upTo);
        if (!db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1%4")
                         .arg(t.name, names.join(QLatin1Char(',')), values.join(QLatin1Char(',')), where)))
            return false;
    }
    return tx.commit();
}

// A data root whose database holds about `megabytes` of stored downloads,
// made the first time and kept; empty with why when it cannot be made.
QString grownRoot(int megabytes, QString *why)
{
    const QString root = QDir(benchFolder()).filePath(QStringLiteral("%1MB").arg(megabytes));
    const QString made = QDir(root).filePath(QStringLiteral("made"));
    if (QFileInfo::exists(made))
        return root;
    QDir(root).removeRecursively();
    const QString dbPath = QDir(root).filePath(QStringLiteral("MORVEX.db"));
    const QString dataFolder = QDir(root).filePath(QStringLiteral("Data"));
    if (!QDir().mkpath(dataFolder) || !modMain::CreateLogDatabase(dbPath, why))
        return {};
    const QString imagePath = QDir(root).filePath(QStringLiteral("MORVEX.DAT"));
    {
        QFile f(imagePath);
        if (!f.open(QIODevice::WriteOnly) || f.write(storeimage::image(storeimage::fullCounts())) <= 0) {
            *why = QStringLiteral("the image cannot be written");
            return {};
        }
    }
    clsInstrument instrument;
    instrument.setRomNumber(4711);
    LogStore::Options options;
    options.info = [](const QString &, Severity) {};
    options.commLog = [](const QString &) {};
    options.databasePath = dbPath;
    AppGlobals::DatabasePath = dbPath;
    AppGlobals::DataFolder = dataFolder;
    AppGlobals::DataLocation = root;
    if (!LogStore::Run(imagePath, &instrument, options).ok()) {
        *why = QStringLiteral("the sample image was not stored");
        return {};
    }
    AppGlobals::DatabasePath.clear();
    AppGlobals::DataFolder.clear();
    LogDatabase db;
    if (!db.open(dbPath)) {
        *why = db.lastError();
        return {};
    }
    const qint64 target = qint64(megabytes) * kMegabyte;
    for (int round = 1; QFileInfo(dbPath).size() < target; ++round) {
        // The share of the logs that brings the file to its size, at most
        // all of them.
        QVariant first, last;
        if (!db.scalar(QStringLiteral("SELECT min(SeqNo) FROM Log_head"), {}, first) ||
            !db.scalar(QStringLiteral("SELECT max(SeqNo) FROM Log_head"), {}, last)) {
            *why = db.lastError();
            return {};
        }
        const qint64 size = QFileInfo(dbPath).size();
        const double share = std::min(1.0, double(target - size) / double(size) * 1.05);
        const qint64 upTo =
            first.toLongLong() + qint64(share * double(last.toLongLong() - first.toLongLong()));
        if (!copyLogs(db, upTo, round)) {
            *why = db.lastError();
            return {};
        }
    }
    db.close();
    QFile mark(made);
    if (!mark.open(QIODevice::WriteOnly)) {
        *why = QStringLiteral("the folder cannot be marked as made");
        return {};
    }
    return root;
}

// The data root grown to the benchmark's size, its database read once so
// that every run finds the file in the system's cache, as a start after the
// program ran before does; empty (the benchmark skipped) when it could not
// be made.
QString cachedRoot(benchmark::State &state)
{
    QString why;
    const QString root = grownRoot(int(state.range(0)), &why);
    if (root.isEmpty()) {
        state.SkipWithError(("the database could not be made: " + why).toStdString().c_str());
        return {};
    }
    QFile f(QDir(root).filePath(QStringLiteral("MORVEX.db")));
    if (f.open(QIODevice::ReadOnly))
        while (!f.read(8 * kMegabyte).isEmpty()) {
        }
    return root;
}

void BM_OpenLogDatabaseAtStart(benchmark::State &state)
{
    const QString root = cachedRoot(state);
    if (root.isEmpty())
        return;
    const QString dbPath = QDir(root).filePath(QStringLiteral("MORVEX.db"));
    for (auto _ : state) {
        ShellStartup::DatabaseLock lock;
        const ShellStartup::OpenOutcome out = ShellStartup::OpenLogDatabase(root, lock);
        if (out.state != ShellStartup::OpenOutcome::State::Ready) {
            state.SkipWithError(("the database did not open: " + out.message).toStdString().c_str());
            break;
        }
        lock.Release();
    }
    state.counters["file_MB"] = double(QFileInfo(dbPath).size()) / double(kMegabyte);
    LogDatabase db;
    QVariant logs;
    if (db.open(dbPath) && db.scalar(QStringLiteral("SELECT count(*) FROM Log_head"), {}, logs))
        state.counters["logs"] = logs.toDouble();
}
BENCHMARK(BM_OpenLogDatabaseAtStart)->Arg(30)->Arg(300)->Arg(1200)->Unit(benchmark::kMillisecond);

// The check of the whole file after the start, on its own thread while the
// program runs: the time the writes stay held on a file above the opening's
// limit (the file in the system's cache, as above).
void BM_CheckAfterTheStart(benchmark::State &state)
{
    const QString root = cachedRoot(state);
    if (root.isEmpty())
        return;
    const QString dbPath = QDir(root).filePath(QStringLiteral("MORVEX.db"));
    for (auto _ : state) {
        ShellStartup::WholeFileCheck run;
        const LogDatabaseCheck::Answer answer = run.Run(dbPath);
        if (answer.unchecked || !answer.damage.isEmpty()) {
            state.SkipWithError(("the check did not find the file sound: " +
                                 answer.damage.join(QLatin1Char(' ')) + answer.why)
                                    .toStdString()
                                    .c_str());
            break;
        }
    }
    state.counters["file_MB"] = double(QFileInfo(dbPath).size()) / double(kMegabyte);
}
BENCHMARK(BM_CheckAfterTheStart)->Arg(30)->Arg(300)->Arg(1200)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

MORVEX_BENCHMARK_MAIN(QCoreApplication)

// A store that does not keep a log takes the trend file it made for it away
// again: after a store into a read-only database, onto a full disk or with
// logs rolled back alone, the data folder holds the files it held before and
// the files of the logs the database now holds, nothing else; a file an
// earlier log reads is left byte for byte as it was.
#include "download/LogStoreSequence.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/DurableFiles.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "support/FileSizeLimit.h"
#include "support/PanelTestSupport.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using paneltest::countOf;

// Every file under the data folder with its bytes.
QMap<QString, QByteArray> dataFiles()
{
    QMap<QString, QByteArray> out;
    QDirIterator it(AppGlobals::dataFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QFileInfo(it.next()).absoluteFilePath();
        QFile f(path);
        out.insert(path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return out;
}

// The trend files the trend logs of the database read, by the file layout:
// <data folder>/yy/mm/<name>.Das for the folder key "mm/yy" (the builder's
// names hold no character the file name would replace).
QSet<QString> filesTheDatabaseReads()
{
    QSet<QString> out;
    LogDatabase db;
    QList<DbRow> rows;
    EXPECT_TRUE(db.open(AppGlobals::DatabasePath));
    EXPECT_TRUE(
        db.select(QStringLiteral("SELECT FolderID, Names FROM Log_head WHERE Types IN (1, 2, 9)"), {}, rows));
    for (const DbRow &r : std::as_const(rows)) {
        const QString key = r.value(0).toString();
        out.insert(
            QFileInfo(QStringLiteral("%1/%2/%3/%4.Das")
                          .arg(AppGlobals::dataFolder(), key.mid(3, 2), key.left(2), r.value(1).toString()))
                .absoluteFilePath());
    }
    return out;
}

QStringList sortedKeys(const QSet<QString> &set)
{
    QStringList out(set.cbegin(), set.cend());
    out.sort();
    return out;
}

class FailedStoreFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        instrument.setRomNumber(4711);
        instrument.setSerialNo(QStringLiteral("INST-1"));
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        // An earlier download: the first interval log of the image below.
        storeimage::Counts first;
        first.intervals = 1;
        first.alarms = 0;
        ASSERT_TRUE(
            storeimage::storeImage(scope.file(QStringLiteral("first.DAT")), storeimage::image(first)));
        before = dataFiles();
        ASSERT_EQ(before.size(), 1);
        ASSERT_EQ(sortedKeys(filesTheDatabaseReads()), before.keys());
        rowsBefore = countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head"));
        ASSERT_GT(rowsBefore, 0);

        // The download that fails: three interval trends (the first of them
        // stored already) and two alarm trends, with events of every kind.
        image = scope.file(QStringLiteral("MORVEX.DAT"));
        QFile f(image);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(storeimage::image({}));
    }

    void TearDown() override { DurableFiles::SetSyncForTest({}); }

    // Runs the store; the trend files it wrote whole are noted in written.
    LogStore::Result run()
    {
        DurableFiles::SetSyncForTest([this](const QString &path, QString *) {
            if (QFileInfo(path).isFile())
                written << QFileInfo(path).absoluteFilePath();
            return true;
        });
        LogStore::Options o;
        o.archiveOnFailure = false;
        o.databasePath = AppGlobals::DatabasePath;
        o.commLog = [this](const QString &text) { commLog << text; };
        return LogStore::Run(image, &instrument, o);
    }

    // The files of before and those the database's logs read now, each
    // earlier one with its bytes as they were.
    void expectOnlyFilesOfStoredLogs()
    {
        const QMap<QString, QByteArray> after = dataFiles();
        QSet<QString> expected = filesTheDatabaseReads();
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            expected.insert(it.key());
        EXPECT_EQ(after.keys(), sortedKeys(expected));
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            EXPECT_TRUE(after.value(it.key()) == it.value())
                << "earlier file changed: " << it.key().toStdString();
        }
        // No folder without a file is left behind for the logs not stored.
        QDirIterator folders(AppGlobals::dataFolder(), QDir::Dirs | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (folders.hasNext()) {
            const QString folder = folders.next();
            EXPECT_FALSE(QDir(folder).isEmpty()) << "empty folder left: " << folder.toStdString();
        }
    }

    TrendDataScope scope;
    clsInstrument instrument;
    QString image;
    QMap<QString, QByteArray> before;
    qint64 rowsBefore = 0;
    QStringList commLog;
    QStringList written;
};

} // namespace

TEST_F(FailedStoreFiles, ReadOnlyDatabaseKeepsNoFileOfTheLogsItRefused)
{
    // The store's connection is the one held here: no row can be written.
    LogDatabase held;
    ASSERT_TRUE(held.open(AppGlobals::DatabasePath));
    ASSERT_TRUE(held.exec(QStringLiteral("PRAGMA query_only = ON")));

    const LogStore::Result result = run();
    ASSERT_TRUE(held.exec(QStringLiteral("PRAGMA query_only = OFF")));

    EXPECT_FALSE(result.ok());
    EXPECT_GT(result.failed(), 0);
    // Two new interval and two alarm trend files were written whole; the
    // earlier log's file, the same again, was not written.
    EXPECT_EQ(written.size(), 4);
    EXPECT_FALSE(written.contains(before.firstKey()));
    EXPECT_TRUE(result.trendFilesLeft.isEmpty());
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head")), rowsBefore);
    expectOnlyFilesOfStoredLogs();
    EXPECT_EQ(dataFiles().size(), 1);
}

// A disk that fills up: at a limit the interval files fit under and the alarm
// files do not, and at one that no new byte fits under (every new file stays
// empty). The database cannot grow either, so no new log is stored.
class FullDiskStore : public FailedStoreFiles, public ::testing::WithParamInterface<int> {};

TEST_P(FullDiskStore, KeepsNoFileOfALogNotStored)
{
    LogStore::Result result;
    {
        FileSizeLimit full{rlim_t(GetParam())};
        ASSERT_TRUE(full.active());
        result = run();
    }
    EXPECT_FALSE(result.ok());
    // The new interval files fit under the first limit; under the second
    // every new file was made and stayed empty.
    EXPECT_EQ(written.size(), GetParam() > 0 ? 2 : 0);
    EXPECT_TRUE(result.trendFilesLeft.isEmpty());
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head")), rowsBefore);
    expectOnlyFilesOfStoredLogs();
    EXPECT_EQ(dataFiles().size(), 1);
    LogDatabase db;
    QVariant check;
    ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
    ASSERT_TRUE(db.scalar(QStringLiteral("PRAGMA integrity_check"), {}, check));
    EXPECT_EQ(check.toString(), QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(Limits, FullDiskStore, ::testing::Values(2048, 0));

TEST_F(FailedStoreFiles, LogsRolledBackAloneLoseTheirFilesAndTheStoredKeepTheirs)
{
    {
        // Interval trends cannot write their events: each new one is rolled
        // back in its savepoint, the alarm trends are stored.
        LogDatabase db;
        ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
        ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE Interval_Event")));
    }
    const LogStore::Result result = run();
    EXPECT_TRUE(result.committed);
    EXPECT_FALSE(result.ok());
    const LogStore::KindReport *intervals = result.report(LogStore::Kind::Intervals);
    ASSERT_NE(intervals, nullptr);
    EXPECT_EQ(intervals->failed, 2); // the first was stored before
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 2")), 2);
    EXPECT_EQ(written.size(), 4);

    expectOnlyFilesOfStoredLogs();
    EXPECT_EQ(dataFiles().size(), 3); // the earlier interval trend and the two alarm trends
}

TEST_F(FailedStoreFiles, OuterCommitThatFailsTakesEveryNewFileAway)
{
    // Every log stores in its savepoint; a deferred check then refuses the
    // commit of the whole.
    LogDatabase held;
    ASSERT_TRUE(held.open(AppGlobals::DatabasePath));
    ASSERT_TRUE(held.exec(QStringLiteral("CREATE TABLE Parent (id INTEGER PRIMARY KEY)")));
    ASSERT_TRUE(held.exec(QStringLiteral(
        "CREATE TABLE Orphan (p INTEGER REFERENCES Parent(id) DEFERRABLE INITIALLY DEFERRED)")));
    ASSERT_TRUE(held.exec(QStringLiteral(
        "CREATE TRIGGER RefuseCommit AFTER INSERT ON Log_head BEGIN INSERT INTO Orphan VALUES (1); END")));
    ASSERT_TRUE(held.exec(QStringLiteral("PRAGMA foreign_keys = ON")));

    const LogStore::Result result = run();
    ASSERT_TRUE(held.exec(QStringLiteral("PRAGMA foreign_keys = OFF")));

    EXPECT_FALSE(result.committed);
    EXPECT_EQ(result.failed(), 0); // each log was stored in its savepoint
    EXPECT_EQ(written.size(), 4);
    EXPECT_TRUE(result.trendFilesLeft.isEmpty());
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head")), rowsBefore);
    expectOnlyFilesOfStoredLogs();
    EXPECT_EQ(dataFiles().size(), 1);
}

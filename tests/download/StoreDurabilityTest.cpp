// The trend files of a store reach the disk before its rows are committed,
// and a file that cannot be synced fails the whole store.
#include "download/LogStoreSequence.h"
#include "model/clsInstrument.h"
#include "shared/DurableFiles.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "support/PanelTestSupport.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

struct SyncEvent {
    QString path;
    bool folder = false;
    qint64 size = -1;   // the file's size when it was synced
    int openLevels = 0; // database transactions still open at that moment
};

class StoreDurability : public ::testing::Test {
protected:
    void SetUp() override
    {
        instrument.setRomNumber(4711);
        instrument.setSerialNo(QStringLiteral("INST-1"));
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        image = scope.file(QStringLiteral("MORVEX.DAT"));
        QFile f(image);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(storeimage::image({}));
    }
    void TearDown() override { DurableFiles::SetSyncForTest({}); }

    LogStore::Result run()
    {
        LogStore::Options o;
        o.archiveOnFailure = false;
        o.databasePath = AppGlobals::DatabasePath;
        o.info = [this](const QString &text, Severity severity) {
            if (severity == Severity::Failure)
                failures << text;
        };
        o.commLog = [this](const QString &text) { commLog << text; };
        return LogStore::Run(image, &instrument, o);
    }

    // Every trend file under the data folder.
    QStringList trendFiles() const
    {
        QStringList out;
        QDirIterator it(scope.path(), {QStringLiteral("*.Das")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QFileInfo(it.next()).absoluteFilePath();
        // QDirIterator promises no order; the list is compared with another sorted one.
        out.sort();
        return out;
    }

    TrendDataScope scope;
    clsInstrument instrument;
    QString image;
    QStringList failures, commLog;
};

} // namespace

TEST_F(StoreDurability, EveryTrendFileIsSyncedWhileTheStoreIsStillUncommitted)
{
    QList<SyncEvent> events;
    DurableFiles::SetSyncForTest([&events](const QString &path, QString *) {
        SyncEvent e;
        const QFileInfo fi(path);
        e.path = fi.absoluteFilePath();
        e.folder = fi.isDir();
        // Taken at the moment of the sync and compared with the final size afterwards: a file
        // synced at 10 of its 20 bytes would show here as 10.
        e.size = fi.isDir() ? -1 : fi.size();
        LogDatabase db; // shares the store's connection
        // If the open fails, openLevels stays 0 and the check for at least 1 below fails, so a
        // missing reading cannot pass.
        if (db.open(AppGlobals::DatabasePath))
            e.openLevels = db.transactionDepth();
        events << e;
        return true;
    });

    const LogStore::Result result = run();
    ASSERT_TRUE(result.ok()) << failures.join(QLatin1Char('\n')).toStdString();

    const QStringList files = trendFiles();
    ASSERT_EQ(files.size(), 5); // three interval and two alarm trends
    QStringList syncedFiles, syncedFolders;
    bool folderSeen = false;
    for (const SyncEvent &e : events) {
        EXPECT_GE(e.openLevels, 1) << "synced after the commit: " << e.path.toStdString();
        if (e.folder) {
            syncedFolders << e.path;
            folderSeen = true;
            continue;
        }
        // Files come first, then folders: a folder's sync makes the names in it durable, so it has
        // to follow the files it lists.
        EXPECT_FALSE(folderSeen) << "a file synced after the folders";
        EXPECT_EQ(e.size, QFileInfo(e.path).size()) << "synced before it was whole: " << e.path.toStdString();
        syncedFiles << e.path;
    }
    syncedFiles.sort();
    // The lists must match entry for entry, so a file synced twice fails as well as one left out.
    EXPECT_EQ(syncedFiles, files);
    for (const QString &f : files)
        EXPECT_TRUE(syncedFolders.contains(QFileInfo(f).absolutePath())) << f.toStdString();
    EXPECT_GT(paneltest::countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head")), 0);
}

TEST_F(StoreDurability, FileThatCannotBeSyncedFailsTheStoreAndKeepsNoRow)
{
    int calls = 0;
    DurableFiles::SetSyncForTest([&calls](const QString &path, QString *error) {
        // The first sync passes and the second fails, so the store has to give up with one file
        // already synced.
        if (++calls == 2) {
            *error = QStringLiteral("%1: Input/output error").arg(path);
            return false;
        }
        return true;
    });

    const LogStore::Result result = run();
    EXPECT_FALSE(result.committed);
    EXPECT_FALSE(result.ok()); // so nothing goes on to clear the instrument
    EXPECT_TRUE(result.databaseError.contains(QStringLiteral("Input/output error")))
        << result.databaseError.toStdString();
    EXPECT_FALSE(failures.isEmpty());
    EXPECT_TRUE(commLog.contains(result.databaseError));
    // The rows went with the rollback: a later download stores the logs again.
    EXPECT_EQ(paneltest::countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head")), 0);
    EXPECT_EQ(paneltest::countOf(QStringLiteral("SELECT COUNT(*) FROM Interval_Event")), 0);
}

TEST(DurableFiles, OutsideABatchAFileIsSyncedAtOnceAndABatchWaitsForItsFiles)
{
    QTemporaryDir dir;
    QStringList synced;
    DurableFiles::SetSyncForTest([&synced](const QString &path, QString *) {
        synced << QFileInfo(path).fileName();
        return true;
    });
    auto write = [&dir](const char *name) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("abc");
        return DurableFiles::Written(f);
    };
    EXPECT_TRUE(write("alone.Das"));
    // One write outside a batch gives two syncs, the file and then its folder.
    EXPECT_EQ(synced, (QStringList{QStringLiteral("alone.Das"), QFileInfo(dir.path()).fileName()}));
    synced.clear();
    {
        DurableFiles::Batch batch;
        EXPECT_TRUE(write("a.Das"));
        {
            DurableFiles::Batch inner; // hands its files on to the outer batch
            EXPECT_TRUE(write("b.Das"));
        }
        EXPECT_TRUE(synced.isEmpty());
        // The inner batch ended without a Sync, so b.Das now waits here beside a.Das; their folder
        // is not counted.
        EXPECT_EQ(batch.Pending(), 2u);
        EXPECT_TRUE(batch.Sync());
        EXPECT_EQ(batch.Pending(), 0u);
    }
    // Both files share a folder, which is synced once after them: three entries, not four.
    EXPECT_EQ(synced, (QStringList{QStringLiteral("a.Das"), QStringLiteral("b.Das"),
                                   QFileInfo(dir.path()).fileName()}));
    DurableFiles::SetSyncForTest({});

    // The real sync on a real file.
    DurableFiles::Batch real;
    EXPECT_TRUE(write("real.Das"));
    QString why;
    EXPECT_TRUE(real.Sync(&why)) << why.toStdString();
}

// A store that fails says in the information box why and what to do, in the
// language in force: the cause is the one the test brought about (another
// connection holding the database, a disk filled to leave too little room),
// never one guessed from the failure's words.
#include "download/DownloadRoad.h"
#include "download/LogStoreSequence.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/CauseTexts.h"
#include "shared/LogDatabaseCheck.h"
#include "shared/modMainTexts.h"
#include "support/DatabaseHeldElsewhere.h"
#include "support/LanguageScope.h"
#include "support/RoadTestSupport.h"
#include "support/StoreImageSupport.h"
#include "support/TmpfsDisk.h"
#include "support/TrendTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <sys/mount.h>

namespace {

// The line of text number with ~1 where and ~2 any system cause: whether
// line is it.
bool isCauseLine(const QString &line, int number, const QString &where)
{
    const QString marker = QStringLiteral("\x01");
    const QStringList parts = roadtest::text(number, {where, marker}).split(marker);
    if (parts.size() == 1)
        return line == parts.first();
    return line.startsWith(parts.first()) && line.endsWith(parts.last());
}

// The lines of the box that are the cause line.
int causeLines(const roadtest::Recorder &rec, int number, const QString &where)
{
    int n = 0;
    for (const roadtest::Line &l : rec.info)
        if (l.severity == Severity::Failure && isCauseLine(l.text, number, where))
            ++n;
    return n;
}

// The Log_head rows the engine itself counts in the file (-1: not read).
int engineLogRows(const QString &path)
{
    sqlite3 *engine = nullptr;
    int n = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &engine, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(engine, "SELECT count(*) FROM Log_head", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(engine);
    return n;
}

class StoreFailureCause : public ::testing::TestWithParam<modMain::TextLanguage> {};

std::string causeBox(const roadtest::Recorder &rec)
{
    return rec.texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace

// The log database held by another connection all through the store: no
// log is stored, and the box says the database is in use, by which file, and
// to close that program or wait, then download again.
TEST_P(StoreFailureCause, DatabaseHeldByAnotherProgram)
{
    UserScope user(GetParam());
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    const QString image = scope.file(QStringLiteral("source.bin"));
    ASSERT_TRUE(simlink::writeFile(image, storeimage::image({})));
    DatabaseHeldElsewhere other(AppGlobals::DatabasePath);
    ASSERT_TRUE(other.Held());
    roadtest::Recorder rec;
    const DownloadRoad::ImportResult r =
        DownloadRoad::ImportImage(image, scope.file(QStringLiteral("MORVEX.DAT")), nullptr, rec.hooks());
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.store.cause, LogStore::FailureCause::DatabaseHeld);
    EXPECT_EQ(causeLines(rec, 20183, AppGlobals::DatabasePath), 1) << causeBox(rec);
    EXPECT_EQ(causeLines(rec, 20182, AppGlobals::dataFolder()), 0) << causeBox(rec);
}

// A program that runs without its log database (the start found it damaged,
// or could not make its folder): no log is stored, and the box says that the
// program runs without its database, in place of a failure with no cause.
TEST_P(StoreFailureCause, NoDatabaseIsTheCause)
{
    UserScope user(GetParam());
    TrendDataScope scope;
    const QString image = scope.file(QStringLiteral("source.bin"));
    ASSERT_TRUE(simlink::writeFile(image, storeimage::image({})));
    AppGlobals::DatabasePath.clear();
    roadtest::Recorder rec;
    const DownloadRoad::ImportResult r =
        DownloadRoad::ImportImage(image, scope.file(QStringLiteral("MORVEX.DAT")), nullptr, rec.hooks());
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.store.cause, LogStore::FailureCause::NoDatabase);
    EXPECT_EQ(causeLines(rec, 20190, QString()), 1) << causeBox(rec);
    for (const int other : {20182, 20183, 20184})
        EXPECT_EQ(causeLines(rec, other, QString()), 0) << causeBox(rec);
}

// The disk of the data folder and the database filled to leave less room
// than the trend files of the logs take: the box says the disk is full,
// which folder's, and to make room, then download again.
TEST_P(StoreFailureCause, DiskFull)
{
    UserScope user(GetParam());
    TrendDataScope scope;
    TmpfsDisk disk(8 << 20);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason();
    AppGlobals::DataLocation = disk.Root();
    AppGlobals::DatabasePath = disk.Root() + QStringLiteral("/MORVEX.db");
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    // The image lies on a disk with room; three interval logs of 8,000
    // samples each need about a megabyte of trend files.
    storeimage::Counts counts;
    counts.intervalWords = 8000;
    const QString image = scope.file(QStringLiteral("source.bin"));
    ASSERT_TRUE(simlink::writeFile(image, storeimage::image(counts)));
    ASSERT_TRUE(disk.LeaveRoom(64 * 1024));
    roadtest::Recorder rec;
    const DownloadRoad::ImportResult r =
        DownloadRoad::ImportImage(image, scope.file(QStringLiteral("MORVEX.DAT")), nullptr, rec.hooks());
    EXPECT_FALSE(r.ok());
    EXPECT_GT(r.store.failed(), 0);
    EXPECT_EQ(r.store.cause, LogStore::FailureCause::DiskFull);
    EXPECT_EQ(causeLines(rec, 20182, AppGlobals::dataFolder()), 1) << causeBox(rec);
    EXPECT_EQ(causeLines(rec, 20183, AppGlobals::DatabasePath), 0) << causeBox(rec);
}

// The data folder's disk mounted read-only after the database was made
// there: the box says the database or the folder cannot be written to, and
// to make them writable.
TEST_P(StoreFailureCause, ReadOnlyDisk)
{
    UserScope user(GetParam());
    TrendDataScope scope;
    TmpfsDisk disk(8 << 20);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason();
    AppGlobals::DataLocation = disk.Root();
    AppGlobals::DatabasePath = disk.Root() + QStringLiteral("/MORVEX.db");
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    const QString image = scope.file(QStringLiteral("source.bin"));
    ASSERT_TRUE(simlink::writeFile(image, storeimage::image({})));
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(disk.Root()).constData(), "tmpfs",
                      MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr),
              0)
        << std::strerror(errno);
    roadtest::Recorder rec;
    const DownloadRoad::ImportResult r =
        DownloadRoad::ImportImage(image, scope.file(QStringLiteral("MORVEX.DAT")), nullptr, rec.hooks());
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.store.cause, LogStore::FailureCause::NotWritable);
    EXPECT_EQ(causeLines(rec, 20184, AppGlobals::dataFolder()) + causeLines(rec, 20184, disk.Root()), 1)
        << causeBox(rec);
    EXPECT_EQ(causeLines(rec, 20182, AppGlobals::dataFolder()), 0) << causeBox(rec);
}

// A log database is named, but what is at its path is not the file its check
// read, or does not open: nothing at all (moved away after the check), a
// folder, another database. No log is stored, no row goes into whatever is
// at the path (counted by the engine itself), and the box says why in the
// operator's words, naming the file: never the per-kind lines alone.
TEST_P(StoreFailureCause, DatabaseNamedButNotTheFileCheckedIsTheCause)
{
    enum class Put { Nothing, Folder, OtherDatabase };
    for (const Put put : {Put::Nothing, Put::Folder, Put::OtherDatabase}) {
        SCOPED_TRACE(int(put));
        UserScope user(GetParam());
        TrendDataScope scope;
        const QString path = AppGlobals::DatabasePath;
        ASSERT_TRUE(modMain::CreateLogDatabase(path));
        LogDatabaseCheck::Options structure;
        structure.scope = LogDatabaseCheck::Scope::Structure;
        ASSERT_TRUE(LogDatabaseCheck().Run(path, structure).damage.isEmpty());
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".away")));
        if (put == Put::Folder) {
            ASSERT_TRUE(QDir().mkdir(path));
        }
        if (put == Put::OtherDatabase) {
            ASSERT_TRUE(modMain::CreateLogDatabase(path));
        }
        const QString image = scope.file(QStringLiteral("source.bin"));
        ASSERT_TRUE(simlink::writeFile(image, storeimage::image({})));
        roadtest::Recorder rec;
        const DownloadRoad::ImportResult r =
            DownloadRoad::ImportImage(image, scope.file(QStringLiteral("MORVEX.DAT")), nullptr, rec.hooks());
        EXPECT_FALSE(r.ok());
        EXPECT_GT(r.store.found(), 0);
        EXPECT_EQ(r.store.found(), r.store.failed());
        EXPECT_EQ(r.store.cause, LogStore::FailureCause::NotUsable);
        const QString why = roadtest::text(put == Put::Nothing  ? CauseTexts::kFileGone
                                           : put == Put::Folder ? CauseTexts::kFolderInItsPlace
                                                                : CauseTexts::kOtherFileInItsPlace);
        const QString line =
            roadtest::text(20191, {path, roadtest::text(20189, {why})});
        EXPECT_EQ(std::count_if(rec.info.cbegin(), rec.info.cend(),
                                [&line](const roadtest::Line &l) {
                                    return l.severity == Severity::Failure && l.text == line;
                                }),
                  1)
            << causeBox(rec);
        for (const int other : {20182, 20183, 20184, 20190})
            EXPECT_EQ(causeLines(rec, other, path), 0) << causeBox(rec);
        for (const QString &file : {path, path + QStringLiteral(".away")}) {
            if (QFileInfo(file).isFile()) {
                EXPECT_EQ(engineLogRows(file), 0) << file.toStdString();
            }
        }
    }
}

// A store with room and the database free says no cause: nothing failed.
TEST_P(StoreFailureCause, NoCauseWhenEveryLogIsStored)
{
    UserScope user(GetParam());
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    const QString image = scope.file(QStringLiteral("source.bin"));
    ASSERT_TRUE(simlink::writeFile(image, storeimage::image({})));
    roadtest::Recorder rec;
    const DownloadRoad::ImportResult r =
        DownloadRoad::ImportImage(image, scope.file(QStringLiteral("MORVEX.DAT")), nullptr, rec.hooks());
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.store.cause, LogStore::FailureCause::None);
    for (const int number : {20182, 20183, 20184}) {
        const QString head =
            roadtest::text(number, {QStringLiteral("\x02")}).split(QStringLiteral("\x02")).first();
        for (const QString &line : rec.texts())
            EXPECT_FALSE(line.startsWith(head)) << causeBox(rec);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StoreFailureCause,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese),
                         [](const ::testing::TestParamInfo<modMain::TextLanguage> &i) {
                             return i.param == modMain::TextLanguage::Japanese ? std::string("Japanese")
                                                                               : std::string("English");
                         });

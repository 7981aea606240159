// Each failed store tells the cause the failure itself gave, brought about
// here for real: a disk filled up, a disk mounted read-only, a database file
// this user may not write on a disk it may, a database file it may write in
// a folder it may not (where its journal goes), a trend folder it may not write
// while the database takes rows, another program holding the file or in a
// write transaction of its own. The bracket holds the system's words in the
// operator's language (glibc's own Japanese words), or is left out; never
// the engine's English, never a log's record state.
#include "download/LogStoreSequence.h"
#include "shared/AppGlobals.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "support/DatabaseHeldElsewhere.h"
#include "support/LanguageScope.h"
#include "support/RoadTestSupport.h"
#include "support/StoreImageSupport.h"
#include "support/TmpfsDisk.h"
#include "support/TrendTestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class CauseCase {
    DiskFull,               // database and data folder on one full disk
    DatabaseDiskFull,       // only the database's disk is full
    TrendDiskFull,          // only the data folder's disk is full
    ReadOnlyDisk,           // database and data folder on a disk mounted read-only
    ReadOnlyDatabaseFile,   // a database file this user may not write, on a writable disk
    ReadOnlyDatabaseFolder, // a database file this user may write, in a folder it may not
    TrendFolderReadOnly,    // the data folder read-only, the database writable
    HeldExclusive,          // another program holds the file (reads refused too)
    WriteTransaction,       // another program in a write transaction (BEGIN IMMEDIATE)
};

struct CauseWordsCase {
    CauseCase what;
    const char *name;
    int text;           // 20182, 20183 or 20184
    int words;          // the system's words (a text number), 0 for none
    bool whereDatabase; // ~1 names the database (else its folder or the data folder)
};

const CauseWordsCase kCauseWordsCases[] = {
    // A full disk is said by the sentence alone, without the system's words.
    {CauseCase::DiskFull, "DiskFull", 20182, 0, false},
    {CauseCase::DatabaseDiskFull, "DatabaseDiskFull", 20182, 0, false},
    {CauseCase::TrendDiskFull, "TrendDiskFull", 20182, 0, false},
    {CauseCase::ReadOnlyDisk, "ReadOnlyDisk", 20184, 25577, false},
    {CauseCase::ReadOnlyDatabaseFile, "ReadOnlyDatabaseFile", 20184, 25575, true},
    {CauseCase::ReadOnlyDatabaseFolder, "ReadOnlyDatabaseFolder", 20184, 25575, true},
    {CauseCase::TrendFolderReadOnly, "TrendFolderReadOnly", 20184, 25577, false},
    {CauseCase::HeldExclusive, "HeldExclusive", 20183, 0, true},
    {CauseCase::WriteTransaction, "WriteTransaction", 20183, 0, true},
};

// The file system user of this thread for a scope: root's permission checks
// are those of the other account. Outside root, the user is already one that
// file modes bind.
class OtherFileUser {
public:
    OtherFileUser()
    {
        if (::geteuid() == 0)
            m_saved = ::setfsuid(kNobody);
    }
    ~OtherFileUser()
    {
        if (::geteuid() == 0)
            ::setfsuid(uid_t(m_saved));
    }
    OtherFileUser(const OtherFileUser &) = delete;
    OtherFileUser &operator=(const OtherFileUser &) = delete;
    static constexpr uid_t kNobody = 65534;

private:
    int m_saved = 0;
};

using CauseWordsParam = std::tuple<CauseWordsCase, modMain::TextLanguage>;

class StoreCauseWords : public ::testing::TestWithParam<CauseWordsParam> {};

std::string causeWordsBox(const QList<roadtest::Line> &lines)
{
    std::string out;
    for (const roadtest::Line &l : lines)
        out += l.text.toStdString() + "\n";
    return out;
}

} // namespace

TEST_P(StoreCauseWords, TheBracketIsTheFailuresOwnCause)
{
    const CauseWordsCase c = std::get<0>(GetParam());
    UserScope user(std::get<1>(GetParam()));
    TrendDataScope scope;
    const QString image = scope.file(QStringLiteral("MORVEX.DAT"));
    storeimage::Counts counts;
    counts.intervalWords = 3000; // trend files of some 100 KiB each
    ASSERT_TRUE(simlink::writeFile(image, storeimage::image(counts)));

    // Where the database and the trend files go for the case.
    std::unique_ptr<TmpfsDisk> disk, dataDisk;
    std::unique_ptr<ReadOnlyView> view;
    std::unique_ptr<DatabaseHeldElsewhere> other;
    std::unique_ptr<OtherFileUser> fileUser;
    const auto mount = [](std::unique_ptr<TmpfsDisk> &d, qint64 size) {
        d = std::make_unique<TmpfsDisk>(size);
        return d->Mounted();
    };
    switch (c.what) {
    case CauseCase::DiskFull:
    case CauseCase::ReadOnlyDisk:
        if (!mount(disk, 8 << 20))
            GTEST_SKIP() << disk->SkipReason();
        AppGlobals::DataLocation = disk->Root();
        AppGlobals::DatabasePath = disk->Root() + QStringLiteral("/MORVEX.db");
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        if (c.what == CauseCase::DiskFull)
            ASSERT_TRUE(disk->LeaveRoom(64 * 1024));
        else
            ASSERT_TRUE(disk->RemountReadOnly());
        break;
    case CauseCase::DatabaseDiskFull:
        if (!mount(disk, 2 << 20))
            GTEST_SKIP() << disk->SkipReason();
        AppGlobals::DatabasePath = disk->Root() + QStringLiteral("/MORVEX.db");
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(disk->LeaveRoom(0));
        break;
    case CauseCase::TrendDiskFull:
        if (!mount(dataDisk, 2 << 20))
            GTEST_SKIP() << dataDisk->SkipReason();
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        AppGlobals::DataFolder = dataDisk->Root();
        ASSERT_TRUE(dataDisk->LeaveRoom(16 * 1024));
        break;
    case CauseCase::TrendFolderReadOnly: {
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(QDir().mkpath(scope.file(QStringLiteral("trend"))));
        view = std::make_unique<ReadOnlyView>(scope.file(QStringLiteral("trend")));
        if (!view->ReadOnly())
            GTEST_SKIP() << view->SkipReason();
        AppGlobals::DataFolder = view->Root();
        break;
    }
    case CauseCase::ReadOnlyDatabaseFile:
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        // The folders are the other user's to write; the database file is not.
        ASSERT_EQ(::chmod(QFile::encodeName(scope.path()).constData(), 0777), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(AppGlobals::DatabasePath).constData(), 0444), 0);
        fileUser = std::make_unique<OtherFileUser>();
        break;
    case CauseCase::ReadOnlyDatabaseFolder:
        // The database in a folder of its own that the other user may not
        // write (its journal cannot be made beside it); the file and the
        // data folder are the other user's to write.
        ASSERT_TRUE(QDir().mkdir(scope.file(QStringLiteral("db"))));
        AppGlobals::DatabasePath = scope.file(QStringLiteral("db/MORVEX.db"));
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_EQ(::chmod(QFile::encodeName(scope.path()).constData(), 0777), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(AppGlobals::DatabasePath).constData(), 0666), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(scope.file(QStringLiteral("db"))).constData(), 0555), 0);
        fileUser = std::make_unique<OtherFileUser>();
        break;
    case CauseCase::HeldExclusive:
    case CauseCase::WriteTransaction:
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        other = std::make_unique<DatabaseHeldElsewhere>(
            AppGlobals::DatabasePath,
            c.what == CauseCase::HeldExclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
        ASSERT_TRUE(other->Held());
        break;
    }

    QList<roadtest::Line> lines;
    const LogStore::Result result = roadtest::storeKeepingLines(image, lines);
    fileUser.reset();
    other.reset();

    EXPECT_FALSE(result.ok());
    const QString bracket =
        c.words ? modMain::LoadResText(20189, {modMain::LoadResText(c.words)}) : QString();
    QStringList wheres;
    if (c.whereDatabase)
        wheres << AppGlobals::DatabasePath;
    else
        wheres << AppGlobals::dataFolder() << QFileInfo(AppGlobals::DatabasePath).absolutePath();
    int said = 0, otherCauses = 0;
    for (const roadtest::Line &l : std::as_const(lines)) {
        for (const QString &where : std::as_const(wheres))
            if (l.severity == Severity::Failure && l.text == modMain::LoadResText(c.text, {where, bracket}))
                ++said;
        for (const int number : {20182, 20183, 20184}) {
            const QString head =
                modMain::LoadResText(number, {QStringLiteral("\x02")}).split(QStringLiteral("\x02")).first();
            if (number != c.text && l.text.startsWith(head))
                ++otherCauses;
        }
    }
    EXPECT_EQ(said, 1) << causeWordsBox(lines);
    EXPECT_EQ(otherCauses, 0) << causeWordsBox(lines);
}

INSTANTIATE_TEST_SUITE_P(Causes, StoreCauseWords,
                         ::testing::Combine(::testing::ValuesIn(kCauseWordsCases),
                                            ::testing::Values(modMain::TextLanguage::English,
                                                              modMain::TextLanguage::Japanese)),
                         [](const ::testing::TestParamInfo<CauseWordsParam> &i) {
                             return std::string(std::get<0>(i.param).name) +
                                    (std::get<1>(i.param) == modMain::TextLanguage::Japanese ? "Japanese"
                                                                                             : "English");
                         });

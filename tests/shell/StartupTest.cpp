// Start-up without windows: command-line switches, the data root, the
// database lock, opening and upgrading the log database, log generations.
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/ShellStartup.h"
#include "shared/modMainTexts.h"
#include "support/LanguageScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>
#include <vector>

using namespace ShellStartup;

namespace {
// The words a lock file's error is told in: a refused permission in those of
// the text table in force (the user acts on it), any other as the system
// gives them.
QString lockCause(int error)
{
    if (error == EACCES)
        return modMain::CurrentTextLanguage() == modMain::TextLanguage::Japanese
                   ? QStringLiteral("許可がありません")
                   : QStringLiteral("Permission denied");
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

TEST(StartupCommandLine, Switches)
{
    struct Case {
        QStringList args;
        bool debug, hidden;
        QString path;
    } cases[] = {
        {{}, false, false, ""},
        {{"-d:c:/data"}, false, false, "c:/data"}, // lower case, path keeps its case
        {{"-D:\"/My Data/x\"", "-DEBUG"}, true, false, "/My Data/x"},
        {{"-D:/My Data"}, false, false, "/My Data"},       // one argument holds the blank
        {{"-D:/My", "Data"}, false, false, "/My"},         // unquoted path ends with its argument
        {{"-D:", "/srv/data"}, false, false, "/srv/data"}, // blanks after "-D:"
        {{"-D:   /srv/data"}, false, false, "/srv/data"},
        {{"-D:\"/a b\"tail"}, false, false, "/a b"},
        {{"-D:\"/open"}, false, false, ""}, // no closing quote
        {{"-D:/first", "-D:/second"}, false, false, "/first"},
        // Switches are found anywhere in the upper-cased line, inside words too.
        {{"-D:/data-debug/x"}, true, false, "/data-debug/x"},
        {{"-D:/srv/a-8KTRUP"}, false, true, "/srv/a-8KTRUP"},
        {{"-debug", "-8ktrup"}, true, true, ""},
        {{"-DEBUGX"}, true, false, ""},
        {{"x-Debug"}, true, false, ""},
        {{"-8KTRUP-D:/b"}, false, true, "/b"},
        {{"/srv/x-d:/y"}, false, false, "/y"}, // "-D:" inside a word opens the path too
    };
    for (const auto &c : cases) {
        const Switches s = ParseCommandLine(c.args);
        EXPECT_EQ(s.DebugMode, c.debug) << c.args.join(' ').toStdString();
        EXPECT_EQ(s.HiddenMode, c.hidden) << c.args.join(' ').toStdString();
        EXPECT_EQ(s.CommandLineDataPath, c.path) << c.args.join(' ').toStdString();
    }
}

TEST(StartupPaths, DataRootAndLockName)
{
    EXPECT_EQ(DataRoot("/cmd", "/ini", "/prog"), "/cmd");
    EXPECT_EQ(DataRoot("", "/ini/", "/prog"), "/ini");
    EXPECT_EQ(DataRoot("", "", "/prog"), "/prog");
    EXPECT_EQ(JoinPath("/", "MORVEX.db"), "/MORVEX.db");
    EXPECT_EQ(JoinPath("/d", "Data"), "/d/Data");
    EXPECT_EQ(LockFilePath("/d/MORVEX.db"), "/d/MORVEX.LCK");
    EXPECT_EQ(LockFilePath("/d/MORVEX.mdb"), "/d/MORVEX.LCK");
}

namespace {
// Environment variables set for one test and put back as they were.
class VariablesScope {
public:
    VariablesScope(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            m_kept.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }
    ~VariablesScope()
    {
        for (const Kept &k : m_kept) {
            if (k.set)
                qputenv(k.name, k.value);
            else
                qunsetenv(k.name);
        }
    }
    VariablesScope(const VariablesScope &) = delete;
    VariablesScope &operator=(const VariablesScope &) = delete;

private:
    struct Kept {
        const char *name;
        bool set;
        QByteArray value;
    };
    std::vector<Kept> m_kept;
};

// A user name no environment holds by chance.
QByteArray someUserName(const char *stem)
{
    return QByteArray(stem) + '-' + QByteArray::number(QRandomGenerator::global()->bounded(100000, 999999));
}
} // namespace

// The holder named in the lock file is USERNAME's user where it is set, USER's
// only where USERNAME is missing or empty: the lock file's second line, as a
// copy kept out reads it.
TEST(StartupLock, TheHolderIsUsernameBeforeUser)
{
    const VariablesScope scope{"USERNAME", "USER", "COMPUTERNAME"};
    const QByteArray computer = someUserName("pc"), username = someUserName("username"),
                     user = someUserName("user");
    qputenv("COMPUTERNAME", computer);
    struct Case {
        const char *name;
        std::optional<QByteArray> usernameVariable, userVariable;
        QByteArray named;
    };
    const Case cases[] = {
        {"both set", username, user, username},
        {"USERNAME alone", username, std::nullopt, username},
        {"USER alone", std::nullopt, user, user},
        {"USERNAME empty", QByteArray(), user, user},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto &[variable, value] :
             {std::pair{"USERNAME", c.usernameVariable}, {"USER", c.userVariable}}) {
            if (value)
                qputenv(variable, *value);
            else
                qunsetenv(variable);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MORVEX.LCK"));
        DatabaseLock holder;
        ASSERT_EQ(holder.Acquire(path), DatabaseLock::Result::Acquired);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), computer + "\r\n" + c.named + "\r\n");
        DatabaseLock keptOut;
        QString holderComputer, holderUser;
        EXPECT_EQ(keptOut.Acquire(path, &holderComputer, &holderUser), DatabaseLock::Result::HeldElsewhere);
        EXPECT_EQ(holderUser.toUtf8(), c.named);
        holder.Release();
    }
}

TEST(StartupLock, HeldLockNamesItsHolderAndALeftLockDoesNotBlock)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("MORVEX.LCK");
    // A lock file left behind by a copy that crashed: nobody holds it.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OLDPC\r\nolduser\r\n");
    }
    DatabaseLock first;
    ASSERT_EQ(first.Acquire(path), DatabaseLock::Result::Acquired);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()),
                  DatabaseLock::ComputerName() + "\r\n" + DatabaseLock::UserName() + "\r\n");
    }
    DatabaseLock second;
    QString computer, user;
    EXPECT_EQ(second.Acquire(path, &computer, &user), DatabaseLock::Result::HeldElsewhere);
    EXPECT_EQ(computer, DatabaseLock::ComputerName());
    EXPECT_EQ(user, DatabaseLock::UserName());
    EXPECT_TRUE(QFile::exists(path)); // the holder's file is left alone
    first.Release();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(second.Acquire(path), DatabaseLock::Result::Acquired);
}

// A copy ends, by either road, between another copy's open of the lock file
// and its lock; a third starts before or after that lock. One of the two
// holds the lock, and it is the file the path names.
TEST(StartupLock, ACopyEndingBetweenAnotherOnesOpenAndLock)
{
    for (const bool removed : {true, false}) {
        for (const bool thirdFirst : {true, false}) {
            SCOPED_TRACE(std::string(removed ? "released" : "closed") +
                         (thirdFirst ? ", third before the lock" : ", third after the lock"));
            QTemporaryDir dir;
            const QString path = dir.filePath("MORVEX.LCK");
            DatabaseLock first, second, third;
            ASSERT_EQ(first.Acquire(path), DatabaseLock::Result::Acquired);
            DatabaseLock::Result thirdResult = DatabaseLock::Result::LockFailed;
            bool stepped = false;
            DatabaseLock::SetStepForTest([&](DatabaseLock::TestStep step) {
                if (step != DatabaseLock::TestStep::OpenedNotLocked || std::exchange(stepped, true))
                    return;
                removed ? first.Release() : first.Close();
                if (thirdFirst)
                    thirdResult = third.Acquire(path);
            });
            const DatabaseLock::Result secondResult = second.Acquire(path);
            DatabaseLock::SetStepForTest({});
            if (!thirdFirst)
                thirdResult = third.Acquire(path);
            DatabaseLock &holder = thirdFirst ? third : second;
            EXPECT_EQ(thirdFirst ? thirdResult : secondResult, DatabaseLock::Result::Acquired);
            EXPECT_EQ(thirdFirst ? secondResult : thirdResult, DatabaseLock::Result::HeldElsewhere);
            EXPECT_EQ(int(first.Held()) + int(second.Held()) + int(third.Held()), 1);
            EXPECT_TRUE(holder.Held());
            DatabaseLock probe;
            EXPECT_EQ(probe.Acquire(path), DatabaseLock::Result::HeldElsewhere);
        }
    }
}

// A copy starts while another is half-way through its release (the file
// deleted, not yet closed), and a further one after it: one of the two holds
// the lock.
TEST(StartupLock, ACopyStartingWhileAnotherReleases)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("MORVEX.LCK");
    DatabaseLock first, second, third;
    ASSERT_EQ(first.Acquire(path), DatabaseLock::Result::Acquired);
    DatabaseLock::Result secondResult = DatabaseLock::Result::LockFailed;
    DatabaseLock::SetStepForTest([&](DatabaseLock::TestStep step) {
        if (step == DatabaseLock::TestStep::DeletedNotClosed)
            secondResult = second.Acquire(path);
    });
    first.Release();
    DatabaseLock::SetStepForTest({});
    EXPECT_EQ(secondResult, DatabaseLock::Result::Acquired);
    EXPECT_EQ(third.Acquire(path), DatabaseLock::Result::HeldElsewhere);
    EXPECT_FALSE(first.Held());
    EXPECT_TRUE(second.Held());
    EXPECT_FALSE(third.Held());
}

// The program's immediate ends leave the file on disk with its holder's
// names, unlocked, and the next start takes it; a release deletes only the
// file it holds, never one put at the path since.
TEST(StartupLock, EndsLeaveTheFileOrDeleteOnlyTheirOwn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("MORVEX.LCK");
    const QByteArray names =
        (DatabaseLock::ComputerName() + "\r\n" + DatabaseLock::UserName() + "\r\n").toUtf8();
    DatabaseLock first;
    ASSERT_EQ(first.Acquire(path), DatabaseLock::Result::Acquired);
    first.Close();
    EXPECT_FALSE(first.Held());
    QFile left(path);
    ASSERT_TRUE(left.open(QIODevice::ReadOnly));
    EXPECT_EQ(left.readAll(), names);
    left.close();

    // A longer file left behind is written over whole.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("A-MUCH-LONGER-COMPUTER-NAME\r\nand-a-much-longer-user-name\r\n");
    }
    DatabaseLock second;
    ASSERT_EQ(second.Acquire(path), DatabaseLock::Result::Acquired);
    ASSERT_TRUE(left.open(QIODevice::ReadOnly));
    EXPECT_EQ(left.readAll(), names);
    left.close();

    // Another file put at the path while the lock is held is not ours to delete.
    const QString other = dir.filePath("other");
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OTHER\r\nsomeone\r\n");
    }
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    second.Release();
    EXPECT_FALSE(second.Held());
    ASSERT_TRUE(left.open(QIODevice::ReadOnly));
    EXPECT_EQ(left.readAll(), "OTHER\r\nsomeone\r\n");
}

namespace {
// A failure of one system call of the lock's taking, and what it must come to.
struct LockFailureCase {
    DatabaseLock::FailPoint point;
    int error;
    DatabaseLock::Result result;     // on a new lock file
    DatabaseLock::Result leftResult; // on a file left behind, held by nobody
    int replaceError = 0;            // the deletion of that file fails so too
};
constexpr LockFailureCase kLockFailures[] = {
    // The file cannot be opened for writing: a full disk, a read-only file
    // system, a folder or file without write rights. A file left behind is
    // read: nobody holds it, and it cannot be replaced (on a read-only file
    // system nothing can; a file of another user in a folder this one may
    // not change).
    {DatabaseLock::FailPoint::Open, ENOSPC, DatabaseLock::Result::OpenFailed,
     DatabaseLock::Result::OpenFailed},
    {DatabaseLock::FailPoint::Open, EROFS, DatabaseLock::Result::OpenFailed,
     DatabaseLock::Result::LeftBehind},
    {DatabaseLock::FailPoint::Open, EACCES, DatabaseLock::Result::OpenFailed,
     DatabaseLock::Result::LeftBehind, EACCES},
    {DatabaseLock::FailPoint::Open, EPERM, DatabaseLock::Result::OpenFailed, DatabaseLock::Result::LeftBehind,
     EPERM},
    // The system keeps no locks on that file system.
    {DatabaseLock::FailPoint::Lock, ENOLCK, DatabaseLock::Result::LockFailed,
     DatabaseLock::Result::LockFailed},
    {DatabaseLock::FailPoint::Lock, EWOULDBLOCK, DatabaseLock::Result::HeldElsewhere,
     DatabaseLock::Result::HeldElsewhere},
    // The lock is taken; the names do not fit on the disk.
    {DatabaseLock::FailPoint::WriteNames, ENOSPC, DatabaseLock::Result::Acquired,
     DatabaseLock::Result::Acquired},
    {DatabaseLock::FailPoint::WriteNames, EIO, DatabaseLock::Result::Acquired,
     DatabaseLock::Result::Acquired},
};

std::string lockFailureName(const LockFailureCase &c)
{
    static const char *const points[] = {"open", "lock", "names", "replace"};
    return std::string(points[int(c.point)]) + " fails with " + std::strerror(c.error) +
           (c.replaceError ? std::string(", replace with ") + std::strerror(c.replaceError) : std::string());
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}
} // namespace

// Every system call of the lock's taking failing in turn, on a new lock file
// and on one an earlier copy left behind: either the lock is held (and holds
// off the next copy) or nothing is held and the system's words say why. No
// result lets a copy run unlocked, and a file that names nobody never names
// an earlier holder.
TEST(StartupLock, EachFailurePointHoldsTheLockOrSaysWhy)
{
    const QByteArray leftNames = "OLDPC\r\nolduser\r\n";
    for (const LockFailureCase &c : kLockFailures) {
        for (const bool leftBehind : {false, true}) {
            SCOPED_TRACE(lockFailureName(c) + (leftBehind ? ", a file left behind" : ", no file"));
            QTemporaryDir dir;
            const QString path = dir.filePath("MORVEX.LCK");
            if (leftBehind) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(leftNames);
            }
            DatabaseLock::SetFailureForTest(c.point, c.error);
            DatabaseLock::SetFailureForTest(DatabaseLock::FailPoint::Replace, c.replaceError);
            DatabaseLock lock;
            QString leftComputer, leftUser;
            const DatabaseLock::Result result = lock.Acquire(path, &leftComputer, &leftUser);
            DatabaseLock::SetFailureForTest(c.point, 0);
            DatabaseLock::SetFailureForTest(DatabaseLock::FailPoint::Replace, 0);
            EXPECT_EQ(result, leftBehind ? c.leftResult : c.result);
            EXPECT_EQ(lock.Held(), result == DatabaseLock::Result::Acquired);

            const bool failed = result == DatabaseLock::Result::OpenFailed ||
                                result == DatabaseLock::Result::LockFailed ||
                                result == DatabaseLock::Result::LeftBehind;
            EXPECT_EQ(lock.FailureReason(), failed ? lockCause(c.error) : QString());
            if (failed && leftBehind) { // the names left there are not touched
                EXPECT_EQ(fileBytes(path), leftNames);
            }
            if (result == DatabaseLock::Result::LeftBehind) { // and name who left it
                EXPECT_EQ(leftComputer + "|" + leftUser, "OLDPC|olduser");
            }

            // The next copy to start: kept out exactly while the lock is held.
            DatabaseLock next;
            QString nextComputer, nextUser;
            const DatabaseLock::Result nextResult = next.Acquire(path, &nextComputer, &nextUser);
            EXPECT_EQ(nextResult,
                      lock.Held() ? DatabaseLock::Result::HeldElsewhere : DatabaseLock::Result::Acquired);
            if (c.point == DatabaseLock::FailPoint::WriteNames) {
                EXPECT_FALSE(lock.NamesWritten());
                EXPECT_EQ(fileBytes(path), QByteArray()); // never the earlier holder's names
                EXPECT_EQ(nextComputer + "|" + nextUser, "|");
                // Once there is room, the holder names itself to the next.
                EXPECT_TRUE(lock.WriteNames());
                EXPECT_TRUE(lock.NamesWritten());
                EXPECT_EQ(next.Acquire(path, &nextComputer, &nextUser), DatabaseLock::Result::HeldElsewhere);
                EXPECT_EQ(nextComputer + "|" + nextUser,
                          DatabaseLock::ComputerName() + "|" + DatabaseLock::UserName());
                // Given up, the lock goes to the next copy, which names itself.
                lock.Release();
                EXPECT_EQ(next.Acquire(path), DatabaseLock::Result::Acquired);
                EXPECT_TRUE(next.NamesWritten());
                EXPECT_EQ(QString::fromUtf8(fileBytes(path)),
                          DatabaseLock::ComputerName() + "\r\n" + DatabaseLock::UserName() + "\r\n");
            }
        }
    }
}

// The lock file and a new database get the modes the umask gives (0666
// before it), so the users of one data folder share them.
TEST(StartupLock, LockFileAndDatabaseMadeUnderTheUmask)
{
    for (const mode_t mask : {mode_t(002), mode_t(022), mode_t(077)}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        QTemporaryDir dir;
        const mode_t saved = ::umask(mask);
        DatabaseLock lock;
        const OpenOutcome out = OpenLogDatabase(dir.path(), lock);
        ::umask(saved);
        ASSERT_EQ(out.state, OpenOutcome::State::Ready) << out.message.toStdString();
        for (const QString &name : {QStringLiteral("MORVEX.LCK"), QStringLiteral("MORVEX.db")}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(name)).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask) << name.toStdString();
        }
    }
}

// A lock file this user may not write is read: held, its holder is named;
// left behind by nobody, it is replaced where the folder allows and the lock
// taken, else the copy that left it is named and nothing is touched.
TEST(StartupLock, AFileThisUserMayNotWriteIsReadForItsHolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("MORVEX.LCK");
    DatabaseLock holder;
    ASSERT_EQ(holder.Acquire(path), DatabaseLock::Result::Acquired);
    DatabaseLock::SetFailureForTest(DatabaseLock::FailPoint::Open, EACCES);
    DatabaseLock other;
    QString computer, user;
    EXPECT_EQ(other.Acquire(path, &computer, &user), DatabaseLock::Result::HeldElsewhere);
    EXPECT_EQ(computer + "|" + user, DatabaseLock::ComputerName() + "|" + DatabaseLock::UserName());
    EXPECT_FALSE(other.Held());
    holder.Close(); // ended without its unload: the file stays
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OLDPC\r\nolduser\r\n");
    }

    DatabaseLock::SetFailureForTest(DatabaseLock::FailPoint::Replace, EPERM);
    EXPECT_EQ(other.Acquire(path, &computer, &user), DatabaseLock::Result::LeftBehind);
    EXPECT_EQ(computer + "|" + user, "OLDPC|olduser");
    EXPECT_EQ(other.FailureReason(), lockCause(EACCES));
    {
        // Told in the table's language, whatever language glibc speaks.
        LanguageScope japanese(modMain::TextLanguage::Japanese);
        EXPECT_EQ(other.Acquire(path, &computer, &user), DatabaseLock::Result::LeftBehind);
        EXPECT_EQ(other.FailureReason(), QStringLiteral("許可がありません"));
    }
    EXPECT_TRUE(QFile::exists(path));
    DatabaseLock::SetFailureForTest(DatabaseLock::FailPoint::Replace, 0);
    // Replaced: the file left goes, and a new one is made in its place (the
    // open for writing of the new file works here once the old one is gone).
    int opens = 0;
    DatabaseLock::SetStepForTest([&](DatabaseLock::TestStep step) {
        if (step == DatabaseLock::TestStep::OpenedNotLocked && ++opens == 1)
            DatabaseLock::SetFailureForTest(DatabaseLock::FailPoint::Open, 0);
    });
    EXPECT_EQ(other.Acquire(path), DatabaseLock::Result::Acquired);
    DatabaseLock::SetStepForTest({});
    DatabaseLock::SetFailureForTest(DatabaseLock::FailPoint::Open, 0);
    EXPECT_EQ(opens, 2); // the file left, read; the new one, written
    EXPECT_EQ(QString::fromUtf8(fileBytes(path)),
              DatabaseLock::ComputerName() + "\r\n" + DatabaseLock::UserName() + "\r\n");
    EXPECT_TRUE(other.Held());
    DatabaseLock probe;
    EXPECT_EQ(probe.Acquire(path), DatabaseLock::Result::HeldElsewhere);
}

TEST(StartupDatabase, NewFolderGetsDatabaseRowsAndLock)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("root");
    DatabaseLock lock;
    const OpenOutcome out = OpenLogDatabase(root, lock);
    ASSERT_EQ(out.state, OpenOutcome::State::Ready) << out.message.toStdString();
    EXPECT_TRUE(QFileInfo(root + "/Data").isDir());
    EXPECT_EQ(out.databasePath, root + "/MORVEX.db");
    EXPECT_TRUE(lock.Held());
    EXPECT_TRUE(QFile::exists(root + "/MORVEX.LCK"));
    EXPECT_EQ(out.certificateId.size(), 36);
    EXPECT_TRUE(out.addedColumns.isEmpty());

    LogDatabase db;
    ASSERT_TRUE(db.open(out.databasePath));
    QList<DbRow> rows;
    ASSERT_TRUE(db.select("SELECT OBJECT, ADMIN FROM M_RIGHTUSE ORDER BY ADMIN", {}, rows));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("ADMIN").toString(), "0");
    EXPECT_EQ(rows[0].value("OBJECT").toString(), "CERTIFICATE_COUNT");
    EXPECT_EQ(rows[1].value("OBJECT").toString(), out.certificateId);
    db.close();

    // A second start keeps the identity and writes no further rows.
    lock.Release();
    const OpenOutcome again = OpenLogDatabase(root, lock);
    EXPECT_EQ(again.certificateId, out.certificateId);
    ASSERT_TRUE(db.open(out.databasePath));
    QVariant count;
    ASSERT_TRUE(db.scalar("SELECT COUNT(*) FROM M_RIGHTUSE", {}, count));
    EXPECT_EQ(count.toInt(), 2);
}

TEST(StartupDatabase, HeldElsewhereLeavesTheDatabaseAlone)
{
    QTemporaryDir dir;
    DatabaseLock other;
    ASSERT_TRUE(QDir().mkdir(dir.filePath("r")));
    ASSERT_EQ(other.Acquire(dir.filePath("r/MORVEX.LCK")), DatabaseLock::Result::Acquired);
    DatabaseLock mine;
    const OpenOutcome out = OpenLogDatabase(dir.filePath("r"), mine);
    EXPECT_EQ(out.state, OpenOutcome::State::LockedElsewhere);
    EXPECT_EQ(out.holderUser, DatabaseLock::UserName());
    EXPECT_FALSE(QFile::exists(dir.filePath("r/MORVEX.db"))); // nothing created or upgraded
    EXPECT_FALSE(mine.Held());
}

// A lock that cannot be taken ends the opening before the database is made
// or touched, with the lock file's path and the system's words; a lock whose
// names could not be written is a lock, and the opening goes on.
TEST(StartupDatabase, NoLockLeavesTheDatabaseAloneAndSaysWhy)
{
    for (const LockFailureCase &c : kLockFailures) {
        if (c.result == DatabaseLock::Result::HeldElsewhere)
            continue; // HeldElsewhereLeavesTheDatabaseAlone
        SCOPED_TRACE(lockFailureName(c));
        QTemporaryDir dir;
        const QString root = dir.filePath("r");
        DatabaseLock::SetFailureForTest(c.point, c.error);
        DatabaseLock lock;
        const OpenOutcome out = OpenLogDatabase(root, lock);
        DatabaseLock::SetFailureForTest(c.point, 0);
        EXPECT_EQ(out.lockPath, root + "/MORVEX.LCK");
        EXPECT_EQ(lock.Held(), c.result == DatabaseLock::Result::Acquired);
        switch (c.result) {
        case DatabaseLock::Result::Acquired:
            EXPECT_EQ(out.state, OpenOutcome::State::Ready) << out.message.toStdString();
            EXPECT_TRUE(QFile::exists(root + "/MORVEX.db"));
            break;
        case DatabaseLock::Result::OpenFailed:
        case DatabaseLock::Result::LockFailed:
            EXPECT_EQ(out.state, c.result == DatabaseLock::Result::OpenFailed
                                     ? OpenOutcome::State::LockOpenFailed
                                     : OpenOutcome::State::LockFailed);
            EXPECT_EQ(out.message, lockCause(c.error));
            EXPECT_FALSE(QFile::exists(root + "/MORVEX.db"));
            EXPECT_TRUE(out.certificateId.isEmpty());
            break;
        case DatabaseLock::Result::HeldElsewhere:
        case DatabaseLock::Result::LeftBehind:
            break;
        }
    }
}

TEST(StartupDatabase, MissingParentFolderIsOneClearFailure)
{
    QTemporaryDir dir;
    DatabaseLock lock;
    const OpenOutcome out = OpenLogDatabase(dir.filePath("no/such/root"), lock);
    EXPECT_EQ(out.state, OpenOutcome::State::FolderFailed);
    EXPECT_EQ(out.message, dir.filePath("no/such/root"));
    EXPECT_FALSE(lock.Held());
}

TEST(StartupDatabase, OlderFileGetsMissingColumnsAndKeepsItsValues)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // An older release's file: without the columns later releases added, and
    // without T_CERTIFICATE and M_RIGHTUSE.
    QList<LogSchema::Table> old;
    for (LogSchema::Table t : LogSchema::tables()) {
        if (t.name == "T_CERTIFICATE" || t.name == "M_RIGHTUSE")
            continue;
        QList<LogSchema::Column> cols;
        for (const auto &c : t.columns) {
            bool later = false;
            for (const auto &lc : LogSchema::laterColumns())
                later = later || (lc.table.compare(t.name, Qt::CaseInsensitive) == 0 &&
                                  lc.column.name.compare(c.name, Qt::CaseInsensitive) == 0);
            if (!later)
                cols << c;
        }
        t.columns = cols;
        old << t;
    }
    QString error;
    ASSERT_TRUE(LogSchema::createDatabaseFile(root + "/MORVEX.db", old, &error)) << error.toStdString();
    {
        LogDatabase db;
        ASSERT_TRUE(db.open(root + "/MORVEX.db"));
        ASSERT_FALSE(db.columnExists("Log_head", "Gas6LoFlag"));
        ASSERT_TRUE(db.exec("INSERT INTO Log_head (SeqNo, Names, SerialNo) VALUES (?, ?, ?)",
                            {7, "it's a log", "SN1"}));
        // Nor had older files the lookup indexes.
        QList<DbRow> indexes;
        ASSERT_TRUE(db.select("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL", {},
                              indexes));
        ASSERT_FALSE(indexes.isEmpty());
        for (const DbRow &index : indexes)
            ASSERT_TRUE(db.exec("DROP INDEX " + index.value("name").toString()));
    }
    DatabaseLock lock;
    const OpenOutcome out = OpenLogDatabase(root, lock);
    ASSERT_EQ(out.state, OpenOutcome::State::Ready);
    EXPECT_TRUE(out.addedColumns.contains("Log_head.Gas6LoFlag"));
    LogDatabase db;
    ASSERT_TRUE(db.open(root + "/MORVEX.db"));
    for (const auto &lc : LogSchema::laterColumns())
        EXPECT_TRUE(db.columnExists(lc.table, lc.column.name)) << lc.column.name.toStdString();
    bool certificates = false;
    EXPECT_TRUE(db.tableExists("T_CERTIFICATE", certificates));
    EXPECT_TRUE(certificates);
    DbRow row;
    bool found = false;
    ASSERT_TRUE(db.selectFirst("SELECT * FROM Log_head WHERE SeqNo = ?", {7}, row, found));
    ASSERT_TRUE(found);
    EXPECT_EQ(row.value("Names").toString(), "it's a log");
    EXPECT_EQ(row.value("SerialNo").toString(), "SN1");
    EXPECT_EQ(row.value("Gas1LoFlag").toInt(), 0);
    EXPECT_FALSE(row.isNull("Gas6LoFlag"));
    for (const LogSchema::Table &t : LogSchema::tables()) {
        for (const QString &statement : LogSchema::indexStatements(t)) {
            const QString name = statement.section(' ', 5, 5);
            QVariant n;
            ASSERT_TRUE(
                db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?", {name}, n));
            EXPECT_EQ(n.toInt(), 1) << name.toStdString();
        }
    }
}

TEST(StartupSerialLog, NineGenerationsKept)
{
    QTemporaryDir dir;
    auto write = [&](const QString &name, const QByteArray &text) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    auto read = [&](const QString &name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    };
    write("SerialLog.log", "current");
    for (int n = 1; n <= 9; ++n)
        write(QString("SerialLog%1.log").arg(n), QByteArray::number(n));
    RotateSerialLog(dir.path());
    EXPECT_EQ(read("SerialLog1.log"), "current");
    EXPECT_EQ(read("SerialLog2.log"), "1");
    EXPECT_EQ(read("SerialLog9.log"), "8");
    EXPECT_FALSE(QFile::exists(dir.filePath("SerialLog.log")));

    write("SerialLog.log", "again");
    EXPECT_TRUE(DeleteSerialLog(dir.path()));
    EXPECT_FALSE(QFile::exists(dir.filePath("SerialLog.log")));
    EXPECT_EQ(read("SerialLog1.log"), "current"); // the numbered logs stay
}

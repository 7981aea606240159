// Copies of the program taking the database lock while others end: each copy
// is this test program run again as a process of its own
// (DatabaseLockCopy.Serve), holding one DatabaseLock and driven line by line
// through its standard input. A copy can be held between its open of the
// lock file and its lock, as a scheduler may hold it, while another ends and
// a third starts. Each copy writes its own computer and user name into the
// lock file (COMPUTERNAME copy-<n>, USERNAME user-<n>), so a copy that finds
// the lock held names the one that holds it.
//
// A copy can also run the main window's load, as the program starts, on a
// small file system of its own mounted for the test: full, or read-only.
// Whatever the disk, either one copy holds the lock and runs while the
// others are refused, or each copy says why it cannot take it and ends.
#include "link/modAddLib.h"
#include "shared/AppGlobals.h"
#include "shared/ShellStartup.h"
#include "shared/modMain.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using ShellStartup::DatabaseLock;

namespace {

constexpr const char *kLockCopyVariable = "MORVEX_LOCK_COPY";
constexpr const char *kLockCopyMark = "LOCK: ";

// ------------------------------------------------------------ the copy's side

void copyReply(const std::string &text)
{
    std::printf("%s%s\n", kLockCopyMark, text.c_str());
    std::fflush(stdout);
}

std::string copyCommand()
{
    std::string line;
    return std::getline(std::cin, line) ? line : std::string("quit");
}

std::string lockResultText(DatabaseLock::Result result, const QString &computer, const QString &user)
{
    switch (result) {
    case DatabaseLock::Result::Acquired:
        return "Acquired";
    case DatabaseLock::Result::HeldElsewhere:
        return "HeldElsewhere " + computer.toStdString() + " " + user.toStdString();
    case DatabaseLock::Result::OpenFailed:
        return "OpenFailed";
    case DatabaseLock::Result::LockFailed:
        break;
    case DatabaseLock::Result::LeftBehind:
        return "LeftBehind " + computer.toStdString() + " " + user.toStdString();
    }
    return "LockFailed";
}

// Takes and gives up the lock over and over, waiting a random while between
// each open of the lock file and its lock (which widens the moment another
// copy's end can fall into), and ending by either road. While it holds the
// lock it makes the holder file beside the lock file, which must not be
// there: finding it there means another copy holds the lock too.
std::string churnLock(const QString &path, int rounds, unsigned seed)
{
    std::mt19937 random(seed);
    auto pause = [&](int most) {
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, most)(random)));
    };
    DatabaseLock::SetStepForTest([&](DatabaseLock::TestStep step) {
        if (step == DatabaseLock::TestStep::OpenedNotLocked)
            pause(2000);
    });
    const QByteArray holder = QFile::encodeName(path + QStringLiteral(".holder"));
    DatabaseLock lock;
    int acquired = 0, overlaps = 0, failed = 0;
    for (int round = 0; round < rounds; ++round) {
        switch (lock.Acquire(path)) {
        case DatabaseLock::Result::Acquired: {
            ++acquired;
            const int fd = ::open(holder.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0 && errno == EEXIST)
                ++overlaps;
            else if (fd >= 0)
                ::close(fd);
            pause(1000);
            if (fd >= 0)
                ::unlink(holder.constData());
            if (random() % 2 == 0)
                lock.Release();
            else
                lock.Close();
            break;
        }
        case DatabaseLock::Result::HeldElsewhere:
            pause(500);
            break;
        case DatabaseLock::Result::OpenFailed:
        case DatabaseLock::Result::LockFailed:
        case DatabaseLock::Result::LeftBehind:
            ++failed;
            break;
        }
    }
    DatabaseLock::SetStepForTest({});
    return "churned acquired=" + std::to_string(acquired) + " overlaps=" + std::to_string(overlaps) +
           " failed=" + std::to_string(failed);
}

// Runs the main window's load as the program's start does: "Ready" when the
// program runs on (the window is kept, the database lock with it), else
// "EndProgram" (the window goes, as the program ends), each followed by the
// boxes it showed, " | " before each.
std::string loadWindow(std::unique_ptr<frmMain> &window, const QString &programFolder,
                       const QString &dataRoot)
{
    QDir::setCurrent(programFolder);
    AppGlobals::CommandLineDataPath = dataRoot;
    modAddLib::SetDeviceLister([] { return QList<modAddLib::SerialDevice>{}; });
    std::string boxes;
    MsgBox::SetHandler([&](const MsgBox::Request &r) {
        boxes += " | " + QString(r.text).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString();
        return QMessageBox::Ok;
    });
    window = std::make_unique<frmMain>();
    const bool runs = window->Load() == frmMain::LoadResult::Ready;
    if (!runs)
        window.reset();
    MsgBox::SetHandler({});
    return (runs ? "Ready" : "EndProgram") + boxes;
}

// ------------------------------------------------------------ the test's side

// One copy, started at once; it ends when the object goes.
// The system user a copy runs as, and its umask; a copy started by root
// without one runs as root.
struct CopyUser {
    uid_t uid;
    gid_t gid;
    mode_t umask;
};

class LockCopyProcess {
public:
    // A copy whose environment names no user (USERNAME and USER unset, as a
    // service or a scheduled task starts it).
    struct NoUserVariables {};

    LockCopyProcess(const QString &lockPath, int number, std::optional<CopyUser> user = std::nullopt)
        : LockCopyProcess(lockPath, number, user, true)
    {
    }
    LockCopyProcess(const QString &lockPath, int number, NoUserVariables)
        : LockCopyProcess(lockPath, number, std::nullopt, false)
    {
    }
    LockCopyProcess(const QString &lockPath, int number, std::optional<CopyUser> user, bool userVariables)
        : m_name("copy-" + std::to_string(number) + " user-" + std::to_string(number))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kLockCopyVariable), lockPath);
        env.insert(QStringLiteral("COMPUTERNAME"), QStringLiteral("copy-%1").arg(number));
        if (userVariables) {
            env.insert(QStringLiteral("USERNAME"), QStringLiteral("user-%1").arg(number));
        } else {
            env.remove(QStringLiteral("USERNAME"));
            env.remove(QStringLiteral("USER"));
        }
        if (user) {
            // Root's home and runtime folder are not the other user's.
            env.insert(QStringLiteral("HOME"), QDir::tempPath());
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            // In the child, before the program runs: the user's groups, group
            // and user (a copy left as root would prove nothing: it ends at
            // once), and its umask.
            m_process.setChildProcessModifier([u = *user] {
                ::umask(u.umask);
                if (::setgroups(0, nullptr) != 0 || ::setgid(u.gid) != 0 || ::setuid(u.uid) != 0)
                    ::_exit(126);
            });
        }
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=DatabaseLockCopy.Serve")});
    }
    ~LockCopyProcess()
    {
        if (m_process.state() != QProcess::NotRunning && !Finish())
            m_process.kill();
        m_process.waitForFinished(60000);
    }
    LockCopyProcess(const LockCopyProcess &) = delete;
    LockCopyProcess &operator=(const LockCopyProcess &) = delete;

    // "copy-<n> user-<n>": what the lock file of this copy says.
    const std::string &Name() const { return m_name; }

    void Send(const std::string &command)
    {
        m_process.write(QByteArray::fromStdString(command + "\n"));
        m_process.waitForBytesWritten(60000);
    }
    // The copy's next reply, or what it printed when none came.
    std::string Reply()
    {
        const QDeadlineTimer deadline(std::chrono::minutes(3));
        for (;;) {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith(kLockCopyMark))
                    return line.mid(qsizetype(std::strlen(kLockCopyMark))).toStdString();
                m_output += line + '\n';
            }
            if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime())))
                return "no reply; the copy said:\n" + m_output.toStdString() +
                       m_process.readAllStandardError().toStdString();
        }
    }
    std::string Ask(const std::string &command)
    {
        Send(command);
        return Reply();
    }
    // Ends the copy as a power cut or kill -9 does: no unload, no end of its
    // own; the system lets go of what it held.
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished(60000);
    }
    // Ends the copy; true when its run passed.
    bool Finish()
    {
        Send("quit");
        return m_process.waitForFinished(60000) && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
    QByteArray m_output;
    std::string m_name;
};

// Who holds the lock, as a copy starting now finds it: the names in the lock
// file when it is held, "nobody" when it is free (the probe leaves it free
// again, and the file on disk).
std::string lockHolderSeen(const QString &path)
{
    DatabaseLock probe;
    QString computer, user;
    switch (probe.Acquire(path, &computer, &user)) {
    case DatabaseLock::Result::Acquired:
        probe.Close();
        return "nobody";
    case DatabaseLock::Result::HeldElsewhere:
        return computer.toStdString() + " " + user.toStdString();
    case DatabaseLock::Result::OpenFailed:
    case DatabaseLock::Result::LockFailed:
    case DatabaseLock::Result::LeftBehind:
        break;
    }
    return "failed";
}

// The names of the copies that say they hold the lock, in their order.
std::string copiesHolding(std::initializer_list<LockCopyProcess *> copies)
{
    std::string names;
    for (LockCopyProcess *copy : copies) {
        const std::string said = copy->Ask("held");
        if (said != "free")
            names += (names.empty() ? "" : ", ") + (said == "held" ? copy->Name() : said);
    }
    return names;
}

// Three copies on one lock file in a folder of their own.
struct ThreeLockCopies {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("MORVEX.LCK"));
    LockCopyProcess first{path, 1}, second{path, 2}, third{path, 3};

    // The copies that say they hold the lock.
    std::string Holding() { return copiesHolding({&first, &second, &third}); }
    void Finish()
    {
        for (LockCopyProcess *copy : {&first, &second, &third})
            EXPECT_TRUE(copy->Finish()) << copy->Name();
    }
};

// The two ways a copy ends: the main window's unload deletes the file, the
// program's immediate ends leave it on disk.
struct CopyEnd {
    const char *command;
    bool fileStays;
};
constexpr CopyEnd kCopyEnds[] = {{"release", false}, {"close", true}};

// A tmpfs of 64 KiB mounted on a folder of its own for one test, given back
// at the end: a disk that can be filled, or made read-only, without touching
// any other. Mounting needs root (CAP_SYS_ADMIN); where it is refused,
// Refusal() says why.
class SmallDisk {
public:
    explicit SmallDisk(const char *options) : m_options(options)
    {
        if (!QDir().mkdir(m_root))
            m_refusal = "the mount point cannot be made";
        else if (::mount("tmpfs", QFile::encodeName(m_root).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                         m_options) != 0)
            m_refusal = std::strerror(errno);
        else
            m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_root).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    const std::string &Refusal() const { return m_refusal; }
    const QString &Root() const { return m_root; }
    QString FilePath(const QString &name) const { return m_root + QLatin1Char('/') + name; }

    // Writes a filler file until the disk has no room for another byte;
    // false when it never filled.
    bool FillBytes()
    {
        QFile filler(FilePath(QStringLiteral("filler-bytes")));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        m_fillers << filler.fileName();
        const QByteArray block(4096, 'x');
        for (int n = 0; n < 1024; ++n) {
            if (filler.write(block) != block.size() || !filler.flush())
                return true;
        }
        return false;
    }
    // Makes empty files until the disk has no room for another file; false
    // when it never filled.
    bool FillFiles()
    {
        for (int n = 0; n < 1024; ++n) {
            QFile filler(FilePath(QStringLiteral("filler-%1").arg(n)));
            if (!filler.open(QIODevice::WriteOnly))
                return true;
            m_fillers << filler.fileName();
        }
        return false;
    }
    // Deletes the filler files.
    void Free()
    {
        for (const QString &filler : std::as_const(m_fillers))
            QFile::remove(filler);
        m_fillers.clear();
    }
    bool RemountReadOnly()
    {
        return ::mount(nullptr, QFile::encodeName(m_root).constData(), nullptr,
                       MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, m_options) == 0;
    }

private:
    QTemporaryDir m_dir;
    QString m_root = m_dir.filePath(QStringLiteral("disk"));
    const char *m_options;
    bool m_mounted = false;
    std::string m_refusal;
    QStringList m_fillers;
};

// Why a test on a small disk does not run here.
std::string smallDiskRefused(const SmallDisk &disk)
{
    return "a 64 KiB tmpfs cannot be mounted here (" + disk.Refusal() +
           "): the lock on a full and on a read-only disk is checked only where the tests may mount one "
           "(root, with CAP_SYS_ADMIN)";
}

// The program's start in a copy, on the small disk, from the program folder.
std::string loadCommand(const QTemporaryDir &program, const SmallDisk &disk)
{
    return "load " + program.path().toStdString() + " " + disk.Root().toStdString();
}

bool startsWith(const std::string &text, const std::string &start)
{
    return text.compare(0, start.size(), start) == 0;
}

} // namespace

// The copy itself, run by the tests below in a process of its own.
TEST(DatabaseLockCopy, Serve)
{
    if (qEnvironmentVariableIsEmpty(kLockCopyVariable))
        GTEST_SKIP() << "run as a copy of its own by the DatabaseLockCopies tests";
    const QString path = qEnvironmentVariable(kLockCopyVariable);
    DatabaseLock lock;
    std::unique_ptr<frmMain> window;
    for (;;) {
        std::istringstream words(copyCommand());
        std::string command;
        words >> command;
        if (command == "quit")
            break;
        if (command == "acquire" || command == "acquire-paused") {
            // Held after its first open until told to go on.
            const bool paused = command == "acquire-paused";
            int opens = 0;
            DatabaseLock::SetStepForTest([&](DatabaseLock::TestStep step) {
                if (step == DatabaseLock::TestStep::OpenedNotLocked && ++opens == 1 && paused) {
                    copyReply("opened");
                    EXPECT_EQ(copyCommand(), "go");
                }
            });
            QString computer, user;
            const DatabaseLock::Result result = lock.Acquire(path, &computer, &user);
            DatabaseLock::SetStepForTest({});
            copyReply(lockResultText(result, computer, user));
        } else if (command == "release" || command == "release-paused") {
            // Held half-way until told to go on.
            if (command == "release-paused") {
                DatabaseLock::SetStepForTest([](DatabaseLock::TestStep step) {
                    if (step == DatabaseLock::TestStep::DeletedNotClosed) {
                        copyReply("releasing");
                        EXPECT_EQ(copyCommand(), "go");
                    }
                });
            }
            lock.Release();
            DatabaseLock::SetStepForTest({});
            copyReply("done");
        } else if (command == "close") {
            lock.Close();
            copyReply("done");
        } else if (command == "held") {
            copyReply(lock.Held() ? "held" : "free");
        } else if (command == "load") {
            // The program's start on the data root given, from the program
            // folder given: its answer, and every box it showed.
            std::string programFolder, dataRoot;
            words >> programFolder >> dataRoot;
            copyReply(
                loadWindow(window, QString::fromStdString(programFolder), QString::fromStdString(dataRoot)));
        } else if (command == "run") {
            // The running program's own events for the milliseconds given
            // (its timers fire meanwhile), whatever they do.
            int milliseconds = 0;
            words >> milliseconds;
            const QDeadlineTimer deadline(milliseconds);
            while (!deadline.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            copyReply("done");
        } else if (command == "settle") {
            // The running program's own events, until its lock file names it:
            // a holder tries every second, so a few seconds is plenty.
            const QDeadlineTimer deadline(std::chrono::seconds(20));
            QFile lockFile(path);
            while (lockFile.size() == 0 && !deadline.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            copyReply(lockFile.size() > 0 ? "named" : "unnamed");
        } else if (command == "unload") {
            if (window)
                window->Unload();
            window.reset();
            copyReply("done");
        } else if (command == "churn") {
            int rounds = 0;
            unsigned seed = 0;
            words >> rounds >> seed;
            copyReply(churnLock(path, rounds, seed));
        } else {
            ADD_FAILURE() << "unknown command " << command;
            copyReply("unknown");
        }
    }
}

// The first copy holds the lock; the second opens the lock file and is held
// there; the first ends, by either road; the third starts, before or after
// the second goes on to lock. Whatever the order, one of them holds the lock,
// the other is told who does, and the file at the path is the holder's.
TEST(DatabaseLockCopies, OneHoldsWhenACopyEndsBetweenAnotherOnesOpenAndLock)
{
    for (const CopyEnd &end : kCopyEnds) {
        for (const bool secondFirst : {false, true}) {
            SCOPED_TRACE(std::string("first copy's end: ") + end.command +
                         (secondFirst ? ", second locks before the third starts"
                                      : ", third starts before the second locks"));
            ThreeLockCopies copies;
            const QString &path = copies.path;
            LockCopyProcess &first = copies.first, &second = copies.second, &third = copies.third;
            ASSERT_EQ(first.Ask("acquire"), "Acquired");
            second.Send("acquire-paused");
            ASSERT_EQ(second.Reply(), "opened");
            ASSERT_EQ(first.Ask(end.command), "done");
            EXPECT_EQ(QFile::exists(path), end.fileStays);

            std::string secondSaid, thirdSaid;
            if (secondFirst) {
                secondSaid = second.Ask("go");
                thirdSaid = third.Ask("acquire");
            } else {
                thirdSaid = third.Ask("acquire");
                secondSaid = second.Ask("go");
            }
            LockCopyProcess &holder = secondFirst ? second : third;
            LockCopyProcess &other = secondFirst ? third : second;
            EXPECT_EQ(secondFirst ? secondSaid : thirdSaid, "Acquired");
            EXPECT_EQ(secondFirst ? thirdSaid : secondSaid, "HeldElsewhere " + holder.Name());
            EXPECT_EQ(copies.Holding(), holder.Name());
            EXPECT_EQ(lockHolderSeen(path), holder.Name());

            // The holder ends the same way; the other takes the lock.
            ASSERT_EQ(holder.Ask(end.command), "done");
            EXPECT_EQ(other.Ask("acquire"), "Acquired");
            EXPECT_EQ(copies.Holding(), other.Name());
            EXPECT_EQ(lockHolderSeen(path), other.Name());
            copies.Finish();
        }
    }
}

// A copy starts while another is half-way through its release, and a
// further one after it: one of the two holds the lock.
TEST(DatabaseLockCopies, OneHoldsWhenACopyStartsWhileAnotherReleases)
{
    ThreeLockCopies copies;
    ASSERT_EQ(copies.first.Ask("acquire"), "Acquired");
    copies.first.Send("release-paused");
    ASSERT_EQ(copies.first.Reply(), "releasing");
    EXPECT_EQ(copies.second.Ask("acquire"), "Acquired");
    ASSERT_EQ(copies.first.Ask("go"), "done");
    EXPECT_EQ(copies.third.Ask("acquire"), "HeldElsewhere " + copies.second.Name());
    EXPECT_EQ(copies.Holding(), copies.second.Name());
    EXPECT_EQ(lockHolderSeen(copies.path), copies.second.Name());
    copies.Finish();
}

// Released and taken again by another process, round after round, by both
// roads: a copy that opened the file before the holder ended gets the lock
// every time, and the file then names it.
TEST(DatabaseLockCopies, RoundTripBetweenTwoCopies)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MORVEX.LCK"));
    LockCopyProcess one(path, 1), two(path, 2);
    ASSERT_EQ(one.Ask("acquire"), "Acquired");
    LockCopyProcess *holder = &one, *other = &two;
    for (int round = 0; round < 8; ++round) {
        const CopyEnd &end = kCopyEnds[round % 2];
        SCOPED_TRACE("round " + std::to_string(round) + ", end " + end.command);
        EXPECT_EQ(other->Ask("acquire"), "HeldElsewhere " + holder->Name());
        EXPECT_EQ(lockHolderSeen(path), holder->Name());
        other->Send("acquire-paused");
        ASSERT_EQ(other->Reply(), "opened");
        ASSERT_EQ(holder->Ask(end.command), "done");
        ASSERT_EQ(other->Ask("go"), "Acquired");
        EXPECT_EQ(copiesHolding({&one, &two}), other->Name());
        EXPECT_EQ(lockHolderSeen(path), other->Name());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString name = QString::fromStdString(other->Name());
        EXPECT_EQ(file.readAll(),
                  (name.section(' ', 0, 0) + "\r\n" + name.section(' ', 1, 1) + "\r\n").toUtf8());
        std::swap(holder, other);
    }
    EXPECT_TRUE(one.Finish());
    EXPECT_TRUE(two.Finish());
}

// Three copies take and give up the lock as fast as they can, each waiting a
// random while between its open and its lock and ending by either road at
// random; none ever finds another inside while it holds the lock.
TEST(DatabaseLockCopies, NeverTwoHoldersUnderRandomInterleaving)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MORVEX.LCK"));
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<std::unique_ptr<LockCopyProcess>> copies;
    for (int n = 1; n <= 3; ++n)
        copies.push_back(std::make_unique<LockCopyProcess>(path, n));
    for (size_t n = 0; n < copies.size(); ++n)
        copies[n]->Send("churn 300 " + std::to_string(seed + n));
    int acquired = 0;
    for (const auto &copy : copies) {
        const std::string said = copy->Reply();
        int got = -1, overlaps = -1, failed = -1;
        ASSERT_EQ(
            std::sscanf(said.c_str(), "churned acquired=%d overlaps=%d failed=%d", &got, &overlaps, &failed),
            3)
            << said;
        EXPECT_EQ(overlaps, 0) << copy->Name();
        EXPECT_EQ(failed, 0) << copy->Name();
        acquired += got;
        EXPECT_TRUE(copy->Finish()) << copy->Name();
    }
    EXPECT_GT(acquired, 0);
    EXPECT_EQ(lockHolderSeen(path), "nobody");
}

// A full disk under a database made while there was room: the first copy
// takes the lock though its names do not fit in the file, and runs; every
// later copy is refused, before and after room is made, for as long as it
// holds the lock, and once there is room the first names itself to them.
// Once it ends, a copy starting on the freed disk holds the lock and names
// itself. (A copy that cannot make the database at all runs without one and
// holds no lock: the start's own tests.)
TEST(DatabaseLockCopies, FullDiskOneCopyHoldsTheLockOthersAreRefused)
{
    SmallDisk disk("size=1m");
    if (!disk.Refusal().empty())
        GTEST_SKIP() << smallDiskRefused(disk);
    QTemporaryDir program;
    const QString lockPath = disk.FilePath(QStringLiteral("MORVEX.LCK"));
    LockCopyProcess first(lockPath, 1), second(lockPath, 2), third(lockPath, 3);
    const std::string load = loadCommand(program, disk);
    const std::string made = first.Ask(load);
    ASSERT_EQ(made, "Ready") << made;
    ASSERT_EQ(first.Ask("unload"), "done");
    ASSERT_TRUE(QFile::exists(disk.FilePath(QStringLiteral("MORVEX.db"))));
    ASSERT_TRUE(disk.FillBytes());
    const std::string heldUnnamed = "EndProgram | " + modMain::LoadResText(5791, lockPath).toStdString();

    const std::string firstSaid = first.Ask(load);
    EXPECT_TRUE(startsWith(firstSaid, "Ready")) << firstSaid;
    EXPECT_EQ(second.Ask(load), heldUnnamed);
    EXPECT_EQ(lockHolderSeen(lockPath), " "); // held, by a copy the file does not name
    // The disk stays full while the holder runs through more than two of its
    // tries (one a second): its names still do not fit.
    EXPECT_EQ(first.Ask("run 2600"), "done");
    EXPECT_EQ(lockHolderSeen(lockPath), " ");
    EXPECT_EQ(second.Ask(load), heldUnnamed);
    // Once there is room, the running copy names itself in the lock file,
    // and the copies it keeps out are told who holds the database.
    disk.Free();
    EXPECT_EQ(first.Ask("settle"), "named");
    EXPECT_EQ(third.Ask(load), "EndProgram | " + modMain::LoadResText(300, "copy-1", "user-1").toStdString());
    EXPECT_EQ(lockHolderSeen(lockPath), first.Name());

    ASSERT_EQ(first.Ask("unload"), "done");
    const std::string thirdSaid = third.Ask(load);
    EXPECT_TRUE(startsWith(thirdSaid, "Ready")) << thirdSaid;
    EXPECT_EQ(second.Ask(load),
              "EndProgram | " + modMain::LoadResText(300, "copy-3", "user-3").toStdString());
    EXPECT_EQ(lockHolderSeen(lockPath), third.Name());
    EXPECT_EQ(third.Ask("unload"), "done");
    for (LockCopyProcess *copy : {&first, &second, &third})
        EXPECT_TRUE(copy->Finish()) << copy->Name();
}

// A copy started with neither USERNAME nor USER (a service, a scheduled
// task) names itself by the account it runs as, as the system's own tool
// tells it: a copy it keeps out is told that user, never an empty name.
TEST(DatabaseLockCopies, ACopyWithoutUserVariablesIsNamedByItsAccount)
{
    QProcess id;
    id.start(QStringLiteral("id"), {QStringLiteral("-un")});
    ASSERT_TRUE(id.waitForFinished(60000));
    const std::string account = QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed().toStdString();
    ASSERT_FALSE(account.empty());

    QTemporaryDir program, data;
    const QString lockPath = data.filePath(QStringLiteral("MORVEX.LCK"));
    LockCopyProcess first(lockPath, 1, LockCopyProcess::NoUserVariables{}), second(lockPath, 2);
    const std::string load = "load " + program.path().toStdString() + " " + data.path().toStdString();
    const std::string firstSaid = first.Ask(load);
    EXPECT_TRUE(startsWith(firstSaid, "Ready")) << firstSaid;
    EXPECT_EQ(lockHolderSeen(lockPath), "copy-1 " + account);
    EXPECT_EQ(second.Ask(load), "EndProgram | " + modMain::LoadResText(300, QStringLiteral("copy-1"),
                                                                       QString::fromStdString(account))
                                                      .toStdString());
    EXPECT_EQ(first.Ask("unload"), "done");
    for (LockCopyProcess *copy : {&first, &second})
        EXPECT_TRUE(copy->Finish()) << copy->Name();
}

// A disk so full that the lock file cannot be made: every copy says which
// file and why, and ends; none runs. Once there is room, the next copy
// takes the lock.
TEST(DatabaseLockCopies, NoRoomForTheLockFileEveryCopySaysWhyAndEnds)
{
    SmallDisk disk("size=1m,nr_inodes=16");
    if (!disk.Refusal().empty())
        GTEST_SKIP() << smallDiskRefused(disk);
    QTemporaryDir program;
    const QString lockPath = disk.FilePath(QStringLiteral("MORVEX.LCK"));
    ASSERT_TRUE(QDir().mkdir(disk.FilePath(QStringLiteral("Data"))));
    ASSERT_TRUE(disk.FillBytes());
    ASSERT_TRUE(disk.FillFiles());
    LockCopyProcess first(lockPath, 1), second(lockPath, 2), third(lockPath, 3);
    const std::string load = loadCommand(program, disk);
    const std::string noRoom =
        "EndProgram | " +
        modMain::LoadResText(5792, lockPath, QString::fromLocal8Bit(std::strerror(ENOSPC))).toStdString();
    EXPECT_EQ(first.Ask(load), noRoom);
    EXPECT_EQ(second.Ask(load), noRoom);
    EXPECT_FALSE(QFile::exists(lockPath));
    EXPECT_FALSE(QFile::exists(disk.FilePath(QStringLiteral("MORVEX.db"))));

    disk.Free();
    const std::string thirdSaid = third.Ask(load);
    EXPECT_TRUE(startsWith(thirdSaid, "Ready")) << thirdSaid;
    EXPECT_EQ(first.Ask(load), "EndProgram | " + modMain::LoadResText(300, "copy-3", "user-3").toStdString());
    EXPECT_EQ(third.Ask("unload"), "done");
    for (LockCopyProcess *copy : {&first, &second, &third})
        EXPECT_TRUE(copy->Finish()) << copy->Name();
}

// A read-only data folder, with the database a copy made there earlier and
// with or without a lock file left behind: no copy can open the lock file
// for writing, so each says which file and why (and who left the file there,
// and what to do), and ends; the folder is left as it was.
TEST(DatabaseLockCopies, ReadOnlyDiskEveryCopySaysWhyAndEnds)
{
    for (const bool leftBehind : {false, true}) {
        SCOPED_TRACE(leftBehind ? "a lock file left behind" : "no lock file");
        SmallDisk disk("size=1m");
        if (!disk.Refusal().empty())
            GTEST_SKIP() << smallDiskRefused(disk);
        QTemporaryDir program;
        const QString lockPath = disk.FilePath(QStringLiteral("MORVEX.LCK"));
        LockCopyProcess first(lockPath, 1), second(lockPath, 2);
        const std::string load = loadCommand(program, disk);
        const std::string firstRun = first.Ask(load);
        ASSERT_EQ(firstRun, "Ready") << firstRun;
        ASSERT_EQ(first.Ask("unload"), "done");
        ASSERT_TRUE(QFile::exists(disk.FilePath(QStringLiteral("MORVEX.db"))));
        const QByteArray leftNames = "OLDPC\r\nolduser\r\n";
        if (leftBehind) {
            QFile left(lockPath);
            ASSERT_TRUE(left.open(QIODevice::WriteOnly));
            left.write(leftNames);
        }
        ASSERT_TRUE(disk.RemountReadOnly()) << std::strerror(errno);

        // A file left there is read: nobody holds it, and it cannot go.
        const QString why = QString::fromLocal8Bit(std::strerror(EROFS));
        const std::string readOnly =
            "EndProgram | " + (leftBehind ? modMain::LoadResText(5794, lockPath, "OLDPC", "olduser", why)
                                          : modMain::LoadResText(5792, lockPath, why))
                                  .toStdString();
        EXPECT_EQ(first.Ask(load), readOnly);
        EXPECT_EQ(second.Ask(load), readOnly);
        QFile lockFile(lockPath);
        EXPECT_EQ(lockFile.open(QIODevice::ReadOnly) ? lockFile.readAll() : QByteArray("<none>"),
                  leftBehind ? leftNames : QByteArray("<none>"));
        EXPECT_TRUE(first.Finish());
        EXPECT_TRUE(second.Finish());
    }
}

namespace {

// Two system users sharing one data folder: a folder of a group they share
// (nogroup), writable for the group, each with a program folder of its own.
// The users are made up (no names, only numbers), so no account is touched.
constexpr gid_t kSharedGroup = 65534;
constexpr uid_t kFirstUser = 65533, kSecondUser = 65534;

class SharedFolder {
public:
    SharedFolder()
    {
        // The temporary folder is root's alone: the users must pass through it.
        m_ok = ::chmod(QFile::encodeName(m_base.path()).constData(), 0755) == 0 && makeFolder(data, 0775) &&
               ::chown(QFile::encodeName(data).constData(), 0, kSharedGroup) == 0 &&
               makeFolder(firstProgram, 0777) && makeFolder(secondProgram, 0777);
    }
    bool Ok() const { return m_ok; }
    // Makes the data folder sticky (as /tmp is): a user may delete only his
    // own files there; or takes that back.
    bool SetSticky(bool sticky) const
    {
        return ::chmod(QFile::encodeName(data).constData(), sticky ? 01775 : 0775) == 0;
    }
    QString LockPath() const { return data + QStringLiteral("/MORVEX.LCK"); }
    std::string Load(const QString &program) const
    {
        return "load " + program.toStdString() + " " + data.toStdString();
    }

private:
    static bool makeFolder(const QString &path, mode_t mode)
    {
        return QDir().mkdir(path) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
    }
    QTemporaryDir m_base;
    bool m_ok = false;

public:
    const QString data = m_base.filePath(QStringLiteral("data"));
    const QString firstProgram = m_base.filePath(QStringLiteral("program-1"));
    const QString secondProgram = m_base.filePath(QStringLiteral("program-2"));
};

// The modes and group of a file; -1 when it is not there.
int fileModes(const QString &path, gid_t *group = nullptr)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    if (group)
        *group = st.st_gid;
    return int(st.st_mode & 07777);
}

// Whether the users can run this test program: every folder on its way
// passable and the program readable and runnable by users of no group of
// its own. The tests' build folder may lie in root's home, closed to others.
bool othersMayRun(const QString &program)
{
    QString path = QFileInfo(program).absoluteFilePath();
    for (bool file = true; !path.isEmpty(); file = false) {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return false;
        const mode_t need = file ? (S_IROTH | S_IXOTH) : S_IXOTH;
        if ((st.st_mode & need) != need)
            return false;
        if (path == QLatin1String("/"))
            break;
        path = QFileInfo(path).absolutePath();
    }
    return true;
}

} // namespace

// Two users of one data folder, each running the program as himself. While
// the first runs, the second is told who holds the database (text 300); the
// first dies (kill -9) and the second takes the lock over and runs. The
// first's umask shares its files with the group (002), or does not (022):
// then the second cannot write the lock file the first left, and replaces
// it where the folder lets him (else he is told who left it and what to do).
TEST(DatabaseLockUsers, SecondUserIsToldWhoHoldsItAndTakesItOverAfterTheFirstDied)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "two users of one folder need processes of two other users, which only root can "
                        "start; run as root (as the CI does) to check them";
    if (!othersMayRun(QCoreApplication::applicationFilePath()))
        GTEST_SKIP() << "the test program " << QCoreApplication::applicationFilePath().toStdString()
                     << " cannot be run by another user (a folder on its way or the program itself is closed "
                        "to others): build it in a folder others may pass through to check two users";
    for (const mode_t firstMask : {mode_t(002), mode_t(022)}) {
        SCOPED_TRACE("the first user's umask 0" + std::to_string(firstMask / 8) +
                     std::to_string(firstMask % 8));
        SharedFolder folder;
        ASSERT_TRUE(folder.Ok());
        const QString lockPath = folder.LockPath();
        LockCopyProcess first(lockPath, 1, CopyUser{kFirstUser, kSharedGroup, firstMask});
        LockCopyProcess second(lockPath, 2, CopyUser{kSecondUser, kSharedGroup, 002});
        const std::string firstRun = first.Ask(folder.Load(folder.firstProgram));
        ASSERT_TRUE(startsWith(firstRun, "Ready")) << firstRun;
        gid_t group = 0;
        EXPECT_EQ(fileModes(lockPath, &group), int(0666 & ~firstMask));
        EXPECT_EQ(group, kSharedGroup);
        EXPECT_EQ(fileModes(folder.data + QStringLiteral("/MORVEX.db")), int(0666 & ~firstMask));

        const std::string held =
            "EndProgram | " + modMain::LoadResText(300, "copy-1", "user-1").toStdString();
        EXPECT_EQ(second.Ask(folder.Load(folder.secondProgram)), held);
        EXPECT_EQ(lockHolderSeen(lockPath), first.Name());

        first.Kill();
        ASSERT_TRUE(QFile::exists(lockPath)); // left behind, held by nobody
        if (firstMask == 022) {
            // Neither writable for the second user nor his to delete.
            ASSERT_TRUE(folder.SetSticky(true));
            EXPECT_EQ(second.Ask(folder.Load(folder.secondProgram)),
                      "EndProgram | " + modMain::LoadResText(5794, lockPath, "copy-1", "user-1",
                                                             QStringLiteral("Permission denied"))
                                            .toStdString());
            EXPECT_EQ(lockHolderSeen(lockPath), "nobody");
            ASSERT_TRUE(folder.SetSticky(false));
        }
        const std::string secondRun = second.Ask(folder.Load(folder.secondProgram));
        EXPECT_TRUE(startsWith(secondRun, "Ready")) << secondRun;
        EXPECT_EQ(lockHolderSeen(lockPath), second.Name());
        EXPECT_EQ(fileModes(lockPath), firstMask == 002 ? int(0666 & ~firstMask) : 0664);
        EXPECT_EQ(second.Ask("unload"), "done");
        EXPECT_FALSE(QFile::exists(lockPath));
        EXPECT_TRUE(second.Finish());
    }
}

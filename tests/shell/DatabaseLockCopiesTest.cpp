// Copies of the program taking the database lock while others end: each copy
// is this test program run again as a process of its own
// (DatabaseLockCopy.Serve), holding one DatabaseLock and driven line by line
// through its standard input. A copy can be held between its open of the
// lock file and its lock, as a scheduler may hold it, while another ends and
// a third starts. Each copy writes its own computer and user name into the
// lock file (COMPUTERNAME copy-<n>, USERNAME user-<n>), so a copy that finds
// the lock held names the one that holds it.
#include "shared/ShellStartup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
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
#include <initializer_list>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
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
    case DatabaseLock::Result::Failed:
        break;
    }
    return "Failed";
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
        case DatabaseLock::Result::Failed:
            ++failed;
            break;
        }
    }
    DatabaseLock::SetStepForTest({});
    return "churned acquired=" + std::to_string(acquired) + " overlaps=" + std::to_string(overlaps) +
           " failed=" + std::to_string(failed);
}

// ------------------------------------------------------------ the test's side

// One copy, started at once; it ends when the object goes.
class LockCopyProcess {
public:
    LockCopyProcess(const QString &lockPath, int number)
        : m_name("copy-" + std::to_string(number) + " user-" + std::to_string(number))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kLockCopyVariable), lockPath);
        env.insert(QStringLiteral("COMPUTERNAME"), QStringLiteral("copy-%1").arg(number));
        env.insert(QStringLiteral("USERNAME"), QStringLiteral("user-%1").arg(number));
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
    case DatabaseLock::Result::Failed:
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

} // namespace

// The copy itself, run by the tests below in a process of its own.
TEST(DatabaseLockCopy, Serve)
{
    if (qEnvironmentVariableIsEmpty(kLockCopyVariable))
        GTEST_SKIP() << "run as a copy of its own by the DatabaseLockCopies tests";
    const QString path = qEnvironmentVariable(kLockCopyVariable);
    DatabaseLock lock;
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

// The automatic mode behind the boxes of the start, with the simulator on a
// pseudo-terminal as the converter's instrument: while a box of the start
// stands nothing goes to the instrument, after a box that ends the program
// nothing at all, and the run that follows a box the program runs on after
// keeps its communication log, every line of it. What was asked is taken
// from what the simulator recorded.
#include "InstrumentSimulator.h"
#include "SampleImages.h"
#include "SimMemory.h"
#include "SimOperations.h"
#include "SimPty.h"
#include "link/modAddLib.h"
#include "shared/AppGlobals.h"
#include "shared/LogSchema.h"
#include "shared/ShellStartup.h"
#include "shared/modMain.h"
#include "shared/modSettings.h"
#include "support/DatabaseHeldElsewhere.h"
#include "support/LinkTestSupport.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <memory>
#include <ostream>
#include <string>

namespace {

// Beats of the window's watchdog a box stands for when nothing has been
// asked of the instrument by then. The test sets the watchdog to try the
// port at every beat, so a program that let its link run behind the box has
// opened it and polled the instrument well within these.
constexpr int kBoxStandsBeats = 6;

enum class StartBox {
    LockLeftBehindReadOnly, // the lock file of an ended copy, in a folder that cannot be written
    LockHeldByAnotherCopy,
    LockNotOpened, // no room for the lock file
    DatabaseDamaged,
    DatabaseBusy, // another program holds it; the operator cancels
    DataFolderNotMade,
};

struct StartBoxCase {
    const char *name;
    StartBox box;
    int text; // the box's numbered text
    bool endsProgram;
};

void PrintTo(const StartBoxCase &c, std::ostream *os)
{
    *os << c.name;
}

// A frame the simulator took, and when.
struct Asked {
    QByteArray command;
    bool boxStanding;
    bool afterEnd; // after the start said the program ends
};

bool isBlockRequest(const QByteArray &command)
{
    return command.startsWith("EP,R,");
}

bool dropTable(const QString &path, const char *table)
{
    sqlite3 *db = nullptr;
    bool done = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
                SQLITE_OK;
    const QByteArray sql = QByteArray("DROP TABLE ") + table;
    done = done && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

struct StartBoxes : ::testing::TestWithParam<StartBoxCase> {
    QTemporaryDir dir;
    QString oldCurrent = QDir::currentPath();
    InstrumentSimulator sim;
    SimMemory memory{sim};
    SimOperations ops{&memory};
    std::unique_ptr<SimPty> pty;
    std::unique_ptr<frmMain> window;
    QList<Asked> asked;
    QList<MsgBox::Request> boxes;
    bool boxStanding = false;
    bool ended = false;
    int beats = 0;
    std::unique_ptr<ShellStartup::DatabaseLock> otherCopy;
    std::unique_ptr<DatabaseHeldElsewhere> otherProgram;

    void SetUp() override
    {
        QDir::setCurrent(dir.path());
        AppGlobals::CommandLineDataPath.clear();
        AppGlobals::HiddenMode = false;
        AppGlobals::DebugMode = false;
        modSettings::ClearPollDelay = 1;
        ops.attach(sim);
        memory.setImage(storeimage::image({}));
        pty = std::make_unique<SimPty>(&sim);
        ASSERT_TRUE(pty->isOpen());
        qputenv(modAddLib::ExtraPortsVariable, pty->slavePath().toUtf8());
        modAddLib::SetDeviceLister([] { return QList<modAddLib::SerialDevice>{}; });
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &sim, [this](const QByteArray &c) {
            asked.append({c, boxStanding, ended});
        });
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            boxes << r;
            standWhileTheBoxIsOpen();
            return GetParam().box == StartBox::DatabaseBusy ? QMessageBox::Cancel : QMessageBox::Ok;
        });
        // The automatic mode, and a line the pseudo-terminal takes.
        QFile ini(dir.filePath(QStringLiteral("MORVEX.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("COMM Settings\t921600,n,8,1\r\nTimeout\t1\r\nRetry\t1\r\n"
                  "Auto Load Mode\tTrue\tFalse\tFalse\r\n");
    }
    void TearDown() override
    {
        // A program that said it ends goes without its unload.
        if (window && !ended)
            window->Unload();
        window.reset();
        otherProgram.reset();
        if (otherCopy)
            otherCopy->Release();
        qunsetenv(modAddLib::ExtraPortsVariable);
        QDir::setCurrent(oldCurrent);
    }

    // The box stands, the program's event loop running as under a real box,
    // until its watchdog has had its beats with nothing asked of the
    // instrument; where something was asked, until a memory block is (what
    // the link behind the box came to), so that the test shows it.
    void standWhileTheBoxIsOpen()
    {
        boxStanding = true;
        const int beatsBefore = beats;
        const qsizetype askedBefore = asked.size();
        QEventLoop loop;
        QTimer look;
        look.setInterval(10);
        const QDeadlineTimer deadline(30000);
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            const bool anything = asked.size() > askedBefore;
            bool block = false;
            for (qsizetype i = askedBefore; i < asked.size() && !block; ++i)
                block = isBlockRequest(asked[i].command);
            if (block || (!anything && beats - beatsBefore >= kBoxStandsBeats) || deadline.hasExpired())
                loop.quit();
        });
        look.start();
        loop.exec();
        boxStanding = false;
    }

    // What stands in the data root before the start, for the box.
    void prepare(StartBox box)
    {
        const QString lockPath = dir.filePath(QStringLiteral("MORVEX.LCK"));
        const QString dbPath = dir.filePath(QStringLiteral("MORVEX.db"));
        using Lock = ShellStartup::DatabaseLock;
        switch (box) {
        case StartBox::LockLeftBehindReadOnly: {
            QFile left(lockPath);
            ASSERT_TRUE(left.open(QIODevice::WriteOnly));
            left.write("OLDPC\r\nolduser\r\n");
            left.close();
            // The folder and the file cannot be written (as root, only the
            // system call can be made to say so).
            Lock::SetFailureForTest(Lock::FailPoint::Open, EROFS);
            break;
        }
        case StartBox::LockHeldByAnotherCopy:
            otherCopy = std::make_unique<Lock>();
            ASSERT_EQ(otherCopy->Acquire(lockPath), Lock::Result::Acquired);
            break;
        case StartBox::LockNotOpened:
            Lock::SetFailureForTest(Lock::FailPoint::Open, ENOSPC);
            break;
        case StartBox::DatabaseDamaged:
            ASSERT_TRUE(modMain::CreateLogDatabase(dbPath));
            ASSERT_TRUE(dropTable(dbPath, "Alarm_Event"));
            break;
        case StartBox::DatabaseBusy:
            ASSERT_TRUE(modMain::CreateLogDatabase(dbPath));
            otherProgram = std::make_unique<DatabaseHeldElsewhere>(dbPath);
            ASSERT_TRUE(otherProgram->Held());
            break;
        case StartBox::DataFolderNotMade:
            // Only the last level is made: its parent does not exist.
            AppGlobals::CommandLineDataPath = dir.filePath(QStringLiteral("no such folder/data"));
            break;
        }
    }

    // The run's communication log: what a store that failed moved into
    // ErrorLogs, in the order it was moved there, then what was written
    // since.
    QString commLog() const
    {
        QStringList paths;
        const QDir archive(dir.filePath(QStringLiteral("ErrorLogs")));
        for (const QString &name :
             archive.entryList({QStringLiteral("SerialLog_*.log")}, QDir::Files, QDir::Name))
            paths << archive.filePath(name);
        paths << dir.filePath(QStringLiteral("SerialLog.log"));
        QString text;
        for (const QString &path : std::as_const(paths)) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(f.readAll());
        }
        return text;
    }
    bool shown(int n) const
    {
        QString t = modMain::LoadResText(n);
        while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
            t.chop(1);
        return window->rtbLog->Lines().contains(t);
    }
};

// The part of a numbered text before its first argument.
QString lead(int n)
{
    const QString mark = QStringLiteral("\x01");
    return modMain::LoadResText(n, {mark, mark, mark, mark}).section(mark, 0, 0).trimmed();
}

} // namespace

TEST_P(StartBoxes, NothingIsAskedBeforeTheStartRunsOnAndTheRunKeepsItsLog)
{
    const StartBoxCase &c = GetParam();
    prepare(c.box);
    window = std::make_unique<frmMain>();
    // The watchdog tries the port and polls at every beat: a link let run
    // behind a box shows at once.
    window->ReopenEveryTicks = 1;
    window->CheckEveryTicks = 1;
    window->AutoPauseTicks = 1;
    window->TerminateProgram = [] {};
    QObject::connect(window->tmrInter, &QTimer::timeout, window.get(), [this] { ++beats; });

    const frmMain::LoadResult result = window->Load();
    ShellStartup::DatabaseLock::SetFailureForTest(ShellStartup::DatabaseLock::FailPoint::Open, 0);
    ASSERT_GE(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.startsWith(lead(c.text))) << boxes[0].text.toStdString();
    QList<QByteArray> behindTheBox;
    for (const Asked &a : std::as_const(asked))
        if (a.boxStanding)
            behindTheBox << a.command;
    EXPECT_TRUE(behindTheBox.isEmpty()) << "asked while the box stood: " << behindTheBox.size()
                                        << " frames, the first " << behindTheBox.value(0).toStdString();

    if (c.endsProgram) {
        ASSERT_EQ(result, frmMain::LoadResult::EndProgram);
        ended = true;
        // The program ends here; whatever of the window is left asks nothing.
        linktest::pump(1500);
        EXPECT_TRUE(asked.isEmpty()) << asked.size() << " frames asked, the first "
                                     << asked.value(0).command.toStdString();
        return;
    }

    ASSERT_EQ(result, frmMain::LoadResult::Ready);
    window->show();
    ASSERT_TRUE(linktest::waitUntil([&] { return shown(5410) || shown(5411); }, 30000))
        << window->rtbLog->Lines().join('\n').toStdString();
    QList<QByteArray> blocks;
    for (const Asked &a : std::as_const(asked))
        if (isBlockRequest(a.command))
            blocks << a.command;
    ASSERT_FALSE(blocks.isEmpty()) << "the run follows the box";

    // Every block the simulator answered came over: nothing of the download
    // failed, and the run's failure (no database to store into) names why.
    EXPECT_FALSE(shown(5466)) << window->rtbLog->Lines().join('\n').toStdString();

    // The run's communication log is whole: its start, every block the
    // simulator was asked for, its end.
    const QString log = commLog();
    EXPECT_TRUE(log.contains(lead(5541))) << "the standby line";
    EXPECT_TRUE(log.contains(lead(5501))) << log.left(2000).toStdString();
    EXPECT_TRUE(log.contains(lead(5510)) || log.contains(lead(5511))) << log.right(2000).toStdString();
    for (const QByteArray &b : std::as_const(blocks))
        EXPECT_TRUE(log.contains(QString::fromLatin1(b))) << b.toStdString();
    window->tmrInter->stop();
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, StartBoxes,
    ::testing::Values(StartBoxCase{"LockLeftBehindReadOnly", StartBox::LockLeftBehindReadOnly, 5794, true},
                      StartBoxCase{"LockHeldByAnotherCopy", StartBox::LockHeldByAnotherCopy, 300, true},
                      StartBoxCase{"LockNotOpened", StartBox::LockNotOpened, 5792, true},
                      StartBoxCase{"DatabaseDamaged", StartBox::DatabaseDamaged, 5796, false},
                      StartBoxCase{"DatabaseBusy", StartBox::DatabaseBusy, 5797, false},
                      StartBoxCase{"DataFolderNotMade", StartBox::DataFolderNotMade, 5790, false}),
    [](const ::testing::TestParamInfo<StartBoxCase> &i) { return std::string(i.param.name); });

// The automatic mode in the main window: the three boxes and their
// questions, and the program started on a settings file that asks for the
// automatic mode, with the simulator on a pseudo-terminal as its converter.
#include "InstrumentSimulator.h"
#include "SimMemory.h"
#include "SimOperations.h"
#include "SimPty.h"
#include "download/DownloadPanelState.h"
#include "link/LinkGlobals.h"
#include "link/modAddLib.h"
#include "link/uclZnif.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/ShellStartup.h"
#include "shared/modMain.h"
#include "shared/modSettings.h"
#include "support/AutoRunSupport.h"
#include "support/LinkTestSupport.h"
#include "support/PanelTestSupport.h"
#include "support/RoadTestSupport.h"
#include "support/StoreImageSupport.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using paneltest::countOf;

QString text(int n, const QVariantList &args = {})
{
    return modMain::LoadResText(n, args);
}

QString trueFalse(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// A program folder of its own with a settings file, no converter but the
// ones a test names, and every flag the tests touch put back afterwards.
struct ProgramFolder : ::testing::Test {
    QTemporaryDir dir;
    QString oldCurrent = QDir::currentPath();
    QString oldSettings = modSettings::CommSettings;
    qint16 oldClearDelay = modSettings::ClearPollDelay;
    QList<MsgBox::Request> asked;

    void SetUp() override
    {
        QDir::setCurrent(dir.path());
        AppGlobals::CommandLineDataPath.clear();
        AppGlobals::HiddenMode = false;
        AppGlobals::DebugMode = false;
        modAddLib::SetDeviceLister([] { return QList<modAddLib::SerialDevice>{}; });
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            asked << r;
            return QMessageBox::No;
        });
    }
    void TearDown() override
    {
        qunsetenv(modAddLib::ExtraPortsVariable);
        modAddLib::SetDeviceLister({});
        MsgBox::SetHandler({});
        modSettings::AutoLoad = modSettings::AutoRemoveData = modSettings::AutoTerminate = false;
        AppGlobals::HiddenMode = false;
        modSettings::CommSettings = oldSettings;
        modSettings::ClearPollDelay = oldClearDelay;
        DownloadPanelState::RunState = DownloadPanelState::RunIdle;
        QDir::setCurrent(oldCurrent);
    }
    QString file(const QString &name) const { return dir.filePath(name); }
    // The database lock file as a copy starting now finds it: "held" while
    // the program runs; "free" after the program's immediate end, which
    // leaves it on disk unlocked; "missing" once deleted.
    std::string lockFile() const
    {
        const QString path = file(QStringLiteral("MORVEX.LCK"));
        if (!QFile::exists(path))
            return "missing";
        ShellStartup::DatabaseLock next;
        switch (next.Acquire(path)) {
        case ShellStartup::DatabaseLock::Result::Acquired:
            next.Close();
            return "free";
        case ShellStartup::DatabaseLock::Result::HeldElsewhere:
            return "held";
        case ShellStartup::DatabaseLock::Result::OpenFailed:
        case ShellStartup::DatabaseLock::Result::LockFailed:
        case ShellStartup::DatabaseLock::Result::LeftBehind:
            break;
        }
        return "failed";
    }
    // The settings file as the operator leaves it: the automatic mode and a
    // line the pseudo-terminal takes.
    void writeSettings(bool load, bool remove, bool terminate)
    {
        QFile f(file(QStringLiteral("MORVEX.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("COMM Settings\t921600,n,8,1\r\nTimeout\t1\r\nRetry\t1\r\n"
                               "Auto Load Mode\t%1\t%2\t%3\r\n")
                    .arg(trueFalse(load), trueFalse(remove), trueFalse(terminate))
                    .toUtf8());
    }
    void answer(QMessageBox::StandardButton button)
    {
        MsgBox::SetHandler([this, button](const MsgBox::Request &r) {
            asked << r;
            return button;
        });
    }
};

struct Flags {
    bool load, remove, terminate;
    bool operator==(const Flags &) const = default;
};
Flags flags()
{
    return {modSettings::AutoLoad, modSettings::AutoRemoveData, modSettings::AutoTerminate};
}
Flags ticks(frmMain &m)
{
    return {m.downloadPanel()->chkAutoLoad[0]->isChecked(), m.downloadPanel()->chkAutoLoad[1]->isChecked(),
            m.downloadPanel()->chkAutoLoad[2]->isChecked()};
}
std::ostream &operator<<(std::ostream &os, const Flags &f)
{
    return os << f.load << f.remove << f.terminate;
}

// A numbered text as the information box shows it, without its line break.
QString boxLine(int n)
{
    QString t = text(n);
    while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    return t;
}

// The simulator as the converter's instrument, serving an image, and the
// program in the folder, started on its settings file: it finds the
// pseudo-terminal, connects and runs by itself. Its end is recorded instead
// of ending the test program.
struct StartedProgram : ProgramFolder {
    InstrumentSimulator sim;
    SimMemory memory{sim};
    SimOperations ops{&memory};
    std::unique_ptr<SimPty> pty;
    std::unique_ptr<frmMain> window;
    int ends = 0;
    QDateTime since = QDateTime::currentDateTime().addSecs(-1);

    void SetUp() override
    {
        ProgramFolder::SetUp();
        ops.attach(sim);
        modSettings::ClearPollDelay = 1;
        pty = std::make_unique<SimPty>(&sim);
        ASSERT_TRUE(pty->isOpen());
        qputenv(modAddLib::ExtraPortsVariable, pty->slavePath().toUtf8());
    }
    void TearDown() override
    {
        if (window)
            window->Unload();
        window.reset();
        ProgramFolder::TearDown();
    }
    // With `ownEnd` the window ends the program its own way, which ends the
    // event loop: the test runs it (runUntilTheEnd).
    void start(const QByteArray &image, bool ownEnd = false)
    {
        memory.setImage(image);
        window = std::make_unique<frmMain>();
        window->AutoPauseTicks = 1;
        if (!ownEnd)
            window->TerminateProgram = [this] { ++ends; };
        ASSERT_EQ(window->Load(), frmMain::LoadResult::Ready);
        window->show();
    }
    bool shown(int n) const { return window->rtbLog->Lines().contains(boxLine(n)); }
    // Runs the program's event loop as its main does, until the program ends
    // it (counted as an end) or `ms` have passed.
    void runUntilTheEnd(int ms)
    {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &guard, [] { QCoreApplication::exit(1); });
        guard.start(ms);
        if (QCoreApplication::exec() == 0)
            ++ends;
    }
};

} // namespace

TEST_F(ProgramFolder, BoxClicksAskAndSetTheFlags)
{
    struct Case {
        const char *name;
        Flags before;
        int box;
        QMessageBox::StandardButton reply;
        int question, title; // 0: no question
        Flags after;         // flags and ticks alike
        bool optionsEnabled; // boxes 1 and 2
    };
    const auto Y = QMessageBox::Yes, N = QMessageBox::No;
    const Flags none{false, false, false}, load{true, false, false}, all{true, true, true};
    const Case cases[] = {
        {"tick download, yes", none, 0, Y, 5303, 5304, load, true},
        {"tick download, no", none, 0, N, 5303, 5304, none, false},
        {"untick download, yes", all, 0, Y, 5305, 5306, none, false},
        {"untick download, no", all, 0, N, 5305, 5306, all, true},
        {"tick removal, yes", load, 1, Y, 5333, 5334, {true, true, false}, true},
        {"tick removal, no", load, 1, N, 5333, 5334, load, true},
        {"untick removal", {true, true, false}, 1, Y, 0, 0, load, true},
        {"tick termination, yes", load, 2, Y, 5062, 5063, {true, false, true}, true},
        {"tick termination, no", load, 2, N, 5062, 5063, load, true},
        {"untick termination", {true, false, true}, 2, Y, 0, 0, load, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.before.load, c.before.remove, c.before.terminate);
        frmMain m;
        ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
        EXPECT_EQ(ticks(m), c.before);
        EXPECT_EQ(m.downloadPanel()->chkAutoLoad[1]->isEnabled(), c.before.load);
        answer(c.reply);
        asked.clear();
        m.downloadPanel()->chkAutoLoad[size_t(c.box)]->click();
        EXPECT_EQ(flags(), c.after);
        EXPECT_EQ(ticks(m), c.after);
        EXPECT_EQ(m.downloadPanel()->chkAutoLoad[1]->isEnabled(), c.optionsEnabled);
        EXPECT_EQ(m.downloadPanel()->chkAutoLoad[2]->isEnabled(), c.optionsEnabled);
        EXPECT_TRUE(m.downloadPanel()->AutoLoadClicksArmed);
        if (c.question == 0) {
            EXPECT_TRUE(asked.isEmpty());
        } else {
            ASSERT_EQ(asked.size(), 1);
            EXPECT_EQ(asked[0].text, text(c.question));
            EXPECT_EQ(asked[0].title, text(c.title));
            EXPECT_EQ(asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(asked[0].icon, QMessageBox::Question);
        }
        m.tmrInter->stop();
    }
}

TEST_F(ProgramFolder, ClickWhileNotArmedChangesNoFlag)
{
    writeSettings(true, false, false);
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    answer(QMessageBox::Yes);
    m.downloadPanel()->AutoLoadClicksArmed = false;
    for (int box : {0, 1, 2})
        m.downloadPanel()->chkAutoLoad[size_t(box)]->click();
    EXPECT_EQ(flags(), (Flags{true, false, false}));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(m.downloadPanel()->AutoLoadClicksArmed);
    m.tmrInter->stop();
}

TEST_F(StartedProgram, DownloadsStoresClearsSwitchesOffAndEnds)
{
    writeSettings(true, true, true);
    const QByteArray image = storeimage::image({});
    start(image);
    // Termination set by the settings file acts with its box hidden.
    EXPECT_FALSE(window->downloadPanel()->chkAutoLoad[2]->isVisibleTo(window.get()));
    ASSERT_TRUE(linktest::waitUntil([&] { return ends > 0; }, 20000))
        << window->rtbLog->Lines().join('\n').toStdString();
    EXPECT_EQ(ends, 1);

    // Cleared and switched off after the download.
    EXPECT_EQ(ops.dataClears(), 1);
    EXPECT_EQ(memory.image(), storeimage::image({0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(ops.poweredOff());
    EXPECT_TRUE(shown(5407));
    EXPECT_TRUE(shown(5410));
    EXPECT_FALSE(shown(5411));

    // The orderly end: store finished and database closed, link closed,
    // lock file closed and left on disk, settings written with the mode kept.
    for (const QString &name : QSqlDatabase::connectionNames())
        EXPECT_NE(QSqlDatabase::database(name, false).databaseName(), AppGlobals::DatabasePath)
            << "still open";
    EXPECT_FALSE(window->uclZN5840->PortOpen());
    EXPECT_EQ(lockFile(), "free");
    QFile ini(file(QStringLiteral("MORVEX.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString settings = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(settings.contains(QLatin1String("Auto Load Mode\tTrue\tTrue\tTrue")))
        << settings.toStdString();
    EXPECT_TRUE(settings.contains(QLatin1String("Execute Count\t"))) << "written by the program";

    // Every log stored, row by row as the kinds store them on their own (the
    // history board's latest results come from the information step, the
    // certificate rows from the database's creation at the load).
    QStringList stored = roadtest::dumpDatabase(AppGlobals::DatabasePath, since);
    qsizetype boardRows = 0;
    stored.removeIf([&](const QString &row) {
        const bool board = row.startsWith(QLatin1String("cLatestHist|")) ||
                           row.startsWith(QLatin1String("cLatestBumpHist|"));
        boardRows += board;
        return board || row.startsWith(QLatin1String("M_RIGHTUSE|"));
    });
    EXPECT_GT(boardRows, 0);
    const QString database = AppGlobals::DatabasePath;
    {
        AppGlobals::DatabasePath = file(QStringLiteral("golden.db"));
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        const QString served = file(QStringLiteral("served.DAT"));
        QFile f(served);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(image);
        f.close();
        autorun::storeEveryKind(served, window->CurrentInstrument());
    }
    const QStringList golden = roadtest::dumpDatabase(AppGlobals::DatabasePath, since);
    AppGlobals::DatabasePath = database;
    EXPECT_GT(stored.size(), 30);
    EXPECT_EQ(stored.size(), golden.size());
    for (qsizetype i = 0; i < std::min(stored.size(), golden.size()); ++i)
        ASSERT_EQ(stored[i].toStdString(), golden[i].toStdString()) << "row " << i;
}

TEST_F(StartedProgram, CorruptedLogKeepsTheInstrumentAndTheProgramUntilTheLinkIsLost)
{
    writeSettings(true, true, true);
    const QByteArray image = autorun::imageWithCorruptedHistory();
    start(image);
    ASSERT_TRUE(linktest::waitUntil([&] { return shown(5411); }, 20000))
        << window->rtbLog->Lines().join('\n').toStdString();
    linktest::pump(300);

    EXPECT_EQ(ends, 0);
    EXPECT_EQ(ops.dataClears(), 0);
    EXPECT_FALSE(ops.poweredOff());
    EXPECT_FALSE(shown(5410));
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 1")), 3);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 14")), 1);
    // The window is back for the operator; termination waits for box 0.
    EXPECT_TRUE(window->downloadPanel()->cmdDown[0]->isEnabled());
    EXPECT_TRUE(window->cmdInst[5]->isEnabled());
    EXPECT_TRUE(window->downloadPanel()->chkAutoLoad[0]->isEnabled());
    EXPECT_TRUE(window->downloadPanel()->chkAutoLoad[1]->isEnabled());
    EXPECT_FALSE(window->downloadPanel()->chkAutoLoad[2]->isEnabled());
    EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
    EXPECT_EQ(lockFile(), "held");

    // The next lost link ends it, in order.
    pty->unplug();
    LinkGlobals::LastReceiveTick = LinkGlobals::TickCount() - 4000;
    ASSERT_TRUE(linktest::waitUntil([&] { return ends > 0; }, 5000));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(lockFile(), "free");
}

TEST_F(StartedProgram, LinkLostDuringTheRunEndsTheProgramOnceTheRunHasFinished)
{
    writeSettings(true, true, true);
    bool runReported = true;
    qint32 runState = -1;
    start(storeimage::image({}));
    // The link reports the instrument lost when the run asks it to clear its logs.
    QObject::connect(&sim, &InstrumentSimulator::commandReceived, window.get(), [this](const QByteArray &c) {
        if (c.startsWith("XC,W,"))
            emit window->uclZN5840->Disconnected();
    });
    window->TerminateProgram = [&] {
        ++ends;
        runReported = shown(5411);
        runState = DownloadPanelState::RunState;
    };
    ASSERT_TRUE(linktest::waitUntil([&] { return ends > 0; }, 20000))
        << window->rtbLog->Lines().join('\n').toStdString();
    linktest::pump(200);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(runReported) << "the run ends before the program";
    EXPECT_EQ(runState, DownloadPanelState::RunIdle);
    EXPECT_TRUE(shown(5435)) << "the removal counts as failed";
    EXPECT_FALSE(shown(5410));
    EXPECT_FALSE(ops.poweredOff());
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 1")), 3);
    EXPECT_EQ(lockFile(), "free");
}

TEST_F(StartedProgram, HiddenModeKeepsTheImageAndTheFramListingUnderTheRunsTimeStamp)
{
    AppGlobals::HiddenMode = true;
    writeSettings(true, false, false);
    const QDateTime before = QDateTime::currentDateTime();
    start(storeimage::image({1, 4, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(linktest::waitUntil([&] { return shown(5410) || shown(5411); }, 20000));
    EXPECT_TRUE(shown(5410)) << window->rtbLog->Lines().join('\n').toStdString();
    EXPECT_TRUE(window->downloadPanel()->chkAutoLoad[2]->isVisibleTo(window.get()));

    const QStringList images = QDir(dir.path()).entryList({QStringLiteral("MORVEX*.DAT")});
    const QStringList listings = QDir(dir.path()).entryList({QStringLiteral("DumpEF*.DAT")});
    ASSERT_EQ(images.size(), 1) << images.join(' ').toStdString();
    ASSERT_EQ(listings.size(), 1) << listings.join(' ').toStdString();
    const QString stamp = images[0].mid(6, 14);
    const QDateTime when = QDateTime::fromString(stamp, QStringLiteral("yyyyMMddHHmmss"));
    EXPECT_TRUE(when.isValid()) << images[0].toStdString();
    EXPECT_GE(when, before.addSecs(-1));
    EXPECT_EQ(listings[0], QStringLiteral("DumpEF%1.DAT").arg(stamp));
    EXPECT_GT(QFileInfo(file(listings[0])).size(), 0);

    EXPECT_EQ(ops.dataClears(), 0);
    EXPECT_TRUE(ops.poweredOff());
    EXPECT_EQ(ends, 0);
    window->tmrInter->stop();
}

TEST_F(ProgramFolder, LostLinkWithTerminationWaitsForTheRunningCommand)
{
    writeSettings(false, false, true);
    frmMain m;
    int ends = 0;
    m.TerminateProgram = [&] { ++ends; };
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    m.downloadPanel()->DisableCommands(); // a download command runs
    emit m.uclZN5840->Disconnected();
    linktest::pump(300);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(lockFile(), "held");
    m.downloadPanel()->RestoreCommands();
    ASSERT_TRUE(linktest::waitUntil([&] { return ends > 0; }, 2000));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(lockFile(), "free");
    linktest::pump(300);
    EXPECT_EQ(ends, 1) << "ended once";
}

TEST_F(StartedProgram, CommandsStartNothingWhileTheAutomaticRunIsUnderWay)
{
    writeSettings(true, false, false);
    // In the middle of the run's image transfer: the commands are locked and
    // a click that still reaches one (a queued click) starts no transfer.
    int checked = 0;
    QList<bool> enabledDuringRun;
    qint32 stateBefore = -1, stateAfter = -1;
    QObject::connect(&sim, &InstrumentSimulator::commandReceived, [&](const QByteArray &t) {
        if (checked > 0 || !t.startsWith("EP,R,") || !window)
            return;
        ++checked;
        for (QPushButton *b : window->downloadPanel()->cmdDown)
            enabledDuringRun << b->isEnabled();
        stateBefore = DownloadPanelState::RunState;
        window->downloadPanel()->cmdDown_Click(0);
        window->downloadPanel()->cmdInportDat_Click();
        stateAfter = DownloadPanelState::RunState;
    });
    start(storeimage::image({}));
    ASSERT_TRUE(linktest::waitUntil([&] { return shown(5407) || shown(5411); }, 20000))
        << window->rtbLog->Lines().join('\n').toStdString();
    ASSERT_EQ(checked, 1);
    EXPECT_EQ(enabledDuringRun, QList<bool>(6, false));
    EXPECT_EQ(stateAfter, stateBefore) << "no command took the transfer state";
    EXPECT_EQ(ops.poweredOff(), true);
}

namespace {

// How the automatic mode ends the program.
enum class AutoEnd {
    GoodRun,          // the run succeeded with termination set
    LinkLostInTheRun, // the link is lost while the run clears the logs
    LinkLostIdle,     // the link is lost with no run under way
};

struct AutoEndCase {
    const char *name;
    AutoEnd end;
    // The window's own end of the program, not a recorder in its place.
    bool ownEnd = false;
};

void PrintTo(const AutoEndCase &c, std::ostream *os)
{
    *os << c.name;
}

struct AutomaticEnd : StartedProgram, ::testing::WithParamInterface<AutoEndCase> {};

} // namespace

// An end of the program by the automatic mode is immediate: whatever the
// settings hold by then, the file stays as the last save before the end (the
// power-off reset's, or the one the operator's settings came from) left it.
// The file is replaced by a marker once its last save is behind; a write at
// the end would replace the marker. The end is recorded in place of the
// program's, and once taken the window's own way, which ends the event loop
// the program runs in.
TEST_P(AutomaticEnd, TheSettingsFileIsNotWrittenAgain)
{
    const AutoEnd end = GetParam().end;
    writeSettings(end != AutoEnd::LinkLostIdle, end != AutoEnd::LinkLostIdle, true);
    const QString iniPath = file(QStringLiteral("MORVEX.ini"));
    const QByteArray marker = "Marker\tleft before the end\r\n";
    bool marked = false;
    const auto mark = [&] {
        if (marked)
            return;
        marked = true;
        QFile f(iniPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(marker);
        f.close();
        // A value the operator changed since: a save would write it.
        modSettings::FactoryRecordSuffix = QStringLiteral("changed after the last save");
    };
    int endsAtMark = -1;
    if (end == AutoEnd::LinkLostInTheRun) {
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &sim, [&](const QByteArray &c) {
            if (!c.startsWith("XC,W,") || marked)
                return;
            mark();
            endsAtMark = ends;
            emit window->uclZN5840->Disconnected();
        });
    }
    start(storeimage::image({}), GetParam().ownEnd);
    if (end == AutoEnd::GoodRun) {
        // The run's result comes after the power-off reset's save.
        QObject::connect(window->rtbLog->document(), &QTextDocument::contentsChanged, window.get(), [&] {
            if (!marked && shown(5410)) {
                mark();
                endsAtMark = ends;
            }
        });
    } else if (end == AutoEnd::LinkLostIdle) {
        ASSERT_TRUE(
            linktest::waitUntil([&] { return window->downloadPanel()->cmdDown[0]->isEnabled(); }, 5000));
        mark();
        endsAtMark = ends;
        pty->unplug();
        LinkGlobals::LastReceiveTick = LinkGlobals::TickCount() - 4000;
    }
    if (GetParam().ownEnd)
        runUntilTheEnd(20000);
    ASSERT_TRUE(linktest::waitUntil([&] { return ends > 0; }, 20000))
        << window->rtbLog->Lines().join('\n').toStdString();
    ASSERT_TRUE(marked);
    EXPECT_EQ(endsAtMark, 0) << "marked after the end";
    EXPECT_EQ(ends, 1);
    QFile f(iniPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), marker) << "the settings file was written at the end";
    // The end still closes the link and the database lock file, which stays
    // on disk unlocked.
    EXPECT_FALSE(window->uclZN5840->PortOpen());
    EXPECT_EQ(lockFile(), "free");
    if (end == AutoEnd::GoodRun) {
        EXPECT_TRUE(ops.poweredOff());
    } else {
        EXPECT_FALSE(ops.poweredOff());
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, AutomaticEnd,
                         ::testing::Values(AutoEndCase{"AfterAGoodRun", AutoEnd::GoodRun},
                                           AutoEndCase{"AfterAGoodRunItsOwnWay", AutoEnd::GoodRun, true},
                                           AutoEndCase{"LinkLostDuringTheRun", AutoEnd::LinkLostInTheRun},
                                           AutoEndCase{"LinkLostWhileIdle", AutoEnd::LinkLostIdle}),
                         [](const ::testing::TestParamInfo<AutoEndCase> &i) {
                             return std::string(i.param.name);
                         });

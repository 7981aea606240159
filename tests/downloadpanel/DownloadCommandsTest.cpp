// The download panel's commands in the loaded main window, against the
// simulator on a pseudo-terminal that the port finder takes for the
// converter: what each command sends, stores, reports and leaves enabled.
#include "PanelWindowSupport.h"

#include "InstrumentSimulator.h"
#include "SimMemory.h"
#include "SimOperations.h"
#include "SimPty.h"
#include "link/modAddLib.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/CommLog.h"
#include "support/LanguageScope.h"
#include "support/LinkTestSupport.h"
#include "support/LocaleRuns.h"
#include "support/PanelTestSupport.h"
#include "support/RoadTestSupport.h"
#include "support/StoreImageSupport.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/StatusLamp.h"
#include "ui/shell/frmMain.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QObject>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>
#include <string>

using Fault = InstrumentSimulator::Fault;
using paneltest::countOf;
using panelwindow::colourOf;
using panelwindow::line;
using panelwindow::timesShown;

namespace {

const QColor Green(0, 192, 0), Red(255, 0, 0);
constexpr double OneSecond = 1.0 / 86400;

// The commands as the connect event leaves them outside debug mode.
const QList<bool> AfterConnect{true, true, false, false, true, false};

// Heads of the communication-log lines the commands write.
const QString DownloadStarted = QStringLiteral("--- All download sequence start. Date =");
const QString DownloadFinished = QStringLiteral("--- All download sequence Finished. Date =");
const QString RemoveFailed = QStringLiteral("--- Data Remove Failed--- MORVEX No response.");
const QString Standby = QStringLiteral("Serial Port Standby. Date = ");

struct SimWindow : ::testing::Test {
    linktest::LogFolder folder; // the program folder
    QString oldCurrent = QDir::currentPath();
    panelwindow::GlobalsScope globals;
    InstrumentSimulator sim;
    SimMemory memory{sim};
    SimOperations ops{&memory};
    std::unique_ptr<SimPty> pty;
    std::unique_ptr<frmMain> m;
    QList<MsgBox::Request> boxes;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    int terminated = 0;

    void SetUp() override
    {
        ops.attach(sim);
        // A clock in step with the computer's: no clock line unless a test asks.
        sim.instrument().clock = QDateTime::currentDateTime();
        QDir::setCurrent(folder.path());
        QFile ini(QDir(folder.path()).filePath(QStringLiteral("MORVEX.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // A pseudo-terminal takes no parity; short time-outs keep failures quick.
        ini.write("COMM Settings\t921600,n,8,1\r\nTimeout\t1\r\nRetry\t1\r\nDelay\t1\r\n");
        ini.close();
        modAddLib::SetDeviceLister([] { return QList<modAddLib::SerialDevice>{}; });
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            boxes << r;
            return answer;
        });
    }

    void TearDown() override
    {
        if (m) {
            m->Unload();
            m.reset();
        }
        MsgBox::SetHandler({});
        modAddLib::SetDeviceLister({});
        qunsetenv(modAddLib::ExtraPortsVariable);
        QDir::setCurrent(oldCurrent);
    }

    // The program loads with the simulator plugged in (or with no converter)
    // and, when plugged, waits for the connect event to open the commands.
    void start(bool plugged = true, bool debug = false)
    {
        if (plugged) {
            pty = std::make_unique<SimPty>(&sim);
            ASSERT_TRUE(pty->isOpen());
            qputenv(modAddLib::ExtraPortsVariable, pty->slavePath().toUtf8());
        }
        AppGlobals::DebugMode = debug;
        m = std::make_unique<frmMain>();
        m->TerminateProgram = [this] { ++terminated; };
        ASSERT_EQ(m->Load(), frmMain::LoadResult::Ready);
        m->ShowStartPanel();
        if (plugged) {
            ASSERT_TRUE(
                linktest::waitUntil([&] { return m->downloadPanel()->cmdDown[0]->isEnabled(); }, 5000));
        }
        sim.clearLog();
    }

    QList<bool> downEnabled() const
    {
        QList<bool> out;
        for (QPushButton *b : m->downloadPanel()->cmdDown)
            out << b->isEnabled();
        return out;
    }
    // Communication-log lines that start with the text (a date may follow).
    qsizetype logLines(const QString &head) const
    {
        qsizetype n = 0;
        for (const QString &l : folder.lines())
            n += l.startsWith(head) ? 1 : 0;
        return n;
    }
    qsizetype sent(const QByteArray &command) const
    {
        qsizetype n = 0;
        for (const QByteArray &c : sim.commands())
            n += c.startsWith(command) ? 1 : 0;
        return n;
    }
    QList<QColor> lineColours() const
    {
        QList<QColor> out;
        for (QTextBlock b = m->rtbLog->document()->begin(); b.isValid(); b = b.next())
            if (!b.text().isEmpty())
                out << b.begin().fragment().charFormat().foreground().color();
        return out;
    }
    // Runs `action` once, when the simulator takes the first command that
    // starts with `command` (the program is then waiting for its answer).
    void onCommand(const QByteArray &command, std::function<void()> action, int occurrence = 1)
    {
        auto seen = std::make_shared<int>(0);
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, m.get(),
                         [command, action, seen, occurrence](const QByteArray &t) {
                             if (t.startsWith(command) && ++*seen == occurrence)
                                 action();
                         });
    }
    void setClockOffset(double days) { m->CurrentInstrument().setSysDateOffset(OaDate(days)); }
};

} // namespace

TEST_F(SimWindow, ConnectLightsTheLampsAndOpensTheCommandsOfTheTable)
{
    start();
    EXPECT_EQ(downEnabled(), AfterConnect);
    EXPECT_EQ(m->downloadPanel()->shpStatus[0]->BackColor(), QColor(0, 255, 0));
    EXPECT_EQ(m->downloadPanel()->shpStatus[1]->BackColor(), QColor(0, 255, 0));
    // Update and Date/Time Set wait until this instrument's settings are read.
    EXPECT_FALSE(m->optionPanel()->cmdOption[0]->isEnabled());
    EXPECT_FALSE(m->optionPanel()->cmdOption[1]->isEnabled());
    EXPECT_TRUE(m->optionPanel()->cmdOption[2]->isEnabled());
    EXPECT_EQ(colourOf(*m->rtbLog, line(5432)), QColor(0, 0, 255));
}

TEST_F(SimWindow, InstrumentInformationOpensEverythingAndShowsNoCancelButton)
{
    start();
    bool seenWindow = false, cancelHidden = false;
    QString caption;
    onCommand("XP,R,", [&] {
        frmUpload &w = m->UploadWindow();
        seenWindow = w.Loaded() && w.isVisible();
        cancelHidden = w.cmdUpload->isHidden();
        caption = w.windowTitle();
    });
    m->downloadPanel()->cmdDown[1]->click();
    EXPECT_TRUE(seenWindow);
    EXPECT_TRUE(cancelHidden) << "RunState 0 offers no Cancel";
    EXPECT_EQ(caption, line(6056));
    EXPECT_FALSE(m->UploadWindow().Loaded());
    EXPECT_EQ(downEnabled(), QList<bool>(6, true));
    EXPECT_TRUE(m->cmdInst[4]->isEnabled());
    EXPECT_TRUE(m->cmdInst[5]->isEnabled());
    EXPECT_TRUE(m->optionPanel()->cmdOption[0]->isEnabled());
    EXPECT_TRUE(m->optionPanel()->cmdOption[1]->isEnabled());
    EXPECT_EQ(m->downloadPanel()->lblStatus[5]->text(), QString::fromLatin1(sim.instrument().serialNo));
    EXPECT_EQ(colourOf(*m->rtbLog, line(5415)), Green);
    EXPECT_EQ(logLines(DownloadStarted), 0);
    EXPECT_EQ(logLines(DownloadFinished), 0);
    EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
}

TEST_F(SimWindow, CompleteDownloadStoresEveryKindAndTheImportStoresTheSameRows)
{
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    memory.setImage(storeimage::image({}));
    start();
    bool windowWithCancel = false, importLocked = false;
    qint32 runStateDuringTransfer = -1;
    onCommand("EP,R,", [&] {
        frmUpload &w = m->UploadWindow();
        windowWithCancel = w.isVisible() && w.cmdUpload->isVisible();
        importLocked = !m->downloadPanel()->cmdInportDat->isEnabled();
        runStateDuringTransfer = DownloadPanelState::RunState;
    });
    m->LogTreeStale = false;
    m->downloadPanel()->cmdDown[0]->click();

    EXPECT_TRUE(windowWithCancel);
    EXPECT_TRUE(importLocked);
    EXPECT_EQ(runStateDuringTransfer, DownloadPanelState::RunTransfer);
    // Everything opens, also log data and clear outside debug mode.
    EXPECT_EQ(downEnabled(), QList<bool>(6, true));
    EXPECT_TRUE(m->downloadPanel()->cmdInportDat->isEnabled());
    EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
    EXPECT_FALSE(m->UploadWindow().Loaded());
    EXPECT_TRUE(m->LogTreeStale);
    EXPECT_EQ(logLines(DownloadStarted), 1);
    EXPECT_EQ(logLines(DownloadFinished), 1);
    EXPECT_EQ(colourOf(*m->rtbLog, line(5415)), Green);
    EXPECT_EQ(colourOf(*m->rtbLog, line(5420)), Green) << "interval trends stored";
    EXPECT_FALSE(lineColours().contains(Red)) << m->rtbLog->toPlainText().toStdString();
    EXPECT_FALSE(m->rtbLog->Lines().contains(line(5591)));
    for (const char *table : {"Interval_Event", "Alarm_Event", "Trouble_Event", "Power_Event",
                              "Setting_Event", "cHistory", "Bump"})
        EXPECT_GT(countOf(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)), 0) << table;
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 1")), 3);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 2")), 2);
    // The rows of the logs: the instrument read's latest results and the
    // database's own certificate rows are not the image's.
    auto logRows = [&since] {
        QStringList rows = roadtest::dumpDatabase(AppGlobals::DatabasePath, since);
        rows.removeIf([](const QString &row) {
            return row.startsWith(QLatin1String("cLatest")) || row.startsWith(QLatin1String("M_RIGHTUSE"));
        });
        return rows;
    };
    const QStringList downloaded = logRows();

    // The image the download left, imported into an empty database.
    QTemporaryDir other;
    AppGlobals::DatabasePath = QDir(other.path()).filePath(QStringLiteral("MORVEX.db"));
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    sim.clearLog();
    m->downloadPanel()->cmdInportDat->click();
    EXPECT_TRUE(sim.commands().isEmpty()) << "the import asks nothing of the instrument";
    EXPECT_TRUE(m->downloadPanel()->cmdInportDat->isEnabled());
    const QStringList imported = logRows();
    EXPECT_EQ(imported.size(), downloaded.size());
    for (qsizetype i = 0; i < std::min(imported.size(), downloaded.size()); ++i)
        ASSERT_EQ(imported[i].toStdString(), downloaded[i].toStdString()) << "row " << i;
}

TEST_F(SimWindow, CancelDuringTheImageDownloadStoresNothingAndRestoresTheCommands)
{
    memory.setImage(storeimage::image({}));
    start();
    onCommand(
        "EP,R,", [&] { m->UploadWindow().cmdUpload->click(); }, 3);
    m->downloadPanel()->cmdDown[0]->click();
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head")), 0);
    EXPECT_EQ(logLines(DownloadFinished), 1);
    EXPECT_EQ(downEnabled(), AfterConnect);
    EXPECT_TRUE(m->cmdInst[5]->isEnabled());
    EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
    EXPECT_FALSE(m->UploadWindow().Loaded());
    EXPECT_TRUE(m->UploadWindow().Canceled());
    EXPECT_EQ(colourOf(*m->rtbLog, line(6059)), QColor(220, 0, 0));
}

TEST_F(SimWindow, CancelDuringTheInstrumentReadEndsOnceAndStillChecksTheClock)
{
    sim.instrument().clock = QDateTime::currentDateTime().addDays(-3);
    start();
    onCommand("XP,R,", [&] { m->UploadWindow().cmdUpload->click(); });
    m->LogTreeStale = false;
    m->downloadPanel()->cmdDown[0]->click();
    EXPECT_EQ(sent("EP,R,"), 0) << "no log stage";
    EXPECT_EQ(logLines(DownloadFinished), 1);
    EXPECT_TRUE(m->LogTreeStale);
    EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
    EXPECT_EQ(downEnabled(), AfterConnect);
    EXPECT_FALSE(m->UploadWindow().Loaded());
    // The cancelled read still read the clock before XP: three days apart.
    EXPECT_EQ(colourOf(*m->rtbLog, line(5591)), Red);
}

TEST_F(SimWindow, FailedInstrumentReadSkipsTheLogStage)
{
    start();
    sim.injectFault(Fault::Nak, -1, "XP,R,");
    m->downloadPanel()->cmdDown[0]->click();
    EXPECT_EQ(sent("EP,R,"), 0);
    EXPECT_EQ(logLines(DownloadStarted), 1);
    EXPECT_EQ(logLines(DownloadFinished), 0);
    EXPECT_EQ(colourOf(*m->rtbLog, line(5416)), Red);
    EXPECT_FALSE(m->rtbLog->Lines().contains(line(5415)));
    EXPECT_EQ(downEnabled(), AfterConnect);
    EXPECT_FALSE(m->UploadWindow().Loaded());
}

TEST_F(SimWindow, DisconnectMidDownloadEndsInFailureLines)
{
    memory.setImage(storeimage::image({}));
    start();
    onCommand(
        "EP,R,", [&] { pty->unplug(); }, 2);
    m->downloadPanel()->cmdDown[0]->click();
    EXPECT_EQ(logLines(DownloadFinished), 0);
    EXPECT_EQ(colourOf(*m->rtbLog, line(5466)), Red);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head")), 0);
    EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
    EXPECT_FALSE(m->UploadWindow().Loaded());
    // The lost converter greys the lamp.
    EXPECT_TRUE(linktest::waitUntil(
        [&] { return m->downloadPanel()->shpStatus[1]->BackColor() == QColor(160, 160, 160); }, 4000));
    EXPECT_TRUE(m->rtbLog->Lines().contains(line(20016)));
}

// The line lost while a complete download holds the link: the failed
// download gives no command back with nobody connected, Power Off among
// them. A click on it queued before (the question answered Yes) sends
// nothing, and the box says that nothing was sent, never that MORVEX is
// being switched off.
TEST_F(SimWindow, PowerOffAfterALineLostDuringADownloadSaysNothingWasSent)
{
    memory.setImage(storeimage::image({}));
    start();
    onCommand(
        "EP,R,",
        [&] {
            pty->unplug();
            emit m->uclZN5840->Disconnected();
        },
        2);
    m->downloadPanel()->cmdDown[0]->click();
    ASSERT_FALSE(m->uclZN5840->Connected());
    ASSERT_EQ(downEnabled(), QList<bool>(6, false)) << "a command is offered after the lost line";
    const QList<bool> before = downEnabled();
    setClockOffset(1.0 + OneSecond);
    m->rtbLog->clear();
    boxes.clear();
    const qsizetype frames = sim.commands().size();

    m->downloadPanel()->cmdDown_Click(4);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, modMain::LoadResText(5347));
    EXPECT_EQ(sim.commands().size(), frames) << "sent after the line was lost";
    EXPECT_EQ(sent("RO,"), 0);
    EXPECT_FALSE(ops.poweredOff());
    QStringList lines = m->rtbLog->Lines();
    lines.removeAll(QString());
    EXPECT_EQ(lines, (QStringList{line(20070), line(5591)})) << "the clock check follows";
    EXPECT_EQ(colourOf(*m->rtbLog, line(20070)), Red);
    EXPECT_EQ(downEnabled(), before);
    EXPECT_TRUE(m->cmdInst[5]->isEnabled());
}

TEST_F(SimWindow, DataClearAnsweredNoSendsNothingAndSkipsTheClockCheck)
{
    start();
    setClockOffset(5);
    answer = QMessageBox::No;
    m->downloadPanel()->cmdDown[4]->setEnabled(false); // restored as it was
    m->downloadPanel()->cmdDown[3]->setEnabled(true);
    m->downloadPanel()->cmdDown[3]->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, modMain::LoadResText(5343));
    EXPECT_EQ(boxes[0].title, modMain::LoadResText(5344));
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Question);
    EXPECT_EQ(sent("XC,"), 0);
    EXPECT_EQ(downEnabled(), (QList<bool>{true, true, false, true, false, false}));
    EXPECT_FALSE(m->rtbLog->Lines().contains(line(5591)));
}

TEST_F(SimWindow, DataClearReportsSuccessOrFailureAndNeverFailureAsSuccess)
{
    struct Case {
        const char *name;
        bool fail, debug;
    };
    const Case cases[] = {
        {"cleared", false, false}, {"refused", true, false}, {"refused in debug", true, true}};
    start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppGlobals::DebugMode = c.debug;
        m->rtbLog->clear();
        const qsizetype failLines = logLines(RemoveFailed);
        if (c.fail)
            sim.injectFault(Fault::Nak, 1, "XC,W,");
        const int clears = ops.dataClears();
        m->downloadPanel()->cmdDown[3]->setEnabled(true);
        m->downloadPanel()->cmdDown[3]->click();
        EXPECT_EQ(colourOf(*m->rtbLog, line(5433)), Green);
        if (c.fail) {
            // Bytes did arrive (the refusal): still the failure text, in red.
            EXPECT_EQ(colourOf(*m->rtbLog, line(5435)), Red);
            EXPECT_FALSE(m->rtbLog->Lines().contains(line(5434)));
            EXPECT_EQ(logLines(RemoveFailed), failLines + 1);
            EXPECT_EQ(ops.dataClears(), clears);
        } else {
            EXPECT_EQ(colourOf(*m->rtbLog, line(5434)), Green);
            EXPECT_EQ(logLines(RemoveFailed), failLines);
            EXPECT_EQ(ops.dataClears(), clears + 1);
            EXPECT_GE(sent("XC,C,"), 1);
        }
        EXPECT_TRUE(m->downloadPanel()->cmdDown[3]->isEnabled());
        EXPECT_TRUE(m->cmdInst[5]->isEnabled());
    }
}

TEST_F(SimWindow, ClockCheckAcceptsExactlyOneDayEitherWay)
{
    struct Case {
        double offset;
        bool warned;
    };
    const Case cases[] = {{1.0, false}, {-1.0, false}, {1.0 + OneSecond, true}, {-1.0 - OneSecond, true}};
    start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset);
        m->rtbLog->clear();
        setClockOffset(c.offset);
        m->downloadPanel()->cmdDown[3]->setEnabled(true);
        m->downloadPanel()->cmdDown[3]->click(); // a clear reads no clock: the offset stays
        EXPECT_EQ(m->rtbLog->Lines().contains(line(5591)), c.warned);
        if (c.warned) {
            EXPECT_EQ(colourOf(*m->rtbLog, line(5591)), Red);
        }
    }
}

TEST_F(SimWindow, PowerOffLeavesTheSixLockedAndTheWindowInItsStartState)
{
    start();
    QFont f = m->optionPanel()->cmdOptionDisp[0]->font();
    f.setFamily(QStringLiteral("Arial"));
    f.setPointSizeF(9);
    m->optionPanel()->cmdOptionDisp[0]->setFont(f);
    m->SelectMenuPanel(1); // another panel is showing
    m->cmdInst[4]->setEnabled(true);
    setClockOffset(1.0 + OneSecond);
    QFile::remove(QDir(folder.path()).filePath(QStringLiteral("MORVEX.ini")));
    m->downloadPanel()->cmdDown[4]->click();

    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, modMain::LoadResText(5347));
    EXPECT_EQ(boxes[0].title, modMain::LoadResText(5348));
    EXPECT_TRUE(ops.poweredOff());
    EXPECT_EQ(downEnabled(), QList<bool>(6, false));
    EXPECT_TRUE(m->cmdInst[4]->isEnabled());
    EXPECT_TRUE(m->cmdInst[5]->isEnabled());
    EXPECT_EQ(m->VisiblePanel(), 0);
    for (int i = 1; i < 7; ++i)
        EXPECT_TRUE(m->fraMenu[i]->isHidden()) << i;
    const QStringList lines = m->rtbLog->Lines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], line(5407));
    EXPECT_EQ(colourOf(*m->rtbLog, line(5407)), Green);
    EXPECT_TRUE(lines.contains(line(5591))) << "the clock check follows the reset";
    EXPECT_EQ(m->optionPanel()->cmdOptionDisp[0]->text(), QStringLiteral("Arial(9)"));
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("MORVEX.ini"))))
        << "settings saved";
    EXPECT_EQ(m->CurrentInstrument().CommFlags(), 0);
    EXPECT_TRUE(m->downloadPanel()->lblStatus[5]->text().isEmpty());
    EXPECT_EQ(logLines(Standby), 2) << "standby line at start and after the reset";
}

// With no instrument connected no command can be enabled, not even
// directly; clicks queued before that (power off, data clear, the complete
// download) say that nothing was sent or answered and leave them disabled.
TEST_F(SimWindow, WithoutAnInstrumentCommandsStayDisabled)
{
    start(false);
    for (int i = 0; i < 6; ++i)
        m->downloadPanel()->cmdDown[i]->setEnabled(true);
    const QList<bool> before(6, false);
    EXPECT_EQ(downEnabled(), before);

    m->downloadPanel()->cmdDown_Click(4); // power off, answered Yes
    EXPECT_EQ(downEnabled(), before);
    EXPECT_EQ(boxes.size(), 1);
    // Nothing went out, and the box says so.
    EXPECT_EQ(m->rtbLog->Lines().count(line(20070)), 1);
    EXPECT_EQ(colourOf(*m->rtbLog, line(20070)), Red);

    m->downloadPanel()->cmdDown_Click(3); // data clear, answered Yes
    EXPECT_EQ(colourOf(*m->rtbLog, line(5436)), Red);
    EXPECT_EQ(logLines(RemoveFailed), 1);
    EXPECT_EQ(downEnabled(), before);

    m->downloadPanel()->cmdDown_Click(0); // complete download: the read reports no response
    EXPECT_EQ(colourOf(*m->rtbLog, line(5417)), Red);
    EXPECT_EQ(logLines(DownloadFinished), 0);
    EXPECT_EQ(downEnabled(), before);
    EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
    EXPECT_FALSE(m->UploadWindow().Loaded());
}

TEST_F(SimWindow, LogDataCommandRunsAsATransferAndRestores)
{
    memory.setImage(storeimage::image({}));
    start(true, true);
    EXPECT_EQ(downEnabled(), (QList<bool>{true, true, true, true, true, false}));
    qint32 during = -1;
    bool cancelShown = false;
    onCommand("EP,R,", [&] {
        during = DownloadPanelState::RunState;
        cancelShown = m->UploadWindow().cmdUpload->isVisible();
    });
    m->downloadPanel()->cmdDown[2]->click();
    EXPECT_EQ(during, DownloadPanelState::RunTransfer);
    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
    EXPECT_EQ(downEnabled(), (QList<bool>{true, true, true, true, true, false}));
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 1")), 3);
    EXPECT_EQ(logLines(DownloadStarted), 0);
}

TEST_F(SimWindow, GetAndSaveAppendsOneSettingsRowPerRunAndReportsAFailedWrite)
{
    start();
    const QString table = QDir(folder.path()).filePath(QStringLiteral("MORVEX_Setting.csv"));
    auto rows = [&] {
        QFile f(table);
        return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n').size() - 1 : -1;
    };
    m->downloadPanel()->cmdDown_Click(5);
    EXPECT_EQ(rows(), 2) << "header and one row";
    EXPECT_EQ(downEnabled(), QList<bool>(6, true));
    m->downloadPanel()->cmdDown_Click(5);
    EXPECT_EQ(rows(), 3);
    EXPECT_FALSE(m->UploadWindow().Loaded());

    // A table that cannot be replaced is reported, in red, and left alone.
    ASSERT_TRUE(QFile::remove(table));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("MORVEX_Setting.csv")));
    const qsizetype redBefore = lineColours().count(Red);
    m->downloadPanel()->cmdDown_Click(5);
    EXPECT_EQ(lineColours().count(Red), redBefore + 1);
    EXPECT_TRUE(QFileInfo(table).isDir());
}

namespace {

// The download panel's window under one text table.
struct CutDownloadWindow : SimWindow, ::testing::WithParamInterface<modMain::TextLanguage> {
    UserScope user{GetParam()};
};

// The box line that reads a numbered text with some "~1", and what "~1" holds.
std::optional<QString> shownArgument(const QStringList &lines, int number)
{
    const QString marker = QStringLiteral("\u0001");
    const QString pattern = line(number, {marker});
    const qsizetype at = pattern.indexOf(marker);
    for (const QString &l : lines)
        if (l.startsWith(pattern.left(at)) && l.endsWith(pattern.mid(at + 1)) &&
            l.size() >= pattern.size() - 1)
            return l.mid(at, l.size() - pattern.size() + 1);
    return std::nullopt;
}

} // namespace

// The line pulled in the middle of the alarm trends of a complete download:
// the box names the one block asked for and not answered as the block whose
// read failed, names the rest of that area and the areas after it as not
// downloaded, all in red, and then, in green, says that the part downloaded
// is stored before the kinds' own lines. With MORVEX_SHOTS set to a folder
// the box is saved there as a picture in each language.
TEST_P(CutDownloadWindow, BoxSaysWhatFailedAndWhatIsStored)
{
    memory.setImage(storeimage::image({}));
    start();
    m->show();
    QByteArray unanswered;
    onCommand("EP,R,0132", [&] {
        unanswered = sim.commands().last().mid(5, 4);
        pty->unplug();
    });
    m->downloadPanel()->cmdDown[0]->click();
    ASSERT_EQ(unanswered, QByteArray("0132"));
    EXPECT_EQ(sent("EP,R,0133"), 0) << "nothing more was asked for";

    QStringList lines = m->rtbLog->Lines();
    lines.removeAll(QString());
    const std::string box = lines.join(QLatin1Char('\n')).toStdString();
    const qsizetype failed = lines.indexOf(line(5466));
    const qsizetype blocks = lines.indexOf(line(5481, {QString::fromLatin1(unanswered)}));
    const std::optional<QString> notDownloaded = shownArgument(lines, 20072);
    const qsizetype stored = lines.indexOf(line(20073));
    ASSERT_GE(failed, 0) << box;
    EXPECT_EQ(blocks, failed + 1) << box;
    ASSERT_TRUE(notDownloaded.has_value()) << box;
    EXPECT_EQ(lines.indexOf(line(20072, {*notDownloaded})), failed + 2) << box;
    EXPECT_TRUE(notDownloaded->startsWith(QLatin1String("0080-00FF, 0133-"))) << box;
    EXPECT_EQ(stored, failed + 3) << box;
    // After it each kind is named by its store, never as being downloaded.
    EXPECT_EQ(lines.value(stored + 1), line(5419)) << box;
    for (int downloading : {5418, 5423, 5447, 5452, 5457, 5467, 5487})
        EXPECT_EQ(lines.mid(stored).indexOf(line(downloading)), -1) << downloading << "\n" << box;
    for (int storing : {5419, 5468, 5424, 5448, 5453})
        EXPECT_EQ(lines.mid(stored).count(line(storing)), 1) << storing << "\n" << box;
    for (const QString &l :
         {line(5466), line(5481, {QString::fromLatin1(unanswered)}), line(20072, {*notDownloaded})})
        EXPECT_EQ(colourOf(*m->rtbLog, l), Red) << l.toStdString();
    EXPECT_EQ(colourOf(*m->rtbLog, line(20073)), Green);
    EXPECT_EQ(colourOf(*m->rtbLog, line(5419)), Green);

    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    if (!shots.isEmpty()) {
        // The box from the download's first line on.
        const QTextBlock first = m->rtbLog->document()->find(line(5465)).block();
        m->rtbLog->verticalScrollBar()->setValue(
            int(m->rtbLog->document()->documentLayout()->blockBoundingRect(first).top()));
        QCoreApplication::processEvents();
        QDir().mkpath(shots);
        const QString lang =
            GetParam() == modMain::TextLanguage::Japanese ? QStringLiteral("jp") : QStringLiteral("en");
        m->rtbLog->grab().save(QDir(shots).filePath(QStringLiteral("%1-cut-download-box.png").arg(lang)));
        m->grab().save(QDir(shots).filePath(QStringLiteral("%1-cut-download-window.png").arg(lang)));
    }
}

MORVEX_LOCALE_RUNS(CutDownloadWindow, Japanese);

INSTANTIATE_TEST_SUITE_P(Languages, CutDownloadWindow,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));

namespace {

// Power Off in the window under one text table, the instrument staying on
// the line.
struct SwitchOffWindow : SimWindow, ::testing::WithParamInterface<modMain::TextLanguage> {
    UserScope user{GetParam()};
};

} // namespace

// The instrument refuses the switch-off, or never confirms it (no answer, a
// damaged one, a NAK only to the frame sent again), while its link stays
// up: the box says which, in red, after the switch-off's own line;
// never that the switch-off is complete, and the window is not reset as after
// one; the commands come back as they were. With MORVEX_SHOTS set to a folder
// the box is saved there as a picture in each language.
TEST_P(SwitchOffWindow, ARefusedOrUnansweredSwitchOffSaysWhy)
{
    struct Case {
        const char *name;
        Fault fault;
        int said;
        bool switchedOff; // whether the simulated instrument ran it (the last case only)
    };
    const Case cases[] = {
        {"refused", Fault::Nak, 20090, false},
        {"not answered", Fault::Silence, 20091, false},
        {"carried out, its answer lost", Fault::Lost, 20091, true},
        // Answered, but never with its acknowledgement: not confirmed.
        {"carried out, its answer lost and the frame sent again refused", Fault::LostThenBusy, 20091, true},
        {"carried out, its answer damaged", Fault::BadChecksum, 20091, true}};
    start();
    m->show();
    m->SelectMenuPanel(1); // the reset after a switch-off would show the download panel alone
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearFaults();
        sim.injectFault(c.fault, -1, "RO,W,");
        m->rtbLog->clear();
        boxes.clear();
        const QString logged = QStringLiteral("--- ") + line(c.said);
        const qsizetype loggedBefore = logLines(logged);
        const qsizetype sentBefore = sim.commands().count(QByteArray("RO,W,"));
        // Whether the instrument sent anything back to the switch-off.
        bool answered = false;
        QObject answers;
        QObject::connect(&sim, &InstrumentSimulator::transmit, &answers, [&](const QByteArray &) {
            answered = answered || sim.commands().value(sim.commands().size() - 1) == "RO,W,";
        });
        m->downloadPanel()->cmdDown[4]->click();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(ops.poweredOff(), c.switchedOff);
        // "No answer" only where none came.
        if (answered) {
            EXPECT_FALSE(line(c.said).contains(QStringLiteral("did not answer")) ||
                         line(c.said).contains(QStringLiteral("応答がありませんでした")))
                << line(c.said).toStdString();
        }
        if (c.fault == Fault::LostThenBusy) {
            EXPECT_EQ(sim.commands().count(QByteArray("RO,W,")) - sentBefore, 2) << "sent, then sent again";
        }
        QStringList lines = m->rtbLog->Lines();
        lines.removeAll(QString());
        EXPECT_EQ(lines, (QStringList{line(5406), line(c.said)})) << lines.join('\n').toStdString();
        EXPECT_EQ(colourOf(*m->rtbLog, line(c.said)), Red);
        EXPECT_EQ(logLines(logged), loggedBefore + 1);
        EXPECT_EQ(downEnabled(), AfterConnect);
        EXPECT_TRUE(m->cmdInst[5]->isEnabled());
        EXPECT_NE(m->VisiblePanel(), 0) << "reset as after a switch-off";

        const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
        if (!shots.isEmpty()) {
            m->SelectMenuPanel(0);
            QCoreApplication::processEvents();
            QDir().mkpath(shots);
            const QString lang =
                GetParam() == modMain::TextLanguage::Japanese ? QStringLiteral("jp") : QStringLiteral("en");
            m->rtbLog->grab().save(QDir(shots).filePath(
                QStringLiteral("%1-switch-off-%2-box.png").arg(lang, QString::number(c.said))));
            m->SelectMenuPanel(1);
        }
    }
}

MORVEX_LOCALE_RUNS(SwitchOffWindow, Japanese);

INSTANTIATE_TEST_SUITE_P(Languages, SwitchOffWindow,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));

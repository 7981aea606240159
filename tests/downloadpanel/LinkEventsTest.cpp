// The main window's handling of the link's own events, and the locking of
// the download panel's commands, on a window without an instrument: the
// events are raised directly.
#include "PanelWindowSupport.h"

#include "download/DownloadPanelState.h"
#include "link/modAddLib.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/modMain.h"
#include "shared/modSettings.h"
#include "support/LinkTestSupport.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/StatusLamp.h"
#include "ui/shell/frmMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using panelwindow::colourOf;
using panelwindow::line;

namespace {

// Fills and borders of the lamps. The lamps' red is 254,0,0 while a red line in the information
// box is 255,0,0, so the two are not interchangeable in a comparison.
const QColor kGreen(0, 255, 0), GreenBorder(0, 192, 0), Grey(160, 160, 160), kRed(254, 0, 0);

// Holds a window that has been constructed but never loaded. The tests emit the link's signals
// themselves and check straight after, so they rely on the handlers having run by the time each
// emit returns.
struct WindowEvents : ::testing::Test {
    // Declared before the window, so it outlives it: members are destroyed in reverse order. The
    // tests read the communication log back through it.
    linktest::LogFolder folder;
    panelwindow::GlobalsScope globals;
    std::unique_ptr<frmMain> m;
    QList<MsgBox::Request> boxes;
    int terminated = 0;

    void SetUp() override
    {
        // An empty device list keeps the serial ports of the computer running the tests out of the
        // picture. It has to be in place before the window is constructed.
        modAddLib::SetDeviceLister([] { return QList<modAddLib::SerialDevice>{}; });
        // Each box is recorded and answered with OK at once, so no test waits for a user and the
        // texts, titles and buttons can be checked afterwards.
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            boxes << r;
            return QMessageBox::Ok;
        });
        m = std::make_unique<frmMain>();
        // SetDefaults alone gives the window its start state; Load is not called, so a test begins
        // without a connection.
        m->SetDefaults();
        // Stopped so that no tick of the window's own timer mixes with the events a test raises.
        m->tmrInter->stop();
        // Counts the requests to end the program, since really ending it would take the test run
        // down too.
        m->TerminateProgram = [this] { ++terminated; };
    }
    void TearDown() override
    {
        // The window goes first, while the box handler, which captures this fixture, is still
        // installed; a box raised during destruction would still be caught.
        m.reset();
        MsgBox::SetHandler({});
        modAddLib::SetDeviceLister({});
    }
    // The link as the connection poll leaves it when the instrument answered.
    void connectLink()
    {
        // The status must be set before the signal: the connect handler does nothing while the
        // link is not marked connected, as the first test below shows.
        m->uclZN5840->setConnectStatus(uclZnif::LinkConnected);
        emit m->uclZN5840->OnConnect();
    }
    // Enabled states in button order, index 0 to 5, so that one comparison covers the whole row.
    QList<bool> downEnabled() const
    {
        QList<bool> out;
        for (QPushButton *b : m->downloadPanel()->cmdDown)
            out << b->isEnabled();
        return out;
    }
};

} // namespace

TEST_F(WindowEvents, CommandsStartDisabledAndConnectEventWithoutConnectionChangesNothing)
{
    EXPECT_EQ(downEnabled(), QList<bool>(6, false));
    // Comparing all the lines catches any text the handler might add, not just the connect
    // message.
    const QStringList before = m->rtbLog->Lines();
    emit m->uclZN5840->OnConnect(); // ConnectStatus is still 0
    EXPECT_EQ(m->rtbLog->Lines(), before);
    EXPECT_EQ(m->downloadPanel()->shpStatus[1]->BackColor(), Grey);
    EXPECT_EQ(downEnabled(), QList<bool>(6, false));
    EXPECT_FALSE(m->optionPanel()->cmdOption[0]->isEnabled());
}

TEST_F(WindowEvents, ConnectLightsTheLampsAndEnablesCommandsByDebugMode)
{
    struct Case {
        bool debug;
        QList<bool> enabled;
    };
    // Debug mode adds commands 2 and 3 at connect. Command 5 stays closed in both modes.
    const Case cases[] = {{false, {true, true, false, false, true, false}},
                          {true, {true, true, true, true, true, false}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.debug);
        AppGlobals::DebugMode = c.debug;
        // Clears what the previous round enabled, so each round's states come from its own connect
        // event.
        for (QPushButton *b : m->downloadPanel()->cmdDown)
            b->setEnabled(false);
        connectLink();
        EXPECT_EQ(downEnabled(), c.enabled);
        // Update and Date/Time Set wait until this instrument's settings are read.
        EXPECT_FALSE(m->optionPanel()->cmdOption[0]->isEnabled());
        EXPECT_FALSE(m->optionPanel()->cmdOption[1]->isEnabled());
        EXPECT_TRUE(m->optionPanel()->cmdOption[2]->isEnabled());
        for (int lamp : {0, 1}) {
            EXPECT_EQ(m->downloadPanel()->shpStatus[lamp]->BackColor(), kGreen);
            EXPECT_EQ(m->downloadPanel()->shpStatus[lamp]->BorderColor(), GreenBorder);
        }
        EXPECT_EQ(colourOf(*m->rtbLog, line(5432)), QColor(0, 0, 255));
    }
}

TEST_F(WindowEvents, LostLinkGreysTheLampAndLocksTheCommandsWithALineOnlyForAClosedPort)
{
    for (const bool portOpen : {false, true}) {
        SCOPED_TRACE(portOpen);
        m->rtbLog->clear();
        // A loopback takes the place of the serial line, so the port can be opened and closed
        // without a device.
        auto *transport = new linktest::LoopbackLine;
        m->uclZN5840->setSerialTransport(transport);
        m->uclZN5840->setSerialComm(true);
        m->uclZN5840->setPortOpen(portOpen);
        // Stops here if the port did not take the wanted state, as the checks below would then be
        // testing the other case.
        ASSERT_EQ(m->uclZN5840->PortOpen(), portOpen);
        connectLink();
        // Any value but zero will do: it makes the reset to 0 by the loss visible.
        m->WatchdogTicks = 55;
        emit m->uclZN5840->Disconnected();
        EXPECT_EQ(m->rtbLog->Lines().contains(line(5492)), !portOpen);
        // The port lamp stays green at the loss, the port open or not: the
        // next attempt to open the port shows it as it is.
        EXPECT_EQ(m->downloadPanel()->shpStatus[0]->BackColor(), kGreen);
        EXPECT_EQ(m->downloadPanel()->shpStatus[1]->BackColor(), Grey);
        EXPECT_EQ(downEnabled(), QList<bool>(6, false));
        EXPECT_FALSE(m->optionPanel()->cmdOption[0]->isEnabled());
        EXPECT_FALSE(m->optionPanel()->cmdOption[1]->isEnabled());
        EXPECT_TRUE(m->optionPanel()->cmdOption[2]->isEnabled()) << "Calibration stays";
        EXPECT_EQ(m->uclZN5840->Status(), uclZnif::StatusFailed);
        EXPECT_EQ(m->uclZN5840->ConnectStatus(), uclZnif::NotConnected);
        EXPECT_EQ(m->WatchdogTicks, 0);
        // Closes the port before the next round puts in a new transport.
        m->uclZN5840->setPortOpen(false);
    }
    EXPECT_EQ(terminated, 0);
}

TEST_F(WindowEvents, LostLinkEndsTheProgramWithAutomaticTerminationAlone)
{
    // Automatic loading is off to show that automatic termination is enough by itself. In the test
    // above, the same loss leaves the count at 0.
    modSettings::AutoLoad = false;
    modSettings::AutoTerminate = true;
    m->OnLinkLost();
    EXPECT_EQ(terminated, 1);
}

TEST_F(WindowEvents, InfraredErrorsOnlyTimeOutAndAddressInUse)
{
    connectLink();
    m->rtbLog->clear();
    // This code is passed over: the port lamp keeps the green of the connect and no box opens.
    emit m->uclZN5840->IrDAError(10061);
    EXPECT_EQ(m->downloadPanel()->shpStatus[0]->BackColor(), kGreen);
    EXPECT_TRUE(boxes.isEmpty());
    for (int error : {10060, 10048}) {
        SCOPED_TRACE(error);
        boxes.clear();
        // The previous code left the port lamp red and the other grey. Connecting again turns both
        // green, so the second code has to change them itself.
        connectLink();
        emit m->uclZN5840->IrDAError(error);
        EXPECT_EQ(colourOf(*m->rtbLog, modMain::LoadResText(5371)), QColor(255, 0, 0));
        EXPECT_EQ(m->downloadPanel()->shpStatus[0]->BackColor(), kRed);
        EXPECT_EQ(m->downloadPanel()->shpStatus[0]->BorderColor(), QColor(192, 0, 0));
        EXPECT_EQ(m->downloadPanel()->shpStatus[1]->BackColor(), Grey);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, modMain::LoadResText(5371));
        EXPECT_EQ(boxes[0].title, modMain::LoadResText(5372));
        EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok);
        // Nothing is locked and the link keeps its state.
        EXPECT_TRUE(m->downloadPanel()->cmdDown[0]->isEnabled());
        EXPECT_TRUE(m->uclZN5840->Connected());
    }
}

TEST_F(WindowEvents, LinkMessagesGoToTheInformationBoxAndTransferProgressToTheProgressWindow)
{
    emit m->uclZN5840->ConnectRetry(3);
    EXPECT_EQ(colourOf(*m->rtbLog, QStringLiteral("Connect Sequence MORVEX ...(3)")), QColor(0, 192, 0));
    // Numbered texts use "~1" as the place of an argument. A message from the link is finished
    // text, so its "~1" must reach the box unchanged.
    emit m->uclZN5840->InstMessage(QStringLiteral("read ~1 as it is"));
    emit m->uclZN5840->InterMessage(QStringLiteral("latest results"));
    EXPECT_EQ(colourOf(*m->rtbLog, QStringLiteral("read ~1 as it is")), QColor(0, 0, 192));
    EXPECT_EQ(colourOf(*m->rtbLog, QStringLiteral("latest results")), QColor(0, 0, 192));

    // Sets up a transfer with the progress window open, so that the block message has a label to
    // appear in.
    DownloadPanelState::RunState = DownloadPanelState::RunTransfer;
    m->UploadWindow().Open();
    emit m->uclZN5840->DumpMessage(QStringLiteral("Block 0010 / 1FFF"));
    EXPECT_EQ(m->UploadWindow().Label(), QStringLiteral("Block 0010 / 1FFF"));
    m->UploadWindow().Unload();
}

TEST_F(WindowEvents, LinkStatusLabelsShowTheInstrumentOnlyOnceReadOrWhileAStoredOneIsShown)
{
    clsInstrument &inst = m->CurrentInstrument();
    inst.setSerialNo(QStringLiteral("SN-42"));
    inst.setStationID(QStringLiteral("PIT"));
    inst.setUserID(QStringLiteral("ANN"));
    modSettings::FactoryRecordSuffix = QStringLiteral("_lab");
    struct Case {
        qint16 commFlags;
        int status;
        bool stored;
        bool shown;
    };
    // Among these rows the labels are filled when a stored instrument is shown, whatever the link
    // says, or when the flags are set and the status is not StatusNone. Row 2 has its flags at -1
    // but no status, so it stays blank; row 4 has neither, but is stored, so it is filled.
    const Case cases[] = {{0, uclZnif::StatusIdle, false, false},
                          {-1, uclZnif::StatusNone, false, false},
                          {-1, uclZnif::StatusIdle, false, true},
                          {0, uclZnif::StatusNone, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.commFlags << " " << c.status << " " << c.stored);
        // Old text in the labels means a blank result proves they were cleared, not merely left
        // alone.
        for (int i : {5, 6, 7})
            m->downloadPanel()->lblStatus[i]->setText(QStringLiteral("old"));
        inst.setCommFlags(c.commFlags);
        m->uclZN5840->setStatus(c.status);
        m->ShowingStoredInstrument = c.stored;
        m->downloadPanel()->ShowLinkStatus();
        EXPECT_EQ(m->downloadPanel()->lblStatus[5]->text(), c.shown ? QStringLiteral("SN-42") : QString());
        EXPECT_EQ(m->downloadPanel()->lblStatus[6]->text(), c.shown ? QStringLiteral("PIT") : QString());
        EXPECT_EQ(m->downloadPanel()->lblStatus[7]->text(), c.shown ? QStringLiteral("ANN") : QString());
        // The suffix comes from the settings, not from the instrument, so it shows even in the
        // rows where the labels are blank.
        EXPECT_EQ(m->downloadPanel()->txtSuffix->text(), QStringLiteral("_lab"));
    }
}

// ------------------------------------------------------------ command locking

TEST_F(WindowEvents, RestoreGivesEachCommandItsEarlierStateAndExitAlways)
{
    struct Case {
        bool option, exit, box0;
        QList<bool> down;
    };
    // The first row has Exit disabled beforehand and still expects it enabled after the restore;
    // the option button, by contrast, must return to what it was in both rows.
    const Case cases[] = {
        {true, false, true, {true, true, false, false, true, false}},
        {false, true, false, {false, false, false, false, false, false}},
    };
    // The download commands are enabled only while an instrument is connected.
    connectLink();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box0);
        m->cmdInst[4]->setEnabled(c.option);
        m->cmdInst[5]->setEnabled(c.exit);
        for (int i = 0; i < 6; ++i)
            m->downloadPanel()->cmdDown[i]->setEnabled(c.down[i]);
        // In Qt, setChecked does not emit clicked, so box 0 gets its tick without the click that
        // box 2 waits for.
        m->downloadPanel()->chkAutoLoad[0]->setChecked(c.box0);
        m->downloadPanel()->chkAutoLoad[2]->setEnabled(false);
        m->downloadPanel()->cmdInportDat->setEnabled(true);

        // Remembers the present states as it locks, so everything above has to be set before this
        // call.
        m->downloadPanel()->DisableCommands();
        EXPECT_EQ(downEnabled(), QList<bool>(6, false));
        EXPECT_FALSE(m->cmdInst[4]->isEnabled());
        EXPECT_FALSE(m->cmdInst[5]->isEnabled());
        EXPECT_FALSE(m->downloadPanel()->cmdInportDat->isEnabled()) << "the import waits for the command too";
        for (QCheckBox *b : m->downloadPanel()->chkAutoLoad)
            EXPECT_FALSE(b->isEnabled());

        m->downloadPanel()->RestoreCommands();
        EXPECT_EQ(downEnabled(), c.down);
        EXPECT_EQ(m->cmdInst[4]->isEnabled(), c.option);
        EXPECT_TRUE(m->cmdInst[5]->isEnabled());
        EXPECT_TRUE(m->downloadPanel()->cmdInportDat->isEnabled());
        EXPECT_TRUE(m->downloadPanel()->chkAutoLoad[0]->isEnabled());
        // Box 1 follows the tick of box 0 instead of an earlier state: enabled in the first row,
        // disabled in the second.
        EXPECT_EQ(m->downloadPanel()->chkAutoLoad[1]->isEnabled(), c.box0);
        EXPECT_FALSE(m->downloadPanel()->chkAutoLoad[2]->isEnabled()) << "box 2 waits for a click on box 0";
    }
}

TEST_F(WindowEvents, CancelledDownloadFinishesOnce)
{
    connectLink();
    // Has to come after the connect, because the commands cannot be enabled without a connection
    // and the connect event sets their states itself.
    for (QPushButton *b : m->downloadPanel()->cmdDown)
        b->setEnabled(true);
    // One command is left off as a marker. The finish must bring back exactly true, true, false,
    // true, true, true, which neither enabling everything nor the states after a connect would
    // give.
    m->downloadPanel()->cmdDown[2]->setEnabled(false);
    m->downloadPanel()->DisableCommands();
    DownloadPanelState::RunState = DownloadPanelState::RunCompleteDownload;
    m->UploadWindow().Open();
    // Set to false so that the check below proves the finish marks the log tree for reloading.
    m->LogTreeStale = false;
    m->downloadPanel()->FinishCancelledDownload();
    EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
    EXPECT_FALSE(m->UploadWindow().Loaded());
    EXPECT_TRUE(m->LogTreeStale);
    EXPECT_EQ(downEnabled(), (QList<bool>{true, true, false, true, true, true}));
    const QStringList log = folder.lines();
    // Exactly one line shows that the finish is logged once and that the connect writes nothing to
    // this log. It also guards the access to the first entry.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("--- All download sequence Finished. Date =")));
}

TEST_F(WindowEvents, PortLampFollowsThePort)
{
    // No converter: the port cannot be opened, the lamp is not green.
    struct Case {
        const char *what;
        bool open;
        QColor lamp;
    };
    // The last row closes a port that was open, so the lamp has to go back from green to grey and
    // not just start out grey.
    const Case cases[] = {
        {"no converter", false, Grey}, {"port open", true, kGreen}, {"gone again", false, Grey}};
    auto *transport = new linktest::LoopbackLine;
    m->uclZN5840->setSerialTransport(transport);
    m->uclZN5840->setSerialComm(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m->uclZN5840->setPortOpen(c.open);
        // The lamp is brought up to date by this call, which reads the port as it stands now;
        // after a lost link it can stay green until then.
        m->downloadPanel()->ShowPortLamp();
        EXPECT_EQ(m->downloadPanel()->shpStatus[0]->BackColor(), c.lamp);
    }
    // The defaults show the port as it is too.
    m->downloadPanel()->SetDefaults();
    EXPECT_EQ(m->downloadPanel()->shpStatus[0]->BackColor(), Grey);
}

// The link to the converter: finding and opening its port, and the 100 ms
// watchdog that reopens a closed port, notices an unplugged converter, keeps
// the connection polls going and runs the settings panel's clocks.
#include "ui/shell/frmMain.h"

#include "ui/panels/download/DownloadPanel.h"

#include "link/LinkGlobals.h"
#include "link/modAddLib.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/modMain.h"
#include "shared/modSettings.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/InfoColours.h"
#include "ui/shell/LinkHold.h"
#include "ui/shell/MsgBox.h"

#include <QDateTime>
#include <QGroupBox>
#include <QTimer>

#include <cerrno>

namespace {
constexpr int UsbDisconnectedText = 20016;
constexpr int PortErrorText = 5371;
// "The settings edited on the PC for instrument ~1 were never written to
// MORVEX and are dropped: ..." where nothing of them went out, with the
// cause: the link lost before they were written, or MORVEX refused the last
// upload; where an upload that failed sent some (acknowledged, or perhaps
// taken), "... the settings in MORVEX may differ from those downloaded ...".
constexpr int EditsDroppedText = 5367;
constexpr int EditsDroppedMayHoldText = 5368;
constexpr int EditsDroppedRefusedText = 5369;
constexpr qint64 TickWrap = 2000000000;
constexpr qint64 QuietMs = 3000;
} // namespace

void frmMain::OpenLinkAtLoad()
{
    // The finder's "more than one converter" message is shown as a box.
    modAddLib::SetMessageHook([this](const QString &text, const QString &caption) {
        MsgBox::Show(this, text, caption, QMessageBox::Ok, QMessageBox::Critical);
    });
    uclZN5840->setSerialComm(false);
    OpenLinkPort();
    uclZN5840->setRetry(modSettings::LinkRetry);
    uclZN5840->setTimeout(modSettings::LinkTimeout);
}

void frmMain::CloseLinkAtUnload()
{
    uclZN5840->setTimerEnabled(false);
    uclZN5840->setPortOpen(false);
    modAddLib::SetMessageHook({});
}

void frmMain::CloseLinkForEnd()
{
    // Whichever operation is under way unwinds on its own; none starts from
    // now on (an automatic run waiting for the link included), and with the
    // port closed nothing more reaches the instrument. The watchdog would
    // open the port again and call a closed port a lost converter.
    tmrInter->stop();
    m_hold->Close();
    m_portWasOpen = false;
    uclZN5840->setTimerEnabled(false);
    uclZN5840->setPortOpen(false);
}

bool frmMain::OpenLinkPort()
{
    const bool found = openLinkPort();
    m_download->ShowPortLamp(); // the lamp shows whether the port is open now
    return found;
}

bool frmMain::openLinkPort()
{
    // Before the start has decided to run on (a box of the start is still to
    // be answered, or the start ended the program) nothing is opened, not
    // even looked for: the finder may ask a question of its own.
    if (m_startUndecided)
        return false;
    modAddLib::FindUsbSerialPort(QString::fromLatin1(modAddLib::ConverterHardwareId), false);
    if (modSettings::CommPortNo.isEmpty())
        return false;
    uclZN5840->setSerialComm(true);
    uclZN5840->setCommPort(modSettings::CommPortNo);
    uclZN5840->setRTSEnable(true);
    uclZN5840->setDTREnable(true);
    uclZN5840->setHandshaking(0);
    uclZN5840->setSettings(modSettings::CommSettings);
    uclZN5840->setPortOpen(true);
    if (uclZN5840->PortOpen())
        return true;
    const int error = errno;
    uclZN5840->setLOGEnable(true);
    uclZN5840->AddLog(QStringLiteral("LOGEnable = True"));
    uclZN5840->AddLog(QString::number(error));
    AddInfo(modMain::LoadResText(PortErrorText), VbRgb(255, 0, 0));
    return true; // a converter was found, whether or not it opened
}

void frmMain::tmrInter_Timer()
{
    ++WatchdogTicks;
    if (WatchdogTicks >= TickWrap)
        WatchdogTicks = 0;
    // Off for the rest of the tick: a tick that waits (a message box) is never entered twice.
    tmrInter->stop();

    // The serial layer closed the port itself (the device went away with an
    // error) and the link raised no lost link: the same lost converter as one
    // found missing below.
    if (!uclZN5840->PortOpen() && m_portWasOpen)
        ConverterGone();
    if (!uclZN5840->PortOpen()) {
        if (WatchdogTicks % qMax(1, ReopenEveryTicks) == 0)
            OpenLinkPort();
    } else {
        // A monotonic tick count: no wrap to handle.
        if (LinkGlobals::TickCount() - LinkGlobals::LastReceiveTick > QuietMs) {
            uclZN5840->setEnableBreak(true);
            if (WatchdogTicks % qMax(1, CheckEveryTicks) == 0) {
                const QString before = modSettings::CommPortNo;
                modAddLib::FindUsbSerialPort(QString::fromLatin1(modAddLib::ConverterHardwareId), true);
                if (modSettings::CommPortNo != before) {
                    uclZN5840->setPortOpen(false);
                    ConverterGone();
                }
            }
        }
        if (uclZN5840->PortOpen() && !uclZN5840->Connected() && WatchdogTicks % qMax(1, CheckEveryTicks) == 0)
            uclZN5840->setConnectStatus(2);
    }

    if (!fraMenu[PanelOption]->isHidden())
        m_option->ShowClocks(QDateTime::currentDateTime(), uclZN5840->Status());
    m_portWasOpen = uclZN5840->PortOpen();
    // A tick that waited (a box) may come back after the end was asked.
    if (!m_unloaded && !m_hold->Closed())
        tmrInter->start();
}

void frmMain::ConverterGone()
{
    // Said once for each closing of the port, whichever of the watchdog and
    // the link's lost-link event notices it first, and always before the
    // lost link's own line.
    m_portWasOpen = false;
    AddInfo(modMain::LoadResText(UsbDisconnectedText), VbRgb(192, 0, 0));
    OnLinkLost();
}

void frmMain::ForgetInstrument()
{
    // A link made or lost: a question asked before was asked about the
    // instrument of the link before.
    m_hold->NextConnection();
    clsInstrument &instrument = CurrentInstrument();
    const bool pending = uclZnif::UploadPending(instrument);
    // Nothing read and nothing edited: the panels stay as they are.
    if (instrument.CommFlags() == 0 && !pending)
        return;
    // Edits of an instrument never read could not have been written anyway.
    // Raised flags alone are no edit: only a value that differs from the one
    // read (what the upload would have changed on the instrument) is dropped.
    if (pending && instrument.CommFlags() != 0 && uclZN5840->EditedSinceRead(instrument)) {
        const int text = uclZN5840->MayHoldOtherValues(instrument)  ? EditsDroppedMayHoldText
                         : uclZN5840->LastUploadRefused(instrument) ? EditsDroppedRefusedText
                                                                    : EditsDroppedText;
        AddInfo(modMain::LoadResText(text, instrument.SerialNo().trimmed()), InfoColours::ColourFailure);
    }
    instrument.ClearChangeFlags();
    instrument.setCommFlags(0);
    ShowInstrumentPanels();
}

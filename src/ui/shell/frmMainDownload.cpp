// The main window as the download panel's host: the progress window, the
// menu buttons and settings commands the panel locks and opens, the refresh
// of the other panels after an instrument read, the reset after power-off,
// the pauses of the automatic run, and the end of the program it may ask for.
#include "ui/shell/frmMain.h"

#include "download/DownloadPanelState.h"
#include "download/SettingsApply.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/ShellStartup.h"
#include "shared/modMain.h"
#include "shared/modSettings.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/dialogs/modMainWidgets.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/shell/InfoColours.h"
#include "ui/shell/LinkHold.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int TextPowerOffComplete = 5407;
// Polls for the end of a running operation before a requested end.
constexpr int EndPollMs = 100;
// Beyond the pause's own ticks: a watchdog that stopped ticking must not hold the run.
constexpr int PauseGuardMs = 2000;
} // namespace

frmUpload &frmMain::UploadWindow()
{
    if (!m_upload)
        m_upload = new frmUpload(this, uclZN5840,
                                 [this](const QString &text, qint32 colour) { AddInfo(text, colour); });
    return *m_upload;
}

bool frmMain::ProgressCancelled()
{
    return m_upload && m_upload->Canceled();
}

QPushButton *frmMain::MenuButton(int index)
{
    return cmdInst[size_t(index)];
}

void frmMain::SetInstrumentCommandEnabled(int index, bool enabled)
{
    m_hold->SetEnabled(m_option->cmdOption[size_t(index)], enabled);
}

void frmMain::SetGraphLineColour(int series, qint32 colour)
{
    if (m_browse && m_browse->qtzGraph)
        m_browse->qtzGraph->setValueColor(series, colour);
}

void frmMain::ShowInstrumentPanels()
{
    // A gas the settings file locks on is shown on by the panels' fills; the
    // instrument's own setting stays as read, so no lock makes the upload
    // send settings for a gas the instrument reports off.
    m_download->ShowLinkStatus();
    m_instrument->ShowInstrument();
    m_option->ShowOptions();
    const int visible = VisiblePanel();
    if (visible >= 0)
        fraMenu[size_t(visible)]->repaint();
}

void frmMain::ResetAfterPowerOff()
{
    clsInstrument &instrument = CurrentInstrument();
    instrument.setCommFlags(0);
    SaveSettings();
    SetDefaults();
    SettingsApply::Read();
    // The font button's caption and the colour buttons from what was read back.
    m_option->ApplyFontButton();
    modMain::ApplyAppFont(this);
    for (QGroupBox *frame : fraMenu) {
        QFont f = frame->font();
        f.setBold(true);
        frame->setFont(f);
    }
    m_download->ShowLinkStatus();
    FirstActivation = true;
    m_download->ReopenAutoModeBoxes();
    ShowStartPanel();
    AddInfo(modMain::LoadResText(TextPowerOffComplete), InfoColours::ColourProgress);
}

void frmMain::LockCommands()
{
    // The Option button keeps the state it had: the settings panel's own
    // command is what runs. The link's hold locks it meanwhile.
    QPushButton *option = MenuButton(DownloadPanelHost::MenuOption);
    const bool optionEnabled = m_hold->Enabled(option);
    m_download->DisableCommands();
    m_hold->SetEnabled(option, optionEnabled);
}

void frmMain::RestoreCommands()
{
    // A link lost during the transfer keeps the download commands locked:
    // the link hold gives them back only to a connected instrument.
    m_download->RestoreCommands();
}

void frmMain::OnLinkLost()
{
    WatchdogTicks = 0;
    // The serial layer let go of a converter that went away, and the link
    // reports the connection lost before the watchdog has seen the port
    // closed: the converter is gone, said first and once.
    if (m_portWasOpen && !uclZN5840->PortOpen()) {
        ConverterGone();
        return;
    }
    m_download->OnLinkLost();
}

void frmMain::AutoPause()
{
    WatchdogTicks = 0;
    if (AutoPauseTicks <= 0)
        return;
    QEventLoop loop;
    QTimer check;
    check.setInterval(10);
    const QDeadlineTimer guard(qint64(AutoPauseTicks) * 100 + PauseGuardMs);
    connect(&check, &QTimer::timeout, &loop, [&] {
        if (WatchdogTicks >= AutoPauseTicks || guard.hasExpired() || m_unloaded || m_exitAsked)
            loop.quit();
    });
    check.start();
    loop.exec();
}

void frmMain::AutoRunEnded(bool endProgram)
{
    // A lost link during the run with termination set asked for the end too.
    if (endProgram || m_endPending)
        EndProgramNow();
}

bool frmMain::OperationRunning() const
{
    return m_download->AutoRunning() || !cmdInst[5]->isEnabled() || m_hold->Held();
}

void frmMain::RequestEndProgram()
{
    if (m_unloaded)
        return;
    if (!OperationRunning()) {
        EndProgramNow();
        return;
    }
    // The running operation finishes first (its logs stored, its files
    // closed); the run ends the program itself, any other operation is
    // waited for.
    m_endPending = true;
    if (!m_endTimer) {
        m_endTimer = new QTimer(this);
        m_endTimer->setInterval(EndPollMs);
        connect(m_endTimer, &QTimer::timeout, this, [this] {
            if (!OperationRunning())
                EndProgramNow();
        });
    }
    m_endTimer->start();
}

void frmMain::EndProgramAsked()
{
    if (m_unloaded)
        return;
    // The operator's Exit: the program ends as by the Exit button (its
    // settings saved, EndProgramNow), once the operation under way has
    // unwound; that operation asks nothing more of the instrument meanwhile
    // (ProgramEnding).
    m_exitAsked = true;
    CloseLinkForEnd();
    RequestEndProgram();
}

bool frmMain::ProgramEnding() const
{
    // An end asked for otherwise (a lost link with the automatic end) lets
    // the operation finish first, its logs stored.
    return m_exitAsked || m_unloaded;
}

void frmMain::EndProgramNow()
{
    m_endPending = false;
    if (m_endTimer)
        m_endTimer->stop();
    if (m_unloaded)
        return;
    if (m_exitAsked) {
        // The operator answered the closing question: the end is the Exit
        // button's, the window unloaded (settings saved, lock released).
        Unload();
    } else {
        // The closing question is not asked, and the settings file is not
        // written again: an end after a good run follows the power-off
        // reset's save, and an end on a lost link keeps the file as that
        // save (or the start) left it. The link is closed and the database
        // lock file closed, left on disk unlocked for the next start to
        // write anew; the window counts as unloaded, so nothing saves it
        // afterwards.
        m_unloaded = true;
        tmrInter->stop();
        CloseLinkAtUnload();
        m_lock->Close();
    }
    hide();
    if (TerminateProgram)
        TerminateProgram();
    else
        QCoreApplication::exit(0);
}

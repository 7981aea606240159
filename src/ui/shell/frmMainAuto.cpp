// The automatic download mode of the download panel: its three boxes with
// their questions, the run that starts when an instrument connects, and the
// end of the program after a good run or on a lost link.
#include "ui/shell/frmMain.h"

#include "download/AutoDownload.h"
#include "download/DownloadRoad.h"
#include "download/FramDump.h"
#include "download/DownloadPanelState.h"
#include "shared/AppGlobals.h"
#include "shared/ShellStartup.h"
#include "shared/modMain.h"
#include "shared/modSettings.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/panels/download/DownloadPanelWidget.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/shell/MsgBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

namespace {
// Polls for the end of a running operation before a requested end.
constexpr int EndPollMs = 100;
// Beyond the pause's own ticks: a watchdog that stopped ticking must not hold the run.
constexpr int PauseGuardMs = 2000;
} // namespace

void frmMain::ConnectAutoModeBoxes()
{
    // Clicks only: the program's own changes of the ticks never reach the handler.
    for (int i = 0; i < int(m_download->chkAutoLoad.size()); ++i)
        connect(m_download->chkAutoLoad[size_t(i)], &QCheckBox::clicked, this, [this, i] { chkAutoLoad_Click(i); });
}

void frmMain::chkAutoLoad_Click(int index)
{
    if (!AutoLoadClicksArmed || index < 0 || index > 2)
        return;
    AutoLoadClicksArmed = false;
    const bool ticked = m_download->chkAutoLoad[size_t(index)]->isChecked();
    auto ask = [this](int text, int title) {
        return MsgBox::Show(this, modMain::LoadResText(text), modMain::LoadResText(title),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) == QMessageBox::Yes;
    };
    auto enableOptions = [this](bool on) {
        m_download->chkAutoLoad[1]->setEnabled(on);
        m_download->chkAutoLoad[2]->setEnabled(on);
    };
    switch (index) {
    case 0:
        if (ticked) {
            const bool yes = ask(5303, 5304);
            modSettings::AutoLoad = yes;
            enableOptions(yes);
            if (!yes)
                m_download->chkAutoLoad[0]->setChecked(false);
        } else if (ask(5305, 5306)) {
            modSettings::AutoLoad = modSettings::AutoRemoveData = modSettings::AutoTerminate = false;
            m_download->chkAutoLoad[1]->setChecked(false);
            m_download->chkAutoLoad[2]->setChecked(false);
            enableOptions(false);
        } else {
            modSettings::AutoLoad = true;
            enableOptions(true);
            m_download->chkAutoLoad[0]->setChecked(true);
        }
        break;
    case 1:
        modSettings::AutoRemoveData = ticked && ask(5333, 5334);
        m_download->chkAutoLoad[1]->setChecked(modSettings::AutoRemoveData);
        break;
    case 2:
        modSettings::AutoTerminate = ticked && ask(5062, 5063);
        m_download->chkAutoLoad[2]->setChecked(modSettings::AutoTerminate);
        break;
    }
    AutoLoadClicksArmed = true;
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
        if (WatchdogTicks >= AutoPauseTicks || guard.hasExpired() || m_unloaded)
            loop.quit();
    });
    check.start();
    loop.exec();
}

bool frmMain::RunAutoDownload()
{
    ++m_autoRuns;
    AutoDownload::Options o;
    o.started = QDateTime::currentDateTime();
    o.hiddenMode = ShellGlobals::HiddenMode;
    o.removeData = modSettings::AutoRemoveData;
    o.terminate = modSettings::AutoTerminate;
    o.completelyRead = modSettings::CompletelyRead;
    o.imagePath = ImageFilePath;
    o.framDumpPath = FramDump::ListingPath(AppGlobals::AppFolder);

    cmdInst[4]->setEnabled(false);
    cmdInst[5]->setEnabled(false);
    for (QCheckBox *b : m_download->chkAutoLoad)
        b->setEnabled(false);

    AutoDownload::Hooks h;
    h.road = DownloadHooks();
    h.openProgress = [this] { UploadWindow().Open(); };
    h.cancelled = h.road.cancelled;
    h.pause = [this] { AutoPause(); };
    h.dumpFram = [this](const QString &) { FramDump::DumpFram(*uclZN5840, AppGlobals::AppFolder, DownloadHooks()); };
    h.resetAfterPowerOff = [this] { ResetAfterPowerOff(); };
    h.finished = [this](bool) {
        LogTreeStale = true;
        m_download->chkAutoLoad[0]->setEnabled(true);
        m_download->chkAutoLoad[1]->setEnabled(m_download->chkAutoLoad[0]->isChecked());
        // Box 2 stays disabled until box 0 is clicked again.
        cmdInst[4]->setEnabled(true);
        cmdInst[5]->setEnabled(true);
    };
    const AutoDownload::Result r = AutoDownload::Run(*uclZN5840, CurrentInstrument(), o, h);
    --m_autoRuns;
    // A good run with termination asked, or a lost link during the run with
    // termination set: the program ends now that the run has finished.
    if (r.endProgram || m_endPending)
        EndProgramNow();
    return r.ok;
}

bool frmMain::OperationRunning() const
{
    return m_autoRuns > 0 || !cmdInst[5]->isEnabled();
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

void frmMain::EndProgramNow()
{
    m_endPending = false;
    if (m_endTimer)
        m_endTimer->stop();
    if (m_unloaded)
        return;
    // The closing question is not asked; the closing steps run: link closed,
    // settings saved, database lock released.
    Unload();
    hide();
    if (TerminateProgram)
        TerminateProgram();
    else
        QCoreApplication::exit(0);
}

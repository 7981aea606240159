// What the download panel does with the link's own events: the connected
// instrument lights the lamps and opens the commands, a lost link greys them
// and locks the commands, the link's messages go to the information box and
// its transfer progress to the progress window.
#include "ui/shell/frmMain.h"

#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "download/DownloadPanelState.h"
#include "shared/AppGlobals.h"
#include "shared/modMain.h"
#include "shared/modSettings.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/panels/download/DownloadPanelWidget.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/StatusLamp.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int TextConnected = 5432;
constexpr int TextConnectRetry = 5412;
constexpr int TextDisconnected = 5492;
constexpr int TextPortError = 5371;
constexpr int TextPortErrorTitle = 5372;
// The infrared socket errors the panel reports: timed out, address in use.
constexpr int IrDATimedOut = 10060;
constexpr int IrDAAddressInUse = 10048;
} // namespace

void frmMain::ConnectDownloadPanel()
{
    connect(uclZN5840, &uclZnif::OnConnect, this, &frmMain::uclZN5840_OnConnect);
    connect(uclZN5840, &uclZnif::ConnectRetry, this, &frmMain::uclZN5840_ConnectRetry);
    auto message = [this](const QString &text) { AddInfo(text, DownloadPanel::ColourLinkMessage); };
    connect(uclZN5840, &uclZnif::InstMessage, this, message);
    connect(uclZN5840, &uclZnif::InterMessage, this, message);
    connect(uclZN5840, &uclZnif::AlarmMessage, this, message);
    connect(uclZN5840, &uclZnif::DumpMessage, this, &frmMain::uclZN5840_DumpMessage);
    connect(uclZN5840, &uclZnif::Disconnected, this, &frmMain::OnLinkLost);
    connect(uclZN5840, &uclZnif::IrDAError, this, &frmMain::uclZN5840_IrDAError);
    for (int i = 0; i < 6; ++i)
        connect(m_download->cmdDown[i], &QPushButton::clicked, this, [this, i] { cmdDown_Click(i); });
    connect(m_download->cmdInportDat, &QPushButton::clicked, this, &frmMain::cmdInportDat_Click);
    // The command buttons are created disabled: the connect event opens them.
    for (QPushButton *b : m_download->cmdDown)
        b->setEnabled(false);
    TerminateProgram = [this] {
        Unload();
        QCoreApplication::exit(0);
    };
}

void frmMain::SetLamp(int index, const std::pair<qint32, qint32> &colours)
{
    m_download->shpStatus[size_t(index)]->setColors(VbColorToQColor(colours.first), VbColorToQColor(colours.second));
}

void frmMain::uclZN5840_OnConnect()
{
    if (!uclZN5840->Connected())
        return;
    AddInfo(modMain::LoadResText(TextConnected), DownloadPanel::ColourConnection);
    SetLamp(0, LampOnColors);
    SetLamp(1, LampOnColors);
    auto enableCommands = [this](bool autoRunGood) {
        if (!autoRunGood) {
            m_download->cmdDown[0]->setEnabled(true);
            m_download->cmdDown[1]->setEnabled(true);
            if (AppGlobals::DebugMode) {
                m_download->cmdDown[2]->setEnabled(true);
                m_download->cmdDown[3]->setEnabled(true);
            }
            m_download->cmdDown[4]->setEnabled(true);
        }
        for (int i = 0; i < 3; ++i)
            m_option->cmdOption[size_t(i)]->setEnabled(true);
    };
    if (modSettings::AutoLoad) {
        // The link raises this event while it still handles the instrument's
        // reply: the run sends its own commands once that handling is done.
        QTimer::singleShot(0, this, [this, enableCommands] { enableCommands(RunAutoDownload()); });
        return;
    }
    enableCommands(false);
}

void frmMain::uclZN5840_ConnectRetry(int retryCount)
{
    AddInfo(modMain::LoadResText(TextConnectRetry, QString::number(retryCount)), DownloadPanel::ColourProgress);
}

void frmMain::uclZN5840_DumpMessage(const QString &message)
{
    UploadWindow().setLabel(message);
}

void frmMain::OnLinkLost()
{
    WatchdogTicks = 0;
    // While the port stays open the link only gave up connecting: no line.
    if (!uclZN5840->PortOpen())
        AddInfo(modMain::LoadResText(TextDisconnected), DownloadPanel::ColourConnection);
    SetLamp(0, LampOnColors);
    SetLamp(1, LampOffColors);
    for (QPushButton *b : m_download->cmdDown)
        b->setEnabled(false);
    m_option->cmdOption[0]->setEnabled(false);
    m_option->cmdOption[1]->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{m_download->shpStatus[2], m_download->shpStatus[3], m_download->lblStatus[8], m_download->lblStatus[9]})
        w->hide();
    // A command waiting for a reply ends as failed.
    uclZN5840->setStatus(uclZnif::StatusFailed);
    uclZN5840->setConnectStatus(uclZnif::NotConnected);
    // Ends the program once a running operation has finished.
    if (modSettings::AutoTerminate)
        RequestEndProgram();
}

void frmMain::uclZN5840_IrDAError(int errorNumber)
{
    if (errorNumber != IrDATimedOut && errorNumber != IrDAAddressInUse)
        return;
    const QString text = modMain::LoadResText(TextPortError);
    AddInfo(text, DownloadPanel::ColourFailure);
    SetLamp(0, LampErrorColors);
    SetLamp(1, LampOffColors);
    MsgBox::Show(this, text, modMain::LoadResText(TextPortErrorTitle), QMessageBox::Ok);
}

void frmMain::ShowLinkStatus()
{
    clsInstrument &instrument = CurrentInstrument();
    const bool linked = instrument.CommFlags() != 0 && uclZN5840->Status() != uclZnif::StatusNone;
    if (linked || ShowingStoredInstrument) {
        m_download->lblStatus[5]->setText(instrument.SerialNo());
        m_download->lblStatus[6]->setText(instrument.StationID());
        m_download->lblStatus[7]->setText(instrument.UserID());
    } else {
        m_download->lblStatus[5]->clear();
        m_download->lblStatus[6]->clear();
        m_download->lblStatus[7]->clear();
    }
    m_download->txtSuffix->setText(modSettings::FactoryRecordSuffix);
}

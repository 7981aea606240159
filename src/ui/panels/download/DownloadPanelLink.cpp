// What the download panel does with the link's own events: the connected
// instrument lights the lamps and opens the commands, a lost link greys them
// and locks the commands, the link's messages go to the information box and
// its transfer progress to the progress window.
#include "ui/panels/download/DownloadPanel.h"

#include "download/DownloadPanelState.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/modMain.h"
#include "shared/modSettings.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/panels/download/DownloadPanelHost.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/InfoColours.h"
#include "ui/shell/LinkHold.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/StatusLamp.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace {
constexpr int TextConnected = 5432;
constexpr int TextConnectRetry = 5412;
// "Another operation is using the link to MORVEX: the automatic download of
// the MORVEX connected now starts when that operation has finished. Keep
// MORVEX connected until then."
constexpr int TextAutoRunWaits = 20047;
constexpr int TextDisconnected = 5492;
constexpr int TextPortError = 5371;
constexpr int TextPortErrorTitle = 5372;
// The infrared socket errors the panel reports: timed out, address in use.
constexpr int IrDATimedOut = 10060;
constexpr int IrDAAddressInUse = 10048;
} // namespace

void DownloadPanel::AttachLink()
{
    uclZnif *link = &m_host.Link();
    connect(link, &uclZnif::OnConnect, this, &DownloadPanel::uclZN5840_OnConnect);
    connect(link, &uclZnif::ConnectRetry, this, &DownloadPanel::uclZN5840_ConnectRetry);
    auto message = [this](const QString &text) { m_host.AddInfo(text, InfoColours::ColourLinkMessage); };
    connect(link, &uclZnif::InstMessage, this, message);
    connect(link, &uclZnif::InterMessage, this, message);
    connect(link, &uclZnif::AlarmMessage, this, message);
    connect(link, &uclZnif::DumpMessage, this, &DownloadPanel::uclZN5840_DumpMessage);
    // Whatever operation the instrument was taken off during, it is said
    // here, once, before the operation's own result.
    connect(link, &uclZnif::TakenOffMessage, this,
            [this](const QString &text) { m_host.AddInfo(text, InfoColours::ColourFailure); });
    connect(link, &uclZnif::IrDAError, this, &DownloadPanel::uclZN5840_IrDAError);
    for (int i = 0; i < 6; ++i)
        connect(cmdDown[i], &QPushButton::clicked, this, [this, i] { cmdDown_Click(i); });
    connect(cmdInportDat, &QPushButton::clicked, this, &DownloadPanel::cmdInportDat_Click);
    // Clicks only: the program's own changes of the ticks never reach the handler.
    for (int i = 0; i < int(chkAutoLoad.size()); ++i)
        connect(chkAutoLoad[size_t(i)], &QCheckBox::clicked, this, [this, i] { chkAutoLoad_Click(i); });
    // The command buttons are created disabled: the connect event opens them.
    for (QPushButton *b : cmdDown)
        setCommandEnabled(b, false);
    // An automatic run that waited for the link starts from the event loop,
    // once the operation that held it has finished.
    if (LinkHold *hold = m_host.Hold()) {
        const QPointer<DownloadPanel> self(this);
        hold->SetOnGiven([self] {
            if (self)
                QTimer::singleShot(0, self, [self] { self->RunWaitingAutoDownload(); });
        });
    }
}

void DownloadPanel::SetDefaults()
{
    LampOnColors = {VbRgb(0, 255, 0), VbRgb(0, 192, 0)};
    LampOffColors = {VbRgb(160, 160, 160), VbRgb(128, 128, 128)};
    LampErrorColors = {VbRgb(254, 0, 0), VbRgb(192, 0, 0)};
    ShowPortLamp();
    for (int i = 1; i < 4; ++i)
        SetLamp(i, LampOffColors);
    for (QWidget *w :
         std::initializer_list<QWidget *>{shpStatus[2], shpStatus[3], lblStatus[8], lblStatus[9]})
        w->hide();
    cmdInportDat->setVisible(AppGlobals::DebugMode);
    chkAutoLoad[2]->setVisible(AppGlobals::HiddenMode);
}

void DownloadPanel::ShowPortLamp()
{
    SetLamp(0, m_host.Link().PortOpen() ? LampOnColors : LampOffColors);
}

void DownloadPanel::SetLamp(int index, const std::pair<qint32, qint32> &colours)
{
    shpStatus[size_t(index)]->setColors(VbColorToQColor(colours.first), VbColorToQColor(colours.second));
}

void DownloadPanel::uclZN5840_OnConnect()
{
    if (!m_host.Link().Connected())
        return;
    // A new link: Update and Date/Time Set wait for this instrument's
    // settings; the settings panel opens them once they are read.
    m_host.ForgetInstrument();
    m_host.SetInstrumentCommandEnabled(0, false);
    m_host.SetInstrumentCommandEnabled(1, false);
    m_host.AddInfo(modMain::LoadResText(TextConnected), InfoColours::ColourConnection);
    SetLamp(0, LampOnColors);
    SetLamp(1, LampOnColors);
    if (modSettings::AutoLoad) {
        // The link raises this event while it still handles the instrument's
        // reply: the run sends its own commands once that handling is done.
        LinkHold *const hold = m_host.Hold();
        const quint64 connection = hold ? hold->Connection() : 0;
        QTimer::singleShot(0, this, [this, connection] { AutoRunOnConnection(connection); });
        return;
    }
    OpenCommandsAfterConnect(false);
}

void DownloadPanel::OpenCommandsAfterConnect(bool autoRunGood)
{
    if (!autoRunGood) {
        setCommandEnabled(cmdDown[0], true);
        setCommandEnabled(cmdDown[1], true);
        if (AppGlobals::DebugMode) {
            setCommandEnabled(cmdDown[2], true);
            setCommandEnabled(cmdDown[3], true);
        }
        setCommandEnabled(cmdDown[4], true);
    }
    m_host.SetInstrumentCommandEnabled(2, true);
}

void DownloadPanel::AutoRunOnConnection(quint64 connection)
{
    const std::optional<bool> ran = StartAutoRun();
    if (ran) {
        OpenCommandsAfterConnect(*ran);
        return;
    }
    // The program is ending: the link takes no new use, so nothing waits for it.
    if (const LinkHold *hold = m_host.Hold(); hold && hold->Closed())
        return;
    // Connected while another operation holds the link (a download storing
    // its logs, an information read, an Update): the run starts when that
    // operation ends, for this instrument only. Said once for each
    // connection.
    if (!m_autoRunWaits || m_waitingConnection != connection)
        m_host.AddInfo(modMain::LoadResText(TextAutoRunWaits), InfoColours::ColourAutoStart);
    m_autoRunWaits = true;
    m_waitingConnection = connection;
}

void DownloadPanel::RunWaitingAutoDownload()
{
    if (!m_autoRunWaits)
        return;
    m_autoRunWaits = false;
    // The instrument was taken off (or another one put on, which had its own
    // connection handling) while the link was held: every link made or lost
    // moves the count, and there is no run for it.
    const LinkHold *hold = m_host.Hold();
    if (!modSettings::AutoLoad || !hold || hold->Connection() != m_waitingConnection)
        return;
    const std::optional<bool> ran = StartAutoRun();
    if (ran)
        OpenCommandsAfterConnect(*ran);
    else
        m_autoRunWaits = true; // another operation took the link first: it waits for that one too
}

void DownloadPanel::uclZN5840_ConnectRetry(int retryCount)
{
    m_host.AddInfo(modMain::LoadResText(TextConnectRetry, QString::number(retryCount)),
                   InfoColours::ColourProgress);
}

void DownloadPanel::uclZN5840_DumpMessage(const QString &message)
{
    m_host.UploadWindow().setLabel(message);
}

void DownloadPanel::OnLinkLost()
{
    uclZnif &link = m_host.Link();
    // While the port stays open the link only gave up connecting: no line.
    if (!link.PortOpen())
        m_host.AddInfo(modMain::LoadResText(TextDisconnected), InfoColours::ColourConnection);
    // The port lamp stays green: it is the instrument that went. The next
    // attempt to open a port that went with it shows the port as it is.
    SetLamp(0, LampOnColors);
    SetLamp(1, LampOffColors);
    for (QPushButton *b : cmdDown)
        setCommandEnabled(b, false);
    m_host.SetInstrumentCommandEnabled(0, false);
    m_host.SetInstrumentCommandEnabled(1, false);
    m_host.ForgetInstrument();
    for (QWidget *w :
         std::initializer_list<QWidget *>{shpStatus[2], shpStatus[3], lblStatus[8], lblStatus[9]})
        w->hide();
    // A command waiting for a reply ends as failed.
    link.setStatus(uclZnif::StatusFailed);
    link.setConnectStatus(uclZnif::NotConnected);
    // Ends the program once a running operation has finished.
    if (modSettings::AutoTerminate)
        m_host.RequestEndProgram();
}

void DownloadPanel::uclZN5840_IrDAError(int errorNumber)
{
    if (errorNumber != IrDATimedOut && errorNumber != IrDAAddressInUse)
        return;
    const QString text = modMain::LoadResText(TextPortError);
    m_host.AddInfo(text, InfoColours::ColourFailure);
    SetLamp(0, LampErrorColors);
    SetLamp(1, LampOffColors);
    MsgBox::Show(window(), text, modMain::LoadResText(TextPortErrorTitle), QMessageBox::Ok);
}

void DownloadPanel::ShowLinkStatus()
{
    clsInstrument &instrument = m_host.CurrentInstrument();
    const bool linked = instrument.CommFlags() != 0 && m_host.Link().Status() != uclZnif::StatusNone;
    if (linked || m_host.StoredInstrumentShown()) {
        lblStatus[5]->setText(instrument.SerialNo());
        lblStatus[6]->setText(instrument.StationID());
        lblStatus[7]->setText(instrument.UserID());
    } else {
        lblStatus[5]->clear();
        lblStatus[6]->clear();
        lblStatus[7]->clear();
    }
    txtSuffix->setText(modSettings::FactoryRecordSuffix);
}

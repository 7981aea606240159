#pragma once
// The download panel: the link lamps, the connected instrument's identity, the
// automatic-mode boxes and the download commands, with what they do: the
// commands run the download road, lock the panel while they run and check the
// instrument's clock; the link's events light the lamps and open or close the
// commands; the automatic run starts when an instrument connects. The
// information box lies in the panel's area but belongs to the window; the
// panel only places it.

#include "ui/panels/PanelKit.h"

#include <array>
#include <optional>
#include <utility>

class DownloadPanelHost;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StatusLamp;
namespace DownloadRoad {
struct Hooks;
}

class DownloadPanel : public MenuPanel {
    Q_OBJECT
public:
    DownloadPanel(DownloadPanelHost &host, QWidget *parent);

    void Layout(const TwipScale &scale, const modLayout::TwipRect &frame) override;
    bool ApplyLanguageTexts() override;
    // The window's information box, placed by this panel's layout.
    void SetInfoBox(QWidget *infoBox) { m_infoBox = infoBox; }
    // Listens to the host's link (once the window has made it); the commands
    // stay disabled until an instrument connects.
    void AttachLink();

    // ---- start state
    // Lamp colours, the lamps and labels of the calibration unit hidden, the
    // import and the termination box shown by the program's modes.
    void SetDefaults();
    // The automatic-mode boxes from the settings, without their questions.
    void ShowAutoModeSettings();
    // Box 0 open again, box 1 as box 0 is ticked (box 2 waits for a click on box 0).
    void ReopenAutoModeBoxes();
    // The connected (or stored) instrument's identity and the record suffix.
    void ShowLinkStatus();

    // ---- commands
    // Click of a download command, index 0..5 (complete download, instrument
    // information, log data, data clear, power off, get and save).
    void cmdDown_Click(int index);
    // Stores the logs of the memory image file that lies at ImageFilePath.
    void cmdInportDat_Click();
    // The download stages with the host's instrument, information box,
    // communication log and progress window.
    bool DownloadInstrumentInfo();
    // True only when the image was downloaded and every log of it stored.
    bool DownloadLogs();
    // Lock the panel's commands and the menu's Option and Exit for one
    // command, and give each its earlier state back afterwards.
    void DisableCommands();
    void RestoreCommands();
    // The end of a complete download that the operator cancelled.
    void FinishCancelledDownload();
    // The hooks through which the download road reports to this panel.
    DownloadRoad::Hooks DownloadHooks();

    // ---- the link's events
    void uclZN5840_OnConnect();
    void uclZN5840_ConnectRetry(int retryCount);
    void uclZN5840_DumpMessage(const QString &message);
    void uclZN5840_IrDAError(int errorNumber);
    // The connection lamp grey (the port lamp green), commands locked; with
    // automatic termination set the program ends once a running operation
    // has finished.
    void OnLinkLost();
    // The "Serial Port" lamp as the port is: green while it is open (usable),
    // grey while no port is open (no converter, or it went away).
    void ShowPortLamp();
    // True while the automatic run is under way: no command starts then.
    bool AutomaticRunUnderWay() const;

    // ---- automatic download mode
    // Click of an automatic-mode box, index 0..2 (download, data removal,
    // termination): asks its question and sets the flag.
    void chkAutoLoad_Click(int index);
    // The automatic run on a connected instrument; true when every step
    // succeeded.
    bool RunAutoDownload();
    bool AutoRunning() const { return m_autoRuns > 0; }
    // True while an instrument that connected during another operation's
    // hold waits for its automatic run.
    bool AutoRunWaiting() const { return m_autoRunWaits; }

    // Lamp colours (back, border).
    std::pair<qint32, qint32> LampOnColors{}, LampOffColors{}, LampErrorColors{};
    // Off while the program itself sets the automatic-mode boxes.
    bool AutoLoadClicksArmed = true;
    // The memory image file the downloads write and the import reads.
    QString ImageFilePath;

    std::array<QGroupBox *, 4> fraDown{};
    std::array<StatusLamp *, 4> shpStatus{};
    std::array<QLabel *, 12> lblStatus{};
    QLabel *lblTitle = nullptr; // the information box's caption
    std::array<QCheckBox *, 3> chkAutoLoad{};
    std::array<QPushButton *, 6> cmdDown{};
    QWidget *fraDown3Ceneter = nullptr;
    QWidget *picOptionToSovar = nullptr;
    QLineEdit *txtSuffix = nullptr;
    QPushButton *cmdInportDat = nullptr;

private:
    // A command's state as the one record of the link's holder keeps it.
    void setCommandEnabled(QWidget *control, bool on);
    bool commandEnabled(const QWidget *control) const;
    // A button's state as DisableCommands kept it in its Tag.
    void restoreFromTag(QWidget *w);
    // Tells in the information box that the busy link refused a command and
    // nothing was sent.
    void refusedBusy(int textNo);
    // The question of Data Clear (3) or Power Off (4); true for Yes.
    bool askBeforeHolding(int index);
    void EnableAllCommands();
    // The automatic run when the link can be taken (its result), nothing
    // while another operation holds the link.
    std::optional<bool> StartAutoRun();
    // The automatic run of the instrument of link `connection` (the link
    // holder's count when it connected) and the commands after it; while
    // another operation holds the link the run waits for the hold to end.
    void AutoRunOnConnection(quint64 connection);
    // The hold has ended: the waiting run starts if its instrument is still
    // the one connected.
    void RunWaitingAutoDownload();
    // The connection handling's commands once the automatic run (if any) is
    // over: the download commands unless the run was good, Calibration always.
    void OpenCommandsAfterConnect(bool autoRunGood);
    void CheckInstrumentClock();
    void SetLamp(int index, const std::pair<qint32, qint32> &colours);

    DownloadPanelHost &m_host;
    QWidget *m_infoBox = nullptr;
    int m_autoRuns = 0;
    // An automatic run waiting for the link, and the link's count at its
    // instrument's connection.
    bool m_autoRunWaits = false;
    quint64 m_waitingConnection = 0;
};

#pragma once
// The program's one main window: seven panel frames at the left, the menu
// column of buttons at the right edge, the information box, and the layout
// pass that places every control from the window's size (arithmetic in
// modLayout). Controls keep the names the panels' code uses for them; they
// are public so that each panel's code (its own source file) reaches them as
// the window's members.

#include "ui/shell/modLayout.h"

#include <QMainWindow>
#include <QVariantList>
#include <array>
#include <functional>
#include <memory>
#include <utility>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class InfoBox;
class BrowseDatasType;
class LogNavigator;
class NavigatorAttachment;
class StatusLamp;
class VsGrid;
class QTimer;
class clsInstrument;
class frmUpload;
class uclZnif;
namespace DownloadRoad {
struct Hooks;
}
namespace ShellStartup {
class DatabaseLock;
}

class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // Panel numbers of fraMenu.
    enum Panel { PanelDownload = 0, PanelInstrument, PanelData, PanelBrowse, PanelHistory,
                 PanelOption, PanelTime };

    // ---- life of the window
    enum class LoadResult { Ready, EndProgram };
    // The load steps in order; EndProgram when another running copy holds the
    // database (the program then ends without saving anything).
    LoadResult Load();
    void SetDefaults();
    bool SaveSettings();
    // Stops the watchdog and the link, saves the settings, releases the lock.
    void Unload();
    // The main window's instrument, made on first use.
    clsInstrument &CurrentInstrument();
    // Finds the converter's port and opens the link on it; false when no
    // converter was found.
    bool OpenLinkPort();
    // One tick of the link watchdog.
    void tmrInter_Timer();
    // The lost-link handling of the download panel.
    void OnLinkLost();

    uclZnif *uclZN5840 = nullptr;
    QTimer *tmrInter = nullptr;
    qint64 WatchdogTicks = 0;
    std::pair<qint32, qint32> LampOnColors{}, LampOffColors{}, LampErrorColors{};
    bool ShowingStoredInstrument = false;
    bool CalibrationViewActive = false;
    bool AutoLoadClicksArmed = true;
    QString ImageFilePath;
    int TableUnitCAT = -10132;

    // ---- public operations of the main window
    // One coloured line (red in the low byte) appended to the information box.
    void AddInfo(const QString &text, qint32 colour);
    // Writes values into consecutive cells of one grid row from startCol; with
    // fill, the rest of the row gets the last value's text. False when the row
    // lies outside the grid or a value has no text form (cells before it are
    // written, as they were).
    static bool PutGridRow(VsGrid &grid, qint64 row, int startCol, bool fill,
                           const QVariantList &values);

    // Menu click: fills the chosen panel, shows it alone, lays the window out.
    void SelectMenuPanel(int index);
    // The layout pass: minimum size, panel frames, the visible panel, the menu.
    void LayoutWindow();
    // Captions of the window in the language in force.
    void ApplyLanguageTexts();
    // First activation shows the download panel; every activation lays out.
    void ShowStartPanel();

    // Index of the first visible panel frame, -1 when none.
    int VisiblePanel() const;
    // Twips <-> pixels at the screen's logical DPI (15 twips per pixel at 96 dpi).
    int px(double twips) const;
    double twips(int pixels) const;
    void place(QWidget *w, const modLayout::TwipRect &r) const;

    bool FirstActivation = true;
    // Whether the log tree needs a rebuild when the data panel is next shown.
    bool LogTreeStale = true;
    // The log kind of the selected log (BrowseDatasType.Types).
    int SelectedLogTypes = 0;

    // ---- menu
    std::array<QPushButton *, 7> cmdInst{};
    std::array<QGroupBox *, 7> fraMenu{};

    // ---- download panel (0)
    std::array<QGroupBox *, 4> fraDown{};
    std::array<StatusLamp *, 4> shpStatus{};
    std::array<QLabel *, 12> lblStatus{};
    std::array<QLabel *, 2> lblTitle{};
    InfoBox *rtbLog = nullptr;
    std::array<QCheckBox *, 3> chkAutoLoad{};
    std::array<QPushButton *, 6> cmdDown{};
    QWidget *fraDown3Ceneter = nullptr;
    QWidget *picOptionToSovar = nullptr;
    QLineEdit *txtSuffix = nullptr;
    QPushButton *cmdInportDat = nullptr;

    // ---- instrument information panel (1)
    QGroupBox *fraInst = nullptr;
    QWidget *fraInstCeneter = nullptr;
    std::array<QLabel *, 10> lblInst{};
    VsGrid *vfgInst = nullptr, *vfgBump = nullptr, *vfgInstSensor = nullptr;

    // ---- data panel (2)
    QTreeWidget *tvwLog = nullptr;
    QTreeWidget *lvwLog = nullptr;
    QGroupBox *fraLog = nullptr;
    QWidget *fraLogCenter = nullptr;
    std::array<QCheckBox *, 3> chkLog{};
    VsGrid *vfgLog = nullptr;
    QPushButton *cmdDetail = nullptr, *cmdLogInst = nullptr;
    QCheckBox *chkRawData = nullptr;

    // ---- data view panel (3)
    std::array<QRadioButton *, 2> optBrowse{};
    QCheckBox *chkEvent = nullptr, *chkOutline = nullptr;
    std::array<QPushButton *, 5> cmdBrowse{};
    VsGrid *vfgSummary = nullptr, *vfgBrowse = nullptr;
    // Stands where the trend graph control goes; the layout only moves and sizes it.
    QWidget *qtzGraph = nullptr;
    std::array<QCheckBox *, 9> chkBrowse{};
    QComboBox *cmbBrowse = nullptr;
    QGroupBox *fraUnit = nullptr, *fraIr = nullptr, *fraAlarmCAT = nullptr;
    std::array<QRadioButton *, 3> optHC{}, optHCGrid{};
    std::array<QRadioButton *, 2> optIr{};
    std::array<QLabel *, 6> lblCatCh{}, lblIrCh{};

    // ---- history panel (4)
    QGroupBox *fraMenu41 = nullptr, *fraMenu42 = nullptr;
    std::array<QRadioButton *, 3> optHistory{}, optBumpHistory{};
    VsGrid *vfgHistory = nullptr, *vfgBumpHistory = nullptr;
    QPushButton *cmdLastCal = nullptr, *cmdLastBump = nullptr;

    // ---- settings panel (5)
    std::array<QGroupBox *, 3> fraOption{};
    QWidget *fraOptionCenter0 = nullptr, *fraOptionCenter1 = nullptr;
    std::array<QPushButton *, 9> cmdOptionDisp{};
    std::array<QLabel *, 15> lblOption{};
    QLabel *lblO4 = nullptr;
    std::array<QLineEdit *, 5> txtOption{};
    std::array<QCheckBox *, 2> Check1{};
    QCheckBox *chkBleShutoff = nullptr;
    std::array<QPushButton *, 4> cmdOption{};
    std::array<QPushButton *, 3> cmdCal{};
    VsGrid *vfgCal = nullptr, *vfgOption = nullptr;

    // ---- time panel (6)
    QComboBox *cmbSerial = nullptr;
    VsGrid *vfgTimeSummary = nullptr;
    QGroupBox *Frame1 = nullptr;
    std::array<QCheckBox *, 9> chkItem{};
    QPushButton *cmdSave = nullptr;

    // The selected log (the window's one record) and the data panel's navigator.
    BrowseDatasType &SelectedLog();
    LogNavigator &Navigator();

    // ---- download panel: commands, link events, command locking
    // Click of a download command, index 0..5 (complete download, instrument
    // information, log data, data clear, power off, get and save).
    void cmdDown_Click(int index);
    // Stores the logs of the memory image file that lies at ImageFilePath.
    void cmdInportDat_Click();
    // The download stages with the main window's instrument, information box,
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
    // After the instrument was switched off: settings saved and read back,
    // the window back in its start state.
    void ResetAfterPowerOff();
    // After an instrument read: the panels show the instrument.
    void ShowInstrumentPanels();
    // The progress window (one for the program, made on first use).
    frmUpload &UploadWindow();
    // The hooks through which the download road reports to this window.
    DownloadRoad::Hooks DownloadHooks();
    // Ends the program at once (the lost link with automatic termination):
    // the window unloads (settings saved, lock released) and the event loop
    // ends. Tests put a recorder in its place.
    std::function<void()> TerminateProgram;
    // Events of the link.
    void uclZN5840_OnConnect();
    void uclZN5840_ConnectRetry(int retryCount);
    void uclZN5840_DumpMessage(const QString &message);
    void uclZN5840_IrDAError(int errorNumber);

    // ---- panel fillers, each belonging to its panel's code
    void ShowLinkStatus();
    void ShowInstrument();
    void MakeLogTree();
    void RefreshLogPanel();
    void ShowCalHistory();
    void ShowBumpHistory();
    void ShowOptions();
    void ListSerials();

    // ---- automatic download mode (frmMainAuto.cpp)
    // Click of an automatic-mode box, index 0..2 (download, data removal,
    // termination): asks its question and sets the flag.
    void chkAutoLoad_Click(int index);
    // The automatic run on a connected instrument; true when every step
    // succeeded. Ends the program after a good run with termination set.
    bool RunAutoDownload();
    // Ends the program in order (link closed, settings saved, database lock
    // released) without the closing question; while an operation runs, once
    // it has finished.
    void RequestEndProgram();
    // Watchdog ticks of each pause of the automatic run (20: 2 s).
    int AutoPauseTicks = 20;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void BuildControls();
    void BuildDownloadPanel();
    void BuildInstrumentPanel();
    void BuildDataPanel();
    void BuildBrowsePanel();
    void BuildHistoryPanel();
    void BuildOptionPanel();
    void BuildTimePanel();
    void UpdateMinimumSize();
    LoadResult OpenLogDatabase();
    void ApplyFontButton();
    static void SetButtonColour(QPushButton *b, qint32 colour);
    void OpenLinkAtLoad();
    void CloseLinkAtUnload();
    void FitCaptions();

    void LayoutDownload(double W, double H);
    void LayoutInstruments(double W, double H);
    void LayoutLog(double W, double H);
    void LayoutBrowse(double W, double H);
    void LayoutHistory(double W, double H, double L, double T);
    void LayoutOption(double W, double H);
    void LayoutTime(double W, double H, double L);
    void SetColumnWidths(VsGrid *grid, const modLayout::ColumnWidths &widths);

    // The instrument's bump-test function flag for the instruments panel layout.
    int CurrentBumpFunction() const;
    // Gas name of a slot of the settings file's gas table.
    QString SettingsGasName(int slot) const;

    QWidget *m_inner = nullptr;
    std::unique_ptr<clsInstrument> m_currentInstrument;
    std::unique_ptr<ShellStartup::DatabaseLock> m_lock;
    bool m_unloaded = false;
    // The port state the watchdog saw on its last tick.
    bool m_portWasOpen = false;
    bool m_inLayout = false;
    // Download panel: signal wiring, the "enable everything" end of a good
    // command, the clock check after every command, the lamps.
    void ConnectDownloadPanel();
    void EnableAllCommands();
    void CheckInstrumentClock();
    void SetLamp(int index, const std::pair<qint32, qint32> &colours);
    // A locked button's earlier state, kept in its Tag as text.
    static void SaveEnabledToTag(QWidget *w);
    static void RestoreEnabledFromTag(QWidget *w);
    frmUpload *m_upload = nullptr;
    // The data panel's navigator and what it works on (panels/navigator).
    void AttachNavigator();
    NavigatorAttachment *m_navigatorParts = nullptr;
    // Automatic mode (frmMainAuto.cpp).
    void ConnectAutoModeBoxes();
    void AutoPause();
    bool OperationRunning() const;
    void EndProgramNow();
    int m_autoRuns = 0;
    bool m_endPending = false;
    QTimer *m_endTimer = nullptr;
};

#pragma once
// The program's one main window: seven panels at the left (each a widget of
// its own under ui/panels, shown one at a time), the menu column of buttons at
// the right edge, the information box, the link and its watchdog, and the
// layout pass that sizes the panel frame and has the visible panel lay itself
// out (arithmetic in modLayout). The window implements the panels' host
// interfaces.

#include "ui/panels/browse/BrowsePanelHost.h"
#include "ui/panels/download/DownloadPanelHost.h"
#include "ui/panels/history/HistoryPanelHost.h"
#include "ui/panels/instrument/InstrumentPanelHost.h"
#include "ui/panels/option/OptionPanelHost.h"
#include "ui/panels/time/TimePanelHost.h"
#include "ui/shell/WindowSizing.h"
#include "ui/shell/modLayout.h"

#include <QMainWindow>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>
#include <memory>

class QGroupBox;
class QPushButton;
class InfoBox;
class LinkHold;
class BrowseDatasType;
class BrowsePanel;
class DataPanel;
class DownloadPanel;
class HistoryPanel;
class InstrumentPanel;
class LogNavigator;
class MenuPanel;
class NavigatorAttachment;
class OptionPanel;
class TimePanel;
class TwipScale;
struct ViewState;
class VsGrid;
class QTimer;
class clsInstrument;
class frmUpload;
class uclZnif;
namespace ShellStartup {
class DatabaseLock;
}

class frmMain : public QMainWindow,
                private DownloadPanelHost,
                private InstrumentPanelHost,
                private BrowsePanelHost,
                private HistoryPanelHost,
                private OptionPanelHost,
                private TimePanelHost {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // Panel numbers of fraMenu.
    enum Panel {
        PanelDownload = 0,
        PanelInstrument,
        PanelData,
        PanelBrowse,
        PanelHistory,
        PanelOption,
        PanelTime
    };

    // ---- life of the window
    enum class LoadResult { Ready, EndProgram };
    // The load steps in order; EndProgram when another running copy holds the
    // database or its lock cannot be taken (the program then ends without
    // saving anything).
    LoadResult Load();
    void SetDefaults();
    bool SaveSettings();
    // Stops the watchdog and the link, saves the settings, releases the lock.
    void Unload();
    // The main window's instrument, made on first use.
    clsInstrument &CurrentInstrument() override;
    // Finds the converter's port and opens the link on it; false when no
    // converter was found.
    bool OpenLinkPort();
    // One tick of the link watchdog.
    void tmrInter_Timer();
    // A lost link: the watchdog starts counting afresh, the download panel
    // greys its lamps and locks its commands.
    void OnLinkLost();
    // The converter went away while its port was open: "USB is
    // disconnected", then the lost link; once for each closing of the port.
    void ConverterGone();

    uclZnif *uclZN5840 = nullptr;
    QTimer *tmrInter = nullptr;
    qint64 WatchdogTicks = 0;
    bool ShowingStoredInstrument = false;

    // ---- public operations of the main window
    // One coloured line (red in the low byte) appended to the information box.
    void AddInfo(const QString &text, qint32 colour) override;
    void AddInfoAgain(const QString &was, const QString &text, qint32 colour) override;
    // Writes values into consecutive cells of one grid row from startCol; with
    // fill, the rest of the row gets the last value's text. False when the row
    // lies outside the grid or a value has no text form (cells before it are
    // written, as they were).
    static bool PutGridRow(VsGrid &grid, qint64 row, int startCol, bool fill, const QVariantList &values);

    // Menu click: fills the chosen panel, shows it alone, lays the window out.
    void SelectMenuPanel(int index);
    // The layout pass: minimum size, panel frames, the visible panel, the menu.
    void LayoutWindow();
    // Captions of the window in the language in force.
    void ApplyLanguageTexts();
    // The first show or activation, whichever comes first, shows the
    // download panel; every activation lays out.
    void ShowStartPanel();

    // Index of the first visible panel frame, -1 when none.
    int VisiblePanel() const;
    // Twips <-> pixels at the screen's logical DPI (15 twips per pixel at 96 dpi).
    int px(double twips) const;
    double twips(int pixels) const;
    void place(QWidget *w, const modLayout::TwipRect &r) const;
    TwipScale Scale() const;

    bool FirstActivation = true;
    // Whether the log tree needs a rebuild when the data panel is next shown.
    bool LogTreeStale = true;

    // ---- menu and the panels it shows
    std::array<QPushButton *, 7> cmdInst{};
    // The panel frames in menu order (each the panel widget itself).
    std::array<QGroupBox *, 7> fraMenu{};
    DownloadPanel *downloadPanel() const { return m_download; }
    InstrumentPanel *instrumentPanel() const { return m_instrument; }
    DataPanel *dataPanel() const { return m_data; }
    BrowsePanel *browsePanel() const { return m_browse; }
    HistoryPanel *historyPanel() const { return m_history; }
    OptionPanel *optionPanel() const { return m_option; }
    TimePanel *timePanel() const { return m_time; }

    // The information box (in the download panel's area, owned by the window).
    InfoBox *rtbLog = nullptr;

    // What the window's viewing panels share (the selected log, units).
    ViewState &State() override;
    // ---- what the browse panel asks of the window
    void ReportBrowseFailure(const QString &text) override;
    bool CurrentGasEnabled(int slot) override;
    void LayoutBrowse() override;
    void SummaryHidden() override;
    void ShowDataPanel() override;
    frmUpload *WritingWindow() override { return &UploadWindow(); }
    void OpenCalibrationReport(qint64 beforeRow) override;            // frmMainReport.cpp
    void OpenTrendSearch(const TrendSearchRequest &request) override; // frmMainTrendSearch.cpp
    // ---- what the history panel asks of the window
    void PrintBoard(int reportKind, VsGrid &grid) override; // frmMainPrint.cpp

    // The data panel's navigator.
    LogNavigator &Navigator();

    // Which operation holds the link; it locks the commands that use the
    // link or end the program while one does.
    LinkHold *Hold() override { return m_hold.get(); }
    LinkHold &OperationHold() override { return *m_hold; }
    // The program's end as a wait for the check of the log database asks
    // for it (the Exit in its window).
    CheckWaitHost &WaitHost() override { return static_cast<DownloadPanelHost &>(*this); }

    // ---- what the download panel asks of the window
    // After the instrument was switched off: settings saved and read back,
    // the window back in its start state.
    void ResetAfterPowerOff() override;
    // After an instrument read: the panels show the instrument.
    void ShowInstrumentPanels() override;
    // The progress window (one for the program, made on first use).
    frmUpload &UploadWindow() override;
    // The colour commands: the data view's trend graph takes the colour at once.
    void SetGraphLineColour(int series, qint32 colour) override;
    // Ends the program (link closed, database lock file closed and left on
    // disk unlocked) without the closing question and without writing the
    // settings file; while an operation runs, once it has finished.
    void RequestEndProgram() override;
    void EndProgramAsked() override;
    bool ProgramEnding() const override;
    // Ends the program at once (the lost link with automatic termination):
    // the window unloads (settings saved unless the end already unloaded it,
    // lock released) and the event loop ends. Tests put a recorder in its
    // place.
    std::function<void()> TerminateProgram;
    // Watchdog ticks of each pause of the automatic run (20: 2 s).
    int AutoPauseTicks = 20;
    // The watchdog's beats, in its ticks: it tries to open a closed port
    // every ReopenEveryTicks (2 s), and checks the converter and restarts
    // the connection polls every CheckEveryTicks (1 s).
    int ReopenEveryTicks = 20;
    int CheckEveryTicks = 10;

    // ---- panel fillers
    void MakeLogTree();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void BuildControls();
    // The panels in menu order.
    std::array<MenuPanel *, 7> Panels() const;
    // lateLog: lines for the communication log, written once the load has
    // started the log afresh.
    LoadResult OpenLogDatabase(QStringList &lateLog);
    // This run's communication log begins: the last run's log moved to the
    // older ones or deleted, then the lines held since the load began.
    void StartCommLog();
    void OpenLinkAtLoad();
    void CloseLinkAtUnload();
    // The closing question answered Yes: the watchdog stops and the link is
    // closed for every operation (no new use, its port closed).
    void CloseLinkForEnd();

    QWidget *m_inner = nullptr;
    DownloadPanel *m_download = nullptr;
    bool openLinkPort(); // OpenLinkPort without the lamp
    InstrumentPanel *m_instrument = nullptr;
    DataPanel *m_data = nullptr;
    BrowsePanel *m_browse = nullptr;
    HistoryPanel *m_history = nullptr;
    OptionPanel *m_option = nullptr;
    TimePanel *m_time = nullptr;
    std::unique_ptr<ViewState> m_state;
    std::unique_ptr<clsInstrument> m_currentInstrument;
    std::unique_ptr<ShellStartup::DatabaseLock> m_lock;
    std::unique_ptr<LinkHold> m_hold;
    bool m_unloaded = false;
    // The start (Load) is under way and has not yet decided that the program
    // runs on: its boxes are answered first. Until then the link's port is
    // never opened (openLinkPort is the one way to it), so nothing goes to the
    // instrument, not a connection poll, and no automatic run can begin; a
    // start that ends the program leaves it closed for good.
    bool m_startUndecided = false;
    // The port state the watchdog saw on its last tick.
    bool m_portWasOpen = false;
    bool m_inLayout = false;
    // What the shown panel shows that its need for height depends on: the
    // panel and its reason (MenuPanel::GrowthReason).
    WindowSizing::What ShownHeightFor() const;
    // The window's size on the screen: the size it opens at, its growth for
    // a panel and the height the user sets.
    WindowSizing m_sizing{*this};
    // The rest of the download panel's host (frmMainDownload.cpp).
    uclZnif &Link() override { return *uclZN5840; }
    bool ProgressCancelled() override;
    // The settings panel's transfers lock what the download commands lock,
    // but the Option button: the operator may come back to the panel.
    void LockCommands() override;    // frmMainDownload.cpp
    void RestoreCommands() override; // frmMainDownload.cpp
    QPushButton *MenuButton(int index) override;
    void SetInstrumentCommandEnabled(int index, bool enabled) override;
    void ForgetInstrument() override; // frmMainLink.cpp
    bool StoredInstrumentShown() override { return ShowingStoredInstrument; }
    void MarkLogTreeStale() override { LogTreeStale = true; }
    void AutoPause() override;
    void AutoRunEnded(bool endProgram) override;
    frmUpload *m_upload = nullptr;
    // The data panel's side of the window (panels/navigator).
    void AttachNavigator();
    NavigatorAttachment *m_navigatorParts = nullptr;
    // The end of the program once a running operation has finished.
    bool OperationRunning() const;
    void EndProgramNow();
    bool m_endPending = false;
    // The operator chose Exit while an operation waited (EndProgramAsked).
    bool m_exitAsked = false;
    QTimer *m_endTimer = nullptr;
};

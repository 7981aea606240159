#pragma once
// Loading the selected log into the browse panel: the record of its kind is
// reloaded from the database, the panel is titled, its commands and view
// options are set by kind, and the summary and table are filled. Also the
// handlers that change the panel's mode with the log already loaded (Table or
// Graph, Condensed, Event Only, the table's CAT unit).
//
// Changes the code makes to the options and boxes raise no handler (the
// handlers listen to the operator's changes), so every load ends in the state
// of one load; where a box's own click handler is to follow such a change,
// the loader asks for it.
//
// The Table and Graph options follow the rule of BrowseViewOptions.

#include <QObject>
#include <QString>

#include <array>

class BrowseViewOptions;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;
class VsGrid;
class clsInterval;
struct ViewState;

// The panel's controls that loading and the table read and set.
struct BrowseControls {
    QGroupBox *frame = nullptr;                // the panel frame, titled with the log's kind
    std::array<QRadioButton *, 2> optBrowse{}; // Table, Graph
    QCheckBox *chkEvent = nullptr;             // Event Only
    QCheckBox *chkOutline = nullptr;           // Condensed
    std::array<QPushButton *, 5> cmdBrowse{};  // Print, (copy), Export, Summary, Return
    VsGrid *vfgSummary = nullptr, *vfgBrowse = nullptr;
    QWidget *qtzGraph = nullptr;
    std::array<QCheckBox *, 9> chkBrowse{};    // graph series, events, cursor
    std::array<QRadioButton *, 3> optHCGrid{}; // table CAT unit: %LEL, ppm, vol%
};

// What loading asks of the window around the panel.
class BrowseLoadHost {
public:
    virtual ~BrowseLoadHost() = default;
    // The information box of a load without a selection.
    virtual void ShowMessage(const QString &text, const QString &title) = 0;
    // A failed reload or fill, for the operator (the panel shows what it has).
    virtual void ReportFailure(const QString &text) = 0;
    // Whether the current instrument's gas slot is enabled.
    virtual bool GasEnabled(int slot) const
    {
        (void)slot;
        return false;
    }
    // The number of points the trend graph would plot of an interval trend.
    virtual qint64 CountPlotSamples(const clsInterval &log) const;
    // Draws the trend graph of the loaded log.
    virtual void DrawTrendGraph() {}
    // Runs a graph series box's own click handler (0 to 6), after the box
    // was checked or cleared from code: its series and its event marks follow.
    virtual void SeriesBoxClicked(int index) { (void)index; }
    // The window's layout pass (shows table or graph by the options).
    virtual void LayoutWindow() {}
};

// Log kinds of the selected-log record.
namespace BrowseKind {
inline constexpr int None = 0, Interval = 1, Alarm = 2, Calibration = 3, AlarmEvents = 5, TroubleEvents = 6,
                     PowerEvents = 7, SensorHistory = 8, BarHole = 9, BumpTest = 10, Snapshot = 11,
                     LeakCheck = 13, SettingChanges = 14, Benzene = 16;
}

// What loading does for one kind (the per-kind table of the panel).
struct BrowseKindPlan {
    bool known = false;          // the kind loads at all
    int kindText = 0;            // text number of the caption's kind (kind 2: by its header)
    bool clearFirst = false;     // the record is cleared before its reload
    bool eventCondensed = false; // Event Only and Condensed enabled
    enum class Options { ByCount, TableOnly, Neither } options = Options::TableOnly;
    bool summaryCommand = true;
};
BrowseKindPlan PlanFor(int types);

class BrowseLoader : public QObject {
    Q_OBJECT
public:
    BrowseLoader(const BrowseControls &controls, ViewState &state, BrowseLoadHost &host,
                 QObject *parent = nullptr);

    // The Detail command: Table when neither view is chosen, the load, then
    // (for an alarm trend) the alarm moment brought to the middle. The
    // caller has set the condensed view and shows the panel afterwards.
    void DetailCommand();
    void LoadSelectedLog();
    // Fills the summary and, in Table mode, the table of the loaded log.
    void ShowBrowseTable();
    // After the window's layout pass: an alarm trend's alarm moment to the middle.
    void CentreAlarmMoment();

    // The Table/Graph switch: acts on the option that is checked.
    void optBrowse_Click();
    void chkOutline_Click();
    void chkEvent_Click();
    void optHCGrid_Click(int index);

    bool ViewSwitched = false;
    // Held by the graph while it sets its own range options.
    bool RangeOptionsBusy = false;
    // Start-up switches read by the interval table.
    bool DebugMode = false;
    bool HiddenMode = false;

private:
    bool reload(int types, QString *why);
    void setOptions(BrowseKindPlan::Options options, bool graphAllowed);
    // Event Only applies to the interval trend alone: the box shows the
    // operator's choice while it applies and is clear while disabled.
    void setEventOnlyEnabled(bool enabled);
    // A series box set from code, followed by its own click handler.
    void setSeriesBox(int index, bool on);
    // The table of every kind but the trends (histories, events, snapshots).
    void showKindTable(int types, VsGrid &table, VsGrid &summary);

    BrowseControls m_c;
    ViewState &m_state;
    BrowseLoadHost &m_host;
    BrowseViewOptions *m_views = nullptr;
    // The operator's Event Only choice, kept while a kind it does not apply
    // to is shown.
    bool m_eventOnly = false;
};

/*
 * Loads the log chosen in the shared view state and shows it in the browse panel as a summary, a
 * table and, for trends, a graph. LoadSelectedLog drives the work: PlanFor tells how a kind is
 * treated, reload fills its record from the database, setOptions settles table or graph, and
 * ShowBrowseTable fills the grids. The click handlers reuse these steps in part, since some need a
 * new reload and others just a new table. ViewSwitched records whether a view switch has already
 * done its building since the last load. Controls may be absent, so they are tested before use.
 */
#include "ui/panels/browse/BrowseLoad.h"

#include "records/LogHead.h"
#include "records/RecordVariant.h"
#include "records/TrendViewFlags.h"
#include "records/clsAlarm.h"
#include "records/clsAlarmEvent.h"
#include "records/clsHistory.h"
#include "records/clsInterval.h"
#include "records/clsLeak.h"
#include "records/clsPowerEvent.h"
#include "records/clsSettingEvent.h"
#include "records/clsSnapShot.h"
#include "records/clsTroubleEvent.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modGasCommon.h"
#include "shared/modMainTexts.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseEventTables.h"
#include "ui/panels/browse/BrowseHistoryTables.h"
#include "ui/panels/browse/BrowseSnapTables.h"
#include "ui/panels/browse/BrowseSummary.h"
#include "ui/panels/browse/BrowseTrendTables.h"
#include "ui/panels/browse/BrowseViewOptions.h"
#include "ui/shell/ViewState.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <memory>

namespace {

using modMain::LoadResText;
namespace K = BrowseKind;

constexpr int kTextDataView = 5151;
constexpr int kTextIntervalTrend = 5624;
constexpr int kTextAlarmTrend = 5625;
// An alarm trend whose Sampling value is this was recorded as an interval trend.
constexpr int kSamplingInterval = 2;
// Trends with more samples than this get a graph.
constexpr qint64 kMinPlotSamples = 4;
// These are positions in cmdBrowse, which is why the values have a gap.
enum Command { CmdPrint = 0, CmdExport = 2, CmdSummary = 3 };
constexpr int kSeriesBoxes = 7; // six gases and the temperature

// The busy pointer for the life of one operation.
struct LoadBusyPointer {
    // Qt keeps override cursors on a stack, so these objects may nest, as when LoadSelectedLog
    // calls ShowBrowseTable. Restoring in the destructor also covers early returns.
    LoadBusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~LoadBusyPointer() { QApplication::restoreOverrideCursor(); }
};

// Creates the record at first use and keeps it afterwards, so a reload refills the same object
// that other holders of the pointer see. After this call the pointer is not null.
template <class T>
T &objectOf(std::shared_ptr<T> &p)
{
    if (!p)
        p = std::make_shared<T>();
    return *p;
}

// Signals are blocked so that setting a button from code does not run handlers meant for the
// operator's action.
void setLoadChecked(QAbstractButton *b, bool on)
{
    if (!b)
        return;
    const QSignalBlocker block(b);
    b->setChecked(on);
}

void setEnabled(QWidget *w, bool on)
{
    if (w)
        w->setEnabled(on);
}

// An entry without a number reads as 0, which differs from kSamplingInterval, so the log is
// treated as an ordinary alarm trend.
int alarmSampling(const clsAlarm &a)
{
    return RecordVariant::toInt32(a.GasBaseInfo(11)).value_or(0);
}

} // namespace

// Counts stored samples whatever they hold; the result decides in LoadSelectedLog whether an
// interval trend gets a graph.
qint64 BrowseLoadHost::CountPlotSamples(const clsInterval &log) const
{
    return log.DataCount();
}

// Each case sets just what differs from the defaults of BrowseKindPlan. A new kind needs a case
// here and also in reload and in the switches that build its summary and table.
BrowseKindPlan PlanFor(int types)
{
    using O = BrowseKindPlan::Options;
    BrowseKindPlan p;
    p.known = true;
    switch (types) {
    case K::Interval:
        p.kindText = 5624;
        p.clearFirst = true;
        // Enables both the event-only box and the outline box, which no other kind here does.
        p.eventCondensed = true;
        p.options = O::ByCount;
        break;
    case K::BarHole:
        p.kindText = 5677;
        p.clearFirst = true;
        // A bar-hole log offers neither table nor graph, so both view buttons end up unchecked and
        // disabled.
        p.options = O::Neither;
        p.summaryCommand = false;
        break;
    case K::Alarm:
        p.kindText = kTextAlarmTrend;
        p.clearFirst = true;
        p.options = O::ByCount;
        break;
    case K::Calibration:
        p.kindText = 5673;
        p.clearFirst = true;
        break;
    case K::BumpTest:
        p.kindText = 5678;
        p.clearFirst = true;
        break;
    case K::AlarmEvents:
        p.kindText = 5627;
        break;
    case K::TroubleEvents:
        p.kindText = 5628;
        break;
    case K::PowerEvents:
        p.kindText = 5629;
        break;
    case K::SettingChanges:
        p.kindText = 5688;
        break;
    case K::Snapshot:
        p.kindText = 5679;
        p.clearFirst = true;
        break;
    case K::Benzene:
        p.kindText = 5689;
        p.clearFirst = true;
        break;
    case K::LeakCheck:
        p.kindText = 5720;
        p.clearFirst = true;
        break;
    case K::SensorHistory:
        p.kindText = 5630;
        break;
    default:
        // Resets the plan as a whole, which also takes back the known mark set above; a type
        // without a case is then passed over by LoadSelectedLog.
        p = BrowseKindPlan{};
        break;
    }
    return p;
}

// The handlers hang on clicked, which Qt does not emit for setChecked, so changes made by the
// loader do not come back as clicks.
BrowseLoader::BrowseLoader(const BrowseControls &controls, ViewState &state, BrowseLoadHost &host,
                           QObject *parent)
    : QObject(parent), m_c(controls), m_state(state), m_host(host)
{
    // m_views exists just when both buttons do. setOptions makes the same test before it uses
    // m_views.
    if (m_c.optBrowse[0] && m_c.optBrowse[1])
        m_views = new BrowseViewOptions(
            m_c.optBrowse, [this](int) { optBrowse_Click(); }, this);
    if (m_c.chkOutline)
        connect(m_c.chkOutline, &QCheckBox::clicked, this, [this] { chkOutline_Click(); });
    if (m_c.chkEvent)
        connect(m_c.chkEvent, &QCheckBox::clicked, this, [this] { chkEvent_Click(); });
    for (int i = 0; i < 3; ++i)
        if (m_c.optHCGrid[size_t(i)])
            connect(m_c.optHCGrid[size_t(i)], &QRadioButton::clicked, this,
                    [this, i] { optHCGrid_Click(i); });
}

bool BrowseLoader::reload(int types, QString *why)
{
    BrowseDatasType &log = m_state.SelectedLog;
    // Kinds with this mark are emptied before the database is even tried, so a failed load cannot
    // leave the previous log's rows on show.
    const bool clear = PlanFor(types).clearFirst;
    // One open database for the reload of whichever kind is selected; no file
    // yet leaves it closed, and every kind then loads nothing. A file that is
    // there but does not open fails the reload with the engine's reason, and
    // so does a reload that fails: every kind keeps the cause.
    LogDatabase db;
    QString openWhy;
    const bool opened = LogHead::OpenForReload(db, AppGlobals::DatabasePath, &openWhy);
    // Keeps the first cause: a reason already written by the record is more exact than the general
    // database error that would follow.
    auto failed = [&](const QString &cause) {
        if (why && why->isEmpty())
            *why = cause;
        return false;
    };
    // One kind's reload: the record set up for the selected log (`prepare`
    // last), then reloaded from the open database. A reload that gives no
    // reason of its own fails with the database's last error.
    auto load = [&](auto &record, auto prepare) {
        // The order matters: clear first, then set the number and model, then run the kind's own
        // preparation, so clearing cannot wipe what was just set.
        if (clear)
            record.ClearDatas();
        record.setSeqNo(log.SeqNo);
        record.setModelName(log.ModelName());
        prepare();
        if (!opened)
            return failed(openWhy);
        bool ok = false;
        // Decided at compile time for each record class: those whose ReLoad can report a reason
        // receive why, the others are called with the database alone.
        if constexpr (requires { record.ReLoad(db, why); })
            ok = record.ReLoad(db, why);
        else
            ok = record.ReLoad(db);
        return ok || failed(db.lastError());
    };
    const auto nothing = [] {};
    switch (types) {
    // Both kinds live in the same clsInterval object, so loading one replaces the other.
    case K::Interval:
    case K::BarHole: {
        clsInterval &r = objectOf(log.Interval);
        // Puts an empty base date in place before the reload, so one set for an earlier log does
        // not carry over.
        return load(r, [&r] { r.setBaseDate(OaDate()); });
    }
    case K::Alarm:
        return load(objectOf(log.Alarm), nothing);
    case K::Calibration:
    case K::BumpTest:
        return load(objectOf(log.History), nothing);
    case K::AlarmEvents:
        return load(objectOf(log.AlarmEvent), nothing);
    case K::TroubleEvents:
        return load(objectOf(log.Trouble), nothing);
    case K::PowerEvents:
        return load(objectOf(log.Power), nothing);
    case K::SettingChanges:
        return load(objectOf(log.Setting), nothing);
    case K::Snapshot:
        return load(objectOf(log.Snap), nothing);
    case K::Benzene:
        return load(objectOf(log.Benzene), nothing);
    case K::LeakCheck:
        return load(objectOf(log.Leak), nothing);
    default:
        return true; // the sensor history's table reads the database itself
    }
}

void BrowseLoader::setOptions(BrowseKindPlan::Options options, bool graphAllowed)
{
    QRadioButton *table = m_c.optBrowse[0], *graph = m_c.optBrowse[1];
    if (!table || !graph)
        return;
    using O = BrowseKindPlan::Options;
    // Both buttons are blocked for the whole method, because checking one radio button may uncheck
    // the other and would signal twice.
    const QSignalBlocker blockTable(table), blockGraph(graph);
    if (options == O::Neither) {
        // The choice is dropped before the buttons are disabled. The resulting state, neither
        // checked, makes ShowBrowseTable skip the table and optBrowse_Click return early.
        m_views->choose(-1);
        table->setEnabled(false);
        graph->setEnabled(false);
        return;
    }
    table->setEnabled(true);
    if (options == O::ByCount && graphAllowed) {
        graph->setEnabled(true);
        // A view chosen for the previous log is kept; the table is the choice when there was none,
        // for instance after a bar-hole log.
        if (!table->isChecked() && !graph->isChecked())
            table->setChecked(true);
        return;
    }
    // Reached by kinds without a graph and by trends with too few samples. Forcing the table keeps
    // the panel from staying on a graph that has nothing to draw.
    table->setChecked(true);
    graph->setEnabled(false);
}

// A missing box is tolerated, but the host is still told, so the series state is handled even
// without the control.
void BrowseLoader::setSeriesBox(int index, bool on)
{
    // The box is set quietly and its own click handler run after, as the
    // operator's click would: the series and its event marks follow the box.
    setLoadChecked(m_c.chkBrowse[size_t(index)], on);
    m_host.SeriesBoxClicked(index);
}

// Remembers the operator's tick across kinds that cannot use it. If an interval trend was ticked
// and a calibration is loaded, the box turns off and empty; back at an interval trend the tick
// returns.
void BrowseLoader::setEventOnlyEnabled(bool enabled)
{
    QCheckBox *box = m_c.chkEvent;
    if (!box)
        return;
    // Must be read before the box changes below. While the box is disabled its empty state says
    // nothing about the operator's wish, so the stored value is left alone when two such kinds
    // follow each other.
    if (box->isEnabled())
        m_eventOnly = box->isChecked();
    setEnabled(box, enabled);
    setLoadChecked(box, enabled && m_eventOnly);
}

void BrowseLoader::LoadSelectedLog()
{
    LoadBusyPointer busy;
    // Uses isHidden rather than isVisible, because a frame inside a hidden window is not visible
    // although it was never hidden itself. The frame is put back to this state at the end.
    const bool frameShown = m_c.frame && !m_c.frame->isHidden();
    if (m_c.frame)
        m_c.frame->hide();

    // Each box also runs its click handling through setSeriesBox, so the graph's series follow the
    // new log's channels.
    for (int i = 0; i < kSeriesBoxes; ++i)
        setSeriesBox(i, m_host.GasEnabled(i));
    setEnabled(m_c.optBrowse[0], true);

    BrowseDatasType &log = m_state.SelectedLog;
    const int types = log.Types;
    const BrowseKindPlan plan = PlanFor(types);
    // With no log chosen the commands and view choices are switched off and a message is shown;
    // nothing is reloaded, and the table's contents are left as they are.
    if (types == K::None) {
        if (m_c.frame)
            m_c.frame->setTitle(LoadResText(kTextDataView));
        setLoadChecked(m_c.optBrowse[0], true);
        setEnabled(m_c.optBrowse[1], false);
        for (int cmd : {CmdPrint, CmdExport, CmdSummary})
            setEnabled(m_c.cmdBrowse[size_t(cmd)], false);
        setEventOnlyEnabled(false);
        setEnabled(m_c.chkOutline, false);
        m_host.ShowMessage(LoadResText(5301), LoadResText(5302));
    } else if (plan.known) {
        auto caption = [&](int kindText) {
            if (m_c.frame)
                m_c.frame->setTitle(LoadResText(kTextDataView) + QLatin1Char('(') + LoadResText(kindText) +
                                    QLatin1Char(')'));
        };
        // An alarm trend gets its caption further down, because its sampling value is known only
        // once the record has been reloaded.
        if (types != K::Alarm)
            caption(plan.kindText);
        setEnabled(m_c.cmdBrowse[CmdPrint], true);
        setEnabled(m_c.cmdBrowse[CmdExport], true);
        setEnabled(m_c.cmdBrowse[CmdSummary], plan.summaryCommand);
        // Without a table the summary is what a bar-hole log has to show, so it is made visible
        // here.
        if (types == K::BarHole && m_c.vfgSummary)
            m_c.vfgSummary->setVisible(true);
        setEventOnlyEnabled(plan.eventCondensed);
        setEnabled(m_c.chkOutline, plan.eventCondensed);
        // The box is brought in line with the shared flag, which may have changed since this panel
        // last showed an interval trend.
        if (types == K::Interval)
            setLoadChecked(m_c.chkOutline, TrendViewFlags::CondensedView);

        QString why;
        // A failure is reported but does not end the load: the options, summary and table are
        // still set up from what the record now holds, so the display moves on from the previous
        // log.
        if (!reload(types, &why))
            m_host.ReportFailure(why.isEmpty() ? LoadResText(kTextDataView) : why);

        bool graphAllowed = false;
        if (types == K::Interval) {
            // The pointer is set even after a failed reload, because reload creates the object
            // before it tries the database. The same holds for the alarm record below.
            const clsInterval &r = *log.Interval;
            // A log too long to show whole was read condensed: the box says so.
            if (r.Dcount() > clsInterval::kSampleLimit && !TrendViewFlags::CondensedView) {
                // Must happen before ShowBrowseTable, which passes this flag on as the table's
                // condensed option.
                TrendViewFlags::CondensedView = true;
                setLoadChecked(m_c.chkOutline, true);
            }
            // The comparison is strict, so a trend with 4 counted samples gets no graph and one
            // with 5 does.
            graphAllowed = m_host.CountPlotSamples(r) > kMinPlotSamples;
        } else if (types == K::Alarm) {
            caption(alarmSampling(*log.Alarm) == kSamplingInterval ? kTextIntervalTrend : kTextAlarmTrend);
            graphAllowed = log.Alarm->DataCount() > kMinPlotSamples;
        }
        // Comes before ShowBrowseTable because that method fills the table according to which view
        // button is checked.
        setOptions(plan.options, graphAllowed);

        ShowBrowseTable();
        // Draws whenever a graph is allowed, even if the table is the chosen view.
        if ((types == K::Interval || types == K::Alarm) && graphAllowed)
            m_host.DrawTrendGraph();
        if (types == K::Interval && m_c.vfgBrowse)
            m_c.vfgBrowse->setTopRow(1);
    }

    if (m_c.frame)
        m_c.frame->setVisible(frameShown);
    // Clears the mark left by switches for the previous log, so the next switch builds its view
    // from the new one.
    ViewSwitched = false;
}

// Rebuilds summary and table from the records already in memory, apart from the kinds that
// showKindTable reads from the database. It can therefore be called again after an option change
// without a reload.
void BrowseLoader::ShowBrowseTable()
{
    if (!m_c.vfgSummary || !m_c.vfgBrowse)
        return;
    LoadBusyPointer busy;
    VsGrid &summary = *m_c.vfgSummary, &table = *m_c.vfgBrowse;
    table.Clear();
    // Undoes what the previous kind left behind: the calibration table hides its record column,
    // and another kind may need that column for its own values.
    for (int c = 0; c < table.Cols(); ++c)
        table.setColHidden(c, false);
    table.clearMerges();

    BrowseDatasType &log = m_state.SelectedLog;
    const int types = log.Types;
    // Takes the shared pointer itself, so a kind that has not been loaded yet leaves the summary
    // untouched instead of failing.
    auto identity = [&summary](const auto &record) {
        if (record)
            BrowseSummary::ShowIdentitySummary(summary, BrowseSummary::identityOf(*record));
    };
    auto period = [&summary](const auto &record) {
        if (record)
            BrowseSummary::ShowPeriodSummary(summary, BrowseSummary::periodOf(*record));
    };
    switch (types) {
    case K::Interval:
    case K::BarHole:
        if (log.Interval)
            BrowseSummary::ShowIntervalSummary(summary, *log.Interval, types);
        break;
    case K::Alarm:
        if (log.Alarm)
            BrowseSummary::ShowAlarmSummary(summary, *log.Alarm);
        break;
    case K::Calibration:
    case K::BumpTest:
        identity(log.History);
        break;
    case K::AlarmEvents:
        identity(log.AlarmEvent);
        break;
    case K::TroubleEvents:
        identity(log.Trouble);
        break;
    case K::PowerEvents:
        identity(log.Power);
        break;
    case K::SettingChanges:
        identity(log.Setting);
        break;
    case K::Snapshot:
        period(log.Snap);
        break;
    case K::Benzene:
        period(log.Benzene);
        break;
    case K::LeakCheck:
        period(log.Leak);
        break;
    case K::SensorHistory:
        break; // its table builds its summary
    default:
        // A type without a summary, including no selection, hides the area so that the last log's
        // summary does not stay on show.
        BrowseSummary::HideSummary(summary);
        break;
    }

    // Drawing is held back while cells are filled; it has to be switched on again at the end, so
    // do not return in between.
    table.setRedraw(false);
    // With the graph chosen the table stays empty after the clearing above and is filled when the
    // operator switches to it.
    if (m_c.optBrowse[0] && m_c.optBrowse[0]->isChecked()) {
        if (types == K::Interval && log.Interval) {
            BrowseTrendTables::IntervalTableOptions o;
            o.eventOnly = m_c.chkEvent && m_c.chkEvent->isChecked();
            o.condensed = TrendViewFlags::CondensedView;
            o.debugMode = DebugMode;
            o.hiddenMode = HiddenMode;
            BrowseTrendTables::ShowIntervalTable(table, summary, *log.Interval, o);
        } else if (types == K::Alarm && log.Alarm) {
            BrowseTrendTables::ShowAlarmTable(table, *log.Alarm, m_state.TableCatUnit);
        } else {
            // An interval or alarm type whose record is missing also comes here and falls to the
            // default case, which adds nothing.
            showKindTable(types, table, summary);
        }
    }
    if (types == K::BarHole) {
        // A bar-hole log has no table. Its summary is the interval trend's and
        // the layout lines it up with the table's columns, so the emptied
        // table takes the interval table's columns, whatever kind was shown
        // before it (an event table's few columns would make each gas column
        // of the summary most of the panel wide).
        table.Clear();
        table.setCols(BrowseTrendTables::kIntervalTableCols);
    }
    table.setRedraw(true);
}

// The first five kinds are shown from the loaded record and return at once. Event, setting and
// sensor history kinds go on to the database part below.
void BrowseLoader::showKindTable(int types, VsGrid &table, VsGrid &summary)
{
    BrowseDatasType &log = m_state.SelectedLog;
    switch (types) {
    case K::Calibration:
        if (log.History)
            BrowseHistoryTables::ShowCalibrationTable(table, *log.History);
        return;
    case K::BumpTest:
        if (log.History)
            BrowseHistoryTables::ShowBumpTable(table, *log.History);
        return;
    case K::Snapshot:
        if (log.Snap)
            BrowseSnapTables::ShowSnapshotTable(table, *log.Snap);
        return;
    case K::Benzene:
        if (log.Benzene)
            BrowseSnapTables::ShowBenzeneTable(table, *log.Benzene);
        return;
    case K::LeakCheck:
        if (log.Leak)
            BrowseSnapTables::ShowLeakTable(table, *log.Leak);
        return;
    case K::AlarmEvents:
    case K::TroubleEvents:
    case K::PowerEvents:
    case K::SettingChanges:
    case K::SensorHistory:
        break;
    default:
        return;
    }
    // These kinds read their rows from the database. A database that does
    // not open still leaves the table with its header row.
    LogDatabase db;
    QString why;
    const bool opened = db.open(AppGlobals::DatabasePath);
    // Taken straight after the open, before the table builders use the database and may replace
    // its last error.
    const QString openError = db.lastError();
    const QString model = log.ModelName();
    bool filled = false;
    // HiddenMode decides here whether the passwords among the settings are shown in clear or
    // masked.
    if (types == K::SettingChanges)
        filled = BrowseEventTables::ShowSettingTable(table, db, model, log.SeqNo, &why,
                                                     HiddenMode ? PasswordView::Clear : PasswordView::Masked);
    else if (types == K::SensorHistory)
        filled = BrowseEventTables::ShowSensorHistoryTable(table, summary, db, model, log.SeqNo, &why);
    else
        filled = BrowseEventTables::ShowEventTable(table, db, types, model, log.SeqNo, &why);
    // The reason for the failed open replaces whatever the builder reported, since a builder
    // working on a closed database could only name a consequence.
    if (!opened)
        why = openError;
    if (!opened || !filled)
        m_host.ReportFailure(why.isEmpty() ? LoadResText(kTextDataView) : why);
}

void BrowseLoader::DetailCommand()
{
    BrowseDatasType &log = m_state.SelectedLog;
    if (log.Types == K::None) {
        m_host.ShowMessage(LoadResText(5301), LoadResText(5302));
        return;
    }
    // After a bar-hole log neither button is checked. The table is then chosen quietly, so the
    // load below has a view to fill and no click handler runs in between.
    if (m_c.optBrowse[0] && m_c.optBrowse[1] && !m_c.optBrowse[0]->isChecked() &&
        !m_c.optBrowse[1]->isChecked())
        setLoadChecked(m_c.optBrowse[0], true);
    LoadSelectedLog();
}

void BrowseLoader::CentreAlarmMoment()
{
    const BrowseDatasType &log = m_state.SelectedLog;
    // Alarm trends recorded as interval trends are left out, since they are not treated as having
    // an alarm moment to centre on.
    if (log.Types == K::Alarm && log.Alarm && alarmSampling(*log.Alarm) != kSamplingInterval && m_c.vfgBrowse)
        BrowseTrendTables::CentreAlarmRow(*m_c.vfgBrowse);
}

void BrowseLoader::optBrowse_Click()
{
    const bool table = m_c.optBrowse[0] && m_c.optBrowse[0]->isChecked();
    const bool graph = m_c.optBrowse[1] && m_c.optBrowse[1]->isChecked();
    // Neither button is checked while a bar-hole log is shown; the controls then keep their
    // present visibility.
    if (!table && !graph)
        return;
    LoadBusyPointer busy;
    BrowseDatasType &log = m_state.SelectedLog;
    if (table) {
        // The table is rebuilt at the first switch after a load. Later switches just show the grid
        // again, which keeps going back and forth quick.
        if (!ViewSwitched) {
            ShowBrowseTable();
            ViewSwitched = true;
        }
        if (m_c.qtzGraph)
            m_c.qtzGraph->hide();
        if (m_c.vfgBrowse)
            m_c.vfgBrowse->show();
    } else {
        if (m_c.qtzGraph)
            m_c.qtzGraph->show();
        if (m_c.vfgBrowse)
            m_c.vfgBrowse->hide();
        // Other kinds have no series to set up, and testing the record here lets the code below
        // use it without a further check.
        const bool trend = (log.Types == K::Interval && log.Interval) || (log.Types == K::Alarm && log.Alarm);
        if (trend) {
            // The graph needs no new drawing here, so the boxes alone are matched to the log: a
            // channel that is switched off loses its box as well as its series.
            if (ViewSwitched) {
                for (int i = 0; i < kSeriesBoxes; ++i) {
                    const QVariant enabled = log.Types == K::Interval ? log.Interval->GasListInfo(i, 10)
                                                                      : log.Alarm->GasListInfo(i, 10);
                    const bool on = RecordVariant::toYesNo(enabled).value_or(false);
                    if (QCheckBox *box = m_c.chkBrowse[size_t(i)])
                        box->setVisible(on);
                    setSeriesBox(i, on);
                }
                // These two boxes stand for no channel, so they are shown whatever the log's
                // switches say.
                for (int i : {7, 8})
                    if (m_c.chkBrowse[size_t(i)])
                        m_c.chkBrowse[size_t(i)]->setVisible(true);
            } else {
                // The first switch since the load draws the graph and then sets the mark that
                // later switches test.
                m_host.DrawTrendGraph();
                ViewSwitched = true;
            }
        }
        if (m_c.qtzGraph)
            m_c.qtzGraph->setFocus();
    }
    // Last, because the layout has to see which of graph and table is now shown.
    m_host.LayoutWindow();
}

void BrowseLoader::chkOutline_Click()
{
    // The flag is set before the load because both the reload and the table depend on it.
    // LoadSelectedLog may turn it on again if the log is too long to show whole.
    TrendViewFlags::CondensedView = m_c.chkOutline && m_c.chkOutline->isChecked();
    LoadSelectedLog();
    m_host.LayoutWindow();
}

void BrowseLoader::chkEvent_Click()
{
    // Event-only is a choice of rows among data already loaded, so the table is rebuilt without a
    // reload. The outline box is disabled for as long as event-only is ticked.
    ShowBrowseTable();
    setEnabled(m_c.chkOutline, !(m_c.chkEvent && m_c.chkEvent->isChecked()));
}

void BrowseLoader::optHCGrid_Click(int index)
{
    // Lets other code change the range buttons under this flag without each change rebuilding the
    // table.
    if (RangeOptionsBusy)
        return;
    // The order must match the three buttons: index 0 is %LEL, 1 is ppm and 2 is vol%.
    static constexpr int kUnits[] = {modGasCommon::kUnitCodeLel, modGasCommon::kUnitCodePpm,
                                     modGasCommon::kUnitCodeVol};
    if (index < 0 || index > 2)
        return;
    // Stored before the rebuild, which hands it to the alarm table; the record itself stays as
    // loaded, since just the way its values are shown changes.
    m_state.TableCatUnit = kUnits[index];
    ShowBrowseTable();
}

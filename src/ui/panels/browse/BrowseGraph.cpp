/*
 * Turns the selected interval or alarm log into a drawn graph and answers the user's input on that
 * graph and on the table beside it. A redraw runs from DrawTrendGraph through a freshly built
 * m_plot, then applySeries for the colours and frames and applyPlot for the values, and ends by
 * setting the zoom list and unit buttons. The CAT and IR units live in the shared view state, so a
 * unit button stores its unit there and redraws. Pointer handlers test for a searchable event and
 * pass its time to searchAt, which looks up the alarm trend in the database and hands a request to
 * the host. Controls may be null, and the handlers skip what is absent.
 */
#include "ui/panels/browse/BrowseGraph.h"

#include "records/RecordVariant.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modGasCommon.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseCatMenu.h"
#include "ui/panels/browse/BrowseEventSearch.h"
#include "ui/panels/browse/BrowsePanelHost.h"
#include "ui/shell/EventColours.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/ViewState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>

#include <cmath>

namespace {

using modMain::LoadResText;
namespace P = BrowseGraphPlot;

constexpr int kInterval = 1, kAlarm = 2;
// Positions in chkBrowse after the series boxes, which take 0 to 6.
constexpr int kEventsBox = 7, kCursorBox = 8;
constexpr int kRightButton = 2; // the graph reports buttons as bits: 1 left, 2 right
// An event row number apart from the channel numbers, used for the mark of the alarm itself, so
// that mark belongs to no one gas.
constexpr int kControlRow = 1000;
// kPointerIcon does double duty: it shows the picture set with setMouseIcon, and the button
// handler reads it back to learn that the pointer is over a searchable event.
constexpr qint16 kPointerDefault = 0, kPointerBusy = 11, kPointerIcon = 99;
constexpr int kTextNotFound = 5162, kTextTrendSearch = 5163, kTextCatMenuEntry = 5165;

// A missing button counts as not ticked, so callers need no null test of their own.
bool checked(const QAbstractButton *b)
{
    return b && b->isChecked();
}

// Signals are blocked so that a state set by the program does not reach listeners as if the user
// had changed it.
void setChecked(QAbstractButton *b, bool on)
{
    if (!b)
        return;
    const QSignalBlocker block(b);
    b->setChecked(on);
}

void setTextColour(QWidget *w, const QColor &c)
{
    if (!w)
        return;
    // The text is set under three palette roles because widget types and styles differ in which
    // one they paint with.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

void setFaceColour(QLabel *l, const QColor &c)
{
    if (!l)
        return;
    QPalette p = l->palette();
    p.setColor(QPalette::Window, c);
    l->setPalette(p);
    // A label leaves its background unpainted by default, so the Window colour would not show
    // without this.
    l->setAutoFillBackground(true);
}

void showFrame(QGroupBox *f, bool applies)
{
    if (!f)
        return;
    // The tag holds the words True or False as text, and records whether the frame applies to the
    // log separately from whether it is visible at the moment.
    f->setProperty("Tag", applies ? QStringLiteral("True") : QStringLiteral("False"));
    if (applies)
        f->show();
    else
        f->hide();
}

// The pointer pictures of the searchable events: a red bell-like mark with
// an arrow tip, drawn here rather than shipped as files.
QPixmap alarmPointer(bool onTable)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // The arrow's tip lies at pixel (0, 0), which is the hot spot TableMouseMove gives the cursor;
    // moving the tip means moving the hot spot too.
    const QPointF arrow[] = {{0, 0}, {0, 14}, {4, 10}, {10, 10}};
    p.drawPolygon(arrow, 4);
    p.setBrush(onTable ? QColor(255, 128, 0) : QColor(220, 0, 0));
    p.drawEllipse(QRectF(12, 12, 18, 18));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(21, 15), QPointF(21, 23));
    p.drawPoint(QPointF(21, 26.5));
    return pm;
}

} // namespace

BrowseGraph::BrowseGraph(const BrowseGraphControls &controls, ViewState &state, BrowsePanelHost &host,
                         bool &rangeOptionsBusy, QObject *parent)
    : QObject(parent), m_c(controls), m_state(state), m_host(host), m_rangeOptionsBusy(rangeOptionsBusy)
{
    // The boxes and radio buttons are wired to clicked, which setChecked does not emit, so ticks
    // set while drawing do not run these handlers.
    for (int i = 0; i < 9; ++i)
        if (m_c.chkBrowse[size_t(i)])
            connect(m_c.chkBrowse[size_t(i)], &QCheckBox::clicked, this, [this, i] { chkBrowse_Click(i); });
    // activated fires on a user's choice alone, so refilling the list and selecting its first
    // entry does not set the zoom through this path.
    if (m_c.cmbBrowse)
        connect(m_c.cmbBrowse, qOverload<int>(&QComboBox::activated), this, [this] { cmbBrowse_Click(); });
    for (int i = 0; i < 3; ++i)
        if (m_c.optHC[size_t(i)])
            connect(m_c.optHC[size_t(i)], &QRadioButton::clicked, this, [this, i] { optHC_Click(i); });
    for (int i = 0; i < 2; ++i)
        if (m_c.optIr[size_t(i)])
            connect(m_c.optIr[size_t(i)], &QRadioButton::clicked, this, [this, i] { optIr_Click(i); });
    if (m_c.graph) {
        connect(m_c.graph, &uclQtzGraph::MouseDown, this, [this](int &button, int &, float &x, float &y) {
            // A right click opens the menu unless the last move left the event picture showing;
            // over a searchable event it falls through and starts the search, as the left button
            // does.
            if (button == kRightButton && m_c.graph->MousePointer() != kPointerIcon) {
                TrendContextMenu();
                return;
            }
            GraphMouseDown(x, y);
        });
        connect(m_c.graph, &uclQtzGraph::MouseMove, this,
                [this](int &, int &, float &x, float &y) { GraphMouseMove(x, y); });
    }

    QWidget *owner = m_c.graph ? static_cast<QWidget *>(m_c.graph) : nullptr;
    mnuCertificate = new QMenu(owner);
    mnuCertificate->setObjectName(QStringLiteral("mnuCertificate"));
    QAction *report = mnuCertificate->addAction(QStringLiteral("Report"));
    report->setObjectName(QStringLiteral("btnCertificate"));
    // The row is read when the entry is triggered, not when the menu is built, so TableMouseDown
    // must store CertificateRow before it shows the menu.
    connect(report, &QAction::triggered, this,
            [this] { m_host.OpenCalibrationReport(m_state.CertificateRow); });

    mnuCATalarms = new QMenu(owner);
    mnuCATalarms->setObjectName(QStringLiteral("mnuCATalarms"));
    static const char *const kItemNames[] = {"CATName", "CATRatio", "lel1st", "lel2nd",
                                             "ppm1st",  "ppm2nd",   "vol1st", "vol2nd"};
    // Captions and object names are matched by index, so both lists must keep the same order and
    // length.
    const BrowseCatMenu::Captions initial = BrowseCatMenu::InitialCaptions();
    for (int i = 0; i < BrowseCatMenu::kItems; ++i) {
        QAction *a = mnuCATalarms->addAction(initial[size_t(i)]);
        a->setObjectName(QLatin1String(kItemNames[i]));
    }
}

// Either way the call returns once a choice has been made or the menu dismissed; a dismissed menu
// gives null.
QAction *BrowseGraph::popup(QMenu &menu)
{
    if (PopupMenu)
        return PopupMenu(menu);
    return menu.exec(QCursor::pos());
}

// ---------------------------------------------------------------- drawing

void BrowseGraph::applySeries(int ch, const QString &caption)
{
    uclQtzGraph &g = *m_c.graph;
    const TrendPlotValues::Series &spec = m_plot.series[size_t(ch)];
    const P::SlotClass cls = m_plot.classes[size_t(ch)];
    const qint32 colour = spec.colour;
    QCheckBox *box = m_c.chkBrowse[size_t(ch)];
    if (box) {
        setTextColour(box, EventColours::toQColor(colour));
        box->setText(caption);
    }
    if (ch < P::kGasChannels) {
        // Both labels go back to the plain button colour first, otherwise a channel that was CAT
        // in the last log would keep its colour in a log where it is not.
        const QColor face = QPalette().color(QPalette::Button);
        setFaceColour(m_c.lblCatCh[size_t(ch)], face);
        setFaceColour(m_c.lblIrCh[size_t(ch)], face);
        // The IR option is tested before the class, so a channel that has it colours its IR label
        // even if it is classed as CAT. DrawTrendGraph hid both frames beforehand, so a frame
        // reappears only when some channel needs it.
        if (m_plot.irOption[size_t(ch)]) {
            setFaceColour(m_c.lblIrCh[size_t(ch)], EventColours::toQColor(colour));
            showFrame(m_c.fraIr, true);
        } else if (cls == P::SlotClass::Cat) {
            setFaceColour(m_c.lblCatCh[size_t(ch)], EventColours::toQColor(colour));
            showFrame(m_c.fraUnit, true);
        }
    }
    TrendPlotValues::AddSeries(g, spec);
    // A first setting from the events box alone; DrawTrendGraph sets it again once the series
    // boxes have their final ticks.
    g.setEventVisible(ch, checked(m_c.chkBrowse[kEventsBox]));
}

// Copies m_plot into the graph control. It runs after applySeries has added the series, and leaves
// visibility to its caller.
void BrowseGraph::applyPlot()
{
    uclQtzGraph &g = *m_c.graph;
    const int points = int(m_plot.x.size());
    for (int p = 0; p < points; ++p)
        g.setValueX(p, m_plot.x[size_t(p)]);
    for (int ch = 0; ch < P::kSeries; ++ch) {
        const std::vector<float> &y = m_plot.y[size_t(ch)];
        const std::vector<qtzgraph::PointReadout> &readouts = m_plot.readouts[size_t(ch)];
        // The loop follows the length of this channel's own values, which may differ from the
        // number of times, and readouts may be fewer still; a point without one gets none.
        for (int p = 0; p < int(y.size()); ++p) {
            g.setValueY(ch, p, y[size_t(p)]);
            if (size_t(p) < readouts.size())
                g.setReadout(ch, p, readouts[size_t(p)]);
        }
        for (int p : m_plot.breaks[size_t(ch)])
            g.setLineBreak(ch, p, true);
    }
    for (int ch = 0; ch < P::kGasChannels; ++ch) {
        const auto &marks = m_plot.marks[size_t(ch)];
        // Marks beyond the control's limit are dropped from the end: with a limit of 100 and 120
        // marks, the first 100 are set and the count is 100.
        const int n = std::min<int>(int(marks.size()), uclQtzGraph::MaxEvents());
        for (int m = 0; m < n; ++m) {
            g.setEventX(ch, m, marks[size_t(m)].time);
            g.setEventFlag(ch, m, marks[size_t(m)].text);
        }
        g.setEventCount(ch, qint16(n));
    }
    g.setTitleTop(m_plot.titleTop);
    g.setTitleBottom(m_plot.titleBottom);
    g.setFormatX(QStringLiteral("hh:mm:ss"));
    g.setSampleCount(qint16(points));
}

void BrowseGraph::DrawTrendGraph(bool keepCat, bool keepIr)
{
    if (!m_c.graph)
        return;
    uclQtzGraph &g = *m_c.graph;
    // These are fallbacks. With both flags false an interval log then replaces the CAT unit by its
    // own default and keeps %LEL for IR, while an alarm log replaces the IR unit and keeps ppm for
    // CAT.
    if (!keepCat)
        m_state.GraphCatUnit = modGasCommon::kUnitCodePpm;
    if (!keepIr)
        m_state.GraphIrUnit = modGasCommon::kUnitCodeLel;
    // Both frames start hidden, and applySeries shows again those that a channel of this log uses.
    showFrame(m_c.fraIr, false);
    showFrame(m_c.fraUnit, false);

    g.Clear();
    g.setCursorVisible(checked(m_c.chkBrowse[kCursorBox]));
    QFont font = g.font();
    font.setBold(true);
    g.setFont(font);

    const BrowseDatasType &log = m_state.SelectedLog;
    // The kind must match and its record must be loaded, because the pointer is dereferenced
    // below. If neither test holds, the graph stays cleared.
    const bool interval = log.Types == kInterval && log.Interval;
    const bool alarm = log.Types == kAlarm && log.Alarm;
    // Emptied even when there is nothing to draw, so lastPlot never returns the previous log's
    // curves.
    m_plot = P::TrendPlot{};
    if (interval || alarm) {
        if (interval) {
            if (!keepCat)
                m_state.GraphCatUnit = P::DefaultCatUnit(*log.Interval);
            m_plot = P::PlotInterval(*log.Interval, m_state.GraphCatUnit, m_state.GraphIrUnit);
        } else {
            if (!keepIr)
                m_state.GraphIrUnit = P::DefaultIrUnit(*log.Alarm);
            m_plot = P::PlotAlarm(*log.Alarm, m_state.GraphCatUnit, m_state.GraphIrUnit);
        }
        // All series are added with their captions before applyPlot writes points into them.
        for (int ch = 0; ch < P::kSeries; ++ch) {
            const QString caption = ch == P::kTemperature ? QStringLiteral("Temp.")
                                    : interval            ? modGasCommon::LogGasHeader(log.Interval.get(), ch)
                                                          : modGasCommon::LogGasHeader(log.Alarm.get(), ch);
            applySeries(ch, caption);
        }
        applyPlot();

        const bool events = checked(m_c.chkBrowse[kEventsBox]);
        for (int ch = 0; ch < P::kSeries; ++ch) {
            QCheckBox *box = m_c.chkBrowse[size_t(ch)];
            // keepIr also stands for keeping the user's ticks: a unit change passes true and
            // leaves the boxes alone, while a new log ticks and shows just the channels it has.
            if (!keepIr && box) {
                setChecked(box, m_plot.enabled[size_t(ch)]);
                box->setVisible(m_plot.enabled[size_t(ch)]);
            }
            // As the box's own click would: a cleared box hides the marks too.
            const bool on = checked(box);
            g.setSampleVisible(ch, on);
            g.setEventVisible(ch, on && events);
        }
        // The events and cursor boxes are brought back only while the Graph view is chosen; in the
        // Table view their visibility is left as it was.
        if (checked(m_c.optBrowse[1]))
            for (int i : {kEventsBox, kCursorBox})
                if (m_c.chkBrowse[size_t(i)])
                    m_c.chkBrowse[size_t(i)]->setVisible(true);
        if (m_plot.alarmMark) {
            g.setEventFlag(kControlRow, P::kAlarmPoint, QStringLiteral("Alarm"));
            g.setEventVisible(kControlRow, events);
        }
    }

    if (m_c.cmbBrowse) {
        // Clearing and refilling the list changes its current index, and the blocker keeps those
        // changes from listeners.
        const QSignalBlocker block(m_c.cmbBrowse);
        m_c.cmbBrowse->clear();
        m_c.cmbBrowse->addItems(P::ZoomEntries(g.SampleCount()));
        m_c.cmbBrowse->setCurrentIndex(0);
    }
    g.setZoom(1);
    g.setMinX(0);
    g.setMaxX(0);
    g.Refresh();

    // While this is set, optHC_Click and optIr_Click return at once, so bringing the buttons in
    // line with the units cannot start another redraw. The flag is a reference to the owner's
    // variable, so it must be cleared again before leaving.
    m_rangeOptionsBusy = true;
    // Any IR unit other than %LEL selects the second button. The CAT buttons below are matched
    // unit by unit, and an unmatched unit leaves them unchanged.
    setChecked(m_c.optIr[m_state.GraphIrUnit != modGasCommon::kUnitCodeLel ? 1 : 0], true);
    if (m_state.GraphCatUnit == modGasCommon::kUnitCodeLel)
        setChecked(m_c.optHC[0], true);
    else if (m_state.GraphCatUnit == modGasCommon::kUnitCodePpm)
        setChecked(m_c.optHC[1], true);
    else if (m_state.GraphCatUnit == modGasCommon::kUnitCodeVol)
        setChecked(m_c.optHC[2], true);
    m_rangeOptionsBusy = false;
}

void BrowseGraph::refreshAndFocus()
{
    if (m_c.graph && m_c.graph->isVisible()) {
        m_c.graph->Refresh();
        m_c.graph->setFocus();
    }
}

void BrowseGraph::chkBrowse_Click(int index)
{
    if (!m_c.graph)
        return;
    uclQtzGraph &g = *m_c.graph;
    const int series = g.SampleDataCount();
    const bool on = checked(m_c.chkBrowse[size_t(index)]);
    // The events box acts on the series and on the separate alarm row as well, since that row lies
    // outside the series count.
    if (index == kEventsBox) {
        for (int s = 0; s < series; ++s)
            g.setEventVisible(s, on);
        g.setEventVisible(kControlRow, on);
    } else if (index == kCursorBox) {
        g.setCursorVisible(on);
    } else if (index >= 0 && index < series && index < P::kSeries) {
        g.setSampleVisible(index, on);
        // Marks need both ticks: ticking series 2 while the events box is clear brings back its
        // curve but not its marks.
        g.setEventVisible(index, on && checked(m_c.chkBrowse[kEventsBox]));
    }
    refreshAndFocus();
}

void BrowseGraph::cmbBrowse_Click()
{
    if (!m_c.graph || !m_c.cmbBrowse)
        return;
    bool ok = false;
    // The entry's text is itself the factor, so "4" sets zoom 4; text that is not a number, or is
    // zero or below, leaves the zoom as it is.
    const int zoom = m_c.cmbBrowse->currentText().toInt(&ok);
    if (ok && zoom > 0)
        m_c.graph->setZoom(qint16(zoom));
    refreshAndFocus();
}

void BrowseGraph::optHC_Click(int index)
{
    if (m_rangeOptionsBusy || index < 0 || index > 2)
        return;
    // Indexed by button, in the order of optHC: index 1 stores ppm. The unit must be stored before
    // the redraw, which reads it from the state.
    static constexpr qint16 kUnits[] = {modGasCommon::kUnitCodeLel, modGasCommon::kUnitCodePpm,
                                        modGasCommon::kUnitCodeVol};
    m_state.GraphCatUnit = kUnits[index];
    DrawTrendGraph(true, true);
    refreshAndFocus();
}

void BrowseGraph::optIr_Click(int index)
{
    if (m_rangeOptionsBusy || index < 0 || index > 1)
        return;
    m_state.GraphIrUnit = index == 0 ? modGasCommon::kUnitCodeLel : modGasCommon::kUnitCodeVol;
    // Both flags are true so that the new unit and the user's series ticks survive; the zoom still
    // returns to 1, as with any redraw.
    DrawTrendGraph(true, true);
    refreshAndFocus();
}

// ---------------------------------------------------------------- event search

void BrowseGraph::searchAt(OaDate eventTime, bool fromGraph)
{
    const BrowseDatasType &log = m_state.SelectedLog;
    // The graph takes pointer codes, whereas the table needs a Qt cursor on its viewport, so the
    // code is translated there: busy becomes the wait cursor and anything else the arrow.
    auto pointer = [this, fromGraph](qint16 code) {
        if (fromGraph && m_c.graph)
            m_c.graph->setMousePointer(code);
        else if (!fromGraph && m_c.vfgBrowse)
            m_c.vfgBrowse->viewport()->setCursor(code == kPointerBusy ? Qt::WaitCursor : Qt::ArrowCursor);
    };
    pointer(kPointerBusy);

    BrowseEventSearch::Query q;
    q.seqNo = log.SeqNo;
    // The serial number comes from the interval record; without one the query carries an empty
    // text.
    q.serialNo = log.Interval ? RecordVariant::toText(log.Interval->GasBaseInfo(8)) : QString();
    q.eventTime = eventTime;
    q.model = log.ModelName();
    q.before = modSettings::TrendSearchBefore;
    q.after = modSettings::TrendSearchAfter;
    // Stays negative unless the search finds a log, which is how a search that ran but found
    // nothing is told from a hit.
    qint64 found = -1;
    QString why;
    LogDatabase db;
    // The search is skipped when the database does not open. In that case why is still empty, and
    // the database's own error is taken before close.
    const bool read =
        db.open(AppGlobals::DatabasePath) && BrowseEventSearch::FindAlarmTrend(db, q, found, &why);
    if (!read && why.isEmpty())
        why = db.lastError();
    db.close();
    QWidget *parent = fromGraph ? static_cast<QWidget *>(m_c.graph) : m_c.vfgBrowse;
    if (found < 0) {
        // The busy pointer is taken back before the message, so it does not show while the box
        // waits for an answer.
        pointer(kPointerDefault);
        // A database that could not be read says why under the same title.
        MsgBox::Show(parent, read ? LoadResText(kTextNotFound) : why, LoadResText(kTextTrendSearch),
                     QMessageBox::Ok, read ? QMessageBox::Information : QMessageBox::Critical);
        return;
    }

    TrendSearchRequest r;
    r.seqNo = found;
    r.kind = kAlarm;
    r.eventTime = eventTime;
    r.modelName = log.ModelName();
    r.unitIr = m_state.GraphIrUnit;
    r.unitCat = m_state.GraphCatUnit;
    r.tableChosen = checked(m_c.optBrowse[0]);
    r.graphChosen = checked(m_c.optBrowse[1]);
    // Covers the seven series and the events box; the cursor box at index 8 is not passed on.
    for (int i = 0; i < 8; ++i)
        r.seriesChecked[size_t(i)] = checked(m_c.chkBrowse[size_t(i)]);
    // isHidden asks about the table's own state, so a summary inside a panel that is not on screen
    // at the moment still counts as shown.
    r.summaryShown = m_c.vfgSummary && !m_c.vfgSummary->isHidden();
    m_host.OpenTrendSearch(r);
    pointer(kPointerDefault);
}

bool BrowseGraph::searchableEventAt(float x, float y, OaDate &time)
{
    if (!m_c.graph)
        return false;
    uclQtzGraph &g = *m_c.graph;
    // With the events box clear no mark can be hit, and the pointer is reset in case the event
    // picture was still showing.
    if (!checked(m_c.chkBrowse[kEventsBox])) {
        g.setMousePointer(kPointerDefault);
        return false;
    }
    QString text;
    // The x position is converted to the graph's data scale, while y stays in drawing units and is
    // rounded. Callers may use time only when this returns true.
    g.SearchEvent(g.xData(x), qint32(std::lround(y)), time, text);
    return BrowseEventSearch::IsSearchableMark(text);
}

void BrowseGraph::GraphMouseDown(float x, float y)
{
    OaDate time;
    if (searchableEventAt(x, y, time))
        searchAt(time, true);
}

void BrowseGraph::GraphMouseMove(float x, float y)
{
    if (!m_c.graph)
        return;
    uclQtzGraph &g = *m_c.graph;
    OaDate time;
    if (searchableEventAt(x, y, time)) {
        // Drawn on the first hit and kept, since this runs on every pointer move.
        if (m_graphPointer.isNull())
            m_graphPointer = alarmPointer(false);
        g.setMouseIcon(m_graphPointer);
        g.setMousePointer(kPointerIcon);
    } else {
        g.setMousePointer(kPointerDefault);
    }
}

void BrowseGraph::TableMouseDown(int row, int col, bool rightAlone)
{
    if (!m_c.vfgBrowse)
        return;
    const VsGridModel &model = *m_c.vfgBrowse->gridModel();
    const int types = m_state.SelectedLog.Types;
    if (rightAlone) {
        int before = 0;
        const bool japanese = LoadResText(101) == QLatin1String("JP");
        if (BrowseEventSearch::ReportPopupRow(model, types, row, col, japanese, AppGlobals::DebugMode,
                                              &before)) {
            // Stored before the popup because the Report entry reads it while the menu is still
            // open.
            m_state.CertificateRow = before;
            // The chosen entry has run its command by the time the menu returns.
            popup(*mnuCertificate);
        } else if (BrowseCatMenu::KindHasMenu(types)) {
            TrendContextMenu();
        }
        return;
    }
    // Row 0 and column 0 are headings. Past this point a cell must pass two tests: it has a
    // background colour of its own, and its text is one the search accepts.
    if (types != kInterval || row <= 0 || col <= 0)
        return;
    if (!model.Style(row, col).back.has_value())
        return;
    if (!BrowseEventSearch::IsSearchableCell(model.TextMatrix(row, col)))
        return;
    // The row keeps the time it stands for; no text is read back as a date.
    const QVariant days = model.RowData(row);
    // Row data holds the time as a number of days; a row without it passes a default OaDate.
    searchAt(days.isValid() ? OaDate(days.toDouble()) : OaDate(), false);
}

void BrowseGraph::TableMouseMove(int row, int col)
{
    if (!m_c.vfgBrowse)
        return;
    const VsGridModel &model = *m_c.vfgBrowse->gridModel();
    // The same conditions as the click in TableMouseDown, so the picture appears exactly where a
    // click would search. Change both together.
    const bool searchable = m_state.SelectedLog.Types == kInterval && row > 0 && col > 0 &&
                            model.Style(row, col).back.has_value() &&
                            BrowseEventSearch::IsSearchableCell(model.TextMatrix(row, col));
    if (searchable) {
        if (m_tablePointer.isNull())
            m_tablePointer = alarmPointer(true);
        m_c.vfgBrowse->viewport()->setCursor(QCursor(m_tablePointer, 0, 0));
    } else {
        m_c.vfgBrowse->viewport()->unsetCursor();
    }
}

// ---------------------------------------------------------------- CAT alarm menu

void BrowseGraph::showCATalarm(const QString &logName)
{
    if (!BrowseCatMenu::KindHasMenu(m_state.SelectedLog.Types))
        return;
    BrowseCatMenu::Captions captions;
    const QList<QAction *> items = mnuCATalarms->actions();
    // The menu's present texts go in as the starting captions and are written back afterwards, so
    // a database that does not open leaves the menu as it was.
    for (int i = 0; i < BrowseCatMenu::kItems && i < items.size(); ++i)
        captions[size_t(i)] = items[i]->text();
    LogDatabase db;
    QString why;
    bool show = false;
    if (db.open(AppGlobals::DatabasePath))
        show = BrowseCatMenu::Fill(db, logName, captions, &why);
    else
        why = db.lastError();
    db.close();
    for (int i = 0; i < BrowseCatMenu::kItems && i < items.size(); ++i)
        items[i]->setText(captions[size_t(i)]);
    if (!why.isEmpty())
        m_host.ReportBrowseFailure(why);
    // An empty first caption keeps the menu closed even when the fill reported success.
    if (show && !captions[0].isEmpty())
        popup(*mnuCATalarms);
}

void BrowseGraph::TrendContextMenu()
{
    const BrowseDatasType &log = m_state.SelectedLog;
    if (!BrowseCatMenu::KindHasMenu(log.Types))
        return;
    QString name;
    if ((log.Types == kInterval || log.Types == 9) && log.Interval)
        name = RecordVariant::toText(log.Interval->GasBaseInfo(0));
    else if (log.Types == kAlarm && log.Alarm)
        name = RecordVariant::toText(log.Alarm->GasBaseInfo(0));
    // Without a log name there is nothing to look the alarms up by, so no menu is offered.
    if (name.isEmpty())
        return;
    QMenu menu;
    menu.setObjectName(QStringLiteral("mnuTrendContext"));
    QAction *entry = menu.addAction(LoadResText(kTextCatMenuEntry));
    // The entry has no command of its own; comparing the returned action is what opens the second
    // menu, and a dismissed menu returns null and matches nothing.
    if (popup(menu) == entry)
        showCATalarm(name);
}

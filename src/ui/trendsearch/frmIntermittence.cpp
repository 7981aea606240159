/*
 * Runs the trend search window. Form_Load sizes and captions it and calls LoadTrendSearch, which
 * reloads the kept alarm from the database and fills the table and the graph. The click handlers
 * change a unit, a series or the view and redraw what depends on it. Form_Resize positions the
 * controls: it measures the captions, asks TrendSearchLayout for rectangles, applies them and may
 * grow the window. DrawTrendGraph tells it through the Tag properties which range frames the trend
 * needs. The selection and the last export path live in m_keep, which belongs to the caller and
 * must outlive the window.
 */
#include "ui/trendsearch/frmIntermittence.h"

#include "model/clsInstrument.h"
#include "records/LogHead.h"
#include "records/RecordVariant.h"
#include "records/clsAlarm.h"
#include "shared/AppGlobals.h"
#include "shared/AtomicFile.h"
#include "shared/LogDatabase.h"
#include "shared/modGasCommon.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "ui/dialogs/modMainWidgets.h"
#include "ui/export/ExportFailure.h"
#include "ui/graph/TrendPlotValues.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/PanelKit.h"
#include "ui/panels/browse/BrowseCommands.h"
#include "ui/panels/browse/BrowseSummary.h"
#include "ui/panels/browse/BrowseTrendTables.h"
#include "ui/panels/browse/BrowseViewOptions.h"
#include "ui/print/ReportPrint.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/MsgBox.h"
#include "ui/trendsearch/TrendSearchIcons.h"
#include "ui/trendsearch/TrendSearchLayout.h"
#include "ui/trendsearch/TrendSearchSampleText.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

namespace {

using modMain::LoadResText;
using PanelKit::Indexed;
using PanelKit::Make;
namespace TPV = TrendPlotValues;

constexpr int kAlarmTrend = 2;
// A trend this short gets no graph.
constexpr qint64 kMinGraphSamples = 5;
// An alarm trend whose Sampling value is this was recorded as an interval trend.
constexpr int kSamplingInterval = 2;
constexpr int kSeriesBoxes = 7; // six gases and the temperature
// The box numbers run on from the series: 0 to 5 are the gases, 6 the temperature, 7 the events
// and 8 the cursor.
constexpr int kEventsBox = 7, kCursorBox = 8;
constexpr int kControlRow = 1000; // the graph's control-level mark row
// The values are the indexes of cmdBrowse; the click handler and the layout rely on both staying
// equal.
enum Command { CmdPrint = 0, CmdClipboard = 1, CmdExport = 2, CmdSummary = 3, CmdReturn = 4 };

constexpr int kTextCaption = 5001, kTextDataView = 5151;
constexpr int kTextIntervalTrend = 5624, kTextAlarmTrend = 5625;
constexpr int kTextExport = 5158;
constexpr int kTextOverwrite = 5307, kTextOverwriteTitle = 5308;
constexpr int kTextFilterText = 5704, kTextFilterBitmap = 5712;
constexpr int kTextNoBitmap = 19762; // "The graph could not be made into a bitmap."

// Ties the wait pointer to a scope, so an early return restores it too. Qt keeps override cursors
// on a stack, so each holder must push and pop exactly once.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

// Blocks the button's own signals for the change, so listeners to its toggled signal stay quiet as
// well.
void setChecked(QAbstractButton *b, bool on)
{
    const QSignalBlocker block(b);
    b->setChecked(on);
}

// Sets three roles because a style may take the text colour of a label, a button or a check box
// from different ones.
void setForeColour(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

void setBackColour(QLabel *label, const QColor &c)
{
    // Without the automatic fill the label would not paint the Window colour set below.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, c);
    label->setPalette(p);
}

// The range frames' options and channel marks at their design places.
constexpr double kHcLeft[3] = {120, 960, 1800}, kHcWidth[3] = {855, 855, 820};
constexpr double kIrLeft[2] = {120, 1080}, kIrWidth[2] = {855, 735}, kIrHeight[2] = {255, 225};
constexpr double kCatMarksLeft = 2640, kIrMarksLeft = 1920;

// A range frame sized from its captions, its options and marks placed; its
// size (twips) for the layout.
template <size_t N>
std::pair<double, double>
fitRangeFrame(QGroupBox *frame, const std::array<QRadioButton *, N> &options, const double (&left)[N],
              const double (&width)[N], const double (&height)[N], double frameWidth, double frameHeight,
              const std::array<QLabel *, 6> *marks, double marksLeft, const TwipScale &s)
{
    modLayout::RangeFrameDesign d;
    d.width = frameWidth;
    d.height = frameHeight;
    for (size_t i = 0; i < N; ++i)
        d.options.push_back({left[i], 240, width[i], height[i]});
    std::vector<std::pair<QWidget *, modLayout::TwipRect>> placed;
    // Six marks stand 120 twips apart and are 135 wide, so neighbours overlap by 15 and the strip
    // is 5 * 120 + 135 = 735 wide. Null marks mean a frame without a strip, as for fraAlarmCAT.
    if (marks) {
        for (int i = 0; i < 6; ++i)
            placed.emplace_back((*marks)[size_t(i)],
                                modLayout::TwipRect{marksLeft + 120.0 * i, 240, 135, 255});
        d.marks = {marksLeft, 240, 120.0 * 5 + 135, 255};
    }
    return PanelKit::FitRangeFrame(frame, {options.begin(), options.end()}, d, placed, s);
}

// A static inside the function: made at first use and shared by every window, so a replacement
// holds for the whole program.
frmIntermittence::PrintFunction &printFunction()
{
    static frmIntermittence::PrintFunction f = [](const ReportRequest &request, QWidget *parent) {
        ReportPrint::GoPrinter(request, parent);
    };
    return f;
}

} // namespace

// Makes the controls at their design sizes and connects them. Texts in the operator's language
// come later from applyCaptions and places from Form_Resize, so the window is not ready to show
// until Form_Load has run.
frmIntermittence::frmIntermittence(TrendSearchKeep &keep, QWidget *parent) : QDialog(parent), m_keep(keep)
{
    setObjectName(QStringLiteral("frmIntermittence"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    // The window has no owner to take the main window's frame style from.
    setStyleSheet(PanelKit::FrameStyleSheet());
    const TwipScale s(this);
    const TrendSearchLayout::Sizes z;

    fraMenu = Make<QGroupBox>(this, QStringLiteral("fraMenu"), s);
    QFont menuFont(QStringLiteral("Arial"), 9);
    menuFont.setBold(true);
    fraMenu->setFont(menuFont);

    for (int i = 0; i < 2; ++i)
        optBrowse[size_t(i)] = Make<QRadioButton>(fraMenu, Indexed("optBrowse", i), s,
                                                  z.optBrowseWidth[size_t(i)], z.optBrowseHeight);
    vfgSummary = Make<VsGrid>(fraMenu, QStringLiteral("vfgSummary"), s);
    vfgSummary->hide();
    vfgBrowse = Make<VsGrid>(fraMenu, QStringLiteral("vfgBrowse"), s);
    PanelKit::ScrollTogether(vfgBrowse, vfgSummary);
    qtzGraph = Make<uclQtzGraph>(fraMenu, QStringLiteral("qtzGraph"), s);
    for (int i = 0; i < 9; ++i)
        chkBrowse[size_t(i)] =
            Make<QCheckBox>(fraMenu, Indexed("chkBrowse", i), s, z.chkWidth[size_t(i)], z.chkHeight);
    lblTitle = Make<QLabel>(fraMenu, Indexed("lblTitle", 1), s, z.lblTitleWidth, z.lblTitleHeight);
    cmbBrowse = Make<QComboBox>(fraMenu, QStringLiteral("cmbBrowse"), s, z.cmbWidth, z.cmbHeight);
    for (int i = 0; i < 5; ++i)
        cmdBrowse[size_t(i)] = Make<QPushButton>(fraMenu, Indexed("cmdBrowse", i), s);
    // The clipboard button stays hidden and the layout gives it no place, but it keeps index 1 so
    // that the other buttons match Command.
    cmdBrowse[CmdClipboard]->hide();

    const QString units[3] = {QStringLiteral("%LEL"), QStringLiteral("ppm"), QStringLiteral("vol%")};
    fraUnit = Make<QGroupBox>(fraMenu, QStringLiteral("fraUnit"), s, z.fraUnitWidth, z.fraUnitHeight);
    fraUnit->setTitle(QStringLiteral("CAT Range Select"));
    for (int i = 0; i < 3; ++i) {
        optHC[size_t(i)] = Make<QRadioButton>(fraUnit, Indexed("optHC", i), s);
        optHC[size_t(i)]->setText(units[i]);
    }
    for (int i = 0; i < 6; ++i) {
        lblCatCh[size_t(i)] = Make<QLabel>(fraUnit, Indexed("lblCatCh", i), s);
        lblCatCh[size_t(i)]->setFrameShape(QFrame::Box);
    }
    fraAlarmCAT =
        Make<QGroupBox>(fraMenu, QStringLiteral("fraAlarmCAT"), s, z.fraAlarmCatWidth, z.fraAlarmCatHeight);
    fraAlarmCAT->setTitle(QStringLiteral("CAT Range Select"));
    for (int i = 0; i < 3; ++i) {
        optHCGrid[size_t(i)] = Make<QRadioButton>(fraAlarmCAT, Indexed("optHCGrid", i), s);
        optHCGrid[size_t(i)]->setText(units[i]);
    }
    fraIr = Make<QGroupBox>(fraMenu, QStringLiteral("fraIr"), s, z.fraIrWidth, z.fraUnitHeight);
    fraIr->setTitle(QStringLiteral("IR Range Select"));
    for (int i = 0; i < 2; ++i) {
        optIr[size_t(i)] = Make<QRadioButton>(fraIr, Indexed("optIr", i), s);
        // The IR options skip ppm: index 0 is %LEL and index 1 is vol%, the order optIr_Click
        // relies on.
        optIr[size_t(i)]->setText(units[i == 0 ? 0 : 2]);
    }
    for (int i = 0; i < 6; ++i) {
        lblIrCh[size_t(i)] = Make<QLabel>(fraIr, Indexed("lblIrCh", i), s);
        lblIrCh[size_t(i)]->setFrameShape(QFrame::Box);
    }
    // Starting marks only. DrawTrendGraph sets optHC and optIr again from the units in force,
    // where CAT starts at ppm.
    optHC[0]->setChecked(true);
    optHCGrid[1]->setChecked(true);
    optIr[0]->setChecked(true);
    fraUnit->hide();
    fraIr->hide();
    fraAlarmCAT->hide();

    // Handlers listen to the operator's clicks only: a change made by code
    // raises none of them, and the code that makes one calls what it needs.
    m_views = new BrowseViewOptions(
        optBrowse, [this](int i) { optBrowse_Click(i); }, this);
    for (int i = 0; i < 2; ++i)
        connect(optIr[size_t(i)], &QRadioButton::clicked, this, [this, i] { optIr_Click(i); });
    for (int i = 0; i < 3; ++i) {
        connect(optHC[size_t(i)], &QRadioButton::clicked, this, [this, i] { optHC_Click(i); });
        connect(optHCGrid[size_t(i)], &QRadioButton::clicked, this, [this, i] { optHCGrid_Click(i); });
    }
    for (int i = 0; i < 9; ++i)
        connect(chkBrowse[size_t(i)], &QCheckBox::clicked, this, [this, i] { chkBrowse_Click(i); });
    connect(cmbBrowse, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbBrowse_Click(); });
    for (int i = 0; i < 5; ++i)
        connect(cmdBrowse[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdBrowse_Click(i); });
}

frmIntermittence::~frmIntermittence() = default;

void frmIntermittence::setModelName(const QString &name)
{
    m_keep.selection.setModelName(name);
}

// An empty function brings the default back, so printFunction() holds a callable one and the print
// command may call it unchecked.
void frmIntermittence::SetPrintFunction(PrintFunction f)
{
    printFunction() = f ? std::move(f) : [](const ReportRequest &request, QWidget *parent) {
        ReportPrint::GoPrinter(request, parent);
    };
}

void frmIntermittence::applyCaptions()
{
    using PanelKit::SetCaption;
    SetCaption(fraMenu, kTextDataView);
    SetCaption(optBrowse[0], 5152);
    SetCaption(optBrowse[1], 5153);
    // These names stand until DrawTrendGraph replaces them with the headers of the loaded trend.
    // Box 6 has no caption here and gets its text there.
    for (int i = 0; i < 6; ++i)
        chkBrowse[size_t(i)]->setText(InstrumentDefaults().gasName(i));
    SetCaption(chkBrowse[kEventsBox], 5154);
    SetCaption(chkBrowse[kCursorBox], 5155);
    SetCaption(lblTitle, 5156);
    lblTitle->adjustSize();
    SetCaption(cmdBrowse[CmdPrint], 5161);
    SetCaption(cmdBrowse[CmdClipboard], 5157);
    SetCaption(cmdBrowse[CmdExport], kTextExport);
    SetCaption(cmdBrowse[CmdSummary], 5159);
    SetCaption(cmdBrowse[CmdReturn], 9101);
    SetCaption(fraUnit, 5166);     // "CAT Range Select"
    SetCaption(fraAlarmCAT, 5166); // "CAT Range Select"
    SetCaption(fraIr, 5167);       // "IR Range Select"
    // Boxes keep at least their design widths, wider when a caption needs it.
    const TwipScale s(this);
    const TrendSearchLayout::Sizes z;
    for (int i = 0; i < 9; ++i)
        PanelKit::FitToCaption(chkBrowse[size_t(i)], s, z.chkWidth[size_t(i)]);
    for (int i = 0; i < 2; ++i)
        PanelKit::FitToCaption(optBrowse[size_t(i)], s, z.optBrowseWidth[size_t(i)]);
}

// Prepares the window for one request. The order matters: the font comes before the captions,
// which are fitted to it, and the units and view are set before LoadTrendSearch, which draws with
// them. The closing optBrowse_Click settles the view, the icon and the layout.
void frmIntermittence::Form_Load(const TrendSearchRequest &request, QSize mainSize)
{
    modMain::ApplyAppFont(this);
    // Bold is set again on the font the frame has once the application font is in force.
    QFont menuFont = fraMenu->font();
    menuFont.setBold(true);
    fraMenu->setFont(menuFont);

    setWindowTitle(LoadResText(kTextCaption) + QStringLiteral(" [P.No.") + QStringLiteral("03217") +
                   QLatin1Char(']'));

    // The main window's outer size, no smaller than the window's least and
    // inside the screen's work area, centred on it.
    const TwipScale s(this);
    m_sizing.SetLeastOuter(QSize(s.px(TrendSearchLayout::kMinWidth), s.px(TrendSearchLayout::kMinHeight)));
    // Set before the window takes its size, because a resize event runs Form_Resize, which reads
    // whether the summary is hidden.
    vfgSummary->setVisible(request.summaryShown);
    m_sizing.OpenAt(mainSize);

    applyCaptions();

    vfgBrowse->setVisible(request.tableChosen);
    qtzGraph->setVisible(request.graphChosen);
    lblTitle->setVisible(request.graphChosen);
    cmbBrowse->setVisible(request.graphChosen);

    // Eight boxes: the seven series and the events. The cursor box starts off whatever the request
    // says.
    for (int i = 0; i < 8; ++i)
        setChecked(chkBrowse[size_t(i)], request.seriesChecked[size_t(i)]);
    setChecked(chkBrowse[kCursorBox], false);
    // Table wins if both flags are set; with neither, -1 is passed.
    m_views->choose(request.tableChosen ? 0 : request.graphChosen ? 1 : -1);

    // The table is filled in this unit during LoadTrendSearch, so the unit and its option must
    // agree before that call.
    m_unitCatGrid = TPV::kRangePpm;
    setChecked(optHCGrid[1], true);

    LoadTrendSearch(request);
    // The index is ignored; the handler reads which option is checked. With the graph chosen, it
    // draws the graph a second time after the load.
    optBrowse_Click(0);
}

// Reloads the kept alarm object in place for the requested record and fills both views from it.
// The frame is hidden meanwhile, and each of the three ways out shows it again; a new way out must
// do the same.
void frmIntermittence::LoadTrendSearch(const TrendSearchRequest &request)
{
    fraMenu->hide();
    for (int i = 0; i < kSeriesBoxes; ++i)
        setChecked(chkBrowse[size_t(i)], request.seriesChecked[size_t(i)]);
    BrowseDatasType &sel = m_keep.selection;
    sel.Types = request.kind;
    m_loadFailure.clear();
    // Lets the next showEvent centre the alarm row for the new trend.
    m_tablePlaced = false;
    // Without an alarm trend the grids, the title and the buttons stay as they are.
    if (sel.Types != kAlarmTrend || !sel.Alarm) {
        fraMenu->show();
        return;
    }
    clsAlarm &alarm = *sel.Alarm;
    alarm.ClearDatas();
    for (int k : {CmdPrint, CmdExport, CmdSummary})
        cmdBrowse[size_t(k)]->setEnabled(true);
    alarm.setSeqNo(request.seqNo);
    QString why;
    LogDatabase db;
    // When the database does not open, ReLoad is not tried. Either failure keeps its reason in
    // m_loadFailure and the load goes on with whatever samples the alarm then has; none at all
    // leads to the short-trend branch below.
    if (!LogHead::OpenForReload(db, AppGlobals::DatabasePath, &why) || !alarm.ReLoad(db, &why))
        m_loadFailure = why;

    fraMenu->setTitle(
        LoadResText(kTextDataView) + QLatin1Char('(') +
        LoadResText(alarmSampling() == kSamplingInterval ? kTextIntervalTrend : kTextAlarmTrend) +
        QLatin1Char(')'));
    // Four samples or fewer force the table view and close the way to the graph. The option is
    // enabled again below for a longer trend, as the same window may load another record.
    if (alarm.DataCount() < kMinGraphSamples) {
        m_views->choose(0);
        optBrowse[1]->setEnabled(false);
        ShowBrowseTable();
        fraMenu->show();
        return;
    }
    optBrowse[1]->setEnabled(true);
    ShowBrowseTable();
    DrawTrendGraph(false, false);
    fraMenu->show();
}

// Gives 0 for a missing alarm or a value that is no number. As 0 is not kSamplingInterval, the
// title and icon are then those of an alarm trend.
int frmIntermittence::alarmSampling() const
{
    const clsAlarm *a = m_keep.selection.Alarm.get();
    return a ? RecordVariant::toInt32(a->GasBaseInfo(11)).value_or(0) : 0;
}

// Fills the summary and the table from the loaded alarm. The table has a CAT unit of its own,
// m_unitCatGrid, apart from the graph's m_unitCat, so a change in one view leaves the other alone.
void frmIntermittence::ShowBrowseTable()
{
    const BusyPointer busy;
    const BrowseDatasType &sel = m_keep.selection;
    if (sel.Types == kAlarmTrend && sel.Alarm) {
        BrowseSummary::ShowAlarmSummary(*vfgSummary, *sel.Alarm);
        BrowseTrendTables::ShowAlarmTable(*vfgBrowse, *sel.Alarm, m_unitCatGrid);
    } else {
        BrowseSummary::HideSummary(*vfgSummary);
    }
}

// Rebuilds the graph from nothing. With keepCat false the CAT unit returns to ppm. With keepIr
// false the IR range is chosen anew and the series boxes are set from the slots in use; with it
// true, the operator's unit and boxes stay. Loading and switching views pass false for both, the
// range options true.
void frmIntermittence::DrawTrendGraph(bool keepCat, bool keepIr)
{
    if (!keepCat)
        m_unitCat = TPV::kRangePpm;
    if (!keepIr)
        m_unitIr = TPV::kRangeLel;
    fraIr->hide();
    // Both frames start as not needed, and one matching slot below is enough to turn a tag to
    // True. Form_Resize goes by the tag, since the frames' visibility also changes with the view.
    fraIr->setProperty("Tag", QStringLiteral("False"));
    fraUnit->hide();
    fraUnit->setProperty("Tag", QStringLiteral("False"));

    uclQtzGraph &g = *qtzGraph;
    g.Clear();
    g.setCursorVisible(chkBrowse[kCursorBox]->isChecked());
    QFont bold = g.font();
    bold.setBold(true);
    g.setFont(bold);

    const BrowseDatasType &sel = m_keep.selection;
    // For another kind the pointer is null: the graph stays cleared, and the zoom list and options
    // are still brought up to date.
    const clsAlarm *alarm = sel.Types == kAlarmTrend ? sel.Alarm.get() : nullptr;
    const bool events = chkBrowse[kEventsBox]->isChecked();
    if (alarm) {
        // Only when the range is not to be kept, else the redraw after an IR click would overwrite
        // the range just clicked.
        if (!keepIr)
            m_unitIr = TPV::AlarmIrRange(*alarm, m_unitIr);
        const QColor buttonFace = palette().color(QPalette::Button);
        for (int gas = 0; gas < 6; ++gas) {
            QCheckBox *box = chkBrowse[size_t(gas)];
            box->setText(modGasCommon::LogGasHeader(alarm, gas));
            const QColor colour = VbColorToQColor(modSettings::GraphColors[size_t(gas)]);
            setForeColour(box, colour);
            const TPV::Slot slot = TPV::slotOf(*alarm, gas);
            const TPV::SlotClass k = slot.kind();
            // A slot governed by the IR options does not count for the CAT frame; the class is
            // looked at only for the others.
            if (TPV::IrOptionSlot(slot)) {
                setBackColour(lblIrCh[size_t(gas)], colour);
                fraIr->setVisible(true);
                fraIr->setProperty("Tag", QStringLiteral("True"));
            } else {
                if (k == TPV::SlotClass::Cat) {
                    setBackColour(lblCatCh[size_t(gas)], colour);
                    fraUnit->setVisible(true);
                    fraUnit->setProperty("Tag", QStringLiteral("True"));
                }
                // Only the dual-range gases the IR options govern carry a
                // coloured IR channel mark.
                setBackColour(lblIrCh[size_t(gas)], buttonFace);
            }
        }
        chkBrowse[6]->setText(QStringLiteral("Temp."));
        setForeColour(chkBrowse[6], VbColorToQColor(modSettings::GraphColors[6]));

        // The series are filled in first, because the loops after this set visibility by series
        // number.
        TPV::FillAlarmTrend(g, *alarm, m_unitCat, m_unitIr);
        for (int c = 0; c < kSeriesBoxes; ++c)
            g.setEventVisible(c, events);

        for (int c = 0; c < kSeriesBoxes; ++c) {
            QCheckBox *box = chkBrowse[size_t(c)];
            if (!keepIr) {
                // A slot without a gas is not offered: it has nothing to draw.
                const bool enabled = TPV::slotOf(*alarm, c).enabled;
                setChecked(box, enabled);
                box->setVisible(enabled);
            }
            // Read after the box may have been set above, so the drawing follows the slots in use
            // after a load and the operator's choice after a range click.
            g.setSampleVisible(c, box->isChecked());
        }
        // The table layout hides all nine boxes. The series boxes come back in the loop above and
        // these two here, but just in the graph view.
        if (optBrowse[1]->isChecked()) {
            chkBrowse[kEventsBox]->setVisible(true);
            chkBrowse[kCursorBox]->setVisible(true);
        }
        // A trend too short to reach past kIrJudgeSample gets no alarm mark. The mark sits in the
        // control row, apart from the series, so its visibility is set separately.
        if (alarm->DataCount() > TPV::kIrJudgeSample) {
            g.setEventFlag(kControlRow, TPV::kAlarmSample, QStringLiteral("Alarm"));
            g.setEventVisible(kControlRow, events);
        }
    }

    {
        const QSignalBlocker block(cmbBrowse);
        cmbBrowse->clear();
        cmbBrowse->addItem(QStringLiteral("1"));
        const int n = g.SampleCount();
        // A step is offered when the graph has more samples than its limit: 120 samples give 1, 3,
        // 5 and 10, while exactly 30 give 1 alone.
        const struct {
            int above;
            const char *zoom;
        } steps[] = {{30, "3"}, {50, "5"}, {100, "10"}, {200, "20"}, {300, "30"}, {500, "50"}};
        for (const auto &st : steps)
            if (n > st.above)
                cmbBrowse->addItem(QString::fromLatin1(st.zoom));
        cmbBrowse->setCurrentIndex(0);
    }
    TPV::CloseView(g);

    // While this flag is set the range handlers return at once, so bringing the options in line
    // with the units cannot start another drawing.
    RangeUpdating = true;
    // Any IR range other than %LEL checks the vol% option.
    setChecked(optIr[m_unitIr == TPV::kRangeLel ? 0 : 1], true);
    if (m_unitCat == TPV::kRangeLel)
        setChecked(optHC[0], true);
    else if (m_unitCat == TPV::kRangePpm)
        setChecked(optHC[1], true);
    else if (m_unitCat == TPV::kRangeVol)
        setChecked(optHC[2], true);
    RangeUpdating = false;
}

void frmIntermittence::setIcon(bool graph)
{
    setWindowIcon(TrendSearchIcons::Icon(graph, alarmSampling() == kSamplingInterval));
}

// Switches between the views by the option that is checked; the argument is not used. When Table
// is not checked, the graph is shown.
void frmIntermittence::optBrowse_Click(int)
{
    const BusyPointer busy;
    if (optBrowse[0]->isChecked()) {
        qtzGraph->hide();
        vfgBrowse->show();
        setIcon(false);
    } else {
        vfgBrowse->hide();
        qtzGraph->show();
        // Starts the graph afresh: CAT returns to ppm, the IR range is chosen anew and the boxes
        // follow the slots in use. Choices made before a change to the table are therefore not
        // kept.
        DrawTrendGraph(false, false);
        setIcon(true);
    }
    // Comes last, because the layout measures the captions, tags and boxes that the drawing has
    // just set.
    Form_Resize();
}

void frmIntermittence::redrawGraph()
{
    // isHidden asks about the graph's own state, so the graph view counts as shown even before the
    // window itself is on screen. In the table view nothing is redrawn and the focus stays where
    // it is.
    if (qtzGraph->isHidden())
        return;
    qtzGraph->Refresh();
    qtzGraph->setFocus();
}

void frmIntermittence::optIr_Click(int index)
{
    if (RangeUpdating)
        return;
    if (index == 0)
        m_unitIr = TPV::kRangeLel;
    else if (index == 1)
        m_unitIr = TPV::kRangeVol;
    // Keeping both units makes the drawing use the range set above and leaves the series boxes as
    // the operator set them.
    DrawTrendGraph(true, true);
    qtzGraph->Refresh();
    qtzGraph->setFocus();
}

void frmIntermittence::optHC_Click(int index)
{
    if (RangeUpdating)
        return;
    // The codes stand in the order of the option buttons, so index 1 means ppm. An index outside
    // the three leaves the unit unchanged.
    constexpr qint16 codes[3] = {TPV::kRangeLel, TPV::kRangePpm, TPV::kRangeVol};
    if (index >= 0 && index < 3)
        m_unitCat = codes[index];
    DrawTrendGraph(true, true);
    qtzGraph->Refresh();
    qtzGraph->setFocus();
}

// Changes the table's unit only: the table is filled again with converted values and the alarm row
// brought back to the middle, while the graph and its CAT unit stay as they are.
void frmIntermittence::optHCGrid_Click(int index)
{
    if (RangeUpdating)
        return;
    constexpr qint16 codes[3] = {TPV::kRangeLel, TPV::kRangePpm, TPV::kRangeVol};
    if (index >= 0 && index < 3)
        m_unitCatGrid = codes[index];
    ShowBrowseTable();
    BrowseTrendTables::CentreAlarmRow(*vfgBrowse);
}

void frmIntermittence::chkBrowse_Click(int index)
{
    uclQtzGraph &g = *qtzGraph;
    const bool on = chkBrowse[size_t(index)]->isChecked();
    if (index >= 0 && index < kSeriesBoxes) {
        // The graph may hold fewer series than there are boxes, as after it was cleared, so the
        // index is checked against its count.
        if (index < g.SampleDataCount()) {
            g.setSampleVisible(index, on);
            // A series shows its events when both its own box and the events box are checked.
            g.setEventVisible(index, on && chkBrowse[kEventsBox]->isChecked());
        }
    } else if (index == kEventsBox) {
        for (int i = 0; i < g.SampleDataCount(); ++i)
            g.setEventVisible(i, on);
        // The control row is not among the numbered series and needs a call of its own.
        g.setEventVisible(kControlRow, on);
    } else if (index == kCursorBox) {
        g.setCursorVisible(on);
    }
    redrawGraph();
}

void frmIntermittence::cmbBrowse_Click()
{
    // The list holds plain numbers, so the entry "10" becomes a zoom of 10.
    qtzGraph->setZoom(qint16(cmbBrowse->currentText().toInt()));
    redrawGraph();
}

// A command that ends with break goes on to the redraw at the bottom; one that returns skips it.
void frmIntermittence::cmdBrowse_Click(int index)
{
    switch (index) {
    case CmdPrint: {
        ReportRequest r;
        // 0 asks for the table and -1 for the graph.
        r.PrintType = optBrowse[0]->isChecked() ? 0 : -1;
        r.UnitIR = m_unitIr;
        r.UnitCAT = m_unitCat;
        r.DataType = m_keep.selection.Types;
        r.SeqNo = m_keep.selection.SeqNo;
        r.ModelName = m_keep.selection.ModelName();
        r.AlarmData = m_keep.selection.Alarm;
        r.frmObj = this;
        printFunction()(r, this);
        break;
    }
    case CmdExport:
        if (optBrowse[0]->isChecked())
            exportTable();
        else
            exportBitmap();
        return; // the export redraws itself when it ran to its end
    case CmdSummary:
        // Toggled before the layout pass, which reads the summary's hidden state and gives its
        // height to, or takes it from, the grids and graph.
        vfgSummary->setVisible(vfgSummary->isHidden());
        Form_Resize();
        break;
    case CmdReturn:
        close();
        return;
    default:
        return;
    }
    redrawGraph();
}

namespace {
// The path chosen, the file type and whether writing goes ahead; empty path
// for Cancel (the command then ends without the redraw).
struct Target {
    QString path;
    int fileType = 1;
    bool write = true;
};

// Asks for a path and settles whether to write there. There are three outcomes: an empty path for
// Cancel, a path with write false when the operator declines to replace an existing file, and a
// path with write true.
Target chooseTarget(QWidget *parent, const QString &lastFileName, bool bitmap)
{
    FileDialog::SaveRequest req;
    req.caption = LoadResText(kTextExport);
    req.proposedPath = BrowseCommandRules::ProposedExportPath(lastFileName, AppGlobals::AppFolder, bitmap);
    req.filter = BrowseCommandRules::DialogFilter(LoadResText(bitmap ? kTextFilterBitmap : kTextFilterText));
    req.filterIndex = 1;
    // The dialog's own question is switched off because the overwrite question is put below, with
    // the program's texts.
    req.confirmOverwrite = false;
    Target t;
    // The dialog reports the chosen filter straight into t. Filters count from 1, as the file
    // types of TrendSearchSampleText do.
    req.chosenFilter = &t.fileType;
    t.path = FileDialog::GetSaveFileName(parent, req);
    if (t.path.isEmpty())
        return t;
    if (QFileInfo::exists(t.path))
        t.write = MsgBox::Show(parent, LoadResText(kTextOverwrite), LoadResText(kTextOverwriteTitle),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) == QMessageBox::Yes;
    return t;
}

// The old file stays as it was when the new one cannot be put in place.
bool writeFile(QWidget *parent, const QString &path, const QByteArray &bytes)
{
    QString error;
    // Looked up before the write, so that the failure message is built from the state the write
    // found.
    const bool earlierFile = QFileInfo::exists(path);
    if (AtomicFile::Write(path, bytes, &error))
        return true;
    MsgBox::Show(parent, ExportFailure::Text(path, error, earlierFile), LoadResText(kTextExport),
                 QMessageBox::Ok, QMessageBox::Critical);
    return false;
}
} // namespace

QString frmIntermittence::MakeSampleText(int fileType) const
{
    // Takes the table's CAT unit, so the exported values match the table on screen and not the
    // graph.
    return TrendSearchSampleText::Text(m_keep.selection.Alarm.get(), m_keep.selection.Types, fileType,
                                       m_unitCatGrid);
}

void frmIntermittence::exportTable()
{
    const Target t = chooseTarget(this, m_keep.lastFileName, false);
    if (t.path.isEmpty())
        return;
    if (t.write) {
        const QByteArray bytes = TrendSearchSampleText::FileBytes(MakeSampleText(t.fileType));
        if (!writeFile(this, t.path, bytes))
            return;
        // Remembered only after the file is in place, so a cancelled or failed export does not
        // change the path proposed next time.
        m_keep.lastFileName = t.path;
    }
    redrawGraph();
}

// Saves the graph as a bitmap. The picture is encoded in memory first, so a failure there is
// reported before the target file is touched. Cancel and failures end without a redraw; declining
// to overwrite skips the writing but still redraws.
void frmIntermittence::exportBitmap()
{
    const Target t = chooseTarget(this, m_keep.lastFileName, true);
    if (t.path.isEmpty())
        return;
    if (t.write) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!qtzGraph->Picture().save(&buffer, "BMP")) {
            MsgBox::Show(this, LoadResText(kTextNoBitmap), LoadResText(kTextExport), QMessageBox::Ok,
                         QMessageBox::Critical);
            return;
        }
        if (!writeFile(this, t.path, bytes))
            return;
        m_keep.lastFileName = t.path;
    }
    redrawGraph();
}

// Makes one layout pass: measures, computes, applies, then lets the window grow if the graph is
// short of height. Calls that arrive while controls are being placed return at once through
// m_inResize. The flag is cleared before growing, because that step calls this method again on
// purpose.
void frmIntermittence::Form_Resize()
{
    if (isMinimized() || m_inResize)
        return;
    // Showing something else: the height the window grew by for what it
    // showed goes back (a nested pass lays it out there), and a height the
    // user set for that no longer holds.
    const WindowSizing::What now = ShownHeightFor();
    m_sizing.BeforeLayout(now);
    const TwipScale s(this);
    TrendSearchLayout::Inputs in;
    in.SW = s.twips(width());
    in.SH = s.twips(height());
    in.graph = optBrowse[1]->isChecked();
    in.summaryShown = !vfgSummary->isHidden();
    in.fraUnitTag = fraUnit->property("Tag").toString();
    in.fraIrTag = fraIr->property("Tag").toString();
    in.types = m_keep.selection.Types;
    in.browseCols = vfgBrowse->Cols();
    in.summaryCols = vfgSummary->Cols();
    // A grid without columns is not asked for widths; 0 is passed instead.
    in.browseCol0 = in.browseCols > 0 ? vfgBrowse->ColWidth(0) : 0;
    in.browseCol1 = in.browseCols > 1 ? vfgBrowse->ColWidth(1) : 0;
    // The boxes' captions come from the trend: their design widths and what
    // the captions in force need, every pass.
    for (int i = 0; i < 9; ++i) {
        in.chkNeed[size_t(i)] = s.twips(chkBrowse[size_t(i)]->sizeHint().width());
        in.chkShown[size_t(i)] = !chkBrowse[size_t(i)]->isHidden();
    }
    in.fraUnitVisible = !fraUnit->isHidden();
    in.fraIrVisible = !fraIr->isHidden();
    // applyCaptions has already widened the options to their captions, so their present widths are
    // taken as the sizes.
    for (int i = 0; i < 2; ++i)
        in.sizes.optBrowseWidth[size_t(i)] = s.twips(optBrowse[size_t(i)]->width());
    // The range frames and their options are sized from the captions in
    // force, as the boxes are.
    constexpr double hcHeight[3] = {225, 225, 225};
    const TrendSearchLayout::Sizes design;
    std::tie(in.sizes.fraUnitWidth, in.sizes.fraUnitHeight) =
        fitRangeFrame(fraUnit, optHC, kHcLeft, kHcWidth, hcHeight, design.fraUnitWidth, design.fraUnitHeight,
                      &lblCatCh, kCatMarksLeft, s);
    // Only the width is used; the height is dropped. The growth is what the captions need beyond
    // the design: a fitted width of 3000 against 2775 gives 225.
    in.sizes.fraIrWidth = fitRangeFrame(fraIr, optIr, kIrLeft, kIrWidth, kIrHeight, design.fraIrWidth,
                                        design.fraUnitHeight, &lblIrCh, kIrMarksLeft, s)
                              .first;
    in.sizes.fraIrGrowth = in.sizes.fraIrWidth - design.fraIrWidth;
    std::tie(in.sizes.fraAlarmCatWidth, in.sizes.fraAlarmCatHeight) =
        fitRangeFrame(fraAlarmCAT, optHCGrid, kHcLeft, kHcWidth, hcHeight, design.fraAlarmCatWidth,
                      design.fraAlarmCatHeight, nullptr, 0, s);
    in.sizes.lblTitleWidth = s.twips(lblTitle->width());
    in.sizes.lblTitleHeight = s.twips(lblTitle->height());

    in.captionGrowth = PanelKit::CaptionGrowth(fraMenu, s);
    // Button 1 is left out, as it is hidden; its need stays 0.
    for (int k : {0, 2, 3, 4})
        in.cmdNeed[size_t(k)] = PanelKit::ButtonCaptionNeed(cmdBrowse[size_t(k)], s);
    // The series boxes are a line of their font high; the graph keeps the
    // room its titles and scales need, the summary and then the window
    // giving way.
    in.sizes.chkHeight = PanelKit::LineHeight(chkBrowse[0], s, design.chkHeight);
    // A first estimate at the graph's present width, corrected below once the layout has given it
    // a new one.
    in.graphNeed = s.twips(qtzGraph->ReadableHeight());
    in.summaryLeast = PanelKit::GridLeastHeight(vfgSummary, s);
    in.summaryNeed = PanelKit::GridRowsHeight(vfgSummary, s);
    // The summary shows whole rows; where the window cannot grow as far as
    // the graph asks, the summary gives way in whole rows.
    const PanelKit::GridRows rows = PanelKit::ShownRows(vfgSummary, s);
    in.summaryRow = rows.height;
    in.summaryRowCount = rows.count;
    // With no answer from Room, growthRoom keeps its default.
    if (const std::optional<int> room = m_sizing.Room())
        in.growthRoom = s.twips(*room);
    TrendSearchLayout::Result r = TrendSearchLayout::Layout(in);
    // The graph's need at the width it gets in this pass, not at the width
    // of its last drawing.
    if (const int graphWidth = std::max(s.px(r.qtzGraph.width), 0); graphWidth != qtzGraph->width()) {
        in.graphNeed = s.twips(qtzGraph->ReadableHeight(graphWidth));
        r = TrendSearchLayout::Layout(in);
    }
    // Columns wider than the summary bring its scroll bar under its rows.
    PanelKit::CountSidewaysBar(vfgSummary, s, in.summaryNeed, [&]() -> std::optional<PanelKit::SummaryPlace> {
        r = TrendSearchLayout::Layout(in);
        if (!in.summaryShown)
            return std::nullopt;
        return PanelKit::SummaryPlace{r.vfgSummary, r.summaryColumns, vfgBrowse,
                                      r.vfgBrowse,  r.browseColumns,  r.summaryGasColumnsFollow};
    });
    // Kept in members because the passes started by Grow overwrite them, and the code after it
    // must see the values of the last pass.
    m_heightShort = r.heightShort;
    m_heightLeast = r.heightLeast;
    // Set before the first change of visibility or place, so that events raised by these changes
    // cannot start a layout with half the controls moved.
    m_inResize = true;
    fraAlarmCAT->setVisible(r.fraAlarmCatShown);
    // Without a verdict the frame is left as it is; the same goes for fraIr.
    if (r.fraUnitShown)
        fraUnit->setVisible(*r.fraUnitShown);
    if (r.fraIrShown)
        fraIr->setVisible(*r.fraIrShown);
    if (r.hideAllBoxes)
        for (QCheckBox *c : chkBrowse)
            c->hide();
    lblTitle->setVisible(r.zoomShown);
    cmbBrowse->setVisible(r.zoomShown);

    s.place(fraMenu, r.fraMenu);
    for (int i = 0; i < 2; ++i)
        s.place(optBrowse[size_t(i)], r.optBrowse[size_t(i)]);
    // A hidden summary keeps its old place until a pass with it shown moves it.
    if (!vfgSummary->isHidden())
        s.place(vfgSummary, r.vfgSummary);
    s.place(vfgBrowse, r.vfgBrowse);
    s.place(qtzGraph, r.qtzGraph);
    for (int i = 0; i < 9; ++i)
        s.place(chkBrowse[size_t(i)], r.chkBrowse[size_t(i)]);
    s.place(lblTitle, r.lblTitle);
    s.place(cmbBrowse, r.cmbBrowse);
    s.place(fraUnit, r.fraUnit);
    s.place(fraIr, r.fraIr);
    s.place(fraAlarmCAT, r.fraAlarmCat);
    for (int k : {CmdPrint, CmdExport, CmdSummary, CmdReturn})
        s.placeEdges(cmdBrowse[size_t(k)], r.cmdBrowse[size_t(k)]);
    // The table's columns start from the layout's shares of its width; a
    // column whose texts need more takes its measured width (at the smallest
    // window the date and time column does), the others giving up their
    // spare, so no date is cut.
    PanelKit::SetTableAndSummaryColumns(vfgBrowse, r.browseColumns, vfgSummary, r.summaryColumns,
                                        r.summaryGasColumnsFollow);
    m_inResize = false;
    // A graph that lacks height for its titles and scales gets it from the
    // window, as far as the screen's work area allows, as in the main
    // window.
    const auto lacking = [&] { return m_heightShort > 0 ? s.px(m_heightShort) + 1 : 0; };
    // Passes that run while the window is growing skip this, so only the outermost one drives the
    // growth. The callback lays out again and reports what is still lacking. The extra pixel in
    // lacking() covers what rounding to pixels may lose.
    if (!m_sizing.Growing()) {
        m_sizing.Grow(now, lacking(), [&] {
            Form_Resize();
            return lacking();
        });
    }
    // Not made smaller than the graph keeps its need at (as far as the work
    // area allows): a drag below it is refused before it is made. (From the
    // frame as the last pass placed it: the window may have grown since
    // this pass began.)
    int least = 0;
    // Works from the difference between the frame's least and present height. At 15 twips to a
    // pixel, a frame of 6000 with a least of 5400 gives -40, so the window may become 40 pixels
    // lower. The 1e-6 keeps floating-point noise from lifting a whole result by one pixel. With no
    // graph, least stays 0 and sets no such limit.
    if (m_heightLeast > 0 && m_sizing.Sizable())
        least = height() + int(std::ceil((m_heightLeast - s.twips(fraMenu->height())) / s.twips(1) - 1e-6));
    m_sizing.SetLeastHeight(least);
}

// Numbers what the window shows: 0 the table, 1 the graph alone, 2 the graph with the summary.
// Form_Resize and resizeEvent both pass this number to m_sizing, which ties heights to it, so the
// two must get it from here.
WindowSizing::What frmIntermittence::ShownHeightFor() const
{
    if (!optBrowse[1]->isChecked())
        return 0;
    return vfgSummary->isHidden() ? 1 : 2;
}

// m_sizing judges the event before the layout pass, because that pass may change the height
// itself.
void frmIntermittence::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A height the program did not give is the user's, for what the window
    // shows now (a maximise and its restore are not).
    m_sizing.OnResize(*event, ShownHeightFor());
    Form_Resize();
}

void frmIntermittence::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // A window manager reports the frame after the window showed.
    m_sizing.OnMove();
}

// Lays out again only for the events that OnChange picks out; the others end with the base class.
void frmIntermittence::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (m_sizing.OnChange(*event))
        Form_Resize();
}

// The alarm row is centred once per load: LoadTrendSearch clears m_tablePlaced and the exchange
// here sets it. Showing the window again later leaves the table where the operator scrolled it.
void frmIntermittence::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The frame is known now: the window takes the outer size it opens at.
    m_sizing.OnShow();
    Form_Resize();
    // The table knows how many rows it shows only once it has its size.
    if (m_keep.selection.Types == kAlarmTrend && !std::exchange(m_tablePlaced, true))
        BrowseTrendTables::CentreAlarmRow(*vfgBrowse);
}

// Hands out the model of the grid on screen for a report. Any other value gives null, so the
// caller must check.
const VsGridModel *frmIntermittence::ReportGrid(Grid which) const
{
    switch (which) {
    case Grid::Summary:
        return vfgSummary->gridModel();
    case Grid::Browse:
        return vfgBrowse->gridModel();
    default:
        return nullptr;
    }
}

bool frmIntermittence::ReportShowsGraph() const
{
    // The same test that Form_Resize and ShownHeightFor use, so a report and the screen agree on
    // the view.
    return optBrowse[1]->isChecked();
}

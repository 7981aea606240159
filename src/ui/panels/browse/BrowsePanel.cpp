/*
 * Builds the browse panel's controls and hands the same widgets to three helpers, which load the
 * log, draw the graph and run the commands. A load goes from OpenSelectedLog to the loader, which
 * reaches the window and the graph back through PanelLoadHost. Layout then measures captions and
 * grids in twips, has LayoutBrowse compute the places, and applies them to the widgets. The
 * helpers share the window's ViewState, and the option buttons and the widgets' own hidden flags
 * carry the panel's mode from one pass to the next. AfterOpenLayout belongs after the layout pass
 * that follows a load.
 */
#include "ui/panels/browse/BrowsePanel.h"

#include "model/clsInstrument.h"
#include "records/clsInterval.h"
#include "shared/AppGlobals.h"
#include "shared/modMainTexts.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseCommands.h"
#include "ui/panels/browse/BrowseGraph.h"
#include "ui/panels/browse/BrowseGraphPlot.h"
#include "ui/panels/browse/BrowseLoad.h"
#include "ui/panels/browse/BrowsePanelHost.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/ViewState.h"
#include "ui/shell/WrapButton.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

using PanelKit::Indexed;
using PanelKit::Make;

namespace {
// The loading's questions answered by the window around the panel.
class PanelLoadHost : public QObject, public BrowseLoadHost {
public:
    // Parented to the panel, which therefore deletes it; the loader holds only a reference. It
    // keeps the panel and not the graph because the panel's Graph is still null when this object
    // is made.
    PanelLoadHost(BrowsePanelHost &host, BrowsePanel *panel) : QObject(panel), m_host(host), m_panel(panel) {}
    void ShowMessage(const QString &text, const QString &title) override
    {
        MsgBox::Show(m_panel, text, title, QMessageBox::Ok, QMessageBox::Information);
    }
    void ReportFailure(const QString &text) override { m_host.ReportBrowseFailure(text); }
    bool GasEnabled(int slot) const override { return m_host.CurrentGasEnabled(slot); }
    void LayoutWindow() override { m_host.LayoutBrowse(); }
    qint64 CountPlotSamples(const clsInterval &log) const override
    {
        return BrowseGraphPlot::CountPlotSamples(log);
    }
    void DrawTrendGraph() override { m_panel->Graph->DrawTrendGraph(false, false); }
    // Qt emits clicked for the operator's click but not for setChecked, so a series box set from
    // code needs this direct call to have its handler run.
    void SeriesBoxClicked(int index) override { m_panel->Graph->chkBrowse_Click(index); }

private:
    BrowsePanelHost &m_host;
    BrowsePanel *m_panel;
};

constexpr int kTextCatRangeSelect = 5166; // "CAT Range Select"
constexpr int kTextIrRangeSelect = 5167;  // "IR Range Select"

// Design places of the range frames' options and channel marks.
modLayout::TwipRect optionPlace(int i, double step)
{
    // Left, top, width and height in twips. With the CAT step of 840, option 2 starts at 120 +
    // 1680 = 1800 and ends at 2600, just short of the channel marks at 2640.
    return {120 + step * i, 240, 800, 252};
}
modLayout::TwipRect markPlace(int i, double first)
{
    // Marks are 135 wide but only 120 apart, so neighbours overlap by 15. The sixth CAT mark
    // starts at 2640 + 600 = 3240 and ends at 3375, inside the frame's 3495.
    return {first + 120.0 * i, 240, 135, 255};
}
constexpr double CatOptionStep = 840, IrOptionStep = 960, CatMarksLeft = 2640, IrMarksLeft = 1920;
constexpr double UnitFrameWidth = 3495, IrFrameWidth = 2775, AlarmCatFrameWidth = 2655,
                 RangeFrameHeight = 585;

// A range frame sized from its captions, its options and marks placed.
std::pair<double, double> fitRangeFrame(QGroupBox *frame, const std::vector<QRadioButton *> &options,
                                        double step, double width, const std::array<QLabel *, 6> *marks,
                                        double marksLeft, const TwipScale &s)
{
    // Options go into the design by index, and controls must keep the same order, since the two
    // lists are matched by position. The frame's children are handled here too, so callers only
    // have to place the frame itself by the returned width and height.
    modLayout::RangeFrameDesign d;
    d.width = width;
    d.height = RangeFrameHeight;
    std::vector<QWidget *> controls;
    for (size_t i = 0; i < options.size(); ++i) {
        d.options.push_back(optionPlace(int(i), step));
        controls.push_back(options[i]);
    }
    std::vector<std::pair<QWidget *, modLayout::TwipRect>> placed;
    if (marks) {
        for (int i = 0; i < 6; ++i)
            placed.emplace_back((*marks)[size_t(i)], markPlace(i, marksLeft));
        // The six marks count as one block for the fit: for CAT it runs from 2640 to 3375, so it
        // is 735 wide. A frame without marks passes null and leaves this field at its default.
        d.marks = {marksLeft, 240, markPlace(5, marksLeft).right() - marksLeft, 255};
    }
    return PanelKit::FitRangeFrame(frame, controls, d, placed, s);
}

// Design widths of the channel boxes.
constexpr double ChannelBoxWidths[9] = {1935, 1875, 1995, 2415, 2415, 2415, 1395, 1092, 1092};
// Design widths in twips, used both to create the controls and again in FitCaptions, so the two
// must come from the same constants.
constexpr double OptBrowseWidth = 855, ChkEventWidth = 1215, ChkOutlineWidth = 1455;
} // namespace

BrowsePanel::BrowsePanel(BrowsePanelHost &host, QWidget *parent) : MenuPanel(parent), m_host(host)
{
    const TwipScale s(this);
    for (int i = 0; i < 2; ++i)
        optBrowse[i] = Make<QRadioButton>(this, Indexed("optBrowse", i), s, OptBrowseWidth, 252);
    chkEvent = Make<QCheckBox>(this, QStringLiteral("chkEvent"), s, ChkEventWidth, 252);
    chkOutline = Make<QCheckBox>(this, QStringLiteral("chkOutline"), s, ChkOutlineWidth, 252);
    for (int i = 0; i < 5; ++i)
        cmdBrowse[i] = Make<WrapButton>(this, Indexed("cmdBrowse", i), s);
    // Button 1 stays hidden and takes no part in the layout or the click connections, which both
    // run over 0, 2, 3 and 4. It gets its size here because no later pass in this class gives it
    // one.
    cmdBrowse[1]->resize(s.px(675), s.px(252));
    cmdBrowse[1]->hide();
    vfgSummary = Make<VsGrid>(this, QStringLiteral("vfgSummary"), s);
    vfgSummary->hide();
    vfgBrowse = Make<VsGrid>(this, QStringLiteral("vfgBrowse"), s);
    PanelKit::ScrollTogether(vfgBrowse, vfgSummary);
    qtzGraph = Make<uclQtzGraph>(this, QStringLiteral("qtzGraph"), s);
    qtzGraph->hide();
    for (int i = 0; i < 9; ++i)
        chkBrowse[i] = Make<QCheckBox>(this, Indexed("chkBrowse", i), s, ChannelBoxWidths[i], 252);
    lblTitle = Make<QLabel>(this, Indexed("lblTitle", 1), s);
    cmbBrowse = Make<QComboBox>(this, QStringLiteral("cmbBrowse"), s, 1020, 345);

    const QString units[3] = {QStringLiteral("%LEL"), QStringLiteral("ppm"), QStringLiteral("vol%")};
    fraUnit = Make<QGroupBox>(this, QStringLiteral("fraUnit"), s, UnitFrameWidth, RangeFrameHeight);
    fraUnit->setTitle(QStringLiteral("CAT Range Select"));
    for (int i = 0; i < 3; ++i) {
        // The options are children of their frame, not of the panel: Qt makes radio buttons
        // exclusive among siblings, so each frame keeps its own choice apart from the others and
        // from Table and Graph.
        optHC[i] = Make<QRadioButton>(fraUnit, Indexed("optHC", i), s);
        optHC[i]->setText(units[i]);
    }
    optHC[0]->setChecked(true);
    for (int i = 0; i < 6; ++i)
        lblCatCh[i] = Make<QLabel>(fraUnit, Indexed("lblCatCh", i), s);
    fraIr = Make<QGroupBox>(this, QStringLiteral("fraIr"), s, IrFrameWidth, RangeFrameHeight);
    fraIr->setTitle(QStringLiteral("IR Range Select"));
    for (int i = 0; i < 2; ++i) {
        optIr[i] = Make<QRadioButton>(fraIr, Indexed("optIr", i), s);
        // The infrared frame has no ppm option, so its index 1 means vol%, while in the two CAT
        // frames index 1 means ppm and index 2 vol%.
        optIr[i]->setText(units[i == 0 ? 0 : 2]);
    }
    optIr[0]->setChecked(true);
    for (int i = 0; i < 6; ++i)
        lblIrCh[i] = Make<QLabel>(fraIr, Indexed("lblIrCh", i), s);
    fraAlarmCAT =
        Make<QGroupBox>(this, QStringLiteral("fraAlarmCAT"), s, AlarmCatFrameWidth, RangeFrameHeight);
    fraAlarmCAT->setTitle(QStringLiteral("CAT Range Select"));
    for (int i = 0; i < 3; ++i) {
        optHCGrid[i] = Make<QRadioButton>(fraAlarmCAT, Indexed("optHCGrid", i), s);
        optHCGrid[i]->setText(units[i]);
    }
    // The table starts in ppm, whereas the graph's CAT options above start in %LEL. These initial
    // checks are made before the loader and the graph exist, so neither can react to them.
    optHCGrid[1]->setChecked(true);
    fraUnit->hide();
    fraIr->hide();
    fraAlarmCAT->hide();

    // The control records copy the pointers and arrays, so they can be filled only once every
    // widget has been made; a widget replaced later would not reach the helpers.
    BrowseControls c;
    c.frame = this;
    c.optBrowse = optBrowse;
    c.chkEvent = chkEvent;
    c.chkOutline = chkOutline;
    c.cmdBrowse = cmdBrowse;
    c.vfgSummary = vfgSummary;
    c.vfgBrowse = vfgBrowse;
    c.qtzGraph = qtzGraph;
    c.chkBrowse = chkBrowse;
    c.optHCGrid = optHCGrid;
    // The loader comes before the graph because the graph is given the loader's RangeOptionsBusy
    // flag. No load may start until Graph is set below, as PanelLoadHost calls through that
    // pointer without testing it.
    Loader = new BrowseLoader(c, m_host.State(), *new PanelLoadHost(m_host, this), this);

    BrowseGraphControls g;
    g.graph = qtzGraph;
    g.chkBrowse = chkBrowse;
    g.cmbBrowse = cmbBrowse;
    g.fraUnit = fraUnit;
    g.fraIr = fraIr;
    g.optHC = optHC;
    g.optIr = optIr;
    g.lblCatCh = lblCatCh;
    g.lblIrCh = lblIrCh;
    g.optBrowse = optBrowse;
    g.vfgBrowse = vfgBrowse;
    g.vfgSummary = vfgSummary;
    Graph = new BrowseGraph(g, m_host.State(), m_host, Loader->RangeOptionsBusy, this);
    // The row number and time drawn over the table's left edge while it is
    // scrolled sideways are its cells too: a click there is a click on them.
    for (QAbstractItemView *view : tableViews()) {
        // Without tracking, Qt delivers move events only while a button is held, and
        // TableMouseMove would miss plain hovering. Both calls are on the viewport because that is
        // the widget which receives an item view's mouse events.
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(this);
    }

    BrowseCommandControls k;
    k.panel = this;
    k.optBrowse = optBrowse;
    k.vfgSummary = vfgSummary;
    k.vfgBrowse = vfgBrowse;
    k.graph = qtzGraph;
    k.cmdBrowse = cmdBrowse;
    Commands = new BrowseCommands(k, m_host.State(), m_host, this);
    for (int i : {0, 2, 3, 4})
        connect(cmdBrowse[i], &QPushButton::clicked, Commands, [this, i] { Commands->cmdBrowse_Click(i); });
}

std::vector<QAbstractItemView *> BrowsePanel::tableViews() const
{
    std::vector<QAbstractItemView *> views{vfgBrowse};
    // Found by object name among the grid's direct children. When there is no such view the list
    // holds the grid alone, so callers must not count on two entries.
    if (auto *fixed = vfgBrowse->findChild<QAbstractItemView *>(QStringLiteral("fixedCols"),
                                                                Qt::FindDirectChildrenOnly))
        views.push_back(fixed);
    return views;
}

bool BrowsePanel::eventFilter(QObject *watched, QEvent *event)
{
    QAbstractItemView *view = nullptr;
    for (QAbstractItemView *v : tableViews())
        if (watched == v->viewport())
            view = v;
    if (view && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
        const auto *e = static_cast<QMouseEvent *>(event);
        // The position is relative to the viewport that received the event, so the cell has to be
        // looked up in that same view. Asking the main table about a point on the fixed columns
        // could give a different cell once it is scrolled sideways.
        const QModelIndex at = view->indexAt(e->position().toPoint());
        // The view's model row is turned into the grid's own row numbering, while the column is
        // passed on as it is. A point outside the cells gives -1 for both, and the graph's
        // handlers are still called with it.
        const int row = at.isValid() ? vfgBrowse->gridModel()->toGridRow(at.row()) : -1;
        const int col = at.isValid() ? at.column() : -1;
        if (event->type() == QEvent::MouseMove)
            Graph->TableMouseMove(row, col);
        else
            Graph->TableMouseDown(row, col,
                                  e->button() == Qt::RightButton && e->buttons() == Qt::RightButton);
    }
    // The graph's handlers do not consume the event: it goes on to the base class, which decides
    // whether the table also gets it for its usual selection and scrolling.
    return MenuPanel::eventFilter(watched, event);
}

void BrowsePanel::OpenSelectedLog()
{
    // The switches are copied at every opening and before DetailCommand, because the load itself
    // reads them while filling the table.
    Loader->DebugMode = AppGlobals::DebugMode;
    Loader->HiddenMode = AppGlobals::HiddenMode;
    Commands->DebugMode = AppGlobals::DebugMode;
    Commands->HiddenMode = AppGlobals::HiddenMode;
    Loader->DetailCommand();
}

void BrowsePanel::AfterOpenLayout()
{
    Loader->CentreAlarmMoment();
}

void BrowsePanel::Layout(const TwipScale &s, const modLayout::TwipRect &frame)
{
    using namespace modLayout;
    BrowseInputs in;
    in.W = frame.width;
    in.H = frame.height;
    // Neither is a real state, met when no option is checked yet, and is passed on as such instead
    // of being taken for Table.
    in.view = optBrowse[0]->isChecked()   ? BrowseView::Table
              : optBrowse[1]->isChecked() ? BrowseView::Graph
                                          : BrowseView::Neither;
    // isHidden tells whether the widget itself was hidden. isVisible would also be false whenever
    // the panel is not on screen, and a layout made before the panel is shown would then drop the
    // summary.
    in.summaryShown = !vfgSummary->isHidden();
    in.types = m_host.State().SelectedLog.Types;
    in.fraUnitTag = fraUnit->property("Tag").toString();
    in.fraIrTag = fraIr->property("Tag").toString();
    in.browseCols = vfgBrowse->Cols();
    in.summaryCols = vfgSummary->Cols();
    for (int c = 0; c < vfgBrowse->Cols(); ++c)
        in.browseWidths.push_back(vfgBrowse->ColWidth(c));
    in.captionGrowth = PanelKit::CaptionGrowth(this, s);
    // The top row keeps the design's widths and places while the captions
    // fit them (the widths the last pass gave are not read back).
    for (int i = 0; i < 2; ++i)
        in.optNeed[size_t(i)] = PanelKit::BoxCaptionNeed(optBrowse[i], s);
    in.chkEventNeed = PanelKit::BoxCaptionNeed(chkEvent, s);
    in.chkOutlineNeed = PanelKit::BoxCaptionNeed(chkOutline, s);
    for (int k : {0, 2, 3, 4})
        in.cmdNeed[size_t(k)] = PanelKit::ButtonCaptionNeed(cmdBrowse[k], s);
    // The boxes' captions change with the log: their design widths and what
    // the captions in force need, every pass.
    for (int i = 0; i < 9; ++i) {
        in.chkBrowseWidth[i] = ChannelBoxWidths[i];
        in.chkBrowseNeed[i] = s.twips(chkBrowse[i]->sizeHint().width());
        in.chkBrowseVisible[i] = !chkBrowse[i]->isHidden();
    }
    in.fraUnitVisible = !fraUnit->isHidden();
    in.fraIrVisible = !fraIr->isHidden();
    // The range frames and their options are sized from the captions in
    // force, as the boxes are.
    std::tie(in.fraUnitWidth, in.fraUnitHeight) = fitRangeFrame(
        fraUnit, {optHC.begin(), optHC.end()}, CatOptionStep, UnitFrameWidth, &lblCatCh, CatMarksLeft, s);
    in.fraIrWidth = fitRangeFrame(fraIr, {optIr.begin(), optIr.end()}, IrOptionStep, IrFrameWidth, &lblIrCh,
                                  IrMarksLeft, s)
                        .first;
    // Only the width beyond the design counts as growth: a frame fitted to 3000 twips gives 3000 -
    // 2775 = 225. The fitted height of this frame is not used.
    in.fraIrGrowth = in.fraIrWidth - IrFrameWidth;
    std::tie(in.fraAlarmCatWidth, in.fraAlarmCatHeight) = fitRangeFrame(
        fraAlarmCAT, {optHCGrid.begin(), optHCGrid.end()}, CatOptionStep, AlarmCatFrameWidth, nullptr, 0, s);
    in.lblTitle1Width = s.twips(lblTitle->sizeHint().width());
    in.lblTitle1Height = s.twips(lblTitle->sizeHint().height());
    // The series boxes are a line of their font high; the graph keeps the
    // room its titles and scales need, the summary giving way down to its
    // header and a row.
    in.chkBrowseHeight = PanelKit::LineHeight(chkBrowse[0], s, in.chkBrowseHeight);
    // The need at the width the graph gets in this pass (the panel's less
    // its margins), not the width of its last drawing.
    in.graphNeed = s.twips(qtzGraph->ReadableHeight(std::max(s.px(frame.width - 240), 0)));
    in.growthRoom = GrowthRoom();
    in.summaryLeast = PanelKit::GridLeastHeight(vfgSummary, s);
    in.summaryNeed = PanelKit::GridRowsHeight(vfgSummary, s);
    // The summary shows whole rows: the rows' height.
    const PanelKit::GridRows rows = PanelKit::ShownRows(vfgSummary, s);
    in.summaryRow = rows.height;
    in.summaryRowCount = rows.count;
    BrowseLayout l;
    // Columns wider than the summary bring its scroll bar under its rows.
    PanelKit::CountSidewaysBar(vfgSummary, s, in.summaryNeed, [&]() -> std::optional<PanelKit::SummaryPlace> {
        // The result goes into the outer l, so what is applied below is the layout of the last
        // run. Because in is captured by reference, a summaryNeed altered between runs reaches the
        // next one. An empty return means that the layout gives the summary no place.
        l = LayoutBrowse(in);
        if (!l.vfgSummary)
            return std::nullopt;
        return PanelKit::SummaryPlace{*l.vfgSummary, l.summaryColumns, vfgBrowse,
                                      l.vfgBrowse,   l.browseColumns,  l.summaryGasColumnsFollow};
    });
    // Kept for HeightShort and HeightLeast, which report the last pass and are 0 before the first
    // one.
    m_heightShort = l.heightShort;
    m_heightLeast = l.heightLeast;
    vfgBrowse->setVisible(l.vfgBrowseShown);
    qtzGraph->setVisible(l.qtzGraphShown);
    fraAlarmCAT->setVisible(l.fraAlarmCatShown);
    // An empty optional means the layout has no say, and the frame keeps its present visibility.
    // The same holds for the IR frame and for the series boxes, where one flag covers all nine.
    if (l.fraUnitShown)
        fraUnit->setVisible(*l.fraUnitShown);
    if (l.fraIrShown)
        fraIr->setVisible(*l.fraIrShown);
    if (l.chkBrowseShown)
        for (QCheckBox *c : chkBrowse)
            c->setVisible(*l.chkBrowseShown);
    lblTitle->setVisible(l.zoomShown);
    cmbBrowse->setVisible(l.zoomShown);
    chkEvent->setVisible(l.chkEventShown);
    chkOutline->setVisible(l.chkOutlineShown);

    s.place(optBrowse[0], l.optTable);
    s.place(optBrowse[1], l.optGraph);
    s.place(chkEvent, l.chkEvent);
    s.place(chkOutline, l.chkOutline);
    if (l.vfgSummary)
        s.place(vfgSummary, *l.vfgSummary);
    s.place(vfgBrowse, l.vfgBrowse);
    if (l.qtzGraph)
        s.place(qtzGraph, *l.qtzGraph);
    for (int k = 0; k < 9; ++k)
        s.place(chkBrowse[k], l.chkBrowse[k]);
    s.place(lblTitle, l.lblTitle1);
    s.place(cmbBrowse, l.cmbBrowse);
    s.place(fraUnit, l.fraUnit);
    s.place(fraIr, l.fraIr);
    s.place(fraAlarmCAT, l.fraAlarmCat);
    for (int k : {0, 2, 3, 4})
        s.placeEdges(cmdBrowse[k], l.cmdBrowse[k]);
    PanelKit::SetTableAndSummaryColumns(vfgBrowse, l.browseColumns, vfgSummary, l.summaryColumns,
                                        l.summaryGasColumnsFollow);
}

int BrowsePanel::GrowthReason() const
{
    // 0 stands for no graph chosen, 1 for the graph alone and 2 for the graph under a summary, so
    // showing or hiding the summary changes the reason even though the graph stays.
    if (!optBrowse[1]->isChecked())
        return 0;
    return vfgSummary->isHidden() ? 1 : 2;
}

bool BrowsePanel::ApplyLanguageTexts()
{
    using PanelKit::SetCaption;
    // Stops at the first caption that cannot be set and returns false; captions already changed
    // stay changed, and the later ones keep their old text.
    if (!(SetCaption(this, 5151) && SetCaption(optBrowse[0], 5152) && SetCaption(optBrowse[1], 5153)))
        return false;
    // The first seven boxes take the default gas names instead of numbered texts, which replaces
    // whatever captions they had before this call.
    for (int i = 0; i <= 6; ++i)
        chkBrowse[i]->setText(InstrumentDefaults().gasName(i));
    if (!(SetCaption(chkBrowse[7], 5154) && SetCaption(chkBrowse[8], 5155) && SetCaption(lblTitle, 5156)))
        return false;
    lblTitle->adjustSize();
    return SetCaption(cmdBrowse[0], 5161) && SetCaption(cmdBrowse[1], 5157) &&
           SetCaption(cmdBrowse[2], 5158) && SetCaption(cmdBrowse[3], 5159) &&
           SetCaption(cmdBrowse[4], 9101) && SetCaption(chkEvent, 5160) && SetCaption(chkOutline, 5164) &&
           SetCaption(fraUnit, kTextCatRangeSelect) && SetCaption(fraAlarmCAT, kTextCatRangeSelect) &&
           SetCaption(fraIr, kTextIrRangeSelect);
}

void BrowsePanel::FitCaptions(const TwipScale &s)
{
    // Each call passes the design width, not the current one, so repeated language or font changes
    // do not build on an earlier fit. The range frames are absent here because Layout fits them in
    // every pass.
    for (int i = 0; i < 2; ++i)
        PanelKit::FitToCaption(optBrowse[i], s, OptBrowseWidth);
    PanelKit::FitToCaption(chkEvent, s, ChkEventWidth);
    PanelKit::FitToCaption(chkOutline, s, ChkOutlineWidth);
    for (int i = 0; i < 9; ++i)
        PanelKit::FitToCaption(chkBrowse[i], s, ChannelBoxWidths[i]);
}

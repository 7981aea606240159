#pragma once
// The main window's layout arithmetic: twips in, rectangles out. No widgets
// here, so every rule of the proportional layout is checked without a window;
// frmMain only converts the results to pixels and applies them.

#include <QString>
#include <array>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace modLayout {

struct TwipRect {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool operator==(const TwipRect &) const = default;
};

// (column, width in twips) pairs; columns not listed keep their width.
using ColumnWidths = std::vector<std::pair<int, int>>;

// Nearest whole twip, halves to the even neighbour.
int RoundTwips(double twips);

inline constexpr double MinWindowWidth = 11640;
inline constexpr double MinWindowHeight = 8250;
inline constexpr double MenuFraction = 0.12;
inline constexpr int PanelCount = 7;
inline constexpr int MenuButtonCount = 7;

// Outer window size after the minimum-size correction.
struct OuterSize {
    double width, height;
};
OuterSize EnforceMinimum(double outerWidth, double outerHeight);

// Menu column width M and the place shared by the seven panel frames.
struct Frame {
    double menuWidth;
    TwipRect panel; // left 0, top 120, SW - M - 240 x SH - 180
};
Frame PanelFrame(double innerWidth, double innerHeight);

// Menu buttons cmdInst(0..6), in the column at the right edge.
std::array<TwipRect, MenuButtonCount> MenuButtons(double innerWidth, double innerHeight);

// The design's frames start their content 240 twips below their top, room
// for a caption in the default font. A larger application font makes each
// caption (and each line of text) taller by its growth, in twips; the
// layouts below move a frame's content down by as much and the controls of
// one line grow by as much, so nothing stands under a caption. At the
// default font the growth is 0 and every layout is the design's.

// ---- Download panel, fraMenu(0) ----
struct DownloadSizes { // sizes the layout keeps (design values)
    double captionGrowth = 0;
    double fraDown0Height = 612;
    double lampSize = 200;
    std::array<double, 4> lampLabelWidth{1092, 852, 852, 852};
    // What each lamp label's caption needs (0: nothing): a lamp moves right
    // when the caption before it reaches its place.
    std::array<double, 4> lampLabelNeed{};
    double lampLabelHeight = 252;
    double lblTitle0Width = 1500, lblTitle0Height = 225;
    double fraDown1Height = 1095;
    double fraDown3CenterWidth = 5055, fraDown3CenterHeight = 975;
    // The automatic termination box (shown with the hidden switch): its
    // design size, what its caption needs (0: nothing beyond), and whether
    // it shows (the frame then holds a third line).
    double chkAutoLoad2Width = 3375, chkAutoLoad2Height = 219;
    double chkAutoLoad2Need = 0;
    bool chkAutoLoad2Shown = false;
};
struct DownloadLayout {
    TwipRect fraDown0;
    std::array<TwipRect, 4> lamps;      // shpStatus(0..3)
    std::array<TwipRect, 4> lampLabels; // lblStatus(0), (1), (8), (9)
    TwipRect lblTitle0, rtbLog, fraDown3, fraDown1, chkAutoLoad0, chkAutoLoad1, fraDown2;
    // Under the second box as the second under the first, however large
    // the font.
    TwipRect chkAutoLoad2;
    std::array<TwipRect, 6> cmdDown; // cmdDown(5) is placed, then hidden
    TwipRect fraDown3Center, cmdInportDat;
};
DownloadLayout LayoutDownload(double W, double H, const DownloadSizes &s = {});

// ---- Instruments panel, fraMenu(1) ----
struct InstrumentsSizes {
    double captionGrowth = 0;
    double fraInstCenterWidth = 2415, fraInstCenterHeight = 3015;
    // The identity frame is a quarter of the panel wide, or as wide as its
    // captions need with its margins when they need more; the grids beside
    // it move right by as much.
    double fraInstNeed = 0;
    // What the widest identity label needs (0: nothing). While that fits
    // the design's centre frame the identity frame keeps its quarter (its
    // margins around the centre are the design's, narrower than 120 each
    // side in a narrow window); a wider label widens the centre, and the
    // frame to it with 120 each side.
    double labelNeed = 0;
};
struct InstrumentsLayout {
    TwipRect fraInst, fraInstCenter, vfgInst, vfgInstSensor;
    bool bumpShown = false;
    std::optional<TwipRect> vfgBump; // not moved when the bump grid is hidden
};
InstrumentsLayout LayoutInstruments(double W, double H, int bumpFunction, const InstrumentsSizes &s = {});
// Widths of vfgInst and vfgBump by vfgInst's column count and the language code.
struct InstColumns {
    ColumnWidths inst, bump;
};
InstColumns InstColumnWidths(int instCols, const QString &lang, double instWidth, double bumpWidth);
ColumnWidths SensorColumnWidths(int cols, double width);

// ---- Log In/Out panel, fraMenu(2) ----
struct LogSizes {
    double captionGrowth = 0;
    double fraLogCenterWidth = 2655, fraLogCenterHeight = 975;
    double chkRawDataWidth = 1215, chkRawDataHeight = 465;
};
struct LogLayout {
    TwipRect tvwLog, fraLog, fraLogCenter, lvwLog, vfgLog, cmdDetail, chkRawData;
};
LogLayout LayoutLog(double W, double H, const LogSizes &s = {});
ColumnWidths LogColumnWidths(int cols, const QString &lang, double width);

// ---- The rows under a trend graph ----
// The data view panel and the trend search window lay out the same two rows
// under their graph: the six gas boxes at W / 7 x (k + 0.5); then the zoom
// caption and list, the CAT range frame beside the list, the temperature,
// events and cursor boxes at W / 7 x (k - 4) and the IR range frame at
// W / 7 x 5, with the table's CAT frame at the left. The design places them
// for a wide window; the rules below keep them apart in a narrow one.
struct GraphRowsInputs {
    double W = 0;                     // width of the frame they stand in
    std::array<double, 9> boxWidth{}; // design widths of chkBrowse(0..8)
    // What the captions in force need of the boxes (0: the design width).
    std::array<double, 9> boxNeed{};
    // Boxes that show: a hidden one (a slot without a gas) takes no room.
    std::array<bool, 9> boxShown{true, true, true, true, true, true, true, true, true};
    double boxHeight = 252;
    double lblTitleWidth = 0, lblTitleHeight = 0;
    double cmbWidth = 0, cmbHeight = 0;
    double fraUnitWidth = 3495, fraUnitHeight = 585, fraIrWidth = 2775;
    double fraAlarmCatWidth = 2655, fraAlarmCatHeight = 585;
    // How much wider than designed its captions made the IR frame: it may
    // move left by as much to stay inside the row.
    double fraIrGrowth = 0;
    bool unitShown = false, irShown = false; // range frames shown with the graph
    bool alarmCatShown = false;              // the table's CAT frame shows (table of an alarm trend)
};
struct GraphRows {
    std::array<TwipRect, 9> chkBrowse;
    TwipRect lblTitle, cmbBrowse, fraUnit, fraIr, fraAlarmCat;
    bool rangeRowOwn = false;
    int gasRows = 1; // rows the six gas boxes take
};
// Whether the range frames shown do not fit in the second row beside the
// zoom list and the last three boxes, and so get a row of their own.
bool RangeFramesOwnRow(const GraphRowsInputs &in);
// The height the rows take from the graph above them beyond the design's
// two rows (a row of boxes and a range frame, 252 + 585): further rows of gas
// boxes, the range frames' own row, and what the controls that show are
// taller than designed in the font in force.
inline constexpr double kDesignGraphRowsHeight = 252 + 585;
double GraphRowsExtraHeight(const GraphRowsInputs &in);
// The rows, the first at top. Each box stands at its design place unless
// the box before it reaches there; a box is no wider than the room to the
// next place, but never narrower than its caption. Gas boxes that do not
// fit in their row even when pulled to the left margin wrap into a further
// row.
GraphRows LayoutGraphRows(const GraphRowsInputs &in, double top);

// ---- The options of a range frame ----
// A range frame (the graph's CAT and IR frames, the table's CAT frame) holds
// its unit options at design places and its channel marks after them, made
// for the design font. An option whose caption needs more widens, and what
// stands after it moves right by as much; the options and marks stand below
// the frame's own caption; the frame grows with them, keeping its design
// margins, and is never narrower than its caption.
struct RangeFrameDesign {
    double width = 0, height = 0;  // the frame's design size
    std::vector<TwipRect> options; // design places inside the frame, left to right
    TwipRect marks;                // the area of the channel marks (none: empty)
};
struct RangeFrameFit {
    double width = 0, height = 0;
    std::vector<TwipRect> options;
    double marksRight = 0, marksDown = 0; // how far the channel marks move
};
// optionNeed: what each option's caption needs (width x height); caption:
// the frame's caption, its width and height.
RangeFrameFit FitRangeFrame(const RangeFrameDesign &design,
                            const std::vector<std::pair<double, double>> &optionNeed, double captionWidth,
                            double captionHeight);

// ---- Log browse panel, fraMenu(3) ----
enum class BrowseView { Table, Graph, Neither };
// What the grids and the graph of a trend view need of the height, and how
// much the window may still grow for them: the data view panel and the
// trend search window ask the same.
struct GridNeeds {
    // The height the graph needs for its titles, time labels and value
    // scales to stand apart (0: no need), and the least the summary shows
    // (its header and a row; not read in the graph view, see below).
    double graphNeed = 0, summaryLeast = 0;
    // The height that shows every row of the summary (its frame and, when
    // its columns are wider than it, its scroll bar; 0: not known). In the
    // table view the summary takes it when room is free: what the table's
    // place below it has above half the panel's height.
    double summaryNeed = 0;
    // The height of one of the summary's rows and how many rows it shows
    // (those not hidden); 0: not known, heights are then not cut to rows.
    // Over the graph the summary is its frame and whole rows: every row
    // where the graph keeps its need below it, else as many as leave the
    // graph its need, never fewer than the rows that the design's 0.3 of
    // the panel holds (one at least). What the graph then lacks is the
    // panel's shortfall, which the window gives; it is reckoned so that the
    // taller panel still shows those rows and the graph its need.
    double summaryRow = 0;
    int summaryRowCount = 0;
    // How much taller the window may still grow for the graph (twips): the
    // screen's room below or above it, 0 where the user has set its height.
    // Where the graph would lack more than that under the rows above, the
    // summary gives way in whole rows, down to its header row and one more,
    // and scrolls; the window grows by all of the room.
    double growthRoom = std::numeric_limits<double>::infinity();
};
struct BrowseInputs : GridNeeds {
    double W = 0, H = 0;
    BrowseView view = BrowseView::Table;
    bool summaryShown = false;
    int types = 0; // SelectedLog.Types; 2 = alarm trend
    QString fraUnitTag, fraIrTag;
    int browseCols = 0, summaryCols = 0;
    std::vector<int> browseWidths; // the table's current column widths (twips)
    // sizes kept
    double optWidth = 855, optHeight = 252;
    double chkEventWidth = 1215, chkEventHeight = 252;
    double chkOutlineWidth = 1455, chkOutlineHeight = 252;
    std::array<double, 9> chkBrowseWidth{1935, 1875, 1995, 2415, 2415, 2415, 1395, 1092, 1092};
    double chkBrowseHeight = 252;
    double lblTitle1Width = 420, lblTitle1Height = 225;
    double cmbBrowseWidth = 1020, cmbBrowseHeight = 345;
    double fraUnitWidth = 3495, fraUnitHeight = 585;
    double fraIrWidth = 2775;
    double fraAlarmCatWidth = 2655, fraAlarmCatHeight = 585;
    double fraIrGrowth = 0; // see GraphRowsInputs
    double captionGrowth = 0;
    // What the captions of the top row need (0: their width): a control
    // widens to its caption, and one after it moves right when the caption
    // reaches closer than 60 to its place. When the row's last caption then
    // reaches the command buttons, the commands take a row of their own
    // above the table.
    std::array<double, 2> optNeed{};
    double chkEventNeed = 0, chkOutlineNeed = 0;
    std::array<double, 5> cmdNeed{};
    // What the captions in force need of the series boxes (0: their width),
    // and whether the range frames show now (for a tag that says neither).
    std::array<double, 9> chkBrowseNeed{};
    std::array<bool, 9> chkBrowseVisible{true, true, true, true, true, true, true, true, true};
    bool fraUnitVisible = false, fraIrVisible = false;
};
struct BrowseLayout {
    // visibility; nullopt leaves the control as it is
    bool vfgBrowseShown = false, qtzGraphShown = false, fraAlarmCatShown = false;
    std::optional<bool> fraUnitShown, fraIrShown, chkBrowseShown;
    bool zoomShown = false, chkEventShown = false, chkOutlineShown = false;
    TwipRect optTable, optGraph, chkEvent, chkOutline;
    std::optional<TwipRect> vfgSummary;
    TwipRect vfgBrowse;
    std::optional<TwipRect> qtzGraph; // nullopt: not moved
    std::array<TwipRect, 9> chkBrowse;
    TwipRect lblTitle1, cmbBrowse, fraUnit, fraIr, fraAlarmCat;
    // The range frames have a row of their own under the boxes (the graph
    // one frame shorter) when they do not fit beside them.
    bool rangeRowOwn = false;
    bool commandRowOwn = false;
    double heightShort = 0; // what the graph lacks of its need (twips): the window grows by it
    // The least height of the panel (twips) at which the graph keeps its
    // need, under the summary's header row and one more where it shows: the window
    // is never made smaller than that (0: no graph shown).
    double heightLeast = 0;
    std::array<TwipRect, 5> cmdBrowse; // (1) is never placed: left as default
    ColumnWidths browseColumns, summaryColumns;
    // The summary's columns from 1 on stand over the table's from 2 on (a
    // trend's table of 9 or 10 columns).
    bool summaryGasColumnsFollow = false;
};
BrowseLayout LayoutBrowse(const BrowseInputs &in);
// What a summary of the given height takes of the spare room beside it (the
// room its neighbour has above what it keeps) to show the rows it needs.
double SummaryGrowth(double height, double need, double spare);

// ---- The grids and the graph of a trend view ----
// The data view panel and the trend search window stack the same in their
// frame: the summary, when it shows, at the top; the table and the graph
// (in the table's place) under it; the table's CAT frame under the table
// and the rows of boxes under the graph. Over the graph the summary shows
// whole rows and the window grows for the graph's need (see GridNeeds); in
// the table view it shows whole rows too.
struct TrendGridsInputs : GridNeeds {
    double W = 0, H = 0; // the frame
    double top = 0;      // where the first grid starts
    BrowseView view = BrowseView::Table;
    bool summaryShown = false;
    // The graph's place ends this far above the frame's bottom (the rows
    // under it), the table this far above the table's CAT frame.
    double belowGraph = 1200, alarmCatHeight = 585;
};
struct TrendGrids {
    std::optional<TwipRect> summary;         // nullopt: not shown
    TwipRect table, graph;                   // the graph's place for what is shown now
    double heightShort = 0, heightLeast = 0; // see BrowseLayout
};
TrendGrids LayoutTrendGrids(const TrendGridsInputs &in);
// Table widths by column count, and the divisor n for the summary.
std::pair<ColumnWidths, int> BrowseColumnWidths(int cols, double width);

// ---- Calibration and bump test history panel, fraMenu(4) ----
struct HistoryLayout {
    TwipRect fraMenu41, optHistory[3], vfgHistory, cmdLastCal;
    TwipRect fraMenu42, optBumpHistory[3], vfgBumpHistory, cmdLastBump;
};
// L, T: where the boards start in the panel that holds them. optNeed: what
// the options' captions need of each board's three options (0: nothing);
// an option is a quarter of the panel wide or as wide as its caption needs,
// and those after it move right by as much.
using HistoryOptionNeed = std::array<double, 3>;
HistoryLayout LayoutHistory(double W, double H, double L, double T, double optHeight = 252,
                            double captionGrowth = 0, const HistoryOptionNeed &calNeed = {},
                            const HistoryOptionNeed &bumpNeed = {});
ColumnWidths HistoryColumnWidths(int cols, double width);

// ---- Settings panel, fraMenu(5) ----
struct OptionSizes {
    double fraOptionCenter0Width = 3135, fraOptionCenter0Height = 4335;
    double fraOptionCenter1Width = 6255, fraOptionCenter1Height = 4230;
    double frameInset = 120; // a centre frame wider than its frame starts here
    double cmdOptionHeight = 495;
    double captionGrowth = 0;
    // What the status rows need of the status frame and the colour buttons
    // of theirs (0: nothing beyond the design).
    double fraOption1Need = 0, fraOption0Need = 0;
};
struct OptionLayout {
    TwipRect fraOption0, fraOptionCenter0;
    bool statusShown = true;
    // while the status frame shows
    TwipRect fraOption1, fraOptionCenter1;
    std::array<TwipRect, 4> cmdOption;
    // while a calibration shows
    TwipRect fraOption2, vfgCal;
    std::array<TwipRect, 3> cmdCal;
    TwipRect vfgOption;
};
OptionLayout LayoutOption(double W, double H, bool statusFrameShown, const OptionSizes &s = {});
ColumnWidths OptionColumnWidths(int cols, const QString &lang, double width);
// The status rows inside fraOptionCenter1: a caption at the left and its
// value at the right, one row every 390 twips. The captions keep their
// design width unless the widest caption in force needs more; the values
// then keep their design width as far as the room beside the captions
// allows, never less than the widest value needs. The centre frame is as
// wide as its rows.
struct OptionRows {
    double captionWidth = 3600, valueLeft = 3660, valueWidth = 2595;
    double rowPitch = 390, rowHeight = 330;
    double width = 6255, height = 4230;
    TwipRect caption(int row) const { return {0, row * rowPitch, captionWidth, rowHeight}; }
    TwipRect value(int row) const { return {valueLeft, row * rowPitch, valueWidth, rowHeight}; }
};
OptionRows LayoutOptionRows(int rows, double captionNeed, double valueNeed, double room);
ColumnWidths CalColumnWidths(double width);

// ---- Time panel, fraMenu(6) ----
struct TimeLayout {
    TwipRect cmbSerial, vfgTimeSummary, frame1, cmdSave;
    // The kind boxes in Frame1: three columns of three rows.
    std::array<double, 3> columnLeft{120, 2505, 4890};
    std::array<double, 3> columnWidth{2325, 2325, 2325};
    double rowTop = 180, rowPitch = 300, rowHeight = 285;
};
// columnNeed: what the widest box of each column needs (0: the design width).
// The kind frame keeps its design place and columns while it fits in the
// panel; otherwise its columns narrow to their boxes' captions (never less)
// and the frame to its columns, moving left as far as the serial number
// box allows.
TimeLayout LayoutTime(double W, double H, double L, double cmbWidth = 2895, double cmbHeight = 315,
                      const std::array<double, 3> &columnNeed = {}, double captionGrowth = 0);

} // namespace modLayout

#pragma once
// Where the trend search window puts its controls, in twips, from the
// window's inner size and what it shows (table or graph, the summary, the
// range frames the graph asked for). Arithmetic only: the window applies it.

#include "ui/shell/modLayout.h"

#include <QString>

#include <array>
#include <optional>

namespace TrendSearchLayout {

using modLayout::TwipRect;

// The smallest outer size of the window.
inline constexpr double kMinWidth = 11640, kMinHeight = 8250;

// Design sizes of the controls the layout places without sizing them.
struct Sizes {
    std::array<double, 2> optBrowseWidth{1092, 972};
    double optBrowseHeight = 252;
    std::array<double, 9> chkWidth{1815, 1875, 1995, 2415, 2415, 2415, 1035, 1035, 1035};
    double chkHeight = 252;
    double lblTitleWidth = 450, lblTitleHeight = 210;
    double cmbWidth = 1452, cmbHeight = 300;
    double fraUnitWidth = 3495, fraUnitHeight = 585;
    double fraAlarmCatWidth = 2655, fraAlarmCatHeight = 585;
    double fraIrWidth = 2775;
    double fraIrGrowth = 0; // see modLayout::GraphRowsInputs
};

// The needs of the grids and the graph, and the window's room to grow: see
// modLayout::GridNeeds.
struct Inputs : modLayout::GridNeeds {
    double SW = 0, SH = 0; // inner size of the window
    bool graph = false;    // Graph chosen (else Table)
    bool summaryShown = false;
    QString fraUnitTag, fraIrTag;
    int types = 0;
    int browseCols = 0, summaryCols = 0;
    // Current widths of the table's columns 0 and 1 (used while the table
    // has not its nine columns yet).
    double browseCol0 = 0, browseCol1 = 0;
    Sizes sizes;
    // What the captions in force need of the series boxes (0: the design
    // width), which of them show, and whether the range frames show now (for
    // a tag that says neither True nor False).
    std::array<double, 9> chkNeed{};
    std::array<bool, 9> chkShown{true, true, true, true, true, true, true, true, true};
    bool fraUnitVisible = false, fraIrVisible = false;
    // How much taller a caption is than in the default font (twips), and
    // what the command captions need of their buttons (0: their width).
    double captionGrowth = 0;
    std::array<double, 5> cmdNeed{};
};

struct Result {
    TwipRect fraMenu;
    std::array<TwipRect, 2> optBrowse;
    TwipRect vfgSummary, vfgBrowse, qtzGraph;
    std::array<TwipRect, 9> chkBrowse;
    TwipRect lblTitle, cmbBrowse, fraUnit, fraIr, fraAlarmCat;
    std::array<TwipRect, 5> cmdBrowse; // 0, 2, 3, 4 placed; 1 unused
    // Visibility: a frame without a verdict keeps its state.
    bool fraAlarmCatShown = false;
    std::optional<bool> fraUnitShown, fraIrShown;
    bool hideAllBoxes = false; // Table: every series box hidden
    bool zoomShown = false;
    // The range frames have a row of their own under the boxes (the graph
    // one frame shorter) when they do not fit beside them.
    bool rangeRowOwn = false;
    double heightShort = 0; // what the graph lacks of its need (twips): the window grows by it
    // The least height of the frame (twips) at which the graph keeps its
    // need under the least the summary shows (0: no graph): the window is
    // not made smaller.
    double heightLeast = 0;
    modLayout::ColumnWidths browseColumns, summaryColumns;
    // The summary's columns from 1 on stand over the table's from 2 on.
    bool summaryGasColumnsFollow = false;
};

// A frame's tag as the graph set it: "True"/"False" in any case, else none.
std::optional<bool> TagVerdict(const QString &tag);

Result Layout(const Inputs &in);

} // namespace TrendSearchLayout

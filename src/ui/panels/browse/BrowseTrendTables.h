#pragma once
// The tables of the two trend kinds in the browse panel: the interval trend's
// samples and events merged by time, and the alarm trend's window of samples
// around its alarm moment. Each fill builds the whole table into the grid's
// model in one pass with the grid's redrawing off.

class VsGrid;
class clsAlarm;
class clsInterval;

namespace BrowseTrendTables {

struct IntervalTableOptions {
    bool eventOnly = false;  // the "Event Only" box
    bool condensed = false;  // the condensed view is in force
    bool debugMode = false;  // range events get rows of their own
    bool hiddenMode = false; // the eighth channel's column may show
};

// Rows above which event cells keep their colour but lose their emphasis
// (unless the view is condensed).
inline constexpr int kEmphasisRowLimit = 5400;

inline constexpr int kIntervalTableCols = 10;

// The interval trend table (kIntervalTableCols columns). Rewrites the Data Count row of the
// interval summary, and its Sampling Date/Time row when the table stops at
// its limit date. Returns the number of events that got no row.
int ShowIntervalTable(VsGrid &table, VsGrid &summary, clsInterval &log, const IntervalTableOptions &options);

// The alarm moment's row: sample 361.
inline constexpr int kAlarmRow = 361;

// The alarm trend table (9 columns), combustible channels in `catUnit`
// (-10131 %LEL, -10132 ppm, -10133 vol%); the alarm row is marked red and
// brought to the middle of the view.
void ShowAlarmTable(VsGrid &table, const clsAlarm &log, int catUnit);

// Scrolls so that the alarm row stands in the middle of the visible rows, as
// far as the grid allows; a table not shown starts at its first row.
void CentreAlarmRow(VsGrid &table);

} // namespace BrowseTrendTables

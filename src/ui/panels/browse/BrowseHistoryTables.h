#pragma once
// The browse tables of the two history kinds, newest entry first, one group
// of rows per entry. The calibration history's row layout is read back by
// position: the report popup, the calibration report and printing find a
// group from any of its rows and take the stored record's number from the
// hidden column.

class VsGrid;
class clsHistory;

namespace BrowseHistoryTables {

// Calibration history: 11 columns, groups of three rows (gases, before,
// after), the cHistory row's SeqNo in hidden column 10 of the before and
// after rows.
inline constexpr int kCalibrationRows = 3;
inline constexpr int kRecordColumn = 10;
void ShowCalibrationTable(VsGrid &table, const clsHistory &log);

// The rows of the group a calibration table row belongs to (row >= 1).
struct CalibrationGroup {
    int entry = 0;
    int gasRow = 0, beforeRow = 0, afterRow = 0;
};
CalibrationGroup CalibrationGroupOf(int row);

// Bump tests: 9 columns, groups of four rows (gases, test result,
// concentration, verdict); the verdicts "PASS" and "FAIL" emphasised.
inline constexpr int kBumpRows = 4;
void ShowBumpTable(VsGrid &table, const clsHistory &log);

} // namespace BrowseHistoryTables

/*
 * Fills a grid with the calibration or bump test history, one block of rows per entry below a
 * heading row. Both builders size the table first, collect each row as a text list, hand the lists
 * to the grid model, and then shade and align the result. The number of texts in a row decides the
 * columns they land in, so the lists, the gas counts and the table widths must change together.
 * CalibrationGroupOf is the reverse way, from a table row back to its entry, and relies on the
 * same row arithmetic.
 */
#include "ui/panels/browse/BrowseHistoryTables.h"

#include "records/clsHistory.h"
#include "shared/modGasCommon.h"
#include "shared/modMainTexts.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseSummary.h"
#include "ui/panels/browse/BrowseTableParts.h"

#include <utility>

namespace BrowseHistoryTables {

namespace {

using BrowseSummary::DateText;
using modMain::LoadResText;
namespace P = BrowseTableParts;

// With the three leading columns these seven fill columns 0 to 9, which leaves column 10 for the
// record number.
constexpr int kCalibrationGases = 7;
// Three leading columns and six gases make the nine columns of the bump table.
constexpr int kBumpGases = 6;
// Calibration codes above this are of the second (low) span kind.
constexpr int kHighSpanCodeLimit = 166;
// Judge gives a float that is compared with these two; a different value is shown as dashes.
constexpr int kJudgePass = 0, kJudgeFail = 1;
const QString kPass = QStringLiteral("PASS");
const QString kFail = QStringLiteral("FAIL");

// The third heading stays empty because that column names the rows of a group. Channels are
// numbered from 1 here, while the log counts gases from 0.
QStringList header(int gases)
{
    QStringList h{LoadResText(5620), LoadResText(5621), QString()};
    for (int g = 1; g <= gases; ++g)
        h << QStringLiteral("Ch%1").arg(g);
    return h;
}

// A reading of one gas of one entry; `rangeBit` picks its range flag
// (1 the before reading, 2 the after reading).
QString reading(const clsHistory &log, int g, int e, float value, int rangeBit)
{
    QString unitOut;
    // The two bits are independent: a flag of 2 formats the before reading with the normal range's
    // limits and unit and the after reading with the low range's, and 3 uses the low range for
    // both.
    const bool lowRange = (int(log.LoFlag(g, e)) & rangeBit) != 0;
    return modGasCommon::FormatGasValue(value, log.Points(g, e), log.LowerLimit(g, e), log.FullScale(g, e),
                                        log.Point_l(g, e), log.FullScale_l(g, e), lowRange, log.unit(g, e),
                                        log.unit_l(g, e), unitOut, false);
}

// The gas row of each group shaded from column 1 on.
void shadeGasRows(VsGrid &table, int groupRows)
{
    const QColor shade = P::rgb(240, 240, 240);
    // Starts below the heading and steps by whole groups: rows 1, 4, 7 for calibrations and 1, 5,
    // 9 for bump tests.
    for (int r = 1; r < table.Rows(); r += groupRows)
        for (int c = 1; c < table.Cols(); ++c)
            table.setCellBackColor(r, c, shade);
}

// Shared by both tables so that their date and row name columns line up alike.
void alignHistoryColumns(VsGrid &table)
{
    P::alignColumns(table, P::kCentre, {1, 2}, P::kLeft);
}

} // namespace

// Works for whichever row of the group is given: row 5 gives entry (5 - 1) / 3 = 1, with gas row
// 4, before row 5 and after row 6. The heading row must be kept out by the caller, since integer
// division would turn row 0 into entry 0 as well.
CalibrationGroup CalibrationGroupOf(int row)
{
    CalibrationGroup g;
    g.entry = (row - 1) / kCalibrationRows;
    g.gasRow = kCalibrationRows * g.entry + 1;
    g.beforeRow = g.gasRow + 1;
    g.afterRow = g.gasRow + 2;
    return g;
}

void ShowCalibrationTable(VsGrid &table, const clsHistory &log)
{
    // An empty log still gets a table of one row, the heading.
    const int entries = log.DataCount();
    P::startTable(table, 11, kCalibrationRows * entries + 1, header(kCalibrationGases));
    table.setColHidden(kRecordColumn, true);
    VsGridModel &cells = *table.gridModel();
    for (int e = 0; e < entries; ++e) {
        // One span label serves the whole entry: a single gas with a code above the limit makes it
        // "Span Lo", even if the other gases are below.
        bool lowSpan = false;
        for (int g = 0; g < kCalibrationGases; ++g)
            if (log.GasCode(g, e) > kHighSpanCodeLimit)
                lowSpan = true;
        const QString record = QString::number(log.RealSeqNo(e));
        QStringList gasRow{QString::number(e + 1), DateText(log.Dates(e)),
                           LoadResText(5631) +
                               (lowSpan ? QStringLiteral(" (Span Lo)") : QStringLiteral(" (Span Hi)"))};
        QStringList before{QString(), QString(), LoadResText(5633)};
        QStringList after{QString(), QString(), LoadResText(5634)};
        for (int g = 0; g < kCalibrationGases; ++g) {
            // A life warning of 1 is shown by an exclamation mark after the gas name.
            gasRow << log.gasName(g, e) + (log.LifeWarning(g, e) == 1 ? QStringLiteral(" !") : QString());
            before << reading(log, g, e, log.Before(g, e), 1);
            after << reading(log, g, e, log.After(g, e), 2);
        }
        // Appended after three leading texts and seven gases, the number lands in column 10, the
        // hidden kRecordColumn. Adding a text earlier in the list would shift it. The gas row
        // carries no number, so readers must take it from the before or after row.
        before << record;
        after << record;
        const int r = kCalibrationRows * e + 1;
        cells.setRowTexts(r, 0, std::move(gasRow));
        cells.setRowTexts(r + 1, 0, std::move(before));
        cells.setRowTexts(r + 2, 0, std::move(after));
    }
    // Comes after the rows are filled and uses the same group size as the row positions above, so
    // the shading falls on gas rows.
    shadeGasRows(table, kCalibrationRows);
    alignHistoryColumns(table);
}

void ShowBumpTable(VsGrid &table, const clsHistory &log)
{
    const int entries = log.DataCount();
    P::startTable(table, 9, kBumpRows * entries + 1, header(kBumpGases));
    VsGridModel &cells = *table.gridModel();
    for (int e = 0; e < entries; ++e) {
        QStringList gasRow{QString::number(e + 1), DateText(log.Dates(e)), LoadResText(5631)};
        QStringList result{QString(), QString(), LoadResText(5682)};
        QStringList concentration{QString(), QString(), LoadResText(5681)};
        QStringList judge{QString(), QString(), LoadResText(5683)};
        for (int g = 0; g < kBumpGases; ++g) {
            gasRow << log.gasName(g, e);
            result << reading(log, g, e, log.Before(g, e), 1);
            concentration << reading(log, g, e, log.After(g, e), 2);
            const float verdict = log.Judge(g, e);
            judge << (verdict == kJudgePass   ? kPass
                      : verdict == kJudgeFail ? kFail
                                              : QStringLiteral("-----"));
        }
        // Entry 0 starts at row 1 and entry 1 at row 5; the four texts lists below follow in the
        // order gases, result, concentration, verdict.
        const int r = kBumpRows * e + 1;
        cells.setRowTexts(r, 0, std::move(gasRow));
        cells.setRowTexts(r + 1, 0, std::move(result));
        cells.setRowTexts(r + 2, 0, std::move(concentration));
        cells.setRowTexts(r + 3, 0, std::move(judge));
    }
    shadeGasRows(table, kBumpRows);
    alignHistoryColumns(table);
    // Finds the verdicts by reading the finished cells back, so it must run after the rows are
    // written and compare with the same texts that were put there. Columns before 3 hold no gas
    // values and are skipped.
    for (int r = 1; r < table.Rows(); ++r)
        for (int c = 3; c < table.Cols(); ++c) {
            const QString t = table.TextMatrix(r, c);
            if (t == kPass || t == kFail)
                P::emphasise(table, r, c);
        }
}

} // namespace BrowseHistoryTables

/*
 * Lays out the summary grid beside a browsed log, with one function per layout. Each starts with
 * prepare(), which wipes what the previous layout left, then writes rows at fixed numbers and sets
 * the alignment last. The two trend layouts share their shape: rows 0 to 7 hold label and value
 * pairs, row 8 the gas headers, and the rows below one value per gas. The short layouts take an
 * Identity filled beforehand instead of the record itself. Row numbers are a contract, since other
 * code rewrites or reads rows by index.
 */
#include "ui/panels/browse/BrowseSummary.h"

#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/modGasCommon.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "ui/grid/VsGrid.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/frmMain.h"

#include <array>

namespace BrowseSummary {

namespace {

namespace RV = RecordVariant;
using modMain::LoadResText;

constexpr int kGasSlots = 6;
// A gas whose stored maximum equals this shows dashes for its measured values. The number is exact
// in a float, so a plain != is enough.
constexpr float kNoValue = -10000.0f;
const QString kDashes = QStringLiteral("-----");
const QColor kGasHeaderBack = VbColorToQColor(VbRgb(224, 224, 224));
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// Range-flag bits of the stored values (GasListInfo kind 17).
enum RangeBit {
    // Each bit tells that one stored value belongs to the gas's low range. Flags of 66 (64 + 2)
    // put the maximum and the alarm set point there and leave the other values in the main range.
    BitWarning = 1,
    BitAlarm = 2,
    BitStel = 8,
    BitTwa = 16,
    BitAvg = 32,
    BitMax = 64,
    BitMin = 128
};

// The trend layouts pass fill as true for the label and value pairs in rows 0 to 7, and false for
// rows holding a text per gas.
void putRow(VsGrid &grid, int row, bool fill, const QVariantList &values)
{
    frmMain::PutGridRow(grid, row, 0, fill, values);
}

// One grid serves layouts of different sizes, so the state of the last one has to go first.
// Without this, rows hidden for a bar-hole log or columns hidden for unnamed gases would stay
// hidden in the next summary. The visibility of the grid as a whole is not touched here.
void prepare(VsGrid &grid, int cols, int rows)
{
    grid.Clear();
    grid.clearMerges();
    for (int r = 0; r < grid.Rows(); ++r)
        grid.setRowHidden(r, false);
    grid.setCols(cols);
    grid.setRows(rows);
    grid.setFixedRows(0);
    grid.setFixedCols(1);
    for (int c = 0; c < cols; ++c)
        grid.setColHidden(c, false);
}

// Both row bounds are included, and the columns run from firstCol to the last one. A later call
// overrides an earlier one on the same cells.
void alignRows(VsGrid &grid, int firstRow, int lastRow, int firstCol, Qt::Alignment a)
{
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstCol; c < grid.Cols(); ++c)
            grid.setCellAlignment(r, c, a);
}

// The per-gas fields a summary value is formatted with.
// Set points (suppressOver) always read as their numbers.
template <class TrendLog>
QString gasValueText(const TrendLog &log, int g, float value, int bit, bool suppressOver)
{
    // bit names the value being formatted, and its flag decides between the two sets of decimals,
    // full scale and unit.
    const int flags = log.GasListInfo(g, 17).toInt();
    QString unitOut;
    return modGasCommon::FormatGasValue(value, log.GasListInfo(g, 3).toInt(),
                                        log.GasListInfo(g, 26).toFloat(), log.GasListInfo(g, 1).toFloat(),
                                        log.GasListInfo(g, 21).toInt(), log.GasListInfo(g, 19).toFloat(),
                                        (flags & bit) != 0, log.GasListInfo(g, 4).toString(),
                                        log.GasListInfo(g, 22).toString(), unitOut, suppressOver);
}

// Reads the header texts back from the grid, so headerRow must be written before this runs.
void hideUnnamedGasColumns(VsGrid &grid, int headerRow)
{
    for (int c = 0; c < grid.Cols(); ++c)
        grid.setColHidden(c, grid.TextMatrix(headerRow, c) == modGasCommon::kEmptyGasHeader);
}

void colourGasHeader(VsGrid &grid, int headerRow)
{
    for (int c = 1; c < grid.Cols(); ++c)
        grid.setCellBackColor(headerRow, c, kGasHeaderBack);
}

// A value that holds no date becomes a default OaDate, which callers can test with isMissing().
OaDate dateOf(const QVariant &v)
{
    return RV::toDate(v).value_or(OaDate());
}

} // namespace

QString DateText(OaDate d)
{
    return modMain::FormatDateTimeText(d, QStringLiteral("General Date"));
}

void ShowIntervalSummary(VsGrid &grid, const clsInterval &log, int types)
{
    constexpr int kRows = 18, kCols = 9;
    const bool barHole = types == kKindBarHole;
    prepare(grid, kCols, kRows);
    // The average and the four set points are hidden for bar-hole logs, not removed, so the rows
    // between them keep their numbers. They are still filled in below.
    for (int r : {9, 14, 15, 16, 17})
        grid.setRowHidden(r, barHole);

    std::array<bool, kGasSlots> shown{};
    // Kind 6 is the maximum, and it stands in for all measured values: without it the average, the
    // minimum and both dates read as dashes too.
    for (int g = 0; g < kGasSlots; ++g)
        shown[size_t(g)] = log.GasListInfo(g, 6).toFloat() != kNoValue;

    // The note is added only when field 13 is not zero, with its own blanks because it sits
    // between the start date and the joining text. A missing end date leaves the span open after
    // that text.
    const QString lunch = log.GasBaseInfo(13).toInt() != 0
                              ? QLatin1Char(' ') + LoadResText(5674) + QLatin1Char(' ')
                              : QString();
    QString span = DateText(dateOf(log.GasBaseInfo(2))) + lunch + LoadResText(5676);
    const OaDate end = dateOf(log.GasBaseInfo(3));
    if (!end.isMissing())
        span += DateText(end);

    putRow(grid, 0, true, {LoadResText(5604), LoadResText(5605)});
    putRow(grid, 1, true, {LoadResText(5606), RV::toText(log.GasBaseInfo(0))});
    putRow(grid, kRowSamplingDate, true, {LoadResText(5607), span});
    putRow(grid, 3, true, {LoadResText(5608), RV::toText(log.GasBaseInfo(8))});
    putRow(grid, 4, true, {LoadResText(5609), RV::toText(log.GasBaseInfo(7))});
    putRow(grid, 5, true, {LoadResText(5610), RV::toText(log.GasBaseInfo(6))});
    if (barHole)
        putRow(grid, kRowDataCount, true, {kDashes, kDashes});
    else
        putRow(grid, kRowDataCount, true,
               {LoadResText(5611), QString::number(log.DataCount() + log.EventCount())});
    putRow(grid, 7, true, {LoadResText(5612), QString::number(log.GasBaseInfo(10).toInt())});

    QVariantList header{LoadResText(5750)};
    for (int g = 0; g < kGasSlots; ++g)
        header << modGasCommon::LogGasHeader(&log, g);
    putRow(grid, 8, false, header);

    // This helper and dateRow capture shown by reference and read it when called, so the rows they
    // write depend on what shown holds at that moment.
    auto valueRow = [&](int row, int label, int kind, int bit, bool setPoint) {
        QVariantList texts{LoadResText(label)};
        for (int g = 0; g < kGasSlots; ++g)
            texts << (shown[size_t(g)]
                          ? gasValueText(log, g, log.GasListInfo(g, kind).toFloat(), bit, setPoint)
                          : kDashes);
        putRow(grid, row, false, texts);
    };
    // Needs two kinds per gas, the value and the date belonging to it: 6 with 8 for the maximum, 7
    // with 9 for the minimum.
    auto dateRow = [&](int row, int label, int valueKind, int dateKind) {
        QVariantList texts{LoadResText(label)};
        for (int g = 0; g < kGasSlots; ++g)
            texts << (shown[size_t(g)] ? modMain::FormatDateNoYear(log.GasListInfo(g, valueKind).toFloat(),
                                                                   dateOf(log.GasListInfo(g, dateKind)))
                                       : kDashes);
        putRow(grid, row, false, texts);
    };
    valueRow(9, 5613, 5, BitAvg, false);
    valueRow(10, 5614, 6, BitMax, false);
    dateRow(11, 5663, 6, 8);
    valueRow(12, 5615, 7, BitMin, false);
    dateRow(13, 5664, 7, 9);

    // From here on shown holds the enabled flag of each gas instead of the presence of a maximum.
    // The set points below depend on that, so moving this above the measured rows would change
    // which gases get dashes there.
    for (int g = 0; g < kGasSlots; ++g)
        shown[size_t(g)] = RV::toYesNo(log.GasListInfo(g, 10)).value_or(false);
    valueRow(14, 5642, 11, BitWarning, true);
    valueRow(15, 5643, 12, BitAlarm, true);
    valueRow(16, 5644, 14, BitStel, true);
    valueRow(17, 5645, 15, BitTwa, true);

    hideUnnamedGasColumns(grid, 8);
    colourGasHeader(grid, 8);
    alignRows(grid, 0, 0, 0, Qt::AlignCenter);
    alignRows(grid, 1, 7, 0, kLeft);
    alignRows(grid, 8, kRows - 1, 1, Qt::AlignCenter);
    // The two date rows go back to the left, label included. This has to follow the centring of
    // rows 8 to 17, which covers them as well.
    alignRows(grid, 11, 11, 0, kLeft);
    alignRows(grid, 13, 13, 0, kLeft);
    // Works on the texts in place, so it comes after rows 0 to 7 are written.
    grid.MergeEqualCells(0, 7);
}

void ShowAlarmSummary(VsGrid &grid, const clsAlarm &log)
{
    constexpr int kRows = 13, kCols = 8;
    prepare(grid, kCols, kRows);

    // No measured values are shown in this layout, so the enabled flag alone decides between a set
    // point and dashes.
    std::array<bool, kGasSlots> enabled{};
    for (int g = 0; g < kGasSlots; ++g)
        enabled[size_t(g)] = RV::toYesNo(log.GasListInfo(g, 10)).value_or(false);

    putRow(grid, 0, true, {LoadResText(5604), LoadResText(5605)});
    putRow(grid, 1, true, {LoadResText(5606), RV::toText(log.GasBaseInfo(0))});
    putRow(grid, 2, true, {LoadResText(5616), DateText(dateOf(log.GasBaseInfo(2)))});
    putRow(grid, 3, true, {LoadResText(5608), RV::toText(log.GasBaseInfo(8))});
    putRow(grid, 4, true, {LoadResText(5609), RV::toText(log.GasBaseInfo(7))});
    putRow(grid, 5, true, {LoadResText(5610), RV::toText(log.GasBaseInfo(6))});
    putRow(grid, 6, true, {LoadResText(5611), QString::number(log.DataCount())});
    putRow(grid, 7, true, {LoadResText(5612), QString::number(log.GasBaseInfo(10).toInt())});

    QVariantList header{LoadResText(5750)};
    for (int g = 0; g < kGasSlots; ++g)
        header << modGasCommon::LogGasHeader(&log, g);
    putRow(grid, 8, false, header);

    // One line of the set-point block: the text number of its label, the GasListInfo kind of its
    // value and the range bit that goes with it.
    struct SetPoint {
        int label, kind, bit;
    };
    constexpr SetPoint kSetPoints[] = {
        {5642, 11, BitWarning}, {5643, 12, BitAlarm}, {5644, 14, BitStel}, {5645, 15, BitTwa}};
    // Entry k goes to row 9 + k, so the STEL entry at k = 2 fills row 11. The four entries end at
    // row 12, the last of the 13; adding one means raising kRows.
    for (size_t k = 0; k < std::size(kSetPoints); ++k) {
        QVariantList texts{LoadResText(kSetPoints[k].label)};
        for (int g = 0; g < kGasSlots; ++g)
            texts << (enabled[size_t(g)]
                          ? gasValueText(log, g, log.GasListInfo(g, kSetPoints[k].kind).toFloat(),
                                         kSetPoints[k].bit, true)
                          : kDashes);
        putRow(grid, 9 + int(k), false, texts);
    }

    hideUnnamedGasColumns(grid, 8);
    colourGasHeader(grid, 8);
    alignRows(grid, 0, 0, 0, Qt::AlignCenter);
    alignRows(grid, 1, 7, 0, kLeft);
    alignRows(grid, 8, kRows - 1, 1, Qt::AlignCenter);
    grid.MergeEqualCells(0, 7);
}

void ShowIdentitySummary(VsGrid &grid, const Identity &id)
{
    // Two columns are enough for label and value, so nothing is filled across or merged as in the
    // trend layouts.
    prepare(grid, 2, 5);
    putRow(grid, 0, false, {LoadResText(5604), LoadResText(5605)});
    putRow(grid, 1, false, {LoadResText(5608), id.serialNo});
    putRow(grid, 2, false, {LoadResText(5609), id.stationId});
    putRow(grid, 3, false, {LoadResText(5610), id.userId});
    putRow(grid, 4, false, {LoadResText(5668), DateText(id.lastDownload)});
    alignRows(grid, 0, 0, 0, Qt::AlignCenter);
    alignRows(grid, 1, 3, 0, kLeft);
}

void ShowPeriodSummary(VsGrid &grid, const Identity &id)
{
    prepare(grid, 2, 3);
    putRow(grid, 0, false, {LoadResText(5604), LoadResText(5605)});
    // Uses only the period and the serial number, the fields that periodOf fills.
    putRow(grid, 1, false,
           {LoadResText(5607), DateText(id.periodStart) + QStringLiteral(" - ") + DateText(id.periodEnd)});
    putRow(grid, 2, false, {LoadResText(5608), id.serialNo});
    alignRows(grid, 0, 0, 0, Qt::AlignCenter);
    alignRows(grid, 1, 2, 0, kLeft);
}

void HideSummary(VsGrid &grid)
{
    // The old content is cleared as well as hidden, so reading the grid by row number cannot pick
    // up the previous log's texts.
    prepare(grid, 1, 1);
    grid.setVisible(false);
}

} // namespace BrowseSummary

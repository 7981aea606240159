/*
 * Turns one instrument's data into label texts and grid cells. Fill decides once whether the
 * connected or the empty layout applies and passes that answer to the grid fillers, so the three
 * grids agree. A filler starts its grid afresh, writes the rows, aligns them and only then lets
 * the grid redraw. Readings pass through one formatter that picks decimals and unit by range,
 * while gases not shown as enabled get dashes in the history grids. The panel lays itself out
 * after a fill, because the new texts decide the widths.
 */
#include "ui/panels/instrument/InstrumentPanelFill.h"

#include "model/InstrumentGas.h"
#include "model/clsInstrument.h"
#include "records/DueDate.h"
#include "shared/modGasCommon.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "shared/modMainValues.h"
#include "shared/modSettings.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/instrument/InstrumentPanel.h"

#include <QLabel>

namespace InstrumentPanelFill {

namespace {

const QString kDashes = QStringLiteral("-----");
// Compared with what LogGasHeader returns, so it must stay the exact text for a slot without a
// gas; otherwise the alarm grid would format points for an empty slot.
const QString kNoGas = QStringLiteral("----(---)");
const QColor kOverdue(255, 0, 0), kDueSoon(255, 128, 0), kFurtherRange(0, 255, 0);

QString text(int number)
{
    return modMain::LoadResText(number);
}

// Clear, size, title row merged over the data columns, header row.
void startGrid(VsGrid *grid, int cols, int rows, const QString &title, const QStringList &headers)
{
    // Redrawing is still off when this returns: the caller must turn it on again after its last
    // cell, as both fillers do.
    grid->setRedraw(false);
    grid->clearMerges();
    grid->Clear();
    grid->setCols(cols);
    grid->setRows(rows);
    grid->setFixedRows(2);
    grid->setFixedCols(1);
    grid->Clear();
    // The title goes into each data column because the merge below joins neighbouring cells of
    // equal text; column 0 stays out of it.
    for (int c = 1; c < cols; ++c)
        grid->setTextMatrix(0, c, title);
    for (int c = 0; c < cols && c < headers.size(); ++c)
        grid->setTextMatrix(1, c, headers[c]);
    grid->MergeEqualCells(0, 0);
    grid->setCellAlignment(0, 1, Qt::AlignCenter);
    grid->setCellAlignment(1, 0, Qt::AlignCenter);
}

void putRow(VsGrid *grid, int row, int startCol, const QStringList &values)
{
    // Values past the last column are dropped, and cells that get no value keep what they had.
    for (int i = 0; i < values.size() && startCol + i < grid->Cols(); ++i)
        grid->setTextMatrix(row, startCol + i, values[i]);
}

void centre(VsGrid *grid, int fromRow, int fromCol)
{
    for (int r = fromRow; r < grid->Rows(); ++r)
        for (int c = fromCol; c < grid->Cols(); ++c)
            grid->setCellAlignment(r, c, Qt::AlignCenter);
}

void dueCell(VsGrid *grid, int row, int col, OaDate date, int limit, const Source &src)
{
    // Without a date there is nothing to count from, so the cell stays blank and uncoloured.
    if (DueDate::GetDateText(date).isEmpty())
        return;
    switch (DueDate::GetDueState(date, limit, src.now, src.warnDays)) {
    case DueDate::Overdue:
        grid->setTextMatrix(row, col, text(5637));
        grid->setCellBackColor(row, col, kOverdue);
        break;
    case DueDate::DueSoon:
        grid->setTextMatrix(
            row, col, modMain::LoadResText(5638, QVariantList{DueDate::DaysLeft(date, limit, src.now)}));
        grid->setCellBackColor(row, col, kDueSoon);
        break;
    default:
        grid->setTextMatrix(row, col, QString::number(DueDate::DaysLeft(date, limit, src.now)));
        break;
    }
}

QString configuredHeader(const clsInstrument &cfg, int c)
{
    return modGasCommon::GasHeaderText(cfg.gasName(c), cfg.GasUnit(c), cfg.GasFullScale(c), cfg.GasPoint(c));
}

// The calibration and the bump grid differ only in their fields, headers and
// the A.Cal. copy; one description drives both.
struct HistoryGrid {
    bool calibration;
    int titleText;
    // The empty layout has no range column, so its list starts with the gas caption and the date
    // follows at once.
    QList<int> emptyHeaders, connectedHeaders; // connected: after "Gas" and the empty range column
};

struct Reading {
    OaDate date;
    QString first, second;
};

// One shape for both kinds of record: before and after for a calibration, result and concentration
// for a bump test. The texts are still raw, with their range letter in front.
Reading reading(const clsInstrument &in, bool calibration, bool high, int c)
{
    if (calibration)
        return high ? Reading{in.SO_Hi_Date(c), in.SO_Hi_Before(c), in.SO_Hi_After(c)}
                    : Reading{in.SO_Lo_Date(c), in.SO_Lo_Before(c), in.SO_Lo_After(c)};
    return high ? Reading{in.BO_Hi_Date(c), in.BO_Hi_Result(c), in.BO_Hi_Conc(c)}
                : Reading{in.BO_Lo_Date(c), in.BO_Lo_Result(c), in.BO_Lo_Conc(c)};
}

void fillHistoryGrid(VsGrid *grid, const HistoryGrid &g, bool connected, const Source &src)
{
    const QString title = text(g.titleText);
    const int extra = g.calibration ? 1 : 0; // the A.Cal. column
    if (!connected) {
        QStringList headers;
        for (int t : g.emptyHeaders)
            headers << text(t);
        startGrid(grid, 5 + extra, 9, title, headers);
        for (int c = 0; c <= 6; ++c) {
            // The date and the last cell stay blank with dashes between them: a calibration row
            // has 1 + 1 + 3 + 1 = 6 cells, a bump row 5, matching the column count above.
            QStringList row{configuredHeader(src.configured, c), QString()};
            for (int i = 0; i < 2 + extra; ++i)
                row << kDashes;
            row << QString();
            putRow(grid, c + 2, 0, row);
        }
    } else {
        QStringList headers{text(5631), QString()};
        for (int t : g.connectedHeaders)
            headers << text(t);
        const int cols = 6 + extra;
        // Two heading rows, seven high-range rows and seven low-range rows make 16.
        startGrid(grid, cols, 16, title, headers);
        const clsInstrument &in = src.instrument;
        const int limit = g.calibration ? in.CalLimit() : in.BumpLimit();
        bool lowRow = false;
        for (int c = 0; c <= 6; ++c) {
            for (bool high : {true, false}) {
                // A channel without a second range leaves its low row blank; the rows below do not
                // move up.
                if (!high && in.S4_W_Range(c) == 0)
                    continue;
                // Channel 0 has rows 2 and 9, channel 6 has rows 8 and 15.
                const int row = c + (high ? 2 : 9);
                if (!ShownEnabled(in, c)) {
                    QStringList dashes{modGasCommon::LogGasHeader(in, c), QString()};
                    for (int i = 2; i < cols; ++i)
                        dashes << kDashes;
                    putRow(grid, row, 0, dashes);
                    continue;
                }
                // Only a low row with real readings counts; a dashed one does not bring the range
                // column into view.
                lowRow |= !high;
                // For the high row of channel 6 the stored category picks the slot that gives
                // header, decimals and unit: category 2 gives slot 8. Date and readings are still
                // taken from channel 6 itself.
                const int slot = (high && c == 6) ? 6 + (g.calibration ? in.SO_CAT() : in.BO_CAT()) : c;
                QString header = modGasCommon::LogGasHeader(in, slot);
                if (g.calibration && in.GasLifeWarning(c) == 1)
                    header += QStringLiteral(" !");
                const Reading r = reading(in, g.calibration, high, c);
                QStringList values{header, high ? QStringLiteral("(Hi)") : QStringLiteral("(Lo)"),
                                   DueDate::GetDateText(r.date), TaggedValueText(in, r.first, slot),
                                   TaggedValueText(in, r.second, slot)};
                // The A.Cal. column repeats the after value, which leaves the last column free for
                // the due cell.
                if (g.calibration)
                    values << values.last();
                putRow(grid, row, 0, values);
                dueCell(grid, row, cols - 1, r.date, limit, src);
            }
        }
        // When no low row has readings, the column telling (Hi) from (Lo) says nothing and is
        // hidden.
        grid->setColHidden(1, !lowRow);
    }
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < grid->Cols(); ++c)
            grid->setCellAlignment(r, c, Qt::AlignCenter);
    centre(grid, 2, 2);
    grid->setRedraw(true);
}

void fillAlarmGrid(VsGrid *grid, bool connected, const Source &src)
{
    // Connected, slots 0 to 8 fill rows 2 to 10; otherwise the seven configured channels fill rows
    // 2 to 8.
    startGrid(grid, 5, connected ? 11 : 9, text(5672),
              {text(5640), text(5642), text(5643), text(5644), text(5645)});
    if (!connected) {
        for (int c = 0; c <= 6; ++c)
            putRow(grid, c + 2, 0, {configuredHeader(src.configured, c), kDashes, kDashes, kDashes, kDashes});
    } else {
        const clsInstrument &in = src.instrument;
        for (int s = 0; s <= 8; ++s) {
            const QString header = modGasCommon::LogGasHeader(in, s);
            grid->setTextMatrix(s + 2, 0, header);
            if (header != kNoGas)
                putRow(grid, s + 2, 1,
                       {AlarmPointText(in, in.A7_1st_Rng(s), in.A7_1st_Data(s), s),
                        AlarmPointText(in, in.A7_2nd_Rng(s), in.A7_2nd_Data(s), s),
                        AlarmPointText(in, in.A7_Stel_Rng(s), in.A7_Stel_Data(s), s),
                        AlarmPointText(in, in.A7_Twa_Rng(s), in.A7_Twa_Data(s), s)});
        }
        // Rows 9 and 10 hold slots 7 and 8, which the history grid can reach only through channel
        // 6's category.
        grid->setCellBackColor(9, 0, kFurtherRange);
        grid->setCellBackColor(10, 0, kFurtherRange);
    }
    centre(grid, 1, 1);
    grid->setRedraw(true);
}

} // namespace

bool ShownEnabled(const clsInstrument &instrument, int slot)
{
    // The bounds are tested before the array is indexed; from slot 5 on the instrument's setting
    // alone decides.
    return instrument.GasEnabled(slot) != 0 ||
           (slot >= 0 && slot < 5 && modSettings::GasLocked[size_t(slot)]);
}

bool IsConnected(int linkStatus, const clsInstrument &instrument)
{
    // Both parts must hold: link state 2 with CommFlags 0 still gives the empty layout.
    return linkStatus != 0 && linkStatus != 1 && instrument.CommFlags() != 0;
}

QString RangeValueText(const clsInstrument &inst, bool firstRange, const QString &count, int slot)
{
    bool numeric = false;
    count.toDouble(&numeric);
    // An empty text is no number either, so it comes back empty and without a unit.
    if (!numeric)
        return count;
    const int decimals = firstRange ? inst.GasPoint(slot) : inst.GasPoint_l(slot);
    const QString unit = firstRange ? inst.GasUnit(slot) : inst.GasUnit_l(slot);
    // The same decimals scale the count and format the result, so both must come from the same
    // range.
    return modMain::FormatByDecimals(modMain::ScaledTextToValue(count, decimals), decimals) +
           QLatin1Char(' ') + unit;
}

QString TaggedValueText(const clsInstrument &instrument, const QString &raw, int slot)
{
    // "H0123" gives the count "0123" in the first range; any other first letter selects the
    // second. The first character is dropped whatever it is.
    return RangeValueText(instrument, raw.startsWith(QLatin1Char('H')), raw.mid(1).trimmed(), slot);
}

QString AlarmPointText(const clsInstrument &instrument, const QString &rng, const QString &data, int slot)
{
    // Trimmed first, so a padded unset mark is still recognised.
    const QString t = data.trimmed();
    if (t == QLatin1String(modMain::kScaledOverText))
        return {};
    return RangeValueText(instrument, rng == QLatin1String("H"), t, slot);
}

void Fill(InstrumentPanel &panel, const Source &src)
{
    // The panel is hidden while its contents are rebuilt, and the state found here is put back at
    // the end.
    const bool wasVisible = panel.isVisible();
    panel.setVisible(false);
    const bool connected = IsConnected(src.linkStatus, src.instrument);
    // These four stay hidden in both layouts, though 7 and 9 still get their texts below. Layout
    // measures only labels that are not hidden, so they do not widen the frame.
    for (int i = 6; i <= 9; ++i)
        panel.lblInst[size_t(i)]->setVisible(false);
    if (connected) {
        panel.setTitle(text(5059));
        panel.lblInst[3]->setText(src.instrument.SerialNo());
        panel.lblInst[4]->setText(src.instrument.StationID());
        panel.lblInst[5]->setText(src.instrument.UserID());
        // Padded with zeros to five digits: 42 shows as 00042.
        panel.lblInst[7]->setText(
            QStringLiteral("%1").arg(src.instrument.RomNumber(), 5, 10, QLatin1Char('0')));
        panel.lblInst[9]->setText(src.instrument.SUM());
    } else {
        panel.setTitle(text(5057));
        // Cleared so that no value of an instrument shown earlier stays beside the empty grids.
        for (int i : {3, 4, 5, 7, 9})
            panel.lblInst[size_t(i)]->clear();
    }
    // The connected list leaves out 5631, because the filler puts that caption and the blank range
    // caption in front itself.
    fillHistoryGrid(panel.vfgInst,
                    {true, 5626, {5631, 5632, 5633, 5634, 5635, 5636}, {5632, 5633, 5634, 5635, 5636}},
                    connected, src);
    fillHistoryGrid(panel.vfgBump, {false, 5684, {5631, 5685, 5682, 5681, 5686}, {5685, 5682, 5681, 5686}},
                    connected, src);
    fillAlarmGrid(panel.vfgInstSensor, connected, src);
    panel.setVisible(wasVisible);
}

} // namespace InstrumentPanelFill

/*
 * Builds the browse grid's tables for snapshots and leak checks out of a record object. A Show
 * function sizes the grid through startTable, writes whole rows of finished text into the grid's
 * model, and ends with the alignment; colours are set on the grid itself. Readings take one path:
 * range settings come from the log's header or from the row's own, and reading() turns a value, a
 * range and a low-range choice into text. Nothing is kept between calls, so a table is rebuilt in
 * full each time.
 */
#include "ui/panels/browse/BrowseSnapTables.h"

#include "records/RecordVariant.h"
#include "records/clsLeak.h"
#include "records/clsSnapShot.h"
#include "shared/modGasCommon.h"
#include "shared/modGasCommonCodes.h"
#include "shared/modMainTexts.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseSummary.h"
#include "ui/panels/browse/BrowseTableParts.h"
#include "ui/shell/EventColours.h"

#include <array>
#include <utility>

namespace BrowseSnapTables {

namespace {

namespace RV = RecordVariant;
using BrowseSummary::DateText;
using modMain::LoadResText;
namespace P = BrowseTableParts;

constexpr int kGasSlots = 6;
constexpr int kTemperatureSlot = 6;
constexpr int kSlots = 7; // gases and the temperature
constexpr int kFirstGasColumn = 4;
constexpr int kBenzeneInstant = 4;
// Status bit of a benzene-mode reading taken in its second range.
constexpr int kBenzeneLowRangeBit = 0x40;
const QString kTemperature = QStringLiteral("Temperature");

// The range settings a reading is formatted with.
struct Range {
    int decimals = 0, decimalsLo = 0;
    float fullScale = 0, fullScaleLo = 0, lowerLimit = 0;
    QString unit, unitLo;
};

// From GasListInfo (the selected log's header) or GasListEvent (a listed row's own).
template <class Get>
Range rangeFrom(Get get)
{
    // The kind numbers are the same whichever source stands behind get. The Lo fields mirror the
    // first three, 18 kinds further on: 1 and 19, 3 and 21, 4 and 22. A number that cannot be
    // converted becomes 0.
    Range r;
    r.fullScale = RV::toSingle(get(1)).value_or(0);
    r.decimals = RV::toInt16(get(3)).value_or(0);
    r.unit = RV::toText(get(4));
    r.fullScaleLo = RV::toSingle(get(19)).value_or(0);
    r.decimalsLo = RV::toInt16(get(21)).value_or(0);
    r.unitLo = RV::toText(get(22));
    r.lowerLimit = RV::toSingle(get(26)).value_or(0);
    return r;
}
Range headerRange(const SnapRecordBase &log, int g)
{
    return rangeFrom([&](int kind) { return log.GasListInfo(g, kind); });
}
Range rowRange(const SnapRecordBase &log, int g, int row)
{
    return rangeFrom([&](int kind) { return log.GasListEvent(g, row, kind); });
}

// The caller decides lowRange, because the tables take it from different places: a LoFlag bit per
// slot, or a status bit in benzene mode. The unit handed back in unitOut is dropped, since only
// the text is shown.
QString reading(float value, const Range &r, bool lowRange)
{
    QString unitOut;
    return modGasCommon::FormatGasValue(value, r.decimals, r.lowerLimit, r.fullScale, r.decimalsLo,
                                        r.fullScaleLo, lowRange, r.unit, r.unitLo, unitOut, false);
}

// A reading whose range has no unit text is a bare number: it gets the
// selected log's unit of the gas.
QString withUnit(QString text, const QString &headerUnit)
{
    // With a header unit of ppm, "12" becomes "12 ppm". An empty text or one that is not purely a
    // number comes back unchanged.
    const QString t = text.trimmed();
    if (!t.isEmpty() && RV::isNumeric(t))
        text += QLatin1Char(' ') + headerUnit;
    return text;
}

// The status bits as the 16-bit number they were stored as.
int statusBits(const QVariant &v)
{
    return RV::toInt16(v).value_or(0);
}

void finishCentred(VsGrid &table)
{
    P::alignColumns(table, P::kCentre, {1}, P::kLeft);
    P::centreEveryCell(table);
}

} // namespace

// Snapshot i fills rows 2i + 1 (values) and 2i + 2 (status) below the header, so i = 2 takes rows
// 5 and 6. An empty log leaves the header row alone.
void ShowSnapshotTable(VsGrid &table, const clsSnapShot &log)
{
    const int n = log.SnapCount();
    QStringList header{LoadResText(5620), LoadResText(5610), LoadResText(5609), LoadResText(5621)};
    for (int g = 0; g < kGasSlots; ++g)
        header << modGasCommon::LogGasHeader(&log, g);
    header << kTemperature;
    P::startTable(table, kFirstGasColumn + kSlots, 2 * n + 1, std::move(header));

    // Read once per slot, as the header does not change from row to row. The decimals serve the
    // status texts only; a value is formatted with its row's own range.
    std::array<QString, kSlots> headerUnit;
    std::array<int, kSlots> headerDecimals{};
    for (int g = 0; g < kSlots; ++g) {
        const Range r = headerRange(log, g);
        headerUnit[size_t(g)] = r.unit;
        headerDecimals[size_t(g)] = r.decimals;
    }
    VsGridModel &cells = *table.gridModel();
    for (int i = 0; i < n; ++i) {
        const int flags = log.LoFlag(i);
        QStringList values{QString::number(i + 1), log.UserID(i), log.StationID(i), DateText(log.GasDate(i))};
        // The four empty texts stand under number, user, station and date, so that the status
        // texts start at kFirstGasColumn like the values above them.
        QStringList status{QString(), QString(), QString(), QString()};
        std::array<qint16, kSlots> codes{};
        // Bit g of flags picks the low range for slot g: flags of 65 (64 + 1) mean slot 0 and the
        // temperature slot 6.
        for (int g = 0; g < kSlots; ++g) {
            // Each listed snapshot is read in the ranges it was taken with.
            const QString text = reading(log.GasValue(g, i), rowRange(log, g, i), (flags & (1 << g)) != 0);
            values << withUnit(text, headerUnit[size_t(g)]);
            codes[size_t(g)] = modGasCommon::StatusCodeFromBits(statusBits(log.GasEvent(g, i)));
            status << modGasCommon::StatusText(codes[size_t(g)], headerDecimals[size_t(g)]);
        }
        const int r = 2 * i + 1;
        cells.setRowTexts(r, 0, std::move(values));
        cells.setRowTexts(r + 1, 0, std::move(status));
        for (int g = 0; g < kSlots; ++g) {
            const qint32 colour = EventColours::EventColor(codes[size_t(g)], 0);
            // A colour of 0 means none, and the cell keeps its background.
            if (colour != 0)
                table.setCellBackColor(r + 1, kFirstGasColumn + g, EventColours::toQColor(colour));
        }
    }
    finishCentred(table);
    P::hideUnnamedGasColumns(table);
}

int BenzeneGas(const clsSnapShot &log)
{
    for (int g = 0; g < kGasSlots; ++g)
        if (modGasCommon::LogGasHeader(&log, g) != modGasCommon::kEmptyGasHeader)
            return g;
    return kTemperatureSlot;
}

void ShowBenzeneTable(VsGrid &table, const clsSnapShot &log)
{
    const int n = log.SnapCount();
    const int g = BenzeneGas(log);
    P::startTable(table, 6, n + 1,
                  {LoadResText(5620), LoadResText(5610), LoadResText(5609), LoadResText(5621),
                   LoadResText(5690), modGasCommon::LogGasHeader(&log, g)});
    // The header's range serves all rows here, unlike in ShowSnapshotTable. The low range comes
    // from the row's status: 0x41 has bit 0x40 set and selects it, 0x01 does not.
    const Range range = headerRange(log, g);
    VsGridModel &cells = *table.gridModel();
    for (int i = 0; i < n; ++i) {
        const bool lowRange = (statusBits(log.GasEvent(g, i)) & kBenzeneLowRangeBit) != 0;
        cells.setRowTexts(i + 1, 0,
                          {QString::number(i + 1), log.UserID(i), log.StationID(i), DateText(log.GasDate(i)),
                           LoadResText(log.LunchBreak(i) == kBenzeneInstant ? 5691 : 5692),
                           withUnit(reading(log.GasValue(g, i), range, lowRange), range.unit)});
    }
    finishCentred(table);
}

void ShowLeakTable(VsGrid &table, const clsLeak &log)
{
    const int n = log.LeakCount();
    QStringList header{LoadResText(5620), LoadResText(5610), LoadResText(5609), QStringLiteral("  "),
                       LoadResText(5621)};
    // The same flags build the header and the rows, which keeps both in step. With slots 0, 2 and
    // 6 enabled there are 5 + 3 = 8 columns, and slot 2 lands in column 6. A flag that cannot be
    // read counts as off.
    std::array<bool, kSlots> enabled{};
    for (int s = 0; s < kSlots; ++s) {
        enabled[size_t(s)] = RV::toYesNo(log.GasListInfo(s, 10)).value_or(false);
        if (enabled[size_t(s)])
            header << (s == kTemperatureSlot ? kTemperature : modGasCommon::LogGasHeader(&log, s));
    }
    // Taken before the header is moved away, as its size cannot be relied on afterwards.
    const int cols = int(header.size());
    P::startTable(table, cols, n + 1, std::move(header));

    VsGridModel &cells = *table.gridModel();
    const QColor yellow = P::rgb(255, 255, 0);
    for (int i = 0; i < n; ++i) {
        const int flags = log.LoFlag(i);
        const QString mode = log.GasMode(i);
        QStringList row{QString::number(i + 1), log.UserID(i), log.StationID(i), mode,
                        DateText(log.GasDate(i))};
        for (int s = 0; s < kSlots; ++s)
            if (enabled[size_t(s)])
                row << reading(log.GasValue(s, i), rowRange(log, s, i), (flags & (1 << s)) != 0);
        cells.setRowTexts(i + 1, 0, std::move(row));
        // The comparison is exact, so other spellings or cases of the mode stay uncoloured.
        if (mode == QLatin1String("BASE"))
            table.setRowBackColor(i + 1, yellow);
    }
    finishCentred(table);
}

} // namespace BrowseSnapTables

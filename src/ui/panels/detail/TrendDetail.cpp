// The per-gas grids of the trend logs: interval trends and bar-hole logs
// (statistics and set points from the Log_head row) and alarm trends (the
// readings at the alarm moment from the trend file, and the set points).
#include "records/AlarmMoment.h"
#include "shared/modMain.h"
#include "ui/panels/detail/DetailGrid.h"
#include "ui/panels/detail/DetailParts.h"

#include <array>

namespace LogDetail {

using namespace parts;

namespace {

// Column 0 holds the row labels, so the grids are kGasCols + 1 = 7 columns wide and gas n sits in
// column n.
constexpr int kGasCols = 6;
// The rows above it hold the log's own properties. The literal row numbers used below (1 to 7
// merged, values from 9 on) depend on this value and must move with it.
constexpr int kTrendGasHeaderRow = 8;

std::array<GasRange, kGasCols> headGases(const DbRow &head)
{
    std::array<GasRange, kGasCols> g;
    for (int n = 1; n <= kGasCols; ++n)
        g[size_t(n - 1)] = gasRange(head, n);
    return g;
}

void putGasHeaderRow(DetailGrid &g, const std::array<GasRange, kGasCols> &gas)
{
    QStringList cells{modMain::LoadResText(5750)};
    for (const GasRange &r : gas)
        cells << r.header();
    g.put(kTrendGasHeaderRow, false, cells);
}

// One row of stored values: Gas<n><column>, in the second range where the
// row's bit of Gas<n>LoFlag is set; a disabled gas shows "-----".
void putValueRow(DetailGrid &g, int row, int label, const DbRow &head,
                 const std::array<GasRange, kGasCols> &gas, const QString &column, int bit, bool suppressOver)
{
    QStringList cells{modMain::LoadResText(label)};
    for (int n = 1; n <= kGasCols; ++n) {
        const GasRange &r = gas[size_t(n - 1)];
        const QString p = QStringLiteral("Gas%1").arg(n);
        // The dash still takes up a cell, so the gases after a disabled one stay in their own
        // columns.
        if (!r.enabled) {
            cells << kDashes;
            continue;
        }
        // One number carries a bit for each stored value. LoFlag = 96 is 32 + 64, so the average
        // and the maximum use the second range and the minimum does not. A null flag reads as 0,
        // the first range.
        const int flags = head.value(p + QStringLiteral("LoFlag")).toInt();
        cells << gasValue(head.value(p + column), r, flags & bit, suppressOver);
    }
    g.put(row, false, cells);
}

// The set points stored with the log: always as numbers, never "OVER".
void putSetPointRows(DetailGrid &g, int firstRow, const DbRow &head,
                     const std::array<GasRange, kGasCols> &gas)
{
    struct SetPoint {
        int label;
        const char *column;
        int bit;
    };
    // The order here is the order of the rows: from firstRow 14 the rows are 14 Warning, 15 Alarm,
    // 16 STEL and 17 TWA. Each bit must match the one stored in LoFlag for that column.
    static const SetPoint kRows[] = {
        {5642, "Warning", 1}, {5643, "Alarm", 2}, {5644, "STEL", 8}, {5645, "TWA", 16}};
    int row = firstRow;
    for (const SetPoint &s : kRows)
        putValueRow(g, row++, s.label, head, gas, QString::fromLatin1(s.column), s.bit, true);
}

// The end of every per-gas layout: absent gases' columns hidden, the gas
// headers grey, headers and gas cells centred, the log rows merged.
void finishPerGas(DetailGrid &g)
{
    g.hideAbsentGasColumns(kTrendGasHeaderRow);
    g.greyGasHeaders(kTrendGasHeaderRow);
    g.alignAllCols(Left);
    g.alignBlock(0, 0, 0, -1, Centre);
    g.alignBlock(kTrendGasHeaderRow, 1, -1, -1, Centre);
    g.setMergeRows(1, 7, true);
    g.setMergeRows(kTrendGasHeaderRow, g.rows() - 1, false);
}

} // namespace

// Serves two kinds of log with one layout of 18 rows, then hides the rows that do not apply. A log
// without a head row counts as success and ends early; false comes only from a failed start.
bool ShowIntervalDetail(VsGrid &grid, const QString &key, const QString &model, LogDatabase &db,
                        const Options &options)
{
    DetailGrid g(grid);
    DbRow head;
    bool found = false;
    if (!startPropertyGrid(g, 18, kGasCols + 1, db, key, model, head, found, options))
        return false;
    if (!found)
        return true;

    QString period = dateText(head.value(QStringLiteral("Dates")));
    if (head.value(QStringLiteral("LunchBreak")).toInt() != 0)
        period += QLatin1Char(' ') + modMain::LoadResText(5674) + QLatin1Char(' ');
    period += modMain::LoadResText(5676);
    // A null or missing end date leaves the period open after the joining text, with no date
    // behind it.
    const QVariant last = head.value(QStringLiteral("Last"));
    if (!last.isNull() && !DbValue::toDate(last).isMissing())
        period += dateText(last);
    putIdentityRows(g, head, 5607, period);

    // The last word of the key decides the kind: "G" is an interval trend. For the other kind row
    // 6 shows dashes, and the average and set point rows are hidden further down.
    const bool interval = modMain::LastWord(key) == QLatin1String("G");
    if (interval)
        g.put(6, true, {modMain::LoadResText(5611), numberText(head.value(QStringLiteral("Dcount")))});
    else
        g.put(6, true, {kDashes, kDashes});
    g.put(7, true, {modMain::LoadResText(5612), numberText(head.value(QStringLiteral("Interval")))});

    const auto gas = headGases(head);
    putGasHeaderRow(g, gas);
    putValueRow(g, 9, 5613, head, gas, QStringLiteral("Avr"), 32, options.suppressOver);
    putValueRow(g, 10, 5614, head, gas, QStringLiteral("Max"), 64, options.suppressOver);
    putValueRow(g, 12, 5615, head, gas, QStringLiteral("Min"), 128, options.suppressOver);
    // Rows 11 and 13 lie directly under the maximum and minimum they belong to. For "Max" and gas
    // 2 the columns read are Gas2Max and Gas2MaxDate.
    for (const auto &[row, label, which] : {std::tuple{11, 5663, "Max"}, std::tuple{13, 5664, "Min"}}) {
        QStringList cells{modMain::LoadResText(label)};
        for (int n = 1; n <= kGasCols; ++n) {
            const QString p = QStringLiteral("Gas%1").arg(n) + QLatin1String(which);
            if (!gas[size_t(n - 1)].enabled) {
                cells << kDashes;
                continue;
            }
            const QVariant value = head.value(p);
            const QVariant date = head.value(p + QStringLiteral("Date"));
            cells << modMain::FormatDateNoYear(value.isNull() ? -10000.0f : float(value.toDouble()),
                                               DbValue::toDate(date));
        }
        g.put(row, false, cells);
    }
    putSetPointRows(g, 14, head, gas);

    // Hiding the rows instead of leaving them out keeps the row numbers the same for both kinds,
    // so the alignment calls below hold for either.
    if (!interval)
        for (int row : {9, 14, 15, 16, 17})
            g.hideRow(row);
    finishPerGas(g);
    // These two must follow finishPerGas, which centres the gas cells from row 8 down and would
    // undo them.
    g.alignBlock(11, 0, 11, -1, Left);
    g.alignBlock(13, 0, 13, -1, Left);
    return true;
}

// Fills 14 rows: the readings in row 9 come from the trend file, the set points in rows 10 to 13
// from the head row. A failed read of the moment gives false, yet the rest of the grid is still
// filled.
bool ShowAlarmDetail(VsGrid &grid, const QString &key, const QString &model, LogDatabase &db,
                     const Options &options)
{
    DetailGrid g(grid);
    DbRow head;
    bool found = false;
    if (!startPropertyGrid(g, 14, kGasCols + 1, db, key, model, head, found, options))
        return false;
    if (!found)
        return true;

    // A reading that cannot be had shows as no data; the reason is reported.
    AlarmMoment::Readings moment;
    QString why;
    const bool momentOk = AlarmMoment::ReadAlarmMoment(options.databasePath, options.dataFolder,
                                                       seqNoOf(head), model, moment, &why);
    if (!momentOk)
        fail(options, why);

    putIdentityRows(g, head, 5616, dateText(head.value(QStringLiteral("Dates"))));
    g.put(6, true, {modMain::LoadResText(5611), numberText(head.value(QStringLiteral("Dcount")))});
    g.put(7, true, {modMain::LoadResText(5612), numberText(head.value(QStringLiteral("Interval")))});

    const auto gas = headGases(head);
    putGasHeaderRow(g, gas);
    QStringList cells{modMain::LoadResText(5605)};
    for (int n = 1; n <= kGasCols; ++n) {
        const GasRange &r = gas[size_t(n - 1)];
        // Here each gas has a flag of its own, tested against 0, unlike the bits packed into the
        // head row's LoFlag. The "OVER" option applies to these readings but not to the set points
        // below.
        cells << (r.enabled ? gasValue(moment.value[size_t(n - 1)], r, moment.loFlag[size_t(n - 1)] != 0,
                                       options.suppressOver)
                            : kDashes);
    }
    g.put(9, false, cells);
    putSetPointRows(g, 10, head, gas);
    finishPerGas(g);
    return momentOk;
}

} // namespace LogDetail

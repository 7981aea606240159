// The grids of the one-moment logs: snapshots (one reading per gas 1 to 6),
// leak checks (the newest check's readings, labelled with its mode) and
// benzene-mode snapshots (the one gas the snapshot holds).
#include "shared/modMain.h"
#include "ui/panels/detail/DetailGrid.h"
#include "ui/panels/detail/DetailParts.h"

#include <array>

namespace LogDetail {

using namespace parts;

namespace {

constexpr int kGasHeaderRow = 8;
constexpr int kValueRow = 9;
constexpr int kSecondRangeStatus = 64; // status bit of a reading in its second range

// Rows 1 to 7 of a one-moment log: identity and two placeholder rows.
void putMomentRows(DetailGrid &g, const DbRow &head)
{
    putIdentityRows(g, head, 5607, dateText(head.value(QStringLiteral("Dates"))));
    g.put(6, true, {kDashes, kDashes});
    g.put(7, true, {kDashes, kDashes});
}

// The gas as the snapshot or leak row describes it, with the second range,
// lower limit and enabled flag of the log's head row.
GasRange momentGas(const DbRow &detail, const DbRow &head, int n)
{
    GasRange r = gasRange(detail, n);
    const GasRange h = gasRange(head, n);
    r.fullLo = h.fullLo;
    r.pointLo = h.pointLo;
    r.unitLo = h.unitLo;
    r.lowerLimit = h.lowerLimit;
    r.enabled = h.enabled;
    return r;
}

// The start of the one-moment layouts: the grid sized, rows 0 to 7 written
// when there is a head row, and the newest detail row read.
bool startMoment(DetailGrid &g, int cols, LogDatabase &db, const QString &key, const QString &model,
                 DbRow &head, bool &found, std::optional<DbRow> &snap, const Options &options)
{
    const bool ok = startPropertyGrid(g, 10, cols, db, key, model, head, found, options);
    if (found)
        putMomentRows(g, head);
    return ok && readNewestRow(db, QStringLiteral("SnapShot"), head, found, snap, options);
}

// The end of the one-moment layouts: grey gas headers, left columns,
// centred header row and gas cells.
void finishMoment(DetailGrid &g)
{
    g.greyGasHeaders(kGasHeaderRow);
    g.alignAllCols(Left);
    g.alignBlock(0, 0, 0, -1, Centre);
    g.alignBlock(kGasHeaderRow, 1, -1, -1, Centre);
}

} // namespace

bool ShowSnapDetail(VsGrid &grid, const QString &key, const QString &model, LogDatabase &db,
                    const Options &options)
{
    constexpr int kGases = 6;
    DetailGrid g(grid);
    DbRow head;
    bool found = false;
    std::optional<DbRow> newest;
    const bool ok = startMoment(g, kGases + 1, db, key, model, head, found, newest, options);
    if (newest) {
        const DbRow &snap = *newest;
        const int loFlag = snap.value(QStringLiteral("LoFlag")).toInt();
        QStringList headers{modMain::LoadResText(5750)};
        QStringList values{modMain::LoadResText(5680)};
        for (int n = 1; n <= kGases; ++n) {
            const GasRange r = found ? momentGas(snap, head, n) : gasRange(snap, n);
            headers << r.header();
            values << (found && r.enabled ? gasValue(snap.value(QStringLiteral("Gas%1val").arg(n)), r,
                                                     loFlag & (1 << (n - 1)), options.suppressOver)
                                          : kDashes);
        }
        g.put(kGasHeaderRow, false, headers);
        g.put(kValueRow, false, values);
        g.setMergeRows(1, 7, true);
    }
    finishMoment(g);
    g.hideAbsentGasColumns(kGasHeaderRow);
    return ok;
}

bool ShowLeakDetail(VsGrid &grid, const QString &key, const QString &model, LogDatabase &db,
                    const Options &options)
{
    constexpr int kGases = 7; // the seventh group is the instrument temperature
    DetailGrid g(grid);
    DbRow head;
    bool found = false;
    std::optional<DbRow> newest;
    const bool ok = readLogHead(db, key, model, head, found, options) &&
                    readNewestRow(db, QStringLiteral("Leak"), head, found, newest, options);

    // The gases shown are decided once, from the check's own row, before the
    // grid is sized, so no gas falls off the right edge.
    QStringList headers, values;
    if (newest) {
        const DbRow &leak = *newest;
        for (int n = 1; n <= kGases; ++n) {
            const QString p = QStringLiteral("Gas%1").arg(n);
            if (!DbValue::toYesNo(leak.value(p + QStringLiteral("Enable"))))
                continue;
            const GasRange r = found ? momentGas(leak, head, n) : gasRange(leak, n);
            headers << (n == kGases ? QStringLiteral("Temperature") : r.header());
            const int status = leak.value(p + QStringLiteral("sts")).toInt();
            values << (found && r.enabled ? gasValue(leak.value(p + QStringLiteral("val")), r,
                                                     status & kSecondRangeStatus, options.suppressOver)
                                          : kDashes);
        }
    }
    g.setSize(10, int(std::max<qsizetype>(headers.size(), 1)) + 1);
    putHeaderRow(g);
    if (found)
        putMomentRows(g, head);
    if (newest) {
        if (!headers.isEmpty()) {
            g.put(kGasHeaderRow, false, QStringList{modMain::LoadResText(5750)} + headers);
            g.put(kValueRow, false, QStringList{plainText(newest->value(QStringLiteral("Mode")))} + values);
        }
        g.setMergeRows(1, 7, true);
    }
    finishMoment(g);
    return ok;
}

bool ShowBenzeneDetail(VsGrid &grid, const QString &key, const QString &model, LogDatabase &db,
                       const Options &options)
{
    constexpr int kGases = 7;
    constexpr int kConcentrationMode = 4;
    DetailGrid g(grid);
    DbRow head;
    bool found = false;
    std::optional<DbRow> newest;
    const bool ok = startMoment(g, 2, db, key, model, head, found, newest, options);
    if (newest) {
        const DbRow &snap = *newest;
        // The snapshot holds one gas: the first slot that names one.
        for (int n = 1; n <= kGases; ++n) {
            const GasRange r = found ? momentGas(snap, head, n) : gasRange(snap, n);
            if (r.absent())
                continue;
            const QString p = QStringLiteral("Gas%1").arg(n);
            const int status = snap.value(p + QStringLiteral("sts")).toInt();
            const int mode = found ? head.value(QStringLiteral("LunchBreak")).toInt() : 0;
            g.put(kGasHeaderRow, false, {modMain::LoadResText(5750), r.header()});
            g.put(kValueRow, false,
                  {modMain::LoadResText(mode == kConcentrationMode ? 5691 : 5692),
                   found && r.enabled ? gasValue(snap.value(p + QStringLiteral("val")), r,
                                                 status & kSecondRangeStatus, options.suppressOver)
                                      : kDashes});
            break;
        }
        g.setMergeRows(1, 7, true);
    }
    finishMoment(g);
    return ok;
}

} // namespace LogDetail

/*
 * Reads the rows behind the detail fills and turns their columns into cell texts. The head row is
 * looked up by key and model, and its SeqNo then selects the detail rows that carry it as RelNo.
 * Nothing is kept between calls. A failed query goes through fail(), while a missing row is an
 * ordinary result, told by found or an unset optional.
 */
#include "ui/panels/detail/DetailParts.h"

#include "records/LogHead.h"
#include "shared/modGasCommon.h"
#include "shared/modMain.h"
#include "ui/panels/detail/DetailGrid.h"

namespace LogDetail::parts {

bool fail(const Options &options, const QString &text)
{
    // The report function may be unset, and calling an empty std::function throws.
    if (options.report)
        options.report(text);
    return false;
}

bool readLogHead(LogDatabase &db, const QString &key, const QString &model, DbRow &row, bool &found,
                 const Options &options)
{
    found = false;
    const QString payload = modMain::DropKeySuffix(key);
    bool numeric = false;
    const qint64 seqNo = payload.toLongLong(&numeric);
    // toLongLong alone would accept a signed text such as "-5", and it fails on digits too long
    // for 64 bits. Either way found stays false and the result is true, since having no row is not
    // a failure.
    if (!numeric || payload.isEmpty() || !modMain::IsAllDigits(payload))
        return true;
    if (!db.selectFirst(QStringLiteral("SELECT * FROM Log_head WHERE Model = ? AND SeqNo = ?"),
                        {DbValue::text(model), seqNo}, row, found))
        return fail(options, db.lastError());
    return true;
}

qint64 seqNoOf(const DbRow &row)
{
    return row.value(QStringLiteral("SeqNo")).toLongLong();
}

bool readNewest(LogDatabase &db, const QString &table, qint64 relNo, int keep, QList<DbRow> &rows,
                qint64 &count, const Options &options)
{
    rows.clear();
    count = 0;
    // The table name is one of the program's own (the callers pass constants).
    DbCursor cur = db.cursor(
        QStringLiteral("SELECT * FROM %1 WHERE RelNo = ? ORDER BY Dates DESC, SeqNo DESC").arg(table),
        {relNo});
    if (!cur.ok())
        return fail(options, cur.lastError());
    // Every row is stepped through for the count, but only the first ones are stored: with keep 10
    // and 25 events, rows holds 10 and count is 25.
    while (cur.next()) {
        if (count < keep)
            rows << cur.row();
        ++count;
    }
    // next() also stops on an error, so the cursor is asked again to tell that from the end of the
    // rows.
    if (!cur.ok())
        return fail(options, cur.lastError());
    return true;
}

bool readNewestRow(LogDatabase &db, const QString &table, const DbRow &head, bool found,
                   std::optional<DbRow> &row, const Options &options)
{
    row.reset();
    QList<DbRow> rows;
    qint64 count = 0;
    if (!readNewest(db, table, found ? seqNoOf(head) : 0, 1, rows, count, options))
        return false;
    if (!rows.isEmpty())
        row = rows.first();
    return true;
}

QString dateText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    return modMain::FormatDateTimeText(DbValue::toDate(v), QStringLiteral("General Date"));
}

QString numberText(const QVariant &v)
{
    // Without the Null check a missing number would read as 0.
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

QString plainText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

QString idText(const QVariant &v, int kind)
{
    return modMain::BlankToDashes(plainText(v), kind);
}

QString GasRange::header() const
{
    return modGasCommon::GasHeaderText(name, unit, full, point);
}

bool GasRange::absent() const
{
    return header() == modGasCommon::kEmptyGasHeader;
}

GasRange gasRange(const DbRow &row, int n)
{
    // The shared reader takes the Gas<n> columns the row has that are not
    // Null; what it leaves keeps the defaults of a Null here: 0 and empty texts.
    LogGasRecord g;
    g.Full = g.Full_l = g.LowerLimit = 0;
    LogHead::LoadGas(row, n, g);
    GasRange r;
    r.name = g.Name;
    r.unit = g.Unit;
    r.full = g.Full;
    r.point = g.Point;
    r.fullLo = g.Full_l;
    r.pointLo = g.Point_l;
    r.unitLo = g.Unit_l;
    r.lowerLimit = g.LowerLimit;
    r.enabled = g.Enable;
    return r;
}

QString gasValue(const QVariant &value, const GasRange &g, bool secondRange, bool suppressOver,
                 const QString &unit)
{
    const float v = value.isNull() ? -10000.0f : float(value.toDouble());
    QString unitOut;
    return modGasCommon::FormatGasValue(v, g.point, g.lowerLimit, g.full, g.pointLo, g.fullLo, secondRange,
                                        unit, g.unitLo, unitOut, suppressOver);
}

void putHeaderRow(DetailGrid &g)
{
    // The fill repeats the last text to the right edge, and the merge mark makes one cell of it:
    // in a 7-column grid, columns 1 to 6 become a single span.
    g.put(0, true, {modMain::LoadResText(5604), modMain::LoadResText(5605)});
    g.setMergeRow(0, true);
}

bool startPropertyGrid(DetailGrid &g, int rows, int cols, LogDatabase &db, const QString &key,
                       const QString &model, DbRow &head, bool &found, const Options &options)
{
    // Sizing comes first because setSize clears the merge marks, including the one putHeaderRow
    // sets.
    g.setSize(rows, cols);
    putHeaderRow(g);
    return readLogHead(db, key, model, head, found, options);
}

void putIdentityRows(DetailGrid &g, const DbRow &head, int dateLabel, const QString &date)
{
    // Rows 1 to 5 are filled but not marked mergeable here; that is left to the caller.
    g.put(1, true, {modMain::LoadResText(5606), plainText(head.value(QStringLiteral("Names")))});
    g.put(2, true, {modMain::LoadResText(dateLabel), date});
    g.put(3, true, {modMain::LoadResText(5608), idText(head.value(QStringLiteral("SerialNo")), 2)});
    g.put(4, true, {modMain::LoadResText(5609), idText(head.value(QStringLiteral("StationID")), 1)});
    g.put(5, true, {modMain::LoadResText(5610), idText(head.value(QStringLiteral("UserID")), 0)});
}

} // namespace LogDetail::parts

#include "records/SnapRecordBase.h"

#include "shared/modMainPowerPeriod.h"
#include "records/LogBlockHeader.h"
#include "records/LogHead.h"
#include "records/RowValue.h"
#include "records/TrendVariant.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modMainKeys.h"
#include "shared/modMainLocale.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

namespace RV = RecordVariant;

namespace {
const OaDate kMissingDate = OaDate::missing();
// A Null MaxDate/MinDate reads as day -10000 (1872-08-13).
const OaDate kNullTrendDate = OaDate(-10000.0);
constexpr int kSerialNoBlanks = 2;
} // namespace

SnapRecordBase::SnapRecordBase(Flavour flavour) : m_flavour(flavour), m_rows(kFixedRows)
{
}

void SnapRecordBase::ClearDatas()
{
    m_error = false;
    m_duplicate = false;
    m_key.clear();
    m_seqNo = 0;

    m_names.clear();
    m_dates = m_last = kMissingDate;
    m_serialNo = modMain::BlankToDashes(QStringLiteral(" "), 2);
    m_stationId = modMain::BlankToDashes(QStringLiteral(" "), 1);
    m_userId = modMain::BlankToDashes(QStringLiteral(" "), 0);
    m_folderId.clear();
    m_interval = 0;
    m_sampling = 0;
    m_lunchBreak = 0;

    // Gas slots 0 to 5; the temperature slot and the second-range settings
    // stay as they are.
    const float clearedDesit = m_flavour == Flavour::Leak ? kNoValue : 0.0f;
    for (int s = 0; s < kTemperatureSlot; ++s) {
        SnapGasRecord &g = m_gas[size_t(s)];
        g.Name.clear();
        g.Full = kNoValue;
        g.Desit = clearedDesit;
        g.Point = qint16(kNoValue);
        g.Unit.clear();
        g.Avr = g.Max = g.Min = kNoValue;
        g.MaxDate = g.MinDate = kMissingDate;
        g.Enable = false;
        g.Warning = g.Alarm = g.AlarmH = g.STEL = g.TWA = kNoValue;
        g.Ratio = kNoValue;
    }

    // The loaded rows and the one after them.
    const int last = std::min(m_count, int(m_rows.size()) - 1);
    for (int r = 0; r <= last; ++r) {
        SnapRow &row = m_rows[size_t(r)];
        row.SeqNo = 0;
        row.Dates = kMissingDate;
        row.UserID.clear();
        row.StationID.clear();
        row.LunchBreak = 0;
        row.Mode.clear();
        row.LoFlag = 0;
        for (int g = 0; g < kUsedSlots; ++g) {
            row.GasValue[size_t(g)] = row.GasEvent[size_t(g)] = row.MGasValue[size_t(g)] = kNoValue;
            SnapGasRecord &rg = row.gas[size_t(g)];
            rg.Name.clear();
            rg.Full = kNoValue;
            rg.Desit = 0;
            rg.Point = qint16(kNoValue);
            rg.Unit.clear();
        }
    }
    // Rows beyond the fixed table belonged to that reload only.
    if (m_rows.size() > size_t(kFixedRows))
        m_rows.resize(kFixedRows);
    m_count = 0;
    m_dbPath = AppGlobals::DatabasePath;
}

QVariant SnapRecordBase::GasBaseInfo(int kind) const
{
    switch (kind) {
    case 0: return RV::fromText(m_names);
    case 1: return RV::fromInt32(m_logNo);
    case 2: return RV::fromDate(m_dates);
    case 3: return RV::fromDate(m_last);
    case 4: return RV::fromDate(m_periodStart);
    case 5: return RV::fromDate(m_periodEnd);
    case 6: return RV::fromText(modMain::BlankToDashes(m_userId, 0));
    case 7: return RV::fromText(modMain::BlankToDashes(m_stationId, 1));
    case 8: return RV::fromText(modMain::BlankToDashes(m_serialNo, 2));
    case 9: return RV::fromText(m_folderId);
    case 10: return RV::fromInt32(m_interval);
    case 11: return RV::fromInt16(m_sampling);
    case 13: return RV::fromInt16(m_lunchBreak);
    default: return RV::null();
    }
}

bool SnapRecordBase::setGasBaseInfo(int kind, const QVariant &value)
{
    switch (kind) {
    case 0: m_names = RV::toText(value); return true;
    case 1: {
        qint16 v = 0;
        if (!RV::assignInt16(v, value, false))
            return false;
        m_logNo = v;
        return true;
    }
    case 2: return RV::assignDate(m_dates, value);
    case 4: return RV::assignDate(m_periodStart, value);
    case 5: return RV::assignDate(m_periodEnd, value);
    case 6: m_userId = modMain::BlankToDashes(RV::toText(value), 0); return true;
    case 7: m_stationId = modMain::BlankToDashes(RV::toText(value), 1); return true;
    case 8: m_serialNo = modMain::BlankToDashes(RV::toText(value), 2); return true;
    case 9: m_folderId = RV::toText(value); return true;
    case 10: {
        if (!RV::isNumeric(value))
            return true;
        const auto v = RV::toInt32(value);
        if (!v)
            return false;
        m_interval = *v;
        return true;
    }
    case 11: return RV::assignInt16(m_sampling, value, true);
    case 13: return RV::assignInt16(m_lunchBreak, value, true);
    default: return true;
    }
}

QVariant SnapRecordBase::GasListInfo(int gas, int kind) const
{
    if (gas < 0 || gas >= kGasSlots - 1)
        return RV::empty();
    // No A1H here; the leak-check record has no AlarmH either.
    if (kind == 16 || (kind == 13 && m_flavour == Flavour::Leak))
        return RV::null();
    return TrendVariant::gasInfo(m_gas[size_t(gas)], kind);
}

bool SnapRecordBase::setGasListInfo(int gas, int kind, const QVariant &value)
{
    if (gas < 0 || gas >= kGasSlots - 1)
        return true;
    SnapGasRecord &g = m_gas[size_t(gas)];
    switch (kind) {
    case 0: g.Name = RV::toText(value); return true;
    case 4: g.Unit = RV::toText(value); return true;
    case 22: g.Unit_l = RV::toText(value); return true;
    case 1: return RV::assignSingle(g.Full, value, true);
    case 2: return RV::assignSingle(g.Desit, value, true);
    case 5: return RV::assignSingle(g.Avr, value, true);
    case 6: return RV::assignSingle(g.Max, value, true);
    case 7: return RV::assignSingle(g.Min, value, true);
    case 11: return RV::assignSingle(g.Warning, value, true);
    case 12: return RV::assignSingle(g.Alarm, value, true);
    case 13: return m_flavour == Flavour::Leak ? true : RV::assignSingle(g.AlarmH, value, true);
    case 14: return RV::assignSingle(g.STEL, value, true);
    case 15: return RV::assignSingle(g.TWA, value, true);
    case 3: return RV::assignInt16(g.Point, value, true);
    case 8: return RV::assignDate(g.MaxDate, value);
    case 9: return RV::assignDate(g.MinDate, value);
    case 10: return RV::assignYesNo(g.Enable, value);
    case 17: return RV::assignInt16(g.LoFlag, value, false);
    case 24: return RV::assignInt16(g.Pos, value, false);
    case 18: return RV::assignSingle(g.Ratio, value, false);
    case 19: return RV::assignSingle(g.Full_l, value, false);
    case 20: return RV::assignSingle(g.Desit_l, value, false);
    case 21: return RV::assignInt16(g.Point_l, value, false);
    case 26: return RV::assignDotDecimal(g.LowerLimit, value, false);
    default: return true;
    }
}

const SnapRow *SnapRecordBase::rowAt(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

SnapRow *SnapRecordBase::rowAt(int row)
{
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

QVariant SnapRecordBase::GasListEvent(int gas, int row, int kind) const
{
    const SnapRow *r = rowAt(row);
    if (!r)
        return RV::empty();
    switch (kind) {
    case 0: case 1: case 2: case 3: case 4: case 17: case 19: case 20: case 21: case 22: case 26:
        break;
    default:
        return RV::empty();
    }
    if (!gasInRange(gas))
        return RV::empty();
    const SnapGasRecord &g = r->gas[size_t(gas)];
    switch (kind) {
    case 0: return RV::fromText(g.Name);
    case 1: return RV::fromSingle(g.Full);
    case 2: return RV::fromSingle(g.Desit);
    case 3: return RV::fromInt16(g.Point);
    case 4: return RV::fromText(g.Unit);
    case 17: return RV::fromInt16(g.LoFlag);
    case 19: return RV::fromSingle(g.Full_l);
    case 20: return RV::fromSingle(g.Desit_l);
    case 21: return RV::fromInt16(g.Point_l);
    case 22: return RV::fromText(g.Unit_l);
    default: return RV::fromSingle(g.LowerLimit);
    }
}

QString SnapRecordBase::StationID(int row) const
{
    const SnapRow *r = rowAt(row);
    return r ? r->StationID : QString();
}

QString SnapRecordBase::UserID(int row) const
{
    const SnapRow *r = rowAt(row);
    return r ? r->UserID : QString();
}

OaDate SnapRecordBase::GasDate(int row) const
{
    const SnapRow *r = rowAt(row);
    return r ? r->Dates : kMissingDate;
}

float SnapRecordBase::GasValue(int gas, int row) const
{
    const SnapRow *r = rowAt(row);
    return r && gasInRange(gas) ? r->GasValue[size_t(gas)] : kNoValue;
}

float SnapRecordBase::MGasValue(int gas, int row) const
{
    const SnapRow *r = rowAt(row);
    return r && gasInRange(gas) ? r->MGasValue[size_t(gas)] : kNoValue;
}

qint16 SnapRecordBase::LoFlag(int row) const
{
    const SnapRow *r = rowAt(row);
    return r ? r->LoFlag : 0;
}

QVariant SnapRecordBase::GasEvent(int gas, int row) const
{
    const SnapRow *r = rowAt(row);
    if (!r || !gasInRange(gas))
        return RV::empty();
    return RV::fromSingle(r->GasEvent[size_t(gas)]);
}

void SnapRecordBase::PointUnit(int code, qint16 &decimals, QString &unit)
{
    LogBlockHeader::pointUnit(code, decimals, unit);
}

int SnapRecordBase::Port2Ch(int port) const
{
    return LogBlockHeader::portSlot(m_gas, port);
}

// ---- Reload -----------------------------------------------------------------

namespace {


// The columns of one gas that a loaded row carries from its own Log_head row.
const char *const kRowGasColumns[] = {"Full", "Point", "Unit", "Full_l", "Point_l", "Unit_l", "LowerLimit"};

} // namespace

void SnapRecordBase::loadHeader(const DbRow &h)
{
    m_names = RowValue::text(h, QStringLiteral("names"), QStringLiteral("Name None"));
    m_dates = RowValue::date(h, QStringLiteral("Dates"), OaDate::now());
    m_last = RowValue::date(h, QStringLiteral("Last"), kMissingDate);
    m_userId = modMain::BlankToDashes(RowValue::text(h, QStringLiteral("UserID"), QStringLiteral(" ")), 0);
    m_stationId = modMain::BlankToDashes(RowValue::text(h, QStringLiteral("StationID"), QStringLiteral(" ")), 1);
    m_serialNo = modMain::BlankToDashes(RowValue::text(h, QStringLiteral("SerialNo"), QStringLiteral(" ")), 2);
    m_interval = h.isNull(QStringLiteral("Interval")) ? 0 : h.value(QStringLiteral("Interval")).toInt();
    m_sampling = RowValue::int16(h, QStringLiteral("Sampling"), 0);
    m_folderId = RowValue::text(h, QStringLiteral("FolderID"), QStringLiteral("00/00"));
    m_lunchBreak = RowValue::int16(h, QStringLiteral("LunchBreak"), 0);

    for (int s = 0; s < kUsedSlots; ++s) {
        SnapGasRecord &g = m_gas[size_t(s)];
        const QString p = QStringLiteral("Gas%1").arg(s + 1);
        g.Name = RowValue::text(h, p + QStringLiteral("Name"), QString());
        g.Full = RowValue::single(h, p + QStringLiteral("Full"), kNoValue);
        g.Desit = RowValue::single(h, p + QStringLiteral("Desit"), kNoValue);
        g.Point = RowValue::int16(h, p + QStringLiteral("Point"), qint16(kNoValue));
        g.Unit = RowValue::text(h, p + QStringLiteral("Unit"), QString());
        g.Avr = RowValue::single(h, p + QStringLiteral("Avr"), kNoValue);
        g.Max = RowValue::single(h, p + QStringLiteral("Max"), kNoValue);
        g.Min = RowValue::single(h, p + QStringLiteral("Min"), kNoValue);
        g.MaxDate = RowValue::date(h, p + QStringLiteral("MaxDate"), kNullTrendDate);
        g.MinDate = RowValue::date(h, p + QStringLiteral("MinDate"), kNullTrendDate);
        g.Enable = h.isNull(p + QStringLiteral("Enable")) ? true : DbValue::toYesNo(h.value(p + QStringLiteral("Enable")));
        g.Warning = RowValue::single(h, p + QStringLiteral("Warning"), kNoValue);
        g.Alarm = RowValue::single(h, p + QStringLiteral("Alarm"), kNoValue);
        g.STEL = RowValue::single(h, p + QStringLiteral("Stel"), kNoValue);
        g.TWA = RowValue::single(h, p + QStringLiteral("Twa"), kNoValue);
        g.Ratio = RowValue::single(h, p + QStringLiteral("Ratio"), kNoValue);
        g.Full_l = RowValue::single(h, p + QStringLiteral("Full_l"), kNoValue);
        g.Desit_l = RowValue::single(h, p + QStringLiteral("Desit_l"), kNoValue);
        g.Point_l = RowValue::int16(h, p + QStringLiteral("Point_l"), qint16(kNoValue));
        g.Unit_l = RowValue::text(h, p + QStringLiteral("Unit_l"), QStringLiteral("-10000"));
        g.LoFlag = RowValue::int16(h, p + QStringLiteral("LoFlag"), qint16(kNoValue));
        g.LowerLimit = RowValue::single(h, p + QStringLiteral("LowerLimit"), kNoValue);
    }
}

OaDate SnapRecordBase::periodEndWithoutPowerOff(LogDatabase &, OaDate date) const
{
    return date;
}

bool SnapRecordBase::reload()
{
    LogDatabase db;
    DbRow head;
    bool found = false, ok = true;
    if (!LogHead::OpenForReload(db, m_dbPath, m_seqNo, m_modelName, head, found, ok))
        return ok;
    if (found)
        loadHeader(head);
    const RowQuery q = rowQuery();

    // The period of use that holds the selected log.
    if (!modMain::FindPowerPeriodIn(m_dbPath, m_modelName, m_serialNo, m_dates, m_periodStart, m_periodEnd, q.usePowerEvents))
        return false;
    if (q.usePowerEvents && m_periodStart != m_dates && m_periodEnd == m_dates)
        m_periodEnd = periodEndWithoutPowerOff(db, m_dates);
    if (!found)
        return true;

    QStringList cols = {QStringLiteral("h.LunchBreak"), QStringLiteral("s.LoFlag"),  QStringLiteral("s.Dates"),
                        QStringLiteral("s.UserID"),     QStringLiteral("s.StationID"), QStringLiteral("s.SeqNo")};
    if (q.withMode)
        cols.append(QStringLiteral("s.Mode"));
    for (int n = 1; n <= kUsedSlots; ++n)
        cols << QStringLiteral("s.Gas%1val").arg(n) << QStringLiteral("s.Gas%1sts").arg(n);
    for (int n = 1; n <= kUsedSlots; ++n)
        for (const char *c : kRowGasColumns)
            cols << QStringLiteral("h.Gas%1%2").arg(n).arg(QLatin1String(c));
    // Limited to the selected log's own model and kind: a snapshot of another
    // model or kind with the same serial number is another instrument's list.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 s, Log_head h WHERE s.SerialNo = ? AND s.Dates >= ? AND "
                                       "s.Dates <= ? AND (h.LunchBreak = ? OR h.LunchBreak = ?) AND s.RelNo = h.SeqNo "
                                       "AND h.Model = ? AND h.Types = ? ORDER BY s.Dates, s.SeqNo")
                            .arg(cols.join(QStringLiteral(", ")), q.table);
    QList<DbRow> rows;
    if (!db.select(sql,
                   {DbValue::text(m_serialNo, kSerialNoBlanks), DbValue::date(m_periodStart), DbValue::date(m_periodEnd),
                    q.modeA, q.modeB, m_modelName, q.types},
                   rows))
        return false;
    if (rows.isEmpty()) {
        if (m_flavour == Flavour::Snapshot)
            m_count = 0;
        return true;
    }
    if (rows.size() > qsizetype(m_rows.size()))
        m_rows.resize(size_t(rows.size()));
    m_count = int(rows.size());
    for (int i = 0; i < m_count; ++i) {
        const DbRow &src = rows[i];
        SnapRow &r = m_rows[size_t(i)];
        r.SeqNo = src.value(QStringLiteral("SeqNo")).toLongLong();
        r.Dates = RowValue::date(src, QStringLiteral("Dates"), kMissingDate);
        r.UserID = RowValue::text(src, QStringLiteral("UserID"), QString());
        r.StationID = RowValue::text(src, QStringLiteral("StationID"), QString());
        if (q.withMode)
            r.Mode = RowValue::text(src, QStringLiteral("Mode"), QString());
        else
            r.LunchBreak = src.value(QStringLiteral("LunchBreak")).toInt();
        r.LoFlag = RowValue::int16(src, QStringLiteral("LoFlag"), 0);
        for (int g = 0; g < kUsedSlots; ++g) {
            const QString p = QStringLiteral("Gas%1").arg(g + 1);
            r.GasValue[size_t(g)] = RowValue::single(src, p + QStringLiteral("val"), kNoValue);
            r.GasEvent[size_t(g)] = RowValue::single(src, p + QStringLiteral("sts"), kNoValue);
            SnapGasRecord &rg = r.gas[size_t(g)];
            rg.Full = RowValue::single(src, p + QStringLiteral("Full"), kNoValue);
            rg.Point = RowValue::int16(src, p + QStringLiteral("Point"), qint16(kNoValue));
            rg.Unit = RowValue::text(src, p + QStringLiteral("Unit"), QString());
            rg.Full_l = RowValue::single(src, p + QStringLiteral("Full_l"), kNoValue);
            rg.Point_l = RowValue::int16(src, p + QStringLiteral("Point_l"), qint16(kNoValue));
            rg.Unit_l = RowValue::text(src, p + QStringLiteral("Unit_l"), QStringLiteral("-10000"));
            rg.LowerLimit = RowValue::single(src, p + QStringLiteral("LowerLimit"), kNoValue);
        }
    }
    return true;
}

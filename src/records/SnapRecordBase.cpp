/*
 * Keeps one snapshot record: its head fields, the gas records in m_gas and the rows in m_rows,
 * which have gas records of their own. Callers reach the fields by a kind number, with a gas slot
 * and a row where needed, and the RecordVariant helpers convert the values. The constructor fills
 * the gas records with zeros, while ClearDatas puts markers for missing values into part of them.
 * A slot or row out of range is answered with a default or passed over.
 */
#include "records/SnapRecordBase.h"

#include "records/LogBlockHeader.h"
#include "records/LogHead.h"
#include "records/RowValue.h"
#include "records/TrendVariant.h"
#include "shared/LogDatabase.h"
#include "shared/modMainKeys.h"
#include "shared/modMainLocale.h"
#include "shared/modMainPowerPeriod.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

namespace RV = RecordVariant;

namespace {
// The marker for a date without a value; it is not the day 0 that zeroGasRecord stores through
// OaDate().
const OaDate kMissingDate = OaDate::missing();

// A gas record as a new snapshot record holds it before anything is set:
// zero values (0, an empty text, day 0). ClearDatas leaves the temperature
// slot, slot 7 and the second-range fields alone, so these are what a new
// record stores there, never the "no value" marker.
SnapGasRecord zeroGasRecord()
{
    SnapGasRecord g;
    g.Name.clear();
    g.Full = g.Desit = 0;
    g.Enable = false;
    g.Point = 0;
    g.Unit.clear();
    g.Avr = g.Max = g.Min = 0;
    g.Warning = g.Alarm = g.TWA = g.STEL = 0;
    g.MaxDate = g.MinDate = OaDate();
    g.Ratio = 0;
    g.Full_l = g.Desit_l = 0;
    g.Point_l = 0;
    g.Unit_l.clear();
    g.LoFlag = 0;
    g.AlarmH = g.LowerLimit = 0;
    g.A1H = false;
    g.PRange = g.Combi = g.Pos = g.Port = 0;
    g.Name10.clear();
    return g;
}
} // namespace

// The whole row table exists from the start, so rows up to kFixedRows - 1 can be read before
// anything is loaded. ClearDatas is not called here.
SnapRecordBase::SnapRecordBase(Flavour flavour) : m_flavour(flavour), m_rows(kFixedRows)
{
    const SnapGasRecord zero = zeroGasRecord();
    m_gas.fill(zero);
    for (SnapRow &row : m_rows)
        row.gas.fill(zero);
}

// Resets the record for the next load. The log number and the period bounds are not touched and
// keep their values.
void SnapRecordBase::ClearDatas()
{
    m_error = false;
    m_duplicate = false;
    m_key.clear();
    m_seqNo = 0;

    m_names.clear();
    m_dates = m_last = kMissingDate;
    // The second argument tells the field: 2 serial number, 1 station, 0 user. GasBaseInfo and
    // setGasBaseInfo pass the same numbers.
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
        // kNoValue for the leak-check flavour, 0 otherwise; the rows below get 0 for both.
        g.Desit = clearedDesit;
        // The marker is shared with the float fields, so its value has to fit 16 bits.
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
    // The bound is inclusive: with 3 rows loaded, rows 0 to 3 are cleared, and with none loaded
    // row 0 still is. A full table stops at its last row.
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
            // Five fields of the row's gas record are reset; the others, such as the second range
            // and LowerLimit, keep their values.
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
    // Comes after the loop above, which takes its bound from the old count.
    m_count = 0;
}

// Kind 12 and unknown kinds give Null. Kind 3 can be read here but has no case in the setter.
QVariant SnapRecordBase::GasBaseInfo(int kind) const
{
    switch (kind) {
    case 0:
        return RV::fromText(m_names);
    case 1:
        return RV::fromInt32(m_logNo);
    case 2:
        return RV::fromDate(m_dates);
    case 3:
        return RV::fromDate(m_last);
    case 4:
        return RV::fromDate(m_periodStart);
    case 5:
        return RV::fromDate(m_periodEnd);
    case 6:
        return RV::fromText(modMain::BlankToDashes(m_userId, 0));
    case 7:
        return RV::fromText(modMain::BlankToDashes(m_stationId, 1));
    case 8:
        return RV::fromText(modMain::BlankToDashes(m_serialNo, 2));
    case 9:
        return RV::fromText(m_folderId);
    case 10:
        return RV::fromInt32(m_interval);
    case 11:
        return RV::fromInt16(m_sampling);
    case 13:
        return RV::fromInt16(m_lunchBreak);
    default:
        return RV::null();
    }
}

// False means that the value did not convert and the field is kept. True does not prove a change:
// kinds without a case, such as 3, are passed over with true.
bool SnapRecordBase::setGasBaseInfo(int kind, const QVariant &value)
{
    switch (kind) {
    case 0:
        m_names = RV::toText(value);
        return true;
    case 1: {
        // The 16-bit temporary refuses a log number such as 40000, although GasBaseInfo hands the
        // field out as 32 bits.
        qint16 v = 0;
        if (!RV::assignInt16(v, value, false))
            return false;
        m_logNo = v;
        return true;
    }
    case 2:
        return RV::assignDate(m_dates, value);
    case 4:
        return RV::assignDate(m_periodStart, value);
    case 5:
        return RV::assignDate(m_periodEnd, value);
    case 6:
        m_userId = modMain::BlankToDashes(RV::toText(value), 0);
        return true;
    case 7:
        m_stationId = modMain::BlankToDashes(RV::toText(value), 1);
        return true;
    case 8:
        m_serialNo = modMain::BlankToDashes(RV::toText(value), 2);
        return true;
    case 9:
        m_folderId = RV::toText(value);
        return true;
    case 10: {
        // Does for 32 bits what assignInt16 does with whenNumeric: a text that is no number is
        // passed over, 2.5 becomes 2, and 3000000000 returns false.
        if (!RV::isNumeric(value))
            return true;
        const auto v = RV::toInt32(value);
        if (!v)
            return false;
        m_interval = *v;
        return true;
    }
    case 11:
        return RV::assignInt16(m_sampling, value, true);
    case 13:
        return RV::assignInt16(m_lunchBreak, value, true);
    default:
        return true;
    }
}

QVariant SnapRecordBase::GasListInfo(int gas, int kind) const
{
    // The last slot is refused as well. This test comes first, so a bad slot gives Empty even for
    // a kind that would give Null.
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
    case 0:
        g.Name = RV::toText(value);
        return true;
    case 4:
        g.Unit = RV::toText(value);
        return true;
    case 22:
        g.Unit_l = RV::toText(value);
        return true;
    case 1:
        // The numeric kinds up to 15 pass over what is not numeric: the text "abc" returns true
        // and leaves Full as it was.
        return RV::assignSingle(g.Full, value, true);
    case 2:
        return RV::assignSingle(g.Desit, value, true);
    case 5:
        return RV::assignSingle(g.Avr, value, true);
    case 6:
        return RV::assignSingle(g.Max, value, true);
    case 7:
        return RV::assignSingle(g.Min, value, true);
    case 11:
        return RV::assignSingle(g.Warning, value, true);
    case 12:
        return RV::assignSingle(g.Alarm, value, true);
    case 13:
        return m_flavour == Flavour::Leak ? true : RV::assignSingle(g.AlarmH, value, true);
    case 14:
        return RV::assignSingle(g.STEL, value, true);
    case 15:
        return RV::assignSingle(g.TWA, value, true);
    case 3:
        return RV::assignInt16(g.Point, value, true);
    case 8:
        return RV::assignDate(g.MaxDate, value);
    case 9:
        return RV::assignDate(g.MinDate, value);
    case 10:
        return RV::assignYesNo(g.Enable, value);
    case 17:
        // The numeric kinds from 17 on refuse it instead: "abc" returns false, and the field is
        // kept.
        return RV::assignInt16(g.LoFlag, value, false);
    case 24:
        return RV::assignInt16(g.Pos, value, false);
    case 18:
        return RV::assignSingle(g.Ratio, value, false);
    case 19:
        return RV::assignSingle(g.Full_l, value, false);
    case 20:
        return RV::assignSingle(g.Desit_l, value, false);
    case 21:
        return RV::assignInt16(g.Point_l, value, false);
    case 26:
        return RV::assignDotDecimal(g.LowerLimit, value, false);
    default:
        return true;
    }
}

// The limit is the table size and not m_count, so rows past the loaded ones can be reached too.
// The pointer must not be kept across ClearDatas, which may drop the row.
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
    // Lets through the kinds a row answers; others give Empty, not Null as in GasBaseInfo. The
    // second switch has to cover the same kinds.
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 17:
    case 19:
    case 20:
    case 21:
    case 22:
    case 26:
        break;
    default:
        return RV::empty();
    }
    if (!gasInRange(gas))
        return RV::empty();
    const SnapGasRecord &g = r->gas[size_t(gas)];
    switch (kind) {
    case 0:
        return RV::fromText(g.Name);
    case 1:
        return RV::fromSingle(g.Full);
    case 2:
        return RV::fromSingle(g.Desit);
    case 3:
        return RV::fromInt16(g.Point);
    case 4:
        return RV::fromText(g.Unit);
    case 17:
        return RV::fromInt16(g.LoFlag);
    case 19:
        return RV::fromSingle(g.Full_l);
    case 20:
        return RV::fromSingle(g.Desit_l);
    case 21:
        return RV::fromInt16(g.Point_l);
    case 22:
        return RV::fromText(g.Unit_l);
    default:
        // Reached with kind 26 alone. A kind added to the first switch but not to this one would
        // come out as LowerLimit.
        return RV::fromSingle(g.LowerLimit);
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
    // A bad index gives the same kNoValue as a cleared reading; GasEvent keeps the two apart by
    // giving Empty.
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
    // A cleared row holds 0 too, so the result does not show whether the row exists.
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
    // The lookup works on m_gas, so the result depends on the gas records held at the time of the
    // call.
    return LogBlockHeader::portSlot(m_gas, port);
}

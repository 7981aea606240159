/*
 * Decodes the 4-byte records of an alarm event block into rows, and copies the alarm level values
 * they carry into the gas slots. Header A has to be parsed before the records, because rows take
 * their date from the header and values are scaled by the slot's factors. The row accessors and
 * the storing step then work on the same row table.
 */
#include "records/clsAlarmEvent.h"

#include "shared/LogDatabase.h"

#include "shared/modMainValues.h"

namespace {
// Event bytes of the alarm levels and the LoFlag bit each sets when its
// value is given in the second range.
enum LevelEvent { Warning = -10001, Alarm = -10002, AlarmH = -10003, Stel = -10004, Twa = -10005 };
} // namespace

clsAlarmEvent::clsAlarmEvent() : clsEventLog(Kind::Alarm, 9, kRowBound), m_rows(kRowSlots)
{
    ClearDatas();
}

void clsAlarmEvent::ClearDatas()
{
    clearHeaderAndGases();
    for (int i = 0; i < kRowBound; ++i) {
        AlarmEventRow &r = m_rows[std::size_t(i)];
        r.SeqNo = 0;
        r.GasNo = 0;
        r.Events = 0;
    }
}

OaDate clsAlarmEvent::Dates(int row) const
{
    return rowGet(m_rows, row, kRowBound, &GasEventRow::Dates, OaDate::now());
}

void clsAlarmEvent::setDates(int row, OaDate value)
{
    rowSet(m_rows, row, kRowBound, &GasEventRow::Dates, value);
}

qint16 clsAlarmEvent::Events(int row) const
{
    return rowGet(m_rows, row, kRowBound, &GasEventRow::Events, qint16(0));
}

void clsAlarmEvent::setEvents(int row, qint16 value)
{
    rowSet(m_rows, row, kRowBound, &GasEventRow::Events, value);
}

qint16 clsAlarmEvent::GasNo(int row) const
{
    return rowGet(m_rows, row, kRowBound, &GasEventRow::GasNo, qint16(0));
}

void clsAlarmEvent::setGasNo(int row, qint16 value)
{
    rowSet(m_rows, row, kRowBound, &GasEventRow::GasNo, value);
}

bool clsAlarmEvent::SetData(const QByteArray &bytes, int &p)
{
    if (p < 0 || p + 4 > bytes.size() || m_rowCount >= kRowSlots)
        return false;
    auto at = [&](int i) { return static_cast<quint8>(bytes[i]); };
    AlarmEventRow &row = m_rows[std::size_t(m_rowCount)];
    // Gas numbers are coded from 176 up, so byte 179 is gas 3 and a byte below 176 gives a
    // negative number.
    row.GasNo = qint16(at(p) - 176);
    row.Events = eventCode(at(p + 1));
    // The record carries no time of its own, so the rows of a block share the header's date.
    row.Dates = m_header.Dates;
    ++m_rowCount;
    p += 2;
    qint32 value;
    qint16 range;
    qint16 sentinel;
    modMain::DecodeWordValue(at(p), at(p + 1), value, range, sentinel);
    p += 2;

    // The row is already counted, so a record with an unusual gas number stays in the table; only
    // its value is dropped, and true lets the caller go on.
    if (row.GasNo < 0 || row.GasNo > 8)
        return true;
    EventGasRecord &g = m_gases[std::size_t(row.GasNo)];
    float *field = nullptr;
    int bit = 0;
    switch (row.Events) {
    case Warning:
        field = &g.Warning;
        bit = 1;
        break;
    case Alarm:
        field = &g.Alarm;
        bit = 2;
        break;
    case AlarmH:
        field = &g.AlarmH;
        bit = 4;
        break;
    case Stel:
        field = &g.STEL;
        bit = 8;
        break;
    case Twa:
        field = &g.TWA;
        bit = 16;
        break;
    default:
        return true;
    }
    if (sentinel) {
        *field = float(value);
    } else if (range) {
        *field = float(double(g.Desit_l) * value);
        // Bits add up over the records: Warning and Stel both in the second range give 1 | 8 = 9.
        // A later record for the same gas and level replaces the value.
        g.LoFlag |= bit;
    } else {
        *field = float(double(g.Desit) * value);
    }
    return true;
}

bool clsAlarmEvent::storeRows(LogDatabase &db, qint64 relNo, bool headerIsNew, QString &error)
{
    return storeGasEventRows(db, QStringLiteral("Alarm_Event"), m_rows, relNo, false, error);
}

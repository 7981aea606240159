/*
 * Holds the events of one trouble event block in a table of fixed size. SetData decodes one record
 * into the next free row and dates it from the header, so the header must be parsed first;
 * storeRows hands the table to the shared event writer.
 */
#include "records/clsTroubleEvent.h"

#include "shared/LogDatabase.h"

// The table gets its full size here because ClearDatas and SetData index into it without growing
// it.
clsTroubleEvent::clsTroubleEvent() : clsEventLog(Kind::Trouble, 9, kRowBound), m_rows(kRowSlots)
{
    ClearDatas();
}

void clsTroubleEvent::ClearDatas()
{
    clearHeaderAndGases();
    const OaDate now = OaDate::now();
    for (int i = 0; i < kRowBound; ++i) {
        TroubleEventRow &r = m_rows[std::size_t(i)];
        r.SeqNo = 0;
        r.Dates = now;
        r.Events = 0;
    }
}

// The same field as Dates, with day number 0 outside the rows.
OaDate clsTroubleEvent::DateTimes(int row) const
{
    return rowGet(m_rows, row, kRowBound, &GasEventRow::Dates, OaDate(0.0));
}

void clsTroubleEvent::setDateTimes(int row, OaDate value)
{
    setDates(row, value);
}

OaDate clsTroubleEvent::Dates(int row) const
{
    return rowGet(m_rows, row, kRowBound, &GasEventRow::Dates, OaDate::now());
}

void clsTroubleEvent::setDates(int row, OaDate value)
{
    rowSet(m_rows, row, kRowBound, &GasEventRow::Dates, value);
}

qint16 clsTroubleEvent::Events(int row) const
{
    return rowGet(m_rows, row, kRowBound, &GasEventRow::Events, qint16(0));
}

void clsTroubleEvent::setEvents(int row, qint16 value)
{
    rowSet(m_rows, row, kRowBound, &GasEventRow::Events, value);
}

qint16 clsTroubleEvent::GasNo(int row) const
{
    return rowGet(m_rows, row, kRowBound, &GasEventRow::GasNo, qint16(0));
}

void clsTroubleEvent::setGasNo(int row, qint16 value)
{
    rowSet(m_rows, row, kRowBound, &GasEventRow::GasNo, value);
}

bool clsTroubleEvent::SetData(const QByteArray &bytes, int &p)
{
    // In a 256-byte block the last record that fits starts at 254; at 255 its second byte would be
    // missing.
    if (p < 0 || p + 2 > bytes.size() || m_rowCount >= kRowSlots)
        return false;
    TroubleEventRow &row = m_rows[std::size_t(m_rowCount)];
    // The gas number is stored with 176 added: byte 177 gives 1. The unsigned cast keeps bytes
    // above 127 from turning negative.
    row.GasNo = qint16(static_cast<quint8>(bytes[p]) - 176);
    row.Events = eventCode(static_cast<quint8>(bytes[p + 1]));
    // The record has no time of its own.
    row.Dates = m_header.Dates;
    ++m_rowCount;
    p += 2;
    return true;
}

bool clsTroubleEvent::storeRows(LogDatabase &db, qint64 relNo, bool headerIsNew, QString &error)
{
    // Events of a header row that this store made are new by definition.
    return storeGasEventRows(db, QStringLiteral("Trouble_Event"), m_rows, relNo, headerIsNew, error);
}

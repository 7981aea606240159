/*
 * Decodes power on/off blocks into a fixed row table and writes those rows to the Power_Event
 * table. SetData appends at m_rowCount, and storeRows later saves exactly that many rows. The
 * setters change a row in place without raising the count.
 */
#include "records/clsPowerEvent.h"

#include "shared/LogDatabase.h"
#include "shared/modBinaryDump.h"

namespace {
// Counter (2), date (6) and the on/off byte.
constexpr int kRecordBytes = 9;
} // namespace

clsPowerEvent::clsPowerEvent() : clsEventLog(Kind::Power, 7, kRowBound), m_rows(kRowSlots)
{
    ClearDatas();
}

void clsPowerEvent::ClearDatas()
{
    // Rows are overwritten, not removed: the table keeps its size, which SetData's bound check
    // against kRowSlots relies on.
    m_error = false;
    clearHeaderAndGases();
    for (int i = 0; i < kRowBound; ++i)
        m_rows[std::size_t(i)] = PowerEventRow{0, 0, OaDate::missing(), false};
}

qint32 clsPowerEvent::LogCnt(int row) const
{
    return rowGet(m_rows, row, kRowBound, &PowerEventRow::LogCnt, 0);
}

void clsPowerEvent::setLogCnt(int row, qint32 value)
{
    rowSet(m_rows, row, kRowBound, &PowerEventRow::LogCnt, value);
}

bool clsPowerEvent::Flags(int row) const
{
    return rowGet(m_rows, row, kRowBound, &PowerEventRow::Flags, false);
}

void clsPowerEvent::setFlags(int row, bool value)
{
    rowSet(m_rows, row, kRowBound, &PowerEventRow::Flags, value);
}

OaDate clsPowerEvent::Dates(int row) const
{
    return rowGet(m_rows, row, kRowBound, &PowerEventRow::Dates, OaDate(0.0));
}

void clsPowerEvent::setDates(int row, OaDate value)
{
    rowSet(m_rows, row, kRowBound, &PowerEventRow::Dates, value);
}

bool clsPowerEvent::SetData(const QByteArray &bytes)
{
    // Checked before any byte is read or any row is indexed, so a refused block leaves the table
    // and the count as they were.
    if (bytes.size() < kRecordBytes || m_rowCount < 0 || m_rowCount >= kRowSlots)
        return false;
    auto at = [&](int i) { return static_cast<quint8>(bytes[i]); };
    PowerEventRow &row = m_rows[std::size_t(m_rowCount)];
    // High byte first: 01 02 gives 1 * 256 + 2 = 258.
    row.LogCnt = at(0) * 256 + at(1);
    row.Dates = modBinaryDump::BytesToDate(bytes, 2);
    // Only the value 1 means on; every other byte reads as off.
    row.Flags = at(8) == 1;
    ++m_rowCount;
    return true;
}

bool clsPowerEvent::storeRows(LogDatabase &db, qint64 relNo, bool, QString &error)
{
    std::vector<DatedRow> rows;
    for (int i = 0; i < m_rowCount; ++i) {
        const PowerEventRow &r = m_rows[std::size_t(i)];
        // The date is passed twice: once as the row's own date, once as a column value. The values
        // must keep the order of the column names below.
        rows.push_back({r.Dates, {r.LogCnt, DbValue::date(r.Dates), DbValue::yesNo(r.Flags)}});
    }
    return storeDatedRows(db, QStringLiteral("Power_Event"), QStringLiteral("Dates"),
                          {QStringLiteral("LogCnt"), QStringLiteral("Dates"), QStringLiteral("Power_Type")},
                          rows, relNo, error);
}

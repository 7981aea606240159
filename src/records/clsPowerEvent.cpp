#include "records/clsPowerEvent.h"

#include "shared/LogDatabase.h"
#include "shared/modBinaryDump.h"

namespace {
// Counter (2), date (6) and the on/off byte.
constexpr int kRecordBytes = 9;
}

clsPowerEvent::clsPowerEvent()
    : clsEventLog(Kind::Power, 7, kRowBound), m_rows(kRowSlots)
{
    ClearDatas();
}

void clsPowerEvent::ClearDatas()
{
    m_error = false;
    clearHeaderAndGases();
    for (int i = 0; i < kRowBound; ++i)
        m_rows[std::size_t(i)] = PowerEventRow{0, 0, OaDate::missing(), false};
    takeDatabasePath();
}

qint32 clsPowerEvent::LogCnt(int row) const
{
    return (row >= 0 && row < kRowBound) ? m_rows[std::size_t(row)].LogCnt : 0;
}

void clsPowerEvent::setLogCnt(int row, qint32 value)
{
    if (row >= 0 && row < kRowBound)
        m_rows[std::size_t(row)].LogCnt = value;
}

bool clsPowerEvent::Flags(int row) const
{
    return (row >= 0 && row < kRowBound) ? m_rows[std::size_t(row)].Flags : false;
}

void clsPowerEvent::setFlags(int row, bool value)
{
    if (row >= 0 && row < kRowBound)
        m_rows[std::size_t(row)].Flags = value;
}

OaDate clsPowerEvent::Dates(int row) const
{
    return (row >= 0 && row < kRowBound) ? m_rows[std::size_t(row)].Dates : OaDate(0.0);
}

void clsPowerEvent::setDates(int row, OaDate value)
{
    if (row >= 0 && row < kRowBound)
        m_rows[std::size_t(row)].Dates = value;
}

bool clsPowerEvent::SetData(const QByteArray &bytes)
{
    if (bytes.size() < kRecordBytes || m_rowCount < 0 || m_rowCount >= kRowSlots)
        return false;
    auto at = [&](int i) { return static_cast<quint8>(bytes[i]); };
    PowerEventRow &row = m_rows[std::size_t(m_rowCount)];
    row.LogCnt = at(0) * 256 + at(1);
    row.Dates = modBinaryDump::BytesToDate(bytes, 2);
    row.Flags = at(8) == 1;
    ++m_rowCount;
    return true;
}

bool clsPowerEvent::storeRows(LogDatabase &db, qint64 relNo, bool, QString &error)
{
    qint64 seqNo = db.nextSeqNo(QStringLiteral("Power_Event"));
    if (seqNo <= 0) {
        error = db.lastError();
        return false;
    }
    for (int i = 0; i < m_rowCount; ++i) {
        const PowerEventRow &r = m_rows[std::size_t(i)];
        QVariant count;
        if (!db.scalar(QStringLiteral("SELECT COUNT(*) FROM Power_Event WHERE RelNo = ? AND Dates = ?"),
                       {relNo, DbValue::date(r.Dates)}, count)) {
            error = db.lastError();
            return false;
        }
        if (count.toLongLong() > 0)
            continue;
        if (!db.exec(QStringLiteral("INSERT INTO Power_Event (SeqNo, RelNo, LogCnt, Dates, Power_Type) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {seqNo, relNo, r.LogCnt, DbValue::date(r.Dates), DbValue::yesNo(r.Flags)})) {
            error = db.lastError();
            return false;
        }
        ++seqNo;
    }
    return true;
}

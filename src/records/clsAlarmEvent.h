#pragma once
// One alarm event block of the memory image (header A and its 4-byte event
// records), or the header of one stored alarm event log after a reload.

#include "records/LogBlockHeader.h"
#include "records/clsEventLog.h"

using AlarmEventRow = GasEventRow;

class clsAlarmEvent : public clsEventLog {
public:
    // Rows 0 to 1024; the accessors reach rows 0 to 1023.
    static constexpr int kRowSlots = 1025;
    static constexpr int kRowBound = 1024;

    clsAlarmEvent();

    void ClearDatas() override;

    // Row accessors; outside rows 0..1023 a get gives the current time (Dates)
    // or 0 and a set does nothing.
    OaDate Dates(int row) const;
    void setDates(int row, OaDate value);
    qint16 Events(int row) const;
    void setEvents(int row, qint16 value);
    qint16 GasNo(int row) const;
    void setGasNo(int row, qint16 value);

    // Block parsers. SetHeaderA reads header A at the position and leaves it
    // after the interval field. SetData reads one 4-byte record at the
    // position into the next row; it returns false and reads nothing when the
    // record does not lie whole inside the block or the row table is full.
    bool SetHeaderA(const QByteArray &bytes, int &position) { return parseHeaderA(bytes, position); }
    bool SetData(const QByteArray &bytes, int &position);
    static void PointUnit(quint8 b, int &decimals, QString &unit)
    {
        LogBlockHeader::pointUnit(b, decimals, unit);
    }
    int Port2Ch(int channel) const { return portToSlot(channel); }

    const std::vector<AlarmEventRow> &rows() const { return m_rows; }

protected:
    bool storeRows(LogDatabase &db, qint64 relNo, bool headerIsNew, QString &error) override;

private:
    std::vector<AlarmEventRow> m_rows;
};

#pragma once
// One trouble event block of the memory image (header A and its 2-byte event
// records), or the header of one stored trouble event log after a reload.

#include "records/LogBlockHeader.h"
#include "records/clsEventLog.h"

using TroubleEventRow = GasEventRow;

class clsTroubleEvent : public clsEventLog {
public:
    static constexpr int kRowSlots = 1025;
    static constexpr int kRowBound = 1024;

    clsTroubleEvent();

    void ClearDatas() override;

    // Row accessors for rows 0..1023. Outside them Dates gives the current
    // time, DateTimes (the same field) day number 0, the others 0.
    OaDate DateTimes(int row) const;
    void setDateTimes(int row, OaDate value);
    OaDate Dates(int row) const;
    void setDates(int row, OaDate value);
    qint16 Events(int row) const;
    void setEvents(int row, qint16 value);
    qint16 GasNo(int row) const;
    void setGasNo(int row, qint16 value);
    // Values at or above 1024 give 1024.
    void setDataCount(int value) { setRowCountBounded(value); }

    bool SetHeaderA(const QByteArray &bytes, int &position) { return parseHeaderA(bytes, position); }
    // One 2-byte record into the next row; false (nothing read) when the
    // record does not lie whole inside the block or the row table is full.
    bool SetData(const QByteArray &bytes, int &position);
    static void PointUnit(quint8 b, int &decimals, QString &unit)
    {
        LogBlockHeader::pointUnit(b, decimals, unit);
    }
    int Port2Ch(int channel) const { return portToSlot(channel); }

    const std::vector<TroubleEventRow> &rows() const { return m_rows; }

protected:
    bool storeRows(LogDatabase &db, qint64 relNo, bool headerIsNew, QString &error) override;

private:
    std::vector<TroubleEventRow> m_rows;
};

#pragma once
// One power on/off record of the memory image (a whole 256-byte block), or
// the header of one stored power event log after a reload.

#include "records/clsEventLog.h"

struct PowerEventRow {
    qint64 SeqNo = 0;
    qint32 LogCnt = 0; // the instrument's record counter
    OaDate Dates;
    bool Flags = false; // true: power switched on
};

class clsPowerEvent : public clsEventLog {
public:
    static constexpr int kRowSlots = 1025;
    static constexpr int kRowBound = 1024;

    clsPowerEvent();

    void ClearDatas() override;

    // Row accessors for rows 0..1023; outside them 0, false, day number 0.
    qint32 LogCnt(int row) const;
    void setLogCnt(int row, qint32 value);
    bool Flags(int row) const;
    void setFlags(int row, bool value);
    OaDate Dates(int row) const;
    void setDates(int row, OaDate value);
    void setDataCount(int value) { setRowCountBounded(value); }

    // The record that fills the block, into the next row; false (nothing
    // read) when the block is too short or the row table is full.
    bool SetData(const QByteArray &bytes);

    const std::vector<PowerEventRow> &rows() const { return m_rows; }

protected:
    bool storeRows(LogDatabase &db, qint64 relNo, bool headerIsNew, QString &error) override;

private:
    std::vector<PowerEventRow> m_rows;
};

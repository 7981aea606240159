#pragma once
// One setting-change record of the memory image (a whole 512-byte block:
// change date, program number and the instrument's 501 setting bytes), or a
// stored setting-change log with its rows after a reload.

#include "records/clsEventLog.h"

struct SettingEventRow {
    qint64 SeqNo = 0;
    OaDate ChangeDate;
    QString Pno;         // 5 characters as read
    QString SettingData; // settings image text: 1002 upper-case hex digits
};

class clsSettingEvent : public clsEventLog {
public:
    // The parser fills rows 0 to 512; a reload grows the table when a log
    // holds more rows than that.
    static constexpr int kRowSlots = 513;
    static constexpr int kRowBound = 512;
    static constexpr int kBlockSize = 512;
    static constexpr int kSettingsOffset = 11;

    clsSettingEvent();

    void ClearDatas() override;

    // Values at or above 512 give 512.
    void setDataCount(int value) { setRowCountBounded(value); }

    // The record that fills the block, into the next row; false (nothing
    // read) when the block is shorter than 512 bytes or the table is full.
    bool SetData(const QByteArray &bytes);

    // The settings image text of bytes 11 to 511 of a setting block.
    static QString SettingsImageText(const QByteArray &block);

    const std::vector<SettingEventRow> &rows() const { return m_rows; }

protected:
    bool storeRows(LogDatabase &db, qint64 relNo, bool headerIsNew, QString &error) override;
    bool reloadRows(LogDatabase &db, QString &error) override;

private:
    std::vector<SettingEventRow> m_rows;
};

#pragma once
// One calibration history or bump-test history of one instrument.
//
// Download road: the history-area scan (clsHistorys) makes one record per used
// 512-byte block of the memory image and parses it (SetHeaderA, SetHeaderB,
// SetData); HistoryUpdate then stores it as the instrument's one Log_head row
// of its kind plus one cHistory (calibration) or Bump (bump test) row per test
// not stored yet.
// View road: a viewer clears the record, sets SeqNo and ModelName, calls ReLoad
// and reads the tests, newest first, through DataCount, Dates, RealSeqNo and
// the per-cell getters.
//
// Failures are results: setters return false when a value does not convert
// (the field keeps its value), cell accessors with an index outside the table
// change nothing and read the cleared value.

#include "records/RecordVariant.h"
#include "records/TrendRecordParts.h"
#include "shared/OaDate.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

class clsInstrument;
class LogDatabase;

// The definition of one gas of the block (slots 0 to 5 from header A, slot 6
// the H2 channel of header B): the shared gas slot of the log records.
using HistoryGasRecord = LogGasSlot;

// One gas of one test entry.
struct HistoryCell {
    qint64 RealSeqNo = 0;
    float Before = 0;
    float After = 0;
    qint16 Judge = 0;
    qint16 LoFlag = 0;
    qint16 LifeWarning = 0;
    QString gasName;
    qint16 Points = 0;
    float FullScale = 0;
    float ratio = 0;
    float Digit = 0;
    qint16 LunchBreak = 0;
    QString unit;
    float Degit_l = 0;
    qint16 Point_l = 0;
    float FullScale_l = 0;
    QString unit_l;
    float LowerLimit = 0;
    qint16 GasCode = 0;
};

class clsHistory {
public:
    // Block geometry and table sizes.
    static constexpr int kBlockSize = 512;
    static constexpr int kGasSlots = 8;  // slots 0..7; 7 is never filled
    static constexpr int kUsedSlots = 7; // slots 0..6 (6 = H2 channel)
    static constexpr int kH2Slot = 6;
    static constexpr int kFixedEntries = 513; // entries 0..512 always exist
    static constexpr int kParsedEntryLimit = 512;
    static constexpr float kNoValue = -10000.0f;

    // Kinds of the record's test flag (GasBaseInfo kind 11).
    static constexpr int kCalibration = 0;
    static constexpr int kBumpTest = 1;

    clsHistory();

    // Number of test rows the reload found. The setter is accepted and ignored.
    int DataCount() const { return m_dataCount; }
    void setDataCount(int) {}

    QString Key() const { return m_key; }
    void setKey(const QString &v) { m_key = v; }

    // Set when the block could not be parsed whole or the store failed.
    bool Error() const { return m_error; }
    void setError(bool v) { m_error = v; }

    QString ModelName() const { return m_modelName; }
    void setModelName(const QString &v) { m_modelName = v; }

    qint64 SeqNo() const { return m_seqNo; }
    void setSeqNo(qint64 v) { m_seqNo = v; }

    clsInstrument *Instrument() const { return m_instrument; }
    void setInstrument(clsInstrument *v) { m_instrument = v; }

    // Loads the stored history SeqNo of model ModelName from db. False when
    // the database could not be read; a closed database (no file) or an
    // unknown row leaves an empty record and is no failure.
    bool ReLoad(LogDatabase &db);

    // Merges readings of one gas into the entry of that date.
    void AddHistory(int gas, OaDate date, float before, float after, const QString &gasName);
    void ClearDatas();

    int Dcount() const { return m_dcount; }
    void setDcount(int v) { m_dcount = v; }

    QVariant GasBaseInfo(int kind) const;
    bool setGasBaseInfo(int kind, const QVariant &value);
    QVariant GasListInfo(int gas, int kind) const;
    bool setGasListInfo(int gas, int kind, const QVariant &value);

    // Number of entries the table holds now (513, or more after a large reload).
    int EntryCapacity() const { return m_entryCapacity; }
    OaDate Dates(int entry) const;
    bool setDates(int entry, OaDate date);
    qint64 RealSeqNo(int entry) const;

    float Before(int gas, int entry) const;
    bool setBefore(int gas, int entry, float v);
    float After(int gas, int entry) const;
    bool setAfter(int gas, int entry, float v);
    float Judge(int gas, int entry) const;
    bool setJudge(int gas, int entry, float v);
    float LoFlag(int gas, int entry) const;
    bool setLoFlag(int gas, int entry, float v);
    qint16 LifeWarning(int gas, int entry) const;
    bool setLifeWarning(int gas, int entry, qint16 v);
    QString gasName(int gas, int entry) const;
    bool setgasName(int gas, int entry, const QString &v);
    qint16 Points(int gas, int entry) const;
    bool setPoints(int gas, int entry, qint16 v);
    float FullScale(int gas, int entry) const;
    bool setFullScale(int gas, int entry, float v);
    float ratio(int gas, int entry) const;
    bool setratio(int gas, int entry, float v);
    float Digit(int gas, int entry) const;
    bool setDigit(int gas, int entry, float v);
    qint16 LunchBreak(int gas, int entry) const;
    bool setLunchBreak(int gas, int entry, qint16 v);
    QString unit(int gas, int entry) const;
    bool setunit(int gas, int entry, const QString &v);
    float Degit_l(int gas, int entry) const;
    bool setDegit_l(int gas, int entry, float v);
    qint16 Point_l(int gas, int entry) const;
    bool setPoint_l(int gas, int entry, qint16 v);
    float FullScale_l(int gas, int entry) const;
    bool setFullScale_l(int gas, int entry, float v);
    QString unit_l(int gas, int entry) const;
    bool setunit_l(int gas, int entry, const QString &v);
    float LowerLimit(int gas, int entry) const;
    bool setLowerLimit(int gas, int entry, float v);
    float GasCode(int gas, int entry) const;
    bool setGasCode(int gas, int entry, float v);

    // Stores the record into db (one transaction, a savepoint inside the
    // caller's). Sets Error and returns false when
    // it could not; a record stored already adds nothing and is no failure.
    bool HistoryUpdate(LogDatabase &db);
    // The stored log (the one Log_head row of the instrument, model and
    // kind, one entry of the log list) that HistoryUpdate files the record
    // under (LogHead::RowKey): equal for two records exactly when they go
    // to one log.
    QString HeadKey() const;

    // Splits a point/unit byte: low nibble the decimals, high nibble the unit.
    static void PointUnit(int code, qint16 &decimals, QString &unit);

    // Block parser. Each reads at position and moves it on.
    bool SetHeaderA(const QByteArray &block, int &position);
    bool SetHeaderB(const QByteArray &block, int &position);
    // One 8-byte history entry. False, with nothing changed, when the entry
    // does not fit in the block (the caller marks the record bad).
    bool SetData(const QByteArray &block, int &position);
    int Port2Ch(int channel) const;

    // Direct access for the store and tests.
    const HistoryGasRecord &gasRecord(int slot) const { return m_gas[size_t(slot)]; }

private:
    struct Entry {
        OaDate Dates;
        std::array<HistoryCell, kGasSlots> cells;
    };

    const HistoryCell *cellAt(int gas, int entry) const;
    HistoryCell *cellAt(int gas, int entry);
    bool entryInRange(int entry) const { return entry >= 0 && entry < m_entryCapacity; }
    // The table is held only as far as it was written: an entry past the
    // held ones reads as a cleared (or, past the parsed ones, blank) entry.
    // One record then costs a few entries instead of half a megabyte, which
    // matters when a download makes hundreds of them.
    const Entry &tableEntry(int e) const;
    // The entry for writing, held from now on; e must be in range.
    Entry &tableEntryForWrite(int e);
    static const Entry &unheldEntry(int e);
    static void clearEntry(Entry &entry);
    float readingValue(int slot, qint32 steps, qint16 range, qint16 sentinel) const;
    // The values this history's Log_head row is found by.
    QVariantList headMatch() const;
    // SeqNo of this history's Log_head row, -1 when there is none.
    qint64 findLogHead(LogDatabase &db, bool &failed) const;

    // Bookkeeping.
    QString m_key;
    qint64 m_seqNo = 0;
    QString m_modelName;
    bool m_error = false;
    clsInstrument *m_instrument = nullptr;
    int m_dataCount = 0;
    int m_dcount = 0;

    // Header, by GasBaseInfo kind.
    QString m_names;         // 0
    qint32 m_logNo = 0;      // 1
    OaDate m_dates;          // 2
    QString m_userId;        // 6
    QString m_stationId;     // 7
    QString m_serialNo;      // 8
    QString m_folderId;      // 9
    qint32 m_interval = 0;   // 10
    qint16 m_kindFlag = 0;   // 11
    qint32 m_headDcount = 0; // 12
    qint16 m_lunchBreak = 0; // 13
    float m_h2Full = 0;      // 14
    float m_h2Desit = 0;     // 15
    qint16 m_h2Point = 0;    // 16
    QString m_h2Unit;        // 17
    QString m_headerBText;   // 18

    std::array<HistoryGasRecord, kGasSlots> m_gas;
    std::vector<Entry> m_entries; // the entries held, from entry 0
    int m_entryCapacity = kFixedEntries;
};

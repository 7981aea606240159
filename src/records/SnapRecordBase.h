#pragma once
// What the snapshot record (clsSnapShot) and the leak-check list record
// (clsLeak) share: the header of one selected log, its gas table, and the
// table of loaded rows (every snapshot or leak check of the same instrument in
// one period of use), with their accessors and the reload that fills them.
//
// Failures are results: a setter whose value does not convert returns false
// and keeps the field; a getter given a row or gas outside the table reads
// the cleared value (an empty variant for the variant getters).

#include "records/RecordVariant.h"
#include "records/TrendRecordParts.h"
#include "shared/OaDate.h"

#include <QString>
#include <QVariant>
#include <array>
#include <vector>

class clsInstrument;
class DbRow;
class LogDatabase;

// One gas of a snapshot or leak check: the shared gas slot of the log
// records (the leak-check record does not use AlarmH).
using SnapGasRecord = LogGasSlot;

// One loaded snapshot or leak check.
struct SnapRow {
    qint64 SeqNo = 0;
    OaDate Dates;
    QString StationID;
    QString UserID;
    qint32 LunchBreak = 0; // snapshots: the mode byte of the row's log
    QString Mode;          // leak checks: "PEAK" or "BASE"
    qint16 LoFlag = 0;     // bit g: gas g read in its second range
    std::array<SnapGasRecord, 8> gas;
    std::array<float, 8> GasValue{};
    std::array<float, 8> GasEvent{};
    std::array<float, 8> MGasValue{};
};

class SnapRecordBase {
public:
    static constexpr int kGasSlots = 8;
    static constexpr int kUsedSlots = 7;
    static constexpr int kTemperatureSlot = 6;
    static constexpr int kFixedRows = 273;
    static constexpr float kNoValue = -10000.0f;

    enum class Flavour { Snapshot, Leak };

    explicit SnapRecordBase(Flavour flavour);
    virtual ~SnapRecordBase() = default;

    QString Key() const { return m_key; }
    void setKey(const QString &v) { m_key = v; }
    qint64 SeqNo() const { return m_seqNo; }
    void setSeqNo(qint64 v) { m_seqNo = v; }
    QString ModelName() const { return m_modelName; }
    void setModelName(const QString &v) { m_modelName = v; }
    OaDate BaseDate() const { return m_baseDate; }
    void setBaseDate(OaDate v) { m_baseDate = v; }
    clsInstrument *Instrument() const { return m_instrument; }
    void setInstrument(clsInstrument *v) { m_instrument = v; }
    bool Duplicate() const { return m_duplicate; }
    void setDuplicate(bool v) { m_duplicate = v; }
    bool Error() const { return m_error; }
    void setError(bool v) { m_error = v; }
    void ClearDatas();

    QVariant GasBaseInfo(int kind) const;
    bool setGasBaseInfo(int kind, const QVariant &value);
    QVariant GasListInfo(int gas, int kind) const;
    bool setGasListInfo(int gas, int kind, const QVariant &value);
    QVariant GasListEvent(int gas, int row, int kind) const;

    // Rows the table holds now (273, or more after a large reload).
    int RowCapacity() const { return int(m_rows.size()); }
    QString StationID(int row) const;
    QString UserID(int row) const;
    OaDate GasDate(int row) const;
    float GasValue(int gas, int row) const;
    float MGasValue(int gas, int row) const;
    qint16 LoFlag(int row) const;
    QVariant GasEvent(int gas, int row) const;

    static void PointUnit(int code, qint16 &decimals, QString &unit);
    int Port2Ch(int port) const;

    const SnapGasRecord &gasRecord(int slot) const { return m_gas[size_t(slot)]; }

protected:
    const SnapRow *rowAt(int row) const;
    SnapRow *rowAt(int row);
    static bool gasInRange(int gas) { return gas >= 0 && gas < kGasSlots; }

    // The reload shared by both records, from db. False when the database
    // could not be read; a closed database (no file) or a missing header row
    // is no failure.
    struct RowQuery {
        QString table; // "SnapShot" or "Leak"
        bool withMode = false;
        int types = 0;            // Log_head kind of the rows
        int modeA = 0, modeB = 0; // the two mode bytes of that kind
        bool usePowerEvents = false;
    };
    bool reload(LogDatabase &db);
    // What to load, decided once the selected log's header is in.
    virtual RowQuery rowQuery() const = 0;
    // The end of the period when it was found by a power-on alone.
    virtual OaDate periodEndWithoutPowerOff(LogDatabase &db, OaDate date) const;
    void loadHeader(const DbRow &row);

    Flavour m_flavour;
    QString m_key;
    qint64 m_seqNo = 0;
    QString m_modelName;
    OaDate m_baseDate;
    clsInstrument *m_instrument = nullptr;
    bool m_duplicate = false;
    bool m_error = false;
    int m_count = 0; // rows filled by the reload

    // Header, by GasBaseInfo kind.
    QString m_names;         // 0
    qint32 m_logNo = 0;      // 1
    OaDate m_dates;          // 2
    OaDate m_last;           // 3
    QString m_userId;        // 6
    QString m_stationId;     // 7
    QString m_serialNo;      // 8
    QString m_folderId;      // 9
    qint32 m_interval = 0;   // 10
    qint16 m_sampling = 0;   // 11
    qint16 m_lunchBreak = 0; // 13: the mode byte
    OaDate m_periodStart;    // 4
    OaDate m_periodEnd;      // 5

    std::array<SnapGasRecord, kGasSlots> m_gas;
    std::vector<SnapRow> m_rows;
};

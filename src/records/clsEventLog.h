#pragma once
// What the four event log items (alarm, trouble, power and setting-change
// events) have in common: the header fields named after their Log_head
// columns, the per-gas records, the plain properties, the variant accessors
// by kind number, the header A reader of the alarm and trouble blocks, the
// store under one Log_head row per instrument and kind, and the reload of
// that header row.
//
// Accessors never fail on an index out of range: a get gives its fallback,
// a set does nothing. A value that cannot be converted to its field is the
// one error a setter reports (it returns false and changes nothing).

#include "records/LogHead.h"
#include "shared/OaDate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class clsInstrument;
class DbRow;
class LogDatabase;

// One alarm or trouble event: channel (15 = the instrument body), time and
// event code. SeqNo is filled only by a reload of stored rows.
struct GasEventRow {
    qint64 SeqNo = 0;
    qint16 GasNo = 0;
    OaDate Dates;
    qint16 Events = 0;
};

// The header fields of an event item; power and setting items keep the
// cleared values unless a reload or a setter fills them.
struct EventLogHeader {
    QString Names;
    qint32 LogNo = 0;
    OaDate Dates;
    QString UserID;
    QString StationID;
    QString SerialNo;
    QString FolderID;
    qint32 Interval = 0;
    qint16 Sampling = 0;
    qint32 Dcount = 0;
    qint16 LunchBreak = 0;
};

// The per-gas record of an event item: the Log_head gas group plus the
// channel number of its slot. A new record holds empty texts, zeros, day
// number 0 and Enable False; clearing resets only the parsed slots.
struct EventGasRecord : LogGasRecord {
    int Port = 0;
    EventGasRecord();
};

class clsEventLog {
public:
    enum class Kind { Alarm, Trouble, Power, Setting };

    virtual ~clsEventLog();
    clsEventLog(const clsEventLog &) = delete;
    clsEventLog &operator=(const clsEventLog &) = delete;

    Kind kind() const { return m_kind; }

    // Plain properties: none checks its value.
    QString Key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }
    qint64 SeqNo() const { return m_seqNo; }
    void setSeqNo(qint64 seqNo) { m_seqNo = seqNo; }
    bool Error() const { return m_error; }
    void setError(bool error) { m_error = error; }
    QString ModelName() const { return m_modelName; }
    void setModelName(const QString &name) { m_modelName = name; }
    clsInstrument *Instrument() const { return m_instrument; }
    void setInstrument(clsInstrument *instrument) { m_instrument = instrument; }

    // Number of filled event rows, from row 0.
    int DataCount() const { return m_rowCount; }

    // Header fields by kind number (0 Names, 1 LogNo, 2 Dates, 6 UserID,
    // 7 StationID, 8 SerialNo, 9 FolderID, 10 Interval, 11 Sampling,
    // 12 Dcount, 13 LunchBreak); other kinds give Null.
    QVariant GasBaseInfo(int kind) const;
    bool setGasBaseInfo(int kind, const QVariant &value);

    // Per-gas fields by gas slot and kind number. A slot that the item does
    // not expose gives Empty (an invalid QVariant); a kind without a field
    // in this item gives Null.
    QVariant GasListInfo(int gas, int kind) const;
    bool setGasListInfo(int gas, int kind, const QVariant &value);

    // Stores the item's events under the one Log_head row of its instrument
    // and kind (inserted when there is none, else its Dates refreshed); an
    // event stored already is not stored again. Nothing happens without
    // events. The store is one transaction on db (a savepoint inside the
    // caller's): on a failure nothing of it stays,
    // the reason is in *error, and a failed header lookup also sets Error.
    // Power and setting items are filed under the IDs of their Instrument.
    bool Update(LogDatabase &db, QString *error = nullptr);
    // The stored log (the one Log_head row, one entry of the log list) that
    // Update files the item's events under (LogHead::RowKey): equal for two
    // items exactly when their events go to one log.
    QString HeadKey() const;

    // Reads the stored log's Log_head row (by SeqNo and ModelName) in db back
    // into the header fields and gas records its kind reloads, a Null column
    // giving that column's default; the setting item also reads its rows. A
    // closed database (no file) or a missing row changes nothing and is no
    // failure. A failure of the database, a missing column or a value that
    // does not fit its field leaves the item as it was and returns false with
    // the reason in *error.
    bool ReLoad(LogDatabase &db, QString *error = nullptr);

    // Resets the item to its defaults (see each kind for the rows).
    virtual void ClearDatas() = 0;

    // Typed views for the code that stores and shows the item.
    const EventLogHeader &Header() const { return m_header; }
    // The gas record of a table slot; nullptr outside the table.
    const EventGasRecord *GasRecord(int slot) const;
    // Log_head.Types of this kind and the name its header row carries.
    int LogType() const;
    QString LogName() const;

protected:
    explicit clsEventLog(Kind kind, int gasSlots, int rowUpperBound);

    bool StoreLog(LogDatabase &db, QString &error);
    // The values the item's Log_head row is found by, in kHeadMatch's order.
    QVariantList headMatch() const;

    // Steps of ClearDatas shared by the four kinds, in their order.
    void clearHeaderAndGases();

    // Header A of an alarm or trouble block: the fields, the gas table and
    // the trailing date, lunch-break byte and interval. Never refuses a
    // header; a read past the block ends it with false and the position
    // moved 92 bytes on from where the failing read stood.
    bool parseHeaderA(const QByteArray &bytes, int &position);
    // First gas slot whose channel is the given one, -1 when none.
    int portToSlot(int channel) const;

    // Event code of an event byte: -10000 - the byte.
    static qint16 eventCode(quint8 eventByte);

    // Event rows of a store, inside its transaction: relNo is the header
    // row's SeqNo; headerIsNew when this store inserted it.
    virtual bool storeRows(LogDatabase &db, qint64 relNo, bool headerIsNew, QString &error) = 0;
    // The rows of an alarm or trouble item into its table (Alarm_Event or
    // Trouble_Event); without the same-event test when skipTest.
    bool storeGasEventRows(LogDatabase &db, const QString &table, const std::vector<GasEventRow> &rows,
                           qint64 relNo, bool skipTest, QString &error) const;

    // One dated record per row (power and setting items): a row whose date
    // the log holds already under dateColumn is not stored again. The table's
    // SeqNo is read once and counts on by one per inserted row; values holds
    // the row's columns after SeqNo and RelNo, the date among them.
    struct DatedRow {
        OaDate date;
        QVariantList values;
    };
    bool storeDatedRows(LogDatabase &db, const QString &table, const QString &dateColumn,
                        const QStringList &columns, const std::vector<DatedRow> &rows, qint64 relNo,
                        QString &error) const;

    // Row accessors over a row table: rows 0 to bound - 1 are reached; a get
    // outside them gives the fallback and a set does nothing.
    template <class Row, class T>
    static T rowGet(const std::vector<Row> &rows, int row, int bound, T Row::*field, T fallback)
    {
        return (row >= 0 && row < bound) ? rows[std::size_t(row)].*field : fallback;
    }
    template <class Row, class T>
    static void rowSet(std::vector<Row> &rows, int row, int bound, T Row::*field, T value)
    {
        if (row >= 0 && row < bound)
            rows[std::size_t(row)].*field = value;
    }

    // The detail rows a reload reads besides the header row (setting items).
    virtual bool reloadRows(LogDatabase &db, QString &error);
    bool takeHeadRow(const DbRow &row, QString &error);

    // Row count setter shared by the kinds that have one: values at or above
    // the row table's bound give the bound.
    void setRowCountBounded(int value);

    int rowUpperBound() const { return m_rowUpperBound; }
    int reachedSlots() const;

    Kind m_kind;
    QString m_key;
    qint64 m_seqNo = 0;
    bool m_error = false;
    QString m_modelName;
    clsInstrument *m_instrument = nullptr;
    int m_rowCount = 0;
    int m_rowUpperBound;
    EventLogHeader m_header;
    std::vector<EventGasRecord> m_gases;
};

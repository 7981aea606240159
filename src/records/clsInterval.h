#pragma once
// One interval trend (or bar-hole) log: its header, gas table and events, and
// after a reload its samples. While an image is scanned the record parses its
// own blocks (header A, header B, data words, trailer) and writes its samples
// straight into its trend file; Update stores it, ReLoad reads it back.
//
// Variant getters follow the original accessors: an index out of range gives
// Empty (an invalid QVariant), an unknown kind gives Null (a valid QVariant
// holding nullptr). Dates travel as OaDate.

#include "records/LogBlockHeader.h"
#include "records/TrendRecordParts.h"
#include "shared/OaDate.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <vector>

class QIODevice;
class LogDatabase;
class clsInstrument;

// One sample of a reloaded trend.
struct TrendSample {
    qint32 RowNo = 0;
    OaDate DateTimes;
    std::array<float, 9> Values{};
    OaDate StartTime;
    qint16 LoFlag = 0; // bit g: the value of slot g is in its second range
};

// One entry of the event list: the codes of all slots that had an event at
// the same time.
struct TrendEvent {
    qint64 RowNo = 0;
    OaDate DateTimes;
    std::array<float, 9> Codes{};
    OaDate BaseDate;
    QString CommonData;
};

class clsInterval {
public:
    // The fixed capacities of the instrument's own program. The event list
    // grows past its count when a log holds more (noted in the communication
    // log); DataCount's setter keeps the sample limit.
    static constexpr int kEventCapacity = 2049;
    static constexpr int kSampleLimit = 54000;
    static constexpr int kSlots = 9;

    clsInterval();

    QString ModelName() const { return m_modelName; }
    void setModelName(const QString &v) { m_modelName = v; }

    // Event merge: the last entry at exactly dates that has no event for gas
    // yet takes the code, else a new entry opens. Returns the entry's index.
    int AddEvents(int gas, OaDate dates, qint32 code, OaDate baseDate, const QString &commonData);
    // The same for samples; -1 when the sample limit is reached.
    int AddValue(int gas, OaDate dates, float value);
    void ClearDatas();

    qint64 EventCount() const { return qint64(m_events.size()); }
    void setEventCount(qint64 v);

    QVariant GasBaseInfo(int kind) const;
    void setGasBaseInfo(int kind, const QVariant &v);
    QVariant GasEvent(int gas, qint64 index) const;
    void setGasEvent(int gas, qint64 index, const QVariant &v);
    QVariant ComEvent(qint64 index) const;
    void setComEvent(qint64 index, const QVariant &v);
    QVariant GasListInfo(int gas, int kind) const;
    void setGasListInfo(int gas, int kind, const QVariant &v);
    OaDate StartTime(qint64 index) const;
    void setStartTime(qint64 index, OaDate d);

    clsInstrument *Instrument() const { return m_instrument; }
    void setInstrument(clsInstrument *v) { m_instrument = v; }
    int Duplicate() const { return m_duplicate; }
    void setDuplicate(int v) { m_duplicate = v; }
    bool Error() const { return m_error; }
    void setError(bool v) { m_error = v; }
    QString Key() const { return m_key; }
    void setKey(const QString &v) { m_key = v; }
    // The ring pages the scan read this log from (and, for a log that the
    // walk left open, the page it would have gone on with), in walk order:
    // a download that could not read one of them must not store the log.
    const QList<qint32> &ImagePages() const { return m_imagePages; }
    void clearImagePages() { m_imagePages.clear(); }
    void noteImagePage(qint32 page)
    {
        if (m_imagePages.isEmpty() || m_imagePages.last() != page)
            m_imagePages.append(page);
    }

    // The time merge of samples and events: positive n is sample n - 1,
    // negative -m event m - 1, 0 the end. Setting puts both cursors at v.
    qint64 getOrder();
    void setGetOrder(qint64 v) { m_sampleCursor = m_eventCursor = v; }
    qint64 SerchDatas(OaDate dates, qint64 start) const;
    qint64 SerchEvent(OaDate dates, qint64 start) const;
    qint64 SerchValue(OaDate dates) const;

    // Stores the parsed log into db (Log_head row, Interval_Event rows, in a
    // transaction or a savepoint inside the caller's); false with a
    // reason in *error when the database refused it. Error() tells a log left
    // unstored because its duplicate check failed or its trend file is missing.
    bool Update(LogDatabase &db, QString *error = nullptr);
    // Reads the stored log SeqNo (and ModelName) back from db and its trend
    // file; false with a reason when the database or the trend file failed.
    // A closed database (no file) reads nothing. Nothing is shown.
    bool ReLoad(LogDatabase &db, QString *error = nullptr);

    OaDate DateTimes(qint64 index) const;
    void setDateTimes(qint64 index, OaDate d);
    OaDate EventDateTimes(qint64 index) const;
    void setEventDateTimes(qint64 index, OaDate d);

    qint64 DataCount() const { return qint64(m_samples.size()); }
    void setDataCount(qint64 v);
    qint64 SeqNo() const { return m_seqNo; }
    void setSeqNo(qint64 v) { m_seqNo = v; }
    OaDate BaseDate() const { return m_baseDate; }
    void setBaseDate(OaDate v) { m_baseDate = v; }
    QVariant GasValue(int gas, qint64 index) const;
    void setGasValue(int gas, qint64 index, const QVariant &v);
    qint16 LoFlag(qint64 index) const;
    qint64 ValueCount() const { return m_valueCount; }
    void setValueCount(qint64 v) { m_valueCount = v; }

    // Block parsers over the scanner's buffer; st points at the block's mark
    // (or the data word) and always moves on.
    static void PointUnit(quint8 dat, int &pt, QString &unit) { LogBlockHeader::pointUnit(dat, pt, unit); }
    // makeFolders false: the trend file's folders are not made (a store
    // that writes no trend file).
    bool SetHeaderA(const QByteArray &data, int &st, bool makeFolders = true);
    int Port2Ch(int port) const;
    bool SetHeaderB(const QByteArray &data, int &st);
    bool SetData(const QByteArray &data, int &st, QIODevice &tf);
    bool SetTrailer(const QByteArray &data, int &st);

    // Plain reads of the parsed state, for the store, the scan and the tests.
    const TrendHeader &header() const { return m_head; }
    const LogGasSlot &gas(int slot) const { return m_gas[size_t(slot)]; }
    const TrendEvent &event(qint64 i) const { return m_events[size_t(i)]; }
    const TrendSample &sample(qint64 i) const { return m_samples[size_t(i)]; }
    OaDate LastDataTime() const { return m_lastDataTime; }
    qint64 SampleCount(int ch) const { return m_sampleCount[size_t(ch)]; }
    qint64 Dcount() const { return m_head.Dcount; }
    // DataFolder/yy/mm/<safe name>.Das; empty when FolderID or Names cannot name one.
    QString TrendFilePath() const;

private:
    void setSample(size_t at, const TrendSample &s);

    QString m_key;
    QList<qint32> m_imagePages;
    qint64 m_seqNo = 0;
    QString m_modelName;
    OaDate m_baseDate;
    qint64 m_valueCount = 0;
    clsInstrument *m_instrument = nullptr;
    qint64 m_sampleCursor = 0;
    qint64 m_eventCursor = 0;
    std::array<qint64, kSlots> m_sampleCount{};
    int m_duplicate = 0;
    bool m_error = false;
    bool m_eventOverflowNoted = false;
    TrendHeader m_head;
    OaDate m_lastDataTime;
    std::array<LogGasSlot, kSlots> m_gas;
    std::vector<TrendSample> m_samples;
    std::vector<TrendEvent> m_events;
};

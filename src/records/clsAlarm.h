#pragma once
// One alarm trend: 720 samples the instrument keeps around an alarm (360
// intervals before the alarm moment, 359 after), from one 16 KiB block of the
// alarm trend ring. The parsers write the samples straight into the trend
// file; Update stores the Log_head row, ReLoad reads the log back for the views.
//
// Variant getters: Empty (invalid QVariant) for a slot out of range, Null
// for an unknown kind, as RecordVariant describes.

#include "records/LogBlockHeader.h"
#include "records/TrendRecordParts.h"
#include "shared/OaDate.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <array>
#include <vector>

class QIODevice;
class LogDatabase;
class clsInstrument;

// One sample of a reloaded alarm trend.
struct AlarmSample {
    qint32 RowNo = 0;
    OaDate DateTimes{0.0};
    std::array<float, 8> Values{}; // channels 0..7; 6 is the temperature
    qint16 LoFlag = 0;             // bit k: channel k in its second range
};

class clsAlarm {
public:
    static constexpr int kSamples = 720;
    static constexpr int kSlots = 8;
    static constexpr int kUsedSlots = 7; // the accessors reach slots 0..6

    clsAlarm();

    void setModelName(const QString &v) { m_modelName = v; }
    QString ModelName() const { return m_modelName; }
    void ClearDatas();

    OaDate DateTimes(qint64 index) const;
    void setDateTimes(qint64 index, OaDate d);
    QVariant GasListInfo(int gas, int kind) const;
    void setGasListInfo(int gas, int kind, const QVariant &v);
    // Below 720 stored as given, anything above as 720.
    void setDataCount(qint64 v);
    qint64 DataCount() const { return m_dataCount; }
    QVariant GasBaseInfo(int kind) const;
    void setGasBaseInfo(int kind, const QVariant &v);

    clsInstrument *Instrument() const { return m_instrument; }
    void setInstrument(clsInstrument *v) { m_instrument = v; }
    int Duplicate() const { return m_duplicate; }
    void setDuplicate(int v) { m_duplicate = v; }
    bool Error() const { return m_error; }
    void setError(bool v) { m_error = v; }
    QString Key() const { return m_key; }
    void setKey(const QString &v) { m_key = v; }
    qint64 SeqNo() const { return m_seqNo; }
    void setSeqNo(qint64 v) { m_seqNo = v; }

    // Stores the recording into db (Log_head row of kind 2, Alarm_Data rows of the
    // samples held); false with a reason when it was not stored. Error() tells
    // a failed duplicate check or a missing trend file.
    bool Update(LogDatabase &db, QString *error = nullptr);
    qint16 LoFlag(qint64 index) const;
    float Value(int gas, qint64 index) const;
    void setValue(int gas, qint64 index, float v);
    // Reads the stored recording SeqNo (and ModelName) back from db and its
    // trend file; false with a reason when the database or the trend file
    // failed. A closed database (no file) reads nothing.
    bool ReLoad(LogDatabase &db, QString *error = nullptr);

    static void PointUnit(quint8 dat, int &pt, QString &unit) { LogBlockHeader::pointUnit(dat, pt, unit); }
    // makeFolders false: the trend file's folders are not made (a store
    // that writes no trend file).
    bool SetHeaderA(const QByteArray &data, int &st, bool makeFolders = true);
    int Port2Ch(int port) const;
    bool SetHeaderB(const QByteArray &data, int &st);
    // One 16-byte sample at st, offset -360..359 from the alarm moment.
    bool SetData(const QByteArray &data, int &st, QIODevice &tf, int offset);

    const TrendHeader &header() const { return m_head; }
    const LogGasSlot &gas(int slot) const { return m_gas[size_t(slot)]; }
    const AlarmSample &sample(qint64 i) const { return m_samples[size_t(i)]; }
    qint64 TrendRecordCount(int ch) const { return m_recordCount[size_t(ch)]; }
    QString TrendFilePath() const;

private:
    bool inSampleRange(qint64 index) const;

    QString m_key;
    qint64 m_seqNo = 0;
    qint64 m_dataCount = 0;
    clsInstrument *m_instrument = nullptr;
    int m_duplicate = 0;
    bool m_error = false;
    std::array<qint64, kSlots> m_recordCount{};
    TrendHeader m_head;
    std::array<LogGasSlot, kSlots> m_gas;
    std::vector<AlarmSample> m_samples = std::vector<AlarmSample>(kSamples + 1);
    QString m_modelName;
};

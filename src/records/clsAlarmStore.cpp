// Storing a parsed alarm trend (Log_head row, Alarm_Data rows of the samples
// held) and reading a stored one back for the views.
#include "records/clsAlarm.h"

#include "model/clsInstrument.h"
#include "records/LogHead.h"
#include "records/TrendStoreParts.h"
#include "records/TrendViewFlags.h"
#include "shared/CauseTexts.h"
#include "shared/CommLog.h"
#include "shared/LogDatabase.h"
#include "shared/SqlInsert.h"
#include "shared/modMainTexts.h"
#include "shared/modTrendFile.h"

#include <QFile>

namespace {
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}
} // namespace

bool clsAlarm::Update(LogDatabase &db, QString *error)
{
    QString why;
    // The duplicate check: a database that is there but cannot be asked, or a
    // missing trend file, leaves the recording unstored with Error set.
    bool stored = false;
    const bool haveDatabase = db.isOpen();
    if (haveDatabase) {
        if (!TrendStore::findStored(db, m_head, m_modelName, LogTypes::AlarmTrend, stored, &why)) {
            m_error = true;
            return fail(error, why.isEmpty() ? db.lastError() : why);
        }
    }
    qint64 records = 0;
    if (!TrendStore::logTrendRecords(m_head, TrendFilePath(), records, &why)) {
        m_error = true;
        return fail(error, why);
    }
    if (stored)
        return true;
    if (m_error)
        return fail(error, modMain::LoadResText(CauseTexts::kRecordingMarkedBad));
    if (!haveDatabase)
        return fail(error, modMain::LoadResText(CauseTexts::kNoDatabase));
    if (!m_instrument)
        return fail(error, modMain::LoadResText(CauseTexts::kNoInstrument));
    if (!m_head.Names.isEmpty())
        m_head.Dcount = records;

    // The header row and its sample rows are stored whole or not at all.
    DbTransaction transaction(db);
    if (!transaction.isActive())
        return fail(error, db.lastError());
    qint64 headSeqNo = 0;
    if (!TrendStore::insertHeadRow(db, m_head, m_gas.data(), kUsedSlots, LogTypes::AlarmTrend,
                                   m_instrument->RomNumber(), m_modelName, {LogHeadColumn::LogNo}, headSeqNo,
                                   &why))
        return fail(error, why);
    if (m_dataCount > 0) {
        qint64 seq = db.nextSeqNo(QStringLiteral("Alarm_Data"));
        if (seq <= 0)
            return fail(error, db.lastError());
        const QString sql =
            InsertSql(QStringLiteral("Alarm_Data"),
                      {QStringLiteral("SeqNo"), QStringLiteral("RelNo"), QStringLiteral("Datetimes"),
                       QStringLiteral("Gas1Value"), QStringLiteral("Gas2Value"), QStringLiteral("Gas3Value"),
                       QStringLiteral("Gas4Value"), QStringLiteral("Gas5Value")});
        const auto values = [&](qint64 i) {
            const AlarmSample &s = m_samples[size_t(i)];
            QVariantList v{seq + i, headSeqNo, DbValue::date(s.DateTimes)};
            for (int ch = 0; ch < 5; ++ch) // the fifth value as it is, like the other four
                v << DbValue::single(s.Values[size_t(ch)]);
            return v;
        };
        if (!TrendStore::insertRows(db, sql, m_dataCount, values, &why))
            return fail(error, why);
    }
    if (!transaction.commit())
        return fail(error, db.lastError());
    return true;
}

bool clsAlarm::ReLoad(LogDatabase &db, QString *error)
{
    if (!db.isOpen())
        return true; // nothing stored to read
    QString why;
    LogHeadRecord rec;
    bool found = false;
    if (!TrendStore::loadHeadRow(db, m_seqNo, m_modelName, rec, found, &why))
        return fail(error, why);
    if (found)
        TrendStore::takeReloaded(rec, m_head, m_gas.data(), kUsedSlots, false);

    TrendParts::TrendFileReader file;
    if (!file.open(TrendFilePath()))
        return fail(error, modMain::LoadResText(CauseTexts::kTrendFileUnread, m_head.Names));
    // The sample table takes as many rows as the file holds whole records.
    const qint64 n = file.count();
    if (size_t(n) > m_samples.size())
        m_samples.resize(size_t(n));
    bool ok = true;
    qint64 read = 0;
    for (; read < n; ++read) {
        modTrendFile::TrendRecord rec;
        if (!file.read(read + 1, rec, &why)) {
            ok = false;
            break;
        }
        AlarmSample &s = m_samples[size_t(read)];
        s.RowNo = qint32(read);
        s.DateTimes = rec.date;
        s.LoFlag = qint16(rec.flags);
        // As logged, in the unit of the range the flag word names.
        for (int k = 0; k < 8; ++k)
            s.Values[size_t(k)] = rec.values[size_t(k)];
    }
    m_dataCount = read;

    if (TrendViewFlags::ExportRawData && !m_head.Names.isEmpty()) {
        QStringList lines;
        for (qint64 i = 0; i < m_dataCount; ++i)
            lines << TrendStore::rawSampleLine(m_samples[size_t(i)].DateTimes,
                                               m_samples[size_t(i)].Values.data(),
                                               m_samples[size_t(i)].LoFlag);
        QString csvWhy;
        if (!TrendStore::writeRawData(m_head.Names, lines, &csvWhy))
            CommLog::Write(QStringLiteral("Raw data of %1 not written: %2").arg(m_head.Names, csvWhy));
    }
    if (!ok)
        return fail(error, why);
    return true;
}

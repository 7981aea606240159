// Storing a parsed interval trend (Log_head row and Interval_Event rows) and
// reading a stored one back for the views.
#include "records/clsInterval.h"

#include "model/clsInstrument.h"
#include "records/GasValueFormat.h"
#include "records/LogHead.h"
#include "records/TrendStoreParts.h"
#include "records/TrendViewFlags.h"
#include "shared/CauseTexts.h"
#include "shared/CommLog.h"
#include "shared/LogDatabase.h"
#include "shared/SqlInsert.h"
#include "shared/modGasCommonCodes.h"
#include "shared/modMainTexts.h"
#include "shared/modTrendFile.h"

#include <QFile>

#include <array>
#include <cmath>

namespace {

// Column order is a contract with the values lambda in Update: SeqNo, RelNo, Datetimes, BaseDate,
// Gas1Event to Gas8Event, CommonData, 13 in all. A column added or moved here must be added or
// moved there too.
QString eventInsertSql()
{
    QStringList cols{QStringLiteral("SeqNo"), QStringLiteral("RelNo"), QStringLiteral("Datetimes"),
                     QStringLiteral("BaseDate")};
    for (int g = 1; g <= 8; ++g)
        cols << QStringLiteral("Gas%1Event").arg(g);
    cols << QStringLiteral("CommonData");
    return InsertSql(QStringLiteral("Interval_Event"), cols);
}

// Result is false in every case, so a caller can fill in the reason and leave in one return
// statement. A null error pointer just drops the reason.
bool intervalFail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

// Works in two stages. The checks come first: a failed duplicate search or trend file count sets
// m_error, and each later call then stops at the first test until setError(false). The inserts
// follow, and a failure there leaves m_error alone, so the same object can be stored again.
bool clsInterval::Update(LogDatabase &db, QString *error)
{
    // The same type value goes into the duplicate search and the new header row; if they differed,
    // a stored log would not be recognised by its type.
    const int types = m_head.BarHole != 0 ? LogTypes::BarHole : LogTypes::Interval;
    if (m_error)
        return intervalFail(error, modMain::LoadResText(CauseTexts::kLogMarkedBad));
    if (!db.isOpen())
        return intervalFail(error, modMain::LoadResText(CauseTexts::kNoDatabase));

    // The duplicate check: a log stored before is no error.
    bool stored = false;
    QString why;
    if (!TrendStore::findStored(db, m_head, m_modelName, types, stored, &why)) {
        m_error = true;
        return intervalFail(error, why);
    }
    qint64 records = 0;
    if (!TrendStore::logTrendRecords(m_head, TrendFilePath(), records, &why)) {
        m_error = true;
        return intervalFail(error, why);
    }
    // Tested only after the trend file was counted, so an already stored log also has to pass that
    // check before it counts as success.
    if (stored)
        return true;
    if (!m_instrument)
        return intervalFail(error, modMain::LoadResText(CauseTexts::kNoInstrument));

    // Dcount covers samples and events together: 1200 trend records and 35 events give 1235. It
    // has to be set before the header row is inserted from m_head.
    m_head.Dcount = records + EventCount();

    // The header row and its event rows are stored whole or not at all, so a
    // later download can store a log that failed half way.
    DbTransaction transaction(db);
    if (!transaction.isActive())
        return intervalFail(error, db.lastError());
    qint64 headSeqNo = 0;
    if (!TrendStore::insertHeadRow(db, m_head, m_gas.data(), LogGasGroupCount, types,
                                   m_instrument->RomNumber(), m_modelName,
                                   {LogHeadColumn::Last, LogHeadColumn::LogNo}, headSeqNo, &why))
        return intervalFail(error, why);
    if (!m_events.empty()) {
        // One number is fetched for the whole batch and the rows count up from it: with 501 and
        // three events they become 501, 502 and 503. Zero or less means the database gave no
        // number.
        qint64 eventSeq = db.nextSeqNo(QStringLiteral("Interval_Event"));
        if (eventSeq <= 0)
            return intervalFail(error, db.lastError());
        // The values must follow the column order of eventInsertSql. RelNo takes the number of the
        // header row just inserted, which is how ReLoad finds the events again. Codes are held as
        // floats and rounded to whole numbers; only the first eight of the nine slots have a
        // column.
        const auto values = [&](qint64 i) {
            const TrendEvent &e = m_events[size_t(i)];
            QVariantList v{eventSeq + i, headSeqNo, DbValue::date(e.DateTimes), DbValue::date(e.BaseDate)};
            for (int g = 0; g < 8; ++g)
                v << qint32(std::lround(e.Codes[size_t(g)]));
            v << DbValue::text(e.CommonData, 16);
            return v;
        };
        if (!TrendStore::insertRows(db, eventInsertSql(), qint64(m_events.size()), values, &why))
            return intervalFail(error, why);
    }
    if (!transaction.commit())
        return intervalFail(error, db.lastError());
    return true;
}

// Rebuilds the record in order: header row, trend file samples, event rows, then the optional raw
// data export. The header comes first because it supplies the file name, the sample count and the
// date the later steps use. A trend file failure is remembered in ok and reported at the end, so
// the events are still loaded; a failed query returns at once.
bool clsInterval::ReLoad(LogDatabase &db, QString *error)
{
    QString why;
    bool ok = true;
    QList<OaDate> loadedEventTimes;
    if (db.isOpen()) {
        LogHeadRecord rec;
        bool found = false;
        if (!TrendStore::loadHeadRow(db, m_seqNo, m_modelName, rec, found, &why))
            return intervalFail(error, why);
        // With no matching row the header already in the object stays, and the steps below go on
        // with it.
        if (found)
            TrendStore::takeReloaded(rec, m_head, m_gas.data(), LogGasGroupCount, true);

        // A long log is read condensed; that choice holds for this reload only.
        const bool condensed = TrendViewFlags::CondensedView || m_head.Dcount > kSampleLimit;
        if (!m_head.Names.isEmpty()) {
            TrendParts::TrendFileReader file;
            if (!file.open(TrendFilePath())) {
                ok = false;
                why = modMain::LoadResText(CauseTexts::kTrendFileUnread, m_head.Names);
            } else {
                // Cleared only once the file is open, so a file that cannot be opened leaves the
                // earlier samples in place.
                m_samples.clear();
                // Whole records only: a cut last record holds no sample.
                const qint64 n = file.count();
                m_samples.reserve(size_t(n));
                // Readings are compared channel by channel with their ranges:
                // 5 %LEL then 5.0 vol% is a change a condensed reading keeps.
                std::array<GasValueFormat::Channel, 8> channel;
                for (int g = 0; g < 8; ++g)
                    channel[size_t(g)] = GasValueFormat::channelOf(*this, g);
                TrendSample previous;
                bool previousStored = false;
                for (qint64 j = 0; j < n; ++j) {
                    modTrendFile::TrendRecord rec;
                    // The reader counts records from 1, the loop from 0. A failed read ends the
                    // loop but keeps the samples taken so far.
                    if (!file.read(j + 1, rec, &why)) {
                        ok = false;
                        break;
                    }
                    TrendSample s;
                    s.DateTimes = rec.date;
                    s.LoFlag = qint16(rec.flags);
                    // The first and last records are kept even without a change, so a condensed
                    // trend still spans the whole log.
                    bool changed = j == 0 || j == n - 1;
                    bool step = false;
                    // Every value as the instrument logged it, in its own
                    // range's unit (the flag word says which): taking it through
                    // the other range's unit and step would change the reading.
                    for (int g = 0; g < 8; ++g) {
                        const float v = rec.values[size_t(g)];
                        s.Values[size_t(g)] = v;
                        // The range bit is compared along with the number. Flags of 5, for
                        // example, mark slots 0 and 2 as being in their second range.
                        if (condensed && j > 0 &&
                            !GasValueFormat::SameReading(
                                channel[size_t(g)], {v, bool((rec.flags >> g) & 1)},
                                {previous.Values[size_t(g)], bool((previous.LoFlag >> g) & 1)})) {
                            changed = true;
                            step = j != n - 1;
                        }
                    }
                    if (!condensed) {
                        s.RowNo = qint32(m_samples.size());
                        m_samples.push_back(s);
                    } else {
                        // Keeps the last sample before a change, so a flat stretch ends where it
                        // really ended and does not slope towards the new value. Readings 5, 5, 5,
                        // 8, 8, 8 leave records 0, 2, 3 and 5. previousStored prevents a double
                        // entry when changes follow each other directly.
                        if (step && !previousStored) {
                            previous.RowNo = qint32(m_samples.size());
                            m_samples.push_back(previous);
                        }
                        previousStored = changed;
                        if (changed) {
                            s.RowNo = qint32(m_samples.size());
                            m_samples.push_back(s);
                        }
                    }
                    previous = s;
                }
            }
        }
        m_valueCount = DataCount();

        // Rows must match both the log number and the header's date. Update numbers events in list
        // order, so sorting by SeqNo restores that order.
        QList<DbRow> rows;
        if (!db.select(QStringLiteral(
                           "SELECT * FROM Interval_Event WHERE RelNo = ? AND BaseDate = ? ORDER BY SeqNo"),
                       {m_seqNo, DbValue::date(m_head.Dates)}, rows)) {
            return intervalFail(error, db.lastError());
        }
        // Without rows the event list stays as it was.
        if (!rows.isEmpty()) {
            m_events.clear();
            for (const DbRow &r : rows) {
                TrendEvent e;
                // For events this is the table's own number, whereas a sample's RowNo is its
                // position in m_samples.
                e.RowNo = r.value(QStringLiteral("SeqNo")).toLongLong();
                const QVariant t = r.value(QStringLiteral("Datetimes"));
                e.DateTimes = t.isNull() ? OaDate::now() : DbValue::toDate(t);
                for (int g = 0; g < 8; ++g) {
                    const QVariant c = r.value(QStringLiteral("Gas%1Event").arg(g + 1));
                    // A null column becomes the no-data mark, which keeps it apart from a stored
                    // code of 0.
                    e.Codes[size_t(g)] = c.isNull() ? TrendParts::kNoData : c.toFloat();
                }
                e.CommonData = r.value(QStringLiteral("CommonData")).toString();
                m_events.push_back(e);
                loadedEventTimes << e.DateTimes;
            }
        }
    }

    // Runs even when the database is closed, using the samples in memory. After a condensed reload
    // only the kept samples are written.
    if (TrendViewFlags::ExportRawData && !m_head.Names.isEmpty()) {
        QStringList lines;
        for (const TrendSample &s : m_samples)
            lines << TrendStore::rawSampleLine(s.DateTimes, s.Values.data(), s.LoFlag);
        // Bounded by the events read in this call, not by m_events; the two lists were filled in
        // step, so the index fits both.
        for (qsizetype i = 0; i < loadedEventTimes.size(); ++i) {
            const TrendEvent &e = m_events[size_t(i)];
            QStringList f;
            for (int g = 0; g < 8; ++g)
                f << modGasCommon::StatusText(e.Codes[size_t(g)], 0);
            lines << TrendStore::rawLine(e.DateTimes, f);
        }
        QString csvWhy;
        // A failed export is only logged and does not change the result of the reload.
        if (!TrendStore::writeRawData(m_head.Names, lines, &csvWhy))
            CommLog::Write(QStringLiteral("Raw data of %1 not written: %2").arg(m_head.Names, csvWhy));
    }
    if (!ok)
        return intervalFail(error, why);
    return true;
}

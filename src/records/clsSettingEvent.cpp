#include "records/clsSettingEvent.h"

#include "shared/LogDatabase.h"
#include "shared/modBinaryDump.h"

clsSettingEvent::clsSettingEvent()
    : clsEventLog(Kind::Setting, 7, kRowBound), m_rows(kRowSlots)
{
    ClearDatas();
}

void clsSettingEvent::ClearDatas()
{
    m_error = false;
    clearHeaderAndGases();
    for (int i = 0; i < kRowBound; ++i)
        m_rows[std::size_t(i)] = SettingEventRow{0, OaDate::missing(), QString(), QString()};
    takeDatabasePath();
}

QString clsSettingEvent::SettingsImageText(const QByteArray &block)
{
    return QString::fromLatin1(block.mid(kSettingsOffset, kBlockSize - kSettingsOffset).toHex().toUpper());
}

bool clsSettingEvent::SetData(const QByteArray &bytes)
{
    if (bytes.size() < kBlockSize || m_rowCount < 0 || m_rowCount >= kRowSlots)
        return false;
    SettingEventRow &row = m_rows[std::size_t(m_rowCount)];
    row.ChangeDate = modBinaryDump::BytesToDate(bytes, 0);
    row.Pno = modBinaryDump::BytesToText(bytes, 6, 5);
    row.SettingData = SettingsImageText(bytes);
    ++m_rowCount;
    return true;
}

bool clsSettingEvent::storeRows(LogDatabase &db, qint64 relNo, bool, QString &error)
{
    qint64 seqNo = db.nextSeqNo(QStringLiteral("Setting_Event"));
    if (seqNo <= 0) {
        error = db.lastError();
        return false;
    }
    for (int i = 0; i < m_rowCount; ++i) {
        const SettingEventRow &r = m_rows[std::size_t(i)];
        QVariant count;
        if (!db.scalar(QStringLiteral("SELECT COUNT(*) FROM Setting_Event WHERE RelNo = ? AND ChangeDate = ?"),
                       {relNo, DbValue::date(r.ChangeDate)}, count)) {
            error = db.lastError();
            return false;
        }
        if (count.toLongLong() > 0)
            continue;
        // Dates is the time of the store, ChangeDate the instrument's.
        if (!db.exec(QStringLiteral("INSERT INTO Setting_Event (SeqNo, RelNo, Dates, ChangeDate, Pno, SettingData) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {seqNo, relNo, DbValue::date(OaDate::now()), DbValue::date(r.ChangeDate), r.Pno,
                      r.SettingData})) {
            error = db.lastError();
            return false;
        }
        ++seqNo;
    }
    return true;
}

bool clsSettingEvent::reloadRows(LogDatabase &db, QString &error)
{
    QList<DbRow> stored;
    if (!db.select(QStringLiteral("SELECT SeqNo, Pno, ChangeDate, SettingData FROM Setting_Event WHERE RelNo = ? "
                                  "ORDER BY SeqNo"),
                   {m_seqNo}, stored)) {
        error = db.lastError();
        return false;
    }
    if (stored.isEmpty())
        return true;
    // The four columns have no default: a Null one refuses the whole reload.
    for (const DbRow &r : stored) {
        for (const char *column : {"SeqNo", "Pno", "ChangeDate", "SettingData"}) {
            if (r.isNull(QLatin1String(column))) {
                error = QStringLiteral("A setting row of the log has no %1.").arg(QLatin1String(column));
                return false;
            }
        }
    }
    // The table grows for a log with more rows than a download fills.
    if (std::size_t(stored.size()) > m_rows.size())
        m_rows.resize(std::size_t(stored.size()));
    m_rowCount = int(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        SettingEventRow &row = m_rows[std::size_t(i)];
        row.SeqNo = stored[i].value(QStringLiteral("SeqNo")).toLongLong();
        row.Pno = stored[i].value(QStringLiteral("Pno")).toString();
        row.ChangeDate = DbValue::toDate(stored[i].value(QStringLiteral("ChangeDate")));
        row.SettingData = stored[i].value(QStringLiteral("SettingData")).toString();
    }
    return true;
}

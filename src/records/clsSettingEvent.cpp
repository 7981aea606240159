/*
 * Turns setting-change blocks into rows, stores them in Setting_Event and reads them back. SetData
 * appends one row per block at m_rowCount; storeRows writes the rows counted so far. reloadRows
 * replaces rows from the start of the table with those stored under m_seqNo, checking them all
 * before it changes any.
 */
#include "records/clsSettingEvent.h"

#include "shared/CauseTexts.h"
#include "shared/LogDatabase.h"
#include "shared/modBinaryDump.h"
#include "shared/modMainTexts.h"

clsSettingEvent::clsSettingEvent() : clsEventLog(Kind::Setting, 7, kRowBound), m_rows(kRowSlots)
{
    ClearDatas();
}

void clsSettingEvent::ClearDatas()
{
    m_error = false;
    clearHeaderAndGases();
    for (int i = 0; i < kRowBound; ++i)
        m_rows[std::size_t(i)] = SettingEventRow{0, OaDate::missing(), QString(), QString()};
}

QString clsSettingEvent::SettingsImageText(const QByteArray &block)
{
    // Two digits per byte: 512 - 11 = 501 bytes make 1002 digits. The first digit pair is
    // therefore block offset 11, the offset from which clsSettingChange counts when it compares
    // two of these texts.
    return QString::fromLatin1(block.mid(kSettingsOffset, kBlockSize - kSettingsOffset).toHex().toUpper());
}

bool clsSettingEvent::SetData(const QByteArray &bytes)
{
    if (bytes.size() < kBlockSize || m_rowCount < 0 || m_rowCount >= kRowSlots)
        return false;
    SettingEventRow &row = m_rows[std::size_t(m_rowCount)];
    // The block is packed without gaps: date in bytes 0 to 5, program number in 6 to 10, settings
    // from 11.
    row.ChangeDate = modBinaryDump::BytesToDate(bytes, 0);
    row.Pno = modBinaryDump::BytesToText(bytes, 6, 5);
    row.SettingData = SettingsImageText(bytes);
    ++m_rowCount;
    return true;
}

bool clsSettingEvent::storeRows(LogDatabase &db, qint64 relNo, bool, QString &error)
{
    // Dates is the time of the store, ChangeDate the instrument's.
    const QVariant now = DbValue::date(OaDate::now());
    std::vector<DatedRow> rows;
    for (int i = 0; i < m_rowCount; ++i) {
        const SettingEventRow &r = m_rows[std::size_t(i)];
        // ChangeDate leads as the row's own date because it is also the date column named to
        // storeDatedRows; the value list follows the column order given there.
        rows.push_back({r.ChangeDate, {now, DbValue::date(r.ChangeDate), r.Pno, r.SettingData}});
    }
    return storeDatedRows(db, QStringLiteral("Setting_Event"), QStringLiteral("ChangeDate"),
                          {QStringLiteral("Dates"), QStringLiteral("ChangeDate"), QStringLiteral("Pno"),
                           QStringLiteral("SettingData")},
                          rows, relNo, error);
}

bool clsSettingEvent::reloadRows(LogDatabase &db, QString &error)
{
    QList<DbRow> stored;
    if (!db.select(
            QStringLiteral("SELECT SeqNo, Pno, ChangeDate, SettingData FROM Setting_Event WHERE RelNo = ? "
                           "ORDER BY SeqNo"),
            {m_seqNo}, stored)) {
        error = db.lastError();
        return false;
    }
    // A log without rows is a valid result, not an error.
    if (stored.isEmpty())
        return true;
    // The four columns have no default: a Null one refuses the whole reload.
    for (const DbRow &r : stored) {
        // Every row is checked before the first is copied, so a refused reload leaves the row
        // table and its count untouched. The message names the first column found Null.
        for (const char *column : {"SeqNo", "Pno", "ChangeDate", "SettingData"}) {
            if (r.isNull(QLatin1String(column))) {
                error = modMain::LoadResText(CauseTexts::kSettingRowLacks, QString::fromLatin1(column));
                return false;
            }
        }
    }
    // The table grows for a log with more rows than a download fills.
    if (std::size_t(stored.size()) > m_rows.size())
        m_rows.resize(std::size_t(stored.size()));
    // Set only after the table is large enough, so the count stays within it for the loop below.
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

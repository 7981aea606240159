/*
 * Decodes numbers, text and dates from raw bytes, finds record marks in them, and looks up the
 * period around a given moment in the log database. The byte readers keep no state; the period
 * lookup opens the database itself on every call and answers through its two date arguments.
 */
#include "records/HistoryShim.h"

#include "records/RecordVariant.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"

#include <QStringDecoder>

namespace historyshim {

float DecodeExtendedValue(qint32 raw)
{
    return raw <= 50000 ? float(raw) : float(raw - 50000) * 100.0f;
}

QString BytesToText(const QByteArray &bytes, int index, int count)
{
    QByteArray part = bytes.mid(index, count);
    part.replace('\0', ' ');
    QStringDecoder dec("Windows-1252");
    return dec.isValid() ? dec.decode(part) : QString::fromLatin1(part);
}

OaDate BytesToDate(const QByteArray &b, int i)
{
    auto u = [&](int k) { return int(quint8(b[i + k])); };
    // Only the last two digits of the year byte count: 24 and 124 both give 2024. The caller must
    // supply six bytes from i on.
    return OaDate::fromParts(2000 + u(0) % 100, u(1), u(2), u(3), u(4), u(5));
}

bool FindRecordMark(const QByteArray &bytes, int &position)
{
    // Stops three bytes from the end, so a mark counts only when at least one byte follows it;
    // position moves only on success.
    for (int i = position; i <= bytes.size() - 3; ++i) {
        if (quint8(bytes[i]) == 0xEE && quint8(bytes[i + 1]) == 0xEE) {
            position = i;
            return true;
        }
    }
    return false;
}

bool FindPowerPeriod(const QString &model, const QString &serialNo, OaDate date, OaDate &start, OaDate &end,
                     bool usePowerEvents)
{
    // Set first so that every early return leaves both at the given date.
    start = end = date;
    LogDatabase db;
    if (!db.open(AppGlobals::DatabasePath))
        return false;
    const QVariant serial = DbValue::text(serialNo, 2);
    const QVariant when = DbValue::date(date);
    QVariant a, b;
    if (usePowerEvents) {
        const QString base = QStringLiteral("FROM Power_Event e, Log_head h WHERE e.RelNo = h.SeqNo AND h.Types = 7 "
                                            "AND h.SerialNo = ? AND h.Model = ? ");
        if (!db.scalar(QStringLiteral("SELECT Max(e.Dates) ") + base + QStringLiteral("AND e.Power_Type <> 0 AND e.Dates < ?"),
                       {serial, model, when}, a))
            return false;
        if (!db.scalar(QStringLiteral("SELECT Min(e.Dates) ") + base + QStringLiteral("AND e.Power_Type = 0 AND e.Dates > ?"),
                       {serial, model, when}, b))
            return false;
    } else {
        const QString base = QStringLiteral("FROM Log_head WHERE Types = 1 AND SerialNo = ? AND Model = ? ");
        if (!db.scalar(QStringLiteral("SELECT Max(Dates) ") + base + QStringLiteral("AND Dates < ?"), {serial, model, when}, a))
            return false;
        if (!db.scalar(QStringLiteral("SELECT Min(Last) ") + base + QStringLiteral("AND Last > ?"), {serial, model, when}, b))
            return false;
    }
    // An aggregate over no rows yields NULL, not a missing row. Without an earlier start the call
    // still succeeds, with both ends at date; with a start but no later end, only end stays at
    // date.
    if (a.isNull())
        return true;
    start = DbValue::toDate(a);
    end = b.isNull() ? date : DbValue::toDate(b);
    return true;
}

} // namespace historyshim

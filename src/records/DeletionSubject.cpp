/*
 * Collects the date range and the users of a group of logs. Read takes each log's Log_head row,
 * replaces its date by the newest one of the kind's detail table where there is one, and widens
 * the range as it goes. Users are gathered only after all logs have been read, because their order
 * follows the dates.
 */
#include "records/DeletionSubject.h"

#include "records/LogHead.h"
#include "shared/LogDatabase.h"

#include <QVariant>

#include <algorithm>

namespace DeletionSubject {

namespace {

struct DetailDates {
    int types;
    const char *table;
    const char *column; // the record's own date
};

// The kinds whose Log_head date is the day of the download.
constexpr DetailDates kDetailDates[] = {
    {LogTypes::Calibration, "cHistory", "Dates"},
    {LogTypes::BumpTest, "Bump", "Dates"},
    {LogTypes::AlarmEvents, "Alarm_Event", "Dates"},
    {LogTypes::TroubleEvents, "Trouble_Event", "Dates"},
    {LogTypes::PowerEvents, "Power_Event", "Dates"},
    {LogTypes::SettingEvents, "Setting_Event", "ChangeDate"},
    {LogTypes::SensorChange, "SensorHistory", "Dates"},
};

// Null for a kind that is not listed; its logs then keep their Log_head date.
const DetailDates *detailDatesOf(int types)
{
    for (const DetailDates &d : kDetailDates)
        if (d.types == types)
            return &d;
    return nullptr;
}

bool subjectFail(LogDatabase &db, QString *error)
{
    if (error)
        *error = db.lastError();
    return false;
}

} // namespace

bool Read(LogDatabase &db, const QString &model, int types, const QList<qint64> &seqNos, Subject &out,
          QString *error)
{
    out = Subject();
    const DetailDates *detail = detailDatesOf(types);
    // Stays false for an unlisted kind or an absent table, and the detail query is then skipped
    // instead of failing.
    bool detailTable = false;
    if (detail && !db.tableExists(QString::fromLatin1(detail->table), detailTable))
        return subjectFail(db, error);

    struct Dated {
        OaDate date;
        QString user;
    };
    QList<Dated> logs;
    for (qint64 seqNo : seqNos) {
        DbRow head;
        bool found = false;
        if (!db.selectFirst(QStringLiteral("SELECT Dates, UserID FROM Log_head WHERE Model = ? AND Types = ? "
                                           "AND SeqNo = ?"),
                            {DbValue::text(model), types, seqNo}, head, found))
            return subjectFail(db, error);
        // A number without a matching row adds neither date nor user.
        if (!found)
            continue;
        QVariant date = head.value(QStringLiteral("Dates"));
        if (detailTable) {
            // As the preview orders them: the newest first.
            DbRow newest;
            bool any = false;
            // Placeholders bind values, not names, so table and column go into the SQL text; both
            // come from the constant table above.
            const QString column = QString::fromLatin1(detail->column);
            if (!db.selectFirst(
                    QStringLiteral("SELECT %1 FROM %2 WHERE RelNo = ? ORDER BY %1 DESC, SeqNo DESC")
                        .arg(column, QString::fromLatin1(detail->table)),
                    {seqNo}, newest, any))
                return subjectFail(db, error);
            // Without detail rows, or with a Null newest date, the Log_head date stands.
            if (any && !newest.isNull(column))
                date = newest.value(column);
        }
        Dated d;
        d.user = head.value(QStringLiteral("UserID")).toString().trimmed();
        // The stores write a blank ID as dashes: no user to name.
        if (std::all_of(d.user.cbegin(), d.user.cend(), [](QChar c) { return c == u'-'; }))
            d.user.clear();
        // The first dated log sets both ends, since dated is still false; days 5, 3, 4 end as
        // first 3 and last 5.
        if (!date.isNull()) {
            d.date = DbValue::toDate(date);
            if (!out.dated || d.date < out.first)
                out.first = d.date;
            if (!out.dated || out.last < d.date)
                out.last = d.date;
            out.dated = true;
        }
        // Undated logs are kept too, so their users are still named.
        logs << d;
    }
    // Stable, so logs of equal date keep the order of seqNos and the user list comes out the same
    // each time.
    std::stable_sort(logs.begin(), logs.end(),
                     [](const Dated &a, const Dated &b) { return a.date < b.date; });
    for (const Dated &d : std::as_const(logs))
        if (!d.user.isEmpty() && !out.users.contains(d.user))
            out.users << d.user;
    return true;
}

} // namespace DeletionSubject

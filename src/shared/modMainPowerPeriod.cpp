/*
 * Finds the period around a moment with two queries on the log database, one for the nearest row
 * before it and one for the nearest after. The flag selects the tables, columns and log type; the
 * steps that follow are shared. The second query runs only when the first found a row.
 */
#include "shared/modMainPowerPeriod.h"

#include "shared/CauseTexts.h"
#include "shared/LogDatabase.h"
#include "shared/modMainTexts.h"

namespace modMain {

namespace {

constexpr int kPowerEventsType = 7;
constexpr int kIntervalType = 1;
constexpr int kSerialBlanks = 2;

} // namespace

bool FindPowerPeriod(LogDatabase &db, const QString &model, const QString &serialNo, OaDate moment,
                     OaDate &start, OaDate &end, bool usePowerEvents, QString *error)
{
    // Asks the database for its last error, so it has to be called right after the step that
    // failed.
    auto failed = [&]() {
        if (error)
            *error = db.isOpen() ? db.lastError() : modMain::LoadResText(CauseTexts::kDatabaseNotOpen);
        return false;
    };
    if (!db.isOpen())
        return failed();

    const QString serial = DbValue::text(serialNo, kSerialBlanks);
    const QVariant at = DbValue::date(moment);
    QString before, after, startColumn, endColumn;
    int types;
    if (usePowerEvents) {
        const QString head =
            QStringLiteral("SELECT p.Dates FROM Log_head h, Power_Event p WHERE h.SeqNo = p.RelNo"
                           " AND h.SerialNo = ? AND h.Types = ? AND h.Model = ?");
        // Descending order puts the latest earlier record first, the one row selectFirst needs.
        before = head + QStringLiteral(" AND p.Dates < ? AND p.Power_Type <> 0 ORDER BY p.Dates DESC");
        after = head + QStringLiteral(" AND p.Dates > ? AND p.Power_Type = 0 ORDER BY p.Dates");
        startColumn = endColumn = QStringLiteral("Dates");
        types = kPowerEventsType;
    } else {
        const QString head =
            QStringLiteral("SELECT Dates, Last FROM Log_head WHERE SerialNo = ? AND Types = ? AND Model = ?");
        before = head + QStringLiteral(" AND Dates < ? ORDER BY Dates DESC");
        after = head + QStringLiteral(" AND Last > ? ORDER BY Last");
        startColumn = QStringLiteral("Dates");
        endColumn = QStringLiteral("Last");
        types = kIntervalType;
    }
    // Both queries take this one list, so their placeholders must keep the order serial number,
    // type, model, moment.
    const QVariantList params{serial, types, DbValue::text(model), at};

    DbRow row;
    bool found = false;
    if (!db.selectFirst(before, params, row, found))
        return failed();
    if (!found) {
        start = moment;
        end = moment;
        return true;
    }
    // Read before the next query, which reuses row and found.
    start = DbValue::toDate(row.value(startColumn));
    if (!db.selectFirst(after, params, row, found))
        return failed();
    end = found ? DbValue::toDate(row.value(endColumn)) : moment;
    return true;
}

} // namespace modMain

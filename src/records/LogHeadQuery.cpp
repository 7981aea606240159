/*
 * Builds and runs the SELECT on Log_head for one model. Column and order names go into the SQL as
 * text, so BuildStatement first checks them against the schema's column names and returns an empty
 * statement on a mismatch, which OpenLogHead reports as an error without running anything.
 */
#include "records/LogHeadQuery.h"

#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"

#include <QSet>

namespace LogHeadQuery {

namespace {
// Built on first use, in lower case. If the schema had no Log_head table the set would be empty
// and every name refused.
const QSet<QString> &logHeadColumns()
{
    static const QSet<QString> names = [] {
        QSet<QString> s;
        if (const LogSchema::Table *t = LogSchema::table(QStringLiteral("Log_head")))
            for (const LogSchema::Column &c : t->columns)
                s.insert(c.name.toLower());
        return s;
    }();
    return names;
}
} // namespace

// "SeqNo, dates" passes, as case and blanks around a name are ignored; "Dates DESC" and a trailing
// comma are refused.
bool AreLogHeadColumns(const QString &names)
{
    const QStringList parts = names.split(u',');
    for (const QString &p : parts) {
        if (!logHeadColumns().contains(p.trimmed().toLower()))
            return false;
    }
    return true;
}

QString BuildStatement(const QString &columns, const LogFilter &filter, const QString &order)
{
    const QString cols = columns.trimmed();
    if (cols != QStringLiteral("*") && !AreLogHeadColumns(cols))
        return {};
    if (!order.trimmed().isEmpty() && !AreLogHeadColumns(order))
        return {};
    QString sql = QStringLiteral("SELECT DISTINCT %1 FROM Log_head WHERE Model = ?").arg(cols);
    if (!filter.isEmpty())
        sql += QStringLiteral(" AND ( ") + filter.sql() + QStringLiteral(" )");
    if (!order.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.trimmed();
    return sql;
}

bool OpenLogHead(LogDatabase &db, const QString &columns, const QString &model, const LogFilter &filter,
                 const QString &order, QList<DbRow> &rows, QString *error)
{
    rows.clear();
    const QString sql = BuildStatement(columns, filter, order);
    if (sql.isEmpty()) {
        if (error)
            *error = QStringLiteral("Not a column of Log_head: %1 / %2").arg(columns, order);
        return false;
    }
    // The model comes first because its "?" stands before those of the filter.
    QVariantList params{model};
    params += filter.params();
    if (!db.select(sql, params, rows)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    return true;
}

} // namespace LogHeadQuery

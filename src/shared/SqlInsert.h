#pragma once
// The INSERT statement of one row: built from the program's own constant
// table and column names, never from data; the values are bound to its "?"
// placeholders in column order.

#include <QString>
#include <QStringList>

inline QString InsertSql(const QString &table, const QStringList &columns)
{
    QString marks;
    marks.reserve(columns.size() * 2);
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QLatin1Char(',')), marks);
}

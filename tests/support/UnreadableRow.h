#pragma once
// A table of a test database that fails part way through a walk over its
// rows, as a damaged file does: the rows before one marked row come back, then
// the engine itself refuses the marked row (an integer overflow while reading
// it) and the walk ends with the engine's error.
//
// The table becomes a view over its stored rows that reads the marked column
// through abs(), which overflows for the smallest 64-bit integer only; an
// index in the walk's order lets the engine hand the rows over one by one
// instead of sorting them all before the first.

#include "shared/LogDatabase.h"

#include <QString>
#include <QStringList>

#include <limits>

namespace unreadable {

// Marks the row `seqNo` of `table` unreadable in `column` (an integer column
// the walk reads) and orders the stored rows by `walkOrder`, the index's
// columns (for example "RelNo, Dates, SeqNo"). False with db.lastError() when
// the database refused a step.
inline bool MarkRow(LogDatabase &db, const QString &table, const QString &column, qint64 seqNo,
                    const QString &walkOrder)
{
    const QString stored = table + QStringLiteral("_Stored");
    QStringList select;
    for (const QString &c : db.columns(table))
        select << (c.compare(column, Qt::CaseInsensitive) == 0
                       ? QStringLiteral("CASE WHEN %1 < -9000000000000000000 THEN abs(%1) ELSE %1 END AS %1")
                             .arg(c)
                       : c);
    return !select.isEmpty() &&
           db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE SeqNo = ?").arg(table, column),
                   {std::numeric_limits<qint64>::min(), seqNo}) &&
           db.rowsAffected() == 1 &&
           db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, stored)) &&
           db.exec(QStringLiteral("CREATE INDEX %1_Walk ON %2 (%3)").arg(table, stored, walkOrder)) &&
           db.exec(
               QStringLiteral("CREATE VIEW %1 AS SELECT %2 FROM %3").arg(table, select.join(", "), stored));
}

} // namespace unreadable

#pragma once
// The one builder of Log_head queries: the distinct values of some columns of
// one model's logs, with an optional node condition and order. The navigator
// (tree, list, deletion) and the panels that show, browse and export the
// selected log read Log_head through it.

#include "records/LogFilter.h"

#include <QList>
#include <QString>

class DbRow;
class LogDatabase;

namespace LogHeadQuery {

// "SELECT DISTINCT <columns> FROM Log_head WHERE Model = ? [AND (<filter>)]
// [ORDER BY <order>]". columns is "*" or Log_head column names separated by
// ","; order is column names separated by ","; a name that is not a Log_head
// column is refused (false, nothing run), so no text from outside reaches the
// SQL. The model and the filter's texts are bound values.
bool OpenLogHead(LogDatabase &db, const QString &columns, const QString &model, const LogFilter &filter,
                 const QString &order, QList<DbRow> &rows, QString *error = nullptr);

// The statement OpenLogHead runs (empty when a name is refused).
QString BuildStatement(const QString &columns, const LogFilter &filter, const QString &order);

// True when every ","-separated name is a column of Log_head.
bool AreLogHeadColumns(const QString &names);

} // namespace LogHeadQuery

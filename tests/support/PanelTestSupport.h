#pragma once
// Helpers of the Download panel's tests: information-box lines as recorded,
// and a count from the log database.

#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"

#include <QString>
#include <QVariant>

namespace paneltest {

struct Line {
    QString text;
    qint32 colour;
};

// The first value of a query on the database at AppGlobals::DatabasePath; -1
// when the query fails.
inline qint64 countOf(const QString &sql)
{
    LogDatabase db;
    QVariant v;
    if (!db.open(AppGlobals::DatabasePath) || !db.scalar(sql, {}, v))
        return -1;
    return v.toLongLong();
}

} // namespace paneltest

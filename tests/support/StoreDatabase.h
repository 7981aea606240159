#pragma once
// The database a test hands a record's store: the file at
// AppGlobals::DatabasePath, opened for one call, e.g.
// item->Update(StoreDatabase(), &why). A missing file gives a closed handle,
// which every store refuses with its reason.

#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"

#include <gtest/gtest.h>

struct StoreDatabase {
    StoreDatabase() { db.open(AppGlobals::DatabasePath); }
    operator LogDatabase &() { return db; }
    LogDatabase db;
};

// The rows of a query on the database file at path; a failing query fails
// the test.
inline QList<DbRow> queryRows(const QString &path, const QString &sql, const QVariantList &params = {})
{
    LogDatabase db;
    EXPECT_TRUE(db.open(path));
    QList<DbRow> out;
    EXPECT_TRUE(db.select(sql, params, out)) << db.lastError().toStdString();
    return out;
}

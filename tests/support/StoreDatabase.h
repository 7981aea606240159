#pragma once
// The database a test hands a record's store: the file at
// AppGlobals::DatabasePath, opened for one call, e.g.
// item->Update(StoreDatabase(), &why). A missing file gives a closed handle,
// which every store refuses with its reason.

#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"

struct StoreDatabase {
    StoreDatabase() { db.open(AppGlobals::DatabasePath); }
    operator LogDatabase &() { return db; }
    LogDatabase db;
};

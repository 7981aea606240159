#pragma once
// The database a test hands a record's reload or the instrument's latest
// results: the file at AppGlobals::DatabasePath, opened for one call when it
// is there, as the panels open it, e.g. item->ReLoad(ExistingDatabase(), &why).
// No file there gives a closed handle, which reads as nothing stored.

#include "records/LogHead.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"

struct ExistingDatabase {
    ExistingDatabase() { LogHead::OpenForReload(db, AppGlobals::DatabasePath); }
    operator LogDatabase &() { return db; }
    LogDatabase db;
};

#pragma once
// The download road on a saved image for the store tests: scan it under the
// model name (none set when null), hand each item the instrument and store
// it into the database at AppGlobals::DatabasePath, each without an error.

#include "model/clsInstrument.h"
#include "records/clsHistorys.h"
#include "records/clsSnapShots.h"
#include "support/StoreDatabase.h"

#include <QString>
#include <gtest/gtest.h>

namespace storescanned {

inline bool storeItem(clsHistory *item)
{
    return item->HistoryUpdate(StoreDatabase());
}
inline bool storeItem(clsSnapShot *item)
{
    return item->Update(StoreDatabase());
}

// Histories (clsHistorys) or snapshots (clsSnapShots): the scan must find
// `count` items, each stored.
template <class Collection>
void blocks(const QString &image, const QString &model, clsInstrument &instrument, qsizetype count)
{
    Collection c;
    if (!model.isNull())
        c.setModelName(model);
    ASSERT_TRUE(c.ReadBinaryLog(image));
    ASSERT_EQ(c.Count(), count);
    for (auto *item : c) {
        item->setInstrument(&instrument);
        EXPECT_TRUE(storeItem(item)) << item->Key().toStdString();
        EXPECT_FALSE(item->Error());
    }
}

// Interval or alarm trends: the collection hands the instrument to its
// items; each store's result must be `stored`.
template <class Collection>
void trends(Collection &logs, const QString &image, const QString &model, clsInstrument &instrument,
            bool stored = true)
{
    if (!model.isNull())
        logs.setModelName(model);
    logs.setInstruments(&instrument);
    ASSERT_TRUE(logs.ReadBinaryLog(image));
    for (auto *item : logs) {
        QString why;
        EXPECT_EQ(item->Update(StoreDatabase(), &why), stored) << why.toStdString();
        EXPECT_FALSE(item->Error());
    }
}

} // namespace storescanned

/*
 * Checks the starting state of a browse record and how its model name is handled: a new record has
 * zero counters, empty texts and no sub-records, and setting a model name creates the alarm record
 * once and passes each later name to that same object.
 */
#include "records/BrowseDatasType.h"
#include "records/clsAlarm.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowseDatasType, NewRecordIsEmpty)
{
    BrowseDatasType b;
    EXPECT_EQ(b.SeqNo, 0);
    EXPECT_EQ(b.Types, 0);
    EXPECT_TRUE(b.Keys.isEmpty());
    EXPECT_TRUE(b.Sql.isEmpty());
    EXPECT_TRUE(b.ModelName().isEmpty());
    EXPECT_FALSE(b.Interval || b.Alarm || b.History || b.AlarmEvent || b.Trouble || b.Power || b.Snap ||
                 b.Leak || b.Setting || b.Benzene);
}

TEST(BrowseDatasType, ModelNameReachesOneAlarmRecord)
{
    BrowseDatasType b;
    b.setModelName(QStringLiteral("MX-5"));
    ASSERT_TRUE(b.Alarm);
    EXPECT_EQ(b.ModelName(), QStringLiteral("MX-5"));
    EXPECT_EQ(b.Alarm->ModelName(), QStringLiteral("MX-5"));
    const clsAlarm *first = b.Alarm.get();
    b.setModelName(QStringLiteral("MX-6"));
    EXPECT_EQ(b.Alarm.get(), first) << "the same alarm record is kept";
    EXPECT_EQ(b.Alarm->ModelName(), QStringLiteral("MX-6"));
}

} // namespace

// The history record's entry table answers every entry of its fixed size,
// whether or not anything was ever written there.
#include "records/clsHistory.h"

#include <gtest/gtest.h>

TEST(HistoryTable, UnwrittenEntriesReadLikeClearedOnes)
{
    clsHistory h;
    const float none = clsHistory::kNoValue;
    ASSERT_TRUE(h.setBefore(2, 400, 7.0f));
    ASSERT_TRUE(h.setgasName(2, 400, QStringLiteral("CO")));
    EXPECT_EQ(h.Before(2, 400), 7.0f);

    struct Probe {
        int entry;
        float before;
        qint64 seqNo;
    };
    // Entries 0..511 are parsed entries (cleared), 512 the spare one as built,
    // 513 lies outside the table.
    const Probe probes[] = {{1, none, -1},   {399, none, -1}, {401, none, -1},
                            {511, none, -1}, {512, 0.0f, 0},  {513, none, -1}};
    for (const Probe &p : probes) {
        EXPECT_EQ(h.Before(2, p.entry), p.before) << p.entry;
        EXPECT_EQ(h.Judge(2, p.entry), p.entry == 512 ? 0.0f : none) << p.entry;
        EXPECT_EQ(h.RealSeqNo(p.entry), p.seqNo) << p.entry;
        EXPECT_EQ(h.Dates(p.entry), OaDate(0.0)) << p.entry;
    }
    EXPECT_EQ(h.EntryCapacity(), clsHistory::kFixedEntries);

    h.ClearDatas();
    EXPECT_EQ(h.Before(2, 400), none) << "a written entry is cleared like the others";
    EXPECT_TRUE(h.gasName(2, 400).isEmpty());
    EXPECT_EQ(h.Before(2, 401), none);
    EXPECT_EQ(h.EntryCapacity(), clsHistory::kFixedEntries);
}

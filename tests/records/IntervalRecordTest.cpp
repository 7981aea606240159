// The interval trend record's accessors, event merge, time merge and searches.
#include "records/TrendVariant.h"
#include "records/clsInterval.h"
#include "support/TrendTestSupport.h"

#include <gtest/gtest.h>

namespace {
// Times on one fixed day, so cases differ in the time of day alone.
OaDate t(int h, int m, int s)
{
    return OaDate::fromParts(2020, 6, 1, h, m, s);
}

// Collects the merged order from its start: positive numbers are samples and negative ones events,
// both counted from 1, and 0 marks the end and is kept in the result. The guard stops a walk that
// would otherwise not end.
std::vector<qint64> walk(clsInterval &r)
{
    std::vector<qint64> out;
    r.setGetOrder(0);
    for (int guard = 0; guard < 100; ++guard) {
        const qint64 v = r.getOrder();
        out.push_back(v);
        if (v == 0)
            break;
    }
    return out;
}
} // namespace

// An event joins an entry of the same time whose slot is still free; otherwise it opens a new one.
// The return value is the entry's index, so slot 1 given twice at 10:00 yields 0 and then 1.
TEST(IntervalRecord, AddEventsMergesBySlotAndTime)
{
    clsInterval r;
    EXPECT_EQ(r.AddEvents(1, t(10, 0, 0), -10001, t(9, 0, 0), QString()), 0);
    EXPECT_EQ(r.AddEvents(2, t(10, 0, 0), -10002, t(9, 0, 0), QStringLiteral("X")), 0);
    EXPECT_EQ(r.AddEvents(1, t(10, 0, 0), -10004, t(9, 0, 0), QString()), 1);
    // The last entry still free for slot 2 at that time is the second one.
    EXPECT_EQ(r.AddEvents(2, t(10, 0, 0), -10005, t(9, 0, 0), QString()), 1);
    ASSERT_EQ(r.EventCount(), 2);
    EXPECT_FLOAT_EQ(r.GasEvent(2, 0).toFloat(), -10002);
    EXPECT_FLOAT_EQ(r.GasEvent(0, 0).toFloat(), -10000);
    EXPECT_FLOAT_EQ(r.GasEvent(2, 1).toFloat(), -10005);
    // The text "X" stayed with entry 0, where slot 2 first merged.
    EXPECT_EQ(r.ComEvent(1).toString(), QString());
    EXPECT_FALSE(r.GasEvent(0, 2).isValid());
    EXPECT_FALSE(r.ComEvent(-1).isValid());
    EXPECT_EQ(r.EventDateTimes(5), OaDate(0));
}

TEST(IntervalRecord, GetOrderMergesSamplesAndEvents)
{
    struct Case {
        const char *what;
        std::vector<OaDate> samples;
        std::vector<OaDate> events;
        std::vector<qint64> expected;
    };
    const Case cases[] = {
        {"equal times: sample first", {t(10, 0, 0), t(10, 1, 0)}, {t(10, 1, 0)}, {1, 2, -1, 0}},
        {"event between", {t(10, 0, 0), t(10, 1, 0)}, {t(10, 0, 30)}, {1, -1, 2, 0}},
        {"events only", {}, {t(10, 0, 0), t(10, 0, 5)}, {-1, -2, 0}},
        {"nothing", {}, {}, {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clsInterval r;
        for (OaDate s : c.samples)
            r.AddValue(0, s, 1.0f);
        for (OaDate e : c.events)
            r.AddEvents(0, e, -10001, e, QString());
        EXPECT_EQ(walk(r), c.expected);
    }
}

TEST(IntervalRecord, Searches)
{
    clsInterval r;
    r.AddValue(0, t(10, 0, 0), 1);
    r.AddValue(0, t(10, 1, 0), 2);
    r.setDataCount(3);
    r.setDateTimes(2, t(10, 1, 0)); // two samples share the earliest later time
    r.AddEvents(0, t(10, 1, 0), -10001, t(10, 0, 0), QString());
    // The search wants a strictly later time and returns a zero-based index; among equal times the
    // last one wins, so 2 and not 1.
    EXPECT_EQ(r.SerchDatas(t(10, 0, 0), 0), 2);
    EXPECT_EQ(r.SerchDatas(t(10, 1, 0), 0), -1);
    EXPECT_EQ(r.SerchEvent(t(9, 0, 0), 0), 0);
    // Here the result is signed and counted from 1, as in the merged order, not an index.
    EXPECT_EQ(r.SerchValue(t(10, 0, 30)), -1); // sample and event at one second: the event
    EXPECT_EQ(r.SerchValue(t(9, 0, 0)), 1);    // the sample at 10:00 comes first
    // The samples are all later than 1998, yet the answer is 0: such a date is turned away rather
    // than searched for.
    EXPECT_EQ(r.SerchValue(OaDate::fromParts(1998, 1, 1)), 0);
    EXPECT_EQ(r.SerchValue(OaDate::fromParts(2199, 1, 1)), 0);
}

TEST(IntervalRecord, IndexGuardsAndKinds)
{
    clsInterval r;
    // 54000 is one past the largest count accepted, as 53999 below shows.
    r.setDataCount(54000);
    EXPECT_EQ(r.DataCount(), 0);
    r.setDataCount(-1);
    EXPECT_EQ(r.DataCount(), 0);
    r.setDataCount(53999);
    EXPECT_EQ(r.DataCount(), 53999);
    // Lowering the count moves the bound for reads: index 1 is now the last valid sample.
    r.setDataCount(2);
    r.setGasValue(3, 1, 12.5);
    EXPECT_FLOAT_EQ(r.GasValue(3, 1).toFloat(), 12.5f);
    EXPECT_FALSE(r.GasValue(3, 2).isValid());
    EXPECT_FALSE(r.GasValue(9, 0).isValid());
    EXPECT_EQ(r.LoFlag(7), 0);
    EXPECT_EQ(r.DateTimes(-1), OaDate(0));

    // Two different answers: a slot out of range gives an invalid variant, an unknown kind number
    // gives a null one.
    EXPECT_FALSE(r.GasListInfo(8, 0).isValid());
    EXPECT_FALSE(r.GasListInfo(-1, 0).isValid());
    EXPECT_TRUE(RecordVariant::isNull(r.GasListInfo(0, 23)));
    EXPECT_TRUE(RecordVariant::isNull(r.GasBaseInfo(4)));
    EXPECT_EQ(r.GasBaseInfo(6).toString(), QString(16, QLatin1Char('-')));
    EXPECT_EQ(r.GasBaseInfo(17).toString(), "0");
    EXPECT_EQ(r.GasBaseInfo(2).value<OaDate>(), OaDate::missing());
    EXPECT_EQ(r.GasBaseInfo(3).value<OaDate>(), OaDate::missing());

    r.setGasListInfo(2, 1, QStringLiteral("12.5"));
    EXPECT_FLOAT_EQ(r.GasListInfo(2, 1).toFloat(), 12.5f);
    r.setGasListInfo(2, 1, QStringLiteral("abc")); // not numeric: kept
    EXPECT_FLOAT_EQ(r.GasListInfo(2, 1).toFloat(), 12.5f);
    r.setGasBaseInfo(10, 300);
    EXPECT_EQ(r.GasBaseInfo(10).toInt(), 300);
    // Blank text is stored as the dashes placeholder, the same as a serial number that was never
    // set.
    r.setGasBaseInfo(8, QStringLiteral("  "));
    EXPECT_EQ(r.GasBaseInfo(8).toString(), QString(20, QLatin1Char('-')));
}

// Clearing resets what was read from the log, including the sequence number and error mark, but
// keeps the key by which the collection finds the item.
TEST(IntervalRecord, ClearDatasKeepsKeyAndWhatTheCallerGave)
{
    clsInterval r;
    r.setKey(QStringLiteral(" L1048576"));
    r.setModelName(QStringLiteral("MX"));
    r.setSeqNo(5);
    r.setError(true);
    r.AddEvents(0, t(1, 0, 0), -10001, t(1, 0, 0), QString());
    r.ClearDatas();
    EXPECT_EQ(r.Key(), QStringLiteral(" L1048576"));
    EXPECT_EQ(r.ModelName(), QStringLiteral("MX"));
    EXPECT_EQ(r.SeqNo(), 0);
    EXPECT_FALSE(r.Error());
    EXPECT_EQ(r.EventCount(), 0);
    EXPECT_EQ(r.header().H2Unit, "0");
}

/*
 * Checks modMain::FindPowerPeriod, which widens a moment to the period around it. The power flag
 * chooses the source: true searches the Power_Event records, false the start and end dates of
 * interval logs. Before each test the fixture fills a new database with one instrument's logs and
 * with near misses that a wrong filter would pick up, and the tests then compare the two dates
 * returned.
 */
#include "records/LogHead.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMainPowerPeriod.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The apostrophe would end a quoted literal early in any query that pasted the model into its SQL
// text unescaped.
const QString kModel = QStringLiteral("MX-5'A");

OaDate at(int hour, int minute = 0)
{
    return OaDate::fromParts(2023, 5, 30, hour, minute, 0);
}

class PowerPeriodTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("MORVEX.db"));
        ASSERT_TRUE(modMain::CreateLogDatabase(path));
        ASSERT_TRUE(db.open(path));

        // The instrument's power log, and logs of another serial and model
        // whose records would change the answers if they were used.
        const qint64 own = addHead(LogTypes::PowerEvents, QStringLiteral("S1"), kModel);
        addPower(own, at(8), true);
        addPower(own, at(12), false);
        addPower(own, at(13), true);
        addPower(own, at(17), false);
        // For 10:00 the right answer is 8:00 to 12:00; this log would narrow it to 9:00 to 11:00,
        // and the other model's to 9:30 to 10:30.
        const qint64 otherSerial = addHead(LogTypes::PowerEvents, QStringLiteral("S2"), kModel);
        addPower(otherSerial, at(9), true);
        addPower(otherSerial, at(11), false);
        const qint64 otherModel =
            addHead(LogTypes::PowerEvents, QStringLiteral("S1"), QStringLiteral("Other"));
        addPower(otherModel, at(9, 30), true);
        addPower(otherModel, at(10, 30), false);
        // It has a power-on but no power-off, so a search that finds it must end at the moment
        // asked for.
        const qint64 blank = addHead(LogTypes::PowerEvents, QString(), kModel);
        addPower(blank, at(6), true);

        // Interval trend logs: 8-9, 10-11:30, 12-12:30.
        addHead(LogTypes::Interval, QStringLiteral("S1"), kModel, at(8), at(9));
        addHead(LogTypes::Interval, QStringLiteral("S1"), kModel, at(10), at(11, 30));
        addHead(LogTypes::Interval, QStringLiteral("S1"), kModel, at(12), at(12, 30));
        addHead(LogTypes::BarHole, QStringLiteral("S1"), kModel, at(11), at(11, 10));
    }

    // Returns the new SeqNo, which addPower stores as RelNo to tie an event to its log. The insert
    // is checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    qint64 addHead(int types, const QString &serial, const QString &model, OaDate dates = OaDate::missing(),
                   OaDate last = OaDate::missing())
    {
        LogHeadRecord r;
        r.SeqNo = LogHead::NextSeqNo(db);
        r.Types = types;
        r.SerialNo = serial;
        r.Model = model;
        r.Dates = dates;
        r.Last = last;
        LogHeadColumns cols{LogHeadColumns::commonHeader(), 0, {}};
        // The interval search takes the end of its period from Last, so the column is listed
        // besides the common header ones.
        cols.header << LogHeadColumn::Last;
        EXPECT_TRUE(LogHead::Insert(db, r, cols));
        return r.SeqNo;
    }
    void addPower(qint64 rel, OaDate when, bool on)
    {
        ASSERT_TRUE(db.exec(
            QStringLiteral("INSERT INTO Power_Event (SeqNo, RelNo, LogCnt, Dates, Power_Type) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {db.nextSeqNo(QStringLiteral("Power_Event")), rel, 0, DbValue::date(when), DbValue::yesNo(on)}));
    }
    std::pair<OaDate, OaDate> period(const QString &serial, OaDate moment, bool power)
    {
        // Both outputs start at 1.0, a date no case expects, so an output left unset shows up.
        OaDate start(1.0), end(1.0);
        QString error;
        EXPECT_TRUE(modMain::FindPowerPeriod(db, kModel, serial, moment, start, end, power, &error))
            << error.toStdString();
        return {start, end};
    }

    // Members are destroyed in reverse order, so db goes before dir removes the folder that holds
    // its file.
    QTemporaryDir dir;
    QString path;
    LogDatabase db;
};

TEST_F(PowerPeriodTest, FromPowerRecords)
{
    struct Case {
        OaDate moment, start, end;
        const char *what;
    };
    // Without an earlier power-on, a later power-off is not used: 7:00 gives 7:00 to 7:00, not
    // 7:00 to 12:00.
    const Case cases[] = {
        {at(10), at(8), at(12), "between a power-on and a power-off"},
        {at(14), at(13), at(17), "the latest power-on, the earliest power-off"},
        {at(18), at(13), at(18), "no power-off after: end is the moment"},
        {at(7), at(7), at(7), "no power-on before: both are the moment"},
        {at(8), at(8), at(8), "a power-on at the moment itself does not count"},
        {at(12), at(8), at(17), "nor does a power-off at the moment"},
    };
    for (const Case &c : cases) {
        const auto [start, end] = period(QStringLiteral("S1"), c.moment, true);
        EXPECT_EQ(start.toIsoText(), c.start.toIsoText()) << c.what;
        EXPECT_EQ(end.toIsoText(), c.end.toIsoText()) << c.what;
    }
}

TEST_F(PowerPeriodTest, FromIntervalLogs)
{
    auto [start, end] = period(QStringLiteral("S1"), at(10, 15), false);
    EXPECT_EQ(start, at(10));
    EXPECT_EQ(end, at(11, 30));
    // 11:45 lies in the gap between two logs, so start and end come from different ones: 10:00
    // from the second, 12:30 from the third.
    std::tie(start, end) = period(QStringLiteral("S1"), at(11, 45), false);
    EXPECT_EQ(start, at(10)) << "bar-hole logs are not interval logs";
    EXPECT_EQ(end, at(12, 30)) << "the earliest end after the moment, of any log";
    std::tie(start, end) = period(QStringLiteral("S1"), at(13), false);
    EXPECT_EQ(start, at(12));
    EXPECT_EQ(end, at(13));
    // No log starts before 7:00, so the end at 9:00 is not used either.
    std::tie(start, end) = period(QStringLiteral("S1"), at(7), false);
    EXPECT_EQ(start, at(7));
    EXPECT_EQ(end, at(7));
}

TEST_F(PowerPeriodTest, BlankSerialIsSearchedAsStored)
{
    // Each spelling must find the log stored without a serial. A start of 6:00 proves the match,
    // since S1 has nothing before 7:00 and would give 7:00.
    for (const QString &serial : {QString(), QStringLiteral("  "), QStringLiteral("     ")}) {
        const auto [start, end] = period(serial, at(7), true);
        EXPECT_EQ(start, at(6));
        EXPECT_EQ(end, at(7));
    }
}

TEST_F(PowerPeriodTest, UnreadableDatabaseIsAnErrorAndLeavesTheOutputs)
{
    OaDate start(1.0), end(1.0);
    QString error;
    LogDatabase none;
    // Opening a file that does not exist fails, which leaves a database that cannot be queried.
    EXPECT_FALSE(none.open(dir.filePath(QStringLiteral("none.db"))));
    EXPECT_FALSE(
        modMain::FindPowerPeriod(none, kModel, QStringLiteral("S1"), at(10), start, end, true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(start, OaDate(1.0));
    EXPECT_EQ(end, OaDate(1.0));
}

} // namespace

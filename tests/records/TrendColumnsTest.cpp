// The stored columns of interval trends and alarm trends: the Log_head row
// and the Interval_Event rows, column by column.
#include "AlarmEncoder.h"
#include "ImageBuilder.h"
#include "IntervalEncoder.h"
#include "StoredColumns.h"

#include "model/clsInstrument.h"
#include "records/clsAlarms.h"
#include "records/clsIntervals.h"
#include "shared/LogSchema.h"
#include "support/RecordSamples.h"
#include "support/StoreDatabase.h"
#include "support/StoreScanned.h"
#include "support/TrendTestSupport.h"

#include <gtest/gtest.h>

using namespace IntervalEncoder;
using namespace StoredColumns;

namespace {

// These come to 28 names per gas group: 19 from headGas(), four from secondRange() and five named
// here. Both header tests expand the list through gasColumns(), so a column added to the inserts
// must be added here too, or expectFilledExactly() reports it as written where Null belongs.
const QStringList kAllGas = headGas()
                            << QStringLiteral("LowerLimit") << secondRange() << QStringLiteral("A1H")
                            << QStringLiteral("PRange") << QStringLiteral("Combi") << QStringLiteral("Pos");

// Slot 0: O2 in 0.1 vol%; slot 1: CH4 in %LEL, its second range in ppm.
HeaderA gasHeader(quint16 logNo)
{
    // The user and serial number set below come back as UserID and SerialNo in the header rows,
    // and the serial number also ends the interval log's stored name.
    HeaderA a = recordsample::trendHeader(logNo, 5, false);
    a.userId = "USER";
    a.serialNo = "SN7";
    return a;
}

// The interval log behind every interval test here. Two of its four words are events, which is why
// IntervalEventRows expects two rows, and the second one carries the common data "ST-1".
Log columnsIntervalLog()
{
    // 0x00D1 is 209, which in slot 0's steps of 0.1 vol% is 20.9 vol%.
    return recordsample::trendLog(gasHeader(9), {runWord(0, 0x00D1, 3), runWord(1, 0x000A, 2),
                                                 eventWord(1, 10, 2), commonDataEvent(15, 20, "ST-1")});
}

// GoogleTest builds a new fixture object for each test, so no test sees the instrument or scope
// object of another.
struct TrendColumns : ::testing::Test {
    TrendDataScope scope;
    clsInstrument instrument;

    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on without
        // its database. The ROM number set next is the one the header rows must show as RomNum.
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        instrument.setRomNumber(1234);
    }
    // EXPECT_TRUE is used because the ASSERT macros need a function that returns void. After a
    // failed save the path is still returned and the test runs on.
    QString saveImage(imagebuilder::ImageBuilder &image)
    {
        const QString path = scope.file(QStringLiteral("MORVEX.DAT"));
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Works for clsIntervals and clsAlarms alike, as it needs nothing of the collection but
    // Count() and an overload or template of storescanned::trends() that takes it.
    template <class Collection>
    void store(Collection &logs, const QString &path, const QString &model)
    {
        storescanned::trends(logs, path, model, instrument);
        // A fatal failure here leaves this helper but not the test that called it. That is why the
        // tests assert the number of rows before they index into the result.
        ASSERT_GT(logs.Count(), 0);
    }
    // Reads from the database file and not from the collection, so the checks see what was really
    // stored.
    QList<DbRow> rows(const QString &sql) { return queryRows(AppGlobals::DatabasePath, sql); }
    void storeInterval(const QString &model)
    {
        const QString path = scope.file(QStringLiteral("MORVEX.DAT"));
        ASSERT_TRUE(recordsample::saveTrendImage(path, {columnsIntervalLog()}));
        // The collection is gone when this helper returns, so nothing held in memory can stand in
        // for a stored value.
        clsIntervals logs;
        store(logs, path, model);
    }
};

} // namespace

// Every header column and all 28 columns of the eight gas groups.
TEST_F(TrendColumns, IntervalHeaderRow)
{
    storeInterval(QStringLiteral("MX-6"));
    const QList<DbRow> heads = rows(QStringLiteral("SELECT * FROM Log_head"));
    ASSERT_EQ(heads.size(), 1);
    const DbRow &h = heads[0];
    // The list holds 14 common names, Last, LogNo and 8 x 28 = 224 gas columns, 240 in all. A
    // column of the table outside these must be Null.
    expectFilledExactly(h, commonHead() << QStringLiteral("Last") << QStringLiteral("LogNo")
                                        << gasColumns(8, kAllGas));
    // The values are compared as text. For the start 2021-04-05 13:05:07, the name holds the day
    // and time as 05130507 and FolderID the month and year as 04/21. A true Enable is stored as
    // -1, a false one as 0. GasN is slot N-1, so Gas1 is the O2 of slot 0 and Gas4 the unfilled
    // slot 3.
    expectCells(h, {
                       {"Names", "iv05130507_SN7"},
                       {"Types", "1"},
                       {"Sampling", "0"},
                       {"LogNo", "9"},
                       {"UserID", "USER"},
                       {"StationID", "Tank 3"},
                       {"SerialNo", "SN7"},
                       {"RomNum", "1234"},
                       {"Interval", "60"},
                       {"FolderID", "04/21"},
                       {"Dates", "2021-04-05 13:05:07"},
                       {"Last", "2021-04-05 14:00:00"},
                       {"LunchBreak", "0"},
                       {"Model", "MX-6"},
                       {"Gas1Name", "O2"},
                       {"Gas1Name10", "O2"},
                       {"Gas1Full", "25"},
                       {"Gas1Point", "1"},
                       {"Gas1Enable", "-1"},
                       {"Gas1Warning", "19.5"},
                       {"Gas1Alarm", "19"},
                       {"Gas1Avr", "20.9"},
                       {"Gas1Max", "21"},
                       {"Gas1Min", "20.8"},
                       {"Gas1MaxDate", "2021-04-05 13:06:07"},
                       {"Gas1MinDate", "2021-04-05 13:07:07"},
                       {"Gas1Ratio", "-10254"},
                       {"Gas1A1H", "0"},
                       {"Gas2Name", "CH4"},
                       {"Gas2Unit", "%LEL"},
                       {"Gas2Unit_l", "ppm"},
                       {"Gas2Ratio", "50000"},
                       {"Gas2Full_l", "10000"},
                       // A slot the header did not fill: blank texts, -10000 in
                       // the numbers, the missing date, False, LoFlag and Pos 0.
                       {"Gas4Name", " "},
                       {"Gas4Name10", " "},
                       {"Gas4Unit", " "},
                       {"Gas4Unit_l", " "},
                       {"Gas4Full", "-10000"},
                       {"Gas4Point", "-10000"},
                       {"Gas4Point_l", "-10000"},
                       {"Gas4PRange", "-10000"},
                       {"Gas4Combi", "-10000"},
                       {"Gas4LowerLimit", "-10000"},
                       {"Gas4MaxDate", "1900-01-01 00:00:00"},
                       {"Gas4Enable", "0"},
                       {"Gas4A1H", "0"},
                       {"Gas4LoFlag", "0"},
                       {"Gas4Pos", "0"},
                       {"Gas8Name", " "},
                       {"Gas8Full", "-10000"},
                   });
}

// Checks the events of the same log as the header test: first which columns are filled, then the
// values that tell the two rows apart.
TEST_F(TrendColumns, IntervalEventRows)
{
    storeInterval(QStringLiteral("MX-6"));
    QStringList named{QStringLiteral("SeqNo"), QStringLiteral("RelNo"), QStringLiteral("Datetimes"),
                      QStringLiteral("BaseDate"), QStringLiteral("CommonData")};
    // All eight event columns count as filled, because a channel the event does not concern stores
    // -10000 and not Null.
    for (int g = 1; g <= 8; ++g)
        named << QStringLiteral("Gas%1Event").arg(g);
    // SQL promises no row order without ORDER BY, and the checks below depend on the plain event
    // being events[0] and the one with common data events[1].
    const QList<DbRow> events = rows(QStringLiteral("SELECT * FROM Interval_Event ORDER BY SeqNo"));
    ASSERT_EQ(events.size(), 2);
    for (const DbRow &e : events) {
        expectFilledExactly(e, named);
        // Both events belong to one log, so they share one RelNo, and BaseDate repeats the start
        // date of its header row.
        expectCells(e, {{"RelNo", "1"}, {"BaseDate", "2021-04-05 13:05:07"}});
    }
    // An event without common data stores 16 blanks, and no code for the
    // channels it does not concern.
    expectCells(events[0], {{"CommonData", "                "}, {"Gas3Event", "-10000"}});
    // The four characters of "ST-1" are padded with 12 blanks to the full 16.
    expectCells(events[1], {{"CommonData", "ST-1            "}});
}

// Builds a block with a single sample by hand, stores it as an alarm trend and checks its header
// row against the same gas columns as the interval log.
TEST_F(TrendColumns, AlarmTrendHeaderRow)
{
    AlarmEncoder::Sample s;
    // Bits 0 and 1 are set, matching the two slots that get a value below.
    s.mask = 0x03;
    s.values[0] = 0x00D1;
    s.values[1] = 0x0010;
    s.temperature = 0x00C8;
    HeaderB b;
    // The log number goes into both header parts, here and through gasHeader(4), and must come
    // back as LogNo 4.
    b.logNo = 4;
    imagebuilder::ImageBuilder image;
    AlarmEncoder::putBlock(image.bytes(), 0, AlarmEncoder::block(headerA(gasHeader(4)), headerB(b), {s}));
    clsAlarms logs;
    store(logs, saveImage(image), QStringLiteral("MX-6"));

    const QList<DbRow> heads = rows(QStringLiteral("SELECT * FROM Log_head"));
    ASSERT_EQ(heads.size(), 1);
    const DbRow &h = heads[0];
    // No Last and no eighth gas group.
    expectFilledExactly(h, commonHead() << QStringLiteral("LogNo") << gasColumns(7, kAllGas));
    // Types is 2 here and 1 for an interval trend. The seventh gas group is the temperature
    // channel, and Gas4 shows that an unfilled slot gets the same fillers as in an interval trend.
    expectCells(h, {
                       {"Types", "2"},
                       {"LogNo", "4"},
                       {"Sampling", "0"},
                       {"SerialNo", "SN7"},
                       {"StationID", "Tank 3"},
                       {"RomNum", "1234"},
                       {"Model", "MX-6"},
                       {"Gas1Name", "O2"},
                       {"Gas2Ratio", "50000"},
                       {"Gas7Name", "Temperature"},
                       // A slot the header did not fill.
                       {"Gas4Name", " "},
                       {"Gas4Unit_l", " "},
                       {"Gas4Full", "-10000"},
                       {"Gas4Point", "-10000"},
                       {"Gas4PRange", "-10000"},
                       {"Gas4Combi", "-10000"},
                       {"Gas4MaxDate", "1900-01-01 00:00:00"},
                       {"Gas4Enable", "0"},
                       {"Gas4A1H", "0"},
                       {"Gas4LoFlag", "0"},
                       {"Gas4Pos", "0"},
                   });
}

// A log given no model name stores the empty text.
TEST_F(TrendColumns, AnUnsetModelIsTheEmptyText)
{
    // The same log is stored twice, yet one header row is expected below, so a repeated store must
    // not add a duplicate. The check does not tell whether the second pass replaces the row or
    // leaves it.
    storeInterval(QString());
    storeInterval(QString());
    const QList<DbRow> heads = rows(QStringLiteral("SELECT * FROM Log_head"));
    ASSERT_EQ(heads.size(), 1);
    // text() turns a Null into "<Null>", so comparing with "" tells a stored empty text from a
    // missing value.
    expectCells(heads[0], {{"Model", ""}});
}

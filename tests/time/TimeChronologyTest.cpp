// The chronology of one serial number: what is read, the texts, the order.

#include "records/TimeChronology.h"
#include "shared/modGasCommonCodes.h"
#include "support/UnreadableRow.h"
#include "time/TimeFixture.h"

using namespace TimeChronology;

namespace {

// One row as the grid should get it. Keeping times and texts as plain literals lets a whole
// chronology be written as a table; expectRows turns them into strings only when it compares.
struct Expected {
    const char *when;
    int column;
    const char *text;
};

class ChronologyTest : public TimeFixture {
protected:
    // A failing Build is recorded together with its reason but doesn't end the test, so callers
    // that index into the result assert its size first.
    std::vector<Row> build(const QString &serial = QStringLiteral("SN1"))
    {
        std::vector<Row> rows;
        QString why;
        EXPECT_TRUE(Build(db, serial, rows, &why)) << why.toStdString();
        return rows;
    }
    // The size is asserted before the loop because the loop counts over rows but also indexes
    // expected. The assert leaves only this helper, not the calling test. SCOPED_TRACE puts the
    // row index into every mismatch.
    static void expectRows(const std::vector<Row> &rows, const std::vector<Expected> &expected)
    {
        ASSERT_EQ(rows.size(), expected.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].when.toIsoText(), QLatin1String(expected[i].when));
            EXPECT_EQ(rows[i].column, expected[i].column);
            EXPECT_EQ(rows[i].text, QString::fromUtf8(expected[i].text));
        }
    }
};

TEST_F(ChronologyTest, EveryKindInTimeOrderWithTiesBrokenAsShown)
{
    // The date of this head, 2024-01-01, turns up nowhere in the expected table: a head of type 7
    // gives no row itself, only the events linked to it do.
    const qint64 pw = head("SN1", 7, "2024-01-01 00:00:00");
    power(pw, "2024-05-01 08:00:00", true);
    power(pw, "2024-05-01 12:00:00", true); // stored before the OFF of the same second
    // Stored last, so with the higher SeqNo, yet expected above the ON of 12:00:00. A sort that
    // just kept the stored order for equal times would swap the two and fail here.
    power(pw, "2024-05-01 12:00:00", false);
    const qint64 st = head("SN1", 14, "2024-01-01 00:00:00");
    // The row has to stand at the change date, 09:00 on 1 May. Were the stored date used, it would
    // fall on 1 June, behind all the others.
    setting(st, "2024-05-01 09:00:00", "2024-06-01 00:00:00");
    const qint64 tr = head("SN1", 6, "2024-01-01 00:00:00");
    // Trouble texts are the stored gas name and the text of the code, without a unit: "Body" with
    // -10099 reads "Body TempNG".
    event("Trouble_Event", tr, "2024-05-01 09:30:00", 15, "Body", -10099);
    event("Trouble_Event", tr, "2024-05-01 09:40:00", 2, "CO", -10034);
    // An interval head gives rows of its own: Start at Dates and End at Last. Its Start shares
    // 08:00:00 with the power ON and is expected before it, though the power event was stored
    // earlier.
    const qint64 iv = head("SN1", 1, "2024-05-01 08:00:00", "2024-05-01 11:00:00", {{"HC", "%LEL"}});
    intervalEvent(iv, "2024-05-01 10:00:00", {-10002});
    // Both this 1900 date and the null in the next head must leave a Start without an End, so the
    // table closes with two Start rows.
    head("SN1", 1, "2024-05-02 08:00:00", "1900-01-01 00:00:00"); // no end recorded
    head("SN1", 1, "2024-05-03 08:00:00");                        // no end at all
    const qint64 al = head("SN1", 5, "2024-01-01 00:00:00");
    event("Alarm_Event", al, "2024-05-01 10:30:00", 1, "H2S", -10001);
    // Types 2, 11, 13 and 16 need no detail rows: the head alone gives the row, at its own date.
    head("SN1", 2, "2024-05-01 10:31:00");
    const qint64 ca = head("SN1", 3, "2024-01-01 00:00:00");
    // A reading of 0.0 is a reading, while -10000 means there is none. CO and H2S are therefore
    // listed and O2 is left out, which gives "CO(ppm);H2S(ppm)".
    history("cHistory", ca, "2024-05-01 13:00:00",
            {{"CO", "ppm", 0.0}, {"O2", "vol%", -10000}, {"H2S", "ppm", 1.5}});
    const qint64 bu = head("SN1", 10, "2024-01-01 00:00:00");
    history("Bump", bu, "2024-05-01 14:00:00", {{"CO", "ppm", 50}});
    head("SN1", 11, "2024-05-01 15:00:00");
    head("SN1", 13, "2024-05-01 15:01:00");
    head("SN1", 16, "2024-05-01 15:02:00");
    head("SN1", 9, "2024-05-01 15:03:00");  // bar hole: not part of the chronology
    head("SN2", 11, "2024-05-01 15:04:00"); // another instrument

    // The rows were stored kind by kind, not by time: the setting of 09:00 went in after the power
    // events of 12:00. The order below can come only from sorting across the kinds.
    expectRows(build(), {
                            {"2024-05-01 08:00:00", ColInterval, "Start"},
                            {"2024-05-01 08:00:00", ColPower, "ON"},
                            {"2024-05-01 09:00:00", ColSetting, "Change"},
                            {"2024-05-01 09:30:00", ColTrouble, "Body TempNG"},
                            {"2024-05-01 09:40:00", ColTrouble, "CO Fail(Sen.)"},
                            {"2024-05-01 10:00:00", ColInterval, "HC(%LEL) ALARM"},
                            {"2024-05-01 10:30:00", ColAlarmEvent, "H2S WARNING"},
                            {"2024-05-01 10:31:00", ColAlarmTrend, "Trend"},
                            {"2024-05-01 11:00:00", ColInterval, "End"},
                            {"2024-05-01 12:00:00", ColPower, "OFF"},
                            {"2024-05-01 12:00:00", ColPower, "ON"},
                            {"2024-05-01 13:00:00", ColCalibration, "CO(ppm);H2S(ppm)"},
                            {"2024-05-01 14:00:00", ColBump, "CO(ppm)"},
                            {"2024-05-01 15:00:00", ColSnapshot, "Snap"},
                            {"2024-05-01 15:01:00", ColSnapshot, "Snap"},
                            {"2024-05-01 15:02:00", ColSnapshot, "Snap"},
                            {"2024-05-02 08:00:00", ColInterval, "Start"},
                            {"2024-05-03 08:00:00", ColInterval, "Start"},
                        });
}

// The colour of a cell is chosen from these fields and not from its text. A power row has powerOn
// and no event code; a trouble row has its code and the flag that says the code counts.
TEST_F(ChronologyTest, RowsCarryTheirColoursCode)
{
    const qint64 pw = head("SN1", 7, "2024-01-01 00:00:00");
    power(pw, "2024-05-01 08:00:00", true);
    power(pw, "2024-05-01 09:00:00", false);
    const qint64 tr = head("SN1", 6, "2024-01-01 00:00:00");
    event("Trouble_Event", tr, "2024-05-01 10:00:00", 1, "CO", -10034);
    const auto rows = build();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].powerOn);
    EXPECT_FALSE(rows[1].powerOn);
    EXPECT_FALSE(rows[0].hasEventCode);
    EXPECT_TRUE(rows[2].hasEventCode);
    EXPECT_EQ(rows[2].eventCode, -10034);
}

TEST_F(ChronologyTest, IntervalEventTexts)
{
    // Gas 4 has a blank name and gas 7 lies beyond the first five gases.
    const qint64 iv = head("SN1", 1, "2024-05-01 08:00:00", {},
                           {{"HC", "%LEL"},
                            {"O2", "vol%"},
                            {"CO", "ppm"},
                            {"  ", "ppm"},
                            {"H2S", "ppm"},
                            {"SO2", "ppm"},
                            {"NH3", "ppm"}});
    // Two gases in alarm are joined by a semicolon in gas order, but the row has room for one
    // code. The expected one is -10001, that of the later gas, not the -10002 of the first.
    intervalEvent(iv, "2024-05-01 09:00:00", {-10002, -10001});
    // One -10097 among the codes replaces the whole text: neither HC nor CO is named, and the row
    // carries -10097 even though another code follows it.
    intervalEvent(iv, "2024-05-01 09:01:00", {-10002, -10097, -10003});
    // With no codes given, the fixture stores -10000 for all eight gases. The event still gets its
    // row, with an empty text and no code.
    intervalEvent(iv, "2024-05-01 09:02:00", {});
    // Only gas 4 has an event here, and its name is blank. The gas is passed over altogether, so
    // its -10002 must not colour the cell either.
    intervalEvent(iv, "2024-05-01 09:03:00", {-10000, -10000, -10000, -10002});
    // Six times -10000 moves the code to gas 7, so a loop that stopped after five gases would
    // leave this text empty.
    intervalEvent(iv, "2024-05-01 09:04:00", {-10000, -10000, -10000, -10000, -10000, -10000, -10005});
    const auto rows = build();
    const struct {
        const char *text;
        bool coloured;
        qint32 code;
    } cases[] = {
        {"HC(%LEL) ALARM;O2(vol%) WARNING", true, -10001},
        {"PANIC", true, -10097},
        {"", false, 0},
        {"", false, 0},
        {"NH3(ppm) TWA", true, -10005},
    };
    // Five events and the Start of the trend. There is no End, as the head was stored with a null
    // Last.
    ASSERT_EQ(rows.size(), 6u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Row 0 is the Start, so case i belongs to row i + 1.
        EXPECT_EQ(rows[i + 1].text, QString::fromUtf8(cases[i].text));
        EXPECT_EQ(rows[i + 1].hasEventCode, cases[i].coloured);
        // Without the flag the value of eventCode has no meaning, so it is not compared.
        if (cases[i].coloured) {
            EXPECT_EQ(rows[i + 1].eventCode, cases[i].code);
        }
    }
}

TEST_F(ChronologyTest, TemperatureUnitStoredWithTheKatakanaMarkReadsAsTheDegreeSign)
{
    // A trend that an earlier version downloaded in Japanese mode holds the
    // degree byte as the half-width prolonged sound mark.
    const qint64 iv = head("SN1", 1, "2024-05-01 08:00:00", {},
                           {{"HC", "%LEL"},
                            {" ", " "},
                            {" ", " "},
                            {" ", " "},
                            {" ", " "},
                            {" ", " "},
                            {"Temperature", QStringLiteral("\uFF70C")}});
    // The code goes to gas 7, the one with the temperature unit. The gases before it have blank
    // names and -10000, so nothing else can enter the text.
    intervalEvent(iv, "2024-05-01 09:00:00", {-10000, -10000, -10000, -10000, -10000, -10000, -10002});
    const auto rows = build();
    ASSERT_EQ(rows.size(), 2u);
    // Only the mark changes: U+FF70 followed by C must come out as U+00B0 followed by C, with the
    // name and the code's text put together as usual.
    EXPECT_EQ(rows[1].text, QStringLiteral("Temperature(\u00B0C) ALARM"));
}

TEST_F(ChronologyTest, EveryHeadOfAKindIsRead)
{
    // Two identities of one serial number: each has its own event heads.
    for (const char *when : {"2024-05-01 08:00:00", "2024-05-02 08:00:00"}) {
        // Each pass stores new heads of types 7, 5 and 10 with one event under each. SeqNo runs
        // on, so the events of the second pass hang on heads of their own.
        power(head("SN1", 7, when), when, true);
        event("Alarm_Event", head("SN1", 5, when), when, 1, "CO", -10002);
        history("Bump", head("SN1", 10, when), when, {{"CO", "ppm", 50}});
    }
    // Two passes of three kinds. If only one head of a kind were read, the count would drop below
    // six.
    EXPECT_EQ(build().size(), 6u);
}

// Both gases lack a reading, so no name is left to show. The calibration did take place, though,
// and must keep its row and time.
TEST_F(ChronologyTest, CalibrationWithoutReadingsGivesAnEmptyCell)
{
    history("cHistory", head("SN1", 3, "2024-01-01 00:00:00"), "2024-05-01 13:00:00",
            {{"CO", "ppm", -10000}, {"O2", "vol%", -10000}});
    expectRows(build(), {{"2024-05-01 13:00:00", ColCalibration, ""}});
}

TEST_F(ChronologyTest, SerialNumberIsBoundNotSpliced)
{
    // Spliced into the SQL text, the apostrophe would end the literal early and break the
    // statement. Bound as a value it is an ordinary character, and the snapshot is found.
    head("O'Brien", 11, "2024-05-01 15:00:00");
    head("X' OR '1'='1", 2, "2024-05-01 15:00:00");
    expectRows(build(QStringLiteral("O'Brien")), {{"2024-05-01 15:00:00", ColSnapshot, "Snap"}});
    // Between quotes in the SQL text this value would turn the condition into '' OR ''='', which
    // is true for every head. Bound, it equals no stored serial number, so the build succeeds with
    // no rows.
    EXPECT_TRUE(build(QStringLiteral("' OR ''='")).empty());
}

TEST_F(ChronologyTest, ListsEachSerialNumberOnce)
{
    // SN2 is stored first and SN1 twice, so the expected list shows both the sorting and the
    // removal of repeats. The head with a null serial must not add an entry.
    head("SN2", 11, "2024-05-01 15:00:00");
    head("SN1", 11, "2024-05-01 15:00:00");
    head("SN1", 2, "2024-05-01 15:00:00");
    head({}, 2, "2024-05-01 15:00:00");
    QStringList serials;
    ASSERT_TRUE(ListSerials(db, serials));
    EXPECT_EQ(serials, (QStringList{"SN1", "SN2"}));
}

TEST_F(ChronologyTest, AFailingQueryGivesNoRowsAndItsReason)
{
    // A power event that can be read without trouble. It still must not come back: a failed build
    // hands out no part of the chronology.
    power(head("SN1", 7, "2024-01-01 00:00:00"), "2024-05-01 08:00:00", true);
    head("SN1", 6, "2024-01-01 00:00:00");
    // The head of type 6 stays while its event table goes, so the query for the trouble events has
    // nothing to run on.
    exec(QStringLiteral("DROP TABLE Trouble_Event"), {});
    std::vector<Row> rows;
    QString why;
    EXPECT_FALSE(Build(db, QStringLiteral("SN1"), rows, &why));
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(why.isEmpty());
}

// Power events and interval events of one serial number, four of each,
// stored in turn: detail rows 3 and 4 are the second power event and the
// second interval event, head 2 the interval trend.
class UnreadableChronologyTest : public ChronologyTest {
protected:
    void SetUp() override
    {
        // The base has to run first, since it opens the database that the inserts below write to.
        ChronologyTest::SetUp();
        const qint64 on = head("SN1", 7, "2024-01-01 00:00:00");
        const qint64 trend = head("SN1", 1, "2024-01-01 00:00:00", {}, {{"HC", "%LEL"}});
        // Each pass uses two detail numbers, 1 and 2 on the first day, 7 and 8 on the last. Rows 3
        // and 4 thus have readable rows of their kind both before and after them.
        for (int d = 1; d <= 4; ++d) {
            power(on, QStringLiteral("2024-05-0%1 08:00:00").arg(d), true);
            intervalEvent(trend, QStringLiteral("2024-05-0%1 09:00:00").arg(d), {-10001});
        }
    }
    // A row the engine refuses part way is a failure with the engine's cause,
    // never the end of the kind's rows.
    void expectBuildFails(const char *table, const char *column, qint64 row, const char *order)
    {
        // If the row can't be marked, the build would succeed for the wrong reason, so the check
        // stops here with the database's error.
        ASSERT_TRUE(unreadable::MarkRow(db, QString::fromLatin1(table), QString::fromLatin1(column), row,
                                        QString::fromLatin1(order)))
            << db.lastError().toStdString();
        std::vector<Row> rows;
        QString why;
        EXPECT_FALSE(Build(db, QStringLiteral("SN1"), rows, &why));
        EXPECT_TRUE(rows.empty());
        // The reason has to be the engine's own words for the marked row; a general message, or an
        // empty one, would not do.
        EXPECT_TRUE(why.contains(QLatin1String("overflow"))) << why.toStdString();
    }
};

TEST_F(UnreadableChronologyTest, InADetailWalk)
{
    expectBuildFails("Power_Event", "Power_Type", 3, "RelNo, Dates, SeqNo");
}

TEST_F(UnreadableChronologyTest, InTheIntervalEvents)
{
    // This table names its time column Datetimes, not Dates, so the order text differs from that
    // of the power events.
    expectBuildFails("Interval_Event", "Gas1Event", 4, "RelNo, Datetimes, SeqNo");
}

TEST_F(UnreadableChronologyTest, InTheHeadWalk)
{
    // Row 2 is the interval head. The power head before it can be read, so the failure comes in
    // the middle of the walk over the heads.
    expectBuildFails("Log_head", "Types", 2, "SerialNo, SeqNo");
}

TEST(TroubleCodes, ExactlyTheFailureAndStateCodes)
{
    // Collected over a range wider than the codes listed below, so that the count also notices a
    // code added or lost where no single check looks.
    std::vector<qint32> trouble;
    for (qint32 code = -10300; code <= 0; ++code)
        if (IsTroubleCode(code))
            trouble.push_back(code);
    EXPECT_EQ(trouble.size(), 34u);
    for (qint32 code : {-10142, -10138, -10130, -10128, -10115, -10112, -10099, -10096, -10094, -10091,
                        -10082, -10079, -10073, -10071, -10064})
        EXPECT_TRUE(IsTroubleCode(code)) << code;
    // Neighbours of trouble codes that are not trouble themselves: -10082 is one, while -10083 and
    // -10081 on either side are not. -10000 and the alarm code -10002 must stay out as well.
    for (qint32 code : {-10137, -10131, -10127, -10116, -10111, -10100, -10095, -10093, -10092, -10083,
                        -10081, -10080, -10072, -10063, -10000, -10002, -10043})
        EXPECT_FALSE(IsTroubleCode(code)) << code;
    // Every trouble code has a text of its own.
    for (qint32 code : trouble)
        EXPECT_FALSE(modGasCommon::EventCodeText(code).isEmpty()) << code;
}

} // namespace

// Storing scanned histories into a fresh log database and reloading them.
#include "records/clsHistorys.h"

#include "HistoryEncoder.h"
#include "model/clsInstrument.h"
#include "records/LogHead.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "support/ExistingDatabase.h"
#include "support/LogStoreFixture.h"
#include "support/RecordSamples.h"
#include "support/StoreDatabase.h"
#include "support/StoreScanned.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using HistoryEncoder::BlockDef;
using HistoryEncoder::EntryDef;
using recordsample::historyTest;

namespace {

// Runs histories from a scanned image into the log database and back, checking the rows in
// between. The store tests encode blocks, scan them and call HistoryUpdate, which keeps one
// Log_head row per user, serial number, kind and model, and puts the tests into cHistory or Bump
// with RelNo pointing at that row. The reload tests set a header number and a model on a
// clsHistory and call ReLoad, some on rows inserted by hand. The stores and reloads find their
// database through AppGlobals::DatabasePath, so a test that points it elsewhere must set it back
// before it goes on storing.
const QString kModel = QStringLiteral("MORVEX");

// The three dates rise, which the newest-first order of the reload test relies on.
const QDateTime kD1(QDate(2024, 3, 1), QTime(9, 0, 0));
const QDateTime kD2(QDate(2024, 3, 8), QTime(9, 30, 0));
const QDateTime kD3(QDate(2024, 3, 9), QTime(10, 0, 0));

class HistoryStore : public LogStoreFixture {
protected:
    // The number comes back as RomNum in the stored headers.
    HistoryStore() : LogStoreFixture(4321) {}

    // Every call writes to the same path, so an image has to be scanned before the next one is
    // written.
    QString writeImage(const QList<BlockDef> &blocks)
    {
        const QString path = dir.filePath(QStringLiteral("MORVEX.DAT"));
        EXPECT_TRUE(recordsample::saveBlockImage(path, blocks));
        return path;
    }

    // The download road: scan, then hand each item the instrument and store it.
    void scanAndStore(const QList<BlockDef> &blocks)
    {
        storescanned::blocks<clsHistorys>(writeImage(blocks), kModel, instrument, blocks.size());
    }

    // Five blocks that make three headers, three calibrations and one bump test. The flag after
    // the serial number picks the kind, true meaning a bump test. In an entry the low digit of the
    // code picks the gas, so 0xA0 is gas 0 and 0xC1 gas 1; then come the raw before and after
    // values, the judgement, the minus sign of the before value and the life warning. The quotes
    // in O'NEIL and SN-'B' would break any SQL that pasted the text in unescaped.
    QList<BlockDef> twoInstruments()
    {
        return {
            historyTest("ALICE", "SN-A", false, kD1, 1,
                        {{0xA0, 0x0004, 0x0019, 1, 1, 0}, {0xC1, 0x8003, 0x0032, 2, 0, 1}}),
            historyTest("ALICE", "SN-A", false, kD2, 2, {{0xA0, 0x0005, 0x0019, 1, 0, 1}}),
            historyTest("ALICE", "SN-A", true, kD3, 3,
                        {{0xB0, 0x0014, 0xFFFF, 1, 0, 0}, {0xB1, 0x0028, 0xFFFF, 0, 0, 0}}),
            historyTest("O'NEIL", "SN-'B'", false, kD1, 4, {{0xA1, 0x0007, 0x0032, 1, 0, 0}}),
            // The first test again (the instrument kept it): nothing new.
            historyTest("ALICE", "SN-A", false, kD1, 1, {{0xA0, 0x0004, 0x0019, 1, 1, 0}}),
        };
    }
};

} // namespace

// Header numbers follow the order of the blocks: ALICE's calibrations get 1, her bump test 2 and
// O'NEIL 3. The detail tables count their own SeqNo, so the only bump row is number 1 again while
// its RelNo is 2.
TEST_F(HistoryStore, StoresOneHeaderPerInstrumentAndKindAndEachTestOnce)
{
    scanAndStore(twoInstruments());

    const auto heads = rows(QStringLiteral("SELECT * FROM Log_head ORDER BY SeqNo"));
    ASSERT_EQ(heads.size(), 3);
    struct Head {
        const char *user, *serial, *names;
        int types, sampling, logNo;
    } expected[] = {{"ALICE", "SN-A", "Calibration Histories", 3, 0, 1},
                    {"ALICE", "SN-A", "Bump Test", 10, 1, 3},
                    {"O'NEIL", "SN-'B'", "Calibration Histories", 3, 0, 4}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const DbRow &h = heads[i];
        EXPECT_EQ(h.value("SeqNo").toLongLong(), i + 1);
        EXPECT_EQ(h.value("UserID").toString(), expected[i].user);
        EXPECT_EQ(h.value("StationID").toString(), "STATION");
        EXPECT_EQ(h.value("SerialNo").toString(), expected[i].serial);
        EXPECT_EQ(h.value("Names").toString(), expected[i].names);
        EXPECT_EQ(h.value("Types").toInt(), expected[i].types);
        EXPECT_EQ(h.value("Sampling").toInt(), expected[i].sampling);
        EXPECT_EQ(h.value("LogNo").toInt(), expected[i].logNo);
        EXPECT_EQ(h.value("RomNum").toInt(), 4321);
        EXPECT_EQ(h.value("FolderID").toString(), "-----");
        EXPECT_EQ(h.value("Dcount").toInt(), 0);
        EXPECT_EQ(h.value("LunchBreak").toInt(), 1);
        EXPECT_EQ(h.value("Interval").toInt(), 60);
        EXPECT_EQ(h.value("Model").toString(), kModel);
        EXPECT_TRUE(h.isNull("Last"));
        EXPECT_EQ(h.value("Gas1Name").toString(), "CO");
        EXPECT_EQ(h.value("Gas1Name10").toString(), "CO");
        EXPECT_DOUBLE_EQ(h.value("Gas1Full").toDouble(), 500.0);
        EXPECT_EQ(h.value("Gas1Unit").toString(), "ppm");
        // An enabled gas is stored as -1, an undefined slot as 0.
        EXPECT_EQ(h.value("Gas1Enable").toInt(), -1);
        EXPECT_DOUBLE_EQ(h.value("Gas1Warning").toDouble(), 25.0);
        EXPECT_DOUBLE_EQ(h.value("Gas1LowerLimit").toDouble(), 5.0);
        EXPECT_DOUBLE_EQ(h.value("Gas2Full").toDouble(), 100.0);
        EXPECT_DOUBLE_EQ(h.value("Gas2Ratio").toDouble(), 100.0);
        // An undefined slot: a blank name and unit, the cleared values.
        EXPECT_EQ(h.value("Gas3Name").toString(), " ");
        EXPECT_EQ(h.value("Gas3Unit").toString(), " ");
        EXPECT_EQ(h.value("Gas3Enable").toInt(), 0);
        EXPECT_DOUBLE_EQ(h.value("Gas3Full").toDouble(), -10000.0);
        EXPECT_TRUE(h.isNull("Gas1Full_l"));
        EXPECT_TRUE(h.isNull("Gas8Name"));
    }

    const auto cal = rows(QStringLiteral("SELECT * FROM cHistory ORDER BY SeqNo"));
    // Four calibration blocks were scanned, but the repeated one matches a stored test and adds no
    // row.
    ASSERT_EQ(cal.size(), 3);
    EXPECT_EQ(cal[0].value("SeqNo").toLongLong(), 1);
    EXPECT_EQ(cal[0].value("RelNo").toLongLong(), 1);
    EXPECT_EQ(cal[0].value("Dates").toString(), "2024-03-01 09:00:00");
    EXPECT_EQ(cal[0].value("UserID").toString(), "ALICE");
    // Raw value 4 with the sign field set gives -4; the after value 0x0019 is 25.
    EXPECT_DOUBLE_EQ(cal[0].value("Gas1Before").toDouble(), -4.0);
    EXPECT_DOUBLE_EQ(cal[0].value("Gas1After").toDouble(), 25.0);
    EXPECT_EQ(cal[0].value("Gas1Judge").toInt(), 1);
    EXPECT_EQ(cal[0].value("Gas1Range").toInt(), 0xA0);
    EXPECT_EQ(cal[0].value("Gas1LifeWarning").toInt(), 0);
    EXPECT_DOUBLE_EQ(cal[0].value("Gas1LowerLimit").toDouble(), 5.0);
    EXPECT_TRUE(cal[0].isNull("Gas1Ratio"));                      // the test rows carry no ratio
    EXPECT_DOUBLE_EQ(cal[0].value("Gas2Before").toDouble(), 0.3); // second range, 0.1 steps
    // The low flag comes from the top bit of the raw value: 0x8003 splits into the flag and 3, and
    // 3 steps of 0.1 make the 0.3 above.
    EXPECT_EQ(cal[0].value("Gas2LoFlag").toInt(), 1);
    EXPECT_EQ(cal[0].value("Gas2Range").toInt(), 0xC1);
    EXPECT_EQ(cal[0].value("Gas2LifeWarning").toInt(), 1);
    // Slots without a test carry the cleared cell values; empty names stay empty.
    EXPECT_DOUBLE_EQ(cal[0].value("Gas3Before").toDouble(), -10000.0);
    EXPECT_EQ(cal[0].value("Gas3Judge").toInt(), -10000);
    EXPECT_EQ(cal[0].value("Gas3Range").toInt(), -10000);
    // The low flag is cleared to 0, unlike the -10000 of the other cells.
    EXPECT_EQ(cal[0].value("Gas3LoFlag").toInt(), 0);
    EXPECT_EQ(cal[0].value("Gas3Name").toString(), "");
    EXPECT_EQ(cal[0].value("Gas7Name").toString(), "");
    EXPECT_TRUE(cal[0].isNull("Gas8Name"));
    EXPECT_TRUE(cal[0].isNull("SDMSerialNo"));
    EXPECT_EQ(cal[1].value("RelNo").toLongLong(), 1);
    EXPECT_EQ(cal[1].value("Dates").toString(), "2024-03-08 09:30:00");
    EXPECT_EQ(cal[2].value("RelNo").toLongLong(), 3);
    EXPECT_EQ(cal[2].value("UserID").toString(), "O'NEIL");

    const auto bump = rows(QStringLiteral("SELECT * FROM Bump"));
    ASSERT_EQ(bump.size(), 1);
    EXPECT_EQ(bump[0].value("SeqNo").toLongLong(), 1);
    EXPECT_EQ(bump[0].value("RelNo").toLongLong(), 2);
    EXPECT_DOUBLE_EQ(bump[0].value("Gas1Before").toDouble(), 20.0);
    // A raw 0xFFFF means there is no after value, so the cleared value is stored.
    EXPECT_DOUBLE_EQ(bump[0].value("Gas1After").toDouble(), -10000.0);
    // Gas 1 counts in steps of 0.1 here too: 0x0028 is 40, which gives 4.0.
    EXPECT_DOUBLE_EQ(bump[0].value("Gas2Before").toDouble(), 4.0);
    EXPECT_EQ(bump[0].value("Gas1Range").toInt(), 0xB0);
    // The Bump table has no life warning column at all, which is more than a Null in it.
    EXPECT_FALSE(bump[0].contains("Gas1LifeWarning"));
    EXPECT_DOUBLE_EQ(bump[0].value("Gas7Before").toDouble(), -10000.0);

    // A second download of the same image adds nothing and keeps the numbers.
    scanAndStore(twoInstruments());
    const auto again = rows(QStringLiteral("SELECT SeqNo, UserID, Types FROM Log_head ORDER BY SeqNo"));
    ASSERT_EQ(again.size(), 3);
    EXPECT_EQ(again[2].value("UserID").toString(), "O'NEIL");
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM cHistory")).size(), 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Bump")).size(), 1);
}

// User, serial number, date and readings are the same both times and only the model differs. That
// alone must give a second header, and the test under it counts as new because it belongs to
// another header.
TEST_F(HistoryStore, OtherModelOrNewIdsGetTheirOwnHeader)
{
    scanAndStore({historyTest("ALICE", "SN-A", false, kD1, 1, {{0xA0, 4, 25, 1, 0, 0}})});
    clsHistorys c;
    c.setModelName(QStringLiteral("OTHER"));
    ASSERT_TRUE(
        c.ReadBinaryLog(writeImage({historyTest("ALICE", "SN-A", false, kD1, 1, {{0xA0, 4, 25, 1, 0, 0}})})));
    ASSERT_TRUE(c.Item(1)->HistoryUpdate(StoreDatabase()));
    const auto heads = rows(QStringLiteral("SELECT Model FROM Log_head ORDER BY SeqNo"));
    ASSERT_EQ(heads.size(), 2);
    EXPECT_EQ(heads[1].value("Model").toString(), "OTHER");
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM cHistory")).size(), 2);
}

// Covers a failure before anything can be written and one halfway through a store. In both,
// HistoryUpdate returns false and sets Error on the item.
TEST_F(HistoryStore, FailuresStoreNothingAndSetError)
{
    // No database file: a failure, nothing stored under a made-up number.
    AppGlobals::DatabasePath = dir.filePath(QStringLiteral("missing.db"));
    clsHistorys c;
    c.setModelName(kModel);
    ASSERT_TRUE(
        c.ReadBinaryLog(writeImage({historyTest("ALICE", "SN-A", true, kD1, 1, {{0xB0, 4, 25, 1, 0, 0}})})));
    EXPECT_FALSE(c.Item(1)->HistoryUpdate(StoreDatabase()));
    EXPECT_TRUE(c.Item(1)->Error());
    // The failed store must not leave a new, empty database file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.db"))));

    // A detail insert that fails rolls back the header rewrite too.
    AppGlobals::DatabasePath = dbPath;
    scanAndStore({historyTest("ALICE", "SN-A", true, kD1, 1, {{0xB0, 4, 25, 1, 0, 0}})});
    const QString firstDates =
        rows(QStringLiteral("SELECT Dates FROM Log_head"))[0].value("Dates").toString();
    {
        LogDatabase db;
        ASSERT_TRUE(db.open(dbPath));
        ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE Bump")));
    }
    clsHistorys again;
    again.setModelName(kModel);
    // Same user, serial number, kind and model as the stored test, so the existing header is the
    // one rewritten, while the later date makes this a new test that has to go into the dropped
    // table.
    ASSERT_TRUE(again.ReadBinaryLog(
        writeImage({historyTest("ALICE", "SN-A", true, kD2, 1, {{0xB0, 4, 25, 1, 0, 0}})})));
    EXPECT_FALSE(again.Item(1)->HistoryUpdate(StoreDatabase()));
    EXPECT_TRUE(again.Item(1)->Error());
    const auto heads = rows(QStringLiteral("SELECT SeqNo, Dates FROM Log_head"));
    ASSERT_EQ(heads.size(), 1);
    EXPECT_EQ(heads[0].value("SeqNo").toLongLong(), 1);
    // An unchanged date shows that the header and its detail row are stored in one transaction,
    // both or neither.
    EXPECT_EQ(heads[0].value("Dates").toString(), firstDates);
}

// Accessors take the gas first and the test second, both from 0. Test 0 is the newest, so the
// values of the first stored test are found at index 1. The header number and the model must both
// be set before ReLoad.
TEST_F(HistoryStore, ReloadGivesTheTestsNewestFirst)
{
    scanAndStore(twoInstruments());

    clsHistory h;
    h.ClearDatas();
    h.setSeqNo(1);
    h.setModelName(kModel);
    ASSERT_TRUE(h.ReLoad(ExistingDatabase()));
    ASSERT_EQ(h.DataCount(), 2);
    EXPECT_EQ(h.Dates(0).toIsoText(), "2024-03-08 09:30:00");
    EXPECT_EQ(h.Dates(1).toIsoText(), "2024-03-01 09:00:00");
    // RealSeqNo gives the SeqNo of the detail row, which runs against the index here because the
    // newer test was stored later.
    EXPECT_EQ(h.RealSeqNo(0), 2);
    EXPECT_EQ(h.RealSeqNo(1), 1);
    EXPECT_EQ(h.GasBaseInfo(6).toString(), "ALICE");
    EXPECT_EQ(h.GasBaseInfo(9).toString(), "-----");
    EXPECT_EQ(h.gasName(0, 1), "CO(500ppm)");
    // The full scale is written with the gas's number of decimals: one for this gas gives 100.0,
    // none for CO gives 500.
    EXPECT_EQ(h.gasName(1, 1), "H2S(100.0ppm)");
    EXPECT_EQ(h.gasName(2, 1), "---(---)");
    EXPECT_EQ(h.Before(0, 1), -4.0f);
    EXPECT_EQ(h.Judge(0, 1), 1.0f); // read back for calibrations as well
    EXPECT_EQ(h.GasCode(1, 1), float(0xC1));
    EXPECT_EQ(h.LifeWarning(1, 1), 1);
    EXPECT_EQ(h.LoFlag(1, 1), 1.0f);
    EXPECT_EQ(h.ratio(0, 1), -1.0f); // the test rows carry no ratio
    EXPECT_EQ(h.FullScale(1, 0), 100.0f);
    EXPECT_EQ(h.Points(1, 0), 1);
    EXPECT_EQ(h.unit(1, 0), "ppm");
    EXPECT_EQ(h.unit_l(0, 0), "vol%");
    EXPECT_EQ(h.LunchBreak(6, 0), 1);
    EXPECT_EQ(h.LowerLimit(0, 0), 5.0f);
    // Dcount is not the number of loaded tests; that is DataCount, which is 2 here.
    EXPECT_EQ(h.Dcount(), 0);

    clsHistory b;
    // Header 2 is the bump test, so this reload reads from Bump instead of cHistory.
    b.setSeqNo(2);
    b.setModelName(kModel);
    ASSERT_TRUE(b.ReLoad(ExistingDatabase()));
    ASSERT_EQ(b.DataCount(), 1);
    EXPECT_EQ(b.Before(0, 0), 20.0f);
    EXPECT_EQ(b.GasCode(0, 0), float(0xB0)); // read back for bump tests as well
    // Bump has no such column, so the cleared value is given.
    EXPECT_EQ(b.LifeWarning(0, 0), -10000);
    EXPECT_EQ(b.Judge(0, 0), 1.0f);
    // Bump rows leave the H2 settings of gas 6 as they were.
    EXPECT_EQ(b.FullScale(6, 0), 0.0f);
    EXPECT_EQ(b.LowerLimit(6, 0), 0.0f);
}

// Columns left Null each fall back to a default of their own, and a reload that finds nothing
// still returns true. The rows are inserted by hand because a normal store fills most of these
// columns.
TEST_F(HistoryStore, ReloadNullDefaultsAndMissingRows)
{
    {
        LogDatabase db;
        ASSERT_TRUE(db.open(dbPath));
        ASSERT_TRUE(db.exec(
            QStringLiteral("INSERT INTO Log_head (SeqNo, Types, Model, UserID) VALUES (7, 3, ?, '  ')"),
            {kModel}));
        ASSERT_TRUE(db.exec(
            QStringLiteral("INSERT INTO cHistory (SeqNo, RelNo, Gas1Name, Gas1Full) VALUES (1, 7, '', 50)")));
    }
    clsHistory h;
    h.setSeqNo(7);
    h.setModelName(kModel);
    // Taken before the reload, since a test without a date gets the current time.
    const double before = OaDate::now().days();
    ASSERT_TRUE(h.ReLoad(ExistingDatabase()));
    ASSERT_EQ(h.DataCount(), 1);
    // Days are counted as fractions, so 1/86400 allows one second of slack.
    EXPECT_GE(h.Dates(0).days(), before - 1.0 / 86400);
    // A user name of blanks only is treated like a missing one and becomes 16 dashes.
    EXPECT_EQ(h.GasBaseInfo(6).toString(), QString(16, '-'));
    EXPECT_EQ(h.GasBaseInfo(8).toString(), QString(20, '-'));
    EXPECT_EQ(h.GasBaseInfo(9).toString(), "00/00");
    EXPECT_EQ(h.gasName(0, 0), "---(---)");
    EXPECT_EQ(h.Before(0, 0), -10000.0f);
    EXPECT_EQ(h.FullScale(0, 0), 50.0f);
    // Without a lower limit the full scale of the gas stands in, 50 here; gas 1 has no full scale
    // either and ends at -10000.
    EXPECT_EQ(h.LowerLimit(0, 0), 50.0f);
    EXPECT_EQ(h.LowerLimit(1, 0), -10000.0f);
    // The numeric default also reaches this text field, as the string "-10000".
    EXPECT_EQ(h.unit_l(0, 0), "-10000");
    EXPECT_EQ(h.ratio(0, 0), -1.0f);
    EXPECT_EQ(h.Points(0, 0), -10000);
    EXPECT_EQ(h.LoFlag(0, 0), -10000.0f);

    // Another model: no header row, so nothing is loaded.
    clsHistory other;
    other.setSeqNo(7);
    other.setModelName(QStringLiteral("OTHER"));
    // The model is part of the header lookup, so the matching number 7 is not enough.
    ASSERT_TRUE(other.ReLoad(ExistingDatabase()));
    EXPECT_EQ(other.DataCount(), 0);
    EXPECT_EQ(other.GasBaseInfo(6).toString(), QString(16, '-'));

    // No database file: nothing changes, no failure.
    AppGlobals::DatabasePath = dir.filePath(QStringLiteral("none.db"));
    clsHistory none;
    none.setSeqNo(7);
    none.setModelName(kModel);
    // A missing database is no failure for a reload, whereas HistoryUpdate returns false for it.
    EXPECT_TRUE(none.ReLoad(ExistingDatabase()));
    EXPECT_EQ(none.DataCount(), 0);
}

// Row i gets SeqNo i + 1, a date i days after the start and the reading i, so each value tells
// which row it came from. Newest first, index 0 holds the reading 599 and index 599 the reading 0
// with SeqNo 1.
TEST_F(HistoryStore, ReloadHoldsMoreTestsThanTheFixedTable)
{
    LogDatabase db;
    ASSERT_TRUE(db.open(dbPath));
    ASSERT_TRUE(
        db.exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Types, Model) VALUES (1, 10, ?)"), {kModel}));
    // One transaction around all 600 inserts saves a commit for each row.
    ASSERT_TRUE(db.transaction());
    const OaDate start = OaDate::fromParts(2020, 1, 1);
    for (int i = 0; i < 600; ++i)
        ASSERT_TRUE(
            db.exec(QStringLiteral("INSERT INTO Bump (SeqNo, RelNo, Dates, Gas1Before) VALUES (?, 1, ?, ?)"),
                    {i + 1, DbValue::date(start.addDays(i)), i}));
    ASSERT_TRUE(db.commit());
    db.close();

    clsHistory h;
    h.setSeqNo(1);
    h.setModelName(kModel);
    ASSERT_TRUE(h.ReLoad(ExistingDatabase()));
    ASSERT_EQ(h.DataCount(), 600);
    EXPECT_EQ(h.Before(0, 0), 599.0f);
    EXPECT_EQ(h.Before(0, 599), 0.0f);
    EXPECT_EQ(h.RealSeqNo(599), 1);
    h.ClearDatas();
    // Clearing also gives back the room gained for the 600 tests and returns to the fixed size.
    EXPECT_EQ(h.EntryCapacity(), clsHistory::kFixedEntries);
}

// Stores one calibration and one bump test so that all three tables have rows, then checks a list
// of columns in every row. It keeps apart three states that look alike when read as text: a blank,
// an empty text and Null.
TEST_F(HistoryStore, ColumnsHoldWhatTheInsertsNameAndNullWhereTheyNameNothing)
{
    // Gases in slots 0 and 1 only: slots 2 to 6 carry empty names and units.
    scanAndStore({historyTest("ALICE", "SN-A", false, kD1, 1, {{0xA0, 0x0004, 0x0019, 1, 1, 0}}),
                  historyTest("ALICE", "SN-A", true, kD3, 3, {{0xB0, 0x0014, 0xFFFF, 1, 0, 0}})});
    struct Column {
        const char *table;
        const char *name;
        enum { Null, Text } expect;
        // Compared only when Text is expected; the Null cases leave it empty.
        const char *text;
    };
    const Column cases[] = {
        // The header row: an empty name or unit is written as one blank ...
        {"Log_head", "Gas3Name", Column::Text, " "},
        {"Log_head", "Gas3Unit", Column::Text, " "},
        {"Log_head", "Gas3Name10", Column::Text, " "},
        // ... and the columns its insert does not name stay Null.
        {"Log_head", "Last", Column::Null, ""},
        {"Log_head", "Gas1Full_l", Column::Null, ""},
        {"Log_head", "Gas1Desit_l", Column::Null, ""},
        {"Log_head", "Gas1Point_l", Column::Null, ""},
        {"Log_head", "Gas1Unit_l", Column::Null, ""},
        {"Log_head", "Gas1A1H", Column::Null, ""},
        {"Log_head", "Gas1PRange", Column::Null, ""},
        {"Log_head", "Gas1Combi", Column::Null, ""},
        {"Log_head", "Gas1Pos", Column::Null, ""},
        {"Log_head", "Gas8Name", Column::Null, ""},
        // The detail rows: an empty name or unit stays an empty text.
        {"cHistory", "Gas3Name", Column::Text, ""},
        {"cHistory", "Gas3Unit", Column::Text, ""},
        {"cHistory", "SDMSerialNo", Column::Null, ""},
        {"cHistory", "Gas1Name10", Column::Null, ""},
        {"cHistory", "Gas8Name", Column::Null, ""},
        {"Bump", "Gas3Name", Column::Text, ""},
        {"Bump", "Gas3Unit", Column::Text, ""},
        {"Bump", "SDMSerialNo", Column::Null, ""},
        {"Bump", "Gas1Name10", Column::Null, ""},
        {"Bump", "Gas8Name", Column::Null, ""},
    };
    for (const Column &c : cases) {
        // Names the table and column in a failure message, as all cases share the checks below.
        SCOPED_TRACE(std::string(c.table) + "." + c.name);
        const auto r = rows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(c.table)));
        // With no rows the loop below would check nothing and the case would pass.
        ASSERT_FALSE(r.isEmpty());
        for (const DbRow &row : r) {
            const QString column = QString::fromLatin1(c.name);
            if (c.expect == Column::Null) {
                EXPECT_TRUE(row.isNull(column)) << row.value(column).toString().toStdString();
            } else {
                // The Null check has to come first, because a Null may also read as an empty text
                // and then pass the comparison with "".
                ASSERT_FALSE(row.isNull(column));
                EXPECT_EQ(row.value(column).toString(), QString::fromLatin1(c.text));
            }
        }
    }
}

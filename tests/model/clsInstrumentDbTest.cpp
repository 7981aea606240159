/*
 * Checks how an instrument reads its log header from the database and writes its latest
 * calibration and bump results back. Each test gets its own SQLite file, and
 * AppGlobals::DatabasePath tells the tested code where it is. The fixture's own connection
 * prepares rows and reads back what was written. A missing file or row counts as success with
 * nothing changed, while a failing statement returns false with an error text. Many sample texts
 * hold an apostrophe, so a value pasted into the SQL without care would fail.
 */
#include "model/clsInstrument.h"
#include "records/InstrumentLogLoad.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "support/ExistingDatabase.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A real log database under DatabasePath for the length of one test.
class InstrumentDbTest : public ::testing::Test {
protected:
    // The global path is set last, so it never points to a database that could not be created or
    // opened.
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("MORVEX.db"));
        ASSERT_TRUE(modMain::CreateLogDatabase(path));
        ASSERT_TRUE(db.open(path));
        AppGlobals::DatabasePath = path;
    }
    // The path is global and would otherwise lead the next test to a deleted directory.
    void TearDown() override { AppGlobals::DatabasePath.clear(); }

    // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value.
    // After a failed query the test goes on with whatever rows were read.
    QList<DbRow> rows(const QString &sql, const QVariantList &params = {})
    {
        QList<DbRow> out;
        EXPECT_TRUE(db.select(sql, params, out)) << db.lastError().toStdString();
        return out;
    }

    // Declared before db on purpose: members are destroyed in reverse order, so the connection
    // goes before the directory and its file are removed.
    QTemporaryDir dir;
    QString path;
    LogDatabase db;
};

// An instrument with recognisable values in every member the two procedures use.
clsInstrument sampleInstrument()
{
    clsInstrument inst;
    inst.setStationID(QStringLiteral("ST-1"));
    inst.setUserID(QStringLiteral("O'NEIL"));
    inst.setSerialNo(QStringLiteral("SN100"));
    inst.setCalLimit(90);
    inst.setBumpLimit(30);
    // Fills slots 0 to 8, although the tables take seven groups, because the unit written for the
    // seventh group may come from slot 7 or 8. Units u6, u7 and u8 show which slot was used.
    for (int slot = 0; slot < 9; ++slot) {
        inst.setgasName(slot, QStringLiteral("Gas'%1").arg(slot));
        inst.setGasUnit(slot, QStringLiteral("u%1").arg(slot));
        inst.setGasFullScale(slot, 100.5f + slot);
        inst.setGasDesit(slot, 0.1f);
        inst.setGasPoint(slot, 1);
        // Even slots are enabled, so column Gas1Enable (slot 0) is true and Gas2Enable (slot 1) is
        // false.
        inst.setGasEnabled(slot, slot % 2 ? kFlagFalse : kFlagTrue);
        inst.setSO_Hi_Date(slot, OaDate::fromParts(2011, 7, 4, 9, 5, 3));
        inst.setSO_Hi_Before(slot, QStringLiteral("12'3"));
        inst.setSO_Hi_After(slot, QStringLiteral("50.0"));
        inst.setBO_Hi_Result(slot, QStringLiteral("PASS'"));
        inst.setCalCheckGas(slot, kFlagTrue);
        // Only slot 6 has a range code, so Gas7LoEnable alone should come out true.
        inst.setS4_W_Range(slot, slot == 6 ? 1 : 0);
    }
    return inst;
}

// Runs an insert into whichever table the statement names; the history tests use it as well. A
// failure is reported here, with the database's own text.
bool insertHeader(LogDatabase &db, const QString &sql, const QVariantList &values)
{
    const bool ok = db.exec(sql, values);
    EXPECT_TRUE(ok) << db.lastError().toStdString();
    return ok;
}

} // namespace

TEST_F(InstrumentDbTest, LoadWithoutFileOrRowChangesNothing)
{
    clsInstrument inst;
    inst.setgasName(0, QStringLiteral("KEEP"));
    AppGlobals::DatabasePath = dir.filePath(QStringLiteral("missing.db"));
    // The first call has no file, the second has the file but no matching row. Both must return
    // true and keep the name.
    EXPECT_TRUE(LoadInstrumentDatabase(ExistingDatabase(), inst, 1, QStringLiteral("M")));
    EXPECT_EQ(inst.gasName(0), QStringLiteral("KEEP"));
    AppGlobals::DatabasePath = path;
    EXPECT_TRUE(LoadInstrumentDatabase(ExistingDatabase(), inst, 1, QStringLiteral("M")));
    EXPECT_EQ(inst.gasName(0), QStringLiteral("KEEP"));
    // SQLite creates a missing file when it opens one by default, so this proves that the load
    // looked first.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.db"))));
}

TEST_F(InstrumentDbTest, LoadNullColumnsGiveTheirDefaults)
{
    // Columns not named here stay NULL. Gas1Name is blank instead of NULL and must give the same
    // "*" as the other names.
    insertHeader(db, QStringLiteral("INSERT INTO Log_head (SeqNo, Model, Gas1Name) VALUES (?, ?, ?)"),
                 {7, QStringLiteral("MORVEX"), QStringLiteral("   ")});
    clsInstrument inst = sampleInstrument();
    inst.setWarning(0, 42.0f);
    // The setters above may have raised change flags. After this line a raised flag comes from the
    // load or from the line below.
    inst.ClearChangeFlags();
    inst.setChange_Warn(1, kFlagTrue); // a flag raised before the call stays raised
    ASSERT_TRUE(inst.LoadDatabase(ExistingDatabase(), 7, QStringLiteral("MORVEX")));
    EXPECT_EQ(inst.UserID(), QString(16, QLatin1Char('-')));
    EXPECT_EQ(inst.StationID(), QString(16, QLatin1Char('-')));
    EXPECT_EQ(inst.SerialNo(), QString(20, QLatin1Char('-')));
    EXPECT_EQ(inst.Intervals(), 0);
    for (int slot = 0; slot < 7; ++slot) {
        EXPECT_EQ(inst.gasName(slot), QStringLiteral("*")) << slot;
        EXPECT_EQ(inst.GasUnit(slot), QStringLiteral(" ")) << slot;
        // NULL counts as enabled. The odd slots started disabled, so the load really has to write
        // this.
        EXPECT_EQ(inst.GasEnabled(slot), kFlagTrue) << slot;
        EXPECT_EQ(inst.GasFullScale(slot), 0.0f);
        EXPECT_EQ(inst.GasDesit(slot), 0.0f);
        EXPECT_EQ(inst.GasPoint(slot), 0);
        EXPECT_EQ(inst.LogMax(slot), -10000.0f);
        EXPECT_EQ(inst.LogMin(slot), -10000.0f);
        EXPECT_EQ(inst.LogAvr(slot), -10000.0f);
        EXPECT_EQ(inst.LogMaxDate(slot).days(), -10000.0);
        EXPECT_EQ(inst.LogMinDate(slot).days(), -10000.0);
    }
    EXPECT_EQ(inst.gasName(7), QStringLiteral("Gas'7")); // slots 7 and 8 untouched
    EXPECT_EQ(inst.Warning(0), 42.0f);                   // members outside the header untouched
    EXPECT_EQ(inst.Change_GasPoint(0), kFlagFalse);
    EXPECT_EQ(inst.Change_GasEnable(0), kFlagFalse);
    EXPECT_EQ(inst.Change_UserID(), kFlagFalse);
    EXPECT_EQ(inst.Change_Interval(), kFlagFalse);
    EXPECT_EQ(inst.Change_Warn(1), kFlagTrue);
}

TEST_F(InstrumentDbTest, LoadCopiesTheHeaderOfThatModelOnly)
{
    const QString sql = QStringLiteral(
        "INSERT INTO Log_head (SeqNo, Model, UserID, StationID, SerialNo, Interval, Gas1Name, Gas1Desit, "
        "Gas1Point, Gas1Unit, Gas1Full, Gas1Enable, Gas1Max, Gas1Min, Gas1Avr, Gas1MaxDate, Gas1MinDate, "
        "Gas7Name, Gas8Name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Values stand in the order of the column list, 19 of each. Columns count from 1 and slots
    // from 0, so Gas1 is slot 0 and Gas7 is slot 6.
    insertHeader(db, sql,
                 {3, QStringLiteral("Model'X"), QStringLiteral(" USER "), QStringLiteral("STATION"),
                  QStringLiteral("SN1"), 60, QStringLiteral(" CH4 "), 0.5, 1, QStringLiteral(" %LEL"), 100.0,
                  0, 12.5, 0.0, 3.25, QStringLiteral("2011-07-04 09:05:03"),
                  QStringLiteral("2011-07-04 10:00:00"), QStringLiteral("O'2"), QStringLiteral("EIGHT")});
    insertHeader(db, QStringLiteral("INSERT INTO Log_head (SeqNo, Model, SerialNo) VALUES (?, ?, ?)"),
                 {4, QStringLiteral("Other"), QStringLiteral("NOT ME")});
    clsInstrument inst = sampleInstrument();
    ASSERT_TRUE(inst.LoadDatabase(ExistingDatabase(), 3, QStringLiteral("Model'X")));
    EXPECT_EQ(inst.UserID(), QStringLiteral("USER"));
    EXPECT_EQ(inst.StationID(), QStringLiteral("STATION"));
    EXPECT_EQ(inst.SerialNo(), QStringLiteral("SN1"));
    EXPECT_EQ(inst.Intervals(), 60);
    EXPECT_EQ(inst.gasName(0), QStringLiteral("CH4"));
    EXPECT_EQ(inst.GasUnit(0), QStringLiteral(" %LEL")); // the unit is not trimmed
    EXPECT_EQ(inst.GasDesit(0), 0.5f);
    EXPECT_EQ(inst.GasPoint(0), 1);
    EXPECT_EQ(inst.GasFullScale(0), 100.0f);
    // A stored 0 disables the gas, unlike NULL, which enables it.
    EXPECT_EQ(inst.GasEnabled(0), kFlagFalse);
    EXPECT_EQ(inst.LogMax(0), 12.5f);
    // A stored 0 is a real minimum and must not turn into the -10000 used for NULL.
    EXPECT_EQ(inst.LogMin(0), 0.0f);
    EXPECT_EQ(inst.LogAvr(0), 3.25f);
    EXPECT_EQ(inst.LogMaxDate(0), OaDate::fromParts(2011, 7, 4, 9, 5, 3));
    EXPECT_EQ(inst.gasName(6), QStringLiteral("O'2"));
    EXPECT_EQ(inst.gasName(7), QStringLiteral("Gas'7")); // the eighth group is not read

    // The same SeqNo under another model is not this log.
    clsInstrument other = sampleInstrument();
    // SeqNo 4 exists, but under the model "Other", so no row matches and the instrument keeps its
    // own serial number.
    ASSERT_TRUE(LoadInstrumentDatabase(ExistingDatabase(), other, 4, QStringLiteral("Model'X")));
    EXPECT_EQ(other.SerialNo(), QStringLiteral("SN100"));
}

TEST_F(InstrumentDbTest, LoadReportsADatabaseFailure)
{
    // The file is still there, so the load gets as far as its query and fails on that, which must
    // not pass for a missing row.
    ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE Log_head")));
    clsInstrument inst = sampleInstrument();
    QString error;
    EXPECT_FALSE(LoadInstrumentDatabase(ExistingDatabase(), inst, 1, QStringLiteral("M"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(inst.SerialNo(), QStringLiteral("SN100"));
}

TEST_F(InstrumentDbTest, HistoryUpdateWritesOneRowPerInstrument)
{
    // Another instrument already holds SeqNo 5 in both tables.
    for (const char *table : {"cLatestHist", "cLatestBumpHist"})
        insertHeader(
            db,
            QStringLiteral("INSERT INTO %1 (SeqNo, StationID, UserID, SerialNo) VALUES (5, 'A', 'B', 'C')")
                .arg(QLatin1String(table)),
            {});
    clsInstrument inst = sampleInstrument();
    // Code 2 puts the unit of slot 8 into the Gas7 columns, code 1 that of slot 7, and code 0
    // keeps that of slot 6.
    inst.setSO_CAT(2);
    inst.setBumpFunction(0);
    ASSERT_TRUE(inst.HistoryUpdate(ExistingDatabase()));
    EXPECT_EQ(inst.GasUnit(6), QStringLiteral("u6")); // the model keeps its own unit

    QList<DbRow> cal =
        rows(QStringLiteral("SELECT * FROM cLatestHist WHERE SerialNo = ?"), {QStringLiteral("SN100")});
    ASSERT_EQ(cal.size(), 1);
    const DbRow &r = cal[0];
    // One more than the 5 held by the other instrument.
    EXPECT_EQ(r.value(QStringLiteral("SeqNo")).toLongLong(), 6);
    EXPECT_EQ(r.value(QStringLiteral("UserID")).toString(), QStringLiteral("O'NEIL"));
    EXPECT_EQ(r.value(QStringLiteral("StationID")).toString(), QStringLiteral("ST-1"));
    EXPECT_EQ(r.value(QStringLiteral("CalLimit")).toInt(), 90);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(r.value(QStringLiteral("WriteDates")).toString())
                    .hasMatch());
    EXPECT_EQ(r.value(QStringLiteral("Gas1Name")).toString(), QStringLiteral("Gas'0"));
    // The gas name is written to two columns, and both must be filled.
    EXPECT_EQ(r.value(QStringLiteral("Gas1Name10")).toString(), QStringLiteral("Gas'0"));
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Gas1Full")).toDouble(), 100.5);
    // The member is a float, and 0.1f widened to double is about 0.1000000015. The exact match
    // shows that 0.1 itself is stored.
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Gas1Desit")).toDouble(), 0.1);
    // A true flag is stored as -1, not 1.
    EXPECT_EQ(r.value(QStringLiteral("Gas1Enable")).toInt(), -1);
    EXPECT_EQ(r.value(QStringLiteral("Gas2Enable")).toInt(), 0);
    EXPECT_EQ(r.value(QStringLiteral("Gas1Check")).toInt(), -1);
    EXPECT_EQ(r.value(QStringLiteral("Gas1HiCalDate")).toString(), QStringLiteral("2011-07-04 09:05:03"));
    EXPECT_EQ(r.value(QStringLiteral("Gas1HiBefore")).toString(), QStringLiteral("12'3"));
    // The low calibration date was never set, and an automation date of 0 is this day.
    EXPECT_EQ(r.value(QStringLiteral("Gas1LoCalDate")).toString(), QStringLiteral("1899-12-30 00:00:00"));
    EXPECT_EQ(r.value(QStringLiteral("Gas7Unit")).toString(),
              QStringLiteral("u8")); // SO_CAT 2: slot 8's unit
    EXPECT_EQ(r.value(QStringLiteral("Gas7LoEnable")).toInt(), -1);
    EXPECT_EQ(r.value(QStringLiteral("Gas1LoEnable")).toInt(), 0);
    // Only seven gas groups are written, and the life warning column is left out as well.
    EXPECT_TRUE(r.isNull(QStringLiteral("Gas8Name")));
    EXPECT_TRUE(r.isNull(QStringLiteral("Gas1LifeWarning")));
    // BumpFunction 0: the bump table is not touched.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM cLatestBumpHist")).size(), 1);

    // A second call leaves one row for the key, with the largest number.
    inst.setSO_CAT(0);
    ASSERT_TRUE(inst.HistoryUpdate(ExistingDatabase()));
    cal = rows(QStringLiteral("SELECT * FROM cLatestHist ORDER BY SeqNo"));
    ASSERT_EQ(cal.size(), 2);
    EXPECT_EQ(cal[0].value(QStringLiteral("SerialNo")).toString(), QStringLiteral("C"));
    EXPECT_EQ(cal[1].value(QStringLiteral("SerialNo")).toString(), QStringLiteral("SN100"));
    // Again 6 and not 7: the row that is replaced does not push the number up.
    EXPECT_EQ(cal[1].value(QStringLiteral("SeqNo")).toLongLong(), 6);
    // With code 0 the seventh group shows its own unit again, so the u8 of the first call left no
    // trace in the instrument.
    EXPECT_EQ(cal[1].value(QStringLiteral("Gas7Unit")).toString(), QStringLiteral("u6"));
}

TEST_F(InstrumentDbTest, HistoryUpdateBumpRowFollowsBumpFunction)
{
    clsInstrument inst = sampleInstrument();
    inst.setSO_CAT(1);
    inst.setBO_CAT(7); // another code keeps the calibration row's unit
    // A negative value switches the bump row off just as 0 does; only the calibration row is
    // written.
    inst.setBumpFunction(-1);
    ASSERT_TRUE(inst.HistoryUpdate(ExistingDatabase()));
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM cLatestBumpHist")).isEmpty());

    inst.setBumpFunction(1);
    ASSERT_TRUE(inst.HistoryUpdate(ExistingDatabase()));
    const QList<DbRow> bump = rows(QStringLiteral("SELECT * FROM cLatestBumpHist"));
    ASSERT_EQ(bump.size(), 1);
    // Numbering starts at 1 in an empty table.
    EXPECT_EQ(bump[0].value(QStringLiteral("SeqNo")).toLongLong(), 1);
    EXPECT_EQ(bump[0].value(QStringLiteral("BumpLimit")).toInt(), 30);
    EXPECT_EQ(bump[0].value(QStringLiteral("Gas1HiResult")).toString(), QStringLiteral("PASS'"));
    // Code 7 in BO_CAT selects no unit of its own, so the unit chosen by SO_CAT 1, that of slot 7,
    // is used here too.
    EXPECT_EQ(bump[0].value(QStringLiteral("Gas7Unit")).toString(), QStringLiteral("u7"));
    EXPECT_EQ(inst.GasUnit(6), QStringLiteral("u6"));
}

TEST_F(InstrumentDbTest, FailedInsertKeepsThePreviousRow)
{
    clsInstrument inst = sampleInstrument();
    ASSERT_TRUE(inst.HistoryUpdate(ExistingDatabase()));
    // Makes the next insert fail while deletes still work. RAISE(ABORT) undoes only the insert
    // itself, so the old row survives only if its removal is rolled back together with it.
    ASSERT_TRUE(db.exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON cLatestHist BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    inst.setSO_Hi_Before(0, QStringLiteral("NEW"));
    inst.setSO_CAT(2);
    QString error;
    EXPECT_FALSE(inst.HistoryUpdate(ExistingDatabase(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("refused"))) << error.toStdString();
    const QList<DbRow> cal = rows(QStringLiteral("SELECT * FROM cLatestHist"));
    ASSERT_EQ(cal.size(), 1);
    // The value of the first call, not NEW, proves that the earlier row is back unchanged.
    EXPECT_EQ(cal[0].value(QStringLiteral("Gas1HiBefore")).toString(), QStringLiteral("12'3"));
    // SO_CAT 2 asks for the unit of slot 8, and the instrument must have its own unit also when
    // the call fails.
    EXPECT_EQ(inst.GasUnit(6), QStringLiteral("u6"));
}

TEST_F(InstrumentDbTest, HistoryUpdateWithoutFileDoesNothing)
{
    AppGlobals::DatabasePath = dir.filePath(QStringLiteral("none.db"));
    clsInstrument inst = sampleInstrument();
    inst.setSO_CAT(2);
    // A missing file is no error here either, and the call must neither create it nor leave
    // another unit in slot 6.
    EXPECT_TRUE(inst.HistoryUpdate(ExistingDatabase()));
    EXPECT_FALSE(QFile::exists(AppGlobals::DatabasePath));
    EXPECT_EQ(inst.GasUnit(6), QStringLiteral("u6"));
}

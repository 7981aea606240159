/*
 * Covers how log header records are written to Log_head and read back. A test fills a
 * LogHeadRecord, uses LogHeadColumns to pick the header columns, the number of gas groups and the
 * gas columns, and inserts the record. It then looks at the raw row, at what LogHead::Load makes
 * of it, or at both. The caller must set SeqNo before the insert, normally from NextSeqNo. The
 * last test compares the generated column names with the schema.
 */
#include "records/LogHead.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LogHeadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables come from the program's own creation routine, not from SQL written for the
        // test, so a column name that differs from the schema makes the inserts fail.
        ASSERT_TRUE(modMain::CreateLogDatabase(dir.filePath(QStringLiteral("MORVEX.db"))));
        ASSERT_TRUE(db.open(dir.filePath(QStringLiteral("MORVEX.db"))));
    }
    // Reads the raw row without LogHead::Load, so stored forms can be checked apart from the
    // loading code. If the row is missing the test is marked as failed and an empty row is
    // returned.
    DbRow rowOf(qint64 seq)
    {
        DbRow row;
        bool found = false;
        EXPECT_TRUE(
            db.selectFirst(QStringLiteral("SELECT * FROM Log_head WHERE SeqNo = ?"), {seq}, row, found));
        EXPECT_TRUE(found);
        return row;
    }
    QTemporaryDir dir;
    LogDatabase db;
};

// SeqNo is left for the caller to set. Only the first gas group is filled, so the other groups
// show how default values are stored.
LogHeadRecord sampleRecord()
{
    LogHeadRecord r;
    r.Names = QStringLiteral("iv30102030_A'1");
    r.UserID = QStringLiteral("O'NEIL");
    // Three blanks here and a null string in the next field: both count as empty, but they end up
    // as different numbers of blanks in the row.
    r.StationID = QStringLiteral("   ");
    r.SerialNo = QString();
    r.RomNum = 123;
    r.Types = LogTypes::Interval;
    r.LogNo = 7;
    r.Dcount = 1012;
    r.FolderID = QStringLiteral("05/23");
    r.Dates = OaDate::fromParts(2023, 5, 30, 10, 20, 30);
    r.Last = OaDate::fromParts(2023, 5, 30, 18, 0, 0);
    r.Interval = 60;
    r.Sampling = 0;
    r.LunchBreak = 2;
    r.Model = QStringLiteral("MORVEX-5");
    LogGasRecord &g = r.Gas[0];
    g.Name = QStringLiteral("CH4");
    g.Name10 = g.Name;
    g.Full = 100;
    g.Desit = 0.1f;
    g.Enable = true;
    g.Point = 1;
    g.Unit = QStringLiteral("%LEL");
    g.Max = 12.5f;
    g.MaxDate = OaDate::fromParts(2023, 5, 30, 11, 0, 0);
    g.A1H = true;
    g.LoFlag = 3;
    g.Pos = 4;
    return r;
}

TEST_F(LogHeadTest, SequenceNumbersStartAtOne)
{
    EXPECT_EQ(LogHead::NextSeqNo(db), 1);
    LogHeadRecord r = sampleRecord();
    r.SeqNo = 41;
    // With zero gas groups no gas column is written, whatever the third list says.
    LogHeadColumns cols{LogHeadColumns::commonHeader(), 0, {}};
    ASSERT_TRUE(LogHead::Insert(db, r, cols));
    EXPECT_EQ(LogHead::NextSeqNo(db), 42);
}

TEST_F(LogHeadTest, FullRowRoundTripsWithTheStoredForms)
{
    LogHeadRecord r = sampleRecord();
    r.SeqNo = LogHead::NextSeqNo(db);
    LogHeadColumns cols{LogHeadColumns::commonHeader(), LogGasGroupCount, LogHeadColumns::allGas()};
    // These two are not part of the common header set, so without this line Last and LogNo would
    // stay Null and could not be read back.
    cols.header << LogHeadColumn::Last << LogHeadColumn::LogNo;
    QString error;
    ASSERT_TRUE(LogHead::Insert(db, r, cols, &error)) << error.toStdString();

    const DbRow row = rowOf(r.SeqNo);
    // Stored forms that searches rely on.
    EXPECT_EQ(row.value(QStringLiteral("UserID")).toString(), QStringLiteral("O'NEIL"));
    // The number of blanks for an empty text depends on the column: one for StationID, two for
    // SerialNo. A search for an empty value must use the same form.
    EXPECT_EQ(row.value(QStringLiteral("StationID")).toString(), QStringLiteral(" "));
    EXPECT_EQ(row.value(QStringLiteral("SerialNo")).toString(), QStringLiteral("  "));
    EXPECT_EQ(row.value(QStringLiteral("Dates")).toString(), QStringLiteral("2023-05-30 10:20:30"));
    EXPECT_EQ(row.value(QStringLiteral("Gas1Enable")).toInt(), -1);
    EXPECT_EQ(row.value(QStringLiteral("Gas1A1H")).toInt(), -1);
    EXPECT_EQ(row.value(QStringLiteral("Gas2Enable")).toInt(), 0);
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("Gas1Desit")).toDouble(), 0.1);
    EXPECT_EQ(row.value(QStringLiteral("Gas2Name")).toString(), QStringLiteral(" "))
        << "empty gas name as one blank";
    EXPECT_EQ(row.value(QStringLiteral("Gas2Unit_l")).toString(), QStringLiteral(" "));
    // Group 8 was never filled. Its defaults are still written, as -10000 and the missing-date
    // text, because all groups and gas columns were chosen.
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("Gas8Avr")).toDouble(), -10000.0);
    EXPECT_EQ(row.value(QStringLiteral("Gas8MinDate")).toString(), QStringLiteral("1900-01-01 00:00:00"));

    LogHeadRecord back;
    LogHead::Load(row, back);
    EXPECT_EQ(back.SeqNo, r.SeqNo);
    EXPECT_EQ(back.Names, r.Names);
    EXPECT_EQ(back.Model, r.Model);
    EXPECT_EQ(back.Dcount, 1012);
    EXPECT_EQ(back.Last, r.Last);
    EXPECT_EQ(back.LogNo, 7);
    EXPECT_EQ(back.Gas[0].Name, QStringLiteral("CH4"));
    EXPECT_EQ(back.Gas[0].Name10, QStringLiteral("CH4"));
    EXPECT_FLOAT_EQ(back.Gas[0].Max, 12.5f);
    EXPECT_EQ(back.Gas[0].MaxDate, r.Gas[0].MaxDate);
    EXPECT_TRUE(back.Gas[0].Enable);
    EXPECT_TRUE(back.Gas[0].A1H);
    EXPECT_EQ(back.Gas[0].LoFlag, 3);
    EXPECT_EQ(back.Gas[0].Pos, 4);
}

TEST_F(LogHeadTest, OnlyTheNamedColumnsAreWritten)
{
    // A kind that names fewer header columns, six gas groups and a few gas
    // columns leaves everything else Null.
    LogHeadRecord r = sampleRecord();
    r.SeqNo = 1;
    r.Names.clear();
    r.Types = LogTypes::PowerEvents;
    // Six groups with three columns each make 18 gas columns. Gas6LoFlag is the last one written,
    // Gas7Name lies just past the group limit, and Gas1Avr is in a written group but not in the
    // column list.
    const LogHeadColumns cols{
        LogHeadColumns::commonHeader(), 6, {LogGasColumn::Name, LogGasColumn::Enable, LogGasColumn::LoFlag}};
    ASSERT_TRUE(LogHead::Insert(db, r, cols));
    const DbRow row = rowOf(1);
    EXPECT_EQ(row.value(QStringLiteral("Names")).toString(), QStringLiteral(" "));
    EXPECT_TRUE(row.isNull(QStringLiteral("Last")));
    EXPECT_TRUE(row.isNull(QStringLiteral("LogNo")));
    EXPECT_TRUE(row.isNull(QStringLiteral("Gas1Avr")));
    EXPECT_FALSE(row.isNull(QStringLiteral("Gas6LoFlag")));
    EXPECT_TRUE(row.isNull(QStringLiteral("Gas7Name")));

    // Reading back keeps the caller's values where the row is Null.
    LogHeadRecord back;
    // Values the sample does not use, so it shows whether Load overwrites them. Gas[6] is the
    // seventh group, because the array counts from 0 and the column names count from 1.
    back.Last = OaDate(12345.0);
    back.Gas[6].Name = QStringLiteral("keep");
    LogHead::Load(row, back);
    EXPECT_EQ(back.Last, OaDate(12345.0));
    EXPECT_EQ(back.Gas[6].Name, QStringLiteral("keep"));
    EXPECT_EQ(back.Types, LogTypes::PowerEvents);
}

TEST_F(LogHeadTest, FailureWritesNothing)
{
    LogHeadRecord r = sampleRecord();
    r.SeqNo = 1;
    const LogHeadColumns cols{LogHeadColumns::commonHeader(), 0, {}};
    ASSERT_TRUE(LogHead::Insert(db, r, cols));
    QString error;
    EXPECT_FALSE(LogHead::Insert(db, r, cols, &error)) << "duplicate SeqNo";
    EXPECT_FALSE(error.isEmpty());
    r.SeqNo = 2;
    // SeqNo 2 is free, so a duplicate key cannot be the cause. The refusal comes from the column
    // choice: no header columns, and nine gas groups where the schema ends at Gas8.
    EXPECT_FALSE(LogHead::Insert(db, r, LogHeadColumns{{}, 9, LogHeadColumns::allGas()}, &error));
    QVariant n;
    ASSERT_TRUE(db.scalar(QStringLiteral("SELECT count(*) FROM Log_head"), {}, n));
    EXPECT_EQ(n.toInt(), 1);
}

TEST(LogHeadNames, GasColumnNamesFollowTheSchema)
{
    EXPECT_EQ(LogHead::gasColumnName(1, LogGasColumn::Name), QStringLiteral("Gas1Name"));
    EXPECT_EQ(LogHead::gasColumnName(8, LogGasColumn::Name10), QStringLiteral("Gas8Name10"));
    EXPECT_EQ(LogHead::gasColumnName(3, LogGasColumn::STEL), QStringLiteral("Gas3STEL"));
    // Every name the writer can produce exists in the schema.
    const LogSchema::Table *t = LogSchema::table(QStringLiteral("Log_head"));
    // Must stop the test, because the pointer is used right after it.
    ASSERT_NE(t, nullptr);
    QStringList schemaNames;
    for (const auto &c : t->columns)
        schemaNames << c.name;
    for (int g = 1; g <= LogGasGroupCount; ++g)
        for (LogGasColumn c : LogHeadColumns::allGas())
            EXPECT_TRUE(schemaNames.contains(LogHead::gasColumnName(g, c)));
    // Goes through the enumeration by number and relies on Model being its last entry. A value
    // added behind Model would not be checked until this limit is moved.
    for (int i = 0; i <= int(LogHeadColumn::Model); ++i)
        EXPECT_TRUE(schemaNames.contains(LogHead::headColumnName(LogHeadColumn(i))));
}

} // namespace

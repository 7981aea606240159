/*
 * Exercises the SQLite handle on a real file: opening, bound statements, sequence numbers, nested
 * transactions, shared connections, interrupted walks and schema queries. The fixture creates
 * table T through a handle that ends with SetUp, so each test using it opens the file again.
 * Failures show in return values and lastError(), and a DbTransaction undoes its own level when it
 * leaves scope without a commit. Two helpers damage a database on purpose, to show that an engine
 * error is told apart from an end of rows or a missing table. The last test covers the value
 * conversions without a file.
 */
#include "shared/LogDatabase.h"

#include "support/UncheckableTables.h"
#include "support/UnreadableRow.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LogDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("t.db"));
        LogDatabase db;
        ASSERT_TRUE(db.create(path)) << db.lastError().toStdString();
        ASSERT_TRUE(
            db.exec(QStringLiteral("CREATE TABLE T (SeqNo INTEGER PRIMARY KEY, Name TEXT, V REAL, D TEXT)")));
    }
    QTemporaryDir dir;
    QString path;
};

// Counts through the handle it is given, so rows that this connection has not yet committed are
// included. If the query fails the test is marked as failed and the result is 0.
qint64 countRows(LogDatabase &db)
{
    QVariant v;
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT count(*) FROM T"), {}, v));
    return v.toLongLong();
}

TEST_F(LogDatabaseTest, OpenRefusesMissingFileAndNonDatabase)
{
    LogDatabase db;
    const QString missing = dir.filePath(QStringLiteral("none.db"));
    EXPECT_FALSE(db.open(missing));
    EXPECT_FALSE(db.lastError().isEmpty());
    EXPECT_FALSE(QFile::exists(missing)) << "opening must never create a file";

    const QString junk = dir.filePath(QStringLiteral("junk.db"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists but has no SQLite header. SQLite itself does not look at the content until
    // the first access, so open() has to read from the file to notice this.
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_FALSE(db.open(junk));
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(db.create(path)) << "create refuses an existing database";
}

TEST_F(LogDatabaseTest, BoundValuesRoundTripAndColumnsMatchWithoutCase)
{
    LogDatabase db;
    ASSERT_TRUE(db.open(path));
    // The quote would end a literal if the text were pasted into the SQL. As a bound value it must
    // come back character for character, and T must still be there.
    const QString evil = QStringLiteral("O'Neil'); DROP TABLE T; --");
    ASSERT_TRUE(
        db.exec(QStringLiteral("INSERT INTO T (SeqNo, Name, V, D) VALUES (?, ?, ?, ?)"),
                {1, evil, DbValue::single(0.1f), DbValue::date(OaDate::fromParts(2023, 5, 30, 10, 20, 30))}));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {2}));
    // Refers to the latest statement only: the second insert, which added one row.
    EXPECT_EQ(db.rowsAffected(), 1);

    QList<DbRow> rows;
    ASSERT_TRUE(db.select(QStringLiteral("SELECT * FROM T WHERE Name = ? ORDER BY SeqNo"), {evil}, rows));
    ASSERT_EQ(rows.size(), 1);
    // The column is declared as Name but asked for as "name"; the lookups of "v" below work the
    // same way.
    EXPECT_EQ(rows[0].value(QStringLiteral("name")).toString(), evil);
    // Widened directly, 0.1f becomes about 0.1000000015. The comparison holds only because
    // DbValue::single() turns the float into the double for its short decimal form, 0.1.
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("v")).toDouble(), 0.1);
    EXPECT_EQ(DbValue::toDate(rows[0].value(QStringLiteral("D"))).toIsoText(),
              QStringLiteral("2023-05-30 10:20:30"));

    DbRow row;
    bool found = false;
    // Row 2 was inserted with its key alone, so its other columns are Null. A Null date reads as
    // missing, and a column that does not exist reads as Null instead of failing.
    ASSERT_TRUE(db.selectFirst(QStringLiteral("SELECT * FROM T WHERE SeqNo = ?"), {2}, row, found));
    ASSERT_TRUE(found);
    EXPECT_TRUE(row.isNull(QStringLiteral("Name")));
    EXPECT_TRUE(DbValue::toDate(row.value(QStringLiteral("D"))).isMissing());
    EXPECT_TRUE(row.isNull(QStringLiteral("NoSuchColumn")));

    // Having no matching row is not an error: the call succeeds and resets found, which was still
    // true from the lookup before.
    ASSERT_TRUE(db.selectFirst(QStringLiteral("SELECT * FROM T WHERE SeqNo = ?"), {99}, row, found));
    EXPECT_FALSE(found);

    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO Nowhere VALUES (1)")));
    EXPECT_FALSE(db.lastError().isEmpty());
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {1})) << "duplicate key";
}

TEST_F(LogDatabaseTest, NextSeqNoIsMaxPlusOne)
{
    LogDatabase db;
    ASSERT_TRUE(db.open(path));
    EXPECT_EQ(db.nextSeqNo(QStringLiteral("T")), 1);
    // 5000000000 lies above the 32-bit limit of 2147483647, so a narrower type anywhere on the way
    // would change the result.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO T (SeqNo) VALUES (?)"), {qint64(5000000000LL)}));
    EXPECT_EQ(db.nextSeqNo(QStringLiteral("T")), 5000000001LL) << "sequence numbers are 64-bit";
    // A table name cannot be bound as a value, so it has to be checked before it goes into the
    // SQL. 0 is free to mean failure because an empty table already gives 1.
    EXPECT_EQ(db.nextSeqNo(QStringLiteral("T; DROP TABLE T")), 0);
    EXPECT_EQ(db.nextSeqNo(QStringLiteral("Missing")), 0);
}

TEST_F(LogDatabaseTest, TransactionsNestAsSavepoints)
{
    LogDatabase db;
    ASSERT_TRUE(db.open(path));
    {
        DbTransaction outer(db);
        ASSERT_TRUE(outer.isActive());
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO T (SeqNo) VALUES (1)")));
        {
            // The depth counts open levels: the outer transaction is 1 and this one is 2.
            DbTransaction inner(db);
            ASSERT_TRUE(inner.isActive());
            EXPECT_EQ(db.transactionDepth(), 2);
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO T (SeqNo) VALUES (2)")));
            // leaves without commit: only its own row goes
        }
        {
            DbTransaction inner(db);
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO T (SeqNo) VALUES (3)")));
            // Committing an inner level only hands its row to the outer one. Row 1 and row 3 now
            // count, row 2 is gone, hence 2.
            ASSERT_TRUE(inner.commit());
        }
        EXPECT_EQ(countRows(db), 2);
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(countRows(db), 2);
    {
        DbTransaction tx(db);
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM T")));
    }
    EXPECT_EQ(countRows(db), 2) << "an unfinished transaction rolls back";
    // The transaction above has already ended with its scope, so there is no open level to commit
    // and the call must report failure.
    EXPECT_FALSE(db.commit());
}

TEST_F(LogDatabaseTest, NestedOpensShareTheConnection)
{
    LogDatabase outer;
    ASSERT_TRUE(outer.open(path));
    ASSERT_TRUE(outer.transaction());
    ASSERT_TRUE(outer.exec(QStringLiteral("INSERT INTO T (SeqNo) VALUES (1)")));
    {
        // A store routine opening the file itself while its caller holds a
        // transaction: it must neither block nor escape the caller's rollback.
        LogDatabase inner;
        // The same file under another spelling. The connection must be recognised by the file it
        // leads to and not by the path text, or inner would get a connection of its own and wait
        // for outer's lock.
        ASSERT_TRUE(inner.open(dir.path() + QStringLiteral("/./t.db")));
        // The handle has started nothing itself, yet it sees the level that outer opened on the
        // shared connection.
        EXPECT_EQ(inner.transactionDepth(), 1);
        DbTransaction tx(inner);
        ASSERT_TRUE(tx.isActive());
        ASSERT_TRUE(inner.exec(QStringLiteral("INSERT INTO T (SeqNo) VALUES (2)")));
        // Ends only the second level. Row 2 still depends on outer, which is what the final
        // rollback shows.
        ASSERT_TRUE(tx.commit());
        EXPECT_EQ(countRows(inner), 2);
        inner.close();
        // the outer handle still works after the inner one closed
        EXPECT_EQ(countRows(outer), 2);
        // a handle that is closed with a transaction open rolls back its own level only
        LogDatabase third;
        // The transaction of this handle is again level 2. Nobody ends it: the handle goes out of
        // scope at the closing brace and must take row 3 with it.
        ASSERT_TRUE(third.open(path));
        ASSERT_TRUE(third.transaction());
        ASSERT_TRUE(third.exec(QStringLiteral("INSERT INTO T (SeqNo) VALUES (3)")));
    }
    // Closing inner and third has left outer's own level open, with rows 1 and 2 in it.
    EXPECT_EQ(outer.transactionDepth(), 1);
    EXPECT_EQ(countRows(outer), 2);
    // Row 2 was committed on inner but goes as well, so the count falls from 2 to 0.
    ASSERT_TRUE(outer.rollback());
    EXPECT_EQ(countRows(outer), 0);
}

TEST_F(LogDatabaseTest, CursorReadsRowByRow)
{
    LogDatabase db;
    ASSERT_TRUE(db.open(path));
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO T (SeqNo, Name) VALUES (?, ?)"),
                            {i, QString::number(i * 10)}));
    DbCursor c = db.cursor(QStringLiteral("SELECT SeqNo, Name FROM T WHERE SeqNo >= ? ORDER BY SeqNo"), {2});
    ASSERT_TRUE(c.ok());
    QStringList names;
    // Rows 2 and 3 match, giving "20" and "30". The name is asked for in capitals to show that the
    // cursor ignores case too.
    while (c.next())
        names << c.value(QStringLiteral("NAME")).toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("20"), QStringLiteral("30")}));
    DbCursor bad = db.cursor(QStringLiteral("SELECT * FROM Missing"));
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(bad.next());
}

TEST_F(LogDatabaseTest, RowTheEngineCannotReadEndsEveryWalkWithItsCause)
{
    LogDatabase db;
    ASSERT_TRUE(db.open(path));
    ASSERT_TRUE(
        db.exec(QStringLiteral("CREATE TABLE E (SeqNo INTEGER PRIMARY KEY, RelNo INTEGER, Code INTEGER)")));
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO E VALUES (?, 7, ?)"), {i, -10000 - i}));
    // After this the engine reports an overflow when it reaches row 3, while the rows before it
    // stay readable. The codes run from -10001 to -10005, all under RelNo 7, so the query below
    // meets rows 1 and 2 first.
    ASSERT_TRUE(unreadable::MarkRow(db, QStringLiteral("E"), QStringLiteral("Code"), 3,
                                    QStringLiteral("RelNo, SeqNo")))
        << db.lastError().toStdString();
    const QString sql = QStringLiteral("SELECT SeqNo, Code FROM E WHERE RelNo = ? ORDER BY SeqNo");

    // The cursor: the rows before the unreadable one, then an error, not an end.
    DbCursor c = db.cursor(sql, {7});
    ASSERT_TRUE(c.ok()) << c.lastError().toStdString();
    QList<qint64> seen;
    while (c.next())
        seen << c.value(0).toLongLong();
    EXPECT_EQ(seen, (QList<qint64>{1, 2}));
    // next() returns false both at the end and on an error. Only ok(), asked after the loop, tells
    // whether the rows seen are all there are, and it was true before the walk began.
    EXPECT_FALSE(c.ok());
    EXPECT_TRUE(c.lastError().contains(QLatin1String("overflow"))) << c.lastError().toStdString();
    EXPECT_FALSE(c.next());

    // The native reader and the whole-result reads say the same.
    DbReader r = db.reader(sql, {7});
    seen.clear();
    while (r.next())
        seen << r.toInt64(0);
    EXPECT_EQ(seen, (QList<qint64>{1, 2}));
    EXPECT_FALSE(r.ok());
    QList<DbRow> rows;
    // The read fails as a whole although two rows could be read, so a caller cannot take a partial
    // list for a complete one.
    EXPECT_FALSE(db.select(sql, {7}, rows));
    EXPECT_TRUE(db.lastError().contains(QLatin1String("overflow")));

    // A walk that ends before the unreadable row is whole.
    DbCursor before =
        db.cursor(QStringLiteral("SELECT SeqNo FROM E WHERE RelNo = ? AND SeqNo < 3 ORDER BY SeqNo"), {7});
    // The loop body is empty because only the state after the last step matters: ok() can speak
    // only for steps already taken.
    while (before.next()) {
    }
    EXPECT_TRUE(before.ok());
}

TEST_F(LogDatabaseTest, ATableCheckThatCannotRunIsToldFromAMissingTable)
{
    LogDatabase db;
    ASSERT_TRUE(db.open(path));
    QString why;
    ASSERT_TRUE(uncheckable::DamageTableList(db, &why, QStringLiteral("T"))) << why.toStdString();
    // Starts as true so that the check after the call proves it was cleared, not merely left
    // alone.
    bool exists = true;
    // False means the question could not be answered. For a table that is really missing the call
    // returns true and sets exists to false, as the next test shows.
    EXPECT_FALSE(db.tableExists(QStringLiteral("SensorHistory"), exists));
    EXPECT_FALSE(exists);
    EXPECT_TRUE(db.lastError().contains(QLatin1String("malformed"))) << db.lastError().toStdString();
}

TEST_F(LogDatabaseTest, IntrospectionIgnoresCase)
{
    LogDatabase db;
    ASSERT_TRUE(db.open(path));
    bool exists = false;
    EXPECT_TRUE(db.tableExists(QStringLiteral("t"), exists));
    EXPECT_TRUE(exists);
    EXPECT_TRUE(db.tableExists(QStringLiteral("SensorHistory"), exists));
    EXPECT_FALSE(exists);
    EXPECT_TRUE(db.columnExists(QStringLiteral("T"), QStringLiteral("seqno")));
    EXPECT_FALSE(db.columnExists(QStringLiteral("T"), QStringLiteral("Extra")));
    EXPECT_TRUE(db.addColumn(QStringLiteral("T"), QStringLiteral("Extra"), QStringLiteral("INTEGER")));
    EXPECT_TRUE(db.columnExists(QStringLiteral("T"), QStringLiteral("EXTRA")));
    // The name would become part of the SQL text, so anything but a plain name must be refused.
    // The column list below confirms that nothing was added.
    EXPECT_FALSE(
        db.addColumn(QStringLiteral("T"), QStringLiteral("X; DROP TABLE T"), QStringLiteral("INTEGER")));
    // An added column stands last, and names keep the spelling they were declared with even though
    // lookups ignore case.
    EXPECT_EQ(db.columns(QStringLiteral("T")), (QStringList{"SeqNo", "Name", "V", "D", "Extra"}));
    EXPECT_EQ(db.tables(), QStringList{QStringLiteral("T")});
}

TEST(DbValue, Forms)
{
    // Yes is written as -1 and no as 0. Reading accepts 1 for yes as well, and a Null counts as
    // no.
    EXPECT_EQ(DbValue::yesNo(true).toInt(), -1);
    EXPECT_EQ(DbValue::yesNo(false).toInt(), 0);
    EXPECT_TRUE(DbValue::toYesNo(QVariant(-1)));
    EXPECT_TRUE(DbValue::toYesNo(QVariant(1)));
    EXPECT_FALSE(DbValue::toYesNo(QVariant()));
    EXPECT_DOUBLE_EQ(DbValue::single(12.5f).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(DbValue::single(-10000.0f).toDouble(), -10000.0);
    // 0.3f is about 0.3000000119 as a double, while 12.5 and -10000 are exact in both types and
    // must pass unchanged.
    EXPECT_DOUBLE_EQ(DbValue::single(0.3f).toDouble(), 0.3);
    // The second argument is the number of blanks written in place of an empty text: 2 gives two
    // blanks, 0 gives an empty string. A text of blanks alone counts as empty, but one with
    // content keeps its outer blanks.
    EXPECT_EQ(DbValue::text(QString(), 2), QStringLiteral("  "));
    EXPECT_EQ(DbValue::text(QStringLiteral("   "), 0), QString());
    EXPECT_EQ(DbValue::text(QStringLiteral(" A "), 2), QStringLiteral(" A "));
    // A missing date is not written as Null but as this fixed text, so searches and later reads
    // have to expect it.
    EXPECT_EQ(DbValue::date(OaDate::missing()).toString(), QStringLiteral("1900-01-01 00:00:00"));
}

} // namespace

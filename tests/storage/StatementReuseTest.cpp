// The database layer keeps each statement prepared for the next call with the
// same SQL text; these cases pin that a reused statement behaves exactly like
// a fresh one.
#include "shared/LogDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class StatementReuse : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("s.db"));
        ASSERT_TRUE(db.create(path)) << db.lastError().toStdString();
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE T (SeqNo INTEGER PRIMARY KEY, Name TEXT, V REAL)")));
    }
    qint64 count()
    {
        QVariant v;
        EXPECT_TRUE(db.scalar(QStringLiteral("SELECT count(*) FROM T"), {}, v));
        return v.toLongLong();
    }
    QTemporaryDir dir;
    QString path;
    LogDatabase db;
};

const QString kInsert = QStringLiteral("INSERT INTO T (SeqNo, Name, V) VALUES (?, ?, ?)");

TEST_F(StatementReuse, EveryRunBindsItsOwnValues)
{
    // A Null after a value must arrive as Null, not as the value of the run before.
    const QList<QVariantList> runs = {
        {1, QStringLiteral("a"), 1.5},
        {2, QVariant(), QVariant()},
        {3, QStringLiteral("c"), 3.0},
    };
    for (const QVariantList &r : runs)
        ASSERT_TRUE(db.exec(kInsert, r)) << db.lastError().toStdString();
    QList<DbRow> rows;
    ASSERT_TRUE(db.select(QStringLiteral("SELECT * FROM T ORDER BY SeqNo"), {}, rows));
    ASSERT_EQ(rows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].isNull("Name"), runs[i][1].isNull()) << i;
        EXPECT_EQ(rows[i].value("Name").toString(), runs[i][1].toString()) << i;
        EXPECT_EQ(rows[i].isNull("V"), runs[i][2].isNull()) << i;
    }
}

TEST_F(StatementReuse, WrongValueCountFailsBeforeAndAfterAGoodRun)
{
    // First use with too few values: refused, and the statement is not kept broken.
    EXPECT_FALSE(db.exec(kInsert, {1, QStringLiteral("a")}));
    EXPECT_FALSE(db.lastError().isEmpty());
    ASSERT_TRUE(db.exec(kInsert, {1, QStringLiteral("a"), 1.0}));
    // After a good run the old third value must not fill the gap.
    EXPECT_FALSE(db.exec(kInsert, {2, QStringLiteral("b")}));
    EXPECT_FALSE(db.exec(kInsert, {2, QStringLiteral("b"), 2.0, 9}));
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(db.exec(kInsert, {2, QStringLiteral("b"), 2.0}));
    EXPECT_EQ(count(), 2);
}

TEST_F(StatementReuse, AFailedRunLeavesTheStatementUsable)
{
    ASSERT_TRUE(db.exec(kInsert, {1, QStringLiteral("a"), 1.0}));
    EXPECT_FALSE(db.exec(kInsert, {1, QStringLiteral("dup"), 1.0})) << "the key is taken";
    EXPECT_TRUE(db.exec(kInsert, {2, QStringLiteral("b"), 2.0})) << db.lastError().toStdString();
    EXPECT_EQ(count(), 2);
}

TEST_F(StatementReuse, NoStatementIsLeftRunningAndSchemaChangesAreSeen)
{
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(db.exec(kInsert, {i, QStringLiteral("n"), i}));
    {
        DbTransaction tx(db);
        ASSERT_TRUE(tx.isActive());
        // Only the first of three rows is read: the statement must not hold the table.
        DbRow row;
        bool found = false;
        ASSERT_TRUE(db.selectFirst(QStringLiteral("SELECT * FROM T ORDER BY SeqNo"), {}, row, found));
        ASSERT_TRUE(found);
        EXPECT_EQ(row.count(), 3);
        ASSERT_TRUE(db.addColumn(QStringLiteral("T"), QStringLiteral("Extra"), QStringLiteral("INTEGER")));
        ASSERT_TRUE(db.selectFirst(QStringLiteral("SELECT * FROM T ORDER BY SeqNo"), {}, row, found));
        EXPECT_EQ(row.count(), 4) << "the reused SELECT * sees the added column";
        EXPECT_TRUE(row.contains(QStringLiteral("Extra")));
        ASSERT_TRUE(tx.commit()) << db.lastError().toStdString();
    }
    // A column added by another connection to the file is seen as well.
    {
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reuse-other"));
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery alter(other);
        ASSERT_TRUE(alter.exec(QStringLiteral("ALTER TABLE T ADD COLUMN Outside TEXT")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reuse-other"));
    DbRow row;
    bool found = false;
    ASSERT_TRUE(db.selectFirst(QStringLiteral("SELECT * FROM T ORDER BY SeqNo"), {}, row, found));
    EXPECT_EQ(row.count(), 5);
    EXPECT_TRUE(row.contains(QStringLiteral("Outside")));
    EXPECT_TRUE(db.exec(QStringLiteral("DROP TABLE T"))) << db.lastError().toStdString();
    EXPECT_FALSE(db.exec(kInsert, {9, QStringLiteral("gone"), 0})) << "the table is gone";
}

TEST_F(StatementReuse, ClosingAndOpeningAgainStartsClean)
{
    ASSERT_TRUE(db.exec(kInsert, {1, QStringLiteral("a"), 1.0}));
    db.close();
    ASSERT_TRUE(QFile::remove(path)) << "no statement keeps the file in use";
    LogDatabase again;
    ASSERT_TRUE(again.create(path));
    EXPECT_FALSE(again.exec(kInsert, {1, QStringLiteral("a"), 1.0})) << "a new file has no table T";
    ASSERT_TRUE(again.exec(QStringLiteral("CREATE TABLE T (SeqNo INTEGER PRIMARY KEY, Name TEXT, V REAL)")));
    EXPECT_TRUE(again.exec(kInsert, {1, QStringLiteral("a"), 1.0})) << again.lastError().toStdString();
}

} // namespace

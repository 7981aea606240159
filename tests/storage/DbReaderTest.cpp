// The native reader gives every stored value exactly as the generic cursor's
// variant gives it, reads bound queries, reports failures and lets go of the
// file when its walk is over.

#include "shared/LogDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

namespace {

// Gives each test its own temporary folder and database. Column A has no declared type, so SQLite
// keeps integers, reals, texts and blobs as they were bound, while B is a text column. Members are
// destroyed in reverse order, so the database handle goes before the folder is removed.
class DbReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("r.db"));
        ASSERT_TRUE(db.create(path)) << db.lastError().toStdString();
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE T (SeqNo INTEGER PRIMARY KEY, A, B TEXT)")));
    }
    // An ASSERT here leaves only this helper: a failed insert marks the test as failed, but the
    // caller carries on. Without a third argument B is stored as Null.
    void insert(qint64 seq, const QVariant &a, const QVariant &b = {})
    {
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO T (SeqNo, A, B) VALUES (?, ?, ?)"), {seq, a, b}))
            << db.lastError().toStdString();
    }
    QTemporaryDir dir;
    QString path;
    LogDatabase db;
};

TEST_F(DbReaderTest, EveryStoredKindReadsAsTheCursorReadsIt)
{
    // The values cover Null, integers, reals, texts and blobs, and the edges of conversion:
    // numbers as text, padded numbers, 30 February, a date without a time and an hour with a
    // letter in it. No results are written down, because the cursor's answer is the expected one.
    const QVariant values[] = {
        QVariant(),
        qint64(0),
        qint64(-1),
        qint64(30),
        qint64(1) << 40,
        2.5,
        -0.75,
        1e300,
        QStringLiteral(""),
        QStringLiteral("O2"),
        QStringLiteral("30"),
        QStringLiteral(" 7 "),
        QStringLiteral("-1"),
        QStringLiteral("2.6"),
        QStringLiteral("abc"),
        QStringLiteral("Ölçüm 測定"),
        DbValue::date(OaDate::fromParts(2026, 6, 15, 12, 30, 15)),
        DbValue::date(OaDate::fromParts(1900, 1, 1)),
        QStringLiteral("2026-02-30 10:00:00"),
        QStringLiteral("2026-06-15"),
        QStringLiteral("2026-06-15 1x:00:00"),
        QByteArray("\x01\x02", 2),
        QByteArray("30"),
    };
    qint64 seq = 0;
    for (const QVariant &v : values)
        insert(++seq, v);
    DbCursor cursor = db.cursor(QStringLiteral("SELECT A FROM T ORDER BY SeqNo"));
    // Both walks run the same SQL in the same order, so row n of one can be compared with row n of
    // the other.
    DbReader reader = db.reader(QStringLiteral("SELECT A FROM T ORDER BY SeqNo"));
    ASSERT_TRUE(cursor.ok() && reader.ok()) << reader.lastError().toStdString();
    int rows = 0;
    while (cursor.next()) {
        ASSERT_TRUE(reader.next());
        const QVariant expected = cursor.value(0);
        SCOPED_TRACE(expected.toString().toStdString());
        EXPECT_EQ(reader.isNull(0), expected.isNull());
        // For a Null only the nullness of value() is compared, not the variant type that either
        // side gives it. The typed reads below still run for the Null row.
        if (!expected.isNull()) {
            EXPECT_EQ(reader.value(0), expected);
        }
        EXPECT_EQ(reader.text(0), expected.toString());
        // QString treats a null and an empty string as equal, so the line above could not tell a
        // stored empty text from a Null.
        EXPECT_EQ(reader.text(0).isNull(), expected.toString().isNull());
        EXPECT_EQ(reader.toInt64(0), expected.toLongLong());
        EXPECT_EQ(reader.toInt(0), expected.toInt());
        EXPECT_EQ(reader.toYesNo(0), DbValue::toYesNo(expected));
        EXPECT_EQ(reader.toDate(0).days(), DbValue::toDate(expected).days());
        ++rows;
    }
    // The cursor drives the loop, so a cursor that stopped early would leave rows unchecked
    // without this count. The next() after it catches a reader with rows too many.
    EXPECT_EQ(rows, int(std::size(values)));
    EXPECT_FALSE(reader.next());
    EXPECT_TRUE(reader.ok());
}

TEST_F(DbReaderTest, RepeatedAndChangingTextsReadTrue)
{
    // Neighbouring rows repeat, grow ("CH" to "CHX"), become empty and shrink ("CO" to "C"). A
    // reader that reused the previous row's text after comparing only its length or its beginning
    // would give a wrong value here.
    const char *texts[] = {"CO", "CO", "CH", "CHX", "", "", "CO", "C"};
    qint64 seq = 0;
    for (const char *t : texts)
        insert(++seq, QString::fromLatin1(t), QString::fromLatin1(t));
    insert(++seq, QVariant(), QStringLiteral("x"));
    DbReader r = db.reader(QStringLiteral("SELECT A, B FROM T ORDER BY SeqNo"));
    for (const char *t : texts) {
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.text(0), QString::fromLatin1(t));
        EXPECT_FALSE(r.text(0).isNull());
        EXPECT_EQ(r.text(1), QString::fromLatin1(t));
    }
    // The Null follows a row holding "C": column 0 must not show that earlier text, and column 1
    // must still read its own.
    ASSERT_TRUE(r.next());
    EXPECT_TRUE(r.text(0).isNull());
    EXPECT_EQ(r.text(1), QStringLiteral("x"));
    EXPECT_FALSE(r.next());
}

TEST_F(DbReaderTest, BoundValuesNamesAndPositionsOutsideTheRow)
{
    insert(1, QStringLiteral("O'Brien"), QStringLiteral("one"));
    insert(2, QStringLiteral("Smith"), QStringLiteral("two"));
    DbReader r =
        db.reader(QStringLiteral("SELECT SeqNo, B AS Label FROM T WHERE A = ?"), {QStringLiteral("O'Brien")});
    ASSERT_TRUE(r.ok()) << r.lastError().toStdString();
    EXPECT_EQ(r.columnCount(), 2);
    EXPECT_EQ(r.columnName(1), QStringLiteral("Label"));
    EXPECT_TRUE(r.isNull(0)) << "no row yet";
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.toInt64(0), 1);
    EXPECT_EQ(r.text(1), QStringLiteral("one"));
    // The row has positions 0 and 1, so -1 and 2 are the nearest ones outside it. A row is current
    // at this point, so the empty results come from the position alone.
    for (int outside : {-1, 2})
        EXPECT_TRUE(r.isNull(outside) && r.text(outside).isNull() && r.toInt64(outside) == 0 &&
                    r.toDate(outside).isMissing());
    EXPECT_FALSE(r.next());
}

TEST_F(DbReaderTest, FailuresAreReportedNotRead)
{
    struct Case {
        const char *sql;
        QVariantList params;
    };
    // In order: an unknown column, an unknown table, one value too few, one value too many, and a
    // QDateTime, which is not accepted as a bound value.
    const Case cases[] = {
        {"SELECT Nothing FROM T", {}},
        {"SELECT A FROM Missing", {}},
        {"SELECT A FROM T WHERE SeqNo = ?", {}},
        {"SELECT A FROM T", {1}},
        {"SELECT A FROM T WHERE SeqNo = ?", {QVariant(OaDate::fromParts(2026, 1, 1).toDateTime())}},
    };
    insert(1, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        DbReader r = db.reader(QString::fromLatin1(c.sql), c.params);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.lastError().isEmpty());
        EXPECT_FALSE(r.next());
    }
    LogDatabase closed;
    EXPECT_FALSE(closed.reader(QStringLiteral("SELECT 1")).ok());
}

TEST_F(DbReaderTest, KeepsItsConnectionAndLetsGoOfTheFileAfterTheLastRow)
{
    insert(1, 1);
    insert(2, 2);
    DbReader r = db.reader(QStringLiteral("SELECT A FROM T ORDER BY SeqNo"));
    // The handle is closed before the first row is read; the reader must hold the connection
    // itself for the walk to go on.
    db.close();
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.toInt(0), 1);
    ASSERT_TRUE(r.next());
    // This call finds no third row and so ends the walk. The writer below depends on it having
    // been made.
    EXPECT_FALSE(r.next());
    EXPECT_TRUE(r.ok());
    // The walk is over: a writer on a connection of its own (another thread)
    // is not kept waiting while the reader is still alive.
    DbReader moved = std::move(r);
    bool deleted = false;
    QString why;
    // The results are captured by reference and read only after join(). With busy_timeout at 0 a
    // lock still held by the reader makes the DELETE fail at once instead of after a wait, and the
    // error text is fetched here because the handle ends with the thread function.
    std::thread writer([this, &deleted, &why] {
        LogDatabase other;
        deleted = other.open(path) && other.exec(QStringLiteral("PRAGMA busy_timeout = 0")) &&
                  other.exec(QStringLiteral("DELETE FROM T"));
        why = other.lastError();
    });
    writer.join();
    EXPECT_TRUE(deleted) << why.toStdString();
}

} // namespace

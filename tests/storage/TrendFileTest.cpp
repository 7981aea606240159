/*
 * Pins the trend file format, the naming of trend files and the removal of their folders. A record
 * takes 42 bytes: an 8-byte date, eight 4-byte gas values and 2 bytes of range flags; records and
 * gases are numbered from 1. Values go through WriteTrendValue and come back through
 * ReadTrendValue or ReadTrendRecord, while some tests read the raw bytes so that a matching error
 * in writer and reader cannot hide. The name and folder tests work without the fixture.
 */
#include "shared/modTrendFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace modTrendFile;

namespace {

// Each test starts with an empty file of its own. Since file is declared after dir, it is closed
// before the folder is removed.
class TrendFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        file.setFileName(dir.filePath(QStringLiteral("t.Das")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    }
    float read(qint64 record, int gas, bool *second = nullptr)
    {
        // The start values are the opposite of what an empty slot reads as, -10000 and false, so
        // outputs left untouched are noticed.
        float v = 1;
        bool s = true;
        EXPECT_TRUE(ReadTrendValue(file, record, gas, v, s));
        if (second)
            *second = s;
        return v;
    }
    QTemporaryDir dir;
    QFile file;
    // The half day is exact in binary, so dates can be compared for equality and byte for byte.
    const OaDate when = OaDate(45000.5);
};

TEST_F(TrendFileTest, ZeroIsStoredApartFromNeverWritten)
{
    ASSERT_TRUE(WriteTrendValue(file, 1, 3, 0.0f, when, 0));
    EXPECT_EQ(read(1, 3), 0.0f);
    // Gas 4 shares the record with gas 3 but was not written; its zero bytes must read as -10000,
    // which is why a real zero needs a stored code of its own.
    bool second = true;
    EXPECT_EQ(read(1, 4, &second), -10000.0f);
    EXPECT_FALSE(second);
    // Gas 3 of record 1 starts at byte 16, after the date and two 4-byte values.
    file.seek(8 + 4 * 2);
    EXPECT_EQ(file.read(4), QByteArray::fromHex("00409cc6")) << "stored as -20000";

    ASSERT_TRUE(WriteTrendValue(file, 2, 1, -10002.0f, when, 0));
    EXPECT_EQ(read(2, 1), -10002.0f) << "status codes pass unchanged";
}

TEST_F(TrendFileTest, RecordsAreLittleEndianByteForByte)
{
    ASSERT_TRUE(WriteTrendValue(file, 1, 1, 1.5f, when, 1));
    // Date, gas 1, seven untouched gases (28 bytes) and the flags, where the lowest bit stands for
    // gas 1: 8 + 4 + 28 + 2 = 42.
    QByteArray expected = QByteArray::fromHex("0000000010f9e540") + QByteArray::fromHex("0000c03f") +
                          QByteArray(28, '\0') + QByteArray::fromHex("0100");
    file.seek(0);
    EXPECT_EQ(file.readAll(), expected);

    TrendRecord r;
    ASSERT_TRUE(ReadTrendRecord(file, 1, r));
    EXPECT_EQ(r.date, when);
    EXPECT_EQ(r.values[0], 1.5f);
    // The values array counts from 0, so gas 8 is at index 7, while secondRange takes the gas
    // number itself.
    EXPECT_EQ(r.values[7], -10000.0f);
    EXPECT_TRUE(r.secondRange(1));
    EXPECT_FALSE(r.secondRange(2));
}

TEST_F(TrendFileTest, FlagBitsAreOnlyEverSet)
{
    ASSERT_TRUE(WriteTrendValue(file, 5, 2, 7.0f, when, 2));
    // Writing gas 1 with no flag must leave the mark of gas 2 in the same record.
    ASSERT_TRUE(WriteTrendValue(file, 5, 1, 3.0f, when.addSeconds(60), 0));
    bool second = false;
    EXPECT_EQ(read(5, 2, &second), 7.0f);
    EXPECT_TRUE(second);
    EXPECT_EQ(read(5, 1, &second), 3.0f);
    EXPECT_FALSE(second);
    TrendRecord r;
    ASSERT_TRUE(ReadTrendRecord(file, 5, r));
    EXPECT_EQ(r.date, when.addSeconds(60)) << "every write rewrites the record's date";
}

TEST_F(TrendFileTest, WritingBeyondTheEndGrowsWithEmptyRecords)
{
    ASSERT_TRUE(WriteTrendValue(file, 10, 8, 1.0f, when, 0));
    // Ten records of 42 bytes; the nine before the written one are filled in to keep record
    // positions fixed.
    EXPECT_EQ(file.size(), 420);
    EXPECT_EQ(TrendRecordCount(file), 10);
    for (int rec = 1; rec <= 9; ++rec)
        for (int gas = 1; gas <= 8; ++gas)
            EXPECT_EQ(read(rec, gas), -10000.0f) << rec << "/" << gas;
    // Past the end reads as never written too.
    EXPECT_EQ(read(11, 1), -10000.0f);

    float v;
    bool s;
    QString error;
    EXPECT_FALSE(WriteTrendValue(file, 0, 1, 1.0f, when, 0, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WriteTrendValue(file, 1, 9, 1.0f, when, 0));
    EXPECT_FALSE(ReadTrendValue(file, 1, 0, v, s));
    // The refused calls must not have grown or cut the file.
    EXPECT_EQ(file.size(), 420);

    QBuffer readOnly;
    readOnly.setData(QByteArray(42, '\0'));
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    EXPECT_FALSE(WriteTrendValue(readOnly, 1, 1, 1.0f, when, 0, &error)) << "a file error is reported";
}

TEST(TrendFileNames, SafeFileName)
{
    EXPECT_EQ(SafeFileName(QStringLiteral("iv12103045_AB:12/3")), QStringLiteral("iv12103045_AB_12_3"));
    EXPECT_EQ(SafeFileName(QStringLiteral("*<>:\\/?|\"")), QStringLiteral("_________"));
    EXPECT_EQ(SafeFileName(QStringLiteral("a\tb")), QStringLiteral("a_b"));
    // Codes 0 and 19 are replaced, but 20 and 25 pass although they are control characters too.
    EXPECT_EQ(SafeFileName(QString(QChar(0)) + QChar(19) + QChar(20) + QChar(25)),
              QStringLiteral("__") + QChar(20) + QChar(25));
    EXPECT_EQ(SafeFileName(QStringLiteral(" a b. ")), QStringLiteral(" a b. "));
    // Dots may stay because TrendFilePath replaces the slashes and appends .Das, so a name cannot
    // climb out of its folder.
    EXPECT_EQ(SafeFileName(QStringLiteral("..")), QStringLiteral(".."));
}

TEST(TrendFileNames, PathRefusesFolderKeysThatAreNotMonthAndYear)
{
    EXPECT_EQ(TrendFilePath(QStringLiteral("/data/Data"), QStringLiteral("05/23"), QStringLiteral("iv1:2")),
              QStringLiteral("/data/Data/23/05/iv1_2.Das"));
    EXPECT_EQ(TrendFilePath(QStringLiteral("/data/Data"), QStringLiteral("05/23"), QStringLiteral("../../x")),
              QStringLiteral("/data/Data/23/05/.._.._x.Das"));
    // Several of these are five characters long like a valid key, so length alone does not decide;
    // digits and slash must each be in place.
    for (const char *bad : {"../..", "5/23", " ", "", "05/2x", "05\\23", "05/23/", "0/../"})
        EXPECT_EQ(TrendFilePath(QStringLiteral("/data/Data"), QString::fromLatin1(bad), QStringLiteral("n")),
                  QString())
            << bad;
    EXPECT_EQ(TrendFilePath(QString(), QStringLiteral("05/23"), QStringLiteral("n")), QString());
}

void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

TEST(TrendFolders, DeleteFolderRemovesWhatItCanAndReportsTheRest)
{
    QTemporaryDir dir;
    EXPECT_TRUE(DeleteFolder(dir.filePath(QStringLiteral("missing"))).isEmpty());

    const QString root = dir.filePath(QStringLiteral("Data"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/23/05")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/24/01")));
    touch(root + QStringLiteral("/23/05/a.Das"));
    touch(root + QStringLiteral("/24/01/b.Das"));
    touch(root + QStringLiteral("/.hidden"));
    const QString kept = root + QStringLiteral("/24/01/readonly.Das");
    touch(kept);
    // On Unix, removing a file depends on the permissions of its folder, not its own, so
    // DeleteFolder has to respect the read-only mark itself.
    ASSERT_TRUE(QFile::setPermissions(kept, QFileDevice::ReadOwner));

    const QStringList left = DeleteFolder(root);
    EXPECT_TRUE(left.contains(kept));
    EXPECT_TRUE(QFile::exists(kept));
    // One file that stays must not stop the rest: the other year goes completely, and so does the
    // file beside it.
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/23")));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/24/01/b.Das")));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/.hidden")));
    EXPECT_TRUE(left.contains(root)) << "its folder stays with it";

    // With write permission back, a second call finishes what the first one left.
    QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(DeleteFolder(root).isEmpty());
    EXPECT_FALSE(QFile::exists(root));
}

} // namespace

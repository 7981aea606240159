// What a Data Sample export does when it cannot be made or written: the
// cause comes back, no text is returned, and the file that was there stays
// as it was. And the sensor history, whose table the program never makes.
#include "ExportFixtures.h"

#include "shared/modMainTexts.h"
#include "support/FileSizeLimit.h"
#include "support/LanguageScope.h"
#include "support/LocaleScope.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>

using namespace exporttest;
using DataSampleExport::Options;
using DataSampleExport::Source;

namespace {

// Drives the export into failure and checks what the caller is left with: a false result or empty
// text, a cause in why, and an untouched target file. Before each test the fixture writes a small
// file with known bytes at the target path, and tests compare it again after a failed save. Some
// tests go through MakeText or SaveFile, others hand Write a line callback, which lets them refuse
// a line or damage the database between two lines. A sensor history without its table is covered
// as a case that succeeds.
class DataSampleFailure : public StoredLogs {
protected:
    void SetUp() override
    {
        StoredLogs::SetUp();
        target = scope.file(QStringLiteral("Sample.csv"));
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is closed when f goes out of scope, so the bytes are written before a test
        // starts.
        f.write(kOld);
    }
    // A file that cannot be opened reads as empty, which differs from kOld, so a lost target fails
    // the comparison as well.
    QByteArray fileBytes(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    const QByteArray kOld = QByteArrayLiteral("the earlier export\r\n");
    QString target;
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
};

} // namespace

TEST_F(DataSampleFailure, AFullDiskKeepsTheEarlierFile)
{
    storeIntervalTrend();
    const BrowseDatasType log = reloadInterval(1, kIntervalSeqNo);
    Source s;
    s.log = &log;
    QString why;
    {
        // The limit lasts for this block alone. The export is longer than it allows, so the save
        // fails here, and after the brace the same save can succeed.
        const FileSizeLimit full(64);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(DataSampleExport::SaveFile(target, s, Options{}, &why));
    }
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(fileBytes(target), kOld);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(scope.path()).entryList({QStringLiteral("Sample.csv*")}, QDir::Files),
              QStringList{QStringLiteral("Sample.csv")});

    // With room the same export replaces it.
    ASSERT_TRUE(DataSampleExport::SaveFile(target, s, Options{}, &why)) << why.toStdString();
    EXPECT_TRUE(fileBytes(target).startsWith("\xEF\xBB\xBFMORVEX Data Sample (Interval Trend)\r\n"));
}

TEST_F(DataSampleFailure, AFolderThatCannotBeWrittenIsReported)
{
    storeIntervalTrend();
    const BrowseDatasType log = reloadInterval(1, kIntervalSeqNo);
    Source s;
    s.log = &log;
    // The "folder" is a file: nobody, root included, can create a file in it.
    QString why;
    EXPECT_FALSE(DataSampleExport::SaveFile(target + QStringLiteral("/Sample.csv"), s, Options{}, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(fileBytes(target), kOld);
}

TEST_F(DataSampleFailure, ALogThatIsNotThereGivesNoTextAndNoFile)
{
    // The single stored head is an alarm event log, kind 5. The cases miss it by number or by
    // model, or ask for a kind whose record or grids were not loaded.
    exec(QStringLiteral(
             "INSERT INTO Log_head (SeqNo, Types, SerialNo, Model, Dates) VALUES (70000, 5, 'SN', ?, ?)"),
         {kModel, DbValue::date(kStart)});
    struct Case {
        const char *what;
        int types;
        qint64 seqNo;
        QString model;
    };
    const Case cases[] = {
        {"unknown number", 5, 70001, kModel},
        {"another model", 5, 70000, QStringLiteral("MORVEX")},
        {"sensor history of an unknown number", 8, 70001, kModel},
        {"interval trend not loaded", 1, 70000, kModel},
        {"bump test not loaded", 10, 70000, kModel},
        {"setting changes without grids", 14, 70000, kModel},
        {"leak checks without a table", 13, 70000, kModel},
    };
    for (const Case &c : cases) {
        BrowseDatasType log;
        log.Types = c.types;
        log.SeqNo = c.seqNo;
        log.setModelName(c.model);
        Source s;
        s.log = &log;
        QString why;
        EXPECT_TRUE(DataSampleExport::MakeText(s, Options{}, &why).isEmpty()) << c.what;
        EXPECT_FALSE(why.isEmpty()) << c.what;
        // Emptied so that the cause left by MakeText cannot pass for one from SaveFile.
        why.clear();
        EXPECT_FALSE(DataSampleExport::SaveFile(target, s, Options{}, &why)) << c.what;
        EXPECT_FALSE(why.isEmpty()) << c.what;
        EXPECT_EQ(fileBytes(target), kOld) << c.what;
    }

    // The same number of the right model is found (no quote trouble).
    BrowseDatasType log;
    // The stored head itself exports well, so the refusals above come from the altered number,
    // model or kind and not from a bad row.
    log.Types = 5;
    log.SeqNo = 70000;
    log.setModelName(kModel);
    Source s;
    s.log = &log;
    QString why;
    EXPECT_TRUE(DataSampleExport::MakeText(s, Options{}, &why)
                    .startsWith(QStringLiteral("MORVEX Data Sample (Alarm Events)\r\n")))
        << why.toStdString();
}

// The cause shown in the export failure box comes from the table in force:
// in Japanese it carries no English, only the log's own number and model.
TEST_F(DataSampleFailure, TheCauseIsInTheOperatorsLanguage)
{
    // Must come before the cases, whose expected texts are looked up while the table is built and
    // have to be in the same language as the causes.
    LanguageScope japanese{modMain::TextLanguage::Japanese};
    struct Case {
        const char *what;
        int types;
        qint64 seqNo;
        QString expected;
    };
    // An unloaded record and absent grids have different causes: kind 13 without its record gives
    // text 19767, while kind 14, which is built from grids, gives 19765.
    const Case cases[] = {
        {"unknown number", 5, 70001, modMain::LoadResText(19764, qint64(70001), kModel)},
        {"interval trend not loaded", 1, 70000, modMain::LoadResText(19767)},
        {"leak checks not loaded", 13, 70000, modMain::LoadResText(19767)},
        {"setting changes without grids", 14, 70000, modMain::LoadResText(19765)},
    };
    for (const Case &c : cases) {
        BrowseDatasType log;
        log.Types = c.types;
        log.SeqNo = c.seqNo;
        log.setModelName(kModel);
        Source s;
        s.log = &log;
        QString why;
        EXPECT_TRUE(DataSampleExport::MakeText(s, Options{}, &why).isEmpty()) << c.what;
        EXPECT_EQ(why, c.expected) << c.what;
        QString rest = why;
        // The model may contain Latin letters and is taken out first; the digits of the log number
        // do not match the pattern.
        rest.remove(kModel);
        EXPECT_FALSE(rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << c.what;
    }
    QString why;
    EXPECT_FALSE(DataSampleExport::SaveFile(target, Source{}, Options{}, &why));
    EXPECT_EQ(why, modMain::LoadResText(19768));
    EXPECT_EQ(fileBytes(target), kOld);
}

TEST_F(DataSampleFailure, AKindWithoutADataSampleWritesNothing)
{
    BrowseDatasType log;
    // Kind 4 has nothing to export, which is not a failure: text and cause both stay empty, so a
    // caller must look at both to tell it from the failures above.
    log.Types = 4;
    Source s;
    s.log = &log;
    QString why;
    EXPECT_TRUE(DataSampleExport::MakeText(s, Options{}, &why).isEmpty());
    EXPECT_TRUE(why.isEmpty());
    EXPECT_TRUE(DataSampleExport::TitleLine(4).isEmpty());
    EXPECT_TRUE(DataSampleExport::TitleLine(0).isEmpty());
}

TEST_F(DataSampleFailure, ARefusedLineStopsTheExport)
{
    storeIntervalTrend();
    const BrowseDatasType log = reloadInterval(1, kIntervalSeqNo);
    Source s;
    s.log = &log;
    int lines = 0;
    QString why;
    // The callback accepts lines one and two and refuses the third. A count still at 3 afterwards
    // shows that no further line was offered.
    EXPECT_FALSE(DataSampleExport::Write(
        s, Options{}, [&lines](const QString &) { return ++lines < 3; }, &why));
    EXPECT_EQ(lines, 3);
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(DataSampleFailure, SensorHistoryWithoutItsTableHasNoRows)
{
    // No SensorHistory table exists at first. That counts as a history without rows, so the
    // identity lines and column headings are still returned.
    exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Types, SerialNo, StationID, UserID, Model, Dates) "
                        "VALUES (40008, 8, 'SN-8', 'ST', 'US', ?, ?)"),
         {kModel, DbValue::date(kStart)});
    BrowseDatasType log = selected(8, 40008);
    Source s;
    s.log = &log;
    const QString head =
        QStringLiteral("MORVEX Data Sample (Sensor History)\r\nSerial No.\tSN-8\r\nStation ID\tST\r\n"
                       "User ID\tUS\r\nLast Download\t3/4/24 9:00:00 AM\r\n\r\n"
                       "No\tDate/Time\tSensorNO\tGas\tFullScale\r\n");
    QString why;
    EXPECT_EQ(DataSampleExport::MakeText(s, Options{}, &why), head) << why.toStdString();

    // A database that has the table (made elsewhere): its rows, newest first.
    exec(
        QStringLiteral("CREATE TABLE SensorHistory (SeqNo INTEGER, RelNo INTEGER, Dates TEXT, SensorNo TEXT, "
                       "gasName TEXT, FullScale REAL)"));
    // The number shown is the position in the sorted output, not SeqNo: S-2, dated two minutes
    // after the start, becomes row 1, and S-1, one minute after, row 2.
    const QString row = QStringLiteral("INSERT INTO SensorHistory VALUES (?, 40008, ?, ?, ?, ?)");
    exec(row, {1, DbValue::date(at(60)), QStringLiteral("S-1"), QStringLiteral("CO"), 500.0});
    // A null full scale leaves an empty last cell, so the line ends with a tab.
    exec(row, {2, DbValue::date(at(120)), QStringLiteral("S-2"), QStringLiteral("H2S"), QVariant()});
    exec(row, {3, DbValue::date(at(30)), QStringLiteral("S-9"), QStringLiteral("CO"), 500.0});
    exec(QStringLiteral("UPDATE SensorHistory SET RelNo = 99 WHERE SeqNo = 3")); // another log's row
    EXPECT_EQ(
        DataSampleExport::MakeText(s, Options{}, &why),
        head + QStringLiteral("1\t3/4/24 9:02:00 AM\tS-2\tH2S\t\r\n2\t3/4/24 9:01:00 AM\tS-1\tCO\t500\r\n"))
        << why.toStdString();
}

TEST_F(DataSampleFailure, SensorHistoryWhoseTableCannotBeCheckedFailsWithItsCause)
{
    exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Types, SerialNo, StationID, UserID, Model, Dates) "
                        "VALUES (40008, 8, 'SN-8', 'ST', 'US', ?, ?)"),
         {kModel, DbValue::date(kStart)});
    BrowseDatasType log = selected(8, 40008);
    Source s;
    s.log = &log;
    // The file is damaged after the log's head was read, before the check
    // for the history's table: the engine refuses the check.
    const auto damage = [](const QString &line) {
        if (line.startsWith(QStringLiteral("No\tDate/Time\tSensorNO"))) {
            QFile f(AppGlobals::DatabasePath);
            if (!f.open(QIODevice::ReadWrite))
                return false;
            // ReadWrite keeps the rest of the file and starts at offset zero, so just the first
            // 512 bytes are overwritten.
            f.write(QByteArray(512, 'x'));
        }
        // The line is accepted, so a failure after this comes from the database and not from the
        // callback.
        return true;
    };
    QString why;
    EXPECT_FALSE(DataSampleExport::Write(s, Options{}, damage, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_NE(why, QStringLiteral("the text could not be written"));
}

TEST_F(DataSampleFailure, TheExportNeverYieldsToTheEventLoop)
{
    storeIntervalTrend();
    BrowseDatasType log = reloadInterval(1, kIntervalSeqNo);
    Source s;
    s.log = &log;
    // A command that would drop the record, waiting in the event loop.
    bool ran = false;
    // A zero timer waits until events are processed. If the export processed events itself, the
    // handler would run midway and take away the record being written.
    QTimer::singleShot(0, [&ran, &log] {
        ran = true;
        log.Interval.reset();
    });
    QString why;
    ASSERT_TRUE(DataSampleExport::SaveFile(target, s, Options{}, &why)) << why.toStdString();
    EXPECT_FALSE(ran);
    // Running the loop now proves that the timer was armed, which gives the earlier check its
    // meaning.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

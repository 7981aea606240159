// Reloading stored event logs: exactly the columns each kind reads, with
// their Null defaults; setting rows in order.
#include "records/clsAlarmEvent.h"
#include "records/clsPowerEvent.h"
#include "records/clsSettingEvent.h"
#include "records/clsTroubleEvent.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "support/ExistingDatabase.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kReload16Dashes(16, QLatin1Char('-'));
const QString kReload20Dashes(20, QLatin1Char('-'));
// The same -10000 that stands for a missing number, read as days from 30 December 1899.
const OaDate kNoDataDate(-10000.0); // 13 August 1872

// Gives each test a database file of its own. Tests add rows through db, while ReLoad is steered
// by the global DatabasePath, so the two can be pointed at different files.
class EventReload : public ::testing::Test {
protected:
    void SetUp() override
    {
        dbPath = dir.filePath(QStringLiteral("MORVEX.db"));
        ASSERT_TRUE(modMain::CreateLogDatabase(dbPath));
        AppGlobals::DatabasePath = dbPath;
        ASSERT_TRUE(db.open(dbPath));
    }
    // The connection is closed before dir removes the folder, since an open file can block the
    // removal, and the global path is cleared so that later tests do not inherit a deleted file.
    void TearDown() override
    {
        db.close();
        AppGlobals::DatabasePath.clear();
    }

    // A Log_head row holding only the given columns (all others Null).
    void insertHead(qint64 seqNo, const QString &model, const QStringList &columns = {},
                    const QVariantList &values = {})
    {
        // Column names go into the statement text and values are bound, so columns and values must
        // agree in length and order. With one extra column the statement reads (SeqNo,Model,Names)
        // VALUES (?,?,?).
        QStringList names{QStringLiteral("SeqNo"), QStringLiteral("Model")};
        names += columns;
        QVariantList params{seqNo, model};
        params += values;
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        // A failed ASSERT inside a helper leaves just the helper; the test is marked as failed but
        // runs on.
        ASSERT_TRUE(db.exec(
            QStringLiteral("INSERT INTO Log_Head (%1) VALUES (%2)").arg(names.join(','), marks.join(',')),
            params))
            << db.lastError().toStdString();
    }

    // RelNo ties a row to its log and SeqNo gives its place among the rows. SettingData is built
    // from pno, so text that comes back can be matched to its row.
    void insertSetting(qint64 seqNo, qint64 relNo, const QString &changeDate, const QString &pno)
    {
        ASSERT_TRUE(db.exec(
            QStringLiteral("INSERT INTO Setting_Event (SeqNo, RelNo, ChangeDate, Pno, Dates, SettingData) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {seqNo, relNo, changeDate, pno, QStringLiteral("2024-01-01 00:00:00"),
             pno + QStringLiteral("DATA")}));
    }

    // Declared before db, so it is destroyed after it.
    QTemporaryDir dir;
    QString dbPath;
    LogDatabase db;
};

// ReLoad finds a log by number and model together, so both must be set before it is called.
template <class Item>
void select(Item &item, qint64 seqNo, const QString &model)
{
    item.setSeqNo(seqNo);
    item.setModelName(model);
}

} // namespace

// A missing file and a missing row both count as success, so a true result does not prove that
// anything was loaded. The name set beforehand must survive in both cases.
TEST_F(EventReload, MissingFileOrRowChangesNothing)
{
    clsPowerEvent p;
    p.setGasBaseInfo(0, QStringLiteral("kept"));
    AppGlobals::DatabasePath = dir.filePath(QStringLiteral("none.db"));
    p.ClearDatas();
    p.setGasBaseInfo(0, QStringLiteral("kept"));
    select(p, 1, QStringLiteral("MX"));
    QString error;
    EXPECT_TRUE(p.ReLoad(ExistingDatabase(), &error));
    EXPECT_EQ(p.Header().Names, QStringLiteral("kept"));

    // The SeqNo exists only under another model.
    insertHead(1, QStringLiteral("OTHER"), {QStringLiteral("Names")}, {QStringLiteral("Power Events")});
    AppGlobals::DatabasePath = dbPath;
    clsTroubleEvent t;
    t.setGasBaseInfo(0, QStringLiteral("kept"));
    select(t, 1, QStringLiteral("MX"));
    EXPECT_TRUE(t.ReLoad(ExistingDatabase(), &error));
    EXPECT_EQ(t.Header().Names, QStringLiteral("kept"));
}

// The default for Null depends on the column: dashes for the identity texts, 0 for Interval,
// -10000 for gas numbers. A Null Enable counts as true, whereas a slot that is not read stays
// false.
TEST_F(EventReload, NullColumnsGiveTheirDefaults)
{
    insertHead(7, QStringLiteral("MX"));
    // A Null date becomes the time of the reload; the second of slack allows for a time kept in
    // coarser steps.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    clsAlarmEvent a;
    clsTroubleEvent t;
    clsPowerEvent p;
    clsSettingEvent s;
    clsEventLog *items[] = {&a, &t, &p, &s};
    for (clsEventLog *item : items) {
        item->setSeqNo(7);
        item->setModelName(QStringLiteral("MX"));
        item->setGasBaseInfo(11, 3); // Sampling: read back only by power and setting items
        QString error;
        ASSERT_TRUE(item->ReLoad(ExistingDatabase(), &error)) << error.toStdString();
        const EventLogHeader &h = item->Header();
        EXPECT_EQ(h.Names, QStringLiteral("Name None"));
        EXPECT_GE(h.Dates.toDateTime(), before);
        EXPECT_EQ(h.UserID, kReload16Dashes);
        EXPECT_EQ(h.StationID, kReload16Dashes);
        EXPECT_EQ(h.SerialNo, kReload20Dashes);
        EXPECT_EQ(h.Interval, 0);
        EXPECT_EQ(h.FolderID, QStringLiteral("00/00"));
        const bool powerOrSetting = item == &p || item == &s;
        // Alarm and trouble items keep the 3 set above, which shows that they did not read the
        // column; the other two turn Null into 0.
        EXPECT_EQ(h.Sampling, powerOrSetting ? 0 : 3);
        // Alarm items read eight gases, the other kinds six.
        const int groups = item == &a ? 8 : 6;
        for (int slot = 0; slot < groups; ++slot) {
            const EventGasRecord *g = item->GasRecord(slot);
            EXPECT_EQ(g->Name, QString());
            EXPECT_FLOAT_EQ(g->Full, -10000.f);
            EXPECT_FLOAT_EQ(g->Min, -10000.f);
            EXPECT_EQ(g->Point, -10000);
            EXPECT_EQ(g->LoFlag, -10000);
            EXPECT_EQ(g->MaxDate, kNoDataDate);
            EXPECT_EQ(g->MaxDate.toDateTime(), QDateTime(QDate(1872, 8, 13), QTime(0, 0)));
            EXPECT_TRUE(g->Enable);
            if (!powerOrSetting) {
                EXPECT_FLOAT_EQ(g->Full_l, -10000.f);
                EXPECT_EQ(g->Point_l, -10000);
                // This column is text, so its default is -10000 written out, while a Null name
                // gives an empty string.
                EXPECT_EQ(g->Unit_l, QStringLiteral("-10000"));
            }
        }
        EXPECT_EQ(item->DataCount(), 0);
    }
    // Gases the kind does not read keep their state.
    EXPECT_FALSE(t.GasRecord(6)->Enable);
    EXPECT_FALSE(p.GasRecord(6)->Enable);
    // 0 is the cleared value; had a power item read the column, Null would have made it -10000.
    EXPECT_FLOAT_EQ(p.GasRecord(0)->Full_l, 0.f);
    EXPECT_FLOAT_EQ(p.GasRecord(0)->AlarmH, -10000.f); // as cleared, never reloaded
}

// The row fills columns that some kinds read and others ignore. An ignored column must keep its
// cleared value instead of taking the stored one, so a change to the columns a kind reads changes
// what is expected here.
TEST_F(EventReload, EachKindReadsExactlyItsColumns)
{
    const QStringList columns{
        QStringLiteral("Names"),     QStringLiteral("UserID"),     QStringLiteral("StationID"),
        QStringLiteral("SerialNo"),  QStringLiteral("Dates"),      QStringLiteral("Interval"),
        QStringLiteral("Dcount"),    QStringLiteral("LunchBreak"), QStringLiteral("LogNo"),
        QStringLiteral("Gas1Unit"),  QStringLiteral("Gas1STEL"),   QStringLiteral("Gas1Ratio"),
        QStringLiteral("Gas5Unit"),  QStringLiteral("Gas5STEL"),   QStringLiteral("Gas1AlarmH"),
        QStringLiteral("Gas7Name"),  QStringLiteral("Gas3Enable"), QStringLiteral("Gas2Full_l"),
        QStringLiteral("Gas1LoFlag")};
    // Matched to the columns by position, so a column added above needs its value at the same
    // place here. The UserID of blanks counts as missing and comes back as dashes.
    const QVariantList values{QStringLiteral("Alarm Events"),
                              QStringLiteral("   "),
                              QStringLiteral("  ST 1 "),
                              QStringLiteral(""),
                              QStringLiteral("2024-02-03 04:05:06"),
                              30,
                              12,
                              2,
                              99,
                              QStringLiteral("ppm"),
                              5.5,
                              1.25,
                              QStringLiteral("%LEL"),
                              7.5,
                              3.0,
                              QStringLiteral("H2S"),
                              0,
                              25.0,
                              9};
    // The quote in the model name must be treated as data, both in this insert and in ReLoad's
    // search.
    insertHead(3, QStringLiteral("MX'6"), columns, values);

    clsAlarmEvent a;
    select(a, 3, QStringLiteral("MX'6"));
    ASSERT_TRUE(a.ReLoad(ExistingDatabase()));
    EXPECT_EQ(a.Header().Names, QStringLiteral("Alarm Events"));
    EXPECT_EQ(a.Header().UserID, kReload16Dashes);
    EXPECT_EQ(a.Header().StationID, QStringLiteral("ST 1"));
    EXPECT_EQ(a.Header().SerialNo, kReload20Dashes);
    EXPECT_EQ(a.Header().Dates.toDateTime(), QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6)));
    EXPECT_EQ(a.Header().Interval, 30);
    EXPECT_EQ(a.Header().Dcount, 0); // not read by alarm items
    EXPECT_EQ(a.Header().LunchBreak, 0);
    EXPECT_EQ(a.Header().LogNo, 0);
    EXPECT_EQ(a.GasRecord(0)->Unit, QString()); // gases 1 to 4 read no Unit, STEL or Ratio
    EXPECT_FLOAT_EQ(a.GasRecord(0)->STEL, -10000.f);
    EXPECT_FLOAT_EQ(a.GasRecord(0)->Ratio, -10000.f);
    // The stored 3 is ignored; 0 is what an alarm item holds when cleared.
    EXPECT_FLOAT_EQ(a.GasRecord(0)->AlarmH, 0.f);
    EXPECT_EQ(a.GasRecord(0)->LoFlag, 9);
    EXPECT_EQ(a.GasRecord(4)->Unit, QStringLiteral("%LEL"));
    EXPECT_FLOAT_EQ(a.GasRecord(4)->STEL, 7.5f);
    EXPECT_EQ(a.GasRecord(6)->Name, QStringLiteral("H2S"));
    EXPECT_FALSE(a.GasRecord(2)->Enable);
    EXPECT_FLOAT_EQ(a.GasRecord(1)->Full_l, 25.f);

    clsTroubleEvent t;
    select(t, 3, QStringLiteral("MX'6"));
    ASSERT_TRUE(t.ReLoad(ExistingDatabase()));
    EXPECT_EQ(t.GasRecord(6)->Name, QString()); // gases 7 and 8 are not read
    EXPECT_EQ(t.GasRecord(4)->Unit, QStringLiteral("%LEL"));
    EXPECT_FLOAT_EQ(t.GasRecord(1)->Full_l, 25.f);

    clsPowerEvent p;
    select(p, 3, QStringLiteral("MX'6"));
    ASSERT_TRUE(p.ReLoad(ExistingDatabase()));
    // Power items take Dcount and LunchBreak, which alarm items skip, yet neither kind takes the
    // stored LogNo of 99.
    EXPECT_EQ(p.Header().Dcount, 12);
    EXPECT_EQ(p.Header().LunchBreak, 2);
    EXPECT_EQ(p.Header().LogNo, 0);
    EXPECT_EQ(p.GasRecord(0)->Unit, QStringLiteral("ppm"));
    EXPECT_FLOAT_EQ(p.GasRecord(0)->STEL, 5.5f);
    EXPECT_FLOAT_EQ(p.GasRecord(0)->Ratio, 1.25f);
    EXPECT_FLOAT_EQ(p.GasRecord(0)->AlarmH, -10000.f); // the stored 3 is not read
    EXPECT_FLOAT_EQ(p.GasRecord(1)->Full_l, 0.f);      // second range not read
}

// 40000 lies above 32767, the top of a signed 16-bit number. The whole row has to convert before
// anything is stored: Names is valid by itself and still must not reach the item, so no
// half-loaded log is left.
TEST_F(EventReload, AValueThatDoesNotFitLeavesTheItemAsItWas)
{
    insertHead(4, QStringLiteral("MX"), {QStringLiteral("Names"), QStringLiteral("Gas2Point")},
               {QStringLiteral("Trouble Events"), 40000});
    clsTroubleEvent t;
    select(t, 4, QStringLiteral("MX"));
    QString error;
    EXPECT_FALSE(t.ReLoad(ExistingDatabase(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(t.Header().Names, QString());
    EXPECT_FLOAT_EQ(t.GasRecord(0)->Full, -10000.f);
}

// The rows go in as C, A, B, D, E and their dates run B, D, E, C, A, so neither insertion order
// nor date order gives the expected result; SeqNo 10 to 50 does. X and Y belong to log 6 and must
// stay out.
TEST_F(EventReload, SettingRowsComeBackInSeqNoOrder)
{
    insertHead(5, QStringLiteral("MX"), {QStringLiteral("Names")}, {QStringLiteral("Setting Events")});
    insertSetting(30, 5, QStringLiteral("2024-03-01 00:00:00"), QStringLiteral("C"));
    insertSetting(10, 5, QStringLiteral("2024-05-01 00:00:00"), QStringLiteral("A"));
    insertSetting(20, 5, QStringLiteral("2024-01-01 00:00:00"), QStringLiteral("B"));
    insertSetting(40, 5, QStringLiteral("2024-01-02 00:00:00"), QStringLiteral("D"));
    insertSetting(50, 5, QStringLiteral("2024-01-03 00:00:00"), QStringLiteral("E"));
    insertSetting(60, 6, QStringLiteral("2024-01-04 00:00:00"), QStringLiteral("X"));
    insertSetting(70, 6, QStringLiteral("2024-01-05 00:00:00"), QStringLiteral("Y"));

    clsSettingEvent s;
    select(s, 5, QStringLiteral("MX"));
    ASSERT_TRUE(s.ReLoad(ExistingDatabase()));
    ASSERT_EQ(s.DataCount(), 5);
    QStringList pnos;
    for (int i = 0; i < 5; ++i)
        pnos << s.rows()[std::size_t(i)].Pno;
    EXPECT_EQ(pnos, (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(s.rows()[0].SeqNo, 10);
    EXPECT_EQ(s.rows()[0].ChangeDate.toDateTime(), QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    EXPECT_EQ(s.rows()[0].SettingData, QStringLiteral("ADATA"));
    EXPECT_EQ(s.Header().Names, QStringLiteral("Setting Events"));

    // A log without a header row under this model still brings its rows;
    // fewer rows leave the later slots as they were.
    select(s, 6, QStringLiteral("MX"));
    ASSERT_TRUE(s.ReLoad(ExistingDatabase()));
    EXPECT_EQ(s.DataCount(), 2);
    EXPECT_EQ(s.rows()[0].Pno, QStringLiteral("X"));
    // Left over from log 5. DataCount is the limit to go by, since rows behind it may belong to an
    // earlier log.
    EXPECT_EQ(s.rows()[2].Pno, QStringLiteral("C"));
    EXPECT_EQ(s.Header().Names, QStringLiteral("Setting Events"));
}

TEST_F(EventReload, SettingLogsLongerThanADownloadFillAreReadWhole)
{
    insertHead(8, QStringLiteral("MX"));
    // One commit for the 600 inserts instead of one for each.
    ASSERT_TRUE(db.transaction());
    for (int i = 1; i <= 600; ++i)
        insertSetting(i, 8, QStringLiteral("2024-01-01 00:00:00"), QString::number(i));
    ASSERT_TRUE(db.commit());
    clsSettingEvent s;
    select(s, 8, QStringLiteral("MX"));
    ASSERT_TRUE(s.ReLoad(ExistingDatabase()));
    EXPECT_EQ(s.DataCount(), 600);
    // The order is numeric; sorted as text, 99 would come last.
    EXPECT_EQ(s.rows()[599].Pno, QStringLiteral("600"));
}

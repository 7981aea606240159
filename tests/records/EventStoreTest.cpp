// Storing event items: one Log_head row per instrument and kind, each event once.
#include "EventEncoders.h"
#include "ImageBuilder.h"

#include "model/clsInstrument.h"
#include "records/clsAlarmEvents.h"
#include "records/clsPowerEvents.h"
#include "records/clsSettingEvents.h"
#include "records/clsTroubleEvents.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "support/ExistingDatabase.h"
#include "support/RecordSamples.h"
#include "support/StoreDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace EventEncoders;

namespace {

// The apostrophe in the station ID has to survive the SQL that stores and looks up the header. The
// empty last text is a missing user ID, which the alarm test expects to find stored as sixteen
// dashes.
HeaderA storeHeader(const QByteArray &serial)
{
    return recordsample::eventHeader(serial, "ST'1", "");
}

// GoogleTest builds a new fixture object for each test, so the directory, the image and the
// instrument start fresh. AppGlobals::DatabasePath is shared by the whole process, and tests
// redirect the store by changing it.
class EventStore : public ::testing::Test {
protected:
    // The instrument's values differ from those in storeHeader, so a stored row shows its source:
    // alarm heads take serial and station from the block but RomNum 4711 from the instrument,
    // while power and setting heads take INST-9 and HALL.
    void SetUp() override
    {
        dbPath = dir.filePath(QStringLiteral("MORVEX.db"));
        ASSERT_TRUE(modMain::CreateLogDatabase(dbPath));
        AppGlobals::DatabasePath = dbPath;
        instrument.setSerialNo(QStringLiteral("INST-9"));
        instrument.setStationID(QStringLiteral("HALL"));
        instrument.setUserID(QString());
        instrument.setRomNumber(4711);
    }
    // The path points into a directory that is removed with the fixture, so it must not outlive
    // the test in the global.
    void TearDown() override { AppGlobals::DatabasePath.clear(); }

    QString imagePath() const { return dir.filePath(QStringLiteral("MORVEX.DAT")); }

    // Reads dbPath and not AppGlobals::DatabasePath, so a test that has redirected the global
    // can't use it to look at the other file. ASSERT macros don't compile in a function that
    // returns a value, so a failed query is recorded and the list still returned; callers check
    // its size before they index it.
    QList<DbRow> rows(const QString &sql, const QVariantList &params = {})
    {
        LogDatabase db;
        QList<DbRow> out;
        EXPECT_TRUE(db.open(dbPath));
        EXPECT_TRUE(db.select(sql, params, out)) << db.lastError().toStdString();
        return out;
    }

    template <class Collection>
    void storeAll(Collection &c)
    {
        // Items are numbered from 1 to Count() inclusive. The instrument is set ahead of each
        // Update because a power item without one refuses to store.
        for (qsizetype i = 1; i <= c.Count(); ++i) {
            c.Item(i)->setInstrument(&instrument);
            QString error;
            EXPECT_TRUE(c.Item(i)->Update(StoreDatabase(), &error)) << error.toStdString();
        }
    }

    QTemporaryDir dir;
    QString dbPath;
    imagebuilder::ImageBuilder image;
    clsInstrument instrument;
};

} // namespace

TEST_F(EventStore, AlarmEventsOfTwoInstruments)
{
    // Five records go in and four rows come out: this block's two records for channel 0 with kind
    // 1 differ only in their last value, 10 and 11, and that doesn't make them separate events.
    image.put(kAlarmEventArea, alarmEventBlock(storeHeader("SN1"), {{0, 1, 10}, {0, 1, 11}, {15, 0x20, 0}}));
    // Blocks lie kEventBlockSize apart and each becomes one item. This one repeats serial SN1 and
    // so must join the first block's head, while SN2 in the next block opens a second head.
    image.put(kAlarmEventArea + kEventBlockSize, alarmEventBlock(storeHeader("SN1"), {{1, 2, 5}}));
    image.put(kAlarmEventArea + 2 * kEventBlockSize, alarmEventBlock(storeHeader("SN2"), {{0, 2, 5}}));
    ASSERT_TRUE(image.save(imagePath()));

    clsAlarmEvents alarms;
    // Another apostrophe, this time in a value that comes from the collection and not from the
    // block.
    alarms.setModelName(QStringLiteral("MX'6"));
    ASSERT_TRUE(alarms.ReadBinaryLog(imagePath()));
    ASSERT_EQ(alarms.Count(), 3);
    storeAll(alarms);

    const QList<DbRow> heads = rows(QStringLiteral("SELECT * FROM Log_Head ORDER BY SeqNo"));
    ASSERT_EQ(heads.size(), 2);
    const DbRow &h = heads[0];
    EXPECT_EQ(h.value("SeqNo").toLongLong(), 1);
    EXPECT_EQ(h.value("Names").toString(), QStringLiteral("Alarm Events"));
    EXPECT_EQ(h.value("Types").toInt(), 5);
    EXPECT_EQ(h.value("SerialNo").toString(), QStringLiteral("SN1"));
    EXPECT_EQ(h.value("StationID").toString(), QStringLiteral("ST'1"));
    EXPECT_EQ(h.value("UserID").toString(), QString(16, QLatin1Char('-')));
    EXPECT_EQ(h.value("Model").toString(), QStringLiteral("MX'6"));
    EXPECT_EQ(h.value("FolderID").toString(), QStringLiteral("-----"));
    // RomNum is the instrument's 4711, although the serial and station above come from the block's
    // header.
    EXPECT_EQ(h.value("RomNum").toInt(), 4711);
    EXPECT_EQ(h.value("LogNo").toInt(), 77);
    EXPECT_EQ(h.value("Interval").toInt(), 30);
    EXPECT_EQ(h.value("LunchBreak").toInt(), 1);
    EXPECT_EQ(h.value("Sampling").toInt(), 0);
    EXPECT_EQ(h.value("Gas1Name").toString(), QStringLiteral("CO"));
    EXPECT_EQ(h.value("Gas1Name10").toString(), QStringLiteral("CO"));
    EXPECT_DOUBLE_EQ(h.value("Gas1Full").toDouble(), 500);
    // An enabled gas is stored as -1, not 1; queries on this column must not compare with 1.
    EXPECT_EQ(h.value("Gas1Enable").toInt(), -1);
    EXPECT_EQ(h.value("Gas1Unit").toString(), QStringLiteral("ppm"));
    // An unused gas slot is stored as a single blank, which is neither NULL nor the empty text.
    EXPECT_EQ(h.value("Gas2Name").toString(), QStringLiteral(" "));
    EXPECT_EQ(h.value("Gas2Name10").toString(), QStringLiteral(" "));
    // Columns that an alarm head doesn't fill stay NULL. The reload further down depends on this,
    // because it turns the NULL Gas1Full_l into -10000.
    EXPECT_TRUE(h.isNull("Last"));
    EXPECT_TRUE(h.isNull("Gas1Full_l"));
    EXPECT_TRUE(h.isNull("Gas1Pos"));
    EXPECT_FALSE(h.isNull("Gas8Name"));
    EXPECT_EQ(heads[1].value("SerialNo").toString(), QStringLiteral("SN2"));

    const QList<DbRow> events = rows(QStringLiteral("SELECT * FROM Alarm_Event ORDER BY SeqNo"));
    // The two WARNING records of channel 0 share the block's time: stored once.
    ASSERT_EQ(events.size(), 4);
    EXPECT_EQ(events[0].value("RelNo").toLongLong(), 1);
    // GasName joins name, full scale and unit, so CO with 500 and ppm gives CO(500ppm). GasName10
    // keeps the bare name.
    EXPECT_EQ(events[0].value("GasName").toString(), QStringLiteral("CO(500ppm)"));
    EXPECT_EQ(events[0].value("GasName10").toString(), QStringLiteral("CO"));
    EXPECT_EQ(events[0].value("Alarm_Type").toInt(), -10001);
    EXPECT_EQ(events[0].value("Dates").toString(), QStringLiteral("2024-05-06 07:08:09"));
    // Channel 15 has no gas name of its own: both name columns get the fixed text Body.
    EXPECT_EQ(events[1].value("GasNo").toInt(), 15);
    EXPECT_EQ(events[1].value("GasName").toString(), QStringLiteral("Body"));
    EXPECT_EQ(events[1].value("GasName10").toString(), QStringLiteral("Body"));
    // A gas without name or full scale.
    EXPECT_EQ(events[2].value("GasName").toString(), QStringLiteral("----(---)"));
    EXPECT_EQ(events[2].value("GasName10").toString(), QString());
    // This event came from the second block, yet its RelNo is 1: both SN1 blocks were filed under
    // the same head. The SN2 event after it has RelNo 2.
    EXPECT_EQ(events[2].value("RelNo").toLongLong(), 1);
    EXPECT_EQ(events[3].value("RelNo").toLongLong(), 2);

    // The same download stored again: nothing new, only the header dates move.
    {
        LogDatabase db;
        ASSERT_TRUE(db.open(dbPath));
        // An old, known date makes the update visible. If the second store left a head alone, the
        // last query of this step would still find that date.
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Log_Head SET Dates = '2000-01-01 00:00:00'")));
    }
    storeAll(alarms);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Log_Head")).size(), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Alarm_Event")).size(), 4);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Log_Head WHERE Dates = '2000-01-01 00:00:00'")).size(), 0);

    // Read back for the views: the second range was never stored.
    clsAlarmEvent view;
    // The sequence number chooses the head to reload; 1 is the SN1 head.
    view.setSeqNo(1);
    view.setModelName(QStringLiteral("MX'6"));
    ASSERT_TRUE(view.ReLoad(ExistingDatabase()));
    EXPECT_EQ(view.Header().SerialNo, QStringLiteral("SN1"));
    EXPECT_EQ(view.Header().FolderID, QStringLiteral("-----"));
    EXPECT_EQ(view.GasRecord(0)->Name, QStringLiteral("CO"));
    EXPECT_FLOAT_EQ(view.GasRecord(0)->Full, 500.f);
    // The second range is NULL in the table and comes back as the cleared value: -10000 as a
    // number for the full scale, and as text for the unit.
    EXPECT_FLOAT_EQ(view.GasRecord(0)->Full_l, -10000.f);
    EXPECT_EQ(view.GasRecord(0)->Unit_l, QStringLiteral("-10000"));
    // Head 1 has three stored events, but reloading an alarm item brings back its header without
    // them. The setting view in a later test does get its record.
    EXPECT_EQ(view.DataCount(), 0);
}

TEST_F(EventStore, TroubleEventsOfANewHeaderAreNotTested)
{
    // Two identical records. Alarm events drop such a repeat even under a new head, but trouble
    // events keep both, since they are compared with stored rows only once the head exists.
    image.put(kTroubleEventArea, troubleEventBlock(storeHeader("T1"), {{1, 0x20}, {1, 0x20}}));
    ASSERT_TRUE(image.save(imagePath()));
    clsTroubleEvents troubles;
    ASSERT_TRUE(troubles.ReadBinaryLog(imagePath()));
    storeAll(troubles);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Trouble_Event WHERE RelNo = 1")).size(), 2);
    const QList<DbRow> heads = rows(QStringLiteral("SELECT * FROM Log_Head"));
    ASSERT_EQ(heads.size(), 1);
    EXPECT_EQ(heads[0].value("Types").toInt(), 6);
    // The same kind of header gave the alarm head LogNo 77; a trouble head leaves the column NULL.
    EXPECT_TRUE(heads[0].isNull("LogNo"));
    // Once the header exists, each event is tested.
    storeAll(troubles);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Trouble_Event")).size(), 2);
}

TEST_F(EventStore, PowerAndSettingEventsAreFiledUnderTheInstrument)
{
    // The first two blocks share a time but differ in count and type, so the time alone decides
    // that the second is a repeat. Of the three records, 1 and 3 are stored.
    image.put(kPowerArea, powerEventBlock(1, {24, 1, 1, 8, 0, 0}, 1));
    image.put(kPowerArea + kEventBlockSize, powerEventBlock(2, {24, 1, 1, 8, 0, 0}, 0)); // same time
    image.put(kPowerArea + 2 * kEventBlockSize, powerEventBlock(3, {24, 1, 1, 17, 0, 0}, 0));
    // Both setting blocks carry the same change date with different numbers and data; only the
    // first is kept.
    image.put(kSettingArea, settingEventBlock({24, 1, 1, 8, 0, 0}, "P0001", QByteArray(501, '\x01')));
    image.put(kSettingArea + kSettingBlockSize,
              settingEventBlock({24, 1, 1, 8, 0, 0}, "P0002", QByteArray(501, '\x02')));
    ASSERT_TRUE(image.save(imagePath()));

    clsPowerEvents powers;
    powers.setModelName(QStringLiteral("MX-6"));
    clsSettingEvents settings;
    settings.setModelName(QStringLiteral("MX-6"));
    ASSERT_TRUE(powers.ReadBinaryLog(imagePath()));
    ASSERT_TRUE(settings.ReadBinaryLog(imagePath()));
    // The order matters for the checks below: powers are stored first and get head 1, settings get
    // head 2.
    storeAll(powers);
    storeAll(settings);

    const QList<DbRow> heads = rows(QStringLiteral("SELECT * FROM Log_Head ORDER BY SeqNo"));
    ASSERT_EQ(heads.size(), 2);
    for (const DbRow &h : heads) {
        EXPECT_EQ(h.value("SerialNo").toString(), QStringLiteral("INST-9"));
        EXPECT_EQ(h.value("StationID").toString(), QStringLiteral("HALL"));
        EXPECT_EQ(h.value("UserID").toString(), QString(16, QLatin1Char('-')));
        EXPECT_EQ(h.value("Interval").toInt(), 0);
        EXPECT_TRUE(h.isNull("LogNo"));
        EXPECT_FALSE(h.isNull("Gas6Name"));
        EXPECT_TRUE(h.isNull("Gas7Name"));
        EXPECT_DOUBLE_EQ(h.value("Gas1AlarmH").toDouble(), -10000);
    }
    EXPECT_EQ(heads[0].value("Types").toInt(), 7);
    EXPECT_EQ(heads[1].value("Types").toInt(), 14);
    EXPECT_EQ(heads[1].value("Names").toString(), QStringLiteral("Setting Events"));

    const QList<DbRow> power = rows(QStringLiteral("SELECT * FROM Power_Event ORDER BY SeqNo"));
    ASSERT_EQ(power.size(), 2); // the second record has the first one's time
    EXPECT_EQ(power[0].value("LogCnt").toInt(), 1);
    // The block's type 1 is stored as -1, and 0 stays 0.
    EXPECT_EQ(power[0].value("Power_Type").toInt(), -1);
    EXPECT_EQ(power[1].value("LogCnt").toInt(), 3);
    EXPECT_EQ(power[1].value("Power_Type").toInt(), 0);
    // The skipped record uses up no sequence number: the third block's event is row 2.
    EXPECT_EQ(power[1].value("SeqNo").toLongLong(), 2);

    const QList<DbRow> setting = rows(QStringLiteral("SELECT * FROM Setting_Event"));
    ASSERT_EQ(setting.size(), 1);
    EXPECT_EQ(setting[0].value("Pno").toString(), QStringLiteral("P0001"));
    // Each of the 501 data bytes is stored as two hex digits, so the text is 1002 characters of
    // repeated 01.
    EXPECT_EQ(setting[0].value("SettingData").toString(),
              QString(501, QLatin1Char('x')).replace(QStringLiteral("x"), QStringLiteral("01")));
    EXPECT_EQ(setting[0].value("ChangeDate").toString(), QStringLiteral("2024-01-01 08:00:00"));
    EXPECT_EQ(setting[0].value("RelNo").toLongLong(), 2);

    clsSettingEvent view;
    view.setSeqNo(2);
    view.setModelName(QStringLiteral("MX-6"));
    ASSERT_TRUE(view.ReLoad(ExistingDatabase()));
    EXPECT_EQ(view.Header().Names, QStringLiteral("Setting Events"));
    EXPECT_EQ(view.Header().FolderID, QStringLiteral("-----"));
    EXPECT_EQ(view.Header().SerialNo, QStringLiteral("INST-9"));
    EXPECT_EQ(
        view.Header().Interval + view.Header().Sampling + view.Header().Dcount + view.Header().LunchBreak, 0);
    ASSERT_EQ(view.DataCount(), 1);
    EXPECT_EQ(view.rows()[0].Pno, QStringLiteral("P0001"));

    // Another instrument's download of the same records is a log of its own.
    instrument.setSerialNo(QStringLiteral("INST-10"));
    storeAll(powers);
    // The serial is part of what identifies a head. INST-10 therefore gets its own power head, and
    // the two events are stored again under it: 2 + 2 = 4 rows.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Log_Head WHERE Types = 7")).size(), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Power_Event")).size(), 4);
}

TEST_F(EventStore, NothingToStoreTouchesNothing)
{
    clsAlarmEvent a;
    // The path names a file that doesn't exist. An item without records must return success before
    // it needs the database or an instrument, and must not create the file.
    AppGlobals::DatabasePath = dir.filePath(QStringLiteral("missing.db"));
    a.ClearDatas();
    QString error;
    EXPECT_TRUE(a.Update(StoreDatabase(), &error));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.db"))));
}

TEST_F(EventStore, FailuresStoreNothing)
{
    // A record whose channel has no gas record ends the store with nothing of it kept.
    image.put(kAlarmEventArea, alarmEventBlock(storeHeader("SN1"), {{0, 1, 10}, {9, 1, 10}}));
    image.put(kPowerArea, powerEventBlock(1, {24, 1, 1, 8, 0, 0}, 1));
    ASSERT_TRUE(image.save(imagePath()));
    clsAlarmEvents alarms;
    ASSERT_TRUE(alarms.ReadBinaryLog(imagePath()));
    alarms.Item(1)->setInstrument(&instrument);
    QString error;
    EXPECT_FALSE(alarms.Item(1)->Update(StoreDatabase(), &error));
    EXPECT_FALSE(error.isEmpty());
    // The record for channel 0 is valid by itself, so empty tables show that neither it nor the
    // head stays behind when the record for channel 9 fails.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Log_Head")).size(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Alarm_Event")).size(), 0);

    // A power item needs its instrument.
    clsPowerEvents powers;
    ASSERT_TRUE(powers.ReadBinaryLog(imagePath()));
    // No instrument has been set on this item. A power block has no serial number to fall back on,
    // so there is nothing to file it under.
    EXPECT_FALSE(powers.Item(1)->Update(StoreDatabase(), &error));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Log_Head")).size(), 0);

    // A missing database file is a failure, not an empty store.
    AppGlobals::DatabasePath = dir.filePath(QStringLiteral("gone.db"));
    // The item is emptied and filled again from one block, then given its instrument, so that the
    // missing file is the only reason left for the failure.
    powers.Item(1)->ClearDatas();
    powers.Item(1)->SetData(powerEventBlock(1, {24, 1, 1, 8, 0, 0}, 1));
    powers.Item(1)->setInstrument(&instrument);
    EXPECT_FALSE(powers.Item(1)->Update(StoreDatabase(), &error));
    // A database that can't be opened is reported through the return value alone. Error() is set
    // when the header lookup fails, as the next test shows.
    EXPECT_FALSE(powers.Item(1)->Error());
}

TEST_F(EventStore, AFailedHeaderLookupSetsErrorAndStoresNothing)
{
    // A database file without the log tables: the lookup itself fails.
    const QString other = dir.filePath(QStringLiteral("other.db"));
    {
        LogDatabase db;
        ASSERT_TRUE(db.create(other));
        // With Alarm_Event present and the head table absent, the file opens normally and the
        // failure comes from the lookup.
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Alarm_Event (SeqNo INTEGER)")));
    }
    AppGlobals::DatabasePath = other;
    clsAlarmEvent a;
    QByteArray block = alarmEventBlock(storeHeader("SN1"), {{0, 1, 10}});
    int p = 0;
    ASSERT_TRUE(a.SetHeaderA(block, p));
    // SetHeaderA has moved p to the end of the header; two more bytes lie between it and the first
    // record.
    p += 2;
    ASSERT_TRUE(a.SetData(block, p));
    a.setInstrument(&instrument);
    QString error;
    EXPECT_FALSE(a.Update(StoreDatabase(), &error));
    EXPECT_TRUE(a.Error());
    // The rows helper reads the fixture's own database, so the count in the other file needs a
    // separate connection.
    LogDatabase db;
    ASSERT_TRUE(db.open(other));
    QVariant count;
    ASSERT_TRUE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Alarm_Event"), {}, count));
    EXPECT_EQ(count.toInt(), 0);
}

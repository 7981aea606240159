// The stored columns of the four event kinds: which Log_head and event-table
// columns each insert writes, with which values, and which stay Null.
#include "EventEncoders.h"
#include "ImageBuilder.h"
#include "StoredColumns.h"

#include "records/clsAlarmEvents.h"
#include "records/clsPowerEvents.h"
#include "records/clsSettingEvents.h"
#include "records/clsTroubleEvents.h"
#include "support/LogStoreFixture.h"
#include "support/RecordSamples.h"
#include "support/StoreDatabase.h"

#include <gtest/gtest.h>

using namespace EventEncoders;
using namespace StoredColumns;

namespace {

// The 19 gas columns every event kind's Log_head insert names.
const QStringList kEventGas = headGas();

// Slot 0: CO 500 ppm with a 100 ppm ratio; slot 1 named by an entry without
// a name or full scale; slots 2 to 5 as clearing leaves them; 6 and 7 as
// built.
HeaderA header()
{
    HeaderA h = recordsample::eventHeader("SN1", "ST", "USER");
    // The value 0x0064 is 100 in decimal, which the header row test expects back as the text "100"
    // in Gas1Ratio.
    h.gases[0].ratio = 0x0064;
    return h;
}

// Fixture for the column tests. A test puts encoded blocks into the image, scanAndStore turns them
// into database rows, and the test then reads the tables back and compares the cells as text.
class EventColumns : public LogStoreFixture {
protected:
    // The number handed to the base fixture comes back as the text "4711" in the RomNum column of
    // the Log_head rows.
    EventColumns() : LogStoreFixture(4711) {}
    void SetUp() override
    {
        // These three IDs differ on purpose from the "SN1", "ST" and "USER" of header(). A stored
        // row therefore shows whether its IDs came from the event block or from the instrument;
        // with equal values the two sources could not be told apart.
        LogStoreFixture::SetUp();
        instrument.setSerialNo(QStringLiteral("INST-9"));
        instrument.setStationID(QStringLiteral("HALL"));
        instrument.setUserID(QStringLiteral("OPERATOR"));
    }
    QString imagePath() const { return dir.filePath(QStringLiteral("MORVEX.DAT")); }

    // Saves the image, lets the collection read it back from disk, and stores each item found. The
    // whole image is written again on each call, so one test can run several collections over the
    // same set of blocks. A failed ASSERT leaves this helper only; the calling test carries on
    // with its next statement.
    template <class Collection>
    void scanAndStore(Collection &c)
    {
        ASSERT_TRUE(image.save(imagePath()));
        // This name is what the Model column of the header rows is expected to hold.
        c.setModelName(QStringLiteral("MX-6"));
        ASSERT_TRUE(c.ReadBinaryLog(imagePath()));
        // Without this check a scan that finds nothing would skip the loop and pass, and the
        // failure would show up later as missing rows.
        ASSERT_GT(c.Count(), 0);
        // Items are numbered from 1, so the loop runs up to and including Count().
        for (qsizetype i = 1; i <= c.Count(); ++i) {
            // The instrument has to be attached before Update, because the power and setting rows
            // take their user, station and serial number from it.
            c.Item(i)->setInstrument(&instrument);
            QString error;
            // A nonfatal check, so the remaining items are still stored after one fails, and the
            // error text is printed with the failure.
            EXPECT_TRUE(c.Item(i)->Update(StoreDatabase(), &error)) << error.toStdString();
        }
    }
    // Returns the row with the lowest SeqNo. An empty table is reported by name and gives an empty
    // DbRow, so first() is not called on an empty list. The check is an EXPECT because a fatal
    // assertion cannot be used in a function that returns a value.
    DbRow only(const QString &table)
    {
        const QList<DbRow> r = rows(QStringLiteral("SELECT * FROM %1 ORDER BY SeqNo").arg(table));
        EXPECT_FALSE(r.isEmpty()) << table.toStdString();
        return r.isEmpty() ? DbRow() : r.first();
    }

    imagebuilder::ImageBuilder image;
};

} // namespace

// Alarm and trouble rows carry the block's IDs and header fields and eight
// gas groups; the alarm row also its log number.
TEST_F(EventColumns, AlarmAndTroubleHeaderRows)
{
    // Both blocks go into the image before the first scan. Each collection must pick out its own
    // area, and the two header rows expected below show that neither one stores the other's block.
    image.put(kAlarmEventArea, alarmEventBlock(header(), {{0, 1, 10}}));
    image.put(kTroubleEventArea, troubleEventBlock(header(), {{0, 0x20}}));
    clsAlarmEvents alarms;
    scanAndStore(alarms);
    clsTroubleEvents troubles;
    scanAndStore(troubles);

    // Sorting by SeqNo gives the rows in the order they were stored, alarm first and trouble
    // second. The kinds table below is in the same order and is matched by index.
    const QList<DbRow> heads = rows(QStringLiteral("SELECT * FROM Log_head ORDER BY SeqNo"));
    // Fatal, because the loop below reads heads[0] and heads[1] without a further check.
    ASSERT_EQ(heads.size(), 2);
    const struct {
        const char *kind;
        bool logNo;
        const char *types;
        const char *names;
    } kinds[] = {{"alarm", true, "5", "Alarm Events"}, {"trouble", false, "6", "Trouble Events"}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(kinds[k].kind);
        const DbRow &h = heads[k];
        // LogNo is added to the expected list for the alarm row alone, so the trouble row has to
        // leave that column Null.
        QStringList named = commonHead() + gasColumns(8, kEventGas);
        if (kinds[k].logNo)
            named << QStringLiteral("LogNo");
        expectFilledExactly(h, named);
        // Column groups count from 1 and slots from 0: Gas1 is slot 0, Gas3 is slot 2 and Gas8 is
        // slot 7. The IDs expected here are those of the block header, although the attached
        // instrument carries others. An enabled gas is stored as -1 and a disabled one as 0.
        expectCells(h, {
                           {"Names", kinds[k].names},
                           {"Types", kinds[k].types},
                           {"UserID", "USER"},
                           {"StationID", "ST"},
                           {"SerialNo", "SN1"},
                           {"RomNum", "4711"},
                           {"Interval", "30"},
                           {"Sampling", "0"},
                           {"Dcount", "0"},
                           {"LunchBreak", "1"},
                           {"FolderID", "-----"},
                           {"Model", "MX-6"},
                           // A parsed gas.
                           {"Gas1Name", "CO"},
                           {"Gas1Name10", "CO"},
                           {"Gas1Full", "500"},
                           {"Gas1Unit", "ppm"},
                           {"Gas1Point", "0"},
                           {"Gas1Enable", "-1"},
                           {"Gas1Ratio", "100"},
                           {"Gas1LoFlag", "0"},
                           // A slot as clearing leaves it: blank texts, -10000,
                           // 1900-01-01; AlarmH keeps the 0 of a new item.
                           {"Gas3Name", " "},
                           {"Gas3Unit", " "},
                           {"Gas3Name10", " "},
                           {"Gas3Full", "-10000"},
                           {"Gas3Point", "-10000"},
                           {"Gas3Ratio", "-10000"},
                           {"Gas3MaxDate", "1900-01-01 00:00:00"},
                           {"Gas3Enable", "0"},
                           {"Gas3AlarmH", "0"},
                           {"Gas3LoFlag", "0"},
                           // Slots clearing does not reach hold the zero values of
                           // a new item: 0, a blank text, day 0.
                           {"Gas8Name", " "},
                           {"Gas8Full", "0"},
                           {"Gas8Point", "0"},
                           {"Gas8Ratio", "0"},
                           {"Gas8MaxDate", "1899-12-30 00:00:00"},
                           {"Gas8Enable", "0"},
                       });
    }
}

// Power and setting rows are filed under the instrument, with zero header
// fields and six gas groups.
TEST_F(EventColumns, PowerAndSettingHeaderRows)
{
    // Neither block carries an event header or gas entries, so what the header rows hold must come
    // from the instrument and from the cleared state of the items.
    image.put(kPowerArea, powerEventBlock(1, {24, 1, 1, 8, 0, 0}, 1));
    image.put(kSettingArea, settingEventBlock({24, 1, 1, 8, 0, 0}, "P0001", QByteArray(501, '\x01')));
    clsPowerEvents powers;
    scanAndStore(powers);
    clsSettingEvents settings;
    scanAndStore(settings);

    // The scan order again decides the row order: power is index 0 and setting is index 1 in both
    // arrays below.
    const QList<DbRow> heads = rows(QStringLiteral("SELECT * FROM Log_head ORDER BY SeqNo"));
    ASSERT_EQ(heads.size(), 2);
    const char *const names[] = {"Power Events", "Setting Events"};
    const char *const types[] = {"7", "14"};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(names[k]);
        // Six gas groups are named here, so the Gas7 and Gas8 columns stay Null, and so does
        // LogNo.
        expectFilledExactly(heads[k], commonHead() + gasColumns(6, kEventGas));
        // Even Gas1 shows the cleared state, since no gas was parsed. Its AlarmH is -10000,
        // whereas a cleared slot of an alarm or trouble row keeps 0 there.
        expectCells(heads[k], {
                                  {"Names", names[k]},
                                  {"Types", types[k]},
                                  {"UserID", "OPERATOR"},
                                  {"StationID", "HALL"},
                                  {"SerialNo", "INST-9"},
                                  {"RomNum", "4711"},
                                  {"Interval", "0"},
                                  {"Sampling", "0"},
                                  {"Dcount", "0"},
                                  {"LunchBreak", "0"},
                                  {"FolderID", "-----"},
                                  {"Model", "MX-6"},
                                  {"Gas1Name", " "},
                                  {"Gas1Name10", " "},
                                  {"Gas1Unit", " "},
                                  {"Gas1Full", "-10000"},
                                  {"Gas1Point", "-10000"},
                                  {"Gas1AlarmH", "-10000"},
                                  {"Gas1MinDate", "1900-01-01 00:00:00"},
                                  {"Gas1Enable", "0"},
                                  {"Gas6LoFlag", "0"},
                              });
    }
}

// The event tables: exactly the columns their inserts name.
TEST_F(EventColumns, EventRows)
{
    // Channel 0 has a gas; channel 4 is a cleared slot without a name.
    image.put(kAlarmEventArea, alarmEventBlock(header(), {{0, 1, 10}, {4, 2, 10}, {15, 0x20, 0}}));
    image.put(kTroubleEventArea, troubleEventBlock(header(), {{4, 0x20}}));
    // The first argument is expected back as LogCnt and the last as Power_Type. The year byte 24
    // reads as 2024.
    image.put(kPowerArea, powerEventBlock(5, {24, 1, 1, 8, 0, 0}, 0));
    image.put(kSettingArea, settingEventBlock({24, 1, 2, 9, 0, 0}, "P0002", QByteArray(501, '\x02')));
    clsAlarmEvents alarms;
    scanAndStore(alarms);
    clsTroubleEvents troubles;
    scanAndStore(troubles);
    clsPowerEvents powers;
    scanAndStore(powers);
    clsSettingEvents settings;
    scanAndStore(settings);

    // Alarm_Event and Trouble_Event share this column list.
    const QStringList gasEvent{QStringLiteral("SeqNo"),     QStringLiteral("RelNo"),
                               QStringLiteral("GasNo"),     QStringLiteral("GasName"),
                               QStringLiteral("GasName10"), QStringLiteral("Alarm_Type"),
                               QStringLiteral("Dates")};
    const QList<DbRow> alarm = rows(QStringLiteral("SELECT * FROM Alarm_Event ORDER BY SeqNo"));
    // One block with three entries has to give three rows in entry order, which the indexes 0 to 2
    // below depend on.
    ASSERT_EQ(alarm.size(), 3);
    for (const DbRow &r : alarm)
        expectFilledExactly(r, gasEvent);
    // GasName joins name, full scale and unit: CO, 500 and ppm give "CO(500ppm)", while GasName10
    // holds the bare name. The entry {0, 1, 10} is expected as GasNo 0 with Alarm_Type -10001.
    expectCells(alarm[0], {{"GasNo", "0"},
                           {"GasName", "CO(500ppm)"},
                           {"GasName10", "CO"},
                           {"Alarm_Type", "-10001"},
                           {"Dates", "2024-05-06 07:08:09"}});
    // A gas without a name: the header text of no gas, and an empty name.
    expectCells(alarm[1], {{"GasNo", "4"}, {"GasName", "----(---)"}, {"GasName10", ""}});
    // Channel 15 lies beyond the eight gas slots and gets the fixed text "Body" in both name
    // columns.
    expectCells(alarm[2], {{"GasNo", "15"}, {"GasName", "Body"}, {"GasName10", "Body"}});

    const DbRow trouble = only(QStringLiteral("Trouble_Event"));
    expectFilledExactly(trouble, gasEvent);
    // Slot 4 has no name here either, so the texts must equal those of the second alarm row.
    expectCells(trouble, {{"GasName", "----(---)"}, {"GasName10", ""}});

    const DbRow power = only(QStringLiteral("Power_Event"));
    expectFilledExactly(power, {QStringLiteral("SeqNo"), QStringLiteral("RelNo"), QStringLiteral("LogCnt"),
                                QStringLiteral("Dates"), QStringLiteral("Power_Type")});
    // A Power_Type of 0 is a real value and must be stored as 0, not left Null.
    expectCells(power, {{"LogCnt", "5"}, {"Dates", "2024-01-01 08:00:00"}, {"Power_Type", "0"}});

    const DbRow setting = only(QStringLiteral("Setting_Event"));
    expectFilledExactly(setting,
                        {QStringLiteral("SeqNo"), QStringLiteral("RelNo"), QStringLiteral("Dates"),
                         QStringLiteral("ChangeDate"), QStringLiteral("Pno"), QStringLiteral("SettingData")});
    // ChangeDate carries the date bytes of the block: 24, 1, 2, 9, 0, 0 become 2024-01-02
    // 09:00:00. Dates and SettingData are checked above for being filled, not for their content.
    expectCells(setting, {{"ChangeDate", "2024-01-02 09:00:00"}, {"Pno", "P0002"}});
}

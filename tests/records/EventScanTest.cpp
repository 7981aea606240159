// The event area scans over memory images written by the event encoders.
#include "EventEncoders.h"
#include "ImageBuilder.h"

#include "records/clsAlarmEvents.h"
#include "records/clsPowerEvents.h"
#include "records/clsSettingEvents.h"
#include "records/clsTroubleEvents.h"
#include "shared/AppGlobals.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace EventEncoders;

namespace {

// One gas entry puts the first record of such a block at 58 + 24 + 10 + 2 = 94, which the record
// counts further down rely on. Station and user have defaults, so the test instruments differ by
// serial number alone.
HeaderA instrumentHeader(const QByteArray &serial, const QByteArray &station = "ST1",
                         const QByteArray &user = "U1")
{
    HeaderA h;
    h.serialNo = serial;
    h.stationId = station;
    h.userId = user;
    GasEntry g;
    g.code = 2;
    g.name = "CO";
    g.full = 500;
    g.pointUnit = 0x20;
    h.gases = {g};
    h.start = {24, 5, 6, 7, 8, 9};
    return h;
}

// An item's key is a blank, the letter L and the byte offset of its block in the image, so offset
// 0x100 ends in L256.
QString key(int offset)
{
    return QStringLiteral(" L") + QString::number(offset);
}

// The member initializer saves the old mode before the constructor body changes it, and the
// destructor puts it back even when a failed ASSERT leaves the test early. Otherwise the mode
// would leak into later tests.
struct DebugModeScope {
    bool saved = AppGlobals::DebugMode;
    explicit DebugModeScope(bool on) { AppGlobals::DebugMode = on; }
    ~DebugModeScope() { AppGlobals::DebugMode = saved; }
};

// A test puts its blocks into the image, calls write and then scans; the scans read the file, so a
// block put after write is not seen.
class EventScan : public ::testing::Test {
protected:
    QTemporaryDir dir;
    imagebuilder::ImageBuilder image;
    QString path() const { return dir.filePath(QStringLiteral("MORVEX.DAT")); }
    void write() { ASSERT_TRUE(image.save(path())); }
};

} // namespace

// Finding no used block is a success: ReadBinaryLog returns true and the collection stays empty.
TEST_F(EventScan, ErasedAreasGiveEmptyCollections)
{
    write();
    clsAlarmEvents alarms;
    clsTroubleEvents troubles;
    clsPowerEvents powers;
    clsSettingEvents settings;
    EXPECT_TRUE(alarms.ReadBinaryLog(path()));
    EXPECT_TRUE(troubles.ReadBinaryLog(path()));
    EXPECT_TRUE(powers.ReadBinaryLog(path()));
    EXPECT_TRUE(settings.ReadBinaryLog(path()));
    EXPECT_EQ(alarms.Count() + troubles.Count() + powers.Count() + settings.Count(), 0);
}

// What marks a block as used differs by area. A power block begins with its log number, so 0xFF00
// starts with an FF byte and still counts, while changing just the second mark byte of an alarm
// block to FF hides it.
TEST_F(EventScan, UsedBlockTestsPerArea)
{
    // A power block beginning FF 00 is used; an alarm block beginning EE FF is not.
    QByteArray power = powerEventBlock(0xFF00, {24, 1, 2, 3, 4, 5}, 1);
    image.put(kPowerArea + 0x100, power);
    QByteArray notMarked = alarmEventBlock(instrumentHeader("A"), {{0, 1, 10}});
    notMarked[1] = char(0xFF);
    image.put(kAlarmEventArea, notMarked);
    QByteArray setting = settingEventBlock({24, 1, 2, 3, 4, 5}, "P1", QByteArray(501, '\x11'));
    setting[0] = char(0xFF);
    setting[1] = char(0xFE);
    image.put(kSettingArea + 3 * kSettingBlockSize, setting);
    write();

    clsPowerEvents powers;
    ASSERT_TRUE(powers.ReadBinaryLog(path()));
    ASSERT_EQ(powers.Count(), 1);
    // The power area starts at offset 0, so the offset within the area is also the key offset.
    EXPECT_EQ(powers.Item(1)->Key(), key(0x100));
    EXPECT_EQ(powers.Item(1)->LogCnt(0), 0xFF00);

    clsAlarmEvents alarms;
    EXPECT_TRUE(alarms.ReadBinaryLog(path()));
    EXPECT_EQ(alarms.Count(), 0);

    clsSettingEvents settings;
    ASSERT_TRUE(settings.ReadBinaryLog(path()));
    ASSERT_EQ(settings.Count(), 1);
    EXPECT_EQ(settings.Item(1)->Key(), key(kSettingArea + 3 * kSettingBlockSize));
    EXPECT_EQ(settings.Item(1)->DataCount(), 1);
}

// Blocks go in as 5, 0 and 255 and must come out by offset, with the empty blocks between them
// skipped instead of being taken as the end of the log.
TEST_F(EventScan, AlarmBlocksInOffsetOrderAcrossGaps)
{
    image.put(kAlarmEventArea + 5 * kEventBlockSize,
              alarmEventBlock(instrumentHeader("SN1"), {{0, 1, 10}, {0, 2, 20}, {15, 0x20, 0}}));
    image.put(kAlarmEventArea, alarmEventBlock(instrumentHeader("SN1"), {{0, 1, 11}}));
    image.put(kAlarmEventArea + 255 * kEventBlockSize, alarmEventBlock(instrumentHeader("SN2"), {}));
    write();

    clsAlarmEvents alarms;
    alarms.setModelName(QStringLiteral("MX-6"));
    ASSERT_TRUE(alarms.ReadBinaryLog(path()));
    ASSERT_EQ(alarms.Count(), 3);
    // 393216 is 0x60000, written out so that the key text is checked without the helper.
    EXPECT_EQ(alarms.Item(1)->Key(), QStringLiteral(" L393216"));
    EXPECT_EQ(alarms.Item(2)->Key(), key(kAlarmEventArea + 5 * kEventBlockSize));
    EXPECT_EQ(alarms.Item(3)->Key(), key(kAlarmEventArea + 255 * kEventBlockSize));
    EXPECT_EQ(alarms.Item(1)->DataCount(), 1);
    EXPECT_EQ(alarms.Item(2)->DataCount(), 3);
    EXPECT_EQ(alarms.Item(2)->GasNo(2), 15);
    EXPECT_EQ(alarms.Item(3)->DataCount(), 0); // header followed by the end byte
    EXPECT_EQ(alarms.Item(3)->Header().SerialNo, QStringLiteral("SN2"));
    // Items take the model name from the collection, which is why it is set before the scan.
    EXPECT_EQ(alarms.Item(1)->ModelName(), QStringLiteral("MX-6"));
    EXPECT_EQ(alarms.Item(key(kAlarmEventArea + 5 * kEventBlockSize)), alarms.Item(2));
    // Positions count from 1; a position or key that does not exist gives a null pointer.
    EXPECT_EQ(alarms.Item(0), nullptr);
    EXPECT_EQ(alarms.Item(4), nullptr);
    EXPECT_EQ(alarms.Item(QStringLiteral(" L1")), nullptr);
}

// The second block has no end byte, so the bytes after its one real record are read as records
// too. Reading has to stop at the block's own 256 bytes, or it would run into the third block.
TEST_F(EventScan, AlarmBlockWithoutEndByteIsBoundedAndTheScanGoesOn)
{
    image.put(kAlarmEventArea, alarmEventBlock(instrumentHeader("SN1"), {{0, 1, 10}}));
    image.put(kAlarmEventArea + kEventBlockSize, alarmEventBlock(instrumentHeader("SN1"), {{1, 2, 5}}, true));
    image.put(kAlarmEventArea + 2 * kEventBlockSize, alarmEventBlock(instrumentHeader("SN1"), {{2, 4, 5}}));
    write();

    clsAlarmEvents alarms;
    EXPECT_TRUE(alarms.ReadBinaryLog(path()));
    EXPECT_TRUE(alarms.ScanError().isEmpty());
    ASSERT_EQ(alarms.Count(), 3);
    // 256 - (58 + 24 + 10 + 2) bytes hold 40 whole records; the 2 bytes left are not one.
    EXPECT_EQ(alarms.Item(2)->DataCount(), (256 - 94) / 4);
    EXPECT_EQ(alarms.Item(3)->DataCount(), 1);
}

// Trouble records take two bytes, so 200 of them need 400 where 256 - 94 = 162 are free; reading
// stops after 81.
TEST_F(EventScan, TroubleRecordsRunToTheEndByteOrTheBlockEnd)
{
    std::vector<TroubleRecord> many;
    for (int i = 0; i < 200; ++i)
        many.push_back({quint8(i % 3), quint8(0x20 + i % 5)});
    image.put(kTroubleEventArea,
              troubleEventBlock(instrumentHeader("T1"), {{1, 0x20}, {15, 0x21}, {2, 0x22}}));
    image.put(kTroubleEventArea + kEventBlockSize, troubleEventBlock(instrumentHeader("T1"), many));
    write();

    clsTroubleEvents troubles;
    ASSERT_TRUE(troubles.ReadBinaryLog(path()));
    ASSERT_EQ(troubles.Count(), 2);
    EXPECT_EQ(troubles.Item(1)->DataCount(), 3);
    EXPECT_EQ(troubles.Item(1)->Events(2), -10034);
    EXPECT_EQ(troubles.Item(2)->DataCount(), (256 - 94) / 2);
}

// Items are found again by key, so the second scan leaves the count at 1. The rows differ by kind:
// alarm items start over, while the other three append, so scanning twice into the same collection
// doubles their rows.
TEST_F(EventScan, SecondScanReusesItems)
{
    image.put(kAlarmEventArea, alarmEventBlock(instrumentHeader("SN1"), {{0, 1, 10}, {0, 2, 10}}));
    image.put(kTroubleEventArea, troubleEventBlock(instrumentHeader("SN1"), {{0, 0x20}}));
    image.put(kPowerArea, powerEventBlock(1, {24, 1, 1, 0, 0, 0}, 1));
    image.put(kSettingArea, settingEventBlock({24, 1, 1, 0, 0, 0}, "P", {}));
    write();

    clsAlarmEvents alarms;
    clsTroubleEvents troubles;
    clsPowerEvents powers;
    clsSettingEvents settings;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(alarms.ReadBinaryLog(path()));
        ASSERT_TRUE(troubles.ReadBinaryLog(path()));
        ASSERT_TRUE(powers.ReadBinaryLog(path()));
        ASSERT_TRUE(settings.ReadBinaryLog(path()));
    }
    EXPECT_EQ(alarms.Count(), 1);
    EXPECT_EQ(alarms.Item(1)->DataCount(), 2);   // cleared and parsed afresh
    EXPECT_EQ(troubles.Item(1)->DataCount(), 2); // rows of the second scan follow the first's
    EXPECT_EQ(powers.Item(1)->DataCount(), 2);
    EXPECT_EQ(settings.Item(1)->DataCount(), 2);
    EXPECT_EQ(powers.Item(1)->Key(), QStringLiteral(" L0"));

    alarms.Clear();
    EXPECT_EQ(alarms.Count(), 0);
}

// The first two serials have thirteen characters and agree in twelve, so three blocks leave two
// known keys. Outside debug mode the scan neither writes the message nor collects keys.
TEST_F(EventScan, DebugModeReportsEachInstrumentOnce)
{
    image.put(kAlarmEventArea, alarmEventBlock(instrumentHeader("SN-000000001A"), {}));
    image.put(kAlarmEventArea + kEventBlockSize, alarmEventBlock(instrumentHeader("SN-000000001B"), {}));
    image.put(kAlarmEventArea + 2 * kEventBlockSize, alarmEventBlock(instrumentHeader("SN2"), {}));
    image.put(kPowerArea, powerEventBlock(1, {24, 1, 1, 0, 0, 0}, 1));
    image.put(kPowerArea + kEventBlockSize, powerEventBlock(2, {24, 1, 1, 0, 0, 1}, 0));
    write();

    {
        DebugModeScope debug(false);
        clsAlarmEvents alarms;
        alarms.setMessageString(QStringLiteral("kept"));
        ASSERT_TRUE(alarms.ReadBinaryLog(path()));
        EXPECT_EQ(alarms.MessageString(), QStringLiteral("kept"));
        EXPECT_TRUE(alarms.KnownKeys()[0].isEmpty());
    }
    DebugModeScope debug(true);
    clsAlarmEvents alarms;
    ASSERT_TRUE(alarms.ReadBinaryLog(path()));
    EXPECT_EQ(alarms.MessageString(), QStringLiteral("New Data! Name - Alarm Events"));
    // Serial numbers that differ only after their twelfth character are one instrument.
    EXPECT_EQ(alarms.KnownKeys()[0],
              clsAlarmEvents::MakeDataKey(QStringLiteral("SN-000000001"), QStringLiteral("ST1"),
                                          QStringLiteral("U1")));
    EXPECT_EQ(alarms.KnownKeys()[0].size(), 32);
    EXPECT_FALSE(alarms.KnownKeys()[1].isEmpty());
    EXPECT_TRUE(alarms.KnownKeys()[2].isEmpty());

    clsPowerEvents powers;
    ASSERT_TRUE(powers.ReadBinaryLog(path()));
    EXPECT_EQ(powers.MessageString(), QStringLiteral("New Data! Name - Power Events"));
    // Power blocks carry no serial number, station or user, so both blocks share the key of 32
    // dashes and count as one instrument.
    EXPECT_EQ(powers.KnownKeys()[0], QString(32, QLatin1Char('-')));
    EXPECT_TRUE(powers.KnownKeys()[1].isEmpty());

    alarms.Clear();
    EXPECT_TRUE(alarms.KnownKeys()[0].isEmpty());
}

// The list holds 100 keys: SN0 to SN99 fill indexes 0 to 99 and SN100 finds no room. The items are
// not limited by it, so Count is still 101.
TEST_F(EventScan, AFullKnownKeyListDropsFurtherKeys)
{
    DebugModeScope debug(true);
    for (int i = 0; i < 101; ++i)
        image.put(kAlarmEventArea + i * kEventBlockSize,
                  alarmEventBlock(instrumentHeader(QByteArray("SN") + QByteArray::number(i)), {}));
    write();
    clsAlarmEvents alarms;
    ASSERT_TRUE(alarms.ReadBinaryLog(path()));
    EXPECT_EQ(alarms.Count(), 101);
    EXPECT_TRUE(alarms.KnownKeys()[99].startsWith(QStringLiteral("SN99")));
    // Emptied so that the message checked below can come from the second scan alone.
    alarms.setMessageString(QString());
    ASSERT_TRUE(alarms.ReadBinaryLog(path()));
    // The 101st instrument is never remembered, so it is reported again.
    EXPECT_EQ(alarms.MessageString(), QStringLiteral("New Data! Name - Alarm Events"));
}

TEST_F(EventScan, UnreadableImagesFailWithAReason)
{
    clsPowerEvents powers;
    EXPECT_FALSE(powers.ReadBinaryLog(dir.filePath(QStringLiteral("missing.DAT"))));
    EXPECT_FALSE(powers.ScanError().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.DAT")))); // not created

    // A short image is no image: nothing is taken from it.
    image.put(kTroubleEventArea, troubleEventBlock(instrumentHeader("T1"), {{1, 0x20}}));
    write();
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The cut lies ten blocks behind the start of the trouble area, so the used block is still
    // whole in the file; the scan must refuse the image by its size.
    ASSERT_TRUE(f.resize(kTroubleEventArea + 10 * kEventBlockSize));
    f.close();
    clsTroubleEvents troubles;
    EXPECT_FALSE(troubles.ReadBinaryLog(path()));
    EXPECT_EQ(troubles.Count(), 0);
    EXPECT_FALSE(troubles.ScanError().isEmpty());
}

TEST_F(EventScan, SelectedItemAndInstrument)
{
    image.put(kTroubleEventArea, troubleEventBlock(instrumentHeader("T1"), {{1, 0x20}}));
    write();
    clsTroubleEvents troubles;
    auto *fakeInstrument = reinterpret_cast<clsInstrument *>(&troubles); // only compared, never used
    // Items get the instrument from the collection during the scan, so it has to be set first.
    troubles.setInstruments(fakeInstrument);
    ASSERT_TRUE(troubles.ReadBinaryLog(path()));
    EXPECT_EQ(troubles.Item(1)->Instrument(), fakeInstrument);
    troubles.setSelectedItem(nullptr);
    EXPECT_EQ(troubles.SelectedItem(), nullptr);
    troubles.setSelectedItem(troubles.Item(1));
    EXPECT_EQ(troubles.SelectedItem(), troubles.Item(1));
    // The selection is looked up by key, so after the removal it gives null instead of a dangling
    // pointer.
    EXPECT_TRUE(troubles.Remove(1));
    EXPECT_EQ(troubles.SelectedItem(), nullptr); // the selected key is gone
}

TEST_F(EventScan, GarbledAreasNeitherCrashNorStopTheScan)
{
    // Blocks that carry the mark but hold noise: headers whose gas tables
    // never end, records with any channel, partial records at the block end.
    quint32 seed = 12345;
    // A linear congruential generator with a fixed seed, so the noise is the same in every run and
    // a failure can be repeated. Unsigned arithmetic wraps by definition, and bits 16 to 23 are
    // taken because the low bits of such a generator repeat after short cycles.
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return char((seed >> 16) & 0xFF);
    };
    for (int area : {kPowerArea, kSettingArea, kAlarmEventArea, kTroubleEventArea}) {
        QByteArray noise(0x10000, '\0');
        for (char &c : noise)
            c = next();
        // A step of 512 covers one setting block or two 256-byte blocks. Two steps of every three
        // get the mark; the others keep noise at their start.
        for (int block = 0; block < 0x10000; block += 512) {
            if ((block / 512) % 3 != 2) {
                noise[block] = char(0xEE);
                noise[block + 1] = char(0xEE);
            }
        }
        image.put(area, noise);
    }
    write();
    clsAlarmEvents alarms;
    clsTroubleEvents troubles;
    clsPowerEvents powers;
    clsSettingEvents settings;
    EXPECT_TRUE(alarms.ReadBinaryLog(path()));
    EXPECT_TRUE(troubles.ReadBinaryLog(path()));
    EXPECT_TRUE(powers.ReadBinaryLog(path()));
    EXPECT_TRUE(settings.ReadBinaryLog(path()));
    // How many noisy headers parse depends on the noise, so more than none is enough here. Power
    // and setting blocks have no gas table to fail on, so their counts are exact: 0x10000 / 256 =
    // 256 and 0x10000 / 512 = 128.
    EXPECT_GT(alarms.Count(), 0);
    EXPECT_GT(troubles.Count(), 0);
    EXPECT_EQ(powers.Count(), 256);
    EXPECT_EQ(settings.Count(), 128);
    // The shortest header is 68 bytes, and two more precede the records, so a block holds at most
    // (256 - 70) / 4 = 46 of them; a higher count would mean that reading crossed into the next
    // block.
    for (qsizetype i = 1; i <= alarms.Count(); ++i)
        EXPECT_LE(alarms.Item(i)->DataCount(), (256 - 70) / 4);
}

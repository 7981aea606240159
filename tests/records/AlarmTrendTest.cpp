// The alarm trend end to end: block parsing, the ring scan, storing and reloading.
#include "AlarmEncoder.h"
#include "ImageBuilder.h"
#include "IntervalEncoder.h"
#include "model/clsInstrument.h"
#include "records/RecordVariant.h"
#include "records/TrendVariant.h"
#include "records/TrendViewFlags.h"
#include "records/clsAlarms.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modTrendFile.h"
#include "support/ExistingDatabase.h"
#include "support/StoreDatabase.h"
#include "support/TrendTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using AlarmEncoder::Sample;

namespace {

// O2 (0.1 steps, second range 1.0 steps) and CO (1 ppm, second range vol% 0.01).
QByteArray alarmHeaderA(quint16 logNo, quint8 day, quint16 interval = 5, const QByteArray &serial = "AL-1")
{
    // Gives the header of one recording that starts at 08:30:00 on the given day of September
    // 2022. Day and serial number go into the recording's name, so a different day gives a
    // different trend file.
    IntervalEncoder::HeaderA a;
    a.logNo = logNo;
    a.serialNo = serial;
    // The apostrophe is deliberate: the station name must come back unchanged from the database,
    // which an unescaped quote in an SQL text would prevent.
    a.stationId = "Pit'4";
    IntervalEncoder::GasEntry o2;
    o2.code = 2;
    o2.name = "O2";
    o2.full = o2.fullL = 0x00FA;
    o2.pointUnit = 0x01;
    o2.desitL = 1;
    o2.pointUnitL = 0x00;
    IntervalEncoder::GasEntry co;
    co.code = 3;
    co.name = "CO";
    // Full scale is 500 ppm in the first range and, with 0x03E8 as 1000 steps of 0.01, 10.00 vol%
    // in the second.
    co.full = 0x01F4;
    co.pointUnit = 0x20; // ppm
    co.fullL = 0x03E8;
    co.desitL = 1;
    co.pointUnitL = 0x02; // vol%, 2 decimals
    co.ratio = 0xFEFE;
    a.gases = {o2, co};
    a.start = {22, 9, day, 8, 30, 0};
    a.interval = interval;
    return IntervalEncoder::headerA(a);
}

// The log number must equal the one in header A, or SetHeaderB refuses the header.
QByteArray alarmHeaderB(quint16 logNo)
{
    IntervalEncoder::HeaderB b;
    b.logNo = logNo;
    IntervalEncoder::LevelEntry e;
    e.code = 18;
    // The top bit marks a level given in the second range. 0x800A is 10 steps of 1.0, read back as
    // a Warning of 10.0, and 0x8003 is a LowerLimit of 3.0.
    e.levels = {0x800A, 0x00BE, 0xFFFF, 0xFFFF, 0x8005, 0x8003};
    IntervalEncoder::LevelEntry hidden;
    hidden.code = 83;
    b.entries = {e, hidden};
    // One byte for two entries: the entry with code 83 takes none, so the 5 belongs to the O2
    // entry.
    b.pRange = QByteArray("\x05", 1);
    return IntervalEncoder::headerB(b);
}

// Both headers carry the same log number, so the block is accepted. The two samples differ only in
// CO's range, which lets a reload show that the range flag is kept per sample.
QByteArray alarmBlock(quint16 logNo, quint8 day)
{
    Sample s;
    // Bits 0 and 1: a value is present for channel 0 (O2) and channel 1 (CO).
    s.mask = 0x03;
    s.values[0] = 0x00D1;   // 20.9
    s.values[1] = 0x0190;   // 400 ppm, first range
    s.temperature = 0xFF38; // -20.0
    Sample high = s;
    high.values[1] = 0x8032; // 0.50 vol%, second range
    return AlarmEncoder::block(alarmHeaderA(logNo, day), alarmHeaderB(logNo), {s, high});
}

// Builds a memory image, writes it to a file and scans it. Call putBlocks before scan, since scan
// saves the image as it stands. The logs hold the instrument's address, so the instrument is
// declared before them and is destroyed after them.
struct AlarmFixture {
    TrendDataScope scope;
    imagebuilder::ImageBuilder image;
    clsInstrument instrument;
    clsAlarms logs;
    bool result = false;

    AlarmFixture() { instrument.setRomNumber(77); }
    // Block k gets log number k + 1 and day k + 1, so a higher block is a later recording with a
    // name of its own.
    void putBlocks(const QList<int> &used)
    {
        for (int k : used)
            AlarmEncoder::putBlock(image.bytes(), k, alarmBlock(quint16(k + 1), quint8(k + 1)));
    }
    // Returns void because ASSERT_TRUE leaves the function with a plain return. The outcome of the
    // read is therefore kept in result.
    void scan()
    {
        const QString path = scope.file(QStringLiteral("MORVEX.DAT"));
        ASSERT_TRUE(image.save(path));
        logs.setModelName(QStringLiteral("MX-6"));
        logs.setInstruments(&instrument);
        result = logs.ReadBinaryLog(path);
    }
    // The keys in item order, so that a comparison with blockKey checks both which blocks were
    // taken and their sequence.
    QStringList keys() const
    {
        QStringList out;
        for (clsAlarm *a : logs)
            out << a->Key();
        return out;
    }
};

// The key is the block's byte offset in decimal. Blocks lie 0x4000 apart from 0x20000, so block 1
// at 0x24000 gives " L147456".
QString blockKey(int k)
{
    return QStringLiteral(" L") + QString::number(0x20000 + k * 0x4000);
}

} // namespace

TEST(AlarmParse, HeaderRulesOfTheAlarmTrend)
{
    TrendDataScope scope;
    struct Case {
        quint16 interval;
        bool barHole;
        bool debug;
        bool ok;
    };
    for (const Case &c :
         {Case{45, true, false, false}, Case{0, false, true, false}, Case{600, false, false, true}}) {
        SCOPED_TRACE(c.interval);
        // DebugMode is global. It is set back after an EXPECT, not an ASSERT, so a failed case
        // still reaches the reset and does not change later tests.
        AppGlobals::DebugMode = c.debug;
        QByteArray a = alarmHeaderA(1, 1, c.interval);
        // An interval of 45 is refused with this byte set; the ring test below has it refused
        // without the byte as well.
        if (c.barHole)
            a[58] = char(66);
        clsAlarm r;
        int st = 0;
        EXPECT_EQ(r.SetHeaderA(a, st), c.ok);
        AppGlobals::DebugMode = false;
        // A refused header still moves the position, 92 bytes further than an accepted one.
        EXPECT_EQ(st, c.ok ? a.size() : a.size() + 92);
    }
    clsAlarm r;
    const QByteArray a = alarmHeaderA(1, 2);
    int st = 0;
    ASSERT_TRUE(r.SetHeaderA(a, st));
    EXPECT_EQ(r.header().Names, "al02083000_AL-1");
    EXPECT_EQ(r.GasListInfo(6, 0).toString(), "Temperature");
    EXPECT_TRUE(RecordVariant::isEmpty(r.GasListInfo(7, 0)));
    const QByteArray b = alarmHeaderB(1);
    st = 0;
    ASSERT_TRUE(r.SetHeaderB(b, st));
    EXPECT_EQ(st, b.size());
    // 17 is bit 0 (value 1) for Warning plus bit 4 (value 16) for TWA.
    EXPECT_EQ(r.gas(0).LoFlag, 17); // second-range Warning and TWA; LowerLimit sets no bit
    EXPECT_FLOAT_EQ(r.gas(0).Warning, 10.0f);
    EXPECT_FLOAT_EQ(r.gas(0).LowerLimit, 3.0f);
    EXPECT_EQ(r.gas(0).PRange, 5);
    EXPECT_EQ(r.gas(1).PRange, -10000); // an 82-87 entry takes no list byte
    EXPECT_FALSE(r.gas(7).Enable);
    QByteArray other = alarmHeaderB(2);
    st = 0;
    EXPECT_FALSE(r.SetHeaderB(other, st));
    EXPECT_EQ(st, 24);
}

// First single samples, compared byte for byte with the expected trend record, then a whole block
// of 720 samples, checked for its times and its file size.
TEST(AlarmParse, SamplesIntoTheTrendFile)
{
    struct Case {
        const char *what;
        Sample s;
        std::array<float, 8> values;
        quint16 flags;
    };
    // The eighth value of a record is written as 0, although a reloaded sample holds -10000 there.
    constexpr float N = 0.0f;
    auto make = [](quint8 mask, quint16 v0, quint16 temp, quint8 signs = 0) {
        Sample s;
        // Channel 1 always carries a raw value, so the cases whose mask leaves bit 1 clear prove
        // that the mask, not the value, decides what is read.
        s.mask = mask;
        s.values[0] = v0;
        s.values[1] = 0x8032;
        s.temperature = temp;
        s.signs = signs;
        return s;
    };
    // Values scale by the channel's step: 0x00D1 is 209 x 0.1 = 20.9. The temperature is signed in
    // steps of 0.1, so 0xFF38 is -200 and gives -20.0. A channel's sign bit negates its value: 120
    // x 0.1 becomes -12.0. Flag 0x02 is bit 1, channel 1 in its second range.
    const Case cases[] = {
        {"two channels, second range on CO",
         make(0x03, 0x00D1, 0x012C),
         {20.9f, 0.5f, -10000, -10000, -10000, -10000, 30.0f, N},
         0x02},
        {"negative count, sign bit",
         make(0x01, 0x0078, 0xFF38, 0x01),
         {-12.0f, -10000, -10000, -10000, -10000, -10000, -20.0f, N},
         0},
        {"sentinel never negated",
         make(0x01, 0xFDFD, 0x0000, 0x01),
         {-10253, -10000, -10000, -10000, -10000, -10000, -20000.0f, N},
         0},
        {"mask FF, temperature FF FF",
         make(0xFF, 0x00D1, 0xFFFF),
         {-10000, -10000, -10000, -10000, -10000, -10000, -10000, N},
         0},
        {"mask FF with a temperature",
         make(0xFF, 0x00D1, 0x00C8),
         {-10000, -10000, -10000, -10000, -10000, -10000, 20.0f, N},
         0},
        {"mask 0: all seven no data",
         make(0x00, 0x00D1, 0x00C8),
         {-10000, -10000, -10000, -10000, -10000, -10000, -10000, N},
         0},
        {"channel not in the header",
         make(0x04, 0x00D1, 0x00C8),
         {-10000, -10000, -10000, -10000, -10000, -10000, 20.0f, N},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TrendDataScope scope;
        clsAlarm r;
        int st = 0;
        ASSERT_TRUE(r.SetHeaderA(alarmHeaderA(1, 1), st));
        QFile f(r.TrendFilePath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = AlarmEncoder::sample(c.s);
        st = 0;
        // The last argument counts intervals from the alarm, negative before it.
        ASSERT_TRUE(r.SetData(bytes, st, f, -360));
        EXPECT_EQ(st, 16);
        // Closing writes out buffered bytes, and opening again puts the read position at the
        // start.
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const OaDate t = OaDate::fromParts(2022, 9, 1, 8, 0, 0); // 360 x 5 s before the alarm
        EXPECT_EQ(f.readAll().toHex(' '), trendRecord(t, c.values, c.flags).toHex(' '));
    }
    // Record k holds sample k: the first 1800 s before the alarm, the last 1795 s after.
    TrendDataScope scope;
    clsAlarm r;
    int st = 0;
    const QByteArray block = alarmBlock(1, 1);
    ASSERT_TRUE(r.SetHeaderA(block, st));
    QFile f(r.TrendFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The samples begin at byte 2432 of the block. SetData moves st on by 16 each time, so the
    // loop needs no offset of its own and ends at 2432 + 720 x 16 = 13952.
    st = 2432;
    for (int k = 1; k <= 720; ++k)
        ASSERT_TRUE(r.SetData(block, st, f, k - 361));
    EXPECT_EQ(f.size(), 720 * 42);
    modTrendFile::TrendRecord first, last;
    // Record numbers count from 1, while the samples of a reloaded recording count from 0.
    ASSERT_TRUE(modTrendFile::ReadTrendRecord(f, 1, first));
    ASSERT_TRUE(modTrendFile::ReadTrendRecord(f, 720, last));
    EXPECT_EQ(first.date, OaDate::fromParts(2022, 9, 1, 8, 0, 0));
    EXPECT_EQ(last.date, OaDate::fromParts(2022, 9, 1, 8, 59, 55));
    st = 0;
    EXPECT_FALSE(r.SetData(block.mid(2432, 10), st, f, 0)); // a cut sample writes nothing
    // The position moves by a full sample even though only 10 bytes were there, so the return
    // value, not st, tells whether a record was written.
    EXPECT_EQ(st, 16);
    EXPECT_EQ(f.size(), 720 * 42);
}

TEST(AlarmRecord, AccessorsAndDefaults)
{
    clsAlarm r;
    // Samples run from 0 to 719 and channels from 0 to 6. An index outside gives a zero value, not
    // an error.
    EXPECT_EQ(r.DateTimes(-1), OaDate(0));
    EXPECT_EQ(r.DateTimes(720), OaDate(0));
    EXPECT_EQ(r.LoFlag(720), 0);
    EXPECT_EQ(r.Value(0, 720), 0.0f);
    EXPECT_EQ(r.Value(7, 0), 0.0f);
    EXPECT_EQ(r.Value(-1, 0), 0.0f);
    r.setValue(2, 5, 12.5f);
    EXPECT_EQ(r.Value(2, 5), 12.5f);
    EXPECT_EQ(r.Value(0, 5), 0.0f);
    r.setDataCount(1000);
    // A count above the 720 samples a recording can hold is cut to 720.
    EXPECT_EQ(r.DataCount(), 720);
    r.setDataCount(5);
    EXPECT_EQ(r.DataCount(), 5);
    EXPECT_TRUE(RecordVariant::isNull(r.GasBaseInfo(3)));
    EXPECT_EQ(r.GasBaseInfo(6).toString(), QString(16, QLatin1Char('-')));
    EXPECT_EQ(r.GasBaseInfo(17).toString(), "0");
    // An unset start date is the missing date, not the OaDate(0) that DateTimes gives for a bad
    // index.
    EXPECT_EQ(r.GasBaseInfo(2).value<OaDate>(), OaDate::missing());
    r.setGasListInfo(0, 3, QStringLiteral("2.5")); // "." decimals, halves to even
    EXPECT_EQ(r.GasListInfo(0, 3).toInt(), 2);
    EXPECT_EQ(r.Port2Ch(3), -1);
}

TEST(AlarmScan, RingCases)
{
    struct Case {
        const char *what;
        QList<int> used;
        QList<int> expected; // block numbers in item order
        bool result;
    };
    // An unused block separates the newest recording from the oldest. With block 2 free, reading
    // starts at block 3, runs to 9 and wraps round to 0 and 1.
    const Case cases[] = {
        {"blocks 0-3 used", {0, 1, 2, 3}, {0, 1, 2, 3}, true},
        {"wrapped: 0,1 then 3-9", {0, 1, 3, 4, 5, 6, 7, 8, 9}, {3, 4, 5, 6, 7, 8, 9, 0, 1}, true},
        {"full ring, oldest (block 0) first",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         true},
        {"nothing used", {}, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AlarmFixture f;
        f.putBlocks(c.used);
        f.scan();
        EXPECT_EQ(f.result, c.result);
        QStringList expected;
        for (int k : c.expected)
            expected << blockKey(k);
        EXPECT_EQ(f.keys(), expected);
    }
    {
        SCOPED_TRACE("a full ring whose oldest recording is in block 6");
        AlarmFixture f;
        // Blocks 0 to 5 get days 20 to 25 and blocks 6 to 9 days 7 to 10, while log numbers still
        // rise from block 0. The expected order thus follows the start dates, not the log numbers.
        for (int k = 0; k < 10; ++k)
            AlarmEncoder::putBlock(f.image.bytes(), k,
                                   alarmBlock(quint16(k + 1), quint8(k < 6 ? 20 + k : 1 + k)));
        f.scan();
        EXPECT_EQ(f.keys().first(), blockKey(6));
        EXPECT_EQ(f.keys().last(), blockKey(5));
        EXPECT_EQ(f.logs.Count(), 10);
    }
    {
        SCOPED_TRACE("a block without a mark, a refused block, a second scan");
        AlarmFixture f;
        f.putBlocks({0, 1, 2, 3});
        // Overwrites the first byte of block 1. The scan must pass over this block and still reach
        // block 3.
        f.image.bytes()[0x24000] = 0x12; // block 1: used but no mark
        QByteArray refused = AlarmEncoder::block(alarmHeaderA(3, 3, 45), alarmHeaderB(3), {});
        AlarmEncoder::putBlock(f.image.bytes(), 2, refused);
        f.scan();
        EXPECT_EQ(f.keys(), QStringList({blockKey(0), blockKey(3)}));
        // The refused recording must leave no trend file behind.
        EXPECT_FALSE(QFile::exists(f.scope.path() + "/Data/22/09/al03083000_AL-1.Das"));
        // A second scan replaces the items of the first; adding to them would give 4.
        f.scan();
        EXPECT_EQ(f.logs.Count(), 2);
    }
    {
        SCOPED_TRACE("first block erased and no record start after it");
        AlarmFixture f;
        f.image.bytes().replace(0x24000, 8, QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
        f.scan();
        EXPECT_FALSE(f.result);
        EXPECT_EQ(f.logs.Count(), 0);
    }
}

TEST(AlarmStore, StoredOnceAndReloaded)
{
    AlarmFixture f;
    QString error;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath, &error));
    f.putBlocks({0, 1});
    f.scan();
    for (clsAlarm *a : f.logs) {
        QString why;
        EXPECT_TRUE(a->Update(StoreDatabase(), &why)) << why.toStdString();
        EXPECT_FALSE(a->Error());
    }
    LogDatabase db;
    ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
    QList<DbRow> rows;
    ASSERT_TRUE(db.select(QStringLiteral("SELECT * FROM Log_head ORDER BY SeqNo"), {}, rows));
    ASSERT_EQ(rows.size(), 2);
    const DbRow &h = rows[0];
    EXPECT_EQ(h.value("SeqNo").toInt(), 1);
    EXPECT_EQ(h.value("Types").toInt(), 2);
    // The name is built from the day, the start time and the serial number: day 01, 08:30:00 and
    // AL-1.
    EXPECT_EQ(h.value("Names").toString(), "al01083000_AL-1");
    EXPECT_EQ(h.value("StationID").toString(), "Pit'4");
    EXPECT_EQ(h.value("Dcount").toInt(), 720);
    EXPECT_EQ(h.value("RomNum").toInt(), 77);
    EXPECT_TRUE(h.value("Last").isNull());
    EXPECT_EQ(h.value("Gas7Name").toString(), "Temperature");
    EXPECT_TRUE(h.value("Gas8Name").isNull());
    EXPECT_EQ(h.value("Gas1LoFlag").toInt(), 17);
    EXPECT_EQ(h.value("Model").toString(), "MX-6");
    EXPECT_EQ(rows[1].value("SeqNo").toInt(), 2);

    // Stored again: nothing added.
    for (clsAlarm *a : f.logs)
        EXPECT_TRUE(a->Update(StoreDatabase()));
    ASSERT_TRUE(db.select(QStringLiteral("SELECT SeqNo FROM Log_head"), {}, rows));
    EXPECT_EQ(rows.size(), 2);

    clsAlarm r;
    r.setModelName(QStringLiteral("MX-6"));
    r.setSeqNo(1);
    QString why;
    ASSERT_TRUE(r.ReLoad(ExistingDatabase(), &why)) << why.toStdString();
    ASSERT_EQ(r.DataCount(), 720);
    // Sample 0 lies 360 x 5 s = 30 minutes before the alarm, so index 360 falls on the start time
    // in the header.
    EXPECT_EQ(r.DateTimes(360), OaDate::fromParts(2022, 9, 1, 8, 30, 0)); // the alarm moment
    EXPECT_FLOAT_EQ(r.Value(0, 0), 20.9f);
    EXPECT_FLOAT_EQ(r.Value(1, 0), 400.0f); // as logged: 400 ppm in the first range
    EXPECT_EQ(r.LoFlag(0), 0);
    EXPECT_FLOAT_EQ(r.Value(1, 1), 0.5f);
    // Bit 1 is set: in this sample channel 1 (CO) was logged in its second range.
    EXPECT_EQ(r.LoFlag(1), 2);
    EXPECT_FLOAT_EQ(r.Value(6, 0), -20.0f);
    EXPECT_FLOAT_EQ(r.sample(0).Values[7], -10000.0f);
    EXPECT_EQ(r.GasBaseInfo(7).toString(), "Pit'4");
    EXPECT_EQ(r.GasBaseInfo(11).toInt(), 0);

    // A reloaded recording stores its samples as Alarm_Data rows, whole or not at all.
    r.setModelName(QStringLiteral("OTHER"));
    // This record was made by hand and not by a scan, so it has to be given its instrument here.
    r.setInstrument(&f.instrument);
    why.clear();
    const bool storedAgain = r.Update(StoreDatabase(), &why);
    ASSERT_TRUE(storedAgain) << "reason: " << why.toStdString();
    ASSERT_TRUE(db.select(QStringLiteral("SELECT * FROM Alarm_Data ORDER BY SeqNo"), {}, rows));
    ASSERT_EQ(rows.size(), 720);
    // Log_head already holds rows 1 and 2, so the copy under another model name becomes row 3 and
    // its samples point to it.
    EXPECT_EQ(rows[0].value("RelNo").toInt(), 3);
    EXPECT_DOUBLE_EQ(rows[0].value("Gas1Value").toDouble(), 20.9);
    EXPECT_DOUBLE_EQ(rows[0].value("Gas5Value").toDouble(), -10000); // the value itself
    r.setModelName(QStringLiteral("THIRD"));
    // Without this table the samples cannot be stored. The head row must then not remain either,
    // or the database would list a recording without data.
    ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE Alarm_Data")));
    EXPECT_FALSE(r.Update(StoreDatabase(), &why));
    ASSERT_TRUE(db.select(QStringLiteral("SELECT SeqNo FROM Log_head WHERE Model = 'THIRD'"), {}, rows));
    EXPECT_TRUE(rows.isEmpty());

    // Missing trend file: Error, nothing stored.
    clsAlarm *first = f.logs.Item(1);
    // The recording was stored above, and storing it again succeeds without adding anything.
    // Emptying the table makes Update need the trend file.
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Log_head")));
    ASSERT_TRUE(QFile::remove(first->TrendFilePath()));
    EXPECT_FALSE(first->Update(StoreDatabase()));
    EXPECT_TRUE(first->Error());
}

TEST(AlarmReload, RawDataAndNoDatabase)
{
    AlarmFixture f;
    f.putBlocks({0});
    f.scan();
    clsAlarm r;
    r.setSeqNo(1);
    EXPECT_TRUE(r.ReLoad(ExistingDatabase())); // no database file: nothing happens
    EXPECT_EQ(r.DataCount(), 0);
    QString error;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath, &error));
    ASSERT_TRUE(f.logs.Item(1)->Update(StoreDatabase()));
    // With this global flag on, ReLoad also writes the samples to a CSV file named after the
    // recording. It is switched off again right after the call, so later reloads write none.
    TrendViewFlags::ExportRawData = true;
    clsAlarm r2;
    r2.setSeqNo(1);
    EXPECT_TRUE(r2.ReLoad(ExistingDatabase()));
    TrendViewFlags::ExportRawData = false;
    QFile csv(f.scope.file(QStringLiteral("al01083000_AL-1.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    // 720 lines that each end in a line feed split into 721 parts, the last one empty.
    ASSERT_EQ(lines.size(), 721);
    // The time, eight values and the range flags. The carriage return stays because the split
    // removes only the line feed.
    EXPECT_EQ(lines[0],
              QByteArray("2022/09/01 08:00:00,20.9,400,-10000,-10000,-10000,-10000,-20,-10000,0\r"));
}

TEST(AlarmParse, ChannelsWithAGapAreReadByChannel)
{
    // Gases in slots 0 (O2, code 2) and 2 (CO, code 4), none in slot 1. A
    // sample's mask, values and sign bits are all by channel: channel 2 reads
    // 0.50 vol% in its second range and is negative; channel 1 has no gas.
    IntervalEncoder::HeaderA a;
    a.logNo = 9;
    a.serialNo = "AL-GAP";
    IntervalEncoder::GasEntry o2;
    o2.code = 2;
    o2.name = "O2";
    o2.full = o2.fullL = 0x00FA;
    o2.pointUnit = 0x01; // 0.1 steps
    o2.desitL = 1;
    IntervalEncoder::GasEntry co;
    // Code 4 puts the gas in slot 2, where code 3 in alarmHeaderA puts it in slot 1; this makes
    // the gap.
    co.code = 4;
    co.name = "CO";
    co.full = 0x01F4;
    co.pointUnit = 0x20; // ppm
    co.fullL = 0x03E8;
    co.desitL = 1;
    co.pointUnitL = 0x02; // vol%, 0.01 steps
    a.gases = {o2, co};
    a.start = {22, 9, 1, 8, 30, 0};
    a.interval = 5;

    Sample s;
    // Bits 0 and 2. If values were taken in the order of the gases instead of by channel, CO would
    // get the 0x0010 of slot 1.
    s.mask = 0x05;
    s.values[0] = 0x00D1; // 209 x 0.1
    s.values[1] = 0x0010; // no gas in slot 1: not read
    s.values[2] = 0x8032; // 50 x 0.01, second range
    s.temperature = 0x00C8;
    s.signs = 0x04;

    TrendDataScope scope;
    clsAlarm r;
    int st = 0;
    ASSERT_TRUE(r.SetHeaderA(IntervalEncoder::headerA(a), st));
    // Confirms the gap first; without it the sample below would not test reading by channel.
    EXPECT_EQ(r.GasListInfo(2, 0).toString(), QStringLiteral("CO"));
    QFile f(r.TrendFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    st = 0;
    ASSERT_TRUE(r.SetData(AlarmEncoder::sample(s), st, f, -360));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const OaDate t = OaDate::fromParts(2022, 9, 1, 8, 0, 0);
    // CO is 50 x 0.01 = 0.50, negated by sign bit 2. Slot 1 stays at -10000 despite its raw value,
    // and the range flag 0x04 is bit 2, again by channel.
    const std::array<float, 8> values{20.9f, -10000, -0.5f, -10000, -10000, -10000, 20.0f, 0.0f};
    EXPECT_EQ(f.readAll().toHex(' '), trendRecord(t, values, 0x04).toHex(' '));
}

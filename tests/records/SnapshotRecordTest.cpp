// The snapshot record and the leak-check list record: defaults, accessors,
// and the parse of synthetic 256-byte snapshot blocks from the image builder.
#include "records/clsLeak.h"
#include "records/clsSnapShot.h"

#include "SnapshotEncoder.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace RV = RecordVariant;
using SnapBlockDef = SnapshotEncoder::BlockDef;
using SnapshotEncoder::DataDef;
using SnapshotEncoder::GasDef;

namespace {

// The high digit of pu picks the unit and the low digit the decimals, so 0x21 is ppm with one
// decimal. A desit of 1 is then a step of 0.1 and a full of 1000 is a full scale of 100.0. The
// second range is the same for each gas built here, which lets the tests expect 0.01 steps and a
// full scale of 1.00 throughout.
GasDef snapshotGas(int code, const char *name, quint16 full, quint16 desit, quint8 pu)
{
    GasDef g;
    g.code = code;
    g.name = name;
    g.full = full;
    g.desit = desit;
    g.pointUnit = pu;
    g.fullL = 0x0064; // 100 steps
    g.desitL = 1;
    g.pointUnitL = 0x02; // 2 decimals, vol%: Desit_l 0.01, Full_l 1.00
    return g;
}

// The empty station is deliberate, as it has to come back as a run of dashes. Sign mask, flags and
// temperature are left at the encoder's defaults, and a test that needs them sets them on the
// returned block before encoding it.
SnapBlockDef snapshotBlock(QList<GasDef> gases, QList<DataDef> data)
{
    SnapBlockDef d;
    d.logNo = 0x0203;
    d.userId = "USER";
    d.stationId = "";
    d.serialNo = "SN-77";
    d.gases = std::move(gases);
    d.date = QDateTime(QDate(2023, 5, 7), QTime(14, 5, 9));
    d.mode = 2;
    d.interval = 30;
    d.data = std::move(data);
    return d;
}

// One parsed record together with what each step returned and where it left the read position. The
// positions show how many bytes a step consumed, which the values alone would not reveal.
struct SnapshotParsed {
    clsSnapShot s;
    bool header = false;
    bool data = false;
    int afterHeader = 0;
    int afterData = 0;
};

// The header has to be parsed first, since its gas table supplies the slots and step sizes SetData
// needs to turn raw readings into values. SetData runs even when the header was refused, so
// callers check both flags.
void parseSnapshot(SnapshotParsed &r, const QByteArray &b)
{
    int pos = 0;
    r.header = r.s.SetHeaderA(b, pos);
    r.afterHeader = pos;
    // SetHeaderA stops before the two-byte end code and SetData starts after it, so the caller
    // does the skipping. With n gas entries the header ends at 68 + 24n and the data starts at 70
    // + 24n.
    pos += 2;
    r.data = r.s.SetData(b, pos);
    r.afterData = pos;
}

} // namespace

TEST(SnapshotRecord, NewRecordsAnswerClearedValues)
{
    clsSnapShot s;
    clsLeak l;
    // Both record types are read through their common base, so whatever is checked in this loop
    // has to hold for each of them.
    for (SnapRecordBase *r : {static_cast<SnapRecordBase *>(&s), static_cast<SnapRecordBase *>(&l)}) {
        EXPECT_EQ(r->GasBaseInfo(8).toString(), QString(20, '-'));
        EXPECT_EQ(r->GasBaseInfo(6).toString(), QString(16, '-'));
        EXPECT_EQ(r->GasBaseInfo(7).toString(), QString(16, '-'));
        EXPECT_EQ(r->GasBaseInfo(2).value<OaDate>(), OaDate::missing());
        EXPECT_TRUE(RV::isNull(r->GasBaseInfo(12)));
        EXPECT_TRUE(RV::isNull(r->GasBaseInfo(14)));
        // Empty and Null are different answers. A slot outside 0 to 6 gives Empty, while field 16
        // of a valid slot gives Null.
        EXPECT_TRUE(RV::isEmpty(r->GasListInfo(7, 0)));
        EXPECT_TRUE(RV::isEmpty(r->GasListInfo(-1, 1)));
        EXPECT_TRUE(RV::isNull(r->GasListInfo(0, 16)));
        EXPECT_TRUE(RV::isEmpty(r->GasListEvent(0, 0, 10)));
        EXPECT_TRUE(RV::isEmpty(r->GasListEvent(8, 0, 10)));
        EXPECT_TRUE(RV::isEmpty(r->GasListEvent(8, 0, 0)));
        // Field 2 answers zero although no row has been loaded, whereas the reading and its status
        // below answer the marker -10000.
        EXPECT_EQ(r->GasListEvent(0, 0, 2).value<float>(), 0.0f);
        EXPECT_EQ(r->GasValue(0, 0), -10000.0f);
        EXPECT_EQ(r->GasDate(0), OaDate::missing());
        EXPECT_TRUE(RV::isEmpty(r->GasEvent(0, 273)));
        EXPECT_EQ(r->GasEvent(0, 0).value<float>(), -10000.0f);
    }
    EXPECT_EQ(s.SnapCount(), 0);
    EXPECT_EQ(l.LeakCount(), 0);
    // The leak record has no AlarmH and clears the resolution to -10000.
    EXPECT_EQ(s.GasListInfo(0, 13).value<float>(), -10000.0f);
    EXPECT_TRUE(RV::isNull(l.GasListInfo(0, 13)));
    EXPECT_EQ(s.GasListInfo(0, 2).value<float>(), 0.0f);
    EXPECT_EQ(l.GasListInfo(0, 2).value<float>(), -10000.0f);
    EXPECT_EQ(l.GasMode(0), "");
    EXPECT_EQ(l.GasUnit(7, 0), "");
}

// A true result means that the call was accepted, not that the value was taken over. Unusable
// input may be replaced by the cleared value or dropped, and some fields refuse it with false.
TEST(SnapshotRecord, SettersConvertOrIgnore)
{
    clsSnapShot s;
    EXPECT_TRUE(s.setGasBaseInfo(8, QStringLiteral("   ")));
    EXPECT_EQ(s.GasBaseInfo(8).toString(), QString(20, '-'));
    // Blanks at both ends are cut and the one inside is kept. Text of blanks alone, as above,
    // becomes the 20 dashes of a missing serial.
    EXPECT_TRUE(s.setGasBaseInfo(8, QStringLiteral("  AB 1 ")));
    EXPECT_EQ(s.GasBaseInfo(8).toString(), "AB 1");
    // Field 3 accepts the date and ignores it: it still reads as missing afterwards.
    EXPECT_TRUE(s.setGasBaseInfo(3, QVariant::fromValue(OaDate::fromParts(2020, 1, 1))));
    EXPECT_EQ(s.GasBaseInfo(3).value<OaDate>(), OaDate::missing());
    EXPECT_TRUE(s.setGasBaseInfo(2, QStringLiteral("no date")));
    EXPECT_EQ(s.GasBaseInfo(2).value<OaDate>(), OaDate::missing());
    // 40000 is beyond 32767, the top of a signed 16-bit number, and is refused instead of wrapping
    // round to a negative one.
    EXPECT_FALSE(s.setGasBaseInfo(1, 40000));
    // Field 1 turns text that is no number into the marker, while field 18 below refuses the same
    // text.
    EXPECT_TRUE(s.setGasListInfo(0, 1, QStringLiteral("x")));
    EXPECT_EQ(s.GasListInfo(0, 1).value<float>(), -10000.0f);
    EXPECT_FALSE(s.setGasListInfo(0, 18, QStringLiteral("x")));
    EXPECT_TRUE(s.setGasListInfo(0, 26, QStringLiteral("0.5")));
    EXPECT_EQ(s.GasListInfo(0, 26).value<float>(), 0.5f);
    clsLeak l;
    EXPECT_TRUE(l.setGasListInfo(0, 13, 5));
    EXPECT_TRUE(RV::isNull(l.GasListInfo(0, 13)));
}

TEST(SnapshotRecord, PointUnit)
{
    // The code is split into two hex digits: 0x23 has unit digit 2, ppm, and 3 decimals. The low
    // digit is not limited, so 0x4F gives 15 decimals, and unit digits without a text, such as F
    // and 5, give one blank.
    struct Case {
        int code, decimals;
        const char *unit;
    } cases[] = {{0x23, 3, "ppm"}, {0x10, 0, "%LEL"}, {0x4F, 15, "%"}, {0xF2, 2, " "}, {0x51, 1, " "}};
    for (const Case &c : cases) {
        qint16 d = 0;
        QString u;
        clsLeak::PointUnit(c.code, d, u);
        EXPECT_EQ(d, c.decimals);
        EXPECT_EQ(u, c.unit);
    }
}

TEST(SnapshotParser, SixGasesFillTheBlockTo254)
{
    QList<GasDef> gases;
    QList<DataDef> data;
    for (int s = 0; s < 6; ++s) {
        // Codes 2 to 7 fill slots 0 to 5 in order, so here the entry number and the slot number
        // are the same.
        gases.append(snapshotGas(2 + s, "G", 1000, 1, 0x21)); // Desit 0.1
        data.append(DataDef{quint16(10 * (s + 1)), quint8(s)});
    }
    SnapBlockDef d = snapshotBlock(gases, data);
    d.signMask = 0x02;    // entry 1 negative
    d.temperature = -100; // FF 9C
    d.flags = 0x01;
    SnapshotParsed r;
    const QByteArray b = SnapshotEncoder::encodeBlock(d);
    // Checks the encoder before the parser is judged by it. The gas table starts at byte 58 with
    // 24 bytes an entry, so the byte after six entries is 58 + 144 = 202.
    ASSERT_EQ(quint8(b[202]), 9);
    ASSERT_EQ(quint8(b[209]), 2);
    parseSnapshot(r, b);
    EXPECT_TRUE(r.header);
    EXPECT_TRUE(r.data);
    EXPECT_EQ(r.afterHeader, 212);
    // The data starts at 214, and six entries of 6 bytes plus 5 closing bytes end at 255, within
    // the 256-byte block.
    EXPECT_EQ(r.afterData, 255);
    EXPECT_EQ(r.s.GasBaseInfo(1).toInt(), 0x0203);
    EXPECT_EQ(r.s.GasBaseInfo(13).toInt(), 2);
    EXPECT_EQ(r.s.GasBaseInfo(10).toInt(), 30);
    EXPECT_EQ(r.s.GasBaseInfo(7).toString(), QString(16, '-'));
    EXPECT_EQ(r.s.GasBaseInfo(0).toString(), "ss07140509_SN-77");
    EXPECT_EQ(r.s.GasBaseInfo(9).toString(), "05/23");
    // Entry 0 is 10 steps of 0.1, and entry 1 is 20 steps negated by bit 1 of the sign mask.
    EXPECT_FLOAT_EQ(r.s.GasValue(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(r.s.GasValue(1, 0), -2.0f);
    EXPECT_FLOAT_EQ(r.s.MGasValue(1, 0), 100.0f); // the range's full scale, unsigned
    // Bit 0 of the flag byte adds 256 to the status of slot 0, which is 0. Slot 5 has no flag bit
    // and keeps its plain status 5.
    EXPECT_EQ(r.s.GasEvent(0, 0).value<float>(), 256.0f);
    EXPECT_EQ(r.s.GasEvent(5, 0).value<float>(), 5.0f);
    EXPECT_FLOAT_EQ(r.s.GasValue(6, 0), -10.0f);
    EXPECT_EQ(r.s.GasEvent(6, 0).value<float>(), 0.0f);
    EXPECT_EQ(r.s.LoFlag(0), 0);
    EXPECT_FLOAT_EQ(r.s.GasListInfo(0, 26).value<float>(), 100.0f); // LowerLimit = MGasValue
    EXPECT_EQ(r.s.Port2Ch(3), 3);
    EXPECT_EQ(r.s.Port2Ch(9), -1);
}

// Slot 6 does not come from the gas table. Its name, unit, full scale of 70 and step of 0.1 are
// there even for a block without gases, and the raw 300 reads as 30.0.
TEST(SnapshotParser, EmptyGasTableStillCarriesTheTemperature)
{
    SnapBlockDef d = snapshotBlock({}, {});
    d.temperature = 300; // 01 2C
    d.flags = 0x20;      // slot 5 is not enabled
    const QByteArray b = SnapshotEncoder::encodeBlock(d);
    ASSERT_EQ(quint8(b[58]), 9);
    SnapshotParsed r;
    parseSnapshot(r, b);
    EXPECT_EQ(r.afterHeader, 68);
    EXPECT_EQ(r.afterData, 75);
    EXPECT_FLOAT_EQ(r.s.GasValue(6, 0), 30.0f);
    // The flag is added even where there is no status: -10000 + 256 = -9744. A test for the marker
    // by equality would miss such a slot.
    EXPECT_EQ(r.s.GasEvent(5, 0).value<float>(), -9744.0f);
    EXPECT_EQ(r.s.GasListInfo(6, 0).toString(), "Temperature");
    EXPECT_EQ(r.s.GasListInfo(6, 4).toString(), QString::fromUtf8("\u00B0C"));
    EXPECT_EQ(r.s.GasListInfo(6, 1).value<float>(), 70.0f);
    EXPECT_FLOAT_EQ(r.s.GasListInfo(6, 20).value<float>(), 0.1f);
    EXPECT_TRUE(r.s.GasListInfo(6, 10).toBool());
}

TEST(SnapshotParser, ReadingsByTable)
{
    // The top bit of a reading selects the second range and the rest is the count: 0x83E8 is 1000
    // steps of 0.01, or 10.0. Status 0x40 makes the second value the reading less one step, 9.99
    // here; with status 0 it is the full scale of the range. 0xFFFF and 0xFDFD also have the top
    // bit set, yet they are special readings and leave LoFlag at 0.
    struct Case {
        const char *what;
        quint16 reading;
        quint8 status;
        quint8 sign;
        float value, mvalue;
        int loFlag;
    } cases[] = {
        {"first range", 0x0005, 0, 0, 0.5f, 100.0f, 0},
        {"first range, step below", 0x0005, 0x40, 0, 0.5f, 0.4f, 0},
        {"negative", 0x0005, 0, 1, -0.5f, 100.0f, 0},
        {"second range", 0x83E8, 0, 0, 10.0f, 1.0f, 1},
        {"second range, step below", 0x83E8, 0x40, 0, 10.0f, 9.99f, 1},
        {"no value: sign ignored, second value kept", 0xFFFF, 7, 1, -10000.0f, -10000.0f, 0},
        {"over", 0xFDFD, 0, 0, -10253.0f, -10000.0f, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GasDef g = snapshotGas(2, "CO", 1000, 1, 0x21);
        SnapBlockDef d = snapshotBlock({g}, {DataDef{c.reading, c.status}});
        d.signMask = c.sign;
        // A new record for each row matters for the 0xFFFF case: the second value it keeps is the
        // -10000 of a new record, not a result of the row before.
        SnapshotParsed r;
        parseSnapshot(r, SnapshotEncoder::encodeBlock(d));
        ASSERT_TRUE(r.data);
        EXPECT_FLOAT_EQ(r.s.GasValue(0, 0), c.value);
        EXPECT_FLOAT_EQ(r.s.MGasValue(0, 0), c.mvalue);
        EXPECT_EQ(r.s.LoFlag(0), c.loFlag);
        EXPECT_EQ(r.s.GasEvent(0, 0).value<float>(), float(c.status));
    }
}

TEST(SnapshotParser, SlotsCodesAndSampling)
{
    // Two entries for slot 1 (codes 3 and 35): one data entry for the slot.
    SnapBlockDef d = snapshotBlock({snapshotGas(66, "A", 10, 1, 0x20), snapshotGas(3, "B", 10, 1, 0x20), snapshotGas(35, "C", 20, 1, 0x20)},
                       {DataDef{4, 0}, DataDef{6, 0}});
    // Codes 3 and 35 share slot 1 and the later entry wins, so its name is C. The second data
    // entry then belongs to slot 1. All three table entries still take their 24 bytes, while the
    // data holds two entries of 6.
    SnapshotParsed r;
    parseSnapshot(r, SnapshotEncoder::encodeBlock(d));
    EXPECT_EQ(r.s.GasBaseInfo(11).toInt(), 0);
    EXPECT_EQ(r.s.GasListInfo(1, 0).toString(), "C");
    EXPECT_EQ(r.s.GasValue(0, 0), 4.0f);
    EXPECT_EQ(r.s.GasValue(1, 0), 6.0f);
    EXPECT_EQ(r.afterData, 70 + 72 + 12 + 5);

    // The same record is parsed again on purpose: field 11 has to change from 0 to 1, so it is set
    // anew by each header.
    SnapBlockDef bar =
        snapshotBlock({snapshotGas(2, "A", 10, 1, 0x20), snapshotGas(67, "B", 10, 1, 0x20), snapshotGas(52, "C", 10, 1, 0x20)}, {{}, {}, {}});
    parseSnapshot(r, SnapshotEncoder::encodeBlock(bar));
    EXPECT_EQ(r.s.GasBaseInfo(11).toInt(), 1);
}

TEST(SnapshotParser, OverfullBlocksAreRefused)
{
    // Eight gas entries: the header runs past the block.
    QList<GasDef> gases;
    // Codes repeat after six because there are only six gas slots. What overfills the block is the
    // number of table entries: eight of them end at 58 + 192 = 250, leaving too little room for
    // the rest of the header.
    for (int i = 0; i < 8; ++i)
        gases.append(snapshotGas(2 + i % 6, "G", 10, 1, 0x20));
    SnapBlockDef d = snapshotBlock(gases, {});
    clsSnapShot s;
    int pos = 0;
    EXPECT_FALSE(s.SetHeaderA(SnapshotEncoder::encodeBlock(d), pos));
    EXPECT_EQ(pos, 58 + 24 * 8 + 1 + 92); // stopped at the date, past the end code

    // A data record that does not fit changes nothing.
    clsSnapShot t;
    QList<GasDef> six;
    for (int i = 0; i < 6; ++i)
        six.append(snapshotGas(2 + i, "G", 10, 1, 0x20));
    QByteArray b = SnapshotEncoder::encodeBlock(snapshotBlock(six, {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}));
    pos = 0;
    ASSERT_TRUE(t.SetHeaderA(b, pos));
    // Data would start at 216, and 36 bytes of entries plus 5 closing bytes would end at 257, one
    // past the block. At the regular start of 214 the same record fits.
    pos += 4; // two bytes further than the record allows
    EXPECT_FALSE(t.SetData(b, pos));
    // All six readings are valid, so a slot still at the marker shows that the length is checked
    // before the first value is written.
    EXPECT_EQ(t.GasValue(0, 0), -10000.0f);
}

TEST(SnapshotParser, EnabledSlotsWithAGapTakeTheSignByEntryAndTheFlagBySlot)
{
    // Gases in slots 0 and 2: data entry 0 is slot 0, entry 1 is slot 2.
    // Sign mask 0x02 negates entry 1 (slot 2); flag byte 0x02 marks slot 1,
    // which holds no gas. Worked out by hand from the block layout.
    GasDef co = snapshotGas(2, "CO", 1000, 1, 0x21); // slot 0, 0.1 steps
    GasDef o2 = snapshotGas(4, "O2", 1000, 1, 0x21); // slot 2, second range 0.01 steps
    // 0x80C8 has the top bit set, so it is 0xC8 = 200 steps in the second range; 0x000A is 10
    // steps in the first.
    SnapBlockDef d = snapshotBlock({co, o2}, {DataDef{0x000A, 0}, DataDef{0x80C8, 3}});
    d.signMask = 0x02;
    d.flags = 0x02;
    SnapshotParsed r;
    parseSnapshot(r, SnapshotEncoder::encodeBlock(d));
    ASSERT_TRUE(r.header);
    ASSERT_TRUE(r.data);
    struct Slot {
        int slot;
        float value, mvalue, event;
    };
    const Slot expected[] = {
        {0, 1.0f, 100.0f, 0.0f},             // 10 x 0.1, positive; full scale 1000 x 0.1
        {1, -10000.0f, -10000.0f, -9744.0f}, // no gas; its flag bit adds 256
        {2, -2.0f, 1.0f, 3.0f},              // 200 x 0.01 in the second range, negated; Full_l 100 x 0.01
    };
    for (const Slot &s : expected) {
        SCOPED_TRACE(s.slot);
        EXPECT_FLOAT_EQ(r.s.GasValue(s.slot, 0), s.value);
        EXPECT_FLOAT_EQ(r.s.MGasValue(s.slot, 0), s.mvalue);
        EXPECT_FLOAT_EQ(r.s.GasEvent(s.slot, 0).value<float>(), s.event);
    }
    // LoFlag goes by slot, like the flag byte: were it set by data entry, it would be 1 << 1.
    EXPECT_EQ(r.s.LoFlag(0), 1 << 2) << "the second range of slot 2";
    // Slot 1 takes no room in the data, which holds one entry for each of the two gases and ends
    // at 135.
    EXPECT_EQ(r.afterData, 70 + 2 * 24 + 2 * 6 + 5);
}

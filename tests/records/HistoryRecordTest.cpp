// The calibration/bump-test history record: its defaults and accessors, and
// the parse of synthetic 512-byte history blocks built by the image builder.
#include "records/clsHistory.h"

#include "HistoryEncoder.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace RV = RecordVariant;
using HistoryEncoder::BlockDef;
using HistoryEncoder::EntryDef;
using HistoryEncoder::GasDef;
using HistoryEncoder::LevelDef;

namespace {

const QDateTime kTestDate(QDate(2023, 5, 30), QTime(10, 20, 30));

// The point-unit byte holds the decimals in its low four bits and the unit above them, so 0x21
// means one decimal and ppm. With desit 5 this gives a resolution of 0.5.
GasDef historyGas(int code, const char *name, quint16 full, quint16 desit, quint8 pu)
{
    GasDef g;
    g.code = code;
    g.name = name;
    g.full = full;
    g.desit = desit;
    g.pointUnit = pu;
    // The second range works out the same for each gas built here: 5000 steps at a resolution of
    // 0.1 make a full scale of 500.
    g.fullL = 0x1388; // 5000 steps
    g.desitL = 1;
    g.pointUnitL = 0x01; // 1 decimal, vol%
    return g;
}

// A calibration block of one instrument with the given gases and entries.
BlockDef block(QList<GasDef> gases, QList<EntryDef> entries = {})
{
    BlockDef d;
    d.logNo = 0x0102;
    d.userId = "USER01";
    d.stationId = "ST 7";
    d.serialNo = "SN123";
    d.gases = std::move(gases);
    d.date = kTestDate;
    d.lunchBreak = 3;
    d.interval = 0x0258;
    for (const GasDef &g : d.gases) {
        LevelDef l;
        // Gas codes come in groups that start at 2, 34, 50 and 66, and the distance from the start
        // is the slot. Level codes count the same slots from 18: gas 67 is slot 1, so its level
        // code is 19.
        const int groupBase = g.code >= 66 ? 66 : g.code >= 50 ? 50 : g.code >= 34 ? 34 : 2;
        l.code = 18 + (g.code - groupBase);
        d.levels.append(l);
    }
    d.entries = std::move(entries);
    return d;
}

// Parses a block the way the area scan does.
struct Parsed {
    // A Parsed can be used for more than one parse, since parse clears the record first. It only
    // ever lowers entriesWhole, though, so a check of that flag needs a fresh object.
    clsHistory h;
    bool headerA = false;
    bool headerB = false;
    bool entriesWhole = true;
    int positionAfterA = 0;
};

void parse(Parsed &r, const QByteArray &b)
{
    int pos = 0;
    // Without this, values of an earlier parse would remain, such as the second-range bits, which
    // add up from one level entry to the next.
    r.h.ClearDatas();
    r.headerA = r.h.SetHeaderA(b, pos);
    r.positionAfterA = pos;
    // If no mark follows header A, the position stays where header A ended.
    int mark = pos;
    // Header B starts at the next log block mark.
    for (int i = pos; i + 1 < b.size(); ++i)
        if (quint8(b[i]) == 0xEE && quint8(b[i + 1]) == 0xEE) {
            // The search starts behind header A because a block also opens with two 0xEE bytes,
            // and those must not be taken for header B.
            mark = i;
            break;
        }
    pos = mark;
    r.headerB = r.h.SetHeaderB(b, pos);
    // Two bytes separate header B from the first entry.
    pos += 2;
    // Unused space is filled with 0xFF, so that value in place of an entry code ends the list.
    while (pos < b.size() && quint8(b[pos]) != 0xFF) {
        // SetData moves the position past the entry it read. When it refuses one the position
        // stays put, so the loop has to stop or it would run forever.
        if (!r.h.SetData(b, pos)) {
            r.entriesWhole = false;
            break;
        }
    }
}

} // namespace

TEST(HistoryRecord, NewRecordAnswersClearedValues)
{
    clsHistory h;
    EXPECT_EQ(h.GasBaseInfo(2).value<OaDate>(), OaDate::missing());
    // Missing texts are dashes in the width of their field: 16 for user and station, 20 for the
    // serial number and for the text behind selector 18.
    EXPECT_EQ(h.GasBaseInfo(6).toString(), QString(16, '-'));
    EXPECT_EQ(h.GasBaseInfo(7).toString(), QString(16, '-'));
    EXPECT_EQ(h.GasBaseInfo(8).toString(), QString(20, '-'));
    EXPECT_EQ(h.GasBaseInfo(17).toString(), "0");
    EXPECT_EQ(h.GasBaseInfo(18).toString(), QString(20, '-'));
    // Two kinds of "nothing" must be kept apart: an unknown selector answers null, while a gas
    // slot outside the range, like 7 or -1 below, answers empty.
    EXPECT_TRUE(RV::isNull(h.GasBaseInfo(3)));
    EXPECT_TRUE(RV::isNull(h.GasBaseInfo(19)));
    EXPECT_TRUE(RV::isNull(h.GasBaseInfo(-1)));
    EXPECT_EQ(h.GasListInfo(0, 1).value<float>(), -10000.0f);
    EXPECT_EQ(h.GasListInfo(0, 22).toString(), "-10000");
    EXPECT_EQ(h.GasListInfo(0, 10).metaType().id(), QMetaType::Bool);
    EXPECT_FALSE(h.GasListInfo(0, 10).toBool());
    EXPECT_TRUE(RV::isEmpty(h.GasListInfo(7, 0)));
    EXPECT_TRUE(RV::isEmpty(h.GasListInfo(-1, 0)));
    EXPECT_TRUE(RV::isNull(h.GasListInfo(0, 23)));
    EXPECT_TRUE(RV::isNull(h.GasListInfo(0, 25)));
    EXPECT_EQ(h.Judge(0, 0), -10000.0f);
    // A cleared LoFlag is 0, unlike the readings beside it, because its value is a set of bits.
    EXPECT_EQ(h.LoFlag(0, 0), 0.0f);
    EXPECT_EQ(h.RealSeqNo(0), -1);
    EXPECT_EQ(h.Dcount(), 0);
    EXPECT_EQ(h.Dates(0), OaDate(0.0));
}

TEST(HistoryRecord, SettersConvertOrIgnoreByKind)
{
    clsHistory h;
    // Empty text is turned into the dashes, other text is trimmed at both ends.
    EXPECT_TRUE(h.setGasBaseInfo(6, QString()));
    EXPECT_EQ(h.GasBaseInfo(6).toString(), QString(16, '-'));
    EXPECT_TRUE(h.setGasBaseInfo(6, QStringLiteral("  O'Neil ")));
    EXPECT_EQ(h.GasBaseInfo(6).toString(), "O'Neil");
    EXPECT_TRUE(h.setGasBaseInfo(17, QStringLiteral("abc")));
    EXPECT_EQ(h.GasBaseInfo(17).toString(), "0");
    const OaDate before = h.GasBaseInfo(2).value<OaDate>();
    // Text that isn't a date is accepted without effect: the setter returns true and the old date
    // stays.
    EXPECT_TRUE(h.setGasBaseInfo(2, QStringLiteral("no date")));
    EXPECT_EQ(h.GasBaseInfo(2).value<OaDate>(), before);
    EXPECT_TRUE(h.setGasBaseInfo(2, QStringLiteral("2024-01-02 03:04:05")));
    EXPECT_EQ(h.GasBaseInfo(2).value<OaDate>().toIsoText(), "2024-01-02 03:04:05");
    // A log number that does not fit 16 bits is a conversion failure.
    EXPECT_FALSE(h.setGasBaseInfo(1, 40000));
    EXPECT_TRUE(h.setGasBaseInfo(1, 12));
    EXPECT_EQ(h.GasBaseInfo(1).toInt(), 12);
    EXPECT_TRUE(h.setGasBaseInfo(13, QStringLiteral("2.5")));
    EXPECT_EQ(h.GasBaseInfo(13).toInt(), 2);

    // Text that isn't a number resets a float field to -10000 and still counts as success.
    // Selector 17 refuses the same text.
    EXPECT_TRUE(h.setGasListInfo(0, 1, QStringLiteral("x")));
    EXPECT_EQ(h.GasListInfo(0, 1).value<float>(), -10000.0f);
    EXPECT_TRUE(h.setGasListInfo(0, 1, 12.5));
    EXPECT_EQ(h.GasListInfo(0, 1).value<float>(), 12.5f);
    EXPECT_FALSE(h.setGasListInfo(0, 17, QStringLiteral("x")));
    // A gas slot out of range is ignored and reported as success, whereas setBefore below returns
    // false for one.
    EXPECT_TRUE(h.setGasListInfo(9, 0, QStringLiteral("ignored")));

    // Halves round to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_TRUE(h.setJudge(0, 0, 2.5f));
    EXPECT_EQ(h.Judge(0, 0), 2.0f);
    EXPECT_TRUE(h.setJudge(0, 0, 3.5f));
    EXPECT_EQ(h.Judge(0, 0), 4.0f);
    // Slots run from 0 to 7 and rows from 0 to 512, so 8 and 513 are the first indexes refused,
    // and 7 with 512 is the last pair accepted.
    EXPECT_FALSE(h.setBefore(8, 0, 1.0f));
    EXPECT_FALSE(h.setBefore(0, 513, 1.0f));
    EXPECT_TRUE(h.setBefore(7, 512, 1.0f));
    const int count = h.DataCount();
    // The call must have no effect; the count can't be set from outside.
    h.setDataCount(99);
    EXPECT_EQ(h.DataCount(), count);
}

TEST(HistoryRecord, AddHistoryMergesByDate)
{
    clsHistory h;
    const OaDate d = OaDate::fromParts(2023, 1, 2, 3, 4, 5);
    // The date is the key: both calls carry the same one, so the two gases share row 0 and the
    // count stays 1. A later date opens row 1.
    h.AddHistory(0, d, 1, 2, "CO");
    h.AddHistory(1, d, 3, 4, "O2");
    EXPECT_EQ(h.Dcount(), 1);
    EXPECT_EQ(h.Before(1, 0), 3.0f);
    EXPECT_EQ(h.gasName(0, 0), "CO");
    h.AddHistory(0, d.addDays(1), 5, 6, "CO");
    EXPECT_EQ(h.Dcount(), 2);

    // 512 rows is the limit. One more date is dropped without an error, and row 512, although it
    // exists, keeps its initial 0.
    h.setDcount(512);
    h.AddHistory(0, d.addDays(9), 7, 8, "CO");
    EXPECT_EQ(h.Dcount(), 512);
    EXPECT_EQ(h.Before(0, 512), 0.0f);
}

TEST(HistoryRecord, ClearDatasLeavesWhatItDoesNotOwn)
{
    clsHistory h;
    h.setKey("524288 L");
    h.setSeqNo(5);
    // The log number, the key, the sequence number, the points and gas selector 24 are left alone
    // by ClearDatas, so a caller that reuses a record must set them again.
    h.setGasBaseInfo(1, 7);
    h.setGasListInfo(0, 24, 3);
    h.setPoints(0, 0, 2);
    // Slot 7 and row 512 lie outside what ClearDatas resets, so both keep their 9. Row 0 of slot 0
    // lies inside and returns to -10000.
    h.setBefore(7, 0, 9);
    h.setBefore(0, 512, 9);
    h.setBefore(0, 0, 9);
    h.setError(true);
    h.ClearDatas();
    EXPECT_EQ(h.Key(), "524288 L");
    EXPECT_EQ(h.SeqNo(), 5);
    EXPECT_EQ(h.GasBaseInfo(1).toInt(), 7);
    EXPECT_EQ(h.GasListInfo(0, 24).toInt(), 3);
    EXPECT_EQ(h.Points(0, 0), 2);
    EXPECT_EQ(h.Before(7, 0), 9.0f);
    EXPECT_EQ(h.Before(0, 512), 9.0f);
    EXPECT_EQ(h.Before(0, 0), -10000.0f);
    EXPECT_FALSE(h.Error());
}

TEST(HistoryParser, PointUnitSplitsTheByte)
{
    // The low four bits are the decimals, so 0x0F gives 15. The upper four choose the unit, and a
    // value without a unit, such as 5 or 15, gives a single blank.
    struct Case {
        int code;
        int decimals;
        const char *unit;
    } cases[] = {{0x12, 2, "%LEL"}, {0x0F, 15, "vol%"}, {0x53, 3, " "}, {0x20, 0, "ppm"},
                 {0x31, 1, "ppb"},  {0x40, 0, "%"},     {0xF0, 0, " "}};
    for (const Case &c : cases) {
        // Starting at -1 shows that PointUnit really writes the zero in cases like 0x20.
        qint16 d = -1;
        QString u;
        clsHistory::PointUnit(c.code, d, u);
        EXPECT_EQ(d, c.decimals) << c.code;
        EXPECT_EQ(u, c.unit) << c.code;
    }
}

TEST(HistoryParser, HeaderWithoutGases)
{
    Parsed r;
    BlockDef d = block({});
    d.headerB = false;
    parse(r, HistoryEncoder::encodeBlock(d));
    EXPECT_TRUE(r.headerA);
    // Header A takes 58 bytes, 24 for each gas and 10 at the end; without gases that is 68.
    EXPECT_EQ(r.positionAfterA, 68);
    EXPECT_EQ(r.h.GasBaseInfo(1).toInt(), 0x0102);
    EXPECT_EQ(r.h.GasBaseInfo(2).value<OaDate>().toIsoText(), "2023-05-30 10:20:30");
    EXPECT_EQ(r.h.GasBaseInfo(6).toString(), "USER01");
    EXPECT_EQ(r.h.GasBaseInfo(7).toString(), "ST 7");
    EXPECT_EQ(r.h.GasBaseInfo(8).toString(), "SN123");
    EXPECT_EQ(r.h.GasBaseInfo(13).toInt(), 3);
    EXPECT_EQ(r.h.GasBaseInfo(10).toInt(), 600);
    for (int s = 0; s < 7; ++s)
        EXPECT_FALSE(r.h.GasListInfo(s, 10).toBool());
    EXPECT_EQ(r.h.Dcount(), 0);
}

TEST(HistoryParser, SixGasesAndTheirDefinitions)
{
    QList<GasDef> gases;
    const char *names[] = {"CO", "H2S", "O2", "LEL", "SO2", "NO2"};
    // Codes 2 to 7 fill slots 0 to 5. The raw full scales 100 to 600 are multiplied by the
    // resolution 0.5, so slot 0 reads 50.
    for (int s = 0; s < 6; ++s)
        gases.append(historyGas(2 + s, names[s], quint16(100 * (s + 1)), 5, 0x21));
    gases[1].ratio = 0xC350; // 50000
    // Ratios up to 50000 are taken as they are. 50001 is one step above and reads (50001 - 50000)
    // * 100 = 100.
    gases[2].ratio = 0xC351; // above 50000: (raw - 50000) * 100
    // The length is given because the name contains a zero byte, which would otherwise end it.
    // That byte is read as a blank and the outer blanks are trimmed, leaving "L EL".
    gases[3].name = QByteArray("  L\0EL ", 7);
    Parsed r;
    parse(r, HistoryEncoder::encodeBlock(block(gases)));
    EXPECT_TRUE(r.headerA);
    // Six gases: 58 + 144 + 10 = 212.
    EXPECT_EQ(r.positionAfterA, 58 + 6 * 24 + 10);
    for (int s = 0; s < 6; ++s) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(r.h.GasListInfo(s, 10).toBool());
        EXPECT_EQ(r.h.Port2Ch(s), s);
        EXPECT_EQ(r.h.GasListInfo(s, 3).toInt(), 1);
        EXPECT_EQ(r.h.GasListInfo(s, 4).toString(), "ppm");
        EXPECT_FLOAT_EQ(r.h.GasListInfo(s, 2).value<float>(), 0.5f);
        EXPECT_FLOAT_EQ(r.h.GasListInfo(s, 1).value<float>(), 100.0f * (s + 1) * 0.5f);
        EXPECT_EQ(r.h.GasListInfo(s, 21).toInt(), 1);
        EXPECT_EQ(r.h.GasListInfo(s, 22).toString(), "vol%");
        EXPECT_FLOAT_EQ(r.h.GasListInfo(s, 20).value<float>(), 0.1f);
        EXPECT_FLOAT_EQ(r.h.GasListInfo(s, 19).value<float>(), 500.0f);
    }
    EXPECT_EQ(r.h.GasListInfo(0, 0).toString(), "CO");
    EXPECT_EQ(r.h.GasListInfo(3, 0).toString(), "L EL");
    EXPECT_EQ(r.h.GasListInfo(0, 18).value<float>(), -10254.0f);
    EXPECT_EQ(r.h.GasListInfo(1, 18).value<float>(), 50000.0f);
    EXPECT_EQ(r.h.GasListInfo(2, 18).value<float>(), 100.0f);
    EXPECT_EQ(r.h.Port2Ch(-3), -1);
    EXPECT_EQ(r.h.Port2Ch(7), -1);
}

TEST(HistoryParser, GasCodeGroupsSetTheKindFlag)
{
    struct Case {
        QList<int> codes;
        int slot; // slot of the last code
        int kindFlag;
    } cases[] = {
        {{66}, 0, 1}, {{66, 3}, 1, 0}, {{2, 67}, 1, 1}, {{66, 36}, 2, 1}, {{2, 53}, 3, 0}, {{71}, 5, 1},
    };
    for (const Case &c : cases) {
        QList<GasDef> gases;
        for (int code : c.codes)
            gases.append(historyGas(code, "G", 10, 1, 0x20));
        BlockDef d = block(gases);
        // Without level entries, the flag can only come from the gas codes.
        d.levels.clear();
        Parsed r;
        parse(r, HistoryEncoder::encodeBlock(d));
        EXPECT_EQ(r.h.GasBaseInfo(11).toInt(), c.kindFlag) << c.codes.first();
        EXPECT_TRUE(r.h.GasListInfo(c.slot, 10).toBool()) << c.codes.last();
    }
}

TEST(HistoryParser, LevelsSentinelsAndSecondRange)
{
    GasDef g = historyGas(2, "CO", 500, 1, 0x20);
    g.desitL = 1;
    g.pointUnitL = 0x01; // Desit_l 0.1
    BlockDef d = block({g});
    // Bit 15 marks a second-range value: 0x8005 is 5 * 0.1 = 0.5, while 0x0032 stays 50 at
    // resolution 1. Each such level also sets the bit of its position, so positions 1 and 4 give 2
    // + 16. 0xFFFF and 0xFEFE have bit 15 too but are sentinels and set none.
    d.levels[0].levels = {0xFFFF, 0x8005, 0x0032, 0xFEFE, 0x8001, 0x0007};
    d.levels[0].flag = 1;
    // A second level entry for the same slot (second code group) adds its bits.
    LevelDef more;
    // 82 leads to slot 0 just as 18 does. Its first level is a second-range value and adds bit 1,
    // and its unset flag replaces the 1 given before.
    more.code = 82;
    more.levels = {0x8001, 0x0001, 0x0001, 0x0001, 0x0001, 0x0001};
    d.levels.append(more);
    Parsed r;
    parse(r, HistoryEncoder::encodeBlock(d));
    ASSERT_TRUE(r.headerB);
    // The second entry rewrote the levels; the bits of both stay.
    EXPECT_FLOAT_EQ(r.h.GasListInfo(0, 11).value<float>(), 0.1f);
    EXPECT_EQ(r.h.GasListInfo(0, 17).toInt(), 1 | 2 | 16);
    EXPECT_FALSE(r.h.GasListInfo(0, 16).toBool());

    d.levels.removeLast();
    // The same record is parsed again without the second entry. Bit 1 is gone because parse
    // cleared the record, leaving 2 + 16.
    parse(r, HistoryEncoder::encodeBlock(d));
    EXPECT_EQ(r.h.GasListInfo(0, 11).value<float>(), -10000.0f);
    EXPECT_FLOAT_EQ(r.h.GasListInfo(0, 12).value<float>(), 0.5f);
    EXPECT_FLOAT_EQ(r.h.GasListInfo(0, 13).value<float>(), 50.0f);
    EXPECT_EQ(r.h.GasListInfo(0, 14).value<float>(), -10254.0f);
    EXPECT_FLOAT_EQ(r.h.GasListInfo(0, 15).value<float>(), 0.1f);
    EXPECT_EQ(r.h.GasListInfo(0, 17).toInt(), 2 | 16);
    EXPECT_TRUE(r.h.GasListInfo(0, 16).toBool());
}

TEST(HistoryParser, H2ChannelAndText)
{
    BlockDef d = block({historyGas(2, "CO", 500, 1, 0x20)});
    // 2000 steps at a resolution of 0.5 give the full scale 1000. The channel is reported twice,
    // in the base information and as gas slot 6.
    d.h2 = HistoryEncoder::H2Def{2000, 5, 0x21};
    d.text = QByteArray("SDM-01");
    // 0x0010 is 16 * 0.5 = 8. 0x8002 is marked as second range but still uses 0.5, so it reads 1,
    // and LoFlag 2 records that the second reading carried the mark.
    d.entries = {EntryDef{0xA6, 0x0010, 0x8002, 1, 0, 1}};
    Parsed r;
    parse(r, HistoryEncoder::encodeBlock(d));
    ASSERT_TRUE(r.headerB);
    EXPECT_FLOAT_EQ(r.h.GasBaseInfo(15).value<float>(), 0.5f);
    EXPECT_FLOAT_EQ(r.h.GasBaseInfo(14).value<float>(), 1000.0f);
    EXPECT_EQ(r.h.GasBaseInfo(16).toInt(), 1);
    EXPECT_EQ(r.h.GasBaseInfo(17).toString(), "ppm");
    EXPECT_EQ(r.h.GasBaseInfo(18).toString(), "SDM-01");
    EXPECT_EQ(r.h.GasListInfo(6, 0).toString(), "-H2");
    EXPECT_TRUE(r.h.GasListInfo(6, 10).toBool());
    EXPECT_FLOAT_EQ(r.h.GasListInfo(6, 19).value<float>(), 1000.0f);
    // H2 readings use the channel's own resolution in both ranges.
    EXPECT_EQ(r.h.Dcount(), 1);
    EXPECT_FLOAT_EQ(r.h.Before(6, 0), 8.0f);
    EXPECT_FLOAT_EQ(r.h.After(6, 0), 1.0f);
    EXPECT_EQ(r.h.LoFlag(6, 0), 2.0f);
    EXPECT_EQ(r.h.gasName(6, 0), "-H2");
    EXPECT_EQ(r.h.LifeWarning(6, 0), 1);
}

TEST(HistoryParser, HistoryEntries)
{
    // CO reads in steps of 0.5, or 0.2 in the second range. O2 sits in slot 2, so slot 1 stays
    // undefined for the case that needs it.
    GasDef co = historyGas(2, "CO", 500, 5, 0x21); // Desit 0.5
    co.desitL = 2;
    co.pointUnitL = 0x01;                   // Desit_l 0.2
    GasDef o2 = historyGas(4, "O2", 250, 1, 0x01); // slot 2, Desit 0.1
    // An entry gives code, first reading, second reading, judge, sign and life warning. In "second
    // range both", 0x8005 is 5 * 0.2 = 1.0 and 0x8001 is 0.2, with LoFlag 1 + 2 = 3. In the
    // sentinel case the sign is set, but -10000 must not turn into 10000.
    struct Case {
        const char *what;
        QList<EntryDef> entries;
        int dcount;
        int slot;
        float before, after, judge, loFlag;
        int life, code;
    } cases[] = {
        {"plain calibration", {{0xA0, 0x0004, 0x0006, 1, 0, 0}}, 1, 0, 2.0f, 3.0f, 1, 0, 0, 0xA0},
        {"negative first reading", {{0xC0, 0x0004, 0x0006, 0, 1, 1}}, 1, 0, -2.0f, 3.0f, 0, 0, 1, 0xC0},
        {"second range both", {{0xA0, 0x8005, 0x8001, 0, 0, 0}}, 1, 0, 1.0f, 0.2f, 0, 3, 0, 0xA0},
        {"second range after", {{0xA0, 0x0005, 0x8001, 0, 0, 0}}, 1, 0, 2.5f, 0.2f, 0, 2, 0, 0xA0},
        {"sentinels, sign kept off",
         {{0xA0, 0xFFFF, 0xFDFD, 2, 1, 0}},
         1,
         0,
         -10000.0f,
         -10253.0f,
         2,
         0,
         0,
         0xA0},
        {"life warning 2 ignored", {{0xA0, 0x0004, 0x0006, 1, 0, 2}}, 1, 0, 2.0f, 3.0f, 1, 0, -10000, 0xA0},
        {"bump test never sets life",
         {{0xB2, 0x000A, 0x0014, 1, 0, 1}},
         1,
         2,
         1.0f,
         2.0f,
         1,
         0,
         -10000,
         0xB2},
        {"same slot twice keeps the second",
         {{0xA0, 0x0002, 0x0002, 0, 0, 0}, {0xA0, 0x0008, 0x000A, 1, 0, 1}},
         1,
         0,
         4.0f,
         5.0f,
         1,
         0,
         1,
         0xA0},
        {"gas not defined is passed over",
         {{0xA1, 0x0002, 0x0002, 0, 0, 0}},
         0,
         1,
         -10000.0f,
         -10000.0f,
         -10000,
         0,
         -10000,
         -10000},
        {"unknown code leaves gas 0",
         {{0x90, 0x0002, 0x0002, 0, 0, 0}},
         0,
         0,
         -10000.0f,
         -10000.0f,
         -10000,
         0,
         -10000,
         -10000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Parsed r;
        parse(r, HistoryEncoder::encodeBlock(block({co, o2}, c.entries)));
        // An entry for an undefined gas or with an unknown code still counts as read: the position
        // moves on and only the result is dropped.
        EXPECT_TRUE(r.entriesWhole);
        EXPECT_EQ(r.h.Dcount(), c.dcount);
        EXPECT_FLOAT_EQ(r.h.Before(c.slot, 0), c.before);
        EXPECT_FLOAT_EQ(r.h.After(c.slot, 0), c.after);
        EXPECT_EQ(r.h.Judge(c.slot, 0), c.judge);
        EXPECT_EQ(r.h.LoFlag(c.slot, 0), c.loFlag);
        EXPECT_EQ(r.h.LifeWarning(c.slot, 0), c.life);
        EXPECT_EQ(r.h.GasCode(c.slot, 0), float(c.code));
        // Cases that store no entry have no date to compare.
        if (c.dcount) {
            EXPECT_EQ(r.h.Dates(0).toIsoText(), "2023-05-30 10:20:30");
        }
    }
}

TEST(HistoryParser, TwoGasesOfOneBlockFillOneEntry)
{
    Parsed r;
    // Both entries take the block's one test date, so they merge into a single row with a value in
    // slot 0 and slot 1.
    parse(r, HistoryEncoder::encodeBlock(block({historyGas(2, "CO", 500, 1, 0x20), historyGas(3, "H2S", 100, 1, 0x20)},
                                               {{0xA0, 1, 2, 1, 0, 0}, {0xA1, 3, 4, 1, 0, 0}})));
    EXPECT_EQ(r.h.Dcount(), 1);
    EXPECT_EQ(r.h.Before(0, 0), 1.0f);
    EXPECT_EQ(r.h.Before(1, 0), 3.0f);
    EXPECT_EQ(r.h.gasName(1, 0), "H2S");
    EXPECT_EQ(r.h.GasBaseInfo(11).toInt(), 0);
}

TEST(HistoryParser, A6WithoutH2ChannelReadsZero)
{
    Parsed r;
    // Unlike code 0xA1 without its gas, code 0xA6 without an H2 channel isn't passed over: the row
    // is counted, with zero readings and an empty name.
    parse(r, HistoryEncoder::encodeBlock(
                 block({historyGas(2, "CO", 500, 1, 0x20)}, {{0xA6, 0x0010, 0x0020, 1, 0, 0}})));
    EXPECT_EQ(r.h.Dcount(), 1);
    EXPECT_EQ(r.h.Before(6, 0), 0.0f);
    EXPECT_EQ(r.h.After(6, 0), 0.0f);
    EXPECT_EQ(r.h.gasName(6, 0), "");
}

TEST(HistoryParser, EntryAtTheBlockEnd)
{
    clsHistory h;
    QByteArray b(512, char(0xFF));
    BlockDef d = block({historyGas(2, "CO", 500, 1, 0x20)});
    b = HistoryEncoder::encodeBlock(d);
    int pos = 0;
    // Only header A is needed, since it defines the gas in slot 0 that code 0xA0 refers to.
    ASSERT_TRUE(h.SetHeaderA(b, pos));
    // An entry at 505 has its first seven bytes in the block; the life-warning
    // byte lies outside and is not read.
    const char entry[] = {char(0xA0), 0, 4, 0, 6, 1, 0};
    b.replace(505, 7, QByteArray(entry, 7));
    pos = 505;
    EXPECT_TRUE(h.SetData(b, pos));
    // The position moves by the full eight bytes, 505 + 8 = 513, which is beyond the block's 512.
    // A scan loop must therefore test for "less than the size" and not for equality.
    EXPECT_EQ(pos, 513);
    EXPECT_EQ(h.Before(0, 0), 4.0f);
    EXPECT_EQ(h.LifeWarning(0, 0), -10000);
    // At 506 the sign byte is outside: refused whole, nothing changes.
    h.setBefore(0, 0, 77);
    b.replace(506, 6, QByteArray(entry, 6));
    pos = 506;
    EXPECT_FALSE(h.SetData(b, pos));
    EXPECT_EQ(pos, 506);
    EXPECT_EQ(h.Before(0, 0), 77.0f);
}

TEST(HistoryParser, HeaderFailures)
{
    BlockDef d = block({historyGas(2, "CO", 500, 1, 0x20)});
    // Header B repeats the block's log number. A 9 against 0x0102 in header A means the two don't
    // belong together, and header B is refused.
    d.headerBLogNo = 9;
    Parsed r;
    const QByteArray b = HistoryEncoder::encodeBlock(d);
    int pos = 0;
    ASSERT_TRUE(r.h.SetHeaderA(b, pos));
    const int mark = pos;
    EXPECT_FALSE(r.h.SetHeaderB(b, pos));
    // Even a refused header B moves the position, by 24 bytes from the mark.
    EXPECT_EQ(pos, mark + 24);

    // A header A whose gas table runs past the block fails with +92 from where
    // it stood, keeping what it had read.
    QByteArray full(512, char(0xFF));
    full[0] = full[1] = char(0xEE);
    // Eighteen complete gas entries fill the table from 58 up to 490, without an end mark between
    // them.
    for (int p = 58; p + 24 <= 512; p += 24)
        full[p] = char(2);
    // The nineteenth entry starts at 58 + 24 * 18 = 490 and would need bytes up to 514, two more
    // than the block has.
    full[58 + 24 * 18] = char(3);
    clsHistory h;
    pos = 0;
    EXPECT_FALSE(h.SetHeaderA(full, pos));
    EXPECT_EQ(pos, 58 + 24 * 18 + 92);
    // Slot 0 was filled by the complete entries, so a caller that sees the failure still holds a
    // partly filled record.
    EXPECT_TRUE(h.GasListInfo(0, 10).toBool());
}

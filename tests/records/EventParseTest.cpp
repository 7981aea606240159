// Event block parsing: header A as the event items read it, the alarm,
// trouble, power and setting records.
#include "EventEncoders.h"

#include "records/clsAlarmEvent.h"
#include "records/clsPowerEvent.h"
#include "records/clsSettingEvent.h"
#include "records/clsTroubleEvent.h"

#include <gtest/gtest.h>

using namespace EventEncoders;

namespace {

// Takes ints so that values above 0x7F can stand in the braces without a narrowing error; the cast
// keeps the low eight bits.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

// Baseline entry with two ranges. A value is steps times resolution, and the resolution is desit
// divided by ten to the decimals in the unit byte: the first range gives 100 * 1 = 100, the second
// 50 * 0.05 = 2.5. The default code 2 fills slot 0.
GasEntry ch4Entry(quint8 code = 2)
{
    GasEntry g;
    g.code = code;
    g.name = " CH4";
    g.full = 100; // 100 steps
    g.fullL = 0x8000 | 50;
    g.desit = 1;         // 1 / 10^0
    g.desitL = 5;        // 5 / 10^2
    g.pointUnit = 0x10;  // 0 decimals, %LEL
    g.pointUnitL = 0x22; // 2 decimals, ppm
    g.ratio = 1234;
    g.pos = 3;
    return g;
}

// The two-byte fields hold unequal bytes so that a swapped read shows: 0x0102 is 258 but would
// come back as 513, and 0x012C is 300 but would come back as 11265.
HeaderA parseHeader(QList<GasEntry> gases = {})
{
    HeaderA h;
    h.logNo = 0x0102;
    h.userId = "USER A";
    h.stationId = "";
    h.serialNo = "  SN0001  ";
    h.gases = std::move(gases);
    h.start = {23, 3, 15, 12, 30, 0};
    h.lunchBreak = 2;
    h.interval = 0x012C;
    return h;
}

} // namespace

// SetHeaderA moves p past what it read. The header takes 58 bytes before the gas table, 24 for
// each entry and 10 from the table's end on, so with no entries p stops at 68.
TEST(EventParse, HeaderWithoutGasEntries)
{
    clsAlarmEvent a;
    const QByteArray block = alarmEventBlock(parseHeader(), {});
    int p = 0;
    EXPECT_TRUE(a.SetHeaderA(block, p));
    EXPECT_EQ(p, 68);
    EXPECT_EQ(a.Header().LogNo, 258);
    EXPECT_EQ(a.Header().UserID, QStringLiteral("USER A"));
    EXPECT_EQ(a.Header().StationID, QString(16, QLatin1Char('-')));
    EXPECT_EQ(a.Header().SerialNo, QStringLiteral("SN0001"));
    EXPECT_EQ(a.Header().Sampling, 0);
    EXPECT_EQ(a.Header().Dates.toDateTime(), QDateTime(QDate(2023, 3, 15), QTime(12, 30)));
    EXPECT_EQ(a.Header().LunchBreak, 2);
    EXPECT_EQ(a.Header().Interval, 300);
    EXPECT_FALSE(a.GasListInfo(0, 10).toBool());
}

TEST(EventParse, GasEntryFields)
{
    clsTroubleEvent t;
    HeaderA h = parseHeader({ch4Entry(4)}); // code 4: slot 2
    int p = 0;
    ASSERT_TRUE(t.SetHeaderA(troubleEventBlock(h, {}), p));
    EXPECT_EQ(p, 92);
    const EventGasRecord *g = t.GasRecord(2);
    EXPECT_EQ(g->Name, QStringLiteral("CH4"));
    EXPECT_EQ(g->Port, 2);
    EXPECT_EQ(g->Point, 0);
    EXPECT_EQ(g->Unit, QStringLiteral("%LEL"));
    EXPECT_FLOAT_EQ(g->Desit, 1.f);
    EXPECT_FLOAT_EQ(g->Full, 100.f);
    EXPECT_EQ(g->Point_l, 2);
    EXPECT_EQ(g->Unit_l, QStringLiteral("ppm"));
    EXPECT_FLOAT_EQ(g->Desit_l, 0.05f);
    EXPECT_FLOAT_EQ(g->Full_l, 2.5f); // the range bit plays no part here
    EXPECT_FLOAT_EQ(g->Ratio, 1234.f);
    EXPECT_EQ(g->Pos, 3);
    EXPECT_TRUE(g->Enable);
    // Port2Ch goes back from a port to the slot whose entry filled it; -1 marks a port without an
    // entry.
    EXPECT_EQ(t.Port2Ch(2), 2);
    EXPECT_EQ(t.Port2Ch(5), -1);
    // Slots no entry names keep their cleared values.
    EXPECT_FALSE(t.GasRecord(0)->Enable);
    EXPECT_FLOAT_EQ(t.GasRecord(0)->Full, -10000.f);
}

// In these cases the slot is the low four bits of the code less 2, so 39 (0x27) gives 7 - 2 = 5,
// and bit 0x40 sets Sampling, as in 66 (0x42). Codes 2 and 66 share slot 0 and the entry read last
// decides Sampling, so the two orders of that pair expect different results.
TEST(EventParse, EntryCodesSelectSlotsAndBarHole)
{
    struct Case {
        std::vector<quint8> codes;
        quint8 endCode;
        int sampling;
        int filledSlot;
    } cases[] = {
        {{66}, 9, 1, 0}, {{66, 2}, 9, 0, 0}, {{2, 66}, 9, 1, 0}, {{39}, 9, 0, 5},   {{50}, 9, 0, 0},
        {{71}, 9, 1, 5}, {{35}, 8, 0, 1},    {{}, 9, 0, -1},     {{}, 0xFF, 0, -1},
    };
    for (const Case &c : cases) {
        QList<GasEntry> gases;
        for (quint8 code : c.codes)
            gases.push_back(ch4Entry(code));
        HeaderA h = parseHeader(gases);
        h.endCode = c.endCode; // any code that is no entry code ends the table
        clsAlarmEvent a;
        int p = 0;
        ASSERT_TRUE(a.SetHeaderA(alarmEventBlock(h, {}), p));
        EXPECT_EQ(p, 68 + 24 * int(c.codes.size()));
        EXPECT_EQ(a.Header().Sampling, c.sampling);
        // A filledSlot of -1 equals no index, so an empty table must leave all six slots disabled.
        for (int s = 0; s < 6; ++s)
            EXPECT_EQ(a.GasRecord(s)->Enable, s == c.filledSlot) << s;
        // Interval lies behind the table, so a right value shows that reading went on at the
        // correct byte after the end code.
        EXPECT_EQ(a.Header().Interval, 300);
    }
}

// Some codes bypass scaling: 0xFFFF gives -10000, 0xFEFE gives -10000 - 254 = -10254. For the
// ratio, 50000 is still a plain number while 0xC351, which is 50001, gives 100.
TEST(EventParse, FullScaleAndRatioSentinels)
{
    struct Case {
        quint16 fullCode;
        quint16 ratio;
        float full;
        float ratioValue;
    } cases[] = {
        {0xFFFF, 0xFEFE, -10000.f, -10254.f},
        {0xFEFE, 0xC351, -10254.f, 100.f},
        {0xFDFD, 50000, -10253.f, 50000.f},
        {0x8000 | 20, 0, 20.f, 0.f},
    };
    for (const Case &c : cases) {
        GasEntry g = ch4Entry();
        g.full = c.fullCode;
        g.ratio = c.ratio;
        g.desit = 7; // the resolution plays no part for a sentinel
        g.pointUnit = 0x10;
        clsAlarmEvent a;
        int p = 0;
        ASSERT_TRUE(a.SetHeaderA(alarmEventBlock(parseHeader({g}), {}), p));
        // Sentinels are negative and stay as they are; the real value is scaled, 20 * 7 = 140,
        // with the range bit dropped.
        const float expectedFull = c.full < 0 ? c.full : c.full * 7;
        EXPECT_FLOAT_EQ(a.GasRecord(0)->Full, expectedFull);
        EXPECT_FLOAT_EQ(a.GasRecord(0)->Ratio, c.ratioValue);
    }
}

// The low four bits are the decimals and the high four pick the unit, so 0x2F means 15 decimals
// and ppm. Unit numbers without a name, here 5 and 15, give a single blank.
TEST(EventParse, PointUnitTable)
{
    struct Case {
        quint8 b;
        int decimals;
        const char *unit;
    } cases[] = {{0x12, 2, "%LEL"}, {0x52, 2, " "}, {0x00, 0, "vol%"}, {0x2F, 15, "ppm"},
                 {0x31, 1, "ppb"},  {0x40, 0, "%"}, {0xF3, 3, " "}};
    for (const Case &c : cases) {
        int d;
        QString u;
        clsAlarmEvent::PointUnit(c.b, d, u);
        EXPECT_EQ(d, c.decimals) << int(c.b);
        EXPECT_EQ(u, QLatin1String(c.unit)) << int(c.b);
    }
}

// A failed header read is not rolled back: what was read before the cut stays in the item, so the
// return value is what tells a complete header from a partial one.
TEST(EventParse, HeaderRunningPastTheBlockFails)
{
    HeaderA h = parseHeader({ch4Entry(), ch4Entry(3)});
    QByteArray block = headerA(h);
    // Cut inside the second gas entry, before its second decimals byte: the
    // entry table never ends.
    block.truncate(58 + 24 + 20);
    clsAlarmEvent a;
    int p = 0;
    EXPECT_FALSE(a.SetHeaderA(block, p));
    // That is 174, beyond the 102 bytes left, so after a failure p cannot serve as an index into
    // the block.
    EXPECT_EQ(p, 58 + 24 + 92);                               // from the second entry, where the read failed
    EXPECT_EQ(a.Header().SerialNo, QStringLiteral("SN0001")); // fields read before keep their values
    EXPECT_TRUE(a.GasRecord(0)->Enable);
    EXPECT_EQ(a.GasRecord(1)->Name, QStringLiteral("CH4")); // read before the failing byte
    EXPECT_FLOAT_EQ(a.GasRecord(1)->Full, 100.f);
    EXPECT_FLOAT_EQ(a.GasRecord(1)->Full_l, -10000.f); // its bytes were never reached
}

// An alarm record is four bytes: 0xB0 plus the gas number, the event code, and a value, high byte
// first, whose top bit picks the second range. 0x80 0x0A gives 10 * 0.01 = 0.1, 0x00 0x0A gives 10
// * 0.1 = 1. Events come back as -10000 less the code. A second-range value sets LoFlag bit code -
// 1, so code 3 sets 4; the value 0xFFFF sets none.
TEST(EventParse, AlarmRecordsAndLevels)
{
    GasEntry g = ch4Entry(4); // slot 2
    g.desit = 1;
    g.pointUnit = 0x11; // Desit 0.1
    g.desitL = 1;
    g.pointUnitL = 0x22; // Desit_l 0.01
    struct Case {
        QByteArray record;
        int gasNo;
        int event;
        int slot; // slot whose level changes, -1 none
        // AlarmH starts at 0 in an alarm item while the other levels start at -10000, so an
        // untouched level looks different in that column.
        float warning, alarm, alarmH, stel, twa;
        int loFlag;
    } cases[] = {
        {bytes({0xB2, 0x01, 0x80, 0x0A}), 2, -10001, 2, 0.1f, -10000.f, 0.f, -10000.f, -10000.f, 1},
        {bytes({0xB2, 0x02, 0x00, 0x0A}), 2, -10002, 2, -10000.f, 1.f, 0.f, -10000.f, -10000.f, 0},
        {bytes({0xB2, 0x03, 0x80, 0x0A}), 2, -10003, 2, -10000.f, -10000.f, 0.1f, -10000.f, -10000.f, 4},
        {bytes({0xB2, 0x04, 0x00, 0x14}), 2, -10004, 2, -10000.f, -10000.f, 0.f, 2.f, -10000.f, 0},
        {bytes({0xB0, 0x05, 0xFF, 0xFF}), 0, -10005, 0, -10000.f, -10000.f, 0.f, -10000.f, -10000.f, 0},
        {bytes({0xBF, 0x03, 0x00, 0x05}), 15, -10003, -1, 0, 0, 0, 0, 0, 0},
        {bytes({0xB2, 0x07, 0x00, 0x05}), 2, -10007, -1, 0, 0, 0, 0, 0, 0},
        {bytes({0xA0, 0x01, 0x00, 0x05}), -16, -10001, -1, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        clsAlarmEvent a;
        int p = 0;
        const QByteArray block = alarmEventBlock(parseHeader({g}), {});
        ASSERT_TRUE(a.SetHeaderA(block, p));
        // Two bytes lie between the header and the first record. The data stops right after the
        // record, so SetData must accept one that ends exactly with the array.
        QByteArray data = block.left(p + 2) + c.record;
        p += 2;
        const int start = p;
        ASSERT_TRUE(a.SetData(data, p));
        EXPECT_EQ(p, start + 4);
        ASSERT_EQ(a.DataCount(), 1);
        EXPECT_EQ(a.GasNo(0), c.gasNo);
        EXPECT_EQ(a.Events(0), c.event);
        EXPECT_EQ(a.Dates(0), a.Header().Dates);
        // Channels without a slot and codes without a level still add a row. 0xA0 gives gas number
        // 0xA0 - 0xB0 = -16, which must not be used as a slot index.
        if (c.slot < 0) {
            EXPECT_FLOAT_EQ(a.GasRecord(2)->Warning, -10000.f);
            EXPECT_EQ(a.GasRecord(2)->LoFlag, 0);
            continue;
        }
        const EventGasRecord *r = a.GasRecord(c.slot);
        EXPECT_FLOAT_EQ(r->Warning, c.warning) << c.event;
        EXPECT_FLOAT_EQ(r->Alarm, c.alarm) << c.event;
        EXPECT_FLOAT_EQ(r->AlarmH, c.alarmH) << c.event;
        EXPECT_FLOAT_EQ(r->STEL, c.stel) << c.event;
        EXPECT_FLOAT_EQ(r->TWA, c.twa) << c.event;
        EXPECT_EQ(r->LoFlag, c.loFlag) << c.event;
    }
}

TEST(EventParse, AlarmLevelBitsAccumulateAndLaterRecordsOverwrite)
{
    GasEntry g = ch4Entry(2);
    g.pointUnit = 0x11;
    g.pointUnitL = 0x22;
    g.desitL = 1;
    const QByteArray block =
        alarmEventBlock(parseHeader({g}), {{0, 1, 0x8000 | 10}, {0, 4, 0x8000 | 20}, {0, 1, 30}, {6, 2, 0x0005}});
    clsAlarmEvent a;
    int p = 0;
    ASSERT_TRUE(a.SetHeaderA(block, p));
    p += 2;
    // The end byte stops the loop. A refused record ends it too, because a failed ASSERT_TRUE
    // returns from the test, so a p that does not advance cannot loop for ever.
    while (static_cast<quint8>(block[p]) != 0xFF)
        ASSERT_TRUE(a.SetData(block, p));
    EXPECT_EQ(a.DataCount(), 4);
    EXPECT_FLOAT_EQ(a.GasRecord(0)->Warning, 3.f); // the later record wins
    EXPECT_FLOAT_EQ(a.GasRecord(0)->STEL, 0.2f);
    EXPECT_EQ(a.GasRecord(0)->LoFlag, 1 | 8); // bits already set stay
    // Channel 6 is a table slot too; its resolution is still 0.
    EXPECT_FLOAT_EQ(a.GasRecord(6)->Alarm, 0.f);
}

// A refusal must leave the position and the row count alone: three bytes are one short of an alarm
// record, one byte is half a trouble record.
TEST(EventParse, RecordsThatDoNotFitTheBlockAreRefused)
{
    clsAlarmEvent a;
    QByteArray block = bytes({0xB1, 0x01, 0x00});
    int p = 0;
    EXPECT_FALSE(a.SetData(block, p));
    EXPECT_EQ(p, 0);
    EXPECT_EQ(a.DataCount(), 0);

    clsTroubleEvent t;
    block = bytes({0xB1});
    EXPECT_FALSE(t.SetData(block, p));
    EXPECT_EQ(t.DataCount(), 0);

    // A full row table refuses further rows instead of writing past it.
    QByteArray many;
    // One record more than there are slots, so that the last call is refused for lack of room and
    // not for lack of data.
    for (int i = 0; i < clsTroubleEvent::kRowSlots + 1; ++i)
        many += bytes({0xB1, 0x20});
    p = 0;
    int accepted = 0;
    while (t.SetData(many, p))
        ++accepted;
    EXPECT_EQ(accepted, clsTroubleEvent::kRowSlots);
    EXPECT_EQ(t.DataCount(), clsTroubleEvent::kRowSlots);
}

// A trouble record is two bytes, 0xB0 plus the channel and then the code, so 0x20 reads as -10000
// - 32 = -10032.
TEST(EventParse, TroubleRecord)
{
    clsTroubleEvent t;
    int p = 0;
    const QByteArray block = troubleEventBlock(parseHeader(), {{1, 0x20}, {15, 0x02}});
    ASSERT_TRUE(t.SetHeaderA(block, p));
    p += 2;
    ASSERT_TRUE(t.SetData(block, p));
    ASSERT_TRUE(t.SetData(block, p));
    EXPECT_EQ(t.DataCount(), 2);
    EXPECT_EQ(t.GasNo(0), 1);
    EXPECT_EQ(t.Events(0), -10032);
    EXPECT_EQ(t.GasNo(1), 15);
    EXPECT_EQ(t.Events(1), -10002);
    EXPECT_EQ(t.Dates(1), t.Header().Dates);
    EXPECT_EQ(static_cast<quint8>(block[p]), 0xFF);
}

TEST(EventParse, PowerRecord)
{
    struct Case {
        quint8 onOff;
        bool flag;
    } cases[] = {{1, true}, {0, false}, {2, false}, {0xFF, false}};
    for (const Case &c : cases) {
        clsPowerEvent pw;
        ASSERT_TRUE(pw.SetData(powerEventBlock(42, {23, 3, 15, 12, 30, 0}, c.onOff)));
        EXPECT_EQ(pw.DataCount(), 1);
        EXPECT_EQ(pw.LogCnt(0), 42);
        EXPECT_EQ(pw.Dates(0).toDateTime(), QDateTime(QDate(2023, 3, 15), QTime(12, 30)));
        EXPECT_EQ(pw.Flags(0), c.flag);
    }
    clsPowerEvent pw;
    // Log number with the high byte first, six bytes of date and time, then the on/off byte. An
    // impossible date does not refuse the record; it falls back to 1 January 1900.
    ASSERT_TRUE(pw.SetData(bytes({0xFF, 0x00, 23, 2, 30, 0, 0, 0, 1})));
    EXPECT_EQ(pw.LogCnt(0), 0xFF00);
    EXPECT_EQ(pw.Dates(0).toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0))); // 30 February
}

// The 501 setting bytes become upper-case hex text, two digits a byte, hence 1002 characters. Pno
// comes back five characters long with its blanks kept, unlike the trimmed gas name.
TEST(EventParse, SettingRecordAndImageText)
{
    QByteArray settings(501, '\0');
    settings[0] = char(0x0A);
    settings[1] = char(0xFF);
    settings[500] = char(0x5C);
    clsSettingEvent s;
    ASSERT_TRUE(s.SetData(settingEventBlock({24, 12, 31, 23, 59, 58}, "P01 ", settings)));
    ASSERT_EQ(s.DataCount(), 1);
    const SettingEventRow &row = s.rows()[0];
    EXPECT_EQ(row.ChangeDate.toDateTime(), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(row.Pno, QStringLiteral("P01  "));
    EXPECT_EQ(row.SettingData.size(), 1002);
    EXPECT_TRUE(row.SettingData.startsWith(QStringLiteral("0AFF00")));
    EXPECT_TRUE(row.SettingData.endsWith(QStringLiteral("005C")));
    // A block shorter than a setting record is refused.
    EXPECT_FALSE(s.SetData(QByteArray(300, '\0')));
    EXPECT_EQ(s.DataCount(), 1);
}

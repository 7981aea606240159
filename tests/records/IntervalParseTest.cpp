// The interval trend record's block parsers over byte vectors: header A,
// header B, data words (the trend file compared byte for byte) and trailer.
#include "IntervalEncoder.h"
#include "records/TrendVariant.h"
#include "records/clsInterval.h"
#include "shared/CommLog.h"
#include "support/TrendTestSupport.h"

#include <QFileInfo>

#include <QFile>
#include <gtest/gtest.h>

#include <functional>

using namespace IntervalEncoder;

namespace {
// A blank user id reads back as 16 dashes and a blank serial number as 20; the serial's dashes
// also end up in the log's name.
const QString kDashes16(16, QLatin1Char('-'));
const QString kDashes20(20, QLatin1Char('-'));

// Fills both ranges alike, so a test that cares about the second range must overwrite the L fields
// itself. The low nibble of the code picks the slot: 2 goes to slot 0, 3 to slot 1. The defaults
// read as 100 steps of 1 %LEL.
GasEntry gas(quint8 code, const char *name, quint16 full = 0x0064, quint16 desit = 1, quint8 pu = 0x10)
{
    GasEntry g;
    g.code = code;
    g.name = name;
    g.full = full;
    g.fullL = full;
    g.desit = desit;
    g.desitL = desit;
    g.pointUnit = pu;
    g.pointUnitL = pu;
    return g;
}

// The gas list stays empty for the test to fill. Interval 60 is accepted without debug mode, so a
// refusal in a test comes from what that test changed.
HeaderA baseHeader()
{
    HeaderA h;
    h.logNo = 0x0102;
    h.userId = "USER1";
    h.stationId = "ST 7";
    h.serialNo = "A1234";
    h.start = {18, 3, 5, 14, 7, 9};
    h.interval = 60;
    return h;
}

// Keeps the record together with the parser's result and the offset it stopped at, so refused
// headers can be examined as well as accepted ones.
struct IntervalParsed {
    clsInterval rec;
    bool ok = false;
    int st = 0;
};

// SetHeaderA moves st on, so afterwards it holds the end offset on success and the skip position
// on failure. The caller must keep a TrendDataScope alive, because parsing the header also makes
// the log's folders and is refused without a data root.
std::unique_ptr<IntervalParsed> parseA(const QByteArray &bytes, int at = 0)
{
    auto p = std::make_unique<IntervalParsed>();
    p->st = at;
    p->ok = p->rec.SetHeaderA(bytes, p->st);
    return p;
}
} // namespace

// Slot 0 takes the padded name " O2 " and must give it back trimmed; slot 1 has different values
// in its two ranges, so a mix-up between them shows.
TEST(IntervalHeaderA, ParsesIdentityGasTableNamesAndFolders)
{
    TrendDataScope scope;
    HeaderA h = baseHeader();
    GasEntry ch4 = gas(3, "CH4", 0x0064, 1, 0x10); // slot 1, 100 %LEL
    ch4.fullL = 0x8064;                            // bit 15 is not a range choice here
    ch4.desitL = 5;
    ch4.pointUnitL = 0x21; // 1 decimal, ppm
    ch4.ratio = 0xC350;    // 50000
    ch4.pos = 4;
    h.gases = {gas(2, " O2 ", 0x00FA, 1, 0x01), ch4};
    const QByteArray bytes = headerA(h);
    // 68 bytes are the block without gases, and each of the two entries adds 24.
    ASSERT_EQ(bytes.size(), 68 + 48);
    auto p = parseA(bytes);
    ASSERT_TRUE(p->ok);
    EXPECT_EQ(p->st, bytes.size());
    const clsInterval &r = p->rec;
    EXPECT_EQ(r.header().LogNo, 0x0102);
    EXPECT_EQ(r.header().UserID, "USER1");
    EXPECT_EQ(r.header().StationID, "ST 7");
    EXPECT_EQ(r.header().SerialNo, "A1234");
    EXPECT_EQ(r.header().Dates, OaDate::fromParts(2018, 3, 5, 14, 7, 9));
    // The data clock starts at the log's start, so the first sample is dated one interval later.
    EXPECT_EQ(r.LastDataTime(), r.header().Dates);
    // The name is built from day, hour, minute and second plus the serial number: 05 14 07 09.
    // Month and year are left to the folder.
    EXPECT_EQ(r.header().Names, "iv05140709_A1234");
    // The folder id puts the month first, while the directory checked at the end of this test puts
    // the year first: 18/03.
    EXPECT_EQ(r.header().FolderID, "03/18");
    EXPECT_EQ(r.header().Last, OaDate::missing());
    EXPECT_EQ(r.header().Interval, 60);
    EXPECT_EQ(r.header().BarHole, 0);
    EXPECT_EQ(r.gas(0).Name, "O2");
    // One count at one decimal is a step of 0.1, and the full scale is counted in steps: 0x00FA is
    // 250, times 0.1 gives 25.0.
    EXPECT_FLOAT_EQ(r.gas(0).Desit, 0.1f);
    EXPECT_FLOAT_EQ(r.gas(0).Full, 25.0f);
    EXPECT_EQ(r.gas(0).Unit, "vol%");
    const LogGasSlot &g = r.gas(1);
    EXPECT_EQ(g.Port, 1);
    EXPECT_TRUE(g.Enable);
    EXPECT_EQ(g.Unit, "%LEL");
    EXPECT_EQ(g.Point_l, 1);
    EXPECT_EQ(g.Unit_l, "ppm");
    EXPECT_FLOAT_EQ(g.Desit_l, 0.5f);
    EXPECT_FLOAT_EQ(g.Full_l, 50.0f); // 0x64 steps of 0.5, bit 15 ignored
    EXPECT_FLOAT_EQ(g.Ratio, 50000.0f);
    EXPECT_EQ(g.Pos, 4);
    // Slot 6 is the temperature channel. It has no entry in the gas list, yet it is set up by the
    // header parse.
    EXPECT_EQ(r.gas(6).Name, "Temperature");
    EXPECT_EQ(r.gas(6).Unit, QString::fromUtf8("\u00B0C"));
    EXPECT_FLOAT_EQ(r.gas(6).Full_l, 70.0f);
    EXPECT_FALSE(r.gas(2).Enable);
    EXPECT_TRUE(QFileInfo(scope.path() + "/Data/18/03").isDir());
}

// Each case alters one entry of code 2, which lands in slot 0, and checks the field decoded from
// it.
TEST(IntervalHeaderA, EntryFieldTable)
{
    TrendDataScope scope;
    struct Case {
        const char *what;
        std::function<void(GasEntry &)> set;
        std::function<void(const LogGasSlot &)> check;
    };
    // Ratios up to 50000 are taken as they are; above that each count is worth 100. So 50001 gives
    // 1 * 100 = 100 and FF FF, 65535, gives 15535 * 100 = 1553500. FE FE is caught before this
    // rule and becomes a sentinel.
    const Case cases[] = {
        {"full FF FF is no data whatever the resolution",
         [](GasEntry &e) {
             // The odd resolution would show in the result if the sentinel were scaled like a
             // number. FE FE further down follows the same idea: -10000 less the low byte 254 is
             // -10254.
             e.full = 0xFFFF;
             e.desit = 7;
         },
         [](const LogGasSlot &g) { EXPECT_FLOAT_EQ(g.Full, -10000); }},
        {"full 80 64, 1 count, 1 decimal",
         [](GasEntry &e) {
             // Bit 15 is masked off before scaling: 0x64 is 100 steps, times 0.1 gives 10.0.
             e.full = 0x8064;
             e.desit = 1;
             e.pointUnit = 0x01;
         },
         [](const LogGasSlot &g) { EXPECT_FLOAT_EQ(g.Full, 10.0f); }},
        {"full FE FE", [](GasEntry &e) { e.full = 0xFEFE; },
         [](const LogGasSlot &g) { EXPECT_FLOAT_EQ(g.Full, -10254); }},
        {"point/unit 0x21", [](GasEntry &e) { e.pointUnit = 0x21; },
         [](const LogGasSlot &g) {
             // The low nibble is the number of decimals and the high nibble selects the unit, here
             // 1 and 2.
             EXPECT_EQ(g.Point, 1);
             EXPECT_EQ(g.Unit, "ppm");
         }},
        {"point/unit 0x50", [](GasEntry &e) { e.pointUnit = 0x50; },
         [](const LogGasSlot &g) {
             // Unit number 5 yields a single space, not an empty string.
             EXPECT_EQ(g.Point, 0);
             EXPECT_EQ(g.Unit, " ");
         }},
        {"point/unit 0x43", [](GasEntry &e) { e.pointUnit = 0x43; },
         [](const LogGasSlot &g) {
             EXPECT_EQ(g.Point, 3);
             EXPECT_EQ(g.Unit, "%");
         }},
        {"ratio FE FE", [](GasEntry &e) { e.ratio = 0xFEFE; },
         [](const LogGasSlot &g) { EXPECT_FLOAT_EQ(g.Ratio, -10254); }},
        {"ratio 50000", [](GasEntry &e) { e.ratio = 0xC350; },
         [](const LogGasSlot &g) { EXPECT_FLOAT_EQ(g.Ratio, 50000); }},
        {"ratio 50001", [](GasEntry &e) { e.ratio = 0xC351; },
         [](const LogGasSlot &g) { EXPECT_FLOAT_EQ(g.Ratio, 100); }},
        {"ratio FF FF is no sentinel", [](GasEntry &e) { e.ratio = 0xFFFF; },
         [](const LogGasSlot &g) { EXPECT_FLOAT_EQ(g.Ratio, 1553500); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HeaderA h = baseHeader();
        GasEntry e = gas(2, "X");
        c.set(e);
        h.gases = {e};
        auto p = parseA(headerA(h));
        ASSERT_TRUE(p->ok);
        c.check(p->rec.gas(0));
    }
}

// Code 66 sets BarHole, but a later entry of another kind clears it again, so {2, 66} gives 1 and
// {66, 2} gives 0. The flag matters for the interval: 45 is accepted with it and refused without.
// Debug mode lets through intervals such as 0 and 15 that are otherwise refused.
TEST(IntervalHeaderA, BarHoleAndIntervalRules)
{
    TrendDataScope scope;
    struct Case {
        QList<quint8> codes;
        quint16 interval;
        bool debug;
        bool ok;
        int barHole;
    };
    const Case cases[] = {
        {{66, 2}, 60, false, true, 0}, {{2, 66}, 60, false, true, 1}, {{34, 50, 35}, 60, false, true, 0},
        {{66}, 45, false, true, 1},    {{2}, 45, false, false, 0},    {{2}, 15, false, false, 0},
        {{2}, 120, false, false, 0},   {{2}, 600, false, true, 0},    {{2}, 0, true, true, 0},
        {{2}, 15, true, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << " first code " << int(c.codes[0]));
        // The switch is global and read during the parse. It is put back before the checks, so
        // that it cannot leak into later cases or tests.
        AppGlobals::DebugMode = c.debug;
        HeaderA h = baseHeader();
        h.interval = c.interval;
        for (quint8 code : c.codes)
            h.gases.append(gas(code, "G"));
        const QByteArray bytes = headerA(h);
        auto p = parseA(bytes);
        AppGlobals::DebugMode = false;
        EXPECT_EQ(p->ok, c.ok);
        EXPECT_EQ(p->rec.header().BarHole, c.barHole);
        // A refused header moves on 92 bytes from where parsing stopped (after the interval).
        EXPECT_EQ(p->st, c.ok ? bytes.size() : bytes.size() + 92);
    }
}

// A header with nothing usable in its text, date or gas list is still accepted; blanks turn into
// placeholders.
TEST(IntervalHeaderA, EmptyTableBlankSerialAndBadDate)
{
    TrendDataScope scope;
    HeaderA h = baseHeader();
    h.serialNo = QByteArray(20, '\0');
    h.userId.clear();
    h.endCode = 40; // any code that is no entry code ends the list
    h.start = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const QByteArray bytes = headerA(h);
    ASSERT_EQ(bytes.size(), 68);
    EXPECT_EQ(quint8(bytes[59]), 0xFF);
    auto p = parseA(bytes);
    ASSERT_TRUE(p->ok);
    EXPECT_EQ(p->rec.header().SerialNo, kDashes20);
    EXPECT_EQ(p->rec.header().UserID, kDashes16);
    EXPECT_EQ(p->rec.header().Dates, OaDate::missing());
    // A missing date still yields a name and folder: day 01 at 00:00:00 gives iv01000000, and
    // month 01 of year 00 gives 01/00. Logs with bad dates therefore share a folder.
    EXPECT_EQ(p->rec.header().Names, "iv01000000_" + kDashes20);
    EXPECT_EQ(p->rec.header().FolderID, "01/00");
    for (int s = 0; s < 6; ++s)
        EXPECT_FALSE(p->rec.gas(s).Enable);
    // Temperature is on even when the gas list is empty.
    EXPECT_TRUE(p->rec.gas(6).Enable);
}

TEST(IntervalHeaderA, TruncatedBlockFailsInsideTheBuffer)
{
    TrendDataScope scope;
    HeaderA h = baseHeader();
    h.gases = {gas(2, "O2")};
    const QByteArray bytes = headerA(h);
    // With one gas the block is 92 bytes. The cuts fall near its start, inside the fixed part,
    // just inside the gas entry and one byte before the end.
    for (int cut : {3, 40, 70, int(bytes.size()) - 1}) {
        SCOPED_TRACE(cut);
        auto p = parseA(bytes.left(cut));
        EXPECT_FALSE(p->ok);
        // A refusal adds 92 to the place where parsing stopped, so the offset may lie beyond the
        // buffer and a caller must check it before reading on.
        EXPECT_GE(p->st, 92);
    }
    // No data root: the folders cannot be made, so the header is refused.
    const QString saved = AppGlobals::DataLocation;
    AppGlobals::DataLocation.clear();
    // EXPECT rather than ASSERT, because leaving the test here would skip the line that restores
    // the global data root.
    EXPECT_FALSE(parseA(bytes)->ok);
    AppGlobals::DataLocation = saved;
}

// Header B depends on header A: it compares the log number and scales its levels by the steps of
// the slots header A filled in. Each block below therefore parses header A into a fresh record
// first.
TEST(IntervalHeaderB, LevelsFlagsTagsAndFailures)
{
    TrendDataScope scope;
    HeaderA ha = baseHeader();
    GasEntry g0 = gas(2, "O2", 0x00FA, 1, 0x01); // Desit 0.1
    g0.desitL = 5;                               // Desit_l 0.5
    g0.pointUnitL = 0x01;
    ha.gases = {g0, gas(3, "CO"), gas(4, "H2S"), gas(5, "CH4")};
    const QByteArray a = headerA(ha);

    // Returns the parse result with the encoded size, so a caller can check that exactly the whole
    // block was consumed.
    auto run = [&](const HeaderB &hb, clsInterval &rec, int &st) {
        int sa = 0;
        EXPECT_TRUE(rec.SetHeaderA(a, sa));
        const QByteArray b = headerB(hb);
        st = 0;
        const bool ok = rec.SetHeaderB(b, st);
        return std::make_pair(ok, int(b.size()));
    };

    {
        SCOPED_TRACE("second range level sets its bit; first range does not");
        HeaderB hb;
        hb.logNo = ha.logNo;
        LevelEntry e;
        // Code 18 is 0x12, and its low nibble 2 addresses slot 0, just as code 2 does in header A.
        e.code = 18;
        // Bit 15 selects the second range: 0x800A is 10 * 0.5 = 5.0, while 0x000A is 10 * 0.1 =
        // 1.0. FE FE and FD FD also have bit 15 set but are sentinels, so they are not scaled and
        // leave their flag bits clear. Bits 0 and 4 come from the first and fifth level.
        e.levels = {0x800A, 0x000A, 0xFEFE, 0xFDFD, 0x8002, 0x8004};
        e.a1h = 1;
        hb.entries = {e};
        clsInterval rec;
        int st;
        auto [ok, size] = run(hb, rec, st);
        ASSERT_TRUE(ok);
        EXPECT_EQ(st, size);
        const LogGasSlot &g = rec.gas(0);
        EXPECT_FLOAT_EQ(g.Warning, 5.0f);
        EXPECT_FLOAT_EQ(g.Alarm, 1.0f);
        EXPECT_FLOAT_EQ(g.AlarmH, -10254);
        EXPECT_FLOAT_EQ(g.STEL, -10253);
        EXPECT_FLOAT_EQ(g.TWA, 1.0f);
        EXPECT_FLOAT_EQ(g.LowerLimit, 2.0f);
        EXPECT_EQ(g.LoFlag, 1 | 16); // level 6 has no bit
        EXPECT_TRUE(g.A1H);
        EXPECT_FALSE(rec.gas(7).Enable);
        // Without a hydrogen item the unit stays at its default text "0" and slot 7 stays off.
        EXPECT_EQ(rec.header().H2Unit, "0");
    }
    {
        SCOPED_TRACE("tags follow the entry order; tag 25 fills the hydrogen slot");
        HeaderB hb;
        hb.logNo = ha.logNo;
        LevelEntry e3, e1, e2;
        // The entries are deliberately out of slot order: 21, 19 and 84 address slots 3, 1 and 2.
        // The list bytes 7, 8, 9 must follow that order and not the slot numbers.
        e3.code = 21;
        e1.code = 19;
        e2.code = 82 + 2; // the other family takes list bytes too
        hb.entries = {e3, e1, e2};
        // 0x12 means two decimals and %LEL. The step is 5 * 0.01 = 0.05, and the full scale is
        // 0x03E8, 1000 steps, giving 50.0.
        hb.hydrogen = HydrogenRange{0x03E8, 0x0005, 0x12};
        hb.pRange = QByteArray("\x07\x08\x09", 3);
        hb.combi = QByteArray("\x01\x02\x03", 3);
        clsInterval rec;
        int st;
        auto [ok, size] = run(hb, rec, st);
        ASSERT_TRUE(ok);
        EXPECT_EQ(st, size);
        EXPECT_EQ(rec.gas(3).PRange, 7);
        EXPECT_EQ(rec.gas(1).PRange, 8);
        EXPECT_EQ(rec.gas(2).PRange, 9);
        EXPECT_EQ(rec.gas(3).Combi, 1);
        EXPECT_EQ(rec.header().H2Point, 2);
        EXPECT_EQ(rec.header().H2Unit, "%LEL");
        EXPECT_FLOAT_EQ(rec.header().H2Desit, 0.05f);
        EXPECT_FLOAT_EQ(rec.header().H2Full, 50.0f);
        EXPECT_EQ(rec.gas(7).Name, "-H2");
        EXPECT_TRUE(rec.gas(7).Enable);
        EXPECT_FLOAT_EQ(rec.gas(7).Desit_l, 0.05f);
    }
    {
        SCOPED_TRACE("no entries and a tag 26 item: only the tag byte");
        HeaderB hb;
        hb.logNo = ha.logNo;
        // An empty array still asks the encoder for the item, so the block is the 4 bytes of its
        // head plus the tag.
        hb.pRange = QByteArray();
        clsInterval rec;
        int st;
        auto [ok, size] = run(hb, rec, st);
        EXPECT_TRUE(ok);
        EXPECT_EQ(size, 5);
        EXPECT_EQ(st, 5);
    }
    {
        SCOPED_TRACE("log number mismatch fails before any entry");
        HeaderB hb;
        hb.logNo = ha.logNo + 1;
        LevelEntry e;
        e.levels[0] = 0x000A;
        hb.entries = {e};
        clsInterval rec;
        int st;
        auto [ok, size] = run(hb, rec, st);
        EXPECT_FALSE(ok);
        // The skip of 24 counts from the block's start here, whereas an entry that is cut short
        // counts it from the 4-byte head.
        EXPECT_EQ(st, 24);
        // The level was in the block, yet the slot still holds the no-data value, so the entry was
        // not applied.
        EXPECT_FLOAT_EQ(rec.gas(0).Warning, -10000);
    }
    {
        SCOPED_TRACE("an entry cut by the buffer's end fails");
        HeaderB hb;
        hb.logNo = ha.logNo;
        hb.entries = {LevelEntry{}};
        clsInterval rec;
        int sa = 0;
        rec.SetHeaderA(a, sa);
        int st = 0;
        // Ten bytes leave the head whole and six bytes of the entry.
        EXPECT_FALSE(rec.SetHeaderB(headerB(hb).left(10), st));
        EXPECT_EQ(st, 4 + 24);
    }
}

namespace {
// A record with slots 0 (Desit 0.1, Desit_l 1), 1 and 2 (Desit 0.1) and a
// hydrogen range, interval 60, ready for data words.
struct DataFixture {
    // The scope comes first so that it is destroyed last, after the file member has closed the
    // trend file inside its folder.
    TrendDataScope scope;
    clsInterval rec;
    QFile file;
    OaDate start = OaDate::fromParts(2018, 3, 5, 14, 7, 9);

    // EXPECT is used because the ASSERT macros cannot return from a constructor.
    DataFixture()
    {
        HeaderA ha = baseHeader();
        GasEntry g = gas(2, "O2", 0x00FA, 1, 0x01);
        g.desitL = 10;
        g.pointUnitL = 0x01;
        ha.gases = {g, gas(3, "CO", 0x0064, 1, 0x21), gas(4, "H2S", 0x0064, 1, 0x21)};
        int st = 0;
        EXPECT_TRUE(rec.SetHeaderA(headerA(ha), st));
        HeaderB hb;
        hb.logNo = ha.logNo;
        hb.hydrogen = HydrogenRange{0x03E8, 0x0005, 0x12};
        st = 0;
        EXPECT_TRUE(rec.SetHeaderB(headerB(hb), st));
        // The path depends on the name and folder that header A set, and header A also made the
        // directory, which QFile would not create.
        file.setFileName(rec.TrendFilePath());
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    }
    // Parses the word as a buffer of its own, so the final offset equals the bytes consumed. Where
    // the next sample goes is remembered by the record, so successive calls continue the same log.
    bool feed(const QByteArray &word, int *advance = nullptr)
    {
        int st = 0;
        const bool ok = rec.SetData(word, st, file);
        if (advance)
            *advance = st;
        return ok;
    }
    QByteArray bytes()
    {
        // The flush pushes out QFile's buffered writes. Reading through a second handle leaves the
        // position of the record's file untouched.
        file.flush();
        QFile f(file.fileName());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    OaDate at(int seconds) const { return TrendVariant::addWholeSeconds(start, seconds); }
};
// A column nobody wrote holds 0.0, which is why a measured zero is stored as -20000 instead.
constexpr float N = 0.0f; // never written
} // namespace

TEST(IntervalData, RunWordsWriteTheTrendFileByteForByte)
{
    struct Case {
        const char *what;
        QList<QByteArray> words;
        QList<QByteArray> records;
    };
    // Records are built lazily: they need the fixture's start date.
    DataFixture probe;
    // A run word is a two-byte value, a byte C with the channel in its low nibble, and a repeat
    // count. Nibbles 6 and 10 both reach the temperature column, 9 the hydrogen column. Gas values
    // use bit 15 as the range choice and record it in the flag word, but temperature is signed: FF
    // 38 is -200, times 0.1 gives -20.0. Channels keep separate positions, so a second channel
    // fills records the first one made.
    const Case cases[] = {
        {"00 0A C2 03: 1.0 into gas 3 of records 1..3",
         {hexBytes("00 0A C2 03")},
         {trendRecord(probe.at(60), {N, N, 1.0f, N, N, N, N, N}, 0),
          trendRecord(probe.at(120), {N, N, 1.0f, N, N, N, N, N}, 0),
          trendRecord(probe.at(180), {N, N, 1.0f, N, N, N, N, N}, 0)}},
        {"temperature FF 38 on nibble 10 and 6: -20.0 with bit 6",
         {hexBytes("FF 38 CA 01"), hexBytes("FF 38 C6 01")},
         {trendRecord(probe.at(60), {N, N, N, N, N, N, -20.0f, N}, 0x40),
          trendRecord(probe.at(120), {N, N, N, N, N, N, -20.0f, N}, 0x40)}},
        {"temperature 00 C8: 20.0, bit clear",
         {hexBytes("00 C8 CA 01")},
         {trendRecord(probe.at(60), {N, N, N, N, N, N, 20.0f, N}, 0)}},
        {"FF FF on channel 1: -10000, no flag",
         {hexBytes("FF FF C1 01")},
         {trendRecord(probe.at(60), {N, -10000.0f, N, N, N, N, N, N}, 0)}},
        {"second range on channel 0 and a real zero",
         {hexBytes("80 05 C0 01"), hexBytes("00 00 C0 01")},
         {trendRecord(probe.at(60), {5.0f, N, N, N, N, N, N, N}, 0x01),
          trendRecord(probe.at(120), {-20000.0f, N, N, N, N, N, N, N}, 0)}},
        {"two channels share records",
         {hexBytes("00 01 C0 03"), hexBytes("00 02 C1 03")},
         {trendRecord(probe.at(60), {0.1f, 0.2f, N, N, N, N, N, N}, 0),
          trendRecord(probe.at(120), {0.1f, 0.2f, N, N, N, N, N, N}, 0),
          trendRecord(probe.at(180), {0.1f, 0.2f, N, N, N, N, N, N}, 0)}},
        {"hydrogen on nibble 9 scales by its range",
         {hexBytes("80 0A C9 01")},
         {trendRecord(probe.at(60), {N, N, N, N, N, N, N, 0.5f}, 0x80)}},
        {"repeat count 0 writes nothing", {hexBytes("00 0A C2 00")}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh log per case, because sample positions carry on from word to word.
        DataFixture f;
        for (const QByteArray &w : c.words) {
            int adv = 0;
            EXPECT_TRUE(f.feed(w, &adv));
            EXPECT_EQ(adv, 4);
        }
        QByteArray expected;
        for (const QByteArray &r : c.records)
            expected += r;
        EXPECT_EQ(f.bytes().toHex(' '), expected.toHex(' '));
        if (!c.records.isEmpty()) {
            // The clock stands at the newest record, not one interval after it: three records end
            // at start + 180.
            EXPECT_EQ(f.rec.LastDataTime(), f.at(60 * int(c.records.size())));
        }
    }
}

TEST(IntervalData, RefusedWordsLeaveTheFileAlone)
{
    // Channels 8 and 11..15 have no value column: a run word of theirs would
    // land on the flag word and the next record's date.
    for (const char *w : {"00 0A C8 02", "00 0A CB 01", "00 0A CF 01", "00 1E BC 02"}) {
        SCOPED_TRACE(w);
        DataFixture f;
        // One accepted word first, so that the comparison is against a file with content.
        EXPECT_TRUE(f.feed(hexBytes("00 01 C0 01")));
        const QByteArray before = f.bytes();
        int adv = 0;
        EXPECT_FALSE(f.feed(hexBytes(w), &adv));
        // A refused word still advances past itself, which lets a caller go on with the next one.
        EXPECT_EQ(adv, 4);
        EXPECT_EQ(f.bytes(), before);
        EXPECT_EQ(f.rec.EventCount(), 0);
    }
    DataFixture f;
    EXPECT_TRUE(f.feed(hexBytes("00 0A CF 00"))); // nothing to write
    EXPECT_TRUE(f.feed(hexBytes("00 0A CB 00"))); // nor here; no slot 11 is looked up
    EXPECT_TRUE(f.feed(hexBytes("12 34 A5 07"))); // below B0: passed over
    int adv = 0;
    // The offset advances by a full word although only two bytes exist, so it ends beyond the
    // buffer.
    EXPECT_FALSE(f.feed(hexBytes("00 0A"), &adv)); // cut word
    EXPECT_EQ(adv, 4);
    EXPECT_TRUE(f.bytes().isEmpty());
}

// Event words carry seconds after the newest sample, a byte B with the slot in its low nibble, and
// a code that is stored as -10000 less the code.
TEST(IntervalData, EventWords)
{
    DataFixture f;
    EXPECT_TRUE(f.feed(hexBytes("00 01 C0 02"))); // samples up to start + 120
    EXPECT_TRUE(f.feed(hexBytes("00 1E BF 02"))); // all channels, +30 s, ALARM
    ASSERT_EQ(f.rec.EventCount(), 1);
    const TrendEvent &e = f.rec.event(0);
    // The newest sample is at start + 120 and 0x1E adds 30 seconds.
    EXPECT_EQ(e.DateTimes, f.at(150));
    EXPECT_EQ(e.BaseDate, f.start);
    for (int g = 0; g < 8; ++g)
        EXPECT_FLOAT_EQ(e.Codes[size_t(g)], -10002.0f);

    // Slots 1 and 2 at one time share an entry; slot 1 again opens a new one.
    EXPECT_TRUE(f.feed(hexBytes("00 3C B1 01")));
    EXPECT_TRUE(f.feed(hexBytes("00 3C B2 04")));
    EXPECT_TRUE(f.feed(hexBytes("00 3C B1 05")));
    ASSERT_EQ(f.rec.EventCount(), 3);
    EXPECT_FLOAT_EQ(f.rec.event(1).Codes[1], -10001.0f);
    EXPECT_FLOAT_EQ(f.rec.event(1).Codes[2], -10004.0f);
    EXPECT_FLOAT_EQ(f.rec.event(2).Codes[1], -10005.0f);
    // A slot without an event in this entry keeps the no-data value -10000.
    EXPECT_FLOAT_EQ(f.rec.event(2).Codes[2], -10000.0f);

    // The common-data event carries 16 text bytes and takes 20.
    QByteArray word = hexBytes("00 00 B3 8C 41 42") + QByteArray(14, '\0');
    int adv = 0;
    EXPECT_TRUE(f.feed(word, &adv));
    EXPECT_EQ(adv, 20);
    // The NUL padding comes back as spaces, so the text keeps its 16 characters.
    EXPECT_EQ(f.rec.event(3).CommonData, "AB" + QString(14, QLatin1Char(' ')));
    EXPECT_FLOAT_EQ(f.rec.event(3).Codes[3], -10140.0f);
    EXPECT_FALSE(f.feed(word.left(12), &adv)); // text cut by the buffer
}

TEST(IntervalData, EventListGrowsPastTheFixedCount)
{
    DataFixture f;
    for (int i = 0; i < clsInterval::kEventCapacity + 5; ++i)
        ASSERT_TRUE(f.feed(eventWord(0, quint16(i), 1)));
    EXPECT_EQ(f.rec.EventCount(), clsInterval::kEventCapacity + 5);
    QFile log(CommLog::Path());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Five entries go beyond the fixed count, but the message is logged once.
    EXPECT_EQ(log.readAll().count("more than 2049 event entries"), 1);
}

// The trailer needs the steps from header A, hence the fixture. Bit 15 of a value picks the range
// and sets its flag, 32 for the average and 128 for the minimum, while the signs byte makes
// first-range extremes negative.
TEST(IntervalTrailer, EntriesSignsAndEndDate)
{
    DataFixture f;
    Trailer t;
    TrailerEntry e;
    e.code = 0x22; // slot 0: Desit 0.1, Desit_l 1
    e.avr = 0x8005;
    e.max = 0x0064;
    e.maxDate = {18, 3, 5, 15, 0, 0};
    e.min = 0xFFFF;
    e.minDate = {18, 3, 5, 15, 1, 0};
    // Both sign bits are set, but the minimum is a sentinel, so just the maximum turns negative:
    // 100 * 0.1 becomes -10.0.
    e.signs = 3;
    TrailerEntry e2;
    e2.code = 0x23;
    e2.avr = 0x0001;
    e2.max = 0x000A;
    e2.maxDate = {18, 3, 5, 16, 0, 0};
    e2.min = 0x8002;
    e2.minDate = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    t.entries = {e, e2};
    t.end = PackedDate{18, 3, 5, 18, 0, 0};
    const QByteArray bytes = trailer(t);
    // Pins the encoder's own layout: a 4-byte head, then code, average, maximum and its date.
    EXPECT_EQ(bytes.left(12).toHex(' '), QByteArray("ee ee 00 01 22 80 05 00 64 12 03 05"));
    int st = 0;
    ASSERT_TRUE(f.rec.SetTrailer(bytes, st));
    EXPECT_EQ(st, bytes.size());
    const LogGasSlot &g = f.rec.gas(0);
    EXPECT_FLOAT_EQ(g.Avr, 5.0f);   // second range, no sign
    EXPECT_FLOAT_EQ(g.Max, -10.0f); // first range, sign bit 0
    EXPECT_EQ(g.MaxDate, OaDate::fromParts(2018, 3, 5, 15, 0, 0));
    EXPECT_FLOAT_EQ(g.Min, -10000.0f); // sentinel: no sign, no date
    EXPECT_EQ(g.MinDate, OaDate::missing());
    EXPECT_EQ(g.LoFlag, 32);
    const LogGasSlot &h = f.rec.gas(1);
    // 0x8002 is two steps of the second range, 0.1 each for this slot.
    EXPECT_FLOAT_EQ(h.Min, 0.2f);
    EXPECT_EQ(h.MinDate, OaDate::missing()); // invalid date bytes
    EXPECT_EQ(h.LoFlag, 128);
    EXPECT_EQ(f.rec.header().Last, OaDate::fromParts(2018, 3, 5, 18, 0, 0));

    // No entries: the end date at offset 5; DD DD means none.
    Trailer none;
    none.endCode = 0;
    const QByteArray nb = trailer(none);
    ASSERT_EQ(nb.size(), 11);
    st = 0;
    ASSERT_TRUE(f.rec.SetTrailer(nb, st));
    EXPECT_EQ(st, 11);
    // The end date from the first trailer is overwritten, not kept.
    EXPECT_EQ(f.rec.header().Last, OaDate::missing());
    // Cut by the buffer: fails, moved 27 on from where it stopped.
    st = 0;
    // The head and first entry take 24 bytes, so the second entry is the one cut.
    EXPECT_FALSE(f.rec.SetTrailer(bytes.left(30), st));
    EXPECT_EQ(st, 24 + 27);
}

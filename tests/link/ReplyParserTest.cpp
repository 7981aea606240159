// The reply parser, one table of cases per reply head: accepted, refused and
// malformed replies, and what each leaves in the model.
#include "LinkTestLink.h"
#include "support/LinkTestSupport.h"

#include "SimFrame.h"
#include "link/LinkClock.h"
#include "link/WireFrame.h"
#include "model/clsInstrument.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
constexpr char A = SimFrame::ACK;
constexpr char N = SimFrame::NAK;
constexpr char S = SimFrame::SUB;

// 56-character gas information record.
QByteArray gasRecord(const char *shortName, const char *name, const char *unit, const char *sensor)
{
    // The widths add up to 3 + 10 + 4 x 8 + 2 x 4 + 1 + 2 = 56, which needs a sensor code of two
    // characters. leftJustified pads but does not cut, so a text wider than its column would
    // lengthen the record and shift the columns after it.
    QByteArray r = QByteArray(shortName).leftJustified(3, ' ') + QByteArray(name).leftJustified(10, ' ') +
                   QByteArray("100.0").leftJustified(8, ' ') + QByteArray("10.0").leftJustified(8, ' ') +
                   QByteArray("1.0").leftJustified(8, ' ') + QByteArray("0.01").leftJustified(8, ' ') +
                   QByteArray(unit).leftJustified(4, ' ') + QByteArray("ppm").leftJustified(4, ' ') + "1" +
                   sensor;
    return r;
}

// One reply and its expected outcome. A null check on a refused case falls back to the general
// "nothing stored" comparison in run(); on an accepted case it means that only the return value is
// tested.
struct Case {
    const char *name;
    QByteArray head;
    char status;
    QByteArray fields;
    bool accepted;
    std::function<void(const clsInstrument &)> check;
};

// Members are built in the order they are declared and destroyed in reverse, so the log folder
// exists before the link and outlives it.
struct Parser : ::testing::Test {
    linktest::LogFolder log;
    TestLink link;
    // Owned by the link once it is its line.
    linktest::LoopbackLine *line = new linktest::LoopbackLine();
    clsInstrument model;

    void SetUp() override
    {
        link.Clock()->setManual(true);
        link.setInstrument(&model);
        line->open();
        link.setSerialTransport(line);
    }
    // The frame of a command put on the line, as a write goes out before
    // its reply is read.
    void send(const QByteArray &command) { ASSERT_TRUE(link.DataSend(WireFrame::BuildFrame(command), true)); }
    // The reply goes straight into ParseReply and does not pass through the loopback line. Only
    // the replies to echoed writes depend on what send() put out before.
    bool parse(const QByteArray &head, char status, const QByteArray &fields)
    {
        return link.ParseReply(SimFrame::Reply(head, status, fields));
    }
    void run(const QList<Case> &cases)
    {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // Assigning in place keeps the address that the link was given in SetUp, while
            // dropping the values the case before stored.
            model = clsInstrument();
            // With the change flags raised first, a check can tell a reply that lowers its flag to
            // 0 from one that leaves it at kFlagTrue.
            model.SetChangeFlags(kFlagTrue);
            // This c is a channel number from 0 to 6 and hides the case only inside this loop.
            for (int c = 0; c < 7; ++c)
                model.setL9GasSize(c, 0);
            // Copied after the preparation above, so a later difference can come only from the
            // reply.
            const clsInstrument before = model;
            EXPECT_EQ(parse(c.head, c.status, c.fields), c.accepted);
            if (c.check)
                c.check(model);
            else if (!c.accepted) {
                // Refused replies store nothing at all.
                EXPECT_EQ(model.SerialNo(), before.SerialNo());
                EXPECT_EQ(model.Zero(0), before.Zero(0));
                EXPECT_EQ(model.CalCheckGas(0), before.CalCheckGas(0));
            }
        }
    }
};
} // namespace

// A FRAM page reply: lines of 32 digits at page x 128 + 16 k. A page number
// that puts a line beyond the last 32-bit address is a garbled reply.
TEST_F(Parser, FramPageLinesStayWithinTheAddresses)
{
    // 32 hex digits are 16 bytes, which is why line k of a page lies 16 k further on.
    const QByteArray line(32, '0');
    // Page FFFFFF x 128 is 7FFFFF80 in hex, and its eighth line covers 7FFFFFF0 to 7FFFFFFF, the
    // last address. A ninth line, or page 1000000, would start at 80000000. The page in the final
    // case needs 60 bits, and x 128 makes that 67, so a plain 64-bit product would wrap round.
    const struct {
        const char *name;
        QByteArray page;
        int lines;
        bool accepted;
    } cases[] = {
        {"page 2, two lines", "0002", 2, true},
        {"last line ends on the last address", "00FFFFFF", 8, true},
        {"one line beyond it", "00FFFFFF", 9, false},
        {"page beyond the addresses", "01000000", 1, false},
        {"page beyond 64 bits of address", "EEEEEEEEEEEEE00", 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto formatErrors = [this] {
            return log.lines().filter(QStringLiteral("<<< Format error >>>")).size();
        };
        // The log and the dump position carry over from case to case, so both are compared with
        // their values just before the reply.
        const qsizetype errorsBefore = formatErrors();
        const int before = link.DumpLinePos();
        EXPECT_EQ(parse("EF,R", A, c.page + "," + line.repeated(c.lines)), c.accepted);
        if (c.accepted) {
            // The position runs round a ring of DumpLineCount lines, hence the remainder.
            EXPECT_EQ(link.DumpLinePos(), (before + c.lines) % uclZnif::DumpLineCount);
        } else {
            // This holds for the nine-line reply as well: its first eight lines fit, yet none of
            // them is kept.
            EXPECT_EQ(link.DumpLinePos(), before) << "nothing stored";
            EXPECT_EQ(formatErrors(), errorsBefore + 1);
        }
    }
}

// The short frame is written as several literals because a hex escape takes in every hex digit
// that follows it: "\x02" joined to "0000" in one literal would be read as a single escape. It has
// one checksum digit where a full frame has two, which makes it 14 characters.
TEST_F(Parser, ShapeAndChecksum)
{
    // 14 characters: refused before anything else.
    EXPECT_FALSE(link.ParseReply(QByteArray("\x02"
                                            "0000MX,R,\x06\x03"
                                            "0\x04")));
    // The length is tested before the status is picked out, so the status stays empty.
    EXPECT_TRUE(link.ReplyStatusChar().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("<<< Format error >>>")));
    // 15 characters: taken apart.
    const QByteArray shortest = SimFrame::Reply("MX,R", S, "");
    ASSERT_EQ(shortest.size(), 15);
    EXPECT_TRUE(link.ParseReply(shortest));
    EXPECT_EQ(link.ReplyStatusChar(), QByteArray(1, S));
    // A wrong checksum makes any reply garbled.
    QByteArray bad = SimFrame::Reply("MX,R", A, "");
    // The second character from the end is the last checksum digit. Swapping it for 0 or 1 is sure
    // to change it, whatever the right digit was.
    bad[bad.size() - 2] = bad[bad.size() - 2] == '0' ? '1' : '0';
    EXPECT_FALSE(link.ParseReply(bad));
    // Unknown heads, and model rows without a model.
    EXPECT_FALSE(parse("ZZ,R", A, "1"));
    // IN,R needs a model to store into and is refused without one, while MX,R is still accepted.
    link.setInstrument(nullptr);
    EXPECT_FALSE(parse("IN,R", A, "X1"));
    EXPECT_TRUE(parse("MX,R", N, ""));
}

// The head decides how a number is read: VP takes 70123 as decimal, while XP takes 3C as hex. Most
// of these heads lower their own change flag once the value is stored.
TEST_F(Parser, IdentityAndOptions)
{
    run({
        {"IN,R", "IN,R", A, "  ABC 123  ", true,
         [](const clsInstrument &m) {
             // Blanks are cut at both ends, while the one inside the number stays.
             EXPECT_EQ(m.SerialNo(), QStringLiteral("ABC 123"));
             EXPECT_EQ(m.Change_SerialNo(), 0);
         }},
        {"HN,R", "HN,R", A, " D9 ", true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.DummySerial(), QStringLiteral("D9"));
             EXPECT_EQ(m.Change_DummySerial(), 0);
         }},
        {"BS,R", "BS,R", A, "SP-01 ,x", true,
         [](const clsInstrument &m) {
             // Only the text before the comma is kept, again without its blanks.
             EXPECT_EQ(m.SpecNo(), QStringLiteral("SP-01"));
             EXPECT_EQ(m.Change_SpecNo(), 0);
         }},
        {"VP,R", "VP,R", A, "70123", true, [](const clsInstrument &m) { EXPECT_EQ(m.RomNumber(), 70123); }},
        {"VP,R not a number", "VP,R", A, "V1", false, nullptr},
        {"VS,R", "VS,R", A, "00A5F3", true,
         [](const clsInstrument &m) { EXPECT_EQ(m.SUM(), QStringLiteral("00A5F3")); }},
        {"VS,R not hex", "VS,R", A, "G1", false, nullptr},
        {"XP,R", "XP,R", A, "3C", true,
         [](const clsInstrument &m) {
             // 3C is 3 x 16 + 12 = 60. In the cases that follow, FFFF is stored as -1, while
             // 10000, one digit wider, is refused.
             EXPECT_EQ(m.Intervals(), 60);
             EXPECT_EQ(m.Change_Interval(), 0);
         }},
        {"XP,R FFFF", "XP,R", A, "FFFF", true, [](const clsInstrument &m) { EXPECT_EQ(m.Intervals(), -1); }},
        {"XP,R too wide", "XP,R", A, "10000", false, nullptr},
        {"XP,R not hex", "XP,R", A, "1Z", false, nullptr},
        {"AP,R", "AP,R", A, "2", true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.AlarmMode(), 2);
             EXPECT_EQ(m.Change_AlarmMode(), 0);
         }},
        {"AP,R empty", "AP,R", A, "", false, nullptr},
        {"O4,R", "O4,R", A, "1", true,
         [](const clsInstrument &m) {
             // The next case sends "--": that reply is accepted too, but its flag stays raised
             // because no value was read.
             EXPECT_EQ(m.BLEsuspendON(), 1);
             EXPECT_EQ(m.Change_BLEsuspendON(), 0);
         }},
        {"O4,R not hex: kept, accepted", "O4,R", A, "--", true,
         [](const clsInstrument &m) { EXPECT_EQ(m.Change_BLEsuspendON(), kFlagTrue); }},
        {"U0,R", "U0,R", A, "A", true, [](const clsInstrument &m) { EXPECT_EQ(m.BLEfunction(), 10); }},
        {"OI,R", "OI,R", A, "1,0", true,
         [](const clsInstrument &m) {
             // Exactly two fields are wanted. A third one refuses the reply, and the flag for the
             // first stays raised.
             EXPECT_EQ(m.BumpInitialGo(), 1);
             EXPECT_EQ(m.CalInitialGo(), 0);
             EXPECT_EQ(m.Change_CalInitialGo(), 0);
         }},
        {"OI,R three fields", "OI,R", A, "1,0,1", false,
         [](const clsInstrument &m) { EXPECT_EQ(m.Change_BumpInitialGo(), kFlagTrue); }},
        {"UW,R", "UW,R", A, "1", true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.DateDispType(), 1);
             EXPECT_EQ(m.Change_DateDispType(), 0);
         }},
        {"LJ,R", "LJ,R", A, "2", true, [](const clsInstrument &m) { EXPECT_EQ(m.lelType(), 2); }},
        {"AF,R", "AF,R", A, "1", true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.AlarmOnOff(), 1);
             EXPECT_EQ(m.Change_AlarmOnOff(), 0);
         }},
        {"AF,R not a number", "AF,R", A, "x", false, nullptr},
        {"SC,R", "SC,R", A, "1E", true,
         [](const clsInstrument &m) {
             // 1E is hex for 30, as B4 in the next case is for 180.
             EXPECT_EQ(m.CalLimit(), 30);
             EXPECT_EQ(m.Change_CalLimit(), 0);
         }},
        {"BK,R", "BK,R", A, "B4", true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.BumpLimit(), 180);
             EXPECT_EQ(m.Change_BumpLimit(), 0);
         }},
        {"UJ,R", "UJ,R", A, "3", true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.SpecType(), QStringLiteral("3"));
             EXPECT_EQ(m.Change_SpecType(), 0);
         }},
        {"UJ,R 5", "UJ,R", A, "5", false, nullptr},
        {"LQ,R adjacent commas", "LQ,R", A, "A,,B", true,
         [](const clsInstrument &m) {
             // The empty field between the two commas is passed over, so B becomes the second
             // value and not the third.
             EXPECT_EQ(m.LQ_Hi(), QStringLiteral("A"));
             EXPECT_EQ(m.LQ_Lo(), QStringLiteral("B"));
         }},
        {"LY,R", "LY,R", A, "L1\rU2", true,
         [](const clsInstrument &m) {
             // Here a carriage return parts the two values, not a comma.
             EXPECT_EQ(m.LY_Lower(), QStringLiteral("L1"));
             EXPECT_EQ(m.LY_Upper(), QStringLiteral("U2"));
         }},
        {"OJ,G", "OJ,G", A, "2,x,L5,H90", true,
         [](const clsInstrument &m) {
             // The second field, x, is ignored. Each limit is split after its first character: L5
             // gives the range L and the data 5.
             EXPECT_EQ(m.OJ_type(), 2);
             EXPECT_EQ(m.OJ_Lower_Rng(), QStringLiteral("L"));
             EXPECT_EQ(m.OJ_Lower_Data(), QStringLiteral("5"));
             EXPECT_EQ(m.OJ_Upper_Data(), QStringLiteral("90"));
         }},
        {"OJ,R", "OJ,R", A, "H50.0", true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.OJ_Rng(), QStringLiteral("H"));
             EXPECT_EQ(m.OJ_Data(), QStringLiteral("50.0"));
             EXPECT_EQ(m.Change_OJ(), 0);
         }},
    });
}

TEST_F(Parser, ListsAndChannels)
{
    run({
        {"XS,R own entry", "XS,R", A, "**,STATION A", true,
         [](const clsInstrument &m) {
             // Two asterisks in place of an entry number mean the instrument's own station, not a
             // place in the list.
             EXPECT_EQ(m.StationID(), QStringLiteral("STATION A"));
             EXPECT_EQ(m.Change_StationID(), 0);
         }},
        {"XS,R entry 31", "XS,R", A, "1F,NORTH GATE", true,
         [](const clsInstrument &m) {
             // Entry numbers are hex, so 1F is 31. The highest entry used here is 7F, or 127, and
             // 80, or 128, is refused for the station list.
             EXPECT_EQ(m.StationList(31), QStringLiteral("NORTH GATE"));
             EXPECT_EQ(m.Change_StationList(31), 0);
             EXPECT_EQ(m.Change_StationList(30), kFlagTrue);
         }},
        {"XS,R entry beyond the list", "XS,R", A, "80,X", false, nullptr},
        {"XZ,R own entry", "XZ,R", A, "**,ANNA", true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.UserID(), QStringLiteral("ANNA"));
             EXPECT_EQ(m.Change_UserID(), 0);
         }},
        {"XZ,R entry 127", "XZ,R", A, "7F,BEN", true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.UserList(127), QStringLiteral("BEN"));
             EXPECT_EQ(m.Change_UserList(127), 0);
         }},
        {"GM,R", "GM,R", A, "10100", true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.GasEnabled(0), kFlagTrue);
             EXPECT_EQ(m.GasEnabled(1), 0);
             EXPECT_EQ(m.GasEnabled(2), kFlagTrue);
             // Five digits cover channels 0 to 4, and a channel without a digit reads as 0. GM
             // accepts such a short reply, whereas SW below refuses one whole.
             EXPECT_EQ(m.GasEnabled(6), 0);
             EXPECT_EQ(m.Change_GasEnable(0), kFlagTrue) << "GM leaves the flag for GJ";
         }},
        {"UG,R", "UG,R", A, "0,1,2,-,4,6", true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.ChPort(2), 2);
             // A dash stands for no port and is stored as -1, without refusing the reply.
             EXPECT_EQ(m.ChPort(3), -1);
             EXPECT_EQ(m.ChPort(5), 6);
             EXPECT_EQ(m.Change_ChPort(), 0) << "lowered by the last port read as a number";
         }},
        {"UG,R last port missing", "UG,R", A, "0,1,2,3,4", true,
         [](const clsInstrument &m) {
             // With five fields the sixth port is missing. It becomes -1, and the flag stays
             // raised because the last port was not read as a number.
             EXPECT_EQ(m.ChPort(5), -1);
             EXPECT_EQ(m.Change_ChPort(), kFlagTrue);
         }},
        {"UZ,R", "UZ,R", A, "1010101", true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.Zero(0), 1);
             EXPECT_EQ(m.Zero(1), 0);
             // Reading UZ leaves the change flag alone. In the case after this one the letter
             // comes third, yet the two good digits before it are not stored either.
             EXPECT_EQ(m.Change_Zero(0), kFlagTrue);
         }},
        {"UZ,R a letter part way: nothing stored", "UZ,R", A, "11a1111", false,
         [](const clsInstrument &m) { EXPECT_EQ(m.Zero(0), 0); }},
        {"US,R", "US,R", A, "0000011", true, [](const clsInstrument &m) { EXPECT_EQ(m.Suppress(6), 1); }},
        {"SW,R", "SW,R", A, "1111111", true, [](const clsInstrument &m) { EXPECT_EQ(m.CalCheckGas(6), 1); }},
        {"SW,R five digits: refused whole", "SW,R", A, "11111", false,
         [](const clsInstrument &m) { EXPECT_EQ(m.CalCheckGas(0), 0); }},
        {"BW,R", "BW,R", A, "0100000", true, [](const clsInstrument &m) { EXPECT_EQ(m.BumpCheckGas(1), 1); }},
        {"I2,C", "I2,C", A, "2000000", true, [](const clsInstrument &m) { EXPECT_EQ(m.I2C(0), 2); }},
        {"I2,R", "I2,R", A, "0300000", true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.I2(1), 3);
             EXPECT_EQ(m.Change_I2(), kFlagTrue);
         }},
        {"LK,R", "LK,R", A, "03,05", true,
         [](const clsInstrument &m) {
             // The first field is the channel, 0 to 6, and the second a hex value of at most FF,
             // so channel 7 and the value 100 are both refused.
             EXPECT_EQ(m.LK(3), 5);
             EXPECT_EQ(m.Change_LK(3), 0);
         }},
        {"LK,R channel 7", "LK,R", A, "07,05", false, nullptr},
        {"LK,R above FF", "LK,R", A, "03,100", false, nullptr},
        {"IG,R set 1", "IG,R", A, "1,a,b,c,d,e,f,g", true,
         [](const clsInstrument &m) {
             // The leading digit picks the set of names. Set 1 must leave set 0 empty, and set 3
             // is accepted without being stored.
             EXPECT_EQ(m.IGName1(0), QStringLiteral("a"));
             EXPECT_EQ(m.IGName1(6), QStringLiteral("g"));
             EXPECT_TRUE(m.IGName0(0).isEmpty());
         }},
        {"IG,R set 3 stores nothing", "IG,R", A, "3,a,b,c,d,e,f,g", true,
         [](const clsInstrument &m) { EXPECT_TRUE(m.IGName2(0).isEmpty()); }},
        {"L9,R row", "L9,R", A, "03,001A,CH4,METHANE,x,x,x,x,64,1F4,FFFFFFFF", true,
         [](const clsInstrument &m) {
             // Row 001A is 26, and the four x fields are skipped. The ratios are hex: 64 is 100,
             // 1F4 is 500, and FFFFFFFF wraps to -1 as a signed 32-bit number.
             EXPECT_EQ(m.L9GasName3(3, 26), QStringLiteral("CH4"));
             EXPECT_EQ(m.L9GasName(3, 26), QStringLiteral("METHANE"));
             EXPECT_EQ(m.L9GasRatioISO(3, 26), 100);
             EXPECT_EQ(m.L9GasRatioIEC(3, 26), 500);
             EXPECT_EQ(m.L9GasRatioSTN(3, 26), -1);
         }},
        {"L9,R ratio not hex", "L9,R", A, "03,0000,CH4,METHANE,x,x,x,x,64,ZZ,1", false, nullptr},
    });
    // The end of a library list.
    model = clsInstrument();
    // NAK to a library read is no failure here: it says that there are no more rows, so the reply
    // is accepted and LibraryEnd() turns true.
    EXPECT_TRUE(parse("L9,R", N, ""));
    EXPECT_TRUE(link.LibraryEnd());
}

TEST_F(Parser, SpanAndAlarmBlocks)
{
    run({
        {"S4,R slot 8", "S4,R", A, "06,02,1,H10,H90,L1,L9", true,
         [](const clsInstrument &m) {
             // The slot is the sum of the first two fields, 6 + 2 = 8. Slots run from 0 to 9, so
             // 0A with 00 gives 10 and is refused.
             EXPECT_EQ(m.S4_W_Range(8), 1);
             EXPECT_EQ(m.S4_HILower_Rng(8), QStringLiteral("H"));
             EXPECT_EQ(m.S4_HILower_Data(8), QStringLiteral("10"));
             EXPECT_EQ(m.S4_LOUpper_Data(8), QStringLiteral("9"));
         }},
        {"S4,R ending after field 3", "S4,R", A, "00,00,2,H5", true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.S4_HILower_Data(0), QStringLiteral("5"));
             // Limits missing at the end of the reply stay empty, and the reply is still accepted.
             EXPECT_TRUE(m.S4_HIUpper_Rng(0).isEmpty());
             EXPECT_TRUE(m.S4_LOUpper_Data(0).isEmpty());
         }},
        {"S4,R slot beyond 9", "S4,R", A, "0A,00,1,H1,H2,L3,L4", false, nullptr},
        {"SA,R", "SA,R", A, "02,00,H50.0,L5.0", true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.SA_HI_Data(2), QStringLiteral("50.0"));
             EXPECT_EQ(m.SA_LO_Rng(2), QStringLiteral("L"));
             EXPECT_EQ(m.Change_SA(2), 0);
         }},
        {"B9,R", "B9,R", A, "01,00,H1,H99", true,
         [](const clsInstrument &m) { EXPECT_EQ(m.B9_Upper_Data(1), QStringLiteral("99")); }},
        {"A7,R slot 7 (decimal sub-range)", "A7,R", A, "06,1,2,H50,H100,H25,H10", true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.A7_Type(7), 2);
             EXPECT_EQ(m.A7_1st_Data(7), QStringLiteral("50"));
             EXPECT_EQ(m.A7_Twa_Data(7), QStringLiteral("10"));
             EXPECT_EQ(m.Change_A7(7), 0);
             // The channel field is 06 and the sub-range 1, so slot 7 is written. Slot 6 keeps its
             // flag, which shows that the sub-range was added.
             EXPECT_EQ(m.Change_A7(6), kFlagTrue);
         }},
        {"A7,R type not hex", "A7,R", A, "06,1,Z,H50,H100,H25,H10", false,
         [](const clsInstrument &m) { EXPECT_EQ(m.Change_A7(7), kFlagTrue); }},
    });
}

TEST_F(Parser, ClockGasInformationAndResults)
{
    const QByteArray methane = gasRecord("CH4", "METHANE", "%LEL", "02");
    // 54 asterisks and two zeros make 56 characters, so an unused place passes the same length
    // check as a real record.
    const QByteArray none = QByteArray(54, '*') + "00";
    QByteArray set0 = "0";
    for (int i = 0; i < 7; ++i)
        set0 += ',' + (i == 1 ? none : methane);
    // Only the last of the seven places holds a gas. It lands at gas 7, straight after gases 0 to
    // 6 of set 0.
    QByteArray set1 = "1";
    for (int i = 0; i < 7; ++i)
        set1 += ',' + (i == 6 ? gasRecord("H2S", "H2S LOW", "ppm", "05") : none);
    // replace() cuts every methane record in the set, the first one included, so nothing of
    // channel 0 may be stored.
    QByteArray short55 = set0;
    short55.replace(methane, methane.left(55));

    QByteArray results = "1";
    // Each of the seven gases has six fields: a date and two values, then the same three again.
    // The first gas has twelve nines as its second date, which is no date but must not refuse the
    // reply.
    for (int g = 0; g < 7; ++g)
        results +=
            g == 0 ? ",250101093000,0.0,50.0,999999999999,1.0,2.0" : ",250102000000,b,a,250103000000,c,d";

    run({
        {"HC,R", "HC,R", A, "250102030405", true,
         [](const clsInstrument &m) {
             // Two digits each for year, month, day, hour, minute and second. Month 13 has the
             // right length but fails as a date, so the head goes into FailLine; 11 characters are
             // refused earlier and leave FailLine empty.
             EXPECT_EQ(m.SysDate(), OaDate::fromParts(2025, 1, 2, 3, 4, 5));
             // The clock is read again here, a little later than in the parser. The tolerance of
             // 0.001 day, about 86 seconds, covers that gap.
             EXPECT_NEAR(m.SysDateOffset().days(), OaDate::now().days() - m.SysDate().days(), 1e-3);
         }},
        {"HC,R month 13", "HC,R", A, "251302030405", false,
         [](const clsInstrument &m) { EXPECT_EQ(m.FailLine(), QStringLiteral("HC,R")); }},
        {"HC,R 11 characters", "HC,R", A, "25010203040", false,
         [](const clsInstrument &m) { EXPECT_TRUE(m.FailLine().isEmpty()); }},
        {"GJ,R set 0", "GJ,R", A, set0, true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.gasName(0), QStringLiteral("METHANE"));
             EXPECT_EQ(m.GasEnabled(0), kFlagTrue);
             // The record of asterisks switches its channel off.
             EXPECT_EQ(m.GasEnabled(1), 0);
             EXPECT_EQ(m.Change_GasEnable(0), 0);
             EXPECT_EQ(m.GasUnit(6), QStringLiteral("%LEL"));
         }},
        {"GJ,R set 1 stores only its seventh record", "GJ,R", A, set1, true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.gasName(7), QStringLiteral("H2S LOW"));
             EXPECT_EQ(m.Change_GasEnable(6), 0);
             EXPECT_EQ(m.Change_GasEnable(0), kFlagTrue);
             EXPECT_TRUE(m.gasName(0).isEmpty() || m.gasName(0) != QStringLiteral("H2S LOW"));
         }},
        {"GJ,R a 55-character record", "GJ,R", A, short55, false,
         [](const clsInstrument &m) {
             // The raised flag shows that the short record did not count as read.
             EXPECT_EQ(m.Change_GasEnable(0), kFlagTrue);
             EXPECT_NE(m.gasName(0), QStringLiteral("METHANE"));
         }},
        {"SO,R", "SO,R", A, results, true,
         [](const clsInstrument &m) {
             EXPECT_EQ(m.SO_CAT(), 1);
             EXPECT_EQ(m.SO_Hi_Date(0), OaDate::fromParts(2025, 1, 1, 9, 30, 0));
             EXPECT_EQ(m.SO_Hi_After(0), QStringLiteral("50.0"));
             EXPECT_EQ(m.SO_Lo_Date(0), OaDate::missing()) << "twelve nines make no date";
             EXPECT_EQ(m.SO_Lo_After(6), QStringLiteral("d"));
         }},
        {"BO,R", "BO,R", A, results, true,
         [](const clsInstrument &m) {
             // BO uses the same field layout as SO, but its values go to the result and
             // concentration fields.
             EXPECT_EQ(m.BO_CAT(), 1);
             EXPECT_EQ(m.BO_Hi_Result(0), QStringLiteral("0.0"));
             EXPECT_EQ(m.BO_Lo_Conc(3), QStringLiteral("d"));
         }},
    });
    EXPECT_TRUE(log.contains(QStringLiteral("<<< improper date at HC >>> 251302030405")));
    // A four-digit year is taken as well, making 14 digits. Ten digits fit neither form and give
    // the missing date.
    EXPECT_EQ(uclZnif::ParseCompactDateTime(QStringLiteral("20250102030405")),
              OaDate::fromParts(2025, 1, 2, 3, 4, 5).days());
    EXPECT_EQ(uclZnif::ParseCompactDateTime(QStringLiteral("2025010203")), OaDate::missing().days());
}

TEST_F(Parser, WritesAndOperations)
{
    model.setSerialNo(QStringLiteral("ABC1"));
    model.setIntervals(60);
    struct W {
        QByteArray head;
        char status;
        QByteArray fields;
        bool accepted;
    };
    // What a status means depends on the head. NAK refuses XS,W and XC,W but is accepted for I2,D,
    // HC,C and MX,R. For IN,W and XP,W even ACK is not enough: the echoed value must match, with
    // blanks round it ignored, so 3D fails against 3C.
    const W cases[] = {
        {"XS,W", A, "", true},      {"XS,W", N, "", false},      {"LK,W", A, "", true},
        {"I2,D", N, "", true},      {"IN,W", A, " ABC1 ", true}, {"IN,W", A, "ABC2", false},
        {"IN,W", N, "ABC1", false}, {"XP,W", A, "3C", true},     {"XP,W", A, "3D", false},
        {"XC,W", A, "", true},      {"XC,W", N, "", false},      {"UX,W", S, "", false},
        {"HC,C", A, "", true},      {"HC,C", S, "", true},       {"HC,C", N, "", true},
        {"HC,C", 'x', "", false},   {"MX,R", N, "", true},
    };
    for (const W &w : cases) {
        SCOPED_TRACE(std::string(w.head.constData()) + " " + std::to_string(int(w.status)));
        // The writes that are echoed went out with the model's values.
        if (w.head == "IN,W")
            send("IN,W,ABC1");
        else if (w.head == "XP,W")
            send("XP,W,003C");
        EXPECT_EQ(parse(w.head, w.status, w.fields), w.accepted);
    }
    EXPECT_TRUE(log.contains(QStringLiteral("<<< Response error >>>")));
    // A serial number longer than the 20 characters the upload sends is
    // echoed as those 20 characters, which is a good echo.
    model.setSerialNo(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW"));
    // The model holds 23 characters, A to W, and the frame the first 20, A to T. The echo ending
    // in X differs only in the twentieth, so the comparison runs to the end.
    send("IN,W,ABCDEFGHIJKLMNOPQRST");
    EXPECT_TRUE(parse("IN,W", A, "ABCDEFGHIJKLMNOPQRST"));
    EXPECT_FALSE(parse("IN,W", A, "ABCDEFGHIJKLMNOPQRSX"));
    // The echo is held to the frame on the line, not to the model: the
    // operator may choose another value while the write waits for its reply.
    send("XP,W,003C");
    // 90 is 5A in hex, so the refused echo below matches the model but not the frame. 3C matches
    // the 003C that was sent, as leading zeros do not count.
    model.setIntervals(90);
    EXPECT_TRUE(parse("XP,W", A, "3C"));
    EXPECT_FALSE(parse("XP,W", A, "5A"));
    send("IN,W,ABCDEFGHIJKLMNOPQRST");
    model.setSerialNo(QStringLiteral("EDITED"));
    EXPECT_TRUE(parse("IN,W", A, "ABCDEFGHIJKLMNOPQRST"));
    EXPECT_FALSE(parse("IN,W", A, "EDITED"));
    send("O4,W,1");
    // Each answer is tried against the same frame: the 1 that went out is good, the 0 now in the
    // model is not.
    model.setBLEsuspendON(0);
    EXPECT_TRUE(parse("O4,W", A, "1"));
    EXPECT_FALSE(parse("O4,W", A, "0"));
    // An echo of a write that is not the one on the line is no good echo.
    send("XS,W,**,TANK");
    // 3C was a good echo while an XP,W frame was on the line. Now an XS,W frame has taken its
    // place, so the same reply is refused.
    EXPECT_FALSE(parse("XP,W", A, "3C"));
    EXPECT_FALSE(parse("IN,W", A, "EDITED"));
    EXPECT_TRUE(parse("XC,C", A, ""));
    EXPECT_TRUE(link.CommandDone());
    // SUB is also an accepted answer to XC,C, but it takes CommandDone() back to false, so the
    // return value alone does not tell whether the command was carried out.
    EXPECT_TRUE(parse("XC,C", S, ""));
    EXPECT_FALSE(link.CommandDone());
}

TEST_F(Parser, ConnectReply)
{
    int connects = 0;
    // The lambda counts the signal through a reference to the local connects, so replies must be
    // parsed before this test returns.
    QObject::connect(&link, &uclZnif::OnConnect, [&] { ++connects; });
    // The name is compared with regard to case, so lower case does not connect.
    EXPECT_FALSE(parse("RC,R", A, "morvex"));
    EXPECT_TRUE(parse("RC,R", A, "MORVEX"));
    EXPECT_EQ(link.ConnectStatus(), uclZnif::LinkConnected);
    // A second good reply is accepted, but the link is already connected and the signal is not
    // sent again.
    EXPECT_TRUE(parse("RC,R", A, "MORVEX"));
    EXPECT_EQ(connects, 1);
}

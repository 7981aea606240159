// Reading an instrument's settings end to end: the link on a pseudo-terminal
// against the simulator's configured instrument.
#include "LinkTestLink.h"
#include "support/LinkTestSupport.h"
#include "support/SentFrames.h"
#include "support/SimLinkSupport.h"

#include "InstrumentSimulator.h"
#include "SimOperations.h"
#include "SimPty.h"
#include "link/LinkClock.h"
#include "model/clsInstrument.h"
#include "shared/OaDate.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using Fault = InstrumentSimulator::Fault;

namespace {
QString s(const QByteArray &b)
{
    return QString::fromLatin1(b);
}

OaDate resultDate(const QByteArray &yymmdd)
{
    return OaDate::fromDateTime(QDateTime::fromString(s("20" + yymmdd), QStringLiteral("yyyyMMddHHmmss")));
}

// Everything the full read fills, compared with what the simulator plays.
void expectSameInstrument(const clsInstrument &m, const SimInstrument &in)
{
    EXPECT_EQ(m.RomNumber(), in.romNumber);
    EXPECT_EQ(m.SUM(), s(in.sum));
    EXPECT_EQ(m.SpecNo(), s(in.specNo));
    EXPECT_EQ(m.SerialNo(), s(in.serialNo));
    EXPECT_EQ(m.SysDate(), OaDate::fromDateTime(in.clock));
    EXPECT_EQ(m.Intervals(), in.intervals);
    EXPECT_EQ(m.AlarmMode(), in.alarmMode);
    EXPECT_EQ(m.UserID(), s(in.userId));
    EXPECT_EQ(m.StationID(), s(in.stationId));
    EXPECT_EQ(m.BLEsuspendON(), in.bleSuspendOn);
    EXPECT_EQ(m.BLEfunction(), in.bleFunction);
    for (int slot = 0; slot < SimInstrument::Slots; ++slot) {
        SCOPED_TRACE(slot);
        const SimGasSlot &g = in.gasSlots[slot];
        EXPECT_EQ(m.S4_W_Range(slot), g.s4WRange);
        EXPECT_EQ(m.S4_HILower_Rng(slot) + m.S4_HILower_Data(slot), s(g.s4HiLower));
        EXPECT_EQ(m.S4_HIUpper_Rng(slot) + m.S4_HIUpper_Data(slot), s(g.s4HiUpper));
        EXPECT_EQ(m.S4_LOLower_Rng(slot) + m.S4_LOLower_Data(slot), s(g.s4LoLower));
        EXPECT_EQ(m.S4_LOUpper_Rng(slot) + m.S4_LOUpper_Data(slot), s(g.s4LoUpper));
        EXPECT_EQ(m.SA_HI_Rng(slot) + m.SA_HI_Data(slot), s(g.saHi));
        EXPECT_EQ(m.SA_LO_Rng(slot) + m.SA_LO_Data(slot), s(g.saLo));
        EXPECT_EQ(m.B9_Lower_Rng(slot) + m.B9_Lower_Data(slot), s(g.b9Lower));
        EXPECT_EQ(m.B9_Upper_Rng(slot) + m.B9_Upper_Data(slot), s(g.b9Upper));
        EXPECT_EQ(m.A7_Type(slot), g.a7Type);
        EXPECT_EQ(m.A7_1st_Rng(slot) + m.A7_1st_Data(slot), s(g.a7First));
        EXPECT_EQ(m.A7_2nd_Rng(slot) + m.A7_2nd_Data(slot), s(g.a7Second));
        EXPECT_EQ(m.A7_Stel_Rng(slot) + m.A7_Stel_Data(slot), s(g.a7Stel));
        EXPECT_EQ(m.A7_Twa_Rng(slot) + m.A7_Twa_Data(slot), s(g.a7Twa));
        // The gas information record decides name, unit and whether a gas is there.
        const QByteArray &record = in.gasInfo[slot];
        const bool present = record.right(2) != "00";
        EXPECT_EQ(m.GasEnabled(slot) != 0, present);
        if (present) {
            EXPECT_EQ(m.gasName3(slot), s(record.left(3).trimmed()));
            EXPECT_EQ(m.gasName(slot), s(record.mid(3, 10).trimmed()));
            EXPECT_EQ(m.GasUnit(slot), s(record.mid(45, 4).trimmed()));
        }
    }
    EXPECT_EQ(m.BumpInitialGo(), in.bumpInitialGo);
    EXPECT_EQ(m.CalInitialGo(), in.calInitialGo);
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(m.ChPort(p), in.chPorts[p]);
    EXPECT_EQ(m.LQ_Hi(), s(in.lqHi));
    EXPECT_EQ(m.LQ_Lo(), s(in.lqLo));
    EXPECT_EQ(m.LY_Lower(), s(in.lyLower));
    EXPECT_EQ(m.LY_Upper(), s(in.lyUpper));
    for (int c = 0; c < SimInstrument::Channels; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(m.Zero(c), in.zero.at(c) - '0');
        EXPECT_EQ(m.Suppress(c), in.suppress.at(c) - '0');
        EXPECT_EQ(m.CalCheckGas(c), in.calCheckGas.at(c) - '0');
        EXPECT_EQ(m.BumpCheckGas(c), in.bumpCheckGas.at(c) - '0');
        EXPECT_EQ(m.I2C(c), in.i2c.at(c) - '0');
        EXPECT_EQ(m.I2(c), in.i2.at(c) - '0');
        EXPECT_EQ(m.LK(c), in.lk[c]);
        EXPECT_EQ(m.IGName0(c), s(in.igNames[0][c]));
        EXPECT_EQ(m.IGName1(c), s(in.igNames[1][c]));
        EXPECT_EQ(m.IGName2(c), s(in.igNames[2][c]));
        const auto &lib = in.libraries[c];
        EXPECT_EQ(m.L9GasSize(c), qMax<qint32>(0, lib.size() - 1));
        for (int e = 0; e < lib.size(); ++e) {
            EXPECT_EQ(m.L9GasName3(c, e), s(lib[e].shortName));
            EXPECT_EQ(m.L9GasName(c, e), s(lib[e].name));
            EXPECT_EQ(m.L9GasRatioISO(c, e), lib[e].ratioIso);
            EXPECT_EQ(m.L9GasRatioIEC(c, e), lib[e].ratioIec);
            EXPECT_EQ(m.L9GasRatioSTN(c, e), lib[e].ratioStn);
        }
    }
    EXPECT_EQ(m.DateDispType(), in.dateDispType);
    EXPECT_EQ(m.lelType(), in.lelType);
    EXPECT_EQ(m.AlarmOnOff(), in.alarmOnOff);
    EXPECT_EQ(m.CalLimit(), in.calLimit);
    EXPECT_EQ(m.BumpLimit(), in.bumpLimit);
    EXPECT_EQ(m.OJ_type(), in.ojType);
    EXPECT_EQ(m.OJ_Lower_Rng() + m.OJ_Lower_Data(), s(in.ojLower));
    EXPECT_EQ(m.OJ_Upper_Rng() + m.OJ_Upper_Data(), s(in.ojUpper));
    EXPECT_EQ(m.OJ_Rng() + m.OJ_Data(), s(in.oj));
    for (int n = 0; n < SimInstrument::ListSize; ++n) {
        EXPECT_EQ(m.StationList(n), s(in.stations[n])) << n;
        EXPECT_EQ(m.UserList(n), s(in.users[n])) << n;
    }
}

struct SettingsRead : ::testing::Test {
    linktest::LogFolder log;
    InstrumentSimulator sim;
    SimPty pty{&sim};
    TestLink link;
    clsInstrument model;
    QTimer fastClock;
    // The link's count of the commands it had sent when the simulator's log began.
    qint64 logBegan = 0;

    void clearLog() { logBegan = linktest::clearLogOnceArrived(sim, link.Resends()); }

    void SetUp() override
    {
        ASSERT_TRUE(simlink::connectLink(link, pty));
        clearLog();
        // Time-outs run on a fast manual clock (one tick a millisecond) once
        // the instrument has gone silent, so no test waits whole seconds.
        link.Clock()->setManual(true);
        fastClock.setInterval(1);
        QObject::connect(&fastClock, &QTimer::timeout, link.Clock(), &LinkClock::fire);
    }
    // The instrument stops answering `command`; the clock speeds up when it is sent.
    void silence(const QByteArray &command)
    {
        sim.injectFault(Fault::Silence, -1, command);
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &fastClock,
                         [this, command](const QByteArray &t) {
                             if (t.startsWith(command))
                                 fastClock.start();
                         });
    }
    // The commands the full read must send, in order.
    QList<QByteArray> expectedCommands() const { return simlink::readTableCommands(link, sim.instrument()); }
};
} // namespace

TEST_F(SettingsRead, FullReadSendsTheTableAndMatchesTheInstrument)
{
    model.setSerialNo(QStringLiteral("OLD"));
    model.setL9GasSize(5, 3);
    ASSERT_TRUE(link.GetInstrument(&model));
    const QList<QByteArray> expected = expectedCommands();
    int singles = 0;
    for (const QByteArray &c : expected)
        singles += c.startsWith("L9,R,") ? 0 : 1;
    EXPECT_EQ(singles, 335);
    EXPECT_TRUE(sentframes::InOrderAllowingResends(sim.commands(), expected, link.Resends(), logBegan));
    expectSameInstrument(model, sim.instrument());
    EXPECT_TRUE(model.FailLine().isEmpty());
    EXPECT_EQ(link.Instrument(), &model);
    // What was just read back is not flagged for upload.
    EXPECT_EQ(model.Change_SerialNo(), 0);
    EXPECT_EQ(model.Change_StationList(5), 0);
    EXPECT_EQ(model.Change_A7(8), 0);
    // A channel without a library ends with an upper bound of 0 and an empty entry 0.
    EXPECT_EQ(model.L9GasSize(5), 0);
    EXPECT_TRUE(model.L9GasName(5, 0).isEmpty());
}

TEST_F(SettingsRead, RefusedReplyStopsTheRead)
{
    sim.setHandler("XP,R,", [](const QByteArray &) { return InstrumentSimulator::Answer::Ack("1Z"); });
    EXPECT_FALSE(link.GetInstrument(&model));
    EXPECT_EQ(model.FailLine(), QStringLiteral("XP,R,"));
    EXPECT_EQ(sim.commands().last(), QByteArray("XP,R,"));
    EXPECT_EQ(sim.commands().count("XP,R,"), 1 + link.Retry());
    EXPECT_FALSE(sim.commands().contains("AP,R,"));
    const clsInstrument fresh;
    EXPECT_EQ(model.AlarmMode(), fresh.AlarmMode());
    EXPECT_EQ(model.SerialNo(), s(sim.instrument().serialNo)) << "read before the refusal";
}

TEST_F(SettingsRead, BadClockNamesTheClock)
{
    sim.instrument().clockText = "251302030405";
    EXPECT_FALSE(link.GetInstrument(&model));
    EXPECT_EQ(model.FailLine(), QStringLiteral("HC,R"));
}

TEST_F(SettingsRead, TimeoutInTheMiddleNamesTheStep)
{
    silence("XS,R,1F");
    EXPECT_FALSE(link.GetInstrument(&model));
    EXPECT_EQ(model.FailLine(), QStringLiteral("XS,R,1F"));
    EXPECT_EQ(sim.commands().count("XS,R,1F"), 1 + link.Retry());
    EXPECT_EQ(model.StationList(30), s(sim.instrument().stations[30]));
    EXPECT_NE(model.StationList(31), s(sim.instrument().stations[31])) << model.StationList(31).toStdString();
    EXPECT_FALSE(sim.commands().contains("XS,R,20"));
}

TEST_F(SettingsRead, FailedLibraryRowLetsTheReadGoOn)
{
    silence("L9,R,02,0001");
    EXPECT_FALSE(link.GetInstrument(&model));
    fastClock.stop();
    EXPECT_TRUE(sim.commands().contains("L9,R,03,0000"));
    EXPECT_TRUE(sim.commands().contains("XZ,R,7F"));
    EXPECT_EQ(model.UserList(127), s(sim.instrument().users[127]));
    EXPECT_EQ(model.L9GasSize(3), 4);
    EXPECT_EQ(model.FailLine(), QStringLiteral("L9,R,02,0001"));
}

TEST_F(SettingsRead, PartialReads)
{
    ASSERT_TRUE(link.GetRomNo(&model));
    EXPECT_EQ(sim.commands(), (QList<QByteArray>{"VP,R,", "VS,R,", "BS,R,", "IN,R,"}));
    EXPECT_EQ(model.SerialNo(), s(sim.instrument().serialNo));

    clsInstrument other;
    link.setInstrument(&model);
    ASSERT_TRUE(link.GetInstPart("IN,R,", &other));
    EXPECT_EQ(other.SerialNo(), s(sim.instrument().serialNo));
    EXPECT_EQ(link.Instrument(), &model);

    ASSERT_TRUE(link.GetLatestHistory(&model));
    ASSERT_TRUE(link.GetLatestBumpHistory(&model));
    const SimInstrument &in = sim.instrument();
    for (int g = 0; g < 7; ++g) {
        EXPECT_EQ(model.SO_Hi_Date(g), resultDate(in.calResults[g].hiDate));
        EXPECT_EQ(model.SO_Hi_After(g), s(in.calResults[g].hiSecond));
        EXPECT_EQ(model.BO_Hi_Date(g), resultDate(in.bumpResults[g].hiDate));
        EXPECT_EQ(model.BO_Hi_Result(g), s(in.bumpResults[g].hiFirst));
    }
    EXPECT_EQ(model.BO_CAT(), in.bumpCat);
    EXPECT_TRUE(link.ClearFlag(&model));
    ASSERT_TRUE(link.GetGasInfo(&model))
        << log.lines().mid(log.lines().size() - 4).join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(model.gasName(3), QStringLiteral("METHANE"));
    ASSERT_TRUE(link.GetAutoCalDensty(&model));
    EXPECT_EQ(model.SA_HI_Rng(0) + model.SA_HI_Data(0), s(sim.instrument().gasSlots[0].saHi));

    EXPECT_FALSE(link.GetInstrument(nullptr));
    EXPECT_FALSE(link.GetInstPart("IN,R,", nullptr));
}

TEST_F(SettingsRead, PartialReadFailures)
{
    model.setAutoCalib(0, 5.0f);
    model.setAutoCalib(6, 7.0f);
    silence("SA,R,");
    silence("GJ,R,");
    silence("BO,R,");
    silence("MX,R,");
    EXPECT_FALSE(link.GetAutoCalDensty(&model));
    EXPECT_EQ(model.AutoCalib(0), -10000.0f);
    EXPECT_EQ(model.AutoCalib(6), 7.0f);
    EXPECT_EQ(link.Status(), uclZnif::StatusIdle);
    EXPECT_FALSE(link.GetGasInfo(&model));
    EXPECT_EQ(model.GasEnabled(0), 0);
    EXPECT_EQ(model.GasFullScale(8), -10000.0f);
    EXPECT_FALSE(link.GetLatestBumpHistory(&model));
    EXPECT_EQ(link.Status(), uclZnif::StatusIdle);
    EXPECT_FALSE(link.ClearFlag(&model)) << "the real outcome";
}

TEST_F(SettingsRead, ChangingTheLibraryGas)
{
    ASSERT_TRUE(link.GetInstrument(&model));
    clearLog();
    fastClock.start(); // the two seconds after the write pass on the fast clock
    ASSERT_TRUE(link.chgLK(&model, "03,02"));
    EXPECT_EQ(sim.instrument().writes, (QList<QByteArray>{"LK,W,03,02"}));
    EXPECT_EQ(model.LK(3), 2);
    EXPECT_EQ(model.CommFlags(), kFlagTrue);
    // Read again whole after the write.
    EXPECT_TRUE(sentframes::InOrderAllowingResends(
        sim.commands(), QList<QByteArray>{"LK,W,03,02"} + expectedCommands(), link.Resends(), logBegan));

    clearLog();
    sim.injectFault(Fault::Nak, 1, "LK,W,");
    EXPECT_FALSE(link.chgLK(&model, "03,01"));
    EXPECT_TRUE(sentframes::InOrderAllowingResends(sim.commands(), {"LK,W,03,01"}, link.Resends(), logBegan))
        << "no re-read after a refused write";

    bool ok = false;
    bool done = false;
    link.SendAndWait(ok, "LK,W,00,00", done);
    EXPECT_FALSE(done);
    EXPECT_FALSE(sim.commands().contains("LK,W,00,00"));
}

// Only a refusal the instrument sent whole says that the gas stayed: a write
// left unanswered or answered garbled may have been taken, and so may one
// whose re-read failed. Each of those leaves the settings unknown: the model
// no longer counts as read on this link, so nothing more is written to the
// instrument until it is read again.
TEST_F(SettingsRead, AGasChangeIsRefusedOnlyByTheInstrumentsRefusal)
{
    struct Case {
        const char *what;
        Fault fault;
        QByteArray command; // empty: no fault
        bool changed, refused, stillRead;
    };
    const Case cases[] = {
        {"taken and read back", Fault::Nak, {}, true, false, true},
        {"refused", Fault::Nak, "LK,W,", false, true, true},
        {"no answer", Fault::Silence, "LK,W,", false, false, false},
        {"a garbled answer", Fault::BadChecksum, "LK,W,", false, false, false},
        {"taken, the read after it refused", Fault::Nak, "LK,R,", false, false, false},
        // Its reply lost, the write is sent again and the instrument, busy
        // with the first frame, answers NAK: no refusal of the change.
        {"taken, its reply lost, the resend NAKed", Fault::LostThenBusy, "LK,W,", false, false, false},
    };
    SimOperations operations; // the upload's commit
    operations.attach(sim);
    link.setPausePollMs(20);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sim.clearFaults();
        fastClock.stop();
        ASSERT_TRUE(link.GetInstrument(&model));
        fastClock.start(); // the two seconds after the write and every time-out
        if (!c.command.isEmpty())
            sim.injectFault(c.fault, -1, c.command);
        EXPECT_EQ(link.chgLK(&model, "03,01"), c.changed);
        EXPECT_EQ(link.GasChangeRefused(), c.refused);
        EXPECT_FALSE(link.RefusedAsUnread());
        EXPECT_EQ(link.ReadOnThisLink(model), c.stillRead);
        sim.clearFaults();
        clearLog();
        bool written = false;
        model.setIntervals(model.Intervals() == 600 ? 300 : 600);
        EXPECT_EQ(link.SetInstrument(&model, written), c.stillRead);
        EXPECT_EQ(link.RefusedAsUnread(), !c.stillRead);
        EXPECT_EQ(simlink::writeCommands(sim).isEmpty(), !c.stillRead);
        model.ClearChangeFlags();
    }
    sim.clearFaults();
}

// Each gas change is told by its own outcome: a refusal of an earlier change
// is never carried over to a later one the instrument took.
TEST_F(SettingsRead, AGasChangeRefusalIsNeverCarriedOverToTheNextChange)
{
    SimOperations operations;
    operations.attach(sim);
    ASSERT_TRUE(link.GetInstrument(&model));
    fastClock.start(); // the two seconds after the write and every time-out
    sim.injectFault(Fault::Nak, 1, "LK,W,");
    EXPECT_FALSE(link.chgLK(&model, "03,01"));
    ASSERT_TRUE(link.GasChangeRefused());
    ASSERT_TRUE(link.ReadOnThisLink(model));
    // The next change taken, the read after it refused.
    sim.injectFault(Fault::Nak, -1, "LK,R,");
    EXPECT_FALSE(link.chgLK(&model, "03,01"));
    sim.clearFaults();
    EXPECT_EQ(sim.instrument().lk[3], 1);
    EXPECT_FALSE(link.GasChangeRefused());
    EXPECT_FALSE(link.ReadOnThisLink(model));
}

// A gas change asked while another operation holds the link sends nothing:
// nothing changed on the instrument, so the settings still count as read and
// an upload still goes.
TEST_F(SettingsRead, AGasChangeTheBusyLinkNeverSentLeavesTheSettingsRead)
{
    SimOperations operations;
    operations.attach(sim);
    link.setPausePollMs(20);
    ASSERT_TRUE(link.GetInstrument(&model));
    const auto gas = sim.instrument().lk;
    int tries = 0;
    bool changed = true;
    fastClock.start(); // the clock's completion polls
    {
        QObject scope;
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &scope, [&](const QByteArray &c) {
            if (c.startsWith("HC,W") && tries++ == 0)
                changed = link.chgLK(&model, "03,01");
        });
        EXPECT_TRUE(link.SetDateTime(OaDate::now()));
    }
    ASSERT_EQ(tries, 1);
    EXPECT_FALSE(changed);
    EXPECT_TRUE(link.GasChangeNotSent());
    EXPECT_FALSE(link.GasChangeRefused());
    EXPECT_FALSE(link.RefusedAsUnread());
    EXPECT_TRUE(link.ReadOnThisLink(model));
    EXPECT_EQ(sim.instrument().lk, gas);
    EXPECT_FALSE(simlink::writeCommands(sim).join(QLatin1Char('|')).contains(QStringLiteral("LK,W")));

    clearLog();
    model.setIntervals(model.Intervals() == 600 ? 300 : 600);
    bool written = false;
    EXPECT_TRUE(link.SetInstrument(&model, written));
    EXPECT_TRUE(written);
}

// What an edit is judged against follows the instrument: a committed upload
// wrote its values, so the value read is then an edit and the value sent is
// none. An upload that failed after the instrument acknowledged its write
// (the commit refused, or taken and never reported done) leaves the value in
// the instrument unknown: it kept what it acknowledged, uncommitted, and the
// simulator, like the instrument, holds the value sent. Both the value sent
// and the one read are then edits. A write the instrument refused leaves the
// value read.
TEST_F(SettingsRead, EditedMeansAValueOtherThanTheInstrumentHolds)
{
    SimOperations operations;
    operations.attach(sim);
    link.setPausePollMs(20);
    link.setPollDeadlineMs(500);
    const QString edited = QStringLiteral("     777");
    const QByteArray asRead = sim.instrument().gasSlots[0].a7Second;
    struct Case {
        const char *what;
        Fault fault;
        QByteArray command; // empty: no fault
        bool held;          // the instrument holds the value sent
        bool editedAsSent, editedAsRead;
    };
    const Case cases[] = {
        {"committed", Fault::Nak, {}, true, false, true},
        {"the commit refused", Fault::Nak, "DW,W", true, true, true},
        {"the commit taken, its polls unanswered", Fault::Silence, "DW,C", true, true, true},
        {"the alarm write refused", Fault::Nak, "A7,W", false, true, false},
        // The last write of a failed upload left without an answer, or taken
        // with its reply lost and its resend NAKed by the busy instrument:
        // what the instrument holds is unknown either way.
        {"the alarm write unanswered", Fault::Silence, "A7,W", false, true, true},
        {"the alarm write taken, its reply lost, the resend NAKed", Fault::LostThenBusy, "A7,W", true, true,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sim.clearFaults();
        fastClock.stop();
        sim.instrument().gasSlots[0].a7Second = asRead;
        ASSERT_TRUE(link.GetInstrument(&model));
        ASSERT_NE(model.GasEnabled(0), 0);
        const QString read = model.A7_2nd_Data(0);
        ASSERT_NE(read, edited);
        model.setA7_2nd_Data(0, edited);
        if (!c.command.isEmpty()) {
            sim.injectFault(c.fault, -1, c.command);
            fastClock.start(); // every time-out
        }
        bool written = false;
        ASSERT_EQ(link.SetInstrument(&model, written), c.command.isEmpty());
        sim.clearFaults();
        EXPECT_EQ(sim.instrument().gasSlots[0].a7Second.endsWith("777"), c.held);
        // Written back unchanged (the sensor dialog's OK), then set back.
        model.setA7_2nd_Data(0, edited);
        EXPECT_EQ(link.EditedSinceRead(model), c.editedAsSent);
        model.setA7_2nd_Data(0, read);
        EXPECT_EQ(link.EditedSinceRead(model), c.editedAsRead);
    }
}

TEST_F(SettingsRead, LiveReadingsWaitWhileAReadRuns)
{
    link.DenstyClock()->setManual(true);
    link.setRunDensty(true);
    QTimer seconds;
    QObject::connect(&seconds, &QTimer::timeout, link.DenstyClock(), &LinkClock::fire);
    seconds.start(2);
    EXPECT_TRUE(link.GetInstrument(&model));
    seconds.stop();
    EXPECT_FALSE(sim.commands().contains("DN,R,"));
    link.setStatus(uclZnif::StatusIdle);
    link.DenstyClock()->fire();
    EXPECT_TRUE(linktest::waitUntil([&] { return sim.commands().contains("DN,R,"); }));
}

// "Edited" is judged against the values read, not the flags: a raised flag
// whose value is the one read changes nothing on the instrument.
TEST_F(SettingsRead, EditedMeansAValueOtherThanTheOneRead)
{
    struct Case {
        const char *what;
        std::function<void(clsInstrument &)> edit;
        bool edited;
    };
    const Case cases[] = {
        {"nothing: only the I2 flag the read leaves raised", [](clsInstrument &) {}, false},
        {"every flag raised on the values read",
         [](clsInstrument &m) {
             m.SetChangeFlags(kFlagTrue);
             for (int c = 0; c < 7; ++c)
                 m.setChange_LK(c, kFlagTrue);
         },
         false},
        {"an alarm point written back as read",
         [](clsInstrument &m) { m.setA7_2nd_Data(0, m.A7_2nd_Data(0)); }, false},
        {"an alarm point edited", [](clsInstrument &m) { m.setA7_2nd_Data(0, QStringLiteral("     901")); },
         true},
        {"an alarm point edited and set back",
         [](clsInstrument &m) {
             const QString read = m.A7_2nd_Data(0);
             m.setA7_2nd_Data(0, QStringLiteral("     901"));
             m.setA7_2nd_Data(0, read);
         },
         false},
        {"the sensor gas written back as read", [](clsInstrument &m) { m.setLK(3, quint8(m.LK(3))); }, false},
        {"another sensor gas", [](clsInstrument &m) { m.setLK(3, quint8(m.LK(3) + 1)); }, true},
        {"the interval edited and set back",
         [](clsInstrument &m) {
             const qint16 read = m.Intervals();
             m.setIntervals(read == 600 ? 300 : 600);
             m.setIntervals(read);
         },
         false},
        {"the alternative gas of a channel", [](clsInstrument &m) { m.setI2(0, m.I2(0) == 1 ? 0 : 1); },
         true},
        {"a station list entry", [](clsInstrument &m) { m.setStationList(5, QStringLiteral("NEW GATE")); },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(link.GetInstrument(&model));
        ASSERT_NE(model.GasEnabled(0), 0);
        c.edit(model);
        EXPECT_EQ(link.EditedSinceRead(model), c.edited);
    }
    // Any pending write of a model this link did not read is an edit.
    clsInstrument other;
    other.setIntervals(30);
    EXPECT_TRUE(link.EditedSinceRead(other));
}

// The settings commands write only to the model read whole on the present
// connection: a new connection, a closed port or a failed read ends it.
TEST_F(SettingsRead, ReadOnThisLinkLastsAsLongAsTheConnection)
{
    EXPECT_FALSE(link.ReadOnThisLink(model)) << "never read";
    ASSERT_TRUE(link.GetInstrument(&model));
    EXPECT_TRUE(link.ReadOnThisLink(model));
    EXPECT_FALSE(link.ReadOnThisLink(clsInstrument())) << "another model";

    // Another connection: whoever answers it was not read.
    link.setConnectStatus(uclZnif::Connecting);
    fastClock.start(); // the connection polls
    ASSERT_TRUE(linktest::waitUntil([&] { return link.Connected(); }, 5000));
    ASSERT_TRUE(linktest::waitUntil([&] { return link.Status() == uclZnif::StatusAccepted; }, 5000));
    fastClock.stop();
    EXPECT_FALSE(link.ReadOnThisLink(model));
    ASSERT_TRUE(link.GetInstrument(&model));
    EXPECT_TRUE(link.ReadOnThisLink(model));

    // A read that fails leaves nothing read.
    sim.injectFault(Fault::Nak, -1, "XP,R,");
    EXPECT_FALSE(link.GetInstrument(&model));
    EXPECT_FALSE(link.ReadOnThisLink(model));
    sim.clearFaults();
    ASSERT_TRUE(link.GetInstrument(&model));
    ASSERT_TRUE(link.ReadOnThisLink(model));

    // A sensor gas change reads again.
    fastClock.start();
    ASSERT_TRUE(link.chgLK(&model, "03,01"));
    EXPECT_TRUE(link.ReadOnThisLink(model));

    link.setPortOpen(false);
    EXPECT_FALSE(link.ReadOnThisLink(model));
}

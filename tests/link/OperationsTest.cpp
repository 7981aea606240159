// The instrument operations and the settings upload against the in-process
// simulator: the frames sent, the polls, the per-gas results, upload flags
// lowered only once the commit is acknowledged, and every poll loop's deadline.
#include "LinkTestLink.h"
#include "support/LinkTestSupport.h"

#include "InstrumentSimulator.h"
#include "SimFrame.h"
#include "SimMemory.h"
#include "SimOperations.h"
#include "link/ResendRecord.h"
#include "model/clsInstrument.h"
#include "shared/modSettings.h"
#include "support/SentFrames.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using Fault = InstrumentSimulator::Fault;

namespace {
// The link talks to a simulator in the same process, whose command log is what most tests judge.
// Time-out and pauses are cut short so lost answers and busy polls cost little time. sent() gives
// the raw log, resends included; sentInOrder() forgives only those copies the link itself recorded
// as resends.
struct Operations : ::testing::Test {
    linktest::LogFolder log;
    InstrumentSimulator sim;
    SimMemory memory{sim};
    SimOperations ops{&memory};
    TestLink link;
    linktest::LoopbackLine *line = new linktest::LoopbackLine(&sim);
    // ClearPollDelay is shared by the whole program, so it is saved here and put back in TearDown;
    // otherwise the short delay would carry over into later tests.
    qint16 savedDelay = modSettings::ClearPollDelay;

    void SetUp() override
    {
        ops.attach(sim);
        link.setSerialTransport(line);
        link.setSerialComm(true);
        link.setPortOpen(true);
        link.setTimeout(1);
        link.setRetry(1);
        link.setPausePollMs(20);
        // The connected status is set by hand instead of through polling, so no RC,R, frames stand
        // in the simulator's log before the operation's own.
        link.setConnectStatus(uclZnif::LinkConnected);
        modSettings::ClearPollDelay = 1;
    }
    void TearDown() override { modSettings::ClearPollDelay = savedDelay; }
    QList<QByteArray> sent() const { return sim.commands(); }
    // The link's count of the commands it had sent when the simulator's log began.
    qint64 logBegan = 0;
    // The log and the mark in the resend record have to move together: logBegan tells sentInOrder
    // which resends belong to the log as it now stands. A test that clears only the simulator's
    // log should not rely on sentInOrder afterwards.
    void clearLog() { logBegan = linktest::clearLogOnceArrived(sim, link.Resends()); }
    // The commands the simulator took since its log began are `expected`,
    // the link's own resends set aside.
    ::testing::AssertionResult sentInOrder(const QList<QByteArray> &expected) const
    {
        return sentframes::InOrderAllowingResends(sent(), expected, link.Resends(), logBegan);
    }
};
} // namespace

TEST_F(Operations, DataClearPollsUntilDoneAndEmptiesTheLogAreas)
{
    std::fill(memory.image().begin(), memory.image().begin() + 0x200000, char(0x11));
    // Two busy answers and then the one that reports the end make the three XC,C, polls expected
    // below.
    ops.busyPolls = 2;
    EXPECT_TRUE(link.BodyDataClear());
    EXPECT_TRUE(sentInOrder(QList<QByteArray>{"XC,W,", "XC,C,", "XC,C,", "XC,C,"}));
    const QByteArray &img = memory.image();
    // The five ranges checked here cover the first 0x200000 bytes without a gap: 0x48000 + 0x7000
    // = 0x4F000, + 0x51000 = 0xA0000, + 0x60000 = 0x100000, + 0x100000 = 0x200000. An erase that
    // runs one byte over or stops short shows up in one of them.
    EXPECT_EQ(img.left(0x48000), QByteArray(0x48000, char(0xFF)));         // power .. alarm trend
    EXPECT_EQ(img.mid(0x4F000, 0x51000), QByteArray(0x51000, char(0xFF))); // snapshots .. history
    EXPECT_EQ(img.mid(0x100000, 0x100000), QByteArray(0x100000, char(0xFF)));
    // Memory between the log areas is not the logs'.
    EXPECT_EQ(img.mid(0x48000, 0x7000), QByteArray(0x7000, 0x11));
    EXPECT_EQ(img.mid(0xA0000, 0x60000), QByteArray(0x60000, 0x11));
    EXPECT_TRUE(log.contains(QStringLiteral("--- Data Remove Start Sequence---")));
    EXPECT_TRUE(log.contains(QStringLiteral("--- Data Remove Finished---.")));
}

TEST_F(Operations, ClearsFailOnARefusedStartOrPoll)
{
    struct Case {
        const char *name;
        QByteArray faultOn;
        Fault fault;
        QList<QByteArray> expected;
    };
    const Case cases[] = {
        {"start refused", "XC,W", Fault::Nak, {"XC,W,"}},
        // A start whose answer is lost is never sent again.
        {"start silent", "XC,W", Fault::Silence, {"XC,W,"}},
        {"poll garbled", "XC,C", Fault::BadChecksum, {"XC,W,", "XC,C,"}},
    };
    for (const Case &c : cases) {
        sim.clearFaults();
        clearLog();
        sim.injectFault(c.fault, 1, c.faultOn);
        EXPECT_FALSE(link.BodyDataClear()) << c.name;
        // The raw log is compared, not sentInOrder, because a resend is just what must not happen:
        // a second XC,W, would start the clear again. The garbled poll is not repeated either,
        // although a retry is allowed.
        EXPECT_EQ(sent(), c.expected) << c.name;
        EXPECT_FALSE(link.OpResult()) << c.name;
    }
    EXPECT_TRUE(log.contains(QStringLiteral("--- Data Remove Failed---.")));
    sim.clearFaults();
    clearLog();
    EXPECT_TRUE(link.PowerDataClear());
    EXPECT_EQ(sent().first(), QByteArray("XY,W,"));
    EXPECT_EQ(ops.powerDataClears(), 1);
}

TEST_F(Operations, NeverFinishingPollEndsAtItsDeadlineOrOnCancel)
{
    // So many busy answers can't be used up during the test, so only the deadline or a cancel can
    // end the loop.
    ops.busyPolls = 1000000;
    link.setPollDeadlineMs(300);
    EXPECT_FALSE(link.BodyDataClear());
    // How many polls fit into 300 ms depends on the machine, so only the first is required.
    EXPECT_GE(sent().count("XC,C,"), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("= poll deadline passed =")));

    // The deadline is moved far out so that the cancel alone can explain the end of the next
    // operation.
    link.setPollDeadlineMs(60000);
    clearLog();
    // The cancel is raised while the first SZ,C, is still being handled, so its busy answer must
    // not lead to a second poll.
    QObject::connect(&sim, &InstrumentSimulator::commandReceived, &link, [this](const QByteArray &c) {
        if (c == "SZ,C,")
            link.setCancel(true);
    });
    EXPECT_FALSE(link.ZeroCal(QStringLiteral("1111")));
    EXPECT_TRUE(sentInOrder(QList<QByteArray>{"SZ,W,1111", "SZ,C,"}));
}

TEST_F(Operations, DefaultsPollWithPauses)
{
    ops.busyPolls = 1;
    EXPECT_TRUE(link.DefaultInstrument());
    EXPECT_TRUE(sentInOrder(QList<QByteArray>{"UX,W,", "UX,C,", "UX,C,"}));
    EXPECT_EQ(ops.defaultsRestored(), 1);
}

TEST_F(Operations, PowerOffTellsTheRealOutcome)
{
    EXPECT_TRUE(link.BodyPowerOff());
    EXPECT_TRUE(ops.poweredOff());
    // With no retries the silent power-off fails after a single time-out, and the failure has to
    // show both in the return value and in PowerOffAccepted().
    link.setRetry(0);
    sim.injectFault(Fault::Silence, -1, "RO,W");
    EXPECT_FALSE(link.BodyPowerOff());
    EXPECT_FALSE(link.PowerOffAccepted());
    EXPECT_TRUE(log.contains(QStringLiteral("---Auto Power OFF Start Sequence---.")));
    EXPECT_TRUE(log.contains(QStringLiteral("---Auto Power OFF Finished---.")));
}

TEST_F(Operations, ClockIsSetPolledAndReadBack)
{
    clsInstrument model;
    link.setInstrument(&model);
    // SetDateTime writes only to a model noted as read on this link; without this line it would
    // refuse and send nothing.
    link.noteRead(model, true);
    ops.busyPolls = 1;
    EXPECT_TRUE(link.SetDateTime(OaDate::fromParts(2026, 12, 31, 23, 59, 59)));
    // The time goes out as two digits each for year, month, day, hour, minute and second, so
    // 2026-12-31 23:59:59 is 261231235959. One busy answer gives two HC,C, polls, and the closing
    // HC,R, is what fills the model's SysDate checked below.
    EXPECT_TRUE(sentInOrder(QList<QByteArray>{"HC,W,261231235959", "HC,C,", "HC,C,", "HC,R,"}));
    EXPECT_EQ(sim.instrument().clock, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(model.SysDate().toDateTime(), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));

    clearLog();
    sim.injectFault(Fault::Nak, 1, "HC,W");
    EXPECT_FALSE(link.SetDateTime(OaDate::fromParts(2026, 1, 2, 3, 4, 5)));
    // A refused clock write ends the operation at once: no poll and no read back follow.
    EXPECT_TRUE(sentInOrder(QList<QByteArray>{"HC,W,260102030405"}));
}

TEST_F(Operations, PumpAndCalibrations)
{
    EXPECT_TRUE(link.SetPump(true));
    EXPECT_TRUE(ops.pumpOn());
    EXPECT_TRUE(link.SetPump(false));
    EXPECT_FALSE(ops.pumpOn());
    EXPECT_TRUE(sentInOrder(QList<QByteArray>{"BP,W,1", "BP,W,0"}));

    ops.spanResults = "01000";
    // SpanCal returns true although one gas failed: the return value covers the command, and the
    // per-gas outcome is in the result string. In "01000" a 0 means passed, so slot 0 is good and
    // slot 1 is not.
    EXPECT_TRUE(link.SpanCal(QStringLiteral("110000")));
    EXPECT_EQ(ops.calibrationFlags(), QByteArray("110000"));
    EXPECT_EQ(link.SpanResult(), QStringLiteral("01000"));
    EXPECT_TRUE(link.SpanStatus(0));
    EXPECT_FALSE(link.SpanStatus(1));
    sim.injectFault(Fault::Nak, 1, "S1,W");
    EXPECT_FALSE(link.SpanCal(QStringLiteral("100000")));
    EXPECT_TRUE(log.contains(QStringLiteral("---Calibration Upload Failed---. Date = ")));
}

// A command whose answer never comes is sent again once its time-out has
// passed: the instrument takes it twice, and the link's record tells the
// second copy for the resend it is.
TEST_F(Operations, ACommandResentAfterItsTimeOutIsTakenForTheResend)
{
    clsInstrument model;
    link.setInstrument(&model);
    link.noteRead(model, true);
    link.setRetry(3);
    // With no busy answers each operation needs a single poll, so a second copy of any command in
    // the log can only come from a resend.
    ops.busyPolls = 0;
    struct Case {
        const char *name;
        Fault fault;
        QByteArray resent;
        std::function<bool()> run;
        QList<QByteArray> expected;
    };
    const Case cases[] = {
        {"a pump write's answer lost", Fault::Lost, "BP,W,1", [&] { return link.SetPump(true); }, {"BP,W,1"}},
        {"a clock write unheard",
         Fault::Silence,
         "HC,W,260102030405",
         [&] { return link.SetDateTime(OaDate::fromParts(2026, 1, 2, 3, 4, 5)); },
         {"HC,W,260102030405", "HC,C,", "HC,R,"}},
        {"a clear poll's answer lost",
         Fault::Lost,
         "XC,C,",
         [&] { return link.BodyDataClear(); },
         {"XC,W,", "XC,C,"}},
        {"a read unheard",
         Fault::Silence,
         "IN,R,",
         [&] { return link.GetInstPart("IN,R,", &model); },
         {"IN,R,"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearFaults();
        clearLog();
        // The fault is matched on the first four characters, the command and its direction:
        // "HC,W,260102030405" gives "HC,W", which leaves the HC,C, and HC,R, that follow
        // untouched.
        sim.injectFault(c.fault, 1, c.resent.left(4));
        EXPECT_TRUE(c.run());
        // At least two copies, not exactly two, since a slow machine may let a further time-out
        // pass before the answer is taken.
        EXPECT_GE(sent().count(c.resent), 2);
        // Stops the test here when nothing was recorded, as last() on an empty list is not
        // allowed.
        ASSERT_FALSE(link.Resends().Resends().isEmpty());
        EXPECT_EQ(link.Resends().Resends().last().command, c.resent);
        EXPECT_TRUE(sentInOrder(c.expected));
    }
}

// Two sends of one command by an operation are no resend, however alike on
// the wire.
TEST_F(Operations, TheSameCommandSentTwiceIsNoResend)
{
    EXPECT_EQ(link.SendAndAwait("BP,W,1", uclZnif::StatusAwaitWrite), uclZnif::StatusAccepted);
    EXPECT_EQ(link.SendAndAwait("BP,W,1", uclZnif::StatusAwaitWrite), uclZnif::StatusAccepted);
    // Guards the checking helper itself: if it dropped equal neighbours without asking the link's
    // record, an operation that wrongly sent a command twice would go unnoticed.
    EXPECT_FALSE(sentInOrder(QList<QByteArray>{"BP,W,1"}));
    EXPECT_TRUE(sentInOrder(QList<QByteArray>{"BP,W,1", "BP,W,1"}));
}

TEST_F(Operations, ZeroCalibrationPollsWhileBusy)
{
    ops.zeroResults = "00100";
    ops.busyPolls = 1;
    EXPECT_TRUE(link.ZeroCal(QStringLiteral("1111")));
    EXPECT_TRUE(sentInOrder(QList<QByteArray>{"SZ,W,1111", "SZ,C,", "SZ,C,"}));
    // "00100" has its 1 at index 2, so slot 2 failed while slot 0 passed, and the calibration as a
    // whole still returns true.
    EXPECT_TRUE(link.ZeroStatus(0));
    EXPECT_FALSE(link.ZeroStatus(2));
}

TEST_F(Operations, ZeroCalibrationEndsAtARefusedPoll)
{
    // A refused poll that is not a busy answer ends it.
    sim.injectFault(Fault::Nak, 1, "SZ,C");
    EXPECT_FALSE(link.ZeroCal(QStringLiteral("1111")));
    EXPECT_TRUE(sentInOrder(QList<QByteArray>{"SZ,W,1111", "SZ,C,"}));
    // Here the start is refused instead of the poll, which is the case that logs the failed
    // upload.
    sim.injectFault(Fault::Nak, 1, "SZ,W");
    EXPECT_FALSE(link.ZeroCal(QStringLiteral("1111")));
    EXPECT_TRUE(log.contains(QStringLiteral("---Calibration Upload Failed---. Date = ")));
}

// No line is needed, as both status calls work from the stored string alone. The string must be
// exactly five characters and the slot 0 to 4: "0100" and "010000" both have a 0 at the front and
// still give false for slot 0.
TEST(OperationResults, PerGasStatus)
{
    uclZnif link;
    struct Case {
        QString results;
        int slot;
        bool expected;
    };
    const Case cases[] = {
        {"01000", 0, true},   {"01000", 1, false}, {"01000", 4, true},   {"01000", 5, false},
        {"01000", -1, false}, {"0100", 0, false},  {"010000", 0, false}, {"", 0, false},
    };
    for (const Case &c : cases) {
        link.setZeroResult(c.results);
        link.setSpanResult(c.results);
        EXPECT_EQ(link.ZeroStatus(c.slot), c.expected) << c.results.toStdString() << " " << c.slot;
        EXPECT_EQ(link.SpanStatus(c.slot), c.expected) << c.results.toStdString() << " " << c.slot;
    }
}

// ------------------------------------------------------------- the upload

namespace {
// Adds a model that is ready to upload: slots 0 to 3 enabled, no change flags raised, and noted as
// read on the link. Each test then raises only the flags it is about.
struct Upload : Operations {
    clsInstrument model;

    void SetUp() override
    {
        Operations::SetUp();
        model.ClearChangeFlags();
        for (int s = 0; s < 4; ++s)
            model.setGasEnabled(s, kFlagTrue);
        // Cleared a second time so that enabling the slots does not itself count as a change to be
        // sent.
        model.ClearChangeFlags();
        ops.busyPolls = 1;
        link.noteRead(model, true);
    }
};
} // namespace

// Only the instrument read whole on this link takes a write, asked before
// every frame: a model never read gets nothing, not even an empty upload's
// success, and an upload whose instrument stops being the one read on the
// way sends nothing more, its commit included.
TEST_F(Upload, OnlyTheInstrumentReadOnThisLinkIsWritten)
{
    link.noteRead(model, false); // the last read failed: no instrument read on the link
    clsInstrument unread;
    unread.setIntervals(300);
    // Starts as true so that the false checked below must have been set by SetInstrument.
    bool written = true;
    EXPECT_FALSE(link.SetInstrument(&unread, written));
    EXPECT_FALSE(written);
    EXPECT_TRUE(link.RefusedAsUnread());
    clsInstrument empty;
    EXPECT_FALSE(link.SetInstrument(&empty, written));
    EXPECT_TRUE(link.RefusedAsUnread());
    EXPECT_FALSE(link.SetDateTime(OaDate::fromParts(2026, 1, 2, 3, 4, 5)));
    EXPECT_TRUE(link.RefusedAsUnread());
    EXPECT_FALSE(link.chgLK(&unread, "03,01"));
    EXPECT_TRUE(link.RefusedAsUnread());
    // A gas change the link would not send has to be told apart from one the instrument refused.
    EXPECT_FALSE(link.GasChangeRefused());
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("= not read on this link: nothing written =")));

    // The model read: its clock goes, and the refusal is forgotten.
    link.noteRead(model, true);
    link.setInstrument(&model);
    EXPECT_TRUE(link.SetDateTime(OaDate::fromParts(2026, 1, 2, 3, 4, 5)));
    EXPECT_FALSE(link.RefusedAsUnread());

    // Another model read on the link while the upload runs.
    clearLog();
    model.setUserID(QStringLiteral("ANN"));
    model.setIntervals(600);
    QObject::connect(&sim, &InstrumentSimulator::commandReceived, &sim, [this, &unread](const QByteArray &c) {
        // Noting another model as read while the user ID write is under way makes the uploaded one
        // stale in mid-run. The check before the next frame then holds back the interval write and
        // the commit.
        if (c.startsWith("XZ,W"))
            link.noteRead(unread, true);
    });
    EXPECT_FALSE(link.SetInstrument(&model, written));
    // The user ID was taken, so written is true even though the upload failed; its flag stays up
    // because no commit followed.
    EXPECT_TRUE(written);
    EXPECT_TRUE(link.RefusedAsUnread());
    EXPECT_TRUE(sentInOrder(QList<QByteArray>{"XZ,W,**,ANN             "}));
    EXPECT_TRUE(model.Change_UserID()) << "never committed";
    EXPECT_TRUE(model.Change_Interval());
}

// The instrument answering stops being the one read at the last write, at the
// commit or at a commit poll the instrument answered busy: nothing more goes
// out, the upload fails, and the log says that nothing more was written,
// under the acknowledgements of the writes it took.
TEST_F(Upload, AnInstrumentSwappedAtTheLastWriteOrTheCommitGetsNothingMore)
{
    struct Case {
        const char *what;
        QByteArray swapAt;
        QList<QByteArray> sent;
    };
    const Case cases[] = {
        {"at the last write", "XP,W", {"XP,W,012C"}},
        {"at the commit", "DW,W", {"XP,W,012C", "DW,W,"}},
        {"at a commit poll answered busy", "DW,C", {"XP,W,012C", "DW,W,", "DW,C,"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clsInstrument other;
        // Each round goes back to an interval of 0, lowered flags and a model noted as read,
        // because the round before ended with its change uncommitted and another model noted as
        // the one read.
        model.setIntervals(0);
        model.ClearChangeFlags();
        link.noteRead(model, true);
        model.setIntervals(300);
        clearLog();
        // The hook lives only as long as this object. Without it, hooks from earlier rounds would
        // still run and use their own other and c after those are gone.
        QObject scope;
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &scope, [&](const QByteArray &t) {
            if (t.startsWith(c.swapAt))
                link.noteRead(other, true);
        });
        bool written = false;
        EXPECT_FALSE(link.SetInstrument(&model, written));
        EXPECT_TRUE(written);
        EXPECT_TRUE(link.RefusedAsUnread());
        EXPECT_EQ(sent(), c.sent);
        EXPECT_TRUE(model.Change_Interval()) << "never committed";
    }
    EXPECT_TRUE(log.contains(QStringLiteral("= not read on this link: nothing more written =")));
    // The two log texts differ by one word: this one is for an upload that wrote nothing at all,
    // and in these cases the interval had already been taken.
    EXPECT_FALSE(log.contains(QStringLiteral("= not read on this link: nothing written =")));
}

// A setting sent with another value counts as perhaps held by the
// instrument from the moment its frame is on the line, while its reply is
// still awaited; a frame the line refused never reached the instrument and
// marks nothing, and a frame the instrument refused on its first sending is
// taken back and told as a refusal, until an upload reaches the instrument
// again.
TEST_F(Upload, ASettingIsMarkedAsPerhapsWrittenOnceItsFrameIsOnTheLine)
{
    struct Case {
        const char *what;
        bool lineRefuses; // the serial line refuses every write
        Fault fault;      // else what the instrument does with the interval write
        bool markedWhileAwaited, mayHold, refused;
    };
    const Case cases[] = {
        {"the line refuses the frame", true, Fault::Nak, false, false, false},
        {"the frame left unanswered", false, Fault::Silence, true, true, false},
        {"the frame refused by the instrument", false, Fault::Nak, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        model.setIntervals(0);
        model.ClearChangeFlags();
        // Noting the model as read with the interval at 0 sets the values that EditedSinceRead and
        // MayHoldOtherValues compare with, so the 300 set next is the one difference.
        link.noteRead(model, true);
        model.setIntervals(300);
        sim.clearLog();
        line->failWrites = c.lineRefuses;
        // The refusal is given once, on the first sending. The silence goes on for every copy,
        // since an answered resend would let the upload succeed.
        if (!c.lineRefuses)
            sim.injectFault(c.fault, c.fault == Fault::Nak ? 1 : -1, "XP,W");
        bool markedWhileAwaited = false;
        QObject scope;
        // The simulator reports a command before the link has its answer, so this samples the mark
        // while the write is still open. When the line refuses the frame the hook does not run and
        // the value stays false.
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &scope, [&](const QByteArray &t) {
            if (t.startsWith("XP,W"))
                markedWhileAwaited = link.MayHoldOtherValues(model);
        });
        bool written = true;
        EXPECT_FALSE(link.SetInstrument(&model, written));
        line->failWrites = false;
        sim.clearFaults();
        EXPECT_FALSE(written);
        EXPECT_EQ(sent().isEmpty(), c.lineRefuses);
        EXPECT_EQ(markedWhileAwaited, c.markedWhileAwaited);
        EXPECT_EQ(link.MayHoldOtherValues(model), c.mayHold);
        EXPECT_EQ(link.LastUploadRefused(model), c.refused);
        EXPECT_TRUE(link.EditedSinceRead(model));
        // An upload that never reached the instrument tells nothing new of it.
        line->failWrites = true;
        // A second upload that gets nowhere must leave the earlier verdict alone, so both answers
        // are checked again against the same expected values.
        EXPECT_FALSE(link.SetInstrument(&model, written));
        line->failWrites = false;
        EXPECT_EQ(link.MayHoldOtherValues(model), c.mayHold);
        EXPECT_EQ(link.LastUploadRefused(model), c.refused);
    }
}

TEST_F(Upload, NothingRaisedSendsNothing)
{
    bool written = true;
    // With no flags raised even the commit is skipped: the upload succeeds, sends no frame and
    // reports written as false.
    EXPECT_TRUE(link.SetInstrument(&model, written));
    EXPECT_FALSE(written);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("---Instrument Upload Started---. Date = ")));
    EXPECT_TRUE(log.contains(QStringLiteral("---Instrument Upload Finished---. Date = ")));
    EXPECT_FALSE(link.SetInstrument(nullptr, written));
}

TEST_F(Upload, ChangedValuesAreSentInOrderAndReadBack)
{
    model.setIntervals(300);
    model.setStationList(5, QStringLiteral("NORTH GATE"));
    model.setA7_Type(1, 10);
    model.setA7_1st_Rng(1, QStringLiteral("H"));
    model.setA7_1st_Data(1, QStringLiteral("50.0"));
    model.setA7_2nd_Rng(1, QStringLiteral("H"));
    model.setA7_2nd_Data(1, QStringLiteral("100"));
    model.setA7_Stel_Rng(1, QStringLiteral("L"));
    model.setA7_Stel_Data(1, QStringLiteral("5.5"));
    model.setA7_Twa_Rng(1, QStringLiteral("H"));
    model.setA7_Twa_Data(1, QStringLiteral("2"));
    model.setUserID(QStringLiteral("BOB"));
    model.setSA_HI_Rng(6, QStringLiteral("H")); // slot 6 is not enabled: stays
    bool written = false;
    ASSERT_TRUE(link.SetInstrument(&model, written));
    EXPECT_TRUE(written);
    // The order is the upload's own, not that of the edits above: the user ID was set after the
    // interval but goes first. Type 10 is sent as hex 0A, each limit is right-aligned in 8
    // characters ("    50.0"), and names are padded on the right to 16. One busy answer makes two
    // DW,C, polls.
    EXPECT_TRUE(sentInOrder(QList<QByteArray>{
        "XZ,W,**,BOB             ",
        "A7,W,01,00,0A,H    50.0,H     100,L     5.5,H       2",
        "XP,W,012C",
        "XS,W,05,NORTH GATE      ",
        "DW,W,",
        "DW,C,",
        "DW,C,",
    }));
    EXPECT_TRUE(ops.committed());
    EXPECT_FALSE(model.Change_Interval());
    EXPECT_FALSE(model.Change_A7(1));
    EXPECT_FALSE(model.Change_StationList(5));
    EXPECT_FALSE(model.Change_UserID());
    // The value for the disabled slot was not sent, so its flag stays up even though the upload
    // succeeded.
    EXPECT_TRUE(model.Change_SA(6));

    // What the instrument now answers to the reads of the same settings.
    clsInstrument readBack;
    link.setInstrument(&readBack);
    ASSERT_TRUE(link.GetInstPart("XP,R,", &readBack));
    ASSERT_TRUE(link.GetInstPart("XS,R,05", &readBack));
    ASSERT_TRUE(link.GetInstPart("A7,R,01,00", &readBack));
    EXPECT_EQ(readBack.Intervals(), 300);
    EXPECT_EQ(readBack.StationList(5).trimmed(), QStringLiteral("NORTH GATE"));
    EXPECT_EQ(readBack.A7_Type(1), 10);
    EXPECT_EQ(readBack.A7_1st_Data(1).trimmed(), QStringLiteral("50.0"));
    EXPECT_EQ(readBack.A7_Stel_Rng(1), QStringLiteral("L"));
}

TEST_F(Upload, FormatsOfTheOtherSteps)
{
    model.setSerialNo(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    model.setOJ_Rng(QStringLiteral("H"));
    model.setOJ_Data(QStringLiteral("50.0"));
    for (int i = 0; i < clsInstrument::kChPorts; ++i)
        model.setChPort(i, qint16(5 - i));
    model.setGasEnabled(8, kFlagTrue);
    model.setSA_HI_Rng(8, QStringLiteral("H"));
    model.setSA_HI_Data(8, QStringLiteral("25"));
    model.setSA_LO_Rng(8, QStringLiteral("L"));
    model.setSA_LO_Data(8, QStringLiteral("2.5"));
    model.setDateDispType(2);
    model.setCalInitialGo(1);
    model.setBLEsuspendON(0);
    model.setI2(3, 1);
    bool written = false;
    ASSERT_TRUE(link.SetInstrument(&model, written));
    // One frame per step, in the order the upload takes them. Slot 8 is addressed as 06,02, and I2
    // is a row of seven digits with index 3 as the fourth: 0001000.
    const QList<QByteArray> expected = {
        "IN,W,ABCDEFGHIJKLMNOPQRST",
        "OJ,W,H    50.0",
        "UG,W,5,4,3,2,1,0",
        "SA,W,06,02,H      25,L     2.5",
        "UW,W,2",
        "OI,W,0,1",
        "O4,W,0",
        "I2,W,0001000",
    };
    // Only the first eight frames are compared, which leaves out the commit and its polls.
    EXPECT_EQ(sent().mid(0, expected.size()), expected);
    EXPECT_FALSE(model.Change_CalInitialGo());
    // Both start-up flags travel in the one OI frame, as 0,1 here, so its success lowers the two
    // together.
    EXPECT_FALSE(model.Change_BumpInitialGo());
}

TEST_F(Upload, RefusedWriteStopsWithTheFlagsStillRaised)
{
    model.setUserID(QStringLiteral("ANN"));
    model.setIntervals(600);
    model.setStationList(5, QStringLiteral("S5"));
    model.setStationList(6, QStringLiteral("S6"));
    // The refusal is not limited to one sending, so a repeat of the interval write could not get
    // through either. 600 is 0258 in hex, and the two station names behind it are not tried.
    sim.injectFault(Fault::Nak, -1, "XP,W");
    bool written = false;
    EXPECT_FALSE(link.SetInstrument(&model, written));
    EXPECT_TRUE(written); // the user ID went through
    EXPECT_TRUE(sentInOrder(QList<QByteArray>{"XZ,W,**,ANN             ", "XP,W,0258"}));
    // Taken but never committed: the user ID goes again with the next upload.
    EXPECT_TRUE(model.Change_UserID());
    EXPECT_TRUE(model.Change_Interval());
    EXPECT_TRUE(model.Change_StationList(5));
    EXPECT_TRUE(model.Change_StationList(6));
    EXPECT_TRUE(log.contains(QStringLiteral("---Instrument Upload Failed---. Date = ")));
}

TEST_F(Upload, CommitThatNeverFinishesEndsAtItsDeadline)
{
    model.setIntervals(120);
    ops.busyPolls = 1000000;
    link.setPollDeadlineMs(200);
    bool written = false;
    EXPECT_FALSE(link.SetInstrument(&model, written));
    // The write was taken, so written is true, while the result is false because the commit was
    // not reported done within 200 ms.
    EXPECT_TRUE(written);
    EXPECT_GE(sent().count("DW,C,"), 1);
    EXPECT_TRUE(model.Change_Interval()) << "never committed";
}

TEST_F(Upload, FlagsStayRaisedUntilTheCommitIsAcknowledgedAndARetryCommitsThemAgain)
{
    // A commit refused, or one never reported done: the run's writes were
    // taken but not stored, so the next upload sends and commits them again.
    link.setPollDeadlineMs(300);
    // One round refuses the commit itself and the other its poll. The interval differs between
    // them, 300 as 012C and 600 as 0258, so a value left from the first round can't pass for the
    // second.
    const struct {
        QByteArray refused;
        qint16 interval;
        QByteArray intervalWrite;
    } cases[] = {{"DW,W", 300, "XP,W,012C"}, {"DW,C", 600, "XP,W,0258"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refused.constData());
        model.ClearChangeFlags();
        model.setIntervals(c.interval);
        // The second round sets the same name again with its flag down and still expects it to be
        // sent, so setting an equal value raises the flag too.
        model.setStationList(5, QStringLiteral("NORTH GATE"));
        clearLog();
        sim.injectFault(Fault::Nak, -1, c.refused);
        bool written = false;
        EXPECT_FALSE(link.SetInstrument(&model, written));
        EXPECT_TRUE(written);
        EXPECT_TRUE(model.Change_Interval());
        EXPECT_TRUE(model.Change_StationList(5));

        sim.clearFaults();
        clearLog();
        ASSERT_TRUE(link.SetInstrument(&model, written));
        // The first three frames show that the retry sends both values again before it commits,
        // instead of only repeating the commit.
        EXPECT_EQ(sent().mid(0, 3),
                  (QList<QByteArray>{c.intervalWrite, "XS,W,05,NORTH GATE      ", "DW,W,"}));
        EXPECT_FALSE(model.Change_Interval());
        EXPECT_FALSE(model.Change_StationList(5));
        EXPECT_TRUE(ops.committed());
    }
}

TEST_F(Upload, AValueEditedWhileTheUploadRunsKeepsItsFlag)
{
    model.setIntervals(300);
    model.setUserID(QStringLiteral("ANN"));
    // The edit arrives when 300 has already been sent and the commit is on its way. Lowering every
    // flag after a good commit would lose the 600, so the upload may lower a flag only for the
    // value it sent.
    QObject::connect(&sim, &InstrumentSimulator::commandReceived, &sim, [this](const QByteArray &c) {
        if (c.startsWith("DW,W"))
            model.setIntervals(600);
    });
    bool written = false;
    ASSERT_TRUE(link.SetInstrument(&model, written));
    EXPECT_FALSE(model.Change_UserID());
    EXPECT_TRUE(model.Change_Interval()) << "600 was never sent";
}

TEST_F(Upload, PendingOnlyForWhatTheUploadWouldSend)
{
    struct Case {
        const char *what;
        std::function<void(clsInstrument &)> edit;
        bool pending;
    };
    const Case cases[] = {
        {"nothing raised", [](clsInstrument &) {}, false},
        {"span of a slot that is off", [](clsInstrument &m) { m.setSA_HI_Data(6, QStringLiteral("5")); },
         false},
        {"a flag the upload never sends", [](clsInstrument &m) { m.setAlarmO2(0); }, false},
        {"span of a slot that is on", [](clsInstrument &m) { m.setSA_HI_Data(1, QStringLiteral("5")); },
         true},
        {"interval", [](clsInstrument &m) { m.setIntervals(60); }, true},
        {"a user list entry", [](clsInstrument &m) { m.setUserList(127, QStringLiteral("X")); }, true},
    };
    for (const Case &c : cases) {
        // The same model serves all the cases, so the flags are lowered before each edit to keep
        // an earlier one from making a later case pending.
        model.ClearChangeFlags();
        c.edit(model);
        // The answer has to follow the same choice as SetInstrument: a raised flag alone is not
        // enough. Setting the span of slot 6, which is off, is not pending, while the same edit on
        // slot 1 is. User list entry 127 checks that the search reaches high indexes.
        EXPECT_EQ(uclZnif::UploadPending(model), c.pending) << c.what;
    }
}

// The 100 ms clock: connect polls, time-outs and retries, counted tick by tick
// with a manual clock on a silent in-process line.
#include "LinkTestLink.h"
#include "support/LinkTestSupport.h"

#include "InstrumentSimulator.h"
#include "link/LinkClock.h"
#include "link/LinkGlobals.h"
#include "link/WireFrame.h"

#include <QTimer>
#include <gtest/gtest.h>

using linktest::LoopbackLine;

namespace {
// Nothing answers on this line unless a test calls deliver(), and with the clock set to manual,
// time moves only through fire(), so a tick number in an expectation is exact and does not depend
// on machine speed. The link starts with its port open and no connection; each test sets the
// connect status, time-out and retries it needs before calling run().
struct SilentLink : ::testing::Test {
    linktest::LogFolder log;
    TestLink link;
    LoopbackLine *line = new LoopbackLine();

    void SetUp() override
    {
        // Manual mode comes before the port is opened, so no real 100 ms tick can slip in and
        // shift the counts.
        link.Clock()->setManual(true);
        link.setSerialTransport(line);
        link.setSerialComm(true);
        link.setPortOpen(true);
    }
    // Ticks 1..n; returns the ticks at which a frame was written.
    QList<int> run(int n, const std::function<void(int)> &after = {})
    {
        QList<int> sends;
        for (int t = 1; t <= n; ++t) {
            // The line's write count is compared around a single fire(), so a tick is listed once
            // however many frames it wrote. Frames sent before run() starts are not listed.
            const qsizetype before = line->written.size();
            link.Clock()->fire();
            if (line->written.size() > before)
                sends << t;
            // The callback runs after the tick has taken full effect, so a status it sees first at
            // tick t was set by tick t or earlier, not by the next one.
            if (after)
                after(t);
        }
        return sends;
    }
};
} // namespace

TEST_F(SilentLink, ConnectPollsThreeTimesThenGivesUp)
{
    link.setRetry(3);
    int disconnected = 0;
    QObject::connect(&link, &uclZnif::Disconnected, [&] { ++disconnected; });
    link.setConnectStatus(uclZnif::Connecting);
    int lostTick = 0;
    const QList<int> sends = run(40, [&](int t) {
        if (link.ConnectStatus() == uclZnif::NotConnected && !lostTick)
            lostTick = t;
    });
    // Polls are 12 ticks apart and the first goes out on the first tick: 1, 13, 25. The third poll
    // gets its full 12 ticks too, so the link gives up at 25 + 12 = 37, and Disconnected is raised
    // once although the run goes on to tick 40.
    EXPECT_EQ(sends, (QList<int>{1, 13, 25}));
    EXPECT_EQ(lostTick, 37);
    EXPECT_EQ(disconnected, 1);
    EXPECT_EQ(link.ConnectStatus(), uclZnif::NotConnected);
    EXPECT_EQ(link.Status(), uclZnif::StatusNone);
    for (const QByteArray &f : line->written)
        EXPECT_EQ(f, WireFrame::BuildFrame("RC,R,"));
    EXPECT_TRUE(log.contains(QStringLiteral("---StartUp Connect Sequence Started---")));

    // The watchdog sets Connecting again: the count starts over.
    line->written.clear();
    link.setConnectStatus(uclZnif::Connecting);
    // Fourteen ticks are just enough to show that both the retry count and the spacing restart: a
    // leftover phase from the first run would move the polls off 1 and 13.
    EXPECT_EQ(run(14), (QList<int>{1, 13}));
}

TEST_F(SilentLink, ConnectRetryEveryFifthPoll)
{
    link.setRetry(10);
    QList<int> raised;
    QObject::connect(&link, &uclZnif::ConnectRetry, [&](int n) { raised << n; });
    link.setConnectStatus(uclZnif::Connecting);
    // Ten polls start at ticks 1, 13 and so on up to 109; tick 121 is where an eleventh would
    // fall, and with ten retries it must not be sent. One ConnectRetry per five polls gives the
    // two numbers 1 and 2.
    const QList<int> sends = run(12 * 10 + 1);
    EXPECT_EQ(sends.size(), 10);
    EXPECT_EQ(raised, (QList<int>{1, 2}));
}

TEST_F(SilentLink, ReadIsResentAfterEachTimeoutThenFails)
{
    link.setTimeout(5);
    link.setRetry(2);
    link.setConnectStatus(uclZnif::LinkConnected);
    link.setStatus(uclZnif::StatusAwaitRead);
    // DataSend writes the frame at once, before tick 1. It is therefore missing from the ticks
    // run() returns but counted in line->written.
    ASSERT_TRUE(link.DataSend(WireFrame::BuildFrame("VP,R,"), true));
    int failedAt = 0;
    const QList<int> sends = run(160, [&](int t) {
        if (!failedAt && link.Status() == uclZnif::StatusFailed)
            failedAt = t;
    });
    // A time-out of 5 is 50 ticks of 100 ms, and the link acts on the tick after it: resends at 51
    // and 102, failure at 153. Two resends plus the first sending make the three frames written.
    EXPECT_EQ(sends, (QList<int>{51, 102}));
    EXPECT_EQ(line->written.size(), 3);
    EXPECT_EQ(failedAt, 153);
    EXPECT_FALSE(LinkGlobals::ReplySeen);
}

TEST_F(SilentLink, HarmfulCommandsAreNeverResent)
{
    link.setTimeout(5);
    link.setRetry(2);
    link.setConnectStatus(uclZnif::LinkConnected);
    // Each round clears the written frames and sets the awaiting status again, because the round
    // before it left the link in StatusFailed.
    for (const char *command : {"XC,W,", "UX,W,", "SZ,W,", "S1,W,01"}) {
        SCOPED_TRACE(command);
        line->written.clear();
        link.setStatus(uclZnif::StatusAwaitWrite);
        ASSERT_TRUE(link.DataSend(WireFrame::BuildFrame(command), true));
        int failedAt = 0;
        EXPECT_TRUE(run(60, [&](int t) {
                        if (!failedAt && link.Status() == uclZnif::StatusFailed)
                            failedAt = t;
                    }).isEmpty());
        EXPECT_EQ(line->written.size(), 1);
        EXPECT_EQ(failedAt, 53); // time-out at 50, then one retry counted per tick
    }
}

TEST_F(SilentLink, WriteWithPartOfAReplyIsNotResent)
{
    link.setTimeout(1);
    link.setRetry(2);
    link.setConnectStatus(uclZnif::LinkConnected);
    link.setStatus(uclZnif::StatusAwaitWrite);
    ASSERT_TRUE(link.DataSend(WireFrame::BuildFrame("XS,W,00,STATION"), true));
    // The reply stops after its acknowledge byte, with no end-of-text mark or checksum, so it
    // can't be accepted, yet it shows the write was heard. The literal is split because a C++ hex
    // escape takes in every hex digit after it: "\x020000" would be one escape, not a byte and
    // four zeros.
    line->deliver(QByteArray("\x02"
                             "0000XS,W,\x06\r"));
    EXPECT_TRUE(run(20).isEmpty());
    EXPECT_EQ(link.Status(), uclZnif::StatusFailed);
    EXPECT_EQ(line->written.size(), 1);
}

TEST_F(SilentLink, CancelledStateTurnsIdleWhenRetriesAreUsedUp)
{
    link.setTimeout(5);
    link.setRetry(2);
    link.setConnectStatus(uclZnif::LinkConnected);
    link.setStatus(uclZnif::StatusAwaitRead);
    ASSERT_TRUE(link.DataSend(WireFrame::BuildFrame("VP,R,"), true));
    // Cancelling after the send leaves the time-out running. The retries are still counted off,
    // without a resend, and the end state is Idle where an uncancelled command would end as
    // Failed.
    link.setStatus(uclZnif::StatusCancelled);
    int idleAt = 0;
    EXPECT_TRUE(run(60, [&](int t) {
                    if (!idleAt && link.Status() == uclZnif::StatusIdle)
                        idleAt = t;
                }).isEmpty());
    EXPECT_EQ(idleAt, 53);
}

TEST_F(SilentLink, PropertiesAndFailedWrite)
{
    link.setTimeout(3);
    EXPECT_EQ(link.Timeout(), 3);
    bool ok = true;
    // Index 5 is just past the end: 4 is still accepted below, while 5 and -1 are refused through
    // ok or the return value.
    link.FactCal(5, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(link.setFactCal(-1, 1));
    EXPECT_TRUE(link.setFactCal(4, 77));
    EXPECT_EQ(link.FactCal(4, &ok), 77);
    EXPECT_TRUE(ok);
    EXPECT_EQ(link.ModelName(), QStringLiteral("MORVEX"));
    EXPECT_FALSE(link.DisConnect());
    EXPECT_EQ(link.Status(), uclZnif::StatusIdle);

    // A write the line refuses: Status 7, no event, no log line, LastFrame kept.
    ASSERT_TRUE(link.DataSend(WireFrame::BuildFrame("RC,R,"), true));
    const QStringList before = log.lines();
    line->failWrites = true;
    int transmits = 0;
    QObject::connect(&link, &uclZnif::StsTransmit, [&] { ++transmits; });
    EXPECT_FALSE(link.DataSend(WireFrame::BuildFrame("VP,R,"), true));
    EXPECT_EQ(link.Status(), uclZnif::StatusFailed);
    EXPECT_EQ(transmits, 0);
    EXPECT_EQ(link.LastFrame(), WireFrame::BuildFrame("RC,R,"));
    EXPECT_EQ(log.lines(), before);
}

TEST_F(SilentLink, LiveReadingPoll)
{
    // Live readings run on a clock of their own, so the 100 ms clock is not fired in this test and
    // its time-outs play no part.
    link.DenstyClock()->setManual(true);
    link.setConnectStatus(uclZnif::LinkConnected);
    link.setStatus(uclZnif::StatusIdle);
    link.setRunDensty(true);
    EXPECT_TRUE(link.RunDensty());
    link.DenstyClock()->fire();
    ASSERT_EQ(line->written.size(), 1);
    EXPECT_EQ(line->written.first(), WireFrame::BuildFrame("DN,R,"));
    EXPECT_EQ(link.Status(), uclZnif::StatusAwaitRead);
    // Unanswered for a second: logged, and the next second polls again.
    link.DenstyClock()->fire();
    EXPECT_EQ(link.Status(), uclZnif::StatusIdle);
    EXPECT_TRUE(log.contains(QStringLiteral("--- Current reading download time out.Date= ")));
    // The second beat only ended the wait; this third one sends the next poll, which is why two
    // frames are written after three beats.
    link.DenstyClock()->fire();
    EXPECT_EQ(line->written.size(), 2);

    // The answer carries the readings.
    QList<float> values;
    QObject::connect(&link, &uclZnif::Densty, [&](float a, float b, float c, float d, float e) {
        values = {a, b, c, d, e};
    });
    // The checksum is taken over the same bytes that are sent, from the start byte through the
    // end-of-text byte, and is followed by EOT. The literals are split after \x02 and \x06 so the
    // digits that follow are not read as part of the escape.
    line->deliver(QByteArray("\x02"
                             "0000DN,R,\x06"
                             "20.9,0,1.5,-3,********\x03") +
                  WireFrame::Checksum(QByteArray("\x02"
                                                 "0000DN,R,\x06"
                                                 "20.9,0,1.5,-3,********\x03")) +
                  WireFrame::EOT);
    EXPECT_EQ(link.Status(), uclZnif::StatusAccepted);
    // A field of asterisks comes through as -10000, which keeps it apart from a real zero or a
    // negative reading such as -3.
    EXPECT_EQ(values, (QList<float>{20.9f, 0.0f, 1.5f, -3.0f, -10000.0f}));
    link.setRunDensty(false);
    EXPECT_FALSE(link.RunDensty());
}

TEST_F(SilentLink, LiveReadingWaitsForItsLastPoll)
{
    link.DenstyClock()->setManual(true);
    link.setConnectStatus(uclZnif::LinkConnected);
    link.setStatus(uclZnif::StatusIdle);
    link.setRunDensty(true);
    link.DenstyClock()->fire();
    ASSERT_EQ(link.Status(), uclZnif::StatusAwaitRead);
    // Switching off waits for the unanswered poll; its second ends the wait.
    QTimer::singleShot(10, link.DenstyClock(), &LinkClock::fire);
    link.setRunDensty(false);
    EXPECT_FALSE(link.RunDensty());
    EXPECT_EQ(link.Status(), uclZnif::StatusIdle);
}

TEST(LinkKeepAlive, InfraredKeptAliveEveryTickThenEverySixth)
{
    linktest::LogFolder log;
    InstrumentSimulator sim;
    TestLink link;
    link.Clock()->setManual(true);
    auto *line = new LoopbackLine(&sim);
    auto *ir = new linktest::FakeInfrared();
    link.setSerialTransport(line);
    link.setInfraredTransport(ir);
    link.setSerialComm(true);
    link.setPortOpen(true);
    for (int i = 0; i < 5; ++i)
        link.Clock()->fire();
    // The link is set to serial and not connected, yet the infrared side is called on every tick.
    EXPECT_EQ(ir->periodicCalls, 5);

    link.setConnectStatus(uclZnif::Connecting);
    link.Clock()->fire(); // polls
    ASSERT_TRUE(linktest::waitUntil([&] { return link.Connected(); }));
    EXPECT_EQ(link.KeepAlivePeriod(), 5);
    ir->periodicCalls = 0;
    for (int i = 0; i < 12; ++i)
        link.Clock()->fire();
    // A period of 5 means one call in six ticks, so 12 ticks hold exactly two calls wherever the
    // count stood when the connection was made.
    EXPECT_EQ(ir->periodicCalls, 2);
}

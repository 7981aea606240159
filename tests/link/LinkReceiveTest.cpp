// Receiving: frame cutting, answers to rejected replies, line events, image
// block capture, and the infrared line's own rules.
#include "LinkTestLink.h"
#include "support/LinkTestSupport.h"

#include "SimFrame.h"
#include "link/LinkClock.h"
#include "link/WireFrame.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using linktest::FakeInfrared;
using linktest::LoopbackLine;

namespace {
// Feeds bytes to the link through in-memory lines and checks its status, the frames it sends back
// and the communication log. Replies are built with a valid checksum and end in EOT, or in ETB
// where more parts are to follow; damaged ones are made by hand from these. Receive covers the
// serial line and Infrared the infrared one, both on a manual clock, so time passes only where a
// test fires it. Effects are checked straight after each delivery, with no event loop in between.
QByteArray reply(const QByteArray &head, char status, const QByteArray &fields, char end = SimFrame::EOT)
{
    return SimFrame::Reply(head, status, fields, end);
}

// The port is open but the connect status is left to each test, because the same reply or line
// event is handled differently while connecting and once connected.
struct Receive : ::testing::Test {
    linktest::LogFolder log;
    TestLink link;
    LoopbackLine *line = new LoopbackLine();
    int connects = 0;
    int disconnects = 0;

    void SetUp() override
    {
        link.Clock()->setManual(true);
        link.setSerialTransport(line);
        link.setSerialComm(true);
        link.setPortOpen(true);
        QObject::connect(&link, &uclZnif::OnConnect, [this] { ++connects; });
        QObject::connect(&link, &uclZnif::Disconnected, [this] { ++disconnects; });
    }
    // Puts the link in the state of having sent a command. The sent frame is then cleared from the
    // line, so whatever written holds later is something the link sent on its own, such as a retry
    // or a refusal.
    void awaitRead(const QByteArray &command)
    {
        link.setStatus(uclZnif::StatusAwaitRead);
        link.DataSend(WireFrame::BuildFrame(command), true);
        line->written.clear();
    }
    // Counts the frames the link took, by their " < " log lines; dropped noise and discarded data
    // do not add to it.
    int received() const
    {
        int n = 0;
        for (const QString &l : log.lines())
            n += l.startsWith(QStringLiteral(" < ")) ? 1 : 0;
        return n;
    }
};
} // namespace

TEST_F(Receive, NoiseBeforeAFrameIsDropped)
{
    link.setConnectStatus(uclZnif::Connecting);
    awaitRead("RC,R,");
    // The noise holds both a CR and an EOT, so neither may pass for the end of a frame when no STX
    // came before. Nothing is kept and nothing is answered.
    line->deliver("xx\r\x04noise");
    EXPECT_TRUE(link.RxText().isEmpty());
    EXPECT_TRUE(line->written.isEmpty());
    line->deliver(reply("RC,R", SimFrame::ACK, "MORVEX"));
    EXPECT_EQ(link.Status(), uclZnif::StatusAccepted);
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(link.ConnectStatus(), uclZnif::LinkConnected);
}

TEST_F(Receive, PartsAreJoinedAndTwoFramesTakenInOrder)
{
    link.setConnectStatus(uclZnif::Connecting);
    awaitRead("RC,R,");
    const QByteArray full = reply("RC,R", SimFrame::ACK, "MORVEX\rX1");
    const qsizetype cr = full.indexOf('\r') + 1;
    line->deliver(full.left(cr)); // holds a CR but no terminator yet
    EXPECT_EQ(link.Status(), uclZnif::StatusAwaitRead);
    EXPECT_TRUE(line->written.isEmpty()) << "a partial reply is no reason to resend";
    // One delivery completes the first frame and carries a whole second one, so the link has to go
    // on cutting after the first frame it finds.
    line->deliver(full.mid(cr) + full);
    EXPECT_EQ(received(), 2);
    EXPECT_EQ(connects, 1) << "the second answer finds the link connected";
    EXPECT_EQ(link.Status(), uclZnif::StatusAccepted);
    EXPECT_TRUE(line->written.isEmpty());
}

TEST_F(Receive, RejectedRepliesAreAnswered)
{
    link.setRetry(3);
    link.setConnectStatus(uclZnif::Connecting);
    // A poll answer without the product name: the poll goes out again at once.
    awaitRead("RC,R,");
    // The frame itself is valid; only its content is refused. That uses up one of the three
    // retries.
    line->deliver(reply("RC,R", SimFrame::ACK, "OTHER"));
    ASSERT_EQ(line->written.size(), 1);
    EXPECT_EQ(line->written.first(), WireFrame::BuildFrame("RC,R,"));
    EXPECT_EQ(link.RetryCount(), 1);

    // Nothing awaited: a negative acknowledgement of the last command.
    link.setStatus(uclZnif::StatusIdle);
    // Cleared so that the repeated poll above is not counted with the answer to come.
    line->written.clear();
    line->deliver(reply("ZZ,R", SimFrame::ACK, "1"));
    ASSERT_EQ(line->written.size(), 1);
    // The refusal carries the last command sent, RC,R, and not the ZZ,R that arrived. The literal
    // is split after \x02 because a hex escape would otherwise swallow the digits that follow.
    EXPECT_EQ(line->written.first(), QByteArray("\x02"
                                                "0000RC,R,\x15\x03") +
                                         WireFrame::Checksum(QByteArray("\x02"
                                                                        "0000RC,R,\x15\x03")) +
                                         WireFrame::EOT);

    // Too short, and a damaged checksum: refused and logged.
    link.setStatus(uclZnif::StatusAwaitRead);
    // This frame stops right after the command and has no status character, so it is refused for
    // its form and ReplyStatusChar stays empty.
    line->deliver(QByteArray("\x02"
                             "0000RC,R\x03"
                             "00\x04"));
    EXPECT_TRUE(log.contains(QStringLiteral("<<< Format error >>>")));
    EXPECT_TRUE(link.ReplyStatusChar().isEmpty());
    QByteArray damaged = reply("RC,R", SimFrame::ACK, "MORVEX");
    // The last byte is EOT, so size - 2 is the final checksum digit. Swapping A for B, and
    // anything else for A, makes sure that the digit really changes.
    damaged[damaged.size() - 2] = damaged.at(damaged.size() - 2) == 'A' ? 'B' : 'A';
    line->deliver(damaged);
    EXPECT_TRUE(log.contains(QStringLiteral("<<< Checksum error >>>")));
    // Retries used up: the exchange fails.
    EXPECT_EQ(link.RetryCount(), 3);
    // The count stood at 1 after the OTHER reply and is 3 after the short and the damaged frame,
    // which is the limit set above. With no retry left, this refusal ends the exchange.
    line->deliver(reply("RC,R", SimFrame::NAK, ""));
    EXPECT_EQ(link.Status(), uclZnif::StatusFailed);
}

TEST_F(Receive, LineEvents)
{
    // Each row gives the event code, the connect status it arrives in, the status expected
    // afterwards and the log text. A null text means the log is not checked for that row, not that
    // nothing may be logged.
    struct Case {
        int code;
        int connectStatus;
        int status;
        const char *logged;
    };
    const Case cases[] = {
        {1004, 3, uclZnif::StatusFailed, "Flame Error. Date = "},
        {1006, 3, uclZnif::StatusFailed, "Port Over Run. Date = "},
        {1008, 3, uclZnif::StatusFailed, "Receive Buffer Over Flow. Date = "},
        {1009, 3, uclZnif::StatusFailed, "Parity Error. Date = "},
        {1010, 2, uclZnif::StatusAwaitRead, nullptr}, // ignored while connecting
        {1010, 3, uclZnif::StatusFailed, "Send Buffer Over Flow. Date = "},
        {1011, 3, uclZnif::StatusFailed, "Device Control Memory Error. Date = "},
        {5, 3, uclZnif::StatusAwaitRead, nullptr},
        {1001, 2, uclZnif::StatusAwaitRead, "Break Signal Found. Date = "}, // only logged
        {4242, 3, uclZnif::StatusAwaitRead, "CommEvent = 4242"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // The rows share one link, so both states are set anew; a failure left by one row would
        // otherwise hide the result of the next.
        link.setConnectStatus(c.connectStatus);
        link.setStatus(uclZnif::StatusAwaitRead);
        line->raise(c.code);
        EXPECT_EQ(link.Status(), c.status);
        if (c.logged) {
            EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged)));
        }
    }
    EXPECT_TRUE(log.contains(QStringLiteral("InBufferCount = 0")));
    // No row may close the port, not even the break at connect status 2, since the steps below
    // need it open.
    EXPECT_EQ(disconnects, 0);
    EXPECT_TRUE(link.PortOpen());

    // A break while cancelled is only logged; while connected it ends the link.
    link.setConnectStatus(uclZnif::LinkConnected);
    link.setCancel(true);
    line->raise(1001);
    EXPECT_TRUE(link.PortOpen());
    link.setCancel(false);
    line->raise(1001);
    EXPECT_FALSE(link.PortOpen());
    EXPECT_EQ(link.ConnectStatus(), uclZnif::NotConnected);
    EXPECT_EQ(link.Status(), uclZnif::StatusFailed);
    EXPECT_EQ(disconnects, 1);
    // A closed port ignores its events.
    link.setStatus(uclZnif::StatusIdle);
    line->raise(1004);
    EXPECT_EQ(link.Status(), uclZnif::StatusIdle);
}

TEST_F(Receive, DataWhileCancelledIsDiscarded)
{
    link.setConnectStatus(uclZnif::LinkConnected);
    awaitRead("VP,R,");
    link.setCancel(true);
    // A complete, valid reply, so the cancel is the only thing that can stop it. It is dropped
    // before it reaches the log as a received frame.
    line->deliver(reply("RC,R", SimFrame::ACK, "MORVEX"));
    EXPECT_EQ(link.Status(), uclZnif::StatusCancelled);
    EXPECT_TRUE(link.RxText().isEmpty());
    EXPECT_EQ(received(), 0);
}

TEST_F(Receive, ImageBlocks)
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("MORVEX.DAT"));
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2048, char(0xFF)));
    f.close();
    link.setBinDumpPath(image);
    link.setConnectStatus(uclZnif::LinkConnected);

    QByteArray data(512, '\0');
    // The pattern runs from 0 to 250 and so includes STX, ETX, EOT and CR. The block must
    // therefore be collected by its length; cutting at the first EOT would end it within the first
    // part.
    for (int i = 0; i < 512; ++i)
        data[i] = char(i % 251);
    const QByteArray block = SimFrame::BlockReply(2, data);

    // In three parts, the last one running on into the next frame's bytes.
    link.BeginBlock(1024);
    link.setStatus(uclZnif::StatusAwaitBlock);
    link.DataSend(WireFrame::BuildFrame("EP,R,0002"), true);
    // The four bytes of junk must be skipped, or the data would be stored shifted.
    line->deliver(QByteArray("junk") + block.left(200));
    EXPECT_EQ(link.Status(), uclZnif::StatusAwaitBlock);
    line->deliver(block.mid(200, 300));
    // The 40 extra bytes are neither stored nor kept, and the log gives their number.
    line->deliver(block.mid(500) + QByteArray(40, 'Z'));
    EXPECT_EQ(link.Status(), uclZnif::StatusAccepted);
    EXPECT_EQ(link.ImageOffset(), 1024 + 512);
    EXPECT_TRUE(log.contains(QStringLiteral("<<< Block overrun: 40 bytes dropped >>>")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray stored = f.readAll();
    f.close();
    EXPECT_EQ(stored.size(), 2048);
    EXPECT_EQ(stored.mid(1024, 512), data);
    EXPECT_EQ(stored.left(1024), QByteArray(1024, char(0xFF)));

    // A damaged block fails and writes nothing.
    QByteArray bad = block;
    // One flipped bit leaves the length right, so only the checksum can tell that the block is
    // bad.
    bad[300] = char(bad[300] ^ 0x10);
    link.BeginBlock(0);
    link.setStatus(uclZnif::StatusAwaitBlock);
    link.DataSend(WireFrame::BuildFrame("EP,R,0000"), true);
    line->deliver(bad);
    EXPECT_EQ(link.Status(), uclZnif::StatusFailed);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first 512 bytes were never written by the good block, so they still show the original
    // fill if nothing was stored.
    EXPECT_EQ(f.read(512), QByteArray(512, char(0xFF)));
}

TEST_F(Receive, ImageBlockTimeoutCancelsTheDownload)
{
    link.setTimeout(1);
    link.setRetry(2);
    link.setConnectStatus(uclZnif::LinkConnected);
    link.BeginBlock(0);
    link.setStatus(uclZnif::StatusAwaitBlock);
    link.DataSend(WireFrame::BuildFrame("EP,R,0000"), true);
    // No reply is delivered, so only these ticks can bring the time-out. By the eleventh the link
    // has marked the block for a retry and cancelled the download.
    for (int i = 0; i < 11; ++i)
        link.Clock()->fire();
    EXPECT_TRUE(link.BinaryRetry());
    EXPECT_TRUE(link.Cancel());
    EXPECT_TRUE(log.contains(QStringLiteral("= timeout =")));
}

namespace {
// Like the serial fixture, but setSerialComm(false) makes the link use the infrared line when the
// port is opened.
struct Infrared : ::testing::Test {
    linktest::LogFolder log;
    TestLink link;
    FakeInfrared *ir = new FakeInfrared();
    int irErrors = 0;

    void SetUp() override
    {
        link.Clock()->setManual(true);
        link.setInfraredTransport(ir);
        link.setSerialComm(false);
        link.setPortOpen(true);
        QObject::connect(&link, &uclZnif::IrDAError, [this](int) { ++irErrors; });
    }
};
} // namespace

TEST_F(Infrared, PeerDiscoveryStartsConnecting)
{
    ASSERT_TRUE(link.PortOpen());
    // A peer with another name is ignored; a name that starts with MORVEX starts connecting.
    ir->findPeer(QStringLiteral("PRINTER"));
    EXPECT_EQ(link.ConnectStatus(), uclZnif::NotConnected);
    ir->findPeer(QStringLiteral("MORVEX-1234"));
    EXPECT_EQ(link.ConnectStatus(), uclZnif::Connecting);
    EXPECT_TRUE(log.contains(QStringLiteral("MORVEX ...Conneted. Date = ")));
    link.setConnectStatus(uclZnif::LinkConnected);
    // Finding the same peer again must not throw a connected link back to connecting.
    ir->findPeer(QStringLiteral("MORVEX-1234"));
    EXPECT_EQ(link.ConnectStatus(), uclZnif::LinkConnected);
    // Frames go out on the infrared line.
    link.Clock()->fire();
    link.setConnectStatus(uclZnif::Connecting);
    link.Clock()->fire();
    ASSERT_FALSE(ir->written.isEmpty());
    // Only the last frame is compared, so anything sent by the earlier tick does not matter.
    EXPECT_EQ(ir->written.last(), WireFrame::BuildFrame("RC,R,"));
}

TEST_F(Infrared, PartsAreAcknowledgedUntilTheLast)
{
    link.setConnectStatus(uclZnif::LinkConnected);
    link.setStatus(uclZnif::StatusAwaitRead);
    link.DataSend(WireFrame::BuildFrame("RC,R,"), true);
    ir->written.clear();
    // Ending in ETB, this is one part of a longer reply: it is acknowledged and logged, but the
    // status keeps waiting. Only the EOT frame further down completes the read.
    ir->deliver(reply("RC,R", SimFrame::ACK, "MORVEX", SimFrame::ETB));
    ASSERT_EQ(ir->written.size(), 1);
    EXPECT_EQ(ir->written.first(), WireFrame::AckFrame(WireFrame::BuildFrame("RC,R,"), true, true));
    EXPECT_EQ(link.Status(), uclZnif::StatusAwaitRead);
    EXPECT_TRUE(log.contains(QStringLiteral("R : [STX]0000RC,R,[ACK]MORVEX")));
    ir->deliver(reply("RC,R", SimFrame::ACK, "MORVEX"));
    EXPECT_EQ(link.Status(), uclZnif::StatusAccepted);

    // Unasked and refused: a negative acknowledgement ending in ETB.
    link.setStatus(uclZnif::StatusIdle);
    ir->written.clear();
    ir->deliver(reply("ZZ,R", SimFrame::ACK, ""));
    ASSERT_EQ(ir->written.size(), 1);
    EXPECT_EQ(ir->written.first().back(), SimFrame::ETB);
    // STX takes index 0, the four zeros 1 to 4 and RC,R, 5 to 9, which puts the status character
    // at 10.
    EXPECT_EQ(ir->written.first().at(10), SimFrame::NAK);
}

TEST_F(Infrared, ErrorsAndBlocks)
{
    link.setStatus(uclZnif::StatusAwaitRead);
    ir->fail(1021, 10054);
    EXPECT_EQ(link.Status(), uclZnif::StatusFailed);
    EXPECT_EQ(irErrors, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("](10054)")));
    // Set back to waiting, since the first error already left the status at failed and the second
    // check would pass without any effect.
    link.setStatus(uclZnif::StatusAwaitRead);
    ir->fail(1999, 5);
    EXPECT_EQ(link.Status(), uclZnif::StatusFailed);
    EXPECT_TRUE(log.contains(QStringLiteral("][1999] (5)")));

    link.BeginBlock(4096);
    link.setStatus(uclZnif::StatusAwaitBlock);
    // On this line a block is 512 bare bytes with no frame around them. The transport is handed
    // the offset from BeginBlock and does the storing, which the fake records as 4096.
    ir->deliver(QByteArray(512, 'x'));
    EXPECT_EQ(ir->storedAt, (QList<qint64>{4096}));
    EXPECT_EQ(link.Status(), uclZnif::StatusAccepted);
}

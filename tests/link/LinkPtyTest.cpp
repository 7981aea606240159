// The link through the real serial path: QSerialPort on a pseudo-terminal
// served by the instrument simulator.
#include "LinkTestLink.h"
#include "support/LinkTestSupport.h"

#include "InstrumentSimulator.h"
#include "SimPty.h"
#include "link/LinkClock.h"
#include "link/SerialTransport.h"
#include "link/WireFrame.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Fault = InstrumentSimulator::Fault;

namespace {
struct PtyLink : ::testing::Test {
    linktest::LogFolder log;
    InstrumentSimulator sim;
    SimPty pty{&sim};
    TestLink link;
    int connects = 0;
    int disconnects = 0;

    void SetUp() override
    {
        ASSERT_TRUE(pty.isOpen());
        QObject::connect(&link, &uclZnif::OnConnect, [this] { ++connects; });
        QObject::connect(&link, &uclZnif::Disconnected, [this] { ++disconnects; });
        link.setTimeout(1);
        link.setRetry(3);
        // As the main window opens the port; a pseudo-terminal takes no parity.
        link.setSerialComm(true);
        link.setCommPort(pty.slavePath());
        link.setRTSEnable(true);
        link.setDTREnable(true);
        link.setHandshaking(0);
        link.setSettings(QStringLiteral("921600,n,8,1"));
        link.setPortOpen(true);
        ASSERT_TRUE(link.PortOpen());
    }
    void connectLink()
    {
        link.setConnectStatus(uclZnif::Connecting);
        // The link polls again on its own until it connects (one-second reply
        // time-out, three tries); a loaded machine can take most of those, so
        // the wait outlasts them by far and ends as soon as the link is there.
        ASSERT_TRUE(linktest::waitUntil([&] { return link.Connected(); }, 15000));
        ASSERT_TRUE(linktest::waitUntil([&] { return link.Status() == uclZnif::StatusAccepted; }, 15000));
        sim.clearLog();
    }
    int received(const QByteArray &command) const { return int(sim.commands().count(command)); }
    int logCount(const QString &prefix) const
    {
        int n = 0;
        for (const QString &l : log.lines())
            n += l.startsWith(prefix) ? 1 : 0;
        return n;
    }
};
} // namespace

TEST_F(PtyLink, ConnectsAndLogsFrames)
{
    connectLink();
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(link.ConnectStatus(), uclZnif::LinkConnected);
    EXPECT_EQ(link.KeepAlivePeriod(), 5);
    const QStringList lines = log.lines();
    EXPECT_TRUE(lines.contains(QStringLiteral(" > [STX]0000RC,R,[ETX]FC[EOT]")))
        << lines.join('\n').toStdString();
    bool received = false;
    for (const QString &l : lines)
        received |= l.startsWith(QStringLiteral(" < [STX]0000RC,R,[ACK]MORVEX[CR]SIM0000001[ETX]")) &&
                    l.endsWith(QStringLiteral("[EOT]"));
    EXPECT_TRUE(received) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("---StartUp Connect Sequence Finished---")));
}

TEST_F(PtyLink, SilentInstrumentIsPolledByTheTickCounts)
{
    sim.injectFault(Fault::Silence, -1);
    link.Clock()->setManual(true);
    link.setConnectStatus(uclZnif::Connecting);
    QList<int> sends;
    int lostAt = 0;
    int transmits = 0;
    QObject::connect(&link, &uclZnif::StsTransmit, [&] { ++transmits; });
    for (int t = 1; t <= 40; ++t) {
        const int before = transmits;
        link.Clock()->fire();
        if (transmits > before) {
            sends << t;
            // Each poll reaches the instrument before the next tick.
            ASSERT_TRUE(linktest::waitUntil([&] { return received("RC,R,") == sends.size(); }));
        }
        if (!lostAt && link.ConnectStatus() == uclZnif::NotConnected)
            lostAt = t;
    }
    EXPECT_EQ(sends, (QList<int>{1, 13, 25}));
    EXPECT_EQ(lostAt, 37);
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(connects, 0);
}

TEST_F(PtyLink, SplitReplyIsTakenOnceAndNothingResent)
{
    connectLink();
    sim.setHandler("XS,W,", [](const QByteArray &) { return InstrumentSimulator::Answer::Ack({}); });
    // Read and write answers cut after their first CR, the rest 50 ms later.
    sim.instrument().serialNo = "SIM\r0000001";
    for (const char *command : {"RC,R,", "XS,W,"}) {
        SCOPED_TRACE(command);
        sim.clearLog();
        const int before = logCount(QStringLiteral(" < "));
        sim.setSplit(0, 50);
        sim.injectFault(Fault::Split, 1);
        const QByteArray text = QByteArray(command) + (command[3] == 'W' ? "01,STATION" : "");
        const int awaited = command[3] == 'W' ? uclZnif::StatusAwaitWrite : uclZnif::StatusAwaitRead;
        EXPECT_EQ(link.SendAndAwait(text, awaited), uclZnif::StatusAccepted)
            << log.lines().join(QLatin1Char('\n')).toStdString();
        linktest::pump(100);
        EXPECT_EQ(sim.commands().size(), 1) << "resent";
        EXPECT_EQ(logCount(QStringLiteral(" < ")) - before, 1);
        EXPECT_EQ(link.Status(), uclZnif::StatusAccepted);
    }
}

TEST_F(PtyLink, NakAndBadChecksumEndInFailure)
{
    connectLink();
    struct Case {
        Fault fault;
        const char *logged;
    };
    for (const Case &c : {Case{Fault::Nak, nullptr}, Case{Fault::BadChecksum, "<<< Checksum error >>>"}}) {
        sim.clearLog();
        sim.clearFaults();
        sim.injectFault(c.fault, -1);
        EXPECT_EQ(link.SendAndAwait("RC,R,", uclZnif::StatusAwaitRead), uclZnif::StatusFailed);
        // A read is tried again up to Retry times, never taken.
        EXPECT_EQ(received("RC,R,"), 1 + link.Retry());
        if (c.logged) {
            EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged)));
        }
    }
    // A refused write fails at once and is not sent again.
    sim.clearLog();
    sim.clearFaults();
    sim.injectFault(Fault::Nak, -1);
    EXPECT_EQ(link.SendAndAwait("XS,W,01,STATION", uclZnif::StatusAwaitWrite), uclZnif::StatusFailed);
    linktest::pump(50);
    EXPECT_EQ(received("XS,W,01,STATION"), 1);
    sim.clearFaults();
    EXPECT_EQ(link.SendAndAwait("RC,R,", uclZnif::StatusAwaitRead), uclZnif::StatusAccepted);
}

TEST_F(PtyLink, ExtraBytesAfterAReplyAreIgnored)
{
    connectLink();
    sim.injectFault(Fault::ExtraBytes, 1);
    EXPECT_EQ(link.SendAndAwait("RC,R,", uclZnif::StatusAwaitRead), uclZnif::StatusAccepted);
    EXPECT_EQ(link.SendAndAwait("RC,R,", uclZnif::StatusAwaitRead), uclZnif::StatusAccepted);
    EXPECT_EQ(received("RC,R,"), 2);
}

TEST_F(PtyLink, DisconnectEndsTheLink)
{
    connectLink();
    sim.injectFault(Fault::Disconnect, 1);
    EXPECT_EQ(link.SendAndAwait("RC,R,", uclZnif::StatusAwaitRead), uclZnif::StatusFailed);
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(link.ConnectStatus(), uclZnif::NotConnected);
    EXPECT_FALSE(link.PortOpen());
    EXPECT_TRUE(log.contains(QStringLiteral("Break Signal Found. Date = ")));
}

TEST_F(PtyLink, OperationsDoNotOverlap)
{
    connectLink();
    sim.setSplit(0, 200);
    sim.injectFault(Fault::Split, 1);
    int inner = -1;
    QTimer::singleShot(20, [&] {
        // While the first operation waits, a second one is refused.
        EXPECT_TRUE(link.Busy());
        inner = link.SendAndAwait("RC,R,", uclZnif::StatusAwaitRead);
    });
    EXPECT_EQ(link.SendAndAwait("RC,R,", uclZnif::StatusAwaitRead), uclZnif::StatusAccepted);
    EXPECT_EQ(inner, uclZnif::BusyRefused);
    EXPECT_EQ(received("RC,R,"), 1) << "the refused exchange sent nothing";
}

TEST_F(PtyLink, ImageBlocksFromTheSimulator)
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("MORVEX.DAT"));
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4 * 512, char(0xFF)));
    f.close();
    for (int i = 0; i < 4 * 512; ++i)
        sim.instrument().image[i] = char((i * 13) & 0xFF);
    link.setBinDumpPath(image);
    connectLink();
    auto block = [&](int n) {
        link.BeginBlock(qint64(n) * 512);
        link.setStatus(uclZnif::StatusAwaitBlock);
        link.DataSend(
            WireFrame::BuildFrame("EP,R," + QByteArray::number(n, 16).toUpper().rightJustified(4, '0')),
            true);
        return link.WaitWhileStatus(uclZnif::StatusAwaitBlock);
    };
    EXPECT_EQ(block(2), uclZnif::StatusAccepted);
    sim.setSplit(100, 20);
    sim.injectFault(Fault::Split, 1);
    EXPECT_EQ(block(3), uclZnif::StatusAccepted);
    sim.injectFault(Fault::BadChecksum, 1);
    EXPECT_EQ(block(1), uclZnif::StatusFailed);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray stored = f.readAll();
    f.close();
    EXPECT_EQ(stored.mid(1024, 1024), sim.instrument().image.mid(1024, 1024));
    EXPECT_EQ(stored.mid(512, 512), QByteArray(512, char(0xFF))) << "a bad block is not stored";

    // The line goes away in the middle of the download.
    sim.injectFault(Fault::Disconnect, 1);
    EXPECT_EQ(block(0), uclZnif::StatusFailed);
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(link.PortOpen());
}

TEST_F(PtyLink, UnpluggedLineIsReportedOnceAndThePortClosed)
{
    // The converter goes away while the link is connected and idle: the
    // errors of a port that is gone give one line, never one line per error,
    // and the port is closed.
    connectLink();
    const qsizetype before = log.lines().size();
    pty.unplug();
    linktest::waitUntil([] { return false; }, 1000); // a second of the event loop
    const QStringList lines = log.lines().mid(before);
    EXPECT_LE(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_LE(logCount(QStringLiteral("Port Over Run.")), 1);
    EXPECT_FALSE(link.PortOpen()) << "the port is closed";
    EXPECT_EQ(link.ConnectStatus(), uclZnif::NotConnected);
}

TEST_F(PtyLink, AnUnpluggedDevicesNameIsNeverAnotherTerminal)
{
    // After the unplug the old name opens nothing (as after a USB unplug),
    // and no terminal made since, here or by a test running beside this one,
    // takes that name while the unplugged device lives: a program still
    // opening the old name can never reach somebody else's instrument.
    connectLink();
    const QString old = pty.slavePath();
    pty.unplug();
    linktest::waitUntil([] { return false; }, 200);
    EXPECT_FALSE(link.PortOpen());
    EXPECT_FALSE(QFileInfo::exists(old)) << qPrintable(old);
    std::vector<std::unique_ptr<SimPty>> later;
    for (int i = 0; i < 8; ++i) {
        later.push_back(std::make_unique<SimPty>(nullptr));
        ASSERT_TRUE(later.back()->isOpen());
        EXPECT_NE(later.back()->slavePath().toStdString(), old.toStdString());
    }
    link.setPortOpen(true);
    EXPECT_FALSE(link.PortOpen()) << "the old name opened";
}

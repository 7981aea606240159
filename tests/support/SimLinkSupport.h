#pragma once
// The link connected to the instrument simulator over a pseudo-terminal, as
// the main window has it once the connect handling has run, in a program
// folder of its own. Its 100 ms clock stands still (replies need no ticks)
// until a test lets it run every millisecond, so time-outs cost little.
// A test fixture derives from it.

#include "InstrumentSimulator.h"
#include "SimPty.h"
#include "link/LinkClock.h"
#include "link/uclZnif.h"
#include "support/LinkTestSupport.h"
#include "support/TrendTestSupport.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace simlink {

struct LinkedSimulator : ::testing::Test {
    TrendDataScope scope; // program folder, data root and database of their own
    InstrumentSimulator sim;
    SimPty pty{&sim};
    uclZnif link;
    QTimer fastClock;

    void SetUp() override
    {
        ASSERT_TRUE(pty.isOpen());
        link.setTimeout(1);
        link.setRetry(1);
        link.setSerialComm(true);
        link.setCommPort(pty.slavePath());
        link.setSettings(QStringLiteral("921600,n,8,1"));
        link.setPortOpen(true);
        ASSERT_TRUE(link.PortOpen());
        link.setConnectStatus(uclZnif::Connecting);
        ASSERT_TRUE(linktest::waitUntil([&] { return link.Connected(); }));
        ASSERT_TRUE(linktest::waitUntil([&] { return link.Status() == uclZnif::StatusAccepted; }));
        sim.clearLog();
        link.Clock()->setManual(true);
        fastClock.setInterval(1);
        QObject::connect(&fastClock, &QTimer::timeout, link.Clock(), &LinkClock::fire);
    }

    // Lets time pass quickly from the moment the instrument receives a
    // command starting with `head` (before it, a slow machine could make
    // good replies look late).
    void fastClockFrom(const QByteArray &head)
    {
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &fastClock, [this, head](const QByteArray &t) {
            if (t.startsWith(head) && !fastClock.isActive())
                fastClock.start();
        });
    }
};

} // namespace simlink

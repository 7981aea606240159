// The link watchdog against the simulator on a pseudo-terminal named as a
// converter: the program connects by itself, notices the converter going away
// and reconnects when it comes back.
#include "support/LinkTestSupport.h"

#include "InstrumentSimulator.h"
#include "SimPty.h"
#include "link/LinkGlobals.h"
#include "link/modAddLib.h"
#include "link/uclZnif.h"
#include "shared/modMain.h"
#include "shared/modSettings.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/frmMain.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {
struct ExtraPorts {
    explicit ExtraPorts(const QString &path) { set(path); }
    ~ExtraPorts() { qunsetenv(modAddLib::ExtraPortsVariable); }
    void set(const QString &path) { qputenv(modAddLib::ExtraPortsVariable, path.toUtf8()); }
};
} // namespace

TEST(Watchdog, ConnectsNoticesUnplugAndReconnects)
{
    linktest::LogFolder log;
    InstrumentSimulator sim;
    auto pty = std::make_unique<SimPty>(&sim);
    ASSERT_TRUE(pty->isOpen());
    ExtraPorts ports(pty->slavePath());
    modAddLib::SetDeviceLister([] { return QList<modAddLib::SerialDevice>{}; });
    // A pseudo-terminal takes no parity.
    const QString oldSettings = modSettings::CommSettings;
    modSettings::CommSettings = QStringLiteral("921600,n,8,1");

    frmMain m;
    ASSERT_TRUE(m.OpenLinkPort());
    ASSERT_TRUE(m.uclZN5840->PortOpen());
    m.tmrInter->start(100);
    // Deadlines are generous: the waits end as soon as the state is reached,
    // and a loaded machine must not turn a slow tick into a failure.
    ASSERT_TRUE(linktest::waitUntil([&] { return m.uclZN5840->Connected(); }, 10000));

    // The converter goes away; the line has been quiet for more than 3 s.
    pty->unplug();
    // The device is no longer listed. (Its pseudo-terminal number is free now
    // and another program running beside the tests may take it at once.)
    ports.set(QString());
    LinkGlobals::LastReceiveTick = LinkGlobals::TickCount() - 4000;
    ASSERT_TRUE(
        linktest::waitUntil([&] { return m.rtbLog->Lines().contains(modMain::LoadResText(20016)); }, 10000));
    EXPECT_FALSE(m.uclZN5840->PortOpen());
    EXPECT_FALSE(m.uclZN5840->Connected());

    // It comes back (under another name): the closed-port state reopens it.
    pty = std::make_unique<SimPty>(&sim);
    ports.set(pty->slavePath());
    ASSERT_TRUE(linktest::waitUntil([&] { return m.uclZN5840->Connected(); }, 10000));

    m.tmrInter->stop();
    m.uclZN5840->setPortOpen(false);
    modAddLib::SetDeviceLister({});
    modSettings::CommSettings = oldSettings;
}

TEST(Watchdog, TickCounterWrapsToZero)
{
    modAddLib::SetDeviceLister([] { return QList<modAddLib::SerialDevice>{}; });
    frmMain m;
    m.WatchdogTicks = 1999999999;
    m.tmrInter_Timer();
    EXPECT_EQ(m.WatchdogTicks, 0);
    m.tmrInter_Timer();
    EXPECT_EQ(m.WatchdogTicks, 1);
    m.tmrInter->stop();
    modAddLib::SetDeviceLister({});
}

// The link watchdog against the simulator on a pseudo-terminal named as a
// converter: the program connects by itself, notices the converter going away
// (saying so once, and the lost link once) and reconnects when it comes back.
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

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {
struct ExtraPorts {
    explicit ExtraPorts(const QString &path) { set(path); }
    ~ExtraPorts() { qunsetenv(modAddLib::ExtraPortsVariable); }
    void set(const QString &path) { qputenv(modAddLib::ExtraPortsVariable, path.toUtf8()); }
};

// The lines a lost converter writes from `from` on: those of the converter
// and of the lost link, in order.
QStringList lossLines(const InfoBox &box, qsizetype from)
{
    const QString gone = modMain::LoadResText(20016), lost = modMain::LoadResText(5492).trimmed();
    QStringList out;
    for (const QString &l : box.Lines().mid(from))
        if (l == gone || l.trimmed() == lost)
            out << l.trimmed();
    return out;
}

// Lets the watchdog tick for a while.
void tickFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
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

    // The converter is lost twice: once found under no port by the
    // watchdog's own check while its port is still open, once unplugged, so
    // that the serial layer lets go of the port and the link reports the
    // connection lost itself. Each loss says once that the converter is gone
    // and once that the link is lost, in that order.
    const QStringList expected{modMain::LoadResText(20016), modMain::LoadResText(5492).trimmed()};
    for (bool unplug : {false, true}) {
        SCOPED_TRACE(unplug ? "unplugged" : "no longer listed");
        // The box's last block is the empty one after its last line.
        const qsizetype from = m.rtbLog->Lines().size() - 1;
        if (unplug)
            pty->unplug();
        // The device is no longer listed. (An unplugged pseudo-terminal's
        // number is free now and another program beside the tests may take it.)
        ports.set(QString());
        // The line has been quiet for more than 3 s.
        LinkGlobals::LastReceiveTick = LinkGlobals::TickCount() - 4000;
        ASSERT_TRUE(linktest::waitUntil([&] { return !lossLines(*m.rtbLog, from).isEmpty(); }, 10000));
        tickFor(1500);
        EXPECT_EQ(lossLines(*m.rtbLog, from), expected);
        EXPECT_FALSE(m.uclZN5840->PortOpen());
        EXPECT_FALSE(m.uclZN5840->Connected());

        // It comes back (unplugged: under another name): the closed-port
        // state reopens it.
        if (unplug)
            pty = std::make_unique<SimPty>(&sim);
        ports.set(pty->slavePath());
        ASSERT_TRUE(linktest::waitUntil([&] { return m.uclZN5840->Connected(); }, 10000));
    }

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

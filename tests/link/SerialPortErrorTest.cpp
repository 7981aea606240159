// Errors of the serial port itself, as QSerialPort reports them, on a
// pseudo-terminal: a port that keeps failing gives one event, not one per
// error, and a device that is gone is reported once and let go of.
#include "InstrumentSimulator.h"
#include "SimPty.h"
#include "link/SerialTransport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSerialPort>
#include <gtest/gtest.h>

namespace {

struct PortErrors : ::testing::Test {
    InstrumentSimulator sim;
    SimPty pty{&sim};
    SerialTransport port;
    QList<int> events;

    void SetUp() override
    {
        ASSERT_TRUE(pty.isOpen());
        port.setPort(pty.slavePath());
        ASSERT_TRUE(port.setSettings(QStringLiteral("921600,n,8,1")));
        ASSERT_TRUE(port.open());
        QObject::connect(&port, &LinkTransport::commEvent, [this](int code) { events << code; });
    }
    int count(int code) const { return int(events.count(code)); }
};

} // namespace

TEST_F(PortErrors, RepeatedErrorsOfAPresentPortGiveOneEventUntilDataComesAgain)
{
    for (int i = 0; i < 1000; ++i)
        port.handlePortError(QSerialPort::ReadError);
    EXPECT_EQ(count(LinkTransport::EvOverrun), 1);
    for (int i = 0; i < 50; ++i)
        port.handlePortError(QSerialPort::UnknownError);
    EXPECT_EQ(count(2000 + QSerialPort::UnknownError), 1);
    EXPECT_TRUE(port.isOpen()) << "a present port stays open";

    // Data read again: the next error is news.
    port.handlePortError(QSerialPort::ReadError);
    EXPECT_EQ(count(LinkTransport::EvOverrun), 1) << "the same error again";
    emit sim.transmit(QByteArray("\x06"));
    QByteArray got;
    for (int i = 0; i < 400 && got.isEmpty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (port.bytesWaiting() > 0)
            got = port.readAll();
    }
    ASSERT_FALSE(got.isEmpty());
    port.handlePortError(QSerialPort::ReadError);
    EXPECT_EQ(count(LinkTransport::EvOverrun), 2);
}

TEST_F(PortErrors, DeviceThatIsGoneIsReportedOnceAndClosed)
{
    // Break detection off, as during an image download: a gone device is no
    // break signal to ignore, it is reported all the same, once.
    port.setBreakDetection(false);
    for (int i = 0; i < 1000; ++i)
        port.handlePortError(QSerialPort::ResourceError);
    EXPECT_EQ(events, QList<int>{LinkTransport::EvBreak});
    EXPECT_FALSE(port.isOpen());
}

/*
 * Checks which port FindUsbSerialPort leaves in modSettings::CommPortNo and when the operator is
 * told. The fixture puts its own device list and message list behind the lister and the message
 * hook, so a test fills devices, calls find() and reads the port and the messages. The port name
 * and the extra-ports variable outlive a test, so both are reset before and after it.
 */
#include "link/modAddLib.h"
#include "shared/modSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using modAddLib::SerialDevice;

SerialDevice converter(const QString &path)
{
    return SerialDevice{path, true, 0x10C4, 0xEA60};
}

struct FinderFixture : ::testing::Test {
    QList<SerialDevice> devices;
    QStringList messages;

    void SetUp() override
    {
        qunsetenv(modAddLib::ExtraPortsVariable);
        // The lambda reads devices at the moment of the call, so a test can change the list
        // between two searches without registering again.
        modAddLib::SetDeviceLister([this] { return devices; });
        modAddLib::SetMessageHook([this](const QString &text, const QString &caption) {
            messages << caption + QLatin1Char('|') + text;
        });
        // A value that no device list contains lets a test tell a kept port from a cleared or a
        // newly found one.
        modSettings::CommPortNo = QStringLiteral("/dev/previous");
    }
    void TearDown() override
    {
        // Both lambdas hold this fixture's address, so they must be replaced before it is
        // destroyed.
        modAddLib::SetDeviceLister({});
        modAddLib::SetMessageHook({});
        qunsetenv(modAddLib::ExtraPortsVariable);
        modSettings::CommPortNo.clear();
    }
    void find(bool quiet)
    {
        modAddLib::FindUsbSerialPort(QString::fromLatin1(modAddLib::ConverterHardwareId), quiet);
    }
};
} // namespace

TEST_F(FinderFixture, NoneOneAndTwoConverters)
{
    const SerialDevice other{QStringLiteral("/dev/ttyUSB9"), true, 0x0403, 0x6001};
    const SerialDevice noIds{QStringLiteral("/dev/ttyS0"), false, 0, 0};

    struct Case {
        QList<SerialDevice> list;
        bool quiet;
        QString port;
        int messages;
    };
    const Case cases[] = {
        {{}, false, QString(), 0},
        {{other, noIds}, true, QString(), 0},
        {{noIds, converter(QStringLiteral("/dev/ttyUSB0"))}, false, QStringLiteral("/dev/ttyUSB0"), 0},
        {{converter(QStringLiteral("/dev/ttyUSB1"))}, true, QStringLiteral("/dev/ttyUSB1"), 0},
        // Two converters: the operator is told once, and no port is chosen...
        {{converter(QStringLiteral("/dev/ttyUSB0")), converter(QStringLiteral("/dev/ttyUSB1"))},
         false,
         QString(),
         1},
        // ...while a quiet search keeps the port it had.
        {{converter(QStringLiteral("/dev/ttyUSB0")), converter(QStringLiteral("/dev/ttyUSB1"))},
         true,
         QStringLiteral("/dev/previous"),
         0},
    };
    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(i++);
        devices = c.list;
        messages.clear();
        // The case before may have cleared or replaced the port, and the quiet case with two
        // converters expects this value to survive.
        modSettings::CommPortNo = QStringLiteral("/dev/previous");
        find(c.quiet);
        EXPECT_EQ(modSettings::CommPortNo, c.port);
        EXPECT_EQ(messages.size(), c.messages);
    }
    devices = {converter(QStringLiteral("/dev/ttyUSB0")), converter(QStringLiteral("/dev/ttyUSB1"))};
    messages.clear();
    find(false);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(),
              QStringLiteral("module finder error|More than one USB Serial Converter is connected."));
}

TEST_F(FinderFixture, ExtraPortsCountWhileTheyExist)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("simA"));
    const QString missing = dir.filePath(QStringLiteral("gone"));
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    // The absent path comes first, so finding simA shows that it is skipped and does not end the
    // search.
    qputenv(modAddLib::ExtraPortsVariable, (missing + QLatin1Char(':') + a).toLocal8Bit());
    find(false);
    EXPECT_EQ(modSettings::CommPortNo, a);

    // An extra port beside a real converter makes two.
    devices = {converter(QStringLiteral("/dev/ttyUSB0"))};
    // The quiet search has to run first: it must keep simA, which the loud search after it clears.
    find(true);
    EXPECT_EQ(modSettings::CommPortNo, a);
    find(false);
    EXPECT_TRUE(modSettings::CommPortNo.isEmpty());

    // The extra device disappears: back to the single converter.
    QFile::remove(a);
    // The variable still names simA, so only the removed file can change the count from two to
    // one.
    find(true);
    EXPECT_EQ(modSettings::CommPortNo, QStringLiteral("/dev/ttyUSB0"));
}

TEST(PortFinder, HardwareIdAndDefaults)
{
    quint16 v = 0, p = 0;
    EXPECT_TRUE(modAddLib::ParseHardwareId(QStringLiteral("VID_10C4&PID_EA60"), &v, &p));
    EXPECT_EQ(v, 0x10C4);
    EXPECT_EQ(p, 0xEA60);
    EXPECT_FALSE(modAddLib::ParseHardwareId(QStringLiteral("USB\\VID_10C4"), &v, &p));
    modSettings::CommSettings = QStringLiteral("9600,n,8,1");
    modAddLib::SetDefaultCommSettings();
    EXPECT_EQ(modSettings::CommSettings, QStringLiteral("921600,e,8,1"));
}

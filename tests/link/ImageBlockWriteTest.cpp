// A checked block lands in the image file at its offset; a file that cannot
// be written fails the block with the reason in the communication log.
#include "LinkTestLink.h"
#include "support/LinkTestSupport.h"

#include "SimFrame.h"
#include "link/LinkClock.h"
#include "link/WireFrame.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drives the link over an in-memory serial line and checks what one delivered block does to the
// image file on disk. The fixture opens the port and marks the link connected, so no connect
// exchange runs first; its clock is manual and never fired here, so no time-out can decide a
// result. Both tests go through deliverBlock and judge the returned status before they read the
// file back.
struct ImageBlockWrite : ::testing::Test {
    linktest::LogFolder log;
    TestLink link;
    linktest::LoopbackLine *line = new linktest::LoopbackLine();
    QTemporaryDir dir;

    void SetUp() override
    {
        link.Clock()->setManual(true);
        link.setSerialTransport(line);
        link.setSerialComm(true);
        link.setPortOpen(true);
        link.setConnectStatus(uclZnif::LinkConnected);
    }
    // The offset alone decides where the data lands: the command and the reply name block 1
    // whatever the offset is. BeginBlock and the awaiting status must come before the reply, or
    // the link would not take the bytes as a block. The result is settled within deliver, so the
    // status can be returned without waiting.
    int deliverBlock(const QString &image, qint64 offset, const QByteArray &data)
    {
        link.setBinDumpPath(image);
        link.BeginBlock(offset);
        link.setStatus(uclZnif::StatusAwaitBlock);
        link.DataSend(WireFrame::BuildFrame("EP,R,0001"), true);
        line->deliver(SimFrame::BlockReply(1, data));
        return link.Status();
    }
};

TEST_F(ImageBlockWrite, CasesOfTheImageFile)
{
    const QByteArray data(512, char(0x5A));
    struct Case {
        const char *name;
        QString path;
        qint64 offset;
        bool stored;
    };
    const Case cases[] = {
        // No image yet: it is made, the bytes before the block read as zero.
        {"missing file", dir.filePath(QStringLiteral("new.DAT")), 1024, true},
        {"missing folder", dir.filePath(QStringLiteral("none/MORVEX.DAT")), 0, false},
        {"a folder in the way", dir.path(), 0, false},
    };
    for (const Case &c : cases) {
        const int status = deliverBlock(c.path, c.offset, data);
        EXPECT_EQ(status, c.stored ? uclZnif::StatusAccepted : uclZnif::StatusFailed) << c.name;
        // The offset moves on only after a stored block: 1024 becomes 1536 in the first row, while
        // the failing rows stay at 0.
        EXPECT_EQ(link.ImageOffset(), c.offset + (c.stored ? 512 : 0)) << c.name;
        if (!c.stored)
            continue;
        QFile f(c.path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.name;
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(bytes.size(), c.offset + 512) << c.name;
        EXPECT_EQ(bytes.left(c.offset), QByteArray(c.offset, '\0')) << c.name;
        EXPECT_EQ(bytes.mid(c.offset), data) << c.name;
    }
    int errors = 0;
    for (const QString &l : log.lines()) {
        if (l.startsWith(QStringLiteral("<<< Image write error >>> "))) {
            ++errors;
            // A line longer than its prefix shows that some reason text follows it.
            EXPECT_GT(l.size(), QStringLiteral("<<< Image write error >>> ").size()) << "the reason is given";
        }
    }
    // The log runs over all rows, so this is one line for each of the two failing paths and none
    // for the stored block.
    EXPECT_EQ(errors, 2);
}

TEST_F(ImageBlockWrite, AnotherBlockLeavesTheRestOfTheImage)
{
    const QString image = dir.filePath(QStringLiteral("MORVEX.DAT"));
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Filled with 0xFF, not zero, so that a cut or zero-filled image would show up in the
    // comparisons below.
    f.write(QByteArray(4096, char(0xFF)));
    f.close();
    ASSERT_EQ(deliverBlock(image, 2048, QByteArray(512, char(0x11))), uclZnif::StatusAccepted);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.size(), 4096) << "never cut";
    EXPECT_EQ(bytes.mid(2048, 512), QByteArray(512, char(0x11)));
    // The block covers 2048 to 2559; the 2048 bytes before it and the 1536 after it make the 3584
    // that must be untouched.
    EXPECT_EQ(bytes.left(2048) + bytes.mid(2560), QByteArray(3584, char(0xFF)));
}

} // namespace

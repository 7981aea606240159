// Memory image download, the fast download of the used regions, the record
// probe, handing the image to the log collections and the FRAM listing,
// against the instrument simulator (in-process, and on a pseudo-terminal).
#include "LinkTestLink.h"
#include "support/LanguageScope.h"
#include "support/LinkTestSupport.h"
#include "support/SentFrames.h"
#include "support/SimLinkSupport.h"

#include "ImageBuilder.h"
#include "InstrumentSimulator.h"
#include "SimFrame.h"
#include "SimMemory.h"
#include "SimPty.h"
#include "link/LinkClock.h"
#include "link/WireFrame.h"
#include "model/clsInstrument.h"
#include "shared/MemoryMap.h"
#include "shared/modBinaryDump.h"

#include <QFile>
#include <QObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using Fault = InstrumentSimulator::Fault;
using imagebuilder::Area;
using imagebuilder::ImageBuilder;
using simlink::readFile;
using simlink::writeFile;

namespace {
QByteArray pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + seed) % 251); // never 0xFF: every record counts as used
    return b;
}

// An image whose areas are used from their start, as an instrument that has
// never wrapped its rings leaves them: `units` used units per area.
QByteArray usedImage(int units)
{
    ImageBuilder b;
    const Area areas[] = {Area::PowerEvent,   Area::SettingEvent, Area::Snapshot,     Area::AlarmEvent,
                          Area::TroubleEvent, Area::History,      Area::IntervalTrend};
    int seed = 1;
    for (Area a : areas) {
        const auto &l = imagebuilder::layout(a);
        for (int u = 0; u < units && u < l.unitCount; ++u)
            b.put(a, u, 0, pattern(l.unitSize, seed++));
    }
    // Two alarm-trend units: one used to its end, one with 40 records of 16 bytes.
    b.put(Area::AlarmTrend, 0, 0, pattern(0x4000, seed++));
    b.put(Area::AlarmTrend, 3, 0, pattern(17 * 512 + 40 * 16, seed++));
    return b.bytes();
}

struct Download : ::testing::Test {
    linktest::LogFolder log;
    QTemporaryDir dir;
    InstrumentSimulator sim;
    SimMemory memory{sim};
    TestLink link;
    linktest::LoopbackLine *line = new linktest::LoopbackLine(&sim);
    QString image;
    QStringList messages;

    void SetUp() override
    {
        link.setSerialTransport(line);
        link.setSerialComm(true);
        link.setPortOpen(true);
        link.setTimeout(1);
        link.setDumpSettleTicks(0);
        // Time-outs are the clock's business: connected, so it watches the replies.
        link.setConnectStatus(uclZnif::LinkConnected);
        image = dir.filePath(QStringLiteral("MORVEX.DAT"));
        QObject::connect(&link, &uclZnif::DumpMessage, [this](const QString &m) { messages << m; });
    }
    QList<int> requested() const
    {
        QList<int> blocks;
        for (const QByteArray &c : sim.commands())
            if (c.startsWith("EP,R,"))
                blocks << c.mid(5).toInt(nullptr, 16);
        return blocks;
    }
};

QList<int> range(int first, int last)
{
    QList<int> r;
    for (int b = first; b <= last; ++b)
        r << b;
    return r;
}
} // namespace

TEST_F(Download, PartialRangeKeepsTheOtherBlocksOfAnExistingImage)
{
    memory.setImage(usedImage(300));
    ASSERT_TRUE(writeFile(image, QByteArray(SimMemory::ImageSize, char(0xAB))));
    ASSERT_TRUE(link.GetBinDump(image, 100, 200));
    EXPECT_EQ(requested(), range(100, 200));
    const QByteArray got = readFile(image);
    ASSERT_EQ(got.size(), SimMemory::ImageSize);
    EXPECT_EQ(got.mid(100 * 512, 101 * 512), memory.image().mid(100 * 512, 101 * 512));
    EXPECT_EQ(got.left(100 * 512), QByteArray(100 * 512, char(0xAB)));
    EXPECT_EQ(got.mid(201 * 512), QByteArray(SimMemory::ImageSize - 201 * 512, char(0xAB)));
    EXPECT_EQ(link.Status(), uclZnif::StatusAccepted);
    EXPECT_TRUE(messages.contains(QStringLiteral("Initialize Local Image")));
    EXPECT_TRUE(messages.contains(QStringLiteral("Get FLASH Image 00C8")));
    EXPECT_TRUE(log.contains(QStringLiteral("--- Dump List Download Started. ---(")));
    EXPECT_TRUE(log.contains(QStringLiteral("--- Dump List Download Finished. ---(")));
}

TEST_F(Download, MissingFileIsCreatedBlankFirst)
{
    memory.setImage(usedImage(300));
    ASSERT_TRUE(link.GetBinDump(image, 7, 7));
    const QByteArray got = readFile(image);
    ASSERT_EQ(got.size(), SimMemory::ImageSize);
    EXPECT_EQ(got.mid(7 * 512, 512), memory.image().mid(7 * 512, 512));
    EXPECT_EQ(got.left(7 * 512), QByteArray(7 * 512, char(0xFF)));
    // A range reversed still fetches its first block; one beyond the image nothing.
    sim.clearLog();
    EXPECT_TRUE(link.GetBinDump(image, 9, 3));
    EXPECT_EQ(requested(), QList<int>{9});
    sim.clearLog();
    EXPECT_FALSE(link.GetBinDump(image, 8192, 8192));
    EXPECT_TRUE(requested().isEmpty());
}

TEST_F(Download, FastDownloadOfAnEmptyInstrumentSendsTheMinimalSequence)
{
    ASSERT_TRUE(writeFile(image, QByteArray(100, 'x')));
    ASSERT_TRUE(link.GetFastBinDump(image));
    QList<int> expected;
    expected << 127 << 0 << 1 << 2; // power events
    for (int k = 0; k < 10; ++k)
        expected << 256 + 32 * k;             // alarm trend units
    expected << 767 << 632 << 633 << 634;     // snapshots
    expected << 8191 << 2048 << 2049 << 2050; // interval trend
    expected << 895 << 768 << 769 << 770;     // alarm events
    expected << 1023 << 896 << 897 << 898;    // trouble events
    expected << 1279 << 1024 << 1025 << 1026; // history
    expected << 255 << 128 << 129 << 130;     // setting events
    EXPECT_EQ(requested(), expected);
    EXPECT_EQ(readFile(image), QByteArray(SimMemory::ImageSize, char(0xFF)));
    EXPECT_EQ(link.BlocksRequested(), expected.size());
}

TEST_F(Download, FastDownloadFetchesEveryUsedRegion)
{
    // Areas used from their start: what the fast download leaves blank is
    // blank on the instrument too, so the image comes back byte for byte.
    for (int units : {5, 300}) {
        memory.setImage(usedImage(units));
        sim.clearLog();
        ASSERT_TRUE(link.GetFastBinDump(image)) << units;
        EXPECT_TRUE(readFile(image) == memory.image()) << units;
    }
    // A used alarm-trend unit costs its first 17 blocks and then the blocks up
    // to the third in a row that holds an erased 16-byte record.
    const QList<int> blocks = requested();
    const int unit3 = 256 + 3 * 32;
    EXPECT_TRUE(blocks.contains(unit3 + 17));
    EXPECT_TRUE(blocks.contains(unit3 + 20)); // 18, 19, 20 hold erased records
    EXPECT_FALSE(blocks.contains(unit3 + 21));
}

TEST_F(Download, FullIntervalRingIsFetchedWhole)
{
    ImageBuilder b;
    b.put(Area::IntervalTrend, 12287, 0, pattern(256, 3)); // block 8191 used: the ring wrapped
    b.put(Area::IntervalTrend, 0, 0, pattern(256, 4));
    memory.setImage(b.bytes());
    ASSERT_TRUE(link.GetFastBinDump(image));
    const QList<int> blocks = requested();
    EXPECT_EQ(blocks.count(8190), 1);
    EXPECT_EQ(blocks.count(5000), 1);
    EXPECT_TRUE(readFile(image) == memory.image());
}

TEST_F(Download, AnyBadBlockFailsTheDownload)
{
    memory.setImage(usedImage(300));
    struct Case {
        const char *name;
        Fault fault;
        QByteArray block;
        bool fast;
    };
    const Case cases[] = {
        {"bad checksum", Fault::BadChecksum, "EP,R,0010", false},
        {"NAK", Fault::Nak, "EP,R,0010", false},
        {"extra bytes", Fault::ExtraBytes, "EP,R,0010", false},
        // Inside the snapshot area, not its last block: only a fast download
        // that goes on would have answered true.
        {"fast, bad checksum mid-area", Fault::BadChecksum, "EP,R,0279", true},
    };
    for (const Case &c : cases) {
        sim.clearFaults();
        sim.clearLog();
        sim.injectFault(c.fault, 1, c.block);
        const bool ok = c.fast ? link.GetFastBinDump(image) : link.GetBinDump(image, 0x0C, 0x14);
        const QList<int> blocks = requested();
        if (c.fault == Fault::ExtraBytes) {
            // Surplus bytes after a good block are dropped; the block stands.
            EXPECT_TRUE(ok) << c.name;
            continue;
        }
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(link.Status(), uclZnif::StatusIdle) << c.name;
        EXPECT_FALSE(link.DumpFailure().isEmpty()) << c.name;
        const int bad = c.block.mid(5).toInt(nullptr, 16);
        EXPECT_EQ(link.FailedBlocks(), QList<int>{bad}) << c.name;
        if (!c.fast) {
            // The whole-range read goes on past the bad block, asked for
            // once: it alone is unread.
            EXPECT_EQ(blocks.last(), 0x14) << c.name;
            EXPECT_EQ(blocks.count(bad), 1) << c.name;
            EXPECT_EQ(link.UnreadBlocks(), (QList<uclZnif::BlockSpan>{{bad, bad}})) << c.name;
            continue;
        }
        // The bad block ends the snapshot area's transfer only: nothing more
        // of that area is asked for, and the areas after it still come over.
        // The area's last block, read before the rest, stays as it was read.
        EXPECT_EQ(link.UnreadBlocks(), (QList<uclZnif::BlockSpan>{{bad, 766}})) << c.name;
        EXPECT_TRUE(link.BlockReadGood(767)) << c.name;
        EXPECT_EQ(link.UnreadAfterFailure(), (QList<uclZnif::BlockSpan>{{bad + 1, 766}})) << c.name;
        EXPECT_EQ(blocks.count(bad), 1) << c.name;
        EXPECT_EQ(std::count_if(blocks.begin(), blocks.end(), [&](int b) { return b > bad && b < 767; }), 0);
        EXPECT_EQ(blocks.last(), 255) << "the setting events, read last";
        const QByteArray got = readFile(image);
        EXPECT_EQ(got.mid(0x280 * 512, 767 * 512 - 0x280 * 512),
                  QByteArray(767 * 512 - 0x280 * 512, char(0xFF)));
        EXPECT_EQ(got.mid(767 * 512, 512), memory.image().mid(767 * 512, 512)) << c.name;
    }
}

TEST_F(Download, FailedBlockOfAPartialReadIsErasedNotLeftFromTheLastImage)
{
    // An image of an earlier download lies there; the partial read fails at
    // block 0x12: it reads as never written, the blocks after it as read.
    memory.setImage(usedImage(300));
    const QByteArray earlier(MemoryMap::ImageSize, char(0x5A));
    ASSERT_TRUE(writeFile(image, earlier));
    sim.injectFault(Fault::BadChecksum, -1, "EP,R,0012");
    EXPECT_FALSE(link.GetBinDump(image, 0x10, 0x14));
    EXPECT_EQ(link.UnreadBlocks(), (QList<uclZnif::BlockSpan>{{0x12, 0x12}}));
    const QByteArray got = readFile(image);
    ASSERT_EQ(got.size(), earlier.size());
    EXPECT_EQ(got.mid(0x10 * 512, 2 * 512), memory.image().mid(0x10 * 512, 2 * 512));
    EXPECT_EQ(got.mid(0x12 * 512, 512), QByteArray(512, char(0xFF)));
    EXPECT_EQ(got.mid(0x13 * 512, 2 * 512), memory.image().mid(0x13 * 512, 2 * 512));
    EXPECT_EQ(got.mid(0x15 * 512, 512), earlier.mid(0x15 * 512, 512)) << "blocks not asked for stay";
}

// The operator's Cancel during a whole-memory download ends it at the block
// it came at: the simulator is asked for no block after that one, every block
// answered before it keeps the bytes the simulator served, and from that
// block on the image is blank (never an earlier download's bytes). The block
// the Cancel comes at is chosen at random besides the first and the last.
TEST_F(Download, CancelEndsTheWholeMemoryDownloadAtTheBlockItCameAt)
{
    // No byte of the served memory is blank: an erased block shows.
    memory.setImage(pattern(SimMemory::ImageSize, 5));
    const int lastBlock = uclZnif::ImageLastBlock;
    for (const int at : {0, int(QRandomGenerator::global()->bounded(1, lastBlock)), lastBlock}) {
        SCOPED_TRACE(at);
        ASSERT_TRUE(writeFile(image, QByteArray(SimMemory::ImageSize, char(0x5A))));
        sim.clearLog();
        QObject scope;
        const QByteArray cancelAt =
            QByteArray("EP,R,") + QByteArray::number(at, 16).toUpper().rightJustified(4, '0');
        qsizetype cancelledAtCommand = -1;
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &scope, [&](const QByteArray &t) {
            if (t == cancelAt && cancelledAtCommand < 0) {
                cancelledAtCommand = sim.commands().size();
                link.setCancel(true);
            }
        });
        EXPECT_FALSE(link.GetBinDump(image, 0, lastBlock));
        // Every frame the link put on the line has reached the simulator.
        linktest::waitUntil([&] { return sim.commandsTaken() >= link.Resends().CommandsSent(); });
        ASSERT_GT(cancelledAtCommand, 0) << "the Cancel came";
        qsizetype blocksAfter = 0;
        for (const QByteArray &c : sim.commands().mid(cancelledAtCommand))
            blocksAfter += c.startsWith("EP,R,");
        EXPECT_EQ(blocksAfter, 0) << "blocks asked for after the Cancel";
        EXPECT_EQ(requested(), range(0, at));

        const QByteArray got = readFile(image);
        ASSERT_EQ(got.size(), SimMemory::ImageSize);
        const qsizetype read = qsizetype(at) * 512;
        EXPECT_TRUE(got.left(read) == memory.image().left(read)) << "a block read before the Cancel changed";
        EXPECT_TRUE(got.mid(read) == QByteArray(SimMemory::ImageSize - read, char(0xFF)))
            << "the blocks from the Cancel on are not blank";
    }
}

// The answer to the block a Cancel came at arrives after the download gave
// it up, while the program is busy elsewhere and nothing reads the line for
// longer than the line takes to fall quiet. The next download must read
// that late answer away, not take it for its own first block: every block
// after it would then hold the bytes of the block before.
TEST_F(Download, ALateAnswerToACancelledBlockIsNotTakenForTheNextOne)
{
    memory.setImage(pattern(SimMemory::ImageSize, 9));
    ASSERT_TRUE(writeFile(image, QByteArray(SimMemory::ImageSize, char(0x5A))));
    {
        QObject scope;
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &scope, [&](const QByteArray &t) {
            if (t == "EP,R,0000")
                link.setCancel(true);
        });
        EXPECT_FALSE(link.GetBinDump(image, 0, 7));
    }
    // Busy elsewhere: the answer waits on the line, unread, past the quiet.
    QThread::msleep(unsigned(link.DrainQuietMs()) + 150);
    ASSERT_TRUE(link.GetBinDump(image, 0, 7));
    const QByteArray got = readFile(image);
    for (int b = 0; b <= 7; ++b)
        EXPECT_TRUE(got.mid(b * 512, 512) == memory.image().mid(b * 512, 512)) << "block " << b;
}

TEST_F(Download, SilentBlockTimesOutAndAsksForARetry)
{
    memory.setImage(usedImage(30));
    sim.injectFault(Fault::Silence, 1, "EP,R,0003");
    EXPECT_FALSE(link.GetBinDump(image, 0, 10));
    EXPECT_TRUE(link.BinaryRetry());
    EXPECT_EQ(requested(), range(0, 3));
    EXPECT_TRUE(link.DumpFailure().contains(QStringLiteral("timed out")));
    EXPECT_TRUE(log.contains(QStringLiteral("= timeout =")));
}

TEST_F(Download, ErrorReplyToABlockReadIsItsLastWord)
{
    memory.setImage(usedImage(30));
    struct Case {
        const char *name;
        char status; // of the answer to block 3
        std::optional<Fault> fault;
        bool refusal; // taken as the instrument's last word on that block
    };
    const Case cases[] = {
        {"NAK", SimFrame::NAK, std::nullopt, true},
        {"SUB", SimFrame::SUB, std::nullopt, true},
        {"NAK in two parts", SimFrame::NAK, Fault::Split, true},
        // A garbled answer says nothing: the read waits for its time-out.
        {"NAK with a bad checksum", SimFrame::NAK, Fault::BadChecksum, false},
    };
    char status = 0;
    sim.setHandler("EP,R,", [&](const QByteArray &p) {
        if (p == "0003")
            return InstrumentSimulator::Answer::WithStatus(status);
        InstrumentSimulator::Answer a;
        a.raw =
            SimFrame::BlockReply(p.toInt(nullptr, 16), memory.image().mid(p.toInt(nullptr, 16) * 512, 512));
        return a;
    });
    sim.setSplit(6, 20);
    clsInstrument model;
    auto timeouts = [&] { return log.lines().filter(QStringLiteral("= timeout =")).size(); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        status = c.status;
        sim.clearFaults();
        sim.clearLog();
        if (c.fault)
            sim.injectFault(*c.fault, 1, "EP,R,0003");
        const qsizetype timeoutsBefore = timeouts();
        EXPECT_FALSE(link.GetBinDump(image, 0, 10));
        // Asked for once: a refusal costs that block alone and the read goes
        // on; a garbled answer ends the read at its time-out.
        EXPECT_EQ(requested(), c.refusal ? range(0, 10) : range(0, 3));
        EXPECT_EQ(link.FailedBlocks(), QList<int>{3});
        EXPECT_EQ(link.BinaryRetry(), !c.refusal) << "only a time-out asks for the retry";
        EXPECT_EQ(timeouts() - timeoutsBefore, c.refusal ? 0 : 1);
        EXPECT_EQ(link.DumpFailure().contains(QStringLiteral("refused")), c.refusal)
            << link.DumpFailure().toStdString();
        EXPECT_EQ(link.Status(), uclZnif::StatusIdle);
        // The next read is answered first time.
        const qint64 logBegan = linktest::clearLogOnceArrived(sim, link.Resends());
        EXPECT_TRUE(link.GetInstPart("IN,R,", &model));
        EXPECT_TRUE(sentframes::InOrderAllowingResends(sim.commands(), {"IN,R,"}, link.Resends(), logBegan));
        EXPECT_TRUE(sim.acks().isEmpty()) << "nothing of the block's reply is taken for the read's";
    }
}

TEST_F(Download, RestOfAnAbandonedReplyIsDiscardedBeforeTheNextCommand)
{
    memory.setImage(usedImage(30));
    clsInstrument model;
    struct Case {
        const char *name;
        QByteArray command;         // the answer given up on
        std::optional<Fault> fault; // played on that answer
        bool cancel;                // the operator cancels (else a time-out)
        std::function<bool(TestLink &)> operation;
    };
    auto blocks = [this](TestLink &l) { return l.GetBinDump(image, 0, 10); };
    const Case cases[] = {
        {"cancel as the block is asked for", "EP,R,0003", std::nullopt, true, blocks},
        {"cancel between the parts of a block", "EP,R,0003", Fault::Split, true, blocks},
        {"block time-out", "EP,R,0003", Fault::Silence, false, blocks},
        {"cancel during a text read", "VS,R,", std::nullopt, true,
         [&model](TestLink &l) { return l.GetRomNo(&model); }},
    };
    sim.setSplit(200, 20);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearFaults();
        sim.clearLog();
        if (c.fault)
            sim.injectFault(*c.fault, 1, c.command);
        QObject scope; // ends this case's connections
        bool gaveUp = false;
        bool answered = false; // the next command has gone out
        qint64 late = 0;       // bytes of the answer that come after the link gave up on it
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &scope, [&](const QByteArray &t) {
            if (c.cancel && !c.fault && t == c.command) {
                link.setCancel(true);
                gaveUp = true;
            }
        });
        QObject::connect(&sim, &InstrumentSimulator::transmit, &scope, [&](const QByteArray &bytes) {
            if (c.fault == Fault::Split && !gaveUp && bytes.size() == WireFrame::BlockReplySize - 200) {
                link.setCancel(true); // the first 200 bytes are in, the rest on its way
                gaveUp = true;
            }
            if (gaveUp && !answered)
                late += bytes.size();
        });
        const qsizetype linesBefore = log.lines().size();

        EXPECT_FALSE(c.operation(link));
        EXPECT_EQ(sim.commands().last(), c.command);
        answered = true; // the simulator has sent all of its old answer by now
        const qint64 logBegan = linktest::clearLogOnceArrived(sim, link.Resends());
        EXPECT_TRUE(link.GetInstPart("IN,R,", &model));
        // One read, sent again only if its answer was late, and no negative
        // acknowledgement: nothing of the old answer is taken for the read's.
        EXPECT_TRUE(sentframes::InOrderAllowingResends(sim.commands(), {"IN,R,"}, link.Resends(), logBegan));
        EXPECT_TRUE(sim.acks().isEmpty());
        EXPECT_FALSE(link.Draining());
        const QStringList lines =
            log.lines().mid(linesBefore).filter(QStringLiteral("abandoned reply discarded"));
        if (late > 0) {
            EXPECT_EQ(
                lines,
                QStringList{QStringLiteral("<<< %1 bytes of an abandoned reply discarded >>>").arg(late)});
        } else {
            EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST_F(Download, WaitForAnAbandonedReplyIsBoundedAndHonoursCancel)
{
    memory.setImage(usedImage(30));
    clsInstrument model;
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel during the wait" : "a line that never falls quiet");
        sim.clearFaults();
        sim.clearLog();
        // Block 3 is given up on as it is asked for, and its answer never comes.
        sim.injectFault(Fault::Silence, 1, "EP,R,0003");
        QObject scope;
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &scope, [&](const QByteArray &t) {
            if (t == "EP,R,0003")
                link.setCancel(true);
        });
        EXPECT_FALSE(link.GetBinDump(image, 0, 10));
        ASSERT_TRUE(link.Draining());
        const qint64 logBegan = linktest::clearLogOnceArrived(sim, link.Resends());

        QTimer noise;
        if (cancel) {
            QTimer::singleShot(30, &scope, [&] { link.setCancel(true); });
        } else {
            noise.setInterval(5);
            QObject::connect(&noise, &QTimer::timeout, &scope,
                             [&] { line->deliver(QByteArray(1, char(0xFF))); });
            QObject::connect(&sim, &InstrumentSimulator::commandReceived, &noise, &QTimer::stop);
            noise.start();
        }
        const bool read = link.GetInstPart("IN,R,", &model);
        if (cancel) {
            // Nothing goes out once the operator has cancelled.
            EXPECT_FALSE(read);
            EXPECT_EQ(link.Status(), uclZnif::StatusCancelled);
            EXPECT_TRUE(sim.commands().isEmpty());
            EXPECT_TRUE(link.Draining()) << "the next command still waits for the line";
        } else {
            // The wait ends at its bound and the read goes out (again only
            // where its answer was late).
            EXPECT_TRUE(read);
            EXPECT_TRUE(
                sentframes::InOrderAllowingResends(sim.commands(), {"IN,R,"}, link.Resends(), logBegan));
            EXPECT_FALSE(link.Draining());
        }
        // Whatever is left is drained before the next case starts.
        EXPECT_TRUE(linktest::waitUntil([&] { return link.GetInstPart("IN,R,", &model); }));
    }
}

TEST_F(Download, RecordProbe)
{
    link.setBinDumpPath(image);
    QByteArray img(SimMemory::ImageSize, char(0xFF));
    img.replace(0, 256, pattern(256, 1));         // block 0: used, erased
    img.replace(512 + 256, 256, pattern(256, 2)); // block 1: erased, used
    img.replace(1024, 512, pattern(512, 3));      // block 2: used
    img[3 * 512 + 300] = 0x00;                    // block 3: one byte in record 1 of 16-byte records
    ASSERT_TRUE(writeFile(image, img));
    struct Case {
        int block, size;
        bool stop;
        int expected;
    };
    const Case cases[] = {
        {0, 256, true, 3}, {0, 256, false, 3}, {1, 256, true, 1},  {1, 256, false, 3},
        {2, 256, true, 2}, {2, 512, false, 2}, {4, 256, false, 1}, {4, 512, true, 1},
        {3, 16, false, 3}, {3, 512, false, 2}, {3, 0, false, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(link.inRecord(qint64(c.block) * 512, c.size, c.stop), c.expected)
            << c.block << " " << c.size << " " << c.stop;
}

// ------------------------------------------------------------- FRAM listing

TEST(DumpListing, FormatDumpLine)
{
    EXPECT_EQ(uclZnif::FormatDumpLine(QStringLiteral("41424344000102037E7F202E2F30313A")),
              QStringLiteral("41 42 43 44 00 01 02 03  7E 7F 20 2E 2F 30 31 3A   ABCD....~. ./01:"));
}

TEST_F(Download, FramListingOfAllPages)
{
    const QString path = dir.filePath(QStringLiteral("DumpEF.DAT"));
    ASSERT_TRUE(writeFile(path, "old listing"));
    for (int i = 0; i < memory.fram().size(); ++i)
        memory.fram()[i] = char(i & 0xFF);
    memory.fram().replace(0x41 * 128, 16, "MORVEX FRAM TEXT");
    // Page 2 answers 40 digits: one full line and one filled up with F.
    sim.setHandler("EF,R,", [this, inner = InstrumentSimulator::Handler()](const QByteArray &p) {
        if (p == "0002")
            return InstrumentSimulator::Answer::Ack("0002,00112233445566778899AABBCCDDEEFF01234567");
        return InstrumentSimulator::Answer::Ack(
            p + ',' + memory.fram().mid(p.toInt(nullptr, 16) * 128, 128).toHex().toUpper());
    });
    ASSERT_TRUE(link.GetRomDump2(path));
    const QStringList lines = QString::fromUtf8(readFile(path)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), QStringLiteral(";\tMORVEX Data Logger Program"));
    EXPECT_TRUE(lines.value(1).startsWith(QStringLiteral(";\tFRAM Dump (EF) List ")));
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_TRUE(lines.value(lines.size() - 2).startsWith(QStringLiteral(";\tTotal Download Time = 00:00:")));
    // 255 pages of 8 lines and page 2 of 2 lines: 2042 lines, 128 listing pages.
    EXPECT_EQ(lines.count(QStringLiteral(
                  "Adrs   +0 +1 +2 +3 +4 +5 +6 +7  +8 +9 +A +B +C +D +E +F   List Of ASCII   ")),
              128);
    EXPECT_TRUE(lines.contains(
        QStringLiteral("000100 00 11 22 33 44 55 66 77  88 99 AA BB CC DD EE FF   ..\"3DUfw........")));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("000110 01 23 45 67 FF FF FF FF  FF FF FF FF FF FF FF FF   .#Eg............")));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("002080 4D 4F 52 56 45 58 20 46  52 41 4D 20 54 45 58 54   MORVEX FRAM TEXT")));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("007FF0 F0 F1 F2 F3 F4 F5 F6 F7  F8 F9 FA FB FC FD FE FF   ................")));
    // The last listing page is filled up with erased lines.
    EXPECT_EQ(lines.value(lines.size() - 5),
              QStringLiteral("008050 FF FF FF FF FF FF FF FF  FF FF FF FF FF FF FF FF   ................"));
    EXPECT_EQ(messages.last(), QStringLiteral("Get Dump 007F60-00805F"));
    EXPECT_EQ(link.DumpLinePos(), 0);
}

TEST_F(Download, FramListingStopsAtARefusedPage)
{
    const QString path = dir.filePath(QStringLiteral("DumpEF.DAT"));
    sim.injectFault(Fault::Nak, -1, "EF,R,0003");
    link.setRetry(0);
    EXPECT_FALSE(link.GetRomDump2(path));
    const QStringList lines = QString::fromUtf8(readFile(path)).split(QStringLiteral("\r\n"));
    // Pages 0 to 2 (24 lines) and the filled-up rest of the second listing page.
    EXPECT_EQ(lines.count(QStringLiteral(
                  "Adrs   +0 +1 +2 +3 +4 +5 +6 +7  +8 +9 +A +B +C +D +E +F   List Of ASCII   ")),
              2);
    EXPECT_TRUE(lines.contains(
        QStringLiteral("0001F0 FF FF FF FF FF FF FF FF  FF FF FF FF FF FF FF FF   ................")));
    EXPECT_TRUE(lines.value(lines.size() - 2).startsWith(QStringLiteral(";\tTotal Download Time = ")));
    EXPECT_EQ(link.Status(), uclZnif::StatusIdle);
}

// A listing that cannot reach the disk names the file and the system's
// reason, as the other causes do; a full disk shows only once the buffered
// rest is written.
TEST_F(Download, FramListingOnAFullDiskNamesFileAndReason)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    const LanguageScope english{modMain::TextLanguage::English};
    const QString path = QStringLiteral("/dev/full");
    EXPECT_FALSE(link.GetRomDump2(path));
    const QString failure = link.DumpFailure();
    const QString head = QStringLiteral("the listing file /dev/full could not be written: ");
    ASSERT_TRUE(failure.contains(head)) << failure.toStdString();
    const QString reason =
        failure.mid(failure.indexOf(head) + head.size()).section(QStringLiteral("; "), 0, 0);
    EXPECT_FALSE(reason.trimmed().isEmpty()) << failure.toStdString();
    EXPECT_FALSE(reason.contains(QStringLiteral("~2"))) << failure.toStdString();
    EXPECT_EQ(link.Status(), uclZnif::StatusIdle);
}

// ------------------------------------------------- the real serial code path

namespace {
struct PtyDownload : ::testing::Test {
    linktest::LogFolder log;
    QTemporaryDir dir;
    InstrumentSimulator sim;
    SimMemory memory{sim};
    SimPty pty{&sim};
    TestLink link;

    void SetUp() override
    {
        link.setDumpSettleTicks(0);
        ASSERT_TRUE(simlink::connectLink(link, pty, link.Retry()));
    }
};
} // namespace

TEST_F(PtyDownload, WholeImageComesBackByteForByte)
{
    const QString built = dir.filePath(QStringLiteral("built.DAT"));
    ASSERT_TRUE(ImageBuilder().save(built));
    ImageBuilder b;
    b.put(Area::History, 0, 0, pattern(512, 9));
    b.put(Area::IntervalTrend, 100, 0, pattern(4096, 10));
    b.put(0x3FFF00, pattern(256, 11));
    ASSERT_TRUE(b.save(built));
    ASSERT_TRUE(memory.loadImage(built));
    const QString image = dir.filePath(QStringLiteral("MORVEX.DAT"));
    ASSERT_TRUE(writeFile(image, QByteArray(SimMemory::ImageSize + 100, 'x')));
    ASSERT_TRUE(link.GetBinDump(image, 0, 8191));
    EXPECT_TRUE(readFile(image) == readFile(built));
}

TEST_F(PtyDownload, DisconnectMidDownloadFails)
{
    sim.injectFault(Fault::Disconnect, 1, "EP,R,0020");
    const QString image = dir.filePath(QStringLiteral("MORVEX.DAT"));
    EXPECT_FALSE(link.GetBinDump(image, 0, 100));
    EXPECT_FALSE(link.DumpFailure().isEmpty());
    EXPECT_EQ(sim.commands().last(), QByteArray("EP,R,0020"));
}

TEST(ReadBinDump, HandsTheImageToTheCollectionBetweenTheTwoDumpListLines)
{
    // A collection whose scan finds nothing usable: the hand-over still
    // answers true and writes both lines, the start line before the scan.
    struct Collection {
        QStringList *events;
        bool ReadBinaryLog(const QString &path)
        {
            *events << QStringLiteral("scan ") + path;
            return false;
        }
    };
    QStringList events;
    Collection collection{&events};
    EXPECT_TRUE(uclZnif::ReadBinDump(QStringLiteral("/data/MORVEX.DAT"), collection,
                                     [&events](const QString &line) { events << line; }));
    ASSERT_EQ(events.size(), 3);
    EXPECT_TRUE(events[0].startsWith(QLatin1String("--- Dump List Download Started. ---(")));
    EXPECT_EQ(events[1], QStringLiteral("scan /data/MORVEX.DAT"));
    EXPECT_TRUE(events[2].startsWith(QLatin1String("--- Dump List Download Finished. ---(")));
}

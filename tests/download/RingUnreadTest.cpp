// Wrapped interval and alarm trend rings of which a download could not read
// every block: every log that lies wholly in the blocks read good is stored,
// wherever the blocks not read lie (before the ring's gap, after it, in it,
// over the ring's end), and no log that touches one is. The expectation comes
// from where the encoder placed each log and which blocks were read good.
#include "InstrumentSimulator.h"
#include "SimFrame.h"
#include "SimPty.h"
#include "download/AutoDownload.h"
#include "download/DownloadPanelState.h"
#include "download/DownloadRoad.h"
#include "download/LogStoreSequence.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/CauseTexts.h"
#include "shared/ImageUnreadFile.h"
#include "shared/LogDatabase.h"
#include "shared/MemoryMap.h"
#include "support/LinkTestSupport.h"
#include "support/RoadTestSupport.h"
#include "support/TrendTestSupport.h"
#include "support/WrappedRings.h"

#include <QFile>
#include <QHash>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

using wrappedring::RingImage;

namespace {

constexpr int kIntervalTypes = 1; // Log_head.Types of an interval trend
constexpr int kAlarmTypes = 2;    // of an alarm trend

constexpr int kIntervalFirstBlock = MemoryMap::IntervalTrend.base / wrappedring::kBlockSize; // 0800
constexpr int kIntervalLastBlock = MemoryMap::ImageSize / wrappedring::kBlockSize - 1;       // 1FFF
constexpr int kAlarmFirstBlock = MemoryMap::AlarmTrend.base / wrappedring::kBlockSize;       // 0100
constexpr int kAlarmUnitBlocks = MemoryMap::AlarmTrend.unitSize / wrappedring::kBlockSize;   // 32

// The LogNo of every stored log of one kind, in LogNo order, with its sample count.
struct StoredKind {
    QList<int> logNos;
    QHash<int, qint64> samples;
};

StoredKind storedOfType(int types)
{
    StoredKind out;
    LogDatabase db;
    EXPECT_TRUE(db.open(AppGlobals::DatabasePath));
    QList<DbRow> rows;
    EXPECT_TRUE(db.select(
        QStringLiteral("SELECT LogNo, Dcount FROM Log_head WHERE Types = %1 ORDER BY LogNo").arg(types), {},
        rows));
    for (const DbRow &r : rows) {
        out.logNos << r.value(0).toInt();
        out.samples[r.value(0).toInt()] = r.value(1).toLongLong();
    }
    return out;
}

std::string listText(const QList<int> &v)
{
    std::string s;
    for (const int n : v)
        s += std::to_string(n) + " ";
    return s;
}

QList<int> sortedList(const QSet<int> &set)
{
    QList<int> v(set.begin(), set.end());
    std::sort(v.begin(), v.end());
    return v;
}

// The stored logs of the kind are exactly the expected ones, each whole.
void expectStored(const RingImage &ring, int types, const QList<int> &expected)
{
    const StoredKind got = storedOfType(types);
    EXPECT_EQ(got.logNos, expected) << "stored: " << listText(got.logNos)
                                    << "\nexpected: " << listText(expected);
    for (const wrappedring::PlacedLog &l : ring.logs)
        if (got.samples.contains(l.logNo)) {
            EXPECT_EQ(got.samples.value(l.logNo), l.samples) << "log " << l.logNo << " stored cut short";
        }
}

clsInstrument ringInstrument()
{
    clsInstrument instrument;
    instrument.setSerialNo(QString::fromLatin1(wrappedring::kSerial));
    return instrument;
}

// Stores the image as a download that could not read `unread` leaves it.
LogStore::Result storeWithUnread(TrendDataScope &scope, const RingImage &ring, const QSet<int> &unread)
{
    EXPECT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    const QString path = scope.file(QStringLiteral("MORVEX.DAT"));
    EXPECT_TRUE(simlink::writeFile(path, wrappedring::withBlocksBlank(ring.bytes, unread)));
    LogStore::Options o;
    o.info = [](const QString &, Severity) {};
    o.commLog = [](const QString &) {};
    o.databasePath = AppGlobals::DatabasePath;
    o.unreadBytes = wrappedring::spansOf(unread);
    clsInstrument instrument = ringInstrument();
    return LogStore::Run(path, &instrument, o);
}

// The issue's ring: 100 interval logs from block 1770 on, round the end of
// the area to block 0933 or so; the newest at 0800.., the oldest at 1770..1FFF.
RingImage issueIntervalRing()
{
    return wrappedring::intervalRing(0x1770 * wrappedring::kBlockSize, 100,
                                     [](int n) { return 2900 + (n * 37) % 500; });
}

// The page after the newest log, as the encoder left it.
int newestEndBlock(const RingImage &ring)
{
    return ring.logs.last().blocks.last();
}

// Alarm trends in every unit but 4: the oldest in 5..9, the newest in 0..3.
RingImage wrappedAlarmRing()
{
    return wrappedring::alarmRing({5, 6, 7, 8, 9, 0, 1, 2, 3});
}

int alarmUnitBlock(int unit, int block = 0)
{
    return kAlarmFirstBlock + unit * kAlarmUnitBlocks + block;
}

// The alarm trend ring begun in any unit, 1 to 3 units erased after the newest.
RingImage randomAlarmRing(QRandomGenerator &rng)
{
    const int first = int(rng.bounded(10));
    const int used = 10 - 1 - int(rng.bounded(3));
    QList<int> units;
    for (int i = 0; i < used; ++i)
        units << (first + i) % 10;
    return wrappedring::alarmRing(units);
}

struct UnreadCase {
    const char *name;
    bool alarms; // the alarm trend ring, else the interval ring
    std::function<QSet<int>(const RingImage &)> unread;
};

void PrintTo(const UnreadCase &c, std::ostream *os)
{
    *os << c.name;
}

const UnreadCase kUnreadCases[] = {
    // The issue's download: block 1B58 refused, the rest of the transfer not
    // read; the last block, fetched first, read.
    {"IntervalOldPartToTheEnd", false,
     [](const RingImage &) { return wrappedring::blockRange(0x1B58, 0x1FFE); }},
    // Refused in the newest part: the gap itself is not read.
    {"IntervalNewestPartToTheEnd", false,
     [](const RingImage &r) {
         return wrappedring::blockRange((kIntervalFirstBlock + newestEndBlock(r)) / 2, 0x1FFE);
     }},
    {"IntervalOneOldBlock", false, [](const RingImage &) { return QSet<int>{0x1B58}; }},
    {"IntervalOneNewestBlock", false, [](const RingImage &r) { return QSet<int>{newestEndBlock(r) - 40}; }},
    // The first block of the ring: the newest part begins unread.
    {"IntervalFirstBlock", false, [](const RingImage &) { return QSet<int>{kIntervalFirstBlock}; }},
    // The last block: the log across the ring's end is lost, no other.
    {"IntervalLastBlock", false, [](const RingImage &) { return QSet<int>{kIntervalLastBlock}; }},
    // The whole gap and the newest log's last block.
    {"IntervalTheGap", false,
     [](const RingImage &r) { return wrappedring::blockRange(newestEndBlock(r), 0x1770 - 1); }},
    {"IntervalOldAndNewest", false,
     [](const RingImage &r) {
         return wrappedring::blockRange(0x1C00, 0x1C03) + wrappedring::blockRange(0x0850, 0x0851) +
                QSet<int>{newestEndBlock(r)};
     }},
    // Alarm trends: a unit's first block refused ends the fetch of the ring.
    {"AlarmOldUnitToTheEnd", true,
     [](const RingImage &) { return wrappedring::blockRange(alarmUnitBlock(7), alarmUnitBlock(10) - 1); }},
    {"AlarmNewestUnitToTheEnd", true,
     [](const RingImage &) { return wrappedring::blockRange(alarmUnitBlock(2), alarmUnitBlock(10) - 1); }},
    // A block inside a unit refused: the rest of its transfer not read.
    {"AlarmInsideAnOldUnit", true,
     [](const RingImage &) { return wrappedring::blockRange(alarmUnitBlock(6, 9), alarmUnitBlock(6, 16)); }},
    {"AlarmInsideANewestUnit", true,
     [](const RingImage &) { return wrappedring::blockRange(alarmUnitBlock(1, 20), alarmUnitBlock(1, 27)); }},
    // First blocks of units not read, the rest read: never the ring's gap.
    {"AlarmFirstBlocksBeforeAndAfterTheGap", true,
     [](const RingImage &) {
         return QSet<int>{alarmUnitBlock(0), alarmUnitBlock(2), alarmUnitBlock(6)};
     }},
    {"AlarmTheGapAndAnOldUnit", true,
     [](const RingImage &) {
         return QSet<int>{alarmUnitBlock(4), alarmUnitBlock(5)};
     }},
};

class RingUnreadStore : public ::testing::TestWithParam<UnreadCase> {};

} // namespace

// The store of an image whose unread blocks are blank, handed the spans not
// read: exactly the logs lying wholly in the blocks read are stored, whole.
TEST_P(RingUnreadStore, EveryLogWhollyReadIsStored)
{
    const UnreadCase &c = GetParam();
    const RingImage ring = c.alarms ? wrappedAlarmRing() : issueIntervalRing();
    if (!c.alarms) {
        // The ring as the issue has it: wrapped, the newest before the gap.
        ASSERT_EQ(ring.logs.first().blocks.first(), 0x1770);
        ASSERT_GT(newestEndBlock(ring), kIntervalFirstBlock + 200);
        ASSERT_LT(newestEndBlock(ring) + 100, 0x1770);
    }
    const QSet<int> unread = c.unread(ring);
    const QList<int> expected = wrappedring::wholeIn(ring, [&](int b) { return !unread.contains(b); });
    ASSERT_LT(expected.size(), ring.logs.size()) << "the case leaves out no log";

    TrendDataScope scope;
    const LogStore::Result r = storeWithUnread(scope, ring, unread);
    EXPECT_TRUE(r.committed);
    const LogStore::KindReport *k = r.report(c.alarms ? LogStore::Kind::Alarms : LogStore::Kind::Intervals);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->failed, 0);
    expectStored(ring, c.alarms ? kAlarmTypes : kIntervalTypes, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RingUnreadStore, ::testing::ValuesIn(kUnreadCases),
                         [](const ::testing::TestParamInfo<UnreadCase> &i) {
                             return std::string(i.param.name);
                         });

// Rings placed at random, wrapped or not, and blocks not read at random: a
// stretch to the end of the area as a refused block leaves it, or holes as
// a later attempt leaves them. Fixed seeds.
TEST(RingUnreadStore, RandomRingsAndBlocksNotRead)
{
    QRandomGenerator rng(108);
    for (int round = 0; round < 24; ++round) {
        const bool alarms = round % 3 == 2;
        RingImage ring;
        if (alarms) {
            ring = randomAlarmRing(rng);
        } else {
            const int firstBlock =
                kIntervalFirstBlock + int(rng.bounded(kIntervalLastBlock - kIntervalFirstBlock));
            const int count = 10 + int(rng.bounded(60));
            const int base = 500 + int(rng.bounded(4000));
            ring = wrappedring::intervalRing(quint32(firstBlock) * wrappedring::kBlockSize, count,
                                             [&](int n) { return base + (n * 131) % 700; });
        }
        const int areaFirst = alarms ? kAlarmFirstBlock : kIntervalFirstBlock;
        const int areaLast = alarms ? alarmUnitBlock(10) - 1 : kIntervalLastBlock;
        QSet<int> unread;
        if (rng.bounded(2) == 0) {
            // Refused at a block; the rest of the fetch not read (the
            // interval area's last block was fetched first).
            const int at = areaFirst + int(rng.bounded(areaLast - areaFirst + 1));
            unread = wrappedring::blockRange(at, alarms ? areaLast : qMax(at, areaLast - 1));
        } else {
            for (int holes = 1 + int(rng.bounded(3)); holes > 0; --holes) {
                const int at = areaFirst + int(rng.bounded(areaLast - areaFirst + 1));
                unread += wrappedring::blockRange(at, qMin(areaLast, at + int(rng.bounded(40))));
            }
        }
        const QList<int> expected = wrappedring::wholeIn(ring, [&](int b) { return !unread.contains(b); });
        SCOPED_TRACE("round " + std::to_string(round) + (alarms ? " alarm trends" : " interval trends") +
                     ", first log at block " + std::to_string(ring.logs.first().blocks.first()) + ", " +
                     std::to_string(ring.logs.size()) + " logs, " + std::to_string(expected.size()) +
                     " wholly read, blocks not read: " + listText(sortedList(unread)));
        TrendDataScope scope;
        const LogStore::Result r = storeWithUnread(scope, ring, unread);
        EXPECT_TRUE(r.committed);
        expectStored(ring, alarms ? kAlarmTypes : kIntervalTypes, expected);
    }
}

namespace {

// The simulator with a ring image on a pseudo-terminal and the link connected
// to it; which blocks it answered with the block itself, whole and good.
struct RingRig {
    TrendDataScope scope;
    InstrumentSimulator sim;
    SimPty pty{&sim};
    uclZnif link;
    clsInstrument instrument;
    roadtest::Recorder rec;
    std::unique_ptr<roadtest::StallClock> stall;
    QString imagePath = scope.file(QStringLiteral("MORVEX.DAT"));
    QList<int> asked;
    QSet<int> good;
    QByteArray pending;

    bool start(const QByteArray &image)
    {
        sim.instrument().image = image;
        if (!modMain::CreateLogDatabase(AppGlobals::DatabasePath) || !roadtest::connectLink(link, pty))
            return false;
        linktest::clearLogOnceArrived(sim, link.Resends());
        link.setDumpSettleTicks(0);
        stall = std::make_unique<roadtest::StallClock>(sim, link);
        DownloadPanelState::RunState = DownloadPanelState::RunIdle;
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &link, [this](const QByteArray &t) {
            judge();
            if (t.startsWith("EP,R,"))
                asked << t.mid(5, 4).toInt(nullptr, 16);
        });
        QObject::connect(&sim, &InstrumentSimulator::transmit, &link,
                         [this](const QByteArray &bytes) { pending += bytes; });
        return true;
    }
    // The answer to the last block asked for, once nothing more belongs to it.
    void judge()
    {
        if (!asked.isEmpty()) {
            const int b = asked.last();
            if (pending == SimFrame::BlockReply(b, sim.instrument().image.mid(qint64(b) * 512, 512)))
                good.insert(b);
        }
        pending.clear();
    }
};

struct SimCase {
    const char *name;
    bool alarms;
    int refused; // the block refused once
    bool completelyRead = false;
};

void PrintTo(const SimCase &c, std::ostream *os)
{
    *os << c.name;
}

const SimCase kSimCases[] = {
    {"IntervalOldPart", false, 0x1B58},
    {"IntervalNewestPart", false, 0x0880},
    {"AlarmOldUnit", true, alarmUnitBlock(7, 5)},
    {"AlarmNewestUnit", true, alarmUnitBlock(1, 5)},
    {"AlarmOldUnitsFirstBlock", true, alarmUnitBlock(8)},
    // The whole memory in order: the refused block is not read, the blocks
    // after it are.
    {"IntervalOldPartWholeMemory", false, 0x1B58, true},
    {"IntervalNewestPartWholeMemory", false, 0x0880, true},
    {"AlarmNewestUnitWholeMemory", true, alarmUnitBlock(1, 5), true},
};

// Downloads the ring from the simulator refusing the block once; the logs
// expected are those whose blocks were all answered good.
QList<int> downloadRefusing(RingRig &rig, const RingImage &ring, int refused, bool completelyRead)
{
    EXPECT_TRUE(rig.start(ring.bytes));
    EXPECT_TRUE(DownloadRoad::DownloadInstrumentInfo(rig.link, rig.instrument, rig.rec.hooks()));
    const QByteArray request = "EP,R," + QByteArray::number(refused, 16).toUpper().rightJustified(4, '0');
    rig.sim.injectFault(InstrumentSimulator::Fault::Nak, 1, request);
    const DownloadRoad::LogsResult r =
        DownloadRoad::DownloadLogs(rig.link, rig.instrument, rig.imagePath, completelyRead, rig.rec.hooks());
    rig.judge();
    EXPECT_EQ(r.outcome, DownloadRoad::LogsResult::Failed);
    EXPECT_FALSE(r.retried);
    EXPECT_TRUE(r.storeRan);
    EXPECT_TRUE(rig.asked.contains(refused));
    EXPECT_FALSE(rig.good.contains(refused));
    return wrappedring::wholeIn(ring, [&](int b) { return rig.good.contains(b); });
}

class RingBlockRefused : public ::testing::TestWithParam<SimCase> {};

} // namespace

// A used-parts download from the simulator refusing one block of a wrapped
// ring once: the download fails, and exactly the logs whose blocks were all
// answered good are stored, whole.
TEST_P(RingBlockRefused, EveryLogAnsweredWholeIsStored)
{
    const SimCase &c = GetParam();
    const RingImage ring = c.alarms ? wrappedAlarmRing() : issueIntervalRing();
    RingRig rig;
    const QList<int> expected = downloadRefusing(rig, ring, c.refused, c.completelyRead);
    ASSERT_FALSE(HasFailure());
    ASSERT_LT(expected.size(), ring.logs.size());
    ASSERT_FALSE(expected.isEmpty());
    expectStored(ring, c.alarms ? kAlarmTypes : kIntervalTypes, expected);
    if (!c.alarms && c.refused > newestEndBlock(ring)) {
        // Refused in the old part: the newest logs, read whole, are among them.
        EXPECT_TRUE(expected.contains(ring.logs.last().logNo));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RingBlockRefused, ::testing::ValuesIn(kSimCases),
                         [](const ::testing::TestParamInfo<SimCase> &i) {
                             return std::string(i.param.name);
                         });

// Rings placed at random, and a block of a log refused at random, through
// the simulator. Fixed seed.
TEST(RingBlockRefused, RandomRingsAndRefusedBlocks)
{
    QRandomGenerator rng(1108);
    for (int round = 0; round < 8; ++round) {
        const bool alarms = round % 2 == 1;
        RingImage ring;
        if (alarms) {
            ring = randomAlarmRing(rng);
        } else {
            // As the instrument fills its ring: from the first page on, or
            // wrapped round the top (each log takes nine blocks or more).
            const bool wrapped = rng.bounded(3) != 0;
            const int firstBlock =
                wrapped ? kIntervalLastBlock + 1 - 64 - int(rng.bounded(400)) : kIntervalFirstBlock;
            ring = wrappedring::intervalRing(quint32(firstBlock) * wrappedring::kBlockSize, 60,
                                             [&](int n) { return 1000 + (n * 211) % 3000; });
            ASSERT_EQ(ring.logs.last().last < ring.logs.first().first, wrapped);
        }
        const wrappedring::PlacedLog &hit = ring.logs[int(rng.bounded(int(ring.logs.size())))];
        const int refused = hit.blocks[int(rng.bounded(int(hit.blocks.size())))];
        const bool completelyRead = rng.bounded(4) == 0;
        SCOPED_TRACE("round " + std::to_string(round) + (alarms ? " alarm trends" : " interval trends") +
                     ", first log at block " + std::to_string(ring.logs.first().blocks.first()) + ", " +
                     std::to_string(ring.logs.size()) + " logs, block " + std::to_string(refused) +
                     " refused" + (completelyRead ? ", whole memory" : ""));
        RingRig rig;
        const QList<int> expected = downloadRefusing(rig, ring, refused, completelyRead);
        ASSERT_FALSE(HasFailure());
        EXPECT_FALSE(expected.contains(hit.logNo));
        expectStored(ring, alarms ? kAlarmTypes : kIntervalTypes, expected);
    }
}

// A used-parts download from the simulator refusing one block once, where
// that block is the only one lost: the logs stored are every log none of
// whose blocks is the refused one, as the encoder placed them (not as the
// download went on to ask for the rest). The alarm trend ring of two
// recordings (units 0 and 1, the rest erased) with the first unit's first
// block refused: the second recording is stored. The wrapped interval ring
// with its last block, 1FFF, refused (fetched first, it says nothing of how
// full the ring is): the log across the ring's end is lost, every other is
// stored.
TEST(RingBlockRefused, TheRefusedBlockCostsOnlyTheLogsOnIt)
{
    struct Case {
        const char *name;
        bool alarms;
        RingImage ring;
        int refused;
    };
    const Case cases[] = {
        {"two alarm recordings, the first unit's first block", true, wrappedring::alarmRing({0, 1}),
         alarmUnitBlock(0)},
        {"the wrapped interval ring's last block", false, issueIntervalRing(), kIntervalLastBlock},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<int> expected = wrappedring::wholeIn(c.ring, [&](int b) { return b != c.refused; });
        ASSERT_EQ(expected.size(), c.ring.logs.size() - 1) << "one log on the refused block";
        if (c.alarms) {
            ASSERT_EQ(expected, QList<int>{2});
        } else {
            ASSERT_LT(c.ring.logs.last().last, c.ring.logs.first().first) << "the ring has not wrapped";
        }
        RingRig rig;
        downloadRefusing(rig, c.ring, c.refused, false);
        expectStored(c.ring, c.alarms ? kAlarmTypes : kIntervalTypes, expected);
    }
}

namespace {

struct CutImageCase {
    const char *name;
    int refused; // the block refused once
    bool gapNotRead;
    bool completelyRead = false; // the whole memory, in order
};

void PrintTo(const CutImageCase &c, std::ostream *os)
{
    *os << c.name;
}

const CutImageCase kCutImageCases[] = {
    // The issue's ring, block 1B58 refused: the rest of the old part is not
    // read, the gap behind the newest log is.
    {"RefusedInTheOldPart", 0x1B58, false},
    // Refused in the newest part: the rest of the ring, the whole gap with
    // it, is not read.
    {"RefusedInTheNewestPartGapNotRead", 0x0880, true},
    // The image's last block, 1FFF, refused as the whole memory is read in
    // order: the list's last span ends where the image does.
    {"LastBlockOfTheImageRefused", kIntervalLastBlock, false, true},
};

class CutImageImport : public ::testing::TestWithParam<CutImageCase> {};

// The logs the import of the image at imagePath (by the debug mode's import:
// the image where it lies, or another file copied there) stores into a data
// folder and database of their own, with what it said.
QList<int> importedIntervals(const QString &source, const QString &imagePath, clsInstrument &instrument,
                             roadtest::Recorder &rec, bool *imageOk = nullptr)
{
    EXPECT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    const DownloadRoad::ImportResult r =
        DownloadRoad::ImportImage(source, imagePath, &instrument, rec.hooks());
    if (imageOk)
        *imageOk = r.imageOk;
    return storedOfType(kIntervalTypes).logNos;
}

} // namespace

// A used-parts download from the simulator refusing one block of the wrapped
// interval ring leaves its image in MORVEX.DAT's place. The import of that
// file stores exactly the logs the download stored, those whose blocks the
// simulator all answered good, each whole: where it lies, and from the
// time-stamped copy the service mode keeps of it.
TEST_P(CutImageImport, StoresExactlyTheLogsTheDownloadStored)
{
    const CutImageCase &c = GetParam();
    const RingImage ring = issueIntervalRing();
    RingRig rig;
    const QList<int> expected = downloadRefusing(rig, ring, c.refused, c.completelyRead);
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_LT(expected.size(), ring.logs.size());
    // The list names the refused block, and reads back as the image's own.
    const ImageUnreadFile::Found listed = ImageUnreadFile::ForImage(rig.imagePath);
    ASSERT_EQ(listed.state, ImageUnreadFile::Found::State::Cut) << listed.why.toStdString();
    const qint64 refusedBegin = qint64(c.refused) * wrappedring::kBlockSize;
    EXPECT_TRUE(std::any_of(listed.spans.begin(), listed.spans.end(), [&](const ImageSpan &span) {
        return span.begin <= refusedBegin && refusedBegin + wrappedring::kBlockSize <= span.end;
    }));
    if (c.refused == kIntervalLastBlock) {
        ASSERT_FALSE(listed.spans.isEmpty());
        EXPECT_EQ(listed.spans.last().end, MemoryMap::ImageSize);
    }
    // The gap behind the newest log, as the simulator answered it.
    bool gapRead = true;
    for (int b = newestEndBlock(ring) + 1; b < 0x1770; ++b)
        gapRead = gapRead && rig.good.contains(b);
    ASSERT_EQ(gapRead, !c.gapNotRead);
    expectStored(ring, kIntervalTypes, expected);
    ASSERT_TRUE(QFile::exists(ImageUnreadFile::SidePath(rig.imagePath)));

    {
        TrendDataScope fresh;
        roadtest::Recorder rec;
        EXPECT_EQ(importedIntervals(rig.imagePath, rig.imagePath, rig.instrument, rec), expected);
        expectStored(ring, kIntervalTypes, expected);
        EXPECT_TRUE(rec.hasLine(roadtest::text(20180, {rig.imagePath}), Severity::Failure));
    }

    // The service mode's copy under its time-stamped name, imported from there.
    QString stamped;
    QString why;
    ASSERT_TRUE(
        AutoDownload::RenameWithStamp(rig.imagePath, QStringLiteral("20240301120000"), &stamped, &why))
        << why.toStdString();
    EXPECT_FALSE(QFile::exists(ImageUnreadFile::SidePath(rig.imagePath)));
    {
        TrendDataScope fresh;
        roadtest::Recorder rec;
        const QString imagePath = fresh.file(QStringLiteral("MORVEX.DAT"));
        EXPECT_EQ(importedIntervals(stamped, imagePath, rig.instrument, rec), expected);
        expectStored(ring, kIntervalTypes, expected);
        // The copy in the image's place carries the list too.
        EXPECT_EQ(ImageUnreadFile::ForImage(imagePath).state, ImageUnreadFile::Found::State::Cut);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CutImageImport, ::testing::ValuesIn(kCutImageCases),
                         [](const ::testing::TestParamInfo<CutImageCase> &i) {
                             return std::string(i.param.name);
                         });

namespace {

// Every log the database holds, of any kind.
qint64 storedLogCount()
{
    LogDatabase db;
    EXPECT_TRUE(db.open(AppGlobals::DatabasePath));
    QList<DbRow> rows;
    EXPECT_TRUE(db.select(QStringLiteral("SELECT COUNT(*) FROM Log_head"), {}, rows));
    return rows.isEmpty() ? -1 : rows.first().value(0).toLongLong();
}

} // namespace

// The list of what a cut download did not read belongs to that image alone,
// and an image beside a list that does not name it has a history nobody
// knows: its import says so and stores nothing, never takes it as whole.
// The list edited (one digit of its image's digest changed), and an earlier
// list left beside the whole image of a later download (a stop between the
// image put in place and the list removed); a list that cannot be read is
// told the same way.
TEST(CutImageImport, ListBelongsToItsImageAndADamagedOneIsTold)
{
    const RingImage ring = issueIntervalRing();
    RingRig rig;
    const QList<int> expected = downloadRefusing(rig, ring, 0x0880, false);
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_LT(expected.size(), ring.logs.size());
    // What the download stored, by the database.
    const qint64 downloaded = storedLogCount();
    ASSERT_GT(downloaded, 0);
    const QString side = ImageUnreadFile::SidePath(rig.imagePath);
    const QByteArray cutList = simlink::readFile(side);
    const QByteArray cutImage = simlink::readFile(rig.imagePath);
    ASSERT_FALSE(cutList.isEmpty());
    {
        TrendDataScope fresh;
        roadtest::Recorder rec;
        EXPECT_EQ(importedIntervals(rig.imagePath, rig.imagePath, rig.instrument, rec), expected);
        EXPECT_EQ(storedLogCount(), downloaded);
    }

    const QString cause = roadtest::text(CauseTexts::kSideFileNamesOtherImages);
    const auto expectToldAndNothingStored = [&](const char *what) {
        SCOPED_TRACE(what);
        TrendDataScope fresh;
        roadtest::Recorder rec;
        bool imageOk = true;
        EXPECT_TRUE(importedIntervals(rig.imagePath, rig.imagePath, rig.instrument, rec, &imageOk).isEmpty());
        EXPECT_FALSE(imageOk);
        EXPECT_EQ(storedLogCount(), 0);
        EXPECT_TRUE(rec.hasLine(roadtest::text(20181, {rig.imagePath, side, cause}), Severity::Failure))
            << rec.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(rec.hasLine(roadtest::text(20180, {rig.imagePath}), Severity::Failure));
    };

    // One digit of the digest that names the image changed.
    const qsizetype digit = cutList.indexOf('\n') + 1 + 17;
    QByteArray edited = cutList;
    edited[digit] = edited[digit] == '0' ? '1' : '0';
    ASSERT_TRUE(simlink::writeFile(side, edited));
    expectToldAndNothingStored("the list's digest edited");
    EXPECT_EQ(simlink::readFile(rig.imagePath), cutImage);
    EXPECT_EQ(simlink::readFile(side), edited);
    ASSERT_TRUE(simlink::writeFile(side, cutList));

    // The same instrument downloaded again, whole: the list goes.
    const DownloadRoad::LogsResult whole =
        DownloadRoad::DownloadLogs(rig.link, rig.instrument, rig.imagePath, false, rig.rec.hooks());
    ASSERT_TRUE(whole.ok());
    EXPECT_FALSE(QFile::exists(side));
    QList<int> all;
    for (const wrappedring::PlacedLog &l : ring.logs)
        all << l.logNo;
    {
        TrendDataScope fresh;
        roadtest::Recorder rec;
        EXPECT_EQ(importedIntervals(rig.imagePath, rig.imagePath, rig.instrument, rec), all);
        expectStored(ring, kIntervalTypes, all);
    }
    // The earlier list left beside the whole image.
    ASSERT_TRUE(simlink::writeFile(side, cutList));
    expectToldAndNothingStored("an earlier image's list beside a whole image");

    // A list whose second line is cut short: nothing is stored, and why is told.
    ASSERT_TRUE(simlink::writeFile(side, cutList.left(cutList.indexOf('\n') + 20) + '\n'));
    {
        TrendDataScope fresh;
        roadtest::Recorder rec;
        bool imageOk = true;
        EXPECT_TRUE(importedIntervals(rig.imagePath, rig.imagePath, rig.instrument, rec, &imageOk).isEmpty());
        EXPECT_FALSE(imageOk);
        const QString lineCause = roadtest::text(CauseTexts::kSideFileLineBad, {QStringLiteral("2")});
        EXPECT_TRUE(rec.hasLine(roadtest::text(20181, {rig.imagePath, side, lineCause}), Severity::Failure))
            << rec.texts().join(QLatin1Char('\n')).toStdString();
    }
}
